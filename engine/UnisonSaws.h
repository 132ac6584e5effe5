#pragma once

// Unison copies of a free-running saw rendered side by side: four at a time in AVX double lanes, two
// at a time in SSE2 lanes, an odd last copy alone. Every lane performs the operations of
// oscillator::renderWave<Wave::saw> in the same order (phase and naive value in double, the
// correction ring in float, a sample where a lane wraps through the scalar step), so each copy's
// samples and end state carry the bits of the scalar loop whatever the width.

#include "engine/BandLimitedOscillator.h"

namespace solvantrix::unisonSaws
{
// The widest group this processor can render: 4 with AVX, 2 with SSE2, else 1. The CPU is asked
// once; callers keep the answer (the engine when it is made) rather than asking per block.
int widestLanes() noexcept;

// m samples (at most SynthVoice::maxOversampledSamples) of copies saws, copy k from states[k] at
// increments[k] into outputs[k], in groups of at most lanes (4, 2 or 1; clamped to widestLanes):
// groups of four first, then a pair, then the scalar loop for what is left.
void render (OscillatorState* const* states, const double* increments, int copies, int m, float* const* outputs,
             int lanes) noexcept;
} // namespace solvantrix::unisonSaws
