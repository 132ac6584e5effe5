// The header's preset menu on the real preset list: factory categories with their counts, the user
// presets flat, the fixed items, what an answer does, and item IDs that stay apart from the fixed ones
// however many user presets there are.

#include "HeaderFixture.h"
#include "MenuWalk.h"

#include "presets/factory/FactoryCatalogue.h"

#include <set>

using namespace solvantrix;
using header_test::allItems;
using header_test::HeaderFixture;
using header_test::topLevel;

namespace
{
// Builds the preset menu from the live list, or from a small list made by hand, and checks its
// items, their IDs and what choosing one does. An entry's ID is its list position plus one as long
// as that stays clear of the two fixed items. The function from presetMenuHandler() takes such an
// ID and loads the entry, rescans or saves; several tests call it directly and so need no open
// menu. The handler can outlive its header, so two tests rebuild the editor before the answer
// arrives.
juce::PopupMenu::Item byId (const std::vector<juce::PopupMenu::Item>& items, int id)
{
    for (const auto& item : items)
        if (item.itemID == id)
            return item;

    // This failure does not stop the test. The blank item returned next lets the caller carry on,
    // and its text comparison then fails as well.
    ADD_FAILURE() << "no item " << id;
    return {};
}
} // namespace

TEST_F (HeaderFixture, TheMenuListsTheFactoryByCategoryThenTheUserSide)
{
    presets().loadPreset (0);
    const auto items = topLevel (header().buildPresetMenu());

    // In category order, with the counts of the factory list; "User" never as a sub-menu.
    const std::vector<std::pair<juce::String, int>> categories{
        { "Init", 1 },           { "Classic Bass", 30 },
        { "Modern Bass", 25 },   { "Analog Leads", 30 },
        { "Classic Leads", 25 }, { "Pads", 35 },
        { "Plucks", 20 },        { "Keys", 20 },
        { "Sequences", 20 },     { "FX & Sound Design", 15 },
        { "Experimental", 20 },
    };
    // The six other items are the Factory heading and the five of the tail: User heading,
    // placeholder, separator, save and rescan. With eleven categories that makes 17.
    ASSERT_EQ (items.size(), categories.size() + 6);

    EXPECT_TRUE (items[0].isSectionHeader);
    EXPECT_EQ (items[0].text, "Factory");

    for (size_t c = 0; c < categories.size(); ++c)
    {
        const auto& item = items[c + 1];
        EXPECT_EQ (item.text, categories[c].first + "  (" + juce::String (categories[c].second) + ")");
        // Fatal, because the next line dereferences the sub-menu.
        ASSERT_NE (item.subMenu, nullptr) << item.text;
        EXPECT_EQ (topLevel (*item.subMenu).size(), (size_t)categories[c].second) << item.text;
        EXPECT_EQ (item.isTicked, c == 0) << item.text; // Init holds the current preset
    }

    const auto init = topLevel (*items[1].subMenu);
    // Entry 0 has ID 1, since a JUCE menu returns 0 when it is dismissed and no item may use that
    // number.
    EXPECT_EQ (init[0].itemID, 1);
    EXPECT_EQ (init[0].text, "Init");
    EXPECT_TRUE (init[0].isTicked);

    const auto tail = std::vector<juce::PopupMenu::Item> (items.end() - 5, items.end());
    EXPECT_TRUE (tail[0].isSectionHeader);
    EXPECT_EQ (tail[0].text, "User");
    // The placeholder stands where user presets would be. Its negative ID matches no entry, and it
    // is disabled as well.
    EXPECT_EQ (tail[1].itemID, -1);
    EXPECT_EQ (tail[1].text, "(no user presets yet)");
    EXPECT_FALSE (tail[1].isEnabled);
    EXPECT_TRUE (tail[2].isSeparator);
    EXPECT_EQ (tail[3].itemID, 10001);
    EXPECT_EQ (tail[3].text, "Save Preset As...");
    EXPECT_EQ (tail[4].itemID, 10002);
    EXPECT_EQ (tail[4].text, "Rescan User Presets");

    // Each entry under its own category, by list position, ticked only where it is current.
    presets().loadPreset (40);
    // Sub-menus are entered here, so an entry is found by its ID whichever category holds it.
    const auto all = allItems (header().buildPresetMenu());
    for (int i = 0; i < presets().getNumFactoryPresets(); ++i)
    {
        const auto item = byId (all, i + 1);
        EXPECT_EQ (item.text, presets().getEntry (i).name);
        EXPECT_EQ (item.isTicked, i == 40);
    }
    // The tick on a category must move with the current preset, so that the right sub-menu can be
    // found without opening them all.
    const auto ticked = topLevel (header().buildPresetMenu());
    for (size_t c = 0; c < categories.size(); ++c)
        EXPECT_EQ (ticked[c + 1].isTicked, categories[c].first == presets().getEntry (40).category)
            << ticked[c + 1].text;
}

// One file lies in the user folder and one in a sub-folder, yet both must appear side by side as
// plain items. User entries follow the factory ones in the list, so they take the positions first
// and first + 1.
TEST_F (HeaderFixture, UserPresetsAreListedFlatAndAnAnswerLoadsItsEntry)
{
    writeUserPreset ("Zed");
    writeUserPreset ("Alpha", userFolder().getChildFile ("Mine"));
    const auto first = presets().getNumFactoryPresets();
    ASSERT_EQ (presets().getNumEntries(), first + 2);
    presets().loadPreset (first + 1);

    const auto items = topLevel (header().buildPresetMenu());
    const auto user =
        std::find_if (items.begin(), items.end(), [] (const auto& i) { return i.isSectionHeader && i.text == "User"; });
    ASSERT_NE (user, items.end());
    // Heading, two presets, separator and two fixed items make six. The check keeps the iterator
    // steps below inside the list.
    ASSERT_GE (items.end() - user, 6);

    for (int k = 0; k < 2; ++k)
    {
        const auto& item = *(user + 1 + k);
        EXPECT_EQ (item.itemID, first + k + 1);
        // The name is taken from the list position, so the test does not depend on the order in
        // which the scan found the two files.
        EXPECT_EQ (item.text, presets().getEntry (first + k).name);
        EXPECT_EQ (item.subMenu, nullptr);
        EXPECT_EQ (item.isTicked, k == 1);
    }
    EXPECT_TRUE ((user + 3)->isSeparator);

    auto answer = header().presetMenuHandler();
    answer (first + 1); // the first user entry
    EXPECT_EQ (presets().getCurrentIndex(), first);
    // ID 8 stands for entry 7. It is loaded so that the two answers that follow have a known
    // preset to leave alone.
    answer (8);
    EXPECT_EQ (presets().getCurrentIndex(), 7);
    answer (0); // dismissed
    answer (-1);
    EXPECT_EQ (presets().getCurrentIndex(), 7);

    // Rescan finds a file written since.
    auto entry = presets().getEntry (2);
    entry.name = "Later";
    // Written without the fixture's helper, which would rescan by itself and leave nothing for the
    // menu item to find.
    ASSERT_TRUE (exportPresetEntry (entry, userFolder().getChildFile ("Later.svpreset")));
    const auto before = presets().getNumEntries();
    answer (HeaderBar::rescanItemId);
    EXPECT_EQ (presets().getNumEntries(), before + 1);
}

// A menu answers asynchronously, so its header may be gone by then. The handler is taken from the
// first header and called after the rebuild has destroyed it.
TEST_F (HeaderFixture, AnAnswerAfterARebuildDoesNothing)
{
    presets().loadPreset (3);
    auto answer = header().presetMenuHandler();
    juce::Component::SafePointer<HeaderBar> old (&header());

    applySkin (1);
    tick();
    // Without this check the test could pass on a header that is still alive and prove nothing
    // about a late answer.
    ASSERT_EQ (old, nullptr);
    ASSERT_NE (editor->getHeaderBar(), nullptr);

    // On a live header 10 would load entry 9 and the save item would open a dialog, so both
    // effects would be noticed.
    answer (10);
    answer (HeaderBar::saveAsItemId);
    EXPECT_EQ (presets().getCurrentIndex(), 3);
    ui_test::runMessageLoop (50);
    EXPECT_EQ (waitForDialogBriefly(), nullptr);
}

TEST_F (HeaderFixture, AClickOpensTheMenuAtTheBoxAndARebuildClosesItHarmlessly)
{
    presets().loadPreset (3);
    clickOn (header().presetBox);

    juce::Component* menu = nullptr;
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return (menu = menu_walk::shownMenu()) != nullptr; }));

    // At least as wide as the box on the screen (the canvas is scaled by 0.9).
    const auto box = header().presetBox.getScreenBounds();
    // One pixel of slack is left for rounding, as the box's bounds on the screen come from a
    // scaled canvas.
    EXPECT_GE (menu->getScreenBounds().getWidth(), box.getWidth() - 1);
    EXPECT_NEAR (menu->getScreenBounds().getX(), box.getX(), 8);

    // Rebuilt under the open menu, then its last item ("Rescan User Presets") chosen with the keys: a
    // file written meanwhile stays unlisted, since the answer reaches no header.
    juce::Component::SafePointer<juce::Component> shown (menu);
    applySkin (2);
    tick();
    auto entry = presets().getEntry (2);
    entry.name = "Unlisted";
    ASSERT_TRUE (exportPresetEntry (entry, userFolder().getChildFile ("Unlisted.svpreset")));
    const auto entries = presets().getNumEntries();

    // The rebuild may already have closed the menu, and that is accepted. The keys are sent only
    // if it still shows.
    if (shown != nullptr && shown->isShowing())
    {
        shown->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
        ui_test::runMessageLoop (20);
        // Checked again, because the menu can be deleted while the message loop runs.
        if (shown != nullptr)
            shown->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    }
    EXPECT_TRUE (ui_test::runMessageLoopUntil ([&] { return shown == nullptr || !shown->isShowing(); }));
    ui_test::runMessageLoop (50);
    // The new file is on disk but was not there at the last scan, so the count would rise by one
    // if the answer had reached a rescan.
    EXPECT_EQ (presets().getNumEntries(), entries);
    EXPECT_EQ (presets().getCurrentIndex(), 3);

    // The same keys on a menu of a live header do rescan.
    clickOn (editor->getHeaderBar()->presetBox);
    menu = nullptr;
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return (menu = menu_walk::shownMenu()) != nullptr; }));
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::upKey));
    ui_test::runMessageLoop (20);
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    // This is the counterpart to the check above: the keys do reach the rescan item, and the file
    // skipped before is now found.
    EXPECT_TRUE (ui_test::runMessageLoopUntil ([&] { return presets().getNumEntries() == entries + 1; }));
}

// With this many entries, position plus one runs into the fixed IDs 10001 and 10002. The test
// checks that no ID is used twice, that each maps back to its own entry and that choosing one
// loads that entry.
TEST_F (HeaderFixture, TenThousandAndOneUserPresetsKeepTheirOwnItems)
{
    // One real file, written again under 10,001 names.
    const auto folder = userFolder().getChildFile ("Many");
    const auto model = writeUserPreset ("Model", folder);
    const auto text = model.loadFileAsString();
    ASSERT_TRUE (text.contains ("preset=\"Model\""));
    // The model has served its purpose once its text is read. Left in place, it would add an entry
    // and upset the exact count below.
    model.deleteFile();

    constexpr int count = 10001;
    for (int k = 0; k < count; ++k)
    {
        const auto name = "N" + juce::String (k).paddedLeft ('0', 5);
        // The name is changed inside the text as well as in the file name, so the presets differ
        // in name and not only in path.
        ASSERT_TRUE (folder.getChildFile (name + presetExtension)
                         .replaceWithText (text.replace ("preset=\"Model\"", "preset=\"" + name + "\"")));
    }
    presets().rescanUserPresets();
    const auto first = presets().getNumFactoryPresets();
    ASSERT_EQ (presets().getNumEntries(), first + count);

    const auto all = allItems (header().buildPresetMenu());
    std::set<int> seen;
    int entries = 0;
    for (const auto& item : all)
    {
        // Headings, separators and items with ID 0 give no answer that could be mistaken for an
        // entry.
        if (item.itemID == 0 || item.isSectionHeader || item.isSeparator)
            continue;

        // insert() reports false when the ID is already in the set, which is how a clash between
        // an entry and a fixed item would show.
        EXPECT_TRUE (seen.insert (item.itemID).second) << "ID used twice: " << item.itemID;
        if (item.itemID == HeaderBar::saveAsItemId)
            EXPECT_EQ (item.text, "Save Preset As...");
        else if (item.itemID == HeaderBar::rescanItemId)
            EXPECT_EQ (item.text, "Rescan User Presets");
        else if (item.subMenu == nullptr)
        {
            const auto index = HeaderBar::entryForMenuId (item.itemID);
            ASSERT_GE (index, 0) << item.itemID;
            ASSERT_LT (index, presets().getNumEntries());
            EXPECT_EQ (item.text, presets().getEntry (index).name) << item.itemID;
            ++entries;
        }
    }
    // No ID occurs twice, so an equal count means that no entry was dropped to avoid the fixed
    // numbers.
    EXPECT_EQ (entries, presets().getNumEntries());

    // The entries whose plain numbers would have been the fixed IDs, and the last one, load themselves.
    auto answer = header().presetMenuHandler();
    // Position 10000 plus one would be the save item and 10001 plus one the rescan item. 10002 is
    // the first position past them.
    for (const auto index : { 10000, 10001, 10002, presets().getNumEntries() - 1 })
    {
        answer (HeaderBar::menuIdForEntry (index));
        EXPECT_EQ (presets().getCurrentIndex(), index);
    }
    EXPECT_EQ (waitForDialogBriefly(), nullptr); // none of them opened the save dialog
}

// Uses the static builder with a list made by hand, since categories like these need not occur
// among the real presets. Known ones without entries are left out, unknown ones follow the known,
// and a user entry is listed flat whatever its category says.
TEST (HeaderPresetMenu, CategoriesOutsideTheKnownOnesFollowThemAndAnEmptyOneIsOther)
{
    const auto entry = [] (const char* name, const char* category, bool factory)
    {
        PresetEntry e;
        e.name = name;
        e.category = category;
        e.isFactory = factory;
        return e;
    };
    const std::vector<PresetEntry> entries{ entry ("Init", "Init", true),    entry ("Strange", "Odd", true),
                                            entry ("Nameless", "", true),    entry ("Deep", "Pads", true),
                                            entry ("Stranger", "Odd", true), entry ("Mine", "User / Set", false) };

    const auto items = topLevel (HeaderBar::presetMenuFor (entries, 4));
    std::vector<juce::String> texts;
    // Separators get a visible mark, so their place is part of the comparison.
    for (const auto& item : items)
        texts.push_back (item.isSeparator ? juce::String ("---") : item.text);

    EXPECT_EQ (texts, (std::vector<juce::String>{ "Factory", "Init  (1)", "Pads  (1)", "Odd  (2)", "Other  (1)", "User",
                                                  "Mine", "---", "Save Preset As...", "Rescan User Presets" }));
    EXPECT_FALSE (items[2].isTicked);
    EXPECT_TRUE (items[3].isTicked); // "Stranger", the current entry, is in it
    // "Strange" at position 1 comes first in this sub-menu, so index 1 is "Stranger" at position
    // 4, whose ID is 5. IDs follow the whole list and not the place within a category.
    EXPECT_EQ (topLevel (*items[3].subMenu)[1].itemID, 5);
    EXPECT_TRUE (topLevel (*items[3].subMenu)[1].isTicked);
    EXPECT_EQ (items[6].itemID, 6);
}
