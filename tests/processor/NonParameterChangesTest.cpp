// Changes of the state outside the parameters (MIDI learn, sequencer steps, morph corners, the user
// wavetable, the compare sides) tell the host the project changed: the timer raises updateHostDisplay with the
// non-parameter-state flag on the message thread, once per change, and a state the host loads does not
// count as a change.

#include "support/ProcessorHarness.h"

#include "engine/wavetable/Wavetable.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    struct ChangeCounter final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.nonParameterStateChanged)
            {
                ++changes;
                onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            }
        }
        int changes = 0;
        bool onMessageThread = true;
    };

    std::unique_ptr<Wavetable> smallTable()
    {
        std::vector<std::vector<float>> frames (1, std::vector<float> ((size_t) Wavetable::frameSize));
        for (size_t i = 0; i < frames[0].size(); ++i)
            frames[0][i] = std::sin ((float) i * 0.01f);
        return std::make_unique<Wavetable> ("Test", std::move (frames));
    }
}

TEST (NonParameterChanges, EachKindTellsTheHostOnceAndALoadedStateDoesNot)
{
    SolvantrixAudioProcessor processor (false);
    ChangeCounter counter;
    processor.addListener (&counter);

    processor.timerTick();
    EXPECT_EQ (counter.changes, 0) << "a fresh instance has changed nothing";

    const std::pair<const char*, std::function<void()>> changes[] = {
        { "MIDI learn", [&] { processor.getMidiLearn().assign (21, 7); } },
        { "a sequencer step", [&] { processor.getSequencerSteps()[5].gate.store (0.9f); } },
        { "a morph corner", [&] { processor.storeMorphCornerFromKnobs (2); } },
        { "the user wavetable", [&] { processor.setUserWavetable (smallTable()); } },
        { "the compare side", [&] { processor.getPresetManager().toggleCompare(); } },
        { "a copy to the other compare side", [&] { processor.getPresetManager().copyToOtherSide(); } },
    };

    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE (what);
        counter.changes = 0;
        change();
        processor.timerTick();
        EXPECT_EQ (counter.changes, 1);
        processor.timerTick();
        EXPECT_EQ (counter.changes, 1) << "told again with nothing new";
    }
    EXPECT_TRUE (counter.onMessageThread);

    // A state loaded by the host, with different steps and corners, is where the host's project stands.
    juce::MemoryBlock state;
    {
        SolvantrixAudioProcessor other (false);
        other.getSequencerSteps()[9].pitch.store (12);
        other.storeMorphCornerFromKnobs (1);
        other.getStateInformation (state);
    }
    counter.changes = 0;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    processor.timerTick();
    processor.timerTick();
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (processor.getSequencerSteps()[9].pitch.load(), 12);

    processor.removeListener (&counter);
}

} // namespace solvantrix
