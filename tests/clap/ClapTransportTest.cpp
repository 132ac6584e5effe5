// The host's transport through the CLAP layer into the voices: the tempo the engine plays at and a
// tempo-synced global LFO that follows the host's beat position.

#include "ClapTestHost.h"

#include "app/clap/ClapPlugin.h"
#include "core/SolvantrixAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace clap_test;

TEST (ClapTransport, TheHostsTempoAndBeatsReachTheVoices)
{
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
    ASSERT_NE (processor, nullptr);

    // LFO 1 global and synced to "1/4": while the host plays, its phase is the host's beat position.
    solvantrix::testing::setParameter (*processor, "syn.lfo1.mode", 1.0f);
    solvantrix::testing::setParameter (*processor, "syn.lfo1.sync", 1.0f);
    solvantrix::testing::setParameter (*processor, "syn.lfo1.division", 4.0f);
    solvantrix::testing::setParameter (*processor, "syn.lfo1.dest", 1.0f);
    solvantrix::testing::setParameter (*processor, "syn.lfo1.amount", 10.0f);

    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, 48000.0, 1, 512));
    ASSERT_TRUE (p->start_processing (p));

    // The test host plays at 128 BPM from its steady time 0, one beat every 22500 frames.
    EventList in, out;
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 60, 0.8, 0));
    uint64_t frames = 0;
    for (int block = 0; block < 37; ++block)
    {
        host.process (in, out, 480);
        in.clear();
        frames += 480;
        EXPECT_EQ (processor->getEngine().getTempo(), 128.0);
    }

    // The last modulation step lies at most 16 frames before the end of the last block.
    const double beatsAtEnd = (double)frames / 48000.0 * 128.0 / 60.0;
    const double phase = processor->getEngine().getGlobalLfo (0).phase;
    double behind = beatsAtEnd - std::floor (beatsAtEnd) - phase;
    behind -= std::floor (behind);
    EXPECT_LE (behind, 16.0 / 48000.0 * 128.0 / 60.0 + 1.0e-9) << "phase " << phase << " at beat " << beatsAtEnd;
    EXPECT_GT (processor->getEngine().countSoundingVoices(), 0);

    p->stop_processing (p);
    p->deactivate (p);
}

TEST (ClapNotes, KeyVelocityAndTimeReachTheEngine)
{
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
    ASSERT_NE (processor, nullptr);
    solvantrix::testing::setParameter (*processor, "main.quality", 0.0f);

    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, 48000.0, 1, 512));
    ASSERT_TRUE (p->start_processing (p));

    // Velocity 0.5 is MIDI 64 (rounded from 63.5); the note sounds two samples after its time (Eco).
    EventList in, out;
    auto note = noteEvent (CLAP_EVENT_NOTE_ON, 62, 0.5, 100);
    note.channel = 5;
    in.add (note);
    host.process (in, out, 256);
    const auto& voice = processor->getEngine().getVoice (0);
    EXPECT_EQ (voice.note, 62);
    EXPECT_FLOAT_EQ (voice.velocity, 64.0f / 127.0f);
    int first = -1;
    for (int i = 0; i < 256 && first < 0; ++i)
        if (host.left[(size_t)i] != 0.0f)
            first = i;
    EXPECT_EQ (first, 102);

    // A note-off on another channel still ends it (the channel is ignored).
    in.clear();
    in.add (noteEvent (CLAP_EVENT_NOTE_OFF, 62, 0.0, 0));
    host.process (in, out, 256);
    EXPECT_FALSE (voice.gate);

    p->stop_processing (p);
    p->deactivate (p);
}

namespace
{
// One process call with the host's own input channels.
void processWithInput (const clap_plugin_t* p, const EventList& in, EventList& out, std::vector<float>& left,
                       std::vector<float>& right, float inLeftLevel, float inRightLevel, uint32_t frames)
{
    left.assign (frames, 1.0f);
    right.assign (frames, 1.0f);
    std::vector<float> inLeft (frames, inLeftLevel), inRight (frames, inRightLevel);
    float* outputs[2] = { left.data(), right.data() };
    float* inputs[2] = { inLeft.data(), inRight.data() };
    clap_audio_buffer_t outputBuffer{ outputs, nullptr, 2, 0, 0 };
    clap_audio_buffer_t inputBuffer{ inputs, nullptr, 2, 0, 0 };
    clap_process_t process{};
    process.frames_count = frames;
    process.audio_inputs = &inputBuffer;
    process.audio_outputs = &outputBuffer;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = in.input();
    process.out_events = out.output();
    p->process (p, &process);
}
} // namespace

TEST (ClapPorts, TheInputChannelsStayApartAndSlicedEventsKeepTheirSample)
{
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
    ASSERT_NE (processor, nullptr);
    solvantrix::testing::setParameter (*processor, "syn.extLevel", 100.0f);
    solvantrix::testing::setParameter (*processor, "main.quality", 0.0f);

    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, 48000.0, 1, 128));
    ASSERT_TRUE (p->start_processing (p));

    EventList in, out;
    std::vector<float> left, right;
    processWithInput (p, in, out, left, right, 0.2f, -0.4f, 256);
    for (uint32_t i = 0; i < 256; ++i)
    {
        ASSERT_NEAR (left[i], 0.2f, 1.0e-6f) << i;
        ASSERT_NEAR (right[i], -0.4f, 1.0e-6f) << i;
    }

    // A block four times the largest: the note at 400 lies in the fourth slice, at its own sample,
    // and sounds two samples later (Eco).
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 60, 1.0, 400));
    processWithInput (p, in, out, left, right, 0.0f, 0.0f, 512);
    int first = -1;
    for (int i = 0; i < 512 && first < 0; ++i)
        if (left[(size_t)i] != 0.0f)
            first = i;
    EXPECT_EQ (first, 402);

    // A note on the first sample of a slice sounds from that slice's third sample.
    in.clear();
    in.add (noteEvent (CLAP_EVENT_NOTE_CHOKE, -1, 0.0, 0));
    processWithInput (p, in, out, left, right, 0.0f, 0.0f, 512);
    in.clear();
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 64, 1.0, 128));
    processWithInput (p, in, out, left, right, 0.0f, 0.0f, 512);
    first = -1;
    for (int i = 0; i < 512 && first < 0; ++i)
        if (left[(size_t)i] != 0.0f)
            first = i;
    EXPECT_EQ (first, 130);

    p->stop_processing (p);
    p->deactivate (p);
}
