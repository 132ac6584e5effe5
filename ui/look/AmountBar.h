#pragma once

#include "ui/look/Knob.h"

#include <memory>

namespace solvantrix
{
/** A horizontal bar for a bipolar amount: it fills from the centre towards the value, with the value
    text on top. It drags with velocity and keeps the knob's keys, menu and undo steps. */
class AmountBar : public Knob
{
public:
    AmountBar (juce::AudioProcessorValueTreeState& tree, const juce::String& paramID, juce::Colour accent,
               const juce::String& tooltip);
    ~AmountBar() override;

    juce::Colour getAccent() const noexcept { return accent; }

    void paint (juce::Graphics&) override;

private:
    juce::Colour accent;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmountBar)
};
} // namespace solvantrix
