/*
 * Renders a synth engine into stereo buffers and measures the result as frequency, level or
 * spectrum, so that tests can compare sound with calculated values. A test takes a patch, has an
 * engine prepared with it, plays notes, renders and then measures one channel. The two decibel
 * helpers work on spectra from the same 65536-sample windowed transform and return ratios, so the
 * transform's scale cancels out. The caller must have rendered enough samples to cover the start
 * and length it asks for.
 */
#include "EngineTestSupport.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace solvantrix::testing
{

SynthParams openSawPatch()
{
    SynthParams p;
    p.osc[0].wave = 2;
    p.osc[0].level = 1.0f;
    p.filter1.mode = 2; // SVF LP: linear, so the measurement sees the oscillator itself
    p.filter1.cutoff = 20000.0f;
    p.filter1.keytrack = 0.0f;
    p.ampEnv = { 0.0f, 300.0f, 1.0f, 250.0f };
    p.velocitySens = 0.0f;
    p.volumeGain = 1.0f;
    return p;
}

std::unique_ptr<SynthEngine> makeEngine (const SynthParams& params, double sampleRate, EngineQuality quality)
{
    auto engine = std::make_unique<SynthEngine>();
    engine->setParameters (params);
    engine->prepare (sampleRate, quality.filterOversampling, quality.cpuBudget, quality.oscOversampling);
    engine->setParameters (params);
    return engine;
}

StereoRender renderEngine (SynthEngine& engine, int numSamples, int blockSize)
{
    juce::ScopedNoDenormals noDenormals;
    StereoRender out;
    out.left.assign ((size_t)numSamples, 0.0f);
    out.right.assign ((size_t)numSamples, 0.0f);
    for (int done = 0; done < numSamples; done += blockSize)
    {
        // The last call takes what is left: 4800 samples in blocks of 512 make nine full calls and
        // one of 192. blockSize must be positive, or done would not advance.
        const int n = std::min (blockSize, numSamples - done);
        engine.render (out.left.data() + done, out.right.data() + done, n);
    }
    return out;
}

double zeroCrossingFrequencyHz (const std::vector<float>& signal, double sampleRate, int skipSamples)
{
    // The first pair read ends at skipSamples, as a crossing is found between two samples.
    const auto from = (size_t)std::max (0, skipSamples - 1);
    if (from >= signal.size())
        return 0.0;
    return zeroCrossingFrequencyHz (signal.data() + from, (int)(signal.size() - from), sampleRate);
}

double centsBetween (double measuredHz, double expectedHz)
{
    return 1200.0 * std::log2 (measuredHz / expectedHz);
}

double rms (const std::vector<float>& signal, int start, int count)
{
    return rms (signal.data() + start, count);
}

std::vector<double> magnitudeSpectrum (const std::vector<float>& signal, int start)
{
    // Order 16 means 2^16 = 65536 points, so it must change together with spectrumSize. The buffer
    // is twice that long because JUCE transforms in place and needs the room.
    juce::dsp::FFT fft (16);
    std::vector<float> data ((size_t)spectrumSize * 2, 0.0f);
    for (int i = 0; i < spectrumSize; ++i)
    {
        const double x = 2.0 * juce::MathConstants<double>::pi * i / (spectrumSize - 1);
        const double w = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        data[(size_t)i] = (float)(signal[(size_t)(start + i)] * w);
    }
    fft.performFrequencyOnlyForwardTransform (data.data());
    return std::vector<double> (data.begin(), data.begin() + spectrumSize / 2);
}

double worstNonHarmonicDb (const std::vector<float>& signal, int start, double sampleRate, double f0, double lowHz,
                           double highHz)
{
    const auto spectrum = magnitudeSpectrum (signal, start);
    const double binHz = sampleRate / spectrumSize;
    // At 48 kHz a bin is about 0.73 Hz wide, so 440 Hz falls at 600.75 and rounds to bin 601. The
    // strongest of the seven bins around it counts, as f0 can lie between two bins. f0Bin must be
    // at least 3.
    const int f0Bin = (int)std::lround (f0 / binHz);
    double fundamental = 0.0;
    for (int b = f0Bin - 3; b <= f0Bin + 3; ++b)
        fundamental = std::max (fundamental, spectrum[(size_t)b]);

    double worst = 0.0;
    for (int b = (int)std::ceil (lowHz / binHz); b <= (int)std::floor (highHz / binHz); ++b)
    {
        // Below half of f0 this rounds to 0, which is no harmonic, so those bins are measured too.
        const double harmonic = std::round ((b * binHz) / f0);
        if (harmonic >= 1.0 && std::abs (b - harmonic * f0 / binHz) <= 6.0)
            continue;
        worst = std::max (worst, spectrum[(size_t)b]);
    }
    return 20.0 * std::log10 (std::max (worst, 1.0e-12) / fundamental);
}

double relativeLevelAtHzDb (const std::vector<double>& spectrum, double sampleRate, double hz)
{
    const double binHz = sampleRate / spectrumSize;
    const int centre = (int)std::lround (hz / binHz);
    double peak = 0.0;
    for (int b = centre - 3; b <= centre + 3; ++b)
        peak = std::max (peak, spectrum[(size_t)b]);
    const double strongest = *std::max_element (spectrum.begin(), spectrum.end());
    return 20.0 * std::log10 (std::max (peak, 1.0e-12) / strongest);
}

double noteHz (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

} // namespace solvantrix::testing
