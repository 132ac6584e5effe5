/*
 * Paints a metal-like window in layers: a vertical gradient, one faint random line per pixel row,
 * then a light inner and a dark outer outline.
 */
#include "ui/look/VuWindow.h"

namespace solvantrix
{
float nextUnitValue (juce::Random& random) noexcept
{
    // upper 32 of the 48 state bits
    const auto u = (float)((double)(juce::uint32)random.nextInt() / 4294967296.0);
    // The largest inputs round to 1.0f when narrowed to float; the cap keeps the result below 1.
    return juce::jmin (u, 0.9999999f);
}

void paintVuWindow (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    {
        // The clip must end before the outlines, as the outer one reaches past the area.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path outline;
        outline.addRoundedRectangle (area, cornerSize);
        g.reduceClipRegion (outline);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4d53), 0.0f, area.getY(),
                                                 juce::Colour (0xff24262b), 0.0f, area.getBottom(), false));
        g.fillRect (area);

        juce::Random brush (17);
        for (auto y = area.getY(); y < area.getBottom(); y += 1.0f)
        {
            // The alpha varies between 0.012 and just under 0.042.
            g.setColour (juce::Colours::white.withAlpha (0.012f + 0.03f * nextUnitValue (brush)));
            g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
        }
    }

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x29));
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f),
                            juce::jmax (area.getHeight() - 1.0f, 0.0f), cornerSize, 1.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x80));
    g.drawRoundedRectangle (area.expanded (0.5f), cornerSize + 0.5f, 1.0f);
}
} // namespace solvantrix
