#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{
class SolvantrixAudioProcessor;

/** The morph card's XY pad: the puck is "syn.morph.x" and "syn.morph.y" (0 to 100, y growing upwards),
    the corner letters show which of B, C and D hold stored sounds and how much each weighs. A press turns
    morphing on; a press, its drags and its release are one undo step with host change gestures. The
    editor's timer calls pollParameters; the pad has no timer of its own. */
class MorphPad : public juce::Component, public juce::SettableTooltipClient
{
public:
    MorphPad (SolvantrixAudioProcessor& processor, juce::AudioProcessorValueTreeState& tree);

    /** Repaints when the position, the morph switch or the set of stored corners differs from what was
        painted last. */
    void pollParameters();

    /** Moves the puck to a point of the pad (the travel area keeps a 14-pixel margin), notifying the host. */
    void setFromMouse (juce::Point<float> position);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    float readAxis (const std::atomic<float>* value) const;
    bool readOn() const;
    int storedCornerMask() const;
    void setAxis (juce::RangedAudioParameter* parameter, float value);

    SolvantrixAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& tree;
    juce::RangedAudioParameter* xParameter = nullptr;
    juce::RangedAudioParameter* yParameter = nullptr;
    juce::RangedAudioParameter* onParameter = nullptr;
    std::atomic<float>* xValue = nullptr;
    std::atomic<float>* yValue = nullptr;

    // What was painted last; the impossible start values make the first poll repaint.
    float paintedX = -1.0f, paintedY = -1.0f;
    int paintedMask = -1;
    bool paintedOn = false;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphPad)
};
} // namespace solvantrix
