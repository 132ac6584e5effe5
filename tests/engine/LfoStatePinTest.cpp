// The LFO's random draws, from the generator's rule: a 32-bit xorshift (x ^= x << 13, x ^= x >> 17
// logical, x ^= x << 5) from the seed 0x2545F491, each state read as a signed integer times 2^-31,
// one draw at every wrap of the phase; before the first draw there is nothing to hold or ease from.

#include "engine/LfoState.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace solvantrix;

TEST (LfoDraws, EachWrapDrawsTheGeneratorsNextValue)
{
    uint32_t x = 0x2545F491u;
    double before = 0.0;
    LfoState lfo;
    lfo.phase = 0.5; // before the first draw both random shapes rest at 0
    EXPECT_EQ (lfo.shapeValue (LfoState::sampleAndHold), 0.0f);
    EXPECT_EQ (lfo.shapeValue (LfoState::smoothRandom), 0.0f);
    lfo.phase = 0.0;
    for (int wrap = 1; wrap <= 6; ++wrap)
    {
        SCOPED_TRACE (wrap);
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const double draw = (double)(int32_t)x / 2147483648.0;

        const float held = lfo.held;
        EXPECT_EQ (lfo.advance (0.5, LfoState::sampleAndHold), held); // half way: no draw
        EXPECT_EQ (lfo.advance (0.5, LfoState::sampleAndHold), (float)draw);
        EXPECT_EQ (lfo.phase, 0.0);
        EXPECT_EQ (lfo.state, x);
        EXPECT_EQ (lfo.next, lfo.held);
        EXPECT_FLOAT_EQ (lfo.previous, (float)before);
        EXPECT_GE (draw, -1.0);
        EXPECT_LT (draw, 1.0);
        before = draw;
    }
}
