// The arpeggiator driven with real MIDI: note order, timing to the sample, gate, swing, latch, the host
// grid, and the same events whatever the host's block size.

#include "ArpDriver.h"

#include <set>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    constexpr int c4 = 60, e4 = 64, g4 = 67;

    // Sample times at an even spacing: grid (0, 6000, 3) gives 0, 6000 and 12000.
    std::vector<int64_t> grid (int64_t first, int64_t step, int count)
    {
        std::vector<int64_t> result;
        for (int i = 0; i < count; ++i)
            result.push_back (first + i * step);
        return result;
    }
} // namespace

// A quarter note at 120 BPM and 48000 Hz is 24000 samples, so a 1/16 step is 6000 and each note
// lasts 4800, a gate of 0.8. With the host stopped the grid starts at the note-on, here 1000.
TEST (Arpeggiator, UpOverTwoOctavesPlaysOnTheGridWithTheHeldVelocitiesAtAnyBlockSize)
{
    // 6000 puts block edges a whole number of steps apart, 4800 matches the note length, 1 gives
    // each sample its own block, and 37 divides neither length.
    for (const int blockSize : { 512, 6000, 1, 37, 4800 })
    {
        ArpDriver driver;
        driver.blockSize = blockSize;
        driver.noteOn (1000, c4, 100);
        driver.noteOn (1000, e4, 64);
        // The end is exclusive: the sixth step would start at 31000, so exactly five notes sound.
        driver.runUntil (1000 + 5 * 6000);

        const std::vector<Note> expected{
            { 1000, 5800, 60, 100 },  { 7000, 11800, 64, 64 },   { 13000, 17800, 72, 100 },
            { 19000, 23800, 76, 64 }, { 25000, 29800, 60, 100 },
        };
        EXPECT_EQ (driver.notes(), expected) << "block size " << blockSize;
    }
}

TEST (Arpeggiator, PatternsGiveTheirNoteOrder)
{
    struct Case
    {
        const char* name;
        int pattern;
        int octaves;
        std::vector<int> pressed;
        std::vector<int> expected;
    };

    // Up/Down does not repeat its end notes: four notes make a cycle of six steps, 60 64 72 76 72
    // 64. In Order Played, pressing E4 again moves it behind C4 instead of adding a second entry.
    // Clamped octaves keep their steps, so 120, 132 and 144 play as 120, 127, 127.
    const Case cases[] = {
        { "Up", 0, 2, { c4, e4 }, { 60, 64, 72, 76, 60, 64 } },
        { "Down", 1, 2, { c4, e4 }, { 76, 72, 64, 60, 76 } },
        { "Up/Down", 2, 2, { c4, e4 }, { 60, 64, 72, 76, 72, 64, 60, 64 } },
        { "Up/Down of one note", 2, 1, { c4 }, { 60, 60, 60 } },
        { "Up/Down of two", 2, 1, { e4, c4 }, { 60, 64, 60, 64 } },
        { "Order Played", 4, 2, { e4, c4 }, { 64, 60, 76, 72, 64 } },
        { "Order Played, E4 again", 4, 2, { e4, c4, e4 }, { 60, 64, 72, 76 } },
        { "Up sorts the pressed order", 0, 1, { g4, c4, e4 }, { 60, 64, 67, 60 } },
        { "octaves above 127 are clamped", 0, 3, { 120 }, { 120, 127, 127, 120 } },
    };

    for (const auto& c : cases)
    {
        // A new driver for each case, so that no held key or step count carries over.
        ArpDriver driver;
        driver.settings.pattern = c.pattern;
        driver.settings.octaves = c.octaves;
        for (const auto note : c.pressed)
            driver.noteOn (0, note);
        driver.runUntil ((int64_t)c.expected.size() * 6000);

        EXPECT_EQ (driver.pitches(), c.expected) << c.name;
    }
}

// Two runs of 24 steps with a reset between them are compared with one run of 48 steps. They agree
// only if the reset leaves the random generator where it was.
TEST (Arpeggiator, RandomRepeatsFromAFreshInstanceAndResetDoesNotReseed)
{
    const auto play = [] (ArpDriver& driver, int steps)
    {
        driver.settings.pattern = 3;
        driver.settings.octaves = 4;
        // The driver's clock runs on between calls, so the second chord has to be placed at the
        // current time. The first chord's events lie before it and are not sent again.
        const auto from = driver.clock;
        driver.noteOn (from, c4);
        driver.noteOn (from, e4);
        driver.noteOn (from, g4);
        driver.runUntil (from + steps * 6000);
    };

    ArpDriver first;
    play (first, 24);
    const auto firstRun = first.pitches();
    first.arp.reset();
    // The last note of the run starts at 138000 and ends at 142800, before the run's end at
    // 144000, so clearing here separates no note-on from its note-off.
    first.output.clear();
    play (first, 24);
    const auto afterReset = first.pitches();

    ArpDriver fresh;
    play (fresh, 48);
    auto both = firstRun;
    both.insert (both.end(), afterReset.begin(), afterReset.end());

    EXPECT_EQ (fresh.pitches(), both) << "the generator runs on through reset";
    // A reset that reseeded would make the second half repeat the first.
    EXPECT_NE (firstRun, afterReset);

    std::set<int> distinct (both.begin(), both.end());
    // Three keys over four octaves give twelve possible pitches; at least six of them must turn up
    // in 48 draws.
    EXPECT_GE (distinct.size(), 6u);
    for (const auto note : both)
    {
        // 60, 64 and 67 leave 0, 4 and 7 when divided by 12, whatever octave is added. The highest
        // pitch is G4 three octaves up, 103.
        const auto base = note % 12;
        EXPECT_TRUE (base == 0 || base == 4 || base == 7) << note;
        EXPECT_GE (note, 60);
        EXPECT_LE (note, 67 + 36);
    }
}

TEST (Arpeggiator, GateSetsTheNoteLengthAndAFullGateEndsBeforeTheNextStarts)
{
    struct Case
    {
        float gate;
        int64_t length;
    };
    // The length is the gate times the step of 6000 samples: 0.05 gives 300. A gate of 0 still
    // gives one sample, so the note-off comes after its note-on.
    for (const auto& c : { Case{ 0.8f, 4800 }, Case{ 0.05f, 300 }, Case{ 1.0f, 6000 }, Case{ 0.0f, 1 } })
    {
        ArpDriver driver;
        driver.settings.gate = c.gate;
        driver.settings.octaves = 1;
        driver.noteOn (0, c4);
        driver.runUntil (3 * 6000);

        const auto notes = driver.notes();
        ASSERT_EQ (notes.size(), 3u) << c.gate;
        for (const auto& n : notes)
        {
            // At full gate the third note would end at 18000, just where the run stops, so it has
            // no note-off yet.
            if (n.off >= 0)
            {
                EXPECT_EQ (n.off - n.on, c.length) << c.gate;
            }
        }
    }

    // The same note on consecutive steps at full gate: the note-off comes before the note-on.
    ArpDriver driver;
    driver.settings.gate = 1.0f;
    driver.settings.octaves = 1;
    driver.noteOn (0, c4);
    // One sample past the second step, so the output holds the first note-on and both events at
    // 6000. In the other order the note-off would end the note just started.
    driver.runUntil (6001);
    ASSERT_EQ (driver.output.size(), 3u);
    EXPECT_EQ (driver.output[1].time, 6000);
    EXPECT_TRUE (driver.output[1].message.isNoteOff());
    EXPECT_TRUE (driver.output[2].message.isNoteOn());
}

TEST (Arpeggiator, RatesFollowTheTempo)
{
    struct Case
    {
        double sampleRate;
        double bpm;
        double stepBeats;
        double stepSamples;
    };

    // A step is stepBeats * 60 / bpm * sampleRate samples: a sixth of a beat at 140 BPM and 44100
    // Hz is 18900 / 6 = 3150. A tempo of zero or less counts as 120, and 2000 is limited to 999.
    const Case cases[] = {
        { 48000.0, 120.0, 1.0, 24000.0 },      // 1/4
        { 48000.0, 120.0, 0.5, 12000.0 },      // 1/8
        { 48000.0, 120.0, 1.0 / 3.0, 8000.0 }, // 1/8 T
        { 48000.0, 90.0, 0.25, 8000.0 },
        { 44100.0, 140.0, 1.0 / 6.0, 3150.0 }, // 1/16 T
        { 48000.0, 120.0, 0.125, 3000.0 },     // 1/32
        { 48000.0, 0.0, 0.25, 6000.0 },        // no tempo: 120
        { 48000.0, -30.0, 0.25, 6000.0 },
        { 48000.0, 2000.0, 0.25, 0.25 * 48000.0 * 60.0 / 999.0 }, // 720.72: steps between samples
        { 44100.0, 133.0, 0.25, 0.25 * 44100.0 * 60.0 / 133.0 },
    };

    for (const auto& c : cases)
    {
        for (const int blockSize : { 512, 61 })
        {
            ArpDriver driver (1, c.sampleRate);
            driver.bpm = c.bpm;
            driver.settings.stepBeats = c.stepBeats;
            driver.settings.octaves = 1;
            driver.blockSize = blockSize;
            driver.noteOn (0, c4);
            // Half a step past step 40, so steps 0 to 40 make 41 notes and step 41 stays out.
            driver.runUntil ((int64_t)std::ceil (c.stepSamples * 40.5));

            const auto notes = driver.notes();
            ASSERT_EQ (notes.size(), 41u) << c.bpm << " bpm, block " << blockSize;
            // Start times are computed from the step number, so fractions must not add up to
            // drift. At 133 BPM step 19 falls on exactly 94500; the small subtraction keeps a
            // rounding error in the product from pushing the expected time to 94501.
            for (int i = 0; i < 41; ++i)
            {
                // Each step sounds at the first sample at or after its start.
                EXPECT_EQ (notes[(size_t)i].on, (int64_t)std::ceil (i * c.stepSamples - 1.0e-9))
                    << c.bpm << " bpm, step " << i << ", block " << blockSize;
                // The last note would end at 40.8 steps, after the run stops at 40.5, and is still
                // open.
                if (notes[(size_t)i].off >= 0)
                {
                    // Lengths are cut to whole samples and counted from the note's own first
                    // sample: 0.8 * 720.72 = 576.58 gives 576.
                    EXPECT_EQ (notes[(size_t)i].off - notes[(size_t)i].on, (int64_t)(0.8 * c.stepSamples));
                }
            }
        }
    }
}

TEST (Arpeggiator, SwingDelaysOddStepsOnly)
{
    struct Case
    {
        float swing;
        int64_t late;
    };
    // The delay is swing times half a step, 0.75 * 3000 = 2250. Swing is limited to 0.75, so 1.0
    // gives the same delay.
    for (const auto& c : { Case{ 0.75f, 2250 }, Case{ 0.5f, 1500 }, Case{ 1.0f, 2250 }, Case{ 0.0f, 0 } })
    {
        ArpDriver driver;
        driver.settings.swing = c.swing;
        driver.noteOn (0, c4);
        driver.noteOn (0, e4);
        driver.runUntil (6 * 6000);

        // Even steps stay on the grid, which shows that a late step does not push back the ones
        // after it.
        const std::vector<int64_t> expected{ 0, 6000 + c.late, 12000, 18000 + c.late, 24000, 30000 + c.late };
        EXPECT_EQ (driver.onsets(), expected) << c.swing;
    }
}

TEST (Arpeggiator, ANoteStillSoundingIsEndedAndRestartedAtTheSameSample)
{
    // Swing puts step 1 at 8250; at full gate it would sound to 14250, past step 2 at 12000.
    ArpDriver driver;
    driver.settings.swing = 0.75f;
    driver.settings.gate = 1.0f;
    driver.settings.octaves = 1;
    driver.noteOn (0, c4);
    // Step 3 is due at 18000 + 2250 = 20250, so the run ends before it and holds three notes.
    driver.runUntil (20000);

    const std::vector<Note> expected{ { 0, 6000, 60, 100 }, { 8250, 12000, 60, 100 }, { 12000, 18000, 60, 100 } };
    EXPECT_EQ (driver.notes(), expected);

    for (size_t i = 0; i < driver.output.size(); ++i)
    {
        EXPECT_NE (driver.output[i].time, 14250) << "the cut note sends no second note-off";
        if (driver.output[i].time == 12000 && driver.output[i].message.isNoteOn())
        {
            EXPECT_TRUE (i > 0 && driver.output[i - 1].message.isNoteOff()) << "the old note ends first";
        }
    }
}

TEST (Arpeggiator, TheHostGridPlacesTheFirstStep)
{
    struct Case
    {
        const char* name;
        double blockPosition; // host position at the block holding the note-on
        int offset;           // the note-on's place in that block
        int64_t firstStep;    // samples after the block start
    };

    // One beat is 24000 samples and the grid lines lie at multiples of 0.25 beats. From 0.1 the
    // next is 0.15 beats away, 3600 samples; from 3.3 it is 3.5, 4800 samples. A note-on 2400
    // samples into a block at 0.0 is at beat 0.1 and waits until sample 6000.
    const Case cases[] = {
        { "note-on at ppq 0.1 waits for 0.25", 0.1, 0, 3600 },
        { "note-on on the boundary sounds at once", 0.25, 0, 0 },
        { "note-on inside the block", 0.0, 2400, 6000 },
        { "grid from the host's zero, not the note", 3.3, 0, 4800 },
    };

    for (const auto& c : cases)
    {
        ArpDriver driver;
        driver.playing = true;
        driver.hostPosition = c.blockPosition;
        driver.blockSize = 1024;
        driver.noteOn (c.offset, c4);
        driver.noteOn (c.offset, e4);
        driver.runUntil (30000);

        const auto onsets = driver.onsets();
        ASSERT_GE (onsets.size(), 2u) << c.name;
        EXPECT_EQ (onsets[0], c.firstStep) << c.name;
        EXPECT_EQ (onsets[1], c.firstStep + 6000) << c.name;
        // The pattern begins with its first note wherever it enters the grid. Beat 3.5 is grid
        // step 14, which would give the third of the four notes, 72, if the grid chose the note.
        EXPECT_EQ (driver.pitches()[0], 60) << c.name;
    }
}

TEST (Arpeggiator, LatchKeepsThePatternAndTheNextChordReplacesIt)
{
    ArpDriver driver;
    driver.settings.latch = true;
    driver.noteOn (0, c4);
    driver.noteOn (0, e4);
    // Both keys are up before the next one comes, so G4 replaces the chord instead of joining it.
    driver.noteOff (3000, c4);
    driver.noteOff (3000, e4);
    driver.noteOn (30000, g4); // step 5 of a pattern that keeps counting: its octave note
    driver.runUntil (48000);

    EXPECT_EQ (driver.onsets(), grid (0, 6000, 8));
    // G4 over two octaves alternates 67 and 79. Steps 5, 6 and 7 count on from the old chord, so
    // the odd steps take 79 and step 6 takes 67.
    EXPECT_EQ (driver.pitches(), (std::vector<int>{ 60, 64, 72, 76, 60, 79, 67, 79 }));
}

TEST (Arpeggiator, TurningLatchOffAfterTheReleaseEndsThePattern)
{
    ArpDriver driver;
    driver.settings.latch = true;
    driver.noteOn (0, c4);
    driver.noteOff (1000, c4);
    driver.runUntil (14000); // steps at 0, 6000, 12000; the last sounds to 16800
    // Settings are read per block, so this takes effect from 14000. No key is down by then, which
    // ends the pattern, while the note from 12000 still gets its full length.
    driver.settings.latch = false;
    driver.runUntil (40000);

    const std::vector<Note> expected{ { 0, 4800, 60, 100 }, { 6000, 10800, 72, 100 }, { 12000, 16800, 60, 100 } };
    EXPECT_EQ (driver.notes(), expected);
    EXPECT_FALSE (driver.arp.isRunning());
}

TEST (Arpeggiator, WithLatchOffReleasingEveryKeyStopsEvenNotesALatchKept)
{
    // Latch holds C4 while E4 is still down; latch goes off; letting go of E4 leaves nothing playing.
    ArpDriver driver;
    driver.settings.latch = true;
    driver.settings.octaves = 1;
    driver.noteOn (0, c4);
    driver.noteOn (0, e4);
    driver.noteOff (1000, c4);
    driver.runUntil (2000);
    driver.settings.latch = false;
    // E4 is still down when latch goes off at 2000, so the step at 6000 plays; this release comes
    // before the step at 12000.
    driver.noteOff (8000, e4);
    driver.runUntil (40000);

    EXPECT_EQ (driver.onsets(), (std::vector<int64_t>{ 0, 6000 }));
    EXPECT_FALSE (driver.arp.isRunning());
    // C4's own release came while latch was on, so only the last release can have removed it.
    EXPECT_EQ (driver.arp.getHeldCount(), 0);
}

TEST (Arpeggiator, OtherEventsPassAtTheirClampedPlacesAndAllNotesOffRestarts)
{
    ArpDriver driver;
    driver.blockSize = 512;
    driver.noteOn (0, c4);
    driver.schedule (100, juce::MidiMessage::pitchWheel (5, 12000));
    driver.schedule (200, juce::MidiMessage::controllerEvent (3, 74, 90));
    // The keys are held on channel 1, yet this message on channel 2 stops the pattern too. Without
    // it a step would sound at 6000.
    driver.schedule (5000, juce::MidiMessage::allNotesOff (2)); // CC 123
    driver.runUntil (12000);

    std::vector<std::pair<int64_t, juce::String>> passed;
    for (const auto& e : driver.output)
        if (!e.message.isNoteOnOrOff())
            passed.push_back ({ e.time, e.message.getDescription() });

    // All Notes Off is passed on as well as acted upon.
    ASSERT_EQ (passed.size(), 3u);
    EXPECT_EQ (passed[0], std::make_pair ((int64_t)100, juce::MidiMessage::pitchWheel (5, 12000).getDescription()));
    EXPECT_EQ (passed[1].first, 200);
    EXPECT_EQ (passed[2].first, 5000);

    // The note already sounding ends at its own time; no further step plays.
    const std::vector<Note> expected{ { 0, 4800, 60, 100 } };
    EXPECT_EQ (driver.notes(), expected);

    // Positions outside the block land on its first and last sample; note messages never pass.
    ArpSequencer arp;
    SequencerSteps steps;
    PerformanceSettings settings;
    settings.mode = 1;
    juce::MidiBuffer in, out;
    // The driver sends events only at places inside their block, so the sequencer is called
    // directly here. In a block of 512 samples, -5 becomes 0 and 700 becomes 511.
    in.addEvent (juce::MidiMessage::controllerEvent (1, 1, 10), -5);
    in.addEvent (juce::MidiMessage::controllerEvent (1, 1, 20), 700);
    // No such key is held, and the note-off is still swallowed, so just the two controllers come
    // out.
    in.addEvent (juce::MidiMessage::noteOff (1, 70), 10);
    arp.processBlock (in, out, 512, settings, steps, 120.0, 0.0, false);

    std::vector<int> positions;
    for (const auto metadata : out)
        positions.push_back (metadata.samplePosition);
    EXPECT_EQ (positions, (std::vector<int>{ 0, 511 }));
}

} // namespace solvantrix
