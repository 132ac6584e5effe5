// Analog DNA on the increments, step by step against its rule written out here: each analog
// oscillator of each copy is detuned by the slot's fixed spread offset and by two slow sines of its
// own drift generator (weights 0.6 and 0.4, the parabolic sine, phases kept within 2 pi and read in
// (-pi, pi]), the offset in semitones applied as 1 + x (1 + x / 2) with x = s ln 2 / 12; the sub follows
// oscillator 1 with the spread offset but without drift or unison; the generators stand still while
// the drift is off.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;

float parabolicSine (float x)
{
    const float y = 1.2732395f * x - 0.40528473f * x * std::abs (x);
    return y + 0.225f * (y * std::abs (y) - y);
}

// One drift generator's next offset in semitones at depth semitones.
float nextDrift (SynthVoice::Drift& d, float depth)
{
    constexpr float twoPi = 6.2831853f, pi = 3.14159265f;
    const float advance = 100.53097f / (float)rate; // 16 samples of 2 pi per hertz
    d.phaseA += advance * d.rateA;
    d.phaseB += advance * d.rateB;
    if (d.phaseA > twoPi)
        d.phaseA -= twoPi;
    if (d.phaseB > twoPi)
        d.phaseB -= twoPi;
    const float a = d.phaseA > pi ? d.phaseA - twoPi : d.phaseA;
    const float b = d.phaseB > pi ? d.phaseB - twoPi : d.phaseB;
    return depth * (0.6f * parabolicSine (a) + 0.4f * parabolicSine (b));
}
} // namespace

TEST (DnaIncrements, EveryStepFollowsTheSpreadAndTheDriftOfEachCopy)
{
    struct Row
    {
        float spread, drift;
    };
    for (const auto row : { Row{ 1.0f, 0.0f }, Row{ 0.0f, 1.0f }, Row{ 0.6f, 0.8f } })
    {
        SCOPED_TRACE ("spread " + std::to_string (row.spread) + " drift " + std::to_string (row.drift));
        auto p = openSawPatch();
        p.osc[1] = { 2, 1, 0, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f };  // an octave up
        p.osc[2] = { 2, 0, -5, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f }; // a fourth down
        p.osc[3].level = 0.5f;
        p.unisonVoices = 3;
        p.unisonDetune = 30.0f;
        p.subLevel = 0.5f;
        p.subOctave = 2;
        p.dnaSpread = row.spread;
        p.dnaDrift = row.drift;
        auto engine = makeEngine (p, rate);
        engine->noteOn (57, 1.0f);
        engine->noteOn (64, 1.0f); // a second slot: its own spread offset and generators
        const double offsets[4]{ 0.0, 12.0, -5.0, 0.0 };

        for (int slot = 0; slot < 2; ++slot)
        {
            const auto& voice = engine->getVoice (slot);
            EXPECT_NE (voice.spreadPitch, 0.0f);
            const double note = slot == 0 ? 57.0 : 64.0;
            const float spread = row.spread * 0.03f * voice.spreadPitch;
            // The sub: 24 semitones under oscillator 1, with the spread offset.
            EXPECT_NEAR (voice.subIncrement, noteHz (note + spread - 24.0) / rate, 1.0e-13);
        }

        SynthVoice::Drift model[2][3][3];
        for (int slot = 0; slot < 2; ++slot)
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                    model[slot][k][j] = engine->getVoice (slot).drift[k][j];

        double widest = 0.0;
        for (int step = 0; step < 6000; ++step) // 2 s of 16-sample steps
        {
            engine->setParameters (p); // a new block: the increments are worked out afresh
            renderEngine (*engine, 16, 16);
            for (int slot = 0; slot < 2; ++slot)
            {
                const auto& voice = engine->getVoice (slot);
                const double note = slot == 0 ? 57.0 : 64.0;
                const float spread = row.spread * 0.03f * voice.spreadPitch;
                const float depth = row.drift * 0.12f;
                for (int k = 0; k < 3; ++k)
                {
                    const double ratio = engine->getCopyRatio (k);
                    for (int j = 0; j < 5; ++j)
                    {
                        const double plain = noteHz (note + offsets[j < 4 ? j : 0]) / rate * ratio;
                        double expected = plain;
                        if (j < 3)
                        {
                            float s = spread;
                            if (depth > 0.0f)
                                s += nextDrift (model[slot][k][j], depth);
                            const double x = s * 0.057762265; // ln 2 / 12
                            expected *= 1.0 + x * (1.0 + 0.5 * x);
                        }
                        ASSERT_NEAR (voice.increment[k][j], expected, 1.0e-13 * plain)
                            << "step " << step << " slot " << slot << " copy " << k << " osc " << j;
                        widest = std::max (widest, std::abs (1200.0 * std::log2 (voice.increment[k][j] / plain)));
                    }
                }
            }
        }
        EXPECT_GT (widest, 1.0); // the rows really move the pitch

        // The generators advance only while the drift depth is above 0.
        for (int slot = 0; slot < 2; ++slot)
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j)
                {
                    const auto& d = engine->getVoice (slot).drift[k][j];
                    EXPECT_EQ (d.phaseA, model[slot][k][j].phaseA) << "slot " << slot << " copy " << k << " osc " << j;
                    EXPECT_EQ (d.phaseB, model[slot][k][j].phaseB) << "slot " << slot << " copy " << k << " osc " << j;
                }
    }
}
