#pragma once

// The preset list (Init, the factory presets, the user's preset files) and the current sound: loading
// with one undo step, the modified flag, A/B compare, the synth part of the plug-in state ("SYNTH"),
// user preset files and the tag vocabulary.
//
// Threads: everything runs on the message thread, except
//  - parameterChanged (any thread: automation, MIDI learn on the audio thread, controls),
//  - createStateXml (a host may save its project from a thread of its own),
//  - the read-only queries marked "any thread".
// The list itself is message-thread only; hosts read the program names through a snapshot that is
// replaced whole after every scan.

#include "presets/PresetEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace solvantrix
{

class PresetManager : public juce::AudioProcessorValueTreeState::Listener
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& tree, juce::UndoManager* undoManager);
    ~PresetManager() override;

    // any thread; takes no lock and allocates nothing
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    //==============================================================================
    // Queries, message thread unless marked otherwise.
    const std::vector<PresetEntry>& getPresets() const noexcept { return presets; }
    int getNumEntries() const noexcept { return (int)presets.size(); }
    const PresetEntry& getEntry (int index) const { return presets[(size_t)index]; }
    int getNumFactoryPresets() const noexcept { return numFactoryPresets; }

    // The parameter tree the manager loads into; the audition draws its candidates from it.
    juce::AudioProcessorValueTreeState& getParameterTree() const noexcept { return tree; }

    int getCurrentIndex() const noexcept { return currentIndex.load(); } // any thread
    juce::String getCurrentPresetName() const;                           // any thread
    bool isDirty() const noexcept { return dirty.load(); }               // any thread
    int getCompareSide() const noexcept { return compareSide.load(); }   // any thread
    // any thread: counts every change of the compare sides, so a host can be told its project changed
    unsigned int getCompareVersion() const noexcept { return compareVersion.load(); }

    // any thread: the entry names in list order, as hosts see them as programs
    std::shared_ptr<const juce::StringArray> getPresetNames() const;

    static bool isMainParameterId (const juce::String& id) { return id.startsWith ("main."); }

    //==============================================================================
    // Loading and the current sound.
    bool loadPreset (int index);
    bool loadInitPreset() { return loadPreset (0); }
    bool previousPreset();
    bool nextPreset();
    void setCurrentPreset (int index, const juce::String& name);

    /** Sets every "syn." parameter (and "main." ones with includeMain, never "main.bypass" or "lofi.")
        to its first listed value, clamped and snapped, or to its default; only real moves are sent. */
    void applyParameterValues (const std::vector<ParamValue>& values, bool includeMain);

    /** Installs a sound that is no list entry, as the undo step "Generate Sound": listed "syn." values
        only, the later of two entries winning; current index -1 and modified. */
    void generateSound (const std::vector<ParamValue>& values, const juce::String& name);

    /** One draw among the candidates inside the list other than the current one; without such a
        candidate the first one given (or -1), without drawing. */
    int pickRandomPresetIndex (const std::vector<int>& candidates, juce::Random& random) const;

    //==============================================================================
    // The "SYNTH" state element and A/B compare.
    std::unique_ptr<juce::XmlElement> createStateXml() const; // any thread
    bool setStateFromXml (const juce::XmlElement& synth);
    std::vector<ParamValue> captureSynthValues() const;
    void toggleCompare();
    void copyToOtherSide();
    std::vector<ParamValue> getCompareSlot (int side) const; // any thread

    //==============================================================================
    // Preset files and the user preset folder.
    bool exportPreset (int index, const juce::File& target) const;

    static juce::File getUserPresetFolder();
    void rescanUserPresets();
    bool saveUserPreset (const juce::String& name, const juce::String& subfolder);
    int importPresetFiles (const juce::Array<juce::File>& files, const juce::String& subfolder);
    juce::StringArray getUserCategories() const;

    /** The genre (true) or character tags that at least three entries use, most used first. */
    juce::StringArray getTagVocabulary (bool genres) const;

    //==============================================================================
    // Filled once by the processor after construction: the state that does not live in parameters
    // ("EXTRA": user wavetable, sequence, morph corners), written and read back.
    std::function<std::unique_ptr<juce::XmlElement>()> extraStateProvider;
    std::function<void (const juce::XmlElement*)> extraStateRestorer;

private:
    void beginUndoStep (const juce::String& name);
    void endUndoStep();
    void publishPresetNames();
    void setCurrentNameOnly (const juce::String& name);

    juce::AudioProcessorValueTreeState& tree;
    juce::UndoManager* undoManager;
    std::vector<PresetEntry> presets; // message thread
    int numFactoryPresets = 0;

    // The slots are copied by a host's saving thread, so they change only under the lock.
    mutable juce::CriticalSection compareLock;
    std::array<std::vector<ParamValue>, 2> compareSlots;
    std::atomic<int> compareSide{ 0 };
    std::atomic<unsigned int> compareVersion{ 0 };

    mutable juce::CriticalSection nameLock; // guards currentName alone
    juce::String currentName{ "Init" };
    std::atomic<int> currentIndex{ -1 };
    std::atomic<bool> dirty{ false };
    std::atomic<bool> applying{ false };

    mutable juce::SpinLock presetNamesLock; // held only to copy or swap the pointer
    std::shared_ptr<const juce::StringArray> presetNames;

    juce::StringArray listenedIds;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};

} // namespace solvantrix
