// The play mode changed under held keys, through a real processor and its real engine: the arpeggiator's
// notes end, the voices of the old mode are released, and the new mode starts from the keys still held.

#include "support/ProcessorHarness.h"

#include <map>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    constexpr int blockSize = 512;

    std::unique_ptr<SolvantrixAudioProcessor> makeSynth()
    {
        return makePreparedProcessor (48000.0, blockSize);
    }

    void render (SolvantrixAudioProcessor& processor, juce::MidiBuffer midi = {}, int blocks = 1)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blocks; ++i)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
        }
    }

    juce::MidiBuffer chord (std::initializer_list<int> notes, int velocity = 100)
    {
        juce::MidiBuffer midi;
        for (const auto note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)velocity), 0);
        return midi;
    }

    // Note -> velocity of every voice whose key is down.
    std::map<int, float> gatedVoices (SolvantrixAudioProcessor& processor)
    {
        std::map<int, float> result;
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
        {
            const auto& voice = processor.getEngine().getVoice (slot);
            if (voice.gate)
            {
                EXPECT_EQ (result.count (voice.note), 0u) << "note " << voice.note << " twice";
                result[voice.note] = voice.velocity;
            }
        }
        return result;
    }

    void expectGated (SolvantrixAudioProcessor& processor, const std::map<int, float>& expected, const char* where)
    {
        const auto gated = gatedVoices (processor);
        ASSERT_EQ (gated.size(), expected.size()) << where;
        for (const auto& [note, velocity] : expected)
        {
            ASSERT_EQ (gated.count (note), 1u) << where << ": note " << note;
            EXPECT_NEAR (gated.at (note), velocity, 1.0e-6f) << where << ": note " << note;
        }
    }
} // namespace

TEST (PlayModeChange, ArpeggiatorToOffEndsTheArpeggioAndPlaysBothHeldKeys)
{
    auto processor = makeSynth();
    setParameter (*processor, "syn.perf.mode", 1.0f);

    // 25 blocks: the arpeggio is at its third note, C5 (60, 64, 72, 76 at 1/16, 120 BPM).
    render (*processor, chord ({ 60, 64 }), 25);
    expectGated (*processor, { { 72, 100.0f / 127.0f } }, "arpeggio");

    setParameter (*processor, "syn.perf.mode", 0.0f);
    render (*processor);
    expectGated (*processor, { { 60, 0.8f }, { 64, 0.8f } }, "after the change");

    // Off plays the keys as they are: a further second brings no arpeggiated note.
    render (*processor, {}, 94);
    expectGated (*processor, { { 60, 0.8f }, { 64, 0.8f } }, "a second later");
}

TEST (PlayModeChange, OffToAPatternReleasesTheChordAndStartsFromTheHeldKeys)
{
    struct Case
    {
        const char* name;
        float mode;
        std::map<int, float> firstNote;
    };

    const Case cases[] = {
        // The arpeggiator takes the held keys' velocity, 102, from the note-ons the change makes.
        { "Arpeggiator", 1.0f, { { 60, 102.0f / 127.0f } } },
        // The sequencer transposes the last of them (67, ascending) by step 0's pitch, at the step's velocity.
        { "Sequencer", 2.0f, { { 72, 64.0f / 127.0f } } },
    };

    for (const auto& c : cases)
    {
        auto processor = makeSynth();
        processor->getSequencerSteps()[0].pitch.store (5);
        processor->getSequencerSteps()[0].velocity.store (0.5f);
        processor->getSequencerSteps()[0].mod.store (0.5f);

        render (*processor, chord ({ 67, 60, 64 }, 30), 2);
        ASSERT_EQ (gatedVoices (*processor).size(), 3u) << c.name;
        ASSERT_EQ (processor->getEngine().countSoundingVoices(), 3) << c.name;

        setParameter (*processor, "syn.perf.mode", c.mode);
        render (*processor);

        expectGated (*processor, c.firstNote, c.name);
        EXPECT_GE (processor->getEngine().countSoundingVoices(), 3) << c.name << ": the released chord rings on";
        EXPECT_FLOAT_EQ (processor->getEngine().sequencerMod, c.mode == 2.0f ? 0.5f : 0.0f) << c.name;
    }
}

} // namespace solvantrix
