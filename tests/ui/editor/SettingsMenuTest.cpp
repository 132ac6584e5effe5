// The settings menu on the real editor: its items in order with their ticks, and what each choice does
// (size, tooltips, layout, skin, language, recording format, folders, diagnostics log), including answers
// that come for no item or after the editor is gone.

#include "BuiltEditor.h"
#include "MenuWalk.h"
#include "core/log/DiagnosticLog.h"
#include "presets/PresetManager.h"
#include "ui/editor/SystemOpen.h"

#include <gtest/gtest.h>

#include <regex>

using namespace solvantrix;
using built_editor::Instance;
using menu_walk::outline;

namespace
{
// Checks the settings menu by two routes: most tests build the menu as data or pass an item number
// straight to the result handler, and the last ones show the real popup and drive it. A test opens
// its own plug-in or standalone instance first, because SetUp only installs the hook that records
// paths instead of opening them. After that the helpers read the live editor, so a menu text
// compared after a choice reflects that choice. The effects are read back from the editor, the
// shared settings, the global skin and language counters, the log file and the recorded paths.
class SettingsMenu : public ::testing::Test, protected built_editor::EditorFixture
{
protected:
    void SetUp() override
    {
        // The hook is global and the lambda holds this fixture, so TearDown has to remove it; left
        // in place, a later call would write into a destroyed list.
        systemOpenCapture() = [this] (const juce::File& f) { opened.add (f.getFullPathName()); };
    }

    void TearDown() override
    {
        systemOpenCapture() = nullptr;
        close();
    }

    // Goes through the static handler with the editor as an argument, the same entry the tests use
    // with a null pointer to stand for a closed editor.
    void choose (int item) { Editor::handleSettingsMenuResult (editor.get(), Editor::interfaceScales, item); }

    // Keeps the 1.6 proportion of the full size: 1440 gives a height of 900.
    void setWidth (int width) { editor->setSize (width, juce::roundToInt (width / 1.6)); }

    // Builds a fresh menu on each call, so the ticks are current. The found submenu points into
    // that menu, which therefore has to live until the outline is taken. An unknown title gives a
    // one-line "missing" text, so the comparison fails with the title in its message instead of
    // following a null pointer.
    juce::StringArray sub (const juce::String& title)
    {
        const auto menu = editor->buildSettingsMenu();
        const auto* found = menu_walk::subMenu (menu, title);
        return found != nullptr ? outline (*found) : juce::StringArray ("missing " + title);
    }

    juce::StringArray opened;
};
} // namespace

TEST_F (SettingsMenu, PluginMenuHasEveryItemInOrderWithoutTheRecordingItems)
{
    open (Instance::plugin);
    const auto menu = editor->buildSettingsMenu();

    // In the outline "#" marks a heading, ">" a submenu, "-" a separator and a trailing "*" a
    // tick; the number is the item's result ID.
    EXPECT_EQ (outline (menu),
               juce::StringArray ({ "# SOLVANTRIX 1.1.0", "> Language", "> Skin", "> Interface Size",
                                    "1 Show Tooltips *", "4 Reset Module Layout", "-", "2 Open User Preset Folder",
                                    "7 Open Diagnostics Log", "3 About SOLVANTRIX" }));
    juce::StringArray languages{ "400 English *" };
    // Non-ASCII names need fromUTF8, since a juce::String made from a plain char pointer expects
    // ASCII.
    languages.add (juce::String::fromUTF8 ("401 Русский"));
    languages.add (juce::String::fromUTF8 ("402 Español"));
    EXPECT_EQ (sub ("Language"), languages);
    EXPECT_EQ (sub ("Skin"), juce::StringArray ({ "200 Alto - Graphite *", "201 Tenor - Amber", "202 Bass - Liquid",
                                                  "203 Soprano - Pearl" }));

    for (const auto& e : menu_walk::entries (menu))
        EXPECT_TRUE (e.enabled) << e.text;
}

TEST_F (SettingsMenu, TheStandaloneAddsTheRecordingFormatAndFolder)
{
    open (Instance::standaloneMain);
    // Set before the menu is built, because the tick is read at that moment: format 1 ticks item
    // 300 + 1.
    UiSettings::shared()->setRecordFormat (1);
    const auto menu = editor->buildSettingsMenu();

    EXPECT_EQ (outline (menu), juce::StringArray ({ "# SOLVANTRIX 1.1.0", "> Language", "> Skin", "> Interface Size",
                                                    "1 Show Tooltips *", "4 Reset Module Layout", "> Recording Format",
                                                    "5 Open Recordings Folder", "-", "2 Open User Preset Folder",
                                                    "7 Open Diagnostics Log", "3 About SOLVANTRIX" }));
    EXPECT_EQ (sub ("Recording Format"), juce::StringArray ({ "300 WAV (24 bit)", "301 FLAC *", "302 OGG" }));
}

// The ratio is taken against 1440, the width at 100 %. At 1320 it is 0.917, more than 0.01 from
// both 0.9 and 1.0, so no size is ticked at all.
TEST_F (SettingsMenu, TheSizeTickedIsTheOneWithinOnePercentOfTheWidth)
{
    open (Instance::plugin);

    // At 1300 the rule holds: |1300 / 1440 - 0.9| is below 0.01.
    const std::vector<std::pair<int, juce::StringArray>> table{
        { 1296, { "100 75 %", "101 90 % *", "102 100 %", "103 125 %", "104 150 %" } },
        { 1300, { "100 75 %", "101 90 % *", "102 100 %", "103 125 %", "104 150 %" } },
        { 1320, { "100 75 %", "101 90 %", "102 100 %", "103 125 %", "104 150 %" } },
        { 1440, { "100 75 %", "101 90 %", "102 100 % *", "103 125 %", "104 150 %" } },
        { 2160, { "100 75 %", "101 90 %", "102 100 %", "103 125 %", "104 150 % *" } },
    };

    for (const auto& [width, expected] : table)
    {
        setWidth (width);
        // Stops here if the editor did not take the width, as the ticks would then be compared for
        // another size.
        ASSERT_EQ (editor->getWidth(), width);
        EXPECT_EQ (sub ("Interface Size"), expected) << width;
    }
}

TEST_F (SettingsMenu, SizeItemsScaleTheWindow)
{
    open (Instance::plugin);
    // The order shows that a scale applies to the 1440 x 900 base and not to the current window:
    // 75 % chosen after 150 % gives 1080, where scaling the 2160 already reached would give 1620.
    const std::vector<std::tuple<int, int, int>> table{
        { 104, 2160, 1350 }, { 100, 1080, 675 }, { 102, 1440, 900 }, { 101, 1296, 810 }
    };

    for (const auto& [item, width, height] : table)
    {
        choose (item);
        EXPECT_EQ (editor->getWidth(), width) << item;
        EXPECT_EQ (editor->getHeight(), height) << item;
    }
}

TEST_F (SettingsMenu, ShowTooltipsSwitchesThemOffThenOnWithANewWindow)
{
    open (Instance::plugin);
    ASSERT_NE (editor->getTooltipWindow(), nullptr);

    choose (1);
    EXPECT_EQ (editor->getTooltipWindow(), nullptr);
    // Index 4 follows the heading and the three submenus, so an item added above it moves this
    // index.
    EXPECT_EQ (outline (editor->buildSettingsMenu())[4], "1 Show Tooltips");

    choose (1);
    // Fetched again because switching off removed the first window; an earlier pointer must not be
    // reused.
    auto* tooltips = editor->getTooltipWindow();
    ASSERT_NE (tooltips, nullptr);
    EXPECT_EQ (tooltips->getParentComponent(), editor.get());
    EXPECT_EQ (Editor::tooltipDelayMs, 650);
    EXPECT_EQ (outline (editor->buildSettingsMenu())[4], "1 Show Tooltips *");
}

TEST_F (SettingsMenu, ResetModuleLayoutLeavesAFullScreenPageForTheSoundPage)
{
    open (Instance::plugin);
    editor->getModulePages()->restoreLayoutState ("page:lofi,full:1");
    // Proves the starting state took hold; otherwise the reset could pass by finding the default
    // layout already there.
    ASSERT_EQ (editor->getModulePages()->getLayoutState(), "page:lofi,full:1");

    choose (4);
    EXPECT_EQ (editor->getModulePages()->getLayoutState(), "page:sound,full:0");
    EXPECT_EQ (UiSettings::shared()->moduleLayout(), "page:sound,full:0");
}

TEST_F (SettingsMenu, ASkinIsStoredAndAppliedAndRebuildsOnceOnTheNextTick)
{
    open (Instance::plugin);
    // The counter is global, so only its difference from this point counts.
    const auto changes = skinChangeCount();
    // A SafePointer turns null when its component is deleted, which makes a rebuild of the cards
    // visible without touching a dead card.
    juce::Component::SafePointer<ModuleCard> before (editor->getCard (0));

    choose (201);
    EXPECT_EQ (UiSettings::shared()->skin(), 1);
    EXPECT_EQ (currentSkin(), 1);
    EXPECT_EQ (skinChangeCount(), changes + 1);
    // The cards must outlive the handler call; the rebuild waits for the tick.
    EXPECT_NE (before, nullptr) << "rebuilt inside the menu's handler";

    tick();
    EXPECT_EQ (before, nullptr);
    juce::Component::SafePointer<ModuleCard> after (editor->getCard (0));
    // A second tick must leave the new card alone, which shows that the pending rebuild was
    // cleared by the first one.
    tick();
    EXPECT_NE (after, nullptr) << "rebuilt twice";
    EXPECT_EQ (sub ("Skin")[1], "201 Tenor - Amber *");
}

TEST_F (SettingsMenu, ALanguageIsStoredAndApplied)
{
    open (Instance::plugin);

    choose (401);
    EXPECT_EQ (UiSettings::shared()->language(), "ru");
    EXPECT_EQ (nimbra::text::currentLanguageCode(), "ru");
    // The submenu's title is translated too, so it is looked up by its text in the language just
    // chosen.
    EXPECT_EQ (sub (nimbra::text::tr ("Language"))[1], juce::String::fromUTF8 ("401 Русский *"));

    choose (402);
    EXPECT_EQ (UiSettings::shared()->language(), "es");
    EXPECT_EQ (nimbra::text::currentLanguageCode(), "es");
}

TEST_F (SettingsMenu, ARecordingFormatIsStored)
{
    open (Instance::plugin);
    // Starts away from the default of 0 and comes back to it last, so storing 0 is also seen as a
    // real change. The handler accepts these items on a plug-in instance, although its menu does
    // not list them.
    for (const auto item : { 302, 301, 300 })
    {
        choose (item);
        EXPECT_EQ (UiSettings::shared()->recordFormat(), item - 300);
    }
}

TEST_F (SettingsMenu, FolderItemsCreateTheirFolderAndOpenIt)
{
    open (Instance::plugin);
    const auto presets = PresetManager::getUserPresetFolder();
    // Removed first, so that finding the folder afterwards proves the choice created it.
    presets.deleteRecursively();

    choose (2);
    EXPECT_TRUE (presets.isDirectory());
    ASSERT_EQ (opened, juce::StringArray (presets.getFullPathName()));

    choose (5);
    EXPECT_TRUE (recordingsFolder().isDirectory());
    EXPECT_EQ (opened[1], recordingsFolder().getFullPathName());
}

TEST_F (SettingsMenu, DiagnosticsAppendsTheFiguresLineAndOpensTheLog)
{
    open (Instance::plugin);

    choose (7);
    EXPECT_EQ (opened, juce::StringArray (diagnosticLogFile().getFullPathName()));

    juce::StringArray lines;
    diagnosticLogFile().readLines (lines);
    // Without blank lines the last entry is the last written text, which the figures check below
    // relies on.
    lines.removeEmptyStrings();
    ASSERT_GE (lines.size(), 2);
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("SOLVANTRIX 1.1.0"));

    // The whole line has to match: one token without spaces, two spaces, then the figures. The CPU
    // load needs exactly one decimal, so "3.5 %" passes and "3 %" does not.
    const std::regex line (
        R"(^\S+  CPU \d+\.\d %, voices \d+, largest block \d+, xruns \d+, non-finite samples repaired \d+$)");
    const auto last = lines[lines.size() - 1].trimCharactersAtEnd ("\r").toStdString();
    EXPECT_TRUE (std::regex_match (last, line)) << last;
}

TEST_F (SettingsMenu, NoItemAnUnknownItemOrAGoneEditorChangeNothing)
{
    open (Instance::plugin);
    // Baselines are taken after opening, so changes made while the editor starts are not counted.
    const auto skins = skinChangeCount();
    const auto languages = nimbra::text::languageChangeCount();
    auto* tooltips = editor->getTooltipWindow();
    const auto logSize = diagnosticLogFile().getSize();

    // 0 is what a JUCE menu returns when dismissed. The others probe gaps and edges: 6 lies
    // between 5 and 7, 99 just below the sizes, and 105, 204, 303 and 403 are one past the end of
    // their groups.
    for (const auto item : { 0, 999, 6, 99, 105, 204, 303, 403, -1 })
    {
        choose (item);
        EXPECT_EQ (editor->getWidth(), 1296) << item;
        EXPECT_EQ (editor->getTooltipWindow(), tooltips) << item;
        EXPECT_EQ (editor->getModulePages()->getLayoutState(), "page:sound,full:0") << item;
    }

    // Every item, answered for an editor that has closed.
    for (const auto item : { 1, 2, 4, 7, 104, 201, 302, 401 })
        Editor::handleSettingsMenuResult (nullptr, Editor::interfaceScales, item);

    EXPECT_EQ (skinChangeCount(), skins);
    EXPECT_EQ (nimbra::text::languageChangeCount(), languages);
    EXPECT_EQ (UiSettings::shared()->recordFormat(), 0);
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_EQ (diagnosticLogFile().getSize(), logSize);
}

TEST_F (SettingsMenu, AboutComesInFrontWithTheKeyboardFocus)
{
    open (Instance::plugin);
    auto* about = editor->getAboutOverlay();
    ASSERT_NE (about, nullptr);
    ASSERT_FALSE (about->isVisible());

    choose (3);
    EXPECT_TRUE (about->isVisible());
    auto& canvas = editor->getCanvas();
    // JUCE paints children in order, so the last child is the one in front.
    EXPECT_EQ (canvas.getChildComponent (canvas.getNumChildComponents() - 1), about);
    // The argument true also accepts focus held by a child of the overlay.
    EXPECT_TRUE (about->hasKeyboardFocus (true));
}

TEST_F (SettingsMenu, TheHeaderBarsSettingsButtonOpensTheMenuAtIt)
{
    open (Instance::plugin);
    auto& button = editor->getHeaderBar()->settingsButton;

    ASSERT_TRUE (menu_walk::focusWindow (*editor));
    // triggerClick only posts the click, so the menu appears once the message loop runs, which the
    // wait below provides.
    button.triggerClick();
    const auto bounds = menu_walk::waitForMenuBounds();
    EXPECT_TRUE (menu_walk::isAtAnchor (bounds, button.getScreenBounds()))
        << bounds.toString() << " at " << button.getScreenBounds().toString();
    EXPECT_TRUE (menu_walk::dismissMenus());
}

TEST_F (SettingsMenu, TheMenuShowsAtItsAnchorOrWithoutOne)
{
    open (Instance::plugin);
    auto* anchor = editor->findControl ("main.output");
    ASSERT_NE (anchor, nullptr);

    ASSERT_TRUE (menu_walk::focusWindow (*editor));
    editor->showSettingsMenu (anchor);
    const auto bounds = menu_walk::waitForMenuBounds();
    EXPECT_TRUE (menu_walk::isAtAnchor (bounds, anchor->getScreenBounds()))
        << bounds.toString() << " at " << anchor->getScreenBounds().toString();
    // An assertion, because a first menu still on screen could be taken for the second one below.
    ASSERT_TRUE (menu_walk::dismissMenus());

    editor->showSettingsMenu (nullptr);
    EXPECT_FALSE (menu_walk::waitForMenuBounds().isEmpty());
    EXPECT_TRUE (menu_walk::dismissMenus());
}

TEST_F (SettingsMenu, AMenuLeftOpenWhileTheEditorClosesDoesNothingWhenAnswered)
{
    open (Instance::plugin);
    ASSERT_TRUE (menu_walk::focusWindow (*editor));
    editor->showSettingsMenu (editor.get());
    ASSERT_FALSE (menu_walk::waitForMenuBounds().isEmpty());
    const auto logSize = diagnosticLogFile().getSize();

    // The popup stays on screen after its editor is gone, so the press below answers a menu whose
    // editor no longer exists.
    window.reset();
    editor.reset();
    EXPECT_TRUE (menu_walk::pressShownItem ("Open Diagnostics Log"));
    EXPECT_TRUE (ui_test::runMessageLoopUntil ([] { return menu_walk::shownMenu() == nullptr; }));
    // The menu's result may arrive after the menu has vanished; without this extra time the checks
    // could pass before the handler had run.
    ui_test::runMessageLoop (50);

    EXPECT_EQ (diagnosticLogFile().getSize(), logSize);
    EXPECT_TRUE (opened.isEmpty());
}
