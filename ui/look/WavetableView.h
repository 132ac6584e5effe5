#pragma once

#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace solvantrix
{
class SolvantrixAudioProcessor;
class Wavetable;

/** The frame of the selected wavetable at the current position, as a stack of receding frames when the
    table has several and the view is large enough, with a frame counter. A release inside the view calls
    onClick (the editor opens the wavetable editor with it). */
class WavetableView : public juce::Component, public Animated, public juce::SettableTooltipClient
{
public:
    explicit WavetableView (SolvantrixAudioProcessor& processor);

    std::function<void()> onClick;

    void tick() override;
    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** What the picture shows for the values last seen: the table, its frame count and the frame. */
    struct Shown
    {
        const Wavetable* table = nullptr;
        int frames = 1;
        int frame = 0;
    };

    Shown shown() const;

    /** The counter as drawn: "3 / 32" for the third of 32 frames. */
    juce::String frameCounterText() const;

private:
    float readParameter (const juce::String& id) const;
    void addFramePath (juce::Path& path, const Wavetable& table, int frame, juce::Rectangle<float> area,
                       bool closed) const;

    SolvantrixAudioProcessor& processor;
    float seenTable = -1.0f;
    float seenPosition = -1.0f;
    const Wavetable* seenUserTable = nullptr; // compared with only: the bank frees old tables
    juce::Path framePath;                     // reused between repaints

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableView)
};
} // namespace solvantrix
