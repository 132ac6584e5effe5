#pragma once

#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace solvantrix
{
/** The horizontal share of one envelope segment of `timeMs`: log10 (max (t, 0) * 0.25 + 1) + 0.12, so a
    zero time still shows and long times grow slowly. */
float envelopeSegmentWidth (float timeMs);

/** The fractions of the width at which attack, decay and sustain end, then 1; the sustain part is a
    fixed 0.9 wide. */
std::array<float, 4> envelopeBreakpoints (float attackMs, float decayMs, float releaseMs);

/** The shape of one modulation envelope, dimmed with the hint "CHOOSE A TARGET" while it modulates
    nothing. Takes no clicks and never writes a parameter. */
class EnvelopeView : public juce::Component, public Animated
{
public:
    EnvelopeView (juce::AudioProcessorValueTreeState& tree, const juce::String& attackID, const juce::String& decayID,
                  const juce::String& sustainID, const juce::String& releaseID, const juce::String& amountID,
                  const juce::String& destinationID, juce::Colour curveColour);

    void tick() override;
    void paint (juce::Graphics& g) override;

    /** The breakpoints of the times last seen. */
    std::array<float, 4> envelopeBreakpoints() const;

private:
    enum Value
    {
        attack,
        decay,
        sustain,
        release,
        amount,
        destination,
        numValues
    };

    float value (Value v) const;

    juce::AudioProcessorValueTreeState& tree;
    std::array<std::atomic<float>*, numValues> values{};
    std::array<float, numValues> seen{};
    juce::Colour colour;
    juce::Path curve, area; // reused between repaints

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeView)
};
} // namespace solvantrix
