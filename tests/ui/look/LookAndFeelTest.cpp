// The look-and-feel on real JUCE widgets: what its constructor restores, the colours it hands to JUCE,
// and pixels of knobs, toggles and buttons drawn by it, in every skin.

#include "core/text/Translations.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"
#include "ui/look/ThemedBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace solvantrix;

namespace
{
constexpr float startAngle = 1.22f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.78f * juce::MathConstants<float>::pi;

class LookAndFeelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ui_test::removeSettings();
        nimbra::text::setLanguage ("en");
    }
};

struct Knob : juce::Slider
{
    explicit Knob (juce::LookAndFeel& laf, double position, bool bipolar = false, bool metal = false)
        : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    {
        setLookAndFeel (&laf);
        setRange (0.0, 1.0);
        setRotaryParameters (startAngle, endAngle, true);
        setValue (position, juce::dontSendNotification);
        getProperties().set (style::bipolar, bipolar);
        if (metal)
            getProperties().set (style::metal, true);
        setSize (60, 60);
    }

    ~Knob() override { setLookAndFeel (nullptr); }
};

// The knob drawn straight through the look-and-feel, so a value the slider itself would refuse
// (a host's NaN) reaches the drawing as it would from a parameter.
juce::Image drawKnobAt (CustomLookAndFeel& laf, juce::Slider& knob, float position)
{
    return ui_test::render (60, 60, currentPalette.background,
                            [&] (juce::Graphics& g)
                            { laf.drawRotarySlider (g, 0, 0, 60, 60, position, startAngle, endAngle, knob); });
}

class MeasuredLookAndFeel : public CustomLookAndFeel
{
public:
    float measured = 100.0f;

protected:
    float measureTooltipText (const juce::String&) override { return measured; }
};
} // namespace

TEST_F (LookAndFeelTest, RestoresTheStoredSkinClampedAndTheStoredLanguage)
{
    struct Case
    {
        const char* stored;
        int expected;
    };

    for (const auto& c : { Case{ "7", 3 }, Case{ "-1", 0 }, Case{ "2", 2 } })
    {
        nimbra::text::setLanguage ("en");
        ui_test::writeSettings ({ { "skin", c.stored }, { "language", "ru" } });
        const auto before = skinChangeCount();

        CustomLookAndFeel laf;

        EXPECT_EQ (currentSkin(), c.expected) << "stored " << c.stored;
        EXPECT_EQ (skinChangeCount(), before + 1);
        EXPECT_EQ (nimbra::text::currentLanguageCode(), "ru");
        EXPECT_EQ (currentPalette.background, kSkinPalettes[(size_t)c.expected][SkinPalette::background]);
    }
}

TEST_F (LookAndFeelTest, HandsTheSkinToJucesColourIdentifiers)
{
    ui_test::writeSettings ({ { "skin", "7" } });
    CustomLookAndFeel laf;
    ASSERT_EQ (currentSkin(), 3);
    const auto& p = currentPalette;

    const std::vector<std::pair<int, juce::Colour>> expected{
        { juce::ResizableWindow::backgroundColourId, p.background },
        { juce::PopupMenu::backgroundColourId, p.panel },
        { juce::PopupMenu::textColourId, p.text },
        { juce::PopupMenu::headerTextColourId, p.textDim },
        { juce::PopupMenu::highlightedBackgroundColourId, p.selection.withAlpha ((juce::uint8)0x73) },
        { juce::PopupMenu::highlightedTextColourId, p.text },
        { juce::ComboBox::textColourId, p.text },
        { juce::ComboBox::arrowColourId, p.textDim },
        { juce::Label::textColourId, p.text },
        { juce::TextEditor::backgroundColourId, p.panel },
        { juce::TextEditor::textColourId, p.text },
        { juce::TextEditor::outlineColourId, p.track },
        { juce::TextEditor::focusedOutlineColourId, p.accent },
        { juce::TextEditor::highlightColourId, p.selection.withAlpha ((juce::uint8)0x80) },
        { juce::CaretComponent::caretColourId, p.accent },
        { juce::AlertWindow::backgroundColourId, p.panel },
        { juce::AlertWindow::textColourId, p.text },
        { juce::AlertWindow::outlineColourId, p.track },
        { juce::TextButton::buttonColourId, p.panel },
        { juce::TextButton::textColourOffId, p.text },
        { juce::TooltipWindow::backgroundColourId, p.panel },
        { juce::TooltipWindow::textColourId, p.text },
        { juce::Slider::textBoxTextColourId, p.text },
        { juce::ScrollBar::thumbColourId, p.textFaint },
    };

    for (const auto& [id, colour] : expected)
        EXPECT_EQ (laf.findColour (id), colour) << "colour id 0x" << juce::String::toHexString (id);

    // After a skin change the rebuild hands the new colours over.
    applySkin (1);
    laf.applySkinColours();
    EXPECT_EQ (laf.findColour (juce::PopupMenu::backgroundColourId), kSkinPalettes[1][SkinPalette::panel]);
    EXPECT_EQ (laf.findColour (juce::ScrollBar::thumbColourId), kSkinPalettes[1][SkinPalette::textFaint]);
}

TEST_F (LookAndFeelTest, ASecondLookAndFeelOnTheAppliedSkinIsNoChange)
{
    ui_test::writeSettings ({ { "skin", "2" } });
    CustomLookAndFeel first;
    const auto afterFirst = skinChangeCount();
    ASSERT_EQ (currentSkin(), 2);

    CustomLookAndFeel second;
    EXPECT_EQ (skinChangeCount(), afterFirst);
    EXPECT_EQ (currentSkin(), 2);

    // The skin menu's apply still counts.
    applySkin (2);
    EXPECT_EQ (skinChangeCount(), afterFirst + 1);
}

TEST_F (LookAndFeelTest, TooltipOpensAwayFromTheMouseAndTakesTwoLinesAtTheCap)
{
    MeasuredLookAndFeel laf;
    const juce::Rectangle<int> parent (0, 0, 1440, 900);

    EXPECT_EQ (laf.getTooltipBounds ("tip", { 1000, 800 }, parent), juce::Rectangle<int> (870, 768, 118, 26));
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 100, 100 }, parent), juce::Rectangle<int> (124, 106, 118, 26));

    laf.measured = 341.2f; // rounded up to 342: the width reaches 360
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 100, 100 }, parent).withZeroOrigin(), juce::Rectangle<int> (360, 42));
    laf.measured = 900.0f;
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 100, 100 }, parent).withZeroOrigin(), juce::Rectangle<int> (360, 42));
    laf.measured = 341.0f;
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 100, 100 }, parent).withZeroOrigin(), juce::Rectangle<int> (359, 26));

    // Kept inside the parent area.
    laf.measured = 100.0f;
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 1430, 10 }, parent), juce::Rectangle<int> (1300, 16, 118, 26));
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 10, 890 }, parent), juce::Rectangle<int> (34, 858, 118, 26));
    EXPECT_EQ (laf.getTooltipBounds ("tip", { 100, 10 }, { 0, 0, 200, 900 }), juce::Rectangle<int> (82, 16, 118, 26));
}

TEST_F (LookAndFeelTest, TooltipMeasureCountsWhitespace)
{
    CustomLookAndFeel laf;
    const auto plain = laf.getTooltipBounds ("A", { 10, 10 }, { 0, 0, 1440, 900 });
    const auto spaced = laf.getTooltipBounds ("A          ", { 10, 10 }, { 0, 0, 1440, 900 });
    EXPECT_GT (spaced.getWidth(), plain.getWidth());
    EXPECT_EQ (plain.getHeight(), 26);
}

TEST_F (LookAndFeelTest, PlainKnobPixelsInEverySkin)
{
    CustomLookAndFeel laf;

    enum Expect
    {
        accent,
        track,
        faint,
        skip
    };

    struct Case
    {
        const char* what;
        double position;
        bool bipolar, enabled;
        Expect left, top, upperRight; // pixels (4, 30) at 270°, (30, 4) at 0°, (44, 8) at 34°
    };

    const Case cases[] = {
        { "0.75", 0.75, false, true, accent, accent, accent },
        { "0", 0.0, false, true, track, track, track },
        { "bipolar 0.5", 0.5, true, true, track, track, track },
        { "bipolar 0.75", 0.75, true, true, track, skip, accent },
        { "disabled 0.75", 0.75, false, false, faint, faint, faint },
    };

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        laf.applySkinColours();

        for (const auto& c : cases)
        {
            Knob knob (laf, c.position, c.bipolar);
            knob.setEnabled (c.enabled);
            const auto image = ui_test::snapshot (knob);

            const auto check = [&] (Expect e, int x, int y)
            {
                if (e == skip)
                    return;
                const auto colour = e == accent ? currentPalette.accent
                                                : (e == track ? currentPalette.track : currentPalette.textFaint);
                EXPECT_TRUE (ui_test::near (ui_test::pixel (image, x, y), colour, 2))
                    << "skin " << skin << ", " << c.what << " at (" << x << ", " << y
                    << "): " << ui_test::pixel (image, x, y).toDisplayString (true);
            };

            check (c.left, 4, 30);
            check (c.top, 30, 4);
            check (c.upperRight, 44, 8);
        }
    }
}

TEST_F (LookAndFeelTest, ANonFiniteKnobPositionIsDrawnAsZero)
{
    CustomLookAndFeel laf;
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto metal : { false, true })
    {
        Knob knob (laf, 0.0, false, metal);
        const auto atZero = drawKnobAt (laf, knob, 0.0f);
        EXPECT_TRUE (ui_test::sameBytes (drawKnobAt (laf, knob, nan), atZero)) << (metal ? "metal" : "plain");
        EXPECT_TRUE (ui_test::sameBytes (drawKnobAt (laf, knob, std::numeric_limits<float>::infinity()), atZero));
        EXPECT_FALSE (ui_test::sameBytes (drawKnobAt (laf, knob, 0.5f), atZero));
    }
}

TEST_F (LookAndFeelTest, MetalKnobCentreIsTheSameInEverySkin)
{
    CustomLookAndFeel laf;
    juce::Colour centre;
    juce::Colour plainCentre[numSkins];

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        Knob metal (laf, 0.3, false, true);
        const auto image = ui_test::snapshot (metal);

        if (skin == 0)
            centre = ui_test::pixel (image, 30, 30);
        else
            EXPECT_EQ (ui_test::pixel (image, 30, 30), centre) << "skin " << skin;

        // The cap is light metal, not a skin colour.
        EXPECT_GT (centre.getBrightness(), 0.6f);

        Knob plain (laf, 0.3);
        plainCentre[skin] = ui_test::pixel (ui_test::snapshot (plain), 30, 30);
    }

    // The plain knob's cap does follow the skin.
    EXPECT_NE (plainCentre[0], plainCentre[3]);
}

TEST_F (LookAndFeelTest, SwitchThumbSlidesAndNoTextIsDrawn)
{
    CustomLookAndFeel laf;

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        juce::ToggleButton toggle ("ON");
        toggle.setLookAndFeel (&laf);
        toggle.getProperties().set (style::switchStyle, true);
        toggle.setSize (60, 22);

        const auto off = ui_test::snapshot (toggle);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (off, 10, 11), currentPalette.textDim, 2)) << "skin " << skin;
        EXPECT_FALSE (ui_test::near (ui_test::pixel (off, 50, 11), juce::Colours::white, 8));

        toggle.setToggleState (true, juce::dontSendNotification);
        const auto on = ui_test::snapshot (toggle);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (on, 50, 11), juce::Colours::white, 2)) << "skin " << skin;
        const auto track =
            ui_test::composed (currentPalette.accent.withAlpha ((juce::uint8)0xa6), currentPalette.background);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (on, 30, 11), track, 2))
            << "skin " << skin << " " << ui_test::pixel (on, 30, 11).toDisplayString (true);
        EXPECT_FALSE (ui_test::near (ui_test::pixel (on, 10, 11), currentPalette.textDim, 2));

        toggle.setButtonText ({});
        EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (toggle), on));
        toggle.setToggleState (false, juce::dontSendNotification);
        EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (toggle), off));
        toggle.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelTest, PillToggleLightsItsDotAndTextWhenOn)
{
    CustomLookAndFeel laf;
    applySkin (0);
    juce::ToggleButton toggle ("Drive");
    toggle.setLookAndFeel (&laf);
    toggle.setSize (90, 24);

    const auto off = ui_test::snapshot (toggle);
    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = ui_test::snapshot (toggle);
    toggle.setLookAndFeel (nullptr);

    // h = 22: dot of diameter min (9.24, 7) centred at (14, 12).
    EXPECT_TRUE (ui_test::near (ui_test::pixel (on, 14, 12), currentPalette.accent, 2));
    EXPECT_FALSE (ui_test::near (ui_test::pixel (off, 14, 12), currentPalette.accent, 30));
    // Inside the pill, away from dot and text: the accent at alpha 0x29 over the background.
    const auto wash =
        ui_test::composed (currentPalette.accent.withAlpha ((juce::uint8)0x29), currentPalette.background);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (on, 84, 12), wash, 2))
        << ui_test::pixel (on, 84, 12).toDisplayString (true);
    // The text is `text` when on, `textDim` when off: the brightest ink differs.
    EXPECT_GT (ui_test::countNear (on, currentPalette.text, 12), 0);
    EXPECT_EQ (ui_test::countNear (off, currentPalette.text, 12), 0);
}

TEST_F (LookAndFeelTest, FlatButtonShowsOnlyItsText)
{
    CustomLookAndFeel laf;
    applySkin (0);
    laf.applySkinColours();

    juce::TextButton plain ("Save"), flat ("Save");
    for (auto* b : { &plain, &flat })
    {
        b->setLookAndFeel (&laf);
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        b->setSize (100, 30);
    }
    flat.getProperties().set (style::flat, true);

    const auto flatImage = ui_test::snapshot (flat);
    const auto plainImage = ui_test::snapshot (plain);
    plain.setLookAndFeel (nullptr);
    flat.setLookAndFeel (nullptr);

    EXPECT_EQ (ui_test::countNear (flatImage, juce::Colours::red, 80), 0);
    EXPECT_EQ (ui_test::countNear (plainImage, juce::Colours::red, 80), 0); // its own colour is never used
    // No box: the edge and the corner area are the bare background.
    EXPECT_EQ (ui_test::pixel (flatImage, 50, 0), currentPalette.background);
    EXPECT_EQ (ui_test::pixel (flatImage, 10, 15), currentPalette.background);
    EXPECT_NE (ui_test::pixel (plainImage, 50, 0), currentPalette.background);
    // But the text is there.
    EXPECT_GT (ui_test::countNear (flatImage, currentPalette.text, 40), 0);
}

TEST_F (LookAndFeelTest, TextButtonTextIsFaintWhenDisabled)
{
    CustomLookAndFeel laf;
    applySkin (0);
    laf.applySkinColours();
    juce::TextButton button ("SAVE");
    button.setLookAndFeel (&laf);
    button.setSize (100, 30);
    button.setEnabled (false);
    const auto image = ui_test::snapshot (button);
    button.setLookAndFeel (nullptr);

    EXPECT_GT (ui_test::countNear (image, currentPalette.textFaint, 10), 0);
    EXPECT_EQ (ui_test::countNear (image, currentPalette.text, 30), 0);
}

TEST_F (LookAndFeelTest, FocusRingOnlyWhileFocusFramesAreShown)
{
    CustomLookAndFeel laf;
    applySkin (0);
    juce::Component parent;
    parent.setSize (80, 80);
    Knob knob (laf, 0.0);
    knob.setWantsKeyboardFocus (true);
    parent.addAndMakeVisible (knob);
    ui_test::TestWindow window (parent);
    knob.grabKeyboardFocus();
    ASSERT_TRUE (knob.hasKeyboardFocus (false));

    // (30, 57): the bottom of the knob square's ellipse, in the gap of the track.
    focusFramesVisible = false;
    const auto hidden = ui_test::snapshot (knob);
    focusFramesVisible = true;
    const auto shown = ui_test::snapshot (knob);
    focusFramesVisible = false;

    const auto ring =
        ui_test::composed (currentPalette.accent.withAlpha ((juce::uint8)0x99), currentPalette.background);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (shown, 30, 57), ring, 12))
        << ui_test::pixel (shown, 30, 57).toDisplayString (true);
    EXPECT_EQ (ui_test::pixel (hidden, 30, 57), currentPalette.background);
}

TEST_F (LookAndFeelTest, ARealPopupMenuIsDrawnInTheSkin)
{
    CustomLookAndFeel laf;

    for (const auto skin : { 0, 2 })
    {
        applySkin (skin);
        laf.applySkinColours();

        juce::PopupMenu menu;
        menu.setLookAndFeel (&laf);
        menu.addSectionHeader ("Drive Amount: 30.0");
        menu.addItem (1, "Reset to Default");
        menu.addItem (2, "Enter Value...");
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 300, 300, 1, 1 }));

        juce::Component* window = nullptr;
        ASSERT_TRUE (ui_test::runMessageLoopUntil (
            [&]
            {
                for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                    if (auto* c = juce::Desktop::getInstance().getComponent (i);
                        c->getName() == "menu" && c->isShowing())
                        window = c;
                return window != nullptr;
            }));

        const auto image = ui_test::snapshotOver (*window, juce::Colours::transparentBlack);
        EXPECT_EQ (ui_test::pixel (image, 0, 0), currentPalette.popupOutline) << "skin " << skin;
        EXPECT_EQ (ui_test::pixel (image, 1, 1), currentPalette.panel) << "skin " << skin;
        EXPECT_EQ (ui_test::pixel (image, image.getWidth() - 1, image.getHeight() - 1), currentPalette.popupOutline);

        juce::PopupMenu::dismissAllActiveMenus();
        ui_test::runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == 0; });
    }
}

TEST_F (LookAndFeelTest, AStoredSkinOutOfRangeIsClampedBeforeItIsComparedWithTheAppliedOne)
{
    struct Case
    {
        const char* stored;
        int applied;
    };

    for (const auto& c : { Case{ "7", 3 }, Case{ "-1", 0 } })
    {
        ui_test::writeSettings ({ { "skin", c.stored } });
        CustomLookAndFeel first;
        ASSERT_EQ (currentSkin(), c.applied) << c.stored;
        const auto afterFirst = skinChangeCount();

        // The clamped value is already applied, so a second one changes nothing.
        CustomLookAndFeel second;
        EXPECT_EQ (skinChangeCount(), afterFirst) << c.stored;
        EXPECT_EQ (currentSkin(), c.applied) << c.stored;
    }
}

TEST_F (LookAndFeelTest, PillEdgesAreTheButtonAreaInsetByOne)
{
    // The strips left and right of the text area show only the pill: off, the themed box on
    // (1, 1, w, h) with corner h / 2; on, that area filled in the accent at 0x29 and outlined 1 thick.
    CustomLookAndFeel laf;
    applySkin (0);
    juce::ToggleButton toggle ("Drive");
    toggle.setLookAndFeel (&laf);
    toggle.setSize (90, 22);
    const juce::Rectangle<float> area (1.0f, 1.0f, 88.0f, 20.0f);

    const auto strips = [] (const juce::Image& image, juce::Rectangle<int> strip)
    { return image.getClippedImage (strip).createCopy(); };
    const auto left = juce::Rectangle<int> (0, 0, 5, 22);   // the off text starts at x 5
    const auto leftOn = juce::Rectangle<int> (0, 0, 9, 22); // the on dot starts at 13 - 3.5
    const auto right = juce::Rectangle<int> (87, 0, 3, 22); // the text ends at 5 + 88 - 8

    const auto off = ui_test::snapshot (toggle);
    const auto boxOff = ui_test::render (90, 22, currentPalette.background,
                                         [&] (juce::Graphics& g) { paintThemedBox (g, area, 10.0f, false); });
    EXPECT_TRUE (ui_test::sameBytes (strips (off, left), strips (boxOff, left)));
    EXPECT_TRUE (ui_test::sameBytes (strips (off, right), strips (boxOff, right)));

    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = ui_test::snapshot (toggle);
    const auto pillOn = ui_test::render (90, 22, currentPalette.background,
                                         [&] (juce::Graphics& g)
                                         {
                                             g.setColour (currentPalette.accent.withAlpha ((juce::uint8)0x29));
                                             g.fillRoundedRectangle (area, 10.0f);
                                             g.setColour (currentPalette.accent);
                                             g.drawRoundedRectangle (area, 10.0f, 1.0f);
                                         });
    EXPECT_TRUE (ui_test::sameBytes (strips (on, leftOn), strips (pillOn, leftOn)));
    EXPECT_TRUE (ui_test::sameBytes (strips (on, right), strips (pillOn, right)));
    toggle.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, SwitchThumbIsTheTrackLessFour)
{
    // 60 x 22: h 20, track 18 high from y 2, thumb 14 across from (3, 4) off and (43, 4) on.
    CustomLookAndFeel laf;
    applySkin (0);
    juce::ToggleButton toggle ("ON");
    toggle.setLookAndFeel (&laf);
    toggle.getProperties().set (style::switchStyle, true);
    toggle.setSize (60, 22);

    struct Case
    {
        bool on;
        int x, y;
        bool thumb;
    };

    const Case cases[] = {
        { false, 4, 11, true },   { false, 15, 11, true }, { false, 10, 5, true }, { false, 10, 16, true },
        { false, 19, 11, false }, { false, 10, 2, false }, { true, 45, 11, true }, { true, 55, 11, true },
        { true, 40, 11, false },  { true, 50, 2, false },
    };

    for (const auto& c : cases)
    {
        toggle.setToggleState (c.on, juce::dontSendNotification);
        const auto ink = c.on ? juce::Colours::white : currentPalette.textDim;
        EXPECT_EQ (ui_test::near (ui_test::pixel (ui_test::snapshot (toggle), c.x, c.y), ink, 3), c.thumb)
            << (c.on ? "on " : "off ") << c.x << ", " << c.y;
    }
    toggle.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, TextButtonCornerIsAThirdOfTheHeightUpToTen)
{
    // Along the corner's diagonal: outside the outline only background, on it the outline, inside the fill.
    CustomLookAndFeel laf;
    applySkin (0);
    struct Case
    {
        int height;
        float corner; // min (0.3 (height - 1), 10)
    };

    for (const auto& c : { Case{ 24, 6.9f }, Case{ 50, 10.0f } })
    {
        juce::TextButton button;
        button.setLookAndFeel (&laf);
        button.setSize (120, c.height);
        const auto image = ui_test::snapshot (button);
        button.setLookAndFeel (nullptr);

        const auto along = [&] (float distance)
        {
            const auto at = 0.5f + c.corner - distance / std::sqrt (2.0f);
            return ui_test::pixel (image, (int)at, (int)at);
        };
        const auto fill = ui_test::composed (currentPalette.boxFill, currentPalette.background);
        EXPECT_TRUE (ui_test::near (along (c.corner + 1.5f), currentPalette.background, 1)) << c.height;
        EXPECT_FALSE (ui_test::near (along (c.corner), fill, 4)) << c.height;
        EXPECT_FALSE (ui_test::near (along (c.corner), currentPalette.background, 4)) << c.height;
        EXPECT_TRUE (ui_test::near (along (c.corner - 1.8f), fill, 2)) << c.height;
    }
}

TEST_F (LookAndFeelTest, TextButtonTextIsBoldAtJustOverHalfTheHeightUpTo15AndSmallerOnlyWhereItMustFit)
{
    CustomLookAndFeel laf;
    struct Case
    {
        int width, height;
        const char* text;
        float full;  // min (0.55 height, 15)
        float drawn; // smaller only when the text would not fit the width less 8, not below 8
    };

    for (const auto& c : { Case{ 120, 20, "Save", 11.0f, 11.0f }, Case{ 120, 40, "Save", 15.0f, 15.0f },
                           Case{ 30, 30, "Recientes", 15.0f, 8.0f } })
    {
        juce::TextButton button (c.text);
        button.setSize (c.width, c.height);
        EXPECT_FLOAT_EQ (laf.getTextButtonFont (button, c.height).getHeight(), c.full) << c.height;
        const auto font = CustomLookAndFeel::buttonTextFont (button);
        EXPECT_FLOAT_EQ (font.getHeight(), c.drawn) << c.text << " in " << c.width;
        EXPECT_EQ (font.getTypefaceName(), uiFont (c.drawn, true).getTypefaceName());
    }
}
