// The unison module's settings record: every field is held to its range on both sides, so a caller
// other than the engine (which never leaves the ranges) cannot reach a layout the ranges forbid.

#include "engine/unison/UnisonSpread.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
    UnisonSettings clampedFrom (const UnisonSettings& given)
    {
        UnisonSpread spread;
        EXPECT_TRUE (spread.prepare (48000.0, 8, 64));
        spread.configure (given);
        return spread.getSettings();
    }

    TEST (UnisonSettingsRange, EveryFieldIsHeldToItsRangeOnBothSides)
    {
        UnisonSettings low;
        low.copies = -3.0f;
        low.chord = -5;
        low.chordDetuneCents = -10.0f;
        low.duplicateDetuneCents = -10.0f;
        low.rangeBelow = -7;
        low.rangeAbove = -7;
        low.superPairs = 0;
        low.superAmount = -1.0f;
        low.superCurve = 0.25f;
        low.superMaxDeviation = 0.001f;
        low.superAsymmetry = -0.5f;
        low.sideLevel = -1.0f;
        low.width = -1.0f;
        low.normalisation = -1.0f;

        const auto l = clampedFrom (low);
        EXPECT_EQ (l.copies, 1.0f);
        EXPECT_EQ (l.chord, 0);
        EXPECT_EQ (l.chordDetuneCents, 0.0f);
        EXPECT_EQ (l.duplicateDetuneCents, 0.0f);
        EXPECT_EQ (l.rangeBelow, 0);
        EXPECT_EQ (l.rangeAbove, 0);
        EXPECT_EQ (l.superPairs, 1);
        EXPECT_EQ (l.superAmount, 0.0f);
        EXPECT_EQ (l.superCurve, 1.0f);
        EXPECT_EQ (l.superMaxDeviation, 0.01f);
        EXPECT_EQ (l.superAsymmetry, -0.1f);
        EXPECT_EQ (l.sideLevel, 0.0f);
        EXPECT_EQ (l.width, 0.0f);
        EXPECT_EQ (l.normalisation, 0.0f);

        UnisonSettings high;
        high.copies = 40.0f;
        high.chord = 25;
        high.chordDetuneCents = 90.0f;
        high.duplicateDetuneCents = 90.0f;
        high.rangeBelow = 60;
        high.rangeAbove = 60;
        high.superPairs = 9;
        high.superAmount = 3.0f;
        high.superCurve = 9.0f;
        high.superMaxDeviation = 0.9f;
        high.superAsymmetry = 0.5f;
        high.sideLevel = 2.0f;
        high.width = 2.0f;
        high.normalisation = 2.0f;

        const auto h = clampedFrom (high);
        EXPECT_EQ (h.copies, 8.0f); // the capacity
        EXPECT_EQ (h.chord, 24);
        EXPECT_EQ (h.chordDetuneCents, 50.0f);
        EXPECT_EQ (h.duplicateDetuneCents, 20.0f);
        EXPECT_EQ (h.rangeBelow, 48);
        EXPECT_EQ (h.rangeAbove, 48);
        EXPECT_EQ (h.superPairs, 7);
        EXPECT_EQ (h.superAmount, 1.0f);
        EXPECT_EQ (h.superCurve, 4.0f);
        EXPECT_EQ (h.superMaxDeviation, 0.25f);
        EXPECT_EQ (h.superAsymmetry, 0.1f);
        EXPECT_EQ (h.sideLevel, 1.0f);
        EXPECT_EQ (h.width, 1.0f);
        EXPECT_EQ (h.normalisation, 1.0f);
    }

    // A row past the table lays out as the last row ("Open major": 0, 7, 16, then 24 up an octave of two).
    TEST (UnisonSettingsRange, AChordRowPastTheTableLaysOutAsTheLastRow)
    {
        UnisonSpread spread;
        ASSERT_TRUE (spread.prepare (48000.0, 8, 64));
        auto settings = engineUnisonSettings (2, 4, 3, 0.0f, 1.0f);
        settings.chord = 31;
        spread.configure (settings);
        spread.reset();
        const auto& layout = spread.layout();
        ASSERT_EQ (layout.audibleCount, 4);
        const double semitones[]{ 0.0, 7.0, 16.0, 24.0 };
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (12.0 * std::log2 (layout.ratio[(size_t)i]), semitones[i], 1.0e-6) << i;
    }

    // A range narrower than an octave folds a tone down past the lowest entry, and it is folded back up
    // by whole octaves: Major with nothing below the root and 5 semitones above gives 0, 4 and 7 again.
    TEST (UnisonSettingsRange, ATonePushedBelowTheRangeIsFoldedBackUpByOctaves)
    {
        UnisonSpread spread;
        ASSERT_TRUE (spread.prepare (48000.0, 8, 64));
        auto settings = engineUnisonSettings (2, 3, 3, 0.0f, 1.0f);
        settings.rangeBelow = 0;
        settings.rangeAbove = 5;
        spread.configure (settings);
        spread.reset();
        const auto& layout = spread.layout();
        const double semitones[]{ 0.0, 4.0, 7.0 };
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (12.0 * std::log2 (layout.ratio[(size_t)i]), semitones[i], 1.0e-6) << i;

        // "Octaves" in the same range folds every copy onto the root, which then shares its pitch: the
        // three copies spread over the 8 cent duplicate detune, -4, 0 and +4 cents, the root lowest.
        settings.chord = 0;
        spread.configure (settings);
        spread.reset();
        const auto& octaves = spread.layout();
        const double cents[]{ -4.0, 0.0, 4.0 };
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (1200.0 * std::log2 (octaves.ratio[(size_t)i]), cents[i], 1.0e-4) << i;
    }

    // At the full capacity of 16, "Octaves" stacks 0, 12, 24 and thirteen copies folded onto 36, spread by
    // their rank in pitch (ties in entry order) and by the duplicate detune of 8 cents, -4 to +4.
    TEST (UnisonSettingsRange, SixteenCopiesUseTheirOwnRankAndDuplicateRows)
    {
        UnisonSpread spread;
        ASSERT_TRUE (spread.prepare (48000.0, 16, 64));
        spread.configure (engineUnisonSettings (2, 16, 0, 0.0f, 1.0f));
        spread.reset();
        const auto& layout = spread.layout();
        ASSERT_EQ (layout.audibleCount, 16);

        for (int i = 0; i < 16; ++i)
        {
            const double pitch = i < 3 ? 12.0 * i : 36.0 + 0.08 * ((i - 3) / 12.0 - 0.5);
            EXPECT_NEAR (12.0 * std::log2 (layout.ratio[(size_t)i]), pitch, 1.0e-6) << i;
            EXPECT_NEAR (layout.pan[(size_t)i], 2.0f * (float)i / 15.0f - 1.0f, 1.0e-6f) << i;
            EXPECT_NEAR (layout.gain[(size_t)i], std::pow (16.0f, -0.25f), 1.0e-4f) << i;
        }
    }

    // A layout depends only on its own settings, not on the layouts the module computed before it.
    TEST (UnisonSettingsRange, ALayoutDoesNotDependOnTheOnesBefore)
    {
        auto folded = engineUnisonSettings (2, 3, 3, 0.0f, 1.0f);
        folded.rangeBelow = 12;
        folded.rangeAbove = 5; // the fifth lands below the root
        const auto plain = engineUnisonSettings (2, 3, 3, 20.0f, 1.0f);

        UnisonSpread used, fresh;
        ASSERT_TRUE (used.prepare (48000.0, 8, 64));
        ASSERT_TRUE (fresh.prepare (48000.0, 8, 64));
        used.configure (folded);
        used.reset();
        used.layout();
        used.configure (plain);
        used.reset();
        fresh.configure (plain);
        fresh.reset();

        const auto& a = used.layout();
        const auto& b = fresh.layout();
        EXPECT_EQ (a.audibleMask, b.audibleMask);
        for (size_t i = 0; i < UnisonLayout::maxCopies; ++i)
        {
            EXPECT_EQ (a.ratio[i], b.ratio[i]) << i;
            EXPECT_EQ (a.pan[i], b.pan[i]) << i;
            EXPECT_EQ (a.gain[i], b.gain[i]) << i;
        }
        EXPECT_EQ (b.pan[0], -1.0f); // the root is the lowest copy here
    }

    // Two chord copies sit at either side (positions -1 and +1 times the width); a single copy, which only
    // a caller other than the engine asks for, sits in the middle at the root.
    TEST (UnisonSettingsRange, TwoChordCopiesSitAtEitherSideAndOneInTheMiddle)
    {
        UnisonSpread spread;
        ASSERT_TRUE (spread.prepare (48000.0, 8, 64));

        spread.configure (engineUnisonSettings (2, 2, 1, 0.0f, 0.8f)); // "Fifth", spread 80 %
        spread.reset();
        const auto& two = spread.layout();
        ASSERT_EQ (two.audibleCount, 2);
        EXPECT_FLOAT_EQ (two.pan[0], -0.8f);
        EXPECT_FLOAT_EQ (two.pan[1], 0.8f);
        EXPECT_NEAR (12.0 * std::log2 (two.ratio[1]), 7.0, 1.0e-6);

        spread.configure (engineUnisonSettings (2, 1, 1, 40.0f, 0.8f));
        spread.reset();
        const auto& one = spread.layout();
        ASSERT_EQ (one.audibleCount, 1);
        EXPECT_EQ (one.pan[0], 0.0f);
        EXPECT_NEAR (one.ratio[0], 1.0, 1.0e-12);
        EXPECT_FLOAT_EQ (one.gain[0], 1.0f);
    }

    // Two settings the engine leaves at fixed values: the asymmetry moves only the lower copy of each pair,
    // by (1 + asymmetry) x its deviation, and a normalisation exponent of 1 gives the copies unit power.
    TEST (UnisonSettingsRange, AsymmetryWidensTheLowerCopiesAndFullNormalisationGivesUnitPower)
    {
        UnisonSpread spread;
        ASSERT_TRUE (spread.prepare (48000.0, 8, 64));
        auto settings = engineUnisonSettings (1, 8, 3, 100.0f, 1.0f); // three pairs, full amount
        settings.superAsymmetry = 0.1f;
        settings.normalisation = 1.0f;
        spread.configure (settings);
        spread.reset();
        const auto& layout = spread.layout();
        ASSERT_EQ (layout.audibleCount, 7);
        EXPECT_NEAR (layout.ratio[5], 1.11, 1.0e-6);
        EXPECT_NEAR (layout.ratio[6], 1.0 - 1.1 * 0.11, 1.0e-6);
        EXPECT_NEAR (layout.ratio[2], 1.0 - 1.1 * 0.022, 1.0e-6);

        double power = 0.0;
        for (int i = 0; i < 7; ++i)
            power += (double)layout.gain[(size_t)i] * layout.gain[(size_t)i];
        EXPECT_NEAR (power, 1.0, 1.0e-6);
        // The centre at level 1 and six sides at 0.5: 1 / sqrt (1 + 6 x 0.25).
        EXPECT_NEAR (layout.gain[0], 1.0 / std::sqrt (2.5), 1.0e-6);
    }

} // namespace
} // namespace solvantrix
