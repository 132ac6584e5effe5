// The host's tempo as a synced LFO hears it: any tempo above 0 is held within 10..999 BPM, and only a
// tempo that is not above 0 (or not a number) falls back to 120. Read from the render: a square LFO
// of "1/32" (an eighth of a beat) on the amplitude turns the level down after half a cycle.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 24000;

StereoRender renderAtHostTempo (double bpm)
{
    auto p = openSawPatch();
    p.lfo[0].shape = 4; // square: full up for the first half of a cycle, full down for the second
    p.lfo[0].sync = true;
    p.lfo[0].divisionBeats = 0.125;
    p.lfo[0].dest = ModDest::amplitude;
    p.lfo[0].amount = 0.5f; // gain x 1.5, then x 0.5
    auto engine = makeEngine (p, rate);
    engine->setTransport (bpm, 0.0, false); // stopped: the LFO runs at the tempo alone
    engine->noteOn (108, 1.0f);
    return renderEngine (*engine, length, 256);
}

// Where the level falls to a third, the LFO's first half cycle: the middle of the first 32-sample
// window whose level is below half the level the note starts at.
int firstTurnDown (const std::vector<float>& signal)
{
    const double up = rms (signal, 32, 128);
    for (int start = 160; start + 32 <= (int)signal.size(); start += 4)
        if (rms (signal, start, 32) < 0.5 * up)
            return start + 16;
    return -1;
}
} // namespace

TEST (HostTempo, ASyncedLfoRunsAtTheTempoHeldWithinTenAnd999)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (const auto& [host, heard] :
         { std::pair{ 0.5, 10.0 }, std::pair{ 1.0, 10.0 }, std::pair{ 1.0e-6, 10.0 }, std::pair{ 10.0, 10.0 },
           std::pair{ 0.0, 120.0 }, std::pair{ -0.5, 120.0 }, std::pair{ -140.0, 120.0 }, std::pair{ nan, 120.0 },
           std::pair{ 120.0, 120.0 }, std::pair{ 999.0, 999.0 }, std::pair{ 2000.0, 999.0 }, std::pair{ inf, 999.0 } })
    {
        SCOPED_TRACE (::testing::Message() << host << " BPM from the host");
        const auto out = renderAtHostTempo (host);
        ASSERT_GT (rms (out.left, 32, 128), 0.05);

        // Half a cycle is 1/16 beat; the level follows within a 16-sample step and ramps over one.
        const double halfCycle = 0.0625 * 60.0 / heard * rate;
        EXPECT_NEAR (firstTurnDown (out.left), halfCycle, 32.0);

        if (host != heard)
            EXPECT_EQ (out.left, renderAtHostTempo (heard).left);
    }
    EXPECT_NE (renderAtHostTempo (0.5).left, renderAtHostTempo (120.0).left);
}
