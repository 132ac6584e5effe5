#pragma once

// Renders of factory presets through a fresh real processor, shared by the loudness, distance and trim
// checks and cached for the life of the test process. Every render loads its preset by list index
// through PresetManager::loadPreset, switches "main.guard" off and plays at 48 kHz in blocks of 512.

#include "core/SolvantrixAudioProcessor.h"

#include <array>
#include <vector>

namespace solvantrix::testing
{

constexpr double renderRate = 48000.0;
constexpr int renderBlock = 512;

// Peak and loudness of a render: the loudest 300 ms is the best mean of three consecutive 100 ms windows
// of the mean square over both channels.
struct LevelMeasurement
{
    double peakDb = -200.0;
    double rmsDb = -200.0;
    bool finite = true;
};

// The category's loudness target in dBFS (Bass -13, Lead -14, Pads -16, Plucks and Keys -15,
// Sequences -15, others -16) and the first key of its test phrase.
float categoryTargetDb (const juce::String& category);
int categoryFirstKey (const juce::String& category);

// The smaller of the gain that brings the peak to -3.5 dBFS and the one that brings the loudness to the
// target, added to the trim rendered with, clamped to the trim's range.
float computeTrimDb (const LevelMeasurement& m, float renderedTrim, float targetDb);

// The test phrase as timed events (first note-on at sample 2400) and the render length with its tail.
std::vector<std::pair<int, juce::MidiMessage>> phraseEvents (const juce::String& category, int& renderLength);

// Measures a stereo buffer the way the audition does.
LevelMeasurement measureLevels (const juce::AudioBuffer<float>& audio);

// The category's test phrase (bass: 48 43 48 51 46 48, 0.35 s notes, 0.08 s gaps, a 500 ms tail),
// played with the preset's trim taken out, and the gain the trim rule asks for on it:
// computeTrimDb (levels, 0, target).
struct PhraseMeasurement
{
    LevelMeasurement levels;
    float gainDb = 0.0f;
};

const PhraseMeasurement& phraseMeasurement (int listIndex);

// A held note: the category's first phrase key at velocity 102 from sample 2400, held 3 s, 5 s rendered,
// trim included. Written as FLAC into the build folder, named by preset ID.
struct HeldNoteRender
{
    juce::AudioBuffer<float> audio;
    uint64_t nonFiniteRepaired = 0;
    LevelMeasurement levels;
    std::vector<double> profile; // 128 levels for the render distance
};

const HeldNoteRender& heldNoteRender (int listIndex);

constexpr int heldNoteOnSample = 2400;
constexpr int heldNoteLengthSamples = 3 * 48000;
constexpr int heldRenderSamples = 5 * 48000;

// 26 third-octave band levels in each of three 300 ms spans (at note-on, 1.5 s later, 0.1 s after
// note-off) and the levels of the 50 windows of 100 ms, all in dB re the loudest 100 ms window,
// floored at -60.
std::vector<double> renderProfile (const juce::AudioBuffer<float>& audio);

// RMS difference of two profiles in dB; 0 for a render and itself.
double renderDistanceDb (const std::vector<double>& a, const std::vector<double>& b);

// A fresh private processor with the preset loaded (its trim at 0 if asked) and the guard off, prepared
// at 48 kHz.
std::unique_ptr<SolvantrixAudioProcessor> makeLoadedProcessor (int listIndex, bool withoutTrim);

} // namespace solvantrix::testing
