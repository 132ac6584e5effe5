// The preset browser's actions: the "..." menu with import and export, the Random menu, generated and varied
// sounds through the real audition, and the preview phrase through the processor's keyboard state.

#include "content/BrowserFixture.h"

#include "presets/AuditionPhrase.h"
#include "presets/Randomizer.h"
#include "support/ProcessorHarness.h"

#include <set>

using namespace browser_test;
using solvantrix::PresetBrowser;

namespace
{
// Exercises the preset browser through its own handlers: files go to the import and export calls,
// and item ids go to the menu handlers as if a user had chosen them. Each test then reads what
// came out in the preset manager, the settings, the fixture's recorded messages and questions, or
// the keyboard state. The browser follows changes made directly on the manager at its next tick,
// so tests that load or rescan behind its back call tick before looking at its rows or category.
// Preview time comes from the fixture's nowMs, which moves when a test sets it.
juce::File scratch (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scratch");
    folder.createDirectory();
    return folder.getChildFile (name);
}

// Values are the normalised 0 to 1 ones, in the processor's own parameter order, so two snapshots
// of one processor can be compared index by index. Parameters without the "syn." prefix are left
// out, and a change to one of them goes unnoticed.
std::vector<float> synValues (solvantrix::SolvantrixAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr
                                                                          && ranged->getParameterID().startsWith ("syn."))
            values.push_back (ranged->getValue());
    return values;
}

// The size check comes first because the loop indexes b by a's length. ASSERT_EQ leaves this
// helper alone, so a test that calls it runs on after a mismatch in size.
void expectSameValues (const std::vector<float>& a, const std::vector<float>& b)
{
    ASSERT_EQ (a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_NEAR (a[k], b[k], 1.0e-5f) << k;
}

bool differs (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        if (std::abs (a[k] - b[k]) > 1.0e-3f)
            return true;
    return false;
}

bool anyNoteOn (juce::MidiKeyboardState& keys)
{
    // The mask 0xffff covers all sixteen MIDI channels, so a note left hanging on an unexpected
    // channel is found as well.
    for (int n = 0; n < 128; ++n)
        if (keys.isNoteOnForChannels (0xffff, n))
            return true;
    return false;
}
} // namespace

TEST (PresetBrowserFiles, ImportCountsWhatWasCopiedAndOpensTheImportedGroup)
{
    BrowserFixture f;
    auto& b = f.make();

    const auto outside = scratch ("in");
    juce::Array<juce::File> chosen;
    chosen.add (writeUserPreset (f.presets(), 4, "Alpha", outside));
    chosen.add (writeUserPreset (f.presets(), 6, "Beta", outside));
    const auto junk = outside.getChildFile ("junk.svpreset");
    junk.replaceWithText ("not a preset at all");
    chosen.add (junk);
    const auto huge = outside.getChildFile ("huge.svpreset");
    {
        // Five mebibytes of zeros, 5 * 1024 * 1024 = 5242880 bytes, stand for a file that is
        // refused. The inner scope frees the block once it is on disk.
        juce::MemoryBlock big (5 * 1024 * 1024, true);
        huge.replaceWithData (big.getData(), big.getSize());
    }
    chosen.add (huge);

    b.importFiles (chosen);
    ASSERT_EQ (f.messages.size(), 1u);
    EXPECT_EQ (f.messages[0].title, "Import presets");
    // Four files were chosen; the text file and the oversized one are refused, which leaves 2 / 4.
    // The batch gives a single message, not one for each refused file.
    EXPECT_EQ (f.messages[0].text, "2 / 4 presets imported to User / Imported");
    EXPECT_EQ (f.presets().getCurrentIndex(), 0); // nothing is loaded

    const int header = f.rowOfHeader ("User / Imported");
    ASSERT_GE (header, 0);
    EXPECT_TRUE (b.getRows()[(size_t)header].expanded);
    EXPECT_EQ (b.getRows()[(size_t)header].count, 2);
    EXPECT_GE (f.rowOf ("Alpha"), 0);

    // nothing imported still tells so
    b.importFiles ({ junk });
    EXPECT_EQ (f.messages.back().text, "0 / 1 presets imported to User / Imported");
}

TEST (PresetBrowserFiles, MoreMenuItemsAndExportOnlyForAListEntry)
{
    BrowserFixture f;
    auto& b = f.make();

    auto items = itemsOf (b.buildMoreMenu());
    // These ids are also what handleMoreMenuResult takes, so 4 further down means the rescan item.
    const std::vector<std::pair<int, juce::String>> expected{ { 1, "Import presets..." },
                                                              { 2, "Export this preset..." },
                                                              { 3, "Open the user preset folder" },
                                                              { 4, "Rescan User Presets" } };
    for (const auto& [id, text] : expected)
    {
        const auto* item = findItem (items, id);
        ASSERT_NE (item, nullptr) << id;
        EXPECT_EQ (item->text, text);
        EXPECT_TRUE (item->isEnabled);
    }

    // A generated sound has no place in the list, so there is no entry to export. Item 2 is greyed
    // but stays in the menu, and the menu has to be built again to show it.
    f.presets().generateSound ({ { "syn.flt.cutoff", 900.0f } }, "Made");
    EXPECT_FALSE (findItem (itemsOf (b.buildMoreMenu()), 2)->isEnabled);

    // rescan through the menu: a new file shows at the next tick
    writeUserPreset (f.presets(), 2, "Late", userFolder());
    b.handleMoreMenuResult (4);
    b.tick();
    // The "User" header being the very last row shows that its group is still closed: an open
    // group would have the "Late" row below it. The count therefore comes from the header.
    EXPECT_EQ (f.rowOfHeader ("User"), (int)b.getRows().size() - 1);
    EXPECT_EQ (b.getRows().back().count, 1);
}

TEST (PresetBrowserFiles, ExportForcesTheExtensionAsksBeforeReplacingAndKeepsTheEntryItOpenedOn)
{
    BrowserFixture f;
    auto& b = f.make();

    // "x.txt" writes "x.svpreset"
    const auto txt = scratch ("x.txt");
    // The given name is never written as it stands. "x.txt" is turned into "x.svpreset" first, and
    // the later question about replacing is asked for that final name.
    b.exportEntryTo (f.presets().getEntry (3), txt);
    EXPECT_FALSE (txt.exists());
    solvantrix::PresetEntry back;
    ASSERT_TRUE (solvantrix::readPresetFile (scratch ("x.svpreset"), back));
    EXPECT_EQ (back.name, f.presets().getEntry (3).name);
    EXPECT_TRUE (f.asked.empty());

    // now "x.svpreset" exists: the user is asked, and a no keeps it
    f.replaceAnswer = false;
    b.exportEntryTo (f.presets().getEntry (4), txt);
    ASSERT_EQ (f.asked.size(), 1u);
    EXPECT_EQ (f.asked[0], scratch ("x.svpreset"));
    ASSERT_TRUE (solvantrix::readPresetFile (scratch ("x.svpreset"), back));
    // Entry 4 was offered while the file still holds entry 3, so reading entry 3's name back
    // proves that the refusal left the content untouched.
    EXPECT_EQ (back.name, f.presets().getEntry (3).name);
    f.replaceAnswer = true;
    b.exportEntryTo (f.presets().getEntry (4), txt);
    ASSERT_TRUE (solvantrix::readPresetFile (scratch ("x.svpreset"), back));
    EXPECT_EQ (back.name, f.presets().getEntry (4).name);

    // the entry captured when the dialog opened is written, though an import sorted "A" before it
    writeUserPreset (f.presets(), 7, "B", userFolder().getChildFile ("Imported"));
    f.presets().rescanUserPresets();
    const int bIndex = f.indexOf ("B");
    ASSERT_TRUE (f.presets().loadPreset (bIndex));
    // Plain auto makes a copy of the entry. A reference or the index would follow the list, which
    // the next import reorders.
    const auto captured = f.presets().getEntry (bIndex);
    b.importFiles ({ writeUserPreset (f.presets(), 9, "A", scratch ("more")) });
    // The import put "A" at the index where "B" was, so an export that looked the entry up again
    // by bIndex would now write "A".
    ASSERT_EQ (f.presets().getEntry (bIndex).name, "A");
    b.exportEntryTo (captured, scratch ("b-out.svpreset"));
    ASSERT_TRUE (solvantrix::readPresetFile (scratch ("b-out.svpreset"), back));
    EXPECT_EQ (back.name, "B");
    // The name alone would not show whose sound was written, so the stored values are compared
    // with the captured ones too.
    ASSERT_EQ (back.values.size(), captured.values.size());
    for (size_t k = 0; k < back.values.size(); ++k)
        EXPECT_EQ (back.values[k].value, captured.values[k].value) << back.values[k].id;

    // a failed write says where: the file it tried to write, "y.txt" become "y.svpreset"
    const auto blocker = scratch ("blocked");
    // A plain file cannot hold children, so writing below it fails whatever rights the user has.
    blocker.replaceWithText ("a file where the folder should be");
    const auto chosen = blocker.getChildFile ("y.txt");
    // The import above has already left a message, so the check counts from here and not from
    // zero.
    const auto before = f.messages.size();
    b.exportEntryTo (f.presets().getEntry (3), chosen);
    ASSERT_EQ (f.messages.size(), before + 1);
    EXPECT_EQ (f.messages.back().title, "Export this preset...");
    EXPECT_EQ (f.messages.back().text,
               "The preset could not be saved to\n" + blocker.getChildFile ("y.svpreset").getFullPathName());
    EXPECT_TRUE (f.messages.back().warning);
}

TEST (PresetBrowserRandom, MenuItemsFollowTheCurrentSoundTheListAndTheKeptKnobs)
{
    BrowserFixture f;
    auto& b = f.make();

    auto items = itemsOf (b.buildRandomMenu());
    EXPECT_EQ (findItem (items, 1), nullptr); // Init has no category
    EXPECT_EQ (findItem (items, 2), nullptr); // grouped list
    ASSERT_NE (findItem (items, 3), nullptr);
    EXPECT_EQ (findItem (items, 3)->text, "From all presets");
    // Category ids run upwards from categoryItemBase in list order. The ten factory categories
    // take offsets 0 to 9, and with no user presets offset 10 must be free.
    EXPECT_EQ (findItem (items, PresetBrowser::categoryItemBase)->text, "Classic Bass");
    EXPECT_EQ (findItem (items, PresetBrowser::categoryItemBase + 9)->text, "Experimental");
    EXPECT_EQ (findItem (items, PresetBrowser::categoryItemBase + 10), nullptr);
    const juce::StringArray generate{ "Any", "Bass", "Lead", "Pad", "Pluck", "Keys", "FX" };
    for (int k = 0; k < generate.size(); ++k)
        EXPECT_EQ (findItem (items, 200 + k)->text, "Generate: " + generate[k]);
    EXPECT_EQ (findItem (items, 250)->text, "Vary this sound a little");
    EXPECT_EQ (findItem (items, 251)->text, "Vary this sound more");
    // Ids 300 to 305 stand for bits 0 to 5 of the random groups value. All six are ticked at the
    // start, which is 63.
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE (findItem (items, 300 + k)->isTicked);
    EXPECT_EQ (findItem (items, 260), nullptr);
    ASSERT_NE (findItem (items, 261), nullptr);
    // With nothing kept, the disabled item 261 takes the place of the release item 260. Once knobs
    // are kept the two change places, as checked below.
    EXPECT_FALSE (findItem (items, 261)->isEnabled);

    f.presets().loadPreset (3);
    b.tick();
    b.searchBox.setText ("bass", true);
    ui_test::runMessageLoop (20);
    f.settings().toggleKeptParameter ("syn.flt.cutoff");
    f.settings().toggleKeptParameter ("syn.flt.reso");
    // 63 & ~2 is 61: bit 1 is cleared and the others stay. Item 301 must lose its tick while its
    // neighbour 300 keeps it.
    f.settings().setRandomGroups (63 & ~2);
    items = itemsOf (b.buildRandomMenu());
    EXPECT_EQ (findItem (items, 1)->text, "From this category (" + f.presets().getEntry (3).category + ")");
    // The label counts the rows of the flat search result, where each row is a preset. In the
    // grouped list rows are headers too, and the item is not offered.
    EXPECT_EQ (findItem (items, 2)->text, "From the list shown (" + juce::String ((int)b.getRows().size()) + ")");
    EXPECT_EQ (findItem (items, 260)->text, "Release the kept knobs (2)");
    EXPECT_EQ (findItem (items, 261), nullptr);
    EXPECT_FALSE (findItem (items, 301)->isTicked);
    EXPECT_TRUE (findItem (items, 300)->isTicked);

    b.handleRandomMenuResult (260);
    EXPECT_TRUE (f.settings().keptParameters().isEmpty());
}

TEST (PresetBrowserRandom, PicksNeverInitNorTheCurrentAndAOnePresetCategoryReloads)
{
    BrowserFixture f;
    auto& b = f.make();

    std::set<int> seen;
    b.buildRandomMenu();
    for (int k = 0; k < 1000; ++k)
    {
        // The index is read afresh before each draw, because the preset to avoid is the one the
        // previous draw loaded.
        const int before = f.presets().getCurrentIndex();
        b.handleRandomMenuResult (3);
        const int now = f.presets().getCurrentIndex();
        ASSERT_NE (now, 0);
        ASSERT_NE (now, before);
        seen.insert (now);
    }
    // There are 240 factory presets besides Init. A thousand even draws would reach nearly all of
    // them, so 150 leaves ample room for chance and still catches a pick stuck in a small part of
    // the list.
    EXPECT_GT (seen.size(), 150u);

    // the list shown: only its rows
    b.searchBox.setText ("IRON floor", true);
    ui_test::runMessageLoop (20);
    // The menu is built again after the search and before its result is handed over, the same
    // order as when a user opens it and picks an item.
    b.buildRandomMenu();
    b.handleRandomMenuResult (2);
    EXPECT_EQ (f.presets().getEntry (f.presets().getCurrentIndex()).name, "Iron Floor");

    // a category of one: its only preset is loaded again (a fresh load clears the modified flag)
    const auto lone = writeUserPreset (f.presets(), 8, "Lonely", userFolder().getChildFile ("Solo"));
    f.presets().rescanUserPresets();
    ASSERT_TRUE (f.presets().loadPreset (f.indexOf ("Lonely")));
    // The index will be the same before and after the pick, so the modified flag is the only sign
    // that a load took place. It has to be set first for its clearing to mean anything.
    solvantrix::testing::setParameter (*f.processor, "syn.flt.cutoff", 1234.0f);
    ASSERT_TRUE (f.presets().isDirty());
    b.tick();
    b.buildRandomMenu();
    // Item 1 picks from the current category. Its one preset is also the current one, so the rule
    // against repeating the current preset has to give way here.
    b.handleRandomMenuResult (1);
    EXPECT_EQ (f.presets().getCurrentIndex(), f.indexOf ("Lonely"));
    EXPECT_FALSE (f.presets().isDirty());
}

TEST (PresetBrowserRandom, WhatChangesTogglesBitsAndTheLastOneTurnsAllBackOn)
{
    BrowserFixture f;
    auto& b = f.make (true);

    b.handleRandomMenuResult (300);
    // Item 300 flips bit 0: 63 becomes 62, and the second call brings it back to 63.
    EXPECT_EQ (f.settings().randomGroups(), 62);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // it opened again
    b.handleRandomMenuResult (300);
    EXPECT_EQ (f.settings().randomGroups(), 63);
    juce::PopupMenu::dismissAllActiveMenus();

    // Only bit 5 is left on. Item 305 would clear it and leave 0, a state in which nothing could
    // change, so all six bits come back as 63.
    f.settings().setRandomGroups (32);
    b.handleRandomMenuResult (305);
    EXPECT_EQ (f.settings().randomGroups(), 63);
    juce::PopupMenu::dismissAllActiveMenus();
    ui_test::runMessageLoop (30);
}

TEST (PresetBrowserRandom, AHundredAndTenCategoriesKeepTheirOwnIdsApartFromGenerate)
{
    BrowserFixture f;
    writeThousandUserPresets (f.presets());
    auto& b = f.make();

    b.buildRandomMenu();
    // One snapshot of the items serves the whole test, so the names collected from it can be
    // matched with what each id loads later.
    const auto items = itemsOf (b.buildRandomMenu());
    std::vector<juce::String> categories;
    // The loop has no upper bound and ends at the first missing id. A gap in the numbering would
    // cut the list short and fail the count of 110, which is ten factory categories and a hundred
    // user folders.
    for (int k = 0;; ++k)
    {
        const auto* item = findItem (items, PresetBrowser::categoryItemBase + k);
        if (item == nullptr)
            break;
        categories.push_back (item->text);
    }
    ASSERT_EQ (categories.size(), 110u);
    EXPECT_EQ (findItem (items, 200)->text, "Generate: Any");

    for (int k = 0; k < 110; ++k)
    {
        // Each id is used, not just listed: the preset it loads must belong to the category whose
        // name stood on that item.
        b.handleRandomMenuResult (PresetBrowser::categoryItemBase + k);
        const auto& entry = f.presets().getEntry (f.presets().getCurrentIndex());
        const auto shown = entry.category; // user categories are not translated in English
        ASSERT_EQ (shown, categories[(size_t)k]) << k;
    }

    b.handleRandomMenuResult (200);
    // An index of -1 marks a sound that is not in the list. The number 1 in the name below shows
    // that the 110 picks before it did not advance the count of generated sounds.
    EXPECT_EQ (f.presets().getCurrentIndex(), -1);
    EXPECT_EQ (f.presets().getCurrentPresetName(), "New Any 1");
}

TEST (PresetBrowserRandom, OnePickThroughTheShownMenu)
{
    BrowserFixture f;
    auto& b = f.make (true);

    // Init current and a grouped list: the first item that can be chosen is "From all presets"
    f.window->click (b.randomButton.getBounds().getCentre().toFloat());
    juce::Component* menu = nullptr;
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&]
        {
            // The popup is a desktop component of its own, so it is found as the visible one that
            // is not the browser. The loop does not stop at the first match, so the last one wins.
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != f.browser.get() && c->isShowing())
                    menu = c;
            return menu != nullptr;
        }));
    ASSERT_NE (menu->getPeer(), nullptr);
    // Keys go to the menu's native peer, as they would from the keyboard. Down highlights the
    // first item that can be chosen and Return takes it.
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return f.presets().getCurrentIndex() != 0; }));
    // The wait above also ends on -1, which a generated sound would give. Greater than 0 makes
    // sure that a preset from the list was loaded.
    EXPECT_GT (f.presets().getCurrentIndex(), 0);
}

TEST (PresetBrowserRandom, GeneratedAndVariedSoundsAreNamedCountedAndUndoneInOneStep)
{
    BrowserFixture f;
    auto& b = f.make();
    auto& undo = f.processor->getUndoManager();
    // With the history empty, a single undo that restores every value proves the whole sound was
    // set as one step.
    undo.clearUndoHistory();
    const auto before = synValues (*f.processor);

    b.handleRandomMenuResult (201);
    EXPECT_EQ (f.presets().getCurrentPresetName(), "New Bass 1");
    EXPECT_EQ (f.presets().getCurrentIndex(), -1);
    EXPECT_TRUE (f.presets().isDirty());
    EXPECT_TRUE (differs (synValues (*f.processor), before));
    EXPECT_TRUE (undo.undo());
    expectSameValues (synValues (*f.processor), before);

    // Undo takes back the sound but not the count, so the next name is "New Bass 2".
    b.handleRandomMenuResult (201);
    EXPECT_EQ (f.presets().getCurrentPresetName(), "New Bass 2");
    b.tick();
    EXPECT_EQ (b.currentCategory(), "Classic Bass");
    b.handleRandomMenuResult (250);
    // The variation number comes from the same running count as the generated names. Varying a
    // variation replaces the suffix, so the next name ends in "(var 4)" and does not carry two
    // suffixes.
    EXPECT_EQ (f.presets().getCurrentPresetName(), "New Bass 2 (var 3)");
    b.handleRandomMenuResult (251);
    EXPECT_EQ (f.presets().getCurrentPresetName(), "New Bass 2 (var 4)");
    EXPECT_EQ (b.currentCategory(), "Classic Bass");
    // Two generated and two varied sounds make 4, which is why the next one is "New Any 5".
    EXPECT_EQ (b.getGeneratedCount(), 4);

    b.handleRandomMenuResult (200);
    EXPECT_EQ (f.presets().getCurrentPresetName(), "New Any 5");
    EXPECT_EQ (b.currentCategory(), "Experimental");
}

TEST (PresetBrowserRandom, EveryAttemptRejectedLeavesTheSoundAndSaysSo)
{
    BrowserFixture f;
    auto& b = f.make();
    f.presets().loadPreset (3);
    b.tick();

    // silent mixers, kept at 0: no candidate can sound
    for (auto* id : { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3", "syn.mix.osc4", "syn.mix.sub", "syn.mix.wt",
                      "syn.mix.noise", "syn.mix.ring" })
    {
        solvantrix::testing::setParameter (*f.processor, id, 0.0f);
        // Setting the level to 0 is not enough: generating would choose a new one. Keeping the
        // parameter holds it at 0 for every try.
        f.settings().toggleKeptParameter (id);
    }
    auto& undo = f.processor->getUndoManager();
    // Setting the mixer levels may itself have left undo steps. Clearing them here ties the later
    // canUndo check to the rejected attempts.
    undo.clearUndoHistory();
    const auto before = synValues (*f.processor);
    const auto name = f.presets().getCurrentPresetName();

    b.handleRandomMenuResult (202);
    expectSameValues (synValues (*f.processor), before);
    EXPECT_EQ (f.presets().getCurrentPresetName(), name);
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (b.getGeneratedCount(), 0);
    ASSERT_EQ (f.messages.size(), 1u);
    EXPECT_EQ (f.messages[0].title, "Random");
    EXPECT_EQ (f.messages[0].text, "No new sound could be made: every try was silent or unusable. The current sound stays.");
}

TEST (PresetBrowserPreview, PhraseTimesPerCategory)
{
    // Onsets are listed once per chord, while events counts each note's on and off. For Pads, 16
    // events are eight notes spread over two onsets; for Sequences, 4 events are two notes held
    // from 0 to 3000 ms.
    struct Case
    {
        juce::String category;
        std::vector<double> ons; // the distinct note-on times
        double lastOff;
        size_t events;
    };
    const std::vector<Case> cases{
        { "Classic Bass", { 0, 430, 860, 1290, 1720, 2150 }, 2500, 12 },
        { "Analog Leads", { 0, 500, 1000, 1500, 2000, 2500 }, 2950, 12 },
        { "Pads", { 0, 2700 }, 5100, 16 },
        { "Plucks", { 0, 700, 1400, 2100 }, 2700, 26 },
        { "Keys", { 0, 700, 1400, 2100 }, 2700, 26 },
        { "Sequences", { 0 }, 3000, 4 },
        { "FX & Sound Design", { 0 }, 3000, 4 },
    };

    BrowserFixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.category.toStdString());
        int index = -1;
        // The search starts at 1 to pass over Init and ends at the first preset of the category,
        // as the phrase depends on the category and not on the preset.
        for (int i = 1; i < f.presets().getNumEntries() && index < 0; ++i)
            if (f.presets().getEntry (i).category == c.category)
                index = i;
        ASSERT_GE (index, 0);
        f.presets().loadPreset (index);
        // Each case gets a new browser after its preset is loaded, so the category is current
        // without a tick.
        auto& b = f.make();
        b.togglePreview();

        const auto& events = b.getPreviewEvents();
        ASSERT_EQ (events.size(), c.events);
        std::vector<double> ons;
        for (const auto& e : events)
            if (e.noteOn && (ons.empty() || std::abs (ons.back() - e.timeMs) > 0.01))
                ons.push_back (e.timeMs);
        ASSERT_EQ (ons.size(), c.ons.size());
        for (size_t k = 0; k < ons.size(); ++k)
            EXPECT_NEAR (ons[k], c.ons[k], 0.01);
        EXPECT_NEAR (events.back().timeMs, c.lastOff, 0.01);
        EXPECT_FALSE (events.back().noteOn);
        for (size_t k = 1; k < events.size(); ++k)
            EXPECT_LE (events[k - 1].timeMs, events[k].timeMs);
        b.stopPreview();
    }
}

TEST (PresetBrowserPreview, NotesReachTheProcessorAndStopOrDestructionReleasesThem)
{
    BrowserFixture f;
    auto& b = f.make();
    auto& keys = f.processor->getKeyboardState();
    // Init has no category, so the preview plays the held chord used for the rest of this test,
    // with 48 and 55 among its notes.
    ASSERT_EQ (b.currentCategory(), "");

    f.processor->prepareToPlay (48000.0, 512);
    b.togglePreview();
    EXPECT_EQ (b.previewButton.getButtonText(), "Stop");
    // The first notes sound on the press itself, before any tick.
    EXPECT_TRUE (keys.isNoteOn (1, 48));
    EXPECT_TRUE (keys.isNoteOn (1, 55));

    juce::AudioBuffer<float> buffer (2, 512);
    // The MIDI buffer stays empty, so the sound measured below can only come from the notes in the
    // keyboard state.
    juce::MidiBuffer midi;
    float peak = 0.0f;
    // Eight blocks of 512 samples are 4096 samples, about 85 ms at 48 kHz, which gives the sound
    // time to rise above the threshold.
    for (int k = 0; k < 8; ++k)
    {
        buffer.clear();
        f.processor->processBlock (buffer, midi);
        peak = std::max (peak, buffer.getMagnitude (0, 512));
    }
    EXPECT_GT (peak, 1.0e-3f);

    // before the end: still on; at 3000 ms the chord ends and the button reads Preview again
    f.nowMs = 2999.0;
    b.tick();
    EXPECT_TRUE (keys.isNoteOn (1, 48));
    f.nowMs = 3000.0;
    b.tick();
    EXPECT_FALSE (anyNoteOn (keys));
    EXPECT_FALSE (b.isPreviewRunning());
    EXPECT_EQ (b.previewButton.getButtonText(), "Preview");

    // Stop releases at once; pressing again starts from the beginning
    f.nowMs = 10000.0;
    b.togglePreview();
    EXPECT_TRUE (keys.isNoteOn (1, 48));
    b.togglePreview();
    EXPECT_FALSE (anyNoteOn (keys));
    EXPECT_EQ (b.previewButton.getButtonText(), "Preview");
    b.togglePreview();
    EXPECT_TRUE (b.isPreviewRunning());
    EXPECT_TRUE (keys.isNoteOn (1, 55));

    // a Bass phrase half played, then the browser goes
    f.presets().loadPreset (1);
    // The chord started above is still held when the fixture makes a new browser. The old one has
    // to release its notes as it goes, and b must not be used after this line.
    auto& bass = f.make();
    EXPECT_FALSE (anyNoteOn (keys));
    f.nowMs = 0.0;
    bass.togglePreview();
    // 500 ms lies after the second onset at 430 and long before the end at 2500, so a note is held
    // when the browser is destroyed.
    f.nowMs = 500.0;
    bass.tick();
    EXPECT_TRUE (keys.isNoteOn (1, 43));
    f.browser.reset();
    EXPECT_FALSE (anyNoteOn (keys));
    f.processor->releaseResources();
}
