// The wavetable editor's input: pencil, line and harmonic gestures (one undo step and one hand-over each),
// picking frames in the list and the overview, the wheel and the keys.

#include "ui/content/WavetableEditor.h"

namespace solvantrix
{
// Hit tests run in a fixed order, and only presses in the wave or harmonics pane start a gesture
// by setting dragMode. Picking a frame leaves it alone, so mouseUp then has nothing to commit.
void WavetableEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();

    if (!panelArea().contains (position))
    {
        close();
        return;
    }

    if (frames.empty())
        return;

    if (waveArea().contains (position))
    {
        // The undo step is taken before the first change and once per press, so a whole drag is
        // undone in one go.
        pushUndo();
        if (tool == Tool::line)
        {
            // The line tool changes no sample yet: it keeps the start, and mouseUp draws the
            // segment.
            dragMode = DragMode::line;
            lineStart = position;
        }
        else
        {
            dragMode = DragMode::pencil;
            const auto sample = sampleIndexForX (position.x);
            const auto value = valueForY (position.y);
            // A segment from a sample to itself lets a click without a drag still set a point.
            drawSegment (sample, value, sample, value);
        }
    }
    else if (harmonicsArea().contains (position))
    {
        pushUndo();
        dragMode = DragMode::harmonic;
        harmonicDragAt (position);
    }
    else if (frameListArea().contains (position))
    {
        // listScroll is the first frame shown: with listScroll at 3, a press in the second row
        // picks 1 + 3 = 4.
        const auto row = (position.y - frameListArea().getY()) / rowHeight + listScroll;
        if (row < (int)frames.size())
            selectFrame (row);
    }
    else if (overviewArea().contains (position) && frames.size() > 1)
    {
        const auto overview = overviewArea();
        const auto ih = juce::jmax (overview.getHeight() - 28, 0);
        // Runs from 0 at the bottom to 1 at the top, as the overview stacks later frames higher.
        // With a height of 228, ih is 200 and a press 114 below the top gives 0.5, which is frame
        // index 20 of 41 frames.
        const auto t =
            ih > 0 ? juce::jlimit (0.0f, 1.0f, (float)(overview.getY() + 14 + ih - position.y) / (float)ih) : 0.0f;
        selectFrame (juce::roundToInt ((float)((int)frames.size() - 1) * t));
    }

    lastMouse = position;
}

void WavetableEditor::harmonicDragAt (juce::Point<int> position)
{
    const auto area = harmonicsArea();
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    const auto index = (int)((double)(position.x - area.getX()) / (double)area.getWidth() * numHarmonics);
    const auto amplitude = 1.0f - (float)(position.y - area.getY()) / (float)area.getHeight();
    // A drag may leave the pane, so columns outside the range are ignored.
    if (index >= 0 && index < numHarmonics)
        setHarmonic (index, amplitude);
}

void WavetableEditor::mouseDrag (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();

    switch (dragMode)
    {
    case DragMode::pencil:
        // Joining the last position to this one leaves no gaps when the mouse moves fast.
        drawSegment (sampleIndexForX (lastMouse.x), valueForY (lastMouse.y), sampleIndexForX (position.x),
                     valueForY (position.y));
        break;
    case DragMode::line:
        // Only the preview line moves; the margin of 2 covers its thickness at the pane's edge.
        repaint (waveArea().expanded (2));
        break;
    case DragMode::harmonic:
        harmonicDragAt (position);
        break;
    case DragMode::none:
        break;
    }

    lastMouse = position;
}

void WavetableEditor::mouseUp (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();

    if (dragMode == DragMode::line)
        drawSegment (sampleIndexForX (lineStart.x), valueForY (lineStart.y), sampleIndexForX (position.x),
                     valueForY (position.y));

    if (dragMode != DragMode::none)
    {
        dragMode = DragMode::none;
        // The processor gets the result once, at the end of the gesture, not on every move.
        commitToProcessor();
    }
}

void WavetableEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto position = e.getPosition();
    if (!frameListArea().contains (position) && !overviewArea().contains (position))
        return;

    selectFrame (wheel.deltaY < 0.0f ? currentFrame + 1 : currentFrame - 1);
}

bool WavetableEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto shift = mods.isShiftDown(), ctrl = mods.isCommandDown(), alt = mods.isAltDown();
    const auto plain = !shift && !ctrl && !alt;
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::escapeKey && plain)
    {
        close();
        return true;
    }

    if (ctrl)
    {
        // The key code may arrive in either case, so it is raised before comparing.
        const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar)code);
        if (letter == 'Z')
        {
            if (shift)
                redo();
            else
                undo();
            return true;
        }
        if (letter == 'Y')
        {
            redo();
            return true;
        }
    }

    if (plain)
    {
        if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        {
            selectFrame (currentFrame - 1);
            return true;
        }
        if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        {
            selectFrame (currentFrame + 1);
            return true;
        }
    }

    // Returning false passes unused keys on to the parent components.
    return false;
}
} // namespace solvantrix
