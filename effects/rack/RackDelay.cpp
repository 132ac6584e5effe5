/*
 * Each sample first reads both taps, then low-passes them for the feedback, and only then pushes
 * input plus feedback into the lines. The delay time and the filter states carry over from block
 * to block until reset drops them. prepare has to come first, because it sets the line length that
 * bounds the delay.
 */
#include "effects/rack/RackDelay.h"

#include <algorithm>

namespace solvantrix::rack
{

void RackDelay::prepare (double rate)
{
    sampleRate = rate;
    for (auto& line : lines)
        line.prepare (rate, 2.1);
}

void RackDelay::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
    timeSamples = 0.0f;
    toneState[0] = toneState[1] = 0.0f;
}

float RackDelay::targetSamples (const FxRackSettings::Delay& s, double bpm) const noexcept
{
    const double tempo = bpm > 0.0 ? std::clamp (bpm, 30.0, 300.0) : 120.0; // NaN fails the test too
    // Half a beat at 120 BPM gives 0.25 s, which is 12000 samples at 48 kHz.
    const double seconds = s.sync ? s.divisionBeats * 60.0 / tempo : double (s.timeMs) * 0.001;
    // The margin of 4 keeps both interpolated samples clear of the write position.
    const double limit = double (lines[0].getLength() - 4);
    const double samples = sampleRate * seconds;
    // Written as a negation so that NaN also ends up at one sample.
    if (! (samples >= 1.0))
        return 1.0f;
    return static_cast<float> (std::min (samples, limit));
}

void RackDelay::process (float* left, float* right, int numSamples, const FxRackSettings::Delay& s, double bpm) noexcept
{
    const float target = targetSamples (s, bpm);
    if (timeSamples <= 0.0f)
        timeSamples = target;

    const float timeCoefficient = onePoleCoefficient (8.0, sampleRate);
    const float k = onePoleCoefficient (1500.0 * std::pow (8.0, double (s.tone)), sampleRate);
    const float feedback = std::min (s.feedback, 0.95f);
    const float mix = s.mix;
    auto& lineL = lines[0];
    auto& lineR = lines[1];

    for (int i = 0; i < numSamples; ++i)
    {
        const float xL = left[i];
        const float xR = right[i];
        timeSamples += (target - timeSamples) * timeCoefficient;

        // Nothing has been pushed for this sample yet, so a delay of 1 reads the newest stored
        // one.
        const float tapL = lineL.readAt (double (lineL.getWriteIndex()) - double (timeSamples));
        const float tapR = lineR.readAt (double (lineR.getWriteIndex()) - double (timeSamples));
        toneState[0] += (tapL - toneState[0]) * k;
        toneState[1] += (tapR - toneState[1]) * k;

        if (s.pingPong)
        {
            // An input click sounds left after one delay and right after two, the second time
            // scaled by the feedback.
            lineL.push ((xL + xR) * 0.5f + feedback * softSaturate (toneState[1]));
            lineR.push (feedback * softSaturate (toneState[0]));
        }
        else
        {
            lineL.push (xL + feedback * softSaturate (toneState[0]));
            lineR.push (xR + feedback * softSaturate (toneState[1]));
        }

        left[i] = xL + mix * tapL;
        right[i] = xR + mix * tapR;
    }
}

} // namespace solvantrix::rack
