// Envelopes and LFOs: timing to the sample at 48 kHz, curves, retrigger, the
// seven LFO shapes, fade-in and host-locked global LFOs.

#include "EngineTestSupport.h"

#include "engine/Envelope.h"
#include "engine/LfoState.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
Envelope makeEnvelope (float attackMs, float decayMs, float sustain, float releaseMs, float curve = 0.0f)
{
    Envelope e;
    e.setSampleRate (48000.0);
    e.setParameters (attackMs, decayMs, sustain, releaseMs, 1.0f, curve);
    return e;
}

// Counts from 1, so an envelope that is at 1 after its first step gives 1; -1 means that it did
// not get there in 100000 steps. The envelope stays where the count ended, and callers go on from
// that point.
int samplesToReachOne (Envelope& e)
{
    for (int i = 1; i <= 100000; ++i)
        if (e.next() >= 1.0f)
            return i;
    return -1;
}
} // namespace

// 10 ms at 48 kHz are 480 steps of 1/480, whose rounded sum may complete one step early or late.
// An attack of 0 ms still takes one sample.
TEST (Envelope, TenMillisecondAttackReachesOneAtSample480)
{
    auto e = makeEnvelope (10.0f, 300.0f, 0.8f, 250.0f);
    e.trigger();
    EXPECT_NEAR (samplesToReachOne (e), 480, 1);
    EXPECT_EQ (e.stage, Envelope::decay);

    auto instant = makeEnvelope (0.0f, 300.0f, 0.8f, 250.0f);
    instant.trigger();
    EXPECT_EQ (samplesToReachOne (instant), 1);
}

TEST (Envelope, AttackCurveShapesTheRise)
{
    struct Case
    {
        float curve;
        float atHalf;
    };
    // exponent 2^(-1.5 curve): curve -2/3 squares the rise, a quarter at half the attack
    for (const auto& c :
         { Case{ 0.0f, 0.5f }, Case{ 1.0f, 0.7826f }, Case{ -1.0f, 0.141f }, Case{ -2.0f / 3.0f, 0.25f } })
    {
        auto e = makeEnvelope (10.0f, 300.0f, 0.8f, 250.0f, c.curve);
        e.trigger();
        float level = 0.0f;
        for (int i = 0; i < 240; ++i)
            level = e.next();
        EXPECT_NEAR (level, c.atHalf, 0.002f) << "curve " << c.curve;
        // The count goes on from the 240 samples already taken, so another 240 complete the attack
        // for each curve: the curve bends the path but leaves the duration alone.
        EXPECT_NEAR (samplesToReachOne (e), 240, 1) << "curve " << c.curve;
    }
}

TEST (Envelope, DecayAndReleaseCoverNinetyNinePercentInTheirTime)
{
    auto e = makeEnvelope (0.0f, 300.0f, 0.8f, 250.0f);
    e.trigger();
    e.next(); // at 1
    float level = 0.0f;
    for (int i = 0; i < 14400; ++i) // 300 ms
        level = e.next();
    EXPECT_NEAR (level, 0.802f, 0.0005f);

    int toSustain = 0;
    while (e.stage == Envelope::decay && toSustain < 100000)
    {
        level = e.next();
        ++toSustain;
    }
    EXPECT_EQ (e.stage, Envelope::sustain);
    EXPECT_EQ (level, 0.8f); // snapped, not crept
    EXPECT_LT (toSustain, 14400);

    e.startRelease();
    for (int i = 0; i < 12000; ++i) // 250 ms
        level = e.next();
    EXPECT_NEAR (level, 0.008f, 0.0002f);

    int toIdle = 0;
    while (!e.isIdle() && toIdle < 100000)
    {
        e.next();
        ++toIdle;
    }
    EXPECT_EQ (e.level, 0.0f);
    // 0.008 -> 1e-4 is another factor 80: about 0.95 release times
    EXPECT_NEAR (toIdle, 11416, 48);
}

// With curve -1 the level is progress to the power 2.83, so the retrigger has to resume at the
// progress that belongs to 0.5, about 0.783. One more step of 1/480 then gives about 0.504, inside
// the limits; a restart from 0 or a jump would fall outside them.
TEST (Envelope, RetriggerContinuesFromTheCurrentLevelWithoutADip)
{
    auto e = makeEnvelope (10.0f, 300.0f, 0.5f, 250.0f, -1.0f);
    e.trigger();
    while (e.stage != Envelope::sustain)
        e.next();
    ASSERT_FLOAT_EQ (e.level, 0.5f);

    e.trigger();
    const float first = e.next();
    EXPECT_GE (first, 0.5f);
    EXPECT_LT (first, 0.51f);

    // An envelope in release is picked up where it is, too.
    e.startRelease();
    for (int i = 0; i < 2000; ++i)
        e.next();
    const float before = e.level;
    e.trigger();
    EXPECT_GE (e.next(), before);
}

TEST (Envelope, VoiceBecomesFreeWhenTheReleaseFallsBelowTheThreshold)
{
    auto p = openSawPatch();
    // The decay of 1 ms has long settled at 0.8 when the note is released after 4800 samples, so
    // the release starts from a known level.
    p.ampEnv = { 0.0f, 1.0f, 0.8f, 250.0f };
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 4800);
    engine->noteOff (60);

    int freed = -1;
    // Blocks of 16 samples find the moment to a third of a millisecond, finer than the tolerance
    // of 1 ms. If the voice is not freed within a second, freed stays -1 and the check fails.
    for (int i = 0; i < 48000 && freed < 0; i += 16)
    {
        renderEngine (*engine, 16, 16);
        if (engine->countSoundingVoices() == 0)
            freed = i + 16;
    }
    // 0.8 -> 1e-4 at 99 % per 250 ms: 250 ms x log(8000) / log(100) = 488 ms
    EXPECT_NEAR (freed / 48.0, 488.0, 1.0);
    EXPECT_EQ (engine->getVoice (0).note, -1);
}

TEST (Lfo, ShapesFollowThePhase)
{
    LfoState lfo;
    struct Case
    {
        int shape;
        double phase;
        float value;
    };
    // shapeValue reads the phase without moving it, so each case sets the phase directly. The
    // square is tested on both sides of its edge at 0.5, and shape number 7 has to read 0.
    for (const auto& c : { Case{ LfoState::sine, 0.25, 1.0f }, Case{ LfoState::triangle, 0.0, 0.0f },
                           Case{ LfoState::triangle, 0.25, 1.0f }, Case{ LfoState::triangle, 0.75, -1.0f },
                           Case{ LfoState::sawUp, 0.0, -1.0f }, Case{ LfoState::sawUp, 0.75, 0.5f },
                           Case{ LfoState::sawDown, 0.75, -0.5f }, Case{ LfoState::square, 0.49, 1.0f },
                           Case{ LfoState::square, 0.5, -1.0f }, Case{ 7, 0.3, 0.0f } })
    {
        lfo.phase = c.phase;
        EXPECT_NEAR (lfo.shapeValue (c.shape), c.value, 1.0e-5f) << "shape " << c.shape << " at " << c.phase;
    }
}

// Two advances of 0.6 make 1.2, which wraps once and leaves phase 0.2; a further 0.9 wraps again.
// At that second draw the first value moves to previous, the starting point for smoothRandom.
TEST (Lfo, RandomShapesDrawAtEveryWrapAndSmoothRandomEasesBetweenDraws)
{
    LfoState lfo;
    lfo.advance (0.6, LfoState::sampleAndHold);
    EXPECT_EQ (lfo.held, 0.0f); // no wrap yet

    lfo.advance (0.6, LfoState::sampleAndHold);
    const float first = lfo.held;
    EXPECT_NE (first, 0.0f);
    EXPECT_NEAR (lfo.phase, 0.2, 1.0e-12);
    EXPECT_EQ (lfo.shapeValue (LfoState::sampleAndHold), first);

    lfo.advance (0.9, LfoState::sampleAndHold);
    EXPECT_NE (lfo.held, first);
    EXPECT_EQ (lfo.previous, first);

    lfo.phase = 0.0;
    EXPECT_FLOAT_EQ (lfo.shapeValue (LfoState::smoothRandom), lfo.previous);
    lfo.phase = 0.5;
    EXPECT_FLOAT_EQ (lfo.shapeValue (LfoState::smoothRandom), 0.5f * (lfo.previous + lfo.next));
}

TEST (Lfo, PolyFadeInReachesFullDepthAfterTheFadeTime)
{
    auto p = openSawPatch();
    p.lfo[0].dest = ModDest::pitch;
    p.lfo[0].amount = 0.1f;
    p.lfo[0].fade = 1000.0f;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    EXPECT_LT (voice.lfoFade[0], 0.001f);

    // A fade of 1000 ms is 48000 samples, and the loop allows twice that. full records the start
    // of the block in which the depth reached 1, so the tolerance of 32 samples covers two blocks.
    int full = -1;
    for (int i = 0; i < 96000 && full < 0; i += 16)
    {
        renderEngine (*engine, 16, 16);
        if (voice.lfoFade[0] >= 1.0f)
            full = i;
    }
    EXPECT_NEAR (full, 48000, 32);

    p.lfo[0].fade = 0.0f;
    // This replaces the engine that voice refers to, so voice must not be used from here on; the
    // next check asks the new engine for its voice.
    engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    EXPECT_EQ (engine->getVoice (0).lfoFade[0], 1.0f);
}

TEST (Lfo, GlobalLfoLockedToTheHostHasPhaseZeroOnEveryBeat)
{
    auto p = openSawPatch();
    p.lfo[0].global = true;
    p.lfo[0].sync = true;
    p.lfo[0].divisionBeats = 1.0; // "1/4"
    p.lfo[0].shape = LfoState::sawUp;
    p.lfo[0].dest = ModDest::cutoff;
    p.lfo[0].amount = 0.5f;

    for (int blockSize : { 64, 100, 512 })
    {
        auto engine = makeEngine (p);
        constexpr double samplesPerBeat = 24000.0; // 120 BPM at 48 kHz
        int wraps = 0;
        double previous = 0.0;
        std::vector<float> left ((size_t)blockSize), right ((size_t)blockSize);
        for (int start = 0; start < 48000 * 4; start += blockSize)
        {
            engine->setTransport (120.0, start / samplesPerBeat, true);
            engine->render (left.data(), right.data(), blockSize);

            // The last modulation step of this block started at a multiple of 16 samples; a saw-up
            // phase that matches the beat grid there is 0 on each beat.
            const int lastStep = ((start + blockSize - 1) / 16) * 16;
            const double expected = std::fmod (lastStep / samplesPerBeat, 1.0);
            const double phase = engine->getGlobalLfo (0).phase;
            // Phase is circular, so the shorter way round counts: 0.999 and 0.001 are 0.002 apart,
            // not 0.998.
            const double distance = std::min (std::abs (phase - expected), 1.0 - std::abs (phase - expected));
            ASSERT_LT (distance, 1.0e-6) << "block " << blockSize << " at " << start;
            // A phase lower than in the block before means a wrap. The longest block, 512 samples,
            // is far shorter than a beat of 24000, so no block can hide a second one.
            wraps += phase < previous ? 1 : 0;
            previous = phase;
        }
        EXPECT_EQ (wraps, 7) << "block " << blockSize; // beats 1 to 7 crossed inside 4 s
    }
}

TEST (Lfo, UnusedLfosAndEnvelopesDoNotAdvance)
{
    auto p = openSawPatch();
    p.matrix[0] = { ModSource::lfo1 + 1, ModDest::cutoff, 0.0f, 0 }; // amount 0: no route
    p.env3 = { 5.0f, 100.0f, 0.5f, 100.0f };
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    // The phase is compared with its value just after the note-on, so the test does not depend on
    // where an LFO starts.
    const double phase = voice.lfos[1].phase;
    renderEngine (*engine, 4800);
    EXPECT_EQ (voice.lfos[1].phase, phase);
    EXPECT_EQ (voice.envelope3.level, 0.0f);

    // The same note is still held. Once envelope 3 has a destination and an amount it has to run:
    // 4800 samples are 100 ms, enough for the 5 ms attack and most of the decay towards 0.5.
    p.env3Dest = ModDest::pan;
    p.env3Amount = 0.5f;
    engine->setParameters (p);
    renderEngine (*engine, 4800);
    EXPECT_GT (voice.envelope3.level, 0.4f);
}

TEST (Envelope, EngineCoefficientsFollowTheRecordAndTheRate)
{
    auto p = openSawPatch();
    p.ampEnv = { 10.0f, 300.0f, 0.8f, 250.0f };
    auto engine = makeEngine (p);
    // Rendering one sample per call lets the stage be read after each sample. The reset at the end
    // clears the note, so the next count starts from silence in voice 0 again.
    const auto samplesToPeak = [&]
    {
        engine->noteOn (60, 1.0f);
        int n = 0;
        while (engine->getVoice (0).ampEnvelope.stage == Envelope::attack && n < 100000)
        {
            renderEngine (*engine, 1, 1);
            ++n;
        }
        engine->reset();
        return n;
    };
    EXPECT_NEAR (samplesToPeak(), 480, 1);

    engine->prepare (96000.0, 1, 0.5f, 1); // same record, new rate
    EXPECT_NEAR (samplesToPeak(), 960, 1);

    p.ampEnv.attack = 5.0f; // a changed record takes effect at the next block
    engine->setParameters (p);
    // 5 ms at 96 kHz are 480 samples, half of the 960 just measured, so a record that was not
    // taken over would show.
    EXPECT_NEAR (samplesToPeak(), 480, 1);
}
