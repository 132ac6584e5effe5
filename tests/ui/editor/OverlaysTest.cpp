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
    // getLocalPoint also applies the canvas's scale, so the tests state their presses in unscaled
    // canvas units and the window still receives them at the matching spot.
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
    // An ASSERT, because with fewer children the n - 3 below would be a negative index.
    ASSERT_GE (n, 3);
    // JUCE paints children in index order, so the last index is the topmost: About, then Help,
    // then the wavetable editor, with the header anywhere below those three.
    EXPECT_EQ (canvas.getChildComponent (n - 1), about);
    EXPECT_EQ (canvas.getChildComponent (n - 2), help);
    EXPECT_EQ (canvas.getChildComponent (n - 3), editor->getWavetableEditor());
    EXPECT_LT (canvas.getIndexOfChildComponent (&header()), n - 3);

    // The casts give the list one element type; the two overlays are different classes.
    for (juce::Component* overlay : { static_cast<juce::Component*> (help), static_cast<juce::Component*> (about) })
    {
        EXPECT_EQ (overlay->getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_TRUE (overlay->getWantsKeyboardFocus());
    }

    // Centred on the canvas: (1440 - 480) / 2 = 480 and (900 - 364) / 2 = 268. The content column
    // keeps 32 free on each side, so it runs from 512 to 928; the links take its right 320 and
    // leave 96 for their labels.
    EXPECT_EQ (about->getPanelBounds(), juce::Rectangle<int> (480, 268, 480, 364));
    EXPECT_EQ (about->closeButton.getBounds(), juce::Rectangle<int> (914, 282, 30, 30));
    EXPECT_EQ (about->webLink.getBounds(), juce::Rectangle<int> (608, 463, 320, 26));
    EXPECT_EQ (about->mailLink.getBounds(), juce::Rectangle<int> (608, 489, 320, 26));
    EXPECT_TRUE (about->mailLink.getURL().toString (false).startsWith ("mailto:"));
    EXPECT_EQ (about->webLink.findColour (juce::HyperlinkButton::textColourId), currentPalette.accent);

    // Centred as well: (1440 - 900) / 2 = 270 and (900 - 760) / 2 = 70. The text keeps 24 free at
    // each side, 54 above it for the title band and 18 below: 760 - 54 - 18 = 688.
    EXPECT_EQ (help->getPanelBounds(), juce::Rectangle<int> (270, 70, 900, 760));
    EXPECT_EQ (help->closeButton.getBounds(), juce::Rectangle<int> (1114, 82, 30, 30));
    EXPECT_EQ (help->text.getBounds(), juce::Rectangle<int> (294, 124, 852, 688));
    EXPECT_EQ (help->closeButton.getIcon(), IconButton::close);
    EXPECT_TRUE (help->text.isReadOnly());
    EXPECT_TRUE (help->text.isMultiLine());

    // A smaller overlay keeps 30 free on each side; under 61 high there is no title band.
    struct Size
    {
        int w, h;
        juce::Rectangle<int> panel, text;
    };
    // At 600 high the text gets 540 - 54 - 18 = 468. At 61 the panel is 1 high: the title band
    // takes that single unit, so the text starts at 31 with height 0 instead of a negative one.
    for (const auto& c : { Size{ 800, 600, { 30, 30, 740, 540 }, { 54, 84, 692, 468 } },
                           Size{ 400, 61, { 30, 30, 340, 1 }, { 54, 31, 292, 0 } },
                           Size{ 400, 60, { 30, 30, 340, 0 }, { 54, 30, 292, 0 } } })
    {
        // No parent or window is needed, since setSize runs the layout before it returns.
        HelpOverlay small;
        small.setSize (c.w, c.h);
        EXPECT_EQ (small.getPanelBounds(), c.panel) << c.h;
        EXPECT_EQ (small.text.getBounds(), c.text) << c.h;
    }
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
        // Every successful close hides the overlay, so each of the three parts below has to open
        // it again first.
        const auto show = [&]
        {
            // This has to come before the focus call: a component that is not showing cannot take
            // the keyboard focus.
            o.component->setVisible (true);
            // With false, toFront leaves the focus alone; the next line moves it explicitly, so
            // that keys sent to the window reach this overlay.
            o.component->toFront (false);
            o.component->grabKeyboardFocus();
            ui_test::runMessageLoop (20);
        };

        show();
        // The panel's bounds are relative to the overlay, but the overlay fills the canvas from
        // (0, 0), so they serve as canvas coordinates too. Both panels have their centre at (720,
        // 450).
        const auto centre = o.panel.getCentre().toFloat();
        window->click (canvasPoint (*editor, centre.x, centre.y));
        EXPECT_TRUE (o.component->isVisible());
        // Outside both panels, the larger of which starts at (270, 70).
        window->click (canvasPoint (*editor, 10.0f, 10.0f));
        EXPECT_FALSE (o.component->isVisible());

        show();
        // A KeyPress compares its modifiers as well as its key, so Shift+Escape is a different key
        // from Escape. False means that nothing in the window used it.
        EXPECT_FALSE (window->key (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE (o.component->isVisible());
        // Called directly on the overlay to see its own answer: keys other than plain Escape are
        // declined and stay available to others.
        EXPECT_FALSE (o.component->keyPressed (juce::KeyPress ('a')));
        EXPECT_TRUE (window->key (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (o.component->isVisible());

        show();
        // Both branches of the conditional need one common type, hence the cast to the button base
        // class.
        juce::Button* close = o.component == editor->getHelpOverlay()
                                  ? static_cast<juce::Button*> (&editor->getHelpOverlay()->closeButton)
                                  : &editor->getAboutOverlay()->closeButton;
        // The button's centre is mapped through all its parents up to the editor, canvas scale
        // included, so the press lands on it wherever the layout puts it.
        window->click (editor->getLocalPoint (close, close->getLocalBounds().getCentre().toFloat()));
        EXPECT_FALSE (o.component->isVisible());
    }

    // Escape in the guide's text closes it too, Shift+Escape there does not.
    auto* help = editor->getHelpOverlay();
    // The loop left the guide hidden, so it has to be opened again.
    help->showGuide();
    // Now the text child holds the focus instead of the overlay and gets the keys first; the close
    // rule must hold from there too.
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
    // The first line becomes the title. The body loses its leading blank lines and spaces, and its
    // CRLF pairs become single line feeds. A guide that starts with a line break has an empty
    // title, and one without a break has an empty body.
    for (const auto& c : { Case{ "T\r\n\n  Body", "T", "Body" }, Case{ "Title only", "Title only", "" },
                           Case{ "A\r\nline one\r\nline two", "A", "line one\nline two" }, Case{ "\nBody", "", "Body" },
                           Case{ "", "", "" } })
    {
        help.showText (c.guide);
        EXPECT_EQ (help.getTitle(), c.title) << c.guide;
        EXPECT_EQ (help.text.getText(), c.body) << c.guide;
        // The caret goes back to the start with each new text, so a long guide opens at its
        // beginning.
        EXPECT_EQ (help.text.getCaretPosition(), 0);
        EXPECT_TRUE (help.isVisible());
    }

    // The guide of the language shown, refilled on every opening.
    help.showGuide();
    // The title is the guide's first line, so the whole guide text must begin with it.
    const auto english = help.getTitle();
    EXPECT_TRUE (nimbra::text::userGuideTextFor ("en").startsWith (english));
    // The title is compared only after the next showGuide, which is the call that must fetch the
    // text in the new language.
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
    // The expected colours are built in painting order: the background at alpha 0x99 (153 of 255,
    // so 60 %) over black, then the panel colour over that result.
    const auto dim = ui_test::composed (currentPalette.background.withAlpha ((juce::uint8)0x99), juce::Colours::black);
    const auto panel = ui_test::composed (currentPalette.panel, dim);

    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 10, 10), dim, 2));
    // Just left of the panel, whose first column is 480.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 470, 450), dim, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 500, 600), panel, 2));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 940, 600), panel, 2));
    // The "Website" label in 13.5: its letters take about ten of the row's 26 lines.
    int litRows = 0;
    // The rows are relative to the panel's top: 268 + 195 = 463 is the web link's top edge.
    // Columns 512 to 607 are the label's part of the row, left of the link.
    for (int y = 195; y < 195 + 26; ++y)
    {
        bool lit = false;
        for (int x = 512; x < 608; ++x)
            lit = lit || !ui_test::near (ui_test::pixel (image, x, 268 + y), panel, 24);
        // A row counts once, however many of its pixels differ from the panel.
        litRows += lit ? 1 : 0;
    }
    EXPECT_GE (litRows, 8);
    EXPECT_LE (litRows, 14);

    // The outline just inside the panel's right edge, nothing beyond it.
    const auto outline = ui_test::composed (currentPalette.boxOutline, panel);
    // The panel covers columns 480 to 959, so 959 is its last column and 961 already shows the
    // dimmed window.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 959, 450), outline, 3));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 961, 450), dim, 2));

    // The separator under the version line, across the 416-wide column only.
    const auto separatorY = 268 + 26 + 34 + 34 + 22 + 22 + 16;
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 700, separatorY), outline, 3));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 927, separatorY), outline, 3));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 940, separatorY), panel, 2));

    // The guide's title starts at the content's left edge, 24 inside the panel.
    auto& help = *editor->getHelpOverlay();
    help.showText ("A title long enough to be seen\nbody");
    const auto helpImage = ui_test::snapshotOver (help, juce::Colours::black);
    const auto helpPanel = ui_test::composed (currentPalette.panel, dim);
    int firstLit = -1;
    // Starts at 272 to skip the outline on the panel's left edge at 270; rows 80 to 113 lie within
    // the title band, above the text at 124.
    for (int x = 272; x < 330 && firstLit < 0; ++x)
        for (int y = 80; y < 114; ++y)
            if (!ui_test::near (ui_test::pixel (helpImage, x, y), helpPanel, 12))
                firstLit = x;
    // A first letter may begin a few pixels right of its origin, hence the range. If no pixel was
    // found, firstLit is still -1 and this fails.
    EXPECT_GE (firstLit, 294);
    EXPECT_LE (firstLit, 300);
}
