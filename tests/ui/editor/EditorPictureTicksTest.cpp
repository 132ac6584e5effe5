// The editor's tick drives the cards' pictures: the voice dots follow the
// sounding voices one tick later, the step grid is dimmed unless the sequencer
// plays, and the wavetable view while the wavetable is silent.

#include "editor/BuiltEditor.h"

using namespace solvantrix;
using namespace built_editor;

namespace
{
// Each test changes the processor through a parameter or a block of audio, fires the editor's tick
// by hand, and then reads what a picture shows from its pixels, its alpha or its breakpoints. The
// pictures are found by type on their card, and nothing is expected to change before the tick.
class EditorPictureTicks : public ::testing::Test, protected EditorFixture
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override { open (Instance::standaloneMain); }
    void TearDown() override { close(); }

    // Searches the card's direct children and returns the first match; a missing picture is
    // reported as a failure and gives null.
    template <typename T>
    T* only (const juce::String& cardKey)
    {
        for (auto* child : card (cardKey).content.getChildren())
            if (auto* t = dynamic_cast<T*> (child))
                return t;
        ADD_FAILURE() << "nothing on " << cardKey;
        return nullptr;
    }

    void set (const juce::String& id, float plain)
    {
        auto* p = processor->getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        // Hosts deal in values from 0 to 1, so the plain value is converted by the parameter's own
        // range first.
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void block (const juce::MidiBuffer& midi = {})
    {
        // Prepared at the first block, so tests without sound skip it. Preparing again for each
        // block could disturb the voices already sounding.
        if (!prepared)
        {
            processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor->prepareToPlay (sampleRate, blockSize);
            prepared = true;
        }
        juce::AudioBuffer<float> buffer (juce::jmax (2, processor->getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        // processBlock() may alter the MIDI buffer it is given, so it gets a copy.
        auto events = midi;
        processor->processBlock (buffer, events);
    }

    bool prepared = false;
};
} // namespace

TEST_F (EditorPictureTicks, FiveNotesLightFiveVoiceDotsOneTickLater)
{
    editor->getModulePages()->showPageContaining ("voice");
    editor->getModulePages()->toggleFullScreen (true); // the voice view shows on a tall card only
    auto* view = only<VoiceView> ("voice");
    ASSERT_NE (view, nullptr);
    ASSERT_TRUE (view->isShowing());

    // The silent picture also follows a block and a tick, so the only difference to the later one
    // is the chord.
    block();
    tick();
    const auto silent = ui_test::snapshot (*view);

    juce::MidiBuffer chord;
    for (auto note : { 60, 64, 67, 71, 74 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
    block (chord);
    ASSERT_EQ (processor->getStatistics().activeVoices.load(), 5);
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (*view),
                                     silent)); // nothing before the tick

    tick();
    const auto sounding = ui_test::snapshot (*view);
    EXPECT_FALSE (ui_test::sameBytes (sounding, silent));

    // Exactly what a view of its own shows for the same processor.
    VoiceView reference (*processor);
    // Needs the same size, as the pictures are compared byte by byte.
    reference.setSize (view->getWidth(), view->getHeight());
    reference.tick();
    EXPECT_TRUE (ui_test::sameBytes (sounding, ui_test::snapshot (reference)));
}

TEST_F (EditorPictureTicks, TheStepGridIsDimmedUnlessTheSequencerPlays)
{
    auto* grid = only<StepGrid> ("seq");
    ASSERT_NE (grid, nullptr);
    // Only mode 2 plays the sequencer. Mode 1 comes last to show that the grid dims again.
    for (const auto& [mode, alpha] : { std::pair<float, float>{ 0.0f, 0.6f }, { 2.0f, 1.0f }, { 1.0f, 0.6f } })
    {
        set ("syn.perf.mode", mode);
        tick();
        EXPECT_NEAR (grid->getAlpha(), alpha, 0.005f) << "mode " << mode;
    }
}

TEST_F (EditorPictureTicks, TheWavetableViewIsDimmedWhileTheWavetableIsSilent)
{
    auto* view = only<WavetableView> ("wavetable");
    ASSERT_NE (view, nullptr);
    // Level 1 already gives full brightness, so the view switches rather than fades with the
    // level, and the second 0 shows that it switches back.
    for (const auto& [level, alpha] :
         { std::pair<float, float>{ 0.0f, 0.45f }, { 1.0f, 1.0f }, { 0.0f, 0.45f }, { 100.0f, 1.0f } })
    {
        set ("syn.mix.wt", level);
        tick();
        // JUCE keeps a component's alpha in 8 bits, so 0.45 comes back slightly off; one step is
        // 1/255, about 0.004, which the tolerance covers.
        EXPECT_NEAR (view->getAlpha(), alpha, 0.005f) << "level " << level;
    }
}

TEST_F (EditorPictureTicks, TheEnvelopeViewsFollowEnvelopesThreeAndFour)
{
    std::vector<EnvelopeView*> views;
    for (auto* child : card ("modenv").content.getChildren())
        if (auto* view = dynamic_cast<EnvelopeView*> (child))
            views.push_back (view);
    ASSERT_EQ (views.size(), 2u);

    set ("syn.env3.attack", 1000.0f);
    set ("syn.env4.decay", 2000.0f);
    tick();
    // Breakpoints add up along the time axis, so the decay's length is the second minus the first.
    const auto three = views[0]->envelopeBreakpoints(), four = views[1]->envelopeBreakpoints();
    EXPECT_GT (three[0], four[0]);                      // envelope 3's long attack
    EXPECT_GT (four[1] - four[0], three[1] - three[0]); // envelope 4's long decay
}
