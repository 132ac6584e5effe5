#pragma once

// The preset list and the synth part of the plug-in state ("SYNTH"). The list starts with "Init"; the
// factory and user presets join it without changing this interface. Message thread, except the
// parameter listener (any thread) and createStateXml (a host may save from a thread of its own).

#include "presets/PresetEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace solvantrix
{

class PresetManager : private juce::AudioProcessorParameter::Listener
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& tree, juce::UndoManager* undoManager);
    ~PresetManager() override;

    int getNumEntries() const noexcept { return (int) presets.size(); }
    const PresetEntry& getEntry (int index) const { return presets[(size_t) index]; }

    bool loadPreset (int index);

    std::unique_ptr<juce::XmlElement> createStateXml() const;
    bool setStateFromXml (const juce::XmlElement& synth);

    std::vector<ParamValue> captureSynthValues() const;
    int getCompareSide() const noexcept { return compareSide; }

    int getCurrentIndex() const noexcept { return currentIndex.load(); }
    juce::String getCurrentName() const;
    bool isDirty() const noexcept { return dirty.load(); }

    static bool isMainParameterId (const juce::String& id) { return id.startsWith ("main."); }

    // Filled once by the processor: the state that does not live in parameters ("EXTRA").
    std::function<std::unique_ptr<juce::XmlElement>()> extraStateProvider;
    std::function<void (const juce::XmlElement&)> extraStateRestorer;

private:
    void parameterValueChanged (int parameterIndex, float) override;
    void parameterGestureChanged (int, bool) override {}

    void applyParameterValues (const std::vector<ParamValue>& values, bool includeMain);
    void setCurrentPreset (int index, const juce::String& name);

    juce::AudioProcessorValueTreeState& parameters;
    juce::UndoManager* undoManager;
    std::vector<PresetEntry> presets;
    std::array<std::vector<ParamValue>, 2> compareSlots;  // message thread
    int compareSide = 0;                                   // message thread

    juce::String currentName { "Init" };
    mutable juce::SpinLock nameLock;
    std::atomic<int> currentIndex { 0 };
    std::atomic<bool> dirty { false };
    std::atomic<bool> applying { false };

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};

} // namespace solvantrix
