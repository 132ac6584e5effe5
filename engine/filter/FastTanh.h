#pragma once

// Rational tanh approximation used by every saturating stage of the voice:
// x (27 + x^2) / (27 + 9 x^2), clipped to +-1 beyond |x| = 3 where the curve
// reaches exactly 1. Monotonic, odd and bounded, so feedback loops built on it
// stay finite.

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

} // namespace solvantrix
