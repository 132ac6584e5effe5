#pragma once

// Stereo feedback delay, free in ms or synced to the tempo (limited to 30..300 BPM; 0, negative or NaN
// counts as 120). The time glides with an 8 Hz one-pole and jumps to its target after a reset. The tone
// low-pass (1.5 kHz to 12 kHz) and a soft saturation act on the feedback only; the echoes are added to
// the undiminished dry signal at mix level. Ping-pong feeds the mono sum into the left line and each
// line's feedback into the other, so echoes alternate sides. Lines hold 2.1 s, a power of two.

#include "effects/rack/FxRackSettings.h"
#include "effects/rack/RackDsp.h"

namespace solvantrix::rack
{

class RackDelay
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const FxRackSettings::Delay& settings, double bpm) noexcept;

    /** The delay the settings ask for, in samples, limited to the line (exposed for tests). */
    float targetSamples (const FxRackSettings::Delay& settings, double bpm) const noexcept;
    int getLineLength() const noexcept { return lines[0].getLength(); }

private:
    double sampleRate = 48000.0;
    RackDelayLine lines[2];
    float timeSamples = 0.0f; // smoothed; 0 or less means not yet set
    float toneState[2] {};
};

} // namespace solvantrix::rack
