// Where the look-and-feel puts the smaller parts: the scroll bar's thumb, the knob's pointer, the
// tooltip's frame and the combo box's chevron, read from rendered pixels.

#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;

namespace
{
// Draws a scroll bar, knobs, a tooltip and a combo box through CustomLookAndFeel and reads single
// pixels to find where their parts lie. Each test applies a skin before drawing, because the
// expected colours come from the shared currentPalette. Some tests call a draw method on a filled
// image, while the combo box is drawn as a component that uses the look-and-feel. Flat areas are
// compared exactly or with a small tolerance; strokes with soft edges are judged by distance(), as
// close to a colour or far from it.
constexpr float startAngle = 1.22f * juce::MathConstants<float>::pi;
// The two angles lie evenly about 2 pi, which is straight up in JUCE's clockwise angles, so
// position 0.5 points to the top. The whole sweep is 1.56 pi, about 281 degrees.
constexpr float endAngle = 2.78f * juce::MathConstants<float>::pi;

// Sums the differences of the three colour channels, from 0 for equal to 765 for black against
// white. Alpha is ignored.
int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
           std::abs (a.getBlue() - b.getBlue());
}
} // namespace

TEST (WidgetGeometry, ScrollbarDrawsOnlyAnInsetThumbBrighterUnderTheMouse)
{
    CustomLookAndFeel laf;
    applySkin (0);
    EXPECT_EQ (laf.getDefaultScrollbarWidth(), 8);
    // The bar is vertical, but drawScrollbar takes the direction as an argument, so the same bar
    // serves for the horizontal case below.
    juce::ScrollBar bar (true);

    for (const auto over : { false, true })
    {
        // Thumb from 20, 40 long: drawn at (1.5, 21.5, 5, 37).
        const auto image = ui_test::render (8, 100, currentPalette.background,
                                            [&] (juce::Graphics& g)
                                            { laf.drawScrollbar (g, bar, 0, 0, 8, 100, true, 20, 40, over, false); });
        // The thumb is translucent, so the expected colour is mixed with the background: alpha 204
        // is 0.8 under the mouse, 115 is about 0.45 otherwise.
        const auto thumb = ui_test::composed (currentPalette.textFaint.withAlpha ((juce::uint8) (over ? 204 : 115)),
                                              currentPalette.background);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 4, 40), thumb, 1)) << over;
        // The first four points lie just outside the inset thumb, which covers x 1.5 to 6.5 and y
        // 21.5 to 58.5. The last two lie far along the bar and show that no track is drawn.
        for (const auto& p : { juce::Point<int> (0, 40), juce::Point<int> (7, 40), juce::Point<int> (4, 20),
                               juce::Point<int> (4, 59), juce::Point<int> (4, 5), juce::Point<int> (4, 90) })
            EXPECT_EQ (ui_test::pixel (image, p.x, p.y), currentPalette.background) << p.toString();
    }

    // Across: the same inset along the other axis.
    const auto across = ui_test::render (100, 8, currentPalette.background,
                                         [&] (juce::Graphics& g)
                                         { laf.drawScrollbar (g, bar, 0, 0, 100, 8, false, 20, 40, false, false); });
    EXPECT_NE (ui_test::pixel (across, 40, 4), currentPalette.background);
    EXPECT_EQ (ui_test::pixel (across, 40, 0), currentPalette.background);
    EXPECT_EQ (ui_test::pixel (across, 20, 4), currentPalette.background);
    EXPECT_EQ (ui_test::pixel (across, 59, 4), currentPalette.background);
}

TEST (WidgetGeometry, KnobPointerRunsFromAQuarterToMostOfTheCapRadius)
{
    CustomLookAndFeel laf;
    applySkin (0);
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setSize (60, 60);

    // Cap radius k = 20.36: the pointer runs from 5.7 to 17.5 units from the centre (30, 30).
    const auto up = ui_test::render (60, 60, currentPalette.background,
                                     [&] (juce::Graphics& g)
                                     { laf.drawRotarySlider (g, 0, 0, 60, 60, 0.5f, startAngle, endAngle, knob); });
    // Row 18 is 11 to 12 units above the centre and row 14 is 15 to 16, both within the pointer's
    // length.
    EXPECT_LT (distance (ui_test::pixel (up, 30, 18), currentPalette.text), 30)
        << ui_test::pixel (up, 30, 18).toDisplayString (true);
    EXPECT_LT (distance (ui_test::pixel (up, 30, 14), currentPalette.text), 30);
    // Row 26 is 3 to 4 units from the centre, before the pointer begins, and row 10 is 19 to 20,
    // past its tip. A far larger distance is asked for here, so a faint or smeared pointer fails
    // one side or the other.
    EXPECT_GT (distance (ui_test::pixel (up, 30, 26), currentPalette.text), 150);
    EXPECT_GT (distance (ui_test::pixel (up, 30, 10), currentPalette.text), 150);
    // Nothing of it below the centre.
    EXPECT_GT (distance (ui_test::pixel (up, 30, 40), currentPalette.text), 150);

    // A disabled knob keeps its pointer in the same place but draws it in the faint text colour.
    knob.setEnabled (false);
    const auto faint = ui_test::render (60, 60, currentPalette.background,
                                        [&] (juce::Graphics& g)
                                        { laf.drawRotarySlider (g, 0, 0, 60, 60, 0.5f, startAngle, endAngle, knob); });
    EXPECT_LT (distance (ui_test::pixel (faint, 30, 18), currentPalette.textFaint), 30);
}

TEST (WidgetGeometry, TooltipFrameAndText)
{
    CustomLookAndFeel laf;
    applySkin (2);
    const auto image =
        ui_test::render (120, 26, juce::Colours::black, [&] (juce::Graphics& g) { laf.drawTooltip (g, "i", 120, 26); });
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 60, 0), currentPalette.popupOutline, 4));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 60, 25), currentPalette.popupOutline, 4));
    EXPECT_EQ (ui_test::pixel (image, 60, 13), currentPalette.panel); // away from the text on the left
    EXPECT_EQ (ui_test::pixel (image, 0, 0), juce::Colours::black);   // the rounded corner
    // Corner 4: the outline's left edge is straight from y 4.5 on.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 0, 6), currentPalette.popupOutline, 4))
        << ui_test::pixel (image, 0, 6).toDisplayString (true);
    // The text starts 8 in and is vertically centred.
    int firstInk = -1;
    // Searches column by column from the left, starting inside the outline, so firstInk is the
    // leftmost column with text. If nothing is drawn it stays -1 and the lower bound below fails.
    for (int x = 2; x < 40 && firstInk < 0; ++x)
        for (int y = 6; y < 20; ++y)
            if (distance (ui_test::pixel (image, x, y), currentPalette.panel) > 60)
                firstInk = x;
    EXPECT_GE (firstInk, 8);
    // A glyph may start a little to the right of its origin, hence the few pixels of room.
    EXPECT_LE (firstInk, 11);
}

TEST (WidgetGeometry, ComboChevronSitsTenAndAHalfFromTheRight)
{
    CustomLookAndFeel laf;
    applySkin (0);
    laf.applySkinColours();
    juce::ComboBox box;
    box.setLookAndFeel (&laf);
    box.setSize (120, 24);

    // Chevron from (106, 10.5) down to (109.5, 14) and up to (113, 10.5).
    const auto image = ui_test::snapshot (box);
    // This pixel lies at the chevron's lowest point, 10.5 from the right edge of a 120-wide box.
    // The stroke need not cover it fully, so the limit is loose.
    EXPECT_LT (distance (ui_test::pixel (image, 109, 13), currentPalette.accent), 160)
        << ui_test::pixel (image, 109, 13).toDisplayString (true);
    // One point lies above the tip, in the chevron's open side, and the other to the left of its
    // arm; both must stay clear of the accent.
    EXPECT_GT (distance (ui_test::pixel (image, 109, 8), currentPalette.accent), 300);
    EXPECT_GT (distance (ui_test::pixel (image, 100, 12), currentPalette.accent), 300);

    box.setEnabled (false);
    const auto disabled = ui_test::snapshot (box);
    EXPECT_LT (distance (ui_test::pixel (disabled, 109, 13), currentPalette.textFaint), 120);

    // The font is 0.56 of the box height but at most 12: height 24 would give 13.44 and is capped,
    // 20 gives 11.2, and 40 would give 22.4 and is capped.
    EXPECT_FLOAT_EQ (laf.getComboBoxFont (box).getHeight(), 12.0f);
    box.setSize (120, 20);
    EXPECT_FLOAT_EQ (laf.getComboBoxFont (box).getHeight(), 0.56f * 20.0f);
    box.setSize (120, 40);
    EXPECT_FLOAT_EQ (laf.getComboBoxFont (box).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (CustomLookAndFeel::tooltipFont().getHeight(), 12.5f);
    EXPECT_FLOAT_EQ (laf.getPopupMenuFont().getHeight(), 13.0f);
    // The box uses laf without owning it, so it lets go before the two are destroyed.
    box.setLookAndFeel (nullptr);
}

TEST (WidgetGeometry, MetalKnobValueArcLiesInsideItsScale)
{
    CustomLookAndFeel laf;
    applySkin (0);
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setSize (60, 60);
    // Switches drawRotarySlider to the metal style, through a property on the slider itself.
    knob.getProperties().set ("metal", true);

    const auto at = [&] (float position)
    {
        return ui_test::render (60, 60, currentPalette.background,
                                [&] (juce::Graphics& g)
                                { laf.drawRotarySlider (g, 0, 0, 60, 60, position, startAngle, endAngle, knob); });
    };

    // R = 29: the arc at radius 22.9 passes straight up at (30, 7) once the value is past the middle.
    const auto arc = ui_test::composed (currentPalette.accent.withAlpha ((juce::uint8)0xe6), currentPalette.background);
    // Position 0.75 is at 2.39 pi, past the top at 2 pi, so the arc covers this pixel. Position
    // 0.25 is at 1.61 pi and stops short of it.
    EXPECT_LT (distance (ui_test::pixel (at (0.75f), 30, 7), arc), 40)
        << ui_test::pixel (at (0.75f), 30, 7).toDisplayString (true);
    EXPECT_GT (distance (ui_test::pixel (at (0.25f), 30, 7), arc), 200);
    EXPECT_GT (distance (ui_test::pixel (at (0.0f), 30, 7), arc), 200);
    // The major tick at the top (i = 5) reaches out to 0.99 R.
    const auto tick = ui_test::pixel (at (0.0f), 30, 3);
    EXPECT_LT (distance (tick, currentPalette.textFaint), distance (tick, currentPalette.background))
        << tick.toDisplayString (true);

    knob.getProperties().set ("bipolar", true);
    // A bipolar arc starts from the middle, so at 0.5 it has no length. At 0.75 it runs clockwise
    // from the top, and the point (36, 8), about 17 degrees along at radius 22.5, lies on it.
    EXPECT_GT (distance (ui_test::pixel (at (0.5f), 30, 7), arc), 200);
    EXPECT_LT (distance (ui_test::pixel (at (0.75f), 36, 8), arc), 60);
}
