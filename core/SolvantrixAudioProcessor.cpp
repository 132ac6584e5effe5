/*
 * Runs the synthesiser as a JUCE audio processor. Each block takes in external input and
 * transport, refreshes the parameter records, sends MIDI straight or through the arpeggiator to
 * the engine, then mixes the input, runs the lo-fi lab and applies gain, bypass and guard.
 * prepareToPlay has to come first, because it sizes the buffers without which processBlock only
 * outputs silence. A 250 ms timer does the slower work: quality changes, wavetable hand-over, host
 * notification and the delayed lo-fi save. The saved state combines the preset manager's XML, a
 * lo-fi snapshot and the learned controllers.
 */
#include "core/SolvantrixAudioProcessor.h"

#include "core/BlockScan.h"
#include "core/BoundedXml.h"
#include "core/QualityLevels.h"
#include "core/XmlText.h"
#include "core/params/ParameterLayout.h"
#include "effects/lofi/LoFiSnapshots.h"
#include "engine/arp/MidiReserve.h"
#include "engine/arp/SequenceState.h"
#include "engine/morph/MorphCornerValues.h"
#include "engine/wavetable/UserWavetableFiles.h"
#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OutputRecorder.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include <cmath>
#include <optional>

namespace solvantrix
{

namespace
{
    bool isStandaloneWrapper (juce::AudioProcessor::WrapperType type)
    {
        // A processor built directly (not by a wrapper) reports Undefined; the process's own wrapper type
        // then decides, so a private instance inside the standalone application behaves like it.
        if (type == juce::AudioProcessor::wrapperType_Undefined)
            type = juce::PluginHostType::getPluginLoadedAs();

        return type == juce::AudioProcessor::wrapperType_Standalone;
    }

    // The fallback covers a parameter ID that the tree did not know, for which the pointer is
    // null. Relaxed order is enough because each value is used on its own.
    float load (const std::atomic<float>* p, float fallback) noexcept
    {
        return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
    }

    // The floor makes -100 dB and below exactly 0 instead of a tiny gain; -6 dB gives about 0.501.
    float decibelsToGainOrZero (float db) noexcept
    {
        return juce::Decibels::decibelsToGain (db, -100.0f);
    }

    void repairNonFinite (float* data, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (data[i]))
                data[i] = 0.0f;
    }

    // Peak for the ramped output path, called once the samples have been repaired.
    float magnitude (const float* data, int numSamples) noexcept
    {
        float largest = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            largest = juce::jmax (largest, std::abs (data[i]));
        return largest;
    }

    // Any room for the block's MIDI copies (the filtered host MIDI, the arpeggiator's input) is taken in
    // prepare; a block carrying more drops its excess controllers, never a note-off.
    constexpr int midiCopyReserveBytes = ArpSequencer::outputReserveBytes;

    // A channel message whose data bytes are not all below 128 is no MIDI at all.
    bool isMalformed (const juce::MidiMessageMetadata& event) noexcept
    {
        // The first byte must be a status byte, so running status is refused. System messages from
        // 0xf0 up pass without a look at their data, which lets the note-stop message through. A
        // note-on 0x90 0x80 0x40 is malformed, since its note byte is 128.
        const auto status = event.data[0];
        if (status < 0x80)
            return true;
        if (status >= 0xf0)
            return false;

        for (int i = 1; i < event.numBytes; ++i)
            if (event.data[i] >= 0x80)
                return true;
        return false;
    }

    // The note-stop message: a system-exclusive message under the non-commercial maker ID.
    constexpr juce::uint8 noteStopHeader[] = { 0x7d, 'S', 'V', 'X' };

    // Returns the note that a note-stop message names, or -1 for every other message. The payload
    // must be exactly five bytes, four of header and one of note. The mask keeps the result within
    // 0..127, because isMalformed does not look inside system-exclusive data.
    int stoppedNote (const juce::MidiMessage& message) noexcept
    {
        if (! message.isSysEx() || message.getSysExDataSize() != (int) sizeof (noteStopHeader) + 1)
            return -1;

        const auto* data = message.getSysExData();
        for (size_t i = 0; i < sizeof (noteStopHeader); ++i)
            if (data[i] != noteStopHeader[i])
                return -1;
        return data[sizeof (noteStopHeader)] & 0x7f;
    }

    // Bindings that apply while a controller has no learned slot. The constructor resolves the IDs
    // to pointers once, so handling a controller needs no search by string.
    constexpr std::pair<int, const char*> defaultControllers[] = {
        { 5, "syn.voice.glide" },   { 16, "syn.macro8" },       { 17, "syn.macro4" },
        { 18, "syn.macro6" },       { 19, "syn.macro7" },       { 71, "syn.flt.reso" },
        { 72, "syn.amp.release" },  { 73, "syn.amp.attack" },   { 74, "syn.flt.cutoff" },
        { 76, "syn.flt.envAmount" }, { 77, "syn.fenv.decay" },  { 82, "syn.macro1" },
        { 83, "syn.macro2" },       { 85, "syn.macro3" },       { 93, "syn.macro5" },
    };
}

//==============================================================================
juce::AudioProcessor::BusesProperties SolvantrixAudioProcessor::makeBuses()
{
    // This runs while the base class is still being built, so the wrapper type comes from the
    // process and not from the wrapperType member. The input bus starts enabled only in the
    // standalone.
    const auto inputOn = isStandaloneWrapper (juce::PluginHostType::getPluginLoadedAs());
    return BusesProperties()
        .withInput ("External Input", juce::AudioChannelSet::stereo(), inputOn)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

SolvantrixAudioProcessor::SolvantrixAudioProcessor (bool mainInstance)
    : juce::AudioProcessor (makeBuses()),
      isMainInstance (mainInstance),
      parameters (*this, &undoManager, "SOLVANTRIX", createParameterLayout())
{
    presetManager = std::make_unique<PresetManager> (parameters, &undoManager);
    lofiParameters.bind (parameters);

    if (isMainInstance && isStandaloneWrapper (wrapperType))
    {
        // The file player and the recorder are created here only for the main standalone instance;
        // code that uses them tests for null first.
        startAudioIoThreads();
        isStandaloneMain = true;
    }

    lookUpParameterPointers();
    snapshot.bind (parameters);
    // Both callbacks capture this processor, so the preset manager must not outlive it. A null
    // extra element leaves the wavetable, the sequence and the morph corners as they are.
    presetManager->extraStateProvider = [this] { return createExtraState(); };
    presetManager->extraStateRestorer = [this] (const juce::XmlElement* extra)
    {
        if (extra != nullptr)
            restoreExtraState (*extra);
    };

    // A plug-in's main instance starts from the user's global lo-fi settings; the standalone
    // application only writes them, and private instances never touch the file.
    if (isMainInstance && ! isStandaloneMain && globalLoFiFile().existsAsFile())
        loadLoFiSnapshotFile (*this, globalLoFiFile());

    // The listeners go on after the global file has been loaded. Attached earlier, they would take
    // that load for a user edit and have the timer write the file back.
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (isLoFiParameterId (ranged->getParameterID()))
                ranged->addListener (this);

    for (const auto& [controller, id] : defaultControllers)
        defaultControllerMap[(size_t) controller] = parameters.getParameter (id);

    // The baseline is taken before the timer starts, so the first tick does not report the
    // construction itself as a project change.
    reportedStateVersion.store (getNonParameterStateVersion());
    startTimer (250);
}

SolvantrixAudioProcessor::~SolvantrixAudioProcessor()
{
    // The timer stops first so that no tick runs against members that are being taken down.
    stopTimer();

    // Removing a listener that was never added does nothing, so the lo-fi filter of the
    // constructor is not repeated.
    for (auto* p : getParameters())
        p->removeListener (this);

    // An edit from the last second or so may still be waiting for its delayed save. Either the
    // flag or a running countdown shows that, and without this write the edit would be lost.
    if (isMainInstance && (lofiDirty.load() || lofiSaveCountdown.load() > 0))
        saveGlobalLoFi();

    recorder.reset();
    filePlayer.reset();
}

void SolvantrixAudioProcessor::startAudioIoThreads()
{
    filePlayer = std::make_unique<AudioFilePlayer>();
    recorder = std::make_unique<OutputRecorder>();
}

void SolvantrixAudioProcessor::lookUpParameterPointers()
{
    outputParameter = parameters.getRawParameterValue ("main.output");
    qualityParameter = parameters.getRawParameterValue ("main.quality");
    bypassParameter = parameters.getRawParameterValue ("main.bypass");
    guardParameter = parameters.getRawParameterValue ("main.guard");
    externalLevelParameter = parameters.getRawParameterValue ("syn.extLevel");
    trimParameter = parameters.getRawParameterValue ("syn.fx.trim");
    morphOnParameter = parameters.getRawParameterValue ("syn.morph.on");
    morphXParameter = parameters.getRawParameterValue ("syn.morph.x");
    morphYParameter = parameters.getRawParameterValue ("syn.morph.y");
}

SynthParams SolvantrixAudioProcessor::readSynthParams() noexcept
{
    return snapshot.readSynthParams (wavetableBank);
}

FxRackSettings SolvantrixAudioProcessor::readFxRackSettings() const noexcept
{
    return snapshot.readFxRackSettings();
}

PerformanceSettings SolvantrixAudioProcessor::readPerformanceSettings() const noexcept
{
    return snapshot.readPerformanceSettings();
}

// A missing parameter reads as morph off, at the midpoint of both axes. The axes are stored in
// percent and returned as fractions: 75 gives 0.75.
bool SolvantrixAudioProcessor::morphOn() const noexcept { return load (morphOnParameter, 0.0f) >= 0.5f; }
float SolvantrixAudioProcessor::morphX() const noexcept { return load (morphXParameter, 50.0f) * 0.01f; }
float SolvantrixAudioProcessor::morphY() const noexcept { return load (morphYParameter, 50.0f) * 0.01f; }

//==============================================================================
void SolvantrixAudioProcessor::releaseResources()
{
    if (filePlayer != nullptr)
        filePlayer->release();
}

void SolvantrixAudioProcessor::reset()
{
    // A host's reset promises cleared buffers: the rack's delay and reverb tails go too.
    engine.reset();
    fxRack.reset();
    lofiLab.reset();
}

juce::AudioProcessorParameter* SolvantrixAudioProcessor::getBypassParameter() const
{
    return parameters.getParameter ("main.bypass");
}

juce::AudioProcessorEditor* SolvantrixAudioProcessor::createEditor()
{
    return new SolvantrixAudioProcessorEditor (*this);
}

// Hosts ask for programs from threads of their own: the names come from the manager's snapshot,
// never from the list a rescan may be replacing.
int SolvantrixAudioProcessor::getNumPrograms()
{
    // The list may be null or empty. One program is reported even then, and getProgramName answers
    // "Init" for it.
    const auto names = presetManager->getPresetNames();
    return juce::jmax (1, names != nullptr ? names->size() : 0);
}

int SolvantrixAudioProcessor::getCurrentProgram()
{
    return juce::jmax (0, presetManager->getCurrentIndex());
}

void SolvantrixAudioProcessor::setCurrentProgram (int index)
{
    presetManager->loadPreset (index);
}

const juce::String SolvantrixAudioProcessor::getProgramName (int index)
{
    if (const auto names = presetManager->getPresetNames(); names != nullptr && juce::isPositiveAndBelow (index, names->size()))
        return (*names)[index];

    return "Init";
}

bool SolvantrixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only mono and stereo are accepted, since the block code handles two channels at most. The
    // input may also be disabled, in which case the input buffer stays cleared.
    const auto output = layouts.getMainOutputChannelSet();
    const auto input = layouts.getMainInputChannelSet();

    const auto outputOk = output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
    const auto inputOk = input.isDisabled() || input == juce::AudioChannelSet::mono()
                         || input == juce::AudioChannelSet::stereo();
    return outputOk && inputOk;
}

//==============================================================================
void SolvantrixAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    copyXmlToBinary (*createStateXml(), destination);
}

std::unique_ptr<juce::XmlElement> SolvantrixAudioProcessor::createStateXml() const
{
    // The preset manager and the lo-fi capture may each return nothing, and their element is then
    // left out. The learned controllers always get an element, even an empty one.
    auto root = std::make_unique<juce::XmlElement> ("SOLVANTRIX");
    root->setAttribute ("version", 1);

    if (auto synth = presetManager->createStateXml())
        root->addChildElement (synth.release());

    if (auto lofi = captureLoFiSnapshot (*this))
        root->addChildElement (lofi.release());

    auto* learn = root->createNewChildElement ("MIDILEARN");
    const auto& list = getParameters();
    for (int cc = 0; cc < MidiLearnMap::numControllers; ++cc)
    {
        // Slots hold positions in the parameter list, but the ID is what gets saved, so a state
        // still finds its parameter if the list order changes. Controller 74 bound to the filter
        // cutoff is written as cc 74 with id "syn.flt.cutoff".
        const auto index = midiLearn.parameterFor (cc);
        if (index < 0 || index >= list.size())
            continue;

        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[index]))
        {
            auto* map = learn->createNewChildElement ("MAP");
            map->setAttribute ("cc", cc);
            map->setAttribute ("id", ranged->getParameterID());
        }
    }

    return root;
}

namespace
{
    // The state as JUCE's binary XML, parsed only when its nesting is within what a state can need: a
    // host hands us whatever its project file holds, and the XML parser recurses per level.
    std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes)
    {
        // Eight header bytes come before the text: the marker and the text length, both
        // little-endian. A blob of eight bytes or fewer can hold no text.
        constexpr juce::uint32 binaryXmlMagic = 0x21324356;
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
            return {};

        // A stored length above 2147483647 turns negative in the cast and is refused together with
        // zero.
        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        if (length <= 0)
            return {};

        // Text that is not UTF-8 is no state of ours (and JUCE's conversion would assert on it).
        const auto* text = static_cast<const char*> (data) + 8;
        // The stored length counts only as far as bytes are really there: a 100-byte blob that
        // claims 500 bytes of text is read for 92.
        const auto textBytes = juce::jmin (sizeInBytes - 8, length);
        if (! juce::CharPointer_UTF8::isValidString (text, textBytes))
            return {};

        return parseBoundedXml (juce::String::fromUTF8 (text, textBytes));
    }

    // A decimal integer of digits only, optionally signed; anything else is no number.
    std::optional<int> parseDecimal (const juce::String& text)
    {
        // Nine digits at most keep the value inside an int, since 999999999 is below 2147483647.
        // Text such as "12x" is refused as a whole instead of being read as 12. Negative numbers
        // do pass, so callers check the range themselves.
        const auto t = text.trim();
        const auto digits = t.startsWithChar ('-') || t.startsWithChar ('+') ? t.substring (1) : t;
        if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
            return std::nullopt;
        return t.getIntValue();
    }
}

void SolvantrixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The exchange lets one call only take this branch. The timer sets the same flag on its first
    // tick, so a state that arrives after that is loaded in full like any other.
    if (isStandaloneMain && ! firstStateSeen.exchange (true))
    {
        // The standalone application starts fresh on "Init" and keeps only the learned controllers.
        resetForFreshStart();

        if (data != nullptr && sizeInBytes > 0)
            if (const auto root = parseStateBlob (data, sizeInBytes); root != nullptr && hasTag (*root, "SOLVANTRIX"))
                restoreMidiLearn (*root);
        return;
    }

    if (data == nullptr || sizeInBytes <= 0)
        return;

    if (const auto root = parseStateBlob (data, sizeInBytes); root != nullptr && hasTag (*root, "SOLVANTRIX"))
        restoreStateXml (*root);

    // Opening a project must not rewrite the user's global lo-fi file, nor count as a change of it.
    lofiDirty.store (false);
    lofiSaveCountdown.store (0);
    reportedStateVersion.store (getNonParameterStateVersion());

    // In the standalone a load ends with bypass off whatever the state held, and this is reached
    // even when the blob could not be parsed.
    if (isStandaloneMain)
        if (auto* bypass = parameters.getParameter ("main.bypass"))
            bypass->setValueNotifyingHost (0.0f);
}

void SolvantrixAudioProcessor::restoreStateXml (const juce::XmlElement& root)
{
    // Absent parts are treated differently. Without a SYNTH or LOFI element the current settings
    // stay, while a missing MIDILEARN element still empties the controller map, because
    // restoreMidiLearn clears it before looking.
    if (const auto* synth = firstChildWithTag (root, "SYNTH"))
        presetManager->setStateFromXml (*synth);

    if (const auto* lofi = firstChildWithTag (root, "LOFI"))
        applyLoFiSnapshot (*this, *lofi);

    restoreMidiLearn (root);
}

void SolvantrixAudioProcessor::resetForFreshStart()
{
    // Only what differs from its default is set: a parameter that is set to its default through the
    // normalised form holds it one rounding step off the value it was built with, and the standalone would
    // then sound a hair unlike a fresh instance carrying the same state (the export's).
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getValue() != ranged->getDefaultValue())
                ranged->setValueNotifyingHost (ranged->getDefaultValue());

    // The preset goes on after the defaults and the undo history is cleared after both, so the
    // user cannot undo back to the state before the fresh start.
    presetManager->loadPreset (0);
    parameters.copyState();  // flush the tree's pending values before the history goes
    undoManager.clearUndoHistory();
    // Moving lo-fi parameters to their defaults has fired this class's own listener. Dropping the
    // flag and the countdown keeps that from being saved as a user edit.
    lofiDirty.store (false);
    lofiSaveCountdown.store (0);
    reportedStateVersion.store (getNonParameterStateVersion());
}

void SolvantrixAudioProcessor::restoreMidiLearn (const juce::XmlElement& root)
{
    // Clearing first means the map afterwards holds the bindings of this state alone.
    midiLearn.clear();

    const auto* learn = firstChildWithTag (root, "MIDILEARN");
    if (learn == nullptr)
        return;

    for (auto* map : learn->getChildIterator())
    {
        if (! hasTag (*map, "MAP"))
            continue;

        // The ID is looked up in the present parameter list. Entries with an unknown ID, a
        // parameter that may not be learned or no controller number are skipped one by one, and
        // the rest still load.
        const auto index = parameterIndexForId (map->getStringAttribute ("id"));
        if (index < 0 || ! isMidiLearnable (index) || ! map->hasAttribute ("cc"))
            continue;

        const auto cc = parseDecimal (map->getStringAttribute ("cc"));
        if (! cc.has_value() || *cc < 0 || *cc >= MidiLearnMap::numControllers)
            continue;

        // assign takes the parameter out of its other slots, so of two entries naming the same
        // parameter the later one stays. Two entries for the same controller end the same way.
        midiLearn.assign (*cc, index);
    }
}

//==============================================================================
void SolvantrixAudioProcessor::parameterValueChanged (int, float)
{
    // A learned controller moves parameters from inside processBlock, so this may run on the audio
    // thread. It only sets a flag; the timer does the file work.
    lofiDirty.exchange (true);
}

void SolvantrixAudioProcessor::timerCallback()
{
    // From the first tick on, setStateInformation no longer treats an incoming state as the
    // standalone's startup state.
    firstStateSeen.store (true);

    applyQualityChange();

    {
        const juce::ScopedLock lock (processorLock);
        // setUserWavetable has already offered the table once. While it is still held here, each
        // tick offers it again.
        if (pendingUserWavetable != nullptr)
            wavetableBank.publishUserTable (pendingUserWavetable);
    }

    reportNonParameterChanges();

    if (! isMainInstance)
        return;

    // A change restarts the countdown at 4 and skips the decrement below. The following quiet
    // ticks count 3, 2, 1, 0, so the file is written about one second after the last tick that saw
    // a change. Turning a knob for ten seconds therefore leads to one write.
    if (lofiDirty.exchange (false))
    {
        lofiSaveCountdown.store (4);
        return;
    }

    if (lofiSaveCountdown.load() > 0 && --lofiSaveCountdown == 0)
        saveGlobalLoFi();
}

unsigned int SolvantrixAudioProcessor::getNonParameterStateVersion() const noexcept
{
    // The change counters are added into one number that is only compared for being different, so
    // unsigned wrap-around does not matter. A new kind of state outside the parameters has to add
    // its counter here, or the host will not hear of its changes.
    return (unsigned int) midiLearn.getVersion() + sequencerSteps.getVersion() + morphCorners.getVersion()
           + userTableChanges.load() + presetManager->getCompareVersion();
}

void SolvantrixAudioProcessor::reportNonParameterChanges()
{
    // Message thread: a host learns of a project change outside the parameters only when told.
    const auto version = getNonParameterStateVersion();
    // The exchange stores the new version and compares the old one in one step. Several changes
    // between two ticks lead to one notification.
    if (reportedStateVersion.exchange (version) != version)
        updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void SolvantrixAudioProcessor::saveGlobalLoFi()
{
    // A failed write is not retried here: the next change starts a new count.
    saveLoFiSnapshotFile (*this, globalLoFiFile());
}

std::unique_ptr<juce::XmlElement> SolvantrixAudioProcessor::createExtraState() const
{
    auto extra = std::make_unique<juce::XmlElement> ("EXTRA");

    {
        // The table still waiting for the audio thread is the newest one.
        const juce::ScopedLock lock (processorLock);
        const auto* table = pendingUserWavetable != nullptr ? pendingUserWavetable.get() : wavetableBank.currentUserTable();
        if (table != nullptr)
            extra->addChildElement (writeUserWavetableState (*table).release());
    }

    // The sequence and the corners are written every time, the wavetable above only when there is
    // one. restoreExtraState mirrors this: a missing sequence or morph element means defaults, a
    // missing table means the current one stays.
    extra->addChildElement (writeSequenceState (sequencerSteps).release());
    extra->addChildElement (morphCorners.writeMorphState().release());
    return extra;
}

void SolvantrixAudioProcessor::restoreExtraState (const juce::XmlElement& extra)
{
    // A bare element can only be a user wavetable; an invalid one keeps the current table.
    if (! hasTag (extra, "EXTRA"))
    {
        if (auto table = readUserWavetableState (extra))
            setUserWavetable (std::move (table));
        return;
    }

    // The first SEQUENCE and the first MORPH child count and later duplicates are ignored. Any
    // other child is tried as a wavetable; each valid one is set in turn, so the last of them
    // stays.
    const juce::XmlElement* sequence = nullptr;
    const juce::XmlElement* morph = nullptr;

    for (auto* child : extra.getChildIterator())
    {
        if (hasTag (*child, "SEQUENCE"))
        {
            if (sequence == nullptr)
                sequence = child;
        }
        else if (hasTag (*child, "MORPH"))
        {
            if (morph == nullptr)
                morph = child;
        }
        else if (auto table = readUserWavetableState (*child))
        {
            setUserWavetable (std::move (table));
        }
    }

    // A state without a sequence returns the steps to their defaults, so the steps of the project
    // loaded before do not leak into this one.
    if (sequence != nullptr)
        readSequenceState (sequencerSteps, *sequence);
    else
        sequencerSteps.reset();

    if (morph != nullptr)
        morphCorners.readMorphState (*morph, &parameters);
    else
        morphCorners.clear();

    // Publishing comes last so that it works from the corners as just read or cleared.
    publishMorphCorners();
}

void SolvantrixAudioProcessor::publishMorphCorners()
{
    // The namespace qualifier selects the free function. The bare name would find this member
    // function first.
    solvantrix::publishMorphCorners (morphCorners, snapshot, parameters);
}

void SolvantrixAudioProcessor::clearMorphCorner (int corner)
{
    // Corner 0 is not clearable: such a call changes no corner, though the corners are still
    // published again.
    if (corner >= 1 && corner < MorphCorners::numCorners)
        morphCorners.setCorner (corner, {});
    publishMorphCorners();
}

void SolvantrixAudioProcessor::storeMorphCornerFromKnobs (int corner)
{
    morphCorners.setCorner (corner, morphCornerFromKnobs (parameters));
    publishMorphCorners();
}

void SolvantrixAudioProcessor::storeMorphCornerFromPreset (int corner, int presetIndex)
{
    // An index outside the preset list, such as one kept from before a rescan, leaves the corner
    // as it was.
    if (presetIndex < 0 || presetIndex >= presetManager->getNumEntries())
        return;

    morphCorners.setCorner (corner, morphCornerFromPreset (parameters, presetManager->getEntry (presetIndex)));
    publishMorphCorners();
}

juce::MidiMessage SolvantrixAudioProcessor::noteStopMessage (int note)
{
    // Builds what stoppedNote recognises. JUCE adds the framing bytes, so note 60 travels as f0 7d
    // 53 56 58 3c f7. Notes outside 0..127 are moved to the nearest end.
    juce::uint8 body[sizeof (noteStopHeader) + 1];
    std::copy (std::begin (noteStopHeader), std::end (noteStopHeader), body);
    body[sizeof (noteStopHeader)] = (juce::uint8) juce::jlimit (0, 127, note);
    return juce::MidiMessage::createSysExMessage (body, (int) sizeof (body));
}

void SolvantrixAudioProcessor::setUserWavetable (std::unique_ptr<Wavetable> table)
{
    // The new table replaces one that is still waiting. The change is counted even for a null
    // table, so the timer reports it to the host. Publishing is tried at once, under the lock that
    // the timer and createExtraState also take.
    const juce::ScopedLock lock (processorLock);
    pendingUserWavetable = std::move (table);
    ++userTableChanges;

    if (pendingUserWavetable != nullptr)
        wavetableBank.publishUserTable (pendingUserWavetable);
}

bool SolvantrixAudioProcessor::hasPendingUserWavetable() const
{
    // The lock is needed because the message timer and setUserWavetable both touch this pointer.
    const juce::ScopedLock lock (processorLock);
    return pendingUserWavetable != nullptr;
}

void SolvantrixAudioProcessor::resetLoFi()
{
    undoManager.beginNewTransaction ("Reset LO-FI");

    // Parameters within 0.000001 of their default are left alone, so rounding differences do not
    // fill the undo step with changes that alter nothing.
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (isLoFiParameterId (ranged->getParameterID())
                && std::abs (ranged->getValue() - ranged->getDefaultValue()) > 1.0e-6f)
                ranged->setValueNotifyingHost (ranged->getDefaultValue());

    // The tree moves parameter values into the undo history on a timer; flush them now so the reset
    // is one undo step of its own.
    parameters.copyState();
}

juce::File SolvantrixAudioProcessor::globalLoFiFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORMIVALENTRAXUS")
        .getChildFile ("SOLVANTRIX")
        .getChildFile ("GlobalLoFi.xml");
}

juce::File SolvantrixAudioProcessor::lofiSnapshotFolder()
{
    // The folder sits beside the global file, so changing that path moves both.
    return globalLoFiFile().getSiblingFile ("LO-FI Snapshots");
}

bool SolvantrixAudioProcessor::isMidiLearnable (int parameterIndex) const
{
    // Quality and bypass are excluded from learning, as are parameters that the host may not
    // automate. handleLearnedController binds whatever is armed without asking here, so code that
    // arms a parameter has to make this test first.
    const auto& list = getParameters();
    if (parameterIndex < 0 || parameterIndex >= list.size())
        return false;

    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[parameterIndex]);
    return ranged != nullptr && ranged->isAutomatable() && ranged->getParameterID() != "main.quality"
           && ranged->getParameterID() != "main.bypass";
}

int SolvantrixAudioProcessor::parameterIndexForId (const juce::String& id) const
{
    // The result is a position in getParameters(), the same numbering that the controller slots
    // use. An unknown ID gives -1.
    const auto& list = getParameters();
    for (int i = 0; i < list.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[i]))
            if (ranged->getParameterID() == id)
                return i;

    return -1;
}

//==============================================================================
int SolvantrixAudioProcessor::currentQualityChoice() const noexcept
{
    // Rounding keeps a stored 1.9999999 at level 2, where a plain cast would give 1. The clamp
    // keeps the result usable as an index into the four-entry quality tables.
    return clampQuality ((int) std::lround (load (qualityParameter, 1.0f)));
}

float SolvantrixAudioProcessor::readOutputGain() const noexcept
{
    return decibelsToGainOrZero (load (outputParameter, 0.0f));
}

float SolvantrixAudioProcessor::readBypassTarget() const noexcept
{
    // The result is 0 or 1 and only serves as the target of a ramp, so switching bypass fades
    // instead of jumping.
    return load (bypassParameter, 0.0f) >= 0.5f ? 1.0f : 0.0f;
}

float SolvantrixAudioProcessor::readExternalLevel() const noexcept
{
    // Percent becomes a plain factor: 50 mixes the external input in at 0.5.
    return load (externalLevelParameter, 0.0f) * 0.01f;
}

void SolvantrixAudioProcessor::prepareEngine (int quality, double sampleRate)
{
    // Quality is turned into factors at the given rate. Level 3 at 48000 Hz gets 8 times for the
    // oscillators, since 8 x 48000 = 384000 is still within the limit, and 4 times for the voice
    // output. At 96000 Hz the oscillators stop at 4 times.
    engine.prepare (sampleRate, engineOversampling (quality, sampleRate), qualityFactor (quality),
                    voiceOversampling (quality, sampleRate));
}

void SolvantrixAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host that announces a block of zero still gets buffers of one sample, as processBlock
    // treats an empty render buffer as not prepared.
    const auto block = juce::jmax (1, maximumExpectedSamplesPerBlock);

    arpSequencer.prepare (sampleRate);
    fxRack.prepare (sampleRate, block);
    arpOutput.ensureSize (ArpSequencer::outputReserveBytes);
    arpInput.ensureSize (midiCopyReserveBytes);
    validMidi.ensureSize (midiCopyReserveBytes);
    // No key counts as held and the last play mode counts as 0. If the arpeggiator is on, the
    // first block therefore goes through changePlayMode like a switch made by the user.
    heldKeys.fill (false);
    previousPlayMode = 0;

    if (filePlayer != nullptr)
        filePlayer->prepare (sampleRate, block);

    // A take keeps the rate in its header: a new device rate ends it rather than writing a file
    // that would play at the wrong speed.
    if (recorder != nullptr && recorder->isRecording() && recorder->getRecordingRate() != sampleRate)
        recorder->stop();

    // The buffers are made exactly one block long, because other code takes renderBuffer's length
    // as the prepared block size. They are reallocated only when the size differs.
    if (inputBuffer.getNumChannels() != 2 || inputBuffer.getNumSamples() != block)
        inputBuffer.setSize (2, block, false, true, false);
    if (renderBuffer.getNumChannels() != 2 || renderBuffer.getNumSamples() != block)
        renderBuffer.setSize (2, block, false, true, false);

    // The level is recorded here so that the timer's applyQualityChange does not prepare the
    // engine a second time.
    const auto quality = currentQualityChoice();
    appliedQuality.store (quality);
    prepareEngine (quality, sampleRate);
    engine.setParameters (readSynthParams());
    recordsCurrent = false; // the next block reads every parameter and hands the engine its record
    engineHoldsLiveRecord = false;

    lofiLab.prepare (sampleRate, block);
    keyboardState.reset();
    loadMeasurer.reset (sampleRate, block);

    // The ramps last 20 ms in whole samples: 48000 Hz gives 960 steps, 11025 Hz gives 220 from
    // 220.5. The test on the rate avoids a division by zero.
    const auto rampSteps = (int) std::floor (0.02 * sampleRate);
    const auto rampSeconds = sampleRate > 0.0 ? rampSteps / sampleRate : 0.0;
    outputGainRamp.reset (sampleRate, rampSeconds);
    bypassRamp.reset (sampleRate, rampSeconds);
    externalLevelRamp.reset (sampleRate, rampSeconds);
    // Current value and target are set together, so playback starts at the present settings
    // without a fade from old ones.
    outputGainRamp.setCurrentAndTargetValue (readOutputGain());
    bypassRamp.setCurrentAndTargetValue (readBypassTarget());
    externalLevelRamp.setCurrentAndTargetValue (readExternalLevel());
}

void SolvantrixAudioProcessor::applyQualityChange()
{
    const auto quality = currentQualityChoice();
    // Nothing is done when the level is unchanged, when the applied level is negative or while no
    // sample rate is set.
    if (quality == appliedQuality.load() || appliedQuality.load() < 0 || getSampleRate() <= 0.0)
        return;

    // Processing is suspended so that no block renders from an engine in the middle of being
    // rebuilt. The new level is stored before processing resumes.
    suspendProcessing (true);
    prepareEngine (quality, getSampleRate());
    appliedQuality.store (quality);
    suspendProcessing (false);
}

//==============================================================================
float SolvantrixAudioProcessor::clipGuard (float x) noexcept
{
    // Up to 0.9 the sample passes unchanged. Above it, tanh squeezes the excess into the last 0.1:
    // 1.0 becomes about 0.976 and 2.0 becomes 1.0. The curve leaves 0.9 with slope 1, so there is
    // no corner, and copysign restores the sign.
    const auto a = std::abs (x);
    if (a <= 0.9f)
        return x;

    return std::copysign (0.9f + 0.1f * std::tanh ((a - 0.9f) / 0.1f), x);
}

void SolvantrixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& hostMidi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto startMs = juce::Time::getMillisecondCounterHiRes();

    // The user wavetable read this block stays alive until the block ends.
    wavetableBank.blockStarted();
    // The guard object closes the bracket on each way out, including the early return below.
    const juce::ScopeGuard blockDone { [this] { wavetableBank.blockFinished(); } };

    const auto numSamples = buffer.getNumSamples();
    const auto numOut = juce::jmin (2, getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto preparedBlock = renderBuffer.getNumSamples();

    if (preparedBlock < 1 || inputBuffer.getNumChannels() < 2 || renderBuffer.getNumChannels() < 2)
    {
        buffer.clear();
        return;
    }

    // Only the prepared length of external input is used. With 512 prepared and a block of 700,
    // the last 188 samples get none, while the synth still renders them in a further piece.
    const auto inputCount = juce::jmin (numSamples, inputBuffer.getNumSamples());

    // External input: the audio-file player or the live input bus, repaired and metered.
    inputBuffer.clear();

    if (filePlayer != nullptr && inputSource.load() == (int) InputSource::file)
    {
        const auto channels = juce::jmin (buffer.getNumChannels(), 2);
        // The host buffer serves as scratch space for the player here. It is cleared again before
        // the synth adds to it.
        buffer.clear();
        filePlayer->renderBlock (buffer, channels, numSamples);
        for (int c = 0; c < channels; ++c)
            inputBuffer.copyFrom (c, 0, buffer, c, 0, inputCount);
    }
    else
    {
        const auto channels = juce::jmin (getTotalNumInputChannels(), 2, buffer.getNumChannels());
        for (int c = 0; c < channels; ++c)
            inputBuffer.copyFrom (c, 0, buffer, c, 0, inputCount);
        // A mono input feeds both sides, so the stereo mix below does not end up on the left
        // alone.
        if (getTotalNumInputChannels() == 1)
            inputBuffer.copyFrom (1, 0, inputBuffer, 0, 0, inputCount);
    }

    // An instrument without an input bus leaves the input buffer as cleared: nothing to repair or measure.
    bool inputSilent = true;
    for (int c = 0; c < 2; ++c)
    {
        auto scan = inputBuffer.hasBeenCleared() ? BlockScan{} : scanBlock (inputBuffer.getReadPointer (c), inputCount);
        if (! scan.finite)
        {
            repairNonFinite (inputBuffer.getWritePointer (c), inputCount);
            // The first scan saw non-finite samples, so the peak is measured again on the repaired
            // data before it reaches the meter.
            scan = scanBlock (inputBuffer.getReadPointer (c), inputCount);
        }
        levels.inputPeak[(size_t) c].store (scan.peak);
        inputSilent = inputSilent && scan.peak == 0.0f;
    }

    scopeFifo.push (inputBuffer.getReadPointer (0), inputCount);
    // The host passes input and output in the same buffer. It can be cleared only now that the
    // input has been copied, and it must be, because all rendering below adds to it.
    buffer.clear();

    // This records the host's notes in the keyboard state and adds keys played on screen to the
    // host's MIDI. It has to run before the MIDI is filtered and read.
    keyboardState.processNextMidiBuffer (hostMidi, 0, numSamples, true);

    // Transport: the engine clamps the tempo itself; the rest receive it as reported.
    double tempo = 120.0, position = 0.0;
    bool playing = false;
    if (auto* head = getPlayHead())
        if (const auto info = head->getPosition())
        {
            tempo = info->getBpm().orFallback (120.0);
            position = info->getPpqPosition().orFallback (0.0);
            playing = info->getIsPlaying();
        }
    engine.setTransport (tempo, position, playing);
    hostTempo = tempo;

    // This also refreshes performanceSettings and fxRackSettings. Called any later, the play-mode
    // test and the rendering below would work from the previous block's values.
    applySynthParams();

    // From here on the block's MIDI is the host's without the messages that are no MIDI.
    const auto& midi = withoutMalformedMessages (hostMidi);

    const auto performance = performanceSettings;
    const auto playModeChanged = performance.mode != previousPlayMode;
    const auto oldMode = previousPlayMode;
    // The mode changes before heldKeys takes in this block's notes. The other way round, a key
    // pressed in this very block would sound twice: once as a held key and once from its own
    // message.
    if (playModeChanged)
        changePlayMode (oldMode, performance.mode, midi);

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        // Note-offs, note-ons of velocity 0 and note-stop messages all give a key for which
        // isNoteOn is false, so each of them marks that key as released. Controllers 120 and 123
        // release all keys at once.
        const auto key = message.isNoteOnOrOff() ? message.getNoteNumber() : stoppedNote (message);
        if (! juce::isPositiveAndBelow (key, (int) heldKeys.size()))
        {
            if (message.isController() && (message.getControllerNumber() == 123 || message.getControllerNumber() == 120))
                heldKeys.fill (false);
        }
        else
        {
            heldKeys[(size_t) key] = message.isNoteOn();
        }
    }

    const juce::MidiBuffer* toRender = &midi;
    if (performance.mode != 0)
    {
        // In the block where the mode changes, the arpeggiator reads arpInput, where
        // changePlayMode has put the keys already held ahead of the block's own messages.
        const auto& arpSource = (playModeChanged && performance.mode != 0) ? arpInput : midi;
        arpSequencer.processBlock (arpSource, arpOutput, numSamples, performance, sequencerSteps, hostTempo,
                                   position, playing);
        toRender = &arpOutput;
    }

    engine.sequencerMod = performance.mode == 2 ? juce::jlimit (-1.0f, 1.0f, arpSequencer.currentMod) : 0.0f;

    // Render between events: each event acts after exactly the audio before it. The block stays
    // known silent (every sample +0, as cleared) while nothing adds to it.
    bool silent = true;
    int cursor = 0;
    for (const auto metadata : *toRender)
    {
        // Positions outside the block are moved to its start or end. With 256 samples and events
        // at 0, 100 and 100, the engine renders 0 to 100, takes both later events, then renders
        // 100 to 256.
        const auto eventPosition = juce::jlimit (0, numSamples, metadata.samplePosition);
        if (eventPosition > cursor)
        {
            // The call to renderSynth has to stand before "&& silent". In the other order,
            // short-circuit evaluation would skip the rendering as soon as the block was no longer
            // silent.
            silent = ! renderSynth (buffer, cursor, eventPosition - cursor, numOut) && silent;
            cursor = eventPosition;
        }
        handleMidiEvent (metadata.getMessage());
    }
    // Renders what follows the last event, or the whole block if there was none.
    if (cursor < numSamples)
        silent = ! renderSynth (buffer, cursor, numSamples - cursor, numOut) && silent;

    // External input mix.
    externalLevelRamp.setTargetValue (readExternalLevel());
    if (! externalLevelRamp.isSmoothing())
    {
        // A steady level is one gain for the block: the same products and sums, as vector code; silence
        // or a level of 0 adds nothing.
        const auto level = externalLevelRamp.getTargetValue();
        if (! inputSilent && level != 0.0f && numOut > 0)
        {
            silent = false;
            for (int c = 0; c < numOut; ++c)
                juce::FloatVectorOperations::addWithMultiply (buffer.getWritePointer (c), inputBuffer.getReadPointer (c),
                                                              level, inputCount);
        }
    }
    else
    {
        // A silent input adds g x 0 = +0 to every sample: the block stays as it was.
        silent = silent && inputSilent;
        for (int k = 0; k < inputCount; ++k)
        {
            const auto g = externalLevelRamp.getNextValue();
            for (int c = 0; c < numOut; ++c)
                buffer.addSample (c, k, g * inputBuffer.getSample (c, k));
        }
        // The ramp also moves over the samples that had no input, so it keeps its length in time.
        // With 512 of 700 samples covered, it skips 188.
        if (inputCount < numSamples)
            externalLevelRamp.skip (numSamples - inputCount);
    }

    // Lo-fi lab, in pieces no longer than the prepared block. A lab that is off and faded out leaves the
    // block as it is (its output then measures as its input did) and needs none of its other settings.
    LoFiSettings lofiSettings;
    lofiSettings.enabled = lofiParameters.readEnabled();
    const auto labPassesThrough = lofiLab.passesThrough (lofiSettings);

    const auto preLoFi = silent ? LevelAccumulator::measureSilence (buffer, numOut, numSamples)
                                : LevelAccumulator::measure (buffer, numOut, numSamples);
    levels.preLoFi.add (preLoFi);

    if (! labPassesThrough)
    {
        // Output of the lab may no longer be assumed to be zero, even when its input was, so the
        // output stage has to scan it.
        silent = false;
        lofiParameters.read (lofiSettings);
        for (int offset = 0; offset < numSamples; offset += preparedBlock)
            lofiLab.process (buffer, offset, juce::jmin (preparedBlock, numSamples - offset), lofiSettings, hostTempo);
    }

    levels.postLoFi.add (labPassesThrough ? preLoFi : LevelAccumulator::measure (buffer, numOut, numSamples));

    // Output stage: bypass fade, output gain, non-finite repair, clip flag and guard.
    if (const auto db = load (outputParameter, 0.0f); db != outputRaw)
    {
        // The conversion to gain runs only when the decibel value has changed since the last
        // block.
        outputRaw = db;
        outputTarget = decibelsToGainOrZero (db);
    }
    outputGainRamp.setTargetValue (outputTarget);
    bypassRamp.setTargetValue (readBypassTarget());
    const auto guardOn = load (guardParameter, 1.0f) >= 0.5f;

    std::array<float*, 2> out { numOut > 0 ? buffer.getWritePointer (0) : nullptr,
                                numOut > 1 ? buffer.getWritePointer (1) : nullptr };
    uint64_t repaired = 0;
    bool clipped = false;

    const auto repairClipAndGuard = [&] (float& sample)
    {
        // The order matters. Repairing first keeps an infinite sample from being counted as a
        // clip. The clip test comes before the guard, which would otherwise pull the peak back to
        // 1.0 and hide it.
        auto y = sample;
        if (! std::isfinite (y))
        {
            y = 0.0f;
            ++repaired;
        }
        if (std::abs (y) > 1.0f)
            clipped = true;
        if (guardOn && std::abs (y) > 0.9f)
            y = clipGuard (y);
        sample = y;
    };

    if (! bypassRamp.isSmoothing() && ! outputGainRamp.isSmoothing())
    {
        // Steady gains: one product per sample as vector code, and the per-sample repairs only for a
        // channel whose scan finds a sample that needs them.
        // A silent block stays +0 under any steady gain (a finite gain of at least 0): nothing to scan.
        const auto gain = (1.0f - bypassRamp.getTargetValue()) * outputGainRamp.getTargetValue();
        // A bypass target of 1 makes the gain 0, so full bypass means silence. With bypass off and
        // an output gain of 0.5 the gain is 0.5, and a gain of exactly 1 skips the multiplication.
        for (int c = 0; c < numOut; ++c)
        {
            auto* data = out[(size_t) c];
            if (silent)
            {
                levels.outputPeak[(size_t) c].store (0.0f);
                continue;
            }
            if (gain != 1.0f)
                juce::FloatVectorOperations::multiply (data, gain, numSamples);
            // The scan comes after the gain. Its threshold of 0.9 is where the guard begins, and
            // samples above 1.0 are over it too, so a channel that stays below needs neither the
            // guard nor the clip flag.
            auto scan = scanBlock (data, numSamples);
            if (! scan.finite || scan.peak > 0.9f)
            {
                for (int k = 0; k < numSamples; ++k)
                    repairClipAndGuard (data[k]);
                // The repairs changed the samples, so the meter needs a fresh peak.
                scan = scanBlock (data, numSamples);
            }
            levels.outputPeak[(size_t) c].store (scan.peak);
        }
    }
    else
    {
        for (int k = 0; k < numSamples; ++k)
        {
            // Both ramps advance once per sample frame and not once per channel. Taking the next
            // value inside the channel loop would halve the ramp time in stereo and give the sides
            // different gains.
            const auto b = bypassRamp.getNextValue();
            const auto g = outputGainRamp.getNextValue();

            for (int c = 0; c < numOut; ++c)
            {
                out[(size_t) c][k] = (1.0f - b) * g * out[(size_t) c][k];
                repairClipAndGuard (out[(size_t) c][k]);
            }
        }

        for (int c = 0; c < numOut; ++c)
            levels.outputPeak[(size_t) c].store (magnitude (out[(size_t) c], numSamples));
    }

    // Repairs are counted locally and added in one go, so a block of bad samples costs a single
    // atomic operation.
    if (repaired > 0)
        statistics.nonFiniteRepaired.fetch_add (repaired, std::memory_order_relaxed);
    if (clipped)
        levels.clipped.store (true);
    // With a mono output the right meter shows the left level instead of an old value.
    if (numOut == 1)
        levels.outputPeak[1].store (levels.outputPeak[0].load());

    // The recorder gets the finished signal, after gain, bypass and guard. A mono output is
    // written to both channels.
    if (recorder != nullptr && numOut > 0)
        recorder->write (out[0], numOut > 1 ? out[1] : out[0], numSamples);

    statistics.activeVoices.store (engine.countSoundingVoices(), std::memory_order_relaxed);
    statistics.voiceLimit.store (engine.getVoiceLimit(), std::memory_order_relaxed);
    // A separate load and store is enough as long as the audio thread is the only one raising this
    // value.
    if (numSamples > statistics.largestBlock.load (std::memory_order_relaxed))
        statistics.largestBlock.store (numSamples, std::memory_order_relaxed);

    loadMeasurer.registerRenderTime (juce::Time::getMillisecondCounterHiRes() - startMs, numSamples);
}

const juce::MidiBuffer& SolvantrixAudioProcessor::withoutMalformedMessages (const juce::MidiBuffer& midi) noexcept
{
    // Blocks without malformed messages return the host's buffer uncopied. Otherwise the result
    // refers to validMidi, which holds good until the next call that has to filter.
    auto anyMalformed = false;
    for (const auto metadata : midi)
        anyMalformed = anyMalformed || isMalformed (metadata);

    if (! anyMalformed)
        return midi;

    validMidi.clear();
    for (const auto metadata : midi)
        if (! isMalformed (metadata))
            midireserve::add (validMidi, metadata.data, metadata.numBytes, metadata.samplePosition, midiCopyReserveBytes);
    return validMidi;
}

void SolvantrixAudioProcessor::changePlayMode (int oldMode, int newMode, const juce::MidiBuffer& midi) noexcept
{
    // The arpeggiator's sounding notes are ended first, as their note-offs would be lost in the
    // reset below. Slots in state 2 get a note-off, and every slot is then emptied.
    arpOutput.clear();
    for (auto& slot : arpSequencer.pending)
    {
        if (slot.state == 2)
            arpOutput.addEvent (juce::MidiMessage::noteOff (1, slot.note, (juce::uint8) 0), 0);
        slot = {};
    }

    arpSequencer.reset();

    // The note-offs go to the engine before any key is started again, so they cannot cut off a
    // note of the new mode.
    for (const auto metadata : arpOutput)
        handleMidiEvent (metadata.getMessage());

    // When the old mode was 0, the keys were sounding in the engine directly. They have to stop,
    // or they would go on beneath the arpeggiator.
    if (oldMode == 0)
        engine.allNotesOff();

    // Keys still held carry on in the new mode at a fixed velocity, since heldKeys keeps none.
    // Going back to direct play starts them at 0.8; for the arpeggiator they become note-ons of
    // velocity 102, and 102 / 127 is about 0.803.
    if (newMode == 0)
    {
        for (int key = 0; key < 128; ++key)
            if (heldKeys[(size_t) key])
                engine.noteOn (key, 0.8f);
    }
    else
    {
        arpInput.clear();
        for (int key = 0; key < 128; ++key)
            if (heldKeys[(size_t) key])
                midireserve::add (arpInput, juce::MidiMessage::noteOn (1, key, (juce::uint8) 102), 0, midiCopyReserveBytes);

        // The block's own messages follow the held keys. At position 0 the buffer keeps the order
        // of insertion, so a release in this block comes after the note-on it belongs to.
        for (const auto metadata : midi)
            if (metadata.samplePosition >= 0)
                midireserve::add (arpInput, metadata.data, metadata.numBytes, metadata.samplePosition, midiCopyReserveBytes);
    }

    previousPlayMode = newMode;
}

bool SolvantrixAudioProcessor::refreshParameterRecords() noexcept
{
    // Hundreds of loads and conversions, needed only when some parameter has moved since the last read.
    const auto changes = parameterChanges.get();
    if (recordsCurrent && changes == recordsChangeCount)
        return false;

    // The count was taken before the values are read. A parameter that moves during the reading
    // raises the count again, so the next block reads everything once more and the change is not
    // missed.
    recordsChangeCount = changes;
    recordsCurrent = true;
    fxRackSettings = readFxRackSettings();
    liveSynthParams = snapshot.readSynthParamsFromParameters();
    liveWavetableIndex = snapshot.wavetableIndex();
    performanceSettings = readPerformanceSettings();
    return true;
}

void SolvantrixAudioProcessor::applySynthParams() noexcept
{
    const auto moved = refreshParameterRecords();

    // The bank hears every block that the audio thread has taken its latest table.
    const auto* table = wavetableBank.tableForIndex (liveWavetableIndex);

    morphCorners.takeStaged();
    if (morphOn())
    {
        // The blend works on a copy, so the live record keeps the plain parameter values. Clearing
        // engineHoldsLiveRecord makes sure the live record is sent again once morphing ends.
        auto synthParams = liveSynthParams;
        synthParams.wavetable = table;
        engine.setParameters (morphCorners.blend (synthParams, morphX(), morphY()));
        engineHoldsLiveRecord = false;
        return;
    }

    // The same record again would leave the engine as it is (its settings are functions of the record).
    if (moved || ! engineHoldsLiveRecord || table != appliedWavetable)
    {
        // The table is compared as well because a newly loaded user wavetable can change the
        // pointer while the parameters stand still.
        liveSynthParams.wavetable = table;
        engine.setParameters (liveSynthParams);
        appliedWavetable = table;
        engineHoldsLiveRecord = true;
    }
}

bool SolvantrixAudioProcessor::renderSynth (juce::AudioBuffer<float>& buffer, int start, int count, int numOut) noexcept
{
    // Returns whether anything was added to the buffer. Ranges longer than the prepared block are
    // rendered in pieces: 700 samples with 512 prepared become 512 and 188.
    const auto prepared = renderBuffer.getNumSamples();
    auto* left = renderBuffer.getWritePointer (0);
    auto* right = renderBuffer.getWritePointer (1);
    bool added = false;

    if (const auto db = load (trimParameter, 0.0f); db != trimRaw)
    {
        trimRaw = db;
        trimTarget = decibelsToGainOrZero (db);
    }
    const auto target = trimTarget;

    while (count > 0)
    {
        const auto n = juce::jmin (prepared, count);

        // With no voice sounding and no effect on, the engine writes nothing and only its clocks move:
        // the piece would add trim x 0 = +0 to the block, so the buffers are left alone.
        if (! fxRackSettings.anyEffectOn() && engine.countSoundingVoices() == 0)
        {
            // The engine still has to run so that its clocks stay in time. The trim jumps to its
            // target, as there is no sound in which a step could be heard.
            engine.render (left, right, n);
            trimGain = target;
            start += n;
            count -= n;
            continue;
        }

        added = true;
        juce::FloatVectorOperations::clear (left, n);
        juce::FloatVectorOperations::clear (right, n);

        engine.render (left, right, n);

        if (fxRackSettings.anyEffectOn())
            fxRack.process (left, right, n, fxRackSettings, hostTempo);

        if (! (target == trimGain && trimGain == 1.0f))
        {
            // The trim moves in a straight line over the piece. Going from 1.0 to 0.5 in 100
            // samples, the step is -0.005: the first sample gets 1.0, the last 0.505, and the next
            // piece starts at 0.5.
            const auto step = (target - trimGain) / (float) n;
            for (int i = 0; i < n; ++i)
            {
                const auto g = trimGain + step * (float) i;
                left[i] *= g;
                right[i] *= g;
            }
            trimGain = target;
        }

        if (numOut >= 2)
        {
            buffer.addFrom (0, start, left, n);
            buffer.addFrom (1, start, right, n);
        }
        else if (numOut == 1)
        {
            // A mono output gets the average of both sides, so equal sides keep their level: 0.6
            // and 0.2 give 0.4.
            buffer.addFrom (0, start, left, n, 0.5f);
            buffer.addFrom (0, start, right, n, 0.5f);
        }

        start += n;
        count -= n;
    }
    return added;
}

void SolvantrixAudioProcessor::handleLearnedController (int controller, int value) noexcept
{
    // Taking the armed parameter empties it in the same step, so one controller message alone can
    // claim it. That message then goes on to move the parameter it has just been bound to.
    const auto armed = midiLearn.takeArmed();
    if (armed >= 0)
        midiLearn.assign (controller, armed);

    const auto& list = getParameters();
    const auto slot = midiLearn.parameterFor (controller);
    if (slot >= 0 && slot < list.size())
    {
        list[slot]->setValueNotifyingHost ((float) value / 127.0f);
        return;
    }

    // The default binding applies only when nothing is learned. A slot that holds an index beyond
    // the parameter list moves nothing. The caller has already limited the controller to below 120
    // for this lookup.
    if (slot == -1)
        if (auto* mapped = defaultControllerMap[(size_t) controller])
            mapped->setValueNotifyingHost ((float) value / 127.0f);
}

void SolvantrixAudioProcessor::handleMidiEvent (const juce::MidiMessage& message) noexcept
{
    // A learned binding does not replace a controller's fixed role: controller 1 bound to a
    // parameter moves that parameter and the mod wheel. Numbers from 120 up cannot be learned and
    // go straight to the switch below.
    if (message.isController() && message.getControllerNumber() < MidiLearnMap::numControllers)
        handleLearnedController (message.getControllerNumber(), message.getControllerValue());

    // JUCE does not count a note-on of velocity 0 as a note-on, so it falls through to the
    // note-off test.
    if (message.isNoteOn())
    {
        engine.noteOn (message.getNoteNumber(), (float) message.getVelocity() / 127.0f);
        return;
    }

    if (message.isNoteOff())
    {
        engine.noteOff (message.getNoteNumber());
        return;
    }

    if (const auto note = stoppedNote (message); note >= 0)
    {
        engine.stopNote (note);
        return;
    }

    if (message.isPitchWheel())
    {
        // The centre value 8192 gives 0 and the lowest gives -1. The highest, 16383, gives 8191 /
        // 8192, just short of 1.
        engine.pitchBend = juce::jlimit (-1.0f, 1.0f, (float) (message.getPitchWheelValue() - 8192) / 8192.0f);
        return;
    }

    if (message.isController())
    {
        const auto cc = message.getControllerNumber();
        const auto value = message.getControllerValue();

        // Controller 120 resets the engine at once while 123 releases the notes. Neither touches
        // the effects rack, so its tails ring on. Controller 121 releases the notes, resets the
        // controllers and lifts the pedal.
        switch (cc)
        {
            case 64:  engine.setSustainPedal (value >= 64); return;
            case 120: engine.reset(); return;
            case 123: engine.allNotesOff(); return;
            case 121:
                engine.allNotesOff();
                engine.resetControllers();
                engine.setSustainPedal (false);
                return;
            case 1:  engine.modWheel = juce::jlimit (0.0f, 1.0f, (float) value / 127.0f); return;
            case 2:  engine.breath = juce::jlimit (0.0f, 1.0f, (float) value / 127.0f); return;
            case 11: engine.expression = juce::jlimit (0.0f, 1.0f, (float) value / 127.0f); return;
            default: return;
        }
    }

    if (message.isChannelPressure())
    {
        engine.channelPressure = juce::jlimit (0.0f, 1.0f, (float) message.getChannelPressureValue() / 127.0f);
        return;
    }

    if (message.isAftertouch())
        engine.setPolyPressure (message.getNoteNumber(), (float) message.getAfterTouchValue() / 127.0f);
}

} // namespace solvantrix

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // An instance made for a host is the main one, which may read and write the user's global
    // lo-fi file. The caller takes ownership.
    return new solvantrix::SolvantrixAudioProcessor (true);
}
