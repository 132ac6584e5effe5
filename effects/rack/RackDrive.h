#pragma once

// Drive: a biased soft saturation (gain 15 a^2 + 1, bias 0.15 a, the bias's own offset removed, makeup
// 1 / sqrt(gain), x 1.4), a one-pole tone low-pass from 800 Hz to 16 kHz, then a 10 Hz DC blocker,
// mixed with the input. Settings are taken per call without smoothing.

#include "effects/rack/FxRackSettings.h"

namespace solvantrix::rack
{

class RackDrive
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const FxRackSettings::Drive& settings) noexcept;

private:
    double sampleRate = 48000.0;
    float dcCoefficient = 0.999f; // R of the 10 Hz blocker
    float toneState[2] {};
    float dcPreviousInput[2] {};
    float dcPreviousOutput[2] {};
};

} // namespace solvantrix::rack
