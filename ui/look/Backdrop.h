#pragma once

// The picture behind all cards: a diagonal gradient in the skin's background colours, three flowing
// ribbons of fine strands with a soft glow, and a frosted glass panel for each card of the layout.
// It is expensive, so the editor renders it only when the size, layout or skin changes and keeps it.
//
// Everything is drawn in the 1440 x 900 design space under a scale transform; `scale` maps design
// units to image pixels. The glow is blurred on a 360 x 225 image and the glass shows a quarter-size
// blurred copy; both blurs are running-sum box blurs whose cost does not depend on the radius.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace solvantrix
{
/** The backdrop without glass: round (1440 scale) x round (900 scale) pixels (at least 1 x 1). */
juce::Image renderWaveRibbons (float scale);

/** A quarter-size (integer division), blurred and more saturated copy for the glass panels. */
juce::Image makeFrostedCopy (const juce::Image& image);

/** Three passes of a box filter over rows, then columns, on the stored bytes of each pixel; the line
    ends repeat beyond the image. A radius of 0 or less leaves the image as it is. */
void boxBlur (juce::Image& image, int radius);

/** Moves each colour away from (factor > 1) or towards (factor < 1) its luma 0.3 R + 0.59 G + 0.11 B;
    alpha is kept. */
void adjustSaturation (juce::Image& image, float factor);

/** One glass panel over the backdrop: shadow, the frosted copy clipped to the card, tint, sheen, outline
    and rim light. `g` carries the scale transform; the card is in design units. */
void paintGlassCard (juce::Graphics& g, juce::Rectangle<float> card, const juce::Image& frosted, float scale);

/** The finished backdrop: the ribbons, then one glass card per rectangle in list order, all showing
    the frosted copy of the bare ribbons. */
juce::Image composeBackdrop (float scale, const std::vector<juce::Rectangle<int>>& cards);
} // namespace solvantrix
