#pragma once

// One preset of the list and its descriptive block. Plain values: copies share the extra element,
// which nobody modifies once an entry holds it.

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace solvantrix
{

struct PresetSearch;

// One parameter value in the parameter's own units (Hz, dB, a choice index, ...).
struct ParamValue
{
    juce::String id;
    float value = 0.0f;
};

// Written to preset files as "META", under attribute names equal to the field names.
struct PresetMeta
{
    juce::String id;  // factory ID such as "CB-01"; empty for user presets
    juce::String subcategory;
    juce::String description;
    juce::String synthesis;
    juce::String voicing;
    juce::String range;
    juce::String tempo;
    juce::String author { "User" };
    juce::StringArray genres;
    juce::StringArray character;
    std::array<juce::String, 8> macroNames;
    int formatVersion = 1;
};

struct PresetEntry
{
    juce::String name;
    juce::String category { "User" };
    bool isFactory = true;
    juce::File file;
    std::vector<ParamValue> values;  // in written order; the first of a repeated ID counts
    std::shared_ptr<const juce::XmlElement> extra;
    PresetMeta meta;

    // Whether the entry passes the browser's filters and every typed word (PresetSearch.h).
    bool matches (const PresetSearch& search) const;
};

} // namespace solvantrix
