/*
 * Each sample advances the shared LFO once, then each channel pushes its input plus feedback and
 * reads the swept tap back from the same line. The saturated tap is kept for the next sample's
 * feedback.
 */
#include "effects/rack/RackFlanger.h"

#include <algorithm>

namespace solvantrix::rack
{

void RackFlanger::prepare (double rate)
{
    sampleRate = rate;
    // 20 ms leaves room for the longest sweep of 6.5 ms, which is 312 samples at 48 kHz.
    for (auto& line : lines)
        line.prepare (rate, 0.02);
}

void RackFlanger::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
    feedbackState[0] = feedbackState[1] = 0.0f;
}

void RackFlanger::process (float* left, float* right, int numSamples, const FxRackSettings::Flanger& s) noexcept
{
    const double centre = 0.0005 * sampleRate;
    const double sweep = 0.006 * sampleRate * double (s.depth);
    // A setting of 0.75 gives 0.45, and 0.25 gives -0.45, which inverts the feedback.
    const float feedbackGain = (2.0f * s.feedback - 1.0f) * 0.9f;
    const double increment = double (s.rate) / sampleRate;
    const float mix = s.mix;
    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0)
            phase -= std::floor (phase);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto& line = lines[ch];
            const float x = channels[ch][i];
            line.push (x + feedbackGain * feedbackState[ch]);
            // The LFO is shifted to 0..1, so the delay only grows from the centre value. At least
            // 1 is needed because the newest sample lies one behind the write index.
            const double delay = std::max (1.0, (0.5 * sineCycle (phase + 0.25 * ch) + 0.5) * sweep + centre);
            const float w = line.readAt (double (line.getWriteIndex()) - delay);
            feedbackState[ch] = softSaturate (w);
            channels[ch][i] = x + (w - x) * mix;
        }
    }
}

} // namespace solvantrix::rack
