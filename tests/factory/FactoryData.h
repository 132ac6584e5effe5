#pragma once

// The facts extracted from the catalogue text (scripts/extract_factory_facts.py) and the factory list as
// a real processor's manager holds it.

#include "presets/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <map>
#include <vector>

namespace solvantrix::testing
{

const juce::var& factoryFacts();

// The list of a real SolvantrixAudioProcessor (false): Init, then the factory presets.
const std::vector<PresetEntry>& managerList();

// The codes of the categories built so far ("CB", "MB", ...), in list order, as the test data names them.
juce::StringArray builtCodes();

// Whether a preset ID belongs to a built category.
bool isBuilt (const juce::String& id);

// The factory entry of a preset ID, or null.
const PresetEntry* entryOf (const juce::String& id);

// List indexes of one category's entries, in order.
std::vector<int> categoryIndexes (const juce::String& code);

// One category's entries, in list order.
std::vector<const PresetEntry*> entriesOf (const juce::String& code);

// IDs of the presets given in full (their trims and values come from the text).
bool isFullPreset (const juce::String& id);

// The given trims of the text, by preset ID.
std::map<juce::String, double> givenTrims();

const ParamValue* findValue (const PresetEntry& entry, const juce::String& id);

// The entry's value of a parameter, or the fallback when it lists none.
float get (const PresetEntry& entry, const juce::String& id, float fallback = NAN);

// Whether the entry lists a value for the parameter.
bool has (const PresetEntry& entry, const juce::String& id);

// The texts of a JSON array (empty for anything else).
juce::StringArray strings (const juce::var& array);

} // namespace solvantrix::testing
