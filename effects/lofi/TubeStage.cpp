/*
 * Adds valve-like warmth and distortion. Each channel passes through two shelves, the drive gain,
 * a blend of two curves, an added squared term, a knee and a DC blocker. Filter and blocker memory
 * is kept per channel across blocks, so each channel can be processed in its own pass. prepare
 * sets the blocker for the sample rate and must come before process.
 */
#include "effects/lofi/TubeStage.h"

namespace solvantrix
{

void TubeStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // At 48 kHz this is about 0.9987.
    dcCoefficient = (float)(1.0 - 2.0 * 3.14159265358979323846 * 10.0 / sampleRate);
    reset();
}

void TubeStage::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        lowShelves[c].reset();
        highShelves[c].reset();
        dcInput[c] = dcOutput[c] = 0.0f;
    }
    cachedWarmth = -1.0f;
}

void TubeStage::process (float* left, float* right, int numSamples, const LoFiSettings::Tube& settings) noexcept
{
    if (settings.warmth != cachedWarmth)
    {
        for (int c = 0; c < 2; ++c)
        {
            lowShelves[c].setLowShelf (std::min (250.0, 0.45 * sampleRate), sampleRate, 4.0 * settings.warmth);
            highShelves[c].setHighShelf (std::min (5000.0, 0.45 * sampleRate), sampleRate, -6.0 * settings.warmth);
        }
        cachedWarmth = settings.warmth;
    }

    const float gain = std::pow (10.0f, 24.0f * settings.drive / 20.0f);
    const float bias = 0.35f * settings.bias;
    const float restingOffset = lofi::fastTanh (bias);
    const float threshold = 1.0f - 0.6f * settings.softClip;
    // With softClip 0 the threshold is 1 and the knee has no height, so peaks are cut flat at 1;
    // the floor of 0.05 keeps the division below valid. With softClip 1 the knee starts at 0.4 and
    // bends towards 1.
    const float kneeScale = std::max (1.0f - threshold, 0.05f);
    const float outputFactor = std::pow (10.0f, settings.outputDb / 20.0f) / std::sqrt (gain);
    const float evenShare = 0.35f * settings.harmonics;

    float* channels[2] = { left, right };
    for (int c = 0; c < 2; ++c)
    {
        float* data = channels[c];
        for (int i = 0; i < numSamples; ++i)
        {
            const float y = gain * highShelves[c].process (lowShelves[c].process (data[i]));
            const float biased = lofi::fastTanh (y + bias) - restingOffset;
            const float algebraic = y / std::sqrt (1.0f + 0.8f * y * y);
            const float j = biased + (algebraic - biased) * settings.character;
            // The squared term is never negative and so shifts the average level, which the DC
            // blocker below takes out.
            float d = j + evenShare * j * j;

            const float magnitude = std::abs (d);
            if (magnitude > threshold)
            {
                const float knee =
                    threshold + (1.0f - threshold) * lofi::fastTanh ((magnitude - threshold) / kneeScale);
                d = d < 0.0f ? -knee : knee;
            }

            const float o = dcCoefficient * dcOutput[c] + d - dcInput[c];
            dcInput[c] = d;
            dcOutput[c] = o;
            data[i] = o * outputFactor;
        }
    }
}

} // namespace solvantrix
