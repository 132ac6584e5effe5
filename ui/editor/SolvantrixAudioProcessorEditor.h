#pragma once

#include "ui/content/OfflineRenderer.h"
#include "ui/content/PresetBrowser.h"
#include "ui/content/SourceBar.h"
#include "ui/content/WavetableEditor.h"
#include "ui/editor/ControlCatalogue.h"
#include "ui/editor/HeaderBar.h"
#include "ui/editor/ModuleCard.h"
#include "ui/editor/ModulePages.h"
#include "ui/editor/Overlays.h"
#include "ui/editor/SectionHost.h"
#include "ui/look/AmountBar.h"
#include "ui/look/Animated.h"
#include "ui/look/ArpView.h"
#include "ui/look/ChoiceControl.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/DriftView.h"
#include "ui/look/EnvelopeView.h"
#include "ui/look/FilterCurveView.h"
#include "ui/look/KnobMenuProvider.h"
#include "ui/look/LevelMeter.h"
#include "ui/look/LfoShapeView.h"
#include "ui/look/ModeSwitch.h"
#include "ui/look/MorphPad.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/ScopeHistory.h"
#include "ui/look/SignalChainView.h"
#include "ui/look/StepGrid.h"
#include "ui/look/ToggleControl.h"
#include "ui/look/VoiceView.h"
#include "ui/look/VuMeter.h"
#include "ui/look/WavetableView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace solvantrix
{
class SolvantrixAudioProcessor;
class UiSettings;
class RotaryControl;

/** The instrument's window. Everything is laid out on a design canvas of 1440 x 900 units that is
    scaled as a whole to the window, which keeps the ratio 1.6 between 1008 x 630 and 2880 x 1800.
    Behind the cards lies a pre-rendered backdrop, rendered again ten timer ticks after the last resize.
    A change of skin or language rebuilds the whole interface in place on the next tick.

    The 33 ms timer is the only poller of processor state for the interface. Message thread only. */
class SolvantrixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::FileDragAndDropTarget,
                                       public KnobMenuProvider,
                                       public juce::Timer
{
public:
    /** The design surface: the backdrop image under the section host's panels, sections and labels. */
    class Canvas : public SectionHost
    {
    public:
        void paint (juce::Graphics&) override;

        /** Renders the backdrop with the glass cards at this scale and repaints. */
        void renderBackdrop (float scale);

        std::vector<juce::Rectangle<int>> cardRects;
        float backdropScale = 0.0f;
        juce::Image backdrop;
        int renderCount = 0; // how often the backdrop was rendered
    };

    /** Hands every key that reaches the standalone window to the editor, also while the focus sits
        outside the editor in that window. */
    class WindowKeys : public juce::KeyListener
    {
    public:
        explicit WindowKeys (SolvantrixAudioProcessorEditor& editor) : owner (editor) {}
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        bool keyStateChanged (bool isKeyDown, juce::Component*) override;

    private:
        SolvantrixAudioProcessorEditor& owner;
    };

    /** Any mouse press in the editor ends the keyboard-focus frames that Tab shows. */
    class MouseEndsFocusFrames : public juce::MouseListener
    {
    public:
        explicit MouseEndsFocusFrames (SolvantrixAudioProcessorEditor& editor) : owner (editor) {}
        void mouseDown (const juce::MouseEvent&) override;

    private:
        SolvantrixAudioProcessorEditor& owner;
    };

    static constexpr int designWidth = 1440;
    static constexpr int designHeight = 900;
    static constexpr int timerIntervalMs = 33;
    static constexpr int backdropDelayTicks = 10;
    static constexpr int numCards = 14;

    /** Positions in `cards`, the order the cards are made in. */
    enum CardIndex
    {
        voiceCard,
        lofiCard,
        wavetableCard,
        filter2Card,
        dnaCard,
        lfoCard,
        modEnvelopesCard,
        matrixCard,
        macrosCard,
        arpCard,
        seqCard,
        morphCard,
        fxCard,
        noiseCard
    };

    explicit SolvantrixAudioProcessorEditor (SolvantrixAudioProcessor& processor);
    ~SolvantrixAudioProcessorEditor() override;

    /** The backdrop scale for the window's width: width / 1440 times the main display's scale. */
    float getRenderScale() const;

    /** The same for a given width and display scale, limited to 0.7 ... 3. */
    static float renderScaleFor (int width, float displayScale);

    /** 1440 x scale by 900 x scale, each rounded; the position is kept. */
    void setInterfaceScale (float scale);

    void rebuildInterface();
    void togglePresetPanel();

    /** The LFO card shows LFO `index` + 1 (clamped to 0 ... 3) and the matrix card starts with slot group
        `index` (clamped to 0 ... 3); the card is laid out again and the timer's duties run at once. */
    void selectLfo (int index);
    void selectMatrixPage (int index);
    int getSelectedLfo() const noexcept { return selectedLfo; }
    int getSelectedMatrixPage() const noexcept { return selectedMatrixPage; }

    /** One column of the lo-fi card: a title, its parameter IDs, whether the first is the module's on
        switch, and its share of the width. */
    struct LoFiModuleSpec
    {
        const char* title;
        std::vector<const char*> parameterIds;
        bool hasOnSwitch;
        float weight;
    };

    static const std::vector<LoFiModuleSpec>& loFiModules();

    /** The effects in rack order, and the IDs of effect i (its on switch first). */
    static const juce::StringArray& effectNames();
    static const juce::StringArray& effectParameterIds (int effect);

    /** The accent of oscillator 0 to 3's controls. */
    static juce::Colour oscillatorAccent (int oscillator);

    /** A section's status note as the timer wants it: already translated, with its colour. */
    struct StatusNote
    {
        juce::String note;
        juce::Colour colour;
    };

    /** Status notes by English section title (or status key), built anew on every tick. */
    using StatusMap = std::map<juce::String, StatusNote>;

    /** Alpha 1.0 for active, 0.45 for dimmed, on the control of every ID that has one. */
    void setControlsActive (bool active, const juce::StringArray& paramIDs);

    /** Gives every section of the host the note its key has in the map (none: empty, transparent);
        the host repaints once when any section changed. */
    static void applySectionStatus (const StatusMap& status, SectionHost& host);

    static constexpr float dimmedAlpha = 0.45f;
    static constexpr float dimmedStepGridAlpha = 0.6f;

    /** Runs the timer's duties at once from a click or menu handler: a rebuild that becomes due is
        deferred to the message loop, so no component is destroyed while its own handler runs. */
    void followProcessorNow();

    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void resized() override;

    // A dropped audio file opens in the source bar; only where the bar has a file player.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void timerCallback() override;

    /** The computer keyboard's note row "AWSEDFTGYHUJKOLP;" from C of `keyboardOctave`, with Z and X
        as octave keys, played from the held keys while this program is in front, no text field has
        the focus, no overlay shows and neither Ctrl nor Alt is held. Only where the source bar has a
        file player (the standalone program): the plug-ins leave the keys to the host. */
    void pollComputerKeyboard();

    // Menus. Each is built fresh on every opening and shown asynchronously; an answer that arrives after
    // the editor is gone does nothing. The builders are public so the menus can be read as they would show.

    /** The five interface sizes of the settings menu, in menu order (items 100 to 104). */
    static constexpr std::array<float, 5> interfaceScales{ 0.75f, 0.9f, 1.0f, 1.25f, 1.5f };
    static constexpr int tooltipDelayMs = 650;

    /** The settings menu, shown at the anchor (or at the mouse when there is none). */
    void showSettingsMenu (juce::Component* anchor);
    juce::PopupMenu buildSettingsMenu();

    /** Carries out a settings menu item; nothing for 0, an unknown ID or an editor that is gone. */
    static void handleSettingsMenuResult (juce::Component::SafePointer<SolvantrixAudioProcessorEditor> editor,
                                          std::array<float, 5> scales, int result);

    /** Keep, MIDI learn and "Modulate with" after a knob's own items. */
    void extendKnobMenu (Knob& knob, juce::PopupMenu& menu) override;

    /** Routes the source to the destination through the first matrix slot whose source and destination
        are both Off, as one undo step, and shows that slot; with none free, says so and changes nothing. */
    void assignModulationToFreeSlot (int source, int destination);

    /** The LEARN / CC n / KEEP marks of the knobs, redrawn only when the learn map or the kept list moved. */
    void updateLearnKeepMarks();

    /** Corner 1 to 3 (B, C, D): the knobs, a preset, or clearing it; shown at its store button. */
    void showMorphStoreMenu (int corner);
    juce::PopupMenu buildMorphStoreMenu (int corner);

    /** Factory and user lo-fi snapshots, saving one and the snapshot folder; shown at the Snapshots button. */
    void showLoFiSnapshotMenu();
    juce::PopupMenu buildLoFiSnapshotMenu();
    void showSaveLoFiSnapshotDialog();

    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }

    Canvas& getCanvas() noexcept { return canvas; }
    PresetBrowser* getPresetBrowser() noexcept { return presetBrowser.get(); }
    HeaderBar* getHeaderBar() const noexcept { return headerBar.get(); }
    HelpOverlay* getHelpOverlay() const noexcept { return helpOverlay.get(); }
    AboutOverlay* getAboutOverlay() const noexcept { return aboutOverlay.get(); }
    bool isPresetPanelOpen() const noexcept { return presetPanelOpen; }
    ModulePages* getModulePages() const noexcept { return modulePages.get(); }
    CustomLookAndFeel& getCustomLookAndFeel() noexcept { return lookAndFeel; }

    /** The control made for a parameter, or null for one without (every caller skips those). */
    juce::Component* findControl (const juce::String& paramID) const;
    const std::vector<std::unique_ptr<juce::Component>>& getOwnedControls() const noexcept { return ownedControls; }
    const std::map<juce::String, juce::Component*>& getControlMap() const noexcept { return controlMap; }
    ModuleCard* getCard (int index) const noexcept;
    WavetableEditor* getWavetableEditor() const noexcept { return wavetableEditor.get(); }
    SourceBar* getSourceBar() const noexcept { return sourceBar.get(); }
    const ScopeHistory& getScopeHistory() const noexcept { return scopeHistory; }
    const std::vector<Animated*>& getAnimated() const noexcept { return animated; }

    // For tests: what the timer reads and writes that the component tree does not show.
    bool isBypassShown() const noexcept { return bypassShown; }
    static const juce::StringArray& statusParameterIds(); // every ID the timer's tables name

private:
    void buildInterface();
    void layoutSoundPage();

    // The four factories every parameter control goes through: each translates the help text, makes the
    // control visible in `currentParent`, registers it under its ID and hands it to `ownedControls`.
    RotaryControl* addRotary (const juce::String& paramID, const juce::String& caption, juce::Colour accent,
                              const juce::String& help, bool bipolar);
    ChoiceControl* addChoice (const juce::String& paramID, const juce::String& caption, juce::Colour accent,
                              const juce::String& help);
    ToggleControl* addToggle (const juce::String& paramID, const juce::String& caption, juce::Colour accent,
                              const juce::String& help);
    AmountBar* addAmountBar (const juce::String& paramID, juce::Colour accent, const juce::String& help);
    void addCatalogueControls (ControlGroup group);
    void buildKeyboard();
    void buildLoFiMeters();
    void buildLevelMeters();
    void buildSourceBar();
    void registerAnimated();
    void destroyBuiltComponents();

    /** The first half of a rebuild: the layout state saved, every built component gone, the canvas empty. */
    void tearDownInterface();

    /** A parameter's current value in its own units; 0 for an ID without parameter. */
    float parameterValue (juce::StringRef paramID) const;
    bool parameterOn (juce::StringRef paramID) const { return parameterValue (paramID) > 0.5f; }
    int parameterIndex (juce::StringRef paramID) const { return juce::roundToInt (parameterValue (paramID)); }

    /** True when every value stored in morph corners B to D equals its parameter's current value. */
    bool cornersMatchTheKnobs() const;

    friend struct BuildInterfaceTiming; // the benchmark times the construction pass on its own
    friend struct PageLayoutTiming;     // the benchmark times the layouts on their own

    bool playsComputerKeyboard() const;
    bool mayPlayComputerKeyboard() const;
    void releaseComputerKeyboardNotes();
    void detachWindowKeys();

    SolvantrixAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::shared_ptr<UiSettings> settings;
    CustomLookAndFeel lookAndFeel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    OfflineRenderer offlineRenderer;
    Canvas canvas;
    juce::Component* currentParent = nullptr;
    ScopeHistory scopeHistory; // kept across rebuilds: the timer fills it, the source bar reads it
    MouseEndsFocusFrames mouseEndsFocusFrames{ *this };
    std::unique_ptr<ModulePages> modulePages;
    std::unique_ptr<HeaderBar> headerBar;
    std::unique_ptr<PresetBrowser> presetBrowser;
    std::vector<juce::Component::SafePointer<juce::Component>> hiddenByFullScreen;
    std::array<std::unique_ptr<ModuleCard>, numCards> cards;
    std::unique_ptr<juce::MidiKeyboardComponent> keyboard;
    std::unique_ptr<juce::TextButton> resetLoFiButton, snapshotButton;
    std::unique_ptr<SourceBar> sourceBar;
    std::unique_ptr<LevelMeter> inputMeter, outputMeter;

    // The computer keyboard, kept across rebuilds: the note each key of the row sounds (0 for none).
    static constexpr int noteRowKeys = 17;
    bool recordKeyLatch = false;
    std::array<int, noteRowKeys> heldNotes{};
    int keyboardOctave = 4;
    bool octaveKeyLatch = false;
    WindowKeys windowKeys{ *this };
    juce::WeakReference<juce::Component> keyListenerHost; // the top-level component `windowKeys` is on
    std::unique_ptr<juce::TextButton> wavetableEditButton;
    std::unique_ptr<RotaryControl> wavetableLevelKnob; // a second knob on "syn.mix.wt", outside the map
    std::unique_ptr<WavetableView> wavetableView;
    std::unique_ptr<LfoShapeView> lfoShapeView;
    std::unique_ptr<VoiceView> voiceView;
    std::unique_ptr<FilterCurveView> filterCurveView;
    std::unique_ptr<DriftView> driftView;
    std::array<std::unique_ptr<EnvelopeView>, 2> envelopeViews; // envelopes 3 and 4
    std::unique_ptr<ArpView> arpView;
    std::array<std::unique_ptr<juce::TextButton>, 4> lfoButtons, matrixPageButtons;
    std::unique_ptr<ModeSwitch> arpModeSwitch, seqModeSwitch;
    std::array<std::unique_ptr<juce::TextButton>, 6> laneButtons;
    std::array<std::unique_ptr<juce::TextButton>, 4> sequencePageButtons;
    std::array<std::unique_ptr<juce::TextButton>, 3> morphStoreButtons; // corners B, C, D
    std::unique_ptr<juce::TextButton> morphClearButton, noiseButton;
    std::unique_ptr<StepGrid> stepGrid;
    std::unique_ptr<MorphPad> morphPad;
    std::unique_ptr<VuMeter> inputVu, outputVu;
    std::unique_ptr<SignalChainView> signalChainView;
    std::unique_ptr<HelpOverlay> helpOverlay;
    std::unique_ptr<WavetableEditor> wavetableEditor; // the overlay over the whole canvas, hidden until opened
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::vector<std::unique_ptr<juce::Component>> ownedControls;
    std::map<juce::String, juce::Component*> controlMap;
    std::vector<Animated*> animated;
    bool presetPanelOpen = true;
    bool fileDragHover = false;
    bool bypassShown = false;
    int seenSkinChangeCount = 0;
    int seenLanguageChangeCount = 0;
    int backdropCountdown = 0;
    bool deferRebuild = false;

    // Layout: the sound page, the cards' contents and the helpers they share (design units).
    void connectLayouts();
    juce::Rectangle<int> layoutCardHeader (juce::Rectangle<int>& area, const ModuleCard& card, int gap);
    juce::Rectangle<int> addPanel (SectionHost& host, juce::Rectangle<int> area, const juce::String& title,
                                   juce::Colour accent);
    RotaryControl* findRotary (const juce::String& paramID) const;
    void placeControl (const juce::String& paramID, juce::Rectangle<int> bounds);
    int layoutKnobs (const juce::StringArray& paramIDs, juce::Rectangle<int> area, int maxKnobSize, int maxRows);
    int layoutKnobGrid (const std::vector<RotaryControl*>& knobs, juce::Rectangle<int> area, int maxKnobSize,
                        int maxRows, bool alignTop);
    void showControl (const juce::String& paramID, bool visible);

    void layoutOscillatorsSection (juce::Rectangle<int> r);
    void layoutFilterSection (juce::Rectangle<int> r);
    void layoutEnvelopesSection (juce::Rectangle<int> r);

    void layoutVoiceCard (juce::Rectangle<int> bounds);
    void layoutWavetableCard (juce::Rectangle<int> bounds);
    void layoutFilter2Card (juce::Rectangle<int> bounds);
    void layoutAnalogDnaCard (juce::Rectangle<int> bounds);
    void layoutLfoCard (juce::Rectangle<int> bounds);
    void layoutLfoSpeed (int lfo, juce::Rectangle<int> area);
    void layoutLfoTarget (int lfo, juce::Rectangle<int> area);
    void layoutModEnvelopesCard (juce::Rectangle<int> bounds);
    void layoutMatrixCard (juce::Rectangle<int> bounds);
    void layoutMacrosCard (juce::Rectangle<int> bounds);
    void layoutArpeggiatorCard (juce::Rectangle<int> bounds);
    void layoutSequencerCard (juce::Rectangle<int> bounds);
    void layoutMorphCard (juce::Rectangle<int> bounds);
    void layoutEffectsCard (juce::Rectangle<int> bounds);
    void layoutLoFiCard (juce::Rectangle<int> bounds);
    void layoutNoiseCard (juce::Rectangle<int> bounds);
    void layoutLoFiModule (SectionHost& host, juce::Rectangle<int> column, const juce::String& title,
                           const juce::StringArray& paramIDs, bool hasOnSwitch);

    int selectedLfo = 0;        // kept across rebuilds
    int selectedMatrixPage = 0; // kept across rebuilds

    // What the learn and keep marks were last drawn from; the start values differ from every real one.
    int shownLearnVersion = -1;
    int shownArmedParameter = -2;
    int shownKeepChangeCount = -1;

    /** The editor's save of a lo-fi snapshot once the name is known (asks before replacing a file). */
    void saveLoFiSnapshotAs (const juce::String& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvantrixAudioProcessorEditor)
};
} // namespace solvantrix
