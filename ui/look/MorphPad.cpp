/*
 * Maps a two-dimensional pad onto two parameters and draws the blend they stand for. Mouse
 * positions are turned into parameter values, and paint turns the values back into a puck position
 * with the same margins, so the two conversions must be changed together. Paint also records what
 * it drew, and polling compares that record with the current values to catch changes from
 * elsewhere.
 */
#include "ui/look/MorphPad.h"

#include "core/SolvantrixAudioProcessor.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

namespace solvantrix
{
namespace
{
    constexpr float margin = 14.0f;
} // namespace

MorphPad::MorphPad (SolvantrixAudioProcessor& p, juce::AudioProcessorValueTreeState& t)
    : processor (p), tree (t), xParameter (t.getParameter ("syn.morph.x")), yParameter (t.getParameter ("syn.morph.y")),
      onParameter (t.getParameter ("syn.morph.on")), xValue (t.getRawParameterValue ("syn.morph.x")),
      yValue (t.getRawParameterValue ("syn.morph.y"))
{
}

float MorphPad::readAxis (const std::atomic<float>* value) const
{
    return readValue (value);
}

bool MorphPad::readOn() const
{
    // The normalised value is used here, with 0.5 as the switching point; a missing parameter
    // reads as off.
    return onParameter != nullptr && onParameter->getValue() >= 0.5f;
}

int MorphPad::storedCornerMask() const
{
    auto& corners = processor.getMorphCorners();
    int mask = 0;

    // Bit 0 is left clear because corner A is not a stored sound. With B and D stored the mask is
    // 2 + 8 = 10.
    for (int corner = 1; corner <= 3; ++corner)
        if (corners.hasCorner (corner))
            mask |= 1 << corner;

    return mask;
}

void MorphPad::pollParameters()
{
    if (valueDiffers (readAxis (xValue), paintedX) || valueDiffers (readAxis (yValue), paintedY) ||
        readOn() != paintedOn || storedCornerMask() != paintedMask)
        repaint();
}

void MorphPad::setAxis (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter == nullptr)
        return;

    // The clamp stops the puck at the edge of its travel when a drag leaves the pad.
    const auto legal = parameter->getNormalisableRange().snapToLegalValue (juce::jlimit (0.0f, 100.0f, value));
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (legal));
}

void MorphPad::setFromMouse (juce::Point<float> position)
{
    // The travel is the drawn pad less 12 pixels on each side. A pad 228 wide has a travel of 200,
    // so a press at 114 gives (114 - 14) * 100 / 200 = 50.
    const float pw = juce::jmax (0.0f, (float)getWidth() - 4.0f) - 24.0f;
    const float ph = juce::jmax (0.0f, juce::jmax (0.0f, (float)getHeight() - 4.0f) - 24.0f);

    // A pad too small to have a travel area leaves that axis where it is.
    if (pw > 0.0f)
        setAxis (xParameter, (position.x - margin) * 100.0f / pw);

    // Screen y grows downwards and the parameter upwards, hence the subtraction: the bottom of the
    // travel gives 0 and the top 100.
    if (ph > 0.0f)
        setAxis (yParameter, (ph + margin - position.y) * 100.0f / ph);

    repaint();
}

void MorphPad::mouseDown (const juce::MouseEvent& e)
{
    // Sent only while morphing is off, so pressing an active pad does not notify the host again.
    if (onParameter != nullptr && onParameter->getValue() < 0.5f)
        onParameter->setValueNotifyingHost (1.0f);

    if (tree.undoManager != nullptr)
        tree.undoManager->beginNewTransaction();

    // A second press before the release, such as another button, must not begin the gestures
    // twice: hosts expect each begin to be matched by one end.
    if (!gestureOpen)
    {
        gestureOpen = true;

        if (xParameter != nullptr)
            xParameter->beginChangeGesture();
        if (yParameter != nullptr)
            yParameter->beginChangeGesture();
    }

    setFromMouse (e.position);
}

void MorphPad::mouseDrag (const juce::MouseEvent& e)
{
    setFromMouse (e.position);
}

void MorphPad::mouseUp (const juce::MouseEvent&)
{
    // A release without an open gesture has nothing to end.
    if (!gestureOpen)
        return;

    gestureOpen = false;

    if (xParameter != nullptr)
        xParameter->endChangeGesture();
    if (yParameter != nullptr)
        yParameter->endChangeGesture();
}

void MorphPad::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    paintedX = readAxis (xValue);
    paintedY = readAxis (yValue);
    paintedOn = readOn();
    // Rebuilt in the corner loop, so the mask matches the letters as they were drawn.
    paintedMask = 0;

    // The readings are clamped for drawing only; the stored ones stay as read, for comparison in
    // pollParameters.
    const float x = juce::jlimit (0.0f, 100.0f, finiteOrZero (paintedX));
    const float y = juce::jlimit (0.0f, 100.0f, finiteOrZero (paintedY));
    const float d = juce::jmax (0.0f, (float)getWidth() - 4.0f);
    const float e = juce::jmax (0.0f, (float)getHeight() - 4.0f);

    const juce::Rectangle<float> pad (2.0f, 2.0f, d, e);
    g.setColour (palette.well);
    g.fillRoundedRectangle (pad, 8.0f);
    g.setColour (palette.track);
    g.drawRoundedRectangle (pad, 8.0f, 1.0f);

    g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x33));

    if (d - 12.0f > 0.0f)
        g.fillRect (8.0f, (float)(int)(e / 2.0f + 2.0f), d - 12.0f, 1.0f);

    if (e - 12.0f > 0.0f)
        g.fillRect ((float)(int)(d / 2.0f + 2.0f), 8.0f, 1.0f, e - 12.0f);

    // Corners A bottom-left, B bottom-right, C top-left, D top-right, weighted by the bilinear blend.
    const float fx = x / 100.0f, fy = y / 100.0f;
    // The four weights add up to 1. For x = 25 and y = 50 they are 0.375, 0.125, 0.375 and 0.125.
    const float weights[4] = { (1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy, fx * fy };
    const juce::Point<float> letterCentres[4] = {
        { 28.0f, e - 10.0f }, { d - 24.0f, e - 10.0f }, { 28.0f, 14.0f }, { d - 24.0f, 14.0f }
    };
    static const char* const letters[4] = { "A", "B", "C", "D" };
    auto& corners = processor.getMorphCorners();

    g.setFont (uiFont (13.0f, true));

    for (int corner = 0; corner < 4; ++corner)
    {
        // Corner A is always the sound of the current knobs.
        const bool stored = corner == 0 || corners.hasCorner (corner);

        if (stored && corner > 0)
            paintedMask |= 1 << corner;

        // A stored corner's letter runs from alpha 89 at weight 0 to 255 at weight 1, so it stays
        // readable when it contributes nothing. An empty corner has a fixed alpha.
        g.setColour (stored ? palette.accent2Bright.withAlpha (
                                  (juce::uint8)juce::roundToInt (255.0f * (0.35f + 0.65f * weights[corner])))
                            : palette.textFaint.withAlpha ((juce::uint8)153));
        g.drawText (letters[corner], juce::Rectangle<float> (24.0f, 18.0f).withCentre (letterCentres[corner]),
                    juce::Justification::centred, false);
    }

    const float g2 = juce::jmax (0.0f, e - 24.0f);
    // The inverse of setFromMouse: on a pad 228 wide, x = 50 puts the puck at 14 + 200 * 0.5 =
    // 114, under the pointer that set it.
    const juce::Point<float> puck (margin + juce::jmax (0.0f, d - 24.0f) * x / 100.0f, margin + g2 - g2 * y / 100.0f);
    const auto puckColour = paintedOn ? palette.accent2Bright : palette.textDim;
    g.setColour (puckColour.withAlpha ((juce::uint8)0x40));
    g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (puck));
    g.setColour (puckColour);
    g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre (puck));
}
} // namespace solvantrix
