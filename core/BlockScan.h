#pragma once

#include <cmath>
#include <cstring>

namespace solvantrix
{
/** One pass over a block for what the meters and the output stage need to know: the largest
    magnitude, whether every sample is finite, and (for the meters) the sum of squares. A single
    running maximum or sum is a chain of dependent instructions; this keeps eight independent lanes in
    two vector registers instead. The peak ignores NaN; an infinity is its own peak. The sum's order of
    additions differs from a plain loop in the last bits only, which no meter shows. */
struct BlockScan
{
    float peak = 0.0f;
    float sumOfSquares = 0.0f;
    bool finite = true;
};

namespace detail
{
#if defined(__GNUC__)
    using Lanes = float __attribute__ ((vector_size (16)));
    using LaneBits = int __attribute__ ((vector_size (16)));
    constexpr int laneWidth = 4;

    inline Lanes loadLanes (const float* data) noexcept
    {
        Lanes v;
        std::memcpy (&v, data, sizeof (v));
        return v;
    }

    inline Lanes absLanes (Lanes v) noexcept
    {
        LaneBits bits;
        std::memcpy (&bits, &v, sizeof (v));
        bits &= 0x7fffffff;
        std::memcpy (&v, &bits, sizeof (v));
        return v;
    }

    inline Lanes maxLanes (Lanes a, Lanes b) noexcept { return a > b ? a : b; }
#endif
} // namespace detail

template <bool withSquares>
inline BlockScan scanSamples (const float* data, int numSamples) noexcept
{
    BlockScan result;
    float peak = 0.0f, bad = 0.0f, sum = 0.0f; // x - x is +0 for every finite x and NaN otherwise
    int i = 0;

#if defined(__GNUC__)
    using namespace detail;
    Lanes peakA {}, peakB {}, badA {}, badB {}, sumA {}, sumB {};
    for (; i + 2 * laneWidth <= numSamples; i += 2 * laneWidth)
    {
        const auto a = loadLanes (data + i);
        const auto b = loadLanes (data + i + laneWidth);
        peakA = maxLanes (absLanes (a), peakA);
        peakB = maxLanes (absLanes (b), peakB);
        badA += a - a;
        badB += b - b;
        if constexpr (withSquares)
        {
            sumA += a * a;
            sumB += b * b;
        }
    }
    const auto peaks = maxLanes (peakA, peakB);
    const auto bads = badA + badB;
    const auto sums = sumA + sumB;
    for (int j = 0; j < laneWidth; ++j)
    {
        peak = peaks[j] > peak ? peaks[j] : peak;
        bad += bads[j];
        sum += sums[j];
    }
#endif

    for (; i < numSamples; ++i)
    {
        const auto x = data[i];
        const auto a = std::abs (x);
        peak = a > peak ? a : peak;
        bad += x - x;
        if constexpr (withSquares)
            sum += x * x;
    }

    result.peak = peak;
    result.finite = bad == 0.0f;
    result.sumOfSquares = sum;
    return result;
}

/** Peak and finiteness of a block. */
inline BlockScan scanBlock (const float* data, int numSamples) noexcept
{
    return scanSamples<false> (data, numSamples);
}

/** Peak, finiteness and sum of squares of a block. */
inline BlockScan measureBlock (const float* data, int numSamples) noexcept
{
    return scanSamples<true> (data, numSamples);
}
} // namespace solvantrix
