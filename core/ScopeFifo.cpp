/*
 * Copies sample runs into and out of a ring store, where JUCE's AbstractFifo hands out up to two
 * stretches, the second for a run that wraps.
 */
#include "core/ScopeFifo.h"

#include <algorithm>

namespace solvantrix
{

int ScopeFifo::push (const float* samples, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);
    std::copy_n (samples, size1, store.data() + start1);
    std::copy_n (samples + size1, size2, store.data() + start2);
    // Publishing after both copies keeps the reader from seeing slots that are not yet filled.
    fifo.finishedWrite (size1 + size2);
    return size1 + size2;
}

int ScopeFifo::pull (float* destination, int maxSamples) noexcept
{
    if (maxSamples <= 0)
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToRead (maxSamples, start1, size1, start2, size2);
    std::copy_n (store.data() + start1, size1, destination);
    std::copy_n (store.data() + start2, size2, destination + size1);
    fifo.finishedRead (size1 + size2);
    return size1 + size2;
}

} // namespace solvantrix
