/*
 * Draws a button whose face is a single vector icon chosen by number. iconPath builds the outline
 * in a unit square and says whether it is to be filled, iconSquare finds the centred square for
 * the button's size, and paintButton maps the one onto the other after drawing the box and the
 * focus frame. The setters store the new state and ask for a repaint, and the next paint reads it.
 * No path is kept between paints, so a new size or icon needs no other update.
 */
#include "ui/editor/IconButton.h"

#include "core/text/Translations.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Skins.h"
#include "ui/look/ThemedBox.h"

namespace solvantrix
{
namespace
{
    constexpr float strokeWidth = 1.5f;
    constexpr float saveCornerUnits = 1.5f;

    // Begins a sub-path of its own at the first point, so several calls on one path give separate
    // strokes. With `close` the last point is joined back to the first.
    void line (juce::Path& p, std::initializer_list<juce::Point<float>> points, bool close = false)
    {
        auto first = true;
        for (const auto& point : points)
        {
            if (first)
                p.startNewSubPath (point);
            else
                p.lineTo (point);
            first = false;
        }
        if (close)
            p.closeSubPath();
    }

    // Angles are radians, clockwise from the top, as addCentredArc takes them. The final `true`
    // starts a new sub-path; without it a line would join the arc to the shape before it.
    void arc (juce::Path& p, float cx, float cy, float rx, float ry, float from, float to)
    {
        p.addCentredArc (cx, cy, rx, ry, 0.0f, from, to, true);
    }
} // namespace

// activeColour is copied from the palette here, while the other icon colours are read at each
// paint. After a palette change the owner has to set it or build the button again.
IconButton::IconButton (int iconNumber, const juce::String& tooltip, bool isBare)
    : juce::Button (tooltip), activeColour (currentPalette.accent3), icon (iconNumber), bare (isBare)
{
    setTooltip (nimbra::text::tr (tooltip));
    setTitle (nimbra::text::tr (tooltip));
    setWantsKeyboardFocus (true);
}

void IconButton::setIcon (int newIcon)
{
    if (newIcon == icon)
        return;

    icon = newIcon;
    repaint();
}

void IconButton::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    repaint();
}

juce::Rectangle<float> IconButton::iconSquare (int width, int height)
{
    // The side is half the shorter side of the box, which is one unit smaller than the button. A
    // 31 x 31 button gives s = 15 at (8, 8), so the centre is 15.5 both ways; sizes below 1 give
    // an empty square.
    const auto s = 0.5f * (float)juce::jmin (juce::jmax (0, width - 1), juce::jmax (0, height - 1));
    return { 0.5f * (float)(width - 1) + 0.5f - s / 2.0f, 0.5f * (float)(height - 1) + 0.5f - s / 2.0f, s, s };
}

juce::Path IconButton::iconPath (int number, bool isActive, bool& filled)
{
    using P = juce::Point<float>;
    constexpr auto pi = juce::MathConstants<float>::pi;
    juce::Path p;
    // Set for every call, so the caller's old value does not matter. An unknown number leaves it
    // false and returns an empty path.
    filled = false;

    switch (number)
    {
    case previous:
        line (p, { P (0.65f, 0.1f), P (0.25f, 0.5f), P (0.65f, 0.9f) });
        break;
    case next:
        line (p, { P (0.35f, 0.1f), P (0.75f, 0.5f), P (0.35f, 0.9f) });
        break;
    case save: // the frame's corner is added by the painter, in units
        line (p, { P (0.25f, 0.0f), P (0.25f, 0.32f), P (0.72f, 0.32f), P (0.72f, 0.0f) });
        p.addRectangle (0.28f, 0.59f, 0.44f, 0.26f);
        break;
    case init:
        arc (p, 0.5f, 0.5f, 0.45f, 0.45f, -2.4f, 2.0f);
        line (p, { P (0.02f, 0.05f), P (0.12f, 0.33f), P (0.38f, 0.2f) });
        break;
    case undo:
        line (p, { P (0.35f, 0.1f), P (0.08f, 0.38f), P (0.35f, 0.66f) });
        p.startNewSubPath (0.08f, 0.38f);
        p.cubicTo (0.7f, 0.38f, 0.95f, 0.5f, 0.8f, 0.92f);
        break;
    case redo:
        line (p, { P (0.65f, 0.1f), P (0.92f, 0.38f), P (0.65f, 0.66f) });
        p.startNewSubPath (0.92f, 0.38f);
        p.cubicTo (0.3f, 0.38f, 0.05f, 0.5f, 0.2f, 0.92f);
        break;
    case settings:
        for (int i = 0; i < 8; ++i)
        {
            // Spokes stand 45 degrees apart, the first pointing up. They start at 0.34, the radius
            // of the outer ring, and end at 0.52: for i = 2 from (0.84, 0.5) to (1.02, 0.5).
            const auto a = (float)i * pi / 4.0f;
            line (p, { P (0.5f + std::sin (a) * 0.34f, 0.5f - std::cos (a) * 0.34f),
                       P (0.5f + std::sin (a) * 0.52f, 0.5f - std::cos (a) * 0.52f) });
        }
        p.addEllipse (0.16f, 0.16f, 0.68f, 0.68f);
        p.addEllipse (0.38f, 0.38f, 0.24f, 0.24f);
        break;
    case presetPanel:
        for (const auto y : { 0.15f, 0.5f, 0.85f })
            line (p, { P (0.05f, y), P (0.95f, y) });
        break;
    case favourite:
        p.startNewSubPath (0.5f, 0.95f);
        p.cubicTo (-0.25f, 0.42f, 0.1f, -0.1f, 0.5f, 0.26f);
        p.cubicTo (0.9f, -0.1f, 1.25f, 0.42f, 0.5f, 0.95f);
        p.closeSubPath();
        filled = isActive;
        break;
    case minus:
        line (p, { P (0.1f, 0.5f), P (0.9f, 0.5f) });
        break;
    case plus:
        line (p, { P (0.1f, 0.5f), P (0.9f, 0.5f) });
        line (p, { P (0.5f, 0.1f), P (0.5f, 0.9f) });
        break;
    case openFile:
        line (p,
              { P (0.0f, 0.85f), P (0.0f, 0.15f), P (0.38f, 0.15f), P (0.5f, 0.3f), P (1.0f, 0.3f), P (1.0f, 0.85f) },
              true);
        break;
    case play:
        line (p, { P (0.15f, 0.0f), P (0.15f, 1.0f), P (1.0f, 0.5f) }, true);
        filled = true;
        break;
    case pause:
        p.addRectangle (juce::Rectangle<float>::leftTopRightBottom (0.15f, 0.05f, 0.4f, 0.95f));
        p.addRectangle (juce::Rectangle<float>::leftTopRightBottom (0.6f, 0.05f, 0.85f, 0.95f));
        filled = true;
        break;
    case stop:
        p.addRectangle (juce::Rectangle<float>::leftTopRightBottom (0.1f, 0.1f, 0.9f, 0.9f));
        filled = true;
        break;
    case loop:
        arc (p, 0.5f, 0.5f, 0.48f, 0.36f, 0.4f, 5.6f);
        line (p, { P (0.72f, 0.0f), P (0.92f, 0.2f), P (0.66f, 0.34f) });
        break;
    case exportFile:
        line (p, { P (0.5f, 0.7f), P (0.5f, 0.0f) });
        line (p, { P (0.22f, 0.28f), P (0.5f, 0.0f), P (0.78f, 0.28f) });
        line (p, { P (0.05f, 0.65f), P (0.05f, 1.0f), P (0.95f, 1.0f), P (0.95f, 0.65f) });
        break;
    case record:
        p.addEllipse (0.08f, 0.08f, 0.84f, 0.84f);
        filled = true;
        break;
    case microphone:
        p.addRoundedRectangle (0.32f, 0.0f, 0.36f, 0.62f, 0.18f);
        // From the right, through the bottom, to the left: the open cradle under the capsule.
        arc (p, 0.5f, 0.46f, 0.34f, 0.34f, pi / 2.0f, 3.0f * pi / 2.0f);
        line (p, { P (0.5f, 0.8f), P (0.5f, 1.0f) });
        line (p, { P (0.3f, 1.0f), P (0.7f, 1.0f) });
        break;
    case userGuide:
        arc (p, 0.5f, 0.34f, 0.3f, 0.3f, -1.3f, 2.2f);
        // Continues from the end of the arc without a new sub-path, so hook and stem are one
        // stroke.
        p.lineTo (0.5f, 0.74f);
        // A line of only 0.02; the stroke's rounded ends turn it into the dot.
        line (p, { P (0.5f, 0.96f), P (0.5f, 0.98f) });
        break;
    case bypass:
        // The arc leaves a gap of about 0.6 radians on either side of the top, where the upright
        // bar passes through.
        arc (p, 0.5f, 0.54f, 0.46f, 0.46f, 0.6f, 5.68f);
        line (p, { P (0.5f, -0.04f), P (0.5f, 0.46f) });
        break;
    case close:
        line (p, { P (0.1f, 0.1f), P (0.9f, 0.9f) });
        line (p, { P (0.9f, 0.1f), P (0.1f, 0.9f) });
        break;
    default:
        break;
    }

    return p;
}

void IconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The half-unit inset centres a line of width 1 on whole units, so the outline stays inside
    // the button.
    const juce::Rectangle<float> box (0.5f, 0.5f, (float)juce::jmax (w - 1, 0), (float)juce::jmax (h - 1, 0));

    if (!bare)
        paintThemedBox (g, box, 11.0f, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown);

    if (focusFramesVisible && hasKeyboardFocus (false))
    {
        g.setColour (currentPalette.accent.withAlpha ((juce::uint8)140));
        g.drawRoundedRectangle (box, 11.0f, 1.0f);
    }

    // An icon number outside the enum still gets its box and focus frame, just no icon.
    if (icon < 0 || icon >= numIcons)
        return;

    const auto square = iconSquare (w, h);
    // Scale first, then move: the other order would scale the offset as well.
    const auto toSquare = juce::AffineTransform::scale (square.getWidth()).translated (square.getX(), square.getY());

    // Active is tested before enabled, so a disabled button that is active keeps its active
    // colour.
    if (active)
        g.setColour (activeColour);
    else if (!isEnabled())
        g.setColour (currentPalette.textFaint);
    else
        g.setColour (currentPalette.text.withAlpha (
            (juce::uint8) (isMouseOver (true) ? 255 : 204))); // a press alone does not brighten it

    bool filled = false;
    auto path = iconPath (icon, active, filled);
    path.applyTransform (toSquare);

    // The path is already at its final size, so the line is 1.5 wide on a button of any size.
    const juce::PathStrokeType stroke (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Added after the transform, because in the unit square the corner radius of 1.5 would be
    // scaled along with the icon.
    if (icon == save)
        path.addRoundedRectangle (square, saveCornerUnits);

    if (filled)
        g.fillPath (path);
    else
        g.strokePath (path, stroke);
}
} // namespace solvantrix
