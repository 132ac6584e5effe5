#pragma once

// The audio thread's single-producer single-consumer queue of scope samples. At most 8191 samples wait;
// what does not fit is dropped, so the writer never waits for the reader.

#include <juce_core/juce_core.h>

#include <array>

namespace solvantrix
{

class ScopeFifo
{
public:
    static constexpr int capacity = 8192;

    ScopeFifo() = default;

    // audio thread; returns how many samples were stored
    int push (const float* samples, int numSamples) noexcept;

    // consumer thread; returns how many samples were read
    int pull (float* destination, int maxSamples) noexcept;

    int getNumReady() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<float, capacity> store {};

    JUCE_DECLARE_NON_COPYABLE (ScopeFifo)
};

} // namespace solvantrix
