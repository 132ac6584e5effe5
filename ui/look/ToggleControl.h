#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace solvantrix
{
/** An on/off button bound to a boolean parameter; each click is one undo step named after its text. */
class ToggleControl : public juce::ToggleButton
{
public:
    ToggleControl (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, const juce::String& caption,
                   juce::Colour accent, const juce::String& tooltip);
    ~ToggleControl() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::UndoManager* undoManager = nullptr;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleControl)
};
} // namespace solvantrix
