// The layer built into the test itself (not loaded from the module), so the test can reach the
// processor behind it: plug-in side changes (editor gestures, preset loads) reach the host through a
// flush, and changes of the state that are not parameters (MIDI learn, sequencer steps, what the
// processor reports itself) mark the host's state dirty, while a state the host loads does not.

#include "ClapTestHost.h"

#include "app/clap/ClapPlugin.h"
#include "core/SolvantrixAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace clap_test;

namespace
{

bool pumpUntil (TestHost& host, const std::function<bool()>& condition, double timeoutMs)
{
    const auto deadline = nowMs() + timeoutMs;
    while (!condition() && nowMs() < deadline)
        host.pump (20);
    return condition();
}
} // namespace

TEST (ClapDirtyState, NonParameterChangesMarkTheStateDirtyButALoadDoesNot)
{
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
    ASSERT_NE (processor, nullptr);

    host.pump (600);
    EXPECT_EQ (host.dirtyMarks.load(), 0);

    // A controller learned for a parameter (the audio thread does this while learning).
    processor->getMidiLearn().assign (20, 5);
    EXPECT_TRUE (pumpUntil (
        host, [&] { return host.dirtyMarks.load() > 0; }, 3000.0));

    // A change the processor reports itself.
    host.dirtyMarks = 0;
    processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
    EXPECT_TRUE (pumpUntil (
        host, [&] { return host.dirtyMarks.load() > 0; }, 1000.0));

    // A state loaded by the host, with a different map, is where the host's state now stands.
    ByteStream saved;
    ASSERT_TRUE (host.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (host.plugin(), saved.output()));
    processor->getMidiLearn().clear();
    pumpUntil (
        host, [&] { return host.dirtyMarks.load() > 0; }, 1000.0);
    host.dirtyMarks = 0;
    ByteStream reading (saved.data(), 1000);
    ASSERT_TRUE (host.extension<clap_plugin_state_t> (CLAP_EXT_STATE)->load (host.plugin(), reading.input()));
    EXPECT_EQ (processor->getMidiLearn().parameterFor (20), 5);
    host.pump (800);
    EXPECT_EQ (host.dirtyMarks.load(), 0);
}

TEST (ClapEditor, SequencerChangesWhileTheEditorIsOpenOrAsItClosesMarkTheStateDirty)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
    ASSERT_NE (processor, nullptr);
    const auto* gui = host.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);

    ASSERT_TRUE (gui->create (host.plugin(), CLAP_WINDOW_API_X11, false));
    host.pump (600);
    host.dirtyMarks = 0;

    // The step grid writes the steps directly, with no parameter involved.
    processor->getSequencerSteps()[3].pitch.store (7);
    EXPECT_TRUE (pumpUntil (
        host, [&] { return host.dirtyMarks.load() > 0; }, 3000.0));

    host.dirtyMarks = 0;
    processor->getSequencerSteps()[4].gate.store (0.9f);
    gui->destroy (host.plugin());
    EXPECT_TRUE (pumpUntil (
        host, [&] { return host.dirtyMarks.load() > 0; }, 3000.0));
}

TEST (ClapPluginSideChanges, EditorGesturesAndPresetLoadsReachTheHostThroughAFlush)
{
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
    ASSERT_NE (processor, nullptr);
    const auto* params = host.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);

    // A knob drag, as the editor's attachments make it: one gesture, the last value counts.
    auto* cutoff =
        dynamic_cast<juce::RangedAudioParameter*> (processor->getParameterTree().getParameter ("syn.flt.cutoff"));
    ASSERT_NE (cutoff, nullptr);
    cutoff->beginChangeGesture();
    cutoff->setValueNotifyingHost (0.3f);
    cutoff->setValueNotifyingHost (0.4f);
    cutoff->endChangeGesture();
    EXPECT_GT (host.flushRequests.load(), 0); // not processing: the host is asked to flush

    EventList in, out;
    params->flush (host.plugin(), in.input(), out.output());
    ASSERT_EQ (out.size(), 3u);
    EXPECT_EQ (out.get (0)->type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (out.get (1)->type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ (out.get (2)->type, CLAP_EVENT_PARAM_GESTURE_END);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (out.as<clap_event_param_gesture_t> (i).param_id, expectedParameterId ("syn.flt.cutoff"));
    EXPECT_NEAR (out.as<clap_event_param_value_t> (1).value, cutoff->convertFrom0to1 (0.4f), 1.0e-3);

    // A preset load ("Init" here) moves many parameters at once, each one framed by its own gesture.
    for (const char* id : { "syn.flt.reso", "syn.amp.attack", "syn.macro1", "syn.voice.glide" })
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor->getParameterTree().getParameter (id));
        ASSERT_NE (p, nullptr) << id;
        in.add (paramEvent (expectedParameterId (id), p->convertFrom0to1 (p->getDefaultValue() > 0.5f ? 0.1f : 0.9f)));
    }
    out.clear();
    params->flush (host.plugin(), in.input(), out.output());
    EXPECT_EQ (out.size(), 0u); // the host's own changes are not echoed
    in.clear();
    processor->setCurrentProgram (0);
    params->flush (host.plugin(), in.input(), out.output());
    size_t values = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (out.get (i)->type != CLAP_EVENT_PARAM_VALUE)
            continue;
        ++values;
        ASSERT_GT (i, 0u);
        ASSERT_LT (i + 1, out.size());
        const auto id = out.as<clap_event_param_value_t> (i).param_id;
        EXPECT_EQ (out.get (i - 1)->type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ (out.as<clap_event_param_gesture_t> (i - 1).param_id, id);
        EXPECT_EQ (out.get (i + 1)->type, CLAP_EVENT_PARAM_GESTURE_END);
        EXPECT_EQ (out.as<clap_event_param_gesture_t> (i + 1).param_id, id);
        double now = 0.0;
        ASSERT_TRUE (params->get_value (host.plugin(), id, &now));
        EXPECT_NEAR (out.as<clap_event_param_value_t> (i).value, now, 1.0e-6 * (1.0 + std::abs (now)));
    }
    EXPECT_GE (values, 5u);

    // Everything was said: a second flush is empty.
    out.clear();
    params->flush (host.plugin(), in.input(), out.output());
    EXPECT_EQ (out.size(), 0u);
}
