#pragma once

// The table of contents of the built-in content: the category list that menus and the browser follow,
// and the factory part of the preset list (Init, then the category functions' presets with their trims).

#include "presets/PresetEntry.h"

namespace solvantrix
{

// The 12 category names in menu order, "Init" first and "User" last; made once, read-only after.
const juce::StringArray& getPresetCategories();

// A fresh list: Init at position 0, then every factory preset in catalogue order with its level trim.
std::vector<PresetEntry> buildFactoryPresets();

} // namespace solvantrix
