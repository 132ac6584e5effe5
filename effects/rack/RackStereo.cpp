/*
 * Both stages split the signal into mid and side, change only the side and rebuild left and right,
 * so the mono sum is preserved. The width keeps no state, while the guard carries its two energies
 * from call to call.
 */
#include "effects/rack/RackStereo.h"

#include <cmath>

namespace solvantrix::rack
{

void applyWidth (float* left, float* right, int numSamples, float amount) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float mid = (left[i] + right[i]) * 0.5f;
        // With left 1, right 0 and amount 2, mid is 0.5 and side 1, giving 1.5 and -0.5.
        const float side = (left[i] - right[i]) * 0.5f * amount;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

void SideGuard::prepare (double sampleRate) noexcept
{
    coefficient = static_cast<float> (1.0 - std::exp (-1.0 / (0.05 * sampleRate)));
}

void SideGuard::process (float* left, float* right, int numSamples) noexcept
{
    const float c = coefficient;
    for (int i = 0; i < numSamples; ++i)
    {
        const float mid = (left[i] + right[i]) * 0.5f;
        float side = (left[i] - right[i]) * 0.5f;
        midEnergy += (mid * mid - midEnergy) * c;
        // Measured before the scaling, so the guard does not react to its own reduction.
        sideEnergy += (side * side - sideEnergy) * c;
        // The small floor keeps near-silence from triggering the guard and the divisor above zero.
        if (sideEnergy > maxSideToMid * midEnergy && sideEnergy > 1e-10f)
        {
            // Energies of 0.1 mid and 0.2 side give a factor of about 0.63; at the threshold it is
            // 1, so the guard sets in without a jump.
            side *= std::sqrt (maxSideToMid * midEnergy / sideEnergy);
            left[i] = mid + side;
            right[i] = mid - side;
        }
    }
}

} // namespace solvantrix::rack
