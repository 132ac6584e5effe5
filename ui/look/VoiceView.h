#pragma once

#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace solvantrix
{
class SolvantrixAudioProcessor;

/** The voice mode, how many voices sound (a dot per voice, lit while it plays), the glide curve and the
    velocity response. Takes no clicks. */
class VoiceView : public juce::Component, public Animated
{
public:
    explicit VoiceView (SolvantrixAudioProcessor& processor);

    void tick() override;
    void paint (juce::Graphics& g) override;

private:
    enum Value
    {
        mode,
        count,
        glide,
        glideMode,
        velocity,
        numValues
    };

    SolvantrixAudioProcessor& processor;
    std::array<std::atomic<float>*, numValues> values{};
    std::array<float, numValues> seen{};
    int seenActive = -1;
    juce::Path curve, area; // reused between repaints

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceView)
};
} // namespace solvantrix
