// After warm-up the block road allocates nothing: every operator new on the rendering thread is counted
// while the processor renders.

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (RealTimeSafety, ProcessBlockAllocatesNothingAfterWarmUp)
{
    auto processor = makeInputProbe (48000.0, 512);
    setParameter (*processor, "syn.fx.trim", -3.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    const auto renderBlocks = [&] (int blocks, int firstNote)
    {
        for (int i = 0; i < blocks; ++i)
        {
            fill (buffer, 0.1f);
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, firstNote + (i % 12), (juce::uint8) 100), i % 512);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, i % 128), 17);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + i), 33);
            if (i % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, firstNote + ((i + 6) % 12)), 400);
            processor->getKeyboardState().noteOn (1, 60 + (i % 5), 0.7f);
            processor->processBlock (buffer, midi);
            processor->getKeyboardState().noteOff (1, 60 + (i % 5), 0.0f);
        }
    };

    renderBlocks (64, 48);

    std::size_t allocations = 0;
    {
        const ScopedAllocationCount count;
        renderBlocks (200, 48);
        allocations = count.count();
    }
    EXPECT_EQ (allocations, 0u);

    // The counter is live in this binary: a deliberate allocation is seen.
    const ScopedAllocationCount live;
    int* volatile probe = new int (1);
    EXPECT_EQ (live.count(), 1u);
    delete probe;
}

} // namespace solvantrix
