/*
 * Adapts the C interface of CLAP to a JUCE audio processor. The function pointers set in the
 * constructor and the static extension tables find their instance through plugin_data and forward
 * to member functions. init must come first, as it creates the processor and the parameter table;
 * activate then sizes the buffers that process needs. Inside process, a host block is cut into
 * slices, events become MIDI or parameter changes, and renderChunk passes the audio through the
 * scratch buffer. The atomics active and processing, together with the processor's callback lock,
 * connect the audio side with the main thread.
 */
#include "app/clap/ClapPlugin.h"

#include "app/clap/ClapEditor.h"
#include "app/clap/ClapParameters.h"
#include "core/SolvantrixAudioProcessor.h"
#include "engine/arp/MidiReserve.h"

#include <cmath>
#include <cstring>

namespace solvantrix::clap
{

namespace
{
    // Hosts may promise any block size; the processor is prepared for at most this many frames and
    // longer host blocks are processed in slices.
    constexpr uint32_t largestPreparedBlock = 16384;
    // Serves both as the storage reserved for the MIDI buffers in activate and as the limit handed
    // to midireserve::add, so the two uses must keep the same number.
    constexpr size_t midiReserveBytes = 32768;
    // 268435456 bytes, well below the largest int, so loadState can pass the size to
    // setStateInformation as an int without overflow.
    constexpr int64_t largestStateBytes = 256 * 1024 * 1024;

    std::unique_ptr<juce::AudioProcessor> createProcessor()
    {
        // JUCE 7.0.5 knows no CLAP wrapper type: the processor is built as JUCE's wrappers build it, with
        // the type left Undefined, so it acts as a plug-in's main instance and no JUCE code takes it
        // for a VST3 or standalone build.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        // The AudioProcessor constructor reads this setting, so it has to be made before
        // createPluginFilter runs. The raw pointer that call returns is owned by the caller, hence
        // the unique_ptr.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return std::unique_ptr<juce::AudioProcessor> (::createPluginFilter());
    }

    void copyName (char* destination, const char* text)
    {
        // strncpy writes no terminator when the text fills the given count, so the last byte of
        // the field is set separately. A longer name is cut to CLAP_NAME_SIZE - 1 characters.
        std::strncpy (destination, text, CLAP_NAME_SIZE - 1);
        destination[CLAP_NAME_SIZE - 1] = 0;
    }

    bool isValidKey (int key) noexcept
    {
        return key >= 0 && key <= 127;
    }

    uint8_t midiChannel (int channel) noexcept
    {
        // CLAP uses -1 for "all channels", which a MIDI status byte cannot express; it and other
        // values outside 0 to 15 become channel 0.
        return (uint8_t)(channel >= 0 && channel <= 15 ? channel : 0);
    }

    // A channel message whose data bytes are not all below 128 is no MIDI: it is dropped whole.
    bool hasValidDataBytes (const uint8_t* data, int length) noexcept
    {
        // Starts at 1 because byte 0 is the status byte, whose top bit is set by definition.
        for (int i = 1; i < length; ++i)
            if (data[i] >= 0x80)
                return false;
        return true;
    }

    // The host's main thread and JUCE's message thread are one thread when the host drives the loop; then
    // this lock costs nothing. Otherwise it keeps JUCE's thread (timers, the editor) out meanwhile.
    template <typename Call>
    auto underMessageLock (Call&& call)
    {
        // Held until call has returned and its result has been made, so the result must not refer
        // to anything that needs the lock. The lock may be taken again by a thread that already
        // has it, so nested use does not block.
        const juce::MessageManagerLock lock;
        return call();
    }

    uint8_t midiByte (double fraction, int lowest) noexcept
    {
        // Maps 0.0 to 1.0 onto 0 to 127 with rounding: 0.5 gives 63.5 and so 64. NaN and infinity
        // are replaced first, since converting them to an integer has no defined result; they end
        // up at lowest.
        const auto value = std::isfinite (fraction) ? (int)std::lround (fraction * 127.0) : 0;
        return (uint8_t)juce::jlimit (lowest, 127, value);
    }
} // namespace

//==============================================================================
ClapPlugin::ClapPlugin (const clap_host_t* h, const clap_plugin_descriptor_t* descriptor) : host (h)
{
    // The lambdas below capture nothing, which is what lets them turn into the plain C function
    // pointers of clap_plugin_t. Each gets its instance back from plugin_data through from, so
    // that pointer must stay set for the life of the object.
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    plugin.init = [] (const clap_plugin_t* p) { return from (p).init(); };
    // The instance deletes itself here, so it must have been created with new and neither it nor
    // its clap_plugin_t may be used afterwards.
    plugin.destroy = [] (const clap_plugin_t* p) { delete &from (p); };
    plugin.activate = [] (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFramesCount)
    { return underMessageLock ([&] { return from (p).activate (rate, minFrames, maxFramesCount); }); };
    plugin.deactivate = [] (const clap_plugin_t* p) { underMessageLock ([&] { from (p).deactivate(); }); };
    plugin.start_processing = [] (const clap_plugin_t* p)
    {
        auto& self = from (p);
        // processing does not gate process, which checks active; it tells onPendingChange whether
        // a coming block will carry a parameter change. Starting without an activation leaves it
        // false and reports failure to the host.
        self.processing.store (self.active.load());
        return self.active.load();
    };
    plugin.stop_processing = [] (const clap_plugin_t* p) { from (p).processing.store (false); };
    plugin.reset = [] (const clap_plugin_t* p) { from (p).resetProcessor(); };
    plugin.process = [] (const clap_plugin_t* p, const clap_process_t* process)
    { return process != nullptr ? from (p).process (*process) : (clap_process_status)CLAP_PROCESS_ERROR; };
    plugin.get_extension = [] (const clap_plugin_t* p, const char* id) { return from (p).getExtension (id); };
    plugin.on_main_thread = [] (const clap_plugin_t* p) { from (p).onMainThread(); };
}

ClapPlugin::~ClapPlugin()
{
    {
        const juce::MessageManagerLock lock;
        // The order matters: the editor and the parameter table were both built on a reference to
        // the processor, so they go before it. The processor also loses its pointer to playHead, a
        // member of this object, before it is destroyed.
        destroyEditor();
        if (active.load())
            deactivate();

        parameters.reset();
        if (processor != nullptr)
            processor->setPlayHead (nullptr);
        processor.reset();
    }

    // Depends on the flag and not on the processor, because init registers the driver before it
    // creates the processor and may fail in between.
    if (driverAdded)
        eventloop::remove (driver);
}

template <typename Extension>
const Extension* ClapPlugin::hostExtension (const char* id) const
{
    // A null result means that the host lacks the extension; callers test both the table and the
    // function they want before calling it.
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;
    return static_cast<const Extension*> (host->get_extension (host, id));
}

bool ClapPlugin::init()
{
    // A repeated init keeps the existing processor and does not register the driver a second time.
    if (processor != nullptr)
        return true;

    // The host is queried here and not in the constructor because CLAP allows calls into the host
    // from init onwards.
    hostParams = hostExtension<clap_host_params_t> (CLAP_EXT_PARAMS);
    hostState = hostExtension<clap_host_state_t> (CLAP_EXT_STATE);
    hostGui = hostExtension<clap_host_gui_t> (CLAP_EXT_GUI);
    driver.host = host;
    driver.timers = hostExtension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    driver.fds = hostExtension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    eventloop::add (driver);
    driverAdded = true;

    {
        const juce::MessageManagerLock lock;
        processor = createProcessor();
    }
    if (processor == nullptr)
        return false;

    // The host always offers the external input port, so the processor's input bus is on.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor->setBusesLayout (layout);
    // The processor keeps a plain pointer to this member. process refreshes the play head before
    // rendering, so the processor reads the position of the slice it is working on.
    processor->setPlayHead (&playHead);

    parameters = std::make_unique<ClapParameterTable> (*processor);
    // Both callbacks capture this and are owned by the table, which the destructor releases while
    // the instance is still whole.
    parameters->onPendingChange = [this]
    {
        // While the host processes, the next block carries the change; otherwise it is asked to flush.
        if (!processing.load() && hostParams != nullptr && hostParams->request_flush != nullptr)
            hostParams->request_flush (host);
    };
    parameters->onNonParameterChange = [this] { requestMarkDirty(); };
    return true;
}

//==============================================================================
bool ClapPlugin::activate (double rate, uint32_t, uint32_t maxFramesCount)
{
    // Written as !(rate > 0.0) so that NaN is refused along with zero and negative rates. Refusing
    // a frame count of 0 keeps maxFrames at 1 or more, without which the slice loop in process
    // would not move forward.
    if (processor == nullptr || active.load() || !(rate > 0.0) || maxFramesCount == 0)
        return false;

    sampleRate = rate;
    // A host that promises 65536 frames gets a processor prepared for 16384, and a full block then
    // runs as four slices. A promise of 512 stays 512.
    maxFrames = (int)juce::jmin (maxFramesCount, largestPreparedBlock);

    // renderChunk hands over float buffers, so the processor is set to single precision before it
    // is prepared.
    processor->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    processor->setNonRealtime (false);
    processor->setRateAndBufferSizeDetails (sampleRate, maxFrames);
    processor->prepareToPlay (sampleRate, maxFrames);

    // Allocates here so that process can work in existing memory: two channels of maxFrames
    // samples, old content not kept, new space cleared.
    scratch.setSize (2, maxFrames, false, true, false);
    midi.ensureSize (midiReserveBytes);
    carried.ensureSize (midiReserveBytes);
    // MIDI left by a zero-frame call before the last deactivation must not sound in the new one.
    carried.clear();
    // Set last, so that process, which refuses to run while this is false, finds the buffers and
    // the processor ready.
    active.store (true);
    return true;
}

void ClapPlugin::deactivate()
{
    // The exchange makes a second call do nothing, so releaseResources runs once for each
    // successful activate. It also covers the call from the destructor.
    if (!active.exchange (false))
        return;

    processing.store (false);
    processor->releaseResources();
}

void ClapPlugin::resetProcessor()
{
    if (processor == nullptr)
        return;

    // The same lock that process holds for a whole host block, so a reset falls between blocks and
    // not in the middle of one.
    const juce::ScopedLock lock (processor->getCallbackLock());
    processor->reset();
}

//==============================================================================
void ClapPlugin::addNote (const clap_event_note_t& note, uint16_t type, int position)
{
    // Example: a note-on for key 60 on channel 2 with velocity 0.8 becomes 0x92, 60, 102, as 0.8 *
    // 127 is 101.6 and is rounded up.
    const auto channel = midiChannel (note.channel);
    uint8_t bytes[3]{};

    if (type == CLAP_EVENT_NOTE_ON)
    {
        // A note-on needs one definite key, so a wildcard key of -1 is dropped here, while the
        // last branch below gives it a meaning for note-off and choke.
        if (!isValidKey (note.key))
            return;
        bytes[0] = (uint8_t)(0x90 | channel);
        bytes[1] = (uint8_t)note.key;
        bytes[2] = midiByte (note.velocity, 1); // a velocity of 0 would read as a note-off
    }
    else if (isValidKey (note.key))
    {
        bytes[0] = (uint8_t)(0x80 | channel);
        bytes[1] = (uint8_t)note.key;
        bytes[2] = type == CLAP_EVENT_NOTE_OFF ? midiByte (note.velocity, 0) : (uint8_t)0;

        if (type == CLAP_EVENT_NOTE_CHOKE)
        {
            // The key is let go (for the arpeggiator and the held keys), then its voices stop at once.
            midireserve::add (midi, bytes, 3, position, (int)midiReserveBytes);
            // Added at the same position as the note-off. MidiBuffer keeps events of equal time in
            // the order they were added, so the processor meets the note-off first.
            const auto stop = SolvantrixAudioProcessor::noteStopMessage (note.key);
            midi.addEvent (stop, position);
            return;
        }
    }
    else
    {
        // Every key: a note-off releases all notes, a choke silences them at once.
        bytes[0] = (uint8_t)(0xb0 | channel);
        // Controller 123 is All Notes Off and 120 is All Sound Off in MIDI; both take a data value
        // of 0.
        bytes[1] = (uint8_t)(type == CLAP_EVENT_NOTE_OFF ? 123 : 120);
        bytes[2] = 0;
    }

    midireserve::add (midi, bytes, 3, position, (int)midiReserveBytes);
}

void ClapPlugin::handleEvent (const clap_event_header_t& header, int position)
{
    // Type numbers have meaning only within their event space, so an event from another space must
    // not reach the switch below.
    if (header.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    switch (header.type)
    {
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF:
    case CLAP_EVENT_NOTE_CHOKE:
        // The header is the first member of every CLAP event struct, which permits the cast, but
        // the fields after it may be read only if the reported size covers the whole struct.
        if (header.size >= sizeof (clap_event_note_t))
            addNote (reinterpret_cast<const clap_event_note_t&> (header), header.type, position);
        return;

    case CLAP_EVENT_MIDI:
    {
        if (header.size < sizeof (clap_event_midi_t))
            return;
        const auto& event = reinterpret_cast<const clap_event_midi_t&> (header);
        const auto status = event.data[0];
        // Channel messages only; system messages and stray data bytes are dropped.
        if (status < 0x80 || status >= 0xf0)
            return;
        // The length follows from the status byte: 0x90 takes three bytes, 0xc0 takes two. For a
        // two-byte message the third byte of the event is neither checked nor passed on.
        const auto length = juce::MidiMessage::getMessageLengthFromFirstByte (status);
        if (!hasValidDataBytes (event.data, length))
            return;
        midireserve::add (midi, event.data, length, position, (int)midiReserveBytes);
        return;
    }

    case CLAP_EVENT_PARAM_VALUE:
    {
        if (header.size < sizeof (clap_event_param_value_t))
            return;
        const auto& event = reinterpret_cast<const clap_event_param_value_t&> (header);
        // Takes effect at once, before the current slice is rendered; position plays no part for
        // parameters. An event for which findEvent returns null is ignored.
        if (auto* p = parameters->findEvent (event))
            ClapParameterTable::applyFromHost (*p, event.value);
        return;
    }

    default:
        return;
    }
}

// Renders one slice. The processor works in place on scratch: input is copied in, processed there
// and copied out. Since the input of the slice is read before its output is written, a host that
// uses the same memory for both gets the right result. numFrames must not exceed maxFrames, the
// size of scratch.
void ClapPlugin::renderChunk (const clap_process_t& process, int start, int numFrames)
{
    auto* left = scratch.getWritePointer (0);
    auto* right = scratch.getWritePointer (1);

    const clap_audio_buffer_t* input = process.audio_inputs_count > 0 ? process.audio_inputs : nullptr;
    if (input != nullptr && input->data32 != nullptr && input->channel_count > 0 && input->data32[0] != nullptr)
    {
        const auto* inLeft = input->data32[0] + start;
        // A mono input feeds both sides.
        const auto* inRight =
            input->channel_count > 1 && input->data32[1] != nullptr ? input->data32[1] + start : inLeft;
        std::memmove (left, inLeft, sizeof (float) * (size_t)numFrames);
        std::memmove (right, inRight, sizeof (float) * (size_t)numFrames);
    }
    else
    {
        // Without input the scratch must still be cleared, as it holds the result of the previous
        // slice.
        juce::FloatVectorOperations::clear (left, numFrames);
        juce::FloatVectorOperations::clear (right, numFrames);
    }

    if (processor->isSuspended())
    {
        // A quality change is preparing the engine: the block is silent and its MIDI is dropped.
        juce::FloatVectorOperations::clear (left, numFrames);
        juce::FloatVectorOperations::clear (right, numFrames);
    }
    else
    {
        float* channels[2] = { left, right };
        // Gives the processor a buffer of exactly numFrames samples over the scratch memory.
        // Passing scratch itself would make it render maxFrames even for a shorter slice.
        blockView.setDataToReferTo (channels, 2, numFrames);
        processor->processBlock (blockView, midi);
    }

    clap_audio_buffer_t* output = process.audio_outputs_count > 0 ? process.audio_outputs : nullptr;
    if (output == nullptr || output->data32 == nullptr)
        return;

    // Channel 0 gets the left signal and any further channel the right one; channels without a
    // buffer are skipped.
    for (uint32_t c = 0; c < output->channel_count; ++c)
        if (auto* destination = output->data32[c])
            std::memmove (destination + start, c == 0 ? left : right, sizeof (float) * (size_t)numFrames);
    // Tells the host that no channel is promised to hold one constant value, so it must read all
    // the samples.
    output->constant_mask = 0;
}

clap_process_status ClapPlugin::process (const clap_process_t& process)
{
    if (processor == nullptr || !active.load())
        return CLAP_PROCESS_ERROR;

    const juce::ScopedNoDenormals noDenormals;
    // Sets the position for the start of the host block; later slices move it on from there.
    playHead.update (process.transport, sampleRate);

    const auto* in = process.in_events;
    // An event list that lacks either of its functions counts as empty, so in is not used below
    // unless it is complete.
    const auto numEvents = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0u;
    uint32_t nextEvent = 0;
    const auto frames = (int)process.frames_count;

    // Held across all slices and the final drain, so code that takes the callback lock, such as
    // resetProcessor, cannot get in between two slices.
    const juce::ScopedLock lock (processor->getCallbackLock());

    // With maxFrames at 16384, a block of 40000 frames runs as slices of 16384, 16384 and 7232.
    // The second half of the condition lets a zero-frame call through once, so that its events are
    // still read.
    for (int start = 0; start < frames || (frames == 0 && start == 0); start += maxFrames)
    {
        const auto numFrames = juce::jmin (maxFrames, frames - start);
        const auto lastChunk = start + numFrames >= frames;
        midi.clear();

        // Advancing by the full maxFrames is exact, because every slice before the last one has
        // that length.
        if (start > 0)
            playHead.advance (maxFrames, sampleRate); // each slice at its own beat position

        // Runs before this block's own events are read, so the carried notes come first among
        // those at sample 0. A further zero-frame call leaves them in place and adds its own
        // behind them.
        if (start == 0 && frames > 0 && !carried.isEmpty())
        {
            // What a zero-frame call brought acts at the start of this block.
            for (const auto event : carried)
                midireserve::add (midi, event.data, event.numBytes, 0, (int)midiReserveBytes);
            carried.clear();
        }

        // Events go to the slice of the block they fall in, at their own sample (sample-accurate).
        for (; nextEvent < numEvents; ++nextEvent)
        {
            const auto* header = in->get (in, nextEvent);
            if (header == nullptr)
                continue;
            // The loop stops at the first event of a later slice and nextEvent resumes there,
            // which relies on the list being sorted by time, as CLAP demands. The last slice takes
            // all that remain.
            if (!lastChunk && header->time >= (uint32_t)(start + numFrames))
                break;
            // Makes the time relative to the slice: with slices of 16384 frames, an event at 20000
            // falls in the second one at 3616. In a 512-frame block an event at 600 is held to the
            // last sample, 511, and a zero-frame call puts everything at 0.
            const auto position = juce::jlimit (0, juce::jmax (0, numFrames - 1), (int)header->time - start);
            handleEvent (*header, position);
        }

        if (numFrames > 0)
            renderChunk (process, start, numFrames);
        if (frames == 0)
        {
            // No audio to act in: the notes wait for the next block instead of being lost.
            for (const auto event : midi)
                midireserve::add (carried, event.data, event.numBytes, 0, (int)midiReserveBytes);
            break;
        }
    }

    midi.clear();
    // Pending parameter changes leave after all host events of the block have been applied.
    parameters->drainTo (process.out_events);

    // Never a sleep status: the lo-fi lab's noise sounds without any note.
    return CLAP_PROCESS_CONTINUE;
}

// Exchanges parameter changes without rendering audio: incoming values are applied, then pending
// ones are written to out. Notes and MIDI in the list are skipped, as no block is there to play
// them.
void ClapPlugin::flush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    if (parameters == nullptr)
        return;

    const auto numEvents = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0u;
    for (uint32_t i = 0; i < numEvents; ++i)
    {
        const auto* header = in->get (in, i);
        if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID ||
            header->type != CLAP_EVENT_PARAM_VALUE || header->size < sizeof (clap_event_param_value_t))
            continue;

        const auto& event = reinterpret_cast<const clap_event_param_value_t&> (*header);
        if (auto* p = parameters->findEvent (event))
            ClapParameterTable::applyFromHost (*p, event.value);
    }

    parameters->drainTo (out);
}

//==============================================================================
bool ClapPlugin::saveState (const clap_ostream_t* stream)
{
    if (stream == nullptr || stream->write == nullptr || processor == nullptr)
        return false;

    juce::MemoryBlock block;
    // The lock covers just the snapshot. Writing to the host happens afterwards from the local
    // block, so a slow stream does not hold up the message thread.
    underMessageLock ([&] { processor->getStateInformation (block); });

    const auto* data = static_cast<const char*> (block.getData());
    auto left = (int64_t)block.getSize();
    int stalls = 0;
    while (left > 0)
    {
        // A host stream may take less than it is given; a stream that keeps taking nothing has failed.
        const auto written = stream->write (stream, data, (uint64_t)left);
        if (written < 0 || written > left)
            return false;
        // The count covers the whole save and is not set back after progress: 64 empty writes are
        // tolerated and the 65th fails the save.
        if (written == 0 && ++stalls > 64)
            return false;
        data += written;
        left -= written;
    }

    return true;
}

bool ClapPlugin::loadState (const clap_istream_t* stream)
{
    if (stream == nullptr || stream->read == nullptr || processor == nullptr)
        return false;

    // The stream is read to its end before the processor is touched, so a read error or an
    // oversized state leaves the current sound as it was.
    juce::MemoryBlock data;
    char chunk[16384];
    for (;;)
    {
        const auto got = stream->read (stream, chunk, sizeof (chunk));
        if (got < 0 || got > (int64_t)sizeof (chunk))
            return false;
        // A read of 0 bytes marks the end of the stream; shorter reads than asked for are normal
        // and simply continue the loop.
        if (got == 0)
            break;
        // Checked before appending, so the block never grows past the limit.
        if ((int64_t)data.getSize() + got > largestStateBytes)
            return false;
        data.append (chunk, (size_t)got);
    }

    // An empty stream counts as a failed load and not as a request for default values.
    if (data.isEmpty())
        return false;

    {
        // The host learns the new values from one rescan, not from a flood of events.
        const ClapParameterTable::HostChangeScope fromHost;
        const juce::MessageManagerLock lock;
        processor->setStateInformation (data.getData(), (int)data.getSize());
    }

    // Called after the block above has closed, so neither the message lock nor the host-change
    // scope is still in force when the host reads the values back.
    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);

    return true;
}

void ClapPlugin::requestMarkDirty()
{
    // The flag is set before the callback is requested, so onMainThread finds it even if the host
    // reacts at once. Several changes before that callback merge into a single mark_dirty.
    markDirtyPending.store (true);
    if (host != nullptr && host->request_callback != nullptr)
        host->request_callback (host);
}

void ClapPlugin::onMainThread()
{
    // The exchange comes first in the condition, so the request is used up even when the host has
    // no state extension. A callback without a pending request does nothing.
    if (markDirtyPending.exchange (false) && hostState != nullptr && hostState->mark_dirty != nullptr)
        hostState->mark_dirty (host);
}

//==============================================================================
bool ClapPlugin::createEditor (const char* api, bool isFloating)
{
    // One editor at a time, embedded in an X11 window; a second create without a destroy in
    // between is refused.
    if (editor != nullptr || processor == nullptr || isFloating || api == nullptr ||
        std::strcmp (api, CLAP_WINDOW_API_X11) != 0)
        return false;

    editor = std::make_unique<ClapEditor> (*processor,
                                           [this] (uint32_t width, uint32_t height)
                                           {
                                               if (hostGui != nullptr && hostGui->request_resize != nullptr)
                                                   hostGui->request_resize (host, width, height);
                                           });

    // An editor that failed to set itself up is dropped at once, so the null checks in the GUI
    // table treat it as absent and a later create can try again.
    if (!editor->isValid())
    {
        editor.reset();
        return false;
    }
    return true;
}

void ClapPlugin::destroyEditor()
{
    editor.reset();
}

//==============================================================================
const clap_plugin_audio_ports_t ClapPlugin::audioPortsExtension = {
    [] (const clap_plugin_t*, bool) -> uint32_t { return 1; },
    [] (const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        if (index != 0 || info == nullptr)
            return false;

        // Zeroed first, so fields not set below, and the rest of the name, hold no stray bytes.
        std::memset (info, 0, sizeof (*info));
        info->id = isInput ? 1 : 0;
        copyName (info->name, isInput ? "External Input" : "Output");
        info->flags = isInput ? 0u : (uint32_t)CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        // Declares that neither port has a partner for in-place processing.
        info->in_place_pair = CLAP_INVALID_ID;
        return true;
    },
};

// One note input and no note output.
const clap_plugin_note_ports_t ClapPlugin::notePortsExtension = {
    [] (const clap_plugin_t*, bool isInput) -> uint32_t { return isInput ? 1 : 0; },
    [] (const clap_plugin_t*, uint32_t index, bool isInput, clap_note_port_info_t* info)
    {
        if (index != 0 || !isInput || info == nullptr)
            return false;

        std::memset (info, 0, sizeof (*info));
        info->id = 0;
        // Both kinds are handled in handleEvent: CLAP notes are translated by addNote, MIDI
        // channel messages are passed on as bytes.
        info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
        info->preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
        copyName (info->name, "MIDI Input");
        return true;
    },
};

// The entries fill the CLAP struct by position, so their order must stay that of the struct.
// Before init there is no parameter table, and the queries then report zero parameters or failure.
const clap_plugin_params_t ClapPlugin::paramsExtension = {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto& self = from (p);
        return self.parameters != nullptr ? self.parameters->count() : 0u;
    },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    {
        auto& self = from (p);
        return info != nullptr && self.parameters != nullptr && self.parameters->getInfo (index, *info);
    },
    [] (const clap_plugin_t* p, clap_id id, double* value)
    {
        auto& self = from (p);
        return value != nullptr && self.parameters != nullptr && self.parameters->getValue (id, *value);
    },
    [] (const clap_plugin_t* p, clap_id id, double value, char* buffer, uint32_t capacity)
    {
        auto& self = from (p);
        return self.parameters != nullptr && self.parameters->valueToText (id, value, buffer, capacity);
    },
    [] (const clap_plugin_t* p, clap_id id, const char* text, double* value)
    {
        auto& self = from (p);
        return value != nullptr && self.parameters != nullptr && self.parameters->textToValue (id, text, *value);
    },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    { from (p).flush (in, out); },
};

const clap_plugin_state_t ClapPlugin::stateExtension = {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream) { return from (p).saveState (stream); },
    [] (const clap_plugin_t* p, const clap_istream_t* stream) { return from (p).loadState (stream); },
};

const clap_plugin_tail_t ClapPlugin::tailExtension = {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto& self = from (p);
        if (self.processor == nullptr)
            return 0;
        // Before the first activate the host has given no rate, so 48000 stands in. A tail of 2.5
        // seconds is then reported as 120000 samples.
        const auto rate = self.sampleRate > 0.0 ? self.sampleRate : 48000.0;
        const auto samples = self.processor->getTailLengthSeconds() * rate;
        // Limited as a double before the cast, because a huge or infinite tail would not fit the
        // integer; it becomes INT32_MAX, which CLAP reads as an endless tail.
        return (uint32_t)juce::jlimit (0.0, (double)INT32_MAX, std::round (samples));
    },
};

const clap_plugin_latency_t ClapPlugin::latencyExtension = {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto& self = from (p);
        // A negative latency would wrap to a huge unsigned number, so it is reported as 0.
        return self.processor != nullptr ? (uint32_t)juce::jmax (0, self.processor->getLatencySamples()) : 0u;
    },
};

// Entries that touch the editor take the message lock first and test for null inside it, so the
// editor cannot be destroyed by another lock holder between test and use. Without an editor they
// return false.
const clap_plugin_gui_t ClapPlugin::guiExtension = {
    [] (const clap_plugin_t*, const char* api, bool isFloating)
    { return !isFloating && api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0; },
    [] (const clap_plugin_t*, const char** api, bool* isFloating)
    {
        if (api == nullptr || isFloating == nullptr)
            return false;
        *api = CLAP_WINDOW_API_X11;
        *isFloating = false;
        // Names the same pair that createEditor accepts, an embedded X11 window.
        return true;
    },
    [] (const clap_plugin_t* p, const char* api, bool isFloating)
    { return underMessageLock ([&] { return from (p).createEditor (api, isFloating); }); },
    [] (const clap_plugin_t* p) { underMessageLock ([&] { from (p).destroyEditor(); }); },
    [] (const clap_plugin_t*, double) { return false; }, // X11 sizes are physical pixels; JUCE scales itself
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
    {
        auto& self = from (p);
        return underMessageLock (
            [&] {
                return width != nullptr && height != nullptr && self.editor != nullptr &&
                       self.editor->getSize (*width, *height);
            });
    },
    [] (const clap_plugin_t* p)
    {
        auto& self = from (p);
        return underMessageLock ([&] { return self.editor != nullptr && self.editor->canResize(); });
    },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
    {
        auto& self = from (p);
        return underMessageLock (
            [&] { return hints != nullptr && self.editor != nullptr && self.editor->getResizeHints (*hints); });
    },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
    {
        auto& self = from (p);
        return underMessageLock (
            [&]
            {
                return width != nullptr && height != nullptr && self.editor != nullptr &&
                       self.editor->adjustSize (*width, *height);
            });
    },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height)
    {
        auto& self = from (p);
        return underMessageLock ([&] { return self.editor != nullptr && self.editor->setSize (width, height); });
    },
    [] (const clap_plugin_t* p, const clap_window_t* window)
    {
        auto& self = from (p);
        return underMessageLock (
            [&]
            {
                // The api string is compared before window->x11 is read, since the window handle
                // is a union whose valid member depends on it.
                return window != nullptr && window->api != nullptr &&
                       std::strcmp (window->api, CLAP_WINDOW_API_X11) == 0 && self.editor != nullptr &&
                       self.editor->setParent (window->x11);
            });
    },
    [] (const clap_plugin_t*, const clap_window_t*) { return false; }, // embedded only
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p)
    {
        auto& self = from (p);
        return underMessageLock ([&] { return self.editor != nullptr && self.editor->setVisible (true); });
    },
    [] (const clap_plugin_t* p)
    {
        auto& self = from (p);
        return underMessageLock ([&] { return self.editor != nullptr && self.editor->setVisible (false); });
    },
};

// Passes the host's timer on to this instance's driver, the one that init registered with the
// event loop.
const clap_plugin_timer_support_t ClapPlugin::timerExtension = {
    [] (const clap_plugin_t* p, clap_id timerId) { eventloop::onTimer (from (p).driver, timerId); },
};

// Like the timer entry; the event flags from the host are not passed on, just the descriptor.
const clap_plugin_posix_fd_support_t ClapPlugin::fdExtension = {
    [] (const clap_plugin_t* p, int fd, uint32_t) { eventloop::onFd (from (p).driver, fd); },
};

const void* ClapPlugin::getExtension (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    // The tables are static and shared by all instances, so the pointers stay valid for as long as
    // the plug-in is loaded. A new extension needs its table and a row here, or the host will not
    // find it.
    const std::pair<const char*, const void*> extensions[] = {
        { CLAP_EXT_AUDIO_PORTS, &audioPortsExtension },
        { CLAP_EXT_NOTE_PORTS, &notePortsExtension },
        { CLAP_EXT_PARAMS, &paramsExtension },
        { CLAP_EXT_STATE, &stateExtension },
        { CLAP_EXT_TAIL, &tailExtension },
        { CLAP_EXT_LATENCY, &latencyExtension },
        { CLAP_EXT_GUI, &guiExtension },
        { CLAP_EXT_TIMER_SUPPORT, &timerExtension },
        { CLAP_EXT_POSIX_FD_SUPPORT, &fdExtension },
    };

    for (const auto& [name, extension] : extensions)
        if (std::strcmp (id, name) == 0)
            return extension;
    // Null is how CLAP is told that an extension is not supported.
    return nullptr;
}

} // namespace solvantrix::clap
