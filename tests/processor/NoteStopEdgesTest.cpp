// The note-stop message at the ends of the key range: the lowest and the highest key stop at once
// like any other, with a 20 s release, and leave the other note sounding.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (NoteStopEdges, TheLowestAndHighestKeysStopAtOnce)
{
    for (const auto key : { 0, 127 })
    {
        SolvantrixAudioProcessor processor (false);
        setParameter (processor, "syn.amp.release", 20000.0f);
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        const auto sounding = [&] (int note)
        {
            for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
                if (const auto& voice = processor.getEngine().getVoice (slot); voice.note == note && voice.isSounding())
                    return true;
            return false;
        };

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8)100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
        processor.processBlock (buffer, midi);
        ASSERT_TRUE (sounding (key)) << key;

        midi.clear();
        midi.addEvent (SolvantrixAudioProcessor::noteStopMessage (key), 10);
        processor.processBlock (buffer, midi);
        EXPECT_FALSE (sounding (key)) << key;
        EXPECT_TRUE (sounding (60)) << key;
    }
}

} // namespace solvantrix
