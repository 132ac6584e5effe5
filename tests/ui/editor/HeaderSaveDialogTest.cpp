// The header's save dialog as JUCE shows it on the desktop, answered there: the proposed name, the
// question before a user preset of the same name (in any letter case) is replaced, the warning with
// the folder when the save fails, the browser's "+ Save as...", and answers after the header is gone.

#include "HeaderFixture.h"

using namespace solvantrix;
using header_test::HeaderFixture;

namespace
{
// A test can compare the whole folder with one literal list, because the names are sorted and so
// do not depend on the order in which the disk lists them. The "*" pattern takes in files of every
// kind, so a stray leftover would show too. Subfolders are not searched, and a missing folder
// gives an empty list.
juce::StringArray presetFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST_F (HeaderFixture, SavingOnInitProposesACopyAndListsTheNewPreset)
{
    presets().loadPreset (0);
    clickOn (header().saveButton);
    auto* dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);

    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (messageOf (*dialog), "Name for the new user preset:");
    ASSERT_NE (dialog->getTextEditor ("name"), nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Init Copy");
    EXPECT_EQ (dialog->getNumButtons(), 2);

    answer (*dialog, "Save");
    EXPECT_EQ (presetFilesIn (userFolder()), juce::StringArray ("Init Copy.svpreset"));
    EXPECT_EQ (presets().getCurrentPresetName(), "Init Copy");
    const auto index = presets().getCurrentIndex();
    // User presets come after the factory ones in the index, so a freshly saved preset can never
    // sit below the factory count.
    EXPECT_GE (index, presets().getNumFactoryPresets());

    tickAll();
    EXPECT_EQ (header().presetBox.getButtonText(), "Init Copy");
    // The menu is built anew after the save, and one entry must match in both id and text; a right
    // name on the wrong id would load another preset.
    const auto items = header_test::allItems (header().buildPresetMenu());
    EXPECT_TRUE (std::any_of (items.begin(), items.end(),
                              [&] (const auto& i)
                              { return i.itemID == HeaderBar::menuIdForEntry (index) && i.text == "Init Copy"; }));

    // A user preset proposes its own name; Cancel writes nothing.
    clickOn (header().saveButton);
    dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Init Copy");
    // A name not yet on disk is typed, so a save that ignored Cancel would show as a second file.
    dialog->getTextEditor ("name")->setText ("Other Name");
    answer (*dialog, "Cancel");
    EXPECT_EQ (presetFilesIn (userFolder()), juce::StringArray ("Init Copy.svpreset"));
}

TEST_F (HeaderFixture, TheSameNameInOtherLettersIsAskedAboutFirst)
{
    writeUserPreset ("My Sound");
    presets().loadPreset (12);

    // Cancel has to come first: it leaves "My Sound" in place, so the second round meets the same
    // question. After Replace the file carries the new letters, and the expected text would no
    // longer match.
    for (const auto* reply : { "Cancel", "Replace" })
    {
        SCOPED_TRACE (reply);
        header().savePreset();
        auto* dialog = waitForDialog();
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText ("MY SOUND");
        answer (*dialog, "Save");

        auto* question = waitForDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), "Save Preset");
        // The question quotes the file as it is spelled on disk, not the name just typed.
        EXPECT_EQ (messageOf (*question), "My Sound.svpreset already exists. Do you want to replace it?");
        answer (*question, reply);
    }

    // After Cancel the file was untouched; Replace left the one preset under its new letters.
    EXPECT_EQ (presetFilesIn (userFolder()), juce::StringArray ("MY SOUND.svpreset"));
    EXPECT_EQ (presets().getCurrentPresetName(), "MY SOUND");
}

TEST_F (HeaderFixture, CancellingTheQuestionKeepsTheFileByteForByte)
{
    const auto existing = writeUserPreset ("My Sound");
    juce::MemoryBlock original;
    ASSERT_TRUE (existing.loadFileAsData (original));
    presets().loadPreset (12);

    header().savePreset();
    auto* dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("my sound");
    answer (*dialog, "Save");
    auto* question = waitForDialog();
    ASSERT_NE (question, nullptr);
    answer (*question, "Cancel");

    juce::MemoryBlock after;
    ASSERT_TRUE (existing.loadFileAsData (after));
    EXPECT_EQ (after, original);
    EXPECT_EQ (presetFilesIn (userFolder()), juce::StringArray ("My Sound.svpreset"));
    // A cancelled question must not switch the current preset to the typed name either.
    EXPECT_NE (presets().getCurrentPresetName(), "my sound");
}

TEST_F (HeaderFixture, AFailedSaveWarnsWithTheFolder)
{
    // The preset folder cannot be made: a plain file stands where it belongs.
    const auto folder = userFolder();
    folder.deleteRecursively();
    // The parent has to exist before the plain file can be written, and the old folder has to be
    // gone first, or its path could not become a file.
    folder.getParentDirectory().createDirectory();
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    presets().loadPreset (4);
    const auto name = presets().getCurrentPresetName();

    header().savePreset();
    auto* dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    answer (*dialog, "Save");

    auto* warning = waitForDialog();
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), "Save Preset");
    EXPECT_EQ (messageOf (*warning), "The preset could not be saved to\n" + folder.getFullPathName());
    answer (*warning, "OK");
    // A failed save leaves both the name and the index of the loaded preset as they were.
    EXPECT_EQ (presets().getCurrentPresetName(), name);
    EXPECT_EQ (presets().getCurrentIndex(), 4);
}

TEST_F (HeaderFixture, TheBrowsersSaveAsOpensTheSameDialogInTheLanguageShown)
{
    nimbra::text::setLanguage ("es");
    tick(); // rebuilt in Spanish
    presets().loadPreset (0);

    juce::TextButton* saveAs = nullptr;
    // The browser is searched only after the tick, since the rebuild replaces the components, and
    // by the translated text the button now shows.
    for (auto* b : built_editor::findAll<juce::TextButton> (*editor->getPresetBrowser()))
        if (b->getButtonText() == nimbra::text::tr ("+ Save as..."))
            saveAs = b;
    ASSERT_NE (saveAs, nullptr);
    clickOn (*saveAs);

    auto* dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), nimbra::text::tr ("Save Preset"));
    // Without this, the line above would also pass if the translation were missing and both sides
    // fell back to the English text.
    EXPECT_NE (dialog->getName(), "Save Preset");
    // Only the added word is translated; the preset's own name stays "Init".
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "Init " + nimbra::text::tr ("Copy"));
    answer (*dialog, nimbra::text::tr ("Cancel"));
    EXPECT_TRUE (presetFilesIn (userFolder()).isEmpty());
}

TEST_F (HeaderFixture, ADialogLeftOpenAcrossARebuildOrACloseDoesNothing)
{
    presets().loadPreset (6);

    // Rebuilt while the dialog is open.
    header().savePreset();
    auto* dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    applySkin (3);
    tick();
    // The dialog stands on the desktop by itself, so its pointer outlives the header that opened
    // it.
    answer (*dialog, "Save");
    EXPECT_TRUE (presetFilesIn (userFolder()).isEmpty());

    // The question left open across a close of the editor.
    writeUserPreset ("Kept");
    header().savePreset();
    dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    // Differs from "Kept" only in its first letter, so the question must appear. Had the late
    // Replace still worked, the file would end up as "kept.svpreset".
    dialog->getTextEditor ("name")->setText ("kept");
    answer (*dialog, "Save");
    auto* question = waitForDialog();
    ASSERT_NE (question, nullptr);

    window.reset();
    editor.reset();
    answer (*question, "Replace");
    EXPECT_EQ (presetFilesIn (userFolder()), juce::StringArray ("Kept.svpreset"));

    // And the dialog itself answered after the close.
    reopen();
    editor->getHeaderBar()->savePreset();
    dialog = waitForDialog();
    ASSERT_NE (dialog, nullptr);
    window.reset();
    editor.reset();
    dialog->getTextEditor ("name")->setText ("After Close");
    answer (*dialog, "Save");
    EXPECT_EQ (presetFilesIn (userFolder()), juce::StringArray ("Kept.svpreset"));
    // Leaves the fixture with an open editor again, as it was at the start.
    reopen();
}
