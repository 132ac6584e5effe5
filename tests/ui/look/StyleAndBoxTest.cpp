// The accent property walk, the other style flags and the themed box's alphas.

#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"
#include "ui/look/ThemedBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;

namespace
{
// Checks how style values stored as component properties are looked up, and how opaque the themed
// box is drawn. The property tests work on bare components that are never shown. The box tests
// apply a skin, render one box over opaque black and compare single pixels with a grey, because
// white at alpha a over black leaves a grey of level a. A pixel's level can therefore be read as
// the alpha of the paint above it.
juce::Colour grey (int level)
{
    const auto v = (juce::uint8)level;
    return juce::Colour (v, v, v);
}
} // namespace

TEST (StyleProperties, AccentIsFoundOnTheComponentOrItsNearestParent)
{
    const auto fallback = juce::Colour (0xff00ff00);
    juce::Component top, middle, child, orphan;
    top.addChildComponent (middle);
    middle.addChildComponent (child);

    setAccent (top, juce::Colour (0xff123456));
    // The colour is stored as a signed int, so an opaque one becomes negative while its bits stay
    // the same.
    EXPECT_EQ (top.getProperties()[style::accent], juce::var ((int)0xff123456u));
    EXPECT_EQ (accentFor (&child, fallback).getARGB(), 0xff123456u);

    // The nearer accent wins over the one on top, and its alpha of 80 comes back unchanged.
    setAccent (middle, juce::Colour (0x80abcdef));
    EXPECT_EQ (accentFor (&child, fallback).getARGB(), 0x80abcdefu);
    // The walk only goes upwards, so an accent on a child does not reach its parent.
    EXPECT_EQ (accentFor (&top, fallback).getARGB(), 0xff123456u);

    // A void entry counts as absent: the walk goes on to the parent.
    middle.getProperties().set (style::accent, juce::var());
    EXPECT_EQ (accentFor (&child, fallback).getARGB(), 0xff123456u);

    EXPECT_EQ (accentFor (&orphan, fallback), fallback);
    EXPECT_EQ (accentFor (nullptr, fallback), fallback);
}

TEST (StyleProperties, FlagsAreTrueOnlyWhenSetTrue)
{
    juce::Component c;
    EXPECT_FALSE (style::isSet (c, style::metal));
    // A property that exists but holds a void value still reads as not set.
    c.getProperties().set (style::metal, juce::var());
    EXPECT_FALSE (style::isSet (c, style::metal));
    c.getProperties().set (style::metal, false);
    EXPECT_FALSE (style::isSet (c, style::metal));
    c.getProperties().set (style::metal, true);
    EXPECT_TRUE (style::isSet (c, style::metal));
    EXPECT_EQ (style::switchStyle.toString(), "switch");
    EXPECT_EQ (style::flat.toString(), "flat");
    // The text matters as well as the identifier: the metal knob test sets this property by the
    // literal "bipolar".
    EXPECT_EQ (style::bipolar.toString(), "bipolar");
}

TEST (ThemedBox, CentreOverBlackShowsTheBoxFillAlpha)
{
    struct Case
    {
        int skin;
        int plain, highlighted;
    };

    // Grey over opaque black: the fill's alpha, raised 1.8 times when highlighted.
    for (const auto& c : { Case{ 0, 24, 43 }, Case{ 1, 31, 56 }, Case{ 2, 31, 56 }, Case{ 3, 102, 184 } })
    {
        applySkin (c.skin);

        for (const auto highlighted : { false, true })
        {
            const auto image = ui_test::render (40, 30, juce::Colours::black,
                                                [&] (juce::Graphics& g) {
                                                    // The half-pixel offset puts the edges at 0.5, 39.5
                                                    // and 29.5, so a 1-pixel outline centred on them
                                                    // fills whole pixels.
                                                    paintThemedBox (g, { 0.5f, 0.5f, 39.0f, 29.0f }, 6.0f, highlighted);
                                                });
            const auto expected = highlighted ? c.highlighted : c.plain;
            const auto centre = ui_test::pixel (image, 20, 15);
            EXPECT_TRUE (ui_test::near (centre, grey (expected), 1))
                << "skin " << c.skin << (highlighted ? " highlighted " : " plain ") << centre.toDisplayString (true);
        }
    }
}

TEST (ThemedBox, OutlineAlphaRisesHalfAgainAndCapsAtOpaque)
{
    struct Case
    {
        int skin;
        int plain, highlighted;
    };

    // The outline's top edge at x 20 lies on the pixel row 0 (a 1-pixel line centred at y 0.5).
    for (const auto& c : { Case{ 0, 48, 72 }, Case{ 3, 204, 255 } })
    {
        applySkin (c.skin);

        for (const auto highlighted : { false, true })
        {
            const auto image = ui_test::render (40, 30, juce::Colours::black,
                                                [&] (juce::Graphics& g) {
                                                    paintThemedBox (g, { 0.5f, 0.5f, 39.0f, 29.0f }, 6.0f, highlighted);
                                                });
            // The fill alphas are those of the test above, for the two skins used here.
            const auto fill = highlighted ? (c.skin == 0 ? 43 : 184) : (c.skin == 0 ? 24 : 102);
            // The fill covers half of row 0, the outline all of it.
            const auto outline = (float)(highlighted ? c.highlighted : c.plain) / 255.0f;
            const auto under = (float)fill * 0.5f;
            // Skin 0 plain: the half-covered fill leaves 12, and the outline adds 243 x 48 / 255 =
            // 45.7, giving 58. At alpha 255 the outline hides the fill and the result is 255.
            const auto expected = juce::roundToInt (under + (255.0f - under) * outline);
            EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 20, 0), grey (expected), 2))
                << "skin " << c.skin << (highlighted ? " highlighted " : " plain ")
                << ui_test::pixel (image, 20, 0).toDisplayString (true);
            // The outline is 1 thick: the row below it shows the fill alone.
            EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 20, 1), grey (fill), 1))
                << "skin " << c.skin << (highlighted ? " highlighted " : " plain ")
                << ui_test::pixel (image, 20, 1).toDisplayString (true);
        }
    }
}
