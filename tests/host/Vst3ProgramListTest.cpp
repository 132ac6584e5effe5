// The preset list as a VST3 host sees it: one program per entry (Init, factory presets, user files),
// named as the entries, and selecting program i loads entry i.

#include "core/SolvantrixAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadProgramBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SOLVANTRIX_VST3_BUNDLE);
    if (found.size() != 1)
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// The plug-in changes its own parameters while the host selects a program, so the host's cached
// values lag; the saved state shows what the instrument holds.
float cutoffInSavedState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    const auto outer = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
    const auto* component = outer != nullptr ? outer->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        return -1.0f;

    juce::MemoryBlock inner;
    inner.fromBase64Encoding (component->getAllSubText());
    const auto root = juce::AudioProcessor::getXmlFromBinary (inner.getData(), (int)inner.getSize());
    if (const auto* synth = root != nullptr ? root->getChildByName ("SYNTH") : nullptr)
        for (auto* param : synth->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == "syn.flt.cutoff")
                return (float)param->getDoubleAttribute ("value");
    return -1.0f;
}
} // namespace

TEST (Vst3HostFace, ProgramListIsThePresetList)
{
    const auto folder = solvantrix::PresetManager::getUserPresetFolder();
    const float cutoffs[] = { 300.0f, 700.0f, 1500.0f };
    ASSERT_TRUE (folder.createDirectory().wasOk());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (folder.getChildFile ("Host " + juce::String (i) + ".svpreset")
                         .replaceWithText ("<SYNTH version=\"1\" preset=\"Host " + juce::String (i) +
                                           "\"><PARAM id=\"syn.flt.cutoff\" value=\"" + juce::String (cutoffs[i]) +
                                           "\"/></SYNTH>"));

    // What the list holds, from an instance of our own over the same folder.
    solvantrix::SolvantrixAudioProcessor reference (false);
    const auto& manager = reference.getPresetManager();
    const auto count = manager.getNumEntries();
    ASSERT_EQ (count, manager.getNumFactoryPresets() + 3);

    auto instance = loadProgramBundle();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 512);

    ASSERT_EQ (instance->getNumPrograms(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (instance->getProgramName (i), manager.getEntry (i).name) << i;

    for (int u = 2; u >= 0; --u)
    {
        const auto program = manager.getNumFactoryPresets() + u;
        instance->setCurrentProgram (program);
        EXPECT_EQ (instance->getCurrentProgram(), program);
        EXPECT_NEAR (cutoffInSavedState (*instance), cutoffs[u], 0.01f) << program;
    }

    instance->setCurrentProgram (0);
    EXPECT_EQ (instance->getCurrentProgram(), 0);
    EXPECT_NEAR (cutoffInSavedState (*instance), 12000.0f, 0.01f);

    instance->releaseResources();
    folder.deleteRecursively();
}
