// The modulation matrix through the real engine: sources, destinations, via,
// the global rate-modulation rule and glide.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
// Turns oscillator 1's phase step, in cycles per sample, into Hz. The factor is fixed, so the
// result holds only for an engine running at 48 kHz.
double osc1Hz (const SynthEngine& engine, int slot = 0)
{
    return engine.getVoice (slot).increment[0][0] * 48000.0;
}
} // namespace

// The amplitude route multiplies the gain by 1 + depth x source. Velocity 1 at depth 1 gives a
// factor of 2, and 20 log10 2 is 6.02 dB.
TEST (ModulationMatrix, VelocityToAmplitudeAtFullDepthAddsSixDecibels)
{
    auto p = openSawPatch();
    auto plain = makeEngine (p);
    p.matrix[3] = { ModSource::velocity, ModDest::amplitude, 1.0f, 0 };
    auto routed = makeEngine (p);
    plain->noteOn (60, 1.0f);
    routed->noteOn (60, 1.0f);
    const auto a = renderEngine (*plain, 24000);
    const auto b = renderEngine (*routed, 24000);
    EXPECT_NEAR (20.0 * std::log10 (rms (b.left, 4800, 19200) / rms (a.left, 4800, 19200)), 6.02, 0.01);
}

TEST (ModulationMatrix, KeySourceFollowsTheNoteNumber)
{
    auto p = openSawPatch();
    p.matrix[0] = { ModSource::key, ModDest::pitch, 1.0f / 24.0f, 0 }; // one semitone per unit of Key
    // Key is (note - 60) / 60, so it is negative below middle C and passes 1 at the top: note 127
    // gives 67 / 60 = 1.117 and sounds at 128.117.
    for (const auto& [note, key] : { std::pair{ 0, -1.0 }, std::pair{ 60, 0.0 }, std::pair{ 127, 67.0 / 60.0 } })
    {
        auto engine = makeEngine (p);
        engine->noteOn (note, 1.0f);
        EXPECT_NEAR (osc1Hz (*engine) / noteHz (note + key), 1.0, 1.0e-5) << "note " << note;
    }
}

TEST (ModulationMatrix, DefaultVibratoSlotActsOnlyWithTheModWheelUp)
{
    auto p = openSawPatch();
    p.lfo[0].rate = 5.0f;
    p.matrix[0] = { ModSource::lfo1, ModDest::pitch, 0.02f, ModSource::modWheel };

    const auto pitchRangeSemitones = [&] (float wheel)
    {
        auto engine = makeEngine (p);
        engine->modWheel = wheel;
        engine->noteOn (69, 1.0f);
        double low = 1.0e9, high = 0.0;
        // Rendering 16 samples at a time shows the pitch after each modulation step; a longer
        // block would hide the extremes between its ends.
        for (int step = 0; step < 600; ++step) // 200 ms, a full vibrato cycle
        {
            renderEngine (*engine, 16, 16);
            low = std::min (low, osc1Hz (*engine));
            high = std::max (high, osc1Hz (*engine));
        }
        return 12.0 * std::log2 (high / low);
    };

    // With the via at 0 the pitch never moves, so low equals high and log2 (1) is exactly 0. No
    // tolerance is needed.
    EXPECT_EQ (pitchRangeSemitones (0.0f), 0.0);
    EXPECT_NEAR (pitchRangeSemitones (1.0f), 2.0 * 24.0 * 0.02, 0.01); // +-0.48 semitone
}

TEST (ModulationMatrix, AftertouchIsTheLargerOfPolyAndChannelPressure)
{
    auto p = openSawPatch();
    p.matrix[0] = { ModSource::aftertouch, ModDest::pitch, 1.0f / 24.0f, 0 };
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    engine->channelPressure = 0.25f;
    engine->setPolyPressure (64, 0.75f);
    engine->setPolyPressure (61, 1.0f); // no voice plays it
    renderEngine (*engine, 16, 16);
    // Note 60 has no poly pressure of its own and takes the channel's 0.25. Note 64 takes its own
    // 0.75, because the larger one wins and the two are not added.
    EXPECT_NEAR (osc1Hz (*engine, 0) / noteHz (60.25), 1.0, 1.0e-5);
    EXPECT_NEAR (osc1Hz (*engine, 1) / noteHz (64.75), 1.0, 1.0e-5);

    // Voice 1 returns to its plain pitch only if both pressures are cleared: a channel pressure
    // left at 0.25 would still bend it. Expression rests at 1, not at 0 like the pressures.
    engine->resetControllers();
    renderEngine (*engine, 16, 16);
    EXPECT_NEAR (osc1Hz (*engine, 1) / noteHz (64), 1.0, 1.0e-5);
    EXPECT_EQ (engine->expression, 1.0f);
}

TEST (ModulationMatrix, ViaScalesTheDepthAndPanSetsThePosition)
{
    auto p = openSawPatch();
    p.macros[2] = 0.5f;
    p.matrix[0] = { ModSource::macro1 + 0, ModDest::pan, 1.0f, ModSource::macro1 + 2 };
    p.macros[0] = 1.0f;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    // pan 0.5: left min (1 - 0.5, 1), right min (1.5, 1)
    EXPECT_FLOAT_EQ (voice.gainLeft, 0.5f);
    EXPECT_FLOAT_EQ (voice.gainRight, 1.0f);

    p.matrix[1] = { ModSource::macro1 + 0, ModDest::pan, 1.0f, 0 }; // sums to 1.5, clamped to 1
    engine->setParameters (p);
    // Gains ramp to a new target over a step, so two steps are rendered before they are read.
    // Without the clamp the left gain would head for 1 - 1.5 = -0.5.
    renderEngine (*engine, 32, 32);
    EXPECT_FLOAT_EQ (voice.gainLeft, 0.0f);
    EXPECT_FLOAT_EQ (voice.gainRight, 1.0f);
}

TEST (ModulationMatrix, GlobalLfoRateTakesOnlyVoiceIndependentSources)
{
    auto p = openSawPatch();
    p.lfo[0].global = true;
    p.lfo[0].rate = 1.0f;
    // An LFO that drives nothing stands still, so it needs a destination and an amount for its
    // phase to move at all.
    p.lfo[0].dest = ModDest::cutoff;
    p.lfo[0].amount = 0.1f;

    // A third of a second of 16-sample steps: phase 1/3 at 1 Hz, 2/3 at 2 Hz.
    const auto phaseAt = [&] (int source, int samples)
    {
        auto q = p;
        // Rate routes span four octaves per unit: 0.25 x 4 = 1 octave at full source, which
        // doubles 1 Hz to 2 Hz.
        q.matrix[0] = { source, ModDest::lfo1Rate, 0.25f, 0 };
        auto engine = makeEngine (q);
        engine->modWheel = 1.0f;
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, samples);
        return engine->getGlobalLfo (0).phase;
    };

    const double free = phaseAt (ModSource::off, 16000);
    EXPECT_NEAR (free, 1.0 / 3.0, 0.001);
    EXPECT_NEAR (phaseAt (ModSource::modWheel, 16000), 2.0 / 3.0, 0.001);
    EXPECT_NEAR (phaseAt (ModSource::velocity, 16000), free, 1.0e-9); // a voice source counts for nothing
}

TEST (ModulationMatrix, GlideCoversNinetyNinePercentInTheGlideTime)
{
    auto p = openSawPatch();
    p.glide = 100.0f;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    EXPECT_EQ (engine->getVoice (0).pitch, 60.0f); // nothing to glide from yet
    engine->noteOff (60);
    engine->noteOn (72, 1.0f);
    const auto& voice = engine->getVoice (1);
    // The note start already takes one glide step, about 1.5 % of the 12 semitones, so the pitch
    // reads near 60.18 rather than 60.
    EXPECT_LT (voice.pitch, 60.5f);
    renderEngine (*engine, 4800 - 16); // 300 steps including the one at the note start
    // One percent of the 12 semitones is left after 300 steps, which is the 0.12.
    EXPECT_NEAR (voice.pitch, 72.0f - 0.12f, 0.01f);

    p.glideMode = 1; // "Legato": only while another key is held
    engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    engine->noteOff (60);
    engine->noteOn (72, 1.0f);
    EXPECT_EQ (engine->getVoice (1).pitch, 72.0f);
}
