#pragma once

// The instrument's complete host parameter list: 388 parameters in one flat layout, no groups.
//
//   0-260    "syn."   the sound (saved in presets)
//   261-383  "lofi."  the lo-fi lab (never in a preset)
//   384-387  "main."  output, bypass, clip guard, quality
//
// A parameter's position is its index: the host's order and the index MIDI learn stores. Positions
// never change. Names and value texts are English and never translated.

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{

/** Builds a fresh layout of all 388 parameters. Keeps no state; any thread that builds a processor. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace solvantrix
