// The pictures follow what the real processor holds: sounding voices, the user wavetable, the
// sequencer's playhead, all from real blocks of 512 at 48 kHz.

#include "ViewTestRig.h"
#include "engine/wavetable/Wavetable.h"
#include "ui/look/Skins.h"
#include "ui/look/StepGrid.h"
#include "ui/look/VoiceView.h"
#include "ui/look/WavetableView.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::pixel;
using ui_test::ViewTestRig;

namespace
{
// At 300 x 110 the dots of 16 voices are 8 to a row with a pitch of 15.875 from (13, 57).
juce::Point<int> dotCentre (int j)
{
    // Row and column come from j / 8 and j % 8, and the half step moves to the middle of the dot.
    // For j = 9 that is column 1, row 1: 1.5 x 15.875 + 13 = 36.8 and 1.5 x 15.875 + 57 = 80.8,
    // cut to (36, 80).
    return { (int)(((float)(j % 8) + 0.5f) * 15.875f + 13.0f), (int)(((float)(j / 8) + 0.5f) * 15.875f + 57.0f) };
}
} // namespace

TEST (ViewsOnTheProcessor, FiveHeldNotesLightFiveVoiceDots)
{
    ViewTestRig rig;
    VoiceView view (*rig.processor);
    view.setSize (300, 110);
    rig.content.addAndMakeVisible (view);
    rig.show();
    ui_test::RepaintCounter counter (view);

    // A silent block first, so the first repaint belongs to the idle state and the second can only
    // come from the notes. The third tick finds nothing new and must not repaint.
    rig.block();
    view.tick();
    EXPECT_EQ (counter.count(), 1);
    rig.notesOn ({ 60, 64, 67, 71, 74 });
    ASSERT_EQ (rig.processor->getStatistics().activeVoices.load(), 5);
    view.tick();
    EXPECT_EQ (counter.count(), 2);
    view.tick();
    EXPECT_EQ (counter.count(), 2);

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        const auto image = ui_test::snapshot (view);
        int lit = 0, unlit = 0;
        for (int j = 0; j < 16; ++j)
        {
            const auto c = pixel (image, dotCentre (j).x, dotCentre (j).y);
            if (ui_test::near (c, currentPalette.accent2, 3))
            {
                ++lit;
                // Together with the count of 5 below, this pins the lit dots to the first five
                // places. A dot of neither colour is counted in neither total, so it fails the
                // sums.
                EXPECT_LT (j, 5);
            }
            else if (ui_test::near (c, currentPalette.track, 3))
                ++unlit;
        }
        EXPECT_EQ (lit, 5) << skin;
        EXPECT_EQ (unlit, 11) << skin;
    }
    // The mono check below compares against currentPalette, so it runs in skin 0 like the view's
    // next picture.
    applySkin (0);

    // Mono has a single dot, at the start of the row.
    rig.set ("syn.voice.mode", 1.0f);
    view.tick();
    const auto mono = ui_test::snapshot (view);
    EXPECT_TRUE (ui_test::near (pixel (mono, 23, 67), currentPalette.accent2, 3));
    EXPECT_TRUE (ui_test::near (pixel (mono, 44, 67), ui_test::overPanel (juce::Colours::transparentBlack), 3));
}

TEST (ViewsOnTheProcessor, UserTableShowsItsFrameCount)
{
    ViewTestRig rig;
    std::vector<std::vector<float>> frames (3, std::vector<float> (2048, 0.0f));
    // Each frame is one sine cycle, 0.00306796 being 2 pi / 2048, with amplitudes 0.2, 0.4 and 0.6
    // to keep the frames distinct.
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 2048; ++i)
            frames[(size_t)f][(size_t)i] = (float)(f + 1) * 0.2f * std::sin ((float)i * 0.0030679616f);
    rig.processor->setUserWavetable (std::make_unique<Wavetable> ("Three", std::move (frames)));
    rig.set ("syn.wt.table", 8.0f);
    rig.set ("syn.wt.position", 50.0f);
    rig.block();

    WavetableView view (*rig.processor);
    view.setSize (300, 160);
    view.tick();
    // Position 50 is halfway through three frames: 0.5 x (3 - 1) = index 1, shown counting from
    // one as 2.
    EXPECT_EQ (view.frameCounterText(), "2 / 3");
    EXPECT_EQ (view.shown().table, rig.processor->currentUserWavetable());

    // The deep view: the current frame is drawn in `text` inside its layer.
    EXPECT_GT (ui_test::countNear (ui_test::snapshot (view), currentPalette.text, 8), 40);
}

TEST (ViewsOnTheProcessor, GridPlayheadFollowsTheSequencer)
{
    ViewTestRig rig;
    StepGrid grid (*rig.processor);
    grid.setSize (324, 124);
    rig.content.addAndMakeVisible (grid);
    rig.show();
    ui_test::RepaintCounter counter (grid);

    rig.set ("syn.perf.mode", 2.0f);
    // No note-off is ever sent, so the note stays held while runUntil plays on.
    rig.notesOn ({ 60 });
    const auto& sequencer = rig.processor->getArpSequencer();

    // Plays silent blocks until the sequencer reaches the step. The limit of 400 blocks, about 4.3
    // seconds of audio, turns a stuck sequencer into a failed assertion instead of an endless
    // loop.
    const auto runUntil = [&] (int target)
    {
        for (int i = 0; i < 400 && sequencer.getCurrentStep() != target; ++i)
            rig.block();
        return sequencer.getCurrentStep() == target;
    };

    ASSERT_TRUE (runUntil (2));
    // This poll takes in step 2 and the reset drops its repaint, so the next poll shows that an
    // unmoved playhead costs nothing.
    grid.pollPlayhead();
    counter.reset();
    grid.pollPlayhead();
    EXPECT_EQ (counter.count(), 0);

    ASSERT_TRUE (runUntil (3));
    grid.pollPlayhead();
    EXPECT_EQ (counter.count(), 1);
    grid.pollPlayhead();
    EXPECT_EQ (counter.count(), 1);

    // The playhead's cell and bar are drawn in `text`, the others in `accent2`.
    const auto image = ui_test::snapshot (grid);
    // Steps count from 0: x = 72 lies in the column of step 3, just reached, and x = 52 in that of
    // step 2, which must have gone back to its usual colour.
    EXPECT_TRUE (ui_test::near (pixel (image, 72, 116), currentPalette.text, 1));
    EXPECT_TRUE (ui_test::near (pixel (image, 52, 116), currentPalette.accent2, 1));
}
