#pragma once

#include <juce_graphics/juce_graphics.h>

namespace solvantrix
{
/** The dark brushed window behind a VU face and the lo-fi signal chain. The brushing comes from a
    generator seeded the same on every call, so every paint shows the same texture. */
void paintVuWindow (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

/** The next value in [0, 1) of a 48-bit linear congruential generator, one step of juce::Random. */
float nextUnitValue (juce::Random& random) noexcept;
} // namespace solvantrix
