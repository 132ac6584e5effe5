// The About and Help overlays on the editor's canvas: their panels and children, the stacking above
// the sound page, the close rules through the window's peer, and how the guide text is split.

#include "HeaderFixture.h"

using namespace solvantrix;
using header_test::HeaderFixture;

namespace
{
/** A point of the canvas in window coordinates (the canvas is scaled by 0.9). */
juce::Point<float> canvasPoint (SolvantrixAudioProcessorEditor& editor, float x, float y)
{
    return editor.getLocalPoint (&editor.getCanvas(), juce::Point<float> (x, y));
}
} // namespace

TEST_F (HeaderFixture, TheOverlaysCoverTheCanvasAboveEverythingElse)
{
    auto* help = editor->getHelpOverlay();
    auto* about = editor->getAboutOverlay();
    ASSERT_NE (help, nullptr);
    ASSERT_NE (about, nullptr);

    auto& canvas = editor->getCanvas();
    const auto n = canvas.getNumChildComponents();
    ASSERT_GE (n, 3);
    EXPECT_EQ (canvas.getChildComponent (n - 1), about);
    EXPECT_EQ (canvas.getChildComponent (n - 2), help);
    EXPECT_EQ (canvas.getChildComponent (n - 3), editor->getWavetableEditor());
    EXPECT_LT (canvas.getIndexOfChildComponent (&header()), n - 3);

    for (juce::Component* overlay : { static_cast<juce::Component*> (help), static_cast<juce::Component*> (about) })
    {
        EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_TRUE (overlay->getWantsKeyboardFocus());
    }

    EXPECT_EQ (about->getPanelBounds(), juce::Rectangle<int> (480, 268, 480, 364));
    EXPECT_EQ (about->closeButton.getBounds(), juce::Rectangle<int> (914, 282, 30, 30));
    EXPECT_EQ (about->webLink.getBounds(), juce::Rectangle<int> (608, 463, 320, 26));
    EXPECT_EQ (about->mailLink.getBounds(), juce::Rectangle<int> (608, 489, 320, 26));
    EXPECT_TRUE (about->mailLink.getURL().toString (false).startsWith ("mailto:"));
    EXPECT_EQ (about->webLink.findColour (juce::HyperlinkButton::textColourId), currentPalette.accent);

    EXPECT_EQ (help->getPanelBounds(), juce::Rectangle<int> (270, 70, 900, 760));
    EXPECT_EQ (help->closeButton.getBounds(), juce::Rectangle<int> (1114, 82, 30, 30));
    EXPECT_EQ (help->text.getBounds(), juce::Rectangle<int> (294, 124, 852, 688));
    EXPECT_EQ (help->closeButton.getIcon(), IconButton::close);
    EXPECT_TRUE (help->text.isReadOnly());
    EXPECT_TRUE (help->text.isMultiLine());

    // A smaller overlay keeps 30 free on each side.
    HelpOverlay small;
    small.setSize (800, 600);
    EXPECT_EQ (small.getPanelBounds(), juce::Rectangle<int> (30, 30, 740, 540));
    EXPECT_EQ (small.text.getBounds(), juce::Rectangle<int> (54, 84, 692, 468));
}

TEST_F (HeaderFixture, APressOutsideThePanelOrPlainEscapeClosesEitherOverlay)
{
    struct Overlay
    {
        const char* name;
        juce::Component* component;
        juce::Rectangle<int> panel;
    };
    const std::vector<Overlay> overlays{
        { "help", editor->getHelpOverlay(), editor->getHelpOverlay()->getPanelBounds() },
        { "about", editor->getAboutOverlay(), editor->getAboutOverlay()->getPanelBounds() },
    };

    for (const auto& o : overlays)
    {
        SCOPED_TRACE (o.name);
        const auto show = [&]
        {
            o.component->setVisible (true);
            o.component->toFront (false);
            o.component->grabKeyboardFocus();
            ui_test::runMessageLoop (20);
        };

        show();
        const auto centre = o.panel.getCentre().toFloat();
        window->click (canvasPoint (*editor, centre.x, centre.y));
        EXPECT_TRUE (o.component->isVisible());
        window->click (canvasPoint (*editor, 10.0f, 10.0f));
        EXPECT_FALSE (o.component->isVisible());

        show();
        EXPECT_FALSE (window->key (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (o.component->isVisible());
        EXPECT_FALSE (o.component->keyPressed (juce::KeyPress ('a')));
        EXPECT_TRUE (window->key (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (o.component->isVisible());

        show();
        juce::Button* close = o.component == editor->getHelpOverlay()
                                  ? static_cast<juce::Button*> (&editor->getHelpOverlay()->closeButton)
                                  : &editor->getAboutOverlay()->closeButton;
        window->click (editor->getLocalPoint (close, close->getLocalBounds().getCentre().toFloat()));
        EXPECT_FALSE (o.component->isVisible());
    }

    // Escape in the guide's text closes it too, Shift+Escape there does not.
    auto* help = editor->getHelpOverlay();
    help->showGuide();
    help->text.grabKeyboardFocus();
    EXPECT_TRUE (help->text.hasKeyboardFocus (false));
    window->key (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (help->isVisible());
    window->key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (help->isVisible());
}

TEST_F (HeaderFixture, TheGuideIsSplitIntoTitleAndBody)
{
    auto& help = *editor->getHelpOverlay();
    struct Case
    {
        const char* guide;
        const char* title;
        const char* body;
    };
    for (const auto& c : { Case{ "T\r\n\n  Body", "T", "Body" }, Case{ "Title only", "Title only", "" },
                           Case{ "A\r\nline one\r\nline two", "A", "line one\nline two" },
                           Case{ "", "", "" } })
    {
        help.showText (c.guide);
        EXPECT_EQ (help.getTitle(), c.title) << c.guide;
        EXPECT_EQ (help.text.getText(), c.body) << c.guide;
        EXPECT_EQ (help.text.getCaretPosition(), 0);
        EXPECT_TRUE (help.isVisible());
    }

    // The guide of the language shown, refilled on every opening.
    help.showGuide();
    const auto english = help.getTitle();
    EXPECT_TRUE (nimbra::text::userGuideTextFor ("en").startsWith (english));
    nimbra::text::setLanguage ("ru");
    editor->getHelpOverlay()->showGuide();
    EXPECT_NE (editor->getHelpOverlay()->getTitle(), english);
    EXPECT_TRUE (nimbra::text::userGuideTextFor ("ru").startsWith (editor->getHelpOverlay()->getTitle()));
}

TEST_F (HeaderFixture, TheOverlaysPaintADimmedWindowAndTheirPanel)
{
    auto& about = *editor->getAboutOverlay();
    about.setVisible (true);
    const auto image = ui_test::snapshotOver (about, juce::Colours::black);
    const auto dim = ui_test::composed (currentPalette.background.withAlpha ((juce::uint8)0x99), juce::Colours::black);
    const auto panel = ui_test::composed (currentPalette.panel, dim);

    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 10, 10), dim, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 470, 450), dim, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 500, 600), panel, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 940, 600), panel, 2));
    // The separator under the version line.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 700, 268 + 26 + 34 + 34 + 22 + 22 + 16),
                                ui_test::composed (currentPalette.boxOutline, panel), 3));
}
