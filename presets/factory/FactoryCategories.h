#pragma once

// The category functions of the factory list: each appends its presets, in build order, through the
// preset builder's finish. Called once each by buildFactoryPresets.

#include "presets/PresetEntry.h"

#include <vector>

namespace solvantrix
{

void addClassicBassPresets (std::vector<PresetEntry>& list);
void addModernBassPresets (std::vector<PresetEntry>& list);
void addAnalogLeadsPresets (std::vector<PresetEntry>& list);
void addClassicLeadsPresets (std::vector<PresetEntry>& list);
void addPlucksPresets (std::vector<PresetEntry>& list);
void addSequencesPresets (std::vector<PresetEntry>& list);
void addFxAndSoundDesignPresets (std::vector<PresetEntry>& list);
void addExperimentalPresets (std::vector<PresetEntry>& list);
void addKeysPresets (std::vector<PresetEntry>& list);
void addPadsPresets (std::vector<PresetEntry>& list);

} // namespace solvantrix
