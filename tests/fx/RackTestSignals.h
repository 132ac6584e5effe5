/*
 * Makes repeatable stereo signals, pushes them through the rack block by block and measures the
 * result. The generators return a fresh pair of equal-length channels, and render overwrites that
 * pair with the rack's output, so a caller that still needs the dry signal copies it first.
 * Callers prepare the rack before rendering.
 */
#pragma once

// Signals and measurements shared by the rack tests.

#include "effects/rack/FxRack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fxtest
{

// Xorshift generator: one seed gives one repeatable sequence. The state must not be zero, because
// the shifts would keep it there and next would return -1 forever.
struct Noise
{
    explicit Noise (std::uint32_t seed = 0x2545F491u) : state (seed) {}

    float next() noexcept // uniform -1..1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // State 0 would map to -1 and 2147483648 maps to 0; states close to 2^32 round up in
        // float, so 1 itself can occur.
        return static_cast<float> (state) * (2.0f / 4294967296.0f) - 1.0f;
    }

    std::uint32_t state;
};

struct Stereo
{
    explicit Stereo (std::size_t n = 0, float value = 0.0f) : left (n, value), right (n, value) {}
    std::size_t size() const { return left.size(); }
    std::vector<float> left, right;
};

inline Stereo sine (std::size_t n, double hz, double rate, float amplitude)
{
    Stereo s (n);
    for (std::size_t i = 0; i < n; ++i)
        s.left[i] = s.right[i] = amplitude * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * hz * double (i) / rate));
    return s;
}

// Without independent, right copies left, so the signal has no side component at all.
inline Stereo noise (std::size_t n, bool independent, std::uint32_t seed = 0x2545F491u)
{
    Stereo s (n);
    Noise a (seed), b (seed ^ 0x9E3779B9u);
    for (std::size_t i = 0; i < n; ++i)
    {
        s.left[i] = a.next();
        s.right[i] = independent ? b.next() : s.left[i];
    }
    return s;
}

/** Runs a whole signal through the rack in blocks of at most blockSize. */
inline void render (solvantrix::FxRack& rack, Stereo& s, const solvantrix::FxRackSettings& settings, int blockSize = 512,
                    double bpm = 120.0)
{
    const auto n = s.size();
    for (std::size_t start = 0; start < n; start += std::size_t (blockSize))
    {
        const int count = static_cast<int> (std::min<std::size_t> (std::size_t (blockSize), n - start));
        rack.process (s.left.data() + start, s.right.data() + start, count, settings, bpm);
    }
}

/** Amplitude of the component at hz, over whole cycles from start to the end. */
inline double amplitudeAt (const std::vector<float>& x, double hz, double rate, std::size_t start)
{
    const double cycleSamples = rate / hz;
    const auto cycles = std::floor (double (x.size() - start) / cycleSamples);
    // Partial cycles would leak into the sums. At 1000 Hz and 48 kHz a cycle is 48 samples, so
    // 1000 samples after start give 20 cycles, 960 samples. At least one cycle must fit, or the
    // last division is 0 by 0.
    const auto end = start + static_cast<std::size_t> (cycles * cycleSamples);
    double re = 0.0, im = 0.0;
    for (std::size_t i = start; i < end; ++i)
    {
        const double w = 2.0 * 3.14159265358979323846 * hz * double (i) / rate;
        re += x[i] * std::cos (w);
        im += x[i] * std::sin (w);
    }
    return 2.0 * std::sqrt (re * re + im * im) / double (end - start);
}

inline float peakOf (const std::vector<float>& x, std::size_t start = 0)
{
    float peak = 0.0f;
    for (std::size_t i = start; i < x.size(); ++i)
        peak = std::max (peak, std::abs (x[i]));
    return peak;
}

/** A settings record with every effect off. */
inline solvantrix::FxRackSettings allOff()
{
    return solvantrix::FxRackSettings {};
}

} // namespace fxtest
