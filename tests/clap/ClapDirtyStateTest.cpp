// The layer built into the test itself (not loaded from the module), so the test can reach the
// processor behind it: changes of the state that are not parameters (MIDI learn, what the processor
// reports itself) mark the host's state dirty, while a state the host loads does not.

#include "ClapTestHost.h"

#include "app/clap/ClapPlugin.h"
#include "core/SolvantrixAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace clap_test;

namespace
{
const char* const noFeatures[] = { nullptr };
const clap_plugin_descriptor_t inProcessDescriptor = {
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
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, &inProcessDescriptor);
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
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, &inProcessDescriptor);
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
