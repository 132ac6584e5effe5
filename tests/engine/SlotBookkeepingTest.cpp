// The engine keeps its own record of which slots sound and which keys hold them, so note handling
// need not read every voice. Through a long random mix of everything that starts, ends, releases or
// stops a voice, that record must follow the voices: the sounding count is the count of sounding
// slots, a new note takes the first silent slot under the limit (or its own sounding slot), and a
// released key leaves no slot gated.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
int soundingSlots (const SynthEngine& engine)
{
    int count = 0;
    for (int s = 0; s < SynthEngine::maxVoices; ++s)
        count += engine.getVoice (s).isSounding() ? 1 : 0;
    return count;
}

// The slot a poly note must take while a slot under the limit is silent, read from the voices.
int expectedSlot (const SynthEngine& engine, int note)
{
    for (int s = 0; s < engine.getVoiceLimit(); ++s)
        if (engine.getVoice (s).note == note && engine.getVoice (s).isSounding())
            return s;
    for (int s = 0; s < engine.getVoiceLimit(); ++s)
        if (! engine.getVoice (s).isSounding())
            return s;
    return -1; // all under the limit sound: stealing, pinned by the stealing tests
}
} // namespace

TEST (SlotBookkeeping, FollowsTheVoicesThroughEveryWayANoteStartsAndEnds)
{
    auto p = openSawPatch();
    p.ampEnv = { 1.0f, 50.0f, 0.6f, 8.0f }; // short release: voices end within the render steps below
    p.voiceCount = 12;
    auto engine = makeEngine (p);

    uint32_t seed = 0x2468ACE1u;
    const auto next = [&] (uint32_t range)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed % range;
    };

    int allocationsChecked = 0;
    for (int step = 0; step < 4000; ++step)
    {
        const auto note = 48 + (int) next (20);
        switch (next (16))
        {
        case 0: case 1: case 2: case 3: case 4:
        {
            const auto expected = p.voiceMode == 0 ? expectedSlot (*engine, note) : -1;
            engine->noteOn (note, 0.8f);
            if (expected >= 0)
            {
                EXPECT_EQ (engine->getVoice (expected).note, note) << "step " << step;
                EXPECT_TRUE (engine->getVoice (expected).gate) << "step " << step;
                ++allocationsChecked;
            }
            break;
        }
        case 5: case 6: case 7: case 8: engine->noteOff (note); break;
        case 9: engine->setSustainPedal (next (2) == 0); break;
        case 10: engine->stopNote (note); break;
        case 11: if (next (8) == 0) engine->allNotesOff(); break;
        case 12: if (next (16) == 0) engine->reset(); break;
        case 13:
            // Limit and voice mode changes release the slots they no longer allow.
            p.voiceCount = next (4) == 0 ? SynthEngine::maxVoices : 2 + (int) next (12);
            p.voiceMode = next (6) == 0 ? (int) next (3) : 0;
            engine->setParameters (p);
            for (int s = p.voiceMode == 0 ? engine->getVoiceLimit() : 1; s < SynthEngine::maxVoices; ++s)
                ASSERT_FALSE (engine->getVoice (s).gate) << "step " << step << ", slot " << s << " past the limit";
            break;
        default: renderEngine (*engine, 16 + (int) next (600), 128); break;
        }

        ASSERT_EQ (engine->countSoundingVoices(), soundingSlots (*engine)) << "step " << step;
    }
    EXPECT_GT (allocationsChecked, 500);

    // Every key up, no pedal: no slot may stay gated, and every voice ends.
    engine->setSustainPedal (false);
    for (int note = 0; note < 128; ++note)
        engine->noteOff (note);
    for (int s = 0; s < SynthEngine::maxVoices; ++s)
        EXPECT_FALSE (engine->getVoice (s).gate) << "slot " << s;
    renderEngine (*engine, 48000, 128);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
    EXPECT_EQ (soundingSlots (*engine), 0);

    // No key is down, a stopped one included: a note with legato glide starts on its own pitch
    // (all-notes-off first also empties the mono modes' held-note stack).
    engine->allNotesOff();
    p.voiceMode = 0;
    p.glide = 200.0f;
    p.glideMode = 1;
    engine->setParameters (p);
    engine->noteOn (50, 0.8f);
    engine->stopNote (50);
    engine->noteOn (70, 0.8f);
    for (int s = 0; s < SynthEngine::maxVoices; ++s)
        if (engine->getVoice (s).note == 70)
            EXPECT_EQ (engine->getVoice (s).pitch, 70.0f);
}
