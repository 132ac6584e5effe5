/*
 * Checks the tables that turn a quality level and a sample rate into oversampling factors, and the
 * factor that goes with each level. One table drives the test: every row pairs a rate with the
 * expected engine and voice factors for levels 0 to 3. Levels outside that range are tried
 * afterwards on their own.
 */
#include "core/QualityLevels.h"

#include <gtest/gtest.h>

#include <limits>

namespace solvantrix
{
namespace
{
TEST (QualityLevels, FactorsForEveryLevelAndRate)
{
    struct Row
    {
        double rate;
        int engine[4];
        int voice[4];
    };

    // In these rows rate times factor stays at or below 384000: 48000 x 8, 96000 x 4 and 192000 x
    // 2 all reach it, while 200000 x 2 would pass it and falls to 1.
    const Row rows[] = {
        { 44100.0, { 1, 1, 2, 8 }, { 1, 2, 2, 4 } },
        { 48000.0, { 1, 1, 2, 8 }, { 1, 2, 2, 4 } },
        { 88200.0, { 1, 1, 2, 4 }, { 1, 2, 2, 4 } },
        { 96000.0, { 1, 1, 2, 4 }, { 1, 2, 2, 4 } },
        { 176400.0, { 1, 1, 2, 2 }, { 1, 2, 2, 2 } },
        { 192000.0, { 1, 1, 2, 2 }, { 1, 2, 2, 2 } },
        { 200000.0, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        { std::numeric_limits<double>::quiet_NaN(), { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
    };

    for (const auto& row : rows)
    {
        for (int q = 0; q < 4; ++q)
        {
            EXPECT_EQ (engineOversampling (q, row.rate), row.engine[q]) << "level " << q << " at " << row.rate;
            EXPECT_EQ (voiceOversampling (q, row.rate), row.voice[q]) << "level " << q << " at " << row.rate;
        }
    }

    // Indexed by level; the values do not fall steadily, as level 1 has the largest.
    const float budgets[] = { 0.5f, 0.6f, 0.5f, 0.25f };

    for (int q = 0; q < 4; ++q)
        EXPECT_FLOAT_EQ (qualityFactor (q), budgets[q]);

    // Levels outside 0..3 are clamped.
    EXPECT_EQ (engineOversampling (7, 48000.0), 8);
    EXPECT_EQ (voiceOversampling (-2, 48000.0), 1);
    EXPECT_FLOAT_EQ (qualityFactor (9), 0.25f);
}

} // namespace
} // namespace solvantrix
