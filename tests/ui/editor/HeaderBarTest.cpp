// The header bar in the real editor: its row cut from both ends, the navigation, the modified star,
// compare and copy, undo and redo, bypass, the favourite heart, the lamps and the two callbacks the
// editor installs, all driven through the window's peer and followed by ticks.

#include "HeaderFixture.h"

#include "core/LevelBlock.h"
#include "ui/look/StyleProperties.h"

#include <cmath>
#include <limits>

using namespace solvantrix;
using header_test::HeaderFixture;

namespace
{
// Drives the header with mouse clicks and with direct changes to the preset manager, parameters
// and levels, then reads the outcome from its children, the processor and the stored settings.
// Where a text, colour or enabled state must follow a change, the tests call tickAll(), which
// ticks the editor and then the header, before they look. Index stepping and the peak-to-level
// mapping are plain functions, so their tests need no window. Piece and pieces() give the layout
// test a named list of bounds that it can compare row by row.
struct Piece
{
    const char* name;
    juce::Rectangle<int> bounds;
};

// Lists the seventeen children in a fixed sequence. The layout test matches this list with its own
// by index and takes the names for its failure messages from there, so a child added here needs
// its entry at the same place in that list.
std::vector<Piece> pieces (HeaderBar& h)
{
    return { { "presetPanel", h.presetPanelButton.getBounds() },
             { "logo", h.logo.getBounds() },
             { "bypass", h.bypassButton.getBounds() },
             { "guide", h.guideButton.getBounds() },
             { "settings", h.settingsButton.getBounds() },
             { "outputLed", h.outputLed.getBounds() },
             { "inputLed", h.inputLed.getBounds() },
             { "redo", h.redoButton.getBounds() },
             { "undo", h.undoButton.getBounds() },
             { "init", h.initButton.getBounds() },
             { "copy", h.copyButton.getBounds() },
             { "compare", h.compareButton.getBounds() },
             { "previous", h.previousButton.getBounds() },
             { "save", h.saveButton.getBounds() },
             { "next", h.nextButton.getBounds() },
             { "favourite", h.favouriteButton.getBounds() },
             { "box", h.presetBox.getBounds() } };
}
} // namespace

// The panel button, logo and previous button keep their x, the other pieces keep their distance
// from the right edge, and the box takes what is left: from 370 to 808, 4 short of the heart at
// 812, which makes 438.
TEST_F (HeaderFixture, TheRowIsCutFromBothEndsAndANarrowHeaderSqueezesOnlyTheBox)
{
    auto& h = header();
    EXPECT_EQ (h.getBounds(), juce::Rectangle<int> (24, 16, 1392, 60));
    EXPECT_EQ (h.getParentComponent(), &editor->getCanvas());

    // Bounds are local to the header. Reading from the right edge, bypass ends at 1344 + 36 =
    // 1380, 12 short of the width of 1392, and guide ends 8 before bypass starts.
    const std::vector<Piece> expected{
        { "presetPanel", { 12, 12, 36, 36 } }, { "logo", { 62, 6, 252, 48 } },
        { "bypass", { 1344, 12, 36, 36 } },    { "guide", { 1300, 12, 36, 36 } },
        { "settings", { 1256, 12, 36, 36 } },  { "outputLed", { 1194, 12, 46, 36 } },
        { "inputLed", { 1158, 12, 36, 36 } },  { "redo", { 1110, 12, 36, 36 } },
        { "undo", { 1066, 12, 36, 36 } },      { "init", { 1022, 12, 36, 36 } },
        { "copy", { 962, 14, 52, 32 } },       { "compare", { 924, 14, 34, 32 } },
        { "previous", { 330, 12, 40, 36 } },   { "save", { 879, 15, 30, 30 } },
        { "next", { 838, 12, 36, 36 } },       { "favourite", { 812, 18, 22, 24 } },
        { "box", { 370, 12, 438, 36 } },
    };
    const auto wide = pieces (h);
    // A fatal check, because the loops below index both lists up to expected.size() and would read
    // past the end of a shorter one.
    ASSERT_EQ (wide.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (wide[i].bounds, expected[i].bounds) << expected[i].name;

    // 200 narrower: the right-hand pieces move left by 200 and the box alone loses width.
    h.setSize (1192, 60);
    // setSize() lays the children out synchronously, so the new bounds can be read without a tick.
    const auto narrow = pieces (h);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto name = juce::String (expected[i].name);
        // The box needs its own branch, as it keeps x 370 and only its width changes: 438 - 200 =
        // 238. The strict comparison then leaves previous (330) in place and moves everything from
        // the heart (812) onwards.
        if (name == "box")
            EXPECT_EQ (narrow[i].bounds, juce::Rectangle<int> (370, 12, 238, 36));
        else if (expected[i].bounds.getX() > 370)
            EXPECT_EQ (narrow[i].bounds, expected[i].bounds.translated (-200, 0)) << name;
        else
            EXPECT_EQ (narrow[i].bounds, expected[i].bounds) << name;
    }

    // Too narrow for the box: it shrinks to nothing before anything else loses width.
    h.setSize (954, 60);
    // 954 is 1392 - 438, the exact width at which the box has nothing left while its neighbours
    // are still whole.
    EXPECT_EQ (h.presetBox.getWidth(), 0);
    EXPECT_EQ (h.nextButton.getWidth(), 36);
    EXPECT_EQ (h.previousButton.getWidth(), 40);
    h.setSize (900, 60);
    EXPECT_EQ (h.presetBox.getWidth(), 0);
    // Another 54 pixels are missing at 900, and with the box already at zero the heart has to give
    // up some of its 22.
    EXPECT_LT (h.favouriteButton.getWidth(), 22);
}

TEST_F (HeaderFixture, TheChildrenAreMadeInTheirOrderWithTheirTooltipsAndNames)
{
    auto& h = header();
    // The index of a JUCE child is also its z-order, back to front, so this list fixes what is
    // drawn over what as well as the order of creation.
    const std::vector<juce::Component*> order{
        &h.presetPanelButton, &h.logo,       &h.previousButton, &h.nextButton,     &h.favouriteButton, &h.saveButton,
        &h.initButton,        &h.undoButton, &h.redoButton,     &h.settingsButton, &h.guideButton,     &h.bypassButton,
        &h.presetBox,         &h.inputLed,   &h.outputLed,      &h.compareButton,  &h.copyButton
    };
    // Equal counts rule out an extra child that the loop would not visit, and keep
    // getChildComponent() within range.
    ASSERT_EQ (h.getNumChildComponents(), (int)order.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ (h.getChildComponent ((int)i), order[i]) << i;
        EXPECT_TRUE (order[i]->isVisible()) << i;
    }

    EXPECT_EQ (h.bypassButton.getName(), "Bypass: silence the instrument");
    EXPECT_EQ (h.guideButton.getIcon(), IconButton::userGuide);
    EXPECT_EQ (h.presetPanelButton.getIcon(), IconButton::presetPanel);
    // Both flags start as true, so the false expected below can only have been written by the
    // logo.
    bool clicks = true, childClicks = true;
    h.logo.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_EQ (h.logo.getTitle(), "SOLVANTRIX");
    EXPECT_EQ (h.presetBox.getTitle(), "Preset");
    EXPECT_TRUE (style::isSet (h.presetBox, style::flat));
    EXPECT_EQ (accentFor (&h.presetBox, {}), currentPalette.accent);
    EXPECT_EQ (h.inputLed.getTooltip(), "Audio input activity");
    EXPECT_EQ (h.inputLed.colour, currentPalette.accent3);
    EXPECT_EQ (h.outputLed.colour, currentPalette.accent4);
    EXPECT_EQ (h.copyButton.getButtonText(), "A > B");
}

// Stepping wraps at both ends: of 10 entries, 9 goes on to 0 and 0 goes back to 9. Index -1 is
// treated like 0, so next gives 1 where plain adding would give 0. A single entry leads to itself,
// and an empty list gives -1, meaning there is nothing to load.
TEST (HeaderNavigation, NextAndPreviousStepRoundTheList)
{
    struct Case
    {
        int current, count, next, previous;
    };
    // Init (0) and a generated sound (-1) both go to entry 1 and to the last entry.
    for (const auto& c : { Case{ 0, 10, 1, 9 }, Case{ -1, 10, 1, 9 }, Case{ 9, 10, 0, 8 }, Case{ 4, 10, 5, 3 },
                           Case{ 0, 1, 0, 0 }, Case{ 0, 0, -1, -1 } })
    {
        EXPECT_EQ (HeaderBar::nextIndex (c.current, c.count), c.next) << c.current << " of " << c.count;
        EXPECT_EQ (HeaderBar::previousIndex (c.current, c.count), c.previous) << c.current << " of " << c.count;
    }
}

// Runs the same stepping through real clicks. Each block first loads a known preset, except the
// step from the last entry, which relies on the previous click having ended there.
TEST_F (HeaderFixture, TheArrowsLoadTheNeighboursOfInit)
{
    presets().loadPreset (0);
    clickOn (header().nextButton);
    EXPECT_EQ (presets().getCurrentIndex(), 1);

    presets().loadPreset (0);
    clickOn (header().previousButton);
    EXPECT_EQ (presets().getCurrentIndex(), presets().getNumEntries() - 1);

    // From the last entry, next goes round to Init.
    clickOn (header().nextButton);
    EXPECT_EQ (presets().getCurrentIndex(), 0);

    presets().loadPreset (17);
    clickOn (header().initButton);
    EXPECT_EQ (presets().getCurrentIndex(), 0);

    presets().loadPreset (1);
    clickOn (header().previousButton);
    EXPECT_EQ (presets().getCurrentIndex(), 0);
}

// The level is (dB + 60) / 48, held within 0 to 1. A peak of 0.0316 is about -30 dB, giving 30 /
// 48 = 0.625, and 0.1 is -20 dB, giving 40 / 48. Zero has no finite decibel value and NaN fails
// comparisons, so both are pinned to 0 here.
TEST (HeaderLamps, PeaksMapFromMinusSixtyToMinusTwelveDecibels)
{
    struct Case
    {
        float peak, level;
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& c :
         { Case{ 1.0e-3f, 0.0f }, Case{ 0.0316f, 0.625f }, Case{ 0.2512f, 1.0f }, Case{ 0.1f, 40.0f / 48.0f },
           Case{ 1.0f, 1.0f }, Case{ 0.0f, 0.0f }, Case{ 1.0e-6f, 0.0f }, Case{ nan, 0.0f } })
        EXPECT_NEAR (ledLevelFromPeak (c.peak), c.level, 0.001f) << c.peak;
}

// The star has to come from the modified state and not from the name, so the test goes both ways:
// a parameter edit adds it, and loading the same preset again takes it off.
TEST_F (HeaderFixture, TheBoxShowsTheNameWithAStarWhileModified)
{
    auto& h = header();
    presets().loadPreset (3);
    tickAll();
    const auto name = presets().getEntry (3).name;
    EXPECT_EQ (h.presetBox.getButtonText(), name);
    EXPECT_EQ (h.presetBox.getTooltip(), "Browse presets");

    // The value is normalised, 0 to 1, as JUCE hosts pass it, and not a frequency.
    processor->getParameterTree().getParameter ("syn.flt.cutoff")->setValueNotifyingHost (0.2f);
    tickAll();
    EXPECT_EQ (h.presetBox.getButtonText(), name + "  *");
    EXPECT_EQ (h.presetBox.getTooltip(), "Preset modified - click to browse or save");

    presets().loadPreset (3);
    tickAll();
    EXPECT_EQ (h.presetBox.getButtonText(), name);
}

TEST_F (HeaderFixture, CompareWithAnEmptyBSideCopiesAAndChangesNothingAudible)
{
    auto& h = header();
    presets().loadPreset (5);
    processor->getParameterTree().getParameter ("syn.flt.cutoff")->setValueNotifyingHost (0.3f);
    const auto before = presets().captureSynthValues();

    clickOn (h.compareButton);
    tickAll();
    EXPECT_EQ (presets().getCompareSide(), 1);
    EXPECT_EQ (h.compareButton.getButtonText(), "B");
    EXPECT_EQ (h.copyButton.getButtonText(), "B > A");
    EXPECT_NEAR (value ("syn.flt.cutoff"), 0.3f, 1.0e-6f);
    EXPECT_EQ (presets().captureSynthValues().size(), before.size());

    // Edited on B, then copied: A becomes this sound, without an undo step and without a sound change.
    processor->getParameterTree().getParameter ("syn.flt.cutoff")->setValueNotifyingHost (0.7f);
    ui_test::runMessageLoop (300); // the tree records the edit on its own timer
    // Cleared only after the wait above. If it were cleared earlier, the edit would reach the
    // history later and canUndo() would report that edit instead of the copy.
    processor->getUndoManager().clearUndoHistory();
    clickOn (h.copyButton);
    // Gives the tree's timer time to run again, so that a step caused by the copy would be in the
    // history before it is checked.
    ui_test::runMessageLoop (300);
    EXPECT_FALSE (processor->getUndoManager().canUndo());
    EXPECT_NEAR (value ("syn.flt.cutoff"), 0.7f, 1.0e-6f);

    clickOn (h.compareButton);
    tickAll();
    EXPECT_EQ (h.compareButton.getButtonText(), "A");
    EXPECT_EQ (h.copyButton.getButtonText(), "A > B");
    // A held 0.3 before the copy, so reading 0.7 here proves that the copy reached A and that the
    // switch did not bring the old sound back.
    EXPECT_NEAR (value ("syn.flt.cutoff"), 0.7f, 1.0e-6f);
}

TEST_F (HeaderFixture, UndoAndRedoAreEnabledOnlyWhenPossible)
{
    auto& h = header();
    auto& undo = processor->getUndoManager();
    // Starts from an empty history, so the enabled states below depend on this test's own steps
    // alone.
    undo.clearUndoHistory();
    tickAll();
    EXPECT_FALSE (h.undoButton.isEnabled());
    EXPECT_FALSE (h.redoButton.isEnabled());

    const auto cutoffBefore = value ("syn.flt.cutoff");
    presets().loadPreset (7); // one undo step
    const auto cutoffLoaded = value ("syn.flt.cutoff");
    // The cutoff is the witness for undo and redo. If preset 7 had the same value, the later
    // comparisons would pass without anything having been undone.
    ASSERT_NE (cutoffBefore, cutoffLoaded);
    // The tick has to come before the click, since a disabled JUCE button ignores the mouse and
    // the undo button is still disabled from the check above.
    tickAll();
    EXPECT_TRUE (h.undoButton.isEnabled());
    EXPECT_FALSE (h.redoButton.isEnabled());

    clickOn (h.undoButton);
    tickAll();
    EXPECT_FLOAT_EQ (value ("syn.flt.cutoff"), cutoffBefore);
    // Undo is disabled again after a single click, so loading the preset made one step and not one
    // for each parameter.
    EXPECT_FALSE (h.undoButton.isEnabled());
    EXPECT_TRUE (h.redoButton.isEnabled());

    clickOn (h.redoButton);
    tickAll();
    EXPECT_FLOAT_EQ (value ("syn.flt.cutoff"), cutoffLoaded);
    EXPECT_FALSE (h.redoButton.isEnabled());
}

// Checks the whole round trip: the click sets the parameter, ticks bring colour and tooltip into
// line, and an undo made outside the header must bring the old look back.
TEST_F (HeaderFixture, BypassIsOneUndoableChangeAndTurnsTheIconRed)
{
    auto& h = header();
    processor->getUndoManager().clearUndoHistory();
    EXPECT_TRUE (h.bypassButton.isActive());
    EXPECT_EQ (h.bypassButton.activeColour, currentPalette.accent4);

    clickOn (h.bypassButton);
    tickAll();
    EXPECT_EQ (value ("main.bypass"), 1.0f);
    EXPECT_EQ (h.bypassButton.activeColour, currentPalette.alert);
    EXPECT_EQ (h.bypassButton.getTooltip(), "Bypass is on: nothing is heard. Click to turn the sound back on.");

    // The icon is drawn in the alert colour.
    EXPECT_GT (ui_test::countNear (ui_test::snapshot (h.bypassButton), currentPalette.alert, 8), 4);

    // The parameter tree records the change on its own timer.
    auto& undo = processor->getUndoManager();
    // Undoing before the change is recorded would find an empty history and leave bypass on, so
    // the test waits for the step and stops if it never comes.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return undo.canUndo(); }));
    undo.undo();
    tickAll();
    EXPECT_EQ (value ("main.bypass"), 0.0f);
    EXPECT_EQ (h.bypassButton.activeColour, currentPalette.accent4);
    EXPECT_EQ (h.bypassButton.getTooltip(), "Bypass: silence the instrument");
    EXPECT_EQ (ui_test::countNear (ui_test::snapshot (h.bypassButton), currentPalette.alert, 8), 0);
}

// Favourites are looked up by preset name in the shared settings, while the heart shows the state
// of the current preset. Moving from preset 2 to 3 must therefore clear the heart although 2 stays
// a favourite.
TEST_F (HeaderFixture, TheHeartFollowsTheFavourites)
{
    auto& h = header();
    presets().loadPreset (2);
    tickAll();
    EXPECT_FALSE (h.favouriteButton.isActive());

    clickOn (h.favouriteButton);
    tickAll();
    EXPECT_TRUE (UiSettings::shared()->isFavourite (presets().getEntry (2).name));
    EXPECT_TRUE (h.favouriteButton.isActive());

    presets().loadPreset (3);
    tickAll();
    EXPECT_FALSE (h.favouriteButton.isActive());
}

TEST_F (HeaderFixture, TheLampsShowThePeaksAndRepaintOnlyOnAVisibleChange)
{
    auto& h = header();
    auto& levels = processor->getLevels();
    // The two channels differ on purpose: 0.01 is -40 dB and would give 20 / 48 = 0.417, so the
    // 0.625 expected below shows that the louder channel decides.
    levels.inputPeak[0].store (0.01f);
    levels.inputPeak[1].store (0.0316f);
    levels.outputPeak[0].store (0.2512f);
    tickAll();
    EXPECT_NEAR (h.inputLed.getLevel(), 0.625f, 0.001f);
    EXPECT_NEAR (h.outputLed.getLevel(), 1.0f, 0.001f);
    EXPECT_FLOAT_EQ (levels.inputPeak[1].load(), 0.0316f); // read, not reset

    // A non-finite reading on one channel counts as silence there; the other still shows.
    levels.outputPeak[0].store (std::numeric_limits<float>::quiet_NaN());
    levels.outputPeak[1].store (0.0316f);
    tickAll();
    EXPECT_NEAR (h.outputLed.getLevel(), 0.625f, 0.001f);
    // The bad value now sits on the other channel, so the result cannot depend on which one is
    // read first. Infinity must not light the lamp fully either.
    levels.outputPeak[0].store (0.0316f);
    levels.outputPeak[1].store (std::numeric_limits<float>::infinity());
    tickAll();
    EXPECT_NEAR (h.outputLed.getLevel(), 0.625f, 0.001f);

    // Lamp and glow: alpha 0.18 + 0.82 x level over black at the lamp's centre.
    const auto lamp = ui_test::snapshotOver (h.inputLed, juce::Colours::black);
    const auto centre = ui_test::pixel (lamp, 6, h.inputLed.getHeight() / 2);
    // Built in painting order, the glow over black and then the lamp over that. At level 0.625 the
    // glow's alpha is 0.21875 x 255, rounded to 56, and the lamp's is 0.6925 x 255, rounded to
    // 177.
    const auto expected = ui_test::composed (
        h.inputLed.colour.withAlpha ((juce::uint8)juce::roundToInt ((0.18f + 0.82f * 0.625f) * 255.0f)),
        ui_test::composed (h.inputLed.colour.withAlpha ((juce::uint8)juce::roundToInt (0.625f * 0.35f * 255.0f)),
                           juce::Colours::black));
    EXPECT_TRUE (ui_test::near (centre, expected, 3)) << centre.toString() << " " << expected.toString();

    ui_test::RepaintCounter counter (h.inputLed);
    // One per cent more is about 0.086 dB, or 0.0018 of level, so the lamp keeps its old level and
    // does not repaint.
    levels.inputPeak[1].store (0.0316f * 1.01f); // well under 0.01 of level
    tickAll();
    EXPECT_EQ (counter.count(), 0);
    // 0.05 is about -26 dB, which gives 0.708. That is 0.083 above the level shown, enough for
    // exactly one repaint.
    levels.inputPeak[1].store (0.05f);
    tickAll();
    EXPECT_EQ (counter.count(), 1);
}

TEST_F (HeaderFixture, ThePanelButtonMovesTheSoundPageAndStoresTheState)
{
    // Looks the first section up again on each call, because its bounds change with every click on
    // the panel button.
    const auto oscillatorsX = [this] { return editor->getCanvas().sections.front().bounds.getX(); };
    ASSERT_EQ (editor->getCanvas().sections.front().title, "Oscillators");
    EXPECT_EQ (oscillatorsX(), 266);

    clickOn (header().presetPanelButton);
    // With the panel closed the page starts 242 further left, at 24. The open state is then
    // checked in the editor, in the stored settings and in the browser's visibility, which have to
    // agree.
    EXPECT_EQ (oscillatorsX(), 24);
    EXPECT_FALSE (editor->isPresetPanelOpen());
    EXPECT_FALSE (UiSettings::shared()->presetPanelOpen());
    EXPECT_FALSE (editor->getPresetBrowser()->isVisible());

    clickOn (header().presetPanelButton);
    EXPECT_EQ (oscillatorsX(), 266);
    EXPECT_TRUE (UiSettings::shared()->presetPanelOpen());
}

TEST_F (HeaderFixture, TheGuideButtonShowsTheManualAndSettingsDoesNothingYet)
{
    auto* help = editor->getHelpOverlay();
    ASSERT_NE (help, nullptr);
    EXPECT_FALSE (help->isVisible());

    clickOn (header().settingsButton); // no menu yet: nothing happens
    EXPECT_FALSE (help->isVisible());

    clickOn (header().guideButton);
    EXPECT_TRUE (help->isVisible());
    // Passing true also accepts focus on a child of the overlay.
    EXPECT_TRUE (help->hasKeyboardFocus (true));
    EXPECT_EQ (help->getTitle(), nimbra::text::userGuideText().upToFirstOccurrenceOf ("\n", false, false).trimEnd());
}

TEST_F (HeaderFixture, ThePillLiesBehindThePresetGroupOnly)
{
    auto& h = header();
    const auto image = ui_test::snapshotOver (h, juce::Colours::black);
    // The fill is composed over the same black that backs the snapshot, so the comparison holds
    // for a translucent colour too.
    const auto fill = ui_test::composed (currentPalette.boxFill, juce::Colours::black);

    // Inside the pill, in the box's empty right end; outside it, left of previous and under the LEDs.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 800, 45), fill, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 600, 46), fill, 2));
    // x 320 lies in the gap between the logo, which ends at 314, and previous at 330. x 916 lies
    // between save, which ends at 909, and compare at 924. y 4 is above the row, which starts at
    // 12.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 320, 30), juce::Colours::black, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 916, 30), juce::Colours::black, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 600, 4), juce::Colours::black, 2));
}

TEST_F (HeaderFixture, ATickWithNothingChangedRepaintsNothing)
{
    auto& h = header();
    presets().loadPreset (9);
    processor->getLevels().outputPeak[0].store (0.1f);
    // Brings the header up to date with the new preset and peak first, so the ticks counted below
    // have nothing left to show.
    tickAll();

    std::vector<std::unique_ptr<ui_test::RepaintCounter>> counters;
    // The header's counter comes first, so index i in a failure message means child i - 1.
    counters.push_back (std::make_unique<ui_test::RepaintCounter> (h));
    for (auto* child : h.getChildren())
        counters.push_back (std::make_unique<ui_test::RepaintCounter> (*child));
    for (auto& c : counters)
        c->reset(); // installing a counter on a child repaints its parent

    // Only the header is ticked here, which keeps the editor's own work out of the counts.
    h.tick();
    h.tick();
    for (size_t i = 0; i < counters.size(); ++i)
        EXPECT_EQ (counters[i]->count(), 0) << i;

    // One change repaints what shows it.
    processor->getLevels().outputPeak[0].store (0.3f);
    // The level rises from 0.833 (-20 dB) to 1, since 0.3 is about -10.5 dB and lies above the -12
    // dB at which the scale ends.
    h.tick();
    int total = 0;
    for (const auto& c : counters)
        total += c->count();
    // Only a lower bound, since a child's repaint may also be counted on its parent.
    EXPECT_GE (total, 1);
}
