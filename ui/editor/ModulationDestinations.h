#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace solvantrix
{
/** The matrix destination (index in the "syn.mtxN.dest" choices) that each knob's "Modulate with" routes
    to, by parameter ID. An ID that is not here has no destination. Built on first use, never changed. */
const std::map<juce::String, int>& modulationDestinations();

/** The destination of a parameter ID, 0 (none) for an ID without one. */
int modulationDestinationFor (const juce::String& parameterId);
} // namespace solvantrix
