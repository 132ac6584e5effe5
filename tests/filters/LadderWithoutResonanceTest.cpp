// A ladder with no resonance skips its feedback estimate: every path of it (one channel, vector
// lanes, LP 24 and LP 12) gives the bits of the ladder written out in full, estimate included, also
// for inputs where the zero product of the feedback is not a plain zero (non-finite samples, negative
// zeros) and for a resonance just above zero, which must keep the feedback.

#include "engine/filter/FastTanh.h"
#include "engine/filter/FilterChannel.h"
#include "support/SignalMeasures.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace solvantrix
{
namespace
{
    constexpr double rate = 48000.0;

    // The ladder as its header describes it, one sample at a time, with the estimate always computed.
    struct ReferenceLadder
    {
        float G, G4, k;
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

        ReferenceLadder (float cutoffHz, float resonance)
        {
            const auto g = static_cast<float> (std::tan (3.14159265358979323846 * static_cast<double> (cutoffHz) / rate));
            G = g / (1.0f + g);
            G4 = (G * G) * (G * G);
            k = resonance * 4.2f;
        }

        float process (float x, int tap) noexcept
        {
            const auto h = 1.0f - G;
            const auto estimate =
                ((((h * s1 * G + h * s2) * G + h * s3) * G + h * s4) + G4 * x) * (1.0f / (G4 * k + 1.0f));
            const auto u = fastTanh ((x - k * estimate) * (1.0f + 0.25f * k));
            auto v = (u - s1) * G;
            const auto y1 = v + s1;
            s1 = y1 + v;
            v = (y1 - s2) * G;
            const auto y2 = v + s2;
            s2 = y2 + v;
            v = (y2 - s3) * G;
            const auto y3 = v + s3;
            s3 = y3 + v;
            v = (y3 - s4) * G;
            const auto y4 = v + s4;
            s4 = y4 + v;
            return tap == 4 ? y4 : y2;
        }
    };

    std::vector<float> input (uint32_t seed, int count, float scale)
    {
        return solvantrix::testing::xorshiftNoise (count, seed, scale);
    }

    using solvantrix::testing::sameBits;

    struct Case
    {
        const char* name;
        float resonance;
        int special; // -1 none, else the sample that gets the special value
        float value;
    };

    TEST (LadderWithoutResonance, EveryPathMatchesTheLadderWithItsEstimate)
    {
        juce::ScopedNoDenormals noDenormals;
        const auto inf = std::numeric_limits<float>::infinity();
        const Case cases[] = {
            { "no resonance", 0.0f, -1, 0.0f },
            { "driven hard", 0.0f, -1, 0.0f },
            { "a negative zero", 0.0f, 40, -0.0f },
            { "a negative zero first", 0.0f, 0, -0.0f },
            { "an infinite sample", 0.0f, 57, inf },
            { "an infinite first sample", 0.0f, 0, -inf },
            { "a NaN sample", 0.0f, 90, std::numeric_limits<float>::quiet_NaN() },
            { "the least resonance", 1.0e-7f, -1, 0.0f },
            { "self-oscillating", 0.8f, -1, 0.0f },
        };

        for (const auto& c : cases)
        {
            for (int mode : { FilterChannel::ladderLp24, FilterChannel::ladderLp12 })
            {
                const auto tap = mode == FilterChannel::ladderLp24 ? 4 : 2;

                for (int lanes : { 1, 2, 4, 5, 8, 16 })
                {
                    FilterChannel channels[16];
                    FilterChannel* pointers[16];
                    std::vector<float> expected[16], actual[16];
                    float* samples[16];

                    for (int l = 0; l < lanes; ++l)
                    {
                        const auto cutoff = 200.0f + 1300.0f * (float) l;
                        channels[l].prepare (rate);
                        channels[l].setParameters (mode, cutoff, c.resonance);
                        pointers[l] = &channels[l];

                        const auto scale = c.name[0] == 'd' ? 6.0f : 0.9f;
                        actual[l] = input (11u + 7u * (uint32_t) l, 150, scale);
                        if (c.special >= 0 && l == lanes - 1)
                            actual[l][(size_t) c.special] = c.value;

                        ReferenceLadder reference (cutoff, c.resonance);
                        expected[l] = actual[l];
                        for (auto& x : expected[l])
                            x = reference.process (x, tap);

                        samples[l] = actual[l].data();
                    }

                    // Steps of 16 as the engine renders them, then an odd rest: states carry over.
                    for (int start = 0; start < 150; start += 16)
                    {
                        const auto n = std::min (16, 150 - start);
                        float* at[16];
                        for (int l = 0; l < lanes; ++l)
                            at[l] = samples[l] + start;
                        if (lanes == 1)
                            channels[0].processBlock (at[0], n);
                        else
                            FilterChannel::processBlocks (pointers, at, lanes, n);
                    }

                    for (int l = 0; l < lanes; ++l)
                        EXPECT_TRUE (sameBits (expected[l], actual[l]))
                            << c.name << ", mode " << mode << ", " << lanes << " lanes, lane " << l;
                }
            }
        }
    }
} // namespace
} // namespace solvantrix
