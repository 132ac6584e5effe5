// Level trims: the table's rows against the text, and the open rows against the measured gain.

#include "FactoryData.h"
#include "FactoryRenders.h"
#include "TrimFitting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // Relies on the trim being the last value of a preset. A preset without values gives NAN,
    // which fails ordinary comparisons instead of passing for a real trim.
    float trimOf (const PresetEntry& entry)
    {
        return entry.values.empty() ? NAN : entry.values.back().value;
    }

    // The limits and mean one category must meet, with the ids of the presets allowed to sit on
    // each limit. Several presets may share a limit, hence the lists.
    struct CategoryTrims
    {
        double lowest, highest, mean;
        juce::StringArray lowestIds, highestIds;
    };

    CategoryTrims categoryTrims (const juce::String& code)
    {
        const auto& row = factoryFacts()["trims"]["categories"][juce::Identifier (code)];
        CategoryTrims t{ (double)row["lowest"], (double)row["highest"], (double)row["mean"], {}, {} };
        // Both id fields must hold arrays, even for a single id, because the result of getArray is
        // dereferenced directly.
        for (const auto& id : *row["lowestIds"].getArray())
            t.lowestIds.add (id.toString());
        for (const auto& id : *row["highestIds"].getArray())
            t.highestIds.add (id.toString());
        return t;
    }

    TEST (FactoryTrims, TableRowsKeepTheGivenValuesBoundsAndMeans)
    {
        const auto given = givenTrims();
        ASSERT_EQ (given.size(), 50u);
        EXPECT_DOUBLE_EQ (given.at ("CB-02"), 4.98);
        EXPECT_DOUBLE_EQ (given.at ("CB-27"), 12.00);

        for (const auto& code : builtCodes())
        {
            const auto bounds = categoryTrims (code);
            double sum = 0.0;
            const auto indexes = categoryIndexes (code);
            for (auto i : indexes)
            {
                const auto& entry = managerList()[(size_t)i];
                // Stops the test here, since back() on an empty list is undefined.
                ASSERT_FALSE (entry.values.empty());
                EXPECT_EQ (entry.values.back().id, "syn.fx.trim") << entry.meta.id;
                const double trim = trimOf (entry);
                sum += trim;
                // The trim comes from a float, so a two-decimal value is rarely exact after
                // widening to double. Scaling by 100 and allowing 0.001 accepts 1.89f but rejects
                // a row such as 1.895.
                EXPECT_NEAR (trim * 100.0, std::round (trim * 100.0), 1.0e-3)
                    << entry.meta.id << " has more than two decimals";
                EXPECT_NE (std::round (trim * 100.0), 0.0) << entry.meta.id;
                // Both sides are narrowed to float, because the table's trim has already lost the
                // extra digits of the double it is compared with.
                if (const auto g = given.find (entry.meta.id); g != given.end())
                    EXPECT_FLOAT_EQ ((float)trim, (float)g->second) << entry.meta.id;

                const bool lowestRow = bounds.lowestIds.contains (entry.meta.id);
                const bool highestRow = bounds.highestIds.contains (entry.meta.id);
                EXPECT_GE (trim, bounds.lowest - 1.0e-6) << entry.meta.id;
                EXPECT_LE (trim, bounds.highest + 1.0e-6) << entry.meta.id;
                // A row not listed for a limit has to differ from it by a whole 0.01 step. Testing
                // for half a step leaves room for float error: with a lowest of -4.81, a row of
                // -4.80 passes and -4.81 fails.
                if (!lowestRow)
                    EXPECT_GT (trim, bounds.lowest + 0.005) << entry.meta.id << " reaches the lowest row";
                if (!highestRow)
                    EXPECT_LT (trim, bounds.highest - 0.005) << entry.meta.id << " reaches the highest row";
            }
            // The mean is rounded to two decimals before comparing, the same condition fitOffset
            // searches for, so bounds.mean has to be a two-decimal figure. A category without
            // presets would give NaN and fail.
            EXPECT_NEAR (std::round (sum / (double)indexes.size() * 100.0) / 100.0, bounds.mean, 1.0e-9) << code;
        }
        EXPECT_FLOAT_EQ (trimOf (managerList()[1]), 1.89f);
        EXPECT_TRUE (managerList()[0].values.empty()) << "Init has no trim";
    }

    TEST (FactoryTrims, FittingRuleKeepsRowsInsideAndOffZero)
    {
        EXPECT_DOUBLE_EQ (openTrimRow (3.004, 1.0, -4.81, 12.0), 4.0);
        // With a highest of 12.0 the ceiling for an open row is 11.99, and with a lowest of -4.81
        // the floor is -4.80.
        EXPECT_DOUBLE_EQ (openTrimRow (20.0, 0.0, -4.81, 12.0), 11.99);
        EXPECT_DOUBLE_EQ (openTrimRow (-20.0, 0.0, -4.81, 12.0), -4.80);
        // Both inputs round to zero, so the sign of the unrounded sum decides between 0.01 and
        // -0.01.
        EXPECT_DOUBLE_EQ (openTrimRow (0.001, 0.0, -4.81, 12.0), 0.01);
        EXPECT_DOUBLE_EQ (openTrimRow (-0.001, 0.0, -4.81, 12.0), -0.01);
        EXPECT_NEAR (rankCorrelation ({ 1, 2, 3, 4 }, { 10, 20, 30, 40 }), 1.0, 1e-12);
        EXPECT_NEAR (rankCorrelation ({ 1, 2, 3, 4 }, { 4, 3, 2, 1 }), -1.0, 1e-12);
        EXPECT_NEAR (rankCorrelation ({ 1, 1, 2 }, { 1, 2, 3 }), 0.8660254, 1e-6); // ties share rank 1.5
        // The open rows become c and 2 + c, so the mean is (3 + 2c) / 3 and an offset near 1.5
        // gives 2.0. The fit matches only the rounded mean, hence the 0.005 tolerance on the
        // unrounded one.
        const auto c = fitOffset ({ 1.0 }, { 0.0, 2.0 }, 2.0, -10.0, 10.0);
        EXPECT_NEAR (categoryMean ({ 1.0 }, { 0.0, 2.0 }, c, -10.0, 10.0), 2.0, 0.005);
    }

    class TrimFollowsGain : public ::testing::TestWithParam<const char*>
    {
    };

    // Over the designed presets of a category, a quieter sound gets the larger trim.
    TEST_P (TrimFollowsGain, RankCorrelationOfTrimAndMeasuredGain)
    {
        // Filled in step, so that the same index in both lists means the same preset, as
        // rankCorrelation needs.
        std::vector<double> trims, gains;
        for (auto i : categoryIndexes (GetParam()))
        {
            const auto& entry = managerList()[(size_t)i];
            const auto& m = phraseMeasurement (i);
            // Comes before the skip below, so full presets must measure as finite too, although
            // they take no part in the correlation.
            ASSERT_TRUE (m.levels.finite) << entry.meta.id;
            if (isFullPreset (entry.meta.id))
                continue;
            trims.push_back (trimOf (entry));
            gains.push_back (m.gainDb);
            std::printf ("%s trim %6.2f measured gain %6.2f (peak %6.2f, loudest 300 ms %6.2f)\n",
                         entry.meta.id.toRawUTF8(), trimOf (entry), m.gainDb, m.levels.peakDb, m.levels.rmsDb);
        }
        // The open rows are the measured gain plus one offset, so they follow a change of any sound.
        const auto given = givenTrims();
        const auto bounds = categoryTrims (GetParam());
        // Start values far outside any real offset, so the first usable row replaces both. If no
        // row qualifies, the difference stays hugely negative and the spread check passes.
        double lowOffset = 1.0e9, highOffset = -1.0e9;
        for (auto i : categoryIndexes (GetParam()))
        {
            const auto& entry = managerList()[(size_t)i];
            const auto trim = (double)trimOf (entry);
            const auto gain = (double)phraseMeasurement (i).gainDb;
            // Only rows that still show the offset count. Given rows were not fitted, and a row
            // held at a limit hides it: a gain of 20 with offset 0 and a highest of 12 gives
            // 11.99, a difference of -8.01. The extra 0.001 in each limit absorbs float error.
            if (given.count (entry.meta.id) > 0 || trim <= bounds.lowest + 0.011 || trim >= bounds.highest - 0.011 ||
                gain >= 11.999)
                continue;
            lowOffset = std::min (lowOffset, trim - gain);
            highOffset = std::max (highOffset, trim - gain);
        }
        // Rounding moves a row by up to 0.005 either way, so two rows with the same offset can
        // differ by 0.01; the rest is for float error. With offset 1, gains 3.004 and 3.006 give
        // rows 4.00 and 4.01, and differences of 0.996 and 1.004.
        EXPECT_LE (highOffset - lowOffset, 0.011)
            << "the open rows no longer match the measured gains: run the fitting tool";

        // Unlike the spread check, this includes given rows and rows near a limit. Ranks ask only
        // that trims and gains rise together, not that they differ by a constant.
        const auto rho = rankCorrelation (trims, gains);
        std::printf ("%s rank correlation %.3f over %d designed presets\n", GetParam(), rho, (int)trims.size());
        EXPECT_GE (rho, 0.8);
    }

    // The codes are written out here, so a new category is not covered by these checks until it is
    // added to this list.
    INSTANTIATE_TEST_SUITE_P (FactoryTrims, TrimFollowsGain, ::testing::Values ("CB", "MB", "AL", "CL", "PD", "PL", "KY", "SQ", "FX", "EX"));

    // The fitting tool: run by hand (--gtest_also_run_disabled_tests --gtest_filter='*FitOpenRows*') after a
    // sound changes; it prints the open rows for the catalogue and writes them to tests/factory/data.
    TEST (FactoryTrimTool, DISABLED_FitOpenRows)
    {
        const auto given = givenTrims();
        juce::String report;
        for (const auto& code : builtCodes())
        {
            const auto bounds = categoryTrims (code);
            std::vector<double> givenRows, openGains;
            juce::StringArray openIds;
            // Sorts the category into fixed rows, which only weigh on the mean, and open rows,
            // which the offset moves. openIds and openGains grow together, so index k names the
            // same preset in both.
            for (auto i : categoryIndexes (code))
            {
                const auto& id = managerList()[(size_t)i].meta.id;
                if (const auto g = given.find (id); g != given.end())
                    givenRows.push_back (g->second);
                else
                {
                    openIds.add (id);
                    openGains.push_back (phraseMeasurement (i).gainDb);
                }
            }
            const auto offset = fitOffset (givenRows, openGains, bounds.mean, bounds.lowest, bounds.highest);
            // Ends the tool before anything is printed or written, so one category without a
            // fitting offset leaves the existing trim_fit.txt as it was.
            ASSERT_FALSE (std::isnan (offset)) << code;
            report << "// " << code << ": offset " << juce::String (offset, 4) << " dB, mean "
                   << juce::String (categoryMean (givenRows, openGains, offset, bounds.lowest, bounds.highest), 4)
                   << "\n";
            // Each line is ready to paste as an initialiser: a gain of 3.004 with offset 1 ends in
            // 4.00f }, followed by the measured gain 3.00 as a comment.
            for (int k = 0; k < openIds.size(); ++k)
                report << "{ \"" << openIds[k] << "\", "
                       << juce::String (openTrimRow (openGains[(size_t)k], offset, bounds.lowest, bounds.highest), 2)
                       << "f }, // measured gain " << juce::String (openGains[(size_t)k], 2) << "\n";
        }
        std::printf ("%s", report.toRawUTF8());
        juce::File (SOLVANTRIX_FACTORY_DATA).getChildFile ("trim_fit.txt").replaceWithText (report);
    }

} // namespace
} // namespace solvantrix
