// Voice limit, slot choice and stealing, the Mono and Legato voice modes, the
// sustain pedal, the per-block clamps and the modulation schedule.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
// Sustain sits at 0.7, so held notes have a steady level above zero, and the fourth value makes
// the release long enough that a released slot still sounds when the next note looks for one.
SynthParams polyPatch (int voiceCount)
{
    auto p = openSawPatch();
    p.voiceCount = voiceCount;
    p.ampEnv = { 5.0f, 200.0f, 0.7f, 300.0f };
    return p;
}

// Both conditions must hold, so a silent slot is passed over even if its note number matches. The
// lowest matching slot wins, and -1 can never equal an expected slot, so a missing note fails the
// check.
int slotOf (const SynthEngine& engine, int note)
{
    for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
        if (engine.getVoice (slot).note == note && engine.getVoice (slot).isSounding())
            return slot;
    return -1;
}
} // namespace

TEST (VoiceLimit, FollowsRateBudgetCopiesAndOutputStage)
{
    struct Case
    {
        double rate;
        float budget;
        int copies, filterOversampling, asked, limit;
    };
    // Rows one and two differ only in copies: going from 4 to 8 brings 64 voices down to 38. The
    // last row asks for 12, which the budget allows, so the request itself is the limit.
    for (const auto& c :
         { Case{ 48000, 0.6f, 4, 1, 64, 64 }, Case{ 48000, 0.6f, 8, 1, 64, 38 }, Case{ 44100, 0.25f, 1, 8, 64, 16 },
           Case{ 96000, 0.6f, 1, 1, 64, 64 }, Case{ 192000, 0.5f, 8, 2, 64, 8 }, Case{ 48000, 0.6f, 1, 4, 64, 32 },
           Case{ 48000, 1.0f, 1, 1, 12, 12 } })
    {
        auto p = openSawPatch();
        p.unisonVoices = c.copies;
        p.voiceCount = c.asked;
        auto engine = std::make_unique<SynthEngine>();
        // The filter factor comes before the budget here, the reverse of their order in Case.
        engine->prepare (c.rate, c.filterOversampling, c.budget, 1);
        engine->setParameters (p);
        EXPECT_EQ (engine->getVoiceLimit(), c.limit)
            << c.rate << " Hz, budget " << c.budget << ", " << c.copies << " copies, filter x" << c.filterOversampling;
    }
}

TEST (VoiceLimit, CountsAndCopiesAreClampedInTheEnginesCopy)
{
    auto p = openSawPatch();
    // Voice counts are held within 1..64 and copies within 1..8: 100 and 12 become 64 and 8, while
    // -3 voices become 1 and the 3 copies beside them pass unchanged.
    for (const auto& [asked, askedCopies, count, copies] :
         { std::tuple{ 0, 0, 1, 1 }, std::tuple{ 100, 12, 64, 8 }, std::tuple{ -3, 3, 1, 3 } })
    {
        p.voiceCount = asked;
        p.unisonVoices = askedCopies;
        auto engine = makeEngine (p);
        EXPECT_EQ (engine->getParameters().voiceCount, count);
        EXPECT_EQ (engine->getParameters().unisonVoices, copies);
        EXPECT_EQ (engine->getUnisonCopies(), copies);
    }
}

TEST (VoiceStealing, ChoosesSameNoteThenIdleThenQuietestReleaseThenOldest)
{
    // Oldest: limit 2, 60 / 62 / 64 held: 64 takes the slot of 60.
    auto engine = makeEngine (polyPatch (2));
    engine->noteOn (60, 1.0f);
    engine->noteOn (62, 1.0f);
    renderEngine (*engine, 480);
    // Both slots are held and none is releasing, so age decides.
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (engine->getVoice (0).note, 64);
    EXPECT_EQ (engine->getVoice (1).note, 62);
    EXPECT_EQ (engine->countSoundingVoices(), 2);

    // Same note: re-striking a releasing note reuses its slot even with an idle slot free.
    engine = makeEngine (polyPatch (4));
    engine->noteOn (60, 1.0f);
    engine->noteOn (62, 1.0f);
    renderEngine (*engine, 4800);
    engine->noteOff (62);
    renderEngine (*engine, 480);
    // Read before the new strike, because the attack has to start from this level and not from
    // zero.
    const float releasing = engine->getVoice (1).ampEnvelope.level;
    engine->noteOn (62, 1.0f);
    EXPECT_EQ (slotOf (*engine, 62), 1);
    EXPECT_EQ (engine->getVoice (1).ampEnvelope.stage, Envelope::attack);
    EXPECT_EQ (engine->getVoice (1).ampEnvelope.level, releasing); // continues from where it was

    // Idle before releasing: slot 2 is idle although slot 1 was releasing a moment ago.
    engine->noteOff (62);
    // Nothing is rendered after the release of 62, so slot 1 still sounds. Slot 0 is held, which
    // leaves slot 2 as the first idle one.
    engine->noteOn (65, 1.0f);
    EXPECT_EQ (slotOf (*engine, 65), 2);

    // Quietest releasing: limit 3, the earlier released slot is quieter; pedal-held slots never count.
    engine = makeEngine (polyPatch (3));
    for (int note : { 60, 62, 64 })
        engine->noteOn (note, 1.0f);
    renderEngine (*engine, 4800);
    engine->noteOff (62);
    renderEngine (*engine, 2400);
    engine->noteOff (64);
    renderEngine (*engine, 480);
    // By now 62 has been releasing for 2880 samples and 64 for only 480, so slot 1 is the quieter
    // of the two. Slot 0 is still held.
    engine->noteOn (67, 1.0f);
    EXPECT_EQ (slotOf (*engine, 67), 1);

    // Ties in level go to the lowest index.
    engine = makeEngine (polyPatch (3));
    for (int note : { 60, 62, 64 })
        engine->noteOn (note, 1.0f);
    renderEngine (*engine, 4800);
    // The three notes started together and these two are released with no render between them, so
    // their levels stay equal. Releasing 64 first makes release order point to slot 2, and only
    // the index rule gives slot 1.
    engine->noteOff (64);
    engine->noteOff (62);
    renderEngine (*engine, 480);
    engine->noteOn (67, 1.0f);
    EXPECT_EQ (slotOf (*engine, 67), 1);
}

TEST (VoiceStealing, APedalHeldSlotIsNeverTakenForTheQuietestRelease)
{
    auto engine = makeEngine (polyPatch (2));
    engine->setSustainPedal (true);
    engine->noteOn (60, 1.0f); // slot 0
    renderEngine (*engine, 480);
    engine->noteOn (62, 1.0f); // slot 1, newer
    renderEngine (*engine, 4800);
    engine->noteOff (60); // held by the pedal, still in its sustain stage
    EXPECT_TRUE (engine->getVoice (0).sustained);
    // Lifting the pedal releases only 60, since the key of 62 is still down. Pressing it again
    // must not catch 60, which is already in its release.
    engine->setSustainPedal (false); // 60 releases now
    engine->setSustainPedal (true);
    engine->noteOff (62); // 62 pedal-held, louder
    renderEngine (*engine, 480);
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (slotOf (*engine, 64), 0); // the releasing slot, not the pedal-held one
    EXPECT_TRUE (engine->getVoice (1).sustained);
}

TEST (VoiceStealing, AStolenSoundingSlotKeepsItsPhasesAndEnvelopeLevels)
{
    auto engine = makeEngine (polyPatch (1));
    engine->noteOn (60, 1.0f);
    // 4801 is 300 modulation steps of 16 samples plus one, so the steal lands inside a step and
    // not on its boundary.
    renderEngine (*engine, 4801);
    // This reference follows the live slot, so the values to compare against are copied out before
    // the steal.
    const auto& voice = engine->getVoice (0);
    const double phase = voice.osc[0][0].phase;
    const float level = voice.ampEnvelope.level;
    const float gain = voice.gainLeft;

    engine->noteOn (67, 0.5f);
    EXPECT_EQ (voice.note, 67);
    EXPECT_EQ (voice.osc[0][0].phase, phase);
    EXPECT_EQ (voice.ampEnvelope.level, level);
    EXPECT_EQ (voice.ampEnvelope.stage, Envelope::attack);
    EXPECT_EQ (voice.gainLeft, gain); // the gain ramps to its new target, no jump

    // The output around the steal moves no more than a sample-to-sample step of the steady note.
    const auto out = renderEngine (*engine, 64, 64);
    float largest = 0.0f;
    for (size_t i = 1; i < out.left.size(); ++i)
        largest = std::max (largest, std::abs (out.left[i] - out.left[i - 1]));
    EXPECT_LT (largest, 0.2f);
}

TEST (VoiceModes, LegatoKeepsTheEnvelopeAndReturnsToTheHeldNote)
{
    auto p = polyPatch (16);
    p.voiceMode = 2;
    p.glide = 50.0f;
    auto engine = makeEngine (p);
    const auto& voice = engine->getVoice (0);

    engine->noteOn (60, 0.6f);
    // Long enough to pass attack and decay. Only from the sustain stage can a restart be told from
    // a continued envelope.
    renderEngine (*engine, 24000);
    const float level = voice.ampEnvelope.level;
    ASSERT_EQ (voice.ampEnvelope.stage, Envelope::sustain);

    engine->noteOn (64, 1.0f);
    EXPECT_EQ (voice.ampEnvelope.stage, Envelope::sustain); // no restart
    EXPECT_EQ (voice.ampEnvelope.level, level);
    // The velocity of the first strike stays, although 64 was struck at 1.0.
    EXPECT_EQ (voice.velocity, 0.6f);
    EXPECT_EQ (voice.targetPitch, 64.0f);
    EXPECT_EQ (engine->countSoundingVoices(), 1);

    // Lets the glide up to 64 finish, so the way back starts from there.
    renderEngine (*engine, 9600);
    engine->noteOff (64);
    EXPECT_EQ (voice.note, 60);
    EXPECT_EQ (voice.targetPitch, 60.0f);
    EXPECT_EQ (voice.ampEnvelope.stage, Envelope::sustain);
    // Nothing has been rendered since the key went up: the target is already 60 while the pitch
    // has yet to move.
    EXPECT_GT (voice.pitch, 63.0f); // glides back
    renderEngine (*engine, 9600);
    // An exact comparison: the glide has to land on its target, not merely come close to it.
    EXPECT_EQ (voice.pitch, 60.0f);

    // The last held key goes up, so there is no note to return to and the voice releases.
    engine->noteOff (60);
    EXPECT_EQ (voice.ampEnvelope.stage, Envelope::release);
    EXPECT_FALSE (voice.gate);
}

TEST (VoiceModes, MonoRestartsTheEnvelopesFromTheirCurrentLevels)
{
    auto p = polyPatch (16);
    p.voiceMode = 1;
    auto engine = makeEngine (p);
    const auto& voice = engine->getVoice (0);

    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 9600);
    const float level = voice.ampEnvelope.level;
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (voice.ampEnvelope.stage, Envelope::attack);
    EXPECT_EQ (voice.ampEnvelope.level, level);
    EXPECT_EQ (voice.pitch, 64.0f);
    EXPECT_EQ (engine->countSoundingVoices(), 1);

    // Releasing the newer key returns to the older one without a restart.
    renderEngine (*engine, 24000);
    engine->noteOff (64);
    EXPECT_EQ (voice.note, 60);
    EXPECT_EQ (voice.ampEnvelope.stage, Envelope::sustain);

    // Releasing a key that is not sounding changes nothing.
    engine->noteOn (67, 1.0f);
    // 60 is still held beneath 67. Its release only takes it off the stack, and the sounding note
    // stays gated.
    engine->noteOff (60);
    EXPECT_EQ (voice.note, 67);
    EXPECT_TRUE (voice.gate);
}

TEST (VoiceModes, SwitchingToMonoReleasesEverySlotAboveTheFirst)
{
    auto p = polyPatch (8);
    auto engine = makeEngine (p);
    for (int note = 60; note < 68; ++note)
        engine->noteOn (note, 1.0f);
    renderEngine (*engine, 480);

    p.voiceCount = 2;
    engine->setParameters (p);
    // The equality checks both directions: slots 2 to 7 must be releasing, and slots 0 and 1 must
    // not be.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ (engine->getVoice (slot).ampEnvelope.stage == Envelope::release, slot >= 2) << slot;
    renderEngine (*engine, 48000);
    EXPECT_EQ (engine->countSoundingVoices(), 2);

    p.voiceMode = 1;
    engine->setParameters (p);
    // Slot 1 was within the limit of 2 until now. Mono leaves only slot 0 playing.
    EXPECT_EQ (engine->getVoice (1).ampEnvelope.stage, Envelope::release);
    EXPECT_NE (engine->getVoice (0).ampEnvelope.stage, Envelope::release);
}

TEST (VoiceModes, PedalKeepsReleasedKeysSoundingUntilItIsLifted)
{
    auto engine = makeEngine (polyPatch (8));
    engine->setSustainPedal (true);
    engine->noteOn (60, 1.0f);
    renderEngine (*engine, 480);
    engine->noteOff (60);
    // A release would be over after this many samples, as the end of the test shows, so a voice
    // still sounding is one the pedal holds.
    renderEngine (*engine, 48000);
    EXPECT_EQ (engine->countSoundingVoices(), 1);
    EXPECT_NE (engine->getVoice (0).ampEnvelope.stage, Envelope::release);

    // Struck again while sustained: starts normally and is no longer pedal-held.
    engine->noteOn (60, 1.0f);
    EXPECT_FALSE (engine->getVoice (0).sustained);
    // The pedal is still down, so the key going up leaves the voice held once more, and the
    // release comes with the pedal.
    engine->noteOff (60);
    engine->setSustainPedal (false);
    EXPECT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::release);
    renderEngine (*engine, 48000);
    EXPECT_EQ (engine->countSoundingVoices(), 0);
}

TEST (VoiceModes, OutOfRangeNotesAndAFullHeldStackAreSafe)
{
    auto p = polyPatch (8);
    p.voiceMode = 1;
    auto engine = makeEngine (p);
    // The first values outside 0..127 on either side; neither may start a voice.
    engine->noteOn (128, 1.0f);
    engine->noteOn (-1, 1.0f);
    EXPECT_EQ (engine->countSoundingVoices(), 0);

    for (int note = 0; note < 128; ++note)
        engine->noteOn (note, 1.0f);
    // All 128 keys are already on the stack, so this strike must move the entry of 5 and not add a
    // 129th.
    engine->noteOn (5, 1.0f); // already stacked: moves to the top, still plays
    EXPECT_EQ (engine->getVoice (0).note, 5);
    engine->noteOff (5);
    // With 5 gone, the top of the stack is the key struck last before it.
    EXPECT_EQ (engine->getVoice (0).note, 127);

    engine->allNotesOff();
    EXPECT_EQ (engine->getVoice (0).ampEnvelope.stage, Envelope::release);
    // All-notes-off leaves the voice ringing in its release, while a reset silences it at once and
    // clears its note to -1.
    engine->reset();
    EXPECT_EQ (engine->countSoundingVoices(), 0);
    EXPECT_EQ (engine->getVoice (0).note, -1);
}

TEST (RenderSchedule, ModulationRunsEvery16SamplesCountedAcrossCalls)
{
    auto engine = makeEngine (openSawPatch());
    float left[64]{}, right[64]{};
    engine->render (left, right, 40); // steps at 0, 16, 32
    EXPECT_EQ (engine->getModulationStepCount(), 3u);
    engine->render (left, right, 8); // 40..47: inside the step that began at 32
    EXPECT_EQ (engine->getModulationStepCount(), 3u);
    engine->render (left, right, 1); // 48
    EXPECT_EQ (engine->getModulationStepCount(), 4u);
    // An empty call at sample 49 neither starts a step nor moves the count; the next step is due
    // at 64.
    engine->render (left, right, 0);
    EXPECT_EQ (engine->getModulationStepCount(), 4u);
}

TEST (RenderSchedule, DefaultRecordPlaysSilence)
{
    auto engine = std::make_unique<SynthEngine>();
    // No parameters are set after this, so the note plays the engine's default record.
    engine->prepare (48000.0, 1, 0.6f, 2);
    engine->noteOn (60, 1.0f);
    const auto out = renderEngine (*engine, 4800);
    // The voice does sound, so the zeros below come from the default parameters and not from a
    // note that was refused.
    EXPECT_EQ (engine->countSoundingVoices(), 1);
    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_EQ (out.left[i], 0.0f) << i;
}
