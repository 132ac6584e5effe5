// The morph hand-off inside the block road allocates nothing: every operator new on the rendering thread
// is counted while blocks take staged corners and blend them.

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (MorphRealTime, BlocksTakeAndBlendCornersWithoutAllocating)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    setParameter (*processor, "syn.morph.on", 1.0f);
    setParameter (*processor, "syn.morph.x", 70.0f);
    setParameter (*processor, "syn.morph.y", 40.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    auto& corners = processor->getMorphCorners();
    std::size_t allocations = 0;
    for (int i = 0; i < 60; ++i)
    {
        // A publish between blocks, as the editor or a restore makes one, with a different corner each time.
        if (i % 10 == 0)
        {
            corners.setCorner (1 + (i / 10) % 3, { { "syn.flt.cutoff", 300.0f + 100.0f * (float)i },
                                                   { "syn.amp.attack", 2.0f + (float)i } });
            processor->publishMorphCorners();
        }

        buffer.clear();
        midi.clear();
        if (i % 8 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i % 12, (juce::uint8)100), 5);

        const ScopedAllocationCount count;
        processor->processBlock (buffer, midi);
        if (i >= 10) // the first blocks warm up
            allocations += count.count();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (corners.isActive (1) && corners.isActive (2) && corners.isActive (3));
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.0f);

    // The counter is live in this binary: a deliberate allocation is seen.
    const ScopedAllocationCount live;
    int* volatile probe = new int (1);
    EXPECT_EQ (live.count(), 1u);
    delete probe;
}

} // namespace solvantrix
