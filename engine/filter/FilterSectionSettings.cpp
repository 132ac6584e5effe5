/*
 * Turns the block's drive, warmth and routing into the gains and offsets of the two saturators,
 * and the sample rate into the DC blocker's coefficient, for filterVoices to read.
 */
#include "engine/filter/FilterSectionSettings.h"

#include "engine/filter/FastTanh.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
float unitClamp (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}
} // namespace

void FilterSectionSettings::update (int newRouting, float newFilterDrive, float newDnaWarmth) noexcept
{
    routing = std::clamp (newRouting, static_cast<int> (filter1Only), static_cast<int> (parallel));
    filterDrive = unitClamp (newFilterDrive);
    dnaWarmth = unitClamp (newDnaWarmth);

    driveGain = 1.0f + 3.0f * filterDrive;
    // Gain times normaliser is 1 + drive: full drive gives 4 x 0.5 = 2.
    driveNormaliser = (1.0f + filterDrive) / driveGain;

    warmthGain = 1.0f + 3.0f * dnaWarmth;
    warmthBias = 0.3f * dnaWarmth;
    warmthOffset = fastTanh (warmthBias * warmthGain);
    // The slope of tanh at the bias is 1 - offset squared; dividing by slope and gain brings small
    // signals back to unity.
    warmthNormaliser = 1.0f / (std::max (1.0f - warmthOffset * warmthOffset, 0.05f) * warmthGain);
}

void FilterSectionSettings::setRate (double sampleRate, int filterOversampling) noexcept
{
    const auto rate = (sampleRate > 0.0 ? sampleRate : 44100.0) * std::max (1, filterOversampling);
    dcCoefficient = static_cast<float> (1.0 - 2.0 * 3.14159265358979323846 * 10.0 / rate);
}

} // namespace solvantrix
