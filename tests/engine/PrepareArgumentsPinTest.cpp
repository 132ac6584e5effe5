// What `prepare` makes of its arguments, heard through real renders: a rate the engine cannot run at
// plays as 44100 Hz, the oscillator factor snaps down to 1, 2 or 4 and the output-stage factor to 1, 2,
// 4 or 8, and the budget is held within 0.125..1 before it sets the voice limit.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
// Everything here depends on the rate: Super unison (the spread module's layout), drift, a
// free-running LFO in Hz on the cutoff, envelope times and noise.
SynthParams rateBoundPatch()
{
    auto p = openSawPatch();
    p.unisonMode = 1;
    p.unisonVoices = 3;
    p.unisonDetune = 30.0f;
    p.dnaDrift = 0.5f;
    p.dnaSpread = 0.5f;
    p.noiseLevel = 0.1f;
    p.filter1.cutoff = 3000.0f;
    p.filter1.resonance = 0.3f;
    p.ampEnv = { 20.0f, 200.0f, 0.6f, 100.0f };
    p.lfo[0].rate = 7.0f;
    p.lfo[0].dest = ModDest::cutoff;
    p.lfo[0].amount = 0.2f;
    return p;
}

// A few notes, then the first one let go.
StereoRender perform (SynthEngine& engine, int notes)
{
    for (int n = 0; n < notes; ++n)
        engine.noteOn (48 + n, 1.0f);
    auto out = renderEngine (engine, 3000, 256);
    engine.noteOff (48);
    const auto tail = renderEngine (engine, 1000, 256);
    out.left.insert (out.left.end(), tail.left.begin(), tail.left.end());
    out.right.insert (out.right.end(), tail.right.begin(), tail.right.end());
    return out;
}

StereoRender play (const SynthParams& p, double rate, int filterOversampling, float budget, int oscOversampling,
                   int notes = 1)
{
    auto engine = std::make_unique<SynthEngine>();
    engine->setParameters (p);
    engine->prepare (rate, filterOversampling, budget, oscOversampling);
    engine->setParameters (p);
    return perform (*engine, notes);
}

bool same (const StereoRender& a, const StereoRender& b)
{
    return a.left == b.left && a.right == b.right;
}
} // namespace

TEST (PrepareArguments, ARateTheEngineCannotRunAtPlaysAsTheDefaultRate)
{
    const auto p = rateBoundPatch();
    const auto reference = play (p, 44100.0, 1, 0.5f, 1);
    ASSERT_GT (rms (reference.left, 0, 3000), 0.01);
    ASSERT_FALSE (same (reference, play (p, 48000.0, 1, 0.5f, 1))) << "the patch must hear the rate";
    auto even = p;
    even.unisonMode = 0;
    ASSERT_FALSE (same (reference, play (even, 44100.0, 1, 0.5f, 1))) << "and the spread module's layout";

    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const double rate : { 0.0, -0.0, -1.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf })
    {
        SCOPED_TRACE (rate);
        EXPECT_TRUE (same (play (p, rate, 1, 0.5f, 1), reference));
    }
}

TEST (PrepareArguments, OversamplingFactorsSnapDownToTheSupportedSteps)
{
    const auto p = rateBoundPatch();

    const auto oscAt = [&] (int factor) { return play (p, 48000.0, 1, 0.5f, factor); };
    const StereoRender osc[]{ oscAt (1), oscAt (2), oscAt (4) };
    EXPECT_FALSE (same (osc[0], osc[1]));
    EXPECT_FALSE (same (osc[1], osc[2]));
    for (const auto& [asked, step] :
         { std::pair{ -1, 0 }, std::pair{ 0, 0 }, std::pair{ 1, 0 }, std::pair{ 2, 1 }, std::pair{ 3, 1 },
           std::pair{ 4, 2 }, std::pair{ 5, 2 }, std::pair{ 8, 2 }, std::pair{ 64, 2 } })
    {
        SCOPED_TRACE (asked);
        auto engine = std::make_unique<SynthEngine>();
        engine->prepare (48000.0, 1, 0.5f, asked);
        EXPECT_EQ (engine->getOscOversampling(), 1 << step);
        EXPECT_TRUE (same (oscAt (asked), osc[step]));
    }

    const auto filterAt = [&] (int factor) { return play (p, 48000.0, factor, 0.5f, 1); };
    const StereoRender filter[]{ filterAt (1), filterAt (2), filterAt (4), filterAt (8) };
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (same (filter[i], filter[i + 1])) << i;
    for (const auto& [asked, step] :
         { std::pair{ -1, 0 }, std::pair{ 0, 0 }, std::pair{ 1, 0 }, std::pair{ 2, 1 }, std::pair{ 3, 1 },
           std::pair{ 4, 2 }, std::pair{ 7, 2 }, std::pair{ 8, 3 }, std::pair{ 9, 3 }, std::pair{ 16, 3 } })
    {
        SCOPED_TRACE (asked);
        auto engine = std::make_unique<SynthEngine>();
        engine->prepare (48000.0, asked, 0.5f, 1);
        EXPECT_EQ (engine->getFilterOversampling(), 1 << step);
        EXPECT_TRUE (same (filterAt (asked), filter[step]));
    }
}

TEST (PrepareArguments, TheBudgetIsHeldWithinAnEighthAndOneBeforeItLimitsTheVoices)
{
    // Eight copies a voice, so the limit is trunc(base x budget) div 8: base 512 at 48 kHz and 128 at
    // 192 kHz. Twenty notes struck: the limit is what sounds.
    auto p = openSawPatch();
    p.unisonVoices = 8;
    p.voiceCount = 64;
    struct Case
    {
        double rate;
        float asked, held;
        int sounding;
    };
    for (const auto& c :
         { Case{ 48000.0, 0.05f, 0.125f, 8 }, Case{ 48000.0, 0.0f, 0.125f, 8 }, Case{ 48000.0, -1.0f, 0.125f, 8 },
           Case{ 48000.0, 0.125f, 0.125f, 8 }, Case{ 48000.0, 0.25f, 0.25f, 16 }, Case{ 192000.0, 1.0f, 1.0f, 16 },
           Case{ 192000.0, 2.0f, 1.0f, 16 }, Case{ 192000.0, 0.5f, 0.5f, 8 } })
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, budget " << c.asked);
        auto engine = std::make_unique<SynthEngine>();
        engine->prepare (c.rate, 1, c.asked, 1);
        engine->setParameters (p);
        for (int n = 0; n < 20; ++n)
            engine->noteOn (40 + n, 1.0f);
        EXPECT_EQ (engine->countSoundingVoices(), c.sounding);
        if (c.asked != c.held)
            EXPECT_TRUE (same (play (p, c.rate, 1, c.asked, 1, 20), play (p, c.rate, 1, c.held, 1, 20)));
    }
}

TEST (PrepareArguments, APrepareAgainSilencesEveryVoiceAndPlaysAsAFreshEngine)
{
    // Every slot's generators and offsets start again from the fixed seeds: the Random source, a
    // Sample & Hold LFO, noise, drift and spread sound as in an engine that never played.
    auto p = rateBoundPatch();
    p.matrix[0] = { ModSource::random, ModDest::cutoff, 0.1f, 0 };
    p.lfo[1].shape = 5;
    p.lfo[1].rate = 11.0f;
    p.lfo[1].dest = ModDest::pan;
    p.lfo[1].amount = 0.5f;
    const auto fresh = play (p, 48000.0, 1, 0.5f, 1, 3);

    auto engine = std::make_unique<SynthEngine>();
    engine->setParameters (p);
    engine->prepare (48000.0, 1, 0.5f, 1);
    engine->setParameters (p);
    for (const auto& [rate, filterFactor, budget, oscFactor] :
         { std::tuple{ 96000.0, 2, 1.0f, 2 }, std::tuple{ 48000.0, 1, 0.5f, 1 } })
    {
        perform (*engine, 5); // four notes still ring
        ASSERT_GT (engine->countSoundingVoices(), 0);
        engine->prepare (rate, filterFactor, budget, oscFactor);
        const auto after = renderEngine (*engine, 512, 512);
        EXPECT_EQ (engine->countSoundingVoices(), 0);
        EXPECT_EQ (rms (after.left, 0, 512) + rms (after.right, 0, 512), 0.0) << rate;
    }
    EXPECT_TRUE (same (perform (*engine, 3), fresh));
}
