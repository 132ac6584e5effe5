#pragma once

// Vintage tape echo: a 2.6 s line per channel read before the write, at a free time or a tempo-synchronised
// division (tempo limited to 30..300 BPM, 120 without one), gliding at 3 Hz. Wow (a 0.6 Hz random modulator)
// and flutter (a 6.5 Hz sine and an 11 Hz random modulator) move the read, the right read sits up to 12 ms
// later (width). The feedback path darkens and saturates each repeat: low-pass 1800 * 5^tone Hz,
// high-pass 250 * 0.3^tone Hz, low-pass 12000 * 0.12^damping Hz, then fastTanh(fastTanh(E f) / E) with
// E = 1 + 3 * saturation; feedback reaches 1.1 and stays bounded by the saturator. The stage returns the
// echoes alone.

#include "effects/lofi/LoFiPrimitives.h"
#include "effects/lofi/LoFiSettings.h"

namespace solvantrix
{

class VintageEchoStage
{
public:
    /** Allocates the delay lines and sets the modulator rates; not for the audio thread. */
    void prepare (double sampleRate);
    void reset() noexcept;

    /** Replaces both arrays by the echoes of their contents. */
    void process (float* left, float* right, int numSamples, const LoFiSettings::Echo& settings,
                  double tempoBpm) noexcept;

private:
    double sampleRate = 48000.0;
    double delaySamples = 0.0; // smoothed; 0 = not yet set
    double flutterPhase = 0.0;
    lofi::DelayLine lines[2];
    lofi::Biquad firstLowPass[2];
    lofi::Biquad highPass[2];
    lofi::Biquad secondLowPass[2];
    lofi::SmoothedRandom modulatorA{ 0x31415927u };
    lofi::SmoothedRandom modulatorB{ 0x27182818u };
    float cachedTone = -1.0f, cachedDamping = -1.0f;
};

} // namespace solvantrix
