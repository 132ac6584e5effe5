#include "presets/factory/FactoryCatalogue.h"

#include <map>

namespace solvantrix
{
namespace
{
PresetEntry makeInitEntry()
{
    PresetEntry init;
    init.name = "Init";
    init.category = "Init";
    init.isFactory = true;
    init.extra = std::make_shared<const juce::XmlElement> ("EXTRA");
    init.meta.id = "INIT";
    init.meta.subcategory = "Init";
    init.meta.description = "One saw through an open filter: the starting point.";
    init.meta.synthesis = "Analog subtractive";
    init.meta.voicing = "Poly";
    init.meta.author = "ORMIVALENTRAXUS factory";
    return init;
}

// Factory preset ID to level trim in dB, ordered by ID text.
const std::map<juce::String, float>& trimTable()
{
    static const std::map<juce::String, float> table {};
    return table;
}

void applyTrims (std::vector<PresetEntry>& list)
{
    const auto& table = trimTable();
    for (auto& entry : list)
    {
        const auto row = table.find (entry.meta.id);
        if (row == table.end())
            continue;

        bool replaced = false;
        for (auto& value : entry.values)
        {
            if (value.id == "syn.fx.trim")
            {
                value.value = row->second;
                replaced = true;
            }
        }
        if (! replaced)
            entry.values.push_back ({ "syn.fx.trim", row->second });
    }
}
} // namespace

const juce::StringArray& getPresetCategories()
{
    static const juce::StringArray categories { "Init",          "Classic Bass", "Modern Bass", "Analog Leads",
                                                "Classic Leads", "Pads",         "Plucks",      "Keys",
                                                "Sequences",     "FX & Sound Design", "Experimental", "User" };
    return categories;
}

std::vector<PresetEntry> buildFactoryPresets()
{
    std::vector<PresetEntry> list;
    list.push_back (makeInitEntry());
    applyTrims (list);
    return list;
}

} // namespace solvantrix
