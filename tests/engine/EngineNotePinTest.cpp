// Pins on note handling beside the voice-limit, stealing and glide tests: the glide's step
// coefficient for the shortest times (at least one 16-sample step), a glide turned off on its way
// landing on the note at the next step, a glide after key 0 starting there, and the slot a note
// takes when every slot under the limit sounds; nothing counts as held after all-notes-off.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
const SynthVoice* voicePlaying (const SynthEngine& engine, int note)
{
    for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
        if (const auto& voice = engine.getVoice (slot); voice.note == note && voice.gate)
            return &voice;
    return nullptr;
}
} // namespace

// Each modulation step covers the fraction 1 - exp(ln 0.01 / steps) of the way left, steps being the
// glide time in 16-sample steps, never fewer than one; the note start takes the first step.
TEST (GlideSteps, TheShortestGlidesCoverTheirShareOfTheWayInTheFirstStep)
{
    for (const auto& [glideMs, steps] : { std::pair{ 1.0f, 3.0 }, std::pair{ 0.5f, 1.5 }, std::pair{ 0.2f, 1.0 },
                                          std::pair{ 20.0f, 60.0 } })
    {
        auto p = openSawPatch();
        p.glide = glideMs;
        auto engine = makeEngine (p); // 48 kHz: 3 steps per millisecond
        engine->noteOn (60, 1.0f);
        engine->noteOff (60);
        engine->noteOn (72, 1.0f);
        const auto* voice = voicePlaying (*engine, 72);
        ASSERT_NE (voice, nullptr);
        const auto share = 1.0 - std::exp (std::log (0.01) / steps);
        EXPECT_NEAR (voice->pitch, 60.0 + 12.0 * share, 1.0e-4) << glideMs << " ms";
    }
}

TEST (GlideSteps, AGlideTurnedOffOnItsWayLandsOnTheNoteAtTheNextStep)
{
    auto p = openSawPatch();
    p.glide = 100.0f;
    auto engine = makeEngine (p);
    engine->noteOn (60, 1.0f);
    engine->noteOff (60);
    engine->noteOn (72, 1.0f);
    renderEngine (*engine, 160);
    const auto* voice = voicePlaying (*engine, 72);
    ASSERT_NE (voice, nullptr);
    ASSERT_LT (voice->pitch, 71.0f);

    p.glide = 0.0f;
    engine->setParameters (p);
    for (int step = 0; step < 3; ++step)
    {
        renderEngine (*engine, 16);
        EXPECT_EQ (voice->pitch, 72.0f) << step;
    }
}

// Key 0 is a note like any other: a glide after it starts from it.
TEST (GlideSteps, AGlideAfterKeyZeroStartsFromKeyZero)
{
    auto p = openSawPatch();
    p.glide = 100.0f; // 300 steps
    auto engine = makeEngine (p);
    engine->noteOn (0, 1.0f);
    engine->noteOff (0);
    engine->noteOn (12, 1.0f);
    const auto* voice = voicePlaying (*engine, 12);
    ASSERT_NE (voice, nullptr);
    EXPECT_NEAR (voice->pitch, 12.0 * (1.0 - std::exp (std::log (0.01) / 300.0)), 1.0e-4);
}

// The slot a new note takes when every slot under the voice limit sounds: the quietest release
// among those slots only, compared over all of them, else the oldest note start over all of them.
TEST (VoiceChoice, TheQuietestReleaseAndTheOldestStartAreSoughtOverEverySlotUnderTheLimit)
{
    const auto play = [] (SynthEngine& engine, int note, bool on)
    {
        if (on)
            engine.noteOn (note, 1.0f);
        else
            engine.noteOff (note);
        renderEngine (engine, 480);
    };
    // three voices, every one of them sounding: 60, 62 and 64 in slots 0, 1 and 2
    auto p = openSawPatch();
    p.voiceCount = 3;
    const auto threeHeld = [&]
    {
        auto engine = makeEngine (p);
        for (const int note : { 60, 62, 64 })
            play (*engine, note, true);
        return engine;
    };

    {
        SCOPED_TRACE ("the quietest release is in slot 0, a louder one after it");
        auto engine = threeHeld();
        play (*engine, 60, false); // slot 0 releases first: the quietest
        play (*engine, 62, false);
        engine->noteOn (67, 1.0f);
        EXPECT_EQ (engine->getVoice (0).note, 67);
        EXPECT_EQ (engine->getVoice (1).note, 62);
    }
    {
        SCOPED_TRACE ("a release past the limit is not taken");
        auto engine = threeHeld();
        play (*engine, 64, false); // slot 2 releases
        auto limited = p;
        limited.voiceCount = 2;
        engine->setParameters (limited);
        engine->noteOn (67, 1.0f); // slots 0 and 1 held: the oldest, slot 0
        EXPECT_EQ (engine->getVoice (0).note, 67);
        EXPECT_EQ (engine->getVoice (2).note, 64);
    }
    {
        SCOPED_TRACE ("the oldest start is in slot 1");
        auto engine = threeHeld();
        play (*engine, 60, true); // struck again in slot 0: slot 1 now holds the oldest start
        engine->noteOn (67, 1.0f);
        EXPECT_EQ (engine->getVoice (1).note, 67);
        EXPECT_EQ (engine->getVoice (0).note, 60);
        EXPECT_EQ (engine->getVoice (2).note, 64);
    }
}

// After all-notes-off or a reset no key is down, whatever was held: in Legato the next note is struck
// anew, and a legato glide does not start from a note struck and released after it.
TEST (NoKeyDown, AfterAllNotesOffOrAResetNothingCountsAsHeld)
{
    for (const bool viaReset : { false, true })
    {
        SCOPED_TRACE (viaReset ? "reset" : "all notes off");
        const auto clear = [viaReset] (SynthEngine& engine) { viaReset ? engine.reset() : engine.allNotesOff(); };

        auto p = openSawPatch();
        p.voiceMode = 2; // Legato
        auto engine = makeEngine (p);
        engine->noteOn (60, 0.5f);
        renderEngine (*engine, 480);
        clear (*engine);
        renderEngine (*engine, 480);
        engine->noteOn (64, 1.0f);
        EXPECT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::attack);
        EXPECT_EQ (engine->getVoice (0).velocity, 1.0f);

        p.voiceMode = 0; // Poly with legato glide
        p.glide = 200.0f;
        p.glideMode = 1;
        engine = makeEngine (p);
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, 480);
        clear (*engine);
        renderEngine (*engine, 480);
        engine->noteOn (67, 1.0f);
        renderEngine (*engine, 480);
        engine->noteOff (67);
        renderEngine (*engine, 480);
        engine->noteOn (72, 1.0f);
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
        {
            if (const auto& voice = engine->getVoice (slot); voice.note == 72)
            {
                EXPECT_EQ (voice.pitch, 72.0f) << "glided though no key was down";
            }
        }
    }
}
