#pragma once

// The morph pad's stored corners B, C and D (corner A is the live sound). The message thread stages
// corners; the audio thread takes them only when it wins a try-lock, never waiting. This first form has
// no stored corners, so the blend returns corner A.

#include "engine/SynthParams.h"

namespace solvantrix
{

class MorphCorners
{
public:
    // audio thread: takes newly staged corners when the staging lock is free
    void takeStaged() noexcept {}

    // audio thread: the sound at pad position (x, y), each 0..1
    SynthParams blend (const SynthParams& cornerA, float /*x*/, float /*y*/) const noexcept { return cornerA; }
};

} // namespace solvantrix
