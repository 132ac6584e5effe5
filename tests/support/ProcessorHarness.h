#pragma once

// Small helpers for driving a real processor in tests: set parameters by plain value, render blocks.

#include "core/SolvantrixAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace solvantrix::testing
{

// Makes the process look as if it were loaded by the given wrapper for as long as the scope lives.
struct WrapperScope
{
    explicit WrapperScope (juce::AudioProcessor::WrapperType type)
        : saved (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }
    ~WrapperScope() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = saved; }

    juce::AudioProcessor::WrapperType saved;
};

inline void setParameter (SolvantrixAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline float parameterValue (SolvantrixAudioProcessor& processor, const juce::String& id)
{
    auto* raw = processor.getParameterTree().getRawParameterValue (id);
    return raw != nullptr ? raw->load() : std::numeric_limits<float>::quiet_NaN();
}

// A private instance prepared to play at the rate and block size.
inline std::unique_ptr<SolvantrixAudioProcessor> makePreparedProcessor (double sampleRate = 48000.0, int block = 512)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    processor->setRateAndBufferSizeDetails (sampleRate, block);
    processor->prepareToPlay (sampleRate, block);
    return processor;
}

// A private instance with its external input bus switched on, as a probe of the whole block road.
inline std::unique_ptr<SolvantrixAudioProcessor> makeInputProbe (double sampleRate = 48000.0, int block = 512)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    auto layout = processor->getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    processor->setBusesLayout (layout);
    setParameter (*processor, "syn.extLevel", 100.0f);
    processor->setRateAndBufferSizeDetails (sampleRate, block);
    processor->prepareToPlay (sampleRate, block);
    return processor;
}

inline void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, buffer.getNumSamples());
}

// Feeds the same constant input block after block; returns the last block.
inline juce::AudioBuffer<float> renderConstant (SolvantrixAudioProcessor& processor, float input, int blocks,
                                                int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        fill (buffer, input);
        midi.clear();
        processor.processBlock (buffer, midi);
    }
    return buffer;
}

} // namespace solvantrix::testing
