// Voices whose sections share lanes sound as if each ran alone in the voice's 16-sample calls: more
// voices than one group of lanes holds (mono and stereo), at every output-stage factor, over a call
// longer than the oversampler's block and not a multiple of it.

#include "engine/filter/VoiceFilterSection.h"
#include "filters/SignalMeasure.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace solvantrix
{
namespace
{
    constexpr double rate = 48000.0;
    constexpr int voices = 19; // stereo: groups of 8, 8 and 3 voices; mono: 16 and 3
    constexpr int count = 40;  // 16 + 16 + 8

    // Depends on v and factor alone, so the three sections made for one voice start out identical.
    // The two filter types repeat only every six voices and the cutoffs differ for each, so lanes
    // that run together hold unlike filters and a mix-up between them would show.
    void setUp (VoiceFilterSection& section, int factor, int v)
    {
        section.prepare (rate, factor);
        section.setFilter (0, v % 3 == 0 ? FilterChannel::svfLp : FilterChannel::ladderLp24, 500.0f + 300.0f * (float)v, 0.4f);
        section.setFilter (1, v % 2 == 0 ? FilterChannel::svfHp : FilterChannel::svfBp, 3000.0f - 100.0f * (float)v, 0.3f);
    }

    // The same seed must give the same samples again, since the mono check rebuilds an untouched
    // buffer from its seed.
    std::vector<float> noise (uint32_t seed)
    {
        test::Noise generator{ seed };
        std::vector<float> x (count);
        for (auto& sample : x)
            sample = 0.7f * generator.next();
        return x;
    }
} // namespace

// Renders each voice three ways from equal input: a in calls of at most 16 samples, b in one call
// of 40, c in one call together with all the other voices. The first is the reference for the
// other two.
TEST (SectionLanes, ManyVoicesInOneCallMatchEachVoiceAloneInSixteenSampleCalls)
{
    juce::ScopedNoDenormals noDenormals;

    for (const int numChannels : { 1, 2 })
        for (const int factor : { 1, 2, 8 })
        {
            SCOPED_TRACE (testing::Message() << numChannels << " channels, x" << factor);
            FilterSectionSettings settings;
            // The same factor goes to prepare in setUp, so settings and sections agree on the
            // oversampled rate.
            settings.setRate (rate, factor);
            settings.update (FilterSectionSettings::parallel, 0.5f, 0.3f);

            // Each way of rendering needs its own sections, because filter state carries over from
            // call to call.
            std::vector<VoiceFilterSection> pieces (voices), whole (voices), together (voices);
            std::vector<std::array<std::vector<float>, 2>> a (voices), b (voices), c (voices);
            std::vector<float> balances (voices);
            // The entries of channels point into this vector, so it gets its full size here and
            // must not grow while they are in use.
            std::vector<std::array<float*, 2>> pointers (voices);
            std::vector<float* const*> channels (voices);
            std::vector<VoiceFilterSection*> sections (voices);

            for (int v = 0; v < voices; ++v)
            {
                for (auto* s : { &pieces[(size_t)v], &whole[(size_t)v], &together[(size_t)v] })
                    setUp (*s, factor, v);

                // Spreads the balance from 0 for the first voice to 1 for the last; voice 9 gets 9
                // / 18 = 0.5.
                balances[(size_t)v] = (float)v / (float)(voices - 1);
                // Both channels are filled even for mono, so that a write to the unused right
                // buffer can be noticed. Seeds run from 11 to 48 without repeating.
                for (int ch = 0; ch < 2; ++ch)
                    a[(size_t)v][(size_t)ch] = b[(size_t)v][(size_t)ch] = c[(size_t)v][(size_t)ch] =
                        noise (11u + (uint32_t)(2 * v + ch));

                // One voice at a time, in the voice's calls of at most 16 samples.
                for (int start = 0; start < count; start += 16)
                {
                    float* piece[2] = { a[(size_t)v][0].data() + start, a[(size_t)v][1].data() + start };
                    pieces[(size_t)v].voiceOutputStage (settings, balances[(size_t)v], piece, numChannels,
                                                        std::min (16, count - start));
                }

                float* all[2] = { b[(size_t)v][0].data(), b[(size_t)v][1].data() };
                whole[(size_t)v].voiceOutputStage (settings, balances[(size_t)v], all, numChannels, count);

                pointers[(size_t)v] = { c[(size_t)v][0].data(), c[(size_t)v][1].data() };
                channels[(size_t)v] = pointers[(size_t)v].data();
                sections[(size_t)v] = &together[(size_t)v];
            }

            // Renders in place: the results replace the noise in c.
            VoiceFilterSection::voiceOutputStages (settings, sections.data(), balances.data(), channels.data(), voices,
                                                   numChannels, count);

            for (int v = 0; v < voices; ++v)
            {
                // The last of the calls of 16, 16 and 8 samples leaves 8 * factor here, while a
                // single call reports all 40: at factor 8 that is 64 against 320.
                EXPECT_EQ (pieces[(size_t)v].getLastOversampledCount(), 8 * factor) << v;
                EXPECT_EQ (whole[(size_t)v].getLastOversampledCount(), count * factor) << v;
                EXPECT_EQ (together[(size_t)v].getLastOversampledCount(), count * factor) << v;

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    // Compared without a tolerance: splitting the call or sharing lanes may not
                    // change a sample even by rounding.
                    EXPECT_EQ (b[(size_t)v][(size_t)ch], a[(size_t)v][(size_t)ch]) << "one call, voice " << v << " channel " << ch;
                    EXPECT_EQ (c[(size_t)v][(size_t)ch], a[(size_t)v][(size_t)ch]) << "shared lanes, voice " << v << " channel " << ch;
                }

                if (numChannels == 1)
                {
                    EXPECT_EQ (c[(size_t)v][1], noise (11u + (uint32_t)(2 * v + 1))) << "a mono voice's right buffer is left alone";
                }
            }
        }
}

} // namespace solvantrix
