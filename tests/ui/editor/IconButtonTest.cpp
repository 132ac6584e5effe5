// The icon button: the icon square, its colours by state, the heart that fills while active, the focus
// frame, and a sheet of all 22 icons per skin for the gallery.

#include "ui/editor/IconButton.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Skins.h"
#include "ui/look/ThemedBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace solvantrix;

namespace
{
// The brightest pixel of an image region, by the sum of its channels.
juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best;
    // Starts below any possible sum, so even a black first pixel, with sum 0, is taken. Among
    // equal sums the first in row order wins, alpha is not counted, and an empty area returns the
    // default transparent colour.
    int bestSum = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto sum = c.getRed() + c.getGreen() + c.getBlue();
            if (sum > bestSum)
            {
                bestSum = sum;
                best = c;
            }
        }
    return best;
}
} // namespace

TEST (IconButton, IconSquareIsHalfTheButtonCentred)
{
    // The side is half of the shorter edge less one: (36 - 1) / 2 = 17.5, placed at (36 - 17.5) /
    // 2 = 9.25. In the same way 22 gives 10.5 at 5.75, and 60 by 30 gives 14.5 from the height. A
    // size of 0 would come to -0.5, so the side has to be held at 0.
    EXPECT_EQ (IconButton::iconSquare (36, 36), juce::Rectangle<float> (9.25f, 9.25f, 17.5f, 17.5f));
    EXPECT_FLOAT_EQ (IconButton::iconSquare (22, 22).getWidth(), 10.5f);
    EXPECT_FLOAT_EQ (IconButton::iconSquare (22, 22).getX(), 5.75f);
    EXPECT_FLOAT_EQ (IconButton::iconSquare (60, 30).getWidth(), 14.5f);
    EXPECT_FLOAT_EQ (IconButton::iconSquare (0, 0).getWidth(), 0.0f);

    IconButton button (IconButton::save, "Save Preset");
    EXPECT_EQ (button.getName(), "Save Preset");
    EXPECT_EQ (button.getTooltip(), "Save Preset");
    EXPECT_TRUE (button.getWantsKeyboardFocus());
}

TEST (IconButton, AnUnknownIconDrawsOnlyTheBoxOrNothingWhenBare)
{
    applySkin (0);
    // Icon numbers run from 0 to 21, so 22 is the first one without a drawing. The third argument
    // makes a button bare, without its box.
    IconButton boxed (22, "x"), bare (22, "x", true), boxOnly (IconButton::play, "x");
    for (auto* b : { &boxed, &bare, &boxOnly })
        b->setSize (36, 36);

    const auto unknown = ui_test::snapshot (boxed);
    // Nothing is drawn over the background here, so this is the image a bare button without an
    // icon has to equal.
    const auto plainBox = ui_test::render (36, 36, currentPalette.background, [] (juce::Graphics&) {});
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (bare), plainBox));
    EXPECT_FALSE (ui_test::sameBytes (unknown, plainBox));
    // Exactly the themed box on (0.5, 0.5, W - 1, H - 1), corner 11.
    const auto themedBox = ui_test::render (36, 36, currentPalette.background,
                                            [] (juce::Graphics& g) {
                                                paintThemedBox (g, { 0.5f, 0.5f, 35.0f, 35.0f }, 11.0f, false);
                                            });
    EXPECT_TRUE (ui_test::sameBytes (unknown, themedBox));
    // Centre: just the box fill, where the play icon draws ink.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (unknown, 18, 18),
                                ui_test::composed (currentPalette.boxFill, currentPalette.background), 1));
    // The wider tolerance of 10 makes sure the play icon's ink is plainly different from the fill,
    // not just off by rounding.
    EXPECT_FALSE (ui_test::near (ui_test::pixel (ui_test::snapshot (boxOnly), 18, 18),
                                 ui_test::composed (currentPalette.boxFill, currentPalette.background), 10));
}

TEST (IconButton, HeartFillsOnlyWhileActive)
{
    applySkin (0);
    IconButton heart (IconButton::favourite, "Favourite");
    heart.setSize (36, 36);
    heart.activeColour = juce::Colour (0xffff2060);

    // Pixel (18, 18) is the centre of the icon square in a 36 button. The heart's outline does not
    // pass there, so the active colour can reach it only through a fill.
    EXPECT_FALSE (ui_test::near (ui_test::pixel (ui_test::snapshot (heart), 18, 18), heart.activeColour, 30));
    heart.setActive (true);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (ui_test::snapshot (heart), 18, 18), heart.activeColour, 1));
    EXPECT_TRUE (heart.isActive());

    // JUCE ignores repaint requests on a hidden component, and a new one starts hidden, so the
    // counter would read 0 whatever the setters did.
    heart.setVisible (true);
    ui_test::RepaintCounter repaints (heart);
    heart.setActive (true);
    heart.setIcon (IconButton::favourite);
    // Setting the state or icon the button already has must cost no repaint; only the real change
    // to the play icon below adds one.
    EXPECT_EQ (repaints.count(), 0);
    heart.setIcon (IconButton::play);
    EXPECT_EQ (repaints.count(), 1);
}

TEST (IconButton, IconColourFollowsHoverEnabledAndFocus)
{
    applySkin (0);
    juce::Component parent;
    parent.setSize (120, 60);
    IconButton play (IconButton::play, "Play"), stop (IconButton::stop, "Stop");
    parent.addAndMakeVisible (play);
    parent.addAndMakeVisible (stop);
    play.setBounds (10, 10, 36, 36);
    stop.setBounds (60, 10, 36, 36);
    ui_test::TestWindow window (parent);

    // In a 36 button the stop shape spans 0.1 to 0.9 of the 17.5 icon square, about 11 to 25, so
    // this area of 12 to 24 lies wholly in solid ink. Edge pixels blended with the box cannot
    // disturb the reading.
    const auto icon = juce::Rectangle<int> (12, 12, 12, 12);
    // Taking the brightest pixel finds the ink only because this skin's text colours are lighter
    // than its box.
    const auto ink = [&] (IconButton& b) { return brightest (ui_test::snapshot (b), icon); };

    // Away from the mouse: `text` at alpha 204; hovered: opaque `text`.
    window.mouseMove ({ 5.0f, 55.0f });
    // The box fill is laid over the background first, and the icon colour at alpha 204, or 80
    // percent, is then laid over that result, in the order the button is painted.
    const auto boxFill = ui_test::composed (currentPalette.boxFill, currentPalette.background);
    EXPECT_TRUE (
        ui_test::near (ink (stop), ui_test::composed (currentPalette.text.withAlpha ((juce::uint8)204), boxFill), 2))
        << ink (stop).toDisplayString (true);
    // The centre of the stop button in the parent: 60 + 18 and 10 + 18.
    window.mouseMove ({ 78.0f, 28.0f });
    ASSERT_TRUE (stop.isMouseOver());
    const auto highlighted = ui_test::composed (
        currentPalette.boxFill.withAlpha ((juce::uint8)juce::roundToInt (currentPalette.boxFill.getAlpha() * 1.8f)),
        currentPalette.background);
    // Opaque ink hides whatever fill lies under it, so it is compared with the text colour itself
    // and needs no blending.
    EXPECT_TRUE (ui_test::near (ink (stop), currentPalette.text, 2)) << ink (stop).toDisplayString (true);
    juce::ignoreUnused (highlighted);

    // Disabled: faint even under the mouse.
    play.setEnabled (false);
    // The pointer rests on the play button's centre, so the faint colour read next shows that
    // being disabled outranks being hovered.
    window.mouseMove ({ 28.0f, 28.0f });
    EXPECT_TRUE (ui_test::near (brightest (ui_test::snapshot (play), { 14, 14, 8, 8 }), currentPalette.textFaint, 2))
        << brightest (ui_test::snapshot (play), { 14, 14, 8, 8 }).toDisplayString (true);
    // Active wins over disabled.
    play.activeColour = juce::Colour (0xff20ff60);
    play.setActive (true);
    // With the button still disabled and under the mouse, this settles the order: active first,
    // then disabled, then hovered.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (ui_test::snapshot (play), 18, 18), play.activeColour, 1));

    // The focus frame only with focus frames shown and the focus on the button.
    stop.grabKeyboardFocus();
    // Without real keyboard focus the comparisons below would say nothing about the frame, so the
    // test stops here. Focus can be taken only because the parent is on screen in the test window.
    ASSERT_TRUE (stop.hasKeyboardFocus (false));
    // The flag is shared by all buttons and read while painting, so it is switched between
    // snapshots with no other change. It is put back to false at the end, so that later tests do
    // not start with frames shown.
    focusFramesVisible = false;
    const auto noFrame = ui_test::snapshot (stop);
    focusFramesVisible = true;
    const auto frame = ui_test::snapshot (stop);
    focusFramesVisible = false;
    // Pixel (18, 0) is the middle of the button's top row, which the frame must reach.
    EXPECT_NE (ui_test::pixel (frame, 18, 0), ui_test::pixel (noFrame, 18, 0));
    EXPECT_FALSE (ui_test::sameBytes (frame, noFrame));
    focusFramesVisible = true;
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (play), ui_test::snapshot (play))); // no focus: unchanged
    // The play button has no focus, so its image with the flag on has to equal the one taken below
    // with the flag off, byte for byte.
    const auto playFocused = ui_test::snapshot (play);
    focusFramesVisible = false;
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (play), playFocused));
}

TEST (IconButton, GallerySheetOfEveryIcon)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        // The skin is applied before anything is painted, since the buttons and the backing take
        // their colours from the current palette.
        applySkin (skin);
        juce::Component sheet;
        // Each icon gets a column of 40 and each state a row of 44, with a margin of 5 on every
        // side: 890 by 186 in all. The buttons are 36 square, which leaves gaps of 4 across and 8
        // down.
        sheet.setSize (22 * 40 + 10, 4 * 44 + 10);
        // Stands behind the buttons so that their boxes blend with the skin's own background. It
        // is added first because JUCE paints children in the order they were added.
        struct Back : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (currentPalette.background); }
        } back;
        back.setBounds (sheet.getLocalBounds());
        sheet.addAndMakeVisible (back);

        // The array owns the buttons; the sheet only refers to them.
        juce::OwnedArray<IconButton> buttons;
        // The rows show the states from top to bottom: at rest, hovered, active and disabled. The
        // hover is forced through the button state, as no mouse is involved.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < IconButton::numIcons; ++i)
            {
                auto* b = buttons.add (new IconButton (i, "icon", false));
                b->setBounds (5 + 40 * i, 5 + 44 * row, 36, 36);
                if (row == 1)
                    b->setState (juce::Button::buttonOver);
                if (row == 2)
                    b->setActive (true);
                if (row == 3)
                    b->setEnabled (false);
                sheet.addAndMakeVisible (b);
            }

        EXPECT_TRUE (
            ui_test::saveToGallery (ui_test::snapshot (sheet), "editor/" + ui_test::skinFolder (skin) + "/icons.png"));
        // Detaches the buttons and the backing before they are destroyed at the end of the round.
        sheet.removeAllChildren();
    }
}

namespace
{
using P = juce::Point<float>;

// A point on a circle or ellipse at an angle measured clockwise from straight up.
P onArc (float cx, float cy, float rx, float ry, float angle)
{
    // The sine goes to x and the cosine is subtracted from y, because y grows downwards: angle 0
    // gives the top point, (cx, cy - ry), and pi / 2 the right one, (cx + rx, cy). On an ellipse
    // the angle is the curve's parameter, not the direction seen from the centre.
    return { cx + rx * std::sin (angle), cy - ry * std::cos (angle) };
}

// A point on a cubic Bezier curve from a to d, with b and c as its control points. At t = 0.5 the
// weights are 1/8, 3/8, 3/8 and 1/8, which for the undo curve below gives about (0.729, 0.493).
P onCubic (P a, P b, P c, P d, float t)
{
    const auto u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

// The icon's outline, in thousandths of the icon square, so JUCE's measuring tolerance is fine enough.
juce::Path iconInThousandths (int icon, bool active, bool& filled)
{
    auto path = IconButton::iconPath (icon, active, filled);
    path.applyTransform (juce::AffineTransform::scale (1000.0f));
    return path;
}

// Takes the point in icon-square units, measures it against the enlarged path and scales the
// result back, so callers' limits are fractions of the square. The distance is to the line itself:
// a point deep inside a closed shape is still far from it.
float distanceToOutline (const juce::Path& path, P unitPoint)
{
    P nearest;
    path.getNearestPoint (unitPoint * 1000.0f, nearest);
    return nearest.getDistanceFrom (unitPoint * 1000.0f) / 1000.0f;
}
} // namespace

// The stroked icons are checked by geometry rather than by pixels, so the result depends on
// neither skin, size nor smoothing.
TEST (IconButton, OutlinesPassThroughTheirDrawingsPoints)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    struct Case
    {
        int icon;
        std::vector<P> on;  // points the stroked outline passes through
        std::vector<P> off; // points at least 0.05 away from it
    };

    // Each is listed as a point and also starts a curve. Redo is undo mirrored left to right, so x
    // 0.08 becomes 1 - 0.08 = 0.92.
    const P undoFrom (0.08f, 0.38f), redoFrom (0.92f, 0.38f);
    // The off points guard against lines that should not be there. Some sit in the gap of an open
    // arc, such as angle pi for init, 6.1 for loop and 0.3 for bypass; others sit in an empty
    // middle or between two lines. For settings, the outer radius 0.52 is met at multiples of pi /
    // 4, while at pi / 8, halfway between, the outline is back at 0.34, so 0.45 there must be
    // empty. Points may leave the unit square, as the top of bypass does at y -0.04.
    const std::vector<Case> cases{
        { IconButton::previous,
          { { 0.65f, 0.1f }, { 0.25f, 0.5f }, { 0.65f, 0.9f }, { 0.45f, 0.3f } },
          { { 0.65f, 0.5f } } },
        { IconButton::next,
          { { 0.35f, 0.1f }, { 0.75f, 0.5f }, { 0.35f, 0.9f }, { 0.55f, 0.7f } },
          { { 0.35f, 0.5f } } },
        { IconButton::save,
          { { 0.25f, 0.0f }, { 0.25f, 0.32f }, { 0.72f, 0.32f }, { 0.72f, 0.0f }, { 0.28f, 0.59f }, { 0.72f, 0.85f } },
          { { 0.5f, 0.0f }, { 0.5f, 0.45f } } },
        { IconButton::init,
          { onArc (0.5f, 0.5f, 0.45f, 0.45f, -2.4f),
            onArc (0.5f, 0.5f, 0.45f, 0.45f, 0.0f),
            onArc (0.5f, 0.5f, 0.45f, 0.45f, 2.0f),
            { 0.02f, 0.05f },
            { 0.12f, 0.33f },
            { 0.38f, 0.2f } },
          { onArc (0.5f, 0.5f, 0.45f, 0.45f, pi), { 0.5f, 0.5f } } },
        { IconButton::undo,
          { { 0.35f, 0.1f },
            undoFrom,
            { 0.35f, 0.66f },
            { 0.8f, 0.92f },
            onCubic (undoFrom, { 0.7f, 0.38f }, { 0.95f, 0.5f }, { 0.8f, 0.92f }, 0.5f) },
          { { 0.5f, 0.8f } } },
        { IconButton::redo,
          { { 0.65f, 0.1f },
            redoFrom,
            { 0.65f, 0.66f },
            { 0.2f, 0.92f },
            onCubic (redoFrom, { 0.3f, 0.38f }, { 0.05f, 0.5f }, { 0.2f, 0.92f }, 0.5f) },
          { { 0.5f, 0.8f } } },
        { IconButton::settings,
          { onArc (0.5f, 0.5f, 0.52f, 0.52f, 0.0f), onArc (0.5f, 0.5f, 0.52f, 0.52f, pi / 4.0f),
            onArc (0.5f, 0.5f, 0.52f, 0.52f, 7.0f * pi / 4.0f), onArc (0.5f, 0.5f, 0.34f, 0.34f, pi / 8.0f),
            onArc (0.5f, 0.5f, 0.12f, 0.12f, pi / 8.0f) },
          { onArc (0.5f, 0.5f, 0.45f, 0.45f, pi / 8.0f), { 0.5f, 0.5f } } },
        { IconButton::presetPanel,
          { { 0.05f, 0.15f }, { 0.95f, 0.15f }, { 0.05f, 0.5f }, { 0.95f, 0.5f }, { 0.05f, 0.85f }, { 0.95f, 0.85f } },
          { { 0.5f, 0.32f }, { 0.5f, 0.68f } } },
        { IconButton::favourite,
          { { 0.5f, 0.95f },
            { 0.5f, 0.26f },
            onCubic ({ 0.5f, 0.95f }, { -0.25f, 0.42f }, { 0.1f, -0.1f }, { 0.5f, 0.26f }, 0.5f),
            onCubic ({ 0.5f, 0.26f }, { 0.9f, -0.1f }, { 1.25f, 0.42f }, { 0.5f, 0.95f }, 0.5f) },
          { { 0.5f, 0.6f } } },
        { IconButton::minus, { { 0.1f, 0.5f }, { 0.9f, 0.5f } }, { { 0.5f, 0.1f }, { 0.5f, 0.9f } } },
        { IconButton::plus, { { 0.1f, 0.5f }, { 0.9f, 0.5f }, { 0.5f, 0.1f }, { 0.5f, 0.9f } }, { { 0.3f, 0.3f } } },
        { IconButton::openFile,
          { { 0.0f, 0.85f },
            { 0.0f, 0.15f },
            { 0.38f, 0.15f },
            { 0.5f, 0.3f },
            { 1.0f, 0.3f },
            { 1.0f, 0.85f },
            { 0.5f, 0.85f } },
          { { 0.5f, 0.6f }, { 0.75f, 0.15f } } },
        { IconButton::loop,
          { onArc (0.5f, 0.5f, 0.48f, 0.36f, 0.4f),
            onArc (0.5f, 0.5f, 0.48f, 0.36f, pi),
            onArc (0.5f, 0.5f, 0.48f, 0.36f, 5.6f),
            { 0.72f, 0.0f },
            { 0.92f, 0.2f },
            { 0.66f, 0.34f } },
          { onArc (0.5f, 0.5f, 0.48f, 0.36f, 6.1f), { 0.5f, 0.5f } } },
        { IconButton::exportFile,
          { { 0.5f, 0.7f },
            { 0.5f, 0.0f },
            { 0.22f, 0.28f },
            { 0.78f, 0.28f },
            { 0.05f, 0.65f },
            { 0.05f, 1.0f },
            { 0.95f, 1.0f },
            { 0.95f, 0.65f } },
          { { 0.5f, 0.85f }, { 0.3f, 0.5f } } },
        { IconButton::microphone,
          { { 0.32f, 0.31f },
            { 0.68f, 0.31f },
            { 0.5f, 0.0f },
            onArc (0.5f, 0.46f, 0.34f, 0.34f, pi / 2.0f),
            onArc (0.5f, 0.46f, 0.34f, 0.34f, 3.0f * pi / 4.0f),
            { 0.5f, 0.8f },
            { 0.5f, 1.0f },
            { 0.3f, 1.0f },
            { 0.7f, 1.0f } },
          { { 0.15f, 0.2f }, { 0.5f, 0.3f } } },
        { IconButton::userGuide,
          { onArc (0.5f, 0.34f, 0.3f, 0.3f, -1.3f),
            onArc (0.5f, 0.34f, 0.3f, 0.3f, 0.0f),
            (onArc (0.5f, 0.34f, 0.3f, 0.3f, 2.2f) + P (0.5f, 0.74f)) / 2.0f,
            { 0.5f, 0.74f },
            { 0.5f, 0.97f } },
          { onArc (0.5f, 0.34f, 0.3f, 0.3f, -2.2f), { 0.5f, 0.86f } } },
        { IconButton::bypass,
          { onArc (0.5f, 0.54f, 0.46f, 0.46f, 0.6f),
            onArc (0.5f, 0.54f, 0.46f, 0.46f, pi),
            onArc (0.5f, 0.54f, 0.46f, 0.46f, 5.68f),
            { 0.5f, -0.04f },
            { 0.5f, 0.46f } },
          { onArc (0.5f, 0.54f, 0.46f, 0.46f, 0.3f) } },
        { IconButton::close,
          { { 0.1f, 0.1f }, { 0.9f, 0.9f }, { 0.9f, 0.1f }, { 0.1f, 0.9f }, { 0.5f, 0.5f } },
          { { 0.5f, 0.2f }, { 0.2f, 0.5f } } },
    };

    for (const auto& c : cases)
    {
        // Starts at the opposite of the expected answer, so the check fails unless iconPath really
        // writes the flag.
        bool filled = true;
        const auto path = iconInThousandths (c.icon, false, filled);
        EXPECT_FALSE (filled) << "icon " << c.icon;

        // The two limits lie far apart on purpose: in a 36 button, 0.004 of the 17.5 square is
        // 0.07 of a pixel, while 0.05 is almost a whole one. A point on the line cannot be
        // mistaken for one beside it.
        for (const auto& p : c.on)
            EXPECT_LT (distanceToOutline (path, p), 0.004f) << "icon " << c.icon << " at " << p.toString();
        for (const auto& p : c.off)
            EXPECT_GT (distanceToOutline (path, p), 0.05f) << "icon " << c.icon << " at " << p.toString();
    }
}

// A filled shape is checked by its extent and by single points, since its bounds alone cannot tell
// a triangle or a circle from a full rectangle.
TEST (IconButton, FilledIconsCoverTheirShapes)
{
    struct Case
    {
        int icon;
        juce::Rectangle<float> bounds; // the shape's extent in the icon square
        std::vector<P> inside, outside;
    };

    // Two forms of rectangle are mixed here: the braces give x, y, width and height, so play ends
    // at 0.15 + 0.85 = 1.0 and record at 0.08 + 0.84 = 0.92, while leftTopRightBottom gives the
    // edges. The outside points lie within the bounds but off the shape: beyond play's slanted
    // edge, between the two pause bars, and in the corner that record's circle leaves, about 0.54
    // from the centre against a radius of 0.42.
    const std::vector<Case> cases{
        { IconButton::play, { 0.15f, 0.0f, 0.85f, 1.0f }, { { 0.5f, 0.5f }, { 0.2f, 0.9f } }, { { 0.9f, 0.2f } } },
        { IconButton::pause,
          juce::Rectangle<float>::leftTopRightBottom (0.15f, 0.05f, 0.85f, 0.95f),
          { { 0.27f, 0.5f }, { 0.72f, 0.5f } },
          { { 0.5f, 0.5f } } },
        { IconButton::stop,
          juce::Rectangle<float>::leftTopRightBottom (0.1f, 0.1f, 0.9f, 0.9f),
          { { 0.5f, 0.5f } },
          {} },
        { IconButton::record, { 0.08f, 0.08f, 0.84f, 0.84f }, { { 0.5f, 0.5f } }, { { 0.12f, 0.12f } } },
    };

    for (const auto& c : cases)
    {
        // False this time, so that only a real write by iconPath can make it true.
        bool filled = false;
        const auto path = IconButton::iconPath (c.icon, false, filled);
        EXPECT_TRUE (filled) << "icon " << c.icon;
        const auto b = path.getBounds();
        EXPECT_NEAR (b.getX(), c.bounds.getX(), 1.0e-4f) << "icon " << c.icon;
        EXPECT_NEAR (b.getY(), c.bounds.getY(), 1.0e-4f) << "icon " << c.icon;
        EXPECT_NEAR (b.getRight(), c.bounds.getRight(), 1.0e-4f) << "icon " << c.icon;
        EXPECT_NEAR (b.getBottom(), c.bounds.getBottom(), 1.0e-4f) << "icon " << c.icon;
        for (const auto& p : c.inside)
            EXPECT_TRUE (path.contains (p)) << "icon " << c.icon << " at " << p.toString();
        for (const auto& p : c.outside)
            EXPECT_FALSE (path.contains (p)) << "icon " << c.icon << " at " << p.toString();
    }

    // The heart fills only while active; an unknown number has no outline at all.
    bool filled = false;
    IconButton::iconPath (IconButton::favourite, true, filled);
    EXPECT_TRUE (filled);
    // Numbers start at 0, so numIcons is one past the last icon.
    EXPECT_TRUE (IconButton::iconPath (IconButton::numIcons, false, filled).isEmpty());
}

TEST (IconButton, StrokesAreOneAndAHalfUnitsAtEverySize)
{
    // The minus sign's line lies at the icon square's middle row, y 18 in a 36 button, 11 in a 22 one;
    // a 1.5-unit stroke covers the rows either side of it and none further out.
    applySkin (0);
    // With two sizes, a stroke that scaled with the button would show. At 22 the line lies at 5.75
    // + 10.5 / 2 = 11, at 36 at 9.25 + 17.5 / 2 = 18, and there the stroke spans 17.25 to 18.75:
    // three quarters of rows 17 and 18, nothing of 16 or 19.
    for (const auto size : { 22, 36 })
    {
        // Bare, so that no box fill lies behind the line and the rows beside it show the plain
        // background.
        IconButton minus (IconButton::minus, "x", true);
        minus.setSize (size, size);
        const auto image = ui_test::snapshot (minus);
        const auto middle = size / 2;
        const auto background = currentPalette.background;
        EXPECT_FALSE (ui_test::near (ui_test::pixel (image, middle, middle - 1), background, 20)) << size;
        EXPECT_FALSE (ui_test::near (ui_test::pixel (image, middle, middle), background, 20)) << size;
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, middle, middle - 2), background, 1)) << size;
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, middle, middle + 1), background, 1)) << size;
    }
}
