/*
 * Sizes and clears the ring buffer, tracking how much was written so that clear touches only that
 * part.
 */
#include "effects/fx/DelayLine.h"

#include <algorithm>

namespace kvl::fx::detail
{

void DelayLine::prepare (int maxDelaySamples, bool exactLength)
{
    maxDelay = std::max (1, maxDelaySamples);
    exactSize = exactLength;
    if (exactSize)
    {
        size = maxDelay + 4;
        mask = 0;
    }
    else
    {
        // For a maxDelay of 100 the loop stops at 128, the first power of two not below 104.
        size = 1;
        while (size < maxDelay + 4)
            size <<= 1;
        mask = size - 1;
    }
    buffer.assign (static_cast<std::size_t> (size), 0.0f);
    writePos = 0;
    filled = 0;
}

void DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.begin() + std::min<std::ptrdiff_t> (filled, static_cast<std::ptrdiff_t> (buffer.size())),
               0.0f);
    writePos = 0;
    filled = 0;
}

} // namespace kvl::fx::detail
