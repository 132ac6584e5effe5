#pragma once

#include "presets/PresetEntry.h"
#include "ui/editor/IconButton.h"
#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace solvantrix
{
class SolvantrixAudioProcessor;
class PresetManager;
class UiSettings;

/** A peak amplitude as a lamp level: 20 log10 (peak) dB (-120 dB at 1e-6 and below), then
    (dB + 60) / 48 within 0 ... 1, so -60 dBFS is dark and -12 dBFS full. Non-finite peaks are dark. */
float ledLevelFromPeak (float peak) noexcept;

/** The product logo: a wave that turns from square to sine, the letter-spaced name and the strap line.
    Clicks fall through to the header. */
class Logo : public juce::Component
{
public:
    Logo();
    void paint (juce::Graphics&) override;
};

/** A small lamp with a glow that follows a level of 0 ... 1, and its label. */
class ActivityLed : public juce::Component, public juce::SettableTooltipClient
{
public:
    ActivityLed (const juce::String& label, juce::Colour colour);

    /** Repaints only when the level moves by more than 0.01 from the one shown. */
    void setLevel (float newLevel);
    float getLevel() const noexcept { return level; }

    void paint (juce::Graphics&) override;

    juce::String label;
    juce::Colour colour;

private:
    float level = 0.0f;
};

/** The strip across the top of the sound page: panel switch, logo, preset navigation with the preset
    menu and the save dialog, A/B compare, Init, undo and redo, the activity lamps, settings, user guide
    and bypass. It keeps only what it last showed; `tick` (every 33 ms, from the editor's timer) is the
    only place where it reads state back. Message thread only. */
class HeaderBar : public juce::Component, public Animated
{
public:
    explicit HeaderBar (SolvantrixAudioProcessor& processor);
    ~HeaderBar() override;

    /** The settings button as the menu's anchor. */
    std::function<void (juce::Component*)> onSettings;
    std::function<void()> onTogglePresetPanel;
    std::function<void()> onUserGuide;

    /** Opens the save dialog, proposing the current name ("<name> Copy" for a factory entry). */
    void savePreset();

    void tick() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The preset menu as a click on the preset box shows it, and what its answer does. The handler
        holds a safe pointer: once the header is gone it does nothing. */
    juce::PopupMenu buildPresetMenu() const;
    static juce::PopupMenu presetMenuFor (const std::vector<PresetEntry>& entries, int currentIndex);
    std::function<void (int)> presetMenuHandler();

    /** Item IDs of the preset menu: entries from 1, skipping the two fixed items, so no number of
        presets can reach them. */
    static constexpr int saveAsItemId = 10001, rescanItemId = 10002, noUserPresetsItemId = -1;
    static int menuIdForEntry (int index) noexcept;
    static int entryForMenuId (int id) noexcept; // -1 for an ID that is no entry

    /** The entry the next and previous buttons load from `current` among `count` entries (-1 when empty). */
    static int nextIndex (int current, int count) noexcept;
    static int previousIndex (int current, int count) noexcept;

    /** The name the save dialog proposes. */
    juce::String proposedSaveName() const;

    /** The save after the dialog: asks first when a user preset of that name (in any letter case)
        exists, warns when the save fails. */
    void saveUnderName (const juce::String& name);

    Logo logo;
    IconButton presetPanelButton, previousButton, nextButton, favouriteButton, saveButton, initButton, undoButton,
        redoButton, settingsButton, guideButton, bypassButton;
    juce::TextButton presetBox, compareButton, copyButton;
    ActivityLed inputLed, outputLed;

private:
    void showPresetMenu();
    void handlePresetMenuResult (int result);
    void writeUserPreset (const juce::String& name);

    SolvantrixAudioProcessor& processor;
    PresetManager& presetManager;
    std::shared_ptr<UiSettings> settings;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;

    juce::String shownName;
    bool shownDirty = false;
    juce::Rectangle<int> saveSlotBounds; // the save button's slot, part of the pill

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
} // namespace solvantrix
