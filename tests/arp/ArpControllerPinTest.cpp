// Arpeggiator pins: an ordinary controller (the mod wheel, the pedal) passes while the pattern goes
// on, "All Sound Off" (120) restarts it like "All Notes Off" (123); the lowest MIDI note plays as itself.

#include "ArpDriver.h"

#include <cmath>

namespace solvantrix::testing
{

TEST (ArpControllers, OnlyAllSoundOffAndAllNotesOffRestartThePattern)
{
    for (const int controller : { 1, 64, 120, 123 })
    {
        SCOPED_TRACE (controller);
        ArpDriver driver;
        driver.noteOn (0, 60);
        driver.noteOn (0, 64);
        driver.schedule (30000, juce::MidiMessage::controllerEvent (1, controller, controller >= 120 ? 0 : 90));
        driver.runUntil (120000);
        int later = 0, earlier = 0;
        for (const auto& n : driver.notes())
            (n.on > 30000 ? later : earlier) += 1;
        EXPECT_GT (earlier, 1);
        if (controller >= 120)
            EXPECT_EQ (later, 0);
        else
            EXPECT_GT (later, 3);
    }
}

TEST (ArpControllers, TheLowestNotePlaysAsItself)
{
    ArpDriver driver;
    driver.settings.octaves = 1;
    driver.noteOn (0, 0);
    driver.runUntil (30000);
    ASSERT_FALSE (driver.notes().empty());
    for (const auto& n : driver.notes())
        EXPECT_EQ (n.note, 0);
}

// "Random" draws from its xorshift generator (13, 17, 5), first state 0x1234567, value (state >> 8) / 2^24.
TEST (ArpControllers, RandomFollowsItsGenerator)
{
    ArpDriver driver;
    driver.settings.pattern = 3;
    driver.settings.octaves = 1;
    const int held[]{ 60, 62, 64, 67 };
    for (const int note : held)
        driver.noteOn (0, note);
    driver.runUntil (200000);
    const auto notes = driver.notes();
    ASSERT_GE (notes.size(), 8u);
    uint32_t state = 0x1234567u;
    for (const auto& n : notes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double r = (double)(state >> 8) / 16777216.0;
        EXPECT_EQ (n.note, held[std::min ((int)std::floor (r * 4.0), 3)]) << n;
    }
}

// A note's velocity is kept down to the floor of 0.01 (MIDI 1), not above it.
TEST (ArpControllers, SoftVelocitiesPassAsTheyAre)
{
    for (const int velocity : { 1, 2, 3, 127 })
    {
        ArpDriver driver;
        driver.noteOn (0, 60, velocity);
        driver.runUntil (30000);
        ASSERT_FALSE (driver.notes().empty());
        EXPECT_EQ (driver.notes().front().velocity, velocity);
    }
}

} // namespace solvantrix::testing
