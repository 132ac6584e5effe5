// The start of the factory list: the category names in menu order and the Init entry the manager's
// list opens with.

#include "PresetTestSupport.h"

#include "presets/factory/FactoryCatalogue.h"

namespace solvantrix
{
using namespace solvantrix::testing;

// Pins the start of the factory list and how the manager presents it. The first test calls
// buildFactoryPresets directly, with no processor, checks the first entry field by field, then
// builds the list again and compares names position by position. The fixture test builds a
// processor and holds the manager's entries against a freshly built list, so factory entries must
// come first and in the same order.
TEST (FactoryInit, CategoriesInMenuOrderAndTheInitEntry)
{
    EXPECT_EQ (getPresetCategories(),
               juce::StringArray ({ "Init", "Classic Bass", "Modern Bass", "Analog Leads", "Classic Leads", "Pads",
                                    "Plucks", "Keys", "Sequences", "FX & Sound Design", "Experimental", "User" }));
    // Equal addresses mean both calls hand out one shared array, not a copy per call.
    EXPECT_EQ (&getPresetCategories(), &getPresetCategories());

    const auto list = buildFactoryPresets();
    ASSERT_FALSE (list.empty());
    const auto& init = list.front();
    EXPECT_EQ (init.name, "Init");
    EXPECT_EQ (init.category, "Init");
    EXPECT_TRUE (init.isFactory);
    EXPECT_TRUE (init.values.empty());
    EXPECT_EQ (init.file, juce::File());
    // Loading Init clears sequence and corners through this empty element; a preset with no extra
    // element keeps them.
    ASSERT_NE (init.extra, nullptr);
    EXPECT_EQ (init.extra->getTagName(), "EXTRA");
    EXPECT_EQ (init.extra->getNumChildElements(), 0);

    const auto& m = init.meta;
    EXPECT_EQ (m.id, "INIT");
    EXPECT_EQ (m.subcategory, "Init");
    EXPECT_EQ (m.description, "One saw through an open filter: the starting point.");
    EXPECT_EQ (m.synthesis, "Analog subtractive");
    EXPECT_EQ (m.voicing, "Poly");
    EXPECT_EQ (m.author, "ORMIVALENTRAXUS factory");
    EXPECT_TRUE (m.range.isEmpty() && m.tempo.isEmpty() && m.genres.isEmpty() && m.character.isEmpty());
    for (const auto& macro : m.macroNames)
        EXPECT_TRUE (macro.isEmpty());
    EXPECT_EQ (m.formatVersion, 1);

    // Every factory entry is a factory entry of a factory category; the list is the same every time.
    const auto again = buildFactoryPresets();
    // Must hold before the loop, which indexes both lists with one counter.
    ASSERT_EQ (again.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_TRUE (list[i].isFactory) << i;
        EXPECT_TRUE (getPresetCategories().contains (list[i].category) && list[i].category != "User") << i;
        EXPECT_EQ (again[i].name, list[i].name) << i;
    }
}

class FactoryList : public PresetTest
{
};

TEST_F (FactoryList, TheManagersListStartsWithTheFactoryList)
{
    const auto factory = buildFactoryPresets();
    ASSERT_EQ (manager().getNumFactoryPresets(), (int)factory.size());
    // The fixture emptied the user folder before the processor was built, so no user entries
    // follow.
    EXPECT_EQ (manager().getNumEntries(), manager().getNumFactoryPresets());
    EXPECT_EQ (manager().getPresetNames()->size(), manager().getNumEntries());
    for (int i = 0; i < manager().getNumFactoryPresets(); ++i)
        EXPECT_EQ (manager().getEntry (i).name, factory[(size_t)i].name);

    // Nothing has been loaded yet: a new manager already stands on Init, unmodified.
    EXPECT_EQ (manager().getCurrentIndex(), 0);
    EXPECT_EQ (manager().getCurrentPresetName(), "Init");
    EXPECT_FALSE (manager().isDirty());
    EXPECT_EQ (manager().getCompareSide(), 0);
}

} // namespace solvantrix
