#pragma once

// Shared helpers of the randomizer and audition tests: reading result lists, counting random steps and
// building states over a real processor.

#include "core/SolvantrixAudioProcessor.h"
#include "presets/AuditionRenderer.h"
#include "presets/Randomizer.h"

#include <gtest/gtest.h>

#include <optional>

namespace solvantrix::testing
{

inline std::optional<float> valueIn (const std::vector<ParamValue>& values, const juce::String& id)
{
    for (const auto& v : values)
        if (v.id == id)
            return v.value;
    return std::nullopt;
}

// The value a result gives an ID, or the tree's current plain value when the result leaves it alone.
inline float resultingValue (const std::vector<ParamValue>& values, juce::AudioProcessorValueTreeState& tree,
                             const juce::String& id)
{
    if (const auto v = valueIn (values, id))
        return *v;
    auto* p = tree.getParameter (id);
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : 0.0f;
}

// Well-spread seeds: juce::Random's first draws from small consecutive seeds are almost equal (the first
// float of seeds 1 to 300 stays below 0.03), so loops over seeds hash the counter first.
inline juce::int64 spreadSeed (int n)
{
    auto z = (juce::uint64)n * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return (juce::int64) ((z ^ (z >> 31)) & 0xffffffffffffull);
}

// The seed a fresh source of this seed reaches after the given number of steps.
inline juce::int64 seedAfterSteps (juce::int64 seed, int steps)
{
    juce::Random r (seed);
    for (int i = 0; i < steps; ++i)
        r.nextInt();
    return r.getSeed();
}

// How many steps a source of this seed took to reach the given state; -1 when more than the limit.
inline int stepsTaken (juce::int64 seed, juce::int64 reached, int limit = 400)
{
    juce::Random r (seed);
    for (int i = 0; i <= limit; ++i)
    {
        if (r.getSeed() == reached)
            return i;
        r.nextInt();
    }
    return -1;
}

inline void setPlain (SolvantrixAudioProcessor& p, const juce::String& id, float plain)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// Every "syn." ID of the tree whose group is not 0.
inline juce::StringArray changeableIds (SolvantrixAudioProcessor& p)
{
    juce::StringArray ids;
    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            if (ranged->getParameterID().startsWith ("syn.") && getRandomGroup (ranged->getParameterID()) != 0)
                ids.add (ranged->getParameterID());
    return ids;
}

// A state element with the given values written over the processor's current state.
inline std::unique_ptr<juce::XmlElement> stateWith (SolvantrixAudioProcessor& p, const std::vector<ParamValue>& values)
{
    auto state = p.getPresetManager().createStateXml();
    for (auto* child : state->getChildIterator())
        for (const auto& v : values)
            if (child->getTagName() == "PARAM" && child->getStringAttribute ("id") == v.id)
                child->setAttribute ("value", (double)v.value);
    return state;
}

} // namespace solvantrix::testing
