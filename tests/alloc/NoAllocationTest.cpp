// After warm-up the block road allocates nothing: every operator new in this binary is counted while
// the processor renders.

#include "support/ProcessorHarness.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<bool> counting { false };
    std::atomic<int> allocations { 0 };

    void* countedAllocate (std::size_t size)
    {
        if (counting.load (std::memory_order_relaxed))
            allocations.fetch_add (1, std::memory_order_relaxed);

        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        std::abort();
    }
}

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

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

    allocations.store (0);
    counting.store (true);
    renderBlocks (200, 48);
    counting.store (false);

    EXPECT_EQ (allocations.load(), 0);
}

} // namespace solvantrix
