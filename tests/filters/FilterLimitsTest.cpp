// The cutoff limits of every filter type, heard on a noise burst: a cutoff beyond a limit sounds
// exactly like the limit itself, and one just inside it sounds different. Ladder and SVF run from
// 10 Hz to 0.45 x the rate, the comb from 30 Hz to 0.25 x the rate, the formant's vowel scan starts
// at 20 Hz.

#include "engine/filter/FilterChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace solvantrix;

namespace
{
constexpr double rate = 48000.0;

std::vector<float> noiseThrough (int mode, float cutoffHz, float resonance)
{
    FilterChannel channel;
    channel.prepare (rate);
    channel.setParameters (mode, cutoffHz, resonance);

    std::vector<float> samples (8192);
    uint32_t x = 0x1234567u;
    for (auto& s : samples)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = (float) (int32_t) x * 4.656613e-10f * 0.5f;
    }
    channel.processBlock (samples.data(), (int) samples.size());
    return samples;
}

struct Limit
{
    std::string what;
    int mode;
    float beyond, atLimit, inside;
};
} // namespace

TEST (FilterLimits, ACutoffBeyondALimitSoundsLikeTheLimit)
{
    const Limit rows[] = {
        { "ladder 24 floor", 0, 2.0f, 10.0f, 12.0f },
        { "ladder 12 floor", 1, 2.0f, 10.0f, 12.0f },
        { "ladder ceiling", 0, 30000.0f, 0.45f * 48000.0f, 20000.0f },
        { "SVF LP floor", 2, 2.0f, 10.0f, 12.0f },
        { "SVF HP floor", 3, 2.0f, 10.0f, 12.0f },
        { "SVF BP ceiling", 4, 30000.0f, 0.45f * 48000.0f, 20000.0f },
        { "SVF notch floor", 5, 2.0f, 10.0f, 12.0f },
        { "formant scan start", 6, 5.0f, 20.0f, 25.0f },
        { "comb floor", 7, 10.0f, 30.0f, 35.0f },
        { "comb ceiling", 7, 20000.0f, 0.25f * 48000.0f, 11000.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto limit = noiseThrough (row.mode, row.atLimit, 0.7f);
        EXPECT_EQ (noiseThrough (row.mode, row.beyond, 0.7f), limit);
        EXPECT_NE (noiseThrough (row.mode, row.inside, 0.7f), limit);
    }
}
