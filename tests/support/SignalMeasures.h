#pragma once

// Level and pitch read from rendered audio, as the tests of every folder measure it from outside.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace solvantrix::testing
{

/** Root mean square of numSamples samples; 0 for none. */
inline double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double)samples[i] * samples[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

/** Frequency from the rising zero crossings (linearly interpolated) of a clean tone; 0 below two crossings. */
inline double zeroCrossingFrequencyHz (const float* samples, int numSamples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = 1; i < numSamples; ++i)
    {
        const double a = samples[i - 1], b = samples[i];
        if (a < 0.0 && b >= 0.0)
        {
            const double t = (double)(i - 1) + (-a) / (b - a);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** True when both hold the same floats bit for bit (so -0 differs from +0 and a NaN can equal itself). */
inline bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

/** count samples of xorshift (13, 17, 5) noise from seed, spread over [-scale, scale). */
inline std::vector<float> xorshiftNoise (int count, uint32_t seed, float scale)
{
    std::vector<float> x ((size_t)count);
    for (auto& v : x)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        v = scale * (static_cast<float> (seed) / 2147483648.0f - 1.0f);
    }
    return x;
}

} // namespace solvantrix::testing

#include <complex>

namespace solvantrix::testing
{

/** The discrete Fourier transform of numSamples samples at one frequency (not normalised). */
inline std::complex<double> dftAt (const float* samples, int numSamples, double hz, double sampleRate)
{
    const double w = 2.0 * 3.14159265358979323846 * hz / sampleRate;
    std::complex<double> sum = 0.0, rotor = 1.0;
    const std::complex<double> step = std::polar (1.0, -w);
    for (int i = 0; i < numSamples; ++i)
    {
        sum += (double)samples[i] * rotor;
        rotor *= step;
        if ((i & 1023) == 1023)
            rotor /= std::abs (rotor); // keep the rotor on the unit circle over long sums
    }
    return sum;
}

/** The response at hz of a biquad given as b0, b1, b2, a1, a2 (a0 = 1). */
inline std::complex<double> biquadResponse (const double (&c)[5], double hz, double sampleRate)
{
    const auto z1 = std::polar (1.0, -2.0 * 3.14159265358979323846 * hz / sampleRate);
    const auto z2 = z1 * z1;
    return (c[0] + c[1] * z1 + c[2] * z2) / (1.0 + c[3] * z1 + c[4] * z2);
}

inline double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

} // namespace solvantrix::testing

namespace solvantrix::testing::cookbook
{

// The Audio EQ Cookbook designs as the tests expect them (a0 divided out), for comparing measured gains.

inline void normalise (double (&c)[5], double b0, double b1, double b2, double a0, double a1, double a2)
{
    c[0] = b0 / a0;
    c[1] = b1 / a0;
    c[2] = b2 / a0;
    c[3] = a1 / a0;
    c[4] = a2 / a0;
}

inline void lowShelf (double (&c)[5], double hz, double rate, double gainDb)
{
    const double A = std::pow (10.0, gainDb / 40.0), w = 2.0 * 3.14159265358979323846 * hz / rate;
    const double cw = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0), r = 2.0 * std::sqrt (A) * alpha;
    normalise (c, A * ((A + 1) - (A - 1) * cw + r), 2 * A * ((A - 1) - (A + 1) * cw), A * ((A + 1) - (A - 1) * cw - r),
               (A + 1) + (A - 1) * cw + r, -2 * ((A - 1) + (A + 1) * cw), (A + 1) + (A - 1) * cw - r);
}

inline void highShelf (double (&c)[5], double hz, double rate, double gainDb)
{
    const double A = std::pow (10.0, gainDb / 40.0), w = 2.0 * 3.14159265358979323846 * hz / rate;
    const double cw = std::cos (w), alpha = std::sin (w) / std::sqrt (2.0), r = 2.0 * std::sqrt (A) * alpha;
    normalise (c, A * ((A + 1) + (A - 1) * cw + r), -2 * A * ((A - 1) + (A + 1) * cw), A * ((A + 1) + (A - 1) * cw - r),
               (A + 1) - (A - 1) * cw + r, 2 * ((A - 1) - (A + 1) * cw), (A + 1) - (A - 1) * cw - r);
}

inline void peak (double (&c)[5], double hz, double rate, double gainDb, double q)
{
    const double A = std::pow (10.0, gainDb / 40.0), w = 2.0 * 3.14159265358979323846 * hz / rate;
    const double alpha = std::sin (w) / (2.0 * q);
    normalise (c, 1 + alpha * A, -2 * std::cos (w), 1 - alpha * A, 1 + alpha / A, -2 * std::cos (w), 1 - alpha / A);
}

inline void lowPass (double (&c)[5], double hz, double rate, double q)
{
    const double w = 2.0 * 3.14159265358979323846 * hz / rate, cw = std::cos (w), alpha = std::sin (w) / (2.0 * q);
    normalise (c, (1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

inline void highPass (double (&c)[5], double hz, double rate, double q)
{
    const double w = 2.0 * 3.14159265358979323846 * hz / rate, cw = std::cos (w), alpha = std::sin (w) / (2.0 * q);
    normalise (c, (1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

/** |response| of one design at hz. */
inline double gainAt (const double (&c)[5], double hz, double rate)
{
    return std::abs (biquadResponse (c, hz, rate));
}

} // namespace solvantrix::testing::cookbook
