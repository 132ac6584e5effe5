#pragma once

#include <cstdint>

// Phase and random state of one LFO.
//
// The phase runs 0..1; each wrap draws a new random value from a 32-bit
// xorshift generator (13, 17 logical, 5), so Sample & Hold holds the newest
// draw and Smooth Random eases from the previous draw to the newest with a
// raised cosine across the cycle. The shape is a pure function of the state,
// so the interface can draw shapes with its own LfoState objects.

namespace solvantrix
{

class LfoState
{
public:
    // Shapes, stored as choice indices: append-only.
    enum Shape : int32_t
    {
        sine = 0,
        triangle = 1,
        sawUp = 2,
        sawDown = 3,
        square = 4,
        sampleAndHold = 5,
        smoothRandom = 6
    };

    static constexpr uint32_t defaultSeed = 0x2545F491u;

    // Advances the phase; a wrap draws a new random value. Returns the shape value.
    float advance (double increment, int shape) noexcept;

    // The shape's value at the current phase.
    float shapeValue (int shape) const noexcept;

    // previous = next, then next = held = a new draw.
    void drawNext() noexcept;

    double phase = 0.0;
    float previous = 0.0f;
    float next = 0.0f;
    float held = 0.0f;
    uint32_t state = defaultSeed;
};

// One step of the engine's 32-bit xorshift generator.
inline uint32_t xorshift32 (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The generator's state read as a signed 32-bit integer scaled to -1..1.
inline float xorshiftToBipolar (uint32_t x) noexcept
{
    return (float)(int32_t)x * 4.6566128730773926e-10f; // 2^-31
}

} // namespace solvantrix
