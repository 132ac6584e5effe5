#pragma once

// The user preset folder: where its files are found, which category each gets, how the user part of
// the list is ordered, and where saves and imports may write. The PresetManager operations on the
// folder (rescan, save, import, categories) are built on these and live in UserPresetFolder.cpp.

#include "presets/PresetEntry.h"

#include <optional>
#include <vector>

namespace solvantrix
{

/** Every preset file below the folder, at any depth, the extension in any case, hidden ones included.
    Only regular files; a folder whose resolved path was already entered is skipped, so links to a
    parent or chains of links cannot loop, and each file is listed once. */
std::vector<juce::File> findUserPresetFiles (const juce::File& root);

/** "User" directly in the root, else "User / " and the name of the folder that holds the file. */
juce::String userCategoryFor (const juce::File& file, const juce::File& root);

/** The order of the user part: "User" first, other categories and then names in natural order
    ignoring case; exact comparison breaks the ties, so the order is strict and weak. */
bool comesBeforeInUserList (const PresetEntry& a, const PresetEntry& b);

/** The folder a save or import writes into: the root for a blank subfolder, else the legal form of the
    name inside it. Nothing for ".", ".." or a name holding a path separator. */
std::optional<juce::File> userTargetFolder (const juce::File& root, const juce::String& subfolder);

/** A file in the folder named base + extension that exists in no letter case, else base(2), base(3), ...
    continuing from a bracketed number the base already ends with. */
juce::File nonexistentFileIgnoringCase (const juce::File& folder, const juce::String& base,
                                        const juce::String& extension);

} // namespace solvantrix
