/*
 * Fills and outlines a rounded box in the current palette's colours, strengthening both alphas
 * when it is highlighted.
 */
#include "ui/look/ThemedBox.h"

#include "ui/look/Skins.h"

namespace solvantrix
{
namespace
{
    juce::Colour withAlphaScaled (juce::Colour colour, float factor)
    {
        // The cap must come before the cast to uint8: alpha 200 times 1.8 is 360, which would wrap
        // to 104.
        const auto alpha = juce::jmin (255, juce::roundToInt ((float)colour.getAlpha() * factor));
        return colour.withAlpha ((juce::uint8)alpha);
    }
} // namespace

void paintThemedBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, bool highlighted)
{
    const auto fill = highlighted ? withAlphaScaled (currentPalette.boxFill, 1.8f) : currentPalette.boxFill;
    const auto outline = highlighted ? withAlphaScaled (currentPalette.boxOutline, 1.5f) : currentPalette.boxOutline;

    g.setColour (fill);
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (outline);
    g.drawRoundedRectangle (area, cornerSize, 1.0f);
}
} // namespace solvantrix
