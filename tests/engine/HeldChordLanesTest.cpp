// A held chord of more voices than one vector holds: every voice's envelope runs on as it would alone.

#include "EngineTestSupport.h"

#include "engine/SynthEngine.h"

#include <gtest/gtest.h>

namespace solvantrix
{
using namespace solvantrix::testing;

// Each note of the chord is compared with the same note played alone for the same time. The chord
// runs for 10 x 480 + 1600 = 6400 samples, so note k has sounded for 6400 - 480k: all 6400 for the
// first, 2080 for the last.
TEST (HeldChordLanes, EachVoiceOfALargeHeldChordKeepsItsOwnEnvelope)
{
    auto p = openSawPatch();
    p.ampEnv = { 0.0f, 400.0f, 0.2f, 250.0f }; // long decay: voices struck apart sit at different levels
    p.dnaSpread = 0.0f;

    constexpr int numNotes = 10, strikeSpacing = 480, tail = 1600;
    constexpr int total = numNotes * strikeSpacing + tail;

    auto chord = makeEngine (p);
    for (int k = 0; k < numNotes; ++k)
    {
        chord->noteOn (48 + k, 1.0f);
        renderEngine (*chord, strikeSpacing, 16);
    }
    renderEngine (*chord, tail, 16);

    for (int k = 0; k < numNotes; ++k)
    {
        auto alone = makeEngine (p);
        alone->noteOn (48 + k, 1.0f);
        renderEngine (*alone, total - k * strikeSpacing, 16);

        // No envelope level is negative, so if the note is found in no slot, -1 remains and the
        // checks below fail.
        float expected = -1.0f;
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            if (alone->getVoice (slot).note == 48 + k)
                expected = alone->getVoice (slot).ampEnvelope.level;

        // A note may sit in another slot in the chord than it does alone, so it is looked up by
        // number, and exactly one slot must hold it.
        int found = 0;
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            if (const auto& voice = chord->getVoice (slot); voice.note == 48 + k)
            {
                ++found;
                EXPECT_NEAR (voice.ampEnvelope.level, expected, 1.0e-5f) << "note " << 48 + k;
            }
        EXPECT_EQ (found, 1) << "note " << 48 + k;
        ASSERT_GT (expected, 0.2f) << "still decaying: the levels differ from voice to voice";
    }
}

} // namespace solvantrix
