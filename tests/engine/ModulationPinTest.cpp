// Pins on the modulation step that the destination and source tables leave open: the fixed routes
// of the four LFOs and of envelopes 3 and 4 (no via, their own depth), and a route taken out of the
// matrix stops acting from the next block.

#include "EngineTestSupport.h"

#include "engine/LfoState.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;
}

TEST (FixedRoutes, EachLfoAndEnvelopeDrivesThePitchByItsValueTimesItsAmount)
{
    // Each fixed source moves "Pitch" (24 semitones per unit) by amount 1/24: every oscillator then
    // sits its source's value in semitones above the note. Saw Up LFOs read 2p - 1 at their start
    // phase; envelopes 3 and 4 sit at their sustain levels.
    struct Row
    {
        const char* name;
        int lfo;      // 0..3, or -1 for an envelope
        int envelope; // 3 or 4
        float value;
    };
    const Row rows[] = {
        { "LFO 1", 0, 0, 2.0f * 0.6f - 1.0f },
        { "LFO 2", 1, 0, 2.0f * 0.7f - 1.0f },
        { "LFO 3", 2, 0, 2.0f * 0.3f - 1.0f },
        { "LFO 4", 3, 0, 2.0f * 0.85f - 1.0f },
        { "Env 3", -1, 3, 0.6f },
        { "Env 4", -1, 4, 0.75f },
    };
    const float lfoPhases[4]{ 0.6f, 0.7f, 0.3f, 0.85f };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto p = openSawPatch();
        p.osc[1].level = 0.5f;
        p.osc[1].coarse = 5;
        for (int n = 0; n < 4; ++n)
        {
            p.lfo[(size_t)n].shape = 2;
            p.lfo[(size_t)n].rate = 0.01f;
            p.lfo[(size_t)n].phase = lfoPhases[n];
        }
        p.env3 = { 0.0f, 0.0f, 0.6f, 250.0f };
        p.env4 = { 0.0f, 0.0f, 0.75f, 250.0f };
        if (row.lfo >= 0)
        {
            p.lfo[(size_t)row.lfo].dest = 1;
            p.lfo[(size_t)row.lfo].amount = 1.0f / 24.0f;
        }
        else if (row.envelope == 3)
        {
            p.env3Dest = 1;
            p.env3Amount = 1.0f / 24.0f;
        }
        else
        {
            p.env4Dest = 1;
            p.env4Amount = 1.0f / 24.0f;
        }
        auto engine = makeEngine (p, rate);
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, 48, 16);
        const auto& voice = engine->getVoice (0);
        EXPECT_NEAR (voice.increment[0][0] * rate / noteHz (60.0 + row.value), 1.0, 2.0e-6);
        EXPECT_NEAR (voice.increment[0][1] * rate / noteHz (65.0 + row.value), 1.0, 2.0e-6);
    }
}

TEST (FixedRoutes, ARouteTakenOutOfTheMatrixStopsActingFromTheNextBlock)
{
    auto p = openSawPatch();
    p.macros[0] = 1.0f;
    p.matrix[0] = { 17, 2, 0.5f, 0 }; // Macro 1 to "Osc 1 Pitch": +12 semitones
    auto engine = makeEngine (p, rate);
    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 32, 16);
    EXPECT_NEAR (engine->getVoice (0).increment[0][0] * rate / noteHz (72.0), 1.0, 2.0e-6);

    p.matrix[0] = {};
    engine->setParameters (p);
    renderEngine (*engine, 32, 16);
    EXPECT_NEAR (engine->getVoice (0).increment[0][0] * rate / noteHz (60.0), 1.0, 2.0e-6);
}

// The envelope coefficients are cached between blocks: each input changed alone for the next block
// gives the coefficients of an engine that had the changed settings from the start.
TEST (EnvelopeCoefficientsFollow, EveryInputFromOneBlockToTheNext)
{
    struct Change
    {
        const char* what;
        void (*change) (SynthParams&);
    };
    const Change rows[] = {
        { "amp attack", [] (SynthParams& p) { p.ampEnv.attack = 40.0f; } },
        { "every attack, as a new preset may bring",
          [] (SynthParams& p)
          {
              for (auto* e : { &p.ampEnv, &p.filterEnv, &p.env3, &p.env4 })
                  e->attack = 40.0f;
          } },
        { "amp decay", [] (SynthParams& p) { p.ampEnv.decay = 90.0f; } },
        { "amp sustain", [] (SynthParams& p) { p.ampEnv.sustain = 0.3f; } },
        { "amp release", [] (SynthParams& p) { p.ampEnv.release = 700.0f; } },
        { "filter attack", [] (SynthParams& p) { p.filterEnv.attack = 40.0f; } },
        { "filter release", [] (SynthParams& p) { p.filterEnv.release = 700.0f; } },
        { "env 3 decay", [] (SynthParams& p) { p.env3.decay = 90.0f; } },
        { "env 4 sustain", [] (SynthParams& p) { p.env4.sustain = 0.3f; } },
        { "spread", [] (SynthParams& p) { p.dnaSpread = 1.0f; } },
        { "curve", [] (SynthParams& p) { p.envCurve = 0.5f; } },
    };
    SynthParams before = openSawPatch();
    before.ampEnv = { 10.0f, 200.0f, 0.6f, 300.0f };
    before.dnaSpread = 0.5f;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto after = before;
        row.change (after);
        auto changed = makeEngine (before, rate);
        renderEngine (*changed, 64, 16);
        changed->setParameters (after);
        const auto fresh = makeEngine (after, rate);
        for (int slot = 0; slot < 4; ++slot)
        {
            const auto& a = changed->getVoice (slot);
            const auto& b = fresh->getVoice (slot);
            const Envelope* left[]{ &a.ampEnvelope, &a.filterEnvelope, &a.envelope3, &a.envelope4 };
            const Envelope* right[]{ &b.ampEnvelope, &b.filterEnvelope, &b.envelope3, &b.envelope4 };
            for (int e = 0; e < 4; ++e)
            {
                EXPECT_EQ (left[e]->attackIncrement, right[e]->attackIncrement) << "envelope " << e;
                EXPECT_EQ (left[e]->decayCoefficient, right[e]->decayCoefficient) << "envelope " << e;
                EXPECT_EQ (left[e]->releaseCoefficient, right[e]->releaseCoefficient) << "envelope " << e;
                EXPECT_EQ (left[e]->sustainLevel, right[e]->sustainLevel) << "envelope " << e;
                EXPECT_EQ (left[e]->exponent, right[e]->exponent) << "envelope " << e;
            }
        }
    }
}

TEST (EnvelopeCoefficientsFollow, AnalogSpreadLengthensOrShortensEachSlotsTimesByUpToFifteenPercent)
{
    auto p = openSawPatch();
    p.ampEnv = { 10.0f, 200.0f, 0.6f, 300.0f };
    p.dnaSpread = 1.0f;
    auto engine = makeEngine (p, rate);
    bool longer = false, shorter = false;
    for (int slot = 0; slot < 16; ++slot)
    {
        SCOPED_TRACE (slot);
        const auto& voice = engine->getVoice (slot);
        const double m = 1.0 + 0.15 * voice.spreadTime;
        longer = longer || m > 1.0;
        shorter = shorter || m < 1.0;
        const double samplesPerMs = 0.001 * rate;
        EXPECT_NEAR (voice.ampEnvelope.attackIncrement, 1.0 / (10.0 * m * samplesPerMs), 1.0e-9);
        EXPECT_NEAR (voice.ampEnvelope.decayCoefficient, std::exp (std::log (0.01) / (200.0 * m * samplesPerMs)),
                     1.0e-7);
        EXPECT_NEAR (voice.ampEnvelope.releaseCoefficient, std::exp (std::log (0.01) / (300.0 * m * samplesPerMs)),
                     1.0e-7);
    }
    EXPECT_TRUE (longer && shorter) << "the slots' spreads take both signs";
}

TEST (FixedRoutes, AGlobalSampleAndHoldLockedToTheHostDrawsOncePerCycle)
{
    auto p = openSawPatch();
    p.lfo[0].global = true;
    p.lfo[0].sync = true;
    p.lfo[0].divisionBeats = 1.0; // "1/4"
    p.lfo[0].shape = 5;           // Sample & Hold
    p.lfo[0].dest = 9;
    p.lfo[0].amount = 0.5f;
    auto engine = makeEngine (p, rate);
    uint32_t state = engine->getGlobalLfo (0).state;
    float held = engine->getGlobalLfo (0).held;
    int draws = 0;
    std::vector<float> left (64), right (64);
    for (int start = 0; start < 48000 * 4; start += 64)
    {
        engine->setTransport (120.0, start / 24000.0, true); // one beat per 24000 samples
        engine->render (left.data(), right.data(), 64);
        const auto& lfo = engine->getGlobalLfo (0);
        if (lfo.held != held)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            ASSERT_EQ (lfo.state, state);
            ASSERT_EQ (lfo.held, (float)(int32_t)state / 2147483648.0f);
            held = lfo.held;
            ++draws;
        }
    }
    EXPECT_EQ (draws, 7); // beats 1 to 7 crossed inside 4 s
}

TEST (FixedRoutes, AGlobalLfoTakenIntoUseRunsAtItsOwnRateFromItsFirstStep)
{
    auto p = openSawPatch();
    p.lfo[0].global = true;
    p.lfo[0].rate = 3.0f;
    auto engine = makeEngine (p, rate);
    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 160, 16); // not in use: stands still
    const double before = engine->getGlobalLfo (0).phase;
    p.lfo[0].dest = 9;
    p.lfo[0].amount = 0.1f;
    engine->setParameters (p);
    renderEngine (*engine, 32, 16);
    EXPECT_NEAR (engine->getGlobalLfo (0).phase - before, 2.0 * 3.0 * 16.0 / rate, 1.0e-9);
}

// A pan to the left lowers the right gain by the pan (min(1 + pan, 1)); a new target is reached by
// a linear ramp over the 16 samples of the next step, on both sides.
TEST (FixedRoutes, PanToTheLeftAndTheGainRampOfAStep)
{
    auto p = openSawPatch();
    p.macros[0] = -0.25f;
    p.matrix[0] = { 17, 16, 1.0f, 0 }; // Macro 1 to "Pan"
    auto engine = makeEngine (p, rate);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    EXPECT_FLOAT_EQ (voice.gainLeft, 1.0f);
    EXPECT_FLOAT_EQ (voice.gainRight, 0.75f);

    renderEngine (*engine, 32, 16);
    p.macros[0] = 0.5f; // left 0.5, right 1
    engine->setParameters (p);
    renderEngine (*engine, 8, 8);
    EXPECT_NEAR (voice.gainLeft, 1.0f + (0.5f - 1.0f) * 8.0f / 16.0f, 1.0e-6f);
    EXPECT_NEAR (voice.gainRight, 0.75f + (1.0f - 0.75f) * 8.0f / 16.0f, 1.0e-6f);
    renderEngine (*engine, 8, 8);
    EXPECT_NEAR (voice.gainLeft, 0.5f, 1.0e-6f);
    EXPECT_NEAR (voice.gainRight, 1.0f, 1.0e-6f);
}

// Every shape across its cycle, from the shape rules: sine sin 2 pi p; triangle 4p up to 0.25,
// 2 - 4p to 0.75, then 4p - 4; saw up 2p - 1; saw down 1 - 2p; square +1 below 0.5; sample and
// hold the held draw; smooth random from the previous draw to the next over a raised cosine. The
// shapes are asked for by their stored choice indices 0 to 6.
TEST (LfoShapes, EveryShapeAcrossItsCycle)
{
    const auto triangle = [] (double p) { return p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0); };
    LfoState lfo;
    lfo.previous = -0.4f;
    lfo.next = lfo.held = 0.6f;
    for (const double p : { 0.05, 0.2, 0.3, 0.45, 0.55, 0.7, 0.8, 0.95 })
    {
        SCOPED_TRACE (p);
        lfo.phase = p;
        EXPECT_NEAR (lfo.shapeValue (0), std::sin (2.0 * juce::MathConstants<double>::pi * p), 1.0e-5);
        EXPECT_NEAR (lfo.shapeValue (1), triangle (p), 1.0e-5);
        EXPECT_NEAR (lfo.shapeValue (2), 2.0 * p - 1.0, 1.0e-6);
        EXPECT_NEAR (lfo.shapeValue (3), 1.0 - 2.0 * p, 1.0e-6);
        EXPECT_EQ (lfo.shapeValue (4), p < 0.5 ? 1.0f : -1.0f);
        EXPECT_EQ (lfo.shapeValue (5), 0.6f);
        const double eased = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * p);
        EXPECT_NEAR (lfo.shapeValue (6), -0.4 + (0.6 - -0.4) * eased, 1.0e-6);
    }
}

// Times of 0 act as one sample: the attack reaches 1 at once, decay and release cover 99 % in it.
TEST (EnvelopeCoefficientsFollow, TimesOfZeroActAsOneSample)
{
    Envelope envelope;
    envelope.setSampleRate (rate);
    envelope.setParameters (0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ (envelope.attackIncrement, 1.0f);
    EXPECT_NEAR (envelope.decayCoefficient, 0.01f, 1.0e-6f);
    EXPECT_NEAR (envelope.releaseCoefficient, 0.01f, 1.0e-6f);
}
