// The wavetable editor's face: its controls, opening and closing, the preview note, the mixer hint,
// the geometry every layout, paint and hit test shares, and the painting of the panes.

#include "ui/content/WavetableEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;

    // The English text doubles as the translation key; timerCallback compares its translation with
    // the status shown.
    constexpr const char* levelHint = "The Wavetable level in the Mixer is at 0 %: turn it up to hear the table.";
    // A full-scale sample lies 0.46 of the pane height from the centre, which leaves 4 % free at
    // the top and bottom. valueForY and the grid in paintWave use the same number as a literal:
    // change all of them together, or the curve no longer sits under the pointer.
    constexpr float pathScale = 0.46f;
    // Limits how many curves the overview draws, however long the table is.
    constexpr int overviewFrames = 40;

    // Takes up to `size` from the top of what is left of a column, as far as it goes.
    juce::Rectangle<int> takeTop (juce::Rectangle<int>& rest, int size)
    {
        // A short column gives what it has: asked for 34 with 20 left, it returns 20, and later
        // calls get empty strips instead of negative heights.
        return rest.removeFromTop (juce::jlimit (0, rest.getHeight(), size));
    }
} // namespace

//==============================================================================
WavetableEditor::WavetableEditor (SolvantrixAudioProcessor& p)
    : closeButton (IconButton::close, "Close", true), processor (p)
{
    setUpButton (newButton, "New", "Start a new table from one saw frame.", [this] { newTable(); });
    setUpButton (importButton, "Import...",
                 "Load a WAV wavetable: 2048 samples per frame, up to 256 frames, or one single cycle.",
                 [this] { importFile(); });
    setUpButton (exportButton, "Export...", "Save this table as a WAV file, 2048 samples per frame.",
                 [this] { exportFile(); });
    setUpButton (saveButton, "Save", "Save this table in the SOLVANTRIX wavetable folder.", [this] { saveTable(); });
    setUpButton (previewButton, "Preview", "Hold a C3 to hear the table while you edit.",
                 [this] { setPreview (!previewOn); });
    // Add and Duplicate both run addFrame, so a change there alters both buttons.
    setUpButton (addButton, "Add", "Add a new frame after this one: a copy of it.", [this] { addFrame(); });
    setUpButton (duplicateButton, "Duplicate", "Duplicate this frame.", [this] { addFrame(); });
    setUpButton (removeButton, "Remove", "Remove this frame.", [this] { removeFrame(); });
    setUpButton (interpolateButton, "Interpolate", "Insert 7 frames that blend from this frame into the next.",
                 [this] { interpolateFrames(); });
    setUpButton (pencilButton, "Pencil", "Draw freely: drag across the wave.",
                 [this]
                 {
                     tool = Tool::pencil;
                     // The caption over the wave pane depends on the tool, so switching has to
                     // repaint.
                     repaint();
                 });
    setUpButton (lineButton, "Line", "Draw a straight line: press where it starts, release where it ends.",
                 [this]
                 {
                     tool = Tool::line;
                     repaint();
                 });
    setUpButton (sineButton, "Sine", "Replace this frame with a sine.", [this] { applyShape (Shape::sine); });
    setUpButton (triangleButton, "Triangle", "Replace this frame with a triangle.",
                 [this] { applyShape (Shape::triangle); });
    setUpButton (sawButton, "Saw", "Replace this frame with a saw.", [this] { applyShape (Shape::saw); });
    setUpButton (squareButton, "Square", "Replace this frame with a square.", [this] { applyShape (Shape::square); });
    setUpButton (noiseButton, "Noise", "Replace this frame with noise: a bright, buzzing frame.",
                 [this] { applyShape (Shape::noise); });
    setUpButton (smoothButton, "Smooth", "Round off the frame: softer, fewer high harmonics.",
                 [this] { smoothFrame(); });
    setUpButton (normalizeButton, "Normalize", "Centre the frame and raise its peak to full level.",
                 [this] { normalizeFrame(); });
    setUpButton (reverseButton, "Reverse", "Play the frame backwards.", [this] { reverseFrame(); });
    setUpButton (invertButton, "Invert", "Turn the frame upside down.", [this] { invertFrame(); });
    setUpButton (undoButton, "Undo", "Undo the last change in the editor (Ctrl+Z).", [this] { undo(); });
    setUpButton (redoButton, "Redo", "Redo what was undone (Ctrl+Y).", [this] { redo(); });

    // setPreview sets the lit state itself, also when closing ends the note, so a click must not
    // toggle it as well.
    previewButton.setClickingTogglesState (false);
    for (auto* toolButton : { &pencilButton, &lineButton })
    {
        toolButton->setClickingTogglesState (true);
        // The shared group id makes the two tools exclude each other: lighting one puts the other
        // out.
        toolButton->setRadioGroupId (toolRadioGroup, juce::dontSendNotification);
    }
    // Without a notification this only lights the button; the click handler that sets the tool
    // does not run.
    pencilButton.setToggleState (true, juce::dontSendNotification);
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);

    frameSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    frameSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A range needs an end above its start, so with one frame the end sits a hair over 1, while
    // the step of 1 keeps the value at 1.
    frameSlider.setRange (1.0, 1.0001, 1.0);
    // The slider counts frames from 1 and the vector from 0, so slider value 5 selects index 4.
    frameSlider.onValueChange = [this] { selectFrame ((int)frameSlider.getValue() - 1); };
    addAndMakeVisible (frameSlider);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    // exportToFile calls this when adding the extension leads to another existing file. The box is
    // asynchronous: exportToFile has returned long before the answer comes, so the callback it
    // passes checks for itself that the editor still exists.
    askToReplace = [this] (const juce::File& file, std::function<void (bool)> answer)
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle (tr ("Export the wavetable"))
                                 .withMessage (trFormat ("A file named {file} already exists. Replace it?",
                                                         { { "file", file.getFileName() } }))
                                 .withButton (tr ("Replace"))
                                 .withButton (tr ("Cancel"))
                                 .withAssociatedComponent (this);

        // Replace is the first button and answers 1. Every other result is passed on as false, and
        // nothing is written.
        juce::AlertWindow::showAsync (options, [answer] (int result) { answer (result == 1); });
    };

    // keyPressed receives keys only if the component can take the focus, which openForCurrentTable
    // asks for.
    setWantsKeyboardFocus (true);
    setVisible (false);
}

// Ending the note goes through the processor, so the processor must outlive the editor.
WavetableEditor::~WavetableEditor()
{
    // A rebuild of the interface must never leave the preview note hanging.
    stopTimer();
    setPreview (false);
}

void WavetableEditor::setUpButton (juce::TextButton& button, const char* text, const char* tooltip,
                                   std::function<void()> onClick)
{
    // Text and tooltip come in as English keys and are translated here, once, when the button is
    // set up.
    button.setButtonText (tr (text));
    button.setTooltip (tr (tooltip));
    button.onClick = std::move (onClick);
    addAndMakeVisible (button);
}

//==============================================================================
void WavetableEditor::openForCurrentTable()
{
    // The frames are read afresh on each opening, and both histories are emptied with them, so
    // Undo cannot bring back frames from an earlier session.
    loadFromProcessor();
    undoStack.clear();
    redoStack.clear();
    updateUndoButtons();

    setVisible (true);
    toFront (true);
    // Called by hand because JUCE calls it only when the bounds change, while the newly loaded
    // frames may need another list scroll even at the same size.
    resized();
    // Focus can only be taken once the component is showing, so this has to follow setVisible.
    grabKeyboardFocus();
    // The timer drives the mixer hint and runs only while the editor is open; close() stops it.
    startTimer (hintIntervalMs);
}

// Used by the Close button, Escape and a press outside the panel. The note ends first, since a
// hidden editor would leave no button to stop it.
void WavetableEditor::close()
{
    setPreview (false);
    stopTimer();
    setVisible (false);
}

void WavetableEditor::setPreview (bool on)
{
    // Ignoring a repeated state keeps each note-on paired with one note-off, and lets close() and
    // the destructor call this whether or not a note sounds.
    if (on == previewOn)
        return;

    previewOn = on;
    auto& keyboard = processor.getKeyboardState();
    if (on)
        keyboard.noteOn (previewChannel, previewNote, previewVelocity);
    else
        keyboard.noteOff (previewChannel, previewNote, 0.0f);

    previewButton.setToggleState (on, juce::dontSendNotification);
}

void WavetableEditor::timerCallback()
{
    // The parameter is looked up by its id on each tick; if there is none, no hint is given.
    auto* level = processor.getParameterTree().getParameter ("syn.mix.wt");
    if (level == nullptr)
        return;

    // getValue() is normalised to 0..1, so it is converted to the parameter's own range and
    // snapped to its steps. A tiny remainder then counts as zero: with a step of 1, a value of 0.3
    // would snap to 0.
    const auto value = level->getNormalisableRange().snapToLegalValue (
        level->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, level->getValue())));
    const auto hint = tr (levelHint);

    // The hint never covers a warning, and is not set again while it is already showing.
    if (value <= 0.0f && !statusIsWarning && statusText != hint)
        setStatus (hint, false);
}

//==============================================================================
juce::Rectangle<int> WavetableEditor::panelArea() const
{
    // The panel is centred, with at least 20 pixels around it and at most 1240 by 800. An editor
    // of 1000 by 700 gives 960 by 660 at (20, 20); one of 1600 by 1000 gives 1240 by 800 at (180,
    // 100). Below 40 pixels the size turns negative, which is why the areas built on it clamp to
    // 0.
    const auto pw = juce::jmin (getWidth() - 40, 1240), ph = juce::jmin (getHeight() - 40, 800);
    return { (getWidth() - pw) / 2, (getHeight() - ph) / 2, pw, ph };
}

juce::Rectangle<int> WavetableEditor::contentArea() const
{
    const auto panel = panelArea();
    // 122 pixels hold the title row (54), the tool row (44) and room for the captions above the
    // panes (24); 34 at the bottom are for the status line. A panel of 1240 by 800 leaves 1192 by
    // 644.
    const auto bh = juce::jmax (juce::jmax (juce::jmax (panel.getHeight(), 0) - 122, 0) - 34, 0);
    return { panel.getX() + 24, panel.getY() + 122, juce::jmax (panel.getWidth() - 48, 0), bh };
}

juce::Rectangle<int> WavetableEditor::frameListArea() const
{
    const auto content = contentArea();
    return content.withWidth (juce::jmin (content.getWidth(), 128));
}

juce::Rectangle<int> WavetableEditor::waveArea() const
{
    const auto content = contentArea();
    // 168 is the margin of 24, the list of 128 and a gap of 16. The width gives up 144 for list
    // and gap and 286 for the overview with its gap, the height 210 for the harmonics. Content of
    // 1192 by 644 leaves a wave of 762 by 434.
    return { panelArea().getX() + 168, content.getY(), juce::jmax (juce::jmax (content.getWidth() - 144, 0) - 286, 0),
             juce::jmax (content.getHeight() - 210, 0) };
}

juce::Rectangle<int> WavetableEditor::harmonicsArea() const
{
    const auto wave = waveArea();
    // The gap of 30 holds the pane's caption. With a wave 434 high, 434 + 30 + 180 = 644 ends
    // exactly at the bottom of the content.
    return { wave.getX(), wave.getBottom() + 30, wave.getWidth(), 180 };
}

juce::Rectangle<int> WavetableEditor::overviewArea() const
{
    const auto content = contentArea();
    const auto ow = juce::jmin (content.getWidth(), 270);
    const auto bh = content.getHeight();
    // The overview takes 52 % of the height in whole pixels, 334 of 644, and leaves the rest of
    // its column to the slider and the frame buttons.
    return { content.getRight() - ow, content.getY(), ow, juce::jmin (bh, bh * 52 / 100) };
}

juce::Rectangle<int> WavetableEditor::statusArea() const
{
    const auto panel = panelArea(), content = contentArea();
    const auto h = juce::jmin (juce::jmax (panel.getHeight(), 0), 30);
    return { content.getX(), panel.getBottom() - h, content.getWidth(), h };
}

float WavetableEditor::valueForY (int y) const
{
    // The inverse of the vertical mapping in framePath. In a pane 400 high, full level is 184
    // pixels from the centre, so a pointer 92 above it gives 0.5. The clamp lets a drag run past
    // the pane and stay at full level.
    const auto wave = waveArea();
    const auto centre = panelArea().getY() + 122 + wave.getHeight() / 2;
    return juce::jlimit (-1.0f, 1.0f, (float)(centre - y) / ((float)wave.getHeight() * 0.46f));
}

int WavetableEditor::sampleIndexForX (int x) const
{
    const auto wave = waveArea();
    if (wave.getWidth() <= 0)
        return 0;
    // The left edge is the one waveArea() uses, so halfway across the pane gives frameSize / 2.
    // Positions beyond either side are held at the first or last sample.
    const auto index = (int)((double)(x - (panelArea().getX() + 168)) / (double)wave.getWidth() * frameSize);
    return juce::jlimit (0, frameSize - 1, index);
}

void WavetableEditor::updateFrameScroll()
{
    // Only rows that fit completely count, and at least one, so the scroll sums below also hold in
    // a tiny pane.
    const auto visible = juce::jmax (1, contentArea().getHeight() / rowHeight);
    // Scrolls no further than needed to show the current frame: with 10 visible rows, a scroll of
    // 0 and current frame 12, the list moves to 3 and shows 3 to 12.
    if (currentFrame < listScroll)
        listScroll = currentFrame;
    else if (currentFrame >= listScroll + visible)
        listScroll = currentFrame - visible + 1;
    // Pulls the list back when frames have gone, so no blank rows stay below the last one; if all
    // fit, the scroll is 0.
    listScroll = juce::jlimit (0, juce::jmax (0, (int)frames.size() - visible), listScroll);
}

std::vector<int> WavetableEditor::overviewFrameIndices() const
{
    std::vector<int> indices;
    const auto count = (int)frames.size();
    const auto shown = juce::jmin (count, overviewFrames);
    // Runs from the last frame to the first, the order in which the overview paints. With 256
    // frames and 40 curves, k = 39 gives 255, k = 1 gives 7 and k = 0 gives 0, so both ends are
    // kept. No frames give an empty list. paintTableOverview repeats this sum, so the two must
    // stay in step.
    for (int k = shown - 1; k >= 0; --k)
    {
        const auto f = shown > 1 ? (float)k / (float)(shown - 1) : 0.0f;
        indices.push_back (juce::roundToInt ((float)(count - 1) * f));
    }
    return indices;
}

//==============================================================================
void WavetableEditor::resized()
{
    const auto panel = panelArea();
    const auto content = contentArea();
    const auto hh = juce::jmin (panel.getHeight(), 54);

    // Header row: Close at the right end, then the file buttons right to left.
    {
        const auto rowY = panel.getY();
        auto right = content.getRight();
        // Each slot is limited to the width still left, so in a narrow panel the controls shrink
        // to nothing instead of running past the left edge.
        const auto closeSlot = juce::jmin (34, juce::jmax (0, right - content.getX()));
        closeButton.setBounds (juce::Rectangle<int> (right - closeSlot, rowY, closeSlot, hh)
                                   .withSizeKeepingCentre (juce::jmin (30, closeSlot), juce::jmin (30, hh)));
        right -= closeSlot + 12;

        // Placed from the right, so the list reads backwards: New ends up leftmost. A slot of 96
        // holds a button of 90.
        for (auto* button : { &previewButton, &saveButton, &exportButton, &importButton, &newButton })
        {
            const auto slot = juce::jlimit (0, 96, right - content.getX());
            button->setBounds (juce::Rectangle<int> (right - slot, rowY, slot, hh)
                                   .withSizeKeepingCentre (juce::jmin (90, slot), juce::jmin (30, hh)));
            right -= slot + 6;
        }
    }

    // Tool row: three groups from the left, Undo and Redo from the right.
    {
        // Of the 44 pixels, the top 14 stay free for the group captions, which leaves buttons 30
        // high.
        const auto rowHeightLeft = juce::jmin (juce::jmax (panel.getHeight() - hh, 0), 44);
        const auto y = panel.getY() + hh + 14;
        const auto h = juce::jmax (rowHeightLeft - 14, 0);
        const auto rowRight = content.getRight();
        auto x = content.getX();

        const auto place = [&] (juce::TextButton& button, int width)
        {
            button.setBounds (x, y, juce::jlimit (0, width, rowRight - x), h);
            // x moves on by the full width even when a button was cut, so the ones after it fall
            // beyond the right edge and get width 0.
            x += width + 4;
        };

        place (pencilButton, 70);
        place (lineButton, 70);
        // Widens the usual gap of 4 to 22, to set the groups apart.
        x += 18;
        for (auto* button : { &sineButton, &triangleButton, &sawButton, &squareButton, &noiseButton })
            place (*button, 70);
        x += 18;
        for (auto* button : { &smoothButton, &normalizeButton, &reverseButton, &invertButton })
            place (*button, 84);

        const auto redoWidth = juce::jlimit (0, 70, rowRight - content.getX());
        redoButton.setBounds (rowRight - redoWidth, y, redoWidth, h);
        // Undo is measured from Redo's left edge. In a content width of 1192 it starts at 1048,
        // while the groups on the left end at 902.
        const auto undoRight = rowRight - redoWidth - 4;
        const auto undoWidth = juce::jlimit (0, 70, undoRight - content.getX());
        undoButton.setBounds (undoRight - undoWidth, y, undoWidth, h);
    }

    // The column under the overview: the frame slider, then Add and Duplicate, Remove and Interpolate.
    {
        const auto overview = overviewArea();
        auto column = juce::Rectangle<int> (overview.getX(), overview.getBottom(), overview.getWidth(),
                                            juce::jmax (0, content.getBottom() - overview.getBottom()));
        // Leaves room for the frame count, which paint() draws 20 pixels above the slider.
        takeTop (column, 34);
        frameSlider.setBounds (takeTop (column, 28));
        takeTop (column, 10);
        // Two rows of 30 with a gap of 6 between them.
        auto block = takeTop (column, 66);

        // Each half gives up 3 pixels to the gap: a block 270 wide has buttons of 132 at 0 and at
        // 138.
        const auto half = block.getWidth() / 2;
        const auto leftWidth = juce::jmax (half - 3, 0), rightWidth = juce::jmax (block.getWidth() - half - 3, 0);
        const auto placeRow = [&] (juce::Rectangle<int> row, juce::TextButton& left, juce::TextButton& right)
        {
            left.setBounds (row.getX(), row.getY(), leftWidth, row.getHeight());
            right.setBounds (row.getX() + half + 3, row.getY(), rightWidth, row.getHeight());
        };

        placeRow (takeTop (block, 30), addButton, duplicateButton);
        takeTop (block, 6);
        placeRow (block, removeButton, interpolateButton);
    }

    // The height decides how many rows fit, so the scroll is worked out again after each layout.
    updateFrameScroll();
}

//==============================================================================
juce::Path WavetableEditor::framePath (const std::vector<float>& frame, juce::Rectangle<float> r, float scale)
{
    juce::Path path;
    if (frame.empty())
        return path;

    // One point per whole pixel of width, and at least two steps so that a very narrow box still
    // gives a line.
    const auto n = juce::jmax (2, (int)r.getWidth());
    const auto last = (int)frame.size() - 1;
    for (int i = 0; i <= n; ++i)
    {
        // Picks the sample at the same fraction of the frame, without averaging those in between.
        // The last point, i == n, would land on frameSize, one past the end, so it is held at the
        // last sample; a frame shorter than frameSize is held at its own end.
        const auto k = juce::jlimit (0, juce::jmin (frameSize - 1, last), (int)((double)i / (double)n * frameSize));
        // Screen y grows downwards, so the sample is subtracted from the middle for positive
        // values to point up.
        const juce::Point<float> point (r.getX() + (float)i,
                                        r.getY() + r.getHeight() * 0.5f - r.getHeight() * frame[(size_t)k] * scale);
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    return path;
}

void WavetableEditor::paintSectionLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (currentPalette.textDim);
    g.setFont (uiFontTracked (11.0f, 0.14f));
    // The caption lies in the 20 pixels above the area, so every pane that uses it needs that much
    // free space on top.
    g.drawText (text, area.getX(), area.getY() - 20, area.getWidth(), 18, juce::Justification::centredLeft, false);
}

void WavetableEditor::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    // Dims what lies behind the editor to about 70 % (178 of 255), out to the edges and not just
    // under the panel.
    g.fillAll (palette.background.withAlpha ((juce::uint8)178));

    const auto panel = panelArea();
    const auto content = contentArea();
    const auto panelF = panel.toFloat();
    g.setColour (palette.panel);
    g.fillRoundedRectangle (panelF, 16.0f);
    g.setColour (palette.boxOutline);
    // The half-pixel inset centres the 1 pixel outline on whole pixels, so it stays sharp.
    g.drawRoundedRectangle (panelF.getX() + 0.5f, panelF.getY() + 0.5f, juce::jmax (0.0f, panelF.getWidth() - 1.0f),
                            juce::jmax (0.0f, panelF.getHeight() - 1.0f), 16.0f, 1.0f);

    // Title row.
    const auto hh = juce::jmin (panel.getHeight(), 54);
    g.setColour (palette.accent2Bright);
    g.fillEllipse ((float)content.getX(), (float)(panel.getY() + hh / 2 - 4), 8.0f, 8.0f);
    const auto title = tr ("Wavetable Editor");
    const auto titleFont = uiFont (18.0f, true);
    g.setColour (palette.text);
    g.setFont (titleFont);
    g.drawText (title, content.getX() + 16, panel.getY(), juce::jmax (0, content.getRight() - content.getX() - 16), hh,
                juce::Justification::centredLeft, false);
    // The name follows the title as it is really drawn, since a translation can be of any length:
    // 16 to the title's start, its width, then a gap of 20.
    const auto nameX = content.getX() + 36 + (int)textWidth (titleFont, title);
    g.setColour (palette.textDim);
    g.setFont (uiFont (14.0f));
    g.drawText (tableName, nameX, panel.getY(), juce::jmax (0, content.getRight() - nameX), hh,
                juce::Justification::centredLeft, false);

    // Group captions over the tool row.
    g.setColour (palette.textFaint);
    g.setFont (uiFontTracked (10.0f, 0.12f));
    // Each caption hangs over the first button of its group and takes its position from the bounds
    // set in resized(), so it moves along with the layout.
    for (const auto& [button, caption] : { std::pair<juce::TextButton*, const char*>{ &pencilButton, "TOOL" },
                                           { &sineButton, "SHAPE" },
                                           { &smoothButton, "PROCESS" } })
        g.drawText (tr (caption), button->getX(), button->getY() - 16, button->getWidth(), 14,
                    juce::Justification::centredLeft, false);

    paintFrameList (g);
    paintWave (g);
    paintTableOverview (g);

    const auto slider = frameSlider.getBounds();
    g.setColour (palette.textDim);
    g.setFont (uiFont (13.0f));
    g.drawText (trFormat ("Frame {n} of {count}",
                          { { "n", juce::String (currentFrame + 1) }, { "count", juce::String (frames.size()) } }),
                slider.getX(), slider.getY() - 20, slider.getWidth(), 18, juce::Justification::centredLeft, false);

    paintHarmonics (g);

    g.setColour (statusIsWarning ? palette.warning : palette.textDim);
    g.setFont (uiFont (13.0f));
    // The final true shortens a message that is too long with dots, where the other texts here are
    // simply cut.
    g.drawText (statusText, statusArea(), juce::Justification::centredLeft, true);
}

void WavetableEditor::paintHarmonics (juce::Graphics& g)
{
    const auto area = harmonicsArea();
    paintSectionLabel (g, tr ("HARMONICS 1-64: DRAG TO REBUILD THE FRAME"), area);
    g.setColour (currentPalette.well);
    g.fillRoundedRectangle (area.toFloat(), 8.0f);

    const auto slotWidth = (float)area.getWidth() / (float)numHarmonics;
    const auto bottom = (float)area.getBottom();
    g.setFont (uiFont (9.0f));

    for (int i = 0; i < numHarmonics; ++i)
    {
        // A harmonic with no stored value is drawn as zero instead of reading past the end of the
        // vector.
        const auto amplitude = i < (int)harmonics.size() ? harmonics[(size_t)i] : 0.0f;
        // The pane is 180 high with 4 free at either end, so an amplitude of 1 fills 172 and 0.5
        // fills 86.
        const auto height = amplitude * 172.0f;
        const auto top = bottom - 4.0f - height;
        const auto slotX = (float)area.getX() + (float)i * slotWidth;

        g.setGradientFill (juce::ColourGradient (currentPalette.accent2.withAlpha (1.0f), 0.0f, top,
                                                 currentPalette.accent2Bright.withAlpha ((juce::uint8)128), 0.0f,
                                                 bottom, false));
        // A pixel on each side separates the bars; in a narrow pane a bar still keeps a width of
        // 1.
        g.fillRect (slotX + 1.0f, top, juce::jmax (slotWidth - 2.0f, 1.0f), height);

        // Numbers every eighth bar, counting from 1: 1, 9, 17 and so on, just below the pane.
        if (i % 8 == 0)
        {
            g.setColour (currentPalette.textFaint);
            g.drawText (juce::String (i + 1), juce::Rectangle<float> (slotX, bottom + 2.0f, 30.0f, 11.0f),
                        juce::Justification::centredLeft, false);
        }
    }
}

void WavetableEditor::paintWave (juce::Graphics& g)
{
    const auto wave = waveArea();
    paintSectionLabel (
        g, tool == Tool::line ? tr ("DRAW THE WAVE: PRESS AND RELEASE FOR A LINE") : tr ("DRAW THE WAVE"), wave);
    g.setColour (currentPalette.well);
    g.fillRoundedRectangle (wave.toFloat(), 8.0f);

    const auto faint = currentPalette.textFaint;
    // Seven lines cut the frame into eighths; the fourth, its middle, is drawn stronger.
    for (int i = 1; i <= 7; ++i)
    {
        const auto x = juce::roundToInt ((float)wave.getX() + (float)i * (float)wave.getWidth() * 0.125f);
        const auto span = wave.getHeight() - 8;
        if (span > 0)
        {
            g.setColour (faint.withAlpha ((juce::uint8) (i == 4 ? 76 : 36)));
            g.fillRect (x, wave.getY() + 4, 1, span);
        }
    }

    const auto centre = (float)wave.getY() + (float)wave.getHeight() * 0.5f;
    g.setFont (uiFont (9.5f));
    for (const auto value : { 1.0f, 0.5f, 0.0f, -0.5f, -1.0f })
    {
        const auto y = centre - value * (float)wave.getHeight() * 0.46f;
        g.setColour (faint.withAlpha ((juce::uint8) (value == 0.0f ? 115 : 41)));
        const auto span = wave.getWidth() - 8;
        if (span > 0)
            g.fillRect (wave.getX() + 4, juce::roundToInt (y), span, 1);
        g.drawText (value == 0.0f ? juce::String ("0") : juce::String (value, 1),
                    juce::Rectangle<float> ((float)wave.getX() + 6.0f, y - 12.0f, 30.0f, 11.0f),
                    juce::Justification::centredLeft, false);
    }

    if (!frames.empty())
    {
        const auto box = wave.toFloat();
        g.setColour (faint.withAlpha ((juce::uint8)89));
        // The neighbours are painted first, faint and thin, so the current frame lies on top. The
        // first and last frames have only one.
        for (const auto neighbour : { currentFrame - 1, currentFrame + 1 })
            if (neighbour >= 0 && neighbour < (int)frames.size())
                g.strokePath (framePath (frames[(size_t)neighbour], box, pathScale), juce::PathStrokeType (1.0f));

        const auto path = framePath (frames[(size_t)currentFrame], box, pathScale);
        auto filled = path;
        // Closes the curve along the zero line, so the tint fills the space between the wave and
        // zero, not down to the bottom.
        filled.lineTo (box.getRight(), centre);
        filled.lineTo (box.getX(), centre);
        filled.closeSubPath();
        g.setColour (currentPalette.accent.withAlpha ((juce::uint8)31));
        g.fillPath (filled);
        g.setColour (currentPalette.accent);
        g.strokePath (path, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (dragMode == DragMode::line)
    {
        // The preview stops at the pane's edge, just as the segment drawn on release is clamped to
        // valid samples and levels. lineStart needs no clamp, as the press was inside the pane.
        const juce::Point<int> end (juce::jlimit (wave.getX(), wave.getRight(), lastMouse.x),
                                    juce::jlimit (wave.getY(), wave.getBottom(), lastMouse.y));
        g.setColour (currentPalette.warning);
        g.drawLine (juce::Line<int> (lineStart, end).toFloat(), 2.0f);
    }
}

void WavetableEditor::paintFrameList (juce::Graphics& g)
{
    const auto list = frameListArea();
    const auto bh = contentArea().getHeight();
    paintSectionLabel (g, tr ("FRAMES"), list);
    g.setColour (currentPalette.well);
    g.fillRoundedRectangle (list.toFloat(), 8.0f);

    const auto count = (int)frames.size();
    {
        juce::Graphics::ScopedSaveState clipped (g);
        // The last row may be only partly visible, so drawing is cut at the list's edge until the
        // saved state is restored.
        g.reduceClipRegion (list);

        // One row more than fits completely, to fill the remainder at the bottom; the loop stops
        // earlier when the frames run out.
        const auto rows = bh / rowHeight + 1;
        for (int r = 0; r < rows; ++r)
        {
            const auto index = listScroll + r;
            if (index >= count)
                break;

            const auto selected = index == currentFrame;
            const auto item = juce::Rectangle<int> (list.getX() + 6, list.getY() + 3 + rowHeight * r,
                                                    juce::jmax (list.getWidth() - 12, 0), 48);
            const auto itemF = item.toFloat();

            g.setColour (selected ? currentPalette.accent2Bright.withAlpha ((juce::uint8)56)
                                  : currentPalette.panel.withAlpha ((juce::uint8)128));
            g.fillRoundedRectangle (itemF, 6.0f);
            if (selected)
            {
                g.setColour (currentPalette.accent2Bright);
                g.drawRoundedRectangle (itemF.getX() + 0.5f, itemF.getY() + 0.5f,
                                        juce::jmax (0.0f, itemF.getWidth() - 1.0f), 47.0f, 6.0f, 1.2f);
            }

            const auto numberWidth = juce::jmin (item.getWidth(), 24);
            g.setColour (selected ? currentPalette.text : currentPalette.textFaint);
            g.setFont (uiFont (10.5f, selected));
            g.drawText (juce::String (index + 1), item.getX(), item.getY(), numberWidth, 48,
                        juce::Justification::centred, false);

            // The thumbnail takes what the number leaves: in a list 128 wide the item is 116, and
            // 116 - 24 - 4 gives 88.
            const auto thumb = juce::Rectangle<float> ((float)(item.getX() + numberWidth + 2), (float)(item.getY() + 6),
                                                       (float)juce::jmax (item.getWidth() - numberWidth - 4, 0), 36.0f);
            g.setColour (selected ? currentPalette.accent2Bright : currentPalette.textDim.withAlpha ((juce::uint8)178));
            g.strokePath (framePath (frames[(size_t)index], thumb, pathScale), juce::PathStrokeType (1.2f));
        }
    }

    const auto total = count * rowHeight;
    // The scroll mark appears only when the rows do not all fit. Its height and offset are in
    // proportion to the table: with bh 600, a total of 1200 and 300 scrolled away, it is 300 high
    // and starts 150 down.
    if (total > bh)
    {
        g.setColour (currentPalette.textFaint.withAlpha ((juce::uint8)128));
        g.fillRoundedRectangle ((float)(list.getRight() - 4),
                                (float)list.getY() + (float)bh * ((float)(listScroll * rowHeight) / (float)total), 3.0f,
                                (float)bh * (float)bh / (float)total, 1.5f);
    }
}

void WavetableEditor::paintTableOverview (juce::Graphics& g)
{
    const auto overview = overviewArea();
    paintSectionLabel (g, tr ("THE WHOLE TABLE"), overview);
    g.setColour (currentPalette.well);
    g.fillRoundedRectangle (overview.toFloat(), 8.0f);

    const auto count = (int)frames.size();
    if (count == 0)
        return;

    const auto x0 = (float)overview.getX() + 14.0f, y0 = (float)overview.getY() + 14.0f;
    const auto iw = (float)juce::jmax (overview.getWidth() - 28, 0),
               ih = (float)juce::jmax (overview.getHeight() - 28, 0);
    // Depth shifts a curve right by a quarter of the inner width and up by 45 % of its height. The
    // box for one curve is smaller by just that much, so depth 0 sits at the lower left, depth 1
    // reaches the upper right, and both stay inside the margin of 14.
    const auto dx = iw * 0.25f, dy = -ih * 0.45f;
    const auto a = y0 + ih * 0.45f;
    const auto boxWidth = juce::jmax (iw - dx, 0.0f), boxHeight = juce::jmax (y0 + ih - a, 0.0f);
    const auto boxAt = [&] (float depth)
    { return juce::Rectangle<float> (x0 + depth * dx, a + depth * dy, boxWidth, boxHeight); };

    const auto shown = juce::jmin (count, overviewFrames);
    // Back to front, so that earlier frames are painted over later ones.
    for (int k = shown - 1; k >= 0; --k)
    {
        const auto f = shown > 1 ? (float)k / (float)(shown - 1) : 0.0f;
        const auto index = juce::roundToInt ((float)(count - 1) * f);
        // Fades with depth, from an alpha of 0.42 for the first frame to 0.12 for the last.
        g.setColour (currentPalette.accent2Bright.withAlpha ((1.0f - f) * 0.3f + 0.12f));
        g.strokePath (framePath (frames[(size_t)index], boxAt (f), pathScale), juce::PathStrokeType (1.0f));
    }

    // The current frame is drawn separately at its exact depth, because the thinned selection may
    // skip it: with 256 frames the curves use 0, 7, 13 and so on, so frame index 3 would be
    // absent.
    const auto e = count > 1 ? (float)currentFrame / (float)(count - 1) : 0.0f;
    g.setColour (currentPalette.accent);
    g.strokePath (framePath (frames[(size_t)currentFrame], boxAt (e), pathScale), juce::PathStrokeType (2.0f));
}
} // namespace solvantrix
