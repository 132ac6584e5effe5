#pragma once

#include <juce_core/juce_core.h>

namespace solvantrix
{

/** The ten noise types of the lo-fi lab. The index is stored in snapshots and the parameter IDs:
    append-only, never reorder. */
enum class LoFiNoiseType
{
    tapeHiss = 0,
    vinylSurface,
    vinylCrackle,
    vinylClicks,
    vinylPops,
    dustAndScratches,
    mechanicalNoise,
    motorHum,
    rumble,
    analogBackground
};

/** The display names of the ten types in type order ("Tape Hiss" .. "Analog Background"). */
juce::StringArray lofiNoiseTypeNames();

/** The middle segment of a type's parameter IDs ("hiss" in "lofi.hiss.level"); empty outside 0..9. */
const char* lofiNoiseIdSegment (int type) noexcept;

} // namespace solvantrix
