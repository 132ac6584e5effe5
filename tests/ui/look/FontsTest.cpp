// The embedded interface faces and the measuring helpers. No test compares text widths with fixed
// numbers: they depend on the face, and the guards below only tell a real face from the silent fallback.

#include "ui/look/Fonts.h"

#include <gtest/gtest.h>

using namespace solvantrix;

TEST (Fonts, TheEmbeddedFacesAreRealAndBoldIsTheSemiboldFace)
{
    const auto regular = uiFont (20.0f, false);
    const auto bold = uiFont (20.0f, true);

    // A face that failed to load reports an empty name and an ascent equal to the height.
    EXPECT_TRUE (regular.getTypefacePtr()->getName().isNotEmpty());
    EXPECT_LT (regular.getAscent(), 18.0f);
    EXPECT_LT (bold.getAscent(), 18.0f);
    EXPECT_FLOAT_EQ (regular.getHeight(), 20.0f);

    EXPECT_EQ (regular.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_EQ (bold.getTypefacePtr()->getStyle(), "Semibold");
    EXPECT_FALSE (bold.isBold()); // a separate face, not a synthesised bold
    const juce::String sample ("Filter Cutoff 440 Hz");
    EXPECT_GT (textWidth (bold, sample), textWidth (regular, sample));

    // Cyrillic comes from the same face, not from a fallback.
    const auto russian = juce::String::fromUTF8 ("\xd0\xa4\xd0\xb8\xd0\xbb\xd1\x8c\xd1\x82\xd1\x80");
    EXPECT_GT (textWidth (regular, russian), 0.0f);
}

TEST (Fonts, TrackedFontIsTheBoldFaceWithKerning)
{
    const auto tracked = uiFontTracked (8.5f, 0.15f);
    EXPECT_FLOAT_EQ (tracked.getExtraKerningFactor(), 0.15f);
    EXPECT_EQ (tracked.getTypefacePtr()->getStyle(), "Semibold");
    EXPECT_GT (textWidth (tracked, "VU LEVEL"), textWidth (uiFont (8.5f, true), "VU LEVEL"));
}

TEST (Fonts, TextWidthLeavesOutWhitespaceTheStringWidthCountsIt)
{
    const auto font = uiFont (14.0f);
    EXPECT_FLOAT_EQ (textWidth (font, "A  "), textWidth (font, "A"));
    EXPECT_GT (font.getStringWidthFloat ("A  "), font.getStringWidthFloat ("A"));
    EXPECT_GT (textWidth (font, "AA"), textWidth (font, "A"));
    // Every glyph counts, the first one too, wherever whitespace puts it.
    EXPECT_GT (textWidth (font, "A"), 0.5f * font.getStringWidthFloat ("A"));
    EXPECT_NEAR (textWidth (font, "  A"), textWidth (font, "A"), 1.0e-3f);
}

TEST (Fonts, FittedFontStepsDownByHalvesAndStopsAtTheMinimum)
{
    EXPECT_FLOAT_EQ (fittedFont ("Drive", 200.0f, 12.0f, false, 8.0f).getHeight(), 12.0f);
    // A width not greater than the maximum fits: an exact fit keeps the height.
    const auto exact = textWidth (uiFont (12.0f), "Drive");
    EXPECT_FLOAT_EQ (fittedFont ("Drive", exact, 12.0f, false, 8.0f).getHeight(), 12.0f);

    const auto never = juce::String::repeatedString ("W", 200);
    EXPECT_FLOAT_EQ (fittedFont (never, 10.0f, 14.0f, false, 8.0f).getHeight(), 8.0f);
    // The last step may cross the minimum.
    EXPECT_FLOAT_EQ (fittedFont (never, 10.0f, 14.0f, false, 8.2f).getHeight(), 8.0f);
    // Not above the minimum at the start: returned unmeasured.
    EXPECT_FLOAT_EQ (fittedFont (never, 10.0f, 7.0f, false, 8.0f).getHeight(), 7.0f);

    // A text that fits only a little smaller gets the largest half step that fits.
    const juce::String word ("Resonance");
    const auto full = textWidth (uiFont (12.0f), word);
    const auto fitted = fittedFont (word, full * 0.9f, 12.0f, false, 6.0f);
    EXPECT_LE (textWidth (fitted, word), full * 0.9f);
    EXPECT_GT (textWidth (uiFont (fitted.getHeight() + 0.5f), word), full * 0.9f);
    EXPECT_FLOAT_EQ (std::fmod (fitted.getHeight(), 0.5f), 0.0f);

    // Bold asks the semibold face.
    EXPECT_EQ (fittedFont (word, 500.0f, 12.0f, true, 8.0f).getTypefacePtr()->getStyle(), "Semibold");
    EXPECT_EQ (fittedFont (word, 500.0f, 12.0f, false, 8.0f).getTypefacePtr()->getStyle(), "Regular");
}
