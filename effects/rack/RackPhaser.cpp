/*
 * The LFO sets one corner per sample and channel, which all six allpass stages share. Their output
 * is mixed with the input, and the phase difference between the two cuts the notches. The last
 * stage's output returns as feedback one sample later.
 */
#include "effects/rack/RackPhaser.h"

#include "effects/rack/RackDsp.h"

#include <algorithm>

namespace solvantrix::rack
{

void RackPhaser::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        std::fill (std::begin (allpassState[ch]), std::end (allpassState[ch]), 0.0f);
        feedbackState[ch] = 0.0f;
    }
}

void RackPhaser::process (float* left, float* right, int numSamples, const FxRackSettings::Phaser& s) noexcept
{
    // The allpasses have unity gain, so for settings up to 1 the loop gain stays at 0.9 or less.
    const float feedbackGain = 0.9f * s.feedback;
    const double increment = double (s.rate) / sampleRate;
    const double depth = s.depth;
    const auto maxCorner = static_cast<float> (0.45 * sampleRate);
    const auto piOverRate = static_cast<float> (3.14159265358979323846 / sampleRate);
    const float ln20 = 2.99573227355399f;
    const float mix = s.mix;
    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0)
            phase -= std::floor (phase);

        for (int ch = 0; ch < 2; ++ch)
        {
            // Single precision is plenty for a swept corner and halves the cost of the two
            // transcendental calls per sample and channel.
            const float e = static_cast<float> (sineCycle (phase + 0.25 * ch) * depth * 0.5 + 0.5);
            // The cap also keeps the tangent below its pole at half the sample rate.
            const float corner = std::min (maxCorner, 200.0f * std::exp (e * ln20));
            const float t = std::tan (piOverRate * corner);
            // An 894 Hz corner at 48 kHz gives t of about 0.059 and a of about -0.89.
            const float a = (t - 1.0f) / (t + 1.0f);

            const float x = channels[ch][i];
            float g = x + feedbackGain * feedbackState[ch];
            for (auto& state : allpassState[ch])
            {
                // One state per stage is enough in this form. Each stage turns the phase by 90
                // degrees at the corner and leaves the level alone.
                const float y = a * g + state;
                state = g - a * y;
                g = y;
            }
            feedbackState[ch] = g;
            channels[ch][i] = x + (g - x) * mix;
        }
    }
}

} // namespace solvantrix::rack
