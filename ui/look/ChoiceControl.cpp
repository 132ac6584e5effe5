/*
 * Links a combo box to a choice parameter in both directions. The constructor fills the box,
 * creates the attachment and then asks it for an initial update, so the items already exist when
 * showChoice selects one. Changes of the parameter arrive in showChoice, which selects silently,
 * and picks by the user go through choose to the parameter. Item IDs are the choice index plus 1
 * throughout, because a combo box reserves 0 for no selection.
 */
#include "ui/look/ChoiceControl.h"

#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

namespace solvantrix
{
ChoiceControl::ChoiceControl (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID,
                              const juce::String& captionText, juce::Colour accent, const juce::String& tooltip,
                              Translate translate)
    : caption (captionText), parameter (tree.getParameter (paramID)), undoManager (tree.undoManager)
{
    setAccent (*this, accent);

    if (!translate)
        translate = [] (const juce::String& english) { return nimbra::text::tr (english); };

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        for (int index = 0; index < choice->choices.size(); ++index)
        {
            const auto shown = translate (choice->choices[index]);

            // A choice with empty text is skipped but keeps its number: if the second of three is
            // empty, the IDs are 1 and 3.
            if (shown.isNotEmpty())
                box.addItem (shown, index + 1);
        }
    }

    box.setTooltip (tooltip);
    box.setTitle (caption);
    addAndMakeVisible (box);

    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter, [this] (float index) { showChoice (index); }, undoManager);
        box.onChange = [this] { choose(); };
        attachment->sendInitialUpdate();
    }
    else
    {
        jassertfalse; // the factories pass IDs of the layout
        box.setEnabled (false);
    }
}

ChoiceControl::~ChoiceControl()
{
    // The callback uses the attachment, so it is removed first.
    box.onChange = nullptr;
    attachment.reset();
}

void ChoiceControl::showChoice (float index)
{
    // An index whose item was left out shows an empty box rather than a neighbour.
    box.setSelectedId (juce::roundToInt (index) + 1, juce::dontSendNotification);
}

void ChoiceControl::choose()
{
    const auto id = box.getSelectedId();

    if (id <= 0 || attachment == nullptr || parameter == nullptr)
        return;

    // Nothing changes, so no step: renaming now would rename the previous one.
    if (parameter->getValue() == parameter->convertTo0to1 ((float)(id - 1)))
        return;

    attachment->setValueAsCompleteGesture ((float)(id - 1));

    // The gesture above opens the new undo transaction, so the name can only be set after it.
    if (undoManager != nullptr)
        undoManager->setCurrentTransactionName (parameter->getName (64));
}

void ChoiceControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto c = caption.isNotEmpty() ? juce::jmin (h, 14) : 0;
    // At height 50 the caption takes 14 and the box 22, placed at y = 14 + 14 / 2 = 21.
    const auto d = juce::jmax (0, juce::jmin (h - c, 22));
    box.setBounds (0, c + (h - c - d) / 2, w, d);
}

void ChoiceControl::paint (juce::Graphics& g)
{
    if (caption.isEmpty())
        return;

    g.setColour (currentPalette.textDim);
    g.setFont (uiFont (10.0f, true));
    g.drawText (caption.toUpperCase(), juce::Rectangle<int> (0, 0, getWidth(), juce::jmin (getHeight(), 13)),
                juce::Justification::centredLeft, false);
}
} // namespace solvantrix
