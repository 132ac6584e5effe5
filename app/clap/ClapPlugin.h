#pragma once

// One CLAP plug-in instance over the instrument's audio processor, wrapped as JUCE's own wrappers do:
// activate prepares the processor for the host's rate and largest block, process turns the host's
// events into the block's MIDI (sample-accurate), parameter values and the play head, and runs the
// processor under its callback lock (silence while it is suspended); the extensions give the ports,
// parameters, state, tail, latency, editor and the host's event loop.
//
// Threads follow the CLAP rules: construction, init, destroy, activate, state, GUI and timers on the
// host's main thread; start/stop_processing, reset, process on the audio thread; flush on the audio
// thread while active, else on the main thread. Where JUCE's own message thread runs beside the host's
// main thread (a host without timer support), every main-thread entry takes the MessageManagerLock.
//
// Changes of the state outside the parameters (MIDI learn, steps, morph corners, the user table) are
// counted by the processor, which reports them itself; they mark the host's state dirty.

#include "app/clap/ClapAbi.h"
#include "app/clap/ClapEventLoop.h"
#include "app/clap/ClapPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace solvantrix::clap
{

class ClapEditor;
class ClapParameterTable;

class ClapPlugin final
{
public:
    ClapPlugin (const clap_host_t* host, const clap_plugin_descriptor_t* descriptor);
    ~ClapPlugin();

    const clap_plugin_t* getClapPlugin() const noexcept { return &plugin; }
    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); } // null before init

private:
    static ClapPlugin& from (const clap_plugin_t* p) { return *static_cast<ClapPlugin*> (p->plugin_data); }

    // clap_plugin
    bool init();
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    void resetProcessor();
    clap_process_status process (const clap_process_t& process);
    const void* getExtension (const char* id) const;
    void onMainThread();

    // events and blocks
    void handleEvent (const clap_event_header_t& header, int position);
    void addNote (const clap_event_note_t& note, uint16_t type, int position);
    void renderChunk (const clap_process_t& process, int start, int numFrames);
    void flush (const clap_input_events_t* in, const clap_output_events_t* out);

    // state and housekeeping
    bool saveState (const clap_ostream_t* stream);
    bool loadState (const clap_istream_t* stream);
    void requestMarkDirty();

    // GUI
    bool createEditor (const char* api, bool isFloating);
    void destroyEditor();

    template <typename Extension>
    const Extension* hostExtension (const char* id) const;

    static const clap_plugin_audio_ports_t audioPortsExtension;
    static const clap_plugin_note_ports_t notePortsExtension;
    static const clap_plugin_params_t paramsExtension;
    static const clap_plugin_state_t stateExtension;
    static const clap_plugin_tail_t tailExtension;
    static const clap_plugin_latency_t latencyExtension;
    static const clap_plugin_gui_t guiExtension;
    static const clap_plugin_timer_support_t timerExtension;
    static const clap_plugin_posix_fd_support_t fdExtension;

    //==============================================================================
    juce::ScopedJuceInitialiser_GUI juceInitialiser; // first in, last out: JUCE lives as long as any instance
    const clap_host_t* host;
    clap_plugin_t plugin{};

    const clap_host_params_t* hostParams = nullptr;
    const clap_host_state_t* hostState = nullptr;
    const clap_host_gui_t* hostGui = nullptr;
    EventLoopDriver driver;
    bool driverAdded = false;

    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ClapParameterTable> parameters;
    ClapPlayHead playHead; // audio thread

    juce::AudioBuffer<float> scratch;   // sized at activate; audio thread
    juce::AudioBuffer<float> blockView; // refers to scratch; audio thread
    juce::MidiBuffer midi;              // audio thread
    juce::MidiBuffer carried;           // audio thread: MIDI of a zero-frame call, kept for the next block
    double sampleRate = 0.0;
    int maxFrames = 0;
    std::atomic<bool> active{ false }, processing{ false };

    std::unique_ptr<ClapEditor> editor; // main thread
    std::atomic<bool> markDirtyPending{ false };

    JUCE_DECLARE_NON_COPYABLE (ClapPlugin)
};

} // namespace solvantrix::clap
