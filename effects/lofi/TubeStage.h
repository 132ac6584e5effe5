#pragma once

// Tube colour: warmth shelves (+4 dB per unit below 250 Hz, -6 dB per unit above 5 kHz), a drive of
// 0..24 dB, a biased fast tanh blended with the algebraic curve y / sqrt(1 + 0.8 y^2) by the character,
// even harmonics (0.35 * harmonics * J^2), a soft knee above 1 - 0.6 * softClip, a 10 Hz DC blocker and an
// output factor of 1/sqrt(drive gain), so more drive does not make the stage louder.

#include "effects/lofi/LoFiPrimitives.h"
#include "effects/lofi/LoFiSettings.h"

namespace solvantrix
{

class TubeStage
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    /** Processes both arrays in place and returns only the processed signal. */
    void process (float* left, float* right, int numSamples, const LoFiSettings::Tube& settings) noexcept;

private:
    double sampleRate = 48000.0;
    float dcCoefficient = 0.999f;
    float dcInput[2]{};
    float dcOutput[2]{};
    float cachedWarmth = -1.0f; // -1: the shelves are not designed
    lofi::Biquad lowShelves[2];
    lofi::Biquad highShelves[2];
};

} // namespace solvantrix
