#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{
/** The rotary slider of every parameter knob: 280° of travel with the gap at the bottom, 220 pixels of
    drag for the full range, keyboard steps and a context menu (reset, typed value, the items of the
    nearest KnobMenuProvider and the host's own menu).

    Every press, key and menu choice that changes the value is one undo step named after the parameter.
    Binding the slider to the parameter is the owner's job (an attachment). Message thread only. */
class Knob : public juce::Slider
{
public:
    Knob (juce::RangedAudioParameter* parameter, juce::UndoManager* undoManager);
    ~Knob() override;

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;

    /** The context menu as it would be shown: header, "Reset to Default" (1), "Enter Value..." (2), then
        the provider's items and the host's sub-menu. */
    juce::PopupMenu buildContextMenu();

    /** The parameter's default in its own range. */
    double defaultValue() const;

    /** The value a typed text stands for: the parameter's own reading, 0 when that is not finite,
        limited to the range. */
    double valueForTypedText (const juce::String& text);

    static constexpr int resetItem = 1;
    static constexpr int enterValueItem = 2;

private:
    void showContextMenu();
    void promptForValue();

    /** Sets a value as one named undo step, inside a gesture so the host sees it as a user change. */
    void setValueAsUndoStep (double newValue);
    void beginNamedStep();
    void nameCurrentStep();
    juce::String stepName() const;

    juce::RangedAudioParameter* parameter;
    juce::UndoManager* undoManager;
    std::shared_ptr<juce::HostProvidedContextMenu> hostMenu; // kept while its items may still run

    JUCE_DECLARE_WEAK_REFERENCEABLE (Knob)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace solvantrix
