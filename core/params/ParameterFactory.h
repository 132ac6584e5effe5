#pragma once

// Builders of the four kinds of parameter, shared by every block of the layout (the lo-fi block too).
// Every parameter is automatable, not meta, not inverted and of the generic category, except
// "main.quality", which hosts must not automate. Names and texts are English and never translated.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace solvantrix
{

/** A float parameter whose value texts come from the unit of its suffix ("%", "ct", "st", "pan", "deg",
    "Hz", "ms", "dB"); the suffix is not shown as a label. */
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               const juce::String& suffix);

/** An int parameter whose text is the number, then one blank and the suffix when there is one. */
std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const juce::ParameterID& id, const juce::String& name,
                                                           int min, int max, int defaultValue,
                                                           const juce::String& suffix);

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::ParameterID& id, const juce::String& name,
                                                             bool defaultValue);

std::unique_ptr<juce::AudioParameterChoice> makeChoiceParameter (const juce::ParameterID& id, const juce::String& name,
                                                                 const juce::StringArray& choices, int defaultIndex);

/** "main.quality", named "Quality", with the given attributes (the layout clears their automatable flag). */
std::unique_ptr<juce::AudioParameterChoice>
makeQualityParameter (const juce::ParameterID& id, const juce::StringArray& choices, int defaultIndex,
                      const juce::AudioParameterChoiceAttributes& attributes);

/** "2 oct", "2 st", or the bare number when the suffix is empty. */
juce::String intValueToText (const juce::String& suffix, int value);

/** A leading optional sign and decimal digits, as atol reads them (0 without digits, saturating on overflow). */
int intTextToValue (const juce::String& text);

} // namespace solvantrix
