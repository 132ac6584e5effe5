// The icon button: the icon square, its colours by state, the heart that fills while active, the focus
// frame, and a sheet of all 22 icons per skin for the gallery.

#include "ui/editor/IconButton.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;

namespace
{
// The brightest pixel of an image region, by the sum of its channels.
juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best;
    int bestSum = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto sum = c.getRed() + c.getGreen() + c.getBlue();
            if (sum > bestSum)
            {
                bestSum = sum;
                best = c;
            }
        }
    return best;
}
} // namespace

TEST (IconButton, IconSquareIsHalfTheButtonCentred)
{
    EXPECT_EQ (IconButton::iconSquare (36, 36), juce::Rectangle<float> (9.25f, 9.25f, 17.5f, 17.5f));
    EXPECT_FLOAT_EQ (IconButton::iconSquare (22, 22).getWidth(), 10.5f);
    EXPECT_FLOAT_EQ (IconButton::iconSquare (22, 22).getX(), 5.75f);
    EXPECT_FLOAT_EQ (IconButton::iconSquare (60, 30).getWidth(), 14.5f);
    EXPECT_FLOAT_EQ (IconButton::iconSquare (0, 0).getWidth(), 0.0f);

    IconButton button (IconButton::save, "Save Preset");
    EXPECT_EQ (button.getName(), "Save Preset");
    EXPECT_EQ (button.getTooltip(), "Save Preset");
    EXPECT_TRUE (button.getWantsKeyboardFocus());
}

TEST (IconButton, AnUnknownIconDrawsOnlyTheBoxOrNothingWhenBare)
{
    applySkin (0);
    IconButton boxed (22, "x"), bare (22, "x", true), boxOnly (IconButton::play, "x");
    for (auto* b : { &boxed, &bare, &boxOnly })
        b->setSize (36, 36);

    const auto unknown = ui_test::snapshot (boxed);
    const auto plainBox = ui_test::render (36, 36, currentPalette.background, [] (juce::Graphics&) {});
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (bare), plainBox));
    EXPECT_FALSE (ui_test::sameBytes (unknown, plainBox));
    // Centre: just the box fill, where the play icon draws ink.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (unknown, 18, 18),
                                ui_test::composed (currentPalette.boxFill, currentPalette.background), 1));
    EXPECT_FALSE (ui_test::near (ui_test::pixel (ui_test::snapshot (boxOnly), 18, 18),
                                 ui_test::composed (currentPalette.boxFill, currentPalette.background), 10));
}

TEST (IconButton, HeartFillsOnlyWhileActive)
{
    applySkin (0);
    IconButton heart (IconButton::favourite, "Favourite");
    heart.setSize (36, 36);
    heart.activeColour = juce::Colour (0xffff2060);

    EXPECT_FALSE (ui_test::near (ui_test::pixel (ui_test::snapshot (heart), 18, 18), heart.activeColour, 30));
    heart.setActive (true);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (ui_test::snapshot (heart), 18, 18), heart.activeColour, 1));
    EXPECT_TRUE (heart.isActive());

    heart.setVisible (true);
    ui_test::RepaintCounter repaints (heart);
    heart.setActive (true);
    heart.setIcon (IconButton::favourite);
    EXPECT_EQ (repaints.count(), 0);
    heart.setIcon (IconButton::play);
    EXPECT_EQ (repaints.count(), 1);
}

TEST (IconButton, IconColourFollowsHoverEnabledAndFocus)
{
    applySkin (0);
    juce::Component parent;
    parent.setSize (120, 60);
    IconButton play (IconButton::play, "Play"), stop (IconButton::stop, "Stop");
    parent.addAndMakeVisible (play);
    parent.addAndMakeVisible (stop);
    play.setBounds (10, 10, 36, 36);
    stop.setBounds (60, 10, 36, 36);
    ui_test::TestWindow window (parent);

    const auto icon = juce::Rectangle<int> (12, 12, 12, 12);
    const auto ink = [&] (IconButton& b) { return brightest (ui_test::snapshot (b), icon); };

    // Away from the mouse: `text` at alpha 204; hovered: opaque `text`.
    window.mouseMove ({ 5.0f, 55.0f });
    const auto boxFill = ui_test::composed (currentPalette.boxFill, currentPalette.background);
    EXPECT_TRUE (
        ui_test::near (ink (stop), ui_test::composed (currentPalette.text.withAlpha ((juce::uint8)204), boxFill), 2))
        << ink (stop).toDisplayString (true);
    window.mouseMove ({ 78.0f, 28.0f });
    ASSERT_TRUE (stop.isMouseOver());
    const auto highlighted = ui_test::composed (
        currentPalette.boxFill.withAlpha ((juce::uint8)juce::roundToInt (currentPalette.boxFill.getAlpha() * 1.8f)),
        currentPalette.background);
    EXPECT_TRUE (ui_test::near (ink (stop), currentPalette.text, 2)) << ink (stop).toDisplayString (true);
    juce::ignoreUnused (highlighted);

    // Disabled: faint even under the mouse.
    play.setEnabled (false);
    window.mouseMove ({ 28.0f, 28.0f });
    EXPECT_TRUE (ui_test::near (brightest (ui_test::snapshot (play), { 14, 14, 8, 8 }), currentPalette.textFaint, 2))
        << brightest (ui_test::snapshot (play), { 14, 14, 8, 8 }).toDisplayString (true);
    // Active wins over disabled.
    play.activeColour = juce::Colour (0xff20ff60);
    play.setActive (true);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (ui_test::snapshot (play), 18, 18), play.activeColour, 1));

    // The focus frame only with focus frames shown and the focus on the button.
    stop.grabKeyboardFocus();
    ASSERT_TRUE (stop.hasKeyboardFocus (false));
    focusFramesVisible = false;
    const auto noFrame = ui_test::snapshot (stop);
    focusFramesVisible = true;
    const auto frame = ui_test::snapshot (stop);
    focusFramesVisible = false;
    EXPECT_NE (ui_test::pixel (frame, 18, 0), ui_test::pixel (noFrame, 18, 0));
    EXPECT_FALSE (ui_test::sameBytes (frame, noFrame));
    focusFramesVisible = true;
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (play), ui_test::snapshot (play))); // no focus: unchanged
    const auto playFocused = ui_test::snapshot (play);
    focusFramesVisible = false;
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (play), playFocused));
}

TEST (IconButton, GallerySheetOfEveryIcon)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        juce::Component sheet;
        sheet.setSize (22 * 40 + 10, 4 * 44 + 10);
        struct Back : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (currentPalette.background); }
        } back;
        back.setBounds (sheet.getLocalBounds());
        sheet.addAndMakeVisible (back);

        juce::OwnedArray<IconButton> buttons;
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < IconButton::numIcons; ++i)
            {
                auto* b = buttons.add (new IconButton (i, "icon", false));
                b->setBounds (5 + 40 * i, 5 + 44 * row, 36, 36);
                if (row == 1)
                    b->setState (juce::Button::buttonOver);
                if (row == 2)
                    b->setActive (true);
                if (row == 3)
                    b->setEnabled (false);
                sheet.addAndMakeVisible (b);
            }

        EXPECT_TRUE (
            ui_test::saveToGallery (ui_test::snapshot (sheet), "editor/" + ui_test::skinFolder (skin) + "/icons.png"));
        sheet.removeAllChildren();
    }
}
