/*
 * Draws a four-part envelope curve, with time on a compressed scale so that short and long
 * segments stay readable side by side. tick() refreshes the snapshot in seen from the live
 * parameter atomics and repaints when that reports a change. paint() reads only the snapshot,
 * through value(), so one frame works from one set of numbers. The free functions turn times into
 * fractions of the width, which paint() scales to pixels.
 */
#include "ui/look/EnvelopeView.h"

#include "core/text/Translations.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

#include <cmath>

namespace solvantrix
{
float envelopeSegmentWidth (float timeMs)
{
    // Negative times count as 0, which keeps the logarithm's argument at 1 or more. 0 ms gives
    // 0.12, 36 ms gives log10 (10) + 0.12 = 1.12, and 396 ms gives 2.12.
    return std::log10 (juce::jmax (finiteOrZero (timeMs), 0.0f) * 0.25f + 1.0f) + 0.12f;
}

std::array<float, 4> envelopeBreakpoints (float attackMs, float decayMs, float releaseMs)
{
    constexpr float sustainWidth = 0.9f;
    const auto wA = envelopeSegmentWidth (attackMs);
    const auto wD = envelopeSegmentWidth (decayMs);
    const auto wR = envelopeSegmentWidth (releaseMs);
    // At least 3 * 0.12 + 0.9 = 1.26, so the divisions below are defined even when all times are
    // 0. Times of 0, 36 and 36 ms total 3.26 and end at about 0.04, 0.38, 0.66 and 1.
    const auto total = wA + wD + sustainWidth + wR;
    return { wA / total, (wA + wD) / total, (wA + wD + sustainWidth) / total, 1.0f };
}

EnvelopeView::EnvelopeView (juce::AudioProcessorValueTreeState& t, const juce::String& attackID,
                            const juce::String& decayID, const juce::String& sustainID, const juce::String& releaseID,
                            const juce::String& amountID, const juce::String& destinationID, juce::Colour curveColour)
    : tree (t), colour (curveColour)
{
    // Must keep the order of the Value enum, because the same index later picks the entry in seen.
    const juce::String* ids[numValues] = { &attackID, &decayID, &sustainID, &releaseID, &amountID, &destinationID };

    for (size_t i = 0; i < (size_t)numValues; ++i)
        values[i] = tree.getRawParameterValue (*ids[i]);

    seen.fill (unseenValue);
    setInterceptsMouseClicks (false, false);
}

float EnvelopeView::value (Value v) const
{
    return finiteOrZero (seen[(size_t)v]);
}

std::array<float, 4> EnvelopeView::envelopeBreakpoints() const
{
    // The namespace is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    return solvantrix::envelopeBreakpoints (value (attack), value (decay), value (release));
}

void EnvelopeView::tick()
{
    if (refreshSeenValues (values, seen))
        repaint();
}

void EnvelopeView::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const float iw = juce::jmax (0.0f, (float)getWidth() - 2.0f);
    const float ih = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    paintViewPanel (g, { 1.0f, 1.0f, iw, ih });

    const float left = 13.0f, top = 21.0f;
    const float o = juce::jmax (iw - 24.0f, 0.0f);
    const float f = juce::jmax (juce::jmax (ih - 28.0f, 0.0f) - 6.0f, 0.0f);
    const float bottom = top + f;

    // The sign of the amount does not matter; a magnitude up to 0.05 counts as no modulation.
    const bool active = juce::roundToInt (value (destination)) != 0 && std::abs (value (amount)) > 0.05f;
    const auto curveColour = colour.withAlpha (
        (juce::uint8)juce::jmin (255, juce::roundToInt ((float)colour.getAlpha() * (active ? 1.0f : 0.45f))));

    g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x2e));

    if (o > 0.0f)
        for (int i = 1; i <= 3; ++i)
            g.fillRect (left, (float)juce::roundToInt (top + (float)i * f / 4.0f), o, 1.0f);

    const auto [xA, xD, xS, xR] = envelopeBreakpoints();
    const float s = juce::jlimit (0.0f, 1.0f, value (sustain) * 0.01f);
    // Maps unit coordinates to pixels; v grows upwards from the baseline, so it is subtracted.
    const auto at = [&] (float u, float v) { return juce::Point<float> (left + u * o, bottom - v * f); };

    curve.clear();
    curve.startNewSubPath (at (0.0f, 0.0f));
    // The control points bend each segment: the attack rises fast and then flattens, while decay
    // and release drop early and then settle towards their end level.
    curve.quadraticTo (at (0.45f * xA, 0.9f), at (xA, 1.0f));
    curve.quadraticTo (at (xA + 0.25f * (xD - xA), s), at (xD, s));
    curve.lineTo (at (xS, s));
    curve.quadraticTo (at (xS + 0.2f * (1.0f - xS), 0.0f), at (xR, 0.0f));

    if (f > 0.0f)
    {
        area = curve;
        // The curve already ends on the baseline, so one line back to the start encloses the area
        // under it.
        area.lineTo (at (0.0f, 0.0f));
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8)0x52), 0.0f, top,
                                                 colour.withAlpha ((juce::uint8)0x05), 0.0f, bottom, false));
        g.fillPath (area);
    }

    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const juce::Point<float> handles[] = { at (xA, 1.0f), at (xD, s), at (xS, s), at (xR, 0.0f) };

    for (auto handle : handles)
    {
        const auto circle = juce::Rectangle<float> (8.0f, 8.0f).withCentre (handle);
        // Filled before the ring is drawn, so the curve does not show through the handle.
        g.setColour (palette.background);
        g.fillEllipse (circle);
        g.setColour (curveColour);
        g.drawEllipse (circle, 1.6f);
    }

    static const char* const labels[] = { "A", "D", "S", "R" };
    const float edges[] = { left, at (xA, 0.0f).x, at (xD, 0.0f).x, at (xS, 0.0f).x, at (xR, 0.0f).x };

    for (int i = 0; i < 4; ++i)
        drawViewHint (g, labels[i], { edges[i], ih - 14.0f, edges[i + 1] - edges[i], 12.0f },
                      juce::Justification::centred);

    if (!active)
        drawViewHint (g, nimbra::text::tr ("CHOOSE A TARGET"),
                      { 11.0f, 7.0f, juce::jmax (iw - 20.0f, 0.0f), juce::jmax (ih - 12.0f, 0.0f) },
                      juce::Justification::topRight);
}
} // namespace solvantrix
