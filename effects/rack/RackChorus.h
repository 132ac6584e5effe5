#pragma once

// Chorus: two taps per side on a 12 ms centre delay swinging by up to +-6 ms, one sine LFO read at four
// phases (left +0.5 and 0, right +0.75 and +0.25), no feedback, mixed with the input. Taps are linear
// reads counted from the write index after the current sample has been stored.

#include "effects/rack/FxRackSettings.h"
#include "effects/rack/RackDsp.h"

namespace solvantrix::rack
{

class RackChorus
{
public:
    void prepare (double sampleRate);
    void reset() noexcept; // keeps the LFO phase running
    void process (float* left, float* right, int numSamples, const FxRackSettings::Chorus& settings) noexcept;

    const RackDelayLine& getLine (int channel) const noexcept { return lines[channel & 1]; }

private:
    double sampleRate = 48000.0;
    RackDelayLine lines[2];
    double phase = 0.0; // cycles
};

} // namespace solvantrix::rack
