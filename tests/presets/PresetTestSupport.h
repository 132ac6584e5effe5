#pragma once

// A real processor with its preset manager, and the user preset folder emptied before and after each
// test, so a test run in one process never sees another test's files.

#include "support/ProcessorHarness.h"

#include "presets/PresetFile.h"
#include "presets/PresetManager.h"

#include <memory>

namespace solvantrix::testing
{

inline juce::File userPresetFolder()
{
    return PresetManager::getUserPresetFolder();
}

inline juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (file.replaceWithText (text, false, false, "\n")) << file.getFullPathName();
    return file;
}

// A small preset document: "SYNTH" with the given name and values and an optional META block.
inline juce::String presetText (const juce::String& name, std::initializer_list<std::pair<const char*, float>> values,
                                const juce::String& metaAttributes = {})
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SYNTH version=\"1\" preset=\"" + name + "\">\n";
    for (const auto& [id, value] : values)
        text << "  <PARAM id=\"" << id << "\" value=\"" << juce::String (value) << "\"/>\n";
    if (metaAttributes.isNotEmpty())
        text << "  <META " << metaAttributes << "/>\n";
    return text + "</SYNTH>\n";
}

inline std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    auto xml = juce::parseXML (file);
    EXPECT_NE (xml, nullptr) << file.getFullPathName();
    return xml;
}

inline int countChildren (const juce::XmlElement& parent, const juce::String& tag)
{
    int n = 0;
    for (auto* child : parent.getChildIterator())
        n += child->getTagName() == tag ? 1 : 0;
    return n;
}

inline int entryIndexNamed (const PresetManager& manager, const juce::String& name)
{
    for (int i = 0; i < manager.getNumEntries(); ++i)
        if (manager.getEntry (i).name == name)
            return i;
    return -1;
}

// Counts the host notifications of parameter changes.
struct HostNotifications : juce::AudioProcessorListener
{
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::atomic<int> count{ 0 };
};

class PresetTest : public ::testing::Test
{
protected:
    PresetTest() { userPresetFolder().deleteRecursively(); }
    ~PresetTest() override
    {
        processorInstance.reset();
        userPresetFolder().deleteRecursively();
    }

    // Built on first use, so a test can lay out files before the constructor's scan.
    SolvantrixAudioProcessor& processor()
    {
        if (processorInstance == nullptr)
            processorInstance = std::make_unique<SolvantrixAudioProcessor> (false);
        return *processorInstance;
    }

    PresetManager& manager() { return processor().getPresetManager(); }
    void set (const juce::String& id, float plainValue) { setParameter (processor(), id, plainValue); }
    float get (const juce::String& id) { return parameterValue (processor(), id); }

    // The tree moves values into the undo history on a timer; copyState flushes them.
    juce::String undoDescription()
    {
        processor().getParameterTree().copyState();
        return processor().getUndoManager().getUndoDescription();
    }

    std::unique_ptr<SolvantrixAudioProcessor> processorInstance;
};

} // namespace solvantrix::testing
