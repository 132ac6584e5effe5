/*
 * Shows the voice settings as text, dots and two small graphs. tick() copies the parameter values
 * into `seen` and the playing voice count into `seenActive`, and asks for a repaint only when one
 * of them changed. paint() works from these copies alone, so text, dots and curves in one paint
 * agree with each other. The left half holds the mode and the dots, the right half the glide above
 * the velocity.
 */
#include "ui/look/VoiceView.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

#include <cmath>

namespace solvantrix
{
VoiceView::VoiceView (SolvantrixAudioProcessor& p) : processor (p)
{
    // The order must follow the Value enum, because `values` and `seen` are indexed by it.
    static const char* const ids[numValues] = { "syn.voice.mode", "syn.voice.count", "syn.voice.glide",
                                                "syn.voice.glideMode", "syn.voice.velocity" };
    auto& tree = processor.getParameterTree();

    for (size_t i = 0; i < (size_t)numValues; ++i)
        values[i] = tree.getRawParameterValue (ids[i]);

    // A paint before the first tick sees this large negative number; the clamps in paint() turn it
    // into POLY, one voice, glide OFF and velocity 0.
    seen.fill (unseenValue);
    setInterceptsMouseClicks (false, false);
}

void VoiceView::tick()
{
    // This call also overwrites `seen`, so it runs once per tick and its result is kept for the
    // test below.
    const bool changed = refreshSeenValues (values, seen);
    // Stored by the audio thread after every block; one block old at worst.
    const int active = processor.getStatistics().activeVoices.load (std::memory_order_relaxed);

    // While a parameter holds NaN, `changed` is true on each tick and the view keeps repainting.
    if (!changed && active == seenActive)
        return;

    seenActive = active;
    repaint();
}

void VoiceView::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const float iw = juce::jmax (0.0f, (float)getWidth() - 2.0f);
    const float ih = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    paintViewPanel (g, { 1.0f, 1.0f, iw, ih });

    auto value = [this] (Value v) { return finiteOrZero (seen[(size_t)v]); };
    // For a width of 300, iw is 298 and m is 274: the left column is 127 wide from x = 13, the
    // right one 137 wide from x = 150.
    const float m = juce::jmax (iw - 24.0f, 0.0f);
    const float leftX = 13.0f;
    const float used = juce::jmax (m / 2.0f - 10.0f, 0.0f);
    const float rightX = 13.0f + m / 2.0f, rightWidth = m / 2.0f;
    const float t = juce::jmax (ih - 20.0f, 0.0f);

    // Modes 1 and 2 show a single voice whatever the count parameter says.
    const int voiceMode = juce::jlimit (0, 2, juce::roundToInt (value (mode)));
    const int voices = voiceMode != 0 ? 1 : juce::jlimit (1, 64, juce::roundToInt (value (count)));
    // seenActive is -1 until the first tick, which lights nothing. The upper cap keeps the text
    // from naming more playing voices than there are dots.
    const int lit = seenActive < 0 ? 0 : juce::jmin (voices, seenActive);

    static const char* const modeNames[] = { "POLY", "MONO", "LEGATO" };
    const float nameHeight = juce::jmin (t, 24.0f);
    g.setFont (uiFont (20.0f, true));
    g.setColour (palette.text);
    g.drawText (modeNames[voiceMode], juce::Rectangle<float> (leftX, 11.0f, used, nameHeight),
                juce::Justification::centredLeft, false);

    const float r = t - nameHeight;
    const float subtitleHeight = juce::jmin (r, 16.0f);
    drawViewHint (g,
                  nimbra::text::trFormat ("{n} OF {count} VOICES PLAYING",
                                          { { "n", juce::String (lit) }, { "count", juce::String (voices) } }),
                  { leftX, 11.0f + nameHeight, used, subtitleHeight }, juce::Justification::topLeft);

    // A dot per voice.
    const int columns = voices <= 8 ? voices : (voices <= 16 ? 8 : 16);
    // Rounds up: 20 voices in 16 columns give 35 / 16 = 2 rows.
    const int rows = (voices + columns - 1) / columns;
    const float r2 = r - subtitleHeight;
    const float gap = juce::jmin (r2, 6.0f);
    // The smaller of the vertical and horizontal share keeps the grid square. Counting at least
    // two rows stops a single row from growing to the full height.
    const float pitch = juce::jmin ((r2 - gap) / (float)juce::jmax (rows, 2), used / (float)columns);
    const float dot = juce::jlimit (4.0f, 16.0f, pitch * 0.62f);
    const float dotsTop = 11.0f + nameHeight + subtitleHeight + gap;

    for (int j = 0; j < voices; ++j)
    {
        const juce::Point<float> centre (((float)(j % columns) + 0.5f) * pitch + leftX,
                                         ((float)(j / columns) + 0.5f) * pitch + dotsTop);

        if (j < lit)
        {
            // The translucent halo goes down first so that the solid dot lies on top of it.
            g.setColour (palette.accent2.withAlpha ((juce::uint8)0x40));
            g.fillEllipse (juce::Rectangle<float> (1.7f * dot, 1.7f * dot).withCentre (centre));
            g.setColour (palette.accent2);
        }
        else
            g.setColour (palette.track);

        g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (centre));
    }

    // Glide: its text, then the curve a note's pitch takes.
    const float glideMs = value (glide);
    const float upperHeight = 0.55f * t;
    const float glideTextHeight = juce::jmin (juce::jmax (upperHeight - 6.0f, 0.0f), 14.0f);
    auto glideText = nimbra::text::tr ("GLIDE") + "  " +
                     (glideMs < 1.0f ? nimbra::text::tr ("OFF") : juce::String (juce::roundToInt (glideMs)) + " ms");

    if (juce::roundToInt (value (glideMode)) == 1)
        glideText << "  /  " << nimbra::text::tr ("LEGATO");

    drawViewHint (g, glideText, { rightX, 11.0f, rightWidth, glideTextHeight }, juce::Justification::topLeft);

    const float x0 = rightX + 2.0f;
    const float w = juce::jmax (rightWidth - 4.0f, 0.0f);
    const float h = juce::jmax (juce::jmax (upperHeight - 6.0f, 0.0f) - glideTextHeight - 8.0f, 0.0f);
    const float baseline = 11.0f + glideTextHeight + 4.0f + h;
    // Logarithmic, so short glides stay distinguishable: 0 ms gives 0, 999 ms gives 0.25 * 3 =
    // 0.75, and the cap of 0.85 is reached near 2500 ms.
    const float p = juce::jlimit (0.0f, 0.85f, 0.25f * std::log10 (juce::jmax (glideMs, 0.0f) + 1.0f));

    curve.clear();
    curve.startNewSubPath (x0, baseline);
    curve.lineTo (x0 + 0.15f * w, baseline);

    for (int j = 1; j <= 40; ++j)
    {
        const float share = (float)j / 40.0f;
        // An exponential approach to the target pitch. With p = 0.75 it ends at 1 - exp(-4), about
        // 0.98 of the height. Without glide the first point is already at the top, and the floor
        // of 0.02 keeps the divisor away from zero.
        const float u = p == 0.0f ? 1.0f : 1.0f - std::exp (-3.0f * share / juce::jmax (p, 0.02f));
        curve.lineTo (x0 + 0.15f * w + 0.85f * w * share, baseline - u * h);
    }

    g.setColour (palette.accent2);
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Velocity: its text, then the response line.
    const float lowerHeight = t - upperHeight;
    const float velocityTextHeight = juce::jmin (lowerHeight, 14.0f);
    const float percent = juce::jlimit (0.0f, 100.0f, value (velocity));
    drawViewHint (g, nimbra::text::tr ("VELOCITY") + "  " + juce::String (juce::roundToInt (percent)) + " %",
                  { rightX, 11.0f + upperHeight, rightWidth, velocityTextHeight }, juce::Justification::topLeft);

    const float top = 11.0f + upperHeight + velocityTextHeight + 4.0f;
    const float hv = juce::jmax (lowerHeight - velocityTextHeight - 8.0f, 0.0f);
    const float bottom = top + hv;
    const float v = percent * 0.01f;
    // The left end drops as the velocity amount grows: 0 % is a flat line along the top, 25 %
    // starts three quarters up, and 100 % rises from the bottom corner.
    const juce::Line<float> response (x0, bottom - (1.0f - v) * hv, x0 + w, top);

    // The response line is extended down to the base to get a closed shape for the faint fill.
    area.clear();
    area.startNewSubPath (response.getStart());
    area.lineTo (response.getEnd());
    area.lineTo (x0 + w, bottom);
    area.lineTo (x0, bottom);
    area.closeSubPath();
    g.setColour (palette.accent2.withAlpha ((juce::uint8)0x2e));
    g.fillPath (area);

    g.setColour (palette.accent2.withAlpha ((juce::uint8)0xe6));
    g.drawLine (response, 1.8f);
}
} // namespace solvantrix
