// Pins on note handling beside the stealing and voice-mode tests: Legato only continues while a key
// is down, the quietest release is taken even in the first slot, a note never goes past the voice
// limit, all-notes-off empties the held-note stack, a key released after a change to Poly is up, and
// the controllers' reset values.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

TEST (NoteHandling, LegatoRetriggersANoteStruckWhileThePreviousOneOnlyRings)
{
    auto p = openSawPatch();
    p.voiceMode = 2;
    auto engine = makeEngine (p);
    engine->noteOn (60, 0.5f);
    renderEngine (*engine, 480);
    engine->noteOff (60); // no key down, the voice in its release
    renderEngine (*engine, 480);
    ASSERT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::release);
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::attack);
    EXPECT_EQ (engine->getVoice (0).velocity, 1.0f);
}

TEST (NoteHandling, TheQuietestReleaseIsTakenEvenInTheFirstSlot)
{
    auto p = openSawPatch();
    p.voiceCount = 2;
    auto engine = makeEngine (p);
    const auto play = [&] (int note, bool on)
    {
        if (on)
            engine->noteOn (note, 1.0f);
        else
            engine->noteOff (note);
        renderEngine (*engine, 480);
    };
    play (60, true); // slot 0
    play (62, true); // slot 1
    play (60, false);
    play (60, true); // the same note again: slot 0, now the newer one
    play (60, false);
    ASSERT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::release);
    engine->noteOn (64, 1.0f); // no idle slot: the releasing slot 0, not the older held 62
    EXPECT_EQ (engine->getVoice (0).note, 64);
    EXPECT_EQ (engine->getVoice (1).note, 62);
}

TEST (NoteHandling, ANoteNeverGoesPastTheVoiceLimit)
{
    auto p = openSawPatch();
    p.voiceCount = 2;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    engine->noteOn (62, 1.0f);
    engine->noteOn (64, 1.0f); // steals the oldest
    EXPECT_EQ (engine->getVoice (0).note, 64);
    EXPECT_EQ (engine->getVoice (1).note, 62);
    EXPECT_FALSE (engine->getVoice (2).isSounding());
    EXPECT_EQ (engine->countSoundingVoices(), 2);
}

TEST (NoteHandling, AllNotesOffEmptiesTheHeldNoteStack)
{
    auto p = openSawPatch();
    p.voiceMode = 1; // Mono
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    engine->allNotesOff();
    engine->noteOn (64, 1.0f);
    engine->noteOff (64); // nothing else is held: the voice releases instead of returning to 60
    EXPECT_EQ (engine->getVoice (0).note, 64);
    EXPECT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::release);
}

// A key held through a change from Mono to Poly and released in Poly is no longer down: a note struck
// after it with legato glide starts at its own pitch instead of gliding from the released key.
TEST (NoteHandling, AKeyReleasedAfterAChangeToPolyIsNoLongerCountedAsDown)
{
    auto p = openSawPatch();
    p.voiceMode = 1; // Mono
    p.glide = 200.0f;
    p.glideMode = 1; // Legato: only while a key is down
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 480);

    p.voiceMode = 0; // Poly, the key still down
    engine->setParameters (p);
    engine->noteOff (60);
    renderEngine (*engine, 480);

    engine->noteOn (67, 1.0f);
    int found = 0;
    for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
        if (const auto& voice = engine->getVoice (slot); voice.note == 67 && voice.gate)
        {
            ++found;
            EXPECT_EQ (voice.pitch, 67.0f) << "glided from a released key";
        }
    EXPECT_EQ (found, 1);
}

TEST (NoteHandling, ResetControllersGivesTheirRestingValues)
{
    auto engine = makeEngine (openSawPatch());
    engine->noteOn (60, 1.0f);
    engine->modWheel = engine->channelPressure = engine->breath = engine->sequencerMod = 0.5f;
    engine->expression = 0.25f;
    engine->pitchBend = -0.5f;
    engine->setPolyPressure (60, 0.7f);
    engine->resetControllers();
    EXPECT_EQ (engine->modWheel, 0.0f);
    EXPECT_EQ (engine->channelPressure, 0.0f);
    EXPECT_EQ (engine->breath, 0.0f);
    EXPECT_EQ (engine->sequencerMod, 0.0f);
    EXPECT_EQ (engine->pitchBend, 0.0f);
    EXPECT_EQ (engine->expression, 1.0f);
    EXPECT_EQ (engine->getVoice (0).polyPressure, 0.0f);
}

TEST (NoteHandling, ANonFiniteBeatPositionIsTakenAsBeatZero)
{
    auto p = openSawPatch();
    p.lfo[0].global = true;
    p.lfo[0].sync = true;
    p.lfo[0].divisionBeats = 4.0; // "1/1": beat 1 would read a quarter cycle
    p.lfo[0].shape = 2;
    p.lfo[0].dest = 9;
    p.lfo[0].amount = 0.1f;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    for (const double position : { std::nan (""), HUGE_VAL })
    {
        engine->setTransport (120.0, position, true);
        renderEngine (*engine, 16, 16);
        EXPECT_EQ (engine->getGlobalLfo (0).phase, 0.0) << position;
    }
}
