// The audition's phrases and note lists, its measuring step and the trim rule, without rendering.

#include "presets/AuditionLevels.h"
#include "presets/AuditionPhrase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace solvantrix
{

namespace
{
    // Feeds the blocks in order to one new meter, so its windows run on across block borders and
    // nothing carries over from an earlier measurement.
    LevelMeasurement measure (const std::vector<juce::AudioBuffer<float>>& blocks)
    {
        AuditionMeter meter;
        for (const auto& b : blocks)
            meter.addBlock (b);
        return meter.getMeasurement();
    }

    // The same sine on both channels at 48 kHz, starting at phase 0. At 1000 Hz a period is 48
    // frames, so a window of 4800 frames holds 100 whole periods and its mean square is half the
    // squared amplitude.
    juce::AudioBuffer<float> sine (int frames, float amplitude, double hz = 1000.0)
    {
        juce::AudioBuffer<float> b (2, frames);
        for (int i = 0; i < frames; ++i)
        {
            const auto s = amplitude * (float)std::sin (juce::MathConstants<double>::twoPi * hz * i / 48000.0);
            b.setSample (0, i, s);
            b.setSample (1, i, s);
        }
        return b;
    }
} // namespace

TEST (AuditionPhrase, CategoriesFindTheirRowsByContainmentAndExactName)
{
    // Note length and gap are in seconds, the target in dB and the length in frames at 48 kHz.
    struct Row
    {
        const char* category;
        int firstNote, groups, groupSize;
        double noteLength, gap;
        float target;
        juce::int64 length;
    };
    // Each length is 2400 frames of lead-in, the groups with their gaps, and 24000 frames of tail.
    // Classic Bass: 2400 + 6 * (16800 + 3840) + 24000 = 150240. "Bass" and "Leads" match inside a
    // longer name, but "Pads" has to be the whole name, so "User / Pads" gets the fallback row.
    // Case counts too, as "pads" and "classic bass" show.
    const Row rows[] = {
        { "Classic Bass", 48, 6, 1, 0.35, 0.08, -13.0f, 150240 },
        { "Modern Bass", 48, 6, 1, 0.35, 0.08, -13.0f, 150240 },
        { "Bass Leads", 48, 6, 1, 0.35, 0.08, -13.0f, 150240 }, // "Bass" is looked for first
        { "Analog Leads", 60, 6, 1, 0.45, 0.05, -14.0f, 170400 },
        { "Classic Leads", 60, 6, 1, 0.45, 0.05, -14.0f, 170400 },
        { "Pads", 48, 2, 4, 2.4, 0.3, -16.0f, 285600 },
        { "Plucks", 60, 4, 3, 0.6, 0.1, -15.0f, 160800 },
        { "Keys", 60, 4, 3, 0.6, 0.1, -15.0f, 160800 },
        { "Sequences", 48, 1, 2, 4.0, 0.2, -15.0f, 228000 },
        { "User / Pads", 48, 1, 2, 3.5, 0.3, -16.0f, 208800 },
        { "pads", 48, 1, 2, 3.5, 0.3, -16.0f, 208800 },
        { "classic bass", 48, 1, 2, 3.5, 0.3, -16.0f, 208800 },
        { "Init", 48, 1, 2, 3.5, 0.3, -16.0f, 208800 },
        { "FX & Sound Design", 48, 1, 2, 3.5, 0.3, -16.0f, 208800 },
        { "Experimental", 48, 1, 2, 3.5, 0.3, -16.0f, 208800 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.category);
        const auto phrase = getAuditionPhrase (row.category);
        // Asserted, not expected, because the next lines index the first group.
        ASSERT_EQ ((int)phrase.noteGroups.size(), row.groups);
        EXPECT_EQ ((int)phrase.noteGroups[0].size(), row.groupSize);
        EXPECT_EQ (phrase.noteGroups[0][0], row.firstNote);
        EXPECT_DOUBLE_EQ (phrase.noteLength, row.noteLength);
        EXPECT_DOUBLE_EQ (phrase.gap, row.gap);
        EXPECT_EQ (phrase.targetDb, row.target);
        EXPECT_EQ (makeAuditionEvents (phrase).length, row.length);
    }
}

TEST (AuditionPhrase, NoteGroupsOfEachRow)
{
    using Groups = std::vector<std::vector<int>>;
    EXPECT_EQ (getAuditionPhrase ("Classic Bass").noteGroups,
               (Groups{ { 48 }, { 43 }, { 48 }, { 51 }, { 46 }, { 48 } }));
    EXPECT_EQ (getAuditionPhrase ("Analog Leads").noteGroups,
               (Groups{ { 60 }, { 64 }, { 67 }, { 72 }, { 70 }, { 67 } }));
    EXPECT_EQ (getAuditionPhrase ("Pads").noteGroups, (Groups{ { 48, 55, 60, 64 }, { 45, 52, 57, 64 } }));
    // The last chord has four notes and the others three, which the size check on the first group
    // in the test above can't show.
    EXPECT_EQ (getAuditionPhrase ("Keys").noteGroups,
               (Groups{ { 60, 64, 67 }, { 57, 60, 64 }, { 62, 65, 69 }, { 60, 64, 67, 72 } }));
    // Sequences and the fallback share their notes; they differ in note length, gap and target.
    EXPECT_EQ (getAuditionPhrase ("Sequences").noteGroups, (Groups{ { 48, 55 } }));
    EXPECT_EQ (getAuditionPhrase ("Experimental").noteGroups, (Groups{ { 48, 55 } }));
}

TEST (AuditionPhrase, EventsStartAfterFiftyMillisecondsAndEndWithTheTail)
{
    const auto bass = makeAuditionEvents (getAuditionPhrase ("Classic Bass"));
    // Six groups of one note, each with a note-on and a note-off.
    ASSERT_EQ (bass.events.size(), 12u);

    const auto& first = bass.events.front();
    EXPECT_EQ (first.first, 2400);
    EXPECT_TRUE (first.second.isNoteOn());
    EXPECT_EQ (first.second.getChannel(), 1);
    EXPECT_EQ (first.second.getVelocity(), 102);
    EXPECT_EQ (first.second.getNoteNumber(), 48);

    // Note length 16800, gap 3840: a note-off lands before the next group's note-on.
    EXPECT_EQ (bass.events[1].first, 2400 + 16800);
    EXPECT_TRUE (bass.events[1].second.isNoteOff());
    EXPECT_EQ (bass.events[2].first, 2400 + 16800 + 3840);
    EXPECT_EQ (bass.events[2].second.getNoteNumber(), 43);

    const auto& lastOff = bass.events.back();
    EXPECT_TRUE (lastOff.second.isNoteOff());
    // The gap of 3840 frames follows the last group too, and then the 24000 frames of tail.
    EXPECT_EQ (bass.length - lastOff.first, 27840);
    // The length is no multiple of 512: 293 * 512 + 224 = 150240, so a renderer has to finish with
    // a short block.
    EXPECT_EQ (bass.length % 512, 224);

    // Equal positions are allowed, since the notes of a chord share one.
    for (size_t i = 1; i < bass.events.size(); ++i)
        EXPECT_LE (bass.events[i - 1].first, bass.events[i].first);
    for (const auto& [position, message] : bass.events)
    {
        EXPECT_EQ (message.getChannel(), 1);
        if (message.isNoteOff())
        {
            EXPECT_EQ (message.getVelocity(), 0);
        }
    }

    // Chords: every note of a group starts together, in the group's order, ahead of its note-offs.
    const auto pads = makeAuditionEvents (getAuditionPhrase ("Pads"));
    // Two chords of four notes: events 0 to 3 start the first, 4 to 7 end it, and 8 starts the
    // second.
    ASSERT_EQ (pads.events.size(), 16u);
    const int firstChord[] = { 48, 55, 60, 64 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (pads.events[(size_t)i].first, 2400);
        EXPECT_TRUE (pads.events[(size_t)i].second.isNoteOn());
        EXPECT_EQ (pads.events[(size_t)i].second.getNoteNumber(), firstChord[i]);
        EXPECT_EQ (pads.events[(size_t)i + 4].first, 2400 + 115200);
        EXPECT_TRUE (pads.events[(size_t)i + 4].second.isNoteOff());
    }
    EXPECT_EQ (pads.events[8].first, 2400 + 115200 + 14400);
}

TEST (AuditionMeter, SineOfHalfAmplitudeOnBothChannels)
{
    std::vector<juce::AudioBuffer<float>> blocks;
    // Made in one piece and then cut, so the phase runs on from block to block; a sine made per
    // block would restart each time.
    const auto whole = sine (48000, 0.5f);
    for (int start = 0; start < 48000; start += 512)
    {
        // 48000 is 93 * 512 + 384, so the last block is short. The 4800-frame windows don't line
        // up with the blocks either, and the meter has to carry a part-filled window over.
        const auto n = juce::jmin (512, 48000 - start);
        juce::AudioBuffer<float> b (2, n);
        for (int c = 0; c < 2; ++c)
            b.copyFrom (c, 0, whole, c, start, n);
        blocks.push_back (std::move (b));
    }

    const auto m = measure (blocks);
    EXPECT_TRUE (m.finite);
    EXPECT_NEAR (m.peakDb, 20.0 * std::log10 (0.5), 0.01);
    // Half of 0.5 squared is 0.125, about -9.03 dB. The channels are averaged: adding them would
    // give 0.25, about 3 dB more.
    EXPECT_NEAR (m.rmsDb, 10.0 * std::log10 (0.125), 0.01);
}

TEST (AuditionMeter, LoudnessIsTheLoudestThreeWindowsAndIgnoresALastIncompleteOne)
{
    // Windows of 100 ms at mean squares 0.01, 0.04, 0.09, 0.16 (constant levels 0.1 to 0.4), then 0.3 s
    // of full scale cut short by one frame.
    juce::AudioBuffer<float> b (2, 4800 * 7 - 1);
    // Windows 0 to 3 rise in level, 4 and 5 are silent and 6 is full scale. The bound on the frame
    // index stops window 6 after 4799 frames, so it never completes.
    for (int w = 0; w < 7; ++w)
        for (int i = 0; i < 4800 && w * 4800 + i < b.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                b.setSample (c, w * 4800 + i, w < 4 ? 0.1f * (float)(w + 1) : (w == 6 ? 1.0f : 0.0f));

    const auto m = measure ({ b });
    // The peak comes from the incomplete window. If that window also counted for loudness, the run
    // 0, 0, 1 would win with 1/3, about -4.8 dB, instead of 0.29/3, about -10.1 dB.
    EXPECT_NEAR (m.peakDb, 0.0, 1.0e-9);
    // Windows 0.01, 0.04, 0.09, 0.16, 0, 0: best run 0.04 + 0.09 + 0.16.
    EXPECT_NEAR (m.rmsDb, 10.0 * std::log10 ((0.04 + 0.09 + 0.16) / 3.0), 1.0e-6);
}

TEST (AuditionMeter, EdgeCases)
{
    // Sound only in a last incomplete window: its peak counts, its loudness does not.
    {
        juce::AudioBuffer<float> b (2, 4800 * 3 + 100);
        b.clear();
        // A negative sample on one channel: the peak has to use the absolute value and look at the
        // channels separately.
        b.setSample (0, 4800 * 3 + 50, -0.25f);
        const auto m = measure ({ b });
        EXPECT_TRUE (m.finite);
        EXPECT_NEAR (m.peakDb, 20.0 * std::log10 (0.25), 1.0e-6);
        EXPECT_EQ (m.rmsDb, -200.0);
    }
    // Silence floors at -200 for both.
    {
        juce::AudioBuffer<float> b (2, 48000);
        b.clear();
        const auto m = measure ({ b });
        EXPECT_TRUE (m.finite);
        EXPECT_EQ (m.peakDb, -200.0);
        EXPECT_EQ (m.rmsDb, -200.0);
    }
    // Fewer than three windows: no loudness.
    {
        // 14399 frames, one short of three full windows.
        const auto m = measure ({ sine (4800 * 2 + 4799, 0.5f) });
        EXPECT_EQ (m.rmsDb, -200.0);
        EXPECT_NEAR (m.peakDb, 20.0 * std::log10 (0.5), 0.01);
    }
    // One non-finite sample anywhere makes the whole render -200, -200 and not finite.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto b = sine (48000, 0.5f);
        // Placed on the second channel in the middle of a normal signal, so good samples before
        // and after it must not bring the levels back. NaN needs a test of its own, because it
        // compares false with every number and a plain running maximum can pass over it.
        b.setSample (1, 30000, bad);
        const auto m = measure ({ b });
        EXPECT_FALSE (m.finite);
        EXPECT_EQ (m.peakDb, -200.0);
        EXPECT_EQ (m.rmsDb, -200.0);
    }

    // A measurement nobody filled in reads like silence: both levels at the floor, and finite.
    const LevelMeasurement fresh;
    EXPECT_EQ (fresh.peakDb, -200.0);
    EXPECT_EQ (fresh.rmsDb, -200.0);
    EXPECT_TRUE (fresh.finite);
}

TEST (AuditionTrim, TheSmallerGainWithinMinusThirtyAndTwelve)
{
    struct Row
    {
        float oldTrim;
        double peak, rms;
        float target, expected;
    };
    // The expected value is the old trim plus the smaller of -3.5 - peak and target - rms, held
    // within -30 and 12. First row: min (6.5, 7) = 6.5. In the last, -20 + min (-3.5, -10) lands
    // exactly on -30.
    const Row rows[] = {
        { 0.0f, -10.0, -20.0, -13.0f, 6.5f },  // the peak ceiling is the smaller gain
        { 0.0f, -1.0, -30.0, -16.0f, -2.5f },  // a loud peak pulls the trim down
        { 0.0f, -60.0, -70.0, -13.0f, 12.0f }, // capped at +12
        { 0.0f, 40.0, -10.0, -13.0f, -30.0f }, // floored at -30
        { 5.0f, -10.0, -20.0, -13.0f, 11.5f }, // added to the old trim
        { 0.0f, -20.0, -19.0, -13.0f, 6.0f },  // the loudness is the smaller gain
        { -20.0f, -10.0, -20.0, -13.0f, -13.5f }, { 10.0f, -10.0, -20.0, -13.0f, 12.0f },
        { -20.0f, 0.0, -3.0, -13.0f, -30.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.expected);
        // The braces fill the measurement by position: peak, loudness, finite. Swapping the first
        // two would still compile.
        EXPECT_FLOAT_EQ (computeTrimDb ({ row.peak, row.rms, true }, row.oldTrim, row.target), row.expected);
    }

    // A peak 15 dB above the loudness: the ceiling sets the trim, leaving the loudness 5.5 dB short.
    const LevelMeasurement spiky{ -10.0, -25.0, true };
    const auto trim = computeTrimDb (spiky, 0.0f, -13.0f);
    EXPECT_FLOAT_EQ (trim, 6.5f);
    EXPECT_NEAR (spiky.peakDb + trim, -3.5, 1.0e-6);
    EXPECT_NEAR (spiky.rmsDb + trim, -18.5, 1.0e-6);
}

} // namespace solvantrix
