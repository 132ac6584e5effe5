#pragma once

// Phaser: six first-order allpasses in series per channel with feedback of the last stage (0.9 x fb).
// The corner sweeps 200 x 20^e Hz, e = 0.5 +- 0.5 x depth on a sine LFO (right a quarter cycle ahead),
// so 200 Hz to 4 kHz at full depth around 894 Hz, limited to 0.45 x the sample rate.

#include "effects/rack/FxRackSettings.h"

namespace solvantrix::rack
{

class RackPhaser
{
public:
    static constexpr int numStages = 6;

    void prepare (double rate) noexcept { sampleRate = rate; }
    void reset() noexcept; // keeps the LFO phase running
    void process (float* left, float* right, int numSamples, const FxRackSettings::Phaser& settings) noexcept;

private:
    double sampleRate = 48000.0;
    double phase = 0.0; // cycles
    float allpassState[2][numStages] {};
    float feedbackState[2] {};
};

} // namespace solvantrix::rack
