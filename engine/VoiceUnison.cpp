/*
 * Turns the engine's unison inputs into settings for the spread module and packs the audible
 * copies it lays out to the front of the caller's arrays.
 */
#include "engine/VoiceUnison.h"

#include <cstddef>

namespace solvantrix
{

bool VoiceUnison::prepare (double sampleRate)
{
    return spread.prepare (sampleRate, maxCopies, 64);
}

int VoiceUnison::layout (int mode, int chord, int copies, float detuneCents, float width, double* ratio, float* pan,
                         float* gain) noexcept
{
    spread.configure (engineUnisonSettings (mode, copies, chord, detuneCents, width));
    spread.reset();
    const auto& result = spread.layout();

    int delivered = 0;
    for (int i = 0; i < UnisonLayout::maxCopies && delivered < maxCopies; ++i)
    {
        // Inaudible copies leave no gap: with mask bits 0 and 2 set, copies 0 and 2 land in
        // entries 0 and 1.
        if ((result.audibleMask & (1u << i)) == 0)
            continue;
        ratio[delivered] = result.ratio[(std::size_t)i];
        pan[delivered] = result.pan[(std::size_t)i];
        gain[delivered] = result.gain[(std::size_t)i];
        ++delivered;
    }

    if (delivered == 0)
    {
        ratio[0] = 1.0;
        pan[0] = 0.0f;
        gain[0] = 1.0f;
        delivered = 1;
    }
    return delivered;
}

} // namespace solvantrix
