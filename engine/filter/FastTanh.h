#pragma once

// Rational tanh approximation used by every saturating stage of the voice:
// x (27 + x^2) / (27 + 9 x^2), clipped to +-1 beyond |x| = 3 where the curve
// reaches exactly 1. Monotonic, odd and bounded, so feedback loops built on it
// stay finite.

#include "engine/filter/Float4.h"

namespace solvantrix
{

inline float fastTanh (float x) noexcept
{
    if (x > 3.0f)
        return 1.0f;

    if (x < -3.0f)
        return -1.0f;

    const auto x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

/** fastTanh on four lanes, each bit for bit the scalar result. */
inline Float4 fastTanh (Float4 x) noexcept
{
    const auto x2 = x * x;
    const auto curve =
        x * (Float4::broadcast (27.0f) + x2) / (Float4::broadcast (27.0f) + Float4::broadcast (9.0f) * x2);
    const auto upper = Float4::selectGreater (x, Float4::broadcast (3.0f), Float4::broadcast (1.0f), curve);
    return Float4::selectGreater (Float4::broadcast (-3.0f), x, Float4::broadcast (-1.0f), upper);
}

} // namespace solvantrix
