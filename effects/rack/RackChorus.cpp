/*
 * Thickens a stereo signal by mixing in delayed copies whose delay slowly swings. Each channel
 * writes to its own line and averages two taps from it, and one phase drives all four taps.
 * prepare must size the lines before process runs.
 */
#include "effects/rack/RackChorus.h"

namespace solvantrix::rack
{

void RackChorus::prepare (double rate)
{
    sampleRate = rate;
    for (auto& line : lines)
        line.prepare (rate, 0.05);
}

void RackChorus::reset() noexcept
{
    // The phase is left alone, so the sweep continues from where it was.
    for (auto& line : lines)
        line.clear();
}

void RackChorus::process (float* left, float* right, int numSamples, const FxRackSettings::Chorus& s) noexcept
{
    // At full depth the taps swing 6 ms around 12 ms, so 6..18 ms, well inside the 50 ms line.
    const double sweep = 0.006 * sampleRate * double (s.depth);
    const double centre = 0.012 * sampleRate;
    const double increment = double (s.rate) / sampleRate;
    const float mix = s.mix;
    auto& lineL = lines[0];
    auto& lineR = lines[1];

    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0)
            phase -= std::floor (phase);

        const float xL = left[i];
        const float xR = right[i];
        lineL.push (xL);
        lineR.push (xR);
        const double wL = lineL.getWriteIndex();
        const double wR = lineR.getWriteIndex();

        // Half a cycle apart, one tap's delay grows while the other's shrinks, so their pitch
        // shifts oppose each other. The right channel runs a quarter cycle off the left, which
        // widens the image.
        const float wetL = 0.5f * (lineL.readAt (wL - (sweep * sineCycle (phase + 0.5) + centre))
                                   + lineL.readAt (wL - (sweep * sineCycle (phase) + centre)));
        const float wetR = 0.5f * (lineR.readAt (wR - (sweep * sineCycle (phase + 0.75) + centre))
                                   + lineR.readAt (wR - (sweep * sineCycle (phase + 0.25) + centre)));
        left[i] = xL + (wetL - xL) * mix;
        right[i] = xR + (wetR - xR) * mix;
    }
}

} // namespace solvantrix::rack
