#pragma once

// The instrument's window. This plain first form shows the instrument's face; the module pages, header
// bar and overlays replace its content later.

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{

class SolvantrixAudioProcessor;

class SolvantrixAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit SolvantrixAudioProcessorEditor (SolvantrixAudioProcessor& processor);

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    SolvantrixAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvantrixAudioProcessorEditor)
};

} // namespace solvantrix
