#pragma once

// A ring buffer of floats with fractional reads by four-point Lagrange interpolation.
// A delay d counts back from the sample about to be written: delay 1 is the newest stored sample.
// A whole-number delay returns the stored sample exactly; a fraction f interpolates over the samples at
// delays i - 1, i, i + 1 and i + 2 (i = floor d), which is exact for cubic signals.
// The buffer is a power of two (indices masked) or, for an exact line, maxDelay + 4 samples.

#include <cstdint>
#include <vector>

namespace kvl::fx::detail
{

class DelayLine
{
public:
    /** Allocates; never call it on the audio thread. */
    void prepare (int maxDelaySamples, bool exactLength);

    void write (float x) noexcept
    {
        buffer[static_cast<std::size_t> (writePos)] = x;
        const int next = writePos + 1;
        if (mask != 0)
        {
            writePos = next & mask;
        }
        else
        {
            writePos = next >= size ? 0 : next;
        }
        if (writePos == 0)
            filled = size;
        filled = filled > writePos ? filled : writePos;
    }

    float read (float delay) const noexcept { return readAt (writePos, delay); }

    /** read for a whole-number delay of 1..size samples, without the interpolation's bookkeeping. */
    float readWhole (int delay) const noexcept
    {
        int index = writePos - delay;
        if (mask != 0)
            index &= mask;
        else if (index < 0)
            index += size;
        return buffer[static_cast<std::size_t> (index)];
    }

    /** As read, as if offset more samples had already been written. */
    float readAhead (float delay, int offset) const noexcept { return readAt (writePos + offset, delay); }

    /** Zeroes only the part written since the last clear. */
    void clear() noexcept;

    int getSize() const noexcept { return size; }
    int getMaxDelay() const noexcept { return maxDelay; }
    int getFilled() const noexcept { return filled; }
    bool isExactSize() const noexcept { return exactSize; }
    std::uint64_t getMemoryBytes() const noexcept { return buffer.capacity() * sizeof (float); }

private:
    int wrap (int index) const noexcept
    {
        if (mask != 0)
            return index & mask;
        if (index < 0)
            index += size;
        if (index < 0)
            index += size;
        if (index >= size)
            index -= size;
        if (index >= size)
            index -= size;
        return index;
    }

    float at (int index) const noexcept { return buffer[static_cast<std::size_t> (wrap (index))]; }

    float readAt (int base, float delay) const noexcept
    {
        if (! (delay >= 0.0f)) // also catches NaN
            delay = 0.0f;
        const auto limit = static_cast<float> (maxDelay);
        if (delay > limit)
            delay = limit;

        const int i = static_cast<int> (delay); // delay >= 0, so truncation is floor
        const float f = delay - static_cast<float> (i);
        const int index = base - i;
        if (f == 0.0f)
            return at (index);

        const float wNewer = -f * (f - 1.0f) * (f - 2.0f) * (1.0f / 6.0f);
        const float wAt = (f + 1.0f) * (f - 1.0f) * (f - 2.0f) * 0.5f;
        const float wOlder = -(f + 1.0f) * f * (f - 2.0f) * 0.5f;
        const float wOldest = 1.0f - wNewer - wAt - wOlder;
        return wNewer * at (index + 1) + wAt * at (index) + wOlder * at (index - 1) + wOldest * at (index - 2);
    }

    std::vector<float> buffer;
    int size = 0;
    int mask = 0; // size - 1 for a power-of-two line, 0 for an exact one
    int writePos = 0;
    int maxDelay = 0;
    int filled = 0;
    bool exactSize = false;
};

} // namespace kvl::fx::detail
