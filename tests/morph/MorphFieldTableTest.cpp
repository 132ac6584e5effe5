// Every field of the sound under the morph blend, by its rule: the continuous amounts as the weighted
// sum of the four corners, times, cutoffs and rates in the log domain, and every switch, choice and
// count copied from the heaviest corner. Each corner holds its own value in every field, so a field
// blended by the wrong rule, or left out, shows.

#include "engine/morph/MorphBlend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace solvantrix
{
namespace
{
    using FloatField = std::function<float&(SynthParams&)>;
    using IntField = std::function<int32_t&(SynthParams&)>;

    // Accessors to the sound's fields, sorted by the rule the blend must use for them. The list a
    // field sits in decides which expected value the test computes, so moving an accessor to
    // another list changes the check. The accessors return writable references, so the same lists
    // fill the corners in distinctCorners and read the blended result.
    struct Fields
    {
        // A linear field is expected as the weighted sum of the corners. A geometric one goes
        // through a logarithm, so its corner values must be above 0.
        std::vector<FloatField> linear, geometric;
        std::vector<IntField> copied;
    };

    // The order of the calls here fixes both the index k printed when a check fails and the value
    // distinctCorners gives the field. A new field of the sound has to be added to one of the
    // lists by hand, or this test says nothing about it.
    Fields soundFields()
    {
        Fields f;
        for (size_t n = 0; n < (size_t)SynthParams::numOscillators; ++n)
        {
            // The index is captured by value because the accessor outlives the loop. The return
            // type is spelled out because a lambda would otherwise return a copy, which could be
            // neither written nor bound to float&.
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.osc[n].fine; });
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.osc[n].pulseWidth; });
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.osc[n].level; });
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.osc[n].pan; });
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.osc[n].phase; });
            f.copied.push_back ([n] (SynthParams& p) -> int32_t& { return p.osc[n].wave; });
            f.copied.push_back ([n] (SynthParams& p) -> int32_t& { return p.osc[n].octave; });
            f.copied.push_back ([n] (SynthParams& p) -> int32_t& { return p.osc[n].coarse; });
        }
        // Pointers to members let one loop body serve both filters; (p.*filter) picks the filter
        // out of whichever record is passed in.
        for (auto filter : { &SynthParams::filter1, &SynthParams::filter2 })
        {
            f.linear.push_back ([filter] (SynthParams& p) -> float& { return (p.*filter).resonance; });
            f.linear.push_back ([filter] (SynthParams& p) -> float& { return (p.*filter).keytrack; });
            f.linear.push_back ([filter] (SynthParams& p) -> float& { return (p.*filter).envAmount; });
            f.geometric.push_back ([filter] (SynthParams& p) -> float& { return (p.*filter).cutoff; });
            f.copied.push_back ([filter] (SynthParams& p) -> int32_t& { return (p.*filter).mode; });
        }
        for (auto env : { &SynthParams::ampEnv, &SynthParams::filterEnv, &SynthParams::env3, &SynthParams::env4 })
        {
            // The three times blend in the log domain, while the sustain is a level and blends
            // linearly.
            f.geometric.push_back ([env] (SynthParams& p) -> float& { return (p.*env).attack; });
            f.geometric.push_back ([env] (SynthParams& p) -> float& { return (p.*env).decay; });
            f.linear.push_back ([env] (SynthParams& p) -> float& { return (p.*env).sustain; });
            f.geometric.push_back ([env] (SynthParams& p) -> float& { return (p.*env).release; });
        }
        // The LFO's sync, global and divisionBeats go into no list; distinctCorners sets them by
        // name and the test compares them by name.
        for (size_t n = 0; n < (size_t)SynthParams::numLfos; ++n)
        {
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.lfo[n].phase; });
            f.linear.push_back ([n] (SynthParams& p) -> float& { return p.lfo[n].amount; });
            f.geometric.push_back ([n] (SynthParams& p) -> float& { return p.lfo[n].rate; });
            f.geometric.push_back ([n] (SynthParams& p) -> float& { return p.lfo[n].fade; });
            f.copied.push_back ([n] (SynthParams& p) -> int32_t& { return p.lfo[n].shape; });
            f.copied.push_back ([n] (SynthParams& p) -> int32_t& { return p.lfo[n].dest; });
        }
        for (size_t m = 0; m < (size_t)SynthParams::numMacros; ++m)
            f.linear.push_back ([m] (SynthParams& p) -> float& { return p.macros[m]; });

        // A loop over a braced list compiles only if its elements share one type, so a member that
        // is not a float cannot slip into this list.
        for (auto field :
             { &SynthParams::wtPosition, &SynthParams::wtPositionEnv, &SynthParams::noiseLevel, &SynthParams::subLevel,
               &SynthParams::ringLevel, &SynthParams::fmAmount, &SynthParams::crossAmount, &SynthParams::unisonDetune,
               &SynthParams::unisonSpread, &SynthParams::filterBalance, &SynthParams::filterDrive,
               &SynthParams::dnaDrift, &SynthParams::dnaSpread, &SynthParams::dnaWarmth, &SynthParams::env3Amount,
               &SynthParams::env4Amount, &SynthParams::bendRange, &SynthParams::velocitySens,
               &SynthParams::volumeGain })
            f.linear.push_back ([field] (SynthParams& p) -> float& { return p.*field; });
        f.geometric.push_back ([] (SynthParams& p) -> float& { return p.glide; });

        for (auto field :
             { &SynthParams::subOctave, &SynthParams::subWave, &SynthParams::unisonVoices, &SynthParams::unisonMode,
               &SynthParams::unisonChord, &SynthParams::filterRouting, &SynthParams::env3Dest, &SynthParams::env4Dest,
               &SynthParams::voiceMode, &SynthParams::voiceCount, &SynthParams::glideMode })
            f.copied.push_back ([field] (SynthParams& p) -> int32_t& { return p.*field; });
        return f;
    }

    // Corner i (0 = A .. 3 = D): a positive value of its own in every field; the log-domain fields
    // hold values under 1 in some corners too (a slow LFO rate, a short attack).
    std::array<SynthParams, 4> distinctCorners (Fields& f)
    {
        std::array<SynthParams, 4> corners{};
        for (size_t i = 0; i < 4; ++i)
        {
            auto& p = corners[i];
            // The counter runs on through the three loops without a restart, so a field's value
            // depends on its place across all the lists.
            int k = 0;
            // Example: the field at k = 2 holds 1.24 in A and 3.14 in B, 1.9 more per corner. At x
            // 0.3, y 0.6 the weights are 0.28, 0.12, 0.42 and 0.18, so its blend is 1.24 + 1.9 *
            // 1.5 = 4.09.
            for (auto& field : f.linear)
                field (p) = 0.5f + 0.37f * (float)(k++) + 1.9f * (float)i;
            // The remainder keeps these values between 0.05 and 1.55, on both sides of 1, where
            // the logarithm changes sign, and above 0, where it is defined.
            for (auto& field : f.geometric)
                field (p) = 0.05f + 0.04f * (float)(k++ % 16) + 0.3f * (float)i;
            // The last digit names the corner and the digits before it the field: a value ending
            // in 2 can only come from C.
            for (auto& field : f.copied)
                field (p) = 10 * (k++) + (int32_t)i;
            // A float that is copied rather than blended, so it fits none of the lists.
            p.envCurve = 0.1f * (float)i;
            // One switch cannot tell four corners apart, but hardSync and global together can: A
            // has neither, B only hardSync, C only global, D both.
            p.hardSync = i % 2 == 1;
            for (size_t n = 0; n < (size_t)SynthParams::numLfos; ++n)
            {
                p.lfo[n].sync = i % 2 == 0;
                p.lfo[n].global = i >= 2;
                // Distinct across corners and LFOs alike: LFO index 1 holds 1.25, 1.5, 1.75 and
                // 2.0 in A to D.
                p.lfo[n].divisionBeats = 0.25 * (double)(i + 1) + (double)n;
            }
        }
        return corners;
    }
} // namespace

TEST (MorphFieldTable, EveryFieldFollowsItsOwnRule)
{
    auto fields = soundFields();
    const auto corners = distinctCorners (fields);

    // The heaviest corner is written out by hand instead of being derived from the weights, so the
    // expectation does not lean on the arithmetic under test.
    struct Case
    {
        float x, y;
        size_t heaviest;
    };
    // Each corner wins once and without a tie. The top weights are 0.42 for C, 0.72 for B, 0.63
    // for D and 0.56 for A.
    const Case cases[]{ { 0.3f, 0.6f, 2 }, { 0.8f, 0.1f, 1 }, { 0.9f, 0.7f, 3 }, { 0.2f, 0.3f, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << " y " << c.y);
        const double x = c.x, y = c.y;
        // A sits at (0, 0), B at (1, 0), C at (0, 1) and D at (1, 1); the four weights add up to
        // 1.
        const double w[4]{ (1 - x) * (1 - y), x * (1 - y), (1 - x) * y, x * y };
        auto r = blendMorphCorners (corners[0], &corners[1], &corners[2], &corners[3], c.x, c.y);
        auto values = corners; // the accessors take a record they may write to

        for (size_t k = 0; k < fields.linear.size(); ++k)
        {
            double sum = 0.0;
            for (size_t i = 0; i < 4; ++i)
                sum += w[i] * fields.linear[k](values[i]);
            EXPECT_NEAR (fields.linear[k](r), sum, 1.0e-5 * std::abs (sum)) << "linear field " << k;
        }
        for (size_t k = 0; k < fields.geometric.size(); ++k)
        {
            // The exponential of the weighted logs is a weighted geometric mean. Corner values of
            // 0.05, 0.35, 0.65 and 0.95 in the first case give about 0.315, where the linear rule
            // would give 0.5, far outside the tolerance.
            double logSum = 0.0;
            for (size_t i = 0; i < 4; ++i)
                logSum += w[i] * std::log ((double)fields.geometric[k](values[i]));
            EXPECT_NEAR (fields.geometric[k](r), std::exp (logSum), 1.0e-5 * std::exp (logSum))
                << "geometric field " << k;
        }

        // Copied values must match exactly, with no tolerance. In the first case envCurve has to
        // be C's 0.2; a weighted sum would give 0.15.
        auto& heaviest = values[c.heaviest];
        for (size_t k = 0; k < fields.copied.size(); ++k)
            EXPECT_EQ (fields.copied[k](r), fields.copied[k](heaviest)) << "copied field " << k;
        EXPECT_EQ (r.envCurve, heaviest.envCurve);
        EXPECT_EQ (r.hardSync, heaviest.hardSync);
        for (size_t n = 0; n < (size_t)SynthParams::numLfos; ++n)
        {
            EXPECT_EQ (r.lfo[n].sync, heaviest.lfo[n].sync) << n;
            EXPECT_EQ (r.lfo[n].global, heaviest.lfo[n].global) << n;
            EXPECT_EQ (r.lfo[n].divisionBeats, heaviest.lfo[n].divisionBeats) << n;
        }
    }
}

TEST (MorphFieldTable, EachMatrixSlotSumsOnlyTheCornersRoutedAsTheHeaviest)
{
    // Slot k: corners whose routing matches the heaviest (C at x 0.3, y 0.6) add their weighted amount.
    std::array<SynthParams, 4> corners{};
    for (size_t k = 0; k < (size_t)SynthParams::numMatrixSlots; ++k)
        for (size_t i = 0; i < 4; ++i)
        {
            // In slot k, corner i differs from C in source, dest or via when bit i of k is set.
            const bool differs = i != 2 && ((k >> i) & 1) != 0;
            // Only one of the three routing parts differs in a given slot, so a blend that ignored
            // source, dest or via when matching would add a corner too many.
            const int32_t part = (int32_t)(k % 3);
            // Slot 5 is binary 101: A differs by its via (5 % 3 is 2), and the bit for C is
            // ignored. B, C and D then add 0.12 * 0.25 + 0.42 * 0.35 + 0.18 * 0.45 = 0.258.
            corners[i].matrix[k] = { 1 + (differs && part == 0 ? 1 : 0), 2 + (differs && part == 1 ? 1 : 0),
                                     0.1f * (float)(i + 1) + 0.01f * (float)k, differs && part == 2 ? 4 : 0 };
        }

    const double x = 0.3, y = 0.6;
    const double w[4]{ (1 - x) * (1 - y), x * (1 - y), (1 - x) * y, x * y };
    const auto r = blendMorphCorners (corners[0], &corners[1], &corners[2], &corners[3], 0.3f, 0.6f);

    for (size_t k = 0; k < (size_t)SynthParams::numMatrixSlots; ++k)
    {
        // The sum is not divided by the weight of the matching corners, so a slot loses depth as
        // corners drop out. In slot 11 only C is left, with 0.42 * 0.41 = 0.172.
        double amount = 0.0;
        for (size_t i = 0; i < 4; ++i)
            if (i == 2 || ((k >> i) & 1) == 0)
                amount += w[i] * corners[i].matrix[k].amount;
        EXPECT_EQ (r.matrix[k].source, corners[2].matrix[k].source) << k;
        EXPECT_EQ (r.matrix[k].dest, corners[2].matrix[k].dest) << k;
        EXPECT_EQ (r.matrix[k].via, corners[2].matrix[k].via) << k;
        EXPECT_NEAR (r.matrix[k].amount, amount, 1.0e-6) << k;
    }
}

} // namespace solvantrix
