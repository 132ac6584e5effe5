// A held chord is the sum of its notes: voices share no state, and each one reaches the output
// through its own envelope and gain ramp whatever lane of the group it is mixed in.

#include "EngineTestSupport.h"

#include "engine/SynthEngine.h"

#include <gtest/gtest.h>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Every slot draws the start phases of the analog oscillators from its own random state, so a
    // note sounds alike in two slots only on the digital oscillator, whose start phase is a setting.
    // Analog DNA spread and drift, the other per-slot values, stay off.
    SynthParams digitalChordPatch()
    {
        auto p = openSawPatch();
        p.osc[0].level = 0.0f;
        p.osc[3].wave = 2;
        p.osc[3].level = 1.0f;
        p.osc[3].phase = 0.25f;
        p.dnaSpread = 0.0f;
        p.dnaDrift = 0.0f;
        p.ampEnv = { 0.0f, 300.0f, 0.3f, 250.0f };    // voices struck apart sit at different levels
        p.filterEnv = { 0.0f, 200.0f, 0.5f, 300.0f }; // in decay at once: the group is held from the start
        p.filter1.cutoff = 1500.0f;
        p.filter1.envAmount = 2.0f; // the filter envelope is heard through the cutoff
        // Each voice's own LFO sweeps its pan, so every voice ramps its two gains at every step, and
        // voices struck apart ramp by different amounts.
        p.lfo[0] = { 0, 7.0f, false, 1.0, false, 0.0f, 0.0f, ModDest::pan, 0.8f };
        p.lfo[1] = { 1, 3.0f, false, 1.0, false, 0.3f, 0.0f, ModDest::amplitude, 0.5f };
        return p;
    }
} // namespace

TEST (ChordSum, AHeldChordIsTheSumOfItsNotesRenderedAlone)
{
    // Up to sixteen voices, so that a group fills up to four vectors of four lanes, and one voice
    // alone (the plain path) for the reference. Strikes and the settings change fall on the
    // 16-sample step grid, so that a note alone meets its steps at the same distance from its
    // start as in the chord.
    constexpr int strikeSpacing = 96, total = 16 * strikeSpacing + 4800, changeAt = 16 * strikeSpacing + 2400;

    struct Case
    {
        const char* name;
        SynthParams patch, changed; // changed applies from changeAt on
    };
    const auto decaying = digitalChordPatch();
    // Short decays: every voice snaps to its sustain level inside the chord, then follows a new one.
    auto sustaining = decaying;
    sustaining.ampEnv = { 0.0f, 20.0f, 0.4f, 250.0f };
    sustaining.filterEnv = { 0.0f, 10.0f, 0.5f, 300.0f };
    auto newSustain = sustaining;
    newSustain.ampEnv.sustain = 0.7f;
    newSustain.filterEnv.sustain = 0.2f;
    // A sustain raised above a decaying level: the decay then climbs to it from below.
    auto raised = decaying;
    raised.ampEnv.sustain = 0.9f;
    raised.filterEnv.sustain = 0.95f;
    const Case cases[] = { { "decaying", decaying, decaying },
                           { "sustain raised while decaying", decaying, raised },
                           { "sustain changed", sustaining, newSustain } };

    // Renders absolute samples [from, total) of an engine whose notes are struck by strike(t).
    const auto render = [] (SynthEngine& engine, const Case& c, int from, auto&& strike)
    {
        StereoRender out{ std::vector<float> ((size_t)total), std::vector<float> ((size_t)total) };
        for (int t = from; t < total; t += 16)
        {
            strike (t);
            if (t == changeAt)
                engine.setParameters (c.changed);
            engine.render (out.left.data() + t, out.right.data() + t, 16);
        }
        return out;
    };

    for (const auto& c : cases)
        for (const int numNotes : { 2, 5, 6, 10, 16 })
        {
            auto chord = makeEngine (c.patch);
            const auto chordOut = render (*chord, c, 0,
                                          [&] (int t)
                                          {
                                              if (t % strikeSpacing == 0 && t / strikeSpacing < numNotes)
                                                  chord->noteOn (48 + 3 * (t / strikeSpacing), 1.0f);
                                          });
            ASSERT_EQ (chord->countSoundingVoices(), numNotes);
            for (int slot = 0; slot < numNotes; ++slot)
                ASSERT_EQ (chord->getVoice (slot).ampEnvelope.stage,
                           c.patch.ampEnv.decay < 100.0f ? Envelope::sustain : Envelope::decay)
                    << c.name;

            // The notes alone, added in slot order (the order in which the chord adds its voices).
            std::vector<float> sumLeft ((size_t)total, 0.0f), sumRight ((size_t)total, 0.0f);
            for (int k = 0; k < numNotes; ++k)
            {
                auto alone = makeEngine (c.patch);
                const auto out = render (*alone, c, k * strikeSpacing,
                                         [&] (int t)
                                         {
                                             if (t == k * strikeSpacing)
                                                 alone->noteOn (48 + 3 * k, 1.0f);
                                         });
                for (size_t i = 0; i < (size_t)total; ++i)
                {
                    sumLeft[i] += out.left[i];
                    sumRight[i] += out.right[i];
                }
            }

            int differing = 0;
            for (int i = 0; i < total; ++i)
                if (std::abs (chordOut.left[(size_t)i] - sumLeft[(size_t)i]) > 1.0e-6f ||
                    std::abs (chordOut.right[(size_t)i] - sumRight[(size_t)i]) > 1.0e-6f)
                    if (differing++ == 0)
                        ADD_FAILURE() << c.name << ", " << numNotes << " notes: first difference at sample " << i
                                      << ": " << chordOut.left[(size_t)i] << " / " << chordOut.right[(size_t)i]
                                      << " against " << sumLeft[(size_t)i] << " / " << sumRight[(size_t)i];
            EXPECT_EQ (differing, 0) << c.name << ", " << numNotes << " notes";
            EXPECT_NE (chordOut.left, chordOut.right); // the pan sweeps reached the output
        }
}

} // namespace solvantrix
