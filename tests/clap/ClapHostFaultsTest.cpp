// What a CLAP host may do that the layer must survive: MIDI bytes above 127, a note-off in a call with no
// frames, a choke of one key while its release would last 20 s, blocks longer than the processor's
// largest, floods of events, texts that name no choice, a full output queue, and a state that must read
// back byte for byte.

#include "ClapTestHost.h"

#include "app/clap/ClapParameters.h"
#include "app/clap/ClapPlugin.h"
#include "core/SolvantrixAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

using namespace clap_test;

namespace
{
// Puts the plug-in layer through rough host behaviour and compares the result with what a
// well-behaved host would get. Several tests use InProcess, which keeps a pointer to the processor
// behind the layer: render() sends events in and collects the samples, while sounding() asks the
// engine itself, so silent output and an ended voice can be checked separately. The gesture tests
// skip the host and drain a ClapParameterTable directly into an event queue. The tests for state
// and for a host without timers drive a TestHost themselves. Wherever audio runs, the order is
// adopt, activate, start_processing, process, stop_processing, deactivate.
constexpr double rate = 48000.0;
constexpr uint32_t blockSize = 512;


// A host with the layer built into this test, so the processor behind it can be reached.
struct InProcess
{
    // If adopt() fails, the constructor returns early with processor null and started false, so a
    // test must assert one of them before it reaches into the engine. The host member is declared
    // first because the layer is built with a pointer into it.
    explicit InProcess (HostOptions options = {}, uint32_t maxFrames = blockSize) : host (options)
    {
        layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
        if (host.adopt (layer->getClapPlugin()) == nullptr)
            return;
        processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
        auto* p = host.plugin();
        // The && keeps start_processing from being called after a failed activate, and started
        // becomes true only when both succeed.
        started = p->activate (p, rate, 1, maxFrames) && p->start_processing (p);
    }

    // The body runs before the members are destroyed, so processing is stopped and the plug-in
    // deactivated, in that order, while the host still exists. With started false there is nothing
    // to undo.
    ~InProcess()
    {
        if (auto* p = host.plugin(); p != nullptr && started)
        {
            p->stop_processing (p);
            p->deactivate (p);
        }
    }

    // The events go in with the first block only, and the list is cleared so the caller can refill
    // it for the next call. Samples are stored block by block, left channel then right, not
    // interleaved: 2 blocks of 512 frames give 2048 values, of which the last 1024 are the second
    // block in both channels.
    std::vector<float> render (EventList& in, int blocks, uint32_t frames = blockSize)
    {
        std::vector<float> all;
        EventList out;
        for (int b = 0; b < blocks; ++b)
        {
            host.process (in, out, frames);
            in.clear();
            out.clear();
            all.insert (all.end(), host.left.begin(), host.left.end());
            all.insert (all.end(), host.right.begin(), host.right.end());
        }
        return all;
    }

    // Both conditions are needed: a slot counts only if it carries this note number and its voice
    // is still sounding. A voice in its release therefore still counts. The processor pointer must
    // not be null here.
    bool sounding (int note) const
    {
        auto& engine = processor->getEngine();
        for (int slot = 0; slot < solvantrix::SynthEngine::maxVoices; ++slot)
            if (engine.getVoice (slot).note == note && engine.getVoice (slot).isSounding())
                return true;
        return false;
    }

    TestHost host;
    solvantrix::clap::ClapPlugin* layer = nullptr;
    solvantrix::SolvantrixAudioProcessor* processor = nullptr;
    bool started = false;
};

// Largest absolute sample from index from onwards. It returns 0 if from is at or past the end, so
// a caller expecting silence must be sure that samples were rendered.
double peak (const std::vector<float>& samples, size_t from = 0)
{
    double largest = 0.0;
    for (size_t i = from; i < samples.size(); ++i)
        largest = std::max (largest, (double)std::abs (samples[i]));
    return largest;
}
} // namespace

// Renders the same note with and without one malformed message and compares sample for sample.
// This relies on two fresh instances producing identical output for identical events.
TEST (ClapMidi, DataBytesAbove127ChangeNothing)
{
    struct Case
    {
        const char* what;
        uint8_t status, data1, data2;
    };
    // Each message would be audible if its bytes were cut to seven bits or passed on: key 255
    // would become key 127, and key 128 key 0. The note-off uses key 0x3c, which is 60, the very
    // note being held, so accepting it would end that note.
    const Case cases[] = {
        { "note-on key 255", 0x90, 0xff, 0x64 },
        { "note-on key 128", 0x90, 0x80, 0x64 },
        { "channel pressure 255", 0xd0, 0xff, 0x00 },
        { "note-off velocity 255", 0x80, 0x3c, 0xff },
    };

    // The good note starts at frame 5 and plays for two blocks, then the bad message arrives at
    // frame 100 of the third. With 16 blocks after the first two, each run returns 18 * 512 * 2 =
    // 18432 samples.
    const auto renderWith = [] (const Case* bad)
    {
        InProcess plugin;
        EventList in;
        in.add (midiEvent (0x90, 60, 100, 5));
        auto all = plugin.render (in, 2);
        if (bad != nullptr)
            in.add (midiEvent (bad->status, bad->data1, bad->data2, 100));
        const auto rest = plugin.render (in, 16);
        all.insert (all.end(), rest.begin(), rest.end());
        return all;
    };

    const auto expected = renderWith (nullptr);
    // Without a sounding reference, two silent renders would match and the comparison would prove
    // nothing.
    ASSERT_GT (peak (expected), 0.01);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto rendered = renderWith (&c);
        ASSERT_EQ (rendered.size(), expected.size());
        size_t differing = 0;
        // Differences are counted, so a mismatch gives one failure with a total instead of one per
        // sample.
        for (size_t i = 0; i < expected.size(); ++i)
            differing += rendered[i] != expected[i] ? 1u : 0u;
        EXPECT_EQ (differing, 0u);
    }
}

TEST (ClapNotes, ANoteOffInACallWithNoFramesStillEndsTheNote)
{
    InProcess plugin;
    ASSERT_TRUE (plugin.started);
    EventList in, out;
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 62, 0.9));
    ASSERT_GT (peak (plugin.render (in, 8)), 0.01);

    in.add (noteEvent (CLAP_EVENT_NOTE_OFF, 62, 0.0));
    // Zero frames means no audio is rendered in this call, so the note-off has to be kept or
    // applied without a block to place it in. The list is cleared afterwards, which means the
    // event is not offered a second time.
    plugin.host.process (in, out, 0);
    in.clear();

    // Well after the release (300 ms by default) the output is silent.
    plugin.render (in, (int)(2.0 * rate / blockSize));
    // The wait before this is (int)187.5 = 187 blocks, just under two seconds. The level check
    // covers the output, and the voice check after it makes sure the engine has really let go of
    // the note.
    EXPECT_LT (peak (plugin.render (in, 4)), 1.0e-4);
    EXPECT_FALSE (plugin.sounding (62));
}

TEST (ClapNotes, AChokeStopsItsKeyAtOnceAndLeavesTheOthers)
{
    InProcess plugin;
    ASSERT_TRUE (plugin.started);
    EventList in;
    // The release is set in the same block as the notes and far exceeds the time rendered below,
    // so a voice that ends early can only have been choked.
    in.add (paramEvent (expectedParameterId ("syn.amp.release"), 20000.0));
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 48, 0.9));
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 55, 0.9));
    plugin.render (in, 8);
    ASSERT_TRUE (plugin.sounding (48));
    ASSERT_TRUE (plugin.sounding (55));

    // Both released: with a 20 s release both keep sounding ...
    in.add (noteEvent (CLAP_EVENT_NOTE_OFF, 55, 0.0));
    // Key 55 alone has received a note-off and key 48 is still held. The two chokes below
    // therefore cover both situations: first a held voice, then a releasing one.
    plugin.render (in, 4);
    ASSERT_TRUE (plugin.sounding (55));

    // ... and a choke of key 48 stops that voice within 50 ms, whether it is held or releasing.
    in.add (noteEvent (CLAP_EVENT_NOTE_CHOKE, 48, 0.0, 100));
    // 0.05 * 48000 / 512 is 4.69, rounded up to 5 blocks or 2560 frames. The choke sits at frame
    // 100, which leaves 2460 frames, about 51 ms, for the voice to end.
    plugin.render (in, (int)std::ceil (0.05 * rate / blockSize));
    EXPECT_FALSE (plugin.sounding (48));
    EXPECT_TRUE (plugin.sounding (55)) << "the other note was touched";

    in.add (noteEvent (CLAP_EVENT_NOTE_CHOKE, 55, 0.0, 0));
    const auto after = plugin.render (in, 2);
    EXPECT_FALSE (plugin.sounding (55));
    // The second half of the samples is the second block, left and right. The first block is left
    // out because a choked voice may still fade there.
    EXPECT_LT (peak (after, after.size() / 2), 1.0e-6);
}

TEST (ClapProcess, EachSliceOfALongHostBlockGetsItsOwnBeatPosition)
{
    // The largest block is raised to 40000 so that the host may legally send it whole. It is still
    // cut into slices of 16384, 16384 and 7232 frames.
    InProcess plugin ({}, 40000);
    ASSERT_TRUE (plugin.started);
    EventList in;
    plugin.render (in, 1, 40000);

    // The host's transport: 128 BPM from beat 0 at the block's start; the slices start at 0, 16384, 32768.
    const auto position = plugin.processor->getPlayHead()->getPosition();
    ASSERT_TRUE (position.hasValue());
    // The play head keeps the position of the last slice rendered, which starts at frame 32768:
    // 0.6827 s at 128 BPM is about 1.4564 beats. A value of 0 here would mean all slices shared
    // the block's own start.
    EXPECT_NEAR (*position->getPpqPosition(), 32768.0 / rate * 128.0 / 60.0, 1.0e-9);
}

TEST (ClapProcess, FloodsOfEventsNeitherGrowTheBufferNorLoseANoteOff)
{
    InProcess plugin;
    ASSERT_TRUE (plugin.started);
    EventList in, out;
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 64, 0.9));
    plugin.render (in, 4);
    ASSERT_TRUE (plugin.sounding (64));

    // Controller 1 is sent 6000 times, with the frame stamps running from 0 to 499 twelve times
    // over. The note-off comes last in the list and at a later frame than all of them, so dropping
    // the tail of the flood would leave the note hanging.
    for (int i = 0; i < 6000; ++i)
        in.add (midiEvent (0xb0, 1, (uint8_t)(i % 128), (uint32_t)(i % 500)));
    in.add (noteEvent (CLAP_EVENT_NOTE_OFF, 64, 0.0, 510));

    std::size_t allocations = 0;
    {
        // The count is read inside the scope that does the counting and checked outside it, so
        // allocations made by the test macros or by clearing the list do not enter the result.
        const solvantrix::testing::ScopedAllocationCount count;
        plugin.host.process (in, out, blockSize);
        allocations = count.count();
    }
    in.clear();
    EXPECT_EQ (allocations, 0u);
    plugin.render (in, (int)(2.0 * rate / blockSize));
    EXPECT_FALSE (plugin.sounding (64)) << "the note-off behind the flood was lost";
}

TEST (ClapParameters, TextsThatNameNoChoiceAreNoValue)
{
    InProcess plugin;
    const auto* params = plugin.host.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    const auto shape = expectedParameterId ("syn.lfo1.shape");
    // Choice values are indices from 0 upwards, so -1 can only be the test's own mark. It is set
    // again before the refused texts to show that a refusal leaves the caller's variable
    // untouched.
    double value = -1.0;
    EXPECT_TRUE (params->text_to_value (plugin.host.plugin(), shape, "Triangle", &value));
    EXPECT_DOUBLE_EQ (value, 1.0);
    EXPECT_TRUE (params->text_to_value (plugin.host.plugin(), shape, "saw down", &value));
    EXPECT_DOUBLE_EQ (value, 3.0);
    value = -1.0;
    EXPECT_FALSE (params->text_to_value (plugin.host.plugin(), shape, "Wobble", &value));
    EXPECT_FALSE (params->text_to_value (plugin.host.plugin(), shape, "", &value));
    EXPECT_DOUBLE_EQ (value, -1.0);
}

TEST (ClapParameters, AFullHostQueueLosesNoGestureEnd)
{
    // Processor and table are used without any host, so the queue below alone decides how much a
    // drain can deliver.
    solvantrix::SolvantrixAudioProcessor processor (false);
    solvantrix::clap::ClapParameterTable table (processor);
    auto* cutoff = processor.getParameterTree().getParameter ("syn.flt.cutoff");

    // An editor gesture: begin, a value, end, all before the host drains.
    cutoff->beginChangeGesture();
    cutoff->setValueNotifyingHost (0.3f);
    cutoff->endChangeGesture();

    // A queue that takes one event and is then full, then one that takes everything.
    struct Queue
    {
        // The list's context points back at the Queue that holds it, so a Queue must stay where it
        // was built: a copy would still push into the original.
        int room;
        std::vector<uint16_t> types;
        clap_output_events_t list{ this, [] (const clap_output_events_t* l, const clap_event_header_t* e)
                                   {
                                       auto* self = static_cast<Queue*> (l->ctx);
                                       // Returning false is how a CLAP output queue says it is
                                       // full. The event was not taken, and the table has to offer
                                       // it again at the next drain.
                                       if (self->room == 0)
                                           return false;
                                       --self->room;
                                       self->types.push_back (e->type);
                                       return true;
                                   } };
    };
    Queue full{ 1, {} }, open{ 1000, {} };
    // The first queue accepts one event and refuses the next, and the second drain must carry on
    // from there. The two are joined below because what matters is the whole sequence, with begin
    // first, one value, and end last.
    table.drainTo (&full.list);
    table.drainTo (&open.list);

    std::vector<uint16_t> all = full.types;
    all.insert (all.end(), open.types.begin(), open.types.end());
    ASSERT_FALSE (all.empty());
    EXPECT_EQ (all.front(), CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (all.back(), CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ (std::count (all.begin(), all.end(), (uint16_t)CLAP_EVENT_PARAM_VALUE), 1);
    EXPECT_EQ (std::count (all.begin(), all.end(), (uint16_t)CLAP_EVENT_PARAM_GESTURE_BEGIN),
               std::count (all.begin(), all.end(), (uint16_t)CLAP_EVENT_PARAM_GESTURE_END));
}

TEST (ClapState, SaveLoadIntoAFreshInstanceAndSaveAgainGivesTheSameBytes)
{
    TestHost first;
    ASSERT_NE (first.create(), nullptr);
    first.setFromMainThread (expectedParameterId ("lofi.echo.time"), 250.0);
    first.setFromMainThread (expectedParameterId ("syn.flt.cutoff"), 1234.0);
    ByteStream saved;
    ASSERT_TRUE (first.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (first.plugin(), saved.output()));

    TestHost second;
    ASSERT_NE (second.create(), nullptr);
    // The saved bytes are handed back at most 4096 at a time, so load has to cope with a state
    // that may arrive in pieces.
    ByteStream reading (saved.data(), 4096);
    ASSERT_TRUE (second.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->load (second.plugin(), reading.input()));
    ByteStream savedAgain;
    ASSERT_TRUE (second.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (second.plugin(), savedAgain.output()));
    // Whole vectors are compared inside EXPECT_TRUE, so a failure does not print both states byte
    // by byte.
    EXPECT_TRUE (saved.data() == savedAgain.data());

    // A fresh instance's lo-fi defaults are written as they are.
    TestHost fresh;
    ASSERT_NE (fresh.create(), nullptr);
    ByteStream freshState;
    ASSERT_TRUE (fresh.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (fresh.plugin(), freshState.output()));
    const auto root = juce::AudioProcessor::getXmlFromBinary (freshState.data().data(), (int)freshState.data().size());
    ASSERT_NE (root, nullptr);
    auto* lofi = root->getChildByName ("LOFI");
    ASSERT_NE (lofi, nullptr);
    bool found = false;
    for (auto* param : lofi->getChildIterator())
        if (param->getStringAttribute ("id") == "lofi.echo.time")
        {
            found = true;
            // The attribute is compared as text, so a value written as 380.0 or 379.99999 would
            // fail although it is numerically close.
            EXPECT_EQ (param->getStringAttribute ("value"), "380");
        }
    EXPECT_TRUE (found);
}

TEST (ClapEditor, WhileOpenTheDirtyCheckBuildsNoStateAndStillSeesChanges)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    InProcess plugin;
    ASSERT_NE (plugin.processor, nullptr);
    auto& presets = plugin.processor->getPresetManager();
    // The original provider is kept for two reasons: the counting wrapper still has to call it,
    // and it must be put back at the end.
    auto provider = presets.extraStateProvider;
    std::atomic<int> built{ 0 };
    presets.extraStateProvider = [&]
    {
        ++built;
        return provider();
    };

    const auto* gui = plugin.host.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    ASSERT_TRUE (gui->create (plugin.host.plugin(), CLAP_WINDOW_API_X11, false));
    plugin.host.pump (1600);
    EXPECT_EQ (built.load(), 0) << "the state was built to look for changes";

    plugin.host.dirtyMarks = 0;
    // The step is written straight into the sequencer with no parameter or notification involved,
    // so only the periodic check can notice it.
    plugin.processor->getSequencerSteps()[2].ratchet.store (3);
    const auto deadline = nowMs() + 3000.0;
    while (plugin.host.dirtyMarks.load() == 0 && nowMs() < deadline)
        plugin.host.pump (20);
    EXPECT_GT (plugin.host.dirtyMarks.load(), 0);
    EXPECT_EQ (built.load(), 0);

    gui->destroy (plugin.host.plugin());
    // The wrapper refers to local variables that are destroyed before the plug-in is. Restoring
    // the provider here keeps teardown from calling into variables that no longer exist.
    presets.extraStateProvider = provider;
}

// Without host timers JUCE's own message thread runs beside the host's main thread, with the processor's
// timer applying quality changes: activate, deactivate and saves take the message manager's lock. Run
// under ThreadSanitizer by the test script.
TEST (ClapWithoutHostTimers, ActivateDeactivateAndSaveBesideQualityChanges)
{
    TestHost host (HostOptions{ false, false });
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* p = host.plugin();
    const auto* state = host.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    const auto quality = expectedParameterId ("main.quality");

    EventList in, out;
    const auto end = nowMs() + 2500.0;
    for (int cycle = 0; nowMs() < end; ++cycle)
    {
        // Even cycles run at 48000 Hz and odd ones at 44100 Hz, so each activation prepares at a
        // new rate while a quality change from the cycle before may still be in progress.
        ASSERT_TRUE (p->activate (p, cycle % 2 == 0 ? rate : 44100.0, 1, 256));
        ASSERT_TRUE (p->start_processing (p));
        for (int b = 0; b < 12; ++b)
        {
            if (b == 0)
                in.add (paramEvent (quality, (double)(cycle % 4)));
            host.process (in, out, 256);
            in.clear();
            out.clear();
            // The pause spreads the 12 blocks over at least 24 ms, which gives the message thread
            // time to run between them.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        p->stop_processing (p);
        p->deactivate (p);

        ByteStream saved;
        ASSERT_TRUE (state->save (p, saved.output()));
    }
    host.destroy();
}

TEST (ClapParameters, AnEditorGestureAcrossDrainsKeepsItsOrder)
{
    solvantrix::SolvantrixAudioProcessor processor (false);
    solvantrix::clap::ClapParameterTable table (processor);
    auto* cutoff = processor.getParameterTree().getParameter ("syn.flt.cutoff");

    const auto drain = [&table]
    {
        // Each drain gets a fresh queue, so the returned types are exactly what that one drain
        // delivered.
        EventList out;
        table.drainTo (out.output());
        std::vector<uint16_t> types;
        for (size_t i = 0; i < out.size(); ++i)
            types.push_back (out.get (i)->type);
        return types;
    };

    cutoff->beginChangeGesture();
    EXPECT_EQ (drain(), (std::vector<uint16_t>{ CLAP_EVENT_PARAM_GESTURE_BEGIN }));
    cutoff->setValueNotifyingHost (0.4f);
    // The gesture is still open, so a value travels alone and is not framed by a begin and end of
    // its own. Closing it early would tell the host that the knob had been released.
    EXPECT_EQ (drain(), (std::vector<uint16_t>{ CLAP_EVENT_PARAM_VALUE }));
    cutoff->setValueNotifyingHost (0.5f);
    EXPECT_EQ (drain(), (std::vector<uint16_t>{ CLAP_EVENT_PARAM_VALUE }));
    cutoff->endChangeGesture();
    EXPECT_EQ (drain(), (std::vector<uint16_t>{ CLAP_EVENT_PARAM_GESTURE_END }));
    EXPECT_TRUE (drain().empty());
}
