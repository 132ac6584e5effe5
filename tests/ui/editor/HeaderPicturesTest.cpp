// The header's pictures read back from snapshots: where the logo's wave, name and strap line lie, and
// the lamp's glow and label.

#include "HeaderFixture.h"

#include "ui/look/Fonts.h"

using namespace solvantrix;

namespace
{
/** Whether any pixel of the area differs from black by more than a little. */
bool anythingIn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (!ui_test::near (ui_test::pixel (image, x, y), juce::Colours::black, 12))
                return true;
    return false;
}
} // namespace

TEST (HeaderPictures, TheLogoPlacesItsWaveNameAndStrapLine)
{
    applySkin (0);
    Logo logo;
    logo.setSize (252, 48); // H = 48: the wave ends at 49.9, the name starts at 62.4, the strap line at y 30.7
    const auto image = ui_test::snapshotOver (logo, juce::Colours::black);

    // The wave's first crest at t = 1/8 lies at (7.1, 9.6), in the gradient's first colour.
    auto crest = juce::Colours::black;
    for (int y = 8; y <= 11; ++y)
        if (const auto p = ui_test::pixel (image, 7, y); p.getBrightness() > crest.getBrightness())
            crest = p;
    EXPECT_TRUE (ui_test::near (crest, currentPalette.accent, 24)) << crest.toString();
    // Its squared start: already at the crest's height at x 4 (t = 1/16), where a sine would still be lower.
    EXPECT_FALSE (ui_test::near (ui_test::pixel (image, 4, 8), juce::Colours::black, 60));
    EXPECT_FALSE (anythingIn (image, { 0, 28, 2, 20 })); // nothing under the start of the wave
    EXPECT_TRUE (anythingIn (image, { 0, 16, 3, 8 }));   // it starts at mid height and rises

    // Between the wave and the name: empty.
    EXPECT_FALSE (anythingIn (image, { 52, 0, 9, 48 }));
    // The name: letters from x 62 above the baseline 26.9, none below the strap line's top.
    EXPECT_TRUE (anythingIn (image, { 62, 8, 20, 18 }));
    // Letter by letter, 0.075 H apart: the last letter ends where the advances and nine gaps take it.
    {
        const auto font = uiFont (0.56f * 48.0f, true);
        auto right = 1.3f * 48.0f;
        const juce::String name ("SOLVANTRIX");
        for (int i = 0; i < name.length(); ++i)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, name.substring (i, i + 1), right, 26.88f);
            right = glyphs.getGlyph (0).getRight() + (i + 1 < name.length() ? 0.075f * 48.0f : 0.0f);
        }
        int lastLit = 0;
        for (int x = 62; x < 252; ++x)
            if (anythingIn (image, { x, 8, 1, 19 }))
                lastLit = x;
        EXPECT_GT (lastLit, right - 6.0f);
        EXPECT_LT (lastLit, right + 1.0f);

        // The gradient reaches accent2 at 0.6 of 5.6 H (x 161), inside the name.
        auto brightest = juce::Colours::black;
        for (int x = 150; x < 172; ++x)
            for (int y = 8; y < 27; ++y)
                if (const auto p = ui_test::pixel (image, x, y); p.getBrightness() > brightest.getBrightness())
                    brightest = p;
        EXPECT_TRUE (ui_test::near (brightest, currentPalette.accent2, 30)) << brightest.toString();
    }

    // The strap line in textDim, from x 62 in the band 30.7 ... 45.1.
    EXPECT_TRUE (anythingIn (image, { 62, 31, 40, 14 }));
    EXPECT_FALSE (anythingIn (image, { 62, 46, 190, 2 }));
    EXPECT_GT (ui_test::countNear (image, currentPalette.textDim, 16), 5);
}

TEST (HeaderPictures, TheLampGlowsAboveTwoPercentAndNeverGoesDark)
{
    applySkin (1);
    ActivityLed led ("IN", currentPalette.accent3);
    led.setSize (36, 36);
    const auto colour = currentPalette.accent3;

    struct Case
    {
        float level;
        bool glow;
    };
    for (const auto& c : { Case{ 0.0f, false }, Case{ 0.5f, true }, Case{ 1.0f, true } })
    {
        led.setLevel (c.level);
        const auto image = ui_test::snapshotOver (led, juce::Colours::black);
        const auto lampAlpha = (juce::uint8)juce::roundToInt ((0.18f + 0.82f * c.level) * 255.0f);
        const auto glowAlpha = (juce::uint8)juce::roundToInt (c.level * 0.35f * 255.0f);
        const auto under =
            c.glow ? ui_test::composed (colour.withAlpha (glowAlpha), juce::Colours::black) : juce::Colours::black;

        // Lamp centre (6, 18); the glow alone at (0.5, 18), just inside its 13-wide circle.
        EXPECT_TRUE (
            ui_test::near (ui_test::pixel (image, 6, 18), ui_test::composed (colour.withAlpha (lampAlpha), under), 3))
            << c.level;
        EXPECT_TRUE (
            ui_test::near (ui_test::pixel (image, 3, 18), ui_test::composed (colour.withAlpha (lampAlpha), under), 3))
            << c.level;
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 1, 18), under, 12)) << c.level;
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 6, 9), juce::Colours::black, 2))
            << c.level; // above the glow
        // The label from x 13.
        EXPECT_TRUE (anythingIn (image, { 13, 12, 20, 12 })) << c.level;
    }

    // A level within 0.01 of the one shown is not taken.
    led.setLevel (0.5f);
    led.setLevel (0.505f);
    EXPECT_FLOAT_EQ (led.getLevel(), 0.5f);
    led.setLevel (0.52f);
    EXPECT_FLOAT_EQ (led.getLevel(), 0.52f);
}
