/*
 * Keeps a short history of six random walks and draws it as lanes of traces. Each tick reads the
 * three settings, moves the walks and writes one sample per trace into a ring; paint only reads
 * that ring and the settings last seen. Both sides share writeIndex, which after a tick points at
 * the oldest sample.
 */
#include "ui/look/DriftView.h"

#include "core/text/Translations.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

namespace solvantrix
{
DriftView::DriftView (juce::AudioProcessorValueTreeState& tree)
    : driftValue (tree.getRawParameterValue ("syn.dna.drift")),
      spreadValue (tree.getRawParameterValue ("syn.dna.spread")),
      warmthValue (tree.getRawParameterValue ("syn.dna.warmth"))
{
    // A draw of 0.5 gives a rate of 1. The walks go on with the same generator, so an extra draw
    // here would change their course as well.
    for (auto& rate : rates)
        rate = (float)(0.6 + 0.8 * random.nextUniform());

    setInterceptsMouseClicks (false, false);
}

void DriftView::tick()
{
    // A NaN reads as 0 here, so nothing non-finite reaches the traces.
    const float d = finiteOrZero (readValue (driftValue)) * 0.01f;
    const float s = finiteOrZero (readValue (spreadValue)) * 0.01f;
    const float w = finiteOrZero (readValue (warmthValue)) * 0.01f;

    // The NaN starting values differ from any reading, so the first tick moves and repaints even
    // at drift 0.
    const bool changed = d != seenDrift || s != seenSpread || w != seenWarmth;
    seenDrift = d;
    seenSpread = s;
    seenWarmth = w;

    // A drift of 0 freezes the picture.
    if (!changed && d <= 0.0f)
        return;

    for (size_t i = 0; i < (size_t)numTraces; ++i)
    {
        const auto u = (float)random.nextUniform();
        // The factor 0.97 pulls each walk back towards 0. From 0, a draw of 0.9 at rate 1 gives
        // 0.4 * 0.18 * 0.97, about 0.07.
        walks[i] = ((u - 0.5f) * 0.18f * rates[i] + walks[i]) * 0.97f;
        history[i][(size_t)writeIndex] = walks[i] * d;
    }

    writeIndex = (writeIndex + 1) % historyLength;

    // Hidden views still advance their history; only the repaint is skipped.
    if (isShowing())
        repaint();
}

void DriftView::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const float iw = juce::jmax (0.0f, (float)getWidth() - 2.0f);
    const float ih = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    paintViewPanel (g, { 1.0f, 1.0f, iw, ih });

    const float width = juce::jmax (iw - 24.0f, 0.0f);
    const float laneHeight = juce::jmax (ih - 28.0f, 0.0f) / (float)numTraces;
    // Before the first tick these are still NaN, which is drawn as 0.
    const float warmth = juce::jmax (finiteOrZero (seenWarmth), 0.0f);
    const float spread = juce::jmax (finiteOrZero (seenSpread), 0.0f);
    const auto colour = palette.accent.interpolatedWith (palette.warning, 0.25f + 0.75f * warmth);

    for (int i = 0; i < numTraces; ++i)
    {
        const float centre = ((float)i + 0.5f) * laneHeight + 15.0f;
        // Trace 3 stays on its centre; at full spread trace 0 is offset by -0.54 and trace 5 by
        // 0.36, before the clamp below keeps each in its lane.
        const float offset = (float)(i - 3) * 0.18f * spread;

        if (width > 0.0f)
        {
            g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x26));
            g.fillRect (13.0f, (float)juce::roundToInt (centre), width, 1.0f);
        }

        // Oldest on the left, newest on the right.
        trace.clear();

        for (int k = 0; k < historyLength; ++k)
        {
            // Starting at writeIndex reads the ring from oldest to newest.
            const float v = history[(size_t)i][(size_t)((k + writeIndex) % historyLength)];
            const juce::Point<float> point (13.0f + (float)k * width / (float)(historyLength - 1),
                                            centre - juce::jlimit (-0.5f, 0.5f, v * 3.0f + offset) * laneHeight);

            if (k == 0)
                trace.startNewSubPath (point);
            else
                trace.lineTo (point);
        }

        const juce::PathStrokeType round (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        if (warmth > 0.0f)
        {
            g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, warmth * 0.12f)));
            g.strokePath (trace, juce::PathStrokeType (5.0f, round.getJointStyle(), round.getEndStyle()));
        }

        g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.55f + 0.07f * (float)i)));
        g.strokePath (trace, juce::PathStrokeType (1.5f, round.getJointStyle(), round.getEndStyle()));
    }

    drawViewHint (g, nimbra::text::tr ("VOICES DRIFTING"),
                  { 11.0f, 6.0f, juce::jmax (iw - 20.0f, 0.0f), juce::jmax (ih - 10.0f, 0.0f) },
                  juce::Justification::topLeft);
}
} // namespace solvantrix
