#pragma once

// The two DSP stages a voice passes through after its oscillators: the
// half-band decimators that bring the oscillators back to the base rate, and
// the filter channels of its filter section. The voice and the engine use them
// only through these names.

#include "engine/wavetable/Wavetable.h"

#include <cstdint>

namespace solvantrix
{

// Interim pass-through channel until the voice filters are in the library.
struct PassThroughFilterChannel
{
    void prepare (double) noexcept {}
    void setParameters (int, float, float) noexcept {}
    float processSample (float x) noexcept { return x; }
    void reset() noexcept {}
    void copyStateFrom (const PassThroughFilterChannel&) noexcept {}
};

// Interim decimator: keeps every factor-th sample.
struct PassThroughDecimator
{
    void reset() noexcept {}
    void process (int factor, const float* input, float* output, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            output[i] = input[i * factor];
    }
};

using VoiceFilterChannel = PassThroughFilterChannel;
using VoiceDecimator = PassThroughDecimator;

} // namespace solvantrix
