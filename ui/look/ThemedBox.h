#pragma once

#include <juce_graphics/juce_graphics.h>

namespace solvantrix
{
/** The rounded box that buttons, fields, cards and toggles are drawn as: `boxFill` with a 1-pixel
    `boxOutline`. Highlighted, the fill's alpha is raised 1.8 times and the outline's 1.5 times (at most
    opaque). Pass the area inset by half a pixel for crisp outlines. */
void paintThemedBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, bool highlighted);
} // namespace solvantrix
