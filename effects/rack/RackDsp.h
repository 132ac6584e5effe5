#pragma once

// Small building blocks shared by the rack's effects: the soft saturator, one-pole coefficients, the
// sine LFO shape, the Audio EQ Cookbook shelf and peak biquads, and a power-of-two delay line.

#include "effects/lofi/LoFiPrimitives.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace solvantrix::rack
{

/** A smooth odd saturator: x clamped to -4..4, then x (x^2 + 27) / (9 x^2 + 27), about 1 at the ends;
    the same curve as the lo-fi stages' fastTanh. */
inline float softSaturate (float x) noexcept
{
    return lofi::fastTanh (x);
}

/** The coefficient of a one-pole low-pass (s += (x - s) x coefficient), its corner limited to 0.45 x rate. */
float onePoleCoefficient (double frequencyHz, double sampleRate) noexcept;

/** sin (2 pi phase), the phase in cycles (a few cycles at most). Single precision: LFO use only. */
inline float sineCycle (double phase) noexcept
{
    return std::sin (static_cast<float> (6.283185307179586476925 * phase));
}

/** A biquad in transposed direct form II. */
struct RackBiquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void clearState() noexcept { z1 = z2 = 0.0f; }
};

// Cookbook designs with A = 10^(gain / 40); shelves with slope 1, the frequency limited to 0.45 x rate.
// At 0 dB each gives numerator == denominator exactly, so the filter passes its input bit for bit.
void setLowShelf (RackBiquad& biquad, double sampleRate, double frequencyHz, double gainDb) noexcept;
void setPeak (RackBiquad& biquad, double sampleRate, double frequencyHz, double gainDb, double q) noexcept;
void setHighShelf (RackBiquad& biquad, double sampleRate, double frequencyHz, double gainDb) noexcept;

/** A float ring buffer whose length is a power of two; reads and writes wrap by length - 1. */
class RackDelayLine
{
public:
    /** Allocates max(16, sampleRate x seconds) rounded up to a power of two. */
    void prepare (double sampleRate, double seconds);
    void clear() noexcept;

    int getLength() const noexcept { return static_cast<int> (buffer.size()); }
    int getWriteIndex() const noexcept { return writeIndex; }

    void push (float x) noexcept
    {
        buffer[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = (writeIndex + 1) & mask;
    }

    /** Linear interpolation at a position in samples (negative positions wrap). */
    float readAt (double position) const noexcept
    {
        const double floorPos = std::floor (position);
        const auto i = static_cast<std::int64_t> (floorPos);
        const auto f = static_cast<float> (position - floorPos);
        const float a = buffer[static_cast<std::size_t> (i & mask)];
        const float b = buffer[static_cast<std::size_t> ((i + 1) & mask)];
        return a + (b - a) * f;
    }

private:
    std::vector<float> buffer = std::vector<float> (16, 0.0f);
    int mask = 15;
    int writeIndex = 0;
};

} // namespace solvantrix::rack
