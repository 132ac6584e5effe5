// One filter channel against its rules written out here, sample for sample: the formant type as
// three unity-peak band-passes on the vowel table, the comb's fractional read, damper, saturated
// line and output gain; and the two ways a channel takes another's work: copied coefficients, and
// ladders of mixed types handed over as one group.

#include "engine/filter/FilterChannel.h"
#include "filters/SignalMeasure.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace solvantrix
{
namespace
{
    constexpr double rate = 48000.0;

    double saturate (double x)
    {
        if (std::abs (x) > 3.0)
            return x > 0.0 ? 1.0 : -1.0;
        return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
    }

    std::vector<float> noise (int count, uint32_t seed)
    {
        test::Noise source{ seed };
        std::vector<float> x ((size_t)count);
        for (auto& v : x)
            v = source.next();
        return x;
    }

    double peakOf (const std::vector<double>& x)
    {
        double peak = 0.0;
        for (const auto v : x)
            peak = std::max (peak, std::abs (v));
        return peak;
    }

    // A trapezoidal band-pass scaled to a peak of 1 (damping x band output).
    struct BandPass
    {
        BandPass (double hz, double damping) : d (damping)
        {
            const auto g = std::tan (test::pi * std::clamp (hz, 10.0, 0.45 * rate) / rate);
            a1 = 1.0 / (1.0 + g * (g + d));
            a2 = g * a1;
            a3 = g * a2;
        }

        double run (double x)
        {
            const auto e = x - s2;
            const auto band = a1 * s1 + a2 * e;
            const auto low = s2 + a2 * s1 + a3 * e;
            s1 = 2.0 * band - s1;
            s2 = 2.0 * low - s2;
            return d * band;
        }

        double d, a1, a2, a3, s1 = 0.0, s2 = 0.0;
    };

    // The cutoff walks the vowels A E I O U, one vowel per factor 1000^(1/4) above 20 Hz; resonance
    // narrows all three bands together; the bands weigh 1, 0.63 and 0.4.
    TEST (ChannelPins, FormantIsThreeBandPassesOnTheVowelTable)
    {
        juce::ScopedNoDenormals noDenormals;
        const double vowels[5][3] = {
            { 730, 1090, 2440 }, { 530, 1840, 2480 }, { 270, 2290, 3010 }, { 570, 840, 2410 }, { 300, 870, 2240 },
        };
        const auto input = noise (2400, 11);

        for (const auto cutoff : { 5.0f, 20.0f, 90.0f, 112.47f, 632.4555f, 3000.0f, 20000.0f, 40000.0f })
        {
            for (const auto resonance : { 0.0f, 0.45f, 1.0f, 3.0f })
            {
                SCOPED_TRACE (::testing::Message() << "cutoff " << cutoff << " resonance " << resonance);
                const auto position =
                    std::clamp (std::log (std::max (cutoff, 20.0f) / 20.0) / std::log (1000.0), 0.0, 1.0) * 4.0;
                const int vowel = std::min ((int)position, 3);
                const auto along = position - vowel;
                const auto width = 2.0 - std::min (std::clamp ((double)resonance, 0.0, 1.0) * 0.4 + 0.55, 1.0) * 1.975;
                const double weights[3]{ 1.0, 0.63, 0.4 };
                std::vector<BandPass> bands;

                for (int b = 0; b < 3; ++b)
                    bands.emplace_back (vowels[vowel][b] + (vowels[vowel + 1][b] - vowels[vowel][b]) * along, width);

                std::vector<double> expected;

                for (const auto x : input)
                {
                    double sum = 0.0;
                    for (int b = 0; b < 3; ++b)
                        sum += weights[b] * bands[(size_t)b].run (x);
                    expected.push_back (sum);
                }

                FilterChannel channel;
                channel.prepare (rate);
                channel.setParameters (FilterChannel::formant, cutoff, resonance);
                const auto scale = peakOf (expected);

                for (size_t i = 0; i < input.size(); ++i)
                    ASSERT_NEAR (channel.processSample (input[i]), expected[i], 1.0e-4 * scale) << "sample " << i;
            }
        }
    }

    // The comb reads its line between two entries, damps what it read (0.6 of the way each sample),
    // adds it back scaled by the feedback, stores the sum through the saturator and gives the sum
    // times 1 - 0.75 x feedback. Fractional and whole delays, loud input so the saturator works, and
    // long enough to go round the line several times. A delay a hair above 100 samples puts the read
    // a rounding below 0 once a round, which lands on the line's end and must wrap to its start.
    TEST (ChannelPins, CombFollowsItsLineSampleForSample)
    {
        juce::ScopedNoDenormals noDenormals;

        for (const auto& [cutoff, resonance, loudness] :
             { std::tuple{ 478.8f, 0.8f, 0.5f }, std::tuple{ 3333.0f, 1.0f, 2.5f }, std::tuple{ 20.0f, 0.6f, 1.0f },
               std::tuple{ 479.99997f, 0.9f, 1.0f }, std::tuple{ 30000.0f, 0.3f, 1.0f },
               std::tuple{ 1000.0f, -2.0f, 1.0f } })
        {
            SCOPED_TRACE (::testing::Message() << "cutoff " << cutoff << " resonance " << resonance);
            FilterChannel channel;
            channel.prepare (rate);
            channel.setParameters (FilterChannel::comb, cutoff, resonance);

            const auto length = (int)std::ceil (rate / 30.0) + 4;
            ASSERT_EQ (channel.getCombLength(), length);
            const auto delay = std::min ((double)length - 3.0, rate / std::clamp ((double)cutoff, 30.0, rate / 4.0));
            ASSERT_FLOAT_EQ (channel.getCombDelay(), (float)delay);
            const auto feedback = std::clamp ((double)resonance, 0.0, 1.0) * 0.97;

            std::vector<double> line ((size_t)length, 0.0);
            int write = 0;
            double damped = 0.0;
            const auto input = noise (3 * length + 500, 5);
            std::vector<double> expected;

            for (const auto sample : input)
            {
                auto read = write - (double)channel.getCombDelay();
                if (read < 0.0)
                    read += length;
                const auto i = (int)read;
                const auto tap = line[(size_t)i] + (line[(size_t)((i + 1) % length)] - line[(size_t)i]) * (read - i);
                damped += (tap - damped) * 0.6;
                const auto y = damped * feedback + loudness * sample;
                line[(size_t)write] = saturate (y);
                write = (write + 1) % length;
                expected.push_back ((1.0 - 0.75 * feedback) * y);
            }

            const auto scale = peakOf (expected);

            for (size_t n = 0; n < input.size(); ++n)
                ASSERT_NEAR (channel.processSample (loudness * input[n]), expected[n], 2.0e-5 * scale)
                    << "sample " << n;
        }
    }

    using solvantrix::testing::sameBits;

    // A right channel given the left one's coefficients renders as if it had been set itself, for
    // every type, also after it was set to another type and when the left one's settings change.
    TEST (ChannelPins, CopiedParametersRenderAsTheirOwn)
    {
        juce::ScopedNoDenormals noDenormals;

        for (int mode = 0; mode < FilterChannel::numModes; ++mode)
        {
            for (const int before : { mode, (mode + 3) % FilterChannel::numModes })
            {
                SCOPED_TRACE (::testing::Message() << "mode " << mode << " after " << before);
                FilterChannel left, right, own;

                for (auto* channel : { &left, &right, &own })
                {
                    channel->prepare (rate);
                    channel->setParameters (before, 5000.0f, 0.1f);
                }

                left.setParameters (mode, 700.0f, 0.6f);
                own.setParameters (mode, 700.0f, 0.6f);
                right.copyParametersFrom (left);
                EXPECT_EQ (right.getMode(), mode);

                auto viaCopy = noise (400, 3), viaOwn = viaCopy;
                right.processBlock (viaCopy.data(), 400);
                own.processBlock (viaOwn.data(), 400);
                EXPECT_TRUE (sameBits (viaCopy, viaOwn));

                // The copy also carries what the left one knows of its arguments: the same call on
                // both afterwards leaves them alike, a different one moves both.
                for (const auto cutoff : { 700.0f, 2500.0f })
                {
                    right.setParameters (mode, cutoff, 0.6f);
                    own.setParameters (mode, cutoff, 0.6f);
                    right.processBlock (viaCopy.data(), 400);
                    own.processBlock (viaOwn.data(), 400);
                    EXPECT_TRUE (sameBits (viaCopy, viaOwn)) << "then cutoff " << cutoff;
                }
            }
        }
    }

    // A group whose channels do not all run the same ladder type is rendered channel by channel, each
    // with its own type, whichever channel differs.
    TEST (ChannelPins, MixedTypesInOneGroupRenderEachAsItsOwn)
    {
        juce::ScopedNoDenormals noDenormals;
        const std::vector<std::vector<int>> groups = {
            { 0, 1 }, { 1, 0 }, { 0, 0, 1 }, { 1, 1, 1, 0 }, { 0, 2 }, { 2, 0, 0 }, { 7, 7 },
        };

        for (const auto& modes : groups)
        {
            const auto lanes = (int)modes.size();
            std::vector<FilterChannel> alone ((size_t)lanes), together ((size_t)lanes);
            std::vector<std::vector<float>> expected, actual;
            std::vector<FilterChannel*> channels;
            std::vector<float*> samples;

            for (int l = 0; l < lanes; ++l)
            {
                for (auto* channel : { &alone[(size_t)l], &together[(size_t)l] })
                {
                    channel->prepare (rate);
                    channel->setParameters (modes[(size_t)l], 600.0f + 900.0f * (float)l, 0.7f);
                }

                expected.push_back (noise (200, 21u + (uint32_t)l));
                actual.push_back (expected.back());
                alone[(size_t)l].processBlock (expected.back().data(), 200);
            }

            for (int l = 0; l < lanes; ++l)
            {
                channels.push_back (&together[(size_t)l]);
                samples.push_back (actual[(size_t)l].data());
            }

            FilterChannel::processBlocks (channels.data(), samples.data(), lanes, 200);

            for (int l = 0; l < lanes; ++l)
                EXPECT_TRUE (sameBits (expected[(size_t)l], actual[(size_t)l]))
                    << "group of " << lanes << ", lane " << l;
        }
    }
} // namespace
} // namespace solvantrix
