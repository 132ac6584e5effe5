#pragma once

// Flanger: a 0.5 ms centre delay swept by up to 6 ms on a sine LFO (right a quarter cycle ahead), with
// feedback (2 f - 1) x 0.9 of the soft-saturated tap, so -0.9..0.9 and none at f = 0.5.

#include "effects/rack/FxRackSettings.h"
#include "effects/rack/RackDsp.h"

namespace solvantrix::rack
{

class RackFlanger
{
public:
    void prepare (double sampleRate);
    void reset() noexcept; // keeps the LFO phase running
    void process (float* left, float* right, int numSamples, const FxRackSettings::Flanger& settings) noexcept;

    const RackDelayLine& getLine (int channel) const noexcept { return lines[channel & 1]; }

private:
    double sampleRate = 48000.0;
    RackDelayLine lines[2];
    double phase = 0.0; // cycles
    float feedbackState[2] {};
};

} // namespace solvantrix::rack
