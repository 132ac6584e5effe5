// The built SOLVANTRIX.clap seen from a host: entry and factory, the exported symbols, ports, the
// parameters against the processor's own layout, rendering, state through host streams, a quality change
// under suspension, plug-in side parameter changes, and JUCE's event loop driven by the host.

#include "ClapTestHost.h"

#include "app/clap/ClapPlayHead.h"

#include "core/SolvantrixAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <set>
#include <thread>

using namespace clap_test;

namespace
{
// Loads the built module as a host would and holds its answers against a second processor built in
// the test's own process. Module supplies the entry, TestHost creates an instance and records what
// the plug-in asks of it, and EventList and ByteStream stand for the host's event queues and state
// streams. Expected names, ranges and texts come from layout(), which reads that second processor.
// Tests that render audio use activateAndStart() and stopAndDeactivate() as a pair. The event loop
// tests share one lo-fi file on disk, so they delete it before waiting for it to appear.
constexpr double rate = 48000.0;
constexpr uint32_t blockSize = 512;

// Gives null when the module has no entry, so callers assert the result before using it.
const clap_plugin_factory_t* factory()
{
    const auto* entry = Module::entry();
    return entry != nullptr ? static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID))
                            : nullptr;
}

// The vectors run in parallel: index i is the same parameter in all of them, and the tests also
// use it as the CLAP parameter index. The pointers belong to layoutProcessor() and stay valid
// because that processor lives until the program ends.
struct Layout
{
    std::vector<std::string> ids, names;
    std::vector<bool> automatable;
    std::vector<juce::RangedAudioParameter*> parameters;
};

// The processor's own layout, built in the test's process (not through the module).
solvantrix::SolvantrixAudioProcessor& layoutProcessor()
{
    // Built on the first call and then shared, so tests must treat it as read-only: changing it
    // would change the expectations of the tests that follow.
    static solvantrix::SolvantrixAudioProcessor processor (false);
    return processor;
}

Layout layout()
{
    Layout l;
    for (auto* p : layoutProcessor().getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        // A parameter that is not ranged still gets an entry, with a null pointer and no text ID,
        // so that the indices of the four vectors stay aligned.
        l.parameters.push_back (ranged);
        l.ids.push_back (ranged != nullptr ? ranged->getParameterID().toStdString() : std::string());
        l.names.push_back (p->getName (255).toStdString());
        l.automatable.push_back (p->isAutomatable());
    }
    return l;
}

// This is the real file in the user's application data folder. Instances read it at start and the
// processor writes it later, so one test's lo-fi change can reach the next unless the file is
// deleted.
juce::File globalLoFiFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORMIVALENTRAXUS/SOLVANTRIX/GlobalLoFi.xml");
}

// A null plug-in or a failed activate ends the chain before start_processing is called. Blocks of
// 1 to 512 frames are announced, which is why some tests go beyond 512 on purpose.
bool activateAndStart (TestHost& host)
{
    auto* p = host.plugin();
    return p != nullptr && p->activate (p, rate, 1, blockSize) && p->start_processing (p);
}

// Undoes activateAndStart() in reverse, since CLAP wants processing stopped before the plug-in is
// deactivated. The plug-in must exist.
void stopAndDeactivate (TestHost& host)
{
    auto* p = host.plugin();
    p->stop_processing (p);
    p->deactivate (p);
}

// The PARAM values directly below "SYNTH" and "LOFI" of a saved state, normalised by the layout.
std::map<std::string, double> savedValues (const std::vector<uint8_t>& bytes)
{
    // Bytes that do not parse give an empty map, so a caller has to check its size before
    // comparing two of them.
    std::map<std::string, double> values;
    auto root = juce::AudioProcessor::getXmlFromBinary (bytes.data(), (int)bytes.size());
    if (root == nullptr)
        return values;

    for (auto* section : root->getChildIterator())
    {
        if (!section->getTagName().equalsIgnoreCase ("SYNTH") && !section->getTagName().equalsIgnoreCase ("LOFI"))
            continue;
        for (auto* param : section->getChildIterator())
        {
            if (!param->getTagName().equalsIgnoreCase ("PARAM"))
                continue;
            const auto id = param->getStringAttribute ("id");
            auto* ranged =
                dynamic_cast<juce::RangedAudioParameter*> (layoutProcessor().getParameterTree().getParameter (id));
            const auto plain = (float)param->getDoubleAttribute ("value");
            // Normalising puts every known parameter on a 0 to 1 scale, so one tolerance suits a
            // cutoff in the thousands as well as a switch. An ID the layout does not know keeps
            // its plain value, and an ID that occurs twice keeps the last one read.
            values[id.toStdString()] = ranged != nullptr ? ranged->convertTo0to1 (plain) : plain;
        }
    }
    return values;
}

// Runs nm on the module and collects the names. If the command cannot be started the set is empty,
// which makes the export test fail instead of passing unnoticed.
std::set<std::string> definedDynamicSymbols (const char* path)
{
    std::set<std::string> symbols;
    const auto command = std::string ("nm -D --defined-only '") + path + "'";
    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char line[4096];
        while (fgets (line, sizeof (line), pipe) != nullptr)
        {
            // Each width in the format below is one less than its array, leaving room for the
            // terminating zero. A line counts only if it has all three fields: address, kind and
            // name.
            char address[64], kind[8], name[4000];
            if (std::sscanf (line, "%63s %7s %3999s", address, kind, name) == 3)
                symbols.insert (name);
        }
        pclose (pipe);
    }
    return symbols;
}
} // namespace

//==============================================================================
TEST (ClapEntry, InitAndDeinitRepeatAndTheFactoryDescribesTheInstrument)
{
    const auto* entry = Module::entry();
    ASSERT_NE (entry, nullptr);
    EXPECT_GE (entry->clap_version.major, 1u);

    // Three inits are followed by four deinits and one more init, so a counter that fell below
    // zero would show as an entry that no longer works. The init after the loops is the one paired
    // with the deinit at the end.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (entry->init (Module::path()));
    for (int i = 0; i < 4; ++i) // one more deinit than init must be harmless
        entry->deinit();
    ASSERT_TRUE (entry->init (Module::path()));

    EXPECT_EQ (entry->get_factory ("clap.no-such-factory"), nullptr);
    const auto* f = factory();
    ASSERT_NE (f, nullptr);
    ASSERT_EQ (f->get_plugin_count (f), 1u);
    // The factory holds one plug-in, so index 1 is the first one out of range and must give null.
    EXPECT_EQ (f->get_plugin_descriptor (f, 1), nullptr);

    const auto* d = f->get_plugin_descriptor (f, 0);
    ASSERT_NE (d, nullptr);
    EXPECT_STREQ (d->id, "com.ormivalentraxus.solvantrix");
    EXPECT_STREQ (d->name, "SOLVANTRIX");
    EXPECT_STREQ (d->vendor, "ORMIVALENTRAXUS");
    EXPECT_STREQ (d->version, "1.1.0");

    std::vector<std::string> features;
    // The feature list has no count; it ends at a null pointer, which the loop must find before it
    // reads on.
    for (auto* const* feature = d->features; feature != nullptr && *feature != nullptr; ++feature)
        features.emplace_back (*feature);
    EXPECT_EQ (features, (std::vector<std::string>{ "instrument", "synthesizer", "stereo" }));

    TestHost host;
    // One ID is a character short and another a character long, so comparing only a prefix in
    // either direction would wrongly create a plug-in. The null ID after the loop must be refused
    // before it is read.
    for (const char* wrong : { "com.ormivalentraxus.solvantri", "com.ormivalentraxus.solvantrix2", "" })
        EXPECT_EQ (f->create_plugin (f, &host.host, wrong), nullptr) << wrong;
    EXPECT_EQ (f->create_plugin (f, &host.host, nullptr), nullptr);

    entry->deinit();
}

// A host loads many modules into one process, and a symbol exported by accident could clash with
// one of the same name elsewhere. The comparison is exact, so both an extra name and a lost
// clap_entry fail.
TEST (ClapModule, ExportsOnlyTheEntry)
{
    const auto symbols = definedDynamicSymbols (Module::path());
    EXPECT_EQ (symbols, (std::set<std::string>{ "clap_entry" }));
}

TEST (ClapModule, ScanUnloadAndLoadAgainWithAnInstance)
{
    // As a host's scanner does: open, read the descriptor, close; later open again and play. (Run as
    // its own process by ctest, the module really leaves memory in between.)
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        // The test opens the module with a handle of its own and calls the entry directly,
        // following a host's steps: load, init, use, deinit, close.
        void* handle = dlopen (Module::path(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror();
        const auto* entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry->init (Module::path()));
        const auto* f = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
        ASSERT_NE (f, nullptr);
        EXPECT_STREQ (f->get_plugin_descriptor (f, 0)->name, "SOLVANTRIX");

        // The first round only scans. The instance comes in the second, after a complete close, so
        // anything left over from the first load would show while it is created and activated.
        if (round == 1)
        {
            TestHost host;
            const auto* plugin = f->create_plugin (f, &host.host, "com.ormivalentraxus.solvantrix");
            ASSERT_NE (plugin, nullptr);
            ASSERT_TRUE (plugin->init (plugin));
            ASSERT_TRUE (plugin->activate (plugin, rate, 1, blockSize));
            plugin->deactivate (plugin);
            // The plug-in holds a pointer to the host, so it is destroyed while the host is in
            // scope, and before deinit and dlclose take its code away.
            plugin->destroy (plugin);
        }

        entry->deinit();
        EXPECT_EQ (dlclose (handle), 0);
    }
}

TEST (ClapPlugin, PortsTailAndLatency)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();

    const auto* audio = host.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (audio, nullptr);
    // The second argument asks for inputs when true and for outputs when false. There is one port
    // on each side, so index 1 below is already out of range.
    ASSERT_EQ (audio->count (p, false), 1u);
    ASSERT_EQ (audio->count (p, true), 1u);
    clap_audio_port_info_t port{};
    ASSERT_TRUE (audio->get (p, 0, false, &port));
    EXPECT_STREQ (port.name, "Output");
    EXPECT_EQ (port.channel_count, 2u);
    EXPECT_STREQ (port.port_type, CLAP_PORT_STEREO);
    EXPECT_NE (port.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
    ASSERT_TRUE (audio->get (p, 0, true, &port));
    EXPECT_STREQ (port.name, "External Input");
    EXPECT_EQ (port.channel_count, 2u);
    EXPECT_STREQ (port.port_type, CLAP_PORT_STEREO);
    EXPECT_FALSE (audio->get (p, 1, false, &port));

    const auto* notes = host.extension<clap_plugin_note_ports_t> (CLAP_EXT_NOTE_PORTS);
    ASSERT_NE (notes, nullptr);
    EXPECT_EQ (notes->count (p, false), 0u);
    ASSERT_EQ (notes->count (p, true), 1u);
    clap_note_port_info_t notePort{};
    ASSERT_TRUE (notes->get (p, 0, true, &notePort));
    EXPECT_EQ (notePort.supported_dialects, (uint32_t)(CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI));
    EXPECT_EQ (notePort.preferred_dialect, (uint32_t)CLAP_NOTE_DIALECT_MIDI);

    // The tail is given in frames and so depends on the sample rate, which is known only once the
    // plug-in is active: 480000 frames at 48000 Hz are 10 seconds.
    ASSERT_TRUE (p->activate (p, rate, 1, blockSize));
    EXPECT_EQ (host.extension<clap_plugin_tail_t> (CLAP_EXT_TAIL)->get (p), 480000u);
    EXPECT_EQ (host.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY)->get (p), 0u);
    EXPECT_EQ (host.extension<void> ("clap.no-such-extension"), nullptr);
    p->deactivate (p);
}

//==============================================================================
TEST (ClapParameters, LayoutOrderStableIdsFlagsAndRanges)
{
    const auto expected = layout();
    // The count is fixed by hand, so adding or removing a parameter means changing this number and
    // the others derived from it here, such as the last index 387 and the smallest state size.
    ASSERT_EQ (expected.ids.size(), 388u);

    // A plug-in instance starts from the user's global lo-fi file; without one, every value is its default.
    globalLoFiFile().deleteFile();

    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    const auto* params = host.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    ASSERT_NE (params, nullptr);
    ASSERT_EQ (params->count (p), 388u);

    // Collects the IDs already seen. insert() reports false for one that is already there, so two
    // text IDs that map to the same number are caught.
    std::set<clap_id> ids;
    int bypassCount = 0;
    for (uint32_t i = 0; i < 388; ++i)
    {
        clap_param_info_t info{};
        ASSERT_TRUE (params->get_info (p, i, &info));
        const auto& textId = expected.ids[i];
        SCOPED_TRACE (textId);

        // The expected number is worked out from the text ID and not from the index, so moving a
        // parameter within the layout must not change the ID that a host has stored.
        EXPECT_EQ (info.id, expectedParameterId (textId)); // stable across builds and sessions
        EXPECT_TRUE (ids.insert (info.id).second);
        EXPECT_EQ (std::string (info.name), expected.names[i]);
        EXPECT_STREQ (info.module, "");

        const auto automatable = (info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0;
        EXPECT_EQ (automatable, textId != "main.quality");
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_BYPASS) != 0, textId == "main.bypass");
        bypassCount += (info.flags & CLAP_PARAM_IS_BYPASS) != 0 ? 1 : 0;

        auto* ranged = expected.parameters[i];
        ASSERT_NE (ranged, nullptr);
        // Choices, whole numbers and switches must carry the stepped flag and nothing else may.
        const auto stepped = dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr ||
                             dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr ||
                             dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr;
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, stepped);

        // Plain units: the parameter's own range and default.
        EXPECT_DOUBLE_EQ (info.min_value, ranged->getNormalisableRange().start);
        EXPECT_DOUBLE_EQ (info.max_value, ranged->getNormalisableRange().end);
        // The tolerance grows with the range because the parameters convert in single precision: a
        // maximum of 1 allows 0.000002, a maximum of 20000 about 0.02.
        EXPECT_NEAR (info.default_value, ranged->convertFrom0to1 (ranged->getDefaultValue()),
                     1.0e-6 * (1.0 + std::abs (info.max_value)));
        EXPECT_NEAR (host.value (info.id), info.default_value, 1.0e-6 * (1.0 + std::abs (info.max_value)));
    }
    EXPECT_EQ (bypassCount, 1);
    // Index 388 is one past the end, and the null pointer shows that the index is refused before
    // anything is written.
    EXPECT_FALSE (params->get_info (p, 388, nullptr));

    // A second instance offers the very same IDs.
    TestHost other;
    ASSERT_NE (other.create(), nullptr);
    clap_param_info_t first{}, again{};
    // The first index, the last one and two between them stand for the whole list.
    for (uint32_t i : { 0u, 100u, 261u, 387u })
    {
        ASSERT_TRUE (params->get_info (p, i, &first));
        ASSERT_TRUE (other.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS)->get_info (other.plugin(), i, &again));
        EXPECT_EQ (first.id, again.id);
    }
}

TEST (ClapParameters, TextsComeFromTheParametersAndRoundTrip)
{
    const auto expected = layout();
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    const auto* params = host.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);

    for (uint32_t i = 0; i < params->count (p); ++i)
    {
        clap_param_info_t info{};
        ASSERT_TRUE (params->get_info (p, i, &info));
        auto* ranged = expected.parameters[i];
        SCOPED_TRACE (expected.ids[i]);

        // Both ends of the range and the default are tried, since rounding or clamping goes wrong
        // most easily at the ends.
        for (double plain : { info.min_value, info.default_value, info.max_value })
        {
            char text[256]{};
            ASSERT_TRUE (params->value_to_text (p, info.id, plain, text, sizeof (text)));
            EXPECT_EQ (std::string (text), ranged->getText (ranged->convertTo0to1 ((float)plain), 255).toStdString());

            double back = 0.0;
            // A text can be rounded, so the value read back may differ from the one that was
            // shown. That is why the texts are compared below and not the numbers.
            ASSERT_TRUE (params->text_to_value (p, info.id, text, &back));
            char again[256]{};
            ASSERT_TRUE (params->value_to_text (p, info.id, back, again, sizeof (again)));
            EXPECT_STREQ (again, text); // a shown text typed back shows the same
        }
    }

    // Unknown IDs, a tiny buffer and non-finite values are refused or cut, never a crash.
    char small[4]{};
    const auto quality = host.parameterId ("Quality");
    ASSERT_NE (quality, CLAP_INVALID_ID);
    // Choice 3 is "Ultra", five letters for a buffer of four bytes. The call must still succeed,
    // with the text cut to at most three letters and a terminating zero, which the length check
    // confirms.
    EXPECT_TRUE (params->value_to_text (p, quality, 3.0, small, sizeof (small)));
    EXPECT_LT (std::strlen (small), sizeof (small));
    EXPECT_FALSE (params->value_to_text (p, quality, std::nan (""), small, sizeof (small)));
    double value = 0.0;
    EXPECT_FALSE (params->text_to_value (p, CLAP_INVALID_ID, "1", &value));
    EXPECT_FALSE (params->get_value (p, CLAP_INVALID_ID, &value));
    EXPECT_TRUE (params->text_to_value (p, quality, "Ultra", &value));
    EXPECT_DOUBLE_EQ (value, 3.0);
}

TEST (ClapParameters, FlushAppliesHostValuesWithoutEchoAndSendsPluginChangesBack)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    const auto* params = host.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    const auto quality = host.parameterId ("Quality");
    const auto bypass = host.parameterId ("Bypass");
    ASSERT_NE (bypass, CLAP_INVALID_ID);

    // Not processing: flush applies host values (plain units, steps rounded) and echoes nothing back.
    EventList in, out;
    // Quality is a stepped choice, so 2.2 must arrive as 2, the nearest step.
    in.add (paramEvent (quality, 2.2));
    in.add (paramEvent (bypass, 1.0));
    in.add (paramEvent (12345u, 1.0)); // an unknown ID is ignored
    params->flush (p, in.input(), out.output());
    EXPECT_DOUBLE_EQ (host.value (quality), 2.0);
    EXPECT_DOUBLE_EQ (host.value (bypass), 1.0);
    EXPECT_EQ (out.size(), 0u);
    // Values that came from the host must not make the plug-in ask for a flush either, or the two
    // would keep answering each other.
    EXPECT_EQ (host.flushRequests.load(), 0);

    // While processing, a mapped MIDI controller moves a parameter from inside the block: the host
    // gets the new value in that block's output, between a gesture begin and end of its own.
    ASSERT_TRUE (activateAndStart (host));
    // Searches for the cutoff's info and runs once on the spot. If no ID matches, the last info
    // read is returned, which the assertion after it catches.
    const auto cutoffInfo = [&]
    {
        clap_param_info_t info{};
        for (uint32_t i = 0; i < params->count (p); ++i)
            if (params->get_info (p, i, &info) && info.id == expectedParameterId ("syn.flt.cutoff"))
                break;
        return info;
    }();
    ASSERT_EQ (cutoffInfo.id, expectedParameterId ("syn.flt.cutoff"));

    in.clear();
    out.clear();
    // Controller 74 is mapped to the cutoff, and its value 0 stands for the bottom of the range.
    // The host did not make this change itself, so it has to be told.
    in.add (midiEvent (0xb0, 74, 0, 10));
    host.process (in, out, blockSize);

    std::vector<uint16_t> types;
    double sentValue = -1.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto* h = out.get (i);
        if (h->type == CLAP_EVENT_PARAM_VALUE)
        {
            // Value and gesture events are different structs, so the parameter ID is read through
            // the type that the event's header names.
            ASSERT_EQ (out.as<clap_event_param_value_t> (i).param_id, cutoffInfo.id);
            sentValue = out.as<clap_event_param_value_t> (i).value;
        }
        else
        {
            ASSERT_EQ (out.as<clap_event_param_gesture_t> (i).param_id, cutoffInfo.id);
        }
        types.push_back (h->type);
    }
    EXPECT_EQ (types, (std::vector<uint16_t>{ CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                              CLAP_EVENT_PARAM_GESTURE_END }));
    EXPECT_NEAR (sentValue, cutoffInfo.min_value, 1.0e-6 * cutoffInfo.max_value);
    EXPECT_NEAR (host.value (cutoffInfo.id), cutoffInfo.min_value, 1.0e-6 * cutoffInfo.max_value);

    // The next block has nothing more to say; a host change inside a block is not echoed either.
    in.clear();
    out.clear();
    // Same parameter, but this time the host makes the change. The output must stay empty even
    // though the block before did report the cutoff.
    in.add (paramEvent (cutoffInfo.id, 1000.0));
    host.process (in, out, blockSize);
    EXPECT_EQ (out.size(), 0u);
    EXPECT_NEAR (host.value (cutoffInfo.id), 1000.0, 1.0e-3);

    stopAndDeactivate (host);
}

//==============================================================================
TEST (ClapProcess, ANoteRendersFiniteSoundAndEventsStaySampleAccurate)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    ASSERT_TRUE (activateAndStart (host));

    EventList in, out;
    // A block without events comes first, so the silence is known to be the plug-in's own before
    // any note is sent.
    host.process (in, out, blockSize);
    EXPECT_TRUE (isSilent (host.left) && isSilent (host.right)); // stale host buffers are overwritten

    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 60, 0.8, 200));
    EXPECT_EQ (host.process (in, out, blockSize), CLAP_PROCESS_CONTINUE);
    EXPECT_TRUE (allFinite (host.left) && allFinite (host.right));
    // Exact zeros are required up to frame 199. A single non-zero sample would mean the note was
    // moved to an earlier frame or to the start of the block.
    for (uint32_t i = 0; i < 200; ++i)
        ASSERT_EQ (host.left[i], 0.0f) << "sound before the note's own sample " << i;
    EXPECT_GT (rms (host.left) + rms (host.right), 1.0e-4);

    // A raw MIDI note (the preferred dialect) sounds too, and a block longer than prepared is handled.
    in.clear();
    // 0x90 is a note-on for the first channel, here with key 67 and velocity 100. It is sent once,
    // and the loudest of eight blocks counts, so a slow attack does not matter.
    in.add (midiEvent (0x90, 67, 100, 0));
    double level = 0.0;
    for (int b = 0; b < 8; ++b)
    {
        host.process (in, out, blockSize);
        in.clear();
        ASSERT_TRUE (allFinite (host.left) && allFinite (host.right));
        level = std::max (level, rms (host.left));
    }
    EXPECT_GT (level, 1.0e-4);

    // Key -1 is CLAP's wildcard for every key, so this one event covers both notes that are still
    // held.
    in.add (noteEvent (CLAP_EVENT_NOTE_CHOKE, -1, 0.0, 0));
    // 3 * 512 + 17 is 1553 frames, three times the announced largest block and a remainder, so the
    // last slice is a short one.
    EXPECT_EQ (host.process (in, out, 3 * blockSize + 17), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ (host.left.size(), 3 * blockSize + 17);
    EXPECT_TRUE (allFinite (host.left) && allFinite (host.right));

    // The host's reset and a zero-frame block (events only) are accepted.
    in.clear();
    host.plugin()->reset (host.plugin());
    EXPECT_EQ (host.process (in, out, 0), CLAP_PROCESS_CONTINUE);

    stopAndDeactivate (host);
    EXPECT_EQ (host.process (in, out, blockSize), CLAP_PROCESS_ERROR); // not active

    // Activated again at another rate and a small largest block, a host block four times that size
    // (processed in slices) still carries a note that starts in its last slice.
    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, 96000.0, 1, 128));
    ASSERT_TRUE (p->start_processing (p));
    // The tail stays at 10 seconds, so doubling the rate from 48000 to 96000 Hz doubles the frames
    // to 960000.
    EXPECT_EQ (host.extension<clap_plugin_tail_t> (CLAP_EXT_TAIL)->get (p), 960000u);
    // Slices of 128 frames put frame 400 into the fourth one, at 400 - 3 * 128 = 16. The event's
    // time has to be rebased to its slice, and the zeros checked before frame 400 show that it
    // was.
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 64, 0.9, 400));
    host.process (in, out, 512);
    ASSERT_TRUE (allFinite (host.left));
    for (uint32_t i = 0; i < 400; ++i)
        ASSERT_EQ (host.left[i], 0.0f) << i;
    EXPECT_GT (rms (std::vector<float> (host.left.begin() + 400, host.left.end())), 1.0e-4);
    stopAndDeactivate (host);
}

TEST (ClapProcess, AnEventPastTheBlocksEndActsAtItsLastFrame)
{
    // A host that stamps a note after the block's end gets it at the last frame, exactly as if it had
    // stamped that frame: the next blocks are the same sample for sample.
    const auto renderWithNoteAt = [] (uint32_t time)
    {
        TestHost host;
        // GoogleTest's ASSERT macros return without a value, which a lambda returning samples does
        // not allow, so the EXPECT forms are used here.
        EXPECT_NE (host.create(), nullptr);
        EXPECT_TRUE (activateAndStart (host));
        EventList in, out;
        in.add (noteEvent (CLAP_EVENT_NOTE_ON, 60, 0.8, time));
        // This block carries the note but is not collected. Only the two that follow are compared,
        // 512 samples of the left channel.
        host.process (in, out, 256);
        in.clear();
        std::vector<float> next;
        for (int b = 0; b < 2; ++b)
        {
            host.process (in, out, 256);
            next.insert (next.end(), host.left.begin(), host.left.end());
        }
        stopAndDeactivate (host);
        return next;
    };

    // Frame 255 is the last of a 256-frame block and serves as the reference. It must sound, or a
    // late note that was dropped would match it just as well.
    const auto atLastFrame = renderWithNoteAt (255);
    ASSERT_GT (rms (atLastFrame), 1.0e-4);
    // 256 is the first frame past the end and 100000 lies far beyond it. All must give exactly the
    // reference samples, so the comparison needs no tolerance.
    for (const uint32_t late : { 256u, 300u, 100000u })
        EXPECT_EQ (renderWithNoteAt (late), atLastFrame) << late;
}

TEST (ClapProcess, TheExternalInputPortReachesTheOutputAtTheParametersLevel)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    ASSERT_TRUE (activateAndStart (host));
    // The host feeds a constant 0.25 into the input port. With no note playing, whatever leaves
    // the output must come from there.
    host.inputLevel = 0.25f;

    EventList in, out;
    host.process (in, out, blockSize);
    EXPECT_TRUE (isSilent (host.left)); // "External Input" level 0 by default

    in.add (paramEvent (expectedParameterId ("syn.extLevel"), 100.0));
    // Four blocks are 2048 frames, about 43 ms. The ramp takes 960 frames, so the last block, the
    // one checked below, lies wholly after it.
    for (int b = 0; b < 4; ++b) // past the 20 ms ramp
    {
        host.process (in, out, blockSize);
        in.clear();
    }
    for (size_t i = 0; i < host.left.size(); ++i)
    {
        ASSERT_NEAR (host.left[i], 0.25f, 1.0e-4f) << i;
        ASSERT_NEAR (host.right[i], 0.25f, 1.0e-4f) << i;
    }
    stopAndDeactivate (host);
}

TEST (ClapProcess, NoteOffAndChokeForEveryKeyEndTheNotes)
{
    struct Case
    {
        uint16_t type;
        double seconds; // how long the end may take
    };

    // The time limits become 5 blocks for the choke (4.69 rounded up) and 375 for the note-off,
    // whose voices are allowed their full release.
    for (const auto& c : { Case{ CLAP_EVENT_NOTE_CHOKE, 0.05 }, Case{ CLAP_EVENT_NOTE_OFF, 4.0 } })
    {
        SCOPED_TRACE (c.type);
        TestHost host;
        ASSERT_NE (host.create(), nullptr);
        ASSERT_TRUE (activateAndStart (host));

        EventList in, out;
        in.add (noteEvent (CLAP_EVENT_NOTE_ON, 48, 0.9));
        in.add (noteEvent (CLAP_EVENT_NOTE_ON, 55, 0.9));
        double sounding = 0.0;
        for (int b = 0; b < 10; ++b)
        {
            host.process (in, out, blockSize);
            in.clear();
            // The loudest of the ten blocks is the reference, so the limit below follows the level
            // the notes really reached.
            sounding = std::max (sounding, rms (host.left));
        }
        ASSERT_GT (sounding, 1.0e-3);

        in.add (noteEvent (c.type, -1, 0.0));
        const auto blocks = (int)std::ceil (c.seconds * rate / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            host.process (in, out, blockSize);
            in.clear();
        }
        // Only the last block is measured, and it must have fallen below one hundredth of that
        // level, which is 40 dB down.
        EXPECT_LT (rms (host.left), 0.01 * sounding);
        stopAndDeactivate (host);
    }
}

TEST (ClapPlayHead, TheHostsTransportBecomesThePlayHeadsPosition)
{
    solvantrix::clap::ClapPlayHead playHead;
    // A null transport must give no position at all. That differs from the last case below, where
    // a transport exists but marks none of its fields as given.
    playHead.update (nullptr, rate);
    EXPECT_FALSE (playHead.getPosition().hasValue()); // no transport: the processor's 120 BPM, stopped

    clap_event_transport_t t{};
    t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE |
              CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_IS_PLAYING;
    t.tempo = 96.5;
    // CLAP passes beats and seconds as fixed-point integers, scaled by these factors: 10 whole
    // beats plus a quarter of the factor is beat 10.25.
    t.song_pos_beats = 10 * CLAP_BEATTIME_FACTOR + CLAP_BEATTIME_FACTOR / 4;
    t.bar_start = 8 * CLAP_BEATTIME_FACTOR;
    t.song_pos_seconds = 6 * CLAP_SECTIME_FACTOR;
    t.tsig_num = 7;
    t.tsig_denom = 8;
    playHead.update (&t, rate);

    const auto p = playHead.getPosition();
    ASSERT_TRUE (p.hasValue());
    EXPECT_DOUBLE_EQ (*p->getBpm(), 96.5);
    EXPECT_DOUBLE_EQ (*p->getPpqPosition(), 10.25);
    EXPECT_DOUBLE_EQ (*p->getPpqPositionOfLastBarStart(), 8.0);
    EXPECT_DOUBLE_EQ (*p->getTimeInSeconds(), 6.0);
    // The transport carries no sample position, so this one is derived from the time: 6 s * 48000
    // = 288000.
    EXPECT_EQ (*p->getTimeInSamples(), 288000);
    EXPECT_EQ (p->getTimeSignature()->numerator, 7);
    EXPECT_EQ (p->getTimeSignature()->denominator, 8);
    EXPECT_TRUE (p->getIsPlaying());

    // Only what the host marks as given is passed on.
    t.flags = 0;
    // The struct still holds the old tempo and beats, and only the flags are cleared. A play head
    // that judged by non-zero values instead of flags would fail here.
    playHead.update (&t, rate);
    EXPECT_FALSE (playHead.getPosition()->getBpm().hasValue());
    EXPECT_FALSE (playHead.getPosition()->getPpqPosition().hasValue());
    EXPECT_FALSE (playHead.getPosition()->getIsPlaying());
}

//==============================================================================
TEST (ClapState, SaveLoadIntoAFreshInstanceAndSaveAgainGivesTheSameValues)
{
    TestHost first;
    ASSERT_NE (first.create(), nullptr);
    for (auto [name, value] : std::vector<std::pair<const char*, double>>{ { "Quality", 3.0 }, { "Bypass", 1.0 } })
        first.setFromMainThread (first.parameterId (name), value);
    first.setFromMainThread (expectedParameterId ("syn.flt.cutoff"), 1234.0);
    first.setFromMainThread (expectedParameterId ("lofi.tube.drive"), 0.0);

    const auto* state = first.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    ASSERT_NE (state, nullptr);
    // With so few bytes taken per call, save has to loop and continue from where the last write
    // ended. The call count below shows that it really did.
    ByteStream saved (7); // the host takes 7 bytes per write
    ASSERT_TRUE (state->save (first.plugin(), saved.output()));
    EXPECT_GT (saved.calls, 1);

    TestHost second;
    ASSERT_NE (second.create(), nullptr);
    ByteStream reading (saved.data(), 5); // and gives 5 bytes per read
    ASSERT_TRUE (second.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->load (second.plugin(), reading.input()));
    // The host keeps its own copy of the values, so a load must tell it to read them again, and
    // once is enough.
    EXPECT_EQ (second.rescans.load(), 1);
    EXPECT_DOUBLE_EQ (second.value (second.parameterId ("Quality")), 3.0);
    EXPECT_NEAR (second.value (expectedParameterId ("syn.flt.cutoff")), 1234.0, 0.01);

    ByteStream savedAgain;
    ASSERT_TRUE (second.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (second.plugin(), savedAgain.output()));

    const auto before = savedValues (saved.data());
    const auto after = savedValues (savedAgain.data());
    // At least 384 values must be present, so two states that both parsed to nothing cannot pass
    // as equal. Equal sizes, together with finding each ID in the second map, mean that both hold
    // the same set.
    ASSERT_GE (before.size(), 388u - 4u);
    ASSERT_EQ (before.size(), after.size());
    for (const auto& [id, value] : before)
    {
        ASSERT_EQ (after.count (id), 1u) << id;
        EXPECT_NEAR (after.at (id), value, 1.0e-6) << id;
    }
}

TEST (ClapState, FailingOrEmptyStreamsReportFailureAndKeepTheState)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    const auto* state = host.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    const auto quality = host.parameterId ("Quality");
    // Quality is set to a known value that is read again at the very end, so that one check covers
    // the failing, the empty and the garbage load.
    host.setFromMainThread (quality, 0.0);

    ByteStream failingOut;
    failingOut.failing = true;
    EXPECT_FALSE (state->save (host.plugin(), failingOut.output()));

    // A stream that accepts zero bytes makes no progress. Save must take that as a failure, since
    // repeating the write would never end.
    ByteStream stalled (0); // takes nothing, ever
    EXPECT_FALSE (state->save (host.plugin(), stalled.output()));

    ByteStream failingIn (std::vector<uint8_t> (100, 1), 10);
    failingIn.failing = true;
    EXPECT_FALSE (state->load (host.plugin(), failingIn.input()));

    ByteStream empty (std::vector<uint8_t>{}, 10);
    EXPECT_FALSE (state->load (host.plugin(), empty.input()));

    ByteStream garbage (std::vector<uint8_t> (3000, 0xab), 100); // not a state: ignored whole
    // The result of this call is not checked; what counts is that bytes which are no state leave
    // the value below as it was.
    state->load (host.plugin(), garbage.input());
    EXPECT_DOUBLE_EQ (host.value (quality), 0.0);
}

//==============================================================================
// The processor's 250 ms timer writes a lo-fi change to the global file about a second later; it
// runs only while something drives JUCE's loop: the host's timer (with or without its descriptors),
// or, from a host that offers no timer, a message thread of the plug-in's own.
class ClapEventLoop : public ::testing::TestWithParam<HostOptions>
{
};

TEST_P (ClapEventLoop, TheProcessorsTimerRuns)
{
    const auto options = GetParam();
    const auto lofiFile = globalLoFiFile();
    // Deleting the file first means that its return proves the timer ran in this case and not in
    // an earlier one.
    lofiFile.deleteFile();

    TestHost host (options);
    ASSERT_NE (host.create(), nullptr);
    // A host that offers timers but refuses to register one counts as having none. Descriptors are
    // expected only when the host also drives the timer, so a host with descriptors alone gets
    // none registered.
    const auto hostDrives = options.timers && !options.timersRefused;
    EXPECT_EQ (host.timers.empty(), !hostDrives);
    EXPECT_EQ (host.fds.empty(), !(hostDrives && options.fds)); // JUCE's message queue at least

    host.setFromMainThread (expectedParameterId ("lofi.tube.drive"), 73.0);
    const auto deadline = nowMs() + 5000.0;
    // Pumping stops as soon as the file is there. The 5 seconds are only an upper limit, well
    // above the second or so that the write takes.
    while (!lofiFile.existsAsFile() && nowMs() < deadline)
        host.pump (50);
    ASSERT_TRUE (lofiFile.existsAsFile());
    EXPECT_TRUE (lofiFile.loadFileAsString().contains ("lofi.tube.drive"));

    host.destroy();
    // Destroying the plug-in must take back each timer and descriptor it registered, or the host
    // would go on calling into an instance that is gone.
    EXPECT_TRUE (host.timers.empty());
    EXPECT_TRUE (host.fds.empty());
}

// Builds the readable suffix of each case, for example RefusedTimerFds for timers that are offered
// but refused. GoogleTest needs these names to be unique and made of letters and digits, so a new
// option has to show up in the name.
std::string hostSupportName (const ::testing::TestParamInfo<HostOptions>& testCase)
{
    const auto timer = testCase.param.timers ? (testCase.param.timersRefused ? "RefusedTimer" : "Timer") : "NoTimer";
    return std::string (timer) + (testCase.param.fds ? "Fds" : "NoFds");
}

INSTANTIATE_TEST_SUITE_P (HostSupport, ClapEventLoop,
                          ::testing::Values (HostOptions{ true, true }, HostOptions{ true, false },
                                             HostOptions{ false, true }, HostOptions{ false, false },
                                             HostOptions{ true, true, true }),
                          hostSupportName);

TEST (ClapEventLoopHandOver, WhenTheDrivingInstanceGoesTheNextOneDrives)
{
    const auto lofiFile = globalLoFiFile();
    // Creation order matters: the first instance takes over the loop for both, and the second
    // registers nothing as long as the first is alive.
    TestHost first, second;
    ASSERT_NE (first.create(), nullptr);
    ASSERT_NE (second.create(), nullptr);
    EXPECT_FALSE (first.timers.empty());
    EXPECT_TRUE (second.timers.empty()); // one driver for the whole module

    first.destroy();
    // Without this hand-over, timers in the remaining instance would stop as soon as the first one
    // closed.
    EXPECT_FALSE (second.timers.empty());
    EXPECT_FALSE (second.fds.empty());

    // Deleted only after the first instance has gone, so the file that appears below must come
    // from the second.
    lofiFile.deleteFile();
    second.setFromMainThread (expectedParameterId ("lofi.tube.drive"), 66.0);
    const auto deadline = nowMs() + 5000.0;
    while (!lofiFile.existsAsFile() && nowMs() < deadline)
        second.pump (50);
    EXPECT_TRUE (lofiFile.existsAsFile());
}

//==============================================================================
TEST (ClapQuality, AChangeIsSilentWhileSuspendedAndANewNoteSoundsAfterIt)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    ASSERT_TRUE (activateAndStart (host));

    // The lo-fi lab's hiss makes every block audible, so a silent block can only be the suspension.
    EventList in, out;
    in.add (paramEvent (expectedParameterId ("lofi.enable"), 1.0));
    in.add (paramEvent (expectedParameterId ("lofi.hiss.on"), 1.0));
    in.add (paramEvent (expectedParameterId ("lofi.hiss.level"), -20.0));
    // The lab's settings go in with the first block, and 20 blocks of 64 frames, about 27 ms, give
    // the hiss time to come up.
    for (int b = 0; b < 20; ++b)
    {
        host.process (in, out, 64);
        in.clear();
    }
    ASSERT_FALSE (isSilent (host.left));

    const auto quality = expectedParameterId ("main.quality");
    // These are shared by the two threads and therefore atomic. The host's sample buffers are not,
    // so the main thread leaves them alone until the audio thread has been joined.
    std::atomic<bool> running{ true };
    std::atomic<int> silentBlocks{ 0 }, soundingAfterSilence{ 0 };
    // Audio runs on its own thread while the main thread pumps the host's loop. Both are needed,
    // because the change is requested in a block but carried out from the message loop.
    std::thread audio (
        [&]
        {
            EventList events, sent;
            events.add (paramEvent (quality, 3.0)); // Ultra
            while (running.load())
            {
                host.process (events, sent, 32);
                events.clear();
                // Sounding blocks are counted only once a silent one has been seen, so hiss from
                // before the change cannot pass for its return.
                if (isSilent (host.left) && isSilent (host.right))
                    ++silentBlocks;
                else if (silentBlocks.load() > 0)
                    ++soundingAfterSilence;
            }
        });

    const auto deadline = nowMs() + 5000.0;
    // Waits for both signs, silence and then 50 sounding blocks, and gives up after 5 seconds so
    // that a change that never happens fails below instead of hanging.
    while ((silentBlocks.load() == 0 || soundingAfterSilence.load() < 50) && nowMs() < deadline)
        host.pump (20);
    running.store (false);
    audio.join();

    EXPECT_GT (silentBlocks.load(), 0) << "no block was silenced while the engine was prepared again";
    EXPECT_GE (soundingAfterSilence.load(), 50) << "the lab's hiss did not come back after the change";
    EXPECT_DOUBLE_EQ (host.value (quality), 3.0);

    // With the lab off, a new note-on sounds at the new quality.
    in.add (paramEvent (expectedParameterId ("lofi.enable"), 0.0));
    // 40 blocks of 512 frames are about 427 ms, time for the hiss to die away before the remaining
    // level is measured.
    for (int b = 0; b < 40; ++b)
    {
        host.process (in, out, blockSize);
        in.clear();
    }
    const auto before = rms (host.left);
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 57, 0.9, 0));
    double after = 0.0;
    for (int b = 0; b < 8; ++b)
    {
        host.process (in, out, blockSize);
        in.clear();
        ASSERT_TRUE (allFinite (host.left) && allFinite (host.right));
        after = std::max (after, rms (host.left));
    }
    EXPECT_GT (after, 1.0e-3);
    // The note must reach a level of its own and also stand well above whatever was left before
    // it, so leftover hiss cannot be mistaken for the note.
    EXPECT_GT (after, 10.0 * before);

    stopAndDeactivate (host);
}
