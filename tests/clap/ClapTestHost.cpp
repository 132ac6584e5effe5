/*
 * Plays the host's side of CLAP for the tests. The plug-in gets a clap_host_t whose host_data
 * points back to the TestHost, so the static callbacks can find the object and record what was
 * asked for in its counters and maps. Requests for timers, descriptors and main-thread callbacks
 * are only noted when they arrive; pump() later turns them into calls on the plug-in. A plug-in
 * must be taken in through create() or adopt() before process() or the parameter calls, and
 * destroy(), also run by the destructor, ends its life.
 */
#include "ClapTestHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <poll.h>

namespace clap_test
{

//==============================================================================
const char* Module::path()
{
    return SOLVANTRIX_CLAP_MODULE;
}

const clap_plugin_entry_t* Module::entry()
{
    // The static runs dlopen once, so a failed load is remembered too and later calls return null
    // without trying again. RTLD_NOW binds the functions here, so an unresolved one fails the load
    // instead of a later call.
    static void* handle = dlopen (SOLVANTRIX_CLAP_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    return static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
}

bool isSilent (const std::vector<float>& samples)
{
    // Exact comparison: the smallest non-zero sample or a NaN breaks silence, while -0.0f and an
    // empty vector count as silent.
    return std::all_of (samples.begin(), samples.end(), [] (float s) { return s == 0.0f; });
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s) { return std::isfinite (s); });
}

double rms (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (auto s : samples)
        sum += (double)s * s;
    // An empty vector gives 0 instead of the NaN of 0/0. For samples 3 and 4 the sum is 25, the
    // mean 12.5 and the result about 3.54.
    return samples.empty() ? 0.0 : std::sqrt (sum / (double)samples.size());
}

clap_id expectedParameterId (const std::string& textId)
{
    uint32_t hash = 2166136261u;
    for (auto c : textId)
    {
        // The cast keeps a character above 127 from being sign-extended, which would flip the
        // upper 24 bits of the hash where char is signed.
        hash ^= (uint8_t)c;
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the result at or below 0x7fffffff, so it can't equal
    // CLAP_INVALID_ID.
    return hash & 0x7fffffffu;
}

//==============================================================================
EventList::EventList()
{
    // Both C interfaces find the list through this pointer, so an EventList has to stay at the
    // address where it was constructed.
    inputList.ctx = this;
    inputList.size = [] (const clap_input_events_t* list)
    { return (uint32_t) static_cast<EventList*> (list->ctx)->size(); };
    inputList.get = [] (const clap_input_events_t* list, uint32_t i) -> const clap_event_header_t*
    {
        auto* self = static_cast<EventList*> (list->ctx);
        // An index at or past the end gives null, because get() itself does no range check.
        return i < self->size() ? self->get (i) : nullptr;
    };
    outputList.ctx = this;
    outputList.try_push = [] (const clap_output_events_t* list, const clap_event_header_t* event)
    {
        auto* self = static_cast<EventList*> (list->ctx);
        // A slot holds 16 * 8 = 128 bytes. A larger event is refused whole, since a truncated copy
        // would still claim its full size in the header.
        if (event == nullptr || event->size > sizeof (Slot))
            return false;
        Slot slot{};
        std::memcpy (slot.data(), event, event->size);
        self->slots.push_back (slot);
        return true;
    };
}

namespace
{
    template <typename Event>
    Event header (uint16_t type, uint32_t time)
    {
        Event e{};
        // The size covers the whole event and not just the header: try_push copies by this field.
        // The fields not set here stay zero from the value initialisation.
        e.header.size = sizeof (Event);
        e.header.time = time;
        e.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        e.header.type = type;
        return e;
    }
} // namespace

clap_event_note_t noteEvent (uint16_t type, int key, double velocity, uint32_t time)
{
    auto e = header<clap_event_note_t> (type, time);
    // In CLAP -1 is the wildcard, here meaning that the note carries no ID of its own.
    e.note_id = -1;
    e.port_index = 0;
    e.channel = 0;
    e.key = (int16_t)key;
    e.velocity = velocity;
    return e;
}

clap_event_midi_t midiEvent (uint8_t status, uint8_t data1, uint8_t data2, uint32_t time)
{
    auto e = header<clap_event_midi_t> (CLAP_EVENT_MIDI, time);
    e.port_index = 0;
    e.data[0] = status;
    e.data[1] = data1;
    e.data[2] = data2;
    return e;
}

clap_event_param_value_t paramEvent (clap_id id, double value, uint32_t time)
{
    auto e = header<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE, time);
    e.param_id = id;
    // With -1 in the four address fields the value applies to the parameter as a whole and not to
    // one note, port, channel or key.
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = value;
    return e;
}

//==============================================================================
void ByteStream::setUp()
{
    out.ctx = this;
    out.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto* self = static_cast<ByteStream*> (s->ctx);
        // Counted before the failure check, so failed calls are included; reads and writes share
        // the counter.
        ++self->calls;
        if (self->failing)
            return -1;
        // The minimum is taken in 64 bits before narrowing. With a chunk of 1 and a size of 10 one
        // byte is stored and 1 returned, so the plug-in must call again with the other nine.
        const auto n = (size_t)std::min<uint64_t> (size, self->chunk);
        const auto* incoming = static_cast<const uint8_t*> (buffer);
        self->bytes.insert (self->bytes.end(), incoming, incoming + n);
        return (int64_t)n;
    };
    in.ctx = this;
    in.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto* self = static_cast<ByteStream*> (s->ctx);
        ++self->calls;
        if (self->failing)
            return -1;
        // Five stored bytes with a chunk of 2 are read as 2, 2, 1 and then 0, which CLAP defines
        // as the end of the stream.
        const auto n = std::min ({ (size_t)size, self->chunk, self->bytes.size() - self->readPosition });
        // An empty vector may return a null data(), which memcpy must not be given even for zero
        // bytes.
        if (n > 0)
            std::memcpy (buffer, self->bytes.data() + self->readPosition, n);
        self->readPosition += n;
        return (int64_t)n;
    };
}

//==============================================================================
namespace
{
    TestHost& hostOf (const clap_host_t* h)
    {
        return *static_cast<TestHost*> (h->host_data);
    }

    const clap_host_params_t hostParams = {
        [] (const clap_host_t* h, uint32_t) { ++hostOf (h).rescans; },
        [] (const clap_host_t*, clap_id, uint32_t) {},
        [] (const clap_host_t* h) { ++hostOf (h).flushRequests; },
    };

    const clap_host_state_t hostState = {
        [] (const clap_host_t* h) { ++hostOf (h).dirtyMarks; },
    };

    // Resize requests are accepted and counted without any window changing; show and hide requests
    // are declined.
    const clap_host_gui_t hostGui = {
        [] (const clap_host_t*) {},
        [] (const clap_host_t* h, uint32_t, uint32_t)
        {
            ++hostOf (h).resizeRequests;
            return true;
        },
        [] (const clap_host_t*) { return false; },
        [] (const clap_host_t*) { return false; },
        [] (const clap_host_t*, bool) {},
    };
} // namespace

// TestHost names this struct as its friend, so these functions can serve as plain C callbacks and
// still reach the private options and timer state.
struct TestHostAccess
{
    static bool registerTimer (const clap_host_t* h, uint32_t period, clap_id* id)
    {
        auto& self = hostOf (h);
        if (id == nullptr || self.options.timersRefused)
            return false;
        *id = self.nextTimerId++;
        self.timers[*id] = period;
        // The first tick comes one full period after registration, not at once.
        self.timerDueMs[*id] = nowMs() + period;
        return true;
    }

    static bool unregisterTimer (const clap_host_t* h, clap_id id)
    {
        auto& self = hostOf (h);
        self.timerDueMs.erase (id);
        // erase returns the number of entries removed, so an unknown ID, or one already
        // unregistered, gives false.
        return self.timers.erase (id) == 1;
    }
};

namespace
{
    const clap_host_timer_support_t hostTimers = { TestHostAccess::registerTimer, TestHostAccess::unregisterTimer };

    const clap_host_posix_fd_support_t hostFds = {
        [] (const clap_host_t* h, int fd, uint32_t flags)
        {
            auto& self = hostOf (h);
            // Registering demands a new descriptor and modifying a known one, so a plug-in that
            // mixes up the two gets false and the stored flags stay as they were.
            if (self.fds.count (fd) != 0)
                return false;
            self.fds[fd] = flags;
            return true;
        },
        [] (const clap_host_t* h, int fd, uint32_t flags)
        {
            auto& self = hostOf (h);
            if (self.fds.count (fd) == 0)
                return false;
            self.fds[fd] = flags;
            return true;
        },
        [] (const clap_host_t* h, int fd) { return hostOf (h).fds.erase (fd) == 1; },
    };
} // namespace

TestHost::TestHost (HostOptions o) : options (o)
{
    host.clap_version = SOLVANTRIX_CLAP_VERSION_INIT;
    host.host_data = this;
    host.name = "solvantrix test host";
    host.vendor = "tests";
    host.url = "";
    host.version = "1.0";
    host.get_extension = getExtension;
    host.request_restart = [] (const clap_host_t*) {};
    host.request_process = [] (const clap_host_t*) {};
    // CLAP lets a plug-in request this from any thread, hence the atomic flag and no direct call.
    // Several requests before the next pass of pump() merge into one on_main_thread.
    host.request_callback = [] (const clap_host_t* h) { hostOf (h).callbackRequested.store (true); };
}

TestHost::~TestHost()
{
    destroy();
}

const void* TestHost::getExtension (const clap_host_t* h, const char* id)
{
    auto& self = hostOf (h);
    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &hostParams;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0)
        return &hostState;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &hostGui;
    // A withheld extension looks the same to the plug-in as one the host has never heard of: null.
    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0 && self.options.timers)
        return &hostTimers;
    if (std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0 && self.options.fds)
        return &hostFds;
    return nullptr;
}

const clap_plugin_t* TestHost::create (const char* pluginId)
{
    const auto* entry = Module::entry();
    if (entry == nullptr || !entry->init (Module::path()))
        return nullptr;

    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        return nullptr;

    pluginInstance = factory->create_plugin (factory, &host, pluginId);
    if (pluginInstance == nullptr)
    {
        // The factory refused the ID, so there is no instance for destroy() to work on and the
        // successful entry init is undone here.
        entry->deinit();
        return nullptr;
    }

    // Set before the plug-in's init, so that destroy() also calls the module's deinit when that
    // init fails.
    fromModule = true;
    if (!pluginInstance->init (pluginInstance))
    {
        destroy();
        return nullptr;
    }
    return pluginInstance;
}

const clap_plugin_t* TestHost::adopt (const clap_plugin_t* p)
{
    pluginInstance = p;
    // The module's entry was not initialised for this plug-in, so destroy() must leave deinit out.
    // If init fails, destroy() also clears the pointer and the caller gets null.
    fromModule = false;
    if (pluginInstance != nullptr && !pluginInstance->init (pluginInstance))
        destroy();
    return pluginInstance;
}

void TestHost::destroy()
{
    if (pluginInstance == nullptr)
        return;
    // The instance goes before the module's deinit, as its code belongs to the module. Clearing
    // the pointer makes a second call, such as the destructor's after an explicit destroy(), do
    // nothing.
    pluginInstance->destroy (pluginInstance);
    pluginInstance = nullptr;
    if (fromModule)
        Module::entry()->deinit();
}

void TestHost::pump (int milliseconds)
{
    const auto end = nowMs() + milliseconds;
    // The body runs before the time is checked, so pump (0) still makes one full pass.
    do
    {
        if (pluginInstance == nullptr)
            return;

        // The flag is cleared before the call, so a request made inside on_main_thread survives
        // for the next pass.
        if (callbackRequested.exchange (false))
            pluginInstance->on_main_thread (pluginInstance);

        const auto* timerExtension = extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        // Iterates over a copy, because on_timer may register or unregister timers and change the
        // map. The lookup in timers skips one that an earlier callback of this pass removed.
        for (auto& [id, due] : std::map<clap_id, double> (timerDueMs))
            if (nowMs() >= due && timers.count (id) != 0)
            {
                // Rearmed before the callback, so that unregistering inside it also removes the
                // new due time. Counting from now drops missed ticks: with a period of 10, a timer
                // due at 100 but served at 135 is next due at 145.
                timerDueMs[id] = nowMs() + timers[id];
                if (timerExtension != nullptr)
                    timerExtension->on_timer (pluginInstance, id);
            }

        std::vector<pollfd> polled;
        for (auto& [fd, flags] : fds)
            polled.push_back ({ fd, (short)(POLLIN | POLLERR), 0 });

        if (polled.empty())
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            // In a do-while loop this jumps to the time check, so the end is still respected.
            continue;
        }

        // The 2 ms limit keeps quiet descriptors from holding up timers and requested callbacks.
        if (poll (polled.data(), polled.size(), 2) > 0)
        {
            const auto* fdExtension = extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
            // A descriptor unregistered by an earlier on_fd of this pass is still in polled, so it
            // is looked up again.
            for (auto& p : polled)
                if (p.revents != 0 && fdExtension != nullptr && fds.count (p.fd) != 0)
                {
                    uint32_t flags = 0;
                    if ((p.revents & POLLIN) != 0)
                        flags |= CLAP_POSIX_FD_READ;
                    if ((p.revents & POLLERR) != 0)
                        flags |= CLAP_POSIX_FD_ERROR;
                    fdExtension->on_fd (pluginInstance, p.fd, flags);
                }
        }
    } while (nowMs() < end);
}

clap_id TestHost::parameterId (const std::string& name) const
{
    const auto* params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    // Without the params extension the loop never starts and the result is CLAP_INVALID_ID. If
    // names repeat, the lowest index wins.
    for (uint32_t i = 0; params != nullptr && i < params->count (pluginInstance); ++i)
    {
        clap_param_info_t info{};
        if (params->get_info (pluginInstance, i, &info) && name == info.name)
            return info.id;
    }
    return CLAP_INVALID_ID;
}

double TestHost::value (clap_id id) const
{
    // NaN equals nothing, itself included, so a value that was never filled in fails an equality
    // check.
    double v = std::nan ("");
    const auto* params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    if (params != nullptr)
        params->get_value (pluginInstance, id, &v);
    return v;
}

void TestHost::setFromMainThread (clap_id id, double v)
{
    // The change travels as an event through flush, without an audio block; events the plug-in
    // sends back are dropped with the local list.
    EventList in, out;
    in.add (paramEvent (id, v));
    extension<clap_plugin_params_t> (CLAP_EXT_PARAMS)->flush (pluginInstance, in.input(), out.output());
}

clap_process_status TestHost::process (const EventList& in, EventList& out, uint32_t frames)
{
    left.assign (frames, 1.0f); // stale values the plug-in must overwrite
    right.assign (frames, 1.0f);
    inputLeft.assign (frames, inputLevel);
    inputRight.assign (frames, inputLevel);

    float* outputs[2] = { left.data(), right.data() };
    float* inputs[2] = { inputLeft.data(), inputRight.data() };
    clap_audio_buffer_t outputBuffer{ outputs, nullptr, 2, 0, 0 };
    clap_audio_buffer_t inputBuffer{ inputs, nullptr, 2, 0, 0 };

    clap_event_transport_t transport{};
    transport.header.size = sizeof (transport);
    transport.header.type = CLAP_EVENT_TRANSPORT;
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING;
    transport.tempo = 128.0;
    // Frames to seconds to beats at 128 BPM, then to CLAP's fixed-point beats. At steady time
    // 22500 this is 0.46875 s, exactly one beat, so the field equals CLAP_BEATTIME_FACTOR. It
    // holds for a plug-in activated at 48000 Hz.
    transport.song_pos_beats =
        (clap_beattime)((double)steadyTime / 48000.0 * 128.0 / 60.0 * (double)CLAP_BEATTIME_FACTOR);

    clap_process_t p{};
    p.steady_time = steadyTime;
    p.frames_count = frames;
    p.transport = &transport;
    p.audio_inputs = &inputBuffer;
    p.audio_outputs = &outputBuffer;
    p.audio_inputs_count = 1;
    p.audio_outputs_count = 1;
    p.in_events = in.input();
    p.out_events = out.output();
    // Advanced after the position and transport were filled in, so the first block starts at 0
    // and, with 480 frames, the second at 480.
    steadyTime += frames;
    return pluginInstance->process (pluginInstance, &p);
}

const clap_plugin_descriptor_t* inProcessDescriptor()
{
    // The feature list ends with a null pointer, so this one is empty. Both objects are static, so
    // the returned pointer stays valid.
    static const char* const noFeatures[] = { nullptr };
    static const clap_plugin_descriptor_t descriptor = {
        SOLVANTRIX_CLAP_VERSION_INIT,
        "com.ormivalentraxus.solvantrix",
        "SOLVANTRIX",
        "ORMIVALENTRAXUS",
        "",
        "",
        "",
        "1.1.0",
        "",
        noFeatures,
    };
    return &descriptor;
}

} // namespace clap_test
