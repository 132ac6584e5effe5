// The morph card's store menus and Clear button, and the lo-fi card's snapshot menu with its save dialog,
// on the real editor with real preset and snapshot files in the test's HOME.

#include "BuiltEditor.h"
#include "MenuWalk.h"
#include "effects/lofi/LoFiSnapshots.h"
#include "presets/factory/FactoryCatalogue.h"
#include "ui/editor/SystemOpen.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using built_editor::Instance;
using menu_walk::outline;
using menu_walk::texts;

namespace
{
// Builds the editor's menus as objects, picks items from them by their text and checks the effect
// on the processor's morph corners, its parameter values or the files in the snapshot folder.
// Dialogs open and close through the message loop, so tests wait for an alert and answer it by its
// button's text. Most menus are built afresh for a check, because their items depend on the
// corners and files of that moment. The tests share one snapshot folder, which the fixture empties
// before and after each of them. The tape drive serves as the probe value: it is set, saved, moved
// away and loaded again.
const juce::String drive ("lofi.tape.saturation");

// Opens the plug-in editor on an empty snapshot folder and leaves no menu, alert or file behind
// for the next test.
class MorphAndSnapshotMenus : public ::testing::Test, protected built_editor::EditorFixture
{
protected:
    void SetUp() override
    {
        // Emptied before the editor opens, so files left by an aborted run cannot show up in the
        // menus.
        folder().deleteRecursively();
        open (Instance::plugin);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // Answers the alerts from the last one back until none is left. One with a single button,
        // such as a warning, has no "Cancel" and gets "OK".
        while (!menu_walk::alerts().empty())
            menu_walk::answer (menu_walk::alerts().back(),
                               menu_walk::alerts().back()->getNumButtons() > 1 ? "Cancel" : "OK");
        // A test may have set a lambda here that refers to its own local variables, which are gone
        // by now.
        systemOpenCapture() = nullptr;
        close();
        // Makes the folder and its contents writable first, so that read-only entries do not stop
        // the deletion.
        folder().setReadOnly (false, true);
        folder().deleteRecursively();
    }

    static juce::File folder() { return SolvantrixAudioProcessor::lofiSnapshotFolder(); }

    // Finds the first button with exactly this text on a card. Without a match it records a
    // failure and returns null.
    juce::TextButton* button (const juce::String& cardKey, const juce::String& text)
    {
        for (auto* b : built_editor::buttonsOn (card (cardKey).content))
            if (b->getButtonText() == text)
                return b;
        ADD_FAILURE() << "no button " << text;
        return nullptr;
    }

    MorphCorners& corners() { return processor->getMorphCorners(); }

    float value (const juce::String& id) { return solvantrix::testing::parameterValue (*processor, id); }

    /** Every "lofi." value, to see that nothing changed. */
    std::vector<float> lofiValues()
    {
        // getValue gives the normalised 0 to 1 value, unlike value() above, which works in the
        // parameter's own units. The order is that of getParameters, so two results can be
        // compared directly.
        std::vector<float> values;
        for (auto* p : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                ranged->getParameterID().startsWith ("lofi."))
                values.push_back (ranged->getValue());
        return values;
    }

    /** A snapshot file with the tape drive at the given value. */
    void writeSnapshot (const juce::String& fileName, float tapeDrive)
    {
        // A snapshot takes the processor's current settings, so the drive is moved for the save
        // and then put back. A later load therefore has to bring the value from the file.
        const auto saved = value (drive);
        solvantrix::testing::setParameter (*processor, drive, tapeDrive);
        ASSERT_TRUE (saveLoFiSnapshotFile (*processor, folder().getChildFile (fileName)));
        solvantrix::testing::setParameter (*processor, drive, saved);
    }

    juce::AlertWindow* openSaveDialog()
    {
        editor->showSaveLoFiSnapshotDialog();
        return menu_walk::waitForAlert();
    }

    /** The dialog answered with Save for a name. */
    void saveAs (const juce::String& name)
    {
        // The assertions here end only this helper, not the test that called it.
        auto* dialog = openSaveDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText (name);
        ASSERT_TRUE (menu_walk::answer (dialog, nimbra::text::tr ("Save")));
        // Lets the dialog's answer be carried out, so that the file, or a question or warning that
        // follows, can be checked after the return.
        ui_test::runMessageLoop (50);
    }
};
} // namespace

TEST_F (MorphAndSnapshotMenus, TheStoreMenuOffersClearOnlyWhileTheCornerIsStored)
{
    // Corners 1, 2 and 3 are shown to the user as B, C and D. In the lists from texts, "-" stands
    // for a separator.
    EXPECT_EQ (texts (editor->buildMorphStoreMenu (1)),
               juce::StringArray ({ "The knobs as they are now", "A preset" }));

    // Choosing runs the item's action. The menu is built again for the next check, since an
    // existing one keeps the items it was built with.
    ASSERT_TRUE (menu_walk::choose (editor->buildMorphStoreMenu (1), "The knobs as they are now"));
    EXPECT_TRUE (corners().hasCorner (1));
    EXPECT_FALSE (corners().hasCorner (2));
    EXPECT_EQ (texts (editor->buildMorphStoreMenu (1)),
               juce::StringArray ({ "The knobs as they are now", "A preset", "-", "Clear B" }));
    EXPECT_EQ (texts (editor->buildMorphStoreMenu (2)),
               juce::StringArray ({ "The knobs as they are now", "A preset" }));

    ASSERT_TRUE (menu_walk::choose (editor->buildMorphStoreMenu (3), "The knobs as they are now"));
    EXPECT_EQ (texts (editor->buildMorphStoreMenu (3)).joinIntoString ("|"),
               "The knobs as they are now|A preset|-|Clear D");

    ASSERT_TRUE (menu_walk::choose (editor->buildMorphStoreMenu (1), "Clear B"));
    EXPECT_FALSE (corners().hasCorner (1));
    // Clearing B must leave D as it was.
    EXPECT_TRUE (corners().hasCorner (3));
}

// After the first tick no other one is run: the store and clear actions have to refresh the card
// themselves.
TEST_F (MorphAndSnapshotMenus, TheMorphNoteFollowsAStoreAndAClearAtOnce)
{
    // The card's sections exist while its page shows.
    editor->getModulePages()->showPageContaining ("morph");
    solvantrix::testing::setParameter (*processor, "syn.morph.on", 1.0f);
    tick();

    // Matches a section by its status key, or by its title if it has no key. A missing section
    // gives a text that no expected note equals.
    const auto note = [this]() -> juce::String
    {
        for (const auto& s : card ("morph").content.sections)
            if ((s.statusKey.isNotEmpty() ? s.statusKey : s.title) == "Nimbra Morph")
                return s.note;
        return "<no section>";
    };
    ASSERT_EQ (note(), "STORE B, C OR D FIRST");

    ASSERT_TRUE (menu_walk::choose (editor->buildMorphStoreMenu (3), "The knobs as they are now"));
    EXPECT_EQ (note(), "CHANGE THE KNOBS: A FOLLOWS THEM");
    EXPECT_EQ (card ("morph").getBadge(), "ON");

    ASSERT_TRUE (menu_walk::choose (editor->buildMorphStoreMenu (3), "Clear D"));
    EXPECT_EQ (note(), "STORE B, C OR D FIRST");

    ASSERT_TRUE (menu_walk::choose (editor->buildMorphStoreMenu (1), "Init"));
    // onClick is called directly and runs at once, so the note can be read on the next line
    // without the message loop.
    button ("morph", "Clear")->onClick();
    EXPECT_EQ (note(), "STORE B, C OR D FIRST");
}

TEST_F (MorphAndSnapshotMenus, APresetIsOfferedUnderItsCategoryInTheListsOrder)
{
    // A cutoff that can be recognised later, when "Mine" is stored in a corner.
    solvantrix::testing::setParameter (*processor, "syn.flt.cutoff", 700.0f);
    // Saved without a category, this preset is offered under "User". The next one has a category
    // outside the menu's list and is not offered at all.
    ASSERT_TRUE (processor->getPresetManager().saveUserPreset ("Mine", ""));
    ASSERT_TRUE (processor->getPresetManager().saveUserPreset ("Elsewhere", "Odd"));

    const auto menu = editor->buildMorphStoreMenu (2);
    const auto* presets = menu_walk::subMenu (menu, "A preset");
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (texts (*presets).joinIntoString ("|"), "Init|Classic Bass|Modern Bass|Analog Leads|Classic Leads|Pads|"
                                                      "Plucks|Keys|Sequences|FX & Sound Design|Experimental|User");
    EXPECT_EQ (texts (*menu_walk::subMenu (*presets, "User")), juce::StringArray ("Mine"));
    EXPECT_EQ (menu_walk::find (menu, "Elsewhere").action, nullptr);

    // The item stores that very preset: the same corner a direct store of its index makes.
    const auto& list = processor->getPresetManager().getPresets();
    // Takes the last name under "Pads" from the menu itself, so the test does not depend on a
    // particular preset name.
    const auto pads = texts (*menu_walk::subMenu (*presets, "Pads"));
    const auto name = pads[pads.size() - 1];
    int index = -1;
    // Both name and category must match, because the name alone might also occur in another
    // category.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name && list[i].category == "Pads")
            index = (int)i;
    ASSERT_GE (index, 0);

    ASSERT_TRUE (menu_walk::choose (menu, name));
    // Corner 2 was filled through the menu and corner 3 by index. Equal contents show that the
    // item leads to the right preset.
    processor->storeMorphCornerFromPreset (3, index);
    // Two empty corners would also compare equal, so this has to be ruled out first.
    EXPECT_FALSE (corners().getCorner (2).empty());
    EXPECT_EQ (corners().getCorner (2), corners().getCorner (3));

    ASSERT_TRUE (menu_walk::choose (menu, "Mine"));
    EXPECT_NEAR (corners().getCorner (2).at ("syn.flt.cutoff"), 700.0f, 0.01f);
}

TEST_F (MorphAndSnapshotMenus, ClearEmptiesEveryCornerAndTheStoreButtonsOpenTheirMenus)
{
    // All three corners are filled, so the loop after the click can tell that the button reaches
    // each of them.
    for (int corner = 1; corner <= 3; ++corner)
        processor->storeMorphCornerFromKnobs (corner);

    button ("morph", "Clear")->onClick();
    for (int corner = 1; corner <= 3; ++corner)
        EXPECT_FALSE (corners().hasCorner (corner)) << corner;

    // An open JUCE popup menu is a desktop component of its own with the name "menu", so it can be
    // found without the editor.
    auto menuShowing = []
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent (i)->getName() == "menu" && desktop.getComponent (i)->isShowing())
                return true;
        return false;
    };

    // Each menu shows at its own button.
    for (const auto* text : { "Store B", "Store C", "Store D", "Snapshots" })
    {
        auto* b = button (juce::String (text) == "Snapshots" ? "lofi" : "morph", text);
        if (juce::String (text) == "Snapshots")
            editor->getModulePages()->showPageContaining ("lofi");
        else
            editor->getModulePages()->showPageContaining ("morph");
        // Lets the page change settle before the button's place on the screen is compared with the
        // menu's.
        ui_test::runMessageLoop (20);
        ASSERT_TRUE (menu_walk::focusWindow (*editor));
        b->onClick();
        const auto bounds = menu_walk::waitForMenuBounds();
        EXPECT_TRUE (menu_walk::isAtAnchor (bounds, b->getScreenBounds()))
            << text << ": " << bounds.toString() << " at " << b->getScreenBounds().toString();
        // Closed before the next round, so that the bounds found there belong to the next button's
        // menu.
        EXPECT_TRUE (menu_walk::dismissMenus()) << text;
    }

    // A menu left open while the editor closes does nothing when answered.
    ASSERT_TRUE (menu_walk::focusWindow (*editor));
    button ("lofi", "Snapshots")->onClick();
    ASSERT_FALSE (menu_walk::waitForMenuBounds().isEmpty());
    // The menu is a window of its own and stays open when the editor is gone. The window that
    // shows the editor goes before the editor does.
    window.reset();
    editor.reset();
    EXPECT_TRUE (menu_walk::pressShownItem ("Save Snapshot..."));
    EXPECT_TRUE (ui_test::runMessageLoopUntil ([&] { return !menuShowing(); }));
    // Gives a dialog that was wrongly opened time to appear before the check that there is none.
    ui_test::runMessageLoop (50);
    EXPECT_TRUE (menu_walk::alerts().empty());
}

TEST_F (MorphAndSnapshotMenus, AnEmptyFolderGivesTheHeaderTheFactoryAndTheTwoItems)
{
    const auto menu = editor->buildLoFiSnapshotMenu();
    // In an outline "#" marks a header, ">" a submenu and "-" a separator. Other items show their
    // id before the text.
    EXPECT_EQ (outline (menu), juce::StringArray ({ "# LO-FI Snapshots: the synthesizer does not change", "> Factory",
                                                    "-", "1 Save Snapshot...", "2 Open Snapshot Folder" }));

    const auto factory = texts (*menu_walk::subMenu (menu, "Factory"));
    EXPECT_EQ (factory.size(), 10);
    EXPECT_EQ (factory, factoryLoFiSnapshotNames());
}

TEST_F (MorphAndSnapshotMenus, AFactorySnapshotSetsTheLab)
{
    const auto names = factoryLoFiSnapshotNames();
    for (int i = 0; i < names.size(); ++i)
    {
        processor->resetLoFi();
        ASSERT_TRUE (menu_walk::choose (editor->buildLoFiSnapshotMenu(), names[i]));
        const auto viaMenu = lofiValues();

        // Both ways start from the same reset lab. Without this second reset, a direct call that
        // changed nothing would still match the values left by the menu.
        processor->resetLoFi();
        ASSERT_TRUE (applyFactoryLoFiSnapshot (*processor, i));
        EXPECT_EQ (viaMenu, lofiValues()) << names[i];
    }
}

TEST_F (MorphAndSnapshotMenus, UserFilesAreListedByNameAndLoaded)
{
    writeSnapshot ("Warm Tape.lofisnap", 61.0f);
    // Only the last extension is removed for the menu, so this file is listed as "a.b".
    writeSnapshot ("a.b.lofisnap", 42.0f);

    const auto menu = editor->buildLoFiSnapshotMenu();
    // Ids of user files count up from 1000 in name order. "a.b" comes before "Warm Tape" although
    // a capital W sorts before a small a by character code, so case does not decide. The files'
    // own separator appears only when there are files.
    EXPECT_EQ (outline (menu).joinIntoString ("|"),
               "# LO-FI Snapshots: the synthesizer does not change|> Factory|-|1000 a.b|1001 Warm Tape|-|"
               "1 Save Snapshot...|2 Open Snapshot Folder");

    ASSERT_TRUE (menu_walk::choose (menu, "Warm Tape"));
    EXPECT_FLOAT_EQ (value (drive), 61.0f);
    ASSERT_TRUE (menu_walk::choose (menu, "a.b"));
    EXPECT_FLOAT_EQ (value (drive), 42.0f);
}

TEST_F (MorphAndSnapshotMenus, AFileThatIsNoSnapshotChangesNothing)
{
    ASSERT_TRUE (folder().createDirectory());
    // XML that breaks off inside a tag. The next file is well formed and names a real parameter,
    // but has the wrong root tag.
    ASSERT_TRUE (folder().getChildFile ("Broken.lofisnap").replaceWithText ("<LOFI version=\"1\"><PARAM id="));
    ASSERT_TRUE (folder()
                     .getChildFile ("Other.lofisnap")
                     .replaceWithText ("<NOTLOFI><PARAM id=\"lofi.tape.saturation\" value=\"90\"/></NOTLOFI>"));

    // Over 4 MiB, though what it starts with would set the drive.
    juce::String big ("<LOFI version=\"1\"><PARAM id=\"lofi.tape.saturation\" value=\"90\"/>");
    // The comment text is 16 characters long, so 5 * 1024 * 1024 / 16 = 327680 copies make 5 MiB
    // of padding.
    big += juce::String::repeatedString ("<!-- padding -->", 5 * 1024 * 1024 / 16);
    big += "</LOFI>";
    ASSERT_TRUE (folder().getChildFile ("Huge.lofisnap").replaceWithText (big));
    ASSERT_GT (folder().getChildFile ("Huge.lofisnap").getSize(), 4 * 1024 * 1024);

    // Differs from the 90 in the files, so a load that went through would show.
    solvantrix::testing::setParameter (*processor, drive, 33.0f);
    const auto before = lofiValues();
    const auto menu = editor->buildLoFiSnapshotMenu();

    for (const auto* name : { "Broken", "Other", "Huge" })
    {
        // All three files are in the menu: their contents count only once an item is chosen.
        ASSERT_TRUE (menu_walk::choose (menu, name)) << name;
        EXPECT_EQ (lofiValues(), before) << name;
    }
}

TEST_F (MorphAndSnapshotMenus, SaveAndOpenFolderComeFromTheMenu)
{
    juce::StringArray opened;
    // Receives the folder in place of the system's file browser and records its path.
    systemOpenCapture() = [&] (const juce::File& f) { opened.add (f.getFullPathName()); };

    ASSERT_TRUE (menu_walk::choose (editor->buildLoFiSnapshotMenu(), "Open Snapshot Folder"));
    // SetUp removed the folder, so the menu item has to create it before opening it.
    EXPECT_TRUE (folder().isDirectory());
    EXPECT_EQ (opened, juce::StringArray (folder().getFullPathName()));

    ASSERT_TRUE (menu_walk::choose (editor->buildLoFiSnapshotMenu(), "Save Snapshot..."));
    auto* dialog = menu_walk::waitForAlert();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save LO-FI Snapshot");
    EXPECT_EQ (dialog->getDescription(),
               "Save LO-FI Snapshot. The NIMBRA LO-FI LAB settings as they are now, under a name:");
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "My LO-FI");
    EXPECT_EQ (dialog->getNumButtons(), 2);
    EXPECT_TRUE (menu_walk::answer (dialog, "Cancel"));
    // Cancel must leave no snapshot, even though the dialog came with a usable name.
    EXPECT_TRUE (listUserLoFiSnapshots (folder()).isEmpty());
}

TEST_F (MorphAndSnapshotMenus, TheDefaultNameSavesUnderTheLanguagesWording)
{
    const std::vector<std::pair<const char*, juce::String>> table{ { "en", "My LO-FI.lofisnap" },
                                                                   { "es", "Mi LO-FI.lofisnap" } };

    for (const auto& [language, fileName] : table)
    {
        // Set before the dialog opens, because the suggested name is worded in the current
        // language.
        nimbra::text::setLanguage (language);
        solvantrix::testing::setParameter (*processor, drive, 57.0f);
        auto* dialog = openSaveDialog();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (dialog->getTextEditor ("name")->hasKeyboardFocus (false));

        // Return in the field saves.
        ASSERT_NE (dialog->getPeer(), nullptr);
        // Sent through the window's peer, the key takes the same way as a typed one and ends up in
        // the field that has the focus.
        dialog->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        // Turns null when the dialog is deleted, so the wait ends once it has really closed.
        juce::Component::SafePointer<juce::AlertWindow> open (dialog);
        ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return open == nullptr; }));

        const auto file = folder().getChildFile (fileName);
        ASSERT_TRUE (file.existsAsFile()) << language;
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "LOFI");
        EXPECT_EQ (xml->getStringAttribute ("name"), file.getFileNameWithoutExtension());

        // Moved away from 57 so that the value checked below can only come from the file.
        solvantrix::testing::setParameter (*processor, drive, 10.0f);
        ASSERT_TRUE (loadLoFiSnapshotFile (*processor, file));
        EXPECT_FLOAT_EQ (value (drive), 57.0f);
    }
}

TEST_F (MorphAndSnapshotMenus, ANameWithFolderStepsStaysInsideTheFolderAndAnEmptyNameSavesNothing)
{
    saveAs ("   ");
    // A name of blanks counts as empty, and not even the folder is created for it.
    EXPECT_FALSE (folder().exists());
    EXPECT_TRUE (menu_walk::alerts().empty());

    saveAs ("../../x");
    const auto files = folder().findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileExtension(), ".lofisnap");
    // Two steps up from the folder is where "../../x" would have landed if it had been used as a
    // path.
    EXPECT_FALSE (folder().getParentDirectory().getParentDirectory().getChildFile ("x.lofisnap").exists());
    EXPECT_TRUE (menu_walk::alerts().empty());
}

TEST_F (MorphAndSnapshotMenus, AnExistingNameIsReplacedOnlyWhenTheUserSaysSo)
{
    writeSnapshot ("Same.lofisnap", 20.0f);
    const auto file = folder().getChildFile ("Same.lofisnap");
    juce::MemoryBlock original;
    ASSERT_TRUE (file.loadFileAsData (original));
    // The file holds 20 and the lab now has 80, so an overwritten file differs from the original.
    solvantrix::testing::setParameter (*processor, drive, 80.0f);

    saveAs ("Same");
    auto* question = menu_walk::waitForAlert();
    ASSERT_NE (question, nullptr);
    EXPECT_TRUE (question->getDescription().contains ("Same.lofisnap")) << question->getDescription();
    EXPECT_TRUE (menu_walk::answer (question, "Cancel"));
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    // Compared byte by byte: after Cancel the old file must be untouched, not merely loadable.
    EXPECT_EQ (after, original);

    saveAs ("Same");
    EXPECT_TRUE (menu_walk::answer (menu_walk::waitForAlert(), "Replace"));
    // Away from 80 again, so the final value shows that Replace wrote the new setting to the file.
    solvantrix::testing::setParameter (*processor, drive, 10.0f);
    ASSERT_TRUE (loadLoFiSnapshotFile (*processor, file));
    EXPECT_FLOAT_EQ (value (drive), 80.0f);
}

TEST_F (MorphAndSnapshotMenus, ASaveThatCannotWriteWarns)
{
    // The folder's place is taken by a file, so the folder cannot be made.
    folder().deleteRecursively();
    // The parent has to exist for the blocking file to be written in the folder's place.
    ASSERT_TRUE (folder().getParentDirectory().createDirectory());
    ASSERT_TRUE (folder().replaceWithText ("not a folder"));

    saveAs ("Blocked");
    auto* warning = menu_walk::waitForAlert();
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), "Save LO-FI Snapshot");
    EXPECT_EQ (warning->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (warning->getDescription().contains ("The file could not be written.")) << warning->getDescription();
    EXPECT_TRUE (menu_walk::answer (warning, "OK"));
    // The failed save must not have removed or replaced what stood in the way.
    EXPECT_TRUE (folder().existsAsFile());
    folder().deleteFile();
}

TEST_F (MorphAndSnapshotMenus, MenusAndTheDialogAnsweredAfterTheEditorClosedDoNothing)
{
    writeSnapshot ("Warm Tape.lofisnap", 61.0f);
    solvantrix::testing::setParameter (*processor, drive, 33.0f);
    // The menus and the dialog are kept beyond the editor's life, so their actions run later with
    // no editor to act on.
    const auto store = editor->buildMorphStoreMenu (1);
    processor->storeMorphCornerFromKnobs (2);
    // Corner 2 is stored first, since the menu has "Clear C" only for a stored corner.
    const auto clear = editor->buildMorphStoreMenu (2);
    const auto snapshots = editor->buildLoFiSnapshotMenu();
    auto* dialog = openSaveDialog();
    ASSERT_NE (dialog, nullptr);

    window.reset();
    editor.reset();

    // Each choice must find its item and return normally. That nothing happened is checked on the
    // processor and the folder further down, as both outlive the editor.
    EXPECT_TRUE (menu_walk::choose (store, "The knobs as they are now"));
    EXPECT_TRUE (menu_walk::choose (store, "Init"));
    EXPECT_TRUE (menu_walk::choose (clear, "Clear C"));
    EXPECT_TRUE (menu_walk::choose (snapshots, "Warm Tape"));
    EXPECT_TRUE (menu_walk::choose (snapshots, factoryLoFiSnapshotNames()[0]));
    EXPECT_TRUE (menu_walk::choose (snapshots, "Save Snapshot..."));
    EXPECT_TRUE (menu_walk::answer (dialog, "Save"));
    ui_test::runMessageLoop (50);

    EXPECT_FALSE (corners().hasCorner (1));
    // Still stored, so "Clear C" did nothing. Likewise the drive stays at 33 instead of the 61
    // from "Warm Tape".
    EXPECT_TRUE (corners().hasCorner (2));
    EXPECT_FLOAT_EQ (value (drive), 33.0f);
    EXPECT_TRUE (menu_walk::alerts().empty());
    // The one file is "Warm Tape" from the start of the test, so answering the dialog with Save
    // wrote nothing.
    EXPECT_EQ (listUserLoFiSnapshots (folder()).size(), 1);
}
