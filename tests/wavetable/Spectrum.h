#pragma once

// Magnitude spectra for the wavetable tests, through the same JUCE transform the tables use.

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace solvantrix::test
{

/** Amplitudes of bins 0..n/2 of n samples (n a power of two): a full-scale sine on a bin reads 1. */
inline std::vector<double> amplitudeSpectrum (const float* samples, int n)
{
    const int order = juce::roundToInt (std::log2 ((double) n));
    std::vector<float> buffer ((size_t) (2 * n), 0.0f);
    std::copy (samples, samples + n, buffer.begin());
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (buffer.data(), false);

    std::vector<double> amplitudes ((size_t) (n / 2 + 1));

    for (size_t b = 0; b < amplitudes.size(); ++b)
        amplitudes[b] = (double) buffer[b] * 2.0 / (double) n;

    return amplitudes;
}

inline double toDb (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1.0e-30)); }

} // namespace solvantrix::test
