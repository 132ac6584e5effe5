// The measuring helpers the trim and loudness checks rest on: the category table, the trim rule, the
// level measurement and the timing of the held-note render.

#include "FactoryData.h"
#include "FactoryRenders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // Rows are checked for the level target in dB and the key that opens the category's phrase.
    // The last row puts "User / " before a category name and expects the same values as plain
    // "Pads".
    TEST (FactoryRenderHelpers, CategoryTargetsAndFirstKeys)
    {
        const std::tuple<const char*, float, int> rows[] = {
            { "Classic Bass", -13.0f, 48 },  { "Modern Bass", -13.0f, 48 }, { "Analog Leads", -14.0f, 60 },
            { "Classic Leads", -14.0f, 60 }, { "Pads", -16.0f, 48 },        { "Plucks", -15.0f, 60 },
            { "Keys", -15.0f, 60 },          { "Sequences", -15.0f, 48 },   { "FX & Sound Design", -16.0f, 48 },
            { "Experimental", -16.0f, 48 },  { "User / Pads", -16.0f, 48 },
        };
        for (const auto& [category, target, key] : rows)
        {
            // Exact comparison works here because whole-number targets have no rounding in a
            // float.
            EXPECT_EQ (categoryTargetDb (category), target) << category;
            EXPECT_EQ (categoryFirstKey (category), key) << category;
        }
    }

    // Pins the gain rule by its results: one gain brings the RMS to the target, the other brings
    // the peak to -3.5 dB, the smaller wins, and the result is held between -30 and 12 dB.
    TEST (FactoryRenderHelpers, TrimRuleTakesTheSmallerGainWithinTheRange)
    {
        // Row 1: the RMS asks for -13 + 20 = 7 dB, the peak allows -3.5 + 10 = 6.5, so 6.5 wins.
        // Row 2: 14 against -2.5 gives -2.5. Row 3: 57 against 56.5 is capped at 12. Row 4: -3
        // against -43.5 is raised to -30.
        const std::tuple<double, double, float, float> rows[] = {
            { -10.0, -20.0, -13.0f, 6.5f },
            { -1.0, -30.0, -16.0f, -2.5f },
            { -60.0, -70.0, -13.0f, 12.0f },
            { 40.0, -10.0, -13.0f, -30.0f },
        };
        for (const auto& [peak, rms, target, trim] : rows)
            EXPECT_FLOAT_EQ (computeTrimDb ({ peak, rms, true }, 0.0f, target), trim);
        // The second argument is a trim already in force when the levels were measured. It adds to
        // the new gain, so row 1 with 2 dB gives 6.5 + 2 = 8.5.
        EXPECT_FLOAT_EQ (computeTrimDb ({ -10.0, -20.0, true }, 2.0f, -13.0f), 8.5f);
    }

    TEST (FactoryRenderHelpers, LevelsOfAKnownSignal)
    {
        // 0.5 s of silence, then a square of amplitude 0.25 on the left only for 0.4 s.
        juce::AudioBuffer<float> audio (2, 48000);
        audio.clear();
        // The sign flips every 24 samples, a 1 kHz square at 48 kHz. Its square is 0.0625 at every
        // sample, so the expected levels are exact and do not depend on phase.
        for (int i = 24000; i < 24000 + 19200; ++i)
            audio.setSample (0, i, (i / 24) % 2 == 0 ? 0.25f : -0.25f);
        const auto m = measureLevels (audio);
        EXPECT_TRUE (m.finite);
        EXPECT_NEAR (m.peakDb, 20.0 * std::log10 (0.25), 1e-6);
        // Three full windows of 0.0625 on one channel of two: mean square 0.03125.
        EXPECT_NEAR (m.rmsDb, 10.0 * std::log10 (0.03125), 1e-6);

        audio.clear();
        const auto silent = measureLevels (audio);
        // Digital silence must give the -200 dB floor, because the logarithm of zero would be
        // minus infinity.
        EXPECT_DOUBLE_EQ (silent.peakDb, -200.0);
        EXPECT_DOUBLE_EQ (silent.rmsDb, -200.0);

        // A single NaN on the otherwise silent right channel must clear the finite flag, yet it
        // must not leak into the RMS, which stays at the floor.
        audio.setSample (1, 100, std::numeric_limits<float>::quiet_NaN());
        EXPECT_FALSE (measureLevels (audio).finite);
        EXPECT_DOUBLE_EQ (measureLevels (audio).rmsDb, -200.0);
    }

    TEST (FactoryRenderHelpers, HeldNoteStartsAndStopsOnTime)
    {
        // Deep Water: a sustained sine with a 6 ms attack and a 300 ms release.
        const auto& render = heldNoteRender (6);
        const auto& audio = render.audio;
        // Fatal, because the reads below index into the buffer by fixed positions.
        ASSERT_EQ (audio.getNumSamples(), heldRenderSamples);
        // RMS of the left channel over a stretch of samples, summed in double to keep rounding
        // small.
        auto rmsAt = [&] (int start, int length)
        {
            double sum = 0.0;
            for (int i = start; i < start + length; ++i)
                sum += (double)audio.getSample (0, i) * audio.getSample (0, i);
            return std::sqrt (sum / length);
        };
        EXPECT_LT (audio.getMagnitude (0, heldNoteOnSample), 1.0e-6f) << "sound before the note";
        // Starts 960 samples, 20 ms, after the key goes down, so the 6 ms attack is over.
        EXPECT_GT (rmsAt (heldNoteOnSample + 960, 2400), 1.0e-2);
        const int noteOff = heldNoteOnSample + heldNoteLengthSamples;
        // The reference window begins 100 ms before the note-off and ends 50 ms before it, so no
        // release is measured.
        const auto held = rmsAt (noteOff - 4800, 2400);
        EXPECT_NEAR (rmsAt (noteOff - 48000, 2400), held, held * 0.1) << "a held sustain stays level";
        // One second after the note-off the 300 ms release is long over; 1 % of the held level is
        // 40 dB down.
        EXPECT_LT (rmsAt (noteOff + 48000, 2400), held * 0.01) << "the note stops at its note-off";
    }

    TEST (FactoryRenderHelpers, PhraseEventsAndLengths)
    {
        // Columns are category, render length in samples and event count. Classic Bass has 12
        // events for six notes; the chord rows have a note-on and a note-off per key.
        const std::tuple<const char*, int, int> rows[] = { { "Classic Bass", 150240, 12 },
                                                           { "Analog Leads", 170400, 12 },
                                                           { "FX & Sound Design", 208800, 4 },
                                                           { "Experimental", 208800, 4 },
                                                           { "Pads", 285600, 16 } };
        for (const auto& [category, length, count] : rows)
        {
            int renderLength = 0;
            const auto events = phraseEvents (category, renderLength);
            EXPECT_EQ (renderLength, length) << category;
            ASSERT_EQ ((int)events.size(), count);
            EXPECT_EQ (events.front().first, 2400);
            EXPECT_TRUE (events.front().second.isNoteOn());
            EXPECT_EQ (events.front().second.getChannel(), 1);
            EXPECT_EQ (events.front().second.getVelocity(), 102);
            // Events must be sorted by sample position. Equal positions are allowed, since the
            // keys of a chord share one.
            for (size_t i = 1; i < events.size(); ++i)
                EXPECT_LE (events[i - 1].first, events[i].first);
        }
        int length = 0;
        const auto bass = phraseEvents ("Modern Bass", length);
        const int keys[] = { 48, 43, 48, 51, 46, 48 };
        for (int n = 0; n < 6; ++n)
        {
            // The bass line is monophonic, so note-ons sit at even places and their note-offs
            // right after. Each note lasts 16800 samples (350 ms) with a gap of 3840 (80 ms): note
            // 1 starts at 2400 + 20640 = 23040 and ends at 39840.
            EXPECT_EQ (bass[(size_t)n * 2].second.getNoteNumber(), keys[n]);
            EXPECT_EQ (bass[(size_t)n * 2].first, 2400 + n * (16800 + 3840));
            EXPECT_EQ (bass[(size_t)n * 2 + 1].first, 2400 + n * (16800 + 3840) + 16800);
            EXPECT_TRUE (bass[(size_t)n * 2 + 1].second.isNoteOff());
        }
        // The fifth of the other categories: both keys down together, up together 3.5 s later.
        const auto fifth = phraseEvents ("Experimental", length);
        ASSERT_EQ (fifth.size(), 4u);
        // The sum is compared so that either key of the chord may come first.
        EXPECT_EQ (fifth[0].second.getNoteNumber() + fifth[1].second.getNoteNumber(), 48 + 55);
        EXPECT_TRUE (fifth[0].second.isNoteOn() && fifth[1].second.isNoteOn());
        EXPECT_EQ (fifth[1].first, 2400);
        EXPECT_EQ (fifth[2].first, 2400 + 168000);
        EXPECT_TRUE (fifth[2].second.isNoteOff() && fifth[3].second.isNoteOff());
    }

    TEST (FactoryRenderHelpers, ProfileOfASteadySine)
    {
        // Left only: levels are shares of both channels' power, so one silent channel changes nothing.
        juce::AudioBuffer<float> audio (2, heldRenderSamples);
        audio.clear();
        for (int i = 0; i < heldRenderSamples; ++i)
            audio.setSample (0, i,
                             0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float)i / 48000.0f));
        const auto profile = renderProfile (audio);
        // The 128 values are 3 time spans of 26 frequency bands, 78 in all, followed by 50 window
        // levels of 100 ms each.
        ASSERT_EQ (profile.size(), 128u);
        for (int span = 0; span < 3; ++span)
            for (int band = 0; band < 26; ++band)
            {
                const auto level = profile[(size_t)(span * 26 + band)];
                // Bands next to the sine's own may catch some leakage, so they only have to be 20
                // dB down, while those further off must be 40 dB down.
                if (band == 13) // the 1 kHz band holds all of it
                    EXPECT_NEAR (level, 0.0, 0.1) << span;
                else if (std::abs (band - 13) > 1)
                    EXPECT_LT (level, -40.0) << span << " " << band;
                else
                    EXPECT_LT (level, -20.0) << span << " " << band;
            }
        // Each 100 ms window holds 100 whole periods of the sine, so all windows are equally loud
        // and read 0 dB.
        for (size_t w = 78; w < 128; ++w)
            EXPECT_NEAR (profile[w], 0.0, 1.0e-3);
        EXPECT_EQ (profile[0], -60.0) << "levels are floored at -60 dB";

        // Half the amplitude from 2.5 s on: those windows sit 6.02 dB below the loudest.
        for (int i = heldRenderSamples / 2; i < heldRenderSamples; ++i)
            audio.setSample (0, i, 0.5f * audio.getSample (0, i));
        const auto halved = renderProfile (audio);
        // Window 10 starts at 1 s, in the untouched half; window 40 starts at 4 s, in the halved
        // one.
        EXPECT_NEAR (halved[78 + 10], 0.0, 1.0e-3);
        EXPECT_NEAR (halved[78 + 40], 20.0 * std::log10 (0.5), 1.0e-3);

        std::vector<double> a (128, -10.0), b (128, -13.0);
        // The distance is a root mean square of the differences: 3 dB everywhere gives 3. Below, a
        // single difference of sqrt(128) gives sqrt(128 / 128) = 1, where a plain average would
        // give about 0.09.
        EXPECT_NEAR (renderDistanceDb (a, b), 3.0, 1.0e-12);
        b[0] = -10.0 + std::sqrt (128.0);
        std::fill (b.begin() + 1, b.end(), -10.0);
        EXPECT_NEAR (renderDistanceDb (a, b), 1.0, 1.0e-12);
    }

} // namespace
} // namespace solvantrix
