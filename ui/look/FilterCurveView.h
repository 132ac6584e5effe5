#pragma once

#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace solvantrix
{
/** The display model of one filter type: its magnitude in dB at `frequencyHz` for a cutoff in Hz (read
    as at least 1 Hz) and a resonance in percent (read as 0 to 100), floored at -60 dB. Modes: 0 Ladder
    LP 24, 1 Ladder LP 12, 2 SVF LP, 3 SVF HP, 4 SVF BP, 5 SVF Notch, 6 Formant, 7 and above Comb. */
float filterMagnitudeDb (int mode, float frequencyHz, float cutoffHz, float resonancePercent);

/** The magnitude response of both filters from 20 Hz to 20 kHz, and while the routing is Serial or
    Parallel their combination, with a legend. Takes no clicks and never writes a parameter. */
class FilterCurveView : public juce::Component, public Animated
{
public:
    explicit FilterCurveView (juce::AudioProcessorValueTreeState& tree);

    void tick() override;
    void paint (juce::Graphics& g) override;

private:
    enum Value
    {
        mode1,
        cutoff1,
        reso1,
        mode2,
        cutoff2,
        reso2,
        routing,
        numValues
    };

    juce::AudioProcessorValueTreeState& tree;
    std::array<std::atomic<float>*, numValues> values{};
    std::array<float, numValues> seen{};
    juce::Path response; // reused, so repaints do not allocate once it has grown

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterCurveView)
};
} // namespace solvantrix
