#pragma once

// The four adders the layout's blocks use: each builds the versioned ID, creates the parameter and appends
// it to the layout under construction, so a block reads as one row per parameter in layout order.

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{

class ParameterAdders
{
public:
    explicit ParameterAdders (juce::AudioProcessorValueTreeState::ParameterLayout& layoutToFill) : layout (layoutToFill)
    {
    }

    void addFloatParameter (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                            float defaultValue, const juce::String& suffix);
    void addIntParameter (const juce::String& id, const juce::String& name, int min, int max, int defaultValue,
                          const juce::String& suffix);
    void addChoiceParameter (const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                             int defaultIndex);
    void addBoolParameter (const juce::String& id, const juce::String& name, bool defaultValue);

    juce::AudioProcessorValueTreeState::ParameterLayout& layout;
};

// The "syn." blocks in layout order (indices in brackets).
void addOscillatorParameters (ParameterAdders& add);   // oscillators, sub, ring, noise, FM, sync, unison [0-40]
void addEnvelopeCurveParameter (ParameterAdders& add); // "syn.env.curve" [41]
void addWavetableParameters (ParameterAdders& add);    // wavetable oscillator [42-50]
void addFilterParameters (ParameterAdders& add);       // filters, Analog DNA, amp and filter envelopes [51-74]
void addModulationParameters (ParameterAdders& add);   // LFOs, envelopes 3/4, matrix, macros [75-194]
void addEffectParameters (ParameterAdders& add);       // effects rack and trim [195-239]
void addPerformanceParameters (ParameterAdders& add);  // play mode, arp, seq, morph, voice, levels [240-260]
void addMainParameters (ParameterAdders& add);         // output, bypass, guard, quality [384-387]

} // namespace solvantrix
