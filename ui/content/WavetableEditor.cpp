// The wavetable editor's table: loading the selected table, handing the edit over, every frame operation
// with its arithmetic and limits, and the undo history. The overlay's face is in WavetableEditorView.cpp,
// its input in WavetableEditorInput.cpp and the files in WavetableEditorFiles.cpp.

#include "ui/content/WavetableEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "engine/wavetable/Wavetable.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;

    constexpr int noiseSeed = 502558;
    constexpr int smoothHalfWidth = 16; // 33-sample circular average
    constexpr int smoothPasses = 2;
    constexpr int interpolatedFrames = 7;
    constexpr float silenceLimit = 1.0e-6f;
    constexpr float parameterTolerance = 1.0e-6f;

    juce::RangedAudioParameter* tableParameter (SolvantrixAudioProcessor& processor)
    {
        return processor.getParameterTree().getParameter ("syn.wt.table");
    }

    // One rising cycle from -1: sample 1024 is 0 and the last sample stops one step short of 1,
    // since the next cycle starts at -1 again.
    std::vector<float> sawFrame()
    {
        std::vector<float> frame ((size_t)WavetableEditor::frameSize);
        for (int i = 0; i < WavetableEditor::frameSize; ++i)
            frame[(size_t)i] = 2.0f * (float)i / (float)WavetableEditor::frameSize - 1.0f;
        return frame;
    }
} // namespace

//==============================================================================
void WavetableEditor::loadFromProcessor()
{
    const auto& factory = processor.getWavetableBank().factoryTables().tables;
    const auto numFactory = (int)factory.size();

    // The index just past the factory tables stands for the User slot, and it is also what remains
    // if the parameter is not found.
    auto index = numFactory;
    if (auto* parameter = tableParameter (processor))
    {
        const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getValue());
        const auto& range = parameter->getNormalisableRange();
        index = juce::roundToInt (range.snapToLegalValue (parameter->convertFrom0to1 (normalised)));
    }

    // The User slot may hold no table yet. The clamp below then turns its index into that of the
    // last factory table, so at least one factory table must exist.
    const Wavetable* source = nullptr;
    if (index == numFactory)
        source = processor.currentUserWavetable();
    if (source == nullptr)
        source = factory[(size_t)juce::jlimit (0, numFactory - 1, index)].get();

    // Copies the frames, so edits leave the source table untouched. The earlier selection is kept
    // where the new table is long enough.
    frames = source->frames;
    tableName = source->name;
    currentFrame = juce::jlimit (0, (int)frames.size() - 1, currentFrame);
    selectFrame (currentFrame);

    if (index == numFactory)
        setStatus (tr ("Editing the User table."), false);
    else
        setStatus (
            trFormat ("Editing a copy of {table}. Your changes play as the User table.", { { "table", source->name } }),
            false);
}

// Builds a fresh Wavetable from the working copy and gives its ownership to the processor, then
// moves the table parameter to the User slot. The table goes first, so that the slot already holds
// the edit when the parameter change is announced.
void WavetableEditor::commitToProcessor()
{
    if (frames.empty())
        return;

    processor.setUserWavetable (std::make_unique<Wavetable> (tableName, frames));

    if (auto* parameter = tableParameter (processor))
    {
        const auto numFactory = (float)processor.getWavetableBank().factoryTables().tables.size();
        const auto target = parameter->convertTo0to1 (parameter->getNormalisableRange().snapToLegalValue (numFactory));
        // After the first edit the parameter is already on the User slot; the comparison keeps
        // later edits from notifying the host again.
        if (std::abs (parameter->getValue() - target) > parameterTolerance)
            parameter->setValueNotifyingHost (target);
    }

    refreshHarmonics();
    updateUndoButtons();
    repaint();
}

// Clamps the index into the table and brings slider, harmonics and list scroll in line with it.
// Call it after the number of frames changes, even if the selection stays, because the slider's
// range depends on that number.
void WavetableEditor::selectFrame (int index)
{
    const auto count = (int)frames.size();
    currentFrame = index < 0 ? 0 : juce::jmin (index, count - 1);
    currentFrame = juce::jmax (0, currentFrame); // an empty table keeps 0

    // The slider counts from 1. With a single frame its range would be empty, so the upper end is
    // kept slightly above 1.
    frameSlider.setRange (1.0, juce::jmax ((double)count, 1.0001), 1.0);
    frameSlider.setValue ((double)(currentFrame + 1), juce::dontSendNotification);

    refreshHarmonics();
    updateFrameScroll();
    repaint();
}

void WavetableEditor::setStatus (const juce::String& text, bool warning)
{
    statusText = text;
    statusIsWarning = warning;
    repaint();
}

void WavetableEditor::refreshHarmonics()
{
    if (frames.empty())
        harmonics.assign ((size_t)numHarmonics, 0.0f);
    else
        harmonics = analyseFrameHarmonics (frames[(size_t)currentFrame]);
}

void WavetableEditor::updateUndoButtons()
{
    undoButton.setEnabled (!undoStack.empty());
    redoButton.setEnabled (!redoStack.empty());
}

//==============================================================================
void WavetableEditor::editCurrentFrame (const std::function<void (std::vector<float>&)>& edit)
{
    // The shared path for edits to one frame: snapshot, change in place, hand over. The snapshot
    // must come before the edit, or undo would bring back the changed samples.
    if (frames.empty())
        return;

    pushUndo();
    edit (frames[(size_t)currentFrame]);
    commitToProcessor();
}

void WavetableEditor::applyShape (Shape shape)
{
    editCurrentFrame (
        [shape] (std::vector<float>& frame)
        {
            // Created anew with a fixed seed, so the noise shape gives the same frame each time.
            juce::Random random (noiseSeed);

            for (int i = 0; i < frameSize; ++i)
            {
                const auto t = (float)i / (float)frameSize;
                auto& sample = frame[(size_t)i];

                switch (shape)
                {
                case Shape::sine:
                    sample = std::sin (6.2831855f * t);
                    break;
                case Shape::triangle:
                    // Starts at 0, reaches 1 at t = 0.25, falls through 0 at 0.5 to -1 at 0.75,
                    // and climbs back towards 0, so the cycle joins without a jump.
                    sample = t < 0.25f ? 4.0f * t : (t < 0.75f ? 2.0f - 4.0f * t : 4.0f * t - 4.0f);
                    break;
                case Shape::saw:
                    sample = 2.0f * t - 1.0f;
                    break;
                case Shape::square:
                    sample = t < 0.5f ? 1.0f : -1.0f;
                    break;
                case Shape::noise:
                    sample = 2.0f * random.nextFloat() - 1.0f;
                    break;
                }
            }
        });
}

void WavetableEditor::smoothFrame()
{
    editCurrentFrame (
        [] (std::vector<float>& frame)
        {
            for (int pass = 0; pass < smoothPasses; ++pass)
            {
                // Each pass reads from a copy; averaging in place would mix already smoothed
                // samples into the following ones.
                const auto copy = frame;
                for (int k = 0; k < frameSize; ++k)
                {
                    float sum = 0.0f;
                    // The window wraps around the cycle, so its two ends are smoothed into each
                    // other: for k = 0 it begins at j = -16, which reads sample 2032.
                    for (int j = k - smoothHalfWidth; j <= k + smoothHalfWidth; ++j)
                        sum += copy[(size_t)((j + frameSize) % frameSize)];
                    frame[(size_t)k] = sum / (float)(2 * smoothHalfWidth + 1);
                }
            }
        });
}

void WavetableEditor::normalizeFrame()
{
    editCurrentFrame (
        [] (std::vector<float>& frame)
        {
            double sum = 0.0; // a float sum of 2048 samples would leave a mean the size of its rounding
            for (const auto sample : frame)
                sum += sample;
            const auto mean = (float)(sum * (1.0 / (double)frameSize));

            float peak = 0.0f;
            for (auto& sample : frame)
            {
                sample -= mean;
                peak = juce::jmax (peak, std::abs (sample));
            }

            // A constant frame is about zero once its mean is gone. It is left so, since dividing
            // would blow up rounding residue or divide by zero.
            if (peak > silenceLimit)
                for (auto& sample : frame)
                    sample /= peak;
        });
}

void WavetableEditor::reverseFrame()
{
    editCurrentFrame ([] (std::vector<float>& frame) { std::reverse (frame.begin(), frame.end()); });
}

void WavetableEditor::invertFrame()
{
    editCurrentFrame (
        [] (std::vector<float>& frame)
        {
            for (auto& sample : frame)
                sample = -sample;
        });
}

void WavetableEditor::newTable()
{
    pushUndo();
    frames.assign (1, sawFrame());
    tableName = "User";
    selectFrame (0);
    commitToProcessor();
    setStatus (tr ("A new table with one saw frame."), false);
}

void WavetableEditor::addFrame()
{
    if ((int)frames.size() >= maxFrames)
    {
        setStatus (tr ("A table holds at most 256 frames."), true);
        return;
    }

    if (frames.empty())
        return;

    pushUndo();
    const auto copy = frames[(size_t)currentFrame];
    frames.insert (frames.begin() + currentFrame + 1, copy);
    selectFrame (currentFrame + 1);
    commitToProcessor();
}

void WavetableEditor::removeFrame()
{
    // Also catches an empty table, so the erase below has a valid frame to remove.
    if (frames.size() <= 1)
    {
        setStatus (tr ("A table needs at least one frame."), true);
        return;
    }

    pushUndo();
    frames.erase (frames.begin() + currentFrame);
    // The same index now names the frame that followed the removed one. Removing the last of four
    // frames (index 3) selects index 2.
    selectFrame (juce::jmin (currentFrame, (int)frames.size() - 1));
    commitToProcessor();
}

void WavetableEditor::interpolateFrames()
{
    const auto count = (int)frames.size();
    // True for the last frame, which has no neighbour to blend into, and for an empty table.
    if (currentFrame + 1 >= count)
    {
        setStatus (tr ("Select a frame that has a next frame to blend into."), true);
        return;
    }

    // Fewer blends are made when the table is nearly full: 254 frames leave room for 2, placed at
    // one third and two thirds.
    const auto n = juce::jmin (maxFrames - count, interpolatedFrames);
    if (n <= 0)
    {
        setStatus (tr ("A table holds at most 256 frames."), true);
        return;
    }

    pushUndo();
    // Both ends are copied because the inserts below move the elements and would invalidate
    // references to them.
    const auto a = frames[(size_t)currentFrame];
    const auto b = frames[(size_t)currentFrame + 1];

    // Runs downwards because each blend is inserted at the same place, pushing the earlier ones
    // back. With n = 7 the blend at 7/8 goes in first and the one at 1/8 last, which leaves them
    // in rising order.
    for (int k = n; k >= 1; --k)
    {
        const auto t = (float)k / (float)(n + 1);
        std::vector<float> blend ((size_t)frameSize);
        for (size_t i = 0; i < blend.size(); ++i)
            blend[i] = a[i] + (b[i] - a[i]) * t;
        frames.insert (frames.begin() + currentFrame + 1, std::move (blend));
    }

    selectFrame (currentFrame);
    commitToProcessor();
}

// Writes a straight line of samples into the selected frame and repaints, with no snapshot and no
// hand-over. A caller wanting one undo step for a whole gesture calls pushUndo() before its first
// segment and commitToProcessor() after its last.
void WavetableEditor::drawSegment (int firstSample, float firstValue, int lastSample, float lastValue)
{
    if (frames.empty())
        return;

    // The ends may come in either order, as when drawing leftwards; the values are swapped along
    // with their positions.
    if (lastSample < firstSample)
    {
        std::swap (firstSample, lastSample);
        std::swap (firstValue, lastValue);
    }

    auto& frame = frames[(size_t)currentFrame];
    // Positions outside the frame land on its first or last sample, where the latest write wins.
    const auto at = [] (int i) { return (size_t)juce::jlimit (0, frameSize - 1, i); };

    // Handled apart because the interpolation below would divide by a zero distance.
    if (firstSample == lastSample)
    {
        frame[at (lastSample)] = juce::jlimit (-1.0f, 1.0f, lastValue);
    }
    else
    {
        for (int i = firstSample; i <= lastSample; ++i)
        {
            const auto v =
                (float)(i - firstSample) / (float)(lastSample - firstSample) * (lastValue - firstValue) + firstValue;
            frame[at (i)] = juce::jlimit (-1.0f, 1.0f, v);
        }
    }

    repaint();
}

void WavetableEditor::setHarmonic (int index, float amplitude)
{
    if (index < 0 || index >= numHarmonics || frames.empty())
        return;

    // The whole frame is rebuilt from the amplitudes, not just the changed partial, so whatever
    // they do not describe in the old waveform is lost. Like drawSegment(), this leaves snapshot
    // and hand-over to the caller.
    harmonics[(size_t)index] = juce::jlimit (0.0f, 1.0f, amplitude);
    frames[(size_t)currentFrame] = additiveFrame (harmonics);
    repaint();
}

//==============================================================================
void WavetableEditor::pushUndo()
{
    // A snapshot is a copy of all frames, without table name or selection. A full table takes 256
    // x 2048 floats of 4 bytes, or 2 MiB, so 40 steps can reach 80 MiB.
    undoStack.push_back (frames);
    if ((int)undoStack.size() > maxUndo)
        undoStack.erase (undoStack.begin());
    // A new edit starts a new branch, and the undone states no longer follow from it.
    redoStack.clear();
}

void WavetableEditor::undo()
{
    if (undoStack.empty())
        return;

    // Pushed directly, since pushUndo() would clear the redo stack. Undo and redo move one entry
    // between the stacks, so their combined size stays the same and needs no limit check here.
    redoStack.push_back (frames);
    auto state = std::move (undoStack.back());
    undoStack.pop_back();
    restoreFrames (std::move (state));
}

void WavetableEditor::redo()
{
    if (redoStack.empty())
        return;

    undoStack.push_back (frames);
    auto state = std::move (redoStack.back());
    redoStack.pop_back();
    restoreFrames (std::move (state));
}

// Shared end of undo and redo. It runs after both stacks have changed, because the commit also
// updates the two buttons from them. The selection is clamped, as the restored table may be
// shorter.
void WavetableEditor::restoreFrames (std::vector<std::vector<float>> state)
{
    frames = std::move (state);
    selectFrame (juce::jmin ((int)frames.size() - 1, currentFrame));
    commitToProcessor();
}

void WavetableEditor::setFramesForTesting (std::vector<std::vector<float>> newFrames)
{
    frames = std::move (newFrames);
    selectFrame (currentFrame);
}
} // namespace solvantrix
