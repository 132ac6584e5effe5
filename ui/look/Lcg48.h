#pragma once

#include <juce_core/juce_core.h>

namespace solvantrix
{
/** The 48-bit linear congruential generator the animated pictures draw from, so a seed always gives the
    same picture: state = (state * 0x5DEECE66D + 11) mod 2^48, the upper 32 of the 48 bits as the draw. */
class Lcg48
{
public:
    explicit Lcg48 (juce::uint64 seed) noexcept : state (seed) {}

    /** Advances and returns the upper 32 bits of the state. */
    juce::uint32 nextBits() noexcept
    {
        // Unsigned, so the product wraps instead of overflowing; only the low 48 bits are kept.
        state = (state * 0x5DEECE66DULL + 11) & 0xffffffffffffULL;
        return (juce::uint32) (state >> 16);
    }

    /** Advances and returns a value in 0 to 0.9999999. */
    double nextUniform() noexcept { return juce::jmin ((double)nextBits() / 4294967296.0, 0.9999999); }

    /** Advances and returns an index 0 to n - 1 (n > 0). */
    int nextIndex (int n) noexcept { return (int)(((juce::uint64)nextBits() * (juce::uint64)n) >> 32); }

private:
    juce::uint64 state;
};
} // namespace solvantrix
