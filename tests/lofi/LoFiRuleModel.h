#pragma once

// The lo-fi primitives written out from their rule, for the models that the pinning tests compare
// the stages and generators against: the rational tanh, the parabolic sine, xorshift32 and the
// smoothstep random glide, all in single precision as the lab runs them.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lofimodel
{
inline float rationalTanh (float x)
{
    x = std::clamp (x, -4.0f, 4.0f);
    const float square = x * x;
    return x * (27.0f + square) / (27.0f + 9.0f * square);
}

inline float parabolicSine (double phase)
{
    float a = 6.2831855f * float (phase - std::floor (phase));
    if (a > 3.1415927f)
        a -= 6.2831855f;
    const float b = 1.2732395f * a - 0.40528473f * a * std::abs (a);
    return b + 0.225f * (b * std::abs (b) - b);
}

inline float bipolar (std::uint32_t& x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float (std::int32_t (x)) * (1.0f / 2147483648.0f);
}

struct Glide // a random target per cycle, reached along t^2 (3 - 2t)
{
    std::uint32_t state;
    float increment;
    float previous = 0.0f, target = 0.0f, phase = 1.0f;

    float next()
    {
        phase += increment;
        if (phase >= 1.0f)
        {
            previous = target;
            phase -= 1.0f;
            target = bipolar (state);
        }
        return previous + (target - previous) * phase * phase * (3.0f - 2.0f * phase);
    }
};

inline float unipolar (std::uint32_t& x)
{
    return bipolar (x) * 0.5f + 0.5f;
}
} // namespace lofimodel
