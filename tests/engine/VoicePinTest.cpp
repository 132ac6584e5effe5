// Small pins on the voice that the larger tables leave open: the unison layout follows each of its
// inputs from one block to the next (it is cached between blocks), its Even rule and the ring pan copy
// by copy, and an oscillator's own pitch route on its way up and back (the increments are cached too).

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
struct LayoutChange
{
    std::string what;
    std::function<void (SynthParams&)> start; // the settings of the first block, beside the common ones
    std::function<void (SynthParams&)> change;
};

void expectSameLayout (const SynthEngine& a, const SynthEngine& b)
{
    ASSERT_EQ (a.getUnisonCopies(), b.getUnisonCopies());
    EXPECT_EQ (a.isStereo(), b.isStereo());
    for (int k = 0; k < a.getUnisonCopies(); ++k)
    {
        EXPECT_EQ (a.getCopyRatio (k), b.getCopyRatio (k)) << "copy " << k;
        for (int j = 0; j < 5; ++j)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ (a.getCopyGain (k, j, c), b.getCopyGain (k, j, c)) << "copy " << k << " osc " << j;
    }
}
} // namespace

// Super, 4 voices, detune 60 %, width 50 %, then one input changed for the next block: the layout
// equals that of an engine given the changed settings from the start.
TEST (UnisonLayoutFollows, EveryInputFromOneBlockToTheNext)
{
    SynthParams before = openSawPatch();
    before.unisonMode = 1;
    before.unisonChord = 3;
    before.unisonVoices = 4;
    before.unisonDetune = 60.0f;
    before.unisonSpread = 0.5f;

    const auto asIs = [] (SynthParams&) {};
    const LayoutChange rows[] = {
        { "mode Super to Chord", asIs, [] (SynthParams& p) { p.unisonMode = 2; } },
        { "chord shape 3 to 7", [] (SynthParams& p) { p.unisonMode = 2; }, [] (SynthParams& p) { p.unisonChord = 7; } },
        { "voices 4 to 6", asIs, [] (SynthParams& p) { p.unisonVoices = 6; } },
        { "detune 60 to 20", asIs, [] (SynthParams& p) { p.unisonDetune = 20.0f; } },
        { "width 50 to 100", asIs, [] (SynthParams& p) { p.unisonSpread = 1.0f; } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        SynthParams start = before;
        row.start (start);
        SynthParams after = start;
        row.change (after);

        auto changed = makeEngine (start);
        std::vector<float> l (64), r (64);
        changed->render (l.data(), r.data(), 64);
        changed->setParameters (after);

        auto fresh = makeEngine (after);
        expectSameLayout (*changed, *fresh);

        // and the change really moves the layout, so the row proves something
        auto old = makeEngine (start);
        bool differs = old->getUnisonCopies() != fresh->getUnisonCopies();
        for (int k = 0; !differs && k < fresh->getUnisonCopies(); ++k)
            differs = old->getCopyRatio (k) != fresh->getCopyRatio (k) ||
                      old->getCopyGain (k, 0, 0) != fresh->getCopyGain (k, 0, 0);
        EXPECT_TRUE (differs);
    }
}

// The Even layout as its rule gives it: copy k of n sits at l = k / (n - 1), its ratio spans the
// detune in cents, its pan is (2l - 1) x spread; with the oscillator's own pan added and clamped to
// -1..1, left = min(1 - x, 1) x g and right = min(1 + x, 1) x g with g = 1 / sqrt(n).
TEST (UnisonLayoutFollows, TheEvenRuleCopyByCopy)
{
    struct Row
    {
        int voices;
        float detuneCents, spread;
        float oscPan[5];
    };
    const Row rows[] = {
        { 2, 20.0f, 1.0f, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { 2, 20.0f, 1.0f, { 0.5f, -0.5f, 0.0f, 1.0f, -1.0f } }, // past the side: clamped
        { 3, 50.0f, 0.4f, { 0.3f, 0.0f, -0.8f, 0.0f, 0.0f } },
        { 5, 100.0f, 0.75f, { 0.0f, 0.6f, 0.0f, -0.25f, 0.9f } },
    };
    for (const auto& row : rows)
    {
        SynthParams p = openSawPatch();
        p.unisonMode = 0;
        p.unisonVoices = row.voices;
        p.unisonDetune = row.detuneCents;
        p.unisonSpread = row.spread;
        for (int j = 0; j < 5; ++j)
            p.osc[(size_t) j].pan = row.oscPan[j];
        auto engine = makeEngine (p);

        const int n = row.voices;
        ASSERT_EQ (engine->getUnisonCopies(), n);
        const double g = 1.0 / std::sqrt ((double) n);
        for (int k = 0; k < n; ++k)
        {
            const double l = (double) k / (double) (n - 1);
            EXPECT_NEAR (engine->getCopyRatio (k), std::pow (2.0, (l - 0.5) * row.detuneCents / 1200.0), 1.0e-12);
            const double pan = (2.0 * l - 1.0) * row.spread;
            for (int j = 0; j < 5; ++j)
            {
                SCOPED_TRACE ("voices " + std::to_string (n) + " copy " + std::to_string (k) + " osc " + std::to_string (j));
                const double x = std::clamp (pan + row.oscPan[j], -1.0, 1.0);
                EXPECT_NEAR (engine->getCopyGain (k, j, 0), std::min (1.0 - x, 1.0) * g, 1.0e-6);
                EXPECT_NEAR (engine->getCopyGain (k, j, 1), std::min (1.0 + x, 1.0) * g, 1.0e-6);
            }
        }
        for (int k = n; k < SynthVoice::maxCopies; ++k)
            EXPECT_EQ (engine->getCopyGain (k, 0, 0), 0.0f);
    }
}

// The ring product of each copy is panned by the copy's own position with the same law (x = the
// copy's pan): at spread 1 copy 0 of two is fully left at gain g, copy 1 fully right; at spread 0.5
// copy 0 gives g to the left and g / 2 to the right. The voice path after the mix is linear, so
// left(0.5) = left(1) + right(1) / 2 for the same start phases.
TEST (UnisonLayoutFollows, TheRingProductIsPannedByItsCopy)
{
    const auto ringOnly = [] (float spread)
    {
        SynthParams p = openSawPatch();
        p.osc[0].level = 0.0f;
        p.osc[0].wave = 0;
        p.osc[1].wave = 0;
        p.osc[1].coarse = 7;
        p.ringLevel = 1.0f;
        p.unisonMode = 0;
        p.unisonVoices = 2;
        p.unisonDetune = 0.0f;
        p.unisonSpread = spread;
        auto engine = makeEngine (p);
        engine->noteOn (57, 1.0f);
        return renderEngine (*engine, 4096);
    };
    const auto full = ringOnly (1.0f);
    const auto half = ringOnly (0.5f);
    double energy = 0.0;
    for (size_t i = 0; i < full.left.size(); ++i)
    {
        ASSERT_NEAR (half.left[i], full.left[i] + 0.5f * full.right[i], 2.0e-5f) << i;
        ASSERT_NEAR (half.right[i], 0.5f * full.left[i] + full.right[i], 2.0e-5f) << i;
        energy += (double) full.left[i] * full.left[i];
    }
    EXPECT_GT (energy, 1.0); // the ring really sounds
}


// An oscillator's own pitch route that goes up and back down: mod wheel 0 -> 0.5 -> 0 -> 1 into its
// pitch at 1 moves it 24 x 0.5 = 12 semitones, back, then the full 24: note 60 reads
// 440 x 2^((72 - 69) / 12) Hz, then 440 x 2^((60 - 69) / 12) Hz again, then 440 x 2^((84 - 69) / 12)
// (the increments are kept between steps whose pitch inputs are equal, so the way back must be
// noticed too).
TEST (OwnPitchRoute, GoesUpAndBackAndReachesTheFullTwoOctaves)
{
    const auto hzOf = [] (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); };
    for (int dest = 2; dest <= 6; ++dest)
    {
        SCOPED_TRACE ("destination " + std::to_string (dest));
        SynthParams p = openSawPatch();
        for (int j = 0; j < 3; ++j)
            p.osc[(size_t) j].level = 1.0f;
        p.matrix[0] = { 12, dest, 1.0f, 0 };
        p.dnaDrift = 0.0f; // a drifting voice works its increments out afresh at every step anyway
        p.dnaSpread = 0.0f;
        auto engine = makeEngine (p);
        const int j = dest - 2;
        const auto& voice = engine->getVoice (0);

        for (const auto& [wheel, note] : { std::pair { 0.0f, 60.0 }, { 0.5f, 72.0 }, { 0.0f, 60.0 }, { 1.0f, 84.0 } })
        {
            engine->modWheel = wheel;
            if (! voice.isSounding())
                engine->noteOn (60, 1.0f);
            renderEngine (*engine, 64, 64);
            EXPECT_NEAR (voice.increment[0][j] * 48000.0, hzOf (note), 1.0e-6) << "wheel " << wheel;
            if (j != 0)
                EXPECT_NEAR (voice.increment[0][0] * 48000.0, hzOf (60.0), 1.0e-6) << "oscillator 1 keeps its pitch";
        }
    }
}

// Analog DNA moves only the three analog oscillators: with spread and drift at full, the digital and
// wavetable oscillators keep the plain pitch 440 x 2^((note - 69) / 12) while oscillator 1 leaves it.
// The drift generators advance only while the drift depth is above 0.
TEST (AnalogDna, MovesOnlyTheAnalogOscillatorsAndDriftsOnlyWhenOn)
{
    SynthParams p = openSawPatch();
    for (int j = 0; j < 5; ++j)
        p.osc[(size_t) j].level = 1.0f;
    p.dnaSpread = 1.0f;
    p.dnaDrift = 1.0f;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    const auto& voice = engine->getVoice (0);
    const double plainHz = 440.0 * std::pow (2.0, (60.0 - 69.0) / 12.0);
    for (int b = 0; b < 8; ++b)
    {
        renderEngine (*engine, 64, 64);
        EXPECT_NEAR (voice.increment[0][3] * 48000.0, plainHz, 1.0e-9) << "digital";
        EXPECT_NEAR (voice.increment[0][4] * 48000.0, plainHz, 1.0e-9) << "wavetable";
        EXPECT_GT (std::abs (voice.increment[0][0] * 48000.0 - plainHz), 1.0e-6) << "oscillator 1 drifts";
    }

    // Drift off: the generators stand still; on again: they move.
    p.dnaDrift = 0.0f;
    engine->setParameters (p);
    renderEngine (*engine, 64, 64);
    const auto phaseA = voice.drift[0][0].phaseA, phaseB = voice.drift[0][1].phaseB;
    renderEngine (*engine, 256, 64);
    EXPECT_EQ (voice.drift[0][0].phaseA, phaseA);
    EXPECT_EQ (voice.drift[0][1].phaseB, phaseB);
    p.dnaDrift = 0.5f;
    engine->setParameters (p);
    renderEngine (*engine, 64, 64);
    EXPECT_NE (voice.drift[0][0].phaseA, phaseA);
}
