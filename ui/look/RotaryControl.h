#pragma once

#include "ui/look/Knob.h"

#include <memory>

namespace solvantrix
{
/** A knob bound to one parameter, with its caption and value text below it and a short badge in the
    top-right corner. The text band under the knob is 24, 30 or 36 units high by the control's size;
    double-click and Alt-click return the parameter to its default. */
class RotaryControl : public juce::Component, private juce::Slider::Listener
{
public:
    RotaryControl (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, const juce::String& caption,
                   juce::Colour accent, const juce::String& tooltip, bool bipolar);
    ~RotaryControl() override;

    Knob& getKnob() noexcept { return knob; }
    const juce::String& getCaption() const noexcept { return caption; }

    /** The badge is redrawn only when its text changes. */
    void setBadge (const juce::String& text);
    const juce::String& getBadge() const noexcept { return badge; }

    /** The largest knob diameter (never below 18); the control is laid out again. */
    void setMaxKnobSize (int size);
    int getMaxKnobSize() const noexcept { return maxKnobSize; }

    int getTextTop() const noexcept { return textTop; }
    int getTextBand() const noexcept { return textBand; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::String caption;
    juce::String badge;
    int maxKnobSize = 48;
    int textTop = 0;
    int textBand = 30;
    Knob knob;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryControl)
};
} // namespace solvantrix
