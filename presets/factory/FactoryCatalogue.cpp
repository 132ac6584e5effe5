/*
 * Builds the complete list of built-in presets and corrects the loudness of each one.
 * buildFactoryPresets puts the Init entry first, lets one function per category append its sounds,
 * and then runs applyTrims over the finished list. That pass looks up each entry's ID in a fixed
 * table of level trims and writes the value into the entry's parameter list. It has to come last,
 * since an entry added after it would keep its untrimmed level. The category names are a separate
 * fixed list that callers get by reference.
 */
#include "presets/factory/FactoryCatalogue.h"

#include "presets/factory/FactoryCategories.h"

#include <map>

namespace solvantrix
{
namespace
{
// Fills in identity and metadata but adds no parameter values. The entry is made by hand instead
// of through the preset builder, so a new metadata field has to be added here as well.
PresetEntry makeInitEntry()
{
    PresetEntry init;
    init.name = "Init";
    init.category = "Init";
    init.isFactory = true;
    // An empty element instead of a null pointer, so code that reads the extra data of this entry
    // finds something to look into. It is shared and const, so copies of the entry can point to
    // the same element.
    init.extra = std::make_shared<const juce::XmlElement> ("EXTRA");
    // Has no row in the trim table, so applyTrims passes over this entry and its level stays as it
    // is.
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
    // measured on the category's test phrase by the trim-fitting tool of tests/factory and share one offset per
    // category, so they keep the measured order.
    static const std::map<juce::String, float> table {
        // Classic Bass
        { "CB-01", 1.89f }, { "CB-02", 4.98f }, { "CB-03", 11.86f }, { "CB-05", 4.10f }, { "CB-22", 0.06f },
        { "CB-27", 12.00f }, { "CB-30", -4.81f },
        // measured CB rows
        { "CB-04", 9.51f }, { "CB-06", 4.08f }, { "CB-07", 2.77f }, { "CB-08", 6.45f }, { "CB-09", 8.75f },
        { "CB-10", 7.14f }, { "CB-11", 7.01f }, { "CB-12", 3.86f }, { "CB-13", 2.08f }, { "CB-14", 11.14f },
        { "CB-15", 2.62f }, { "CB-16", 8.59f }, { "CB-17", -1.56f }, { "CB-18", 4.74f }, { "CB-19", 9.37f },
        { "CB-20", 10.78f }, { "CB-21", 9.82f }, { "CB-23", 4.81f }, { "CB-24", 7.90f }, { "CB-25", 10.56f },
        { "CB-26", 3.67f }, { "CB-28", 4.91f }, { "CB-29", 5.52f },
        // Modern Bass
        { "MB-01", -0.10f }, { "MB-04", 0.20f }, { "MB-05", -2.67f }, { "MB-11", -7.38f }, { "MB-16", 11.84f },
        // measured MB rows
        { "MB-02", 1.22f }, { "MB-03", -1.30f }, { "MB-06", 8.91f }, { "MB-07", -1.12f }, { "MB-08", 1.91f },
        { "MB-09", 2.99f }, { "MB-10", 3.94f }, { "MB-12", 6.08f }, { "MB-13", 4.73f }, { "MB-14", 2.82f },
        { "MB-15", -2.66f }, { "MB-17", 4.57f }, { "MB-18", 8.99f }, { "MB-19", 2.74f }, { "MB-20", 0.52f },
        { "MB-21", -5.42f }, { "MB-22", 3.37f }, { "MB-23", -0.30f }, { "MB-24", 10.69f }, { "MB-25", 0.97f },
        // Analog Leads
        { "AL-01", 5.14f }, { "AL-04", 3.56f }, { "AL-11", 11.20f }, { "AL-16", -8.15f }, { "AL-23", 4.32f },
        // measured AL rows
        { "AL-02", 5.77f }, { "AL-03", 3.06f }, { "AL-05", 6.19f }, { "AL-06", 3.14f }, { "AL-07", 9.71f },
        { "AL-08", 6.94f }, { "AL-09", 6.25f }, { "AL-10", 9.79f }, { "AL-12", 5.52f }, { "AL-13", 4.03f },
        { "AL-14", 6.49f }, { "AL-15", 0.83f }, { "AL-17", -0.42f }, { "AL-18", 6.54f }, { "AL-19", 3.93f },
        { "AL-20", 8.15f }, { "AL-21", 5.93f }, { "AL-22", 8.31f }, { "AL-24", 0.08f }, { "AL-25", 7.10f },
        { "AL-26", 3.73f }, { "AL-27", 0.52f }, { "AL-28", 1.43f }, { "AL-29", 6.46f }, { "AL-30", 7.22f },
        // Classic Leads
        { "CL-01", 5.71f }, { "CL-07", 0.84f }, { "CL-12", -9.74f }, { "CL-13", 4.52f }, { "CL-24", 11.95f },
        // measured CL rows
        { "CL-02", 9.03f }, { "CL-03", 10.42f }, { "CL-04", 4.81f }, { "CL-05", 7.61f }, { "CL-06", 6.57f },
        { "CL-08", 10.49f }, { "CL-09", 3.22f }, { "CL-10", 8.67f }, { "CL-11", 10.04f }, { "CL-14", 8.01f },
        { "CL-15", -6.72f }, { "CL-16", -4.72f }, { "CL-17", 7.40f }, { "CL-18", 5.92f }, { "CL-19", 3.33f },
        { "CL-20", 3.45f }, { "CL-21", -7.08f }, { "CL-22", 7.22f }, { "CL-23", 5.54f }, { "CL-25", 5.29f },
        // Pads
        { "PD-01", 0.70f }, { "PD-15", -6.87f }, { "PD-24", -2.28f }, { "PD-30", 4.56f }, { "PD-35", 3.88f },
        // measured PD rows
        { "PD-02", 1.41f }, { "PD-03", -4.49f }, { "PD-04", 0.01f }, { "PD-05", 1.46f }, { "PD-06", 0.60f },
        { "PD-07", 0.04f }, { "PD-08", 0.14f }, { "PD-09", -1.02f }, { "PD-10", 3.26f }, { "PD-11", 1.82f },
        { "PD-12", 1.53f }, { "PD-13", -2.43f }, { "PD-14", -3.56f }, { "PD-16", 1.35f }, { "PD-17", 1.43f },
        { "PD-18", 2.53f }, { "PD-19", -2.53f }, { "PD-20", -3.19f }, { "PD-21", -3.24f }, { "PD-22", 3.53f },
        { "PD-23", -2.69f }, { "PD-25", 3.61f }, { "PD-26", -1.66f }, { "PD-27", 1.07f }, { "PD-28", -0.79f },
        { "PD-29", -1.70f }, { "PD-31", -1.19f }, { "PD-32", 0.23f }, { "PD-33", 2.19f }, { "PD-34", -4.02f },
        // Plucks
        { "PL-01", 3.14f }, { "PL-04", 8.40f }, { "PL-06", 3.60f }, { "PL-13", -0.56f }, { "PL-15", 0.71f },
        // measured PL rows
        { "PL-02", 3.24f }, { "PL-03", 2.81f }, { "PL-05", 4.52f }, { "PL-07", 5.31f }, { "PL-08", 3.36f },
        { "PL-09", 4.48f }, { "PL-10", 4.15f }, { "PL-11", 5.27f }, { "PL-12", 5.93f }, { "PL-14", 7.64f },
        { "PL-16", 7.79f }, { "PL-17", 3.31f }, { "PL-18", 6.64f }, { "PL-19", 6.74f }, { "PL-20", 3.13f },
        // Keys
        { "KY-01", 1.03f }, { "KY-02", -5.51f }, { "KY-19", 5.69f }, { "KY-20", -1.26f },
        // measured KY rows
        { "KY-03", 5.12f }, { "KY-04", -0.74f }, { "KY-05", 4.07f }, { "KY-06", 1.28f }, { "KY-07", 0.43f },
        { "KY-08", -0.48f }, { "KY-09", 0.88f }, { "KY-10", 5.05f }, { "KY-11", 1.35f }, { "KY-12", 3.46f },
        { "KY-13", -0.91f }, { "KY-14", -0.47f }, { "KY-15", 0.92f }, { "KY-16", 1.11f }, { "KY-17", -3.24f },
        { "KY-18", 2.07f },
        // Sequences
        { "SQ-01", 9.94f }, { "SQ-02", 4.23f }, { "SQ-07", 9.94f }, { "SQ-14", 9.03f }, { "SQ-16", 0.97f },
        // measured SQ rows
        { "SQ-03", 8.25f }, { "SQ-04", 4.89f }, { "SQ-05", 9.62f }, { "SQ-06", 6.74f }, { "SQ-08", 7.10f },
        { "SQ-09", 2.80f }, { "SQ-10", 9.59f }, { "SQ-11", 8.67f }, { "SQ-12", 4.51f }, { "SQ-13", 4.99f },
        { "SQ-15", 9.41f }, { "SQ-17", 2.74f }, { "SQ-18", 9.67f }, { "SQ-19", 6.03f }, { "SQ-20", 7.68f },
        // FX & Sound Design
        { "FX-01", 3.88f }, { "FX-03", -7.37f }, { "FX-06", 8.03f }, { "FX-14", 1.01f }, { "FX-15", 4.99f },
        // measured FX rows
        { "FX-02", 4.91f }, { "FX-04", -2.40f }, { "FX-05", 4.26f }, { "FX-07", -2.76f }, { "FX-08", -1.74f },
        { "FX-09", 2.88f }, { "FX-10", -3.65f }, { "FX-11", 7.61f }, { "FX-12", 5.93f }, { "FX-13", 3.67f },
        // Experimental
        { "EX-01", 2.92f }, { "EX-04", -7.26f }, { "EX-16", 5.18f }, { "EX-20", 9.57f },
        // measured EX rows
        { "EX-02", 5.14f }, { "EX-03", 3.65f }, { "EX-05", 0.28f }, { "EX-06", 4.65f }, { "EX-07", 0.96f },
        { "EX-08", 9.16f }, { "EX-09", 5.34f }, { "EX-10", 4.25f }, { "EX-11", 4.53f }, { "EX-12", 3.96f },
        { "EX-13", 3.77f }, { "EX-14", 5.71f }, { "EX-15", 5.69f }, { "EX-17", -1.16f }, { "EX-18", 8.50f },
        { "EX-19", -4.66f },
    };
    // The table is built on the first call and lives until the program ends, so the reference
    // stays valid. It is a map, so the order of the rows above doesn't matter, but an ID written
    // twice would keep just one of its values without any warning.
    return table;
}

// Sets the trim parameter of every entry that has a row in the table and leaves the others as they
// are. Running it twice gives the same result, because an existing value is overwritten instead of
// added to.
void applyTrims (std::vector<PresetEntry>& list)
{
    const auto& table = trimTable();
    // Taken by reference because the entries are changed in place; a copy would lose the trim.
    for (auto& entry : list)
    {
        const auto row = table.find (entry.meta.id);
        // A preset without a row isn't an error, so a new preset or a mistyped ID plays untrimmed
        // and nothing reports it.
        if (row == table.end())
            continue;

        bool replaced = false;
        for (auto& value : entry.values)
        {
            if (value.id == "syn.fx.trim")
            {
                // The table wins over a trim that the preset already carries. For EX-04 the value
                // becomes -7.26, whatever stood there before.
                value.value = row->second;
                replaced = true;
            }
        }
        // Added only when the loop found no trim, so the list doesn't end up with two values for
        // one parameter. It also has to wait until the loop is over, because push_back can move
        // the vector's storage and would break the running iteration.
        if (! replaced)
            entry.values.push_back ({ "syn.fx.trim", row->second });
    }
}
} // namespace

// Returns the names in the order in which buildFactoryPresets adds the categories, with Init in
// front. User stands last and has no matching add call there.
const juce::StringArray& getPresetCategories()
{
    static const juce::StringArray categories { "Init",          "Classic Bass", "Modern Bass", "Analog Leads",
                                                "Classic Leads", "Pads",         "Plucks",      "Keys",
                                                "Sequences",     "FX & Sound Design", "Experimental", "User" };
    return categories;
}

// Returns a new list on each call, so a caller may change its copy freely, but every call also
// pays for building all the presets again.
std::vector<PresetEntry> buildFactoryPresets()
{
    std::vector<PresetEntry> list;
    // One Init entry and the 240 presets that have a trim row. The number just saves
    // reallocations: a longer list still works, so a forgotten update here does no harm to the
    // result.
    list.reserve (241);
    list.push_back (makeInitEntry());
    // The order of these calls sets the order of the entries in the list, so swapping two of them
    // moves whole categories.
    addClassicBassPresets (list);
    addModernBassPresets (list);
    addAnalogLeadsPresets (list);
    addClassicLeadsPresets (list);
    addPadsPresets (list);
    addPlucksPresets (list);
    addKeysPresets (list);
    addSequencesPresets (list);
    addFxAndSoundDesignPresets (list);
    addExperimentalPresets (list);
    // Runs after all the add calls because it finds presets by ID in the finished list.
    applyTrims (list);
    return list;
}

} // namespace solvantrix
