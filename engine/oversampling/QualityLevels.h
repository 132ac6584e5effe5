#pragma once

// The four quality levels ("Eco", "Normal", "High", "Ultra") as oversampling
// factors and a CPU budget for the voice engine:
//   level   output stage limit   oscillator limit   budget
//   Eco     1                    1                  0.5
//   Normal  1                    2                  0.6
//   High    2                    2                  0.5
//   Ultra   8                    4                  0.25
// A factor above 1 starts at 1 and doubles while 2 x factor x rate <= 384001,
// stopping at the level's limit, so no oversampled rate exceeds 384001 Hz.
// A level outside 0..3 is clamped; a rate that is not a positive number gives 1.

#include <algorithm>

namespace solvantrix
{

namespace detail
{
inline int oversamplingWithin (int limit, double sampleRate) noexcept
{
    int factor = 1;

    if (! (sampleRate > 0.0))
        return factor;

    while (factor < limit && 2.0 * factor * sampleRate <= 384001.0)
        factor *= 2;

    return factor;
}

inline int clampQuality (int q) noexcept
{
    return std::clamp (q, 0, 3);
}
} // namespace detail

/** Oversampling factor of the voice output stage (filters, drive, warmth). */
inline int engineOversampling (int q, double sampleRate) noexcept
{
    constexpr int limits[] = { 1, 1, 2, 8 };
    return detail::oversamplingWithin (limits[detail::clampQuality (q)], sampleRate);
}

/** Oversampling factor of the oscillators. */
inline int voiceOversampling (int q, double sampleRate) noexcept
{
    constexpr int limits[] = { 1, 2, 2, 4 };
    return detail::oversamplingWithin (limits[detail::clampQuality (q)], sampleRate);
}

/** CPU budget factor from which the engine derives its voice limit. */
inline float qualityFactor (int q) noexcept
{
    constexpr float factors[] = { 0.5f, 0.6f, 0.5f, 0.25f };
    return factors[detail::clampQuality (q)];
}

} // namespace solvantrix
