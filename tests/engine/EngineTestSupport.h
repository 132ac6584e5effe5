#pragma once

// Helpers for engine tests: patches, rendering through the real engine, and
// measurements from outside (frequency, spectrum, level).

#include "engine/SynthEngine.h"
#include "support/SignalMeasures.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace solvantrix::testing
{

struct StereoRender
{
    std::vector<float> left, right;
};

// Quality levels as the engine receives them: filter oversampling, budget, oscillator oversampling.
struct EngineQuality
{
    int filterOversampling;
    float cpuBudget;
    int oscOversampling;
};

constexpr EngineQuality eco{ 1, 0.5f, 1 };
constexpr EngineQuality normal{ 1, 0.6f, 2 };

// One oscillator 1 saw at full level through an open linear filter (SVF LP at 20 kHz, no key
// tracking), amplitude envelope with instant attack and full sustain, velocity ignored.
SynthParams openSawPatch();

std::unique_ptr<SynthEngine> makeEngine (const SynthParams& params, double sampleRate = 48000.0,
                                         EngineQuality quality = eco);

// Renders numSamples in calls of blockSize (under ScopedNoDenormals).
StereoRender renderEngine (SynthEngine& engine, int numSamples, int blockSize = 512);

// Frequency from rising zero crossings (linear interpolation), ignoring the first skipSamples.
double zeroCrossingFrequencyHz (const std::vector<float>& signal, double sampleRate, int skipSamples);

double centsBetween (double measuredHz, double expectedHz);

double rms (const std::vector<float>& signal, int start, int count);

// Magnitude spectrum (linear) of 65536 samples from start, 4-term Blackman-Harris window.
std::vector<double> magnitudeSpectrum (const std::vector<float>& signal, int start);
constexpr int spectrumSize = 65536;

// The worst component between lowHz and highHz that is not within +-6 bins of a harmonic of
// f0, in dB relative to the fundamental.
double worstNonHarmonicDb (const std::vector<float>& signal, int start, double sampleRate, double f0,
                           double lowHz = 20.0, double highHz = 16000.0);

// Peak magnitude within +-3 bins of hz, in dB relative to the strongest bin.
double relativeLevelAtHzDb (const std::vector<double>& spectrum, double sampleRate, double hz);

double noteHz (double note);

} // namespace solvantrix::testing
