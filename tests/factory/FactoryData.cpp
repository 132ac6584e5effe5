/*
 * Loads two things on first use, the parsed JSON facts and a copy of a temporary processor's
 * preset list, and answers lookups on them. Both sit in function-local statics, so references and
 * entry pointers handed out here hold until the process ends. Category lookups go by the part of
 * the preset ID before the hyphen, and value lookups scan an entry's own list for the parameter
 * ID.
 */
#include "FactoryData.h"

#include "core/SolvantrixAudioProcessor.h"
#include "presets/PresetManager.h"

namespace solvantrix::testing
{

const juce::var& factoryFacts()
{
    // Text that does not parse gives a void var, on which lookups by key give void again and the
    // list helpers below return nothing.
    static const juce::var facts =
        juce::JSON::parse (juce::File (SOLVANTRIX_FACTORY_DATA).getChildFile ("factory_facts.json").loadFileAsString());
    return facts;
}

const std::vector<PresetEntry>& managerList()
{
    static const std::vector<PresetEntry> list = []
    {
        // The processor and its manager end with this lambda, which is why the entries are copied
        // out rather than pointed to.
        SolvantrixAudioProcessor processor (false);
        auto& manager = processor.getPresetManager();
        std::vector<PresetEntry> entries;
        for (int i = 0; i < manager.getNumEntries(); ++i)
            entries.push_back (manager.getEntry (i));
        return entries;
    }();
    return list;
}

juce::StringArray builtCodes()
{
    juce::StringArray codes;
    if (auto* built = factoryFacts()["builtCategories"].getArray())
        for (const auto& code : *built)
            codes.add (code.toString());
    return codes;
}

bool isBuilt (const juce::String& id)
{
    // "KY-12" is looked up as "KY"; an ID without a hyphen is compared whole.
    return builtCodes().contains (id.upToFirstOccurrenceOf ("-", false, false));
}

const PresetEntry* entryOf (const juce::String& id)
{
    for (const auto& e : managerList())
        if (e.isFactory && e.meta.id == id)
            return &e;
    return nullptr;
}

std::vector<int> categoryIndexes (const juce::String& code)
{
    std::vector<int> indexes;
    const auto& list = managerList();
    // The hyphen belongs to the prefix so that a code "K" would not pick up "KY-01".
    for (int i = 0; i < (int)list.size(); ++i)
        if (list[(size_t)i].isFactory && list[(size_t)i].meta.id.startsWith (code + "-"))
            indexes.push_back (i);
    return indexes;
}

std::vector<const PresetEntry*> entriesOf (const juce::String& code)
{
    std::vector<const PresetEntry*> entries;
    for (auto i : categoryIndexes (code))
        entries.push_back (&managerList()[(size_t)i]);
    return entries;
}

bool isFullPreset (const juce::String& id)
{
    return factoryFacts()["fullPresets"].hasProperty (juce::Identifier (id));
}

std::map<juce::String, double> givenTrims()
{
    std::map<juce::String, double> trims;
    if (auto* given = factoryFacts()["trims"]["given"].getDynamicObject())
        for (const auto& p : given->getProperties())
            trims[p.name.toString()] = (double)p.value;
    return trims;
}

const ParamValue* findValue (const PresetEntry& entry, const juce::String& id)
{
    for (const auto& v : entry.values)
        if (v.id == id)
            return &v;
    return nullptr;
}

float get (const PresetEntry& entry, const juce::String& id, float fallback)
{
    const auto* v = findValue (entry, id);
    // With the default NAN, a parameter the entry does not list fails an equality or range check
    // instead of passing as a number.
    return v != nullptr ? v->value : fallback;
}

bool has (const PresetEntry& entry, const juce::String& id)
{
    return findValue (entry, id) != nullptr;
}

juce::StringArray strings (const juce::var& array)
{
    juce::StringArray out;
    if (auto* a = array.getArray())
        for (const auto& v : *a)
            out.add (v.toString());
    return out;
}

} // namespace solvantrix::testing
