// What a voice's own generator (xorshift 13, 17, 5) is drawn for, in order: a note on an idle slot
// takes the 24 start phases (8 copies x oscillators 1 to 3), then every trigger takes one value for
// the Random source, then the noise takes one value per sample at the base rate while its level is
// above 0. A slot that is still sounding keeps its phases, so a retrigger draws only the Random value
// and a legato note that continues draws nothing.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
uint32_t advanced (uint32_t x, int draws)
{
    for (int n = 0; n < draws; ++n)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
    }
    return x;
}

float bipolar (uint32_t x)
{
    return (float)(int32_t)x / 2147483648.0f;
}
} // namespace

TEST (VoiceGenerator, TheRandomSourceIsTheDrawAfterTheStartPhasesAndIsHeard)
{
    // Random on the pitch: +24 x 0.1 x value semitones, so the note's frequency shows which draw it got.
    auto p = openSawPatch();
    p.matrix[0] = { ModSource::random, ModDest::pitch, 0.1f, 0 };
    for (int slot = 0; slot < 3; ++slot)
    {
        SCOPED_TRACE (slot);
        auto engine = makeEngine (p);
        for (int n = 0; n < slot; ++n)
            engine->noteOn (40 + n, 1.0f); // the slots below are busy, so the note takes this one
        const auto& voice = engine->getVoice (slot);
        const uint32_t prepared = voice.rng;
        engine->noteOn (60, 1.0f);
        ASSERT_EQ (voice.note, 60);
        EXPECT_EQ (voice.rng, advanced (prepared, 25));
        const float value = bipolar (advanced (prepared, 25));
        EXPECT_EQ (voice.randomValue, value);
        if (slot == 0)
        {
            const double hz = zeroCrossingFrequencyHz (renderEngine (*engine, 24000).left, 48000.0, 4800);
            EXPECT_NEAR (centsBetween (hz, noteHz (60.0 + 2.4 * value)), 0.0, 1.0);
        }
    }
}

TEST (VoiceGenerator, EachWayANoteStartsDrawsItsOwnCount)
{
    auto p = openSawPatch();
    p.ampEnv = { 0.0f, 300.0f, 1.0f, 50.0f };
    struct Case
    {
        const char* what;
        int voiceMode;
        bool releaseFirst; // the first key goes up before the second strikes
        int secondNote;
        int draws; // for the second note, on slot 0
    };
    for (const auto& c : { Case{ "Mono: a new key restarts the sounding voice", 1, false, 64, 1 },
                           Case{ "Legato: a new key while one is down continues", 2, false, 64, 0 },
                           Case{ "Legato: a key after the first one went up, still ringing", 2, true, 64, 1 },
                           Case{ "Poly: the same note struck again while it rings", 0, true, 60, 1 } })
    {
        SCOPED_TRACE (c.what);
        p.voiceMode = c.voiceMode;
        auto engine = makeEngine (p);
        const auto& voice = engine->getVoice (0);
        const uint32_t prepared = voice.rng;
        engine->noteOn (60, 1.0f);
        ASSERT_EQ (voice.rng, advanced (prepared, 25)) << "a note on an idle slot";
        renderEngine (*engine, 64, 64);
        if (c.releaseFirst)
            engine->noteOff (60);
        renderEngine (*engine, 64, 64);
        ASSERT_TRUE (voice.isSounding());
        const double phase = voice.osc[3][2].phase;
        engine->noteOn (c.secondNote, 1.0f);
        EXPECT_EQ (voice.rng, advanced (prepared, 25 + c.draws));
        EXPECT_EQ (voice.osc[3][2].phase, phase) << "a sounding slot keeps its start phases";
        if (c.draws == 1)
            EXPECT_EQ (voice.randomValue, bipolar (advanced (prepared, 26)));
    }
}

TEST (VoiceGenerator, NoiseDrawsOncePerSampleAtTheBaseRate)
{
    for (const auto& [noise, oscFactor] :
         { std::pair{ 0.0f, 1 }, std::pair{ 0.3f, 1 }, std::pair{ 0.3f, 2 }, std::pair{ 0.3f, 4 } })
    {
        SCOPED_TRACE (::testing::Message() << "noise " << noise << ", oscillators x" << oscFactor);
        auto p = openSawPatch();
        p.noiseLevel = noise;
        auto engine = makeEngine (p, 48000.0, EngineQuality{ 1, 0.5f, oscFactor });
        const uint32_t prepared = engine->getVoice (0).rng;
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, 1000, 100);
        EXPECT_EQ (engine->getVoice (0).rng, advanced (prepared, 25 + (noise > 0.0f ? 1000 : 0)));
    }
}
