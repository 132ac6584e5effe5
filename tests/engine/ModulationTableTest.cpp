// Every modulation destination and every source, one row each, read from the voice after the
// modulation step; then what the mixer and filters do with the modulated values you can hear:
// ring product, noise on both channels, formant band gains, the wavetable scan by the filter
// envelope and the pulse width.
//
// Indices are written as numbers on purpose: they are stored in presets and host projects.

#include "EngineTestSupport.h"

#include "engine/filter/FilterChannel.h"
#include "engine/wavetable/Wavetable.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;

// What a voice shows of its modulated values after a step.
struct Observed
{
    double oscHz[5]{};
    double subHz = 0.0;
    float pulseWidth[3]{};
    float wtPositionFrames = 0.0f;
    double cutoffHz[2]{}; // filters 1 and 2, read back through the comb delay
    float feedback[2]{};  // comb feedback = resonance x 0.97
    float balance = 0.0f;
    float gainLeft = 0.0f, gainRight = 0.0f;
    float level[5]{};
    float sub = 0.0f, noise = 0.0f, ring = 0.0f, fm = 0.0f, cross = 0.0f;
    float lfoRateOctaves[4]{};
};

// Copies out the values that the destinations act on, so that two voices can be compared field by
// field. Oscillator pitches come from copy 0 alone.
Observed observe (const SynthVoice& v)
{
    Observed o;
    for (int j = 0; j < 5; ++j)
    {
        o.oscHz[j] = v.increment[0][j] * rate;
        o.level[j] = v.oscLevel[j];
    }
    o.subHz = v.subIncrement * rate;
    for (int j = 0; j < 3; ++j)
        o.pulseWidth[j] = v.pulseWidth[j];
    o.wtPositionFrames = v.wavetablePosition;
    for (int f = 0; f < 2; ++f)
    {
        const auto& channel = v.filterSection.filters[(size_t)(2 * f)];
        // The comb delay is one period of the cutoff in samples, so rate / delay gives the cutoff
        // back: 48 samples at 48 kHz is 1000 Hz. The channel's own rate is used, so the result
        // does not depend on the rate the filter runs at.
        o.cutoffHz[f] = channel.getRate() / channel.getCombDelay();
        o.feedback[f] = channel.getCombFeedback();
    }
    o.balance = v.filterBalance;
    o.gainLeft = v.gainLeft;
    o.gainRight = v.gainRight;
    o.sub = v.subLevel;
    o.noise = v.noiseLevel;
    o.ring = v.ringLevel;
    o.fm = v.fmAmount;
    o.cross = v.crossAmount;
    for (int n = 0; n < 4; ++n)
        o.lfoRateOctaves[n] = v.lfoRateModulation[n];
    return o;
}

// Compares every field, not just the one a row changes, so a route that leaks into a neighbouring
// value fails as surely as one that does nothing.
void expectSame (const Observed& a, const Observed& e, const std::string& row)
{
    SCOPED_TRACE (row);
    // The relative part covers float rounding on large values, the absolute part values at or near
    // 0. At 1000 Hz the margin is about 0.002 Hz, at a level of 0.5 about 0.000002.
    const auto near = [] (double x, double y) { EXPECT_NEAR (x, y, 1.0e-6 + 2.0e-6 * std::abs (y)); };
    for (int j = 0; j < 5; ++j)
    {
        near (a.oscHz[j], e.oscHz[j]);
        near (a.level[j], e.level[j]);
    }
    near (a.subHz, e.subHz);
    for (int j = 0; j < 3; ++j)
        near (a.pulseWidth[j], e.pulseWidth[j]);
    near (a.wtPositionFrames, e.wtPositionFrames);
    for (int f = 0; f < 2; ++f)
    {
        near (a.cutoffHz[f], e.cutoffHz[f]);
        near (a.feedback[f], e.feedback[f]);
    }
    near (a.balance, e.balance);
    near (a.gainLeft, e.gainLeft);
    near (a.gainRight, e.gainRight);
    near (a.sub, e.sub);
    near (a.noise, e.noise);
    near (a.ring, e.ring);
    near (a.fm, e.fm);
    near (a.cross, e.cross);
    for (int n = 0; n < 4; ++n)
        near (a.lfoRateOctaves[n], e.lfoRateOctaves[n]);
}

// Frame f holds a sine of f + 1 cycles, so no two frames are alike. The patch takes a bare pointer
// to the table, so the caller must keep the returned owner alive as long as an engine uses it.
std::shared_ptr<Wavetable> rampFrames (int frames)
{
    std::vector<std::vector<float>> data ((size_t)frames, std::vector<float> (Wavetable::frameSize));
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < Wavetable::frameSize; ++i)
            data[(size_t)f][(size_t)i] =
                (float)std::sin (2.0 * juce::MathConstants<double>::pi * (f + 1) * i / Wavetable::frameSize);
    return std::make_shared<Wavetable> ("test", std::move (data));
}

// Every modulated value away from its bounds, so a change either way shows. Both filters are
// combs, whose delay gives the cutoff back exactly; filter 2 runs in parallel.
SynthParams middlePatch (const Wavetable* table)
{
    SynthParams p;
    p.wavetable = table;
    p.wtPosition = 0.5f;
    for (int j = 0; j < 5; ++j)
    {
        p.osc[(size_t)j].wave = j < 4 ? 2 : 0;
        p.osc[(size_t)j].level = 0.5f;
        // At note 60 the five oscillators sit on 60 to 64, so a pitch route that hits the wrong
        // one cannot give the expected frequency.
        p.osc[(size_t)j].coarse = j; // tells the oscillators apart
    }
    p.subLevel = p.noiseLevel = p.ringLevel = p.fmAmount = p.crossAmount = 0.5f;
    for (auto* f : { &p.filter1, &p.filter2 })
    {
        f->mode = 7;
        f->cutoff = 1000.0f;
        f->resonance = 0.5f;
        // Tracking does not shift the cutoff at note 60, so the unmodulated filters read exactly
        // 1000 and 1500 Hz. It does let a pitch route show up in the cutoffs.
        f->keytrack = 0.5f;
    }
    p.filter2.cutoff = 1500.0f;
    p.filterRouting = 2;
    p.filterBalance = 0.5f;
    p.velocitySens = 0.0f;
    p.volumeGain = 0.5f;
    return p;
}

double semitonesUp (double hz, double semitones)
{
    return hz * std::exp2 (semitones / 12.0);
}
} // namespace

// One unrouted voice gives the base values. Each row copies them, applies the change it expects
// and compares the result with a voice whose only difference is that row's route.
TEST (ModulationTable, EveryDestinationMovesExactlyItsOwnTarget)
{
    const auto table = rampFrames (3); // frames 0..2: position 0.5 is frame 1
    struct Row
    {
        int dest;
        const char* name;
        std::function<void (Observed&)> expect; // D = 0.1 (Macro 1 at 0.5, amount 0.2)
    };
    // The index is captured by value because the returned function outlives this call; a reference
    // to j would dangle by the time the row is run.
    const auto levelRow = [] (int j) { return [j] (Observed& o) { o.level[j] += 0.1f; }; };
    const auto pitchRow = [] (int j)
    {
        return [j] (Observed& o)
        {
            // Pitch destinations span 24 semitones per unit, so 24 x 0.1 = 2.4.
            o.oscHz[j] = semitonesUp (o.oscHz[j], 2.4);
            if (j == 0)
                o.subHz = semitonesUp (o.subHz, 2.4); // the sub follows oscillator 1
        };
    };
    // Assigned rather than added, because an unrouted LFO rate sits at 0 octaves. The span is four
    // octaves per unit: 4 x 0.1 = 0.4.
    const auto rateRow = [] (int n) { return [n] (Observed& o) { o.lfoRateOctaves[n] = 0.4f; }; };

    const std::vector<Row> rows{
        { 1, "Pitch",
          [] (Observed& o)
          {
              for (auto& hz : o.oscHz)
                  hz = semitonesUp (hz, 2.4);
              o.subHz = semitonesUp (o.subHz, 2.4);
              // Only the general pitch route moves the filters' key; the rows for single
              // oscillators leave the cutoffs alone. 2.4 semitones at half tracking is 1.2, which
              // takes 1000 Hz to about 1071.8 Hz.
              for (auto& hz : o.cutoffHz) // the filters' key, tracked at 0.5
                  hz *= std::exp2 (2.4 * 0.5 / 12.0);
          } },
        { 2, "Osc 1 Pitch", pitchRow (0) },
        { 3, "Osc 2 Pitch", pitchRow (1) },
        { 4, "Osc 3 Pitch", pitchRow (2) },
        { 5, "Digital Pitch", pitchRow (3) },
        { 6, "WT Pitch", pitchRow (4) },
        { 7, "Pulse Width",
          [] (Observed& o)
          {
              // Pulse width spans 0.45 per unit, so 0.45 x 0.1 = 0.045 for all three oscillators
              // at once.
              for (auto& w : o.pulseWidth)
                  w += 0.045f;
          } },
        { 8, "WT Position", [] (Observed& o) { o.wtPositionFrames += 0.1f * 2.0f; } },
        { 9, "Cutoff",
          [] (Observed& o)
          {
              // Cutoff routes span five octaves per unit: 5 x 0.1 is half an octave, so 1000 Hz
              // becomes 1414 Hz and 1500 Hz becomes 2121 Hz. This row moves both filters, the two
              // rows after it move one each.
              for (auto& hz : o.cutoffHz)
                  hz *= std::exp2 (0.5);
          } },
        { 10, "Cutoff 1", [] (Observed& o) { o.cutoffHz[0] *= std::exp2 (0.5); } },
        { 11, "Resonance 1", [] (Observed& o) { o.feedback[0] = 0.6f * 0.97f; } },
        { 12, "Cutoff 2", [] (Observed& o) { o.cutoffHz[1] *= std::exp2 (0.5); } },
        { 13, "Resonance 2", [] (Observed& o) { o.feedback[1] = 0.6f * 0.97f; } },
        { 14, "Filter Balance", [] (Observed& o) { o.balance = 0.6f; } },
        { 15, "Amplitude",
          [] (Observed& o)
          {
              // The gain is scaled by 1 + D, not raised by D: 0.5 becomes 0.55 on both sides.
              o.gainLeft *= 1.1f;
              o.gainRight *= 1.1f;
          } },
        { 16, "Pan", [] (Observed& o) { o.gainLeft *= 0.9f; } },
        { 17, "Osc 1 Level", levelRow (0) },
        { 18, "Osc 2 Level", levelRow (1) },
        { 19, "Osc 3 Level", levelRow (2) },
        { 20, "Digital Level", levelRow (3) },
        { 21, "WT Level", levelRow (4) },
        { 22, "Sub Level", [] (Observed& o) { o.sub += 0.1f; } },
        { 23, "Noise Level", [] (Observed& o) { o.noise += 0.1f; } },
        { 24, "Ring Level", [] (Observed& o) { o.ring += 0.1f; } },
        { 25, "FM 3>1", [] (Observed& o) { o.fm += 0.1f; } },
        { 26, "X-Mod 1>2", [] (Observed& o) { o.cross += 0.1f; } },
        { 27, "LFO 1 Rate", rateRow (0) },
        { 28, "LFO 2 Rate", rateRow (1) },
        { 29, "LFO 3 Rate", rateRow (2) },
        { 30, "LFO 4 Rate", rateRow (3) },
    };
    // Guards against a row being dropped by accident, since a missing destination would otherwise
    // go unnoticed.
    ASSERT_EQ (rows.size(), 30u);

    auto p = middlePatch (table.get());
    // Set before the base voice is made, so the macro has the same value on both sides of each
    // comparison and the route alone makes the difference.
    p.macros[0] = 0.5f;
    auto plain = makeEngine (p, rate);
    plain->noteOn (60, 1.0f);
    const Observed base = observe (plain->getVoice (0));
    EXPECT_NEAR (base.cutoffHz[0], 1000.0, 1.0e-3);
    EXPECT_NEAR (base.cutoffHz[1], 1500.0, 1.0e-3);
    EXPECT_NEAR (base.wtPositionFrames, 1.0f, 1.0e-6f);
    EXPECT_NEAR (base.gainLeft, 0.5f, 1.0e-7f);

    for (const auto& row : rows)
    {
        auto q = p;
        q.matrix[5] = { 17, row.dest, 0.2f, 0 }; // Macro 1
        auto engine = makeEngine (q, rate);
        engine->noteOn (60, 1.0f);
        // A fresh copy for each row; changing the base itself would pile the rows' changes on top
        // of each other.
        Observed expected = base;
        row.expect (expected);
        // Nothing is rendered first: the note start takes a modulation step itself and sets the
        // gains without a ramp, so the values can be read at once.
        expectSame (observe (engine->getVoice (0)), expected, std::to_string (row.dest) + " " + row.name);
    }
}

TEST (ModulationTable, EverySourceGivesItsValue)
{
    // Each source drives "Osc 1 Pitch" by 1/24, so oscillator 1 moves by the source's value in
    // semitones while oscillator 2 stays.
    struct Row
    {
        int source;
        const char* name;
        float value;
        // Rows that leave the note out play 60, where the Key source is 0. The Key row plays 72
        // and expects 12 / 60 = 0.2, so oscillator 1 sits at 72.2.
        int note = 60;
    };
    const std::vector<Row> rows{
        { 1, "LFO 1", 2.0f * 0.6f - 1.0f },
        { 2, "LFO 2", 2.0f * 0.7f - 1.0f },
        { 3, "LFO 3", 2.0f * 0.3f - 1.0f },
        { 4, "LFO 4", 2.0f * 0.85f - 1.0f },
        { 5, "Amp Env", 0.3f },
        { 6, "Filter Env", 0.45f },
        { 7, "Env 3", 0.6f },
        { 8, "Env 4", 0.75f },
        { 9, "Velocity", 0.6f },
        { 10, "Key", (72.0f - 60.0f) / 60.0f, 72 },
        { 11, "Random", std::nanf ("") }, // the voice's own draw, checked below
        { 12, "Mod Wheel", 0.3f },
        { 13, "Aftertouch", 0.55f },
        { 14, "Pitch Bend", -0.5f },
        { 15, "Expression", 0.45f },
        { 16, "Breath", 0.35f },
        { 17, "Macro 1", 0.05f },
        { 18, "Macro 2", 0.15f },
        { 19, "Macro 3", 0.25f },
        { 20, "Macro 4", 0.35f },
        { 21, "Macro 5", 0.45f },
        { 22, "Macro 6", 0.55f },
        { 23, "Macro 7", 0.65f },
        { 24, "Macro 8", 0.75f },
        { 25, "Sequencer", -0.4f },
    };
    ASSERT_EQ (rows.size(), 25u);

    auto p = openSawPatch();
    p.osc[1].level = 0.5f;
    p.bendRange = 0.0f; // the bend reaches the pitch only through the route
    const float lfoPhases[4]{ 0.6f, 0.7f, 0.3f, 0.85f };
    for (int n = 0; n < 4; ++n)
    {
        p.lfo[(size_t)n].shape = 2; // Saw Up: 2p - 1
        // Slow enough to count as standing still: in 48 samples the phase moves at most 0.00001,
        // which shifts the pitch by about 1.2 parts per million, inside the 2 allowed below.
        p.lfo[(size_t)n].rate = 0.01f;
        p.lfo[(size_t)n].phase = lfoPhases[n];
    }
    // Attack and decay of 0 bring each envelope to its sustain within the short render. The four
    // sustains differ, so reading the wrong envelope fails.
    p.ampEnv = { 0.0f, 0.0f, 0.3f, 250.0f };
    p.filterEnv = { 0.0f, 0.0f, 0.45f, 250.0f };
    p.env3 = { 0.0f, 0.0f, 0.6f, 250.0f };
    p.env4 = { 0.0f, 0.0f, 0.75f, 250.0f };
    // The macros run from 0.05 to 0.75 in steps of 0.1, so being off by one macro moves the pitch
    // by a tenth of a semitone and fails.
    for (int m = 0; m < 8; ++m)
        p.macros[(size_t)m] = 0.05f + 0.1f * (float)m;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto q = p;
        q.matrix[9] = { row.source, 2, 1.0f / 24.0f, 0 };
        auto engine = makeEngine (q, rate);
        // The controllers are set before the note so that its very first modulation step already
        // sees them.
        engine->modWheel = 0.3f;
        engine->channelPressure = 0.2f;
        engine->pitchBend = -0.5f;
        engine->expression = 0.45f;
        engine->breath = 0.35f;
        engine->sequencerMod = -0.4f;
        engine->noteOn (row.note, 0.6f);
        // Poly pressure goes to a voice already playing the note, so this has to follow the
        // note-on. The row expects 0.55, not the channel's 0.2 and not their sum.
        engine->setPolyPressure (row.note, 0.55f); // above the channel pressure
        renderEngine (*engine, 48, 16);            // the envelopes sit at their sustain levels
        const auto& voice = engine->getVoice (0);
        // The Random row holds a NaN in the table. A comparison with NaN fails, so the row cannot
        // pass unless the voice's own draw takes its place here.
        const float value = row.source == 11 ? voice.randomValue : row.value;
        if (row.source == 11)
        {
            // A draw of exactly 0 would make the pitch check below pass even with the route doing
            // nothing.
            EXPECT_NE (value, 0.0f);
            EXPECT_LE (std::abs (value), 1.0f);
        }
        EXPECT_NEAR (voice.increment[0][0] * rate / noteHz (row.note + value), 1.0, 2.0e-6);
        // Far tighter than the line above, because oscillator 2 has no route and should stay on
        // the note itself.
        EXPECT_NEAR (voice.increment[0][1] * rate / noteHz (row.note), 1.0, 1.0e-9);
    }
}

TEST (ModulationTable, AViaScalesByItsValueAndThePolyLfoRateAppliesFromTheNextStep)
{
    auto p = openSawPatch();
    p.macros[1] = 0.5f;
    p.matrix[0] = { 17 + 1, 2, 0.5f, 9 }; // Macro 2 via Velocity: 0.5 x 0.6 x 0.5 x 24 semitones
    auto engine = makeEngine (p, rate);
    engine->noteOn (60, 0.6f);
    EXPECT_NEAR (engine->getVoice (0).increment[0][0] * rate / noteHz (60.0 + 24.0 * 0.15), 1.0, 2.0e-6);

    p = openSawPatch();
    p.lfo[0].rate = 10.0f;
    p.lfo[0].dest = 14; // in use, on a value no one hears here
    p.lfo[0].amount = 0.01f;
    p.macros[0] = 0.25f;
    p.matrix[0] = { 17, 27, 1.0f, 0 }; // LFO 1 rate x 2^(4 x 0.25) = 20 Hz
    engine = makeEngine (p, rate);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    // The rate offset worked out in one step drives the LFO in the following one. A whole step
    // passes before the first reading, so the measured step runs at 20 Hz throughout and moves the
    // phase by 20 x 16 / 48000 = 0.00667.
    renderEngine (*engine, 16, 16);
    const double before = voice.lfos[0].phase;
    renderEngine (*engine, 16, 16);
    EXPECT_NEAR (voice.lfos[0].phase - before, 20.0 * 16.0 / rate, 1.0e-9);
}

TEST (MixerSound, RingIsTheProductOfOscillatorsOneAndTwo)
{
    auto p = openSawPatch();
    p.osc[0].wave = 0;
    // The ring product is taken before the level, so oscillator 1 can be silent in the mix and
    // still feed it.
    p.osc[0].level = 0.0f;
    p.osc[1].wave = 0;
    p.osc[1].coarse = 7;
    p.ringLevel = 1.0f;
    auto engine = makeEngine (p, rate);
    engine->noteOn (57, 1.0f); // 220 Hz and 329.6 Hz
    const auto out = renderEngine (*engine, 4800 + spectrumSize);
    const auto spectrum = magnitudeSpectrum (out.left, 4800);
    const double f1 = noteHz (57), f2 = noteHz (64);
    EXPECT_GT (relativeLevelAtHzDb (spectrum, rate, f2 - f1), -1.0); // the two side bands, equal
    EXPECT_GT (relativeLevelAtHzDb (spectrum, rate, f2 + f1), -1.0);
    // Energy at f1 or f2 would mean that an oscillator reaches the mix directly or carries an
    // offset into the product; energy at their doubles would mean that a sine is distorted.
    for (double hz : { f1, f2, 2.0 * f1, 2.0 * f2 })
        EXPECT_LT (relativeLevelAtHzDb (spectrum, rate, hz), -60.0) << hz;
    // sin a sin b = (cos (a - b) - cos (a + b)) / 2, at half gain in the voice
    EXPECT_NEAR (rms (out.left, 4800, 48000), 0.5 * 0.5, 0.01);
}

TEST (MixerSound, NoiseIsTheSameOnBothChannels)
{
    auto p = openSawPatch();
    p.osc[0].level = 0.0f;
    p.osc[0].pan = 0.5f; // a silent oscillator's pan makes the voice stereo
    p.noiseLevel = 1.0f;
    p.filter1.mode = 3; // SVF HP at 20 Hz: white noise passes whole
    p.filter1.cutoff = 20.0f;
    auto engine = makeEngine (p, rate);
    ASSERT_TRUE (engine->isStereo());
    engine->noteOn (60, 1.0f);
    const auto out = renderEngine (*engine, 9600);
    // Exact equality of all samples: two separate noise streams of the same loudness would pass
    // the level check below but not this one.
    EXPECT_EQ (out.left, out.right);
    // uniform in -1..1 at half gain: rms 0.5 / sqrt 3
    EXPECT_NEAR (rms (out.left, 960, 8000), 0.5 / std::sqrt (3.0), 0.01);
}

TEST (MixerSound, PulseWidthDepthSetsTheDutyCycle)
{
    auto p = openSawPatch();
    p.osc[0].wave = 4;
    p.osc[0].pulseWidth = 0.5f;
    p.macros[0] = 1.0f;
    p.matrix[0] = { 17, 7, 0.5f, 0 }; // 0.5 + 0.45 x 0.5
    p.ampEnv.release = 1.0f;
    auto engine = makeEngine (p, rate);
    // A low note, about 65.4 Hz or 734 samples per cycle, so each edge weighs little. The 40000
    // samples counted hold about 54.5 cycles, and the broken one can skew the share by about
    // 0.0025, within the 0.006 allowed.
    engine->noteOn (36, 1.0f);
    const auto out = renderEngine (*engine, 48000);
    int high = 0;
    const int from = 4800, count = 40000;
    // The share of samples above 0 is the duty cycle, because the pulse is positive for the
    // modulated width and negative for the rest.
    for (int i = from; i < from + count; ++i)
        high += out.left[(size_t)i] > 0.0f ? 1 : 0;
    EXPECT_NEAR ((double)high / count, 0.725, 0.006);
}

TEST (FilterSound, FormantBandsCarryTheirGainsAndVowels)
{
    // The three band-passes written out here from the vowel table, the band tuning and the
    // gains 1, 0.63 and 0.4.
    const double formants[5][3]{
        { 730, 1090, 2440 }, { 530, 1840, 2480 }, { 270, 2290, 3010 }, { 570, 840, 2410 }, { 300, 870, 2240 }
    };
    const double gains[3]{ 1.0, 0.63, 0.4 };

    for (const auto& [cutoff, resonance] :
         { std::pair{ 20.0, 0.0 }, std::pair{ 150.0, 0.3 }, std::pair{ 3000.0, 1.0 }, std::pair{ 20000.0, 0.6 } })
    {
        SCOPED_TRACE (cutoff);
        // The cutoff picks a place among the five vowels on a log scale, 20 Hz giving 0 and 20 kHz
        // giving 4. 150 Hz gives about 1.167: row 1 and a sixth of the way to row 2, so the first
        // band sits near 487 Hz.
        const double v = std::clamp (std::log2 (std::max (cutoff, 20.0) / 20.0) / std::log2 (1000.0), 0.0, 1.0) * 4.0;
        // At 20 kHz v is 4, and row + 1 would run past the table. Holding the row at 3 makes t
        // equal to 1, which still lands exactly on the last vowel.
        const int row = std::min ((int)v, 3);
        const double t = v - row;
        // Resonance uses only part of the range, so the bands stay peaked even at 0: q runs from
        // 0.55 to 0.95 and the damping from about 0.914 down to 0.124.
        const double q = std::clamp (resonance * 0.4 + 0.55, 0.0, 1.0);
        const double damping = 2.0 - q * 1.975;
        double a1[3], a2[3], a3[3], ic1[3]{}, ic2[3]{};
        for (int b = 0; b < 3; ++b)
        {
            const double f =
                std::clamp (formants[row][b] + (formants[row + 1][b] - formants[row][b]) * t, 10.0, 0.45 * rate);
            // The tangent makes up for the frequency warping of the discrete filter, so each band
            // peaks at f itself.
            const double g = std::tan (juce::MathConstants<double>::pi * f / rate);
            a1[b] = 1.0 / (1.0 + g * (g + damping));
            a2[b] = g * a1[b];
            a3[b] = g * a2[b];
        }

        FilterChannel channel;
        channel.prepare (rate);
        channel.setParameters (6, (float)cutoff, (float)resonance);
        // Must not be 0: xorshift would stay at 0 and the filter would hear only silence.
        uint32_t x = 12345;
        double worst = 0.0, peak = 0.0;
        for (int i = 0; i < 4000; ++i)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const float in = (float)(int32_t)x * 4.656613e-10f;
            double expected = 0.0;
            for (int b = 0; b < 3; ++b)
            {
                const double e = in - ic2[b];
                // Both outputs are worked out from the old states before either state is written.
                // Updating ic1 first would feed the new value into lp.
                const double bp = a1[b] * ic1[b] + a2[b] * e;
                const double lp = ic2[b] + a2[b] * ic1[b] + a3[b] * e;
                ic1[b] = 2.0 * bp - ic1[b];
                ic2[b] = 2.0 * lp - ic2[b];
                // A band-pass of this form peaks at 1 / damping, so multiplying by the damping
                // brings every peak to 1 and leaves the band gain as its height at any resonance.
                expected += gains[b] * damping * bp;
            }
            worst = std::max (worst, std::abs (channel.processSample (in) - expected));
            peak = std::max (peak, std::abs (expected));
        }
        // The error is judged against the loudest expected sample, because the output level varies
        // with cutoff and resonance. 0.0001 is 80 dB below that peak.
        EXPECT_LT (worst, 1.0e-4 * peak);
    }
}

TEST (FilterSound, TheFilterEnvelopeScansTheWavetable)
{
    const auto table = rampFrames (5); // frames 0..4
    // Position plus depth x envelope, held to 0..1 and scaled by the 4 steps between 5 frames. The
    // rows cover a plain sum, a negative depth that lands on 0, a sum of 1.25 held at the last
    // frame, and no depth.
    for (const auto& [envDepth, sustain, expectedFrames] :
         { std::tuple{ 0.5f, 0.5f, (0.25f + 0.25f) * 4.0f }, std::tuple{ -0.5f, 0.5f, 0.0f },
           std::tuple{ 1.0f, 1.0f, 4.0f }, std::tuple{ 0.0f, 1.0f, 1.0f } })
    {
        SCOPED_TRACE (envDepth);
        auto p = openSawPatch();
        p.wavetable = table.get();
        p.osc[4].level = 1.0f;
        p.wtPosition = 0.25f;
        p.wtPositionEnv = envDepth;
        p.filterEnv = { 0.0f, 0.0f, sustain, 300.0f };
        auto engine = makeEngine (p, rate);
        engine->noteOn (60, 1.0f);
        EXPECT_NEAR (engine->getVoice (0).wavetablePosition, 1.0f, 1.0e-6f); // the envelope starts at 0
        renderEngine (*engine, 160, 16);
        EXPECT_NEAR (engine->getVoice (0).wavetablePosition, expectedFrames, 1.0e-4f);
    }
}

TEST (EnginePreparation, EverySlotIsSeededFromTheFixedSequence)
{
    // The recipe written out: a running seed from 0x9E3779B9 in steps of 0x6D2B79F5 (four LFO states,
    // then the voice generator), then xorshift draws for the three spreads and the drift generators.
    auto engine = makeEngine (openSawPatch(), rate);
    // Unsigned on purpose: the steps overflow and wrap modulo 2^32 as part of the sequence. The
    // same seed runs on through all slots and is not restarted for each one.
    uint32_t seed = 0x9E3779B9u;
    const auto draw = [&seed]
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Reading the bits as signed and dividing by 2^31 gives a value from -1 to 1.
        return (float)(int32_t)seed * (1.0f / 2147483648.0f);
    };
    const float pi = 3.14159265358979f;
    for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
    {
        SCOPED_TRACE (slot);
        const auto& voice = engine->getVoice (slot);
        for (int n = 0; n < 4; ++n)
        {
            seed += 0x6D2B79F5u;
            // An LFO state may not be 0, since xorshift never leaves 0, so 1 stands in for it. The
            // running seed itself is left as it is.
            ASSERT_EQ (voice.lfos[n].state, seed != 0 ? seed : 1u);
        }
        seed += 0x6D2B79F5u;
        ASSERT_EQ (voice.rng, seed);
        // The order of the draws is part of the recipe: one added, dropped or swapped shifts
        // everything after it, in the later slots too. The checks are therefore fatal, as what
        // follows a mismatch would only repeat it.
        ASSERT_EQ (voice.spreadPitch, draw());
        ASSERT_EQ (voice.spreadCutoff, draw());
        ASSERT_EQ (voice.spreadTime, draw());
        for (int copy = 0; copy < SynthVoice::maxCopies; ++copy)
            for (int osc = 0; osc < 3; ++osc)
            {
                const auto& drift = voice.drift[copy][osc];
                // A draw plus 1 runs from 0 to 2, so the phases cover a full turn. The rates below
                // run from 0.07 to 0.47 and from 0.13 to 0.73.
                ASSERT_FLOAT_EQ (drift.phaseA, (draw() + 1.0f) * pi);
                ASSERT_FLOAT_EQ (drift.phaseB, (draw() + 1.0f) * pi);
                ASSERT_FLOAT_EQ (drift.rateA, 0.07f + 0.2f * (draw() + 1.0f));
                ASSERT_FLOAT_EQ (drift.rateB, 0.13f + 0.3f * (draw() + 1.0f));
            }
    }
}

TEST (ModulationTable, AGlobalRateRouteNeedsAVoiceIndependentViaToo)
{
    auto p = openSawPatch();
    p.lfo[0].global = true;
    p.lfo[0].rate = 1.0f;
    p.lfo[0].dest = 9;
    p.lfo[0].amount = 0.1f;
    // Captures the patch by reference, so the later changes to LFO 2 reach the calls made after
    // them. The route goes into a copy and does not pile up.
    const auto phaseAfter = [&] (int via)
    {
        auto q = p;
        q.macros[0] = 1.0f;
        q.matrix[0] = { 17, 27, 0.25f, via }; // one octave up when it counts
        auto engine = makeEngine (q, rate);
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, 16000);
        return engine->getGlobalLfo (0).phase;
    };
    EXPECT_NEAR (phaseAfter (0), 2.0 / 3.0, 0.001);
    EXPECT_NEAR (phaseAfter (12), 1.0 / 3.0, 0.001) << "via the mod wheel at 0";
    EXPECT_NEAR (phaseAfter (9), 1.0 / 3.0, 0.001) << "via Velocity, a voice source: no effect";

    // Via LFO 2: a slow square in its first half (+1) counts when global, not when per voice.
    p.lfo[1].shape = LfoState::square;
    // At 0.01 Hz the first half lasts 50 s, so the square stays at +1 for the whole third of a
    // second.
    p.lfo[1].rate = 0.01f;
    EXPECT_NEAR (phaseAfter (2), 1.0 / 3.0, 0.001) << "via a per-voice LFO 2";
    p.lfo[1].global = true;
    EXPECT_NEAR (phaseAfter (2), 2.0 / 3.0, 0.001) << "via a global LFO 2";
}

TEST (ModulationTable, AFadedLfoStopsAtFullDepth)
{
    auto p = openSawPatch();
    p.lfo[1].fade = 50.0f;
    p.lfo[1].dest = 14;
    p.lfo[1].amount = 0.1f;
    auto engine = makeEngine (p, rate);
    engine->noteOn (60, 1.0f);
    // from 0, one step of 16 / rate x 1000 / fade already taken at the note start
    EXPECT_NEAR (engine->getVoice (0).lfoFade[1], 16.0 / rate * 1000.0 / 50.0, 1.0e-7);
    renderEngine (*engine, 4800); // twice the fade time
    // Unchecked, the fade would have climbed to about 2 by now, so exact equality shows that it is
    // held at 1.
    EXPECT_EQ (engine->getVoice (0).lfoFade[1], 1.0f);

    // A fade shorter than 1 ms still starts from 0, and climbs at the 1 ms pace.
    p.lfo[1].fade = 0.5f;
    auto quick = makeEngine (p, rate);
    quick->noteOn (60, 1.0f);
    // The time is held to at least 1 ms, so one step adds a third; taken literally, 0.5 ms would
    // add two thirds.
    EXPECT_NEAR (quick->getVoice (0).lfoFade[1], 16.0 / rate * 1000.0 / 1.0, 1.0e-7);

    // Fade 0: full depth at once.
    p.lfo[1].fade = 0.0f;
    auto instant = makeEngine (p, rate);
    instant->noteOn (60, 1.0f);
    EXPECT_EQ (instant->getVoice (0).lfoFade[1], 1.0f);
}

TEST (OscillatorStartPhases, AFullCycleStartsLikeZero)
{
    const auto renderDigital = [] (float phase)
    {
        auto p = openSawPatch();
        p.osc[0].level = 0.0f;
        p.osc[3].level = 1.0f;
        p.osc[3].wave = 2;
        p.osc[3].phase = phase;
        auto engine = makeEngine (p, rate);
        engine->noteOn (60, 1.0f);
        return renderEngine (*engine, 512).left;
    };
    EXPECT_EQ (renderDigital (1.0f), renderDigital (0.0f));
    // Without this, an engine that ignores the start phase would pass the check above.
    EXPECT_NE (renderDigital (0.25f), renderDigital (0.0f));
}

TEST (VoiceModes, ResetLeavesNoKeyDownForLegatoGlide)
{
    auto p = openSawPatch();
    p.glide = 100.0f;
    p.glideMode = 1; // only while another key is held
    auto engine = makeEngine (p, rate);
    engine->noteOn (60, 1.0f);
    engine->reset();
    // Note 60 was never released. Were it still counted as held, the glide would begin and the
    // pitch would read just above 60 instead of 72.
    engine->noteOn (72, 1.0f);
    EXPECT_EQ (engine->getVoice (0).pitch, 72.0f) << "no key is down after a reset: no glide";
}

TEST (OscillatorPhases, SilentOscillatorsKeepMovingAtTheirPitch)
{
    // Oscillator 1 sounds; 2, 3, the digital and the wavetable oscillator are silent but keep their
    // phases moving, so bringing them in later needs no restart.
    for (const int oversampling : { 1, 2 })
    {
        SCOPED_TRACE (oversampling);
        auto p = openSawPatch();
        p.osc[1].coarse = 3;
        p.osc[2].coarse = -5;
        p.osc[3].coarse = 7;
        p.osc[4].coarse = 12;
        auto engine = makeEngine (p, rate, { 1, 0.5f, oversampling });
        engine->noteOn (57, 1.0f);
        const auto& voice = engine->getVoice (0);
        double start[5], inc[5];
        for (int j = 0; j < 5; ++j)
        {
            // The wavetable oscillator keeps its phase apart from the other four, hence the choice
            // by index here and below.
            start[j] = j < 4 ? voice.osc[0][j].phase : voice.wavetablePhase[0];
            inc[j] = voice.increment[0][j];
        }
        renderEngine (*engine, 160, 16);
        for (int j = 0; j < 5; ++j)
        {
            // The increment counts per output sample at either oversampling setting, so 160
            // samples move the phase equally far in both runs. Only the fraction is compared, as
            // phases wrap at 1.
            const double moved = start[j] + 160.0 * inc[j];
            const double now = j < 4 ? voice.osc[0][j].phase : voice.wavetablePhase[0];
            EXPECT_NEAR (now, moved - std::floor (moved), 1.0e-9) << "oscillator " << j;
        }
    }
}

TEST (FilterSound, ACentredStereoVoiceIsTheSameOnBothSidesInEveryFilterType)
{
    // The right filters take the left ones' settings; with the same input both sides must agree.
    for (int mode = 0; mode < 8; ++mode)
    {
        SCOPED_TRACE (mode);
        auto p = openSawPatch();
        p.osc[1].pan = 0.5f; // silent, but it makes the voice stereo
        p.filter1.mode = mode;
        p.filter1.cutoff = 700.0f;
        p.filter1.resonance = 0.4f;
        // Copied before the envelope amount is set on filter 1 below, so filter 2 does not receive
        // the 3.0.
        p.filter2 = p.filter1;
        p.filter2.cutoff = 2500.0f;
        p.filterRouting = 1;
        // The 200 ms decay outlasts the 100 ms rendered, so the envelope is still falling at the
        // end and the sweep never settles.
        p.filterEnv = { 0.0f, 200.0f, 0.0f, 100.0f };
        p.filter1.envAmount = 3.0f; // the coefficients change at every step
        auto engine = makeEngine (p, rate);
        ASSERT_TRUE (engine->isStereo());
        engine->noteOn (48, 1.0f);
        const auto out = renderEngine (*engine, 4800);
        EXPECT_EQ (out.left, out.right);
        // Two silent channels would also be equal, so each filter type must let some sound
        // through.
        EXPECT_GT (rms (out.left, 0, 4800), 1.0e-3);
    }
}
