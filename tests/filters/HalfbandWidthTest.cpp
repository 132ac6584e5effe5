// The decimation stages give the same bits whether their lanes go four or eight at a time.

#include "engine/oversampling/HalfbandFir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
using solvantrix::HalfbandFir;

std::vector<float> noise (int count, uint32_t seed)
{
    std::vector<float> x ((size_t)count);
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = (float)((double)(seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

// Feeds the same input in the given chunk lengths (outputs per call), in turn, to both stages.
void expectSameBits (int taps, std::initializer_list<int> chunks, int total)
{
    HalfbandFir narrow (taps), wide (taps);
    narrow.setWide (false);
    wide.setWide (true);
    if (!wide.isWide())
        GTEST_SKIP() << "the processor has no 8-lane vectors";
    ASSERT_FALSE (narrow.isWide());

    const auto input = noise (2 * total, (uint32_t)taps);
    std::vector<float> a ((size_t)total), b ((size_t)total);
    int done = 0;
    for (size_t c = 0; done < total; ++c)
    {
        const int n = std::min (*(chunks.begin() + (c % chunks.size())), total - done);
        narrow.process (input.data() + 2 * done, a.data() + done, n);
        wide.process (input.data() + 2 * done, b.data() + done, n);
        done += n;
    }

    for (int i = 0; i < total; ++i)
        ASSERT_EQ (0, std::memcmp (&a[(size_t)i], &b[(size_t)i], sizeof (float)))
            << taps << " taps, output " << i << ": " << a[(size_t)i] << " vs " << b[(size_t)i];
    EXPECT_NE (a[(size_t)total - 1], 0.0f);
}
} // namespace

TEST (HalfbandWidth, EightLanesGiveTheFourLaneBits)
{
    for (int taps : { 23, 63 })
    {
        expectSameBits (taps, { 16 }, 512);
        expectSameBits (taps, { 1, 7, 17, 3, 33 }, 700);
        expectSameBits (taps, { 256 }, 1024);
    }
}
