#pragma once

// Three-band EQ: a low shelf at 120 Hz, a peak (Q 0.9) at the mid frequency and a high shelf at 7 kHz,
// in series per channel. Coefficients are recomputed only when a setting changes; every frequency is
// limited to 0.45 x the sample rate so the filters stay stable at low device rates.

#include "effects/rack/FxRackSettings.h"
#include "effects/rack/RackDsp.h"

namespace solvantrix::rack
{

class RackEq
{
public:
    static constexpr double lowShelfHz = 120.0;
    static constexpr double highShelfHz = 7000.0;
    static constexpr double midQ = 0.9;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const FxRackSettings::Eq& settings) noexcept;

private:
    double sampleRate = 48000.0;
    RackBiquad bands[3][2]; // low, mid, high; left, right
    float designedLow = -1000.0f;
    float designedMidFreq = -1.0f;
    float designedMid = -1000.0f;
    float designedHigh = -1000.0f;
};

} // namespace solvantrix::rack
