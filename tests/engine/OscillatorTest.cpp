// Oscillators measured from outside: pitch, band-limiting, the oscillator
// identities, sync, FM, unison layout and start phases.

#include "EngineTestSupport.h"

#include "engine/BandLimitedOscillator.h"
#include "engine/wavetable/Wavetable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
// Swapping oscillator 1 to a sine leaves a waveform that rises through zero once per cycle, which
// keeps a zero-crossing measurement on the fundamental.
SynthParams sinePatch()
{
    auto p = openSawPatch();
    p.osc[0].wave = Wave::sine;
    return p;
}

// Renders two seconds of one held note and measures from a quarter second on, so the onset stays
// out of the result: at 48000 Hz that is 96000 samples with the first 12000 skipped. The patch has
// to sound a single pitch for the answer to mean anything.
double measuredPitchHz (const SynthParams& p, int note, double sampleRate, EngineQuality quality = eco)
{
    auto engine = makeEngine (p, sampleRate, quality);
    engine->noteOn (note, 1.0f);
    const auto out = renderEngine (*engine, (int)(sampleRate * 2.0));
    return zeroCrossingFrequencyHz (out.left, sampleRate, (int)(sampleRate * 0.25));
}
} // namespace

TEST (OscillatorPitch, NotesSoundAtEqualTemperamentWithinATenthOfACent)
{
    for (double rate : { 44100.0, 48000.0 })
        for (auto quality : { eco, normal })
            for (int note : { 21, 45, 69, 93, 108 })
            {
                const double hz = measuredPitchHz (sinePatch(), note, rate, quality);
                // Comparing in cents makes the tolerance relative: 0.1 cent is a ratio of about
                // 1.000058, which is 0.025 Hz at 440 Hz and sixteen times less at note 21.
                EXPECT_NEAR (centsBetween (hz, noteHz (note)), 0.0, 0.1)
                    << "note " << note << " at " << rate << " Hz, oscillators x" << quality.oscOversampling;
            }
}

TEST (OscillatorPitch, OctaveCoarseAndFineOffsetsAdd)
{
    auto p = sinePatch();
    p.osc[0].octave = 1;
    p.osc[0].coarse = 7;
    p.osc[0].fine = 25.0f;
    // Fine tuning is in cents, so 25 adds a quarter semitone and the sum is note 76.25. The
    // negative case below gives 81 - 24 - 5 - 0.5 = 51.5.
    EXPECT_NEAR (centsBetween (measuredPitchHz (p, 57, 48000.0), noteHz (57 + 12 + 7 + 0.25)), 0.0, 0.1);

    p.osc[0].octave = -2;
    p.osc[0].coarse = -5;
    p.osc[0].fine = -50.0f;
    EXPECT_NEAR (centsBetween (measuredPitchHz (p, 81, 48000.0), noteHz (81 - 24 - 5 - 0.5)), 0.0, 0.1);
}

TEST (OscillatorPitch, SubTwoOctavesDownSitsExactly24SemitonesUnderOscillatorOne)
{
    auto p = sinePatch();
    // Level zero mutes oscillator 1, leaving the sub as the tone measured, while its tuning still
    // has to reach the sub. The coarse offset of 7 shows this: the sub belongs at note 52, not at
    // the 45 that the played key alone would give.
    p.osc[0].level = 0.0f;
    p.osc[0].coarse = 7;
    p.subOctave = 2;
    p.subWave = Wave::sine;
    p.subLevel = 1.0f;
    EXPECT_NEAR (centsBetween (measuredPitchHz (p, 69, 48000.0), noteHz (69 + 7 - 24)), 0.0, 0.1);

    p.subOctave = 1;
    EXPECT_NEAR (centsBetween (measuredPitchHz (p, 69, 48000.0), noteHz (69 + 7 - 12)), 0.0, 0.1);
}

TEST (OscillatorBandLimiting, SawAliasingStaysBelowMinus50DbAtEco)
{
    constexpr double rate = 48000.0;
    // High notes are the hard cases. Note 108 is 4186 Hz, so at 48000 Hz its fifth harmonic still
    // fits below 24000 Hz, but the sixth, 25116 Hz, would fold back to 22884 Hz, away from the
    // harmonics.
    for (int note : { 69, 81, 88, 93, 100, 105, 108 })
    {
        auto engine = makeEngine (openSawPatch(), rate, eco);
        engine->noteOn (note, 1.0f);
        // The analysis starts at sample 4800, a tenth of a second in, so the render must be that
        // much longer than the spectrum window.
        const auto out = renderEngine (*engine, 4800 + spectrumSize);
        EXPECT_LE (worstNonHarmonicDb (out.left, 4800, rate, noteHz (note)), -50.0) << "note " << note;
    }
}

TEST (OscillatorBandLimiting, TwiceOversampledOscillatorsReachMinus80DbThroughTheDecimators)
{
    constexpr double rate = 48000.0;
    for (int note : { 69, 93, 108 })
    {
        auto engine = makeEngine (openSawPatch(), rate, normal);
        engine->noteOn (note, 1.0f);
        const auto out = renderEngine (*engine, 4800 + spectrumSize);
        // The limit is 30 dB tighter than at eco: -80 dB is an amplitude ratio of 1 to 10000,
        // where -50 dB is about 1 to 316.
        EXPECT_LE (worstNonHarmonicDb (out.left, 4800, rate, noteHz (note)), -80.0) << "note " << note;
    }
}

TEST (OscillatorBandLimiting, TheMeasurementFailsANaiveSaw)
{
    // The same analysis on an uncorrected saw: shows the threshold above tells the two apart.
    constexpr double rate = 48000.0;
    for (int note : { 69, 108 })
    {
        const double inc = noteHz (note) / rate;
        std::vector<float> naive ((size_t)spectrumSize + 100);
        double phase = 0.0;
        for (auto& s : naive)
        {
            s = (float)(2.0 * phase - 1.0);
            phase += inc;
            // Taking off the whole part keeps the phase in 0..1, so the line that maps it to a
            // sample stays within -1..1.
            phase -= std::floor (phase);
        }
        EXPECT_GT (worstNonHarmonicDb (naive, 100, rate, noteHz (note)), -50.0) << "note " << note;
    }
}

TEST (OscillatorCore, SawIsTheNaiveSawTwoSamplesLateAwayFromWraps)
{
    OscillatorState state;
    state.reset (0.1);
    const double inc = 0.013;
    std::vector<float> out, naive;
    std::vector<double> phases;
    for (int i = 0; i < 2000; ++i)
    {
        out.push_back (oscillator::tick (state, inc, Wave::saw, 0.5f));
        // The phase is read after the tick, so phases[i] and naive[i] both describe the position
        // reached by call i. The two-sample lag of the output is counted from there.
        phases.push_back (state.phase);
        naive.push_back (oscillator::naiveWave (state.phase, Wave::saw, 0.5f));
    }

    int compared = 0;
    // Starting at 4 keeps phases[k - 1] in range, since the first k is then 1.
    for (size_t i = 4; i < out.size(); ++i)
    {
        // Output i holds the naive value of sample i - 2; skip where a wrap lies within two samples.
        bool nearWrap = false;
        // The increment is positive, so a phase lower than the one before means a wrap. The four
        // steps tested lie two on either side of sample i - 2, the one being compared.
        for (size_t k = i - 3; k <= i; ++k)
            nearWrap = nearWrap || phases[k] < phases[k - 1];
        if (nearWrap)
            continue;
        EXPECT_NEAR (out[i], naive[i - 2], 1.0e-6f) << i;
        ++compared;
    }
    // Guards against a pass that compared almost nothing. At 0.013 per sample there are 26 wraps
    // in 2000 samples, each excluding four outputs, which leaves about 1890 comparisons.
    EXPECT_GT (compared, 1500);

    // The drop of 2 at a wrap is spread, not taken in one sample.
    float largestStep = 0.0f;
    for (size_t i = 1; i < out.size(); ++i)
        largestStep = std::max (largestStep, std::abs (out[i] - out[i - 1]));
    // An uncorrected saw would fall by 2 x (1 - 0.013) = 1.974 between two samples here.
    EXPECT_LT (largestStep, 1.5f);
}

TEST (OscillatorCore, PulseAtHalfWidthIsSquareAndEveryPulseHasZeroMean)
{
    OscillatorState square, pulse;
    square.reset (0.3);
    pulse.reset (0.3);
    for (int i = 0; i < 5000; ++i)
    {
        const double inc = 0.002 + 0.0001 * (i % 97);
        // The increment sweeps from 0.002 to 0.0116, so the match must hold bit for bit under
        // changing pitch too. Each wave has its own state, so the order in which the two arguments
        // are evaluated does not matter. ASSERT stops at the first mismatch, because later samples
        // would only repeat it.
        ASSERT_EQ (oscillator::tick (square, inc, Wave::square, 0.5f), oscillator::tick (pulse, inc, Wave::pulse, 0.5f))
            << i;
    }

    for (float width : { 0.1f, 0.27f, 0.9f })
    {
        OscillatorState s;
        const int period = 400; // inc = 1/400: whole cycles
        double sum = 0.0;
        // A plain pulse between -1 and 1 with width 0.1 averages 0.8 away from zero, so a tick has
        // to remove that offset for the sum to vanish. Summing 20 whole cycles leaves no part
        // cycle to bias the mean.
        for (int i = 0; i < period * 20; ++i)
            sum += oscillator::tick (s, 1.0 / period, Wave::pulse, width);
        EXPECT_NEAR (sum / (period * 20), 0.0, 1.0e-3) << "width " << width;
    }
}

TEST (OscillatorSync, HardSyncToAFifthUpLeavesOnlyHarmonicsOfOscillatorOne)
{
    constexpr double rate = 48000.0;
    auto p = openSawPatch();
    // Oscillator 1 is silent and takes part only through its wraps, which restart oscillator 2.
    // What is heard is oscillator 2, tuned to about 1.498 times the note.
    p.osc[0].level = 0.0f;
    p.osc[1].wave = Wave::saw;
    p.osc[1].level = 1.0f;
    p.osc[1].coarse = 7;

    const auto worstOffHarmonic = [&] (bool sync)
    {
        // The lambda changes the shared patch through its reference capture, then builds a new
        // engine, so the second call inherits no phase from the first.
        p.hardSync = sync;
        auto engine = makeEngine (p, rate, eco);
        engine->noteOn (57, 1.0f);
        const auto out = renderEngine (*engine, 4800 + spectrumSize);
        return worstNonHarmonicDb (out.left, 4800, rate, noteHz (57));
    };

    EXPECT_LE (worstOffHarmonic (true), -60.0);
    EXPECT_GT (worstOffHarmonic (false), -10.0); // unsynced, the fifth itself is off the harmonics
}

TEST (OscillatorSync, SyncedRestartShowsNoNaiveDiscontinuity)
{
    OscillatorState master, slave;
    const double incMaster = 0.01, incSlave = 0.015;
    float largestStep = 0.0f, previous = 0.0f;
    for (int i = 0; i < 3000; ++i)
    {
        // The master must tick first: its wrapPosition tells whether, and where within this same
        // sample, the slave restarts. With these increments the slave covers 1.5 cycles per master
        // cycle, so restarts catch it near phase 0.5.
        oscillator::tick (master, incMaster, Wave::saw, 0.5f);
        const float out = master.wrapPosition > 0.0
                              ? oscillator::tickSynced (slave, incSlave, Wave::triangle, 0.5f, master.wrapPosition)
                              : oscillator::tick (slave, incSlave, Wave::triangle, 0.5f);
        // The first few outputs are left out so that the start-up from silence is not counted as a
        // step.
        if (i > 4)
            largestStep = std::max (largestStep, std::abs (out - previous));
        previous = out;
    }
    // A triangle restarted from mid-wave to phase 0 jumps by up to 2 when naive.
    EXPECT_LT (largestStep, 1.0f);
}

TEST (OscillatorFm, NegativeModulatorStopsOscillatorOneInsteadOfRunningBackwards)
{
    auto p = openSawPatch();
    p.osc[2].wave = Wave::square;
    p.osc[2].level = 0.0f; // runs only as the modulator
    p.fmAmount = 1.0f;
    auto engine = makeEngine (p, 48000.0, eco);
    engine->noteOn (60, 1.0f);

    // Oscillator 3 follows oscillator 1's note here, so it spends half of each cycle at -1;
    // oscillator 1's phase may stand still there but never move backwards.
    double previous = engine->getVoice (0).osc[0][0].phase;
    int standing = 0;
    for (int step = 0; step < 2000; ++step)
    {
        // One sample per call keeps the phase change between two readings far below half a cycle,
        // which the wrap test that follows relies on.
        renderEngine (*engine, 1, 1);
        const double phase = engine->getVoice (0).osc[0][0].phase;
        // A fall of more than half a cycle is taken as a forward wrap: 0.998 to 0.003 becomes
        // +0.005. A small step back, such as 0.300 to 0.298, stays at -0.002 and fails the check.
        const double moved = phase - previous + (phase < previous - 0.5 ? 1.0 : 0.0);
        EXPECT_GE (moved, 0.0) << step;
        standing += moved == 0.0 ? 1 : 0;
        previous = phase;
    }
    // The modulator sits at -1 for about half of the 2000 samples, so some 1000 standing steps are
    // expected. The bound leaves room for the smoothed edges.
    EXPECT_GT (standing, 500);
}

TEST (OscillatorUnison, TwoEvenCopiesSpanTheDetuneAndThePan)
{
    auto p = openSawPatch();
    p.unisonVoices = 2;
    p.unisonDetune = 20.0f;
    p.unisonSpread = 1.0f;
    auto engine = makeEngine (p);

    ASSERT_EQ (engine->getUnisonCopies(), 2);
    EXPECT_NEAR (1200.0 * std::log2 (engine->getCopyRatio (0)), -10.0, 1.0e-9);
    EXPECT_NEAR (1200.0 * std::log2 (engine->getCopyRatio (1)), 10.0, 1.0e-9);
    // Full spread puts each copy wholly in one channel, and 1 over the square root of the copy
    // count keeps the summed power of the two at one.
    EXPECT_FLOAT_EQ (engine->getCopyGain (0, 0, 0), 1.0f / std::sqrt (2.0f));
    EXPECT_FLOAT_EQ (engine->getCopyGain (0, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ (engine->getCopyGain (1, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ (engine->getCopyGain (1, 0, 1), 1.0f / std::sqrt (2.0f));
    EXPECT_TRUE (engine->isStereo());

    // Rendered: the left channel holds the copy 10 cents flat, the right the one 10 cents sharp.
    p.osc[0].wave = Wave::sine;
    engine = makeEngine (p);
    engine->noteOn (69, 1.0f);
    const auto out = renderEngine (*engine, 96000);
    // Ten cents either way of 440 Hz is about 437.47 Hz on the left and 442.55 Hz on the right.
    EXPECT_NEAR (centsBetween (zeroCrossingFrequencyHz (out.left, 48000.0, 12000), 440.0), -10.0, 0.1);
    EXPECT_NEAR (centsBetween (zeroCrossingFrequencyHz (out.right, 48000.0, 12000), 440.0), 10.0, 0.1);
}

TEST (OscillatorUnison, AnyOscillatorPanMakesTheVoicesStereo)
{
    auto p = openSawPatch();
    // Without spread the unison copies cannot make the voice stereo, so the pans set below are
    // what decides.
    p.unisonSpread = 0.0f;
    EXPECT_FALSE (makeEngine (p)->isStereo());

    p.osc[2].pan = 0.2f; // a silent oscillator's pan counts too
    EXPECT_TRUE (makeEngine (p)->isStereo());

    p.osc[2].pan = 0.0f;
    p.ringLevel = 0.5f; // ring gains do not decide
    EXPECT_FALSE (makeEngine (p)->isStereo());
}

TEST (OscillatorStartPhases, DigitalStartsAtItsSetPhaseAnalogStartsAtRandom)
{
    auto p = openSawPatch();
    p.osc[3].level = 1.0f;
    p.osc[3].phase = 0.25f;
    auto engine = makeEngine (p);

    engine->noteOn (60, 1.0f);
    // The reference is kept across the reset, so the later checks read the same voice slot. Phases
    // are read before anything renders, which is why the set phase can be compared exactly.
    const auto& voice = engine->getVoice (0);
    const double firstDigital = voice.osc[0][3].phase;
    const double firstAnalog = voice.osc[0][0].phase;
    EXPECT_DOUBLE_EQ (firstDigital, 0.25);

    engine->reset();
    engine->noteOn (60, 1.0f);
    EXPECT_DOUBLE_EQ (voice.osc[0][3].phase, firstDigital);
    // This also requires that a reset does not rewind the random sequence, since a repeated draw
    // would give the old phase again.
    EXPECT_NE (voice.osc[0][0].phase, firstAnalog);
}

TEST (OscillatorWavetable, NullTableSoundsAsIfItsLevelWereZero)
{
    // Oscillator 1 alone, and with oscillator 2 too (the loop that mixes every oscillator).
    for (const float level2 : { 0.0f, 0.5f })
    {
        auto p = openSawPatch();
        p.osc[1].level = level2;
        p.osc[4].level = 1.0f;
        p.wavetable = nullptr;
        auto a = makeEngine (p);
        p.osc[4].level = 0.0f;
        // Engine b is the reference: it has the same null table, but the level is truly zero.
        // Equality of the sample vectors is exact, so even a tiny change in the mix gain would
        // fail.
        auto b = makeEngine (p);
        a->noteOn (60, 1.0f);
        b->noteOn (60, 1.0f);
        EXPECT_EQ (renderEngine (*a, 4000).left, renderEngine (*b, 4000).left) << level2;
    }
}

TEST (OscillatorWavetable, ASineTablePlaysAtThePitchAndLevelOfItsNote)
{
    std::vector<float> frame (2048);
    for (int i = 0; i < 2048; ++i)
        frame[(size_t)i] = std::sin (2.0 * juce::MathConstants<double>::pi * i / 2048.0);
    std::vector<std::vector<float>> frames{ frame };
    Wavetable table ("Sine", std::move (frames));

    auto p = openSawPatch();
    p.osc[0].level = 0.0f;
    p.osc[4].level = 1.0f;
    // The patch holds a pointer, so the table is declared ahead of the engines and outlives them.
    p.wavetable = &table;
    for (int note : { 33, 69, 100 })
    {
        auto engine = makeEngine (p);
        engine->noteOn (note, 1.0f);
        const auto out = renderEngine (*engine, 96000);
        EXPECT_NEAR (centsBetween (zeroCrossingFrequencyHz (out.left, 48000.0, 12000), noteHz (note)), 0.0, 0.1)
            << note;
        // full-scale sine x 0.5 mix gain: RMS 0.5 / sqrt 2 before the filter
        EXPECT_NEAR (rms (out.left, 48000, 48000), 0.5 / std::sqrt (2.0), 0.02) << note;
    }
}

TEST (OscillatorCore, SingleOscillatorFastPathMatchesTheGeneralLoop)
{
    // A cross-modulation amount with oscillator 2 silent changes nothing audible but forces
    // the general loop: both renders must agree bit for bit.
    auto p = openSawPatch();
    p.unisonVoices = 3;
    p.osc[0].pan = 0.3f;
    auto fast = makeEngine (p, 48000.0, normal);
    // Set after the first engine is built, so the amount reaches just the second one. Three copies
    // and an off-centre pan make both channels carry different gains through the two loops.
    p.crossAmount = 0.5f;
    auto general = makeEngine (p, 48000.0, normal);
    fast->noteOn (64, 0.9f);
    general->noteOn (64, 0.9f);
    const auto a = renderEngine (*fast, 6000, 100);
    const auto b = renderEngine (*general, 6000, 100);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
    // Two silent renders would also be equal, so the level is checked as well.
    EXPECT_GT (rms (a.left, 0, 6000), 0.05);
}
