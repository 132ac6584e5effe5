/*
 * Turns envelope times and a curve into per-sample steps for next(), and starts an attack from
 * whatever level the envelope has reached.
 */
#include "engine/Envelope.h"

#include <algorithm>

namespace solvantrix
{

namespace
{
    constexpr double lnOnePercent = -4.605170186;
}

void Envelope::setParameters (float attackMs, float decayMs, float sustainFraction, float releaseMs, float timeFactor,
                              float curve) noexcept
{
    exponent = curve == 0.0f ? 1.0f : std::exp2 (-1.5f * std::clamp (curve, -1.0f, 1.0f));

    const double samplesPerMs = 0.001 * sampleRate;
    // Each time counts as at least one sample, so 0 ms does not divide by zero.
    attackIncrement = (float)(1.0 / std::max (1.0, (double)attackMs * timeFactor * samplesPerMs));
    decayCoefficient = (float)std::exp (lnOnePercent / std::max (1.0, (double)decayMs * timeFactor * samplesPerMs));
    releaseCoefficient = (float)std::exp (lnOnePercent / std::max (1.0, (double)releaseMs * timeFactor * samplesPerMs));
    sustainLevel = std::clamp (sustainFraction, 0.0f, 1.0f);
}

void Envelope::trigger() noexcept
{
    stage = attack;
    // Inverts level = progress^exponent so the level does not jump: with exponent 0.5, level 0.5
    // resumes at progress 0.25.
    progress = exponent != 1.0f ? std::pow (level, 1.0f / exponent) : level;
}

} // namespace solvantrix
