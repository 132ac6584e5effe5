#pragma once

// The one audio processor of the instrument. It owns the parameter tree, the preset manager and every
// audio-side object, runs the block road on the audio thread (processBlock), prepares the engine for
// the quality level, and keeps the global lo-fi file in step with the "lofi." parameters.
//
// Threads: the constructor, destructor, timer and every own operation run on the message thread unless
// marked; processBlock and what it calls run on the audio thread under the wrapper's callback lock.

#include "core/LevelBlock.h"
#include "core/MidiLearnMap.h"
#include "core/ProcessStatistics.h"
#include "core/ScopeFifo.h"
#include "core/SequencerSteps.h"
#include "effects/lofi/LoFiLab.h"
#include "effects/lofi/LoFiParameters.h"
#include "effects/rack/FxRack.h"
#include "effects/rack/FxRackSettings.h"
#include "engine/SynthEngine.h"
#include "engine/arp/ArpSequencer.h"
#include "engine/bank/WavetableBank.h"
#include "engine/morph/MorphCorners.h"
#include "core/params/ParameterChangeCount.h"
#include "core/params/ParameterSnapshot.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <memory>

namespace solvantrix
{

class AudioFilePlayer;
class OutputRecorder;

class SolvantrixAudioProcessor : public juce::AudioProcessor,
                                 private juce::AudioProcessorParameter::Listener,
                                 private juce::Timer
{
public:
    enum class InputSource : int
    {
        live = 0,
        file = 1
    };

    explicit SolvantrixAudioProcessor (bool isMainInstance);
    ~SolvantrixAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "SOLVANTRIX"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 10.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Quality levels: applied by the timer, never on the audio thread.
    void applyQualityChange();
    int getAppliedQuality() const noexcept { return appliedQuality.load (std::memory_order_relaxed); }

    void setUserWavetable (std::unique_ptr<Wavetable> table);
    bool hasPendingUserWavetable() const;
    const Wavetable* currentUserWavetable() const noexcept { return wavetableBank.currentUserTable(); }
    WavetableBank& getWavetableBank() noexcept { return wavetableBank; }

    void resetLoFi();
    static juce::File globalLoFiFile();
    static juce::File lofiSnapshotFolder();
    static bool isLoFiParameterId (const juce::String& id) { return id.startsWith ("lofi."); }

    bool isMidiLearnable (int parameterIndex) const;
    int parameterIndexForId (const juce::String& id) const;

    // The plug-in state: "SOLVANTRIX" holding "SYNTH", "LOFI" and "MIDILEARN".
    std::unique_ptr<juce::XmlElement> createStateXml() const;
    void restoreStateXml (const juce::XmlElement& root);
    void resetForFreshStart();
    void restoreMidiLearn (const juce::XmlElement& root);

    // The "EXTRA" element inside "SYNTH" of states and presets: user wavetable, sequence, morph corners.
    std::unique_ptr<juce::XmlElement> createExtraState() const;
    void restoreExtraState (const juce::XmlElement& extra);

    // The morph pad's stored corners; after every change publishMorphCorners hands them to the audio thread.
    MorphCorners& getMorphCorners() noexcept { return morphCorners; }
    void publishMorphCorners();

    // The morph menus' operations on corner B, C or D (1..3; other indices only publish again).
    void clearMorphCorner (int corner);
    void storeMorphCornerFromKnobs (int corner);
    // A preset index outside the preset list does nothing at all.
    void storeMorphCornerFromPreset (int corner, int presetIndex);

    // What the state holds beside the parameters (MIDI learn, steps, morph corners, the user table) has
    // changed this many times; any thread. The timer tells the host when it moves.
    unsigned int getNonParameterStateVersion() const noexcept;

    // The message that stops one note's voices at once inside a block's MIDI (a plug-in layer's choke).
    static juce::MidiMessage noteStopMessage (int note);

    // The soft knee of the clip guard: straight up to 0.9, never above 1.0.
    static float clipGuard (float x) noexcept;

    // Steps the 250 ms timer once (the tests drive it directly).
    void timerTick() { timerCallback(); }

    //==============================================================================
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    LevelBlock& getLevels() noexcept { return levels; }
    ScopeFifo& getScopeFifo() noexcept { return scopeFifo; }
    const ProcessStatistics& getStatistics() const noexcept { return statistics; }
    juce::AudioProcessLoadMeasurer& getLoadMeasurer() noexcept { return loadMeasurer; }
    SequencerSteps& getSequencerSteps() noexcept { return sequencerSteps; }
    MidiLearnMap& getMidiLearn() noexcept { return midiLearn; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }
    AudioFilePlayer* getFilePlayer() noexcept { return filePlayer.get(); }
    OutputRecorder* getRecorder() noexcept { return recorder.get(); }
    SynthEngine& getEngine() noexcept { return engine; }
    const ArpSequencer& getArpSequencer() const noexcept { return arpSequencer; }

    void setInputSource (InputSource source) noexcept { inputSource.store ((int) source); }
    InputSource getInputSource() const noexcept { return (InputSource) inputSource.load(); }

    bool getIsMainInstance() const noexcept { return isMainInstance; }
    bool getIsStandaloneMain() const noexcept { return isStandaloneMain; }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void timerCallback() override;

    static BusesProperties makeBuses();
    void startAudioIoThreads();
    void lookUpParameterPointers();
    void saveGlobalLoFi();

    // Renders into the block; answers false when it added nothing (no voice sounded, no effect ran).
    bool renderSynth (juce::AudioBuffer<float>& buffer, int start, int count, int numOut) noexcept;
    bool refreshParameterRecords() noexcept;
    void applySynthParams() noexcept;
    void handleMidiEvent (const juce::MidiMessage& message) noexcept;
    const juce::MidiBuffer& withoutMalformedMessages (const juce::MidiBuffer& midi) noexcept;
    void reportNonParameterChanges();
    void handleLearnedController (int controller, int value) noexcept;
    void changePlayMode (int oldMode, int newMode, const juce::MidiBuffer& midi) noexcept;
    void prepareEngine (int quality, double sampleRate);

    // The parameters, read once per block into the plain records the DSP consumes.
    SynthParams readSynthParams() noexcept;
    FxRackSettings readFxRackSettings() const noexcept;
    PerformanceSettings readPerformanceSettings() const noexcept;
    bool morphOn() const noexcept;
    float morphX() const noexcept;
    float morphY() const noexcept;

    int currentQualityChoice() const noexcept;
    float readOutputGain() const noexcept;
    float readBypassTarget() const noexcept;
    float readExternalLevel() const noexcept;

    //==============================================================================
    const bool isMainInstance;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<PresetManager> presetManager;
    LoFiParameters lofiParameters;

    ParameterSnapshot snapshot;  // bound once; read on the audio thread when a parameter moved
    ParameterChangeCount parameterChanges { parameters };
    std::atomic<float>* outputParameter = nullptr;
    std::atomic<float>* bypassParameter = nullptr;
    std::atomic<float>* guardParameter = nullptr;
    std::atomic<float>* externalLevelParameter = nullptr;
    std::atomic<float>* qualityParameter = nullptr;
    std::atomic<float>* morphOnParameter = nullptr;
    std::atomic<float>* morphXParameter = nullptr;
    std::atomic<float>* morphYParameter = nullptr;
    std::atomic<int> appliedQuality { -1 };

    WavetableBank wavetableBank;
    juce::CriticalSection processorLock;                 // the user-wavetable hand-over only; message thread
    std::unique_ptr<Wavetable> pendingUserWavetable;     // message thread

    SynthEngine engine;
    FxRack fxRack;
    std::atomic<float>* trimParameter = nullptr;
    float trimGain = 1.0f;                               // audio thread
    FxRackSettings fxRackSettings;                       // audio thread
    // The records as last read (audio thread): read again only when the change count has moved.
    SynthParams liveSynthParams;
    PerformanceSettings performanceSettings;
    int liveWavetableIndex = 0;
    uint32_t recordsChangeCount = 0;
    bool recordsCurrent = false;
    // What the engine was last given (audio thread): the live record with this table, unless morphed.
    const Wavetable* appliedWavetable = nullptr;
    bool engineHoldsLiveRecord = false;
    float trimRaw = 0.0f, trimTarget = 1.0f;             // audio thread: "syn.fx.trim" and its gain
    float outputRaw = 0.0f, outputTarget = 1.0f;         // audio thread: "main.output" and its gain
    double hostTempo = 120.0;                            // audio thread

    ArpSequencer arpSequencer;
    SequencerSteps sequencerSteps;
    juce::MidiBuffer arpOutput, arpInput;                // audio thread
    juce::MidiBuffer validMidi;                          // audio thread: the block's MIDI without malformed messages
    std::array<bool, 128> heldKeys {};                   // audio thread
    int previousPlayMode = 0;                            // audio thread

    MorphCorners morphCorners;

    juce::AudioBuffer<float> renderBuffer;
    LoFiLab lofiLab;
    juce::MidiKeyboardState keyboardState;
    juce::AudioBuffer<float> inputBuffer;
    LevelBlock levels;
    ScopeFifo scopeFifo;
    juce::AudioProcessLoadMeasurer loadMeasurer;
    ProcessStatistics statistics;
    MidiLearnMap midiLearn;
    std::array<juce::RangedAudioParameter*, MidiLearnMap::numControllers> defaultControllerMap {};

    std::unique_ptr<AudioFilePlayer> filePlayer;
    bool isStandaloneMain = false;
    std::atomic<bool> firstStateSeen { false };          // timer; also the host's state thread
    std::unique_ptr<OutputRecorder> recorder;
    std::atomic<int> inputSource { (int) InputSource::live };

    std::atomic<bool> lofiDirty { false };
    std::atomic<int> lofiSaveCountdown { 0 };            // timer; also the host's state thread

    std::atomic<unsigned int> userTableChanges { 0 };    // any thread
    std::atomic<unsigned int> reportedStateVersion { 0 }; // timer; also the host's state thread

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainRamp, bypassRamp, externalLevelRamp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SolvantrixAudioProcessor)
};

} // namespace solvantrix
