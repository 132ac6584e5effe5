// Every gesture on a bound control becomes one undo step with the parameter's name, driven the way X
// events arrive: mouse events and keys through the window's peer, the knob menu shown for real.

#include "ControlTestRig.h"
#include "ui/look/Knob.h"
#include "ui/look/ModeSwitch.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/Skins.h"
#include "ui/look/ToggleControl.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::ControlTestRig;

namespace
{
// The expected numbers below rest on this parameter's range, which spans 100 and ends at 100, and
// on its default of 30.
const juce::String drive ("syn.fx.drive.amount");

class ControlGestures : public ::testing::Test
{
protected:
    ControlTestRig rig;

    // Builds the control on the first call and returns the same one afterwards. The mouse tests
    // reach it through knobCentre() once the window is shown, and tests that bring their own
    // control never create it.
    RotaryControl& rotary()
    {
        if (control == nullptr)
            control = &rig.add (new RotaryControl (rig.tree(), drive, "Amount", currentPalette.accent3, "tip", false),
                                { 20, 20, 60, 80 });
        return *control;
    }

    // The knob is a part of the rotary control, so its centre is converted to the window
    // coordinates that the mouse events use.
    juce::Point<float> knobCentre()
    {
        return rig.at (rotary().getKnob(), rotary().getKnob().getLocalBounds().getCentre());
    }

    RotaryControl* control = nullptr;
};

// A knob bound the way the factories bind it.
struct BoundKnob : juce::Component
{
    // The id has to name an existing parameter, because the pointer that getParameter() returns is
    // dereferenced without a check.
    BoundKnob (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
        : knob (tree.getParameter (id), tree.undoManager), attachment (*tree.getParameter (id), knob, tree.undoManager)
    {
        addAndMakeVisible (knob);
    }

    void resized() override { knob.setBounds (getLocalBounds()); }

    // The order of these two members matters: the attachment is built on a finished knob and
    // destroyed before it, so it never refers to a dead slider.
    Knob knob;
    juce::SliderParameterAttachment attachment;
};
} // namespace

TEST_F (ControlGestures, DragUpIsOneNamedStepThatUndoes)
{
    auto& window = rig.show();
    const auto start = knobCentre();
    window.mouseMove (start);
    window.mouseDown (start);
    // Eleven moves of 5 pixels, upwards because y grows downwards. They have to end up in one undo
    // step, not eleven.
    for (int dy = 5; dy <= 55; dy += 5)
        window.mouseDrag (start - juce::Point<float> (0.0f, (float)dy));
    // Released where the last move ended, so the release itself adds no distance.
    window.mouseUp (start - juce::Point<float> (0.0f, 55.0f));

    // 55 of 220 pixels: a quarter of the range.
    EXPECT_NEAR (rig.value (drive), 55.0f, 0.05f);
    // The start value 30 plus a quarter of 100 gives 55; that this equals the pixel count is a
    // coincidence.
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));

    // A single undo goes all the way back to the start, not to a value passed during the drag.
    rig.undoManager().undo();
    EXPECT_NEAR (rig.value (drive), 30.0f, 0.001f);
}

TEST_F (ControlGestures, DoubleClickAndAltClickReturnToTheDefault)
{
    auto& window = rig.show();
    const auto p = knobCentre();

    rig.setValue (drive, 55.0f);
    // Two presses on the same spot with no message loop run between them count as a double click.
    // The first of them must leave no step of its own, as the list below holds one entry.
    window.mouseMove (p);
    window.mouseDown (p);
    window.mouseUp (p);
    window.mouseDown (p);
    window.mouseUp (p);
    EXPECT_NEAR (rig.value (drive), 30.0f, 0.001f);
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));

    // Setting a value through the rig leaves the undo history empty, so the next list shows the
    // Alt-click alone.
    rig.setValue (drive, 55.0f);
    // The modifiers say which button is down as well, so the left button has to be named along
    // with Alt.
    window.mouseDown (p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    window.mouseUp (p);
    EXPECT_NEAR (rig.value (drive), 30.0f, 0.001f);
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));
}

TEST_F (ControlGestures, WheelStepRisesAsOneStep)
{
    auto& window = rig.show();
    window.mouseMove (knobCentre());
    window.wheel (knobCentre(), 0.25f);
    // Just the direction is checked here, not the size of a wheel step.
    EXPECT_GT (rig.value (drive), 30.0f);
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));
}

TEST_F (ControlGestures, RightClickOpensTheMenuOnlyAndResetIsOneStep)
{
    auto& window = rig.show();
    rig.setValue (drive, 80.0f);
    window.mouseMove (knobCentre());
    window.mouseDown (knobCentre(), juce::ModifierKeys::rightButtonModifier);
    // A left drag of 40 pixels would change the value; with the right button it has to stay at
    // exactly 80.
    window.mouseDrag (knobCentre() - juce::Point<float> (0.0f, 40.0f), juce::ModifierKeys::rightButtonModifier);
    window.mouseUp (knobCentre() - juce::Point<float> (0.0f, 40.0f));

    // The menu opens through the message loop, so the test waits for it, and stops if none comes
    // because the pointer is used below.
    auto* menu = rig.waitForMenu();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (rig.value (drive), 80.0f);
    EXPECT_TRUE (rig.undoSteps().isEmpty());

    // The real window is drawn by our look-and-feel.
    const auto image = ui_test::snapshotOver (*menu, juce::Colours::transparentBlack);
    // The snapshot starts from transparent black, so a corner that the menu left unpainted could
    // not pass for the panel colour.
    EXPECT_EQ (ui_test::pixel (image, 1, 1), currentPalette.panel);

    // Down highlights the first entry and Return chooses it, so this relies on the reset being at
    // the top of the menu.
    window.key (juce::KeyPress (juce::KeyPress::downKey));
    window.key (juce::KeyPress (juce::KeyPress::returnKey));
    // The chosen entry is handled after the menu has closed, again through the message loop, so
    // the value is awaited instead of read at once.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return std::abs (rig.value (drive) - 30.0f) < 1.0e-3f; }));
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));
}

TEST_F (ControlGestures, KnobKeysStepByAFiftiethOrAFiveHundredthAndHomeResets)
{
    auto& bound = rig.add (new BoundKnob (rig.tree(), drive), { 100, 100, 48, 48 });
    auto& window = rig.show();
    // A component can take the keyboard focus once it is on screen, so the window has to be shown
    // first.
    bound.knob.grabKeyboardFocus();
    ASSERT_TRUE (bound.knob.hasKeyboardFocus (false));

    struct Case
    {
        float from;
        juce::KeyPress key;
        float to;
    };

    // A fiftieth of 100 is 2 and a five-hundredth, with Shift, is 0.2: from 50 to 52 or 50.2. From
    // 99 a full step would reach 101 and is held at 100. The last three keys go to the default
    // from wherever the knob stands.
    const Case cases[] = {
        { 50.0f, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0), 49.8f },
        { 50.0f, juce::KeyPress (juce::KeyPress::rightKey), 52.0f },
        { 50.0f, juce::KeyPress (juce::KeyPress::downKey), 48.0f },
        { 50.0f, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), 50.2f },
        { 99.0f, juce::KeyPress (juce::KeyPress::upKey), 100.0f },
        { 80.0f, juce::KeyPress (juce::KeyPress::homeKey), 30.0f },
        { 80.0f, juce::KeyPress (juce::KeyPress::deleteKey), 30.0f },
        { 80.0f, juce::KeyPress (juce::KeyPress::backspaceKey), 30.0f },
    };

    for (const auto& c : cases)
    {
        rig.setValue (drive, c.from);
        // The result tells whether the key was consumed, which matters as much as the value: an
        // unused key would travel on to other components.
        EXPECT_TRUE (window.key (c.key));
        EXPECT_NEAR (rig.value (drive), c.to, 1.0e-3f) << c.key.getTextDescription();
        EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount")) << c.key.getTextDescription();
    }

    rig.setValue (drive, 50.0f);
    // Keys without a meaning for the knob are declined, so they stay available to others.
    EXPECT_FALSE (bound.knob.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (rig.value (drive), 50.0f);
}

TEST_F (ControlGestures, AnIntervalLargerThanTheStepWins)
{
    auto& bound = rig.add (new BoundKnob (rig.tree(), "syn.uni.voices"), { 100, 100, 48, 48 });
    auto& window = rig.show();
    bound.knob.grabKeyboardFocus();
    // This parameter moves in whole numbers. A fraction of its range smaller than 1 could be
    // rounded back to the old value, so both keys have to move by a full interval, and Shift makes
    // the step no finer.
    rig.setValue ("syn.uni.voices", 1.0f);

    window.key (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (rig.value ("syn.uni.voices"), 2.0f);
    window.key (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (rig.value ("syn.uni.voices"), 3.0f);
}

TEST_F (ControlGestures, ModeSwitchesShareTheirParameterLikeRadioButtons)
{
    // Set before the switches are built, since they take their first state from the parameter.
    rig.setValue ("syn.perf.mode", 2.0f);
    auto& two =
        rig.add (new ModeSwitch (rig.tree(), "syn.perf.mode", 2, currentPalette.accent, "tip"), { 20, 20, 60, 22 });
    auto& one =
        rig.add (new ModeSwitch (rig.tree(), "syn.perf.mode", 1, currentPalette.accent, "tip"), { 20, 60, 60, 22 });
    auto& window = rig.show();
    EXPECT_TRUE (two.getToggleState());
    EXPECT_FALSE (one.getToggleState());
    EXPECT_EQ (two.getButtonText(), "ON");
    EXPECT_EQ (two.getTitle(), "Play Mode");

    // Clicking the lit switch turns it off by writing 0, a value that belongs to neither switch;
    // clicking it again writes its own 2.
    window.click (rig.at (two, { 30, 11 }));
    EXPECT_EQ (rig.value ("syn.perf.mode"), 0.0f);
    EXPECT_FALSE (two.getToggleState());
    rig.flushUndo(); // the tree records on its timer, which would run between two clicks of a player
    window.click (rig.at (two, { 30, 11 }));
    EXPECT_EQ (rig.value ("syn.perf.mode"), 2.0f);
    EXPECT_TRUE (two.getToggleState());
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ({ "Play Mode", "Play Mode" }));

    // Clears the two steps above so that the next list holds the following click alone.
    rig.undoManager().clearUndoHistory();
    // Going from one switch to the other writes 1 straight over 2, which is one step with no stop
    // at 0 in between.
    window.click (rig.at (one, { 30, 11 }));
    EXPECT_EQ (rig.value ("syn.perf.mode"), 1.0f);
    EXPECT_TRUE (one.getToggleState());
    two.syncFromParameter();
    EXPECT_FALSE (two.getToggleState());
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Play Mode"));

    // It follows changes made elsewhere only when synced.
    rig.setValue ("syn.perf.mode", 2.0f);
    EXPECT_FALSE (two.getToggleState());
    two.syncFromParameter();
    EXPECT_TRUE (two.getToggleState());
}

TEST_F (ControlGestures, ToggleClickIsOneStepNamedAfterItsCaption)
{
    auto& toggle = rig.add (new ToggleControl (rig.tree(), "syn.fx.drive.on", "Drive", currentPalette.accent, "tip"),
                            { 20, 20, 90, 24 });
    auto& window = rig.show();
    ASSERT_FALSE (toggle.getToggleState());

    window.click (rig.at (toggle, { 45, 12 }));
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (rig.value ("syn.fx.drive.on"), 1.0f);
    // A toggle names its step after its caption, while the mode switches above use the parameter's
    // name.
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive"));

    rig.undoManager().undo();
    EXPECT_EQ (rig.value ("syn.fx.drive.on"), 0.0f);
    EXPECT_EQ (toggle.getTitle(), "Drive");
}

TEST_F (ControlGestures, TwoQuickRightClicksNeverReset)
{
    auto& window = rig.show();
    rig.setValue (drive, 80.0f);
    const auto p = knobCentre();
    window.mouseMove (p);
    // Two right presses on one spot could be taken for a double click, which would reset the value
    // from 80 to 30.
    for (int i = 0; i < 2; ++i)
    {
        window.mouseDown (p, juce::ModifierKeys::rightButtonModifier);
        window.mouseUp (p);
        ASSERT_NE (rig.waitForMenu(), nullptr);
        // The first menu has to be gone before the second round, or the next press might go to the
        // menu and the wait might find the old one.
        juce::PopupMenu::dismissAllActiveMenus();
        ui_test::runMessageLoop (20);
    }
    EXPECT_EQ (rig.value (drive), 80.0f);
    EXPECT_TRUE (rig.undoSteps().isEmpty());
}

TEST_F (ControlGestures, APressThatEndsOffTheToggleRenamesNoEarlierStep)
{
    auto& toggle = rig.add (new ToggleControl (rig.tree(), "syn.fx.drive.on", "Drive", currentPalette.accent, "tip"),
                            { 20, 20, 90, 24 });
    auto& window = rig.show();

    // Puts one finished step into the history by hand, so there is an earlier name that the press
    // could spoil. The 0.8 is on the normalised 0..1 scale.
    rig.undoManager().beginNewTransaction ("Drive Amount");
    rig.parameter (drive).setValueNotifyingHost (0.8f);
    ASSERT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));

    // Pressed, dragged away and released outside: no click, so no step, and the last one keeps its name.
    const auto p = rig.at (toggle, { 45, 12 });
    window.mouseMove (p);
    window.mouseDown (p);
    // The toggle is 24 pixels high, so 80 pixels below its middle is well outside it.
    window.mouseDrag (p + juce::Point<float> (0.0f, 80.0f));
    window.mouseUp (p + juce::Point<float> (0.0f, 80.0f));
    EXPECT_FALSE (toggle.getToggleState());
    // A toggle that named the current step on the press, before knowing whether a click follows,
    // would leave "Drive" here.
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount"));
}
