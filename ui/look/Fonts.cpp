/*
 * Builds interface fonts from two embedded typefaces and measures or shortens text with them.
 * uiFont() is the base: the tracked and fitted variants call it, so the face and its fallback are
 * chosen in one place.
 */
#include "ui/look/Fonts.h"

#include "SolvantrixFonts.h"

namespace solvantrix
{
namespace
{
    // Loaded once from the embedded files; JUCE keeps its own copy of the data.
    const juce::Typeface::Ptr& regularFace()
    {
        static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (
            solvantrix_fonts::OpenSansRegular_ttf, (size_t)solvantrix_fonts::OpenSansRegular_ttfSize);
        return face;
    }

    const juce::Typeface::Ptr& semiboldFace()
    {
        static const juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (
            solvantrix_fonts::OpenSansSemibold_ttf, (size_t)solvantrix_fonts::OpenSansSemibold_ttfSize);
        return face;
    }
} // namespace

juce::Font uiFont (float height, bool bold)
{
    const auto& face = bold ? semiboldFace() : regularFace();

    // Without a usable embedded face the text still appears, in JUCE's default font at the same
    // height.
    if (face == nullptr)
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);

    return juce::Font (face).withHeight (height);
}

juce::Font uiFontTracked (float height, float tracking)
{
    return uiFont (height, true).withExtraKerningFactor (tracking);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // A count of -1 covers the glyphs to the end of the line, and false leaves out whitespace.
    return glyphs.getBoundingBox (0, -1, false).getWidth();
}

juce::String shortenedToFit (const juce::Font& font, const juce::String& text, float maxWidth)
{
    // JUCE lets a line run one pixel over before it curtails it; the same here.
    const auto fits = [&] (const juce::String& candidate) { return font.getStringWidthFloat (candidate) <= maxWidth + 1.0f; };

    if (fits (text))
        return text;

    // Starts one character short, as the full text has just failed. Trimming puts the dots
    // directly after a word: "Filter Type" cut to 7 characters becomes "Filter...".
    for (auto length = text.length() - 1; length > 0; --length)
        if (const auto shortened = text.substring (0, length).trimEnd() + "..."; fits (shortened))
            return shortened;

    return {};
}

juce::Font fittedFont (const juce::String& text, float maxWidth, float height, bool bold, float minHeight)
{
    auto font = uiFont (height, bold);

    while (height > minHeight)
    {
        if (textWidth (font, text) <= maxWidth)
            break;

        height -= 0.5f;
        // The last size is not measured again: from 10.25 with a minimum of 10, one step gives
        // 9.75 and the loop ends.
        font = uiFont (height, bold);
    }

    return font;
}
} // namespace solvantrix
