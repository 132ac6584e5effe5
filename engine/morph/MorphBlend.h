#pragma once

// The morph pad's blend of four sounds. Corner A (the live knobs) sits at (0, 0), B at (1, 0), C at (0, 1)
// and D at (1, 1); the pad position weights them bilinearly:
//   wA = (1 - x)(1 - y), wB = x(1 - y), wC = (1 - x)y, wD = xy.
// The result starts as a copy of the heaviest corner (ties go to the earlier of A, B, C, D, so the centre
// gives A) with A's wavetable. Continuous amounts blend linearly; times, cutoffs and rates blend in the log
// domain when every corner holds a positive value, so halfway between 1000 Hz and 4000 Hz is 2000 Hz.
// A matrix slot keeps the heaviest corner's routing and sums only the amounts routed the same way.
// Switches, choices and counts come from the heaviest corner unblended.

#include "engine/SynthParams.h"

namespace solvantrix
{

/** The sound at pad position (x, y), each clamped to 0..1. An absent corner (null) counts as A.
    Allocates nothing; audio thread. */
SynthParams blendMorphCorners (const SynthParams& a, const SynthParams* b, const SynthParams* c, const SynthParams* d,
                               float x, float y) noexcept;

} // namespace solvantrix
