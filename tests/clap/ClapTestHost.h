#pragma once

// A small CLAP host for the tests: it dlopens the built SOLVANTRIX.clap as a host would, offers the
// params, state, GUI, timer and posix-fd extensions (each can be withheld), runs its own main-thread
// event loop (timers, descriptors, plug-in callbacks) and provides event lists and byte streams.

#include "app/clap/ClapAbi.h"

#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace clap_test
{

// The module, opened once per process and kept open (hosts keep modules loaded while in use).
struct Module
{
    static const clap_plugin_entry_t* entry();
    static const char* path();
};

// Events in host memory: copies kept 8-byte aligned, read back through the CLAP list interfaces.
class EventList
{
public:
    EventList();

    template <typename Event>
    void add (const Event& event)
    {
        static_assert (sizeof (Event) <= sizeof (Slot));
        Slot slot{};
        std::memcpy (slot.data(), &event, sizeof (Event));
        slots.push_back (slot);
    }

    void clear() { slots.clear(); }
    size_t size() const { return slots.size(); }
    const clap_event_header_t* get (size_t i) const
    {
        return reinterpret_cast<const clap_event_header_t*> (slots[i].data());
    }

    template <typename Event>
    const Event& as (size_t i) const
    {
        return *reinterpret_cast<const Event*> (slots[i].data());
    }

    const clap_input_events_t* input() const { return &inputList; }
    const clap_output_events_t* output() const { return &outputList; }

private:
    using Slot = std::array<uint64_t, 16>;
    std::vector<Slot> slots;
    clap_input_events_t inputList{};
    clap_output_events_t outputList{};
};

clap_event_note_t noteEvent (uint16_t type, int key, double velocity, uint32_t time = 0);
clap_event_midi_t midiEvent (uint8_t status, uint8_t data1, uint8_t data2, uint32_t time = 0);
clap_event_param_value_t paramEvent (clap_id id, double value, uint32_t time = 0);

// A byte stream that moves at most `chunk` bytes per call (a host's partial reads and writes).
class ByteStream
{
public:
    explicit ByteStream (size_t chunkBytes = SIZE_MAX) : chunk (chunkBytes) { setUp(); }
    ByteStream (std::vector<uint8_t> content, size_t chunkBytes) : bytes (std::move (content)), chunk (chunkBytes)
    {
        setUp();
    }

    const clap_ostream_t* output() const { return &out; }
    const clap_istream_t* input() const { return &in; }
    const std::vector<uint8_t>& data() const { return bytes; }
    int calls = 0;
    bool failing = false; // every call reports an error

private:
    void setUp();
    std::vector<uint8_t> bytes;
    size_t chunk;
    size_t readPosition = 0;
    clap_ostream_t out{};
    clap_istream_t in{};
};

struct HostOptions
{
    bool timers = true;
    bool fds = true;
    bool timersRefused = false; // offers timer support but every registration fails
};

struct TestHostAccess;

class TestHost
{
public:
    explicit TestHost (HostOptions options = {});
    ~TestHost();

    // Creates and initialises the plug-in; null when the factory refuses the ID or init fails.
    const clap_plugin_t* create (const char* pluginId = "com.ormivalentraxus.solvantrix");
    const clap_plugin_t* plugin() const { return pluginInstance; }
    // Initialises a plug-in built in this process (not through the module) and takes it over.
    const clap_plugin_t* adopt (const clap_plugin_t* plugin);
    void destroy();

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return pluginInstance != nullptr
                   ? static_cast<const Extension*> (pluginInstance->get_extension (pluginInstance, id))
                   : nullptr;
    }

    // Runs the host's main-thread loop for a while: due timers, ready descriptors, requested callbacks.
    void pump (int milliseconds);

    // Parameter lookup by name (the host's view).
    clap_id parameterId (const std::string& name) const;
    double value (clap_id id) const;
    void setFromMainThread (clap_id id, double value); // through flush

    // One block of `frames` stereo frames; returns the output channels.
    clap_process_status process (const EventList& in, EventList& out, uint32_t frames);
    std::vector<float> left, right;
    float inputLevel = 0.0f; // a constant the host feeds to the external input

    std::atomic<int> rescans{ 0 }, flushRequests{ 0 }, dirtyMarks{ 0 }, resizeRequests{ 0 };
    std::map<clap_id, uint32_t> timers; // id -> period
    std::map<int, uint32_t> fds;        // fd -> flags

    clap_host_t host{};

private:
    friend struct TestHostAccess;
    static const void* getExtension (const clap_host_t*, const char*);
    HostOptions options;
    const clap_plugin_t* pluginInstance = nullptr;
    bool fromModule = false;
    std::atomic<bool> callbackRequested{ false };
    clap_id nextTimerId = 1;
    std::map<clap_id, double> timerDueMs;
    std::vector<float> inputLeft, inputRight;
    int64_t steadyTime = 0;
};

double nowMs();
bool isSilent (const std::vector<float>& samples);
bool allFinite (const std::vector<float>& samples);
double rms (const std::vector<float>& samples);

// The module's stable parameter ID scheme, worked out independently here.
clap_id expectedParameterId (const std::string& textId);

// Our descriptor, for tests that build the layer inside the test process to reach the processor behind it.
const clap_plugin_descriptor_t* inProcessDescriptor();

} // namespace clap_test
