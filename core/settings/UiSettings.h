#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace solvantrix
{
/** The user's interface preferences across runs: language, skin, microphone switch and hint,
    recording format, module layout, preset panel, randomizer groups and kept knobs, recent presets
    and favourites. The sound itself never lives here.

    One process-wide instance, reached through shared(): the first holder creates it from the file,
    the last one to let go destroys it, which writes any pending change. Every setter writes through
    to the store at once; the file follows 3000 ms after the latest change (timerCallback).

    The file is "SOLVANTRIX.settings" in ORMIVALENTRAXUS/SOLVANTRIX below the application-data folder.
    A file over 4 MiB, or one that does not parse, reads as all defaults and is left untouched until
    the user changes something. Message thread, except shared().
*/
class UiSettings : public juce::Timer
{
public:
    ~UiSettings() override;

    /** The one instance; any thread. */
    static std::shared_ptr<UiSettings> shared();

    /** Where the settings are stored. */
    static juce::File settingsFile();

    static constexpr int saveDelayMs = 3000;
    static constexpr int maxRecentPresets = 20;

    /** The stored code, or the system language when none is stored. */
    juce::String language() const;
    /** A non-empty code is stored as given; an empty one removes the key. */
    void setLanguage (const juce::String& code);

    /** The stored skin clamped to 0..3; stored unchanged. */
    int skin() const;
    void setSkin (int skinIndex);

    bool microphoneOn() const;
    void setMicrophoneOn (bool on);

    /** True once per user, ever: the first call stores that the hint was shown. */
    bool takeMicrophoneHint();

    /** Not clamped here: the recorder limits it. */
    int recordFormat() const;
    void setRecordFormat (int format);

    juce::String moduleLayout() const;
    void setModuleLayout (const juce::String& layout);

    bool presetPanelOpen() const;
    void setPresetPanelOpen (bool open);

    /** The randomizer's groups: six bits, on reading and on writing. */
    int randomGroups() const;
    void setRandomGroups (int mask);

    const juce::StringArray& keptParameters() const { return kept; }
    void toggleKeptParameter (const juce::String& parameterId);
    void clearKeptParameters();

    /** Newest first, at most maxRecentPresets. */
    const juce::StringArray& recentPresets() const { return recents; }
    void addRecentPreset (const juce::String& presetName);

    const juce::StringArray& favourites() const { return favouriteNames; }
    bool isFavourite (const juce::String& presetName) const;
    void toggleFavourite (const juce::String& presetName);

    /** Moves with every change of the kept parameters; the editor refreshes its knob badges on it. */
    int changeCount() const { return changes; }

    /** Writes a pending change now; called 3000 ms after the latest change. */
    void timerCallback() override;

private:
    friend class juce::SharedResourcePointer<UiSettings>;
    UiSettings();

    juce::PropertiesFile& store();
    void setValue (const juce::String& key, const juce::var& value);
    void removeValue (const juce::String& key);
    void changed();

    std::unique_ptr<juce::PropertiesFile> file;
    bool fileRefused = false; // the file on disk was not read; it is replaced on the first change

    juce::StringArray favouriteNames;
    juce::StringArray recents;
    juce::StringArray kept;
    int changes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UiSettings)
};
} // namespace solvantrix
