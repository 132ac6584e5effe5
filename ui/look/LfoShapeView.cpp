/*
 * Draws a small still picture of an LFO waveform by running the engine's own LfoState across the
 * width of the panel. Polling compares the current shape and phase with those stored by the last
 * paint and asks for a repaint when they differ. Every paint builds a fresh state, so nothing
 * carries over from one picture to the next.
 */
#include "ui/look/LfoShapeView.h"

#include "engine/LfoState.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    // The seed of the drawn random shapes; its first value is about 0.66051.
    constexpr juce::uint32 pictureSeed = 1418431533u;
} // namespace

LfoShapeView::LfoShapeView (juce::AudioProcessorValueTreeState& t) : tree (t)
{
    // Clicks pass through to whatever lies behind the picture.
    setInterceptsMouseClicks (false, false);
}

void LfoShapeView::setLfoIndex (int index)
{
    lfoIndex = juce::jlimit (0, 3, index);
    repaint();
}

float LfoShapeView::read (const char* suffix) const
{
    // Looked up each time: the LFO shown changes with the card's selector.
    return readValue (tree.getRawParameterValue ("syn.lfo" + juce::String (lfoIndex + 1) + "." + suffix));
}

int LfoShapeView::readShape() const
{
    // A non-finite value becomes shape 0 before rounding, since a NaN has no integer value.
    return juce::roundToInt (finiteOrZero (read ("shape")));
}

void LfoShapeView::pollParameters()
{
    if (readShape() != paintedShape || valueDiffers (read ("phase"), paintedPhase))
        repaint();
}

void LfoShapeView::paint (juce::Graphics& g)
{
    // Stored before clamping, because pollParameters compares it with an unclamped reading; a
    // clamped copy of an out-of-range shape would differ at every poll.
    paintedShape = readShape();
    paintedPhase = finiteOrZero (read ("phase"));

    const auto& palette = currentPalette;
    const float iw = juce::jmax (0.0f, (float)getWidth() - 2.0f);
    const float ih = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    const juce::Rectangle<float> panel (1.0f, 1.0f, iw, ih);
    g.setColour (palette.well);
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (palette.track);
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);

    const float width = juce::jmax (iw - 16.0f, 0.0f);
    const float height = juce::jmax (ih - 16.0f, 0.0f);
    const float centre = 9.0f + height / 2.0f;

    if (width > 0.0f)
    {
        g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x59));
        g.fillRect (9.0f, (float)(int)centre, width, 1.0f);
    }

    const int u = juce::jlimit (0, 6, paintedShape);
    // One point per pixel, but at least two, so the division by n - 1 below stays valid.
    const int n = juce::jmax ((int)width, 2);

    LfoState state;
    const double turns = (double)paintedPhase / 360.0;
    // Wraps any phase into one turn: -90 degrees gives -0.25 and becomes 0.75.
    state.phase = turns - std::floor (turns);
    state.previous = 0.0f;
    state.next = state.held = (float)((double)pictureSeed / 2147483648.0);
    state.state = pictureSeed;

    shape.clear();

    for (int i = 0; i < n; ++i)
    {
        // Two cycles across the width.
        const float v = i == 0 ? state.shapeValue (u) : state.advance (2.0 / (double)n, u);
        // The first and last points fall on the two edges. A value of 1 reaches the top of the
        // drawing area and -1 its bottom.
        const juce::Point<float> point (9.0f + (float)i * width / (float)(n - 1), centre - v * height / 2.0f);

        if (i == 0)
            shape.startNewSubPath (point);
        else
            shape.lineTo (point);
    }

    g.setColour (palette.accent2Bright.withAlpha ((juce::uint8) (isEnabled() ? 242 : 102)));
    g.strokePath (shape, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace solvantrix
