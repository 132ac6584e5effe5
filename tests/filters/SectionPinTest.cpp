// Pins on the filter section beside the reference tests: a reset forgets everything a note left
// behind (filters, DC blockers, oversampler) on both channels.

#include "engine/filter/VoiceFilterSection.h"
#include "filters/SectionFixture.h"
#include "filters/SignalMeasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace solvantrix
{
namespace
{
    constexpr double rate = test::Section::rate;

    // Both filters set, so a reset has a ladder and a comb to forget.
    struct Section : test::Section
    {
        Section (int filterOversampling, int routing, float drive, float warmth)
            : test::Section (filterOversampling, routing, drive, warmth)
        {
            balance = 0.3f;
            section.setFilter (0, FilterChannel::ladderLp24, 1800.0f, 0.5f);
            section.setFilter (1, FilterChannel::comb, 400.0f, 0.7f);
        }
    };

    std::vector<float> noiseWithOffset (size_t length, uint32_t seed, float offset)
    {
        test::Noise generator{ seed };
        std::vector<float> x (length);
        for (auto& sample : x)
            sample = offset + 0.5f * generator.next();
        return x;
    }
} // namespace

TEST (SectionPins, AResetSectionSoundsLikeAFreshOne)
{
    juce::ScopedNoDenormals noDenormals;
    for (const int factor : { 1, 2 })
    {
        SCOPED_TRACE (factor);
        Section used (factor, FilterSectionSettings::parallel, 0.4f, 0.3f);
        auto l = noiseWithOffset (1000, 3, 0.6f), r = noiseWithOffset (1000, 4, -0.6f);
        used.render (l, &r); // leaves a charged DC blocker and ringing filters on both sides
        used.section.reset();

        Section fresh (factor, FilterSectionSettings::parallel, 0.4f, 0.3f);
        auto a = noiseWithOffset (512, 9, 0.0f), b = noiseWithOffset (512, 10, 0.0f);
        auto c = a, d = b;
        used.render (a, &b);
        fresh.render (c, &d);
        EXPECT_EQ (a, c) << "left";
        EXPECT_EQ (b, d) << "right";
    }
}

// Parallel: both filters take the same input and the balance crossfades, 0 all filter 1, 1 all
// filter 2; a balance outside 0..1 is taken at its bound.
TEST (SectionPins, ParallelBalanceCrossfadesTheTwoFilters)
{
    juce::ScopedNoDenormals noDenormals;
    for (const float balance : { 0.0f, 0.3f, 1.0f, 1.5f, -0.5f })
    {
        SCOPED_TRACE (balance);
        test::Section s (1, FilterSectionSettings::parallel);
        s.balance = balance;
        s.section.setFilter (0, FilterChannel::svfHp, 2500.0f, 0.6f);
        s.section.setFilter (1, FilterChannel::ladderLp24, 900.0f, 0.4f);

        auto x = noiseWithOffset (800, 21, 0.0f);
        const auto input = x;
        s.render (x);
        const auto& settings = s.settings;

        FilterChannel first, second;
        first.prepare (rate);
        second.prepare (rate);
        first.setParameters (FilterChannel::svfHp, 2500.0f, 0.6f);
        second.setParameters (FilterChannel::ladderLp24, 900.0f, 0.4f);
        const float mix = balance < 0.0f ? 0.0f : (balance > 1.0f ? 1.0f : balance);
        float previousInput = 0.0f, previousOutput = 0.0f;
        for (size_t n = 0; n < input.size(); ++n)
        {
            const float a = first.processSample (input[n]), b = second.processSample (input[n]);
            const float y = a + (b - a) * mix;
            const float expected = y - previousInput + settings.dcCoefficient * previousOutput;
            previousInput = y;
            previousOutput = expected;
            ASSERT_NEAR (x[n], expected, 1.0e-6f) << n;
        }
    }
}

// After a mono call each right filter takes over its left filter's state, filter 1 from filter 1 and
// filter 2 from filter 2, so a voice that turns stereo continues from matching filters.
TEST (SectionPins, MonoCallsHandTheLeftFiltersStateToTheRightOnes)
{
    juce::ScopedNoDenormals noDenormals;
    test::Section s (1, FilterSectionSettings::serial);
    auto& section = s.section;
    section.setFilter (0, FilterChannel::ladderLp24, 1200.0f, 0.5f);
    section.setFilter (1, FilterChannel::svfBp, 700.0f, 0.8f);
    auto x = noiseWithOffset (160, 31, 0.0f);
    for (size_t start = 0; start < x.size(); start += 16)
    {
        float* channels[1] = { x.data() + start };
        section.voiceOutputStage (s.settings, 0.5f, channels, 1, 16);
        section.copyLeftToRight();
    }

    for (const int filter : { 0, 2 })
    {
        SCOPED_TRACE (filter);
        auto left = section.filters[(size_t)filter], right = section.filters[(size_t)filter + 1];
        for (int i = 0; i < 64; ++i)
        {
            const float in = i == 0 ? 1.0f : 0.0f;
            ASSERT_EQ (left.processSample (in), right.processSample (in)) << i;
        }
    }
}

} // namespace solvantrix
