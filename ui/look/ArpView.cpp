/*
 * Turns arpeggiator settings into a 16-step picture. The constructor looks up the raw parameter
 * values once; tick copies them into `seen` and asks for a repaint on a change, and paint works
 * from `seen` alone. Paint rounds and limits those numbers, gets the notes from arpPatternNotes,
 * and maps each note to a row of the C major chord and each step to a column.
 */
#include "ui/look/ArpView.h"

#include "core/text/Translations.h"
#include "ui/look/Lcg48.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

namespace solvantrix
{
std::array<int, 16> arpPatternNotes (int pattern, int octaves)
{
    // Three chord notes per octave, so n runs from 3 to 12 and the modulo below never divides by
    // zero.
    const int n = 3 * juce::jlimit (1, 4, octaves);
    // Order Played holds the keys as if pressed C, G, E.
    static const int ascending[3] = { 0, 4, 7 };
    static const int played[3] = { 0, 7, 4 };
    const int* chord = pattern == 4 ? played : ascending;

    Lcg48 random (24301);
    std::array<int, 16> notes{};

    for (int i = 0; i < 16; ++i)
    {
        int s = i % n;

        if (pattern == 1)
            s = n - 1 - (i % n);
        else if (pattern == 2)
        {
            // The top and bottom notes are not repeated.
            const int period = juce::jmax (2 * n - 2, 1);
            // For one octave n is 3 and period is 4: r runs 0, 1, 2, 3 and s becomes 0, 1, 2, 1,
            // which gives C, E, G, E.
            const int r = i % period;
            s = r < n ? r : period - r;
        }
        else if (pattern == 3)
            s = random.nextIndex (n);

        // The remainder picks the chord note and the quotient the octave: s = 4 in ascending order
        // is chord[1] + 12 = 16, the E an octave up.
        notes[(size_t)i] = chord[s % 3] + 12 * (s / 3);
    }

    return notes;
}

ArpView::ArpView (juce::AudioProcessorValueTreeState& tree)
{
    // The order must match the Value enum, because paint looks the numbers up by its names.
    static const char* const ids[numValues] = { "syn.perf.mode", "syn.arp.pattern", "syn.arp.octaves", "syn.arp.gate",
                                                "syn.arp.swing" };

    for (size_t i = 0; i < (size_t)numValues; ++i)
        values[i] = tree.getRawParameterValue (ids[i]);

    seen.fill (unseenValue);
    setInterceptsMouseClicks (false, false);
}

void ArpView::tick()
{
    if (refreshSeenValues (values, seen))
        repaint();
}

void ArpView::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const float iw = juce::jmax (0.0f, (float)getWidth() - 2.0f);
    const float ih = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    paintViewPanel (g, { 1.0f, 1.0f, iw, ih });

    auto value = [this] (Value v) { return finiteOrZero (seen[(size_t)v]); };
    const bool on = juce::roundToInt (value (mode)) == 1;
    const int octaveCount = juce::jlimit (1, 4, juce::roundToInt (value (octaves)));
    const auto notes = arpPatternNotes (juce::roundToInt (value (pattern)), octaveCount);

    const float left = 13.0f, top = 25.0f;
    const float width = juce::jmax (iw - 24.0f, 0.0f);
    const float height = juce::jmax (juce::jmax (ih - 24.0f, 0.0f) - 12.0f, 0.0f);
    const float bottom = top + height;
    const float stepWidth = width / 16.0f;
    const int rows = 3 * octaveCount;
    const float rowHeight = height / (float)rows;

    const float gateFraction = juce::jlimit (0.05f, 1.0f, value (gate) * 0.01f);
    const float swingFraction = juce::jlimit (0.0f, 0.75f, value (swing) * 0.01f);

    // Every other octave shaded, starting with the lowest.
    g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x0f));

    for (int row = 0; row < rows; ++row)
        if ((row / 3) % 2 == 0)
            g.fillRect (left, bottom - (float)(row + 1) * rowHeight, width, rowHeight);

    if (height > 0.0f)
    {
        g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x2e));

        for (int beat = 0; beat <= 16; beat += 4)
            g.fillRect ((float)juce::roundToInt (left + (float)beat * stepWidth), top, 1.0f, height);
    }

    const auto noteColour = palette.accent2.withMultipliedAlpha (on ? 1.0f : 0.4f);
    // Follows the note colour's alpha, so the glow dims together with the notes when the
    // arpeggiator is off.
    const auto glowColour = palette.accent2.withAlpha (0.3f * noteColour.getFloatAlpha());
    const float barHeight = juce::jmax (rowHeight - 4.0f, 3.0f);
    const float barWidth = juce::jmax (gateFraction * stepWidth - 3.0f, 3.0f);

    for (int i = 0; i < 16; ++i)
    {
        const int note = notes[(size_t)i];
        const int degree = note % 12;
        // Undoes the note formula: 16 is octave 1, degree 4, so row 3 + 1 = 4. Rows count upwards
        // from the bottom.
        const int row = 3 * (note / 12) + (degree == 0 ? 0 : (degree == 4 ? 1 : 2));
        const float y = bottom - (float)(row + 1) * rowHeight + 2.0f;
        // Odd steps are pushed late by half the swing: a setting of 50 moves them a quarter of a
        // step.
        const float slot = (float)i + (i % 2 == 1 ? swingFraction / 2.0f : 0.0f);
        const float x = left + 1.5f + slot * stepWidth;

        g.setColour (glowColour);
        g.fillRoundedRectangle (x - 1.5f, y - 1.5f, barWidth + 3.0f, barHeight + 3.0f, 4.0f);
        g.setColour (noteColour);
        g.fillRoundedRectangle (x, y, barWidth, barHeight, 3.0f);
    }

    drawViewHint (g, nimbra::text::tr (on ? "EXAMPLE: C, E AND G HELD" : "TURN THE ARPEGGIATOR ON TO HEAR IT"),
                  { 11.0f, 7.0f, juce::jmax (iw - 20.0f, 0.0f), juce::jmax (ih - 12.0f, 0.0f) },
                  juce::Justification::topLeft);
}
} // namespace solvantrix
