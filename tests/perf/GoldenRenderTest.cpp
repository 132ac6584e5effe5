// Guards the sound of the voice path while it is made cheaper: fixed MIDI rendered through a fresh
// processor at every quality level, for the default sound and for a heavy patch (three saws, eight
// spread unison copies, driven ladder), must equal the recorded render bit for bit. The optimised
// code keeps every float operation of each output sample in the same order, so nothing is allowed
// to move, not even the last bit.
//
// When the sound is changed on purpose, record the render again with
//   SOLVANTRIX_RECORD_GOLDEN=1 test_perf --gtest_filter='Voices/GoldenRender.*'
// and commit tests/perf/golden/*.f32 (one file per case: left then right, float32).

#include "core/SolvantrixAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using solvantrix::SolvantrixAudioProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 10;
constexpr int numSamples = blockSize * numBlocks;

struct Case
{
    const char* name;
    int quality; // 0 Eco, 1 Normal, 2 High, 3 Ultra
    bool heavy;
};

constexpr Case cases[] = {
    { "default Eco", 0, false },   { "default Normal", 1, false }, { "default High", 2, false },
    { "default Ultra", 3, false }, { "heavy Eco", 0, true },       { "heavy Normal", 1, true },
    { "heavy High", 2, true },     { "heavy Ultra", 3, true },
};

void set (SolvantrixAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A chord, a late low note, releases, a bend and the mod wheel: every voice path and the
// modulation step boundaries inside and across blocks.
juce::MidiBuffer midiForBlock (int block)
{
    juce::MidiBuffer midi;

    if (block == 0)
        for (int note : { 48, 55, 60, 64, 67, 72 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);

    if (block == 2)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8)127), 100);

    if (block == 4)
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);
        midi.addEvent (juce::MidiMessage::noteOff (1, 64), 300);
    }

    if (block == 5)
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 33);

    if (block == 6)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 250);

    if (block == 8)
        midi.addEvent (juce::MidiMessage::noteOn (1, 79, (juce::uint8)60), 511);

    return midi;
}

// Left then right, numSamples each.
std::vector<float> render (const Case& c)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    set (*processor, "main.quality", (float)c.quality);

    if (c.heavy)
    {
        for (const char* id : { "syn.osc1.wave", "syn.osc2.wave", "syn.osc3.wave" })
            set (*processor, id, 2.0f);
        for (const char* id : { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3" })
            set (*processor, id, 100.0f);
        set (*processor, "syn.uni.voices", 8.0f);
        set (*processor, "syn.uni.spread", 100.0f);
        set (*processor, "syn.flt.mode", 0.0f); // ladder LP24
        set (*processor, "syn.flt.drive", 60.0f);
    }

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    std::vector<float> out ((size_t)numSamples * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int b = 0; b < numBlocks; ++b)
    {
        buffer.clear();
        auto midi = midiForBlock (b);
        processor->processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            std::memcpy (out.data() + (size_t)ch * numSamples + (size_t)b * blockSize, buffer.getReadPointer (ch),
                         sizeof (float) * blockSize);
    }

    processor->releaseResources();
    return out;
}

std::filesystem::path goldenPath (const Case& c)
{
    auto name = std::string (c.name);
    std::replace (name.begin(), name.end(), ' ', '-');
    return std::filesystem::path (__FILE__).parent_path() / "golden" / (name + ".f32");
}

class GoldenRender : public ::testing::TestWithParam<Case>
{
};

TEST_P (GoldenRender, VoicesSoundAsRecorded)
{
    const auto& c = GetParam();
    const auto rendered = render (c);
    const auto path = goldenPath (c);

    if (std::getenv ("SOLVANTRIX_RECORD_GOLDEN") != nullptr)
    {
        std::ofstream file (path, std::ios::binary);
        file.write (reinterpret_cast<const char*> (rendered.data()),
                    (std::streamsize) (rendered.size() * sizeof (float)));
        ASSERT_TRUE (file.good());
        GTEST_SKIP() << "recorded " << path;
    }

    std::ifstream file (path, std::ios::binary);
    ASSERT_TRUE (file.good()) << "missing " << path;
    std::vector<float> golden (rendered.size());
    file.read (reinterpret_cast<char*> (golden.data()), (std::streamsize) (golden.size() * sizeof (float)));
    ASSERT_EQ (file.gcount(), (std::streamsize) (golden.size() * sizeof (float)))
        << "golden render has the wrong length";

    size_t differing = 0, first = 0;
    double worst = 0.0, peak = 0.0;

    for (size_t i = 0; i < golden.size(); ++i)
    {
        peak = std::max (peak, (double)std::abs (golden[i]));

        if (std::memcmp (&golden[i], &rendered[i], sizeof (float)) != 0)
        {
            if (differing++ == 0)
                first = i;
            worst = std::max (worst, std::abs ((double)golden[i] - (double)rendered[i]));
        }
    }

    EXPECT_GT (peak, 0.01) << "the recorded render is silent";
    EXPECT_EQ (differing, 0u) << "first at sample " << (first % numSamples)
                              << (first < (size_t)numSamples ? " left" : " right") << ", worst difference " << worst;
}

std::string caseName (const ::testing::TestParamInfo<Case>& caseInfo)
{
    auto name = std::string (caseInfo.param.name);
    std::replace (name.begin(), name.end(), ' ', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P (Voices, GoldenRender, ::testing::ValuesIn (cases), caseName);
} // namespace
