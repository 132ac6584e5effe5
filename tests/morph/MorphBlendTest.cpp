// The morph pad's blend: bilinear weights over the four corners, log-domain blending of times and
// cutoffs, routing-aware matrix amounts, and choices taken from the heaviest corner.

#include "engine/morph/MorphBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace solvantrix
{
namespace
{
    // The tests build whole sounds that differ in a few known fields, pass them to the blend with
    // a pad position and check single fields of the result. A is passed by reference and is always
    // there, while B, C and D are pointers and null means an absent corner. Wavetables are made-up
    // addresses, distinct for each n and not null for n of 1 or more; they are compared and must
    // not be dereferenced.
    const Wavetable* fakeTable (int n)
    {
        return reinterpret_cast<const Wavetable*> (static_cast<std::uintptr_t> (n * 64));
    }

    // A corner that differs from the defaults in linear, geometric and copied fields.
    SynthParams corner (float cutoffHz, float resonance, int filterMode, int tag)
    {
        SynthParams p;
        p.filter1.cutoff = cutoffHz;
        p.filter1.resonance = resonance;
        p.filter1.mode = filterMode;
        // The tag marks the fields that are copied whole. Tags 0 to 3 give four different waves,
        // curves and divisions, so a check can tell which corner a value came from.
        p.osc[0].wave = tag % 5;
        p.envCurve = 0.1f * (float)tag;
        p.lfo[0].divisionBeats = 0.25 * (tag + 1);
        p.macros[7] = 0.1f * (float)tag;
        p.wavetable = fakeTable (tag + 1);
        return p;
    }
} // namespace

TEST (MorphBlend, WithoutCornersTheLiveSoundPassesUnchanged)
{
    const auto a = corner (1234.0f, 0.3f, 2, 0);
    // The last position lies fully on the absent D, so A has to take over a weight it does not
    // hold itself.
    for (const auto& [x, y] : { std::pair{ 0.0f, 0.0f }, { 0.3f, 0.8f }, { 1.0f, 1.0f } })
    {
        const auto r = blendMorphCorners (a, nullptr, nullptr, nullptr, x, y);
        // Exact equality, so even the rounding of a trip through the logarithm would fail.
        EXPECT_EQ (r.filter1.cutoff, a.filter1.cutoff);
        EXPECT_EQ (r.filter1.resonance, a.filter1.resonance);
        EXPECT_EQ (r.envCurve, a.envCurve);
        EXPECT_EQ (r.wavetable, a.wavetable);
    }
}

TEST (MorphBlend, PadPositionsAndWeights)
{
    const auto a = corner (1000.0f, 0.0f, 0, 0);
    const auto b = corner (4000.0f, 1.0f, 1, 1);
    const auto c = corner (2000.0f, 2.0f, 2, 2);
    const auto d = corner (500.0f, 3.0f, 3, 3);

    struct Case
    {
        float x, y;
        bool withB, withC, withD;
        float cutoffHz, resonance;
        int modeFrom; // the heaviest corner gives the choices
    };
    // The weights are (1-x)(1-y) for A, x(1-y) for B, (1-x)y for C and xy for D. Resonance blends
    // linearly: at (0.25, 0.75) it is 0.0625 * 1 + 0.5625 * 2 + 0.1875 * 3 = 1.75. In the last row
    // a NaN position counts as 0 and gives A.
    const Case cases[] = {
        { 0.5f, 0.0f, true, false, false, 2000.0f, 0.5f, 0 }, // geometric midpoint, tie keeps A
        { 1.0f, 0.0f, true, false, false, 4000.0f, 1.0f, 1 }, // B itself
        { 0.0f, 1.0f, true, true, true, 2000.0f, 2.0f, 2 },   // C at (0, 1)
        { 1.0f, 1.0f, true, true, true, 500.0f, 3.0f, 3 },    // D at (1, 1)
        { 1.0f, 1.0f, true, false, false, 1000.0f, 0.0f, 0 }, // D absent counts as A
        { 0.25f, 0.75f, true, true, true,                     // wA .1875, wB .0625, wC .5625, wD .1875
          (float)std::exp (0.1875 * std::log (1000.0) + 0.0625 * std::log (4000.0) + 0.5625 * std::log (2000.0) +
                           0.1875 * std::log (500.0)),
          1.75f, 2 },
        { 0.5f, 0.5f, true, true, true,
          (float)std::exp (0.25 * (std::log (1000.0) + std::log (4000.0) + std::log (2000.0) + std::log (500.0))), 1.5f,
          0 },                                                 // the centre: four equal weights, A wins
        { 2.0f, -1.0f, true, false, false, 4000.0f, 1.0f, 1 }, // clamped to (1, 0)
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, true, false, false, 1000.0f, 0.0f, 0 },
    };
    // The order has to match the numbers used in modeFrom.
    const SynthParams* byIndex[] = { &a, &b, &c, &d };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << k.x << " y " << k.y);
        const auto r =
            blendMorphCorners (a, k.withB ? &b : nullptr, k.withC ? &c : nullptr, k.withD ? &d : nullptr, k.x, k.y);
        // Relative, because the cutoff passes through logarithms: at 4000 Hz it allows 0.04 Hz.
        EXPECT_NEAR (r.filter1.cutoff, k.cutoffHz, k.cutoffHz * 1.0e-5f);
        EXPECT_NEAR (r.filter1.resonance, k.resonance, 1.0e-6f);
        const auto& heaviest = *byIndex[k.modeFrom];
        EXPECT_EQ (r.filter1.mode, heaviest.filter1.mode);
        EXPECT_EQ (r.osc[0].wave, heaviest.osc[0].wave);
        EXPECT_EQ (r.envCurve, heaviest.envCurve) << "the envelope curve is copied, not blended";
        EXPECT_EQ (r.lfo[0].divisionBeats, heaviest.lfo[0].divisionBeats);
        EXPECT_EQ (r.wavetable, a.wavetable) << "the wavetable always stays A's";
    }
}

TEST (MorphBlend, GeometricFieldsFallBackToLinearWhenACornerIsNotPositive)
{
    auto a = corner (1000.0f, 0.0f, 0, 0);
    auto b = corner (0.0f, 0.0f, 0, 1);
    a.glide = 0.0f;
    b.glide = 100.0f;
    a.ampEnv.attack = 10.0f;
    b.ampEnv.attack = 1000.0f;

    // The fallback is decided field by field. The zeros in cutoff and glide give the plain means
    // 500 and 50, while attack in the same blend stays geometric: sqrt (10 * 1000) = 100, where a
    // linear mean would be 505.
    const auto r = blendMorphCorners (a, &b, nullptr, nullptr, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ (r.filter1.cutoff, 500.0f);
    EXPECT_FLOAT_EQ (r.glide, 50.0f);
    EXPECT_NEAR (r.ampEnv.attack, 100.0f, 1.0e-3f) << "both positive: log midpoint";
}

TEST (MorphBlend, MatrixAmountsMixOnlyBetweenTheSameRouting)
{
    auto a = corner (1000.0f, 0.0f, 0, 0);
    auto b = corner (1000.0f, 0.0f, 0, 1);
    a.matrix[0] = { 1, 1, 0.4f, 0 }; // LFO 1 -> pitch
    b.matrix[0] = { 2, 1, 0.8f, 0 }; // LFO 2 -> pitch
    // Source, destination and via all agree in this slot, so both amounts count: 0.25 * 0.2 + 0.75
    // * 0.6 = 0.5.
    a.matrix[5] = { 3, 4, 0.2f, 5 };
    b.matrix[5] = { 3, 4, 0.6f, 5 };

    // B has the larger weight, 0.75 against 0.25, so it decides the routing of a slot where the
    // two differ.
    const auto r = blendMorphCorners (a, &b, nullptr, nullptr, 0.75f, 0.0f);
    EXPECT_EQ (r.matrix[0].source, 2);
    EXPECT_EQ (r.matrix[0].dest, 1);
    EXPECT_FLOAT_EQ (r.matrix[0].amount, 0.75f * 0.8f) << "A routes elsewhere and adds nothing";
    EXPECT_FLOAT_EQ (r.matrix[5].amount, 0.25f * 0.2f + 0.75f * 0.6f);
    EXPECT_EQ (r.matrix[5].via, 5);
}

} // namespace solvantrix
