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
        p.ampEnv = { 0.0f, 300.0f, 0.3f, 250.0f }; // voices struck apart sit at different levels
        p.filterEnv = { 0.0f, 200.0f, 0.5f, 300.0f }; // in decay at once: the group is held from the start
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
    // alone (the plain path) for the reference. Strikes fall on the 16-sample step grid, so that a
    // note alone meets its steps at the same distance from its start as in the chord.
    const auto p = digitalChordPatch();
    constexpr int strikeSpacing = 96, tail = 2400;

    for (const int numNotes : { 2, 5, 6, 10, 16 })
    {
        const int total = numNotes * strikeSpacing + tail;

        auto chord = makeEngine (p);
        StereoRender chordOut{ std::vector<float> ((size_t)total), std::vector<float> ((size_t)total) };
        for (int k = 0; k < numNotes; ++k)
        {
            chord->noteOn (48 + 3 * k, 1.0f);
            const auto part = renderEngine (*chord, strikeSpacing, 16);
            std::copy (part.left.begin(), part.left.end(), chordOut.left.begin() + k * strikeSpacing);
            std::copy (part.right.begin(), part.right.end(), chordOut.right.begin() + k * strikeSpacing);
        }
        const auto rest = renderEngine (*chord, tail, 16);
        std::copy (rest.left.begin(), rest.left.end(), chordOut.left.begin() + numNotes * strikeSpacing);
        std::copy (rest.right.begin(), rest.right.end(), chordOut.right.begin() + numNotes * strikeSpacing);
        ASSERT_EQ (chord->countSoundingVoices(), numNotes);

        // The notes alone, added in slot order (the order in which the chord adds its voices).
        std::vector<float> sumLeft ((size_t)total, 0.0f), sumRight ((size_t)total, 0.0f);
        for (int k = 0; k < numNotes; ++k)
        {
            auto alone = makeEngine (p);
            alone->noteOn (48 + 3 * k, 1.0f);
            const auto out = renderEngine (*alone, total - k * strikeSpacing, 16);
            for (size_t i = 0; i < out.left.size(); ++i)
            {
                sumLeft[i + (size_t)(k * strikeSpacing)] += out.left[i];
                sumRight[i + (size_t)(k * strikeSpacing)] += out.right[i];
            }
        }

        int differing = 0;
        for (int i = 0; i < total; ++i)
            if (std::abs (chordOut.left[(size_t)i] - sumLeft[(size_t)i]) > 1.0e-6f
                || std::abs (chordOut.right[(size_t)i] - sumRight[(size_t)i]) > 1.0e-6f)
                if (differing++ == 0)
                    ADD_FAILURE() << numNotes << " notes: first difference at sample " << i << ": "
                                  << chordOut.left[(size_t)i] << " / " << chordOut.right[(size_t)i] << " against "
                                  << sumLeft[(size_t)i] << " / " << sumRight[(size_t)i];
        EXPECT_EQ (differing, 0) << numNotes << " notes";
        EXPECT_NE (chordOut.left, chordOut.right); // the pan sweeps reached the output
    }
}

} // namespace solvantrix
