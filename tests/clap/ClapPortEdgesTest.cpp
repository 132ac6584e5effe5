// What a host hands the audio ports: a port list it says is empty is neither read nor written, even when
// its pointer is set, a mono buffer on the external input feeds both sides, and the output is never
// flagged as constant.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

using namespace clap_test;

namespace
{
constexpr uint32_t frames = 512;

struct Ports
{
    uint32_t inputCount = 1, outputCount = 1, inputChannels = 2;
};

// Four blocks with the external input at 100 % (past its 20 ms ramp); the host's output buffer starts
// each block at a stale 1.0 the plug-in must overwrite when it writes at all.
std::pair<std::vector<float>, std::vector<float>> renderInput (const Ports& ports)
{
    TestHost host;
    EXPECT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    EXPECT_TRUE (p->activate (p, 48000.0, 1, frames));
    EXPECT_TRUE (p->start_processing (p));

    std::vector<float> inLeft (frames, 0.25f), inRight (frames, -0.5f), outLeft, outRight;
    float* inputs[2] = { inLeft.data(), inRight.data() };
    EventList in, out;
    in.add (paramEvent (expectedParameterId ("syn.extLevel"), 100.0));

    for (int b = 0; b < 4; ++b)
    {
        outLeft.assign (frames, 1.0f);
        outRight.assign (frames, 1.0f);
        float* outputs[2] = { outLeft.data(), outRight.data() };
        clap_audio_buffer_t inputBuffer{ inputs, nullptr, ports.inputChannels, 0, 0 };
        clap_audio_buffer_t outputBuffer{ outputs, nullptr, 2, 0, 0b11 }; // a host's stale mask

        clap_process_t process{};
        process.frames_count = frames;
        process.audio_inputs = &inputBuffer;
        process.audio_outputs = &outputBuffer;
        process.audio_inputs_count = ports.inputCount;
        process.audio_outputs_count = ports.outputCount;
        process.in_events = in.input();
        process.out_events = out.output();
        EXPECT_EQ (p->process (p, &process), CLAP_PROCESS_CONTINUE);
        in.clear();
        // Written channels are never announced as constant: a host would read one sample of each.
        if (ports.outputCount > 0)
            EXPECT_EQ (outputBuffer.constant_mask, 0u);
    }

    p->stop_processing (p);
    p->deactivate (p);
    return { outLeft, outRight };
}

void expectAll (const std::vector<float>& samples, float expected, const char* what)
{
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR (samples[i], expected, 1.0e-4f) << what << " at " << i;
}
} // namespace

TEST (ClapPorts, EmptyPortListsAreNotTouchedAndAMonoInputFeedsBothSides)
{
    {
        const auto [left, right] = renderInput ({});
        expectAll (left, 0.25f, "stereo input, left");
        expectAll (right, -0.5f, "stereo input, right");
    }
    {
        const auto [left, right] = renderInput ({ 1, 1, 1 });
        expectAll (left, 0.25f, "mono input, left");
        expectAll (right, 0.25f, "mono input, right");
    }
    for (const auto& [ports, what] : { std::pair{ Ports{ 0, 1, 2 }, "no input port" },
                                       std::pair{ Ports{ 1, 1, 0 }, "an input port of no channels" } })
    {
        const auto [left, right] = renderInput (ports);
        expectAll (left, 0.0f, what);
        expectAll (right, 0.0f, what);
    }
    {
        const auto [left, right] = renderInput ({ 1, 0, 2 });
        expectAll (left, 1.0f, "no output port: the host's buffer stays as it was");
        expectAll (right, 1.0f, "no output port: the host's buffer stays as it was");
    }
}
