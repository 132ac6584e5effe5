#include "ui/look/ToggleControl.h"

#include "ui/look/StyleProperties.h"

namespace solvantrix
{
ToggleControl::ToggleControl (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID,
                              const juce::String& caption, juce::Colour accent, const juce::String& tooltip)
    : juce::ToggleButton (caption), undoManager (tree.undoManager)
{
    setAccent (*this, accent);
    setTooltip (tooltip);
    setTitle (caption);

    if (auto* parameter = tree.getParameter (paramID))
        attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, *this, undoManager);
    else
    {
        jassertfalse; // the factories pass IDs of the layout
        setEnabled (false);
    }
}

ToggleControl::~ToggleControl()
{
    attachment.reset();
}

void ToggleControl::mouseDown (const juce::MouseEvent& e)
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction (getButtonText());

    juce::ToggleButton::mouseDown (e);
}

void ToggleControl::mouseUp (const juce::MouseEvent& e)
{
    juce::ToggleButton::mouseUp (e);

    // The click (sent on release) went through the attachment, which begins an unnamed transaction;
    // the step keeps the button's name. After an unchanged release the name goes to the pending
    // transaction begun by the press, never to an earlier step.
    if (undoManager != nullptr)
        undoManager->setCurrentTransactionName (getButtonText());
}
} // namespace solvantrix
