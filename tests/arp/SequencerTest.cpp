// The step sequencer driven with real MIDI: lengths, transposition of the last pressed key, ratchets,
// probability, the modulation value and the current step.

#include "ArpDriver.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    ArpDriver sequencer()
    {
        return ArpDriver (2);
    }
} // namespace

TEST (Sequencer, PlaysItsLengthOfStepsThenWraps)
{
    for (const int length : { 16, 32, 64 })
    {
        auto driver = sequencer();
        driver.settings.sequenceLength = length;
        // Pitches climb from -24 to 24 and start again at step 49, so neighbouring steps differ
        // and a skipped or repeated step shows up as a wrong note.
        for (int i = 0; i < SequencerSteps::numSteps; ++i)
            driver.steps[i].pitch.store (i % 49 - 24);

        driver.noteOn (0, 60);
        const int played = length + 5;
        // Stops one sample before the next onset. With length 16 that is 21 notes by sample
        // 125999: notes 16 to 20 repeat steps 0 to 4, and the current step ends at 4.
        driver.runUntil ((int64_t)played * 6000 - 1);

        const auto notes = driver.notes();
        ASSERT_EQ ((int)notes.size(), played) << length;
        for (int k = 0; k < played; ++k)
        {
            const auto step = k % length;
            EXPECT_EQ (notes[(size_t)k].on, (int64_t)k * 6000) << length << " step " << k;
            EXPECT_EQ (notes[(size_t)k].note, 60 + step % 49 - 24) << length << " step " << k;
        }
        EXPECT_EQ (driver.arp.getCurrentStep(), (played - 1) % length);
    }
}

TEST (Sequencer, AStepTransposesTheLastPressedKeyWithItsOwnVelocityAndGate)
{
    auto driver = sequencer();
    driver.steps[0].pitch.store (7);
    driver.steps[0].velocity.store (0.5f); // 63.5 rounds to 64
    driver.steps[1].pitch.store (24);
    driver.steps[1].velocity.store (0.0f); // never below 1
    driver.steps[1].gate.store (1.0f);
    driver.steps[2].pitch.store (-24);
    driver.steps[2].gate.store (0.05f);

    driver.settings.gate = 0.3f; // the arpeggiator's gate does not shorten sequencer notes
    driver.noteOn (0, 60, 20);
    // Both keys have velocity 20, which must not appear in the result: the steps bring their own.
    driver.noteOn (0, 110, 20); // pressed last
    driver.runUntil (3 * 6000);

    // Fields are on, off, note and velocity. From key 110 the steps give 117, then 134 held at
    // 127, then 86. Gates of 0.5, 1 and 0.05 of a 6000-sample step last 3000, 6000 and 300
    // samples. The default velocity 0.8 gives 101.6, rounded to 102.
    const std::vector<Note> expected{ { 0, 3000, 117, 64 }, { 6000, 12000, 127, 1 }, { 12000, 12300, 86, 102 } };
    EXPECT_EQ (driver.notes(), expected);
}

TEST (Sequencer, RatchetHitsSplitTheStep)
{
    struct Case
    {
        int ratchet;
        std::vector<int64_t> onsets;
        int64_t length;
    };

    // The gate applies to the hit, not the step: four hits are 1500 samples apart and sound for
    // half of that, 750. Values 9 and 0 are stored directly, so the limits must hold during
    // playback too.
    const Case cases[] = {
        { 4, { 0, 1500, 3000, 4500 }, 750 },
        { 3, { 0, 2000, 4000 }, 1000 },
        { 2, { 0, 3000 }, 1500 },
        { 9, { 0, 1500, 3000, 4500 }, 750 }, // at most four
        { 0, { 0 }, 3000 },                  // at least one
    };

    for (const auto& c : cases)
    {
        auto driver = sequencer();
        driver.steps[0].ratchet.store (c.ratchet);
        // With step 1 off, the run of two steps contains just the hits of step 0.
        driver.steps[1].on.store (false);
        driver.noteOn (0, 60);
        driver.runUntil (12000);

        EXPECT_EQ (driver.onsets(), c.onsets) << c.ratchet;
        for (const auto& n : driver.notes())
            EXPECT_EQ (n.off - n.on, c.length) << c.ratchet;
    }

    // A ratchet step at 1/16 T, 44.1 kHz and 140 BPM: 3150 samples in four hits of 787.5, rounded.
    ArpDriver driver (2, 44100.0);
    // A beat is 44100 * 60 / 140 = 18900 samples, and a sixth of it is 3150. Each onset is rounded
    // from its exact position: 2362.5 gives 2363, whereas adding up rounded gaps of 788 would give
    // 2364.
    driver.bpm = 140.0;
    driver.settings.stepBeats = 1.0 / 6.0;
    driver.steps[0].ratchet.store (4);
    driver.steps[1].on.store (false);
    driver.noteOn (0, 60);
    driver.runUntil (6300);
    EXPECT_EQ (driver.onsets(), (std::vector<int64_t>{ 0, 788, 1575, 2363 }));
}

TEST (Sequencer, AnImprobableStepIsSilentButStillMovesTheGridAndTheModulation)
{
    auto driver = sequencer();
    driver.steps[0].mod.store (-0.25f);
    driver.steps[1].probability.store (0.0f);
    driver.steps[1].mod.store (0.7f);
    driver.steps[2].on.store (false);
    driver.steps[2].mod.store (0.4f);
    driver.steps[3].mod.store (0.1f);

    EXPECT_EQ (driver.arp.getCurrentStep(), -1);
    driver.noteOn (0, 60);

    struct Check
    {
        int64_t until;
        int step;
        float mod;
        size_t notes;
    };
    // Times must ascend because the same driver runs on from check to check. Each one falls 100
    // samples into a step, and the note count stays at 1 through the improbable step and the one
    // that is off.
    for (const auto& c : { Check{ 100, 0, -0.25f, 1 }, Check{ 6100, 1, 0.7f, 1 }, Check{ 12100, 2, 0.4f, 1 },
                           Check{ 18100, 3, 0.1f, 2 } })
    {
        driver.runUntil (c.until);
        EXPECT_EQ (driver.arp.getCurrentStep(), c.step) << c.until;
        EXPECT_FLOAT_EQ (driver.arp.currentMod, c.mod) << c.until;
        EXPECT_EQ (driver.notes().size(), c.notes) << c.until;
    }
    EXPECT_EQ (driver.onsets(), (std::vector<int64_t>{ 0, 18000 }));
}

TEST (Sequencer, OnlyStepsThatAreOnDrawForTheirChance)
{
    // With every step on, step k plays by draw k. With every odd step off, the even steps use the draws
    // 0, 1, 2 ... in turn, so they play exactly as the first steps of the all-on run.
    auto allOn = sequencer();
    auto oddOff = sequencer();
    for (auto* driver : { &allOn, &oddOff })
    {
        driver->settings.sequenceLength = 64;
        for (int i = 0; i < 64; ++i)
            driver->steps[i].probability.store (0.5f);
        driver->noteOn (0, 60);
    }
    for (int i = 1; i < 64; i += 2)
        oddOff.steps[i].on.store (false);

    allOn.runUntil (32 * 6000);
    oddOff.runUntil (64 * 6000);

    std::vector<bool> playedAllOn (32, false), playedEven (32, false);
    for (const auto t : allOn.onsets())
        playedAllOn[(size_t)(t / 6000)] = true;
    for (const auto t : oddOff.onsets())
    {
        ASSERT_EQ (t % 12000, 0) << "an odd step that is off played";
        // Even step 2k lands in entry k: an onset at 36000 is step 6 and fills entry 3, to be
        // compared with step 3 of the other run at 18000.
        playedEven[(size_t)(t / 12000)] = true;
    }

    EXPECT_EQ (playedEven, playedAllOn);
    const auto plays = std::count (playedAllOn.begin(), playedAllOn.end(), true);
    // Two runs that play nothing or everything would also be equal, so the count must lie between
    // 7 and 25 of 32.
    EXPECT_GT (plays, 6);
    EXPECT_LT (plays, 26);
}

TEST (Sequencer, ReleasingTheKeyCutsHitsNotYetStartedWhileSoundingOnesFinish)
{
    auto driver = sequencer();
    driver.steps[0].ratchet.store (4);
    driver.noteOn (0, 60);
    driver.noteOff (2000, 60); // hit 0 has ended, hit 1 sounds until 2250
    // Four steps' time is enough to show that neither the hits at 3000 and 4500 nor a later step
    // starts.
    driver.runUntil (24000);

    const std::vector<Note> expected{ { 0, 750, 60, 102 }, { 1500, 2250, 60, 102 } };
    EXPECT_EQ (driver.notes(), expected);
    EXPECT_EQ (driver.arp.getCurrentStep(), -1);
}

TEST (Sequencer, SwingUsesTheSettingsOfTheBlock)
{
    auto driver = sequencer();
    driver.settings.swing = 0.75f;
    driver.noteOn (0, 60);
    driver.runUntil (4 * 6000);
    // Odd steps come 2250 samples late, which is 0.75 of half a step, while even steps stay on the
    // grid.
    EXPECT_EQ (driver.onsets(), (std::vector<int64_t>{ 0, 8250, 12000, 20250 }));
}

} // namespace solvantrix
