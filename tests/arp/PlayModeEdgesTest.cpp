// Two edges of a play-mode change, rendered through a real processor: the lowest key is struck again
// like any other, and a freshly reset sequencer hands the "Sequencer" source 0 until its first step.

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

    std::vector<float> render (SolvantrixAudioProcessor& processor, juce::MidiBuffer midi = {}, int blocks = 1)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        return left;
    }

    juce::MidiBuffer noteAtStart (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        return midi;
    }

    std::map<int, float> gatedVoices (SolvantrixAudioProcessor& processor)
    {
        std::map<int, float> result;
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            if (const auto& voice = processor.getEngine().getVoice (slot); voice.gate)
                result[voice.note] = voice.velocity;
        return result;
    }
} // namespace

TEST (PlayModeEdges, SwitchingToOffStrikesKeyZeroAgainWithTheOthers)
{
    auto processor = makeSynth();
    setParameter (*processor, "syn.perf.mode", 1.0f);

    juce::MidiBuffer chord;
    chord.addEvent (juce::MidiMessage::noteOn (1, 0, (juce::uint8)100), 0);
    chord.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    render (*processor, chord, 6);

    setParameter (*processor, "syn.perf.mode", 0.0f);
    const auto after = render (*processor);

    const std::map<int, float> expected{ { 0, 0.8f }, { 60, 0.8f } };
    EXPECT_EQ (gatedVoices (*processor), expected);
    float level = 0.0f;
    for (const auto x : after)
        level = std::max (level, std::abs (x));
    EXPECT_GT (level, 1.0e-3f);
}

TEST (PlayModeEdges, ARingingNoteHearsNoSequencerValueBeforeTheFirstStep)
{
    // Sequencer -> Pitch at 100 %: a note released in mode Off still rings when the mode turns to
    // Sequencer with no key down; until a step starts, the source is 0 and the pitch does not move.
    const auto ring = [] (float amount)
    {
        auto processor = makeSynth();
        setParameter (*processor, "syn.amp.release", 2000.0f);
        setParameter (*processor, "syn.mtx3.source", 25.0f); // "Sequencer"
        setParameter (*processor, "syn.mtx3.dest", 1.0f);    // "Pitch"
        setParameter (*processor, "syn.mtx3.amount", amount);
        for (int step = 0; step < 64; ++step)
            processor->getSequencerSteps()[step].mod.store (0.75f);

        render (*processor, noteAtStart (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100)), 4);
        render (*processor, noteAtStart (juce::MidiMessage::noteOff (1, 57)));
        setParameter (*processor, "syn.perf.mode", 2.0f);
        auto out = render (*processor, {}, 6);

        EXPECT_EQ (processor->getEngine().sequencerMod, 0.0f);
        EXPECT_EQ (processor->getArpSequencer().currentMod, 0.0f);
        EXPECT_GT (processor->getEngine().countSoundingVoices(), 0) << "the release still rings";
        return out;
    };

    const auto routed = ring (100.0f);
    const auto unrouted = ring (0.0f);
    ASSERT_EQ (routed.size(), unrouted.size());
    for (size_t i = 0; i < routed.size(); ++i)
        ASSERT_EQ (routed[i], unrouted[i]) << "sample " << i;
}

} // namespace solvantrix
