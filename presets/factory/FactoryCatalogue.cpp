#include "presets/factory/FactoryCatalogue.h"

#include "presets/factory/FactoryCategories.h"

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
    // Rows of the presets given in full and the extremes of every category are fixed; the other rows were
    // measured with the bass test phrase (tools/FitTrims) and share one offset per category.
    static const std::map<juce::String, float> table {
        // Classic Bass
        { "CB-01", 1.89f }, { "CB-02", 4.98f }, { "CB-03", 11.86f }, { "CB-05", 4.10f }, { "CB-22", 0.06f },
        { "CB-27", 12.00f }, { "CB-30", -4.81f },
        // @@CB-OPEN@@
        // Modern Bass
        { "MB-01", -0.10f }, { "MB-04", 0.20f }, { "MB-05", -2.67f }, { "MB-11", -7.38f }, { "MB-16", 11.84f },
        // @@MB-OPEN@@
        // Analog Leads
        { "AL-01", 5.14f }, { "AL-04", 3.56f }, { "AL-11", 11.20f }, { "AL-16", -8.15f }, { "AL-23", 4.32f },
        // Classic Leads
        { "CL-01", 5.71f }, { "CL-07", 0.84f }, { "CL-12", -9.74f }, { "CL-13", 4.52f }, { "CL-24", 11.95f },
        // Pads
        { "PD-01", 0.70f }, { "PD-15", -6.87f }, { "PD-24", -2.28f }, { "PD-30", 4.56f }, { "PD-35", 3.88f },
        // Plucks
        { "PL-01", 3.14f }, { "PL-04", 8.40f }, { "PL-06", 3.60f }, { "PL-13", -0.56f }, { "PL-15", 0.71f },
        // Keys
        { "KY-01", 1.03f }, { "KY-02", -5.51f }, { "KY-19", 5.69f }, { "KY-20", -1.26f },
        // Sequences
        { "SQ-01", 9.94f }, { "SQ-02", 4.23f }, { "SQ-07", 9.94f }, { "SQ-14", 9.03f }, { "SQ-16", 0.97f },
        // FX & Sound Design
        { "FX-01", 3.88f }, { "FX-03", -7.37f }, { "FX-06", 8.03f }, { "FX-14", 1.01f }, { "FX-15", 4.99f },
        // Experimental
        { "EX-01", 2.92f }, { "EX-04", -7.26f }, { "EX-16", 5.18f }, { "EX-20", 9.57f },
    };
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
    list.reserve (241);
    list.push_back (makeInitEntry());
    addClassicBassPresets (list);
    addModernBassPresets (list);
    applyTrims (list);
    return list;
}

} // namespace solvantrix
