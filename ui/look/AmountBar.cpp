/*
 * Binds a slider to one parameter and draws it as a bar that grows from the middle to either side.
 * The constructor sets up linear velocity dragging before it creates the attachment, which from
 * then on carries values between slider and parameter. Painting starts from the slider's own
 * value, so it needs no access to the parameter tree. When the ID finds no parameter there is no
 * attachment and the control is disabled.
 */
#include "ui/look/AmountBar.h"

#include "ui/look/FocusFrames.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace solvantrix
{
AmountBar::AmountBar (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, juce::Colour colour,
                      const juce::String& tooltip)
    : Knob (tree.getParameter (paramID), tree.undoManager), accent (colour)
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setVelocityBasedMode (true);
    // The last argument keeps a modifier key from switching the drag out of velocity mode.
    setVelocityModeParameters (0.6, 1, 0.0, false);
    setTooltip (tooltip);

    if (auto* bound = getParameter())
        attachment = std::make_unique<juce::SliderParameterAttachment> (*bound, *this, tree.undoManager);
    else
    {
        jassertfalse; // the factories pass IDs of the layout
        setEnabled (false);
    }
}

AmountBar::~AmountBar()
{
    // The attachment refers to this slider, so it has to go before the base class is destroyed.
    attachment.reset();
}

void AmountBar::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth();
    const auto b = juce::jmax (0.0f, (float)getHeight() - 5.0f);
    const auto corner = juce::jmin (0.3f * b, 6.0f);
    const auto f = juce::jmax (0.0f, w - 1.0f);
    const juce::Rectangle<float> bar (0.5f, 2.5f, f, b);

    // A host's NaN passes JUCE's clamp and reaches the slider; it is shown as 0.
    const auto value = std::isfinite (getValue()) ? getValue() : 0.0;
    // The tolerance lets a rounding residue near 0 count as 0, with no fill and faint text.
    const auto active = std::abs (value) > 1e-6;

    g.setColour (currentPalette.well);
    g.fillRoundedRectangle (bar, corner);
    g.setColour (focusFramesVisible && hasKeyboardFocus (false) ? accent.withAlpha ((juce::uint8)0xcc)
                                                                : currentPalette.track);
    g.drawRoundedRectangle (bar, corner, 1.0f);

    const auto mid = f / 2.0f + 0.5f;

    if (active)
    {
        // At width 101, f is 100 and mid is 50.5; a value a quarter along the range gives pos
        // 25.5, so the fill runs from 25.5 to 50.5.
        const auto pos = (float)valueToProportionOfLength (value) * f + 0.5f;
        g.setColour (accent.withAlpha (isEnabled() ? 0.55f : 0.25f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (juce::jmin (mid, pos), 4.5f, juce::jmax (mid, pos),
                                                                4.5f + juce::jmax (0.0f, b - 4.0f)));
    }

    g.setColour (currentPalette.textFaint.withAlpha ((juce::uint8)0x99));
    const auto markX = std::floor (mid);
    g.fillRect (markX, 3.5f, 1.0f, 3.0f);
    g.fillRect (markX, b - 1.5f, 1.0f, 3.0f);

    g.setColour (active ? currentPalette.text : currentPalette.textFaint);
    g.setFont (uiFont (juce::jmin (0.62f * b, 13.0f), active));
    g.drawText (getTextFromValue (value), bar, juce::Justification::centred, false);
}
} // namespace solvantrix
