#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace solvantrix
{
/** A captioned combo box bound to a choice parameter. Item ids are choice index + 1 and the binding
    goes by id, so a choice left out for an empty translation never shifts the others. */
class ChoiceControl : public juce::Component
{
public:
    using Translate = std::function<juce::String (const juce::String&)>;

    /** `translate` gives each choice's shown text (the interface translation unless a caller says
        otherwise); a choice whose text comes back empty is left out. */
    ChoiceControl (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, const juce::String& caption,
                   juce::Colour accent, const juce::String& tooltip, Translate translate = {});
    ~ChoiceControl() override;

    juce::ComboBox& getComboBox() noexcept { return box; }
    const juce::String& getCaption() const noexcept { return caption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void showChoice (float index);
    void choose();

    juce::String caption;
    juce::ComboBox box;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::UndoManager* undoManager = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceControl)
};
} // namespace solvantrix
