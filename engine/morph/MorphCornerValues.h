#pragma once

// Where corner values come from and how they reach the audio thread: the knobs, a preset, the publish
// that converts B, C and D through the parameter snapshot, and the check behind the hint that corner A
// follows the knobs. Message thread.

#include "core/params/ParameterSnapshot.h"
#include "engine/morph/MorphCorners.h"
#include "presets/PresetManager.h"

namespace solvantrix
{

/** Every "syn." parameter except the performance ones at its current plain value, made legal by its range. */
MorphCorners::CornerMap morphCornerFromKnobs (const juce::AudioProcessorValueTreeState& tree);

/** The same parameters with the preset's stored values (the later of two entries for one ID counts, made
    legal by the range); a parameter the preset lacks, or stores as no finite number, takes its default. */
MorphCorners::CornerMap morphCornerFromPreset (const juce::AudioProcessorValueTreeState& tree,
                                               const PresetEntry& preset);

/** True as soon as a stored entry of an existing parameter differs from its live value by more than
    1e-4 x max (1, |stored|). */
bool morphCornersDifferFromKnobs (const MorphCorners& corners, const juce::AudioProcessorValueTreeState& tree);

/** Converts the stored corners (each absent parameter contributes its live value now) and stages them. */
void publishMorphCorners (MorphCorners& corners, const ParameterSnapshot& snapshot,
                          const juce::AudioProcessorValueTreeState& tree);

} // namespace solvantrix
