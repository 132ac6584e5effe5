#pragma once

// Signals and measurements shared by the filter, decimator and unison tests:
// deterministic noise, steady-state gain from a sine/cosine pair, the magnitude
// of a response at one frequency and the worst non-harmonic level of a spectrum
// (pitch from zero crossings is in support/SignalMeasures.h).

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace solvantrix::test
{

constexpr double pi = 3.14159265358979323846;

/** Uniform noise in -1..1 from a 32-bit xorshift generator. */
struct Noise
{
    uint32_t state = 0x12345678u;

    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (static_cast<int32_t> (state) * (1.0 / 2147483648.0));
    }
};

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

/** Steady-state gain of a process at frequencyHz. makeProcess() returns a fresh
    callable float(float); it is run once on a sine and once on a cosine of the
    given amplitude, so the summed mean squares give the gain at any phase. */
template <typename MakeProcess>
double steadyGain (MakeProcess makeProcess, double frequencyHz, double rateHz, double amplitude = 0.1,
                   int settleSamples = 48000, int measureSamples = 48000)
{
    double power = 0.0;

    for (int quadrature = 0; quadrature < 2; ++quadrature)
    {
        auto process = makeProcess();
        double sum = 0.0;

        for (int n = 0; n < settleSamples + measureSamples; ++n)
        {
            const auto phase = 2.0 * pi * frequencyHz * n / rateHz;
            const auto x = static_cast<float> (amplitude * (quadrature == 0 ? std::sin (phase) : std::cos (phase)));
            const auto y = static_cast<double> (process (x));

            if (n >= settleSamples)
                sum += y * y;
        }

        power += sum / measureSamples;
    }

    return std::sqrt (power) / amplitude;
}

/** |H(f)| of a recorded impulse response. */
inline double responseMagnitude (const std::vector<float>& impulseResponse, double frequencyHz, double rateHz)
{
    std::complex<double> sum;
    const auto w = 2.0 * pi * frequencyHz / rateHz;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += static_cast<double> (impulseResponse[n]) * std::polar (1.0, -w * static_cast<double> (n));

    return std::abs (sum);
}

/** Worst spectral component (dB relative to the fundamental) that is neither the
    fundamental nor one of its harmonics, between lowHz and highHz, over 65536
    points; bins within 6 of a harmonic are excluded. The 4-term Blackman-Harris
    window bottoms out near -92 dB; a tone on an exact bin can go without it. */
inline double worstNonHarmonicDb (const std::vector<float>& signal, double rateHz, double fundamentalHz,
                                  double lowHz, double highHz, bool windowed = true)
{
    constexpr int order = 16;
    constexpr int size = 1 << order;
    std::vector<float> data (2 * size, 0.0f);

    for (int n = 0; n < size && n < (int) signal.size(); ++n)
    {
        const auto phase = 2.0 * pi * n / (size - 1);
        const auto window = ! windowed ? 1.0 : 0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase)
                            - 0.01168 * std::cos (3.0 * phase);
        data[(size_t) n] = static_cast<float> (signal[(size_t) n] * window);
    }

    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const auto binHz = rateHz / size;
    const auto fundamentalBin = static_cast<int> (std::lround (fundamentalHz / binHz));
    float fundamental = 0.0f;

    for (int b = fundamentalBin - 6; b <= fundamentalBin + 6; ++b)
        fundamental = std::max (fundamental, data[(size_t) b]);

    float worst = 0.0f;

    for (int b = static_cast<int> (lowHz / binHz); b <= static_cast<int> (highHz / binHz) && b < size / 2; ++b)
    {
        const auto harmonic = std::round (b * binHz / fundamentalHz);
        const auto harmonicBin = harmonic * fundamentalHz / binHz;

        if (harmonic >= 1.0 && std::abs (b - harmonicBin) <= 6.0)
            continue;

        worst = std::max (worst, data[(size_t) b]);
    }

    return toDb (worst / fundamental);
}

} // namespace solvantrix::test
