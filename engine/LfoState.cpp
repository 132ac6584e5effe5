/*
 * Advances one LFO's phase, draws a random value when it wraps and computes the chosen shape from
 * that state.
 */
#include "engine/LfoState.h"

#include <cmath>

namespace solvantrix
{

void LfoState::drawNext() noexcept
{
    // Saved before the overwrite, so Smooth Random starts a cycle where the last one ended.
    previous = next;
    state = xorshift32 (state);
    next = held = xorshiftToBipolar (state);
}

float LfoState::advance (double increment, int shape) noexcept
{
    phase += increment;
    if (phase >= 1.0)
    {
        // A phase of 2.3 becomes 0.3, with one draw however many cycles passed.
        phase -= std::floor (phase);
        drawNext();
    }
    return shapeValue (shape);
}

float LfoState::shapeValue (int shape) const noexcept
{
    constexpr float twoPi = 6.2831853f;
    constexpr float pi = 3.14159265f;
    const float p = (float)phase;

    switch (shape)
    {
    case sine:
        return std::sin (twoPi * p);
    case triangle:
        // Starts at 0 like the sine, peaks at 0.25 and bottoms at 0.75.
        return p < 0.25f ? 4.0f * p : (p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f);
    case sawUp:
        return 2.0f * p - 1.0f;
    case sawDown:
        return 1.0f - 2.0f * p;
    case square:
        return p < 0.5f ? 1.0f : -1.0f;
    case sampleAndHold:
        return held;
    case smoothRandom:
        return previous + (next - previous) * (0.5f - 0.5f * std::cos (pi * p));
    default:
        return 0.0f;
    }
}

} // namespace solvantrix
