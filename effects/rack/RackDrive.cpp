/*
 * Each channel is processed in turn through saturator, tone low-pass and DC blocker, with its
 * state loaded into locals and stored back after the loop. prepare must supply the rate, as both
 * filters depend on it.
 */
#include "effects/rack/RackDrive.h"

#include "effects/rack/RackDsp.h"

namespace solvantrix::rack
{

void RackDrive::prepare (double rate) noexcept
{
    sampleRate = rate;
    // At 48 kHz this is about 0.9987.
    dcCoefficient = static_cast<float> (1.0 - 2.0 * 3.14159265358979323846 * 10.0 / rate);
}

void RackDrive::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        toneState[ch] = dcPreviousInput[ch] = dcPreviousOutput[ch] = 0.0f;
}

void RackDrive::process (float* left, float* right, int numSamples, const FxRackSettings::Drive& s) noexcept
{
    const float a = s.amount;
    const float bias = 0.15f * a;
    const float gain = 15.0f * a * a + 1.0f;
    const float makeup = 1.0f / std::sqrt (gain);
    // Subtracting the curve's value at the bias makes silent input give exactly zero.
    const float rest = softSaturate (bias);
    const float k = onePoleCoefficient (800.0 * std::pow (20.0, double (s.tone)), sampleRate);
    const float R = dcCoefficient;
    const float mix = s.mix;

    float* channels[2] = { left, right };
    for (int ch = 0; ch < 2; ++ch)
    {
        float* data = channels[ch];
        float lp = toneState[ch];
        float prevIn = dcPreviousInput[ch];
        float prevOut = dcPreviousOutput[ch];
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = data[i];
            // At full amount the gain is 16, so makeup is 0.25 and the total factor 0.35.
            const float y = (softSaturate (x * gain + bias) - rest) * makeup * 1.4f;
            lp += (y - lp) * k;
            // A constant input cancels in the difference and what is left decays by R; this
            // removes the offset that asymmetric clipping adds while a signal plays.
            const float dc = lp - prevIn + R * prevOut;
            prevIn = lp;
            prevOut = dc;
            data[i] = x + (dc - x) * mix;
        }
        toneState[ch] = lp;
        dcPreviousInput[ch] = prevIn;
        dcPreviousOutput[ch] = prevOut;
    }
}

} // namespace solvantrix::rack
