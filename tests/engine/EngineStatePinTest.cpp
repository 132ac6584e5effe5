// The modulation and output state a sound depends on: a host-locked LFO's phase setting on the
// beat grid, a removed rate route, a Poly LFO's depth while it fades in, a full route table, the
// pan law, the wavetable position's ramp from step to step, and a slot struck again after
// silence starting as cleanly as on a fresh engine.

#include "EngineTestSupport.h"

#include "engine/SynthEngine.h"
#include "engine/wavetable/Wavetable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (HostLockedLfo, ThePhaseSettingShiftsItAlongTheBeatGrid)
{
    // While the host plays, a synced Global LFO's phase is frac(beats / division + phase setting).
    struct Case
    {
        double divisionBeats;
        float phase;
    };
    for (const auto c : { Case{ 1.0, 0.3f }, Case{ 2.0, 0.3f }, Case{ 0.5, 0.75f } })
    {
        auto p = openSawPatch();
        p.lfo[0].global = true;
        p.lfo[0].sync = true;
        p.lfo[0].divisionBeats = c.divisionBeats;
        p.lfo[0].phase = c.phase;
        p.lfo[0].shape = LfoState::sawUp;
        p.lfo[0].dest = ModDest::cutoff;
        p.lfo[0].amount = 0.5f;
        auto engine = makeEngine (p);

        constexpr double samplesPerBeat = 24000.0; // 120 BPM at 48 kHz
        constexpr int blockSize = 160;
        std::vector<float> left (blockSize), right (blockSize);
        for (int start = 0; start < 48000; start += blockSize)
        {
            engine->setTransport (120.0, start / samplesPerBeat, true);
            engine->render (left.data(), right.data(), blockSize);

            // The block's last step starts 144 samples in (steps of 16).
            const double beats = (start + blockSize - 16) / samplesPerBeat;
            const double expected = std::fmod (beats / c.divisionBeats + c.phase, 1.0);
            const double phase = engine->getGlobalLfo (0).phase;
            const double distance = std::min (std::abs (phase - expected), 1.0 - std::abs (phase - expected));
            ASSERT_LT (distance, 1.0e-6) << "division " << c.divisionBeats << " at " << start;
        }
    }
}

TEST (GlobalLfoRate, ARemovedRateRouteStopsActingAfterItsLastStep)
{
    // Global LFO 1 at 1 Hz; Global LFO 2, a square high for its first 50 s, doubles it through
    // LFO 1 Rate at 0.25 (2^(4 x 0.25)). With that route gone the rate is 1 Hz again from the
    // step after next (a rate modulation applies from the next step).
    auto p = openSawPatch();
    p.lfo[0] = { LfoState::sawUp, 1.0f, false, 1.0, true, 0.0f, 0.0f, ModDest::cutoff, 0.1f };
    p.lfo[1] = { LfoState::square, 0.01f, false, 1.0, true, 0.0f, 0.0f, ModDest::lfo1Rate, 0.25f };
    auto engine = makeEngine (p);
    std::vector<float> left (16), right (16);
    const auto advancePerStep = [&]
    {
        const double before = engine->getGlobalLfo (0).phase;
        engine->render (left.data(), right.data(), 16);
        const double after = engine->getGlobalLfo (0).phase;
        return after - before + (after < before ? 1.0 : 0.0);
    };
    for (int k = 0; k < 4; ++k)
        advancePerStep();
    EXPECT_NEAR (advancePerStep(), 2.0 * 16.0 / 48000.0, 1.0e-9);

    p.lfo[1].amount = 0.0f;
    engine->setParameters (p);
    advancePerStep();
    EXPECT_NEAR (advancePerStep(), 16.0 / 48000.0, 1.0e-9);
    EXPECT_NEAR (advancePerStep(), 16.0 / 48000.0, 1.0e-9);
}

TEST (FadingLfo, ItsDepthIsTheValueTimesTheFadeLevel)
{
    // A square Poly LFO, high for its first half cycle (50 s at 0.01 Hz), to Amplitude at 0.5: the
    // voice's gain is 1 + 0.5 x fade level, the level climbing 16 / 48000 x 1000 / 1000 a step.
    auto p = openSawPatch();
    p.lfo[0] = { LfoState::square, 0.01f, false, 1.0, false, 0.0f, 1000.0f, ModDest::amplitude, 0.5f };
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    for (int steps = 1; steps <= 3000; steps += 1)
    {
        const float fade = std::min (1.0f, (float)steps / 3000.0f);
        ASSERT_NEAR (voice.lfoFade[0], fade, 1.0e-4f) << steps;
        if (steps % 100 == 1)
        {
            // After the step's 16 samples the ramped gain sits on its target.
            ASSERT_NEAR (voice.gainLeft, 1.0f + 0.5f * voice.lfoFade[0], 1.0e-5f) << steps;
            ASSERT_NEAR (voice.gainRight, 1.0f + 0.5f * voice.lfoFade[0], 1.0e-5f) << steps;
        }
        renderEngine (*engine, 16, 16);
    }
}

TEST (FullRouteTable, EveryOneOfTheTwentyTwoRoutesCounts)
{
    // All sixteen matrix slots, the four LFOs and envelopes 3 and 4 route to Amplitude, each a
    // source at 1 times its own amount: the voice's gain is 1 + the sum of the amounts (1.53).
    auto p = openSawPatch();
    float sum = 0.0f;
    for (int slot = 0; slot < 16; ++slot)
    {
        p.matrix[(size_t)slot] = { ModSource::velocity, ModDest::amplitude, 0.005f * (float)(slot + 1), 0 };
        sum += 0.005f * (float)(slot + 1);
    }
    for (int n = 0; n < 4; ++n)
    {
        // Square, high for the first half of a 100 s cycle.
        p.lfo[(size_t)n] = { LfoState::square, 0.01f, false, 1.0, false, 0.0f, 0.0f, ModDest::amplitude, -0.05f };
        sum -= 0.05f;
    }
    p.env3 = p.env4 = { 0.0f, 300.0f, 1.0f, 300.0f }; // at 1 from their first sample
    p.env3Dest = p.env4Dest = ModDest::amplitude;
    p.env3Amount = 0.07f;
    p.env4Amount = -0.02f;
    sum += 0.05f;

    ASSERT_NEAR (sum, 0.53f, 1.0e-6f);
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 64, 16);
    EXPECT_NEAR (engine->getVoice (0).gainLeft, 1.0f + sum, 1.0e-5f);
    EXPECT_NEAR (engine->getVoice (0).gainRight, 1.0f + sum, 1.0e-5f);
}

TEST (PanLaw, EachSideKeepsFullGainUntilThePanPassesTheMiddle)
{
    // Pan = clamp(D, -1, 1); left = min(1 - pan, 1), right = min(1 + pan, 1): the far side
    // falls, the near side stays at 1.
    struct Case
    {
        float d, left, right;
    };
    for (const auto c : { Case{ -1.5f, 1.0f, 0.0f }, Case{ -0.5f, 1.0f, 0.5f }, Case{ 0.0f, 1.0f, 1.0f },
                          Case{ 0.25f, 0.75f, 1.0f }, Case{ 1.0f, 0.0f, 1.0f }, Case{ 1.5f, 0.0f, 1.0f } })
    {
        auto p = openSawPatch();
        p.matrix[0] = { ModSource::velocity, ModDest::pan, c.d, 0 };
        auto engine = makeEngine (p);
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, 64, 16);
        EXPECT_FLOAT_EQ (engine->getVoice (0).gainLeft, c.left) << c.d;
        EXPECT_FLOAT_EQ (engine->getVoice (0).gainRight, c.right) << c.d;
    }
}

TEST (WavetablePosition, EachStepStartsWhereTheLastStepsRampEnded)
{
    // The filter envelope sweeps the position down an 8-frame table; each step ramps by
    // (target - position) / 16 a sample, so the next step starts 16 increments further on,
    // on the last step's target.
    std::vector<std::vector<float>> frames (8, std::vector<float> ((size_t)Wavetable::frameSize, 0.0f));
    for (size_t f = 0; f < frames.size(); ++f)
        for (int i = 0; i < Wavetable::frameSize; ++i)
            frames[f][(size_t)i] = std::sin (2.0f * 3.14159265f * (float)((f + 1) * (size_t)i) / Wavetable::frameSize);
    Wavetable table ("Sweep", std::move (frames));

    auto p = openSawPatch();
    p.osc[4].level = 1.0f;
    p.wavetable = &table;
    p.wtPositionEnv = 1.0f;
    p.filterEnv = { 0.0f, 60.0f, 0.0f, 300.0f };
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    EXPECT_FLOAT_EQ (voice.wavetablePosition, 7.0f * voice.filterEnvelope.level); // the first step jumps

    renderEngine (*engine, 16, 16); // each call of 16 now starts with a step
    int moving = 0;
    for (int step = 0; step < 200; ++step)
    {
        const float position = voice.wavetablePosition, increment = voice.wavetablePositionStep;
        renderEngine (*engine, 16, 16);
        ASSERT_NEAR (voice.wavetablePosition, position + 16.0f * increment, 1.0e-4f) << step;
        moving += increment < -1.0e-3f ? 1 : 0;
    }
    EXPECT_GT (moving, 50); // the sweep moved the position for most of its 60 ms
}

TEST (RestartedSlot, ANoteStruckAgainAfterSilenceStartsAsOnAFreshEngine)
{
    // The digital oscillator's start phase is a setting, so the only memory a slot could carry
    // from its last note is the state of its decimators and filters; a stereo voice uses both
    // decimator channels, and oversampling 4 both stages of each.
    auto p = openSawPatch();
    p.osc[0].level = 0.0f;
    p.osc[3].wave = 2;
    p.osc[3].level = 1.0f;
    p.osc[3].pan = 0.5f;
    p.ampEnv = { 0.0f, 300.0f, 1.0f, 5.0f };

    for (const int oscOversampling : { 2, 4 })
    {
        const EngineQuality quality{ 1, 0.6f, oscOversampling };
        auto used = makeEngine (p, 48000.0, quality);
        used->noteOn (67, 1.0f);
        renderEngine (*used, 2000, 64);
        used->noteOff (67);
        renderEngine (*used, 4800, 64);
        ASSERT_EQ (used->countSoundingVoices(), 0);

        used->noteOn (60, 1.0f);
        const auto again = renderEngine (*used, 512, 64);
        ASSERT_EQ (used->getVoice (0).note, 60);

        auto fresh = makeEngine (p, 48000.0, quality);
        fresh->noteOn (60, 1.0f);
        const auto first = renderEngine (*fresh, 512, 64);

        for (size_t i = 0; i < first.left.size(); ++i)
        {
            ASSERT_NEAR (again.left[i], first.left[i], 1.0e-6f) << "oversampling " << oscOversampling << " at " << i;
            ASSERT_NEAR (again.right[i], first.right[i], 1.0e-6f) << "oversampling " << oscOversampling << " at " << i;
        }
        EXPECT_NE (first.left, first.right);
    }
}

} // namespace solvantrix
