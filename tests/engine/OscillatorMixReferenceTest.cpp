// The voice's oscillator loop against its rule written out here, sample for sample at Eco: oscillator
// 3 into oscillator 1 (FM), oscillator 1 into oscillator 2 (cross modulation), the digital
// oscillator, the ring product of 1 and 2, the sub, the noise, each at its level and pan, and the
// halving of the mix. A Comb filter without feedback passes its input unchanged, so after the DC
// blocker (written out too) the engine's output is the mix itself.

#include <initializer_list> // the oscillator header relies on it being included first

#include "DcBlockedMixCheck.h"
#include "EngineTestSupport.h"
#include "engine/BandLimitedOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;

struct MixCase
{
    const char* name;
    float fm, cross, ring, sub, noise;
    int subWave, subOctave;
    float pan2; // oscillator 2's pan: other than 0 the voice renders two channels
    float level2, level3, levelDigital;
    bool sync = false; // oscillator 2 restarts at oscillator 1's wraps
    int bringInAt = 0; // oscillators 1 and 2, the sub and the noise silent until this sample, a step boundary
};

SynthParams mixPatch (const MixCase& c)
{
    auto p = openSawPatch(); // held flat, no velocity, unit volume
    p.osc[0] = { 2, 0, 0, 0.0f, 0.5f, 0.6f, 0.0f, 0.0f };           // saw
    p.osc[1] = { 3, 0, 7, 0.0f, 0.5f, c.level2, c.pan2, 0.0f };     // square a fifth up
    p.osc[2] = { 1, 0, -5, 0.0f, 0.5f, c.level3, 0.0f, 0.0f };      // triangle a fourth down
    p.osc[3] = { 0, 1, 0, 0.0f, 0.5f, c.levelDigital, 0.0f, 0.1f }; // digital sine an octave up
    p.fmAmount = c.fm;
    p.crossAmount = c.cross;
    p.ringLevel = c.ring;
    p.subLevel = c.sub;
    p.subWave = c.subWave;
    p.subOctave = c.subOctave;
    p.noiseLevel = c.noise;
    p.hardSync = c.sync;
    p.filter1.mode = 7; // Comb, no feedback: y = x
    p.filter1.resonance = 0.0f;
    return p;
}

double limited (double inc)
{
    return std::clamp (inc, 0.0, 0.49);
}

// The pan law of one oscillator of the single centred copy.
float sideGain (float pan, int side)
{
    return side == 0 ? std::min (1.0f - pan, 1.0f) : std::min (1.0f + pan, 1.0f);
}
} // namespace

TEST (OscillatorMix, FollowsTheRuleSampleForSample)
{
    const MixCase cases[] = {
        { "FM, cross, ring, square sub, noise", 0.3f, 0.2f, 0.35f, 0.5f, 0.1f, 3, 1, 0.0f, 0.4f, 0.3f, 0.25f },
        { "stereo, sine sub two octaves down", 0.6f, 0.45f, 0.5f, 0.4f, 0.0f, 0, 2, 0.5f, 0.3f, 0.5f, 0.0f },
        { "oscillator 1 alone with sub and noise", 0.0f, 0.0f, 0.0f, 0.3f, 0.2f, 3, 1, 0.0f, 0.0f, 0.0f, 0.0f },
        { "ring alone (oscillators 1 and 2 silent)", 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 3, 1, 0.0f, 0.0f, 0.0f, 0.0f },
        { "hard sync with cross modulation", 0.0f, 0.3f, 0.2f, 0.0f, 0.0f, 3, 1, 0.0f, 0.5f, 0.0f, 0.0f, true },
        { "FM from a silent oscillator 3", 0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 3, 1, 0.0f, 0.3f, 0.0f, 0.0f },
        { "oscillators 1 and 2, sub and noise brought in", 0.0f, 0.0f, 0.0f, 0.4f, 0.15f, 3, 1, 0.0f, 0.5f, 0.3f, 0.0f,
          false, 1008 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = mixPatch (c);
        if (c.ring > 0.0f && c.level2 == 0.0f && c.fm == 0.0f)
            p.osc[0].level = 0.0f; // the last row: only the product sounds
        auto silentStart = p;
        if (c.bringInAt > 0)
            silentStart.osc[0].level = silentStart.osc[1].level = silentStart.subLevel = silentStart.noiseLevel = 0.0f;
        auto engine = makeEngine (silentStart, rate);
        engine->noteOn (60, 1.0f);
        const auto& voice = engine->getVoice (0);
        const bool stereo = c.pan2 != 0.0f;
        ASSERT_EQ (engine->isStereo(), stereo);

        // Increments from the notes: 60, 67, 55, 72 and the sub 12 or 24 below oscillator 1.
        const double inc[4]{ noteHz (60) / rate, noteHz (67) / rate, noteHz (55) / rate, noteHz (72) / rate };
        const double subInc = noteHz (60 - 12 * c.subOctave) / rate;
        for (int j = 0; j < 4; ++j)
            ASSERT_NEAR (voice.increment[0][j], inc[j], 1.0e-12) << j;
        ASSERT_NEAR (voice.subIncrement, subInc, 1.0e-12);

        // Start from the voice's own (random) start phases and noise generator.
        OscillatorState o1 = voice.osc[0][0], o2 = voice.osc[0][1], o3 = voice.osc[0][2], od = voice.osc[0][3];
        OscillatorState sub = voice.sub;
        uint32_t x = voice.rng;

        const int n = 3000;
        auto out = renderEngine (*engine, c.bringInAt > 0 ? c.bringInAt : n, c.bringInAt > 0 ? 16 : 100);
        if (c.bringInAt > 0)
        {
            engine->setParameters (p);
            const auto rest = renderEngine (*engine, n - c.bringInAt, 16);
            out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
            out.right.insert (out.right.end(), rest.right.begin(), rest.right.end());
        }

        const float pans[4]{ 0.0f, c.pan2, 0.0f, 0.0f };
        DcBlockedMixCheck check (rate);
        for (int i = 0; i < n; ++i)
        {
            const bool heard = i >= c.bringInAt;
            const float levels[4]{ heard ? p.osc[0].level : 0.0f, heard ? c.level2 : 0.0f, c.level3, c.levelDigital };
            // Which oscillators run; one that does not still moves, its corrections cleared.
            const bool run1 = levels[0] > 0.0f || c.cross > 0.0f || c.ring > 0.0f || c.sync;
            const bool run2 = levels[1] > 0.0f || c.ring > 0.0f;
            const bool run3 = levels[2] > 0.0f || c.fm > 0.0f;
            const auto silent = [] (OscillatorState& o, double increment)
            {
                o.skip (increment);
                return 0.0;
            };
            const double v3 = run3 ? oscillator::tick (o3, inc[2], 1, 0.5f) : silent (o3, inc[2]);
            const double inc1 = c.fm > 0.0f ? limited (inc[0] * (1.0 + 4.0 * c.fm * v3)) : inc[0];
            const double v1 = run1 ? oscillator::tick (o1, inc1, 2, 0.5f) : silent (o1, inc[0]);
            const double inc2 = c.cross > 0.0f ? limited (inc[1] * (1.0 + 4.0 * c.cross * v1)) : inc[1];
            const double v2 = !run2 ? silent (o2, inc[1])
                              : c.sync && o1.wrapPosition > 0.0
                                  ? oscillator::tickSynced (o2, inc2, 3, 0.5f, o1.wrapPosition)
                                  : oscillator::tick (o2, inc2, 3, 0.5f);
            const double vd = levels[3] > 0.0f ? oscillator::tick (od, inc[3], 0, 0.5f) : silent (od, inc[3]);
            const double ring = c.ring > 0.0f ? v1 * v2 : 0.0;
            const float subLevel = heard ? c.sub : 0.0f, noiseLevel = heard ? c.noise : 0.0f;
            const double s =
                subLevel > 0.0f ? oscillator::tick (sub, subInc, c.subWave, 0.5f) * subLevel : silent (sub, subInc);
            double noise = 0.0;
            if (noiseLevel > 0.0f) // the voice's generator moves only while the noise sounds
            {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                noise = (double)(int32_t)x / 2147483648.0 * noiseLevel;
            }
            const double values[4]{ v1, v2, v3, vd };
            for (int side = 0; side < (stereo ? 2 : 1); ++side)
            {
                double mix = ring * c.ring + s + noise;
                for (int j = 0; j < 4; ++j)
                    mix += values[j] * levels[j] * sideGain (pans[j], side);
                check.compare (side, mix, side == 0 ? out.left[(size_t)i] : out.right[(size_t)i]);
            }
            if (!stereo)
            {
                ASSERT_EQ (out.left[(size_t)i], out.right[(size_t)i]) << i;
            }
        }
        check.expectMatched();
    }
}

TEST (OscillatorMix, TheSubKeepsItsPitchAtEveryOscillatorRate)
{
    for (const auto quality : { eco, normal, EngineQuality{ 1, 0.25f, 4 } })
    {
        SCOPED_TRACE (quality.oscOversampling);
        auto p = mixPatch ({ "sub", 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0, 2, 0.0f, 0.0f, 0.0f, 0.0f });
        p.osc[0].level = 0.0f; // the sine sub alone, two octaves under oscillator 1
        auto engine = makeEngine (p, rate, quality);
        engine->noteOn (69, 1.0f);
        const auto out = renderEngine (*engine, 48000);
        EXPECT_NEAR (zeroCrossingFrequencyHz (out.left, rate, 4800), 110.0, 0.01);
    }
}
