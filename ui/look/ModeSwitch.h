#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{
/** A sliding switch lit while a choice parameter holds one value. Clicking it lit returns the choice to
    0, clicking it unlit sets its value, so switches sharing a parameter act as radio buttons. It never
    flips by itself: the editor's timer calls syncFromParameter so it follows presets, undo and the host. */
class ModeSwitch : public juce::ToggleButton
{
public:
    ModeSwitch (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, int value, juce::Colour accent,
                const juce::String& tooltip);

    /** Lit exactly when the parameter's choice is this switch's value; sends no notification. */
    void syncFromParameter();

    int getValue() const noexcept { return value; }

protected:
    using juce::ToggleButton::clicked;
    void clicked() override;

private:
    int currentChoice() const;

    juce::RangedAudioParameter* parameter = nullptr;
    juce::UndoManager* undoManager = nullptr;
    int value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSwitch)
};
} // namespace solvantrix
