/*
 * process compares the settings with those last designed for, redesigns if needed, then runs each
 * channel through its three filters in place. Both channels share the same coefficients but keep
 * separate states.
 */
#include "effects/rack/RackEq.h"

namespace solvantrix::rack
{

void RackEq::prepare (double rate) noexcept
{
    sampleRate = rate;
    // No filter state is cleared here; that is left to reset.
    designedLow = -1000.0f; // the next call designs for the new rate
    designedMidFreq = -1.0f;
    designedMid = -1000.0f;
    designedHigh = -1000.0f;
}

void RackEq::reset() noexcept
{
    // The coefficients stay valid, so no redesign follows a reset.
    for (auto& band : bands)
        for (auto& f : band)
            f.clearState();
}

void RackEq::process (float* left, float* right, int numSamples, const FxRackSettings::Eq& s) noexcept
{
    // Exact comparison is enough because the stored values are plain copies. One changed setting
    // redesigns all three bands.
    if (s.low != designedLow || s.midFreq != designedMidFreq || s.mid != designedMid || s.high != designedHigh)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            setLowShelf (bands[0][ch], sampleRate, lowShelfHz, s.low);
            setPeak (bands[1][ch], sampleRate, s.midFreq, s.mid, midQ);
            setHighShelf (bands[2][ch], sampleRate, highShelfHz, s.high);
        }
        designedLow = s.low;
        designedMidFreq = s.midFreq;
        designedMid = s.mid;
        designedHigh = s.high;
    }

    float* channels[2] = { left, right };
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& low = bands[0][ch];
        auto& mid = bands[1][ch];
        auto& high = bands[2][ch];
        float* data = channels[ch];
        for (int i = 0; i < numSamples; ++i)
            data[i] = high.process (mid.process (low.process (data[i])));
    }
}

} // namespace solvantrix::rack
