#pragma once

#include <array>

namespace solvantrix
{
class ScopeFifo;

/** The last 4096 samples of the scope signal (channel 0 of the external input), for the source bar's
    input display. The editor owns it and keeps it across rebuilds of the interface; it is the only
    reader of the processor's scope queue. Message thread only. */
class ScopeHistory
{
public:
    static constexpr int size = 4096;
    static constexpr int chunk = 1024;

    /** Moves everything the queue holds into the ring, a chunk at a time, without allocating. */
    void pullFrom (ScopeFifo& fifo) noexcept;

    /** Copies the newest min(count, 4096) samples into destination, oldest first; nothing for
        count <= 0. A fresh history reads as zeros. */
    void copyLatest (float* destination, int count) const noexcept;

private:
    std::array<float, size> ring{};
    std::array<float, chunk> pullBuffer{};
    int writePosition = 0; // the oldest sample, and where the next one goes
};
} // namespace solvantrix
