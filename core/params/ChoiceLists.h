#pragma once

// The choice lists of the "syn." parameters and the lengths in beats their tempo divisions stand for.
// Every index here is stored in presets and host projects: each list is append-only.
// `chordNames` is one process-wide constant; every other list is built afresh per call, so each
// parameter owns its copy.

#include <juce_core/juce_core.h>

#include <array>

namespace solvantrix
{

/** The 25 unison chords; the index is the chord the unison plays. Append-only. */
const juce::StringArray& chordNames();

/** Both filters' types, in the engine's numbering. Append-only. */
juce::StringArray filterTypeNames();

/** The 26 modulation sources of the matrix (source and via). Append-only. */
juce::StringArray modulationSourceNames();

/** The 31 modulation destinations of LFOs, envelopes 3 and 4 and the matrix. Append-only. */
juce::StringArray modulationDestinationNames();

/** The seven LFO shapes. Append-only. */
juce::StringArray lfoShapeNames();

/** The 16 LFO tempo divisions. Append-only. */
juce::StringArray noteDivisionNames();

/** The 12 delay divisions, short to long (not the LFO list). Append-only. */
juce::StringArray delayDivisionNames();

/** The six arpeggiator and sequencer step rates. Append-only. */
juce::StringArray stepRateNames();

/** The oscillator footages "32'" to "2'"; index 2 is the written pitch. Append-only. */
juce::StringArray octaveNames();

/** Beats (quarter notes) of each entry of noteDivisionNames. */
inline constexpr std::array<double, 16> lfoDivisionBeats{ 16.0, 8.0,   4.0,       2.0,       1.0,       0.5,
                                                          0.25, 0.125, 4.0 / 3.0, 2.0 / 3.0, 1.0 / 3.0, 1.0 / 6.0,
                                                          3.0,  1.5,   0.75,      0.375 };

/** Beats of each entry of delayDivisionNames. */
inline constexpr std::array<double, 12> delayDivisionBeats{ 0.125, 0.25, 1.0 / 6.0, 0.375, 0.5, 1.0 / 3.0,
                                                            0.75,  1.0,  2.0 / 3.0, 1.5,   2.0, 4.0 };

/** Beats of each entry of stepRateNames. */
inline constexpr std::array<double, 6> stepRateBeats{ 1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };

} // namespace solvantrix
