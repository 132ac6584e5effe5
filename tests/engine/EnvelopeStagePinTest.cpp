// The envelope's stage changes to the sample, from its rules: an attack that reaches 1 sets the
// level to exactly 1 and starts the decay at once, whatever the curve; the sustain stage follows a
// changed sustain level by 0.2 % of the gap per sample; a release ends at 0 below 1e-4.

#include "engine/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;

namespace
{
constexpr double rate = 48000.0;

Envelope makeEnvelope (float attackMs, float decayMs, float sustain, float releaseMs, float curve)
{
    Envelope e;
    e.setSampleRate (rate);
    e.setParameters (attackMs, decayMs, sustain, releaseMs, 1.0f, curve);
    return e;
}

// The decay's factor per sample: 99 % of the way in the decay time.
double decayFactor (double decayMs)
{
    return std::pow (0.01, 1.0 / (decayMs * 0.001 * rate));
}
} // namespace

// Attack 0 ms (one sample) and 10 ms (480 samples): the sample that completes the attack reads
// exactly 1 and is already in decay, so the next sample is one decay step below 1, for a linear
// and for both curved attacks.
TEST (EnvelopeStages, TheAttacksLastSampleIsOneAndTheNextDecays)
{
    for (const float attackMs : { 0.0f, 10.0f })
        for (const float curve : { 0.0f, 1.0f, -1.0f })
        {
            SCOPED_TRACE (testing::Message() << "attack " << attackMs << " ms, curve " << curve);
            auto e = makeEnvelope (attackMs, 300.0f, 0.2f, 250.0f, curve);
            e.trigger();
            const int attackSamples = attackMs == 0.0f ? 1 : 480;
            float level = 0.0f;
            int n = 0;
            while (e.stage == Envelope::attack && n < 1000)
            {
                level = e.next();
                ++n;
            }
            EXPECT_NEAR (n, attackSamples, attackMs == 0.0f ? 0 : 1); // 480 steps of 1/480 may round either way
            EXPECT_EQ (level, 1.0f);
            EXPECT_EQ (e.stage, Envelope::decay);
            const double expected = (1.0 - 0.2) * decayFactor (300.0) + 0.2;
            EXPECT_NEAR (e.next(), expected, 2.0e-6);
        }
}

// In sustain, a new sustain level is approached by 0.002 of the remaining gap each sample (a step,
// not a jump), in both directions.
TEST (EnvelopeStages, SustainFollowsANewLevelByTwoTenthsOfAPercentPerSample)
{
    for (const float newSustain : { 0.2f, 1.0f })
    {
        SCOPED_TRACE (newSustain);
        auto e = makeEnvelope (0.0f, 1.0f, 0.6f, 250.0f, 0.0f);
        e.trigger();
        while (e.stage != Envelope::sustain)
            e.next();
        ASSERT_EQ (e.level, 0.6f);

        e.setParameters (0.0f, 1.0f, newSustain, 250.0f, 1.0f, 0.0f);
        double gap = 0.6 - newSustain;
        for (int i = 1; i <= 2000; ++i)
        {
            gap *= 1.0 - 0.002;
            const float level = e.next();
            if (i == 1 || i == 500 || i == 2000)
            {
                EXPECT_NEAR (level, newSustain + gap, 2.0e-5) << "sample " << i;
            }
        }
        EXPECT_EQ (e.stage, Envelope::sustain);
    }
}

// A reset stops the envelope where it is: idle at level 0, so the next note's attack starts from
// silence (one increment at its first sample) rather than continuing from the old level.
TEST (EnvelopeStages, AResetEnvelopeStartsItsNextAttackFromSilence)
{
    for (const float curve : { 0.0f, -1.0f })
    {
        SCOPED_TRACE (curve);
        auto e = makeEnvelope (10.0f, 300.0f, 0.8f, 250.0f, curve);
        e.trigger();
        for (int i = 0; i < 1000; ++i)
            e.next();
        e.reset();
        EXPECT_TRUE (e.isIdle());
        EXPECT_EQ (e.level, 0.0f);
        EXPECT_EQ (e.next(), 0.0f); // idle stays silent

        e.trigger();
        const double firstProgress = 1.0 / 480.0;
        EXPECT_NEAR (e.next(), std::pow (firstProgress, curve == 0.0f ? 1.0 : std::exp2 (1.5)), 1.0e-6);
    }
}

// Skipping ahead (envelopes 3 and 4 move once per render call) lands where as many single samples
// would, and stops at idle.
TEST (EnvelopeStages, AdvancingSkipsExactlyTheGivenNumberOfSamples)
{
    auto skipped = makeEnvelope (5.0f, 20.0f, 0.5f, 10.0f, 0.5f);
    auto stepped = skipped;
    skipped.trigger();
    stepped.trigger();
    for (const int count : { 1, 16, 100, 1000 })
    {
        skipped.advance (count);
        for (int i = 0; i < count; ++i)
            stepped.next();
        EXPECT_EQ (skipped.level, stepped.level) << count;
        EXPECT_EQ (skipped.stage, stepped.stage) << count;
    }
    skipped.startRelease();
    skipped.advance (100000);
    EXPECT_TRUE (skipped.isIdle());
    EXPECT_EQ (skipped.level, 0.0f);
}

// Before any parameters an envelope runs on its defaults: 44.1 kHz, a linear attack of 0.01 per
// sample, decay and release factors of 0.999 per sample and a sustain of 0.8.
TEST (EnvelopeStages, AFreshEnvelopeRunsOnItsDefaults)
{
    Envelope fresh;
    fresh.trigger();
    float level = 0.0f;
    int n = 0;
    while (fresh.stage == Envelope::attack && n < 1000)
    {
        level = fresh.next();
        if (++n == 50)
        {
            EXPECT_NEAR (level, 0.5f, 1.0e-5f);
        }
    }
    EXPECT_NEAR (n, 100, 1);
    EXPECT_NEAR (fresh.next(), (1.0 - 0.8) * 0.999 + 0.8, 1.0e-6);
    for (int i = 0; i < 100000 && fresh.stage == Envelope::decay; ++i)
        fresh.next();
    EXPECT_EQ (fresh.level, 0.8f);
    fresh.startRelease();
    EXPECT_NEAR (fresh.next(), 0.8 * 0.999, 1.0e-6);

    Envelope timed; // times without a rate are counted at 44.1 kHz
    timed.setParameters (10.0f, 300.0f, 0.8f, 250.0f, 1.0f, 0.0f);
    EXPECT_NEAR (timed.attackIncrement, 1.0 / 441.0, 1.0e-9);
}
