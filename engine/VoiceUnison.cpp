#include "engine/VoiceUnison.h"

namespace solvantrix
{

bool VoiceUnison::prepare (double)
{
    // The spread module is not in the library yet: every mode spreads like "Even".
    prepared = false;
    return prepared;
}

int VoiceUnison::layout (int, int, int, float, float, double* ratio, float* pan, float* gain) noexcept
{
    ratio[0] = 1.0;
    pan[0] = 0.0f;
    gain[0] = 1.0f;
    return 1;
}

} // namespace solvantrix
