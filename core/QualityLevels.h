#pragma once

// The four quality levels ("Eco", "Normal", "High", "Ultra") and what they ask of the engine: the
// oversampling of the voice output stage, of the oscillators, and the CPU budget behind the voice limit.
// A factor doubles only while the oversampled rate stays at or below 384001 Hz.

namespace solvantrix
{

inline int oversamplingFactorFor (int limit, double sampleRate) noexcept
{
    if (limit <= 1 || ! (sampleRate > 0.0))
        return 1;

    int factor = 1;
    while (factor < limit && 2.0 * factor * sampleRate <= 384001.0)
        factor *= 2;

    return factor;
}

inline int clampQuality (int q) noexcept { return q < 0 ? 0 : (q > 3 ? 3 : q); }

inline int engineOversampling (int q, double sampleRate) noexcept
{
    constexpr int limits[] = { 1, 1, 2, 8 };
    return oversamplingFactorFor (limits[clampQuality (q)], sampleRate);
}

inline int voiceOversampling (int q, double sampleRate) noexcept
{
    constexpr int limits[] = { 1, 2, 2, 4 };
    return oversamplingFactorFor (limits[clampQuality (q)], sampleRate);
}

inline float qualityFactor (int q) noexcept
{
    constexpr float factors[] = { 0.5f, 0.6f, 0.5f, 0.25f };
    return factors[clampQuality (q)];
}

} // namespace solvantrix
