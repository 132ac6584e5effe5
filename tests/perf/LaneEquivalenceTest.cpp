// The side-by-side paths of the voice give exactly the samples of the one-at-a-time paths they
// stand in for: ladders in vector lanes, sections sharing lanes, and block-wise half-band decimation
// at any block length. Drives every case the golden render does not reach (LP 12, routings, mixed
// modes, odd block lengths).

#include "engine/filter/VoiceFilterSection.h"
#include "engine/oversampling/HalfbandFir.h"
#include "support/SignalMeasures.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace solvantrix
{
namespace
{
    using solvantrix::testing::xorshiftNoise;

    using solvantrix::testing::sameBits;

    struct LadderCase
    {
        int lanes;
        int modes[16];
    };

    TEST (LaneEquivalence, LaddersSideBySideMatchEachAlone)
    {
        juce::ScopedNoDenormals noDenormals;
        // LP 24 and LP 12, self-oscillating and driven hard, two to sixteen lanes (one to four vectors), and a mixed group
        // that falls back to one channel at a time.
        const LadderCase cases[] = {
            { 2, { 0, 0 } },
            { 3, { 0, 0, 0 } },
            { 4, { 0, 0, 0, 0 } },
            { 4, { 1, 1, 1, 1 } },
            { 3, { 1, 1, 1 } },
            { 5, { 0, 0, 0, 0, 0 } },
            { 7, { 1, 1, 1, 1, 1, 1, 1 } },
            { 8, { 0, 0, 0, 0, 0, 0, 0, 0 } },
            { 11, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
            { 16, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
            { 4, { 0, 1, 2, 7 } },
        };

        for (const auto& c : cases)
        {
            FilterChannel alone[16], together[16];
            std::vector<float> expected[16], actual[16];
            FilterChannel* channels[16];
            float* samples[16];

            for (int l = 0; l < c.lanes; ++l)
            {
                for (auto* f : { &alone[l], &together[l] })
                {
                    f->prepare (48000.0 * (l % 4 + 1));
                    f->setParameters (c.modes[l], 300.0f + 2500.0f * (float)l, 0.3f * (float)l);
                }

                expected[l] = xorshiftNoise (300, 17u + (uint32_t)l, 1.0f + 4.0f * (float)l);
                actual[l] = expected[l];
                channels[l] = &together[l];
                samples[l] = actual[l].data();
            }

            // Two calls (one longer than the lanes' inner chunk) so the states carry over.
            for (int l = 0; l < c.lanes; ++l)
            {
                alone[l].processBlock (expected[l].data(), 77);
                alone[l].processBlock (expected[l].data() + 77, 223);
            }

            FilterChannel::processBlocks (channels, samples, c.lanes, 77);

            for (int l = 0; l < c.lanes; ++l)
                samples[l] += 77;

            FilterChannel::processBlocks (channels, samples, c.lanes, 223);

            for (int l = 0; l < c.lanes; ++l)
                EXPECT_TRUE (sameBits (expected[l], actual[l]))
                    << "lanes " << c.lanes << " lane " << l << " mode " << c.modes[l];
        }
    }

    TEST (LaneEquivalence, SectionsSharingLanesMatchOneVoiceAtATime)
    {
        juce::ScopedNoDenormals noDenormals;
        constexpr int count = 48;

        for (int routing : { 0, 1, 2 })
        {
            for (int factor : { 1, 2 })
            {
                FilterSectionSettings settings;
                settings.update (routing, 0.6f, 0.4f);
                settings.setRate (48000.0, factor);

                // Five stereo voices in one call take ten of the sixteen lanes; the third voice's first filter runs in another mode.
                VoiceFilterSection alone[5], together[5];
                std::vector<float> expected[5][2], actual[5][2];

                for (int v = 0; v < 5; ++v)
                {
                    for (auto* s : { &alone[v], &together[v] })
                    {
                        s->prepare (48000.0, factor);
                        s->setFilter (0, v == 2 ? 1 : 0, 800.0f * (float)(v + 1), 0.5f);
                        s->setFilter (1, 0, 5000.0f, 0.2f);
                    }

                    for (int c = 0; c < 2; ++c)
                        expected[v][c] = actual[v][c] = xorshiftNoise (count, 5u + (uint32_t)(2 * v + c), 0.8f);
                }

                const float balances[5]{ 0.25f, 0.5f, 1.0f, 0.0f, 0.75f };

                for (int v = 0; v < 5; ++v)
                {
                    float* channels[2]{ expected[v][0].data(), expected[v][1].data() };
                    alone[v].voiceOutputStage (settings, balances[v], channels, 2, count);
                }

                float* channelPointers[5][2];
                float* const* channels[5];
                VoiceFilterSection* sections[5];

                for (int v = 0; v < 5; ++v)
                {
                    channelPointers[v][0] = actual[v][0].data();
                    channelPointers[v][1] = actual[v][1].data();
                    channels[v] = channelPointers[v];
                    sections[v] = &together[v];
                }

                VoiceFilterSection::voiceOutputStages (settings, sections, balances, channels, 5, 2, count);

                for (int v = 0; v < 5; ++v)
                {
                    EXPECT_EQ (together[v].getLastOversampledCount(), alone[v].getLastOversampledCount());

                    for (int c = 0; c < 2; ++c)
                        EXPECT_TRUE (sameBits (expected[v][c], actual[v][c]))
                            << "routing " << routing << " factor " << factor << " voice " << v << " channel " << c;
                }
            }
        }
    }

    // The filter written out directly: centre tap, then the symmetric odd pairs from the innermost out,
    // with silence before the first input.
    std::vector<float> directHalfband (const HalfbandCoefficients& h, const std::vector<float>& x)
    {
        const auto m = (h.taps - 1) / 2;
        const auto at = [&] (int i) { return i >= 0 ? x[(size_t)i] : 0.0f; };
        std::vector<float> y (x.size() / 2);

        for (int n = 0; n < (int)y.size(); ++n)
        {
            const auto centre = 2 * n + 1 - m;
            auto out = h.centre * at (centre);

            for (int j = 0; j < h.numOdd; ++j)
                out += h.odd[(size_t)j] * (at (centre - (2 * j + 1)) + at (centre + 2 * j + 1));

            y[(size_t)n] = out;
        }

        return y;
    }

    TEST (LaneEquivalence, HalfbandBlocksMatchTheDirectFilterAtAnyLength)
    {
        for (int taps : { 63, 23 })
        {
            const auto input = xorshiftNoise (2 * 200, 99u, 1.0f);
            HalfbandFir blockwise (taps);
            const auto expected = directHalfband (blockwise.getCoefficients(), input);
            std::vector<float> actual (200);
            int done = 0;

            for (int length : { 1, 5, 16, 17, 40, 121 })
            {
                blockwise.process (input.data() + 2 * done, actual.data() + done, length);
                done += length;
            }

            ASSERT_EQ (done, 200);
            EXPECT_TRUE (sameBits (expected, actual)) << taps;

            HalfbandFir pairwise (taps);

            for (size_t i = 0; i < 200; ++i)
                actual[i] = pairwise.process (input[2 * i], input[2 * i + 1]);

            EXPECT_TRUE (sameBits (expected, actual)) << taps << " pair by pair";
        }
    }
} // namespace
} // namespace solvantrix
