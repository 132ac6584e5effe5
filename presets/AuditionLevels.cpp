/*
 * Accumulates peak and windowed energy over successive blocks, then turns them into decibel levels
 * and a bounded trim correction. Nothing resets the running state, so each render needs its own
 * meter.
 */
#include "presets/AuditionLevels.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

void AuditionMeter::addBlock (const juce::AudioBuffer<float>& stereo)
{
    const auto* left = stereo.getReadPointer (0);
    // A mono buffer is read as both channels, which leaves its mean square unchanged.
    const auto* right = stereo.getReadPointer (juce::jmin (1, stereo.getNumChannels() - 1));

    for (int i = 0; i < stereo.getNumSamples(); ++i)
    {
        const auto l = left[i], r = right[i];
        if (!std::isfinite (l) || !std::isfinite (r))
            finite = false;
        else
        {
            peak = std::max ({ peak, std::abs (l), std::abs (r) });
            windowSum += (double)l * l + (double)r * r;
        }

        // The count carries over between calls, so a window may end in the middle of a block.
        if (++windowCount == windowFrames)
        {
            windows.push_back (windowSum / (2.0 * windowFrames));
            windowSum = 0.0;
            windowCount = 0;
        }
    }
}

LevelMeasurement AuditionMeter::getMeasurement() const
{
    if (!finite)
        return { -200.0, -200.0, false };

    double loudest = 0.0;
    // Fewer than three complete windows leave the loudness at its floor.
    for (size_t i = 2; i < windows.size(); ++i)
        loudest = std::max (loudest, (windows[i - 2] + windows[i - 1] + windows[i]) / 3.0);

    return { 20.0 * std::log10 (std::max ((double)peak, 1.0e-10)), 10.0 * std::log10 (std::max (loudest, 1.0e-20)),
             true };
}

float computeTrimDb (const LevelMeasurement& measurement, float renderedTrimDb, float targetDb)
{
    const auto toPeakCeiling = (float)(-3.5 - measurement.peakDb);
    const auto toTarget = (float)((double)targetDb - measurement.rmsDb);
    // The measurement already includes the old trim, so the correction adds to it: peak -6,
    // loudness -20, target -14 and old trim 2 allow min (2.5, 6), giving 4.5 dB.
    const auto trim = renderedTrimDb + std::min (toPeakCeiling, toTarget);
    return trim < -30.0f ? -30.0f : std::min (trim, 12.0f);
}

} // namespace solvantrix
