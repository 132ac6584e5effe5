#pragma once

// The rack's stereo stages: the width (side x amount: 0 mono, 1 unchanged, 2 doubled side) and the
// side guard, which follows mid and side energy with a 50 ms time constant and scales the side down
// whenever its energy exceeds 0.8 x the mid energy, so the output stays mono-compatible.

namespace solvantrix::rack
{

void applyWidth (float* left, float* right, int numSamples, float amount) noexcept;

class SideGuard
{
public:
    static constexpr float maxSideToMid = 0.8f;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept { midEnergy = sideEnergy = 0.0f; }
    void process (float* left, float* right, int numSamples) noexcept;

private:
    float coefficient = 0.0f;
    float midEnergy = 0.0f;
    float sideEnergy = 0.0f;
};

} // namespace solvantrix::rack
