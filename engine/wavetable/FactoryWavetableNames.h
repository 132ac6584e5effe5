#pragma once

// The names of the eight factory wavetables in bank order. The index is the choice index of
// "syn.wt.table" stored in presets and host projects: append-only. The layout adds "User" as index 8.

#include <juce_core/juce_core.h>

namespace solvantrix
{

inline constexpr int numFactoryWavetables = 8;

inline juce::StringArray factoryWavetableNames()
{
    return { "Analog Shapes", "Harmonic Sweep", "Pulse Width", "Sync Sweep",
             "Vowels",        "Drawbars",       "Wavefolder",  "Digital Steps" };
}

} // namespace solvantrix
