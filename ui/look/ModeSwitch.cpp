/*
 * Binds a toggle button to one value of a choice parameter. A click works out the new choice,
 * writes it to the parameter as one host gesture, then reads the parameter back to set the light,
 * so the button keeps no state that could disagree with it.
 */
#include "ui/look/ModeSwitch.h"

#include "ui/look/StyleProperties.h"

namespace solvantrix
{
ModeSwitch::ModeSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, int switchValue,
                        juce::Colour accent, const juce::String& tooltip)
    : juce::ToggleButton ("ON"), parameter (tree.getParameter (paramID)), undoManager (tree.undoManager),
      value (switchValue)
{
    // JUCE's toggle flips itself on every click; here only the parameter decides.
    setClickingTogglesState (false);
    getProperties().set (style::switchStyle, true);
    setAccent (*this, accent);
    setTooltip (tooltip);

    if (parameter != nullptr)
        setTitle (parameter->getName (64));
    else
    {
        jassertfalse; // the factories pass IDs of the layout
        setEnabled (false);
    }

    syncFromParameter();
}

int ModeSwitch::currentChoice() const
{
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getValue());
    return juce::roundToInt (
        parameter->getNormalisableRange().snapToLegalValue (parameter->convertFrom0to1 (normalised)));
}

void ModeSwitch::syncFromParameter()
{
    if (parameter != nullptr)
        setToggleState (currentChoice() == value, juce::dontSendNotification);
}

void ModeSwitch::clicked()
{
    if (parameter == nullptr)
        return;

    // For a switch of value 2, a choice of 2 goes to 0, while 0 or 1 goes to 2.
    const auto target = currentChoice() == value ? 0 : value;

    // Opened before the change, so that each click can be undone separately.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction (parameter->getName (64));

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float)target));
    parameter->endChangeGesture();
    // Shows the result at once instead of at the editor's next timer call.
    syncFromParameter();
}
} // namespace solvantrix
