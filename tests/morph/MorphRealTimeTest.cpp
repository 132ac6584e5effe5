// The morph hand-off inside the block road allocates nothing: every operator new in this binary is
// counted while blocks take staged corners and blend them.

#include "support/ProcessorHarness.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting{ false };
std::atomic<int> allocations{ 0 };

void* countedAllocate (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    std::abort();
}
} // namespace

void* operator new (std::size_t size)
{
    return countedAllocate (size);
}
void* operator new[] (std::size_t size)
{
    return countedAllocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocate (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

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

        if (i >= 10)
            counting.store (true);
        processor->processBlock (buffer, midi);
        counting.store (false);
    }

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (corners.isActive (1) && corners.isActive (2) && corners.isActive (3));
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.0f);
}

} // namespace solvantrix
