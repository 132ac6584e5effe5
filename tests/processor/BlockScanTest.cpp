// The block scan behind the meters and the output stage: every lane and the tail count, a NaN or an
// infinity anywhere is found, and the peak and sum match a plain loop.

#include "core/BlockScan.h"
#include "core/LevelBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace solvantrix
{
namespace
{
    // Values repeat every 23 samples and run from -0.1 to 0.12, with both signs, so a planted 0.75
    // is bound to be the peak.
    std::vector<float> ramp (int n)
    {
        std::vector<float> x ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = 0.01f * (float) ((i * 7) % 23) - 0.1f;
        return x;
    }
} // namespace

TEST (BlockScan, PeakAndSumOfEverySampleWhereverItLies)
{
    // Lengths on either side of 8 and 16 leave different tails, and every position is tried in
    // each. With n = 0 the inner loop never runs, so the empty block is checked after it.
    for (int n : { 0, 1, 7, 8, 9, 15, 16, 17, 100, 512 })
        for (int at = 0; at < n; ++at)
        {
            auto x = ramp (n);
            x[(size_t) at] = -0.75f; // the largest magnitude, negative
            double sum = 0.0;
            for (auto v : x)
                sum += (double) v * v;

            const auto scan = measureBlock (x.data(), n);
            // Exact comparison holds because 0.75 has an exact float value and a peak is only a
            // magnitude, with no rounding.
            ASSERT_EQ (scan.peak, 0.75f) << n << " at " << at;
            ASSERT_TRUE (scan.finite);
            // The tolerance is absolute for small sums and relative for large ones, since adding
            // in another order rounds differently.
            ASSERT_NEAR (scan.sumOfSquares, sum, 1.0e-5 * (1.0 + sum)) << n << " at " << at;
            ASSERT_EQ (scanBlock (x.data(), n).peak, 0.75f);
        }

    const auto empty = scanBlock (nullptr, 0);
    EXPECT_EQ (empty.peak, 0.0f);
    EXPECT_TRUE (empty.finite);
}

TEST (BlockScan, ANonFiniteSampleAnywhereIsFound)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (int n : { 1, 8, 13, 64 })
        for (int at = 0; at < n; ++at)
            for (auto b : bad)
            {
                auto x = ramp (n);
                x[(size_t) at] = b;
                const auto scan = scanBlock (x.data(), n);
                ASSERT_FALSE (scan.finite) << n << " at " << at << " " << b;
                // An infinity shows in the peak, but a NaN must be kept out of it, even when n = 1
                // and it is the only sample. Only the finite flag reports it then.
                if (std::isinf (b))
                    ASSERT_TRUE (std::isinf (scan.peak));
                else
                    ASSERT_TRUE (std::isfinite (scan.peak)) << "NaN is no peak";
            }
}

TEST (BlockScan, TheLevelAccumulatorAddsWhatItMeasures)
{
    juce::AudioBuffer<float> buffer (2, 20);
    for (int i = 0; i < 20; ++i)
    {
        buffer.setSample (0, i, i == 3 ? 0.5f : 0.1f);
        buffer.setSample (1, i, i == 17 ? -0.8f : 0.2f);
    }

    LevelAccumulator stereo, mono;
    const auto block = LevelAccumulator::measure (buffer, 2, 20);
    stereo.add (block);
    stereo.add (block);
    mono.add (buffer, 1, 20); // one channel feeds both slots

    const auto s = stereo.drain();
    EXPECT_EQ (s.sampleCount, 40);
    // Channel 0 has 19 samples of 0.1 and one of 0.5, so 0.19 + 0.25 = 0.44 per block and 0.88 for
    // two. Counts and sums add up; the peak stays the larger value.
    EXPECT_FLOAT_EQ (s.sumOfSquares[0], 2.0f * (19 * 0.01f + 0.25f));
    EXPECT_FLOAT_EQ (s.sumOfSquares[1], 2.0f * (19 * 0.04f + 0.64f));
    EXPECT_EQ (s.peak[0], 0.5f);
    EXPECT_EQ (s.peak[1], 0.8f);

    const auto m = mono.drain();
    EXPECT_EQ (m.sampleCount, 20);
    // Channel 1 peaks at 0.8, so 0.5 here proves that slot 1 was fed from channel 0.
    EXPECT_EQ (m.peak[1], 0.5f);
    EXPECT_FLOAT_EQ (m.sumOfSquares[1], 19 * 0.01f + 0.25f);

    LevelAccumulator none;
    // Zero channels must add no samples, although the length passed is 20.
    none.add (LevelAccumulator::measure (buffer, 0, 20));
    EXPECT_EQ (none.drain().sampleCount, 0);
}
} // namespace solvantrix
