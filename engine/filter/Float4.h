#pragma once

#include <algorithm>
#include <array>
#include <cstring>

// Four float lanes for running independent copies of one computation side by
// side. Every lane is computed exactly as a scalar would be: only plain IEEE
// additions, multiplications, divisions and comparisons, nothing fused or
// reordered, so vector and scalar code give the same bits. A compiler vector
// where one is offered, four scalars elsewhere.

namespace solvantrix
{

struct Float4
{
#if defined(__GNUC__)
    using Vector = float __attribute__ ((vector_size (16)));
    using Mask = int __attribute__ ((vector_size (16)));
    Vector v;

    static Float4 broadcast (float x) noexcept
    {
        return { Vector{ x, x, x, x } };
    }

    static Float4 load (const float* p) noexcept
    {
        Float4 r;
        std::memcpy (&r.v, p, sizeof (r.v));
        return r;
    }

    void store (float* p) const noexcept
    {
        std::memcpy (p, &v, sizeof (v));
    }

    Float4 operator+ (Float4 o) const noexcept
    {
        return { v + o.v };
    }
    Float4 operator- (Float4 o) const noexcept
    {
        return { v - o.v };
    }
    Float4 operator* (Float4 o) const noexcept
    {
        return { v * o.v };
    }
    Float4 operator/ (Float4 o) const noexcept
    {
        return { v / o.v };
    }

    /** Lanes where a > b take ifTrue, the others ifFalse. */
    static Float4 selectGreater (Float4 a, Float4 b, Float4 ifTrue, Float4 ifFalse) noexcept
    {
        const Mask m = a.v > b.v;
        return { m ? ifTrue.v : ifFalse.v };
    }
#else
    std::array<float, 4> v;

    static Float4 broadcast (float x) noexcept
    {
        return { { x, x, x, x } };
    }
    static Float4 load (const float* p) noexcept
    {
        return { { p[0], p[1], p[2], p[3] } };
    }
    void store (float* p) const noexcept
    {
        std::copy (v.begin(), v.end(), p);
    }

    template <typename Op>
    static Float4 map (Float4 a, Float4 b, Op op) noexcept
    {
        return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
    }

    Float4 operator+ (Float4 o) const noexcept
    {
        return map (*this, o, [] (float a, float b) { return a + b; });
    }
    Float4 operator- (Float4 o) const noexcept
    {
        return map (*this, o, [] (float a, float b) { return a - b; });
    }
    Float4 operator* (Float4 o) const noexcept
    {
        return map (*this, o, [] (float a, float b) { return a * b; });
    }
    Float4 operator/ (Float4 o) const noexcept
    {
        return map (*this, o, [] (float a, float b) { return a / b; });
    }

    static Float4 selectGreater (Float4 a, Float4 b, Float4 ifTrue, Float4 ifFalse) noexcept
    {
        Float4 r;
        for (size_t l = 0; l < 4; ++l)
            r.v[l] = a.v[l] > b.v[l] ? ifTrue.v[l] : ifFalse.v[l];
        return r;
    }
#endif
};

} // namespace solvantrix
