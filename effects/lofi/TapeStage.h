#pragma once

// Tape character: a saturator (drive 1 + 5 * saturation, bias 0.07 * saturation) behind a head bump at
// 85 Hz, wow and flutter as a modulated delay of about 8 ms (two slow random modulators for wow, an
// 8.7 Hz sine and a 14 Hz random modulator for flutter), two low-passes at fc and 1.3 fc with
// fc = 20000 * 0.15^hfLoss * 0.35^bandwidth * 0.6^wear, a high-pass at 20 * 12^bandwidth Hz, random
// dropouts of 30..120 ms down to 0.35 once wear passes 0.3, and an amplitude instability of about +-3 dB.
// The five modulators and the dropout generator are seeded once at construction and never reset.

#include "effects/lofi/LoFiPrimitives.h"
#include "effects/lofi/LoFiSettings.h"

namespace solvantrix
{

class TapeStage
{
public:
    /** Allocates the delay lines and sets the modulator rates; not for the audio thread. */
    void prepare (double sampleRate);
    void reset() noexcept;

    /** Processes both arrays in place and returns only the processed signal. */
    void process (float* left, float* right, int numSamples, const LoFiSettings::Tape& settings) noexcept;

private:
    void design (const LoFiSettings::Tape& settings) noexcept;

    double sampleRate = 48000.0;
    lofi::DelayLine lines[2];
    lofi::Biquad headBump[2];
    lofi::Biquad firstLowPass[2];
    lofi::Biquad secondLowPass[2];
    lofi::Biquad highPass[2];
    lofi::SmoothedRandom modulators[5]{ lofi::SmoothedRandom (0x13579BDFu), lofi::SmoothedRandom (0x2468ACE0u),
                                        lofi::SmoothedRandom (0x0BADF00Du), lofi::SmoothedRandom (0x51ED270Bu),
                                        lofi::SmoothedRandom (0x7ED55D16u) };
    std::uint32_t dropoutState = 0x9E3779B1u;
    double flutterPhase = 0.0;
    float envelope = 0.0f;
    float dropoutGain = 1.0f;
    float cachedSaturation = -1.0f, cachedHfLoss = -1.0f, cachedBandwidth = -1.0f, cachedWear = -1.0f;
    int dropoutCountdown = 0;
};

} // namespace solvantrix
