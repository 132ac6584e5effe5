#pragma once

// The preset list and the synth part of the plug-in state. This first form holds the "Init" entry only;
// factory and user presets join the list later without changing this interface. Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace solvantrix
{

struct PresetEntry
{
    juce::String name;
    juce::String category;
    bool isFactory = true;
    juce::File file;
    std::vector<std::pair<juce::String, float>> values;  // parameter ID, plain value; a later pair counts
    std::shared_ptr<const juce::XmlElement> extra;
};

class PresetManager : private juce::AudioProcessorParameter::Listener
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& tree, juce::UndoManager* undoManager);
    ~PresetManager() override;

    int getNumEntries() const noexcept { return (int) entries.size(); }
    const PresetEntry& getEntry (int index) const { return entries[(size_t) index]; }

    bool loadPreset (int index);

    std::unique_ptr<juce::XmlElement> createStateXml() const;
    bool setStateFromXml (const juce::XmlElement& synth);

    int getCurrentIndex() const noexcept { return currentIndex.load(); }
    bool isModified() const noexcept { return modified.load(); }

    // filled once by the processor: produce and restore its extra element
    std::function<std::unique_ptr<juce::XmlElement>()> extraStateProducer;
    std::function<void (const juce::XmlElement&)> extraStateConsumer;

private:
    void parameterValueChanged (int, float) override { modified.store (true); }
    void parameterGestureChanged (int, bool) override {}

    void applyValues (const std::vector<std::pair<juce::String, float>>& values);

    juce::AudioProcessorValueTreeState& parameters;
    juce::UndoManager* undo;
    std::vector<PresetEntry> entries;
    std::atomic<int> currentIndex { 0 };
    std::atomic<bool> modified { false };

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};

} // namespace solvantrix
