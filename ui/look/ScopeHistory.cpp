#include "ui/look/ScopeHistory.h"

#include "core/ScopeFifo.h"

#include <algorithm>

namespace solvantrix
{
void ScopeHistory::pullFrom (ScopeFifo& fifo) noexcept
{
    // The queue publishes its read index as it is pulled, so the audio thread sees the space freed
    // by each chunk before the next one is read.
    for (;;)
    {
        const auto n = fifo.pull (pullBuffer.data(), chunk);
        if (n <= 0)
            return;

        for (int i = 0; i < n; ++i)
        {
            ring[(size_t)writePosition] = pullBuffer[(size_t)i];
            writePosition = (writePosition + 1) % size;
        }
    }
}

void ScopeHistory::copyLatest (float* destination, int count) const noexcept
{
    if (destination == nullptr || count <= 0)
        return;

    const auto k = std::min (count, size);
    const auto start = (writePosition - k + size) % size;
    const auto first = std::min (k, size - start);
    std::copy_n (ring.data() + start, first, destination);
    std::copy_n (ring.data(), k - first, destination + first);
}
} // namespace solvantrix
