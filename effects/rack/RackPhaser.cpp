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
    const float feedbackGain = 0.9f * s.feedback;
    const double increment = double (s.rate) / sampleRate;
    const double depth = s.depth;
    const double maxCorner = 0.45 * sampleRate;
    const float mix = s.mix;
    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0)
            phase -= std::floor (phase);

        for (int ch = 0; ch < 2; ++ch)
        {
            const double e = sineCycle (phase + 0.25 * ch) * depth * 0.5 + 0.5;
            const double corner = std::min (maxCorner, 200.0 * std::pow (20.0, e));
            const double t = std::tan (3.14159265358979323846 * corner / sampleRate);
            const auto a = static_cast<float> ((t - 1.0) / (t + 1.0));

            const float x = channels[ch][i];
            float g = x + feedbackGain * feedbackState[ch];
            for (auto& state : allpassState[ch])
            {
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
