/*
 * One shaper is chosen per block, and its output runs through a low-pass per channel before being
 * mixed with the input. Gains and levels are worked out once per call, so settings step at block
 * borders. Filter states, held samples and the hold counter persist between calls.
 */
#include "effects/rack/RackDistortion.h"

#include "effects/rack/RackDsp.h"

#include <algorithm>

namespace solvantrix::rack
{

void RackDistortion::reset() noexcept
{
    toneState[0] = toneState[1] = 0.0f;
    heldSample[0] = heldSample[1] = 0.0f;
    holdCounter = 0;
}

void RackDistortion::process (float* left, float* right, int numSamples, const FxRackSettings::Distortion& s) noexcept
{
    // Out-of-range types fall to the nearest end, so 7 acts as crush.
    const int type = std::clamp (s.type, 0, 2);
    const float a = s.amount;
    const float k = onePoleCoefficient (1000.0 * std::pow (16.0, double (s.tone)), sampleRate);
    // Steps per unit of amplitude: 4096 at a = 0 and 4 at a = 1, where 0.3 becomes 0.25.
    const float levels = std::pow (2.0f, 12.0f - 10.0f * a);
    // An amount of 0.5 holds for 7 samples, 1 for 25.
    const int holdPeriod = std::max (1, 1 + static_cast<int> (24.0f * a * a));
    const float clipGain = 30.0f * a + 1.0f;
    const float clipLevel = 0.4f / std::sqrt (clipGain) + 0.6f;
    const float foldGain = (8.0f * a + 1.0f) * 1.57079632679489661923f;
    const float mix = s.mix;

    float* channels[2] = { left, right };
    for (int i = 0; i < numSamples; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = channels[ch][i];
            float y;
            if (type == hardClip)
            {
                y = std::clamp (clipGain * x, -1.0f, 1.0f) * clipLevel;
            }
            else if (type == wavefold)
            {
                y = 0.8f * std::sin (foldGain * x);
            }
            else
            {
                if (holdCounter == 0)
                    heldSample[ch] = std::round (x * levels) / levels;
                y = heldSample[ch];
            }
            toneState[ch] += (y - toneState[ch]) * k;
            channels[ch][i] = x + (toneState[ch] - x) * mix;
        }
        // Moves only after both channels have tested it, so they capture on the same sample.
        if (type == crush)
            holdCounter = (holdCounter + 1) % holdPeriod;
    }
}

} // namespace solvantrix::rack
