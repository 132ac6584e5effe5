#pragma once

// The engine's access to the unison spread module for the "Super" and "Chord"
// layouts ("Even" is laid out by the engine itself). It fills the module's
// settings record from the engine's unison inputs and reads back at most eight
// audible copies.

#include "engine/unison/UnisonSpread.h"

namespace solvantrix
{

class VoiceUnison
{
public:
    static constexpr int maxCopies = 8;

    // Message thread. False when the module refuses the rate (outside 44.1 to
    // 192 kHz); the engine then lays out every mode like "Even".
    bool prepare (double sampleRate);

    bool isPrepared() const noexcept { return spread.isPrepared(); }

    // Audio thread. mode 1 Super, 2 Chord. Writes the audible copies in copy
    // order and returns their number (1 copy at ratio 1, pan 0, gain 1 when none is audible).
    int layout (int mode, int chord, int copies, float detuneCents, float width, double* ratio, float* pan,
                float* gain) noexcept;

private:
    UnisonSpread spread;
};

} // namespace solvantrix
