// What a VST3 host sees of the parameters: the 388 of the layout first, in layout order, with the same
// names and default texts; the wrapper's own MIDI-controller parameters come after them.

#include "ParameterManifest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{

TEST (HostedParameters, TheVst3ShowsTheLayoutFirstInOrder)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SOLVANTRIX_VST3_BUNDLE);
    ASSERT_EQ (found.size(), 1);

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    const auto& hosted = instance->getParameters();
    ASSERT_GE (hosted.size(), 388);

    for (const auto& row : solvantrix::testing::parameterManifest)
    {
        SCOPED_TRACE (row.id);
        auto* parameter = hosted[row.index];
        EXPECT_EQ (parameter->getName (100), juce::String::fromUTF8 (row.name));
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), juce::String::fromUTF8 (row.defaultText));
        EXPECT_EQ (parameter->isAutomatable(), row.automatable);
    }

    EXPECT_EQ (instance->getBypassParameter(), hosted[385]);
}

} // namespace
