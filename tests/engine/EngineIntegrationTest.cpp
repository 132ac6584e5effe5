// The engine as the processor drives it: the default patch's vibrato slot,
// unison layouts heard through the voices, Analog DNA, output-stage
// preparation and mono rendering.

#include "EngineTestSupport.h"

#include "core/SolvantrixAudioProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace solvantrix;
using namespace solvantrix::testing;

// Each wheel value gets a fresh processor, so no modulation state carries over from one
// measurement to the next.
TEST (EngineInProcessor, DefaultVibratoSlotMovesThePitchOnlyWithTheModWheelUp)
{
    const auto pitchRangeCents = [] (int wheel)
    {
        auto owner = std::make_unique<SolvantrixAudioProcessor> (false); // too large for the stack
        auto& processor = *owner;
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Events at the same position keep the order they were added, so the wheel is set before
        // the note starts.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, wheel), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8)100), 0);
        double low = 1.0e9, high = 0.0;
        for (int block = 0; block < 200; ++block) // about a second: five cycles of the 5 Hz LFO
        {
            processor.processBlock (buffer, midi);
            // The same buffer goes into the next block; left full, it would strike the note again
            // every 256 samples.
            midi.clear();
            // Copy 0 of oscillator 1, read once a block: one reading per 5.3 ms, about 37 in each
            // LFO cycle.
            const double inc = processor.getEngine().getVoice (0).increment[0][0];
            low = std::min (low, inc);
            high = std::max (high, inc);
        }
        return 1200.0 * std::log2 (high / low);
    };

    EXPECT_LT (pitchRangeCents (0), 0.01);
    // 0.02 x 24 semitones is 48 cents, so 96 from lowest to highest. Readings once a block can
    // miss the exact extremes, hence the tolerance.
    EXPECT_NEAR (pitchRangeCents (127), 96.0, 3.0); // 2 % of 24 semitones each way
}

TEST (EngineUnison, ChordMajorPlaysTheChordAndFallsBackToEvenOutsideTheModulesRates)
{
    auto p = openSawPatch();
    // A sine gives each copy a single spectral line, so harmonics of one chord note can't be taken
    // for another.
    p.osc[0].wave = Wave::sine;
    p.unisonVoices = 3;
    p.unisonMode = 2;
    p.unisonChord = 3;
    p.unisonDetune = 0.0f;
    p.unisonSpread = 0.0f;

    auto engine = makeEngine (p);
    EXPECT_EQ (engine->getUnisonCopies(), 3);
    engine->noteOn (60, 1.0f);
    // The first 4800 samples, 0.1 s with the note's onset, stay out of the spectrum; the rest
    // fills it exactly.
    const auto out = renderEngine (*engine, 4800 + spectrumSize);
    const auto spectrum = magnitudeSpectrum (out.left, 4800);
    // The root, major third and fifth on key 60: 0, 4 and 7 semitones up. The 293.66 Hz checked
    // below is 2 semitones up, outside the chord.
    for (double hz : { 261.63, 329.63, 392.00 })
        EXPECT_GT (relativeLevelAtHzDb (spectrum, 48000.0, hz), -3.0) << hz;
    EXPECT_LT (relativeLevelAtHzDb (spectrum, 48000.0, 293.66), -60.0);

    // At 32 kHz the spread module refuses the rate: the Chord render is the Even render.
    const auto render32k = [] (const SynthParams& q)
    {
        auto e = makeEngine (q, 32000.0);
        e->noteOn (60, 1.0f);
        return renderEngine (*e, 8000);
    };
    auto even = p;
    even.unisonMode = 0;
    // Compared sample for sample without tolerance, so two fresh engines must also start the note
    // in the same state.
    EXPECT_EQ (render32k (p).left, render32k (even).left);
}

TEST (EngineUnison, SuperWithTwoVoicesLaysOutThreeCopies)
{
    auto p = openSawPatch();
    p.unisonMode = 1;
    p.unisonDetune = 100.0f;
    p.unisonVoices = 2;
    auto engine = makeEngine (p);
    EXPECT_EQ (engine->getUnisonCopies(), 3);
    EXPECT_DOUBLE_EQ (engine->getCopyRatio (0), 1.0);
    // The outer copies lie evenly in ratio, 1 + 0.11 and 1 - 0.11, not in cents: about +181 and
    // -202.
    EXPECT_NEAR (engine->getCopyRatio (1), 1.11, 1.0e-6);
    EXPECT_NEAR (engine->getCopyRatio (2), 0.89, 1.0e-6);
}

TEST (EngineAnalogDna, DriftWandersWithinItsDepthAndSpreadIsFixedPerSlot)
{
    auto p = openSawPatch();
    p.dnaDrift = 1.0f;
    auto engine = makeEngine (p);
    engine->noteOn (69, 1.0f);
    double low = 1.0e9, high = 0.0;
    for (int step = 0; step < 30000; ++step) // 10 s
    {
        renderEngine (*engine, 16, 16);
        // Key 69 is 440 Hz, so an undrifted increment of 440 / 48000 reads as 0 cents.
        const double cents = 1200.0 * std::log2 (engine->getVoice (0).increment[0][0] * 48000.0 / 440.0);
        low = std::min (low, cents);
        high = std::max (high, cents);
    }
    // Full drift is 0.12 semitones deep and its two sines weigh 0.6 + 0.4 = 1, so 12 cents is the
    // furthest it can reach.
    EXPECT_GE (low, -12.0);
    EXPECT_LE (high, 12.0);
    // A drift that stood still would pass both bounds above; this one requires real movement.
    EXPECT_GT (high - low, 2.0);

    // Spread: each slot its own fixed offset, the same after another prepare.
    p.dnaDrift = 0.0f;
    p.dnaSpread = 1.0f;
    const auto slotOffsets = [&]
    {
        auto e = makeEngine (p);
        std::vector<double> cents;
        for (int n = 0; n < 4; ++n)
        {
            // No key is released, so each note takes the next free slot and key 60 + n sounds in
            // slot n. The increment is read without rendering, as the note start already works it
            // out.
            e->noteOn (60 + n, 1.0f);
            cents.push_back (1200.0 * std::log2 (e->getVoice (n).increment[0][0] * 48000.0 / noteHz (60 + n)));
        }
        return cents;
    };
    const auto first = slotOffsets();
    EXPECT_EQ (first, slotOffsets());
    // Full spread is 0.03 semitones times the slot's own factor, which gives the 3-cent limit.
    for (double c : first)
        EXPECT_LE (std::abs (c), 3.0);
    EXPECT_NE (first[0], first[1]);
}

TEST (EngineOutputStage, QualityChangesBuildAndDropTheOversamplers)
{
    auto engine = makeEngine (openSawPatch(), 48000.0, { 8, 0.25f, 4 });
    EXPECT_TRUE (engine->getVoice (0).filterSection.hasOversampler());
    EXPECT_TRUE (engine->getVoice (63).filterSection.hasOversampler());
    EXPECT_EQ (engine->getOscOversampling(), 4);

    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 1000);
    // Both oversampling factors drop to 1 on an engine with a note sounding, so the loop below
    // must find the oversampler gone from every slot, used or not.
    engine->prepare (48000.0, 1, 0.5f, 1);
    EXPECT_EQ (engine->countSoundingVoices(), 0); // a new preparation silences every voice
    for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
        ASSERT_FALSE (engine->getVoice (slot).filterSection.hasOversampler()) << slot;

    // Odd factors are taken down to the nearest supported one.
    engine->prepare (48000.0, 5, 2.0f, 3);
    EXPECT_EQ (engine->getFilterOversampling(), 4);
    EXPECT_EQ (engine->getOscOversampling(), 2);
}

TEST (EngineOutputStage, AMonoVoiceFeedsBothOutputsAndUltraSoundsLikeEco)
{
    auto p = openSawPatch();
    p.osc[0].wave = Wave::sine;
    for (auto quality : { eco, normal, EngineQuality{ 8, 0.25f, 4 } })
    {
        auto engine = makeEngine (p, 48000.0, quality);
        engine->noteOn (57, 1.0f);
        // Blocks of 100 are no multiple of the 16-sample step, so steps run across block borders.
        const auto out = renderEngine (*engine, 24000, 100);
        EXPECT_EQ (out.left, out.right);
        // A sine's level is the same at every quality: 0.5 mix gain, full sustain.
        EXPECT_NEAR (rms (out.left, 12000, 12000), 0.5 / std::sqrt (2.0), 0.01) << quality.filterOversampling;
        EXPECT_NEAR (centsBetween (zeroCrossingFrequencyHz (out.left, 48000.0, 4800), noteHz (57)), 0.0, 0.1);
    }
}

TEST (EngineFilters, FilterTwoIsLeftAloneWhileTheRoutingIsFilterOneOnly)
{
    auto p = openSawPatch();
    auto plain = makeEngine (p);
    // Set after the first engine was made, so filter 2's settings are all that differs between the
    // two.
    p.filter2 = { 7, 300.0f, 1.0f, 0.0f, 3.0f };
    auto withFilter2 = makeEngine (p);
    plain->noteOn (60, 1.0f);
    withFilter2->noteOn (60, 1.0f);
    EXPECT_EQ (renderEngine (*plain, 4000).left, renderEngine (*withFilter2, 4000).left);
    EXPECT_EQ (withFilter2->getVoice (0).filterSection.filters[2].getMode(), 0); // never set

    p.filterRouting = 1;
    withFilter2->setParameters (p);
    // One 16-sample step is rendered before the modes are read. Filter 2 then shows in both
    // filters[2] and filters[3].
    renderEngine (*withFilter2, 16, 16);
    EXPECT_EQ (withFilter2->getVoice (0).filterSection.filters[2].getMode(), 7);
    EXPECT_EQ (withFilter2->getVoice (0).filterSection.filters[3].getMode(), 7);
}

TEST (EngineTransport, SyncedLfosRunAtTheClampedTempoWhileTheHostIsStopped)
{
    auto p = openSawPatch();
    p.lfo[0] = { 2, 1.0f, true, 1.0, true, 0.25f, 0.0f, ModDest::cutoff, 0.1f }; // global, one cycle per beat
    p.lfo[1] = { 2, 1.0f, true, 2.0, false, 0.0f, 0.0f, ModDest::cutoff, 0.1f }; // poly, one cycle per two beats
    // Tempos of 0 or below fall back to 120; others are held within 10 to 999.
    for (const auto& [hostBpm, bpm] : { std::pair{ 120.0, 120.0 }, std::pair{ 0.0, 120.0 }, std::pair{ -5.0, 120.0 },
                                        std::pair{ 2000.0, 999.0 }, std::pair{ 3.0, 10.0 } })
    {
        auto engine = makeEngine (p);
        engine->setTransport (hostBpm, 7.3, false);
        EXPECT_EQ (engine->getTempo(), bpm);
        engine->noteOn (60, 1.0f);
        // The Poly LFO is measured from its phase at the note start, so the test needn't assume
        // where it begins.
        const double poly0 = engine->getVoice (0).lfos[1].phase;
        renderEngine (*engine, 1600); // 100 steps
        const double beats = bpm / 60.0 * 1600.0 / 48000.0;
        // Distance around the cycle: phases 0.999 and 0.001 are 0.002 apart, not 0.998. The fmod
        // also takes in an expected phase beyond 1.
        const auto cycleDistance = [] (double a, double b)
        {
            const double d = std::fmod (std::abs (a - b), 1.0);
            return std::min (d, 1.0 - d);
        };
        // With the host stopped, neither its position of 7.3 beats nor the LFO's phase setting of
        // 0.25 enters: the phase is just the beats run since the start, 0.067 at 120 BPM.
        EXPECT_LT (cycleDistance (engine->getGlobalLfo (0).phase, beats), 1.0e-6) << hostBpm;
        EXPECT_LT (cycleDistance (engine->getVoice (0).lfos[1].phase, poly0 + beats / 2.0), 1.0e-6) << hostBpm;
    }
}
