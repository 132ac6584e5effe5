#pragma once

#include <juce_graphics/juce_graphics.h>

namespace solvantrix
{
/** The interface font: regular, or the separate semibold face for bold (never a synthesised bold).
    Both faces are embedded in the program, so text looks and measures the same on every machine.
    Calling setBold or setTypefaceName on the result would drop the embedded face: take a new uiFont. */
juce::Font uiFont (float height, bool bold = false);

/** The bold interface font with JUCE's extra kerning factor, for letter-spaced captions. */
juce::Font uiFontTracked (float height, float tracking);

/** The width of the text's glyphs set on one line in the font; whitespace is not counted. */
float textWidth (const juce::Font& font, const juce::String& text);

/** The text when it fits maxWidth in the font; else its longest beginning that fits with "..." after
    it; empty when not even one character and the dots fit. JUCE's own ellipsis needs room for three
    glyphs and below that cuts the text to a letter or two, which reads as another word. */
juce::String shortenedToFit (const juce::Font& font, const juce::String& text, float maxWidth);

/** The largest uiFont, in steps of 0.5 down from `height`, in which the text fits `maxWidth`. It may end
    at or just below `minHeight` and may still be too wide; a height not above the minimum is returned
    unmeasured. */
juce::Font fittedFont (const juce::String& text, float maxWidth, float height, bool bold, float minHeight);
} // namespace solvantrix
