// Arpeggiator key handling at its edges: one key of a chord let go, the lowest key let go, note
// numbers that are not MIDI, a latch after "All Notes Off", and a beat position that is not a number.

#include "ArpDriver.h"

#include <limits>
#include <tuple>

namespace solvantrix::testing
{
namespace
{
    int countFrom (const std::vector<Note>& notes, int64_t from)
    {
        int count = 0;
        for (const auto& n : notes)
            count += n.on >= from ? 1 : 0;
        return count;
    }
} // namespace

// With latch off, letting go of one key of two keeps the pattern on the other; letting go of the last
// one (key 0 included) ends it.
TEST (ArpKeyEdges, TheKeysStillDownKeepPlayingAndTheLastReleaseEndsIt)
{
    for (const int low : { 0, 60 })
    {
        SCOPED_TRACE (low);
        ArpDriver driver;
        driver.settings.octaves = 1;
        driver.noteOn (0, low);
        driver.noteOn (0, 64);
        driver.noteOff (30000, 64);
        driver.noteOff (60000, low);
        driver.runUntil (120000);

        int during = 0;
        for (const auto& n : driver.notes())
            if (n.on >= 30000 && n.on < 60000)
            {
                EXPECT_EQ (n.note, low) << n;
                ++during;
            }
        // 30000 samples of 1/16 steps at 120 BPM (6000 samples each) hold five steps.
        EXPECT_EQ (during, 5);
        EXPECT_EQ (countFrom (driver.notes(), 60000), 0);
    }
}

// A note message whose note byte is 128 or more is not MIDI: it neither starts, joins nor ends a pattern.
TEST (ArpKeyEdges, NoteNumbersAbove127AreIgnored)
{
    const juce::uint8 on128[]{ 0x90, 0x80, 0x64 }, off128[]{ 0x80, 0x80, 0x00 }, onFF[]{ 0x90, 0xFF, 0x64 };

    ArpDriver alone;
    alone.schedule (0, juce::MidiMessage (on128, 3));
    alone.schedule (100, juce::MidiMessage (onFF, 3));
    alone.runUntil (30000);
    EXPECT_TRUE (alone.notes().empty());

    ArpDriver withKey;
    withKey.settings.octaves = 1;
    withKey.noteOn (0, 60);
    withKey.schedule (10, juce::MidiMessage (on128, 3));
    withKey.schedule (20000, juce::MidiMessage (off128, 3));
    withKey.runUntil (60000);
    ASSERT_EQ (withKey.notes().size(), 10u);
    for (const auto& n : withKey.notes())
        EXPECT_EQ (n.note, 60) << n;
}

// "All Notes Off" leaves no key counted as down, so with latch on the next chord, once let go, is
// itself replaced by the one after it.
TEST (ArpKeyEdges, AfterAllNotesOffALatchedChordIsReplacedByTheNext)
{
    ArpDriver driver;
    driver.settings.latch = true;
    driver.settings.octaves = 1;
    driver.noteOn (0, 50);
    driver.schedule (10000, juce::MidiMessage::allNotesOff (1));
    driver.noteOn (12000, 60);
    driver.noteOff (13000, 60);
    driver.noteOn (30000, 64);
    driver.runUntil (60000);

    for (const auto& n : driver.notes())
    {
        if (n.on >= 30000)
        {
            EXPECT_EQ (n.note, 64) << n;
        }
    }
    EXPECT_EQ (countFrom (driver.notes(), 30000), 5);
}

// A host that reports a beat position that is not a number is taken as at beat 0: with the swing of
// 1/4 steps, beat 0 starts an even step on time.
TEST (ArpKeyEdges, ANonFiniteHostPositionIsBeatZero)
{
    auto render = [] (double position)
    {
        ArpDriver driver;
        driver.settings.stepBeats = 1.0;
        driver.settings.swing = 0.75f;
        driver.playing = true;
        driver.hostPosition = position;
        driver.blockSize = 64;
        driver.noteOn (0, 60);
        driver.runUntil (64);
        return driver.onsets();
    };

    EXPECT_EQ (render (0.0), std::vector<int64_t>{ 0 });
    EXPECT_EQ (render (std::numeric_limits<double>::quiet_NaN()), std::vector<int64_t>{ 0 });
    EXPECT_EQ (render (std::numeric_limits<double>::infinity()), std::vector<int64_t>{ 0 });
}

// A sequencer step that transposes below the lowest MIDI note plays note 0, and one above the highest 127.
TEST (ArpKeyEdges, ASequencerStepOutsideTheKeyboardIsClampedToItsEnds)
{
    for (const auto& [key, pitch, expected] : { std::tuple{ 10, -24, 0 }, std::tuple{ 120, 24, 127 } })
    {
        ArpDriver driver (2);
        driver.steps[0].pitch.store (pitch);
        driver.noteOn (0, key);
        driver.runUntil (100);
        ASSERT_EQ (driver.notes().size(), 1u) << key;
        EXPECT_EQ (driver.notes().front().note, expected) << key;
    }
}

} // namespace solvantrix::testing
