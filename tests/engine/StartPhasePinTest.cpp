// The start phases of a note on an idle slot, as their rule draws them: for each of the eight copies
// (whatever the unison count) oscillators 1, 2 and 3 in turn take one xorshift step of the voice's
// generator (13, 17, 5) and start at frac(0.5 + 0.5 x (the value as a signed 32-bit integer x 2^-31));
// the digital oscillator of every copy starts at its set phase.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace solvantrix;
using namespace solvantrix::testing;

TEST (OscillatorStartPhases, EachCopyDrawsItsThreeAnalogPhasesInTurn)
{
    for (const int copies : { 1, 3 })
    {
        SCOPED_TRACE (copies);
        auto p = openSawPatch();
        p.unisonVoices = copies;
        p.osc[3].phase = 1.25f; // a whole cycle more than a quarter
        auto engine = makeEngine (p);
        const auto& voice = engine->getVoice (0);
        uint32_t x = voice.rng;
        engine->noteOn (60, 1.0f);
        for (int k = 0; k < 8; ++k)
        {
            for (int j = 0; j < 3; ++j)
            {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                const double value = (double)(int32_t)x / 2147483648.0;
                const double start = 0.5 + 0.5 * value;
                EXPECT_NEAR (voice.osc[k][j].phase, start - std::floor (start), 1.0e-7) << "copy " << k << " osc " << j;
            }
            EXPECT_NEAR (voice.osc[k][3].phase, 0.25, 1.0e-7) << "copy " << k;
        }
    }
}
