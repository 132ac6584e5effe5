/*
 * Lays out and draws a knob together with its texts, while the knob itself handles input and the
 * attachment ties it to the parameter. The layout picks a text band from the available size, and
 * paint uses that band to choose the fonts, so resized has to run before the texts fit. The texts
 * belong to this component and not to the knob, which is why it listens to the knob's value, drag,
 * mouse and focus changes and repaints on each.
 */
#include "ui/look/RotaryControl.h"

#include "ui/look/FocusFrames.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    // Font sizes and row heights of the two text lines for one band.
    struct TextBandFonts
    {
        float captionFont, captionHeight, valueFont, valueHeight;
    };

    TextBandFonts fontsForBand (int band)
    {
        if (band >= 36)
            return { 12.0f, 16.0f, 14.5f, 18.0f };
        if (band >= 30)
            return { 11.0f, 14.0f, 13.0f, 16.0f };
        return { 10.0f, 12.0f, 11.5f, 12.0f };
    }
} // namespace

RotaryControl::RotaryControl (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID,
                              const juce::String& captionText, juce::Colour accent, const juce::String& tooltip,
                              bool bipolar)
    : caption (captionText), knob (tree.getParameter (paramID), tree.undoManager)
{
    setAccent (*this, accent);
    knob.getProperties().set (style::bipolar, bipolar);
    knob.setTooltip (tooltip);
    addAndMakeVisible (knob);

    if (auto* parameter = tree.getParameter (paramID))
    {
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, knob, tree.undoManager);
        knob.setDoubleClickReturnValue (true, knob.defaultValue(), juce::ModifierKeys::altModifier);
    }
    else
    {
        jassertfalse; // the factories pass IDs of the layout
        knob.setEnabled (false);
    }

    knob.addListener (this);
    // Hovering the knob sends its mouse events to the knob, so this component has to listen there
    // to relight the value text.
    knob.addMouseListener (this, false);
}

RotaryControl::~RotaryControl()
{
    // The listeners and the attachment refer to the knob, so they are released while it still
    // exists.
    knob.removeMouseListener (this);
    knob.removeListener (this);
    attachment.reset();
}

void RotaryControl::setBadge (const juce::String& text)
{
    if (text == badge)
        return;

    badge = text;
    repaint();
}

void RotaryControl::setMaxKnobSize (int size)
{
    maxKnobSize = juce::jmax (18, size);
    // Called directly because the bounds have not changed, so JUCE would not call it.
    resized();
}

void RotaryControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The tallest band needs both height and a large knob: 120 high gives 36 with a limit of 56
    // but 30 with a limit of 48. Below 64 the band shrinks to 24.
    textBand = (h >= 100 && maxKnobSize >= 56) ? 36 : (h < 64 ? 24 : 30);
    // The knob is the largest square that fits. At 80 by 120 with a limit of 56 it is 56 wide, its
    // top is at (120 - 36 - 56) / 2 = 14 and the text starts at 72.
    const auto k = juce::jmax (0, juce::jmin (maxKnobSize, juce::jmax (0, h - textBand), w));
    const auto y = (h - textBand - k) / 2;
    knob.setBounds ((w - k) / 2, y, k, k);
    textTop = y + k + 2;
}

void RotaryControl::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto fonts = fontsForBand (textBand);
    // The height left for text, which can be less than both rows need.
    const auto rest = juce::jmax (0.0f, (float)(getHeight() - textTop));
    const auto accent = accentFor (this, currentPalette.accent);

    const auto captionText = caption.toUpperCase();
    g.setColour (isEnabled() ? currentPalette.textDim : currentPalette.textFaint);
    g.setFont (fittedFont (captionText, w, fonts.captionFont, false, 8.0f));
    g.drawText (captionText, juce::Rectangle<float> (0.0f, (float)textTop, w, juce::jmin (rest, fonts.captionHeight)),
                juce::Justification::centred, false);

    // A host's NaN reaches the slider past JUCE's clamp; it reads as 0 here.
    const auto value = std::isfinite (knob.getValue()) ? knob.getValue() : 0.0;
    const auto valueText = knob.getTextFromValue (value);
    const auto lit = knob.isMouseOverOrDragging() || (focusFramesVisible && knob.hasKeyboardFocus (false));
    g.setColour (lit ? accent : currentPalette.text);
    g.setFont (fittedFont (valueText, w, fonts.valueFont, true, 8.0f));
    // The value row takes what the caption leaves: with 28 units left and a 14-unit caption it
    // gets 14 of its 16. The outer limit prevents a negative height.
    g.drawText (valueText,
                juce::Rectangle<float> (0.0f, (float)textTop + fonts.captionHeight, w,
                                        juce::jmax (0.0f, juce::jmin (rest - fonts.captionHeight, fonts.valueHeight))),
                juce::Justification::centred, false);

    if (badge.isNotEmpty())
    {
        g.setColour (accent.withAlpha ((juce::uint8)0xe6));
        g.setFont (uiFont (9.5f, true));
        g.drawText (badge, juce::Rectangle<float> (0.0f, 0.0f, w, 12.0f), juce::Justification::topRight, false);
    }
}

void RotaryControl::sliderValueChanged (juce::Slider*)
{
    // The knob redraws itself, but the value text is drawn here.
    repaint();
}

void RotaryControl::sliderDragStarted (juce::Slider*)
{
    // Dragging keeps the text lit even when the pointer leaves the knob, so the start and end of a
    // drag can change its colour.
    repaint();
}

void RotaryControl::sliderDragEnded (juce::Slider*)
{
    repaint();
}

// The value text lights while the knob is hovered or focused.
void RotaryControl::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void RotaryControl::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void RotaryControl::focusOfChildComponentChanged (FocusChangeType)
{
    repaint();
}
} // namespace solvantrix
