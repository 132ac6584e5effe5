#pragma once

// A bare processor that owns nothing but a parameter tree, so parameter code can be driven without the
// engine, the rack or the lo-fi lab. By default the tree holds the instrument's whole layout.

#include "core/params/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace solvantrix::testing
{

class TreeHost : public juce::AudioProcessor
{
public:
    TreeHost() : TreeHost ("SOLVANTRIX", createParameterLayout()) {}

    TreeHost (const juce::Identifier& stateType, juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : tree (*this, nullptr, stateType, std::move (layout))
    {
    }

    // Sets a parameter by plain value through its normalised range, as a host or a control would.
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const juce::String& id) { return tree.getRawParameterValue (id)->load(); }

    const juce::String getName() const override { return tree.state.getType().toString(); }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};

} // namespace solvantrix::testing
