// The block road allocates nothing on the audio thread, counted at malloc, calloc and realloc as well as
// operator new: across play-mode switches, with every effect of the rack and every lo-fi stage and noise
// on, the morph blend on, and blocks carrying thousands of pass-through events, whose excess controllers
// give way while every note-off still arrives.

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <cstdlib>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    void switchEverythingOn (SolvantrixAudioProcessor& processor)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                const auto& id = ranged->getParameterID();
                if ((id.startsWith ("syn.fx.") || id.startsWith ("lofi.")) && (id.endsWith (".on") || id == "lofi.enable"))
                    ranged->setValueNotifyingHost (1.0f);
            }

        setParameter (processor, "syn.morph.on", 1.0f);
        setParameter (processor, "syn.morph.x", 70.0f);
        setParameter (processor, "syn.morph.y", 30.0f);
        setParameter (processor, "syn.flt.cutoff", 900.0f);
        processor.storeMorphCornerFromKnobs (1);
        setParameter (processor, "syn.flt.cutoff", 6000.0f);
        processor.storeMorphCornerFromKnobs (3);
    }

    bool noteGated (const SolvantrixAudioProcessor& processor, int note)
    {
        auto& engine = const_cast<SolvantrixAudioProcessor&> (processor).getEngine();
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            if (engine.getVoice (slot).note == note && engine.getVoice (slot).gate)
                return true;
        return false;
    }
}

TEST (RealTimeSafety, CountsMallocAndReallocToo)
{
    const ScopedAllocationCount count;
    void* volatile p = std::malloc (64);
    p = std::realloc (p, 4096);
    void* volatile q = std::calloc (8, 8);
    std::free (p);
    std::free (q);
    const auto counted = count.count();
    EXPECT_EQ (counted, 3u);

    // A MIDI buffer growing past what it holds is seen (it grows through realloc).
    juce::MidiBuffer midi;
    std::size_t grew = 0;
    {
        const ScopedAllocationCount growing;
        for (int i = 0; i < 2000; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 128), i);
        grew = growing.count();
    }
    EXPECT_GT (grew, 0u);
}

TEST (RealTimeSafety, PlayModesEveryStageMorphAndFloodsOfEventsAllocateNothing)
{
    auto processor = makeInputProbe (48000.0, 512);
    switchEverythingOn (*processor);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 17);

    // Each block: a chord, thousands of mod-wheel and pressure events, then the note-offs of the chord
    // at the very end.
    const auto render = [&] (int block, int events)
    {
        fill (buffer, 0.05f);
        midi.clear();
        const auto root = 48 + (block % 12);
        for (int k = 0; k < 3; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, root + 4 * k, (juce::uint8) 100), 0);
        for (int i = 0; i < events; ++i)
            midi.addEvent (i % 2 == 0 ? juce::MidiMessage::controllerEvent (1, 1, i % 128)
                                      : juce::MidiMessage::channelPressureChange (1, i % 128),
                           1 + (i % 500));
        for (int k = 0; k < 3; ++k)
            midi.addEvent (juce::MidiMessage::noteOff (1, root + 4 * k), 511);
        processor->processBlock (buffer, midi);
    };

    // Warm-up: every play mode once, with ordinary blocks; the floods come only while counting (a buffer
    // that grew once keeps its size, so a flood in the warm-up would hide the growth).
    for (int mode = 0; mode < 3; ++mode)
    {
        setParameter (*processor, "syn.perf.mode", (float) mode);
        for (int b = 0; b < 8; ++b)
            render (b, 40);
    }

    auto* mode = processor->getParameterTree().getParameter ("syn.perf.mode");
    const auto* modeValue = processor->getParameterTree().getRawParameterValue ("syn.perf.mode");
    ASSERT_NE (mode, nullptr);

    std::size_t allocations = 0;
    bool noteOffLost = false;
    {
        const ScopedAllocationCount count;
        for (int b = 0; b < 48; ++b)
        {
            if (b % 8 == 0)
                mode->setValueNotifyingHost (mode->convertTo0to1 ((float) ((b / 8) % 3)));
            render (b, b % 2 == 0 ? 6000 : 40);

            if (modeValue->load() == 0.0f)
            {
                const auto root = 48 + (b % 12);
                for (int k = 0; k < 3; ++k)
                    noteOffLost = noteOffLost || noteGated (*processor, root + 4 * k);
            }
        }
        allocations = count.count();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_FALSE (noteOffLost) << "a note-off behind thousands of events did not arrive";
    EXPECT_EQ (processor->getStatistics().nonFiniteRepaired.load(), 0u);
}

} // namespace solvantrix
