// The wavetable editor's table: opening on the selected table, the hand-over to the processor, every frame
// operation with its arithmetic and refusals, and the undo history.

#include "WavetableEditorRig.h"

#include "core/text/Translations.h"

using namespace solvantrix;
using namespace wavetable_rig;

namespace
{
using WavetableTable = WavetableEditorRig;

const char* const levelHint = "The Wavetable level in the Mixer is at 0 %: turn it up to hear the table.";
} // namespace

TEST_F (WavetableTable, OpensACopyOfTheSelectedFactoryTableAndHintsWhileTheLevelIsZero)
{
    // Choice 0 is the first factory table, the one whose frames are compared sample for sample
    // below.
    setTableChoice (0);
    editor->openForCurrentTable();

    EXPECT_TRUE (editor->isVisible());
    EXPECT_EQ (editor->getTableName(), "Analog Shapes");
    EXPECT_EQ (editor->getFrames().size(), 32u);
    EXPECT_EQ (editor->getFrames(), processor().getWavetableBank().factoryTables().tables[0]->frames);
    // The slider counts frames from 1 while selectFrame() and getCurrentFrame() count from 0, so
    // 32 frames give a maximum of 32 and frame 0 reads as 1.
    EXPECT_EQ (editor->frameSlider.getMaximum(), 32.0);
    EXPECT_EQ (editor->frameSlider.getValue(), 1.0);
    EXPECT_EQ (editor->getStatusText(), "Editing a copy of Analog Shapes. Your changes play as the User table.");
    EXPECT_FLOAT_EQ (tableChoice(), 0.0f) << "opening hands nothing over";
    EXPECT_EQ (editor->undoCount(), 0u);

    // "syn.mix.wt" starts at 0: the next tick hints, and the hint never covers a warning.
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusText(), levelHint);
    EXPECT_FALSE (editor->isStatusWarning());

    editor->removeFrame(); // fine: 32 frames
    // The level is still 0, so the next tick has its reason to hint; the warning flag is what
    // keeps this text in place.
    editor->setStatus ("careful", true);
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusText(), "careful");

    // With the level raised to 50 the reason for the hint is gone, so even a plain status, which
    // the hint may replace, has to survive the tick.
    solvantrix::testing::setParameter (processor(), "syn.mix.wt", 50.0f);
    editor->setStatus ("plain", false);
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusText(), "plain");
}

TEST_F (WavetableTable, TheUserSlotWithoutATableOpensTheLastFactoryTableAndReopensWhatTheProcessorPlays)
{
    // Choice 8 is the User slot. It holds nothing yet, so the editor needs a factory table to
    // start from, but the status already speaks of the User table.
    setTableChoice (8);
    editor->openForCurrentTable();
    EXPECT_EQ (editor->getTableName(), "Digital Steps");
    EXPECT_EQ (editor->getStatusText(), "Editing the User table.");

    // A harmonic rebuild goes far beyond full scale; the processor's table is rescaled to a peak of 1.
    editor->applyShape (WavetableEditor::Shape::sine);
    // Together with the sine's fundamental this makes three partials of amplitude 1, whose sum
    // rises above 1.5.
    editor->setHarmonic (1, 1.0f);
    editor->setHarmonic (2, 1.0f);
    // The commit has to come before the close: the reopened editor reads its frames from the
    // processor, not from what it held before.
    editor->commitToProcessor();
    float editedPeak = 0.0f;
    for (const auto s : editor->getFrames()[0])
        editedPeak = std::max (editedPeak, std::abs (s));
    // Without a peak well above 1 the rescaling check at the end would prove nothing, so the test
    // stops here if the edit stayed quiet.
    ASSERT_GT (editedPeak, 1.5f);

    editor->close();
    const auto& played = playedTable();
    editor->openForCurrentTable();
    EXPECT_EQ (editor->getStatusText(), "Editing the User table.");
    // The reopened frames are the processor's rescaled ones, so the louder samples the editor held
    // before closing are gone.
    EXPECT_EQ (editor->getFrames(), played.frames);
    float reopenedPeak = 0.0f;
    for (const auto& frame : editor->getFrames())
        for (const auto s : frame)
            reopenedPeak = std::max (reopenedPeak, std::abs (s));
    EXPECT_NEAR (reopenedPeak, 1.0f, 1.0e-6f);
}

TEST_F (WavetableTable, ShapesAndProcessesGiveTheirSamples)
{
    openWith ({ sineFrame() });
    using S = WavetableEditor::Shape;
    // Fetches the frame anew on each call, so no reference is held across an operation that may
    // replace the table's storage.
    const auto& frame = [this]() -> const std::vector<float>& { return editor->getFrames()[0]; };

    editor->applyShape (S::sine);
    // A frame is one cycle of 2048 samples: index 512 is a quarter of the way, where the sine
    // peaks, and 1536 is three quarters, its trough. The sine gets a tolerance for rounding; the
    // triangle, saw and square values below are exact in a float.
    EXPECT_NEAR (frame()[512], 1.0f, 1.0e-6f);
    EXPECT_NEAR (frame()[1536], -1.0f, 1.0e-6f);
    editor->applyShape (S::triangle);
    EXPECT_EQ (frame()[0], 0.0f);
    EXPECT_EQ (frame()[512], 1.0f);
    EXPECT_EQ (frame()[1536], -1.0f);
    EXPECT_EQ (frame()[1024], 0.0f);
    editor->applyShape (S::saw);
    EXPECT_EQ (frame()[0], -1.0f);
    EXPECT_EQ (frame()[1024], 0.0f);
    // The saw follows 2 * i / 2048 - 1, so the last sample is 1023 / 1024, just short of 1; the
    // next step would be the wrap back to -1.
    EXPECT_EQ (frame()[2047], 2.0f * 2047.0f / 2048.0f - 1.0f);
    editor->applyShape (S::square);
    EXPECT_EQ (frame()[1023], 1.0f);
    EXPECT_EQ (frame()[1024], -1.0f);

    editor->applyShape (S::noise);
    const auto noise = frame();
    // The saw in between makes the second noise call do real work; without it, a call that did
    // nothing would pass.
    editor->applyShape (S::saw);
    editor->applyShape (S::noise);
    EXPECT_EQ (frame(), noise) << "noise starts from the same seed every time";
    // A second generator with the same seed shows the mapping: one draw per sample in index order,
    // stretched from 0..1 to -1..1.
    juce::Random reference (502558);
    EXPECT_EQ (noise[0], 2.0f * reference.nextFloat() - 1.0f);
    EXPECT_EQ (noise[1], 2.0f * reference.nextFloat() - 1.0f);

    // Two circular 33-sample averages of a square: the wrap is averaged too.
    editor->applyShape (S::square);
    editor->smoothFrame();
    // The window reaches 16 samples to each side. Around index 0 the first pass sees 17 samples at
    // 1 and 16 wrapped ones at -1, giving 1/33; near the edge it is the ramp (2j + 1) / 33, whose
    // average over j = -16..16 is 1/33 again.
    EXPECT_NEAR (frame()[0], 1.0f / 33.0f, 1.0e-6f);
    EXPECT_NEAR (frame()[2047], -1.0f / 33.0f, 1.0e-6f);
    // The second pass averages j = -15..17. The ramp alone would sum to 99/33, but at j = 17 it is
    // capped at 33/33 instead of 35/33, which leaves 97/33, and divided by 33 that is 97/1089.
    EXPECT_NEAR (frame()[1], 97.0f / 1089.0f, 1.0e-6f);
    EXPECT_NEAR (frame()[32], 1.0f, 1.0e-6f);
    // Of the 33 first-pass values around index 31 just the one at j = 15 is below 1, at 31/33, so
    // the average misses 1 by 2/1089. At index 32 the window starts at j = 16 and is all ones.
    EXPECT_NEAR (frame()[31], 1087.0f / 1089.0f, 1.0e-6f);

    editor->applyShape (S::saw);
    // Kept by value, since the operations below change the frame itself.
    const auto saw = frame();
    editor->reverseFrame();
    for (size_t i = 0; i < saw.size(); ++i)
        ASSERT_EQ (frame()[i], saw[2047 - i]);
    // Works on the already reversed frame, so the expected sample is both mirrored and negated.
    editor->invertFrame();
    for (size_t i = 0; i < saw.size(); ++i)
        ASSERT_EQ (frame()[i], -saw[2047 - i]);

    expectPlayedAsUser (1);
}

TEST_F (WavetableTable, NormalizeCentresAndScalesToOneAndLeavesSilenceSilent)
{
    openWith ({ sineFrame (0.3f, 0.2f), constantFrame (0.4f) });
    editor->normalizeFrame();

    // Summed in double so that adding 2048 floats brings no error of its own close to the
    // tolerance.
    double sum = 0.0;
    float peak = 0.0f;
    for (const auto s : editor->getFrames()[0])
    {
        sum += s;
        peak = std::max (peak, std::abs (s));
    }
    EXPECT_LT (std::abs (sum / 2048.0), 1.0e-6);
    // Centring has to come before scaling: moving the frame afterwards would shift its peak away
    // from exactly 1.
    EXPECT_EQ (peak, 1.0f);

    // A constant frame has nothing left once its mean is removed. Dividing by that peak would mean
    // dividing by zero or blowing rounding residue up to full scale, so the frame has to stay at
    // 0.
    editor->selectFrame (1);
    editor->normalizeFrame();
    for (const auto s : editor->getFrames()[1])
        ASSERT_NEAR (s, 0.0f, 1.0e-6f);
}

TEST_F (WavetableTable, NewAddRemoveAndInterpolateKeepTheTableInItsLimits)
{
    openWith (numberedFrames (3), 1);
    editor->addFrame();
    ASSERT_EQ (editor->getFrames().size(), 4u);
    // The copy goes in right behind the selected frame 1 and becomes the selection, so the next
    // duplicate continues from there.
    EXPECT_EQ (editor->getCurrentFrame(), 2);
    EXPECT_EQ (editor->getFrames()[2], editor->getFrames()[1]);
    editor->duplicateButton.triggerClick();
    // triggerClick() posts its click as a message, so the fifth frame appears once the message
    // loop has run.
    ui_test::runMessageLoopUntil ([this] { return editor->getFrames().size() == 5; });
    EXPECT_EQ (editor->getCurrentFrame(), 3);

    editor->selectFrame (4);
    editor->removeFrame();
    EXPECT_EQ (editor->getCurrentFrame(), 3) << "removing the last frame selects the new last";
    editor->selectFrame (0);
    editor->removeFrame();
    EXPECT_EQ (editor->getCurrentFrame(), 0);
    EXPECT_EQ (editor->getFrames()[0], constantFrame (1.0f / 3.0f)) << "the frame that followed takes the index";

    editor->newTable();
    ASSERT_EQ (editor->getFrames().size(), 1u);
    EXPECT_EQ (editor->getTableName(), "User");
    EXPECT_EQ (editor->getFrames()[0][0], -1.0f);
    EXPECT_EQ (editor->getFrames()[0][1024], 0.0f);
    EXPECT_EQ (editor->getStatusText(), "A new table with one saw frame.");
    expectPlayedAsUser (1);
}

TEST_F (WavetableTable, InterpolateInsertsEvenBlendsAfterTheSelectedFrame)
{
    struct Case
    {
        int count, selected, inserted;
    };

    // The number of blends is 7 or whatever room is left below 256, the smaller of the two: 252
    // frames leave room for 4 and 255 for 1. In the last case frame 253 is the last one that still
    // has a next frame.
    for (const auto c : { Case{ 2, 0, 7 }, Case{ 252, 100, 4 }, Case{ 255, 254 - 1, 1 } })
    {
        SCOPED_TRACE (c.count);
        auto frames = numberedFrames (c.count);
        // The two neighbours vary along the cycle, unlike constant frames, so a blend that mixed
        // up sample positions would show.
        frames[(size_t)c.selected] = sineFrame (0.5f);
        frames[(size_t)c.selected + 1] = sineFrame (-0.5f, 0.25f);
        const auto a = frames[(size_t)c.selected], b = frames[(size_t)c.selected + 1];
        openWith (frames, c.selected);

        editor->interpolateFrames();
        const auto& result = editor->getFrames();
        ASSERT_EQ ((int)result.size(), c.count + c.inserted);
        EXPECT_EQ (editor->getCurrentFrame(), c.selected);
        EXPECT_EQ (result[(size_t)c.selected], a);
        // The next frame moves back by the number of blends: with 7 inserted after frame 0 it
        // lands on index 8.
        EXPECT_EQ (result[(size_t)(c.selected + c.inserted + 1)], b);

        for (int k = 1; k <= c.inserted; ++k)
        {
            // The blends split the way between the neighbours evenly without repeating either: 7
            // of them lie at 1/8 to 7/8, 4 of them at 0.2 to 0.8.
            const auto t = (float)k / (float)(c.inserted + 1);
            const auto& blend = result[(size_t)(c.selected + k)];
            for (size_t i = 0; i < blend.size(); i += 97)
                ASSERT_NEAR (blend[i], a[i] + (b[i] - a[i]) * t, 1.0e-6f) << "blend " << k;
        }
        // However many frames go in, one undo takes them all out again.
        EXPECT_EQ (editor->undoCount(), 1u);
    }
    expectPlayedAsUser (256);
}

TEST_F (WavetableTable, RefusalsWarnAndChangeNothing)
{
    struct Case
    {
        int count, selected;
        std::function<void (WavetableEditor&)> operation;
        const char* warning;
    };

    const char* const full = "A table holds at most 256 frames.";
    const std::vector<Case> cases{
        { 256, 3, [] (WavetableEditor& e) { e.addFrame(); }, full },
        { 256, 3, [] (WavetableEditor& e) { e.duplicateButton.triggerClick(); }, full },
        { 256, 3, [] (WavetableEditor& e) { e.interpolateFrames(); }, full },
        { 1, 0, [] (WavetableEditor& e) { e.removeFrame(); }, "A table needs at least one frame." },
        { 5, 4, [] (WavetableEditor& e) { e.interpolateFrames(); },
          "Select a frame that has a next frame to blend into." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.warning);
        openWith (numberedFrames (c.count), c.selected);
        const auto before = editor->getFrames();
        // The pointer is compared, not the content, to see whether the processor was given another
        // table.
        const auto* played = processor().currentUserWavetable();

        c.operation (*editor);
        // The duplicate button's click arrives as a message; without running the loop its case
        // would be checked before anything had happened.
        ui_test::runMessageLoop (20);

        EXPECT_EQ (editor->getStatusText(), c.warning);
        EXPECT_TRUE (editor->isStatusWarning());
        EXPECT_EQ (editor->getFrames(), before);
        EXPECT_EQ (editor->undoCount(), 0u);
        EXPECT_EQ (processor().currentUserWavetable(), played) << "nothing handed over";
    }
}

TEST_F (WavetableTable, DrawSegmentSwapsClampsAndSetsOneSampleForOnePoint)
{
    openWith ({ constantFrame (0.0f) });
    // Start and end are the same sample, so there is no distance to interpolate over; a slope
    // computed here would divide by zero.
    editor->drawSegment (10, 5.0f, 10, 5.0f);
    editor->drawSegment (30, 0.9f, 20, -0.1f);
    // Positions are limited to 0..2047 and values to -1..1, so this stroke covers the whole frame.
    editor->drawSegment (-5, -3.0f, 3000, -3.0f);

    // The last stroke overwrote everything with -1 (clamped): draw the two again on it.
    editor->drawSegment (10, 5.0f, 10, 5.0f);
    editor->drawSegment (30, 0.9f, 20, -0.1f);
    const auto& frame = editor->getFrames()[0];
    // The value 5 is limited to 1, and the untouched -1 on both sides shows that a single point
    // sets a single sample.
    EXPECT_EQ (frame[10], 1.0f);
    EXPECT_EQ (frame[9], -1.0f);
    EXPECT_EQ (frame[11], -1.0f);
    // The stroke was drawn from 30 down to 20, so each value has to travel with its position when
    // the ends are swapped: -0.1 at 20, 0.4 at 25, 0.9 at 30, both ends included.
    for (int i = 20; i <= 30; ++i)
        EXPECT_NEAR (frame[(size_t)i], -0.1f + (float)(i - 20) / 10.0f, 1.0e-6f);
    EXPECT_EQ (frame[0], -1.0f);
    EXPECT_EQ (frame[2047], -1.0f);
    EXPECT_EQ (editor->undoCount(), 0u) << "drawing alone pushes nothing; the gesture does";
}

TEST_F (WavetableTable, SetHarmonicRebuildsTheFrameFromAllSixtyFourAmplitudes)
{
    openWith ({ sineFrame() });
    editor->setHarmonic (1, 0.5f);
    // Index 1 is the second harmonic. The fundamental's amplitude of 1 was not set here; it comes
    // from the sine the editor was opened with.
    const auto expected = additiveFrame ({ 1.0f, 0.5f });
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR (editor->getFrames()[0][i], expected[i], 1.0e-5f);

    // Amplitudes are limited to 0..1 at both ends.
    editor->setHarmonic (2, 7.0f);
    EXPECT_EQ (editor->getHarmonics()[2], 1.0f);
    editor->setHarmonic (2, -1.0f);
    EXPECT_EQ (editor->getHarmonics()[2], 0.0f);
    editor->setHarmonic (0, 0.25f);
    EXPECT_EQ (editor->getHarmonics()[0], 0.25f) << "the fundamental is harmonic 0";
    const auto before = editor->getFrames();
    // Valid indices are 0 to 63; the first one past either end is ignored and leaves the samples
    // as they were.
    editor->setHarmonic (64, 1.0f);
    editor->setHarmonic (-1, 1.0f);
    EXPECT_EQ (editor->getFrames(), before);
}

TEST_F (WavetableTable, UndoKeepsFortyChangesAndANewChangeClearsRedo)
{
    openWith ({ constantFrame (0.0f) });
    // Sample 0 carries the number of the change, so any restored state can be told by its value.
    // The 41st change pushes out the oldest state, the one with 0.
    for (int change = 1; change <= 41; ++change)
        editor->editCurrentFrame ([change] (std::vector<float>& f) { f[0] = (float)change; });

    EXPECT_EQ (editor->undoCount(), 40u);
    EXPECT_TRUE (editor->undoButton.isEnabled());
    EXPECT_FALSE (editor->redoButton.isEnabled());

    for (int i = 0; i < 40; ++i)
        editor->undo();
    EXPECT_EQ (editor->getFrames()[0][0], 1.0f) << "the state after the first change";
    // With the history used up, one more undo changes nothing and adds nothing to redo.
    editor->undo();
    EXPECT_EQ (editor->getFrames()[0][0], 1.0f);
    EXPECT_EQ (editor->redoCount(), 40u);
    EXPECT_FALSE (editor->undoButton.isEnabled());

    // Two steps forward from state 1 lead to state 3 and leave 38 redo entries, which the new
    // change below has to drop.
    editor->redo();
    editor->redo();
    EXPECT_EQ (editor->getFrames()[0][0], 3.0f);
    EXPECT_EQ (editor->undoCount(), 2u);

    editor->invertFrame();
    EXPECT_EQ (editor->redoCount(), 0u);

    EXPECT_FALSE (editor->redoButton.isEnabled());
    // The edits have also moved the table choice to the User slot.
    EXPECT_FLOAT_EQ (tableChoice(), 8.0f);

    // Undo keeps the selection where the restored table still has it: here on its last frame.
    openWith (numberedFrames (3), 2);
    editor->invertFrame();
    editor->undo();
    EXPECT_EQ (editor->getCurrentFrame(), 2);
}

TEST_F (WavetableTable, UndoingAnImportBringsTheFramesBackUnderTheImportedName)
{
    // The selected frame 3 will not exist in the imported table of 3 frames, so the import has to
    // move the selection.
    openWith (numberedFrames (4), 3);
    const auto before = editor->getFrames();
    const auto file = scratchFolder().getChildFile ("x.wav");
    // Exactly three frames' worth of samples. The sine's period of about 628 samples does not
    // divide 2048, so the three frames differ.
    std::vector<float> samples (3 * 2048);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin ((float)i * 0.01f);
    writeWav (file, samples);

    editor->importFromFile (file);
    EXPECT_EQ (editor->getStatusText(), "Imported x: 3 frames.");
    EXPECT_EQ (editor->getFrames().size(), 3u);
    EXPECT_EQ (editor->getCurrentFrame(), 0);
    expectPlayedAsUser (3);

    editor->undo();
    EXPECT_EQ (editor->getFrames(), before);
    // Undo restores frames but leaves the table's name alone, and that name is the file's without
    // its extension.
    EXPECT_EQ (editor->getTableName(), "x");
    file.deleteFile();
}
