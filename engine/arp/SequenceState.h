#pragma once

// The "SEQUENCE" element: the 64 sequencer steps as "STEP" children, in step order, each with "on", "pitch",
// "velocity", "gate", "probability", "ratchet" and "mod". Used inside the plug-in state's "EXTRA" and by
// presets. Reading starts from the defaults, so a short or partly broken element still gives 64 sound steps:
// a missing attribute takes its default, an out-of-range one is clamped, other children are skipped.

#include "core/SequencerSteps.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace solvantrix
{

// Reads the fields without a lock; any thread.
std::unique_ptr<juce::XmlElement> writeSequenceState (const SequencerSteps& steps);

// Message thread: stores every field atomically, so the audio thread may read the steps meanwhile.
void readSequenceState (SequencerSteps& steps, const juce::XmlElement& sequence);

} // namespace solvantrix
