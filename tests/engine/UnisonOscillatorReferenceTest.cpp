// The voice's oscillator loop over unison copies against its rule written out here, sample for
// sample at Eco: each copy at its Even ratio and pan, its own start phases, the saws of oscillators
// 1 to 3 beside a square, a triangle and the digital sine, with FM, cross modulation, hard sync and
// the ring in turn (any of them ties the copies' oscillators together), and oscillators brought in
// after a silent start. A Comb filter without feedback passes its input unchanged, so after the DC
// blocker (written out too) the engine's output is the mix itself.

#include <initializer_list> // the oscillator header relies on it being included first

#include "DcBlockedMixCheck.h"
#include "EngineTestSupport.h"
#include "engine/BandLimitedOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;

struct UnisonCase
{
    const char* name;
    int copies;
    float detuneCents, spread;
    int waves[3];    // oscillators 1, 2 and 3
    float levels[4]; // oscillators 1, 2, 3 and the digital sine
    float fm = 0.0f, cross = 0.0f, ring = 0.0f;
    bool sync = false;
    int bringInAt = 0; // every oscillator silent until this sample, a step boundary
};

SynthParams unisonPatch (const UnisonCase& c)
{
    auto p = openSawPatch(); // held flat, no velocity, unit volume
    p.osc[0] = { c.waves[0], 0, 0, 0.0f, 0.5f, c.levels[0], 0.0f, 0.0f };
    p.osc[1] = { c.waves[1], 0, 7, 0.0f, 0.5f, c.levels[1], 0.0f, 0.0f };  // a fifth up
    p.osc[2] = { c.waves[2], 0, -5, 0.0f, 0.5f, c.levels[2], 0.0f, 0.0f }; // a fourth down
    p.osc[3] = { 0, 1, 0, 0.0f, 0.5f, c.levels[3], 0.0f, 0.1f };          // digital sine an octave up
    p.unisonMode = 0;
    p.unisonVoices = c.copies;
    p.unisonDetune = c.detuneCents;
    p.unisonSpread = c.spread;
    p.fmAmount = c.fm;
    p.crossAmount = c.cross;
    p.ringLevel = c.ring;
    p.hardSync = c.sync;
    p.filter1.mode = 7; // Comb, no feedback: y = x
    p.filter1.resonance = 0.0f;
    return p;
}

double limited (double inc)
{
    return std::clamp (inc, 0.0, 0.49);
}
} // namespace

TEST (UnisonOscillators, EveryCopyFollowsTheRuleSampleForSample)
{
    constexpr int saw = 2, square = 3, triangle = 1;
    const UnisonCase cases[] = {
        { "three saws in three copies beside the digital sine", 3, 30.0f, 0.6f, { saw, saw, saw },
          { 0.6f, 0.4f, 0.3f, 0.2f } },
        { "two mono copies, a saw beside a square", 2, 20.0f, 0.0f, { saw, square, triangle }, { 0.7f, 0.4f, 0.0f, 0.0f } },
        { "ring of two saws in four copies, oscillator 1 silent", 4, 50.0f, 1.0f, { saw, saw, triangle },
          { 0.0f, 0.3f, 0.0f, 0.0f }, 0.0f, 0.0f, 0.5f },
        { "one saw in five copies", 5, 80.0f, 0.5f, { saw, square, triangle }, { 0.8f, 0.0f, 0.0f, 0.0f } },
        { "FM ties oscillator 1 to 3", 2, 25.0f, 0.7f, { saw, saw, triangle }, { 0.5f, 0.4f, 0.3f, 0.0f }, 0.3f },
        { "cross modulation ties oscillator 2 to 1", 3, 25.0f, 0.7f, { saw, saw, saw }, { 0.5f, 0.4f, 0.3f, 0.0f },
          0.0f, 0.25f },
        { "hard sync ties oscillator 2 to 1", 2, 40.0f, 0.3f, { saw, saw, saw }, { 0.5f, 0.4f, 0.3f, 0.0f }, 0.0f, 0.0f,
          0.0f, true },
        { "every oscillator brought in after a silent start", 3, 30.0f, 0.6f, { saw, saw, saw },
          { 0.6f, 0.4f, 0.3f, 0.2f }, 0.0f, 0.0f, 0.0f, false, 1008 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto p = unisonPatch (c);
        auto silentStart = p;
        if (c.bringInAt > 0)
            for (int j = 0; j < 4; ++j)
                silentStart.osc[(size_t)j].level = 0.0f;
        auto engine = makeEngine (silentStart, rate);
        engine->noteOn (57, 1.0f);
        const auto& voice = engine->getVoice (0);
        const int n = c.copies;
        ASSERT_EQ (engine->getUnisonCopies(), n);
        const bool stereo = c.spread != 0.0f;
        ASSERT_EQ (engine->isStereo(), stereo);

        // Copy k of n sits at l = k / (n - 1): its ratio spans the detune in cents, its pan is
        // (2l - 1) x spread, its side gains min(1 -+ pan, 1) / sqrt(n).
        const double notes[4]{ 57.0, 64.0, 52.0, 69.0 };
        double inc[8][4];
        float gains[8][2];
        OscillatorState osc[8][4];
        for (int k = 0; k < n; ++k)
        {
            const double l = (double)k / (double)(n - 1);
            const double ratio = std::pow (2.0, (l - 0.5) * c.detuneCents / 1200.0);
            const float pan = (float)(2.0 * l - 1.0) * c.spread;
            gains[k][0] = std::min (1.0f - pan, 1.0f) / std::sqrt ((float)n);
            gains[k][1] = std::min (1.0f + pan, 1.0f) / std::sqrt ((float)n);
            for (int j = 0; j < 4; ++j)
            {
                inc[k][j] = noteHz (notes[j]) / rate * ratio;
                ASSERT_NEAR (voice.increment[k][j], inc[k][j], 1.0e-12) << "copy " << k << " osc " << j;
                osc[k][j] = voice.osc[k][j]; // the voice's own (random) start phases
            }
        }

        const int total = 3000;
        auto out = renderEngine (*engine, c.bringInAt > 0 ? c.bringInAt : total, c.bringInAt > 0 ? 16 : 100);
        if (c.bringInAt > 0)
        {
            engine->setParameters (p);
            const auto rest = renderEngine (*engine, total - c.bringInAt, 48);
            out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
            out.right.insert (out.right.end(), rest.right.begin(), rest.right.end());
        }

        DcBlockedMixCheck check (rate);
        for (int i = 0; i < total; ++i)
        {
            const bool heard = i >= c.bringInAt;
            float levels[4];
            for (int j = 0; j < 4; ++j)
                levels[j] = heard ? c.levels[j] : 0.0f;
            const bool run[4]{ levels[0] > 0.0f || c.cross > 0.0f || c.ring > 0.0f || c.sync,
                               levels[1] > 0.0f || c.ring > 0.0f, levels[2] > 0.0f || c.fm > 0.0f, levels[3] > 0.0f };
            double mix[2]{};
            for (int k = 0; k < n; ++k)
            {
                // In the order a sample needs them: 3, 1 (FM by 3), 2 (cross modulation by 1, sync to
                // 1's wrap), the digital sine; one that does not run still moves, its corrections cleared.
                double v[4]{};
                const auto next = [&] (int j, double increment, int wave)
                {
                    if (run[j])
                        return (double)oscillator::tick (osc[k][j], increment, wave, 0.5f);
                    osc[k][j].skip (limited (increment));
                    return 0.0;
                };
                v[2] = next (2, inc[k][2], c.waves[2]);
                v[0] = next (0, c.fm > 0.0f ? limited (inc[k][0] * (1.0 + 4.0 * c.fm * v[2])) : inc[k][0], c.waves[0]);
                const double inc2 = c.cross > 0.0f ? limited (inc[k][1] * (1.0 + 4.0 * c.cross * v[0])) : inc[k][1];
                if (run[1] && c.sync && osc[k][0].wrapPosition > 0.0)
                    v[1] = oscillator::tickSynced (osc[k][1], inc2, c.waves[1], 0.5f, osc[k][0].wrapPosition);
                else
                    v[1] = next (1, inc2, c.waves[1]);
                v[3] = next (3, inc[k][3], 0);
                const double ring = c.ring > 0.0f ? v[0] * v[1] : 0.0;
                for (int side = 0; side < 2; ++side)
                {
                    double sum = ring * c.ring;
                    for (int j = 0; j < 4; ++j)
                        sum += v[j] * levels[j];
                    mix[side] += sum * gains[k][side];
                }
            }
            for (int side = 0; side < (stereo ? 2 : 1); ++side)
            {
                check.compare (side, mix[side], side == 0 ? out.left[(size_t)i] : out.right[(size_t)i]);
            }
            if (!stereo)
            {
                ASSERT_EQ (out.left[(size_t)i], out.right[(size_t)i]) << i;
            }
        }
        check.expectMatched();
    }
}

// At the oversampled rates the copies' phases still advance by their base-rate increment per output
// sample (2 or 4 oscillator samples at a quarter or half of it): after n samples every running or
// silent oscillator of every copy sits at frac(start + n x increment).
TEST (UnisonOscillators, EveryCopyKeepsItsPitchAtEveryOscillatorRate)
{
    constexpr int saw = 2, square = 3;
    for (const auto quality : { eco, normal, EngineQuality{ 1, 0.25f, 4 } })
    {
        for (const int copies : { 2, 3 })
        {
            SCOPED_TRACE ("rate x" + std::to_string (quality.oscOversampling) + ", copies " + std::to_string (copies));
            auto p = unisonPatch ({ "", copies, 40.0f, 0.5f, { saw, saw, square }, { 0.6f, 0.4f, 0.0f, 0.0f } });
            auto engine = makeEngine (p, rate, quality);
            engine->noteOn (57, 1.0f);
            const auto& voice = engine->getVoice (0);
            double start[8][4], inc[8][4];
            for (int k = 0; k < copies; ++k)
                for (int j = 0; j < 4; ++j)
                {
                    start[k][j] = voice.osc[k][j].phase;
                    inc[k][j] = voice.increment[k][j];
                }
            const int n = 4801;
            renderEngine (*engine, n, 100);
            for (int k = 0; k < copies; ++k)
                for (int j = 0; j < 4; ++j)
                {
                    const double expected = std::fmod (start[k][j] + n * inc[k][j], 1.0);
                    EXPECT_NEAR (voice.osc[k][j].phase, expected, 1.0e-9) << "copy " << k << " osc " << j;
                }
        }
    }
}
