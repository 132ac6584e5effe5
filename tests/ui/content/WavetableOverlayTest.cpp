// The wavetable editor's overlay in the real editor at 1440 x 900: its geometry, the gestures, keys and
// wheel through the window's peer (and one stroke through the X server), the frame list and overview,
// the preview note and the pixels of every pane, with pictures for the gallery.

#include "WavetableEditorRig.h"

#include "ui/look/Skins.h"

using namespace solvantrix;
using namespace wavetable_rig;

namespace
{
using WavetableOverlay = WavetableEditorRig;
using P = juce::Point<float>;

/** Counts the preview note's messages on the processor's keyboard state. */
struct NoteRecorder : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        ons.push_back ({ channel, note, velocity });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        offs.push_back ({ channel, note, velocity });
    }

    // Channels count from 1 as in JUCE, and the velocity runs from 0 to 1.
    struct Note
    {
        int channel, note;
        float velocity;
    };
    // Messages are kept in order of arrival and not merged, so a note started twice would show as
    // two entries although the keyboard state reports it simply as on.
    std::vector<Note> ons, offs;
};

// The order of the arguments matters: the first colour lies on top, and the second is what is
// already painted.
juce::Colour over (juce::Colour top, juce::Colour under)
{
    return ui_test::composed (top, under);
}
} // namespace

TEST_F (WavetableOverlay, EditOpensItAsTheWholeCanvasAndItsGeometryIsTheTable)
{
    EXPECT_FALSE (editor->isVisible());
    EXPECT_EQ (editor->getParentComponent(), &fixture.editor->getCanvas());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1440, 900));

    auto* card = fixture.editor->getCard (SolvantrixAudioProcessorEditor::wavetableCard);
    juce::TextButton* edit = nullptr;
    // The button is found by its text. If none carries it, edit stays null and the assertion stops
    // the test before the click.
    for (auto* button : built_editor::buttonsOn (card->content))
        if (button->getButtonText() == "Edit...")
            edit = button;
    ASSERT_NE (edit, nullptr);
    edit->triggerClick();
    // triggerClick posts the click as a message, so the overlay can appear only once the message
    // loop has run.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([this] { return editor->isVisible(); }));
    EXPECT_EQ (editor->getTableName(), "Analog Shapes");

    using R = juce::Rectangle<int>;
    // The overlay fills the canvas from its origin at scale 1, so these rectangles are also window
    // pixels. The pointer positions in the other tests are taken from them.
    EXPECT_EQ (editor->panelArea(), R (100, 50, 1240, 800));
    EXPECT_EQ (editor->frameListArea(), R (124, 172, 128, 644));
    EXPECT_EQ (editor->waveArea(), R (268, 172, 762, 434));
    EXPECT_EQ (editor->harmonicsArea(), R (268, 636, 762, 180));
    EXPECT_EQ (editor->overviewArea(), R (1046, 172, 270, 334));
    EXPECT_EQ (editor->statusArea(), R (124, 820, 1192, 30));

    struct Placed
    {
        juce::Component* component;
        R bounds;
    };
    auto& e = *editor;
    // The content keeps 24 pixels from the panel's sides, 124 on the left and 1316 on the right.
    // Redo, Duplicate and Interpolate all end at 1316, for example 1184 + 132, as do the overview
    // and the status line.
    const std::vector<Placed> placed{
        { &e.newButton, { 769, 62, 90, 30 } },        { &e.importButton, { 871, 62, 90, 30 } },
        { &e.exportButton, { 973, 62, 90, 30 } },     { &e.saveButton, { 1075, 62, 90, 30 } },
        { &e.previewButton, { 1177, 62, 90, 30 } },   { &e.closeButton, { 1284, 62, 30, 30 } },
        { &e.pencilButton, { 124, 118, 70, 30 } },    { &e.lineButton, { 198, 118, 70, 30 } },
        { &e.sineButton, { 290, 118, 70, 30 } },      { &e.triangleButton, { 364, 118, 70, 30 } },
        { &e.sawButton, { 438, 118, 70, 30 } },       { &e.squareButton, { 512, 118, 70, 30 } },
        { &e.noiseButton, { 586, 118, 70, 30 } },     { &e.smoothButton, { 678, 118, 84, 30 } },
        { &e.normalizeButton, { 766, 118, 84, 30 } }, { &e.reverseButton, { 854, 118, 84, 30 } },
        { &e.invertButton, { 942, 118, 84, 30 } },    { &e.undoButton, { 1172, 118, 70, 30 } },
        { &e.redoButton, { 1246, 118, 70, 30 } },     { &e.frameSlider, { 1046, 540, 270, 28 } },
        { &e.addButton, { 1046, 578, 132, 30 } },     { &e.duplicateButton, { 1184, 578, 132, 30 } },
        { &e.removeButton, { 1046, 614, 132, 30 } },  { &e.interpolateButton, { 1184, 614, 132, 30 } },
    };
    for (const auto& p : placed)
        EXPECT_EQ (p.component->getBounds(), p.bounds) << p.component->getName();

    EXPECT_EQ (e.duplicateButton.getTooltip(), "Duplicate this frame.");
    EXPECT_EQ (e.closeButton.getTooltip(), "Close");
    EXPECT_TRUE (e.pencilButton.getToggleState());
    EXPECT_EQ (e.pencilButton.getRadioGroupId(), 22337);
    EXPECT_FALSE (e.undoButton.isEnabled());

    // The pointer mapping at its corners.
    EXPECT_EQ (e.sampleIndexForX (268), 0);
    EXPECT_EQ (e.sampleIndexForX (649), 1024);
    EXPECT_EQ (e.sampleIndexForX (2000), 2047);
    // The pane's middle is 172 + 434 / 2 = 389, and full scale lies 434 * 0.46 = 199.64 pixels
    // from it. At y = 189 the distance is 200, slightly more than full scale, so the exact 1 also
    // shows the clamp.
    EXPECT_EQ (e.valueForY (389), 0.0f);
    EXPECT_EQ (e.valueForY (189), 1.0f);
    EXPECT_EQ (e.valueForY (589), -1.0f);
}

TEST_F (WavetableOverlay, PencilAndLineGesturesSetExactlyTheSamplesUnderThePointer)
{
    editor->openForCurrentTable();
    editor->newTable();
    // A copy of the untouched frame, against which the samples outside a stroke are compared.
    const auto saw = editor->getFrames()[0];
    auto& window = *fixture.window;
    const auto pushed = editor->undoCount();

    // A hand-over gives the processor a different table object, so comparing the addresses before
    // and after is enough to detect one.
    const auto* before = processor().currentUserWavetable();
    window.mouseDown (P (649, 189));
    window.mouseUp (P (649, 189));
    auto expected = saw;
    expected[1024] = 1.0f;
    EXPECT_EQ (editor->getFrames()[0], expected);
    EXPECT_EQ (editor->undoCount(), pushed + 1);
    EXPECT_NE (processor().currentUserWavetable(), before) << "one hand-over per gesture";

    // The same press again changes nothing, and still is one step and one hand-over.
    before = processor().currentUserWavetable();
    window.mouseDown (P (649, 189));
    window.mouseUp (P (649, 189));
    EXPECT_EQ (editor->getFrames()[0], expected);
    EXPECT_EQ (editor->undoCount(), pushed + 2);
    EXPECT_NE (processor().currentUserWavetable(), before);
    expectPlayedAsUser (1);

    // Takes back both presses, so the stroke below starts from the plain saw again.
    editor->undo();
    editor->undo();
    // The drag events lie 40 pixels, or about 107 samples, apart, so the pencil has to fill the
    // samples between them. The height stays at 250 throughout, which gives the whole stroke one
    // value and allows an exact comparison.
    window.mouseDown (P (300, 250));
    for (int x = 340; x <= 700; x += 40)
        window.mouseDrag (P ((float)x, 250));
    window.mouseUp (P (700, 250));
    // x = 300 maps to 32 / 762 * 2048 = 86.006 and x = 700 to 1161.07, so samples 86 to 1161
    // change, both ends included. The value is the distance 389 - 250 = 139 over the 199.64 pixels
    // of full scale.
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (editor->getFrames()[0][(size_t)i], i >= 86 && i <= 1161 ? 139.0f / (434.0f * 0.46f) : saw[(size_t)i])
            << i;
    // Checks the value against a written-out number too, not just against the formula above.
    EXPECT_NEAR (editor->getFrames()[0][86], 0.696253f, 1.0e-6f);

    // Line: the preview line shows while dragging, the segment lands on release.
    editor->undo();
    window.click (editor->lineButton.getBounds().getCentre().toFloat());
    ASSERT_EQ (editor->getTool(), WavetableEditor::Tool::line);
    window.mouseDown (P (268, 389));
    window.mouseDrag (P (900, 250));
    EXPECT_EQ (editor->getDragMode(), WavetableEditor::DragMode::line);
    EXPECT_EQ (editor->getFrames()[0], saw) << "nothing is drawn before the release";
    const auto midGesture = ui_test::snapshotOver (*editor, juce::Colours::black);
    // The preview line is the part of the wave pane painted in the warning colour. It runs across
    // 632 columns here, so 200 matching pixels leave ample room for blended edges.
    EXPECT_GT (ui_test::countNear (midGesture.getClippedImage (editor->waveArea()), currentPalette.warning, 2), 200);
    ui_test::saveToGallery (midGesture, "content/" + ui_test::skinFolder (currentSkin()) + "/wavetable-line.png");
    // The release lies elsewhere than the last drag, and its own position ends the line. x = 1029
    // is sample 761 / 762 * 2048 = 2045.3, so the ramp climbs from 0 at sample 0 to 1 at sample
    // 2045.
    window.mouseUp (P (1029, 189));
    for (int i = 0; i <= 2045; ++i)
        ASSERT_NEAR (editor->getFrames()[0][(size_t)i], (float)i / 2045.0f, 1.0e-6f) << i;
    // The first sample past the end of the line keeps its saw value.
    EXPECT_EQ (editor->getFrames()[0][2046], saw[2046]);
    EXPECT_EQ (
        ui_test::countNear (ui_test::snapshotOver (*editor, juce::Colours::black).getClippedImage (editor->waveArea()),
                            currentPalette.warning, 2),
        0);

    // No drag event comes between press and release, so the line has to take its end from the
    // release alone. x = 1200 is held at sample 2047 and y = 100 at the value 1.
    window.mouseDown (P (268, 389));
    window.mouseUp (P (1200, 100));
    EXPECT_EQ (editor->getFrames()[0][2047], 1.0f) << "released outside: the clamped edge";
    EXPECT_EQ (editor->getFrames()[0][0], 0.0f);
}

TEST_F (WavetableOverlay, HarmonicDragsRebuildTheFrameAndClampTheAmplitude)
{
    openWith ({ sineFrame() });
    auto& window = *fixture.window;
    const auto pushed = editor->undoCount();

    // The harmonics pane spans y = 636 to 816, so 726 is half height and sets 0.5. x = 280 falls
    // on the second harmonic, index 1, while the first keeps the 1 it has from the sine. Unlike
    // the line tool, the press alone already changes the frame.
    window.mouseDown (P (280, 726));
    const auto expected = additiveFrame ({ 1.0f, 0.5f });
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR (editor->getFrames()[0][i], expected[i], 1.0e-5f);

    // 500 lies above the pane and 900 below it, so the amplitude stops at 1 and at 0. x = 290 is
    // still on the same harmonic as the press.
    window.mouseDrag (P (290, 500));
    EXPECT_EQ (editor->getHarmonics()[1], 1.0f);
    window.mouseDrag (P (290, 900));
    EXPECT_EQ (editor->getHarmonics()[1], 0.0f);
    window.mouseUp (P (290, 900));
    // The press, both drags and the release make one undo step.
    EXPECT_EQ (editor->undoCount(), pushed + 1);
    EXPECT_FLOAT_EQ (tableChoice(), 8.0f);
    // With the second harmonic back at 0 the frame is a plain sine again, so measuring it must
    // give 1 for the first.
    EXPECT_NEAR (editor->getHarmonics()[0], 1.0f, 1.0e-6f) << "measured again at the commit";
}

TEST_F (WavetableOverlay, KeysUndoRedoStepAndClose)
{
    openWith (numberedFrames (3));
    auto& window = *fixture.window;
    // Keys sent through the window go to the focused component, so without the focus the checks
    // below would say nothing about the overlay.
    ASSERT_TRUE (editor->hasKeyboardFocus (false));

    const auto ctrl = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier,
               alt = juce::ModifierKeys::altModifier;
    // Two inversions restore the frame but leave two undo steps for the keys to walk through.
    editor->invertFrame();
    editor->invertFrame();

    EXPECT_TRUE (window.key (juce::KeyPress ('z', ctrl, 0)));
    EXPECT_EQ (editor->undoCount(), 1u);
    // Alt held along with Ctrl does not stop the undo. The count runs 2, 1, 0 and is then brought
    // back to 2 by the two redo shortcuts.
    EXPECT_TRUE (window.key (juce::KeyPress ('z', ctrl | alt, 0)));
    EXPECT_EQ (editor->undoCount(), 0u);
    EXPECT_TRUE (window.key (juce::KeyPress ('Z', ctrl | shift, 0)));
    EXPECT_EQ (editor->undoCount(), 1u);
    EXPECT_TRUE (window.key (juce::KeyPress ('y', ctrl, 0)));
    EXPECT_EQ (editor->undoCount(), 2u);
    EXPECT_EQ (editor->redoCount(), 0u);

    // At the first frame the key is still taken, though the selection cannot move. Down, Right and
    // Right then lead from 0 to 1 to 2 and stay there.
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (editor->getCurrentFrame(), 0) << "frame 1 stays";
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (editor->getCurrentFrame(), 2) << "the last stays";
    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (editor->getCurrentFrame(), 1);
    // Passed to the overlay directly, because its own return value matters: false says that with
    // Shift held it leaves these keys to others.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::leftKey, shift, 0)));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, shift, 0)));
    EXPECT_EQ (editor->getCurrentFrame(), 1);
    EXPECT_TRUE (editor->isVisible());

    EXPECT_TRUE (window.key (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (editor->isVisible());
}

TEST_F (WavetableOverlay, TheListScrollsWheelsAndPicksAndTheOverviewSpreadsItsFrames)
{
    auto& window = *fixture.window;
    // Tells whether the scroll mark is painted at the list's right edge. Column 249 must show the
    // half-transparent mark over the background, which is read from column 251 beside it. The
    // tolerance of 2 could accept a very faint mark that is not there, so the two pixels must also
    // differ.
    const auto markColumn = [this]
    {
        const auto image = ui_test::snapshotOver (*editor, juce::Colours::black);
        const auto expected =
            over (currentPalette.textFaint.withAlpha ((juce::uint8)128), image.getPixelAt (251, 180)).withAlpha (1.0f);
        return ui_test::near (image.getPixelAt (249, 180), expected, 2) &&
               image.getPixelAt (249, 180) != image.getPixelAt (251, 180);
    };

    // A row is 54 pixels high and the list 644, so 11 whole rows fit and the twelfth would end at
    // 648.
    openWith (numberedFrames (11));
    EXPECT_FALSE (markColumn()) << "11 rows fit";
    openWith (numberedFrames (12));
    EXPECT_TRUE (markColumn()) << "12 rows do not";

    openWith (numberedFrames (20), 15);
    // The selected frame is brought into view as the last of 11 rows: 15 - 11 + 1 = 5.
    EXPECT_EQ (editor->getListScroll(), 5);
    window.mouseDown (P (180, 172 + 54 * 2 + 10)); // third row shown: frame 7
    window.mouseUp (P (180, 172 + 54 * 2 + 10));
    EXPECT_EQ (editor->getCurrentFrame(), 7);

    // A negative amount steps to the next frame. The list and the overview both take the wheel,
    // and the next two positions try the overview and the wave pane.
    window.wheel (P (180, 300), -1.0f);
    EXPECT_EQ (editor->getCurrentFrame(), 8);
    window.wheel (P (1100, 300), 0.0f);
    EXPECT_EQ (editor->getCurrentFrame(), 7) << "a horizontal movement steps back";
    window.wheel (P (600, 300), -1.0f);
    EXPECT_EQ (editor->getCurrentFrame(), 7) << "the wave takes no wheel";
    editor->selectFrame (19);
    EXPECT_EQ (editor->getListScroll(), 19 - 11 + 1);
    // With 19 frames left, the largest useful scroll is 19 - 11 = 8. Staying at 9 would leave an
    // empty row at the bottom.
    editor->removeFrame();
    EXPECT_EQ (editor->getListScroll(), 19 - 11) << "a shorter table scrolls back to fill the list";

    openWith (numberedFrames (100), 50);
    // Of 100 frames the overview shows 40, spread evenly with the first and last included. They
    // are listed from the last frame down to the first, hence the index 39 - k. For k = 1, 2 and
    // 3, 99 * k / 39 gives 2.5, 5.1 and 7.6, rounded to 3, 5 and 8.
    const auto indices = editor->overviewFrameIndices();
    ASSERT_EQ (indices.size(), 40u);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ (indices[(size_t)(39 - k)], juce::roundToInt (99.0 * k / 39.0));
    EXPECT_EQ (std::vector<int> (indices.rbegin(), indices.rbegin() + 4), (std::vector<int>{ 0, 3, 5, 8 }));

    // The overview spans y = 172 to 506, and the presses land 14 pixels inside its top and bottom
    // edges. The last frame lies at the top and the first at the bottom.
    window.mouseDown (P (1100, 186));
    window.mouseUp (P (1100, 186));
    EXPECT_EQ (editor->getCurrentFrame(), 99);
    window.mouseDown (P (1100, 492));
    window.mouseUp (P (1100, 492));
    EXPECT_EQ (editor->getCurrentFrame(), 0);
    EXPECT_EQ (editor->undoCount(), 0u) << "picking frames is no change";

    editor->setStatus ("A table holds at most 256 frames.", true);
    ui_test::saveToGallery (ui_test::snapshotOver (*editor, juce::Colours::black),
                            "content/" + ui_test::skinFolder (currentSkin()) + "/wavetable-100-frames-warning.png");

    window.mouseDown (P (50, 50));
    EXPECT_FALSE (editor->isVisible()) << "a press outside the panel closes";
}

TEST_F (WavetableOverlay, PreviewHoldsOneC3UntilClickedAgainClosedOrRebuilt)
{
    NoteRecorder notes;
    processor().getKeyboardState().addListener (&notes);
    editor->openForCurrentTable();
    auto& window = *fixture.window;
    const auto preview = editor->previewButton.getBounds().getCentre().toFloat();

    // One click starts the note and the next one ends it. The recorder then holds exactly one
    // message of each kind, which rules out a repeated note-on that the keyboard state alone would
    // hide.
    window.click (preview);
    EXPECT_TRUE (editor->isPreviewOn());
    EXPECT_TRUE (editor->previewButton.getToggleState());
    EXPECT_TRUE (processor().getKeyboardState().isNoteOn (1, 48));
    window.click (preview);
    ASSERT_EQ (notes.ons.size(), 1u);
    ASSERT_EQ (notes.offs.size(), 1u);
    EXPECT_EQ (notes.ons[0].channel, 1);
    EXPECT_EQ (notes.ons[0].note, 48);
    EXPECT_FLOAT_EQ (notes.ons[0].velocity, 0.8f);
    EXPECT_EQ (notes.offs[0].note, 48);
    EXPECT_FALSE (editor->previewButton.getToggleState());

    struct Ending
    {
        const char* name;
        std::function<void()> end;
    };
    // The actions refer to the window and the fixture, not to a particular overlay, so they still
    // work after the overlay has been replaced.
    const std::vector<Ending> endings{
        { "Escape", [&] { window.key (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "press outside",
          [&]
          {
              window.mouseDown (P (20, 880));
              window.mouseUp (P (20, 880));
          } },
        { "rebuild", [&] { fixture.editor->rebuildInterface(); } },
    };
    for (const auto& ending : endings)
    {
        SCOPED_TRACE (ending.name);
        // Fetched again in each round because a rebuild replaces the overlay and would leave an
        // older pointer dangling.
        editor = fixture.editor->getWavetableEditor();
        editor->openForCurrentTable();
        editor->setPreview (true);
        // Counting from here makes the check exact: an ending sends one note-off, not none and not
        // two. No message loop runs in between, so it has to be sent before the ending returns.
        const auto offs = notes.offs.size();
        ending.end();
        EXPECT_EQ (notes.offs.size(), offs + 1);
        EXPECT_FALSE (processor().getKeyboardState().isNoteOn (1, 48));
    }
    // The recorder is a local of this test while the processor lives on until TearDown, so it must
    // be taken off the list before it goes out of scope.
    processor().getKeyboardState().removeListener (&notes);
}

TEST_F (WavetableOverlay, EverySkinPaintsThePanesInItsColours)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        SCOPED_TRACE (skin);
        applySkin (skin);
        // The tick lets the editor notice the new skin and rebuild its interface. The overlay
        // therefore has to be fetched afterwards, and the one from the previous round must not be
        // used again.
        fixture.tick();
        editor = fixture.editor->getWavetableEditor();
        editor->openForCurrentTable();
        editor->newTable();

        const auto& p = currentPalette;
        const auto image = ui_test::snapshotOver (*editor, juce::Colours::black);
        // The expected colours are stacked in the order of painting: the background at 178 / 255,
        // about 70 percent, over the black of the snapshot, then the panel over that, then the
        // well over the panel. An error in a lower layer therefore shows in the upper ones too.
        const auto dim = over (p.background.withAlpha ((juce::uint8)178), juce::Colours::black);
        const auto panel = over (p.panel, dim);
        const auto well = over (p.well, panel);
        EXPECT_TRUE (ui_test::near (image.getPixelAt (20, 20), dim, 1));
        EXPECT_TRUE (ui_test::near (image.getPixelAt (700, 60), panel, 1));
        EXPECT_TRUE (ui_test::near (image.getPixelAt (300, 200), well, 1));
        // x = 340 is sample 193, where the saw is about -0.81 and its stroke lies near y = 551. y
        // = 480 is between the centre line at 389 and that stroke, so it shows the faint accent
        // fill.
        EXPECT_TRUE (ui_test::near (image.getPixelAt (340, 480), over (p.accent.withAlpha ((juce::uint8)31), well), 1));
        // x = 649 is the middle of the pane, where the vertical grid line runs. The saw passes
        // through 0 there, at y = 389, so its stroke is far from y = 200.
        EXPECT_TRUE (
            ui_test::near (image.getPixelAt (649, 200), over (p.textFaint.withAlpha ((juce::uint8)76), well), 2))
            << image.getPixelAt (649, 200).toDisplayString (true) << " "
            << over (p.textFaint.withAlpha ((juce::uint8)76), well).toDisplayString (true) << " "
            << p.textFaint.toDisplayString (true) << " " << well.toDisplayString (true);

        // The saw's stroke in column 300: sample 86 is -0.916, so y = 389 + 0.916 * 434 * 0.46.
        int strokeY = -1;
        for (int y = 172; y < 606; ++y)
            if (ui_test::near (image.getPixelAt (300, y), p.accent, 3))
                strokeY = strokeY < 0 ? y : strokeY;
        EXPECT_NEAR (strokeY, 572, 2);

        const auto status = editor->statusArea();
        EXPECT_EQ (ui_test::countNear (image.getClippedImage (status), p.warning, 2), 0) << "a plain message";
        // The new table has a single frame, and trying to remove it brings up a warning. Its text
        // has blended edges, hence the wide colour tolerance of 30 and the low count.
        editor->removeFrame();
        const auto warned = ui_test::snapshotOver (*editor, juce::Colours::black);
        EXPECT_GT (ui_test::countNear (warned.getClippedImage (status), p.warning, 30), 5);
        ui_test::saveToGallery (warned, "content/" + ui_test::skinFolder (skin) + "/wavetable-editor.png");
    }
    // The skin is shared by the whole process, so the first one is put back for the tests that
    // follow.
    applySkin (0);
}

TEST_F (WavetableOverlay, APencilStrokeThroughTheXServerDrawsAndCommitsOnce)
{
    const juce::File xdotool ("/usr/bin/xdotool");
    if (!xdotool.existsAsFile())
        GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";

    editor->openForCurrentTable();
    editor->newTable();
    const auto saw = editor->getFrames()[0];
    const auto pushed = editor->undoCount();
    // xdotool works in screen coordinates, so the window's position is added to the design
    // coordinates.
    const auto origin = fixture.window->peer().getBounds().getPosition();
    const auto at = [origin] (int x, int y) {
        return juce::StringArray{ "mousemove", "--sync", juce::String (origin.x + x), juce::String (origin.y + y) };
    };

    // The message loop keeps running while the child works, because the window handles its pointer
    // events on this same thread. A blocking wait would hold them back until the end. A failed
    // assertion in here leaves just the lambda, not the test.
    const auto run = [] (const juce::StringArray& command)
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (command));
        ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return !child.isRunning(); }, 20000));
    };

    // First the pointer alone, until the window has seen it arrive: the press must not race the mapping.
    juce::StringArray hover{ xdotool.getFullPathName() };
    hover.addArray (at (300, 250));
    // The move is repeated until the overlay reports the pointer, since a single move sent before
    // the window is ready could be lost.
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&]
        {
            run (hover);
            return editor->isMouseOver (false);
        },
        10000));

    // The press, the moves and the release go into one xdotool call and follow the same path as
    // the pencil stroke sent through the peer, from 300 to 700 in steps of 40.
    juce::StringArray command{ xdotool.getFullPathName() };
    command.addArray ({ "mousedown", "1" });
    for (int x = 340; x <= 700; x += 40)
        command.addArray (at (x, 250));
    command.addArray ({ "mouseup", "1" });

    run (command);
    // The end of xdotool does not mean that the window has handled its events. The stroke is
    // complete once one more undo step exists and no drag is in progress.
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&] { return editor->undoCount() == pushed + 1 && editor->getDragMode() == WavetableEditor::DragMode::none; },
        5000));
    ui_test::runMessageLoop (50);

    // The range and the value are those of the stroke through the peer, so both routes must
    // produce identical samples.
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (editor->getFrames()[0][(size_t)i], i >= 86 && i <= 1161 ? 139.0f / (434.0f * 0.46f) : saw[(size_t)i])
            << i;
    EXPECT_FLOAT_EQ (tableChoice(), 8.0f);
}
