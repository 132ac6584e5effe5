/*
 * Checks the copy layouts of the super and chord unison modes, and the interval table of the chord
 * shapes, against written-out values. Small helpers turn voices, detune and spread into settings,
 * and layoutFor runs these through a new module, so the table cases share no state. Tests that
 * keep one UnisonSpread over several calls look at what prepare accepts, refuses or changes. A
 * layout is read after prepare, configure and reset in that order, except where a second prepare
 * is itself the subject.
 */
#include "engine/unison/ChordShapes.h"
#include "engine/unison/UnisonSpread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace solvantrix
{
namespace
{
// Engine settings: unison mode 1 Super, 2 Chord.
UnisonLayout layoutFor (const UnisonSettings& settings)
{
    // A new module per call keeps earlier settings out of the result. The layout is returned by
    // value because spread ends with this function. EXPECT is used since a gtest ASSERT cannot
    // return from a function that has a result.
    UnisonSpread spread;
    EXPECT_TRUE (spread.prepare (48000.0, 8, 64));
    spread.configure (settings);
    spread.reset();
    return spread.layout();
}

double semitonesOf (double ratio)
{
    return 12.0 * std::log2 (ratio);
}

struct LayoutCase
{
    std::string name;
    UnisonSettings settings;
    std::vector<double> ratios; // empty: not checked
    std::vector<double> semitones; // empty: not checked
    // Empty pans or gains are skipped too. At least one list must be filled, as the longest one
    // gives the expected number of copies.
    std::vector<float> pans;
    std::vector<float> gains;
};

UnisonSettings chord (int row, int voices, float detuneCents = 0.0f, float spread = 1.0f)
{
    // The row comes first in this helper but after the voices in engineUnisonSettings.
    return engineUnisonSettings (2, voices, row, detuneCents, spread);
}

UnisonSettings super (int voices, float detuneCents, float spread = 1.0f)
{
    // Super mode takes the detune as an amount, where 100 is full, and not as an interval in
    // cents.
    return engineUnisonSettings (1, voices, 3, detuneCents, spread);
}

UnisonSettings withRanges (UnisonSettings s, int below, int above)
{
    // Both limits count semitones from the root. A tone outside them moves by octaves: 7 with only
    // 5 allowed above becomes -5.
    s.rangeBelow = below;
    s.rangeAbove = above;
    return s;
}

const std::vector<LayoutCase>& layoutCases()
{
    // Equal chord copies each get n^-0.25, about 0.760, 0.669 and 0.595 here, so their summed
    // power grows as the square root of n.
    const float g3 = std::pow (3.0f, -0.25f), g5 = std::pow (5.0f, -0.25f), g8 = std::pow (8.0f, -0.25f);
    // Built on the first call, so the table exists whenever the suite registration asks for its
    // size. Super rows list the centre, then each pair from the inside out, upper copy first.
    // Their gains start from 1 for the centre and 0.5 for the sides: three pairs have the power 1
    // + 6 x 0.25 = 2.5, and 2.5^-0.25 = 0.7953, halved for the sides. Chord pans are spaced evenly
    // by pitch rank.
    static const std::vector<LayoutCase> cases {
        // Outer pair at the full 0.11 deviation, inner pairs at 1/5 and 3/5 of it.
        { "super P3 full",
          super (8, 100.0f),
          { 1.0, 1.022, 0.978, 1.066, 0.934, 1.11, 0.89 },
          {},
          { 0.0f, 1.0f / 3, -1.0f / 3, 2.0f / 3, -2.0f / 3, 1.0f, -1.0f },
          { 0.7953f, 0.3976f, 0.3976f, 0.3976f, 0.3976f, 0.3976f, 0.3976f } },
        { "super P1", super (3, 100.0f), { 1.0, 1.11, 0.89 }, {}, { 0.0f, 1.0f, -1.0f }, { 0.9036f, 0.4518f, 0.4518f } },
        { "super P2 half width",
          super (6, 100.0f, 0.5f),
          { 1.0, 1.0 + 0.11 / 3, 1.0 - 0.11 / 3, 1.11, 0.89 },
          {},
          { 0.0f, 0.25f, -0.25f, 0.5f, -0.5f },
          { 0.8409f, 0.4204f, 0.4204f, 0.4204f, 0.4204f } },
        // Amount 0.5 cubed: the outer pair deviates by 0.125 x 0.11.
        { "super half amount", super (4, 50.0f), { 1.0, 1.01375, 0.98625 }, {}, {}, {} },
        { "super detune 0", super (8, 0.0f), { 1, 1, 1, 1, 1, 1, 1 }, {}, { 0.0f, 1.0f / 3, -1.0f / 3, 2.0f / 3, -2.0f / 3, 1.0f, -1.0f }, {} },
        // Five copies folded onto 36 semitones, spread over the 8 cent duplicate detune.
        { "chord octaves x8",
          chord (0, 8),
          {},
          { 0, 12, 24, 36 - 0.04, 36 - 0.02, 36, 36 + 0.02, 36 + 0.04 },
          { -1.0f, -5.0f / 7, -3.0f / 7, -1.0f / 7, 1.0f / 7, 3.0f / 7, 5.0f / 7, 1.0f },
          std::vector<float> (8, g8) },
        { "chord major x5", chord (3, 5), {}, { 0, 4, 7, 12, 16 }, { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f }, std::vector<float> (5, g5) },
        { "chord major x3", chord (3, 3), {}, { 0, 4, 7 }, { -1.0f, 0.0f, 1.0f }, { g3, g3, g3 } },
        // The shape spans two octaves, so its second round starts at 24.
        { "chord minor 11 x8", chord (22, 8), {}, { 0, 3, 7, 10, 14, 17, 24, 27 }, {}, std::vector<float> (8, g8) },
        // 40 and 55 fold down to 28 and 31; two copies share 31 (+-4 cents) and the
        // pitch rank sets the positions, ties in entry order.
        { "chord open major x8",
          chord (24, 8),
          {},
          { 0, 7, 16, 24, 31 - 0.04, 28, 36, 31 + 0.04 },
          { -1.0f, -5.0f / 7, -3.0f / 7, -1.0f / 7, 3.0f / 7, 1.0f / 7, 1.0f, 5.0f / 7 },
          {} },
        // Chord detune spreads the copies by pitch rank: half of 20 cents each way.
        { "chord major x3 detuned", chord (3, 3, 40.0f), {}, { -0.1, 4, 7.1 }, {}, {} },
        // A narrow range folds the fifth below the root.
        { "chord major folded up", withRanges (chord (3, 3), 12, 5), {}, { 0, 4, -5 }, { 0.0f, 1.0f, -1.0f }, {} },
    };
    return cases;
}

// The parameter is an index into layoutCases, so failure messages add the case name to identify
// the row.
class UnisonLayouts : public ::testing::TestWithParam<size_t>
{
};

TEST_P (UnisonLayouts, MatchTheirTable)
{
    const auto& c = layoutCases()[GetParam()];
    const auto layout = layoutFor (c.settings);
    // Lists may be empty, so the longest one stands for the copy count.
    const auto count = std::max ({ c.ratios.size(), c.semitones.size(), c.pans.size(), c.gains.size() });

    EXPECT_EQ (layout.audibleCount, (int) count) << c.name;
    // One bit per audible copy from bit 0 up: three copies give 7. The shift needs a count below
    // 32.
    EXPECT_EQ (layout.audibleMask, (1u << count) - 1u) << c.name;

    for (size_t i = 0; i < c.ratios.size(); ++i)
        EXPECT_NEAR (layout.ratio[i], c.ratios[i], 1.0e-6) << c.name << " copy " << i;

    // The tolerance is 0.001 cents, far below the 2 cent steps between duplicates in the table.
    for (size_t i = 0; i < c.semitones.size(); ++i)
        EXPECT_NEAR (semitonesOf (layout.ratio[i]), c.semitones[i], 1.0e-5) << c.name << " copy " << i;

    for (size_t i = 0; i < c.pans.size(); ++i)
        EXPECT_NEAR (layout.pan[i], c.pans[i], 1.0e-6f) << c.name << " copy " << i;

    // Super gains are written to four decimals, hence the wider tolerance.
    for (size_t i = 0; i < c.gains.size(); ++i)
        EXPECT_NEAR (layout.gain[i], c.gains[i], 5.0e-4f) << c.name << " copy " << i;

    // Slots past the audible copies must hold gain 0, not a leftover value.
    for (size_t i = count; i < UnisonLayout::maxCopies; ++i)
        EXPECT_EQ (layout.gain[i], 0.0f) << c.name << " copy " << i;
}

// The range excludes its end, which gives one test per row; a new row is picked up without a
// change here.
INSTANTIATE_TEST_SUITE_P (Table, UnisonLayouts, ::testing::Range<size_t> (0, layoutCases().size()));

TEST (UnisonSpread, ChordGainsFollowTheQuarterPowerLaw)
{
    EXPECT_NEAR (layoutFor (chord (3, 3)).gain[0], 0.760f, 5.0e-4f);
    EXPECT_NEAR (layoutFor (chord (3, 8)).gain[0], 0.595f, 5.0e-4f);
}

// 2 to 4 voices give three copies, 5 or 6 give five, 7 or 8 give seven.
TEST (UnisonSpread, SuperPairsFollowTheVoiceCount)
{
    // Indexed by the voice count; the first two entries only pad the array, as the loop starts at
    // 2.
    const int expected[] = { 0, 0, 3, 3, 3, 5, 5, 7, 7 };

    for (int voices = 2; voices <= 8; ++voices)
        EXPECT_EQ (layoutFor (super (voices, 50.0f)).audibleCount, expected[voices]) << voices;
}

//==============================================================================
TEST (UnisonSpread, RefusesRatesOutsideItsRange)
{
    UnisonSpread spread;
    EXPECT_FALSE (spread.isPrepared());

    // Two rates below the range, two above, zero, and NaN, which compares false with every bound
    // and so would slip through a check that only looks for values outside.
    for (const auto rate : { 32000.0, 22050.0, 352800.0, 384000.0, 0.0, std::numeric_limits<double>::quiet_NaN() })
    {
        EXPECT_FALSE (spread.prepare (rate, 8, 64)) << rate;
        EXPECT_FALSE (spread.isPrepared()) << rate;
    }

    for (const auto rate : { 44100.0, 48000.0, 192000.0 })
    {
        EXPECT_TRUE (spread.prepare (rate, 8, 64)) << rate;
        EXPECT_TRUE (spread.isPrepared()) << rate;
    }

    // A refused rate also cancels the earlier successful prepare, so the module does not stay
    // ready at the old rate.
    EXPECT_FALSE (spread.prepare (32000.0, 8, 64));
    EXPECT_FALSE (spread.isPrepared());
}

TEST (UnisonSpread, NonFiniteSettingsTakeTheirDefaults)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    auto broken = super (8, 50.0f);
    broken.superAmount = nan;
    // Infinity has to give the default of 0.5 too, and not the upper bound of the range.
    broken.sideLevel = std::numeric_limits<float>::infinity();
    broken.width = nan;
    broken.normalisation = nan;
    broken.superCurve = nan;
    broken.superMaxDeviation = nan;

    // Width and normalisation are set because their defaults differ from what super (8, 50) gives.
    // Curve and maximum deviation are left alone, so the test also requires their defaults to
    // match the engine's values.
    auto defaults = super (8, 50.0f);
    defaults.superAmount = 0.5f;
    defaults.sideLevel = 0.5f;
    defaults.width = 0.5f;
    defaults.normalisation = 1.0f;

    const auto a = layoutFor (broken), b = layoutFor (defaults);
    EXPECT_EQ (a.audibleCount, 7);

    for (int i = 0; i < UnisonLayout::maxCopies; ++i)
    {
        EXPECT_DOUBLE_EQ (a.ratio[(size_t) i], b.ratio[(size_t) i]) << i;
        EXPECT_FLOAT_EQ (a.pan[(size_t) i], b.pan[(size_t) i]) << i;
        EXPECT_FLOAT_EQ (a.gain[(size_t) i], b.gain[(size_t) i]) << i;
    }

    auto chordCopies = chord (3, 3);
    chordCopies.copies = nan;
    // A NaN copy count falls back to a single copy, not to the three asked for before.
    EXPECT_EQ (layoutFor (chordCopies).audibleCount, 1);
}

// The capacity bounds the copies, also when a later prepare lowers it.
TEST (UnisonSpread, CapacityLimitsTheCopies)
{
    UnisonSpread spread;
    ASSERT_TRUE (spread.prepare (48000.0, 8, 64));
    // Twelve copies are asked for, above the capacity of 8.
    spread.configure (chord (3, 12));
    spread.reset();
    EXPECT_EQ (spread.layout().audibleCount, 8);

    // No configure or reset follows: prepare alone must cut the stored copies to 4 and renew the
    // layout, including its gain of 4^-0.25, about 0.707.
    ASSERT_TRUE (spread.prepare (48000.0, 4, 64));
    EXPECT_EQ (spread.getSettings().copies, 4.0f);
    EXPECT_EQ (spread.layout().audibleCount, 4);
    EXPECT_NEAR (spread.layout().gain[0], std::pow (4.0f, -0.25f), 1.0e-5f);
}

//==============================================================================
TEST (ChordShapes, EveryRow)
{
    struct Row
    {
        const char* name;
        std::vector<int> intervals;
    };

    // Sized by numChordShapes, so a surplus row does not compile, and a shape without a row here
    // meets an empty entry and fails.
    const Row rows[numChordShapes] = {
        { "octaves", { 0 } },
        { "fifth", { 0, 7 } },
        { "fourth", { 0, 5 } },
        { "major", { 0, 4, 7 } },
        { "minor", { 0, 3, 7 } },
        { "sus2", { 0, 2, 7 } },
        { "sus4", { 0, 5, 7 } },
        { "diminished", { 0, 3, 6 } },
        { "augmented", { 0, 4, 8 } },
        { "major6", { 0, 4, 7, 9 } },
        { "minor6", { 0, 3, 7, 9 } },
        { "dominant7", { 0, 4, 7, 10 } },
        { "major7", { 0, 4, 7, 11 } },
        { "minor7", { 0, 3, 7, 10 } },
        { "halfDiminished7", { 0, 3, 6, 10 } },
        { "sus4Seventh", { 0, 5, 7, 10 } },
        { "add9", { 0, 4, 7, 14 } },
        { "minorAdd9", { 0, 3, 7, 14 } },
        { "major9", { 0, 4, 7, 11, 14 } },
        { "minor9", { 0, 3, 7, 10, 14 } },
        { "dominant9", { 0, 4, 7, 10, 14 } },
        { "sixNine", { 0, 4, 7, 9, 14 } },
        { "minor11", { 0, 3, 7, 10, 14, 17 } },
        { "quartal", { 0, 5, 10, 15 } },
        { "openMajor", { 0, 7, 16 } },
    };

    for (int row = 0; row < numChordShapes; ++row)
    {
        EXPECT_STREQ (chordShapes[(size_t) row].name, rows[row].name);
        // Stops the test on a size mismatch, because the loop below would otherwise read past the
        // expected intervals.
        ASSERT_EQ (chordSize (row), (int) rows[row].intervals.size()) << rows[row].name;

        for (int j = 0; j < chordSize (row); ++j)
            EXPECT_EQ (chordIntervals (row, j), rows[row].intervals[(size_t) j]) << rows[row].name << " " << j;

        // Columns past the chord's size read as 0. That is also the root's interval, so only
        // chordSize tells a real tone from an unused column.
        for (int j = chordSize (row); j < 8; ++j)
            EXPECT_EQ (chordIntervals (row, j), 0) << rows[row].name << " " << j;
    }

    // Rows run from 0 to 24. An index outside the rows or columns, negative ones included, must
    // give 0 and not read beyond the table.
    EXPECT_EQ (chordSize (25), 0);
    EXPECT_EQ (chordSize (-1), 0);
    EXPECT_EQ (chordIntervals (3, 3), 0);
    EXPECT_EQ (chordIntervals (25, 0), 0);
    EXPECT_EQ (chordIntervals (3, -1), 0);
}

} // namespace
} // namespace solvantrix
