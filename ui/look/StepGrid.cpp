/*
 * Draws one page of sequencer steps and turns mouse positions into values for the lane on show.
 * Painting and hit testing share geometry(), so a press lands on what is drawn. editStep and
 * laneValue are inverse mappings between a stored value and a height from 0 to 1, so a change to a
 * lane's range has to be made in both. A press picks value editing or cell painting, and the drag
 * that follows keeps that choice wherever the pointer goes. The steps belong to the processor,
 * which must outlive this component.
 */
#include "ui/look/StepGrid.h"

#include "core/SequencerSteps.h"
#include "core/SolvantrixAudioProcessor.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    // Lets the public editStep and laneValue take any number: -1 becomes step 0, and a number past
    // the end becomes the last step.
    int limitStep (int step)
    {
        return juce::jlimit (0, SequencerSteps::numSteps - 1, step);
    }
} // namespace

StepGrid::StepGrid (SolvantrixAudioProcessor& p)
    : processor (p), steps (p.getSequencerSteps()),
      lengthValue (p.getParameterTree().getRawParameterValue ("syn.seq.length"))
{
}

// A margin of 2 pixels surrounds everything. At a height of 100 the inner height is 96, the bars
// span y 2 to 82 and the strip 86 to 98, which leaves a gap of 4. The limits keep sizes from going
// negative in a tiny component.
StepGrid::Geometry StepGrid::geometry() const
{
    Geometry geo{};
    geo.innerWidth = juce::jmax (0.0f, (float)getWidth() - 4.0f);
    geo.innerHeight = juce::jmax (0.0f, (float)getHeight() - 4.0f);
    geo.barHeight = juce::jmax (0.0f, geo.innerHeight - 16.0f);
    geo.stripHeight = juce::jmin (geo.innerHeight, 12.0f);
    geo.columnWidth = geo.innerWidth / (float)stepsPerPage;
    return geo;
}

void StepGrid::setPage (int newPage)
{
    // paint indexes the steps straight from the page without limitStep, so this limit is what
    // keeps its index within 0 to 63.
    page = juce::jlimit (0, numPages - 1, newPage);
    repaint();
}

void StepGrid::setLane (int newLane)
{
    lane = juce::jlimit (0, numLanes - 1, newLane);
    repaint();
}

void StepGrid::pollPlayhead()
{
    const auto current = processor.getArpSequencer().getCurrentStep();

    if (current != paintedPlayhead)
    {
        // paint lights this stored step and does not ask the sequencer itself. The starting value
        // of -2 matches no step, so nothing is lit before the first poll finds a playing one.
        paintedPlayhead = current;
        repaint();
    }
}

int StepGrid::columnAt (float x) const
{
    const auto iw = geometry().innerWidth;

    // A grid without width has one column to give.
    if (iw <= 0.0f)
        return 0;

    // Limiting happens before the cast, so a drag beyond either edge stays on the first or last
    // column. With an inner width of 320, x = 50 gives 2.4 and so column 2.
    return (int)juce::jlimit (0.0f, (float)(stepsPerPage - 1), (x - 2.0f) / iw * (float)stepsPerPage);
}

int StepGrid::stepAt (float x) const
{
    return columnAt (x) + page * stepsPerPage;
}

bool StepGrid::inStrip (juce::Point<float> position, float widening) const
{
    const auto geo = geometry();
    const float top = geo.innerHeight + 2.0f - geo.stripHeight - widening;
    const float bottom = geo.innerHeight + 2.0f + widening;
    return position.x >= 2.0f && position.x <= geo.innerWidth + 2.0f && position.y >= top && position.y <= bottom;
}

void StepGrid::editStep (int step, float y)
{
    const auto b = geometry().barHeight;

    // Without a bar area no position maps to a value.
    if (b <= 0.0f)
        return;

    auto& s = steps[limitStep (step)];
    // The height runs upwards while y runs downwards: with a bar area of 80, y = 22 gives 60 / 80
    // = 0.75, which the pitch lane stores as 36 - 24 = +12.
    const float v = juce::jlimit (0.0f, 1.0f, (b + 2.0f - y) / b);

    switch (lane)
    {
    case pitch:
        s.pitch.store (juce::roundToInt (48.0f * v) - 24);
        break;
    case velocity:
        // Drawing down to the bottom leaves a velocity of 0.01, not 0; the gate has a floor of
        // 0.05 in the same way.
        s.velocity.store (juce::jmax (v, 0.01f));
        break;
    case gate:
        s.gate.store (juce::jmax (v, 0.05f));
        break;
    case probability:
        s.probability.store (v);
        break;
    case ratchet:
        s.ratchet.store (juce::roundToInt (3.0f * v) + 1);
        break;
    // setLane keeps the lane in range, so this case is mod, spread over -1 to 1.
    default:
        s.mod.store (2.0f * v - 1.0f);
        break;
    }

    repaint();
}

// Undoes editStep's scaling: a pitch of +12 gives 36 / 48 = 0.75, and a ratchet of 1 gives 0, an
// empty bar.
float StepGrid::laneValue (int step) const
{
    const auto& s = steps[limitStep (step)];
    float v = 0.0f;

    switch (lane)
    {
    case pitch:
        v = ((float)s.pitch.load() + 24.0f) / 48.0f;
        break;
    case velocity:
        v = s.velocity.load();
        break;
    case gate:
        v = s.gate.load();
        break;
    case probability:
        v = s.probability.load();
        break;
    case ratchet:
        v = ((float)s.ratchet.load() - 1.0f) / 3.0f;
        break;
    default:
        v = s.mod.load() * 0.5f + 0.5f;
        break;
    }

    return juce::jlimit (0.0f, 1.0f, finiteOrZero (v));
}

// Resets the lane on show and leaves the step's other values and its on/off state alone. It does
// not repaint; the caller does.
void StepGrid::resetStep (int step)
{
    auto& s = steps[limitStep (step)];

    switch (lane)
    {
    case pitch:
        s.pitch.store (0);
        break;
    case velocity:
        s.velocity.store (0.8f);
        break;
    case gate:
        s.gate.store (0.5f);
        break;
    case probability:
        s.probability.store (1.0f);
        break;
    case ratchet:
        s.ratchet.store (1);
        break;
    default:
        s.mod.store (0.0f);
        break;
    }
}

void StepGrid::mouseDown (const juce::MouseEvent& e)
{
    const int step = limitStep (stepAt (e.position.x));

    // The strip answers presses 2 pixels above and below the cells as drawn.
    if (inStrip (e.position, 2.0f))
    {
        const bool on = !steps[step].on.load();
        steps[step].on.store (on);
        // The pressed cell's new state becomes the state for the whole drag, so sweeping over
        // mixed cells sets them all alike and does not flip each one.
        dragMode = on ? 1 : 0;
        repaint();
        return;
    }

    dragMode = -1;
    editStep (step, e.position.y);
}

void StepGrid::mouseDrag (const juce::MouseEvent& e)
{
    const int step = limitStep (stepAt (e.position.x));

    if (dragMode < 0)
    {
        editStep (step, e.position.y);
        return;
    }

    steps[step].on.store (dragMode == 1);
    repaint();
}

void StepGrid::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The two presses of a double-click on a cell have already turned it and back again.
    if (inStrip (e.position, 0.0f))
        return;

    // JUCE delivers the double-click after the second mouseDown, so this reset replaces the value
    // which that press has just drawn.
    resetStep (stepAt (e.position.x));
    repaint();
}

void StepGrid::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const auto geo = geometry();
    const float iw = geo.innerWidth, ih = geo.innerHeight, b = geo.barHeight, sh = geo.stripHeight,
                cw = geo.columnWidth;

    g.setColour (palette.well);
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float)getWidth() - 1.0f),
                            juce::jmax (0.0f, (float)getHeight() - 1.0f), 6.0f);

    const int k = juce::jlimit (0, 2, juce::roundToInt (finiteOrZero (readValue (lengthValue))));
    // The length choice doubles the page size: 0, 1 and 2 give 16, 32 and 64 steps. Steps at or
    // past the length are drawn dimmed even when they are on.
    const int length = stepsPerPage << k;

    // Pitch and mod grow from the middle.
    const bool fromMiddle = lane == pitch || lane == mod;
    const float baseline = fromMiddle ? b / 2.0f + 2.0f : b + 2.0f;

    if (fromMiddle)
    {
        g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x59));
        g.fillRect (2.0f, (float)(int)baseline, iw, 1.0f);
    }

    const bool labelled = lane == pitch || lane == ratchet;
    g.setFont (uiFont (10.0f, true));

    for (int i = 0; i < stepsPerPage; ++i)
    {
        const int s = i + page * stepsPerPage;
        const auto& step = steps[s];
        const bool playing = s == paintedPlayhead;
        const bool live = step.on.load() && s < length;
        const float x = 2.0f + (float)i * cw;

        if (i % 4 == 0)
        {
            g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x1f));
            g.fillRect (x, 2.0f, 1.0f, b);
        }

        // Taking the minimum and maximum with the baseline lets a bar grow either way. With a bar
        // area of 80 the pitch baseline is 42, so +12 spans 22 to 42 and -12 spans 42 to 62.
        float top = juce::jmin (baseline, b + 2.0f - laneValue (s) * b);
        float bottom = juce::jmax (baseline, b + 2.0f - laneValue (s) * b);

        // A value on the baseline, such as pitch 0, would have no height, so it is widened to 2
        // pixels around its centre and stays visible.
        if (bottom - top < 2.0f)
        {
            const auto centre = (top + bottom) / 2.0f;
            top = centre - 1.0f;
            bottom = centre + 1.0f;
        }

        auto barColour = playing ? palette.text : palette.accent2;

        // A playing step that is off or past the length keeps the playhead's colour on its bar,
        // only fainter, while its cell below stays in the track colour.
        if (!live)
            barColour = barColour.withAlpha ((juce::uint8)0x40);

        g.setColour (barColour.withMultipliedAlpha (0.8f));
        g.fillRoundedRectangle (x + 1.5f, top, juce::jmax (0.0f, cw - 3.0f), bottom - top, 2.0f);

        g.setColour (live ? (playing ? palette.text : palette.accent2) : palette.track);
        g.fillRoundedRectangle (x + 2.5f, ih + 2.0f - sh + 2.0f, juce::jmax (0.0f, cw - 5.0f),
                                juce::jmax (0.0f, sh - 4.0f), 2.0f);

        if (labelled)
        {
            const int value = lane == pitch ? step.pitch.load() : step.ratchet.load();
            // The value that changes nothing, pitch 0 or a single ratchet, gets no label. Negative
            // numbers bring their own sign, so a plus is added for positive pitches alone.
            const int silent = lane == pitch ? 0 : 1;

            if (value != silent)
            {
                g.setColour (palette.textDim);
                g.drawText (lane == pitch && value > 0 ? "+" + juce::String (value) : juce::String (value),
                            juce::Rectangle<float> (x, 2.0f, cw, 12.0f), juce::Justification::centred, false);
            }
        }
    }
}
} // namespace solvantrix
