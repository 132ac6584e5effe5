/*
 * Host and plug-in meet here only through structs of data and function pointers, so member order
 * and width are the contract. The entry hands out a factory, the factory creates a clap_plugin
 * bound to a clap_host, and each side then asks the other for optional tables by string id through
 * get_extension. During playback clap_process carries the audio buffers and two event lists, whose
 * items start with clap_event_header. The asserts that close the header tie these declarations to
 * fixed offsets, so a changed field has to be matched there.
 */
#pragma once

// The parts of the CLAP 1.x plug-in ABI this plug-in speaks, declared here in plain C: the module entry,
// the plug-in factory, the plug-in and host objects, events, audio and note ports, parameters, state,
// tail, latency, GUI, timer and posix file-descriptor support. Every struct is checked against the
// published 64-bit layout (size and field offsets) at the bottom, so a slip here fails the build instead
// of corrupting a host's memory.

#include <cstddef>
#include <cstdint>

// C linkage covers the function-pointer types as well as the names. There is no __cplusplus guard
// around it, so the header can be included from C++ only.
extern "C"
{

    //==============================================================================
    // Versions, identifiers, common constants

    typedef struct clap_version
    {
        // Three 32-bit fields take 12 bytes. Where a pointer follows this struct, 4 bytes of
        // padding push that pointer to offset 16.
        uint32_t major;
        uint32_t minor;
        uint32_t revision;
    } clap_version_t;

// Expands to a braced list in the order major, minor, revision, here 1.2.0, so it works as an
// initializer and not as an ordinary expression.
#define SOLVANTRIX_CLAP_VERSION_INIT                                                                                   \
    {                                                                                                                  \
        1u, 2u, 0u                                                                                                     \
    }

    // Ids are plain 32-bit numbers, and 0 is a usable one. "No id" is therefore the all-ones value
    // 4294967295, and code that tests for zero instead would reject a real port or parameter.
    typedef uint32_t clap_id;
    static const clap_id CLAP_INVALID_ID = UINT32_MAX;

    enum
    {
        // Both sizes count the terminating null, so a name holds at most 255 bytes of text. They
        // also fix struct layouts: the flags of clap_audio_port_info sit at 260 because a 4-byte
        // id and 256 name bytes come first.
        CLAP_NAME_SIZE = 256,
        CLAP_PATH_SIZE = 1024
    };

    // Beats and seconds travel as fixed-point integers with 31 fractional bits. Multiply by the
    // factor to encode and divide by it, in floating point, to decode: 2.5 beats is 5368709120.
    typedef int64_t clap_beattime;
    typedef int64_t clap_sectime;
    // The LL suffix matters, because 1 << 31 does not fit a 32-bit int.
    static const int64_t CLAP_BEATTIME_FACTOR = 1LL << 31;
    static const int64_t CLAP_SECTIME_FACTOR = 1LL << 31;

    //==============================================================================
    // Host and plug-in objects

    struct clap_host;
    // The callbacks below take pointers to these structs before they are defined. clap_process can
    // only be completed after the event and buffer types that it points to.
    struct clap_plugin;
    struct clap_process;

    // The host fills this in and the plug-in calls through it, passing the same pointer back as
    // the first argument, as in host->request_process (host).
    typedef struct clap_host
    {
        clap_version_t clap_version;
        // Belongs to the host, which finds its own object through it. The plug-in leaves it
        // untouched.
        void* host_data;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        // The result is untyped: the caller casts it to the table that matches the id, and the
        // compiler cannot catch a mismatch. Null means the host does not offer that extension, so
        // check before use.
        const void* (*get_extension) (const struct clap_host* host, const char* extension_id);
        // The three request calls only ask. The host acts on them later, so the effect must not be
        // expected by the time the call returns.
        void (*request_restart) (const struct clap_host* host);
        void (*request_process) (const struct clap_host* host);
        // Answered by a later call to clap_plugin::on_main_thread, which is how work leaves the
        // audio thread.
        void (*request_callback) (const struct clap_host* host);
    } clap_host_t;

    // Static facts about one plug-in, which a host can read from the factory before any instance
    // exists.
    typedef struct clap_plugin_descriptor
    {
        clap_version_t clap_version;
        // The key that create_plugin receives as plugin_id. Hosts store it in projects, so
        // changing it makes existing sessions lose the plug-in.
        const char* id;
        const char* name;
        const char* vendor;
        const char* url;
        const char* manual_url;
        const char* support_url;
        const char* version;
        const char* description;
        // The terminator takes a slot of its own: two features need an array of three pointers.
        const char* const* features; // null-terminated
    } clap_plugin_descriptor_t;

    // A fixed-width integer carries the status across the boundary, since the size of an enum is
    // left to the compiler. The unnamed enum only supplies the values.
    typedef int32_t clap_process_status;
    enum
    {
        // Zero means failure, so a process call with nothing to do must return one of the other
        // values and not 0.
        CLAP_PROCESS_ERROR = 0,
        CLAP_PROCESS_CONTINUE = 1,
        CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
        // Lets the host use the length reported by clap_plugin_tail to decide how long to keep
        // calling process.
        CLAP_PROCESS_TAIL = 3,
        CLAP_PROCESS_SLEEP = 4
    };

    // The instance as the host sees it. Calls nest: init, activate, start_processing, any number
    // of process calls, then stop_processing, deactivate and destroy. What one step sets up is
    // released by its counterpart.
    typedef struct clap_plugin
    {
        const clap_plugin_descriptor_t* desc;
        // The plug-in's own pointer. The callbacks receive only the clap_plugin, so this is how
        // they get back to the instance behind it.
        void* plugin_data;
        bool (*init) (const struct clap_plugin* plugin);
        void (*destroy) (const struct clap_plugin* plugin);
        // The frame limits hold for the process calls until deactivate, so buffers can be sized
        // for max_frames_count here and no memory need be allocated on the audio thread.
        bool (*activate) (const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                          uint32_t max_frames_count);
        void (*deactivate) (const struct clap_plugin* plugin);
        bool (*start_processing) (const struct clap_plugin* plugin);
        void (*stop_processing) (const struct clap_plugin* plugin);
        void (*reset) (const struct clap_plugin* plugin);
        // Runs on the audio thread, between start_processing and stop_processing, and must not
        // block.
        clap_process_status (*process) (const struct clap_plugin* plugin, const struct clap_process* process);
        // Returns a pointer to one of the clap_plugin_* tables below, or null for an id the
        // plug-in does not know. The table must stay valid as long as the instance does.
        const void* (*get_extension) (const struct clap_plugin* plugin, const char* id);
        void (*on_main_thread) (const struct clap_plugin* plugin);
    } clap_plugin_t;

    //==============================================================================
    // Entry and factory

    typedef struct clap_plugin_entry
    {
        // Comes first so that a host can check compatibility before it relies on the pointers
        // behind it.
        clap_version_t clap_version;
        // Called once the module is loaded and before get_factory. If it returns false the host
        // must not go on to use the module.
        bool (*init) (const char* plugin_path);
        void (*deinit) (void);
        // Untyped like the extension lookups: the host casts the result according to the id it
        // asked for, and null stands for an unknown factory.
        const void* (*get_factory) (const char* factory_id);
    } clap_plugin_entry_t;

// Ids like this are matched by their text. Host and plug-in hold separate copies of the string, so
// comparing pointers would fail.
#define CLAP_PLUGIN_FACTORY_ID "clap.plugin-factory"

    typedef struct clap_plugin_factory
    {
        // Bounds the index of get_plugin_descriptor: with a count of 1, index 0 is the only valid
        // one.
        uint32_t (*get_plugin_count) (const struct clap_plugin_factory* factory);
        const clap_plugin_descriptor_t* (*get_plugin_descriptor) (const struct clap_plugin_factory* factory,
                                                                  uint32_t index);
        // Creates the object but does not start it; the host calls init on the result next. Null
        // reports an unknown plugin_id or a failed creation.
        const clap_plugin_t* (*create_plugin) (const struct clap_plugin_factory* factory, const clap_host_t* host,
                                               const char* plugin_id);
    } clap_plugin_factory_t;

    //==============================================================================
    // Events

    typedef struct clap_event_header
    {
        // Byte count of the whole event, this header included, for example 40 for a
        // clap_event_note_t. It lets a receiver copy or skip an event whose type it does not know.
        uint32_t size;
        // Offset in frames from the start of the current block, which is what makes
        // sample-accurate handling possible. An event at 64 takes effect before frame 64 is
        // rendered.
        uint32_t time;
        // Says which numbering the type field uses. Test it against CLAP_CORE_EVENT_SPACE_ID
        // before looking at type, because another space may reuse the same numbers for different
        // structs.
        uint16_t space_id;
        uint16_t type;
        uint32_t flags;
    } clap_event_header_t;

    static const uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

    enum
    {
        // Bits for clap_event_header::flags, combined with OR. The value 3 means both live and not
        // to be recorded.
        CLAP_EVENT_IS_LIVE = 1 << 0,
        CLAP_EVENT_DONT_RECORD = 1 << 1
    };

    enum
    {
        // The type picks the struct to cast the header to. The four note types 0 to 3 share
        // clap_event_note_t, and both gesture types share clap_event_param_gesture_t.
        CLAP_EVENT_NOTE_ON = 0,
        CLAP_EVENT_NOTE_OFF = 1,
        CLAP_EVENT_NOTE_CHOKE = 2,
        CLAP_EVENT_NOTE_END = 3,
        CLAP_EVENT_NOTE_EXPRESSION = 4,
        CLAP_EVENT_PARAM_VALUE = 5,
        CLAP_EVENT_PARAM_MOD = 6,
        CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
        CLAP_EVENT_PARAM_GESTURE_END = 8,
        CLAP_EVENT_TRANSPORT = 9,
        CLAP_EVENT_MIDI = 10,
        CLAP_EVENT_MIDI_SYSEX = 11,
        CLAP_EVENT_MIDI2 = 12
    };

    // Used for on, off, choke and end alike. The key ends at byte 26, and 6 bytes of padding align
    // the velocity to 32.
    typedef struct clap_event_note
    {
        clap_event_header_t header;
        // In this field, the port, the channel and the key, -1 is a wildcard. A note-off with key
        // 60 and note_id -1 therefore addresses matching notes whatever their id, so compare each
        // field only when it is not -1.
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double velocity;
    } clap_event_note_t;

    // Has the same 40 bytes as clap_event_note but another order: expression_id takes offset 16
    // and moves note_id to 20. Casting to the wrong one of the two reads shifted fields without
    // any size error.
    typedef struct clap_event_note_expression
    {
        clap_event_header_t header;
        int32_t expression_id;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    } clap_event_note_expression_t;

    // Sets a parameter to a value, for the whole plug-in or, through the note, port, channel and
    // key fields, for a part of it.
    typedef struct clap_event_param_value
    {
        clap_event_header_t header;
        clap_id param_id;
        // The pointer the plug-in gave out in clap_param_info, returned to spare it a lookup by
        // id. It may be null, so code that uses it needs param_id as a fallback.
        void* cookie;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    } clap_event_param_value_t;

    // Laid out like clap_event_param_value, but the amount is an offset on top of the current
    // value and does not replace it. With a value of 0.5, an amount of 0.2 sounds as 0.7 while the
    // stored value stays 0.5.
    typedef struct clap_event_param_mod
    {
        clap_event_header_t header;
        clap_id param_id;
        void* cookie;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double amount;
    } clap_event_param_mod_t;

    // Brackets a user's drag: the begin event goes before the first value change and the end event
    // after the last, which lets a host record the moves as one gesture.
    typedef struct clap_event_param_gesture
    {
        clap_event_header_t header;
        clap_id param_id;
    } clap_event_param_gesture_t;

    enum
    {
        // The first four bits say which transport fields hold data; the rest describe the playback
        // state. A value of 17 (1 + 16) means the tempo is valid and the song is playing, but no
        // beat position may be read.
        CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
        CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
        CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
        CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
        CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
        CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
        CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
        CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7
    };

    typedef struct clap_event_transport
    {
        clap_event_header_t header;
        // Holds the CLAP_TRANSPORT_* bits. It is not header.flags, which sits at offset 12 and
        // carries the live and record bits.
        uint32_t flags;
        // Fixed point, see CLAP_BEATTIME_FACTOR; the seconds below use CLAP_SECTIME_FACTOR.
        // Reading either as a plain number is wrong by a factor of 2^31.
        clap_beattime song_pos_beats;
        clap_sectime song_pos_seconds;
        double tempo;
        // Tempo change per frame, so a ramp can be followed inside the block. From 120 with an
        // increment of 0.001, the tempo 100 frames later is 120.1.
        double tempo_inc;
        clap_beattime loop_start_beats;
        clap_beattime loop_end_beats;
        clap_sectime loop_start_seconds;
        clap_sectime loop_end_seconds;
        // Position of the current bar's first beat, on the same scale as song_pos_beats.
        // Subtracting the two gives the position within the bar.
        clap_beattime bar_start;
        int32_t bar_number;
        uint16_t tsig_num;
        uint16_t tsig_denom;
    } clap_event_transport_t;

    typedef struct clap_event_midi
    {
        clap_event_header_t header;
        uint16_t port_index;
        // A short message of up to three bytes, with the status byte first. The data ends at byte
        // 21, and the struct is rounded up to 24 to keep the header's 4-byte alignment.
        uint8_t data[3];
    } clap_event_midi_t;

    typedef struct clap_event_midi_sysex
    {
        clap_event_header_t header;
        uint16_t port_index;
        // The bytes live outside the event, so copying header.size bytes copies only this pointer.
        // Code that keeps the message past the callback has to copy the buffer too.
        const uint8_t* buffer;
        // Length of the buffer in bytes, as opposed to header.size, which stays the size of this
        // struct.
        uint32_t size;
    } clap_event_midi_sysex_t;

    // Read-only list owned by the host. Its callbacks take the list itself, which is how they
    // reach ctx.
    typedef struct clap_input_events
    {
        void* ctx;
        uint32_t (*size) (const struct clap_input_events* list);
        // Valid for indexes from 0 to size - 1, in order of event time. Check the header's space
        // and type before casting the result to a larger struct.
        const clap_event_header_t* (*get) (const struct clap_input_events* list, uint32_t index);
    } clap_input_events_t;

    typedef struct clap_output_events
    {
        void* ctx;
        // Events go in by ascending time. False means that the event was not taken, for instance
        // because the list is full, and the sender must cope with that without blocking.
        bool (*try_push) (const struct clap_output_events* list, const clap_event_header_t* event);
    } clap_output_events_t;

    //==============================================================================
    // Processing

    typedef struct clap_audio_buffer
    {
        // One pointer per channel, so a sample is data32[channel][frame]. A block uses either this
        // or data64, and the other may be null.
        float** data32;
        double** data64;
        uint32_t channel_count;
        uint32_t latency;
        // Bit n says that channel n holds one value for the whole block; 3 marks both channels of
        // a stereo pair. It is a hint, so the samples must be filled in even when the bit is set.
        // Leaving a stale bit on an output can make a host treat live audio as constant.
        uint64_t constant_mask;
    } clap_audio_buffer_t;

    typedef struct clap_process
    {
        // A running frame counter that is negative when the host has none, so test it before
        // deriving time from it.
        int64_t steady_time;
        uint32_t frames_count;
        // Null when the host has no transport to offer, so it needs a check before its flags are
        // read.
        const clap_event_transport_t* transport;
        const clap_audio_buffer_t* audio_inputs;
        // Not const, unlike the inputs, because the plug-in writes each output's constant_mask as
        // well as its samples.
        clap_audio_buffer_t* audio_outputs;
        // Counts ports, not channels: one stereo input gives 1 here and a channel_count of 2 in
        // its buffer.
        uint32_t audio_inputs_count;
        uint32_t audio_outputs_count;
        const clap_input_events_t* in_events;
        const clap_output_events_t* out_events;
    } clap_process_t;

    //==============================================================================
    // Audio ports

#define CLAP_EXT_AUDIO_PORTS "clap.audio-ports"
// Values for clap_audio_port_info::port_type. The type has to agree with channel_count: 1 for
// mono, 2 for stereo.
#define CLAP_PORT_MONO "mono"
#define CLAP_PORT_STEREO "stereo"

    enum
    {
        // Bits for clap_audio_port_info::flags. A preference for 64 bits makes sense only together
        // with the support bit, giving 6 for the two.
        CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
        CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
        CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
        CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3
    };

    typedef struct clap_audio_port_info
    {
        // Identifies the port across calls, while the index passed to get is only its current
        // position in the list.
        clap_id id;
        char name[CLAP_NAME_SIZE];
        uint32_t flags;
        uint32_t channel_count;
        const char* port_type;
        // Id of the port in the other direction that may share its buffer, or CLAP_INVALID_ID for
        // none. A zeroed struct does not mean none, because 0 is a real id. When sharing is
        // allowed, input samples must be read before the output overwrites them.
        clap_id in_place_pair;
    } clap_audio_port_info_t;

    typedef struct clap_plugin_audio_ports
    {
        // Inputs and outputs are counted separately, so the index of get starts again from 0 for
        // each direction.
        uint32_t (*count) (const clap_plugin_t* plugin, bool is_input);
        bool (*get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
    } clap_plugin_audio_ports_t;

    //==============================================================================
    // Note ports

#define CLAP_EXT_NOTE_PORTS "clap.note-ports"

    enum
    {
        // Bits for the two dialect fields of clap_note_port_info. A port that takes both CLAP and
        // MIDI notes reports 3 as supported.
        CLAP_NOTE_DIALECT_CLAP = 1 << 0,
        CLAP_NOTE_DIALECT_MIDI = 1 << 1,
        CLAP_NOTE_DIALECT_MIDI_MPE = 1 << 2,
        CLAP_NOTE_DIALECT_MIDI2 = 1 << 3
    };

    typedef struct clap_note_port_info
    {
        clap_id id;
        uint32_t supported_dialects;
        // Exactly one dialect bit, and one that is also set in supported_dialects.
        uint32_t preferred_dialect;
        char name[CLAP_NAME_SIZE];
    } clap_note_port_info_t;

    typedef struct clap_plugin_note_ports
    {
        // Works like the audio-port table: count first, then get with an index below that count
        // for the same direction.
        uint32_t (*count) (const clap_plugin_t* plugin, bool is_input);
        bool (*get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
    } clap_plugin_note_ports_t;

    //==============================================================================
    // Parameters

#define CLAP_EXT_PARAMS "clap.params"

    enum
    {
        // Bits for clap_param_info::flags. A stepped parameter that can be automated reports 33 (1
        // + 32).
        CLAP_PARAM_IS_STEPPED = 1 << 0,
        CLAP_PARAM_IS_PERIODIC = 1 << 1,
        CLAP_PARAM_IS_HIDDEN = 1 << 2,
        CLAP_PARAM_IS_READONLY = 1 << 3,
        CLAP_PARAM_IS_BYPASS = 1 << 4,
        CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
        // The per-note, per-key, per-channel and per-port bits refine the plain automatable bit,
        // and the modulatable group below follows the same pattern.
        CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1 << 6,
        CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1 << 7,
        CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1 << 8,
        CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1 << 9,
        CLAP_PARAM_IS_MODULATABLE = 1 << 10,
        CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1 << 11,
        CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1 << 12,
        CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1 << 13,
        CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1 << 14,
        CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
        // Bit 16 is 65536, beyond a 16-bit integer, so flags must be kept in 32 bits.
        CLAP_PARAM_IS_ENUM = 1 << 16
    };

    typedef struct clap_param_info
    {
        // Stored by hosts in automation and projects, so it must keep its meaning between
        // releases. The index passed to get_info may change.
        clap_id id;
        uint32_t flags;
        // Handed back in value and modulation events. If it points at an object, that object must
        // outlive the host's use of this info.
        void* cookie;
        char name[CLAP_NAME_SIZE];
        char module[CLAP_PATH_SIZE];
        // The range is in the parameter's own units and is not scaled to 0..1. The default has to
        // lie between the two bounds.
        double min_value;
        double max_value;
        double default_value;
    } clap_param_info_t;

    // get_info takes a position from 0 to count - 1, while the calls after it take the id found in
    // the info. Both are uint32_t, so the compiler accepts a mix-up.
    typedef struct clap_plugin_params
    {
        uint32_t (*count) (const clap_plugin_t* plugin);
        bool (*get_info) (const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
        bool (*get_value) (const clap_plugin_t* plugin, clap_id param_id, double* out_value);
        // The capacity is in bytes and includes the terminating null: 16 leaves room for 15 bytes
        // of text.
        bool (*value_to_text) (const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                               uint32_t out_buffer_capacity);
        bool (*text_to_value) (const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text,
                               double* out_value);
        // Delivers parameter events in both directions when process is not running. It does not
        // overlap with process on the same instance, so both can share the code that applies
        // events.
        void (*flush) (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
    } clap_plugin_params_t;

    enum
    {
        // Flags for clap_host_params::rescan. CLAP_PARAM_RESCAN_ALL is a bit of its own, 8, and
        // not the OR of the other three, which would be 7.
        CLAP_PARAM_RESCAN_VALUES = 1 << 0,
        CLAP_PARAM_RESCAN_TEXT = 1 << 1,
        CLAP_PARAM_RESCAN_INFO = 1 << 2,
        CLAP_PARAM_RESCAN_ALL = 1 << 3
    };

    enum
    {
        // Flags for clap_host_params::clear. Here too the "all" value is a separate bit, so
        // testing it with a mask of the others misses it.
        CLAP_PARAM_CLEAR_ALL = 1 << 0,
        CLAP_PARAM_CLEAR_AUTOMATIONS = 1 << 1,
        CLAP_PARAM_CLEAR_MODULATIONS = 1 << 2
    };

    typedef struct clap_host_params
    {
        // Tells the host which cached parameter data is out of date, so that it reads values,
        // texts or infos again.
        void (*rescan) (const clap_host_t* host, uint32_t flags);
        void (*clear) (const clap_host_t* host, clap_id param_id, uint32_t flags);
        // Asks for a call to flush, or to process if that is running, so that changes made in the
        // editor reach the host while audio is idle.
        void (*request_flush) (const clap_host_t* host);
    } clap_host_params_t;

    //==============================================================================
    // State

#define CLAP_EXT_STATE "clap.state"

    // Supplied by the host for clap_plugin_state::load. Reading advances the stream, and its
    // length is not known in advance.
    typedef struct clap_istream
    {
        void* ctx;
        // May return fewer bytes than asked for, so callers loop: after 400 of 1000 bytes the next
        // call asks for 600 at buffer + 400.
        int64_t (*read) (const struct clap_istream* stream, void* buffer, uint64_t size); // 0 at the end, < 0 error
    } clap_istream_t;

    typedef struct clap_ostream
    {
        void* ctx;
        // Can accept only part of the data, so continue from the returned count until everything
        // is written, and stop on an error.
        int64_t (*write) (const struct clap_ostream* stream, const void* buffer, uint64_t size); // < 0 error
    } clap_ostream_t;

    typedef struct clap_plugin_state
    {
        // Both calls report success as a bool, so a stream error met halfway has to come back as
        // false and not as a shortened state.
        bool (*save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
        bool (*load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
    } clap_plugin_state_t;

    typedef struct clap_host_state
    {
        // Tells the host that the state differs from what it last saved.
        void (*mark_dirty) (const clap_host_t* host);
    } clap_host_state_t;

    //==============================================================================
    // Tail and latency

#define CLAP_EXT_TAIL "clap.tail"
// The tail and latency tables have the same shape, so returning one for the other's id would go
// unnoticed by the compiler and the size checks.
#define CLAP_EXT_LATENCY "clap.latency"

    typedef struct clap_plugin_tail
    {
        // In frames at the current sample rate: a 2-second tail at 48000 Hz is 96000.
        uint32_t (*get) (const clap_plugin_t* plugin);
    } clap_plugin_tail_t;

    typedef struct clap_plugin_latency
    {
        // In frames as well. The host delays other tracks by this amount, so a wrong value shifts
        // the plug-in against them.
        uint32_t (*get) (const clap_plugin_t* plugin);
    } clap_plugin_latency_t;

    //==============================================================================
    // GUI

#define CLAP_EXT_GUI "clap.gui"
// Compared by text with the api argument of the GUI calls and with clap_window::api.
#define CLAP_WINDOW_API_X11 "x11"

    // The api string says which union member is set, so it must be checked before x11 is read. The
    // pointers keep the union at 8 bytes even where unsigned long has only 4.
    typedef struct clap_window
    {
        const char* api;
        union
        {
            void* cocoa;
            unsigned long x11;
            void* win32;
            void* ptr;
        };
    } clap_window_t;

    typedef struct clap_gui_resize_hints
    {
        // The three bools take bytes 0 to 2, and one padding byte aligns the widths at 4. The
        // ratio fields count only when preserve_aspect_ratio is true: 16 and 9 describe a 16:9
        // window.
        bool can_resize_horizontally;
        bool can_resize_vertically;
        bool preserve_aspect_ratio;
        uint32_t aspect_ratio_width;
        uint32_t aspect_ratio_height;
    } clap_gui_resize_hints_t;

    // create comes before the calls that act on the window, and destroy ends its life. For an
    // embedded window the host settles scale and size, passes its own window to set_parent and
    // then calls show.
    typedef struct clap_plugin_gui
    {
        bool (*is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
        bool (*get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
        bool (*create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
        void (*destroy) (const clap_plugin_t* plugin);
        bool (*set_scale) (const clap_plugin_t* plugin, double scale);
        bool (*get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
        bool (*can_resize) (const clap_plugin_t* plugin);
        bool (*get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
        // Both arguments go in as the host's wish and come out as the nearest size the editor
        // accepts. It changes nothing on screen; set_size does that.
        bool (*adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
        bool (*set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
        bool (*set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
        // For floating windows, which stay above the given window; embedded ones use set_parent
        // instead.
        bool (*set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
        void (*suggest_title) (const clap_plugin_t* plugin, const char* title);
        bool (*show) (const clap_plugin_t* plugin);
        bool (*hide) (const clap_plugin_t* plugin);
    } clap_plugin_gui_t;

    typedef struct clap_host_gui
    {
        void (*resize_hints_changed) (const clap_host_t* host);
        // Asks the host to resize its window around the editor. A false result means that the
        // request was refused, so the editor cannot count on the new space.
        bool (*request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
        bool (*request_show) (const clap_host_t* host);
        bool (*request_hide) (const clap_host_t* host);
        void (*closed) (const clap_host_t* host, bool was_destroyed);
    } clap_host_gui_t;

    //==============================================================================
    // Timer and posix file-descriptor support (the host's main-thread event loop)

#define CLAP_EXT_TIMER_SUPPORT "clap.timer-support"
// With the timer extension, this lets a plug-in on X11 run its window events from the host's loop
// without a thread of its own.
#define CLAP_EXT_POSIX_FD_SUPPORT "clap.posix-fd-support"

    typedef struct clap_plugin_timer_support
    {
        // One callback serves every timer of the instance, so timer_id tells which one fired.
        void (*on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
    } clap_plugin_timer_support_t;

    typedef struct clap_host_timer_support
    {
        // Writes the new id to timer_id on success. Keep it, because it is needed both to
        // recognise on_timer calls and to unregister.
        bool (*register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
        bool (*unregister_timer) (const clap_host_t* host, clap_id timer_id);
    } clap_host_timer_support_t;

    enum
    {
        // Used both to state interest when registering and to report what happened in on_fd, where
        // several bits can be set at once.
        CLAP_POSIX_FD_READ = 1 << 0,
        CLAP_POSIX_FD_WRITE = 1 << 1,
        CLAP_POSIX_FD_ERROR = 1 << 2
    };

    typedef struct clap_plugin_posix_fd_support
    {
        void (*on_fd) (const clap_plugin_t* plugin, int fd, uint32_t flags);
    } clap_plugin_posix_fd_support_t;

    typedef struct clap_host_posix_fd_support
    {
        bool (*register_fd) (const clap_host_t* host, int fd, uint32_t flags);
        // Replaces the earlier set of flags, so bits that should stay must be passed again.
        bool (*modify_fd) (const clap_host_t* host, int fd, uint32_t flags);
        // Has to happen before the descriptor is closed, or the host goes on polling a number that
        // may be reused.
        bool (*unregister_fd) (const clap_host_t* host, int fd);
    } clap_host_posix_fd_support_t;

    //==============================================================================
    // Host log

#define CLAP_EXT_LOG "clap.log"

    enum
    {
        // Ascending severity from 0 to 4. The last two values are categories of their own, for
        // broken rules on either side, so a plain "greater than" filter includes them.
        CLAP_LOG_DEBUG = 0,
        CLAP_LOG_INFO = 1,
        CLAP_LOG_WARNING = 2,
        CLAP_LOG_ERROR = 3,
        CLAP_LOG_FATAL = 4,
        CLAP_LOG_HOST_MISBEHAVING = 5,
        CLAP_LOG_PLUGIN_MISBEHAVING = 6
    };

    typedef struct clap_host_log
    {
        void (*log) (const clap_host_t* host, int32_t severity, const char* msg);
    } clap_host_log_t;

} // extern "C"

//==============================================================================
// The published 64-bit layout of every struct above.

#define SOLVANTRIX_CLAP_LAYOUT(type, bytes) static_assert (sizeof (type) == (bytes), #type " size")
// The # operator puts the type and field names into the message, so a failed build names the exact
// member. First members need no line of their own, as they sit at offset 0.
#define SOLVANTRIX_CLAP_AT(type, field, at) static_assert (offsetof (type, field) == (at), #type "." #field)

// With 4-byte pointers nearly every offset below would differ, so this gives one clear reason
// ahead of a long list of failures.
static_assert (sizeof (void*) == 8, "the CLAP layer is declared for 64-bit hosts");

SOLVANTRIX_CLAP_LAYOUT (clap_version_t, 12);
SOLVANTRIX_CLAP_AT (clap_version_t, minor, 4);
SOLVANTRIX_CLAP_AT (clap_version_t, revision, 8);

// 12 bytes of version, 4 of padding and nine pointers make 16 + 72 = 88.
SOLVANTRIX_CLAP_LAYOUT (clap_host_t, 88);
SOLVANTRIX_CLAP_AT (clap_host_t, host_data, 16);
SOLVANTRIX_CLAP_AT (clap_host_t, name, 24);
SOLVANTRIX_CLAP_AT (clap_host_t, vendor, 32);
SOLVANTRIX_CLAP_AT (clap_host_t, url, 40);
SOLVANTRIX_CLAP_AT (clap_host_t, version, 48);
SOLVANTRIX_CLAP_AT (clap_host_t, get_extension, 56);
SOLVANTRIX_CLAP_AT (clap_host_t, request_restart, 64);
SOLVANTRIX_CLAP_AT (clap_host_t, request_process, 72);
SOLVANTRIX_CLAP_AT (clap_host_t, request_callback, 80);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_descriptor_t, 88);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, id, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, name, 24);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, vendor, 32);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, url, 40);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, manual_url, 48);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, support_url, 56);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, version, 64);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, description, 72);
SOLVANTRIX_CLAP_AT (clap_plugin_descriptor_t, features, 80);

// Twelve pointers. The size alone would not notice two swapped callbacks, which is why each one
// also has its offset checked.
SOLVANTRIX_CLAP_LAYOUT (clap_plugin_t, 96);
SOLVANTRIX_CLAP_AT (clap_plugin_t, plugin_data, 8);
SOLVANTRIX_CLAP_AT (clap_plugin_t, init, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_t, destroy, 24);
SOLVANTRIX_CLAP_AT (clap_plugin_t, activate, 32);
SOLVANTRIX_CLAP_AT (clap_plugin_t, deactivate, 40);
SOLVANTRIX_CLAP_AT (clap_plugin_t, start_processing, 48);
SOLVANTRIX_CLAP_AT (clap_plugin_t, stop_processing, 56);
SOLVANTRIX_CLAP_AT (clap_plugin_t, reset, 64);
SOLVANTRIX_CLAP_AT (clap_plugin_t, process, 72);
SOLVANTRIX_CLAP_AT (clap_plugin_t, get_extension, 80);
SOLVANTRIX_CLAP_AT (clap_plugin_t, on_main_thread, 88);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_entry_t, 40);
SOLVANTRIX_CLAP_AT (clap_plugin_entry_t, init, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_entry_t, deinit, 24);
SOLVANTRIX_CLAP_AT (clap_plugin_entry_t, get_factory, 32);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_factory_t, 24);
SOLVANTRIX_CLAP_AT (clap_plugin_factory_t, get_plugin_descriptor, 8);
SOLVANTRIX_CLAP_AT (clap_plugin_factory_t, create_plugin, 16);

SOLVANTRIX_CLAP_LAYOUT (clap_event_header_t, 16);
SOLVANTRIX_CLAP_AT (clap_event_header_t, time, 4);
SOLVANTRIX_CLAP_AT (clap_event_header_t, space_id, 8);
SOLVANTRIX_CLAP_AT (clap_event_header_t, type, 10);
SOLVANTRIX_CLAP_AT (clap_event_header_t, flags, 12);

// Offset 24 for the key and 32 for the velocity pin down the 6 padding bytes between them.
SOLVANTRIX_CLAP_LAYOUT (clap_event_note_t, 40);
SOLVANTRIX_CLAP_AT (clap_event_note_t, note_id, 16);
SOLVANTRIX_CLAP_AT (clap_event_note_t, port_index, 20);
SOLVANTRIX_CLAP_AT (clap_event_note_t, channel, 22);
SOLVANTRIX_CLAP_AT (clap_event_note_t, key, 24);
SOLVANTRIX_CLAP_AT (clap_event_note_t, velocity, 32);

SOLVANTRIX_CLAP_LAYOUT (clap_event_note_expression_t, 40);
SOLVANTRIX_CLAP_AT (clap_event_note_expression_t, expression_id, 16);
SOLVANTRIX_CLAP_AT (clap_event_note_expression_t, note_id, 20);
SOLVANTRIX_CLAP_AT (clap_event_note_expression_t, port_index, 24);
SOLVANTRIX_CLAP_AT (clap_event_note_expression_t, channel, 26);
SOLVANTRIX_CLAP_AT (clap_event_note_expression_t, key, 28);
SOLVANTRIX_CLAP_AT (clap_event_note_expression_t, value, 32);

SOLVANTRIX_CLAP_LAYOUT (clap_event_param_value_t, 56);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, param_id, 16);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, cookie, 24);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, note_id, 32);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, port_index, 36);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, channel, 38);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, key, 40);
SOLVANTRIX_CLAP_AT (clap_event_param_value_t, value, 48);

// The fields up to the key repeat those of clap_event_param_value, so only the size and the last
// field are checked.
SOLVANTRIX_CLAP_LAYOUT (clap_event_param_mod_t, 56);
SOLVANTRIX_CLAP_AT (clap_event_param_mod_t, amount, 48);

// Without a pointer or double the alignment is 4, so the struct ends at 20 and is not padded to
// 24.
SOLVANTRIX_CLAP_LAYOUT (clap_event_param_gesture_t, 20);
SOLVANTRIX_CLAP_AT (clap_event_param_gesture_t, param_id, 16);

SOLVANTRIX_CLAP_LAYOUT (clap_event_transport_t, 104);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, flags, 16);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, song_pos_beats, 24);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, song_pos_seconds, 32);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, tempo, 40);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, tempo_inc, 48);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, loop_start_beats, 56);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, loop_end_beats, 64);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, loop_start_seconds, 72);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, loop_end_seconds, 80);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, bar_start, 88);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, bar_number, 96);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, tsig_num, 100);
SOLVANTRIX_CLAP_AT (clap_event_transport_t, tsig_denom, 102);

SOLVANTRIX_CLAP_LAYOUT (clap_event_midi_t, 24);
SOLVANTRIX_CLAP_AT (clap_event_midi_t, port_index, 16);
SOLVANTRIX_CLAP_AT (clap_event_midi_t, data, 18);

SOLVANTRIX_CLAP_LAYOUT (clap_event_midi_sysex_t, 40);
SOLVANTRIX_CLAP_AT (clap_event_midi_sysex_t, port_index, 16);
SOLVANTRIX_CLAP_AT (clap_event_midi_sysex_t, buffer, 24);
SOLVANTRIX_CLAP_AT (clap_event_midi_sysex_t, size, 32);

SOLVANTRIX_CLAP_LAYOUT (clap_input_events_t, 24);
SOLVANTRIX_CLAP_AT (clap_input_events_t, size, 8);
SOLVANTRIX_CLAP_AT (clap_input_events_t, get, 16);

SOLVANTRIX_CLAP_LAYOUT (clap_output_events_t, 16);
SOLVANTRIX_CLAP_AT (clap_output_events_t, try_push, 8);

SOLVANTRIX_CLAP_LAYOUT (clap_audio_buffer_t, 32);
SOLVANTRIX_CLAP_AT (clap_audio_buffer_t, data64, 8);
SOLVANTRIX_CLAP_AT (clap_audio_buffer_t, channel_count, 16);
SOLVANTRIX_CLAP_AT (clap_audio_buffer_t, latency, 20);
SOLVANTRIX_CLAP_AT (clap_audio_buffer_t, constant_mask, 24);

// The 4-byte frames_count leaves a gap from 12 to 16, while the two port counts at 40 and 44 fill
// 8 bytes together and need none.
SOLVANTRIX_CLAP_LAYOUT (clap_process_t, 64);
SOLVANTRIX_CLAP_AT (clap_process_t, frames_count, 8);
SOLVANTRIX_CLAP_AT (clap_process_t, transport, 16);
SOLVANTRIX_CLAP_AT (clap_process_t, audio_inputs, 24);
SOLVANTRIX_CLAP_AT (clap_process_t, audio_outputs, 32);
SOLVANTRIX_CLAP_AT (clap_process_t, audio_inputs_count, 40);
SOLVANTRIX_CLAP_AT (clap_process_t, audio_outputs_count, 44);
SOLVANTRIX_CLAP_AT (clap_process_t, in_events, 48);
SOLVANTRIX_CLAP_AT (clap_process_t, out_events, 56);

// The last field ends at 284, and the pointer's 8-byte alignment rounds the size up to 288.
SOLVANTRIX_CLAP_LAYOUT (clap_audio_port_info_t, 288);
SOLVANTRIX_CLAP_AT (clap_audio_port_info_t, name, 4);
SOLVANTRIX_CLAP_AT (clap_audio_port_info_t, flags, 260);
SOLVANTRIX_CLAP_AT (clap_audio_port_info_t, channel_count, 264);
SOLVANTRIX_CLAP_AT (clap_audio_port_info_t, port_type, 272);
SOLVANTRIX_CLAP_AT (clap_audio_port_info_t, in_place_pair, 280);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_audio_ports_t, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_audio_ports_t, get, 8);

// 12 + 256 = 268, with no rounding because the widest member has 4 bytes.
SOLVANTRIX_CLAP_LAYOUT (clap_note_port_info_t, 268);
SOLVANTRIX_CLAP_AT (clap_note_port_info_t, supported_dialects, 4);
SOLVANTRIX_CLAP_AT (clap_note_port_info_t, preferred_dialect, 8);
SOLVANTRIX_CLAP_AT (clap_note_port_info_t, name, 12);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_note_ports_t, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_note_ports_t, get, 8);

// The offsets follow from the text buffers: 16 + 256 = 272 for the module and 272 + 1024 = 1296
// for the first double.
SOLVANTRIX_CLAP_LAYOUT (clap_param_info_t, 1320);
SOLVANTRIX_CLAP_AT (clap_param_info_t, flags, 4);
SOLVANTRIX_CLAP_AT (clap_param_info_t, cookie, 8);
SOLVANTRIX_CLAP_AT (clap_param_info_t, name, 16);
SOLVANTRIX_CLAP_AT (clap_param_info_t, module, 272);
SOLVANTRIX_CLAP_AT (clap_param_info_t, min_value, 1296);
SOLVANTRIX_CLAP_AT (clap_param_info_t, max_value, 1304);
SOLVANTRIX_CLAP_AT (clap_param_info_t, default_value, 1312);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_params_t, 48);
SOLVANTRIX_CLAP_AT (clap_plugin_params_t, get_info, 8);
SOLVANTRIX_CLAP_AT (clap_plugin_params_t, get_value, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_params_t, value_to_text, 24);
SOLVANTRIX_CLAP_AT (clap_plugin_params_t, text_to_value, 32);
SOLVANTRIX_CLAP_AT (clap_plugin_params_t, flush, 40);

SOLVANTRIX_CLAP_LAYOUT (clap_host_params_t, 24);
SOLVANTRIX_CLAP_AT (clap_host_params_t, clear, 8);
SOLVANTRIX_CLAP_AT (clap_host_params_t, request_flush, 16);

SOLVANTRIX_CLAP_LAYOUT (clap_istream_t, 16);
SOLVANTRIX_CLAP_AT (clap_istream_t, read, 8);
SOLVANTRIX_CLAP_LAYOUT (clap_ostream_t, 16);
SOLVANTRIX_CLAP_AT (clap_ostream_t, write, 8);
SOLVANTRIX_CLAP_LAYOUT (clap_plugin_state_t, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_state_t, load, 8);
SOLVANTRIX_CLAP_LAYOUT (clap_host_state_t, 8);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_tail_t, 8);
SOLVANTRIX_CLAP_LAYOUT (clap_plugin_latency_t, 8);

SOLVANTRIX_CLAP_LAYOUT (clap_window_t, 16);
SOLVANTRIX_CLAP_AT (clap_window_t, x11, 8);

SOLVANTRIX_CLAP_LAYOUT (clap_gui_resize_hints_t, 12);
SOLVANTRIX_CLAP_AT (clap_gui_resize_hints_t, can_resize_vertically, 1);
SOLVANTRIX_CLAP_AT (clap_gui_resize_hints_t, preserve_aspect_ratio, 2);
SOLVANTRIX_CLAP_AT (clap_gui_resize_hints_t, aspect_ratio_width, 4);
SOLVANTRIX_CLAP_AT (clap_gui_resize_hints_t, aspect_ratio_height, 8);

// Fifteen pointers of 8 bytes. A callback inserted in the middle would shift the ones after it,
// and a host would then call the wrong function.
SOLVANTRIX_CLAP_LAYOUT (clap_plugin_gui_t, 120);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, get_preferred_api, 8);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, create, 16);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, destroy, 24);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, set_scale, 32);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, get_size, 40);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, can_resize, 48);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, get_resize_hints, 56);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, adjust_size, 64);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, set_size, 72);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, set_parent, 80);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, set_transient, 88);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, suggest_title, 96);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, show, 104);
SOLVANTRIX_CLAP_AT (clap_plugin_gui_t, hide, 112);

SOLVANTRIX_CLAP_LAYOUT (clap_host_gui_t, 40);
SOLVANTRIX_CLAP_AT (clap_host_gui_t, request_resize, 8);
SOLVANTRIX_CLAP_AT (clap_host_gui_t, request_show, 16);
SOLVANTRIX_CLAP_AT (clap_host_gui_t, request_hide, 24);
SOLVANTRIX_CLAP_AT (clap_host_gui_t, closed, 32);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_timer_support_t, 8);
SOLVANTRIX_CLAP_LAYOUT (clap_host_timer_support_t, 16);
SOLVANTRIX_CLAP_AT (clap_host_timer_support_t, unregister_timer, 8);

SOLVANTRIX_CLAP_LAYOUT (clap_plugin_posix_fd_support_t, 8);
SOLVANTRIX_CLAP_LAYOUT (clap_host_posix_fd_support_t, 24);
SOLVANTRIX_CLAP_AT (clap_host_posix_fd_support_t, modify_fd, 8);
SOLVANTRIX_CLAP_AT (clap_host_posix_fd_support_t, unregister_fd, 16);

SOLVANTRIX_CLAP_LAYOUT (clap_host_log_t, 8);

#undef SOLVANTRIX_CLAP_LAYOUT
#undef SOLVANTRIX_CLAP_AT
