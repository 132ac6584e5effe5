#pragma once

// Tape motion: a 12 s record line per channel behind a five-state transport (running, stopping, stopped,
// starting, returning). A stop slows the read speed linearly to 0 over the stop time (the last sixth fades to
// silence), a start speeds it up from 64 samples behind the record head, and a 40 ms crossfade returns to the
// live signal. After the transport a two-tap pitch shifter (60 ms window, 250 ms backwards for reverse, taps
// weighted 4f(1 - f) and summed at 0.7071) plays the signal at the chosen speed ratio.

#include "effects/lofi/LoFiPrimitives.h"
#include "effects/lofi/LoFiSettings.h"

namespace solvantrix
{

class TapeMotionStage
{
public:
    /** Allocates the record and shifter lines; not for the audio thread. */
    void prepare (double sampleRate);
    void reset() noexcept;

    /** Processes both arrays in place and returns only the processed signal. */
    void process (float* left, float* right, int numSamples, const LoFiSettings::Motion& settings) noexcept;

private:
    enum Transport
    {
        running = 0,
        stopping = 1,
        stopped = 2,
        starting = 3,
        returning = 4
    };

    double sampleRate = 48000.0;
    lofi::DelayLine recordLines[2];
    lofi::DelayLine shifterLines[2];
    double tapeSpeed = 1.0;
    double readPosition = 0.0;
    double shifterPhase = 0.0;
    int transport = running;
    float returnCrossfade = 0.0f;
};

} // namespace solvantrix
