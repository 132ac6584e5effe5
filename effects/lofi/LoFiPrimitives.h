#pragma once

// Small allocation-free building blocks shared by the lo-fi stages and noise generators:
// - fastTanh: the rational x(27 + x^2)/(27 + 9x^2) on x clamped to +-4 (exactly +-1 at +-3, 172/171 at the clamp);
// - fastSine: a parabolic sine of a phase in cycles with the 0.225 correction term;
// - xorshift32 (13, 17, 5) random steps, bipolar values state * 2^-31, unipolar 0.5 * bipolar + 0.5;
// - SmoothedRandom: a random target per cycle, blended with smoothstep, never reset after construction;
// - Biquad: Audio EQ Cookbook sections designed in double, run in float as transposed direct form II;
// - one-pole coefficients and a power-of-two DelayLine read with linear interpolation at any position.
// Arithmetic is float; phases, sample rates and filter design are double.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace solvantrix::lofi
{

inline float fastTanh (float x) noexcept
{
    x = std::clamp (x, -4.0f, 4.0f);
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

/** A sine of a phase in cycles; any phase, wrapped to one cycle first. */
inline float fastSine (double phaseCycles) noexcept
{
    float a = 6.2831855f * (float)(phaseCycles - std::floor (phaseCycles));
    if (a > 3.1415927f)
        a -= 6.2831855f;
    const float b = 1.2732395f * a - 0.40528473f * a * std::abs (a);
    return b + 0.225f * (b * std::abs (b) - b);
}

/** One xorshift32 step; a non-zero state never becomes 0. */
inline std::uint32_t randomStep (std::uint32_t& state) noexcept
{
    std::uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

/** -1 <= v < 1 */
inline float randomBipolar (std::uint32_t& state) noexcept
{
    return (float)(std::int32_t)randomStep (state) * (1.0f / 2147483648.0f);
}

/** 0 <= u < 1 */
inline float randomUnipolar (std::uint32_t& state) noexcept
{
    return randomBipolar (state) * 0.5f + 0.5f;
}

/** A random value that glides to a new random target once per cycle of its rate. */
struct SmoothedRandom
{
    explicit SmoothedRandom (std::uint32_t seed) noexcept : state (seed) {}

    void setRate (double rateHz, double sampleRate) noexcept { increment = (float)(rateHz / sampleRate); }

    float next() noexcept
    {
        phase += increment;
        if (phase >= 1.0f)
        {
            previous = target;
            phase -= 1.0f;
            target = randomBipolar (state);
        }
        const float t = phase;
        return previous + (target - previous) * t * t * (3.0f - 2.0f * t);
    }

    float previous = 0.0f;
    float target = 0.0f;
    float phase = 1.0f;
    float increment = 0.0f;
    std::uint32_t state;
};

/** A second-order section; a pass-through until designed. */
struct Biquad
{
    void setLowShelf (double frequencyHz, double sampleRate, double gainDb) noexcept
    {
        const auto [c, s] = cosSin (frequencyHz, sampleRate);
        const double A = std::pow (10.0, gainDb / 40.0);
        const double alpha = s / 2.0 * std::sqrt (2.0);
        const double k = 2.0 * std::sqrt (A) * alpha;
        setNormalised (A * ((A + 1) - (A - 1) * c + k), 2 * A * ((A - 1) - (A + 1) * c),
                       A * ((A + 1) - (A - 1) * c - k), (A + 1) + (A - 1) * c + k, -2 * ((A - 1) + (A + 1) * c),
                       (A + 1) + (A - 1) * c - k);
    }

    void setHighShelf (double frequencyHz, double sampleRate, double gainDb) noexcept
    {
        const auto [c, s] = cosSin (frequencyHz, sampleRate);
        const double A = std::pow (10.0, gainDb / 40.0);
        const double alpha = s / 2.0 * std::sqrt (2.0);
        const double k = 2.0 * std::sqrt (A) * alpha;
        setNormalised (A * ((A + 1) + (A - 1) * c + k), -2 * A * ((A - 1) + (A + 1) * c),
                       A * ((A + 1) + (A - 1) * c - k), (A + 1) - (A - 1) * c + k, 2 * ((A - 1) - (A + 1) * c),
                       (A + 1) - (A - 1) * c - k);
    }

    void setPeaking (double frequencyHz, double sampleRate, double gainDb, double q) noexcept
    {
        const auto [c, s] = cosSin (frequencyHz, sampleRate);
        const double A = std::pow (10.0, gainDb / 40.0);
        const double alpha = s / (2.0 * q);
        setNormalised (1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
    }

    void setLowPass (double frequencyHz, double sampleRate, double q) noexcept
    {
        const auto [c, s] = cosSin (frequencyHz, sampleRate);
        const double alpha = s / (2.0 * q);
        setNormalised ((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }

    void setHighPass (double frequencyHz, double sampleRate, double q) noexcept
    {
        const auto [c, s] = cosSin (frequencyHz, sampleRate);
        const double alpha = s / (2.0 * q);
        setNormalised ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }

    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept { z1 = z2 = 0.0f; }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

private:
    struct CosSin
    {
        double c, s;
    };

    // Design frequencies are limited to 0.45 of the sample rate, so every section stays stable.
    static CosSin cosSin (double frequencyHz, double sampleRate) noexcept
    {
        const double w = 2.0 * 3.14159265358979323846 * std::min (frequencyHz, 0.45 * sampleRate) / sampleRate;
        return { std::cos (w), std::sin (w) };
    }

    void setNormalised (double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept
    {
        b0 = (float)(nb0 / na0);
        b1 = (float)(nb1 / na0);
        b2 = (float)(nb2 / na0);
        a1 = (float)(na1 / na0);
        a2 = (float)(na2 / na0);
    }
};

/** k of the one-pole low-pass y += (x - y) * k. */
inline float onePoleLowPassCoefficient (double cutoffHz, double sampleRate) noexcept
{
    return (float)(1.0 - std::exp (-2.0 * 3.14159265358979323846 * cutoffHz / sampleRate));
}

/** c of the one-pole high-pass y = c * (y1 + x - x1). */
inline float onePoleHighPassCoefficient (double cutoffHz, double sampleRate) noexcept
{
    return (float)std::exp (-2.0 * 3.14159265358979323846 * cutoffHz / sampleRate);
}

/** A delay line whose length is a power of two; read at any (also negative) position with linear interpolation. */
class DelayLine
{
public:
    /** The smallest power of two that is at least 16 and at least the requested sample count. */
    static int lengthFor (int requestedSamples) noexcept
    {
        int length = 16;
        while (length < requestedSamples)
            length <<= 1;
        return length;
    }

    /** Allocates; not for the audio thread. */
    void prepare (int requestedSamples)
    {
        storage.assign ((size_t)lengthFor (requestedSamples), 0.0f);
        mask = (std::int64_t)storage.size() - 1;
        writeIndex = 0;
    }

    void reset() noexcept
    {
        std::fill (storage.begin(), storage.end(), 0.0f);
        writeIndex = 0;
    }

    void write (float x) noexcept
    {
        if (storage.empty())
            return;
        storage[(size_t)writeIndex] = x;
        writeIndex = (writeIndex + 1) & mask;
    }

    float read (double position) const noexcept
    {
        if (storage.empty() || !std::isfinite (position))
            return 0.0f;
        const auto i = (std::int64_t)std::floor (position);
        const float frac = (float)(position - (double)i);
        const float a = storage[(size_t)(i & mask)];
        const float b = storage[(size_t)((i + 1) & mask)];
        return a + (b - a) * frac;
    }

    std::int64_t getWriteIndex() const noexcept { return writeIndex; }
    int getLength() const noexcept { return (int)storage.size(); }

private:
    std::vector<float> storage;
    std::int64_t mask = 0;
    std::int64_t writeIndex = 0;
};

} // namespace solvantrix::lofi
