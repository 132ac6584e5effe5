#pragma once

// The short test phrase typical of each preset category, and the timed note list the offline audition
// plays from it: 50 ms of silence, the note groups one after another at velocity 102 on channel 1, and a
// 500 ms tail after the last gap.

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

namespace solvantrix
{

struct AuditionPhrase
{
    std::vector<std::vector<int>> noteGroups; // played one after another; the notes of a group together
    double noteLength = 0.0;                  // seconds each group is held
    double gap = 0.0;                         // seconds of silence after each group
    float targetDb = -16.0f;                  // wanted loudness: the loudest 300 ms RMS, dBFS
};

// First matching row wins; both the containment and the equality tests count letter case.
AuditionPhrase getAuditionPhrase (const juce::String& category);

struct AuditionEvents
{
    std::vector<std::pair<juce::int64, juce::MidiMessage>> events; // sorted by position, stable
    juce::int64 length = 0;                                        // samples to render
};

constexpr double auditionSampleRate = 48000.0;
constexpr int auditionBlockSize = 512;

AuditionEvents makeAuditionEvents (const AuditionPhrase& phrase);

} // namespace solvantrix
