#pragma once

// Small audio fixtures for the player and recorder tests: files written with JUCE's own formats (and
// an Ogg Opus file encoded here with libopus), and the measurements the tests compare.

#include "support/SignalMeasures.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace iotest
{

/** A fresh folder under the test's HOME, named after the running test. */
juce::File testFolder();

/** `numChannels` channels, each a sine of frequencyHz * (channel + 1) with the given amplitude. */
juce::AudioBuffer<float> makeSines (int numChannels, int numSamples, double sampleRate, double frequencyHz,
                                    float amplitude);

/** Channel c holds the constant value levels[c]. */
juce::AudioBuffer<float> makeConstants (std::initializer_list<float> levels, int numSamples);

/** Writes `audio` with `format`; false when the format gives no writer or a write fails. */
bool writeAudioFile (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio,
                     double sampleRate, int bitsPerSample, int qualityIndex = 0);

/** Encodes `audio` (48 kHz) as Ogg Opus with end trimming, so the decoded length is exact. */
bool writeOpusFile (const juce::File& file, const juce::AudioBuffer<float>& audio);

/** Reads a whole file back with the program's own formats; empty buffer when unreadable. */
juce::AudioBuffer<float> readWholeFile (const juce::File& file, double* sampleRate = nullptr,
                                        int* bitsPerSample = nullptr);

using solvantrix::testing::rms;
using solvantrix::testing::zeroCrossingFrequencyHz;

/** Largest correlation of a and b over lags 0 .. maxLag (b delayed against a). */
double bestCorrelation (const float* a, const float* b, int numSamples, int maxLag);

} // namespace iotest
