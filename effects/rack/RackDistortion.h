#pragma once

// Distortion, three types then a one-pole tone low-pass (1 kHz to 16 kHz) and the mix:
//   "Hard Clip": clamp (g x, -1, 1) x (0.4 / sqrt g + 0.6) with g = 30 a + 1;
//   "Wavefold":  0.8 sin ((8 a + 1) x pi/2);
//   "Crush":     2^(12 - 10 a) levels, each sample held for 1 + floor(24 a^2) samples; one hold counter
//                for both channels runs on from call to call.
// The type indices are stored in presets: the list is append-only.

#include "effects/rack/FxRackSettings.h"

namespace solvantrix::rack
{

class RackDistortion
{
public:
    enum Type : int
    {
        hardClip = 0,
        wavefold = 1,
        crush = 2
    };

    void prepare (double rate) noexcept { sampleRate = rate; }
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const FxRackSettings::Distortion& settings) noexcept;

private:
    double sampleRate = 48000.0;
    float toneState[2] {};
    float heldSample[2] {};
    int holdCounter = 0;
};

} // namespace solvantrix::rack
