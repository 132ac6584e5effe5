// Note states at their edges: key 0 on a slot that has never played, and a key let go after a reset.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using namespace solvantrix::testing;

// Key 0's pitch inputs are all 0, the same as an untouched slot's increment cache, so only the count
// of blocks tells them apart: it must sound at its own pitch whatever number of blocks came first.
TEST (NoteStateEdges, KeyZeroOnAnUnusedSlotSoundsAfterAnyNumberOfBlocks)
{
    auto p = openSawPatch();
    for (int blocks = 0; blocks < 6; ++blocks)
    {
        SCOPED_TRACE (blocks);
        auto engine = makeEngine (p);
        for (int n = 0; n < blocks; ++n)
            engine->setParameters (p);
        engine->noteOn (0, 1.0f);
        const auto out = renderEngine (*engine, 4800);
        EXPECT_NEAR (engine->getVoice (0).increment[0][0], noteHz (0.0) / 48000.0, 1.0e-12);
        EXPECT_GT (rms (out.left, 0, 4800), 0.05);
    }
}

// A reset leaves no key down, so a key let go after it (the host's "all sound off" while the player
// still held it) does not make the next note glide in the Legato glide mode.
TEST (NoteStateEdges, AKeyLetGoAfterAResetLeavesNoKeyDown)
{
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        auto p = openSawPatch();
        p.voiceMode = mode;
        p.glide = 200.0f;
        p.glideMode = 1; // only while a key is down
        auto engine = makeEngine (p);
        engine->noteOn (60, 1.0f);
        renderEngine (*engine, 480);
        engine->reset();
        engine->noteOff (60);
        engine->noteOn (67, 1.0f);
        EXPECT_EQ (engine->getVoice (0).note, 67);
        EXPECT_EQ (engine->getVoice (0).pitch, 67.0f);
        const auto out = renderEngine (*engine, 24000);
        EXPECT_NEAR (centsBetween (zeroCrossingFrequencyHz (out.left, 48000.0, 480), noteHz (67.0)), 0.0, 1.0);
    }
}
