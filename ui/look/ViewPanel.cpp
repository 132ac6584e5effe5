/*
 * Paints the rounded panel and the small caption the parameter views share, taking the colours
 * from the current palette at paint time.
 */
#include "ui/look/ViewPanel.h"

#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

namespace solvantrix
{
void paintViewPanel (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (currentPalette.well);
    g.fillRoundedRectangle (area, 8.0f);

    // An area less than a pixel wide or high gives an outline of size zero, not a negative one.
    const juce::Rectangle<float> outline (area.getX() + 0.5f, area.getY() + 0.5f,
                                          juce::jmax (0.0f, area.getWidth() - 1.0f),
                                          juce::jmax (0.0f, area.getHeight() - 1.0f));
    g.setColour (currentPalette.track);
    g.drawRoundedRectangle (outline, 8.0f, 1.0f);
}

void drawViewHint (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                   juce::Justification justification)
{
    g.setFont (uiFontTracked (10.0f, 0.12f));
    g.setColour (currentPalette.textFaint);
    g.drawText (text, area, justification, false);
}
} // namespace solvantrix
