/*
 * Carries levels from the audio thread to the meters in two steps: a block is first measured into
 * a plain struct without touching shared state, then add folds it into the atomics. drain takes
 * the totals and leaves zeros for the next period. The functions at the end turn a gain into
 * decibels and decibels into a place on the meter.
 */
#include "core/LevelBlock.h"

#include "core/BlockScan.h"

#include <cmath>
#include <limits>

namespace solvantrix
{

namespace
{
    void addFloat (std::atomic<float>& target, float amount) noexcept
    {
        target.fetch_add (amount, std::memory_order_relaxed);
    }

    void raiseTo (std::atomic<float>& target, float value) noexcept
    {
        auto current = target.load (std::memory_order_relaxed);
        // A failed exchange reloads current, so the test is repeated against the newest value. If
        // a drain resets 0.5 to 0 while 0.8 is being stored, the retry sees 0 and still stores
        // 0.8. A NaN fails the comparison and is never stored.
        while (value > current && ! target.compare_exchange_weak (current, value, std::memory_order_relaxed))
        {
        }
    }
}

LevelAccumulator::Block LevelAccumulator::measure (const juce::AudioBuffer<float>& buffer, int numChannels,
                                                   int numSamples) noexcept
{
    auto block = measureSilence (buffer, numChannels, numSamples);
    if (block.empty)
        return block;

    for (int slot = 0; slot < 2; ++slot)
    {
        // With one channel both slots read channel 0; a buffer without channels gives -1 and the
        // slot stays at zero.
        const auto source = juce::jmin (numChannels - 1, slot, buffer.getNumChannels() - 1);
        if (source < 0)
            continue;

        const auto measured = measureBlock (buffer.getReadPointer (source), block.numSamples);
        block.sumOfSquares[(size_t) slot] = measured.sumOfSquares;
        block.peak[(size_t) slot] = measured.peak;
    }
    return block;
}

LevelAccumulator::Block LevelAccumulator::measureSilence (const juce::AudioBuffer<float>& buffer, int numChannels,
                                                          int numSamples) noexcept
{
    Block block;
    if (numChannels <= 0)
        return block;

    // A request for 512 samples from a 256-sample buffer counts 256, and a negative one counts 0,
    // so measure can't read past the end.
    block.numSamples = juce::jlimit (0, buffer.getNumSamples(), numSamples);
    block.empty = false;
    return block;
}

void LevelAccumulator::add (const Block& block) noexcept
{
    if (block.empty)
        return;

    for (size_t slot = 0; slot < 2; ++slot)
    {
        // A sum of squares is never -0, so adding +0 to it changes nothing: a silent block skips the add.
        if (block.sumOfSquares[slot] != 0.0f)
            addFloat (sumOfSquares[slot], block.sumOfSquares[slot]);
        raiseTo (peak[slot], block.peak[slot]);
    }

    // Saturates rather than wraps: with no meter draining it, a wrapped count would turn negative.
    const auto numSamples = block.numSamples;
    // The limit is compared with max - numSamples because count + numSamples could itself
    // overflow. Each retry recomputes the new total from the reloaded count.
    auto count = sampleCount.load (std::memory_order_relaxed);
    while (! sampleCount.compare_exchange_weak (count, count > std::numeric_limits<int>::max() - numSamples
                                                           ? std::numeric_limits<int>::max()
                                                           : count + numSamples,
                                                std::memory_order_relaxed))
    {
    }
}

LevelAccumulator::Drained LevelAccumulator::drain() noexcept
{
    Drained result;
    // Each field is exchanged on its own, so a block added during a drain can have its sum in this
    // result and its count in the next.
    result.sampleCount = sampleCount.exchange (0);

    for (size_t i = 0; i < 2; ++i)
    {
        result.sumOfSquares[i] = sumOfSquares[i].exchange (0.0f);
        result.peak[i] = peak[i].exchange (0.0f);
    }

    return result;
}

float levelToDecibels (float gain) noexcept
{
    // The floor meets the curve, as 20 * log10(1e-6) is -120; zero, negative and NaN gains get it
    // too.
    return gain > 1.0e-6f ? 20.0f * std::log10 (gain) : -120.0f;
}

float meterPosition (float decibels) noexcept
{
    // The scale spans 63 dB: -60 gives 0, 0 dB gives 60 / 63 or about 0.95, and +3 gives 1.
    return juce::jlimit (0.0f, 1.0f, (decibels + 60.0f) / 63.0f);
}

float meterMarkY (float decibels, float top, float height) noexcept
{
    // Y grows downwards, so louder marks sit higher: with top 10 and height 126, 0 dB lands at 16
    // and -60 dB at 136. Nothing is clamped here, so a level off the scale falls outside the
    // meter.
    return top + height - (decibels + 60.0f) / 63.0f * height;
}

} // namespace solvantrix
