// The morph pad and the step grid driven through the window's peer, as X events arrive.

#include "ViewTestRig.h"
#include "ui/look/MorphPad.h"
#include "ui/look/StepGrid.h"
#include "ui/look/WavetableView.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::ViewTestRig;

namespace
{
// Records which parameters open and close a change gesture on the processor, by parameter index.
// It holds only what arrives between addListener and removeListener.
struct GestureLog : juce::AudioProcessorListener
{
    // This callback and the next are pure virtual in juce::AudioProcessorListener, so they need
    // bodies even though gestures are all that is logged.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begins.add (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends.add (index); }

    // Plain arrays keep duplicates, so a gesture opened twice for one parameter shows up in
    // size().
    juce::Array<int> begins, ends;
};

// At 128 x 128 the puck travels from 14 to 114 on both axes, so one pixel is one unit of the 0 to
// 100 range: x = px - 14, y = 114 - py.
class PadGestures : public ::testing::Test
{
protected:
    PadGestures()
    {
        pad = &rig.add (new MorphPad (*rig.processor, rig.tree()), { 0, 0, 128, 128 });
        window = &rig.show();
    }

    // Turns a point local to the pad into the window's coordinates, so the tests can write pad
    // positions directly.
    juce::Point<float> at (float x, float y) { return rig.at (*pad, {}) + juce::Point<float> (x, y); }

    ViewTestRig rig;
    MorphPad* pad = nullptr;
    ui_test::TestWindow* window = nullptr;
};

// At 324 x 124 the 16 columns are 20 wide from x 2, so column i has its centre at 12 + 20 i. Bars
// span y 2 (full) to 106 (empty), and the on/off strip lies below them.
class GridGestures : public ::testing::Test
{
protected:
    GridGestures()
    {
        grid = &rig.add (new StepGrid (*rig.processor), { 0, 0, 324, 124 });
        window = &rig.show();
    }

    juce::Point<float> at (float x, float y) { return rig.at (*grid, {}) + juce::Point<float> (x, y); }
    // The index counts through all pages and does not depend on the page the grid shows.
    SequencerStep& step (int i) { return rig.processor->getSequencerSteps()[i]; }

    // Two calls close together in time and place can be taken for a double-click, so consecutive
    // presses in a test should land apart.
    void press (float x, float y)
    {
        window->mouseDown (at (x, y));
        window->mouseUp (at (x, y));
    }

    // Two full clicks at one point; the second becomes a double-click through JUCE's own click
    // counting, so the single-press handling runs as well.
    void doubleClick (float x, float y)
    {
        window->mouseDown (at (x, y));
        window->mouseUp (at (x, y));
        window->mouseDown (at (x, y));
        window->mouseUp (at (x, y));
    }

    ViewTestRig rig;
    StepGrid* grid = nullptr;
    ui_test::TestWindow* window = nullptr;
};
} // namespace

TEST_F (PadGestures, PressTurnsMorphingOnAndMovesThePuck)
{
    // The press can only be seen to switch morphing on if it starts off, hence the assertion
    // before any event.
    ASSERT_EQ (rig.value ("syn.morph.on"), 0.0f);
    window->mouseDown (at (14, 14));
    window->mouseUp (at (14, 14));
    EXPECT_EQ (rig.value ("syn.morph.on"), 1.0f);
    // (14, 14) is the top left of the travel area. The y axis points up, so the top row gives 100.
    EXPECT_FLOAT_EQ (rig.value ("syn.morph.x"), 0.0f);
    EXPECT_FLOAT_EQ (rig.value ("syn.morph.y"), 100.0f);

    struct Case
    {
        juce::Point<float> press;
        float x, y;
    };
    // For example (39, 89) gives x = 39 - 14 = 25 and y = 114 - 89 = 25.
    const Case cases[] = { { { 114, 114 }, 100, 0 }, { { 64, 64 }, 50, 50 }, { { 39, 89 }, 25, 25 } };

    for (const auto& c : cases)
    {
        window->mouseDown (at (c.press.x, c.press.y));
        window->mouseUp (at (c.press.x, c.press.y));
        EXPECT_NEAR (rig.value ("syn.morph.x"), c.x, 0.005f) << c.press.toString();
        EXPECT_NEAR (rig.value ("syn.morph.y"), c.y, 0.005f) << c.press.toString();
    }

    // Dragged far outside, the puck stops at the travel area's edge.
    window->mouseDown (at (64, 64));
    window->mouseDrag (at (10, 200));
    // Unclamped this would be x = -64 and y = -386; both must end at exactly 0.
    window->mouseDrag (at (-50, 500));
    window->mouseUp (at (-50, 500));
    EXPECT_EQ (rig.value ("syn.morph.x"), 0.0f);
    EXPECT_EQ (rig.value ("syn.morph.y"), 0.0f);
}

TEST_F (PadGestures, PressDragReleaseIsOneGestureAndOneUnnamedUndoStep)
{
    // Morphing is already on, so the press has no need to change that parameter and the log can
    // expect gestures for x and y alone.
    rig.setValue ("syn.morph.on", 1.0f);
    rig.setValue ("syn.morph.x", 20.0f);
    rig.setValue ("syn.morph.y", 30.0f);

    GestureLog log;
    rig.processor->addListener (&log);
    const int xIndex = rig.parameter ("syn.morph.x").getParameterIndex();
    const int yIndex = rig.parameter ("syn.morph.y").getParameterIndex();

    window->mouseDown (at (40, 40));
    window->mouseDrag (at (60, 60));
    window->mouseDrag (at (90, 30));
    // Both gestures must stay open while the button is down; an end here would split the drag into
    // several edits.
    EXPECT_TRUE (log.ends.isEmpty());
    window->mouseUp (at (90, 30));
    // The log lives on the stack and has to be detached before it goes out of scope. Doing it here
    // also keeps the undo below out of the counts.
    rig.processor->removeListener (&log);

    // A size of 2 together with both indices being present means exactly one begin for each
    // parameter.
    EXPECT_EQ (log.begins.size(), 2);
    EXPECT_TRUE (log.begins.contains (xIndex) && log.begins.contains (yIndex));
    EXPECT_EQ (log.ends.size(), 2);
    EXPECT_TRUE (log.ends.contains (xIndex) && log.ends.contains (yIndex));
    // Only the last position counts: 90 - 14 = 76 and 114 - 30 = 84.
    EXPECT_NEAR (rig.value ("syn.morph.x"), 76.0f, 0.005f);
    EXPECT_NEAR (rig.value ("syn.morph.y"), 84.0f, 0.005f);

    // The expected list has one element, so this checks the number of steps as well as the name.
    EXPECT_EQ (rig.undoSteps(), juce::StringArray (""));
    // A single undo has to bring back both axes, since x and y belong to the same step.
    rig.undoManager().undo();
    EXPECT_NEAR (rig.value ("syn.morph.x"), 20.0f, 0.005f);
    EXPECT_NEAR (rig.value ("syn.morph.y"), 30.0f, 0.005f);
}

TEST_F (PadGestures, TooSmallAPadSetsNothingOutOfRange)
{
    rig.setValue ("syn.morph.x", 30.0f);
    rig.setValue ("syn.morph.y", 70.0f);

    // The travel is the size less 14 on each side: 28 leaves 0 and 20 leaves -8, where scaling by
    // the travel would divide by zero or turn the range round.
    for (auto size : { juce::Point<int> (28, 128), { 128, 20 }, { 4, 4 }, { 0, 0 } })
    {
        pad->setSize (size.x, size.y);
        // The points go straight to setFromMouse, as a pad of no size cannot be hit through the
        // window.
        for (auto p : { juce::Point<float> (0, 0), { 1, 1 }, { 14, 14 }, { 27, 27 } })
            pad->setFromMouse (p);

        for (auto id : { "syn.morph.x", "syn.morph.y" })
        {
            const auto v = rig.value (id);
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 100.0f) << id << " " << size.toString();
        }
    }

    // A pad 28 wide has no horizontal travel: x stays, y still follows.
    pad->setSize (28, 128);
    // Row 14 is the top of the travel, 114 - 14 = 100.
    pad->setFromMouse ({ 20, 14 });
    EXPECT_NEAR (rig.value ("syn.morph.y"), 100.0f, 0.005f);
}

TEST_F (GridGestures, DragAlongTheStripPaintsCellsWithTheFirstCellsNewState)
{
    // The press at x 72 hits column (72 - 2) / 20 = 3. It has to be on at first, so that the drag
    // paints "off".
    ASSERT_TRUE (step (3).on.load());
    window->mouseDown (at (72, 116));
    // Steps of 10 pixels are shorter than a column, so each of columns 4 to 7 gets at least one
    // event.
    for (float x = 82; x <= 150; x += 10)
        window->mouseDrag (at (x, 116));
    window->mouseUp (at (150, 116));

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (step (i).on.load(), i < 3 || i > 7) << i;

    // From an off cell the drag turns cells on; the widened strip answers at y 108 and 124 too.
    window->mouseDown (at (92, 108));
    // x 110 is column 5 and x 2 is column 0, which was on already and stays on.
    window->mouseDrag (at (110, 123));
    window->mouseDrag (at (2, 116));
    window->mouseUp (at (2, 116));
    // Only the cells under the drag's events change: step 3 was jumped over.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (step (i).on.load(), i != 3 && i != 6 && i != 7) << i;
}

TEST_F (GridGestures, PressesWriteTheLaneFromTheBarHeight)
{
    struct Case
    {
        int lane;
        // The bar's fraction is (106 - y) / 104, limited to 0 to 1, then spread over the lane's
        // range. At y 80 it is 0.25: pitch -24 + 48 * 0.25 = -12, mod -1 + 2 * 0.25 = -0.5. At y
        // 54 ratchet gets 1 + 3 * 0.5 = 2.5, rounded to 3. Velocity stops at 0.01 and gate at
        // 0.05.
        float y;
        float value;
    };

    // In this order no two presses in a row are close enough to count as a double-click.
    const Case cases[] = {
        { StepGrid::velocity, 2, 1.0f }, { StepGrid::velocity, 54, 0.5f },     { StepGrid::velocity, 106, 0.01f },
        { StepGrid::velocity, 0, 1.0f }, { StepGrid::pitch, 54, 0 },           { StepGrid::pitch, 2, 24 },
        { StepGrid::pitch, 106, -24 },   { StepGrid::pitch, 80, -12 },         { StepGrid::ratchet, 54, 3 },
        { StepGrid::ratchet, 106, 1 },   { StepGrid::ratchet, 2, 4 },          { StepGrid::gate, 106, 0.05f },
        { StepGrid::gate, 28, 0.75f },   { StepGrid::probability, 80, 0.25f }, { StepGrid::probability, 106, 0 },
        { StepGrid::mod, 2, 1.0f },      { StepGrid::mod, 106, -1.0f },        { StepGrid::mod, 80, -0.5f },
    };
    // How far a bar may sit from the press: the lanes' steps and floors.
    const float tolerance[] = { 1.0f / 96.0f + 1e-4f, 0.011f, 0.051f, 1e-4f, 1.0f / 6.0f + 1e-4f, 1e-4f };

    for (const auto& c : cases)
    {
        grid->setLane (c.lane);
        press (52, c.y);
        const auto& s = step (2);
        // Indexed by lane, so the order here must match the StepGrid lane constants, as must the
        // order of the tolerances above.
        const float values[] = { (float)s.pitch.load(), s.velocity.load(),       s.gate.load(),
                                 s.probability.load(),  (float)s.ratchet.load(), s.mod.load() };
        EXPECT_NEAR (values[c.lane], c.value, 1e-4f) << "lane " << c.lane << " at y " << c.y;
        // The bar shows what was written.
        EXPECT_NEAR (grid->laneValue (2), juce::jlimit (0.0f, 1.0f, (106.0f - c.y) / 104.0f), tolerance[c.lane])
            << "lane " << c.lane << " at y " << c.y;
    }

    // A drag over the bars draws every column it crosses.
    grid->setLane (StepGrid::velocity);
    window->mouseDown (at (12, 106));
    // A column is written only where an event lands: x 12, 52 and 92 are columns 0, 2 and 4.
    // Nothing is interpolated between them, so column 1 keeps its 0.8.
    window->mouseDrag (at (52, 80));
    window->mouseDrag (at (92, 54));
    window->mouseUp (at (92, 54));
    EXPECT_NEAR (step (0).velocity.load(), 0.01f, 1e-5f);
    EXPECT_NEAR (step (2).velocity.load(), 0.25f, 1e-5f);
    EXPECT_NEAR (step (4).velocity.load(), 0.5f, 1e-5f);
    EXPECT_NEAR (step (1).velocity.load(), 0.8f, 1e-5f); // skipped by the drag
}

TEST_F (GridGestures, DoubleClickResetsTheBarButNotTheCell)
{
    struct Case
    {
        int lane;
        float reset;
    };
    const Case cases[] = { { StepGrid::pitch, 0.0f },       { StepGrid::velocity, 0.8f }, { StepGrid::gate, 0.5f },
                           { StepGrid::probability, 1.0f }, { StepGrid::ratchet, 1.0f },  { StepGrid::mod, 0.0f } };

    for (const auto& c : cases)
    {
        // Every value stored here differs from its lane's reset value, so a reset that does
        // nothing cannot pass.
        auto& s = step (3);
        s.pitch.store (7);
        s.velocity.store (0.3f);
        s.gate.store (0.9f);
        s.probability.store (0.2f);
        s.ratchet.store (3);
        s.mod.store (0.6f);
        grid->setLane (c.lane);
        // The first press already writes the lane from the bar height, (106 - 20) / 104 = 0.827
        // for velocity; the double-click has to replace that with 0.8.
        doubleClick (72, 20);
        const float values[] = { (float)s.pitch.load(), s.velocity.load(),       s.gate.load(),
                                 s.probability.load(),  (float)s.ratchet.load(), s.mod.load() };
        EXPECT_FLOAT_EQ (values[c.lane], c.reset) << c.lane;
    }

    // One press flips the cell, so a double-click has to leave it as it was.
    const bool before = step (3).on.load();
    doubleClick (72, 116);
    EXPECT_EQ (step (3).on.load(), before);
    EXPECT_TRUE (rig.undoSteps().isEmpty());
}

TEST_F (GridGestures, PagesShiftTheStepsAndNoEditIsUndoable)
{
    // Page 1 starts at step 16, so column 3 is step 19; step 3 on page 0 must not change.
    grid->setPage (1);
    const bool before = step (19).on.load();
    press (72, 116);
    EXPECT_NE (step (19).on.load(), before);
    EXPECT_EQ (step (3).on.load(), true);
    EXPECT_EQ (grid->stepAt (72.0f), 19);
    // Positions beside the grid go to the first or last column of the shown page, never to a
    // neighbouring page.
    EXPECT_EQ (grid->stepAt (-40.0f), 16);
    EXPECT_EQ (grid->stepAt (900.0f), 31);

    // Pages are limited to 0 to 3, 64 steps in all. On page 3 x 312 is column 15: 48 + 15 = 63.
    grid->setPage (9);
    EXPECT_EQ (grid->getPage(), 3);
    grid->setLane (StepGrid::velocity);
    press (312, 2);
    EXPECT_FLOAT_EQ (step (63).velocity.load(), 1.0f);
    grid->setPage (-2);
    EXPECT_EQ (grid->getPage(), 0);

    EXPECT_TRUE (rig.undoSteps().isEmpty());
}

TEST_F (GridGestures, TooSmallAGridWritesNothingOutOfRange)
{
    // At full size the bars leave 20 rows and the columns 4 pixels for the rest, so these sizes
    // leave the bars no height, the columns no width, or neither.
    for (auto size : { juce::Point<int> (324, 20), { 4, 124 }, { 3, 3 }, { 0, 0 } })
    {
        grid->setSize (size.x, size.y);
        for (int lane = 0; lane < StepGrid::numLanes; ++lane)
        {
            grid->setLane (lane);
            for (float y : { -5.0f, 0.0f, 2.0f, 10.0f, 30.0f })
                grid->editStep (grid->stepAt (1.0f), y);
            // Built by hand with a click count of 2, so the reset path also runs at sizes the
            // pointer could not hit.
            grid->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 1, 1 }, {},
                                                      0.0f, 0.0f, 0.0f, 0.0f, 0.0f, grid, grid, juce::Time(), { 1, 1 },
                                                      juce::Time(), 2, false));
        }

        // All 64 steps are checked, not just the edited one, so a write to a wrong index shows up
        // too.
        for (int i = 0; i < 64; ++i)
        {
            const auto& s = step (i);
            EXPECT_TRUE (s.pitch.load() >= -24 && s.pitch.load() <= 24);
            EXPECT_TRUE (s.ratchet.load() >= 1 && s.ratchet.load() <= 4);
            for (float v : { s.velocity.load(), s.gate.load(), s.probability.load() })
                EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
            EXPECT_TRUE (std::isfinite (s.mod.load()) && std::abs (s.mod.load()) <= 1.0f);
        }
    }
}

TEST (WavetableClick, OnlyAReleaseInsideOpensTheEditor)
{
    ViewTestRig rig;
    auto& view = rig.add (new WavetableView (*rig.processor), { 0, 0, 300, 160 });
    auto& window = rig.show();
    int calls = 0;

    // Without a handler a click does nothing at all.
    window.mouseDown (rig.at (view, { 5, 5 }));
    window.mouseUp (rig.at (view, { 5, 5 }));

    view.onClick = [&] { ++calls; };
    window.mouseDown (rig.at (view, { 50, 50 }));
    // x -1 is one pixel left of the view, so the release falls outside although the press was
    // inside.
    window.mouseDrag (rig.at (view, { -1, 5 }));
    window.mouseUp (rig.at (view, { -1, 5 }));
    EXPECT_EQ (calls, 0);

    window.mouseDown (rig.at (view, { 100, 100 }));
    // Moving within the view does not cancel the click; what decides is where the button is
    // released.
    window.mouseDrag (rig.at (view, { 5, 5 }));
    window.mouseUp (rig.at (view, { 5, 5 }));
    EXPECT_EQ (calls, 1);

    window.mouseDown (rig.at (view, { 100, 100 }));
    // The view covers x 0 to 299, so 300 is the first column outside and the count stays at 1.
    window.mouseDrag (rig.at (view, { 300, 20 }));
    window.mouseUp (rig.at (view, { 300, 20 }));
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (view.getTooltip().isNotEmpty());
}
