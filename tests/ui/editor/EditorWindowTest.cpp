// The editor from the processor's own createEditor, in a real window: its size and limits, the scaled
// canvas, the delayed backdrop, the rebuild after a skin or language change, and the focus frames.

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace solvantrix;
using Editor = SolvantrixAudioProcessorEditor;

namespace
{
// Each test gets its own processor and editor. The window is opened only by tests that call
// show(), since most checks need no native window. Ticks are made by hand, so a test decides
// exactly how many timer callbacks have passed before it checks something.
class EditorWindow : public ::testing::Test
{
protected:
    // Stored settings go first, because a size or panel state left by an earlier test would change
    // how the editor opens. The fatal assertion stops the test before its body runs, so the bodies
    // can use the editor without a null check.
    void SetUp() override
    {
        ui_test::removeSettings();
        processor = std::make_unique<SolvantrixAudioProcessor> (false);
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    // Teardown runs from the outside in: the window shows the editor and the editor works on the
    // processor, so each goes before what it refers to.
    void TearDown() override
    {
        window.reset();
        editor.reset();
        processor.reset();
        // The language and the focus flag are global, so without these two resets a change made in
        // one test would carry over into the next.
        nimbra::text::setLanguage ("en");
        focusFramesVisible = false;
    }

    void show() { window = std::make_unique<ui_test::TestWindow> (*editor, juce::Point<int> (20, 20)); }
    // The call goes through juce::Timer, where timerCallback is public, so it works whatever
    // access the editor gives its override.
    void tick() { static_cast<juce::Timer&> (*editor).timerCallback(); }

    std::unique_ptr<SolvantrixAudioProcessor> processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<ui_test::TestWindow> window;
};
} // namespace

TEST_F (EditorWindow, OpensAt1296By810WithItsLimitsAndRatio)
{
    EXPECT_EQ (editor->getWidth(), 1296);
    EXPECT_EQ (editor->getHeight(), 810);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_NE (editor->resizableCorner, nullptr);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1008);
    EXPECT_EQ (constrainer->getMinimumHeight(), 630);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2880);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1800);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.6);

    auto& canvas = editor->getCanvas();
    // The canvas keeps this logical size at every window size; only its transform changes. 1440 by
    // 900 has the same 1.6 ratio as the window, so one factor fits both axes.
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));
    EXPECT_TRUE (canvas.isOpaque());
    EXPECT_TRUE (canvas.isKeyboardFocusContainer());
    EXPECT_EQ (&editor->getLookAndFeel(), &editor->getCustomLookAndFeel());
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);

    // The backdrop was rendered once, at the window's scale.
    EXPECT_EQ (canvas.renderCount, 1);
    // 1296 / 1440 = 0.9, and the image is the canvas width times that scale, so it matches the
    // window pixel for pixel.
    EXPECT_FLOAT_EQ (canvas.backdropScale, 0.9f);
    EXPECT_EQ (canvas.backdrop.getWidth(), 1296);
}

TEST_F (EditorWindow, InterfaceScaleSetsTheSizeAndTheCanvasScalesAsAWhole)
{
    show();
    // Read after show(), because the screen position depends on where the window stands. Scaling
    // must leave the top left corner there.
    const auto position = editor->getScreenPosition();

    struct Case
    {
        float scale;
        int w, h;
    };

    // The sizes are the canvas size times the scale: 1440 x 0.75 = 1080 and 900 x 0.75 = 675.
    for (const auto& c : { Case{ 0.75f, 1080, 675 }, Case{ 0.9f, 1296, 810 }, Case{ 1.5f, 2160, 1350 } })
    {
        editor->setInterfaceScale (c.scale);
        EXPECT_EQ (editor->getWidth(), c.w);
        EXPECT_EQ (editor->getHeight(), c.h);
        EXPECT_EQ (editor->getScreenPosition(), position);

        const auto transform = editor->getCanvas().getTransform();
        // Both axes are compared with the width's factor, so uneven stretching fails here, and the
        // two zero terms below rule out rotation and shear.
        EXPECT_FLOAT_EQ (transform.mat00, (float)c.w / 1440.0f);
        EXPECT_FLOAT_EQ (transform.mat11, (float)c.w / 1440.0f);
        EXPECT_FLOAT_EQ (transform.mat01, 0.0f);
        EXPECT_FLOAT_EQ (transform.mat10, 0.0f);
    }

    // The constrainer keeps a host's odd size at the ratio and inside the limits.
    juce::Rectangle<int> bounds (0, 0, 2000, 1000);
    // The last four flags say which edges are being dragged: top, left, bottom, right. Here the
    // bottom right corner moves, from a requested ratio of 2.0.
    editor->getConstrainer()->checkBounds (bounds, editor->getBounds(),
                                           juce::Desktop::getInstance().getDisplays().getTotalBounds (true), false,
                                           false, true, true);
    EXPECT_NEAR ((double)bounds.getWidth() / bounds.getHeight(), 1.6, 0.001);
    EXPECT_LE (bounds.getWidth(), 2880);
    EXPECT_GE (bounds.getWidth(), 1008);
}

TEST (EditorRenderScale, FollowsWidthAndDisplayWithinItsLimits)
{
    struct Case
    {
        int width;
        float display, expected;
    };

    // The scale is width / 1440 times the display scale, held between 0.7 and 3. A width of 2880
    // on a display of 2 gives 4 and is cut to 3; 500 on a display of 1 gives about 0.35 and is
    // raised to 0.7.
    for (const auto& c : { Case{ 1440, 2.0f, 2.0f }, Case{ 2880, 2.0f, 3.0f }, Case{ 1008, 1.0f, 0.7f },
                           Case{ 1296, 1.0f, 0.9f }, Case{ 500, 1.0f, 0.7f }, Case{ 2880, 1.0f, 2.0f } })
        EXPECT_FLOAT_EQ (Editor::renderScaleFor (c.width, c.display), c.expected) << c.width << " at " << c.display;
}

TEST_F (EditorWindow, BackdropIsRenderedTenTicksAfterTheLastResize)
{
    auto& canvas = editor->getCanvas();
    const auto before = canvas.renderCount;

    for (const auto width : { 1100, 1200, 1300, 1400, 1440 })
        editor->setSize (width, juce::roundToInt (width / 1.6));
    EXPECT_EQ (canvas.renderCount, before); // resizing itself never renders

    // Nine ticks must not render and the tenth must, which pins the delay exactly. At 33 ms a tick
    // it is about a third of a second.
    for (int i = 0; i < 9; ++i)
        tick();
    EXPECT_EQ (canvas.renderCount, before);
    tick();
    EXPECT_EQ (canvas.renderCount, before + 1);
    EXPECT_FLOAT_EQ (canvas.backdropScale, 1.0f);
    EXPECT_EQ (canvas.backdrop.getWidth(), 1440);
    // Twice the delay passes again without a resize, so a render that repeated every ten ticks
    // would show up here.
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ (canvas.renderCount, before + 1);

    // A change of the render scale of 0.01 or less is not worth a render.
    editor->setSize (1454, 909); // 1.0097
    // Twelve ticks outlast the ten-tick delay, so the unchanged count comes from the threshold and
    // not from a render still waiting.
    for (int i = 0; i < 12; ++i)
        tick();
    EXPECT_EQ (canvas.renderCount, before + 1);
}

TEST_F (EditorWindow, ASkinOrLanguageChangeRebuildsOnTheNextTick)
{
    const auto size = editor->getBounds();
    const auto panelOpen = editor->isPresetPanelOpen();

    // The skin pass runs first and its skin stays applied during the language pass, which is why
    // one expected background colour serves both.
    for (const auto language : { false, true })
    {
        // The marker stands in for the canvas's old content: once it is no longer a child, the
        // rebuild has cleared the canvas. The SafePointer turns null if the rebuild also deleted
        // it, so the delete at the end is right in either case.
        auto* marker = new juce::Component();
        editor->getCanvas().addAndMakeVisible (marker);
        juce::Component::SafePointer<juce::Component> watch (marker);
        const auto renders = editor->getCanvas().renderCount;

        if (language)
            nimbra::text::setLanguage ("ru");
        else
            applySkin (2);

        tick();
        EXPECT_EQ (editor->getCanvas().getIndexOfChildComponent (marker), -1);
        EXPECT_EQ (editor->getCanvas().renderCount, renders + 1);
        EXPECT_EQ (editor->getBounds(), size);
        EXPECT_EQ (editor->isPresetPanelOpen(), panelOpen);

        const auto canvasImage = ui_test::snapshot (editor->getCanvas());
        EXPECT_TRUE (ui_test::near (ui_test::pixel (canvasImage, 2, 2), juce::Colour (0xff16083f), 3))
            << ui_test::pixel (canvasImage, 2, 2).toDisplayString (true);

        // Nothing more to do on the next tick.
        tick();
        EXPECT_EQ (editor->getCanvas().renderCount, renders + 1);
        delete watch.getComponent();
    }
}

// Skin and language are shared by all editors, so opening another one must not look like a change
// to this one.
TEST_F (EditorWindow, ASecondEditorDoesNotRebuildTheFirst)
{
    const auto renders = editor->getCanvas().renderCount;
    auto other = std::make_unique<SolvantrixAudioProcessor> (false);
    std::unique_ptr<juce::AudioProcessorEditor> second (other->createEditor());
    tick();
    EXPECT_EQ (editor->getCanvas().renderCount, renders);
    second.reset();
}

TEST_F (EditorWindow, ARebuildAskedFromAHandlerWaitsForTheMessageLoop)
{
    auto* marker = new juce::Component();
    editor->getCanvas().addAndMakeVisible (marker);
    juce::Component::SafePointer<juce::Component> watch (marker);

    applySkin (1);
    // The request may come from a control on the canvas, and rebuilding at once could destroy that
    // control while its own handler is still running. The marker must therefore survive this call
    // and go only once messages are dispatched.
    editor->followProcessorNow();
    EXPECT_GE (editor->getCanvas().getIndexOfChildComponent (marker), 0); // still there
    ASSERT_TRUE (
        ui_test::runMessageLoopUntil ([&] { return editor->getCanvas().getIndexOfChildComponent (marker) < 0; }));
    delete watch.getComponent();
}

TEST_F (EditorWindow, APressEndsTheFocusFramesAndRepaintsOnlyWhenTheyWereShown)
{
    auto* inner = new juce::Component();
    auto* nested = new juce::Component();
    editor->getCanvas().addAndMakeVisible (inner);
    inner->setBounds (100, 100, 300, 200);
    inner->addAndMakeVisible (nested);
    nested->setBounds (10, 10, 100, 100);
    // A press that may focus would hand the focus to the canvas's first control, which repaints itself.
    nested->setMouseClickGrabsKeyboardFocus (false);
    show();

    // The conversion includes the canvas transform: the point is 160, 160 on the canvas and, at
    // the opening scale of 0.9, 144, 144 in the editor.
    const auto point = editor->getLocalPoint (nested, juce::Point<int> (50, 50)).toFloat();
    // The pointer first leaves whatever control it started over, which repaints its hover state.
    window->mouseMove (point);
    // Pending repaints are let through before the counter exists, otherwise they would be counted
    // against the first click.
    ui_test::runMessageLoop (50);
    ui_test::RepaintCounter repaints (*editor);

    focusFramesVisible = false;
    window->click (point);
    EXPECT_EQ (repaints.count(), 0);

    focusFramesVisible = true;
    window->click (point);
    EXPECT_FALSE (focusFramesVisible);
    EXPECT_GE (repaints.count(), 1);

    // A JUCE parent does not own its children, so both are deleted here; each destructor also
    // takes the component off its parent.
    delete nested;
    delete inner;
}

TEST_F (EditorWindow, PaintsTheBackgroundAndTheAccentsFollowTheSkin)
{
    applySkin (3);
    editor->getCustomLookAndFeel().applySkinColours();
    // The expected colours are read from the current palette, so the test checks the mapping and
    // survives a change of the colours themselves.
    EXPECT_EQ (Editor::oscillatorAccent (0), currentPalette.accent);
    EXPECT_EQ (Editor::oscillatorAccent (1), currentPalette.accent2);
    EXPECT_EQ (Editor::oscillatorAccent (2), currentPalette.accent3);
    EXPECT_EQ (Editor::oscillatorAccent (3), currentPalette.accent2Bright);
    // An index past the fourth oscillator gets the same accent as index 3.
    EXPECT_EQ (Editor::oscillatorAccent (7), currentPalette.accent2Bright);

    tick(); // the rebuild for the new skin
    const auto image = ui_test::snapshot (*editor);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 3, 3), currentPalette.background, 3));
    ui_test::saveToGallery (image, "editor/" + ui_test::skinFolder (3) + "/empty_editor.png");

    // The other skins are only saved as images, without a colour check. The tick must come before
    // each snapshot, or the picture would show content built for the previous skin.
    for (int skin = 0; skin < 3; ++skin)
    {
        applySkin (skin);
        tick();
        ui_test::saveToGallery (ui_test::snapshot (*editor),
                                "editor/" + ui_test::skinFolder (skin) + "/empty_editor.png");
    }
}

TEST_F (EditorWindow, PresetPanelToggleIsStoredAndRendersTheBackdrop)
{
    const auto renders = editor->getCanvas().renderCount;
    const auto open = editor->isPresetPanelOpen();
    editor->togglePresetPanel();
    EXPECT_EQ (editor->isPresetPanelOpen(), !open);
    // No tick comes before this check: the toggle renders straight away and does not wait out the
    // resize delay.
    EXPECT_EQ (editor->getCanvas().renderCount, renders + 1);

    // The first editor is destroyed before the same processor makes a new one, so the panel state
    // must have been kept outside the editor.
    editor.reset();
    std::unique_ptr<juce::AudioProcessorEditor> again (processor->createEditor());
    EXPECT_EQ (dynamic_cast<Editor&> (*again).isPresetPanelOpen(), !open);
}
