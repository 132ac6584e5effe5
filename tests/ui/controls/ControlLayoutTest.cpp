// Layout and drawing of the bound controls: the rotary control's text bands, the choice box's ids,
// the amount bar's fill, and values that are not finite.

#include "ControlTestRig.h"
#include "ui/look/AmountBar.h"
#include "ui/look/ChoiceControl.h"
#include "ui/look/Fonts.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

#include <gtest/gtest.h>

#include <limits>

using namespace solvantrix;
using ui_test::ControlTestRig;

namespace
{
// These tests build each control on a real parameter tree, give it a size or a value, and compare
// its bounds, its bound parameter or its drawn pixels with numbers worked out by hand. Changes run
// both ways: a choice made in the box is read back from the parameter, and a value set through the
// rig must show in the control. Drawings are taken as snapshots under the rig's look-and-feel and
// checked against a second snapshot, a picture drawn in the test, or single pixels. Expected
// colours come from the shared `currentPalette`, so tests that depend on particular shades apply
// skin 0 first.
const juce::String drive ("syn.fx.drive.amount");
const juce::String amount ("syn.mtx1.amount");

// GoogleTest builds a new fixture for each test, so each starts with its own processor and
// untouched parameters; that is why the drive knob can be expected at 30 without being set.
class ControlLayout : public ::testing::Test
{
protected:
    ControlTestRig rig;
};
} // namespace

TEST_F (ControlLayout, RotaryControlPicksItsTextBandAndKnobSize)
{
    struct Case
    {
        int w, h, maxKnob;
        int band;
        juce::Rectangle<int> knob;
        int textTop;
    };

    // The rows fit one rule: the knob's side is the least of width, height minus band and maximum,
    // but not below 0; knob and band are centred together, and the text starts 2 below the knob.
    // For 80 x 99 with a maximum of 56, the band is 30, the side is min (80, 69, 56) = 56, x is
    // (80 - 56) / 2 = 12, y is (99 - 86) / 2 = 6 after rounding down, and the text starts at 6 +
    // 56 + 2 = 64.
    const Case cases[] = {
        { 40, 60, 48, 24, { 2, 0, 36, 36 }, 38 },
        { 60, 80, 48, 30, { 6, 1, 48, 48 }, 51 },
        { 80, 100, 56, 36, { 12, 4, 56, 56 }, 62 },
        { 80, 100, 48, 30, { 16, 11, 48, 48 }, 61 }, // 36 only with a knob of 56 or more
        { 80, 99, 56, 30, { 12, 6, 56, 56 }, 64 },   // and a height of 100 or more
        { 60, 64, 48, 30, { 13, 0, 34, 34 }, 36 },   // 24 only below 64
        { 80, 63, 48, 24, { 20, 0, 39, 39 }, 41 },
        { 30, 80, 48, 30, { 0, 10, 30, 30 }, 42 }, // the width limits the knob
        { 20, 20, 48, 24, { 10, -2, 0, 0 }, 0 },   // too small for a knob
    };

    for (const auto& c : cases)
    {
        RotaryControl control (rig.tree(), drive, "Amount", currentPalette.accent, "tip", false);
        // A maximum of 48 is not passed on, so those rows also prove that 48 is the default.
        if (c.maxKnob != 48)
            control.setMaxKnobSize (c.maxKnob);
        control.setSize (c.w, c.h);
        EXPECT_EQ (control.getTextBand(), c.band) << c.w << " x " << c.h;
        EXPECT_EQ (control.getKnob().getBounds(), c.knob) << c.w << " x " << c.h;
        EXPECT_EQ (control.getTextTop(), c.textTop) << c.w << " x " << c.h;
    }

    RotaryControl control (rig.tree(), drive, "Amount", currentPalette.accent, "tip", false);
    // A maximum that is too small is raised to 18 rather than taken as given.
    control.setMaxKnobSize (4);
    EXPECT_EQ (control.getMaxKnobSize(), 18);
}

TEST_F (ControlLayout, RotaryControlSetsItsKnobUp)
{
    RotaryControl control (rig.tree(), drive, "Amount", juce::Colour (0xff123456), "Drive tip", true);
    auto& knob = control.getKnob();
    // The palette's accent is handed in as well, so getting 0xff123456 back shows that the colour
    // given to the constructor has reached the knob.
    EXPECT_EQ (accentFor (&knob, currentPalette.accent).getARGB(), 0xff123456u);
    EXPECT_TRUE (knob.getProperties()[style::bipolar]);
    EXPECT_EQ (knob.getTooltip(), "Drive tip");
    EXPECT_EQ (knob.getTitle(), "Drive Amount");
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 100.0);
    // The comparison has a tolerance because the parameter holds its value as a float, while the
    // slider works in doubles.
    EXPECT_NEAR (knob.getValue(), 30.0, 1.0e-4);
    // JUCE measures these angles clockwise from the top. 1.22 pi to 2.78 pi is a sweep of 1.56 pi,
    // about 281 degrees, with its middle at 2 pi, so the half-way value points straight up.
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 1.22f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 2.78f * juce::MathConstants<float>::pi);
    EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd);
    // With velocity mode off, a drag of 220 pixels covers the whole range, so 22 pixels move this
    // knob by 10.
    EXPECT_EQ (knob.getMouseDragSensitivity(), 220);
    EXPECT_FALSE (knob.getVelocityBasedMode());
    EXPECT_TRUE (knob.isScrollWheelEnabled());
    EXPECT_TRUE (knob.getWantsKeyboardFocus());
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_NEAR (knob.getDoubleClickReturnValue(), 30.0, 1.0e-4);
}

TEST_F (ControlLayout, BadgeRepaintsOnlyWhenItChanges)
{
    RotaryControl control (rig.tree(), drive, "Amount", currentPalette.accent, "tip", false);
    control.setSize (60, 80);
    // JUCE ignores repaint() on an invisible component, so the control has to be visible for
    // anything to be counted. The counter comes after the sizing and showing, whose own repaints
    // must stay out of the count.
    control.setVisible (true);
    ui_test::RepaintCounter repaints (control);

    control.setBadge ("CC 7");
    EXPECT_EQ (repaints.count(), 1);
    control.setBadge ("CC 7");
    EXPECT_EQ (repaints.count(), 1);
    // Removing the badge is a change too, so the count goes from 1 to 2.
    control.setBadge ({});
    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (ControlLayout, ANonFiniteValueDrawsLikeZero)
{
    RotaryControl control (rig.tree(), drive, "Amount", currentPalette.accent, "tip", false);
    control.setLookAndFeel (&rig.laf);
    control.setSize (60, 80);

    rig.setValue (drive, 0.0f);
    const auto atZero = ui_test::snapshot (control);
    // The NaN goes into the slider alone; without a notification the parameter keeps its 0.
    control.getKnob().setValue (std::numeric_limits<double>::quiet_NaN(), juce::dontSendNotification);
    // If the slider had replaced the NaN, the comparison below would only set zero against zero.
    ASSERT_TRUE (std::isnan (control.getKnob().getValue()));
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (control), atZero));
    control.setLookAndFeel (nullptr);
}

// A combo box uses id 0 for "nothing selected", so the choice at index i has the id i + 1.
TEST_F (ControlLayout, ChoiceIdsAreIndexPlusOneAndSkippedTextsShiftNothing)
{
    ChoiceControl control (rig.tree(), "syn.flt.mode", "Mode", currentPalette.accent, "tip");
    control.setSize (120, 40);
    auto& box = control.getComboBox();
    ASSERT_EQ (box.getNumItems(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (box.getItemId (i), i + 1);
    // The caption takes the top 16 pixels and the box the next 22.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 16, 120, 22));
    EXPECT_EQ (box.getTitle(), "Mode");

    // The synchronous notification runs the listeners before the call returns, so the parameter
    // can be read on the next line. Id 3 stands for index 2, and the undo step bears the
    // parameter's name, not the caption.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (rig.value ("syn.flt.mode"), 2.0f);
    EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Filter Mode"));

    rig.setValue ("syn.flt.mode", 6.0f);
    EXPECT_EQ (box.getSelectedId(), 7);

    // One text empty: the others keep their ids, and the hidden choice shows as no selection.
    ChoiceControl gap (rig.tree(), "syn.flt.mode", {}, currentPalette.accent, "tip",
                       [] (const juce::String& english) { return english == "SVF LP" ? juce::String() : english; });
    gap.setSize (120, 40);
    auto& gapBox = gap.getComboBox();
    ASSERT_EQ (gapBox.getNumItems(), 7);
    // "SVF LP" is index 2 and would have had id 3. Without it the ids run 1, 2, 4 and so on to 8,
    // so the item now in position 2 has id 4.
    EXPECT_EQ (gapBox.getItemId (2), 4);
    EXPECT_EQ (gapBox.getItemText (2), "SVF HP");
    EXPECT_EQ (gapBox.getBounds(), juce::Rectangle<int> (0, 9, 120, 22)); // no caption band

    gapBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (rig.value ("syn.flt.mode"), 3.0f);
    // Both boxes are bound to the same parameter. Value 2 is the choice the second box lacks, so
    // that box falls back to id 0 while the first shows id 3.
    rig.setValue ("syn.flt.mode", 2.0f);
    EXPECT_EQ (gapBox.getSelectedId(), 0);
    EXPECT_EQ (box.getSelectedId(), 3);
}

TEST_F (ControlLayout, AmountBarFillsFromTheCentreAndIsQuietAtZero)
{
    // The palette is shared by all tests in the process, and another test may have left a
    // different skin. It is set before the bar takes its accent and before the expected colours
    // are read.
    applySkin (0);
    AmountBar bar (rig.tree(), amount, currentPalette.accent2, "tip");
    bar.setLookAndFeel (&rig.laf);
    bar.setSize (160, 20);
    EXPECT_EQ (bar.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_TRUE (bar.getVelocityBasedMode());

    // A snapshot holds blended pixels, so the half-transparent accent must be laid over the well,
    // and that over the background, before it can be compared.
    const auto fill = ui_test::composed (currentPalette.accent2.withAlpha (0.55f),
                                         ui_test::composed (currentPalette.well, currentPalette.background));

    rig.setValue (amount, 0.0f);
    const auto zero = ui_test::snapshot (bar);
    EXPECT_EQ (ui_test::countNear (zero, fill, 3), 0);
    // The text is there, but no brighter than `textFaint`: regular and faint.
    const auto bright = [] (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
    // The sum of red, green and blue, 0 to 765, serves as the measure of brightness.
    int brightest = 0;
    for (int y = 0; y < zero.getHeight(); ++y)
        for (int x = 0; x < zero.getWidth(); ++x)
            brightest = juce::jmax (brightest, bright (ui_test::pixel (zero, x, y)));
    EXPECT_LE (brightest, bright (currentPalette.textFaint) + 6);
    // Without this lower limit, a bar that drew no text at all would pass the check above.
    EXPECT_GT (brightest, bright (currentPalette.track) + 30);

    // +50 fills from the centre (x 80) to three quarters (x 120); -50 from a quarter to the centre.
    rig.setValue (amount, 50.0f);
    // With +50 the fill ends at (50 + 100) / 200 = 0.75 of the width. x 115 is inside it, x 45
    // would be filled only at -50, and x 125 is past the end.
    const auto plus = ui_test::snapshot (bar);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (plus, 115, 6), fill, 3))
        << ui_test::pixel (plus, 115, 6).toDisplayString (true);
    EXPECT_FALSE (ui_test::near (ui_test::pixel (plus, 45, 6), fill, 3));
    EXPECT_FALSE (ui_test::near (ui_test::pixel (plus, 125, 6), fill, 3));
    EXPECT_GT (ui_test::countNear (plus, currentPalette.text, 20), 0);
    // The bar (0.5, 2.5, 159, 15) is outlined in `track` on whole pixels; the fill runs 4.5 to 15.5 down
    // and ends at 0.75 x 159 + 0.5 = 119.75.
    for (const auto p : { juce::Point<int> (0, 10), { 159, 10 }, { 40, 2 }, { 40, 17 } })
        EXPECT_TRUE (ui_test::near (ui_test::pixel (plus, p.x, p.y), currentPalette.track, 2))
            << p.toString() << " " << ui_test::pixel (plus, p.x, p.y).toDisplayString (true);
    // These are the outermost pixels the fill covers completely: column 118, and rows 5 and 14.
    for (const auto p : { juce::Point<int> (118, 8), { 112, 5 }, { 112, 14 } })
        EXPECT_TRUE (ui_test::near (ui_test::pixel (plus, p.x, p.y), fill, 3))
            << p.toString() << " " << ui_test::pixel (plus, p.x, p.y).toDisplayString (true);
    // Column 119 is covered for only three quarters of its width, so its blend misses the fill
    // colour; rows 3 and 16 lie wholly outside.
    for (const auto p : { juce::Point<int> (119, 8), { 112, 3 }, { 112, 16 } })
        EXPECT_FALSE (ui_test::near (ui_test::pixel (plus, p.x, p.y), fill, 3)) << p.toString();

    rig.setValue (amount, -50.0f);
    const auto minus = ui_test::snapshot (bar);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (minus, 45, 6), fill, 3));
    EXPECT_FALSE (ui_test::near (ui_test::pixel (minus, 115, 6), fill, 3));

    // A host's NaN reaches the slider past the clamp; it is drawn as 0.
    rig.parameter (amount).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // If the NaN did not arrive by way of the parameter, it is put straight into the slider, so
    // the drawing is tested either way.
    if (!std::isnan (bar.getValue()))
        bar.setValue (std::numeric_limits<double>::quiet_NaN(), juce::dontSendNotification);
    ASSERT_TRUE (std::isnan (bar.getValue()));
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (bar), zero));
    bar.setLookAndFeel (nullptr);
}

TEST_F (ControlLayout, RotaryControlTextsFillTheirBands)
{
    // Below the knob only the two texts: the caption upper-cased in `textDim`, then the value in bold
    // `text`, each fitted to the width and centred in its band, at the sizes of the control's text band.
    applySkin (0);
    struct Case
    {
        int w, h, maxKnob;
        float captionFont, captionHeight, valueFont, valueHeight;
    };

    // One row for each text band: 24, 30 and 36.
    const Case cases[] = {
        { 40, 60, 48, 10.0f, 12.0f, 11.5f, 12.0f },
        { 60, 80, 48, 11.0f, 14.0f, 13.0f, 16.0f },
        { 80, 100, 56, 12.0f, 16.0f, 14.5f, 18.0f },
    };

    for (const auto& c : cases)
    {
        RotaryControl control (rig.tree(), drive, "Amount", currentPalette.accent, "tip", false);
        control.setLookAndFeel (&rig.laf);
        control.setMaxKnobSize (c.maxKnob);
        control.setSize (c.w, c.h);
        const auto top = control.getTextTop();
        const auto rest = (float)(c.h - top);
        const auto w = (float)c.w;
        // The knob supplies the text, so the test does not depend on how values are formatted.
        const auto value = control.getKnob().getTextFromValue (control.getKnob().getValue());

        const auto expected = ui_test::render (
            c.w, c.h, currentPalette.background,
            [&] (juce::Graphics& g)
            {
                g.setColour (currentPalette.textDim);
                g.setFont (fittedFont ("AMOUNT", w, c.captionFont, false, 8.0f));
                g.drawText ("AMOUNT", juce::Rectangle<float> (0.0f, (float)top, w, juce::jmin (rest, c.captionHeight)),
                            juce::Justification::centred, false);
                g.setColour (currentPalette.text);
                g.setFont (fittedFont (value, w, c.valueFont, true, 8.0f));
                // The value gets what the caption leaves, up to its full height. At 40 x 60 the
                // text starts at 38, which leaves 22; the caption takes 12 and the value only 10
                // of its 12. At 80 x 100 there are 38, so both get their full 16 and 18.
                g.drawText (value,
                            juce::Rectangle<float> (0.0f, (float)top + c.captionHeight, w,
                                                    juce::jmin (rest - c.captionHeight, c.valueHeight)),
                            juce::Justification::centred, false);
            });

        // Only the strip below the knob is compared, since the expected picture has no knob.
        // getClippedImage refers to the pixels of the larger image, so each strip is copied into
        // storage of its own first.
        const auto band = juce::Rectangle<int> (0, top, c.w, c.h - top);
        EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (control).getClippedImage (band).createCopy(),
                                         expected.getClippedImage (band).createCopy()))
            << c.w << " x " << c.h;
        control.setLookAndFeel (nullptr);
    }
}
