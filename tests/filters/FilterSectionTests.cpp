#include "engine/filter/VoiceFilterSection.h"
#include "filters/SectionFixture.h"
#include "filters/SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace solvantrix
{
namespace
{
using test::Section;
constexpr double rate = Section::rate;

std::vector<float> noise (size_t length, uint32_t seed = 1)
{
    test::Noise generator { seed };
    std::vector<float> x (length);

    for (auto& sample : x)
        sample = 0.8f * generator.next();

    return x;
}

//==============================================================================
// A constant input decays with the 10 Hz corner, whatever the filter rate:
// 1/e after 15.9 ms (763 samples at 48 kHz).
TEST (FilterSection, DcBlockerTimeConstantAtEveryFilterRate)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto factor : { 1, 2, 4, 8 })
    {
        Section s (factor);
        s.section.setFilter (0, FilterChannel::svfLp, 20000.0f, 0.0f);
        std::vector<float> x (4800, 1.0f);
        s.render (x);

        // From the step's arrival (the oversampler delays it by a few samples) to 1/e.
        size_t arrival = 0;

        while (arrival < x.size() && x[arrival] < 0.5f)
            ++arrival;

        auto fallen = arrival;

        while (fallen < x.size() && x[fallen] > 1.0f / std::exp (1.0f))
            ++fallen;

        EXPECT_LT (arrival, 8u) << "filter oversampling " << factor;
        EXPECT_NEAR ((double) (fallen - arrival) / rate * 1000.0, 15.9, 0.5) << "filter oversampling " << factor;
        EXPECT_NEAR (x.back(), std::exp (-2.0 * test::pi * 10.0 * 0.1), 1.0e-4) << "filter oversampling " << factor;
    }
}

// Parallel at balance 0.5 with two identical filters is the single filter, and
// with routing "Filter 1" the second filter has no effect at all.
TEST (FilterSection, RoutingsThatMustEqualTheSingleFilter)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto factor : { 1, 4 })
    {
        Section single (factor, FilterSectionSettings::filter1Only, 0.3f, 0.2f);
        single.section.setFilter (0, FilterChannel::ladderLp24, 2000.0f, 0.4f);

        Section parallel (factor, FilterSectionSettings::parallel, 0.3f, 0.2f);
        parallel.section.setFilter (0, FilterChannel::ladderLp24, 2000.0f, 0.4f);
        parallel.section.setFilter (1, FilterChannel::ladderLp24, 2000.0f, 0.4f);

        Section ignored (factor, FilterSectionSettings::filter1Only, 0.3f, 0.2f);
        ignored.section.setFilter (0, FilterChannel::ladderLp24, 2000.0f, 0.4f);
        ignored.section.setFilter (1, FilterChannel::comb, 300.0f, 1.0f);

        auto a = noise (4096), b = a, c = a;
        single.render (a);
        parallel.render (b);
        ignored.render (c);
        EXPECT_EQ (a, b) << "parallel, filter oversampling " << factor;
        EXPECT_EQ (a, c) << "filter 1 only, filter oversampling " << factor;
    }
}

// Serial routing on the right channel runs filter 1 right, then filter 2 right;
// the order matters because the ladder saturates its input.
TEST (FilterSection, SerialRunsFilterOneThenFilterTwoOfItsChannel)
{
    juce::ScopedNoDenormals noDenormals;
    Section s (1, FilterSectionSettings::serial);
    s.section.setFilter (0, FilterChannel::svfHp, 3000.0f, 0.9f);
    s.section.setFilter (1, FilterChannel::ladderLp24, 1500.0f, 0.3f);

    auto left = noise (2048, 5), right = noise (2048, 7);
    const auto input = right;
    s.render (left, &right);

    FilterChannel first, second;
    first.prepare (rate);
    second.prepare (rate);
    first.setParameters (FilterChannel::svfHp, 3000.0f, 0.9f);
    second.setParameters (FilterChannel::ladderLp24, 1500.0f, 0.3f);
    float previousInput = 0.0f, previousOutput = 0.0f;

    for (size_t n = 0; n < input.size(); ++n)
    {
        const auto y = second.processSample (first.processSample (input[n]));
        const auto expected = y - previousInput + s.settings.dcCoefficient * previousOutput;
        previousInput = y;
        previousOutput = expected;
        ASSERT_FLOAT_EQ (right[n], expected) << n;
    }
}

// Small-signal gain of the saturators: drive lifts by (1 + drive), warmth stays
// near 1 at moderate settings.
TEST (FilterSection, SmallSignalGainOfDriveAndWarmth)
{
    juce::ScopedNoDenormals noDenormals;
    struct Case
    {
        float drive, warmth;
        double expectedGain, tolerance;
    };

    for (const auto c : { Case { 0.0f, 0.0f, 1.0, 0.005 }, Case { 0.5f, 0.0f, 1.5, 0.01 }, Case { 1.0f, 0.0f, 2.0, 0.01 },
                          Case { 0.0f, 0.25f, 1.0, 0.01 } })
    {
        auto make = [&]
        {
            auto s = std::make_shared<Section> (1, FilterSectionSettings::filter1Only, c.drive, c.warmth);
            s->section.setFilter (0, FilterChannel::svfLp, 20000.0f, 0.0f);
            return [s] (float x) mutable
            {
                float* channels[1] = { &x };
                s->section.voiceOutputStage (s->settings, 0.5f, channels, 1, 1);
                return x;
            };
        };

        EXPECT_NEAR (test::steadyGain (make, 1000.0, rate, 0.001), c.expectedGain, c.tolerance)
            << "drive " << c.drive << " warmth " << c.warmth;
    }
}

//==============================================================================
TEST (FilterSection, OversamplerExistsOnlyAboveFactorOne)
{
    juce::ScopedNoDenormals noDenormals;
    VoiceFilterSection section;
    FilterSectionSettings settings;
    section.prepare (rate, 1);
    EXPECT_FALSE (section.hasOversampler());

    section.prepare (rate, 8);
    ASSERT_TRUE (section.hasOversampler());
    EXPECT_EQ (section.getOversampler()->getOversamplingFactor(), 8u);
    EXPECT_EQ (section.filters[0].getRate(), 8 * rate);
    EXPECT_EQ (section.filters[3].getCombLength(), 12804);

    // A call shorter than a modulation step runs exactly count x factor samples.
    settings.setRate (rate, 8);
    float left[10] {}, right[10] {};
    float* channels[2] = { left, right };
    section.voiceOutputStage (settings, 0.5f, channels, 2, 10);
    EXPECT_EQ (section.getLastOversampledCount(), 80);

    section.prepare (rate, 4);
    EXPECT_EQ (section.getOversampler()->getOversamplingFactor(), 4u);

    section.prepare (rate, 1);
    EXPECT_FALSE (section.hasOversampler());
}

// The left channel of a voice renders the same whether it is mono or stereo.
TEST (FilterSection, LeftChannelDoesNotDependOnTheRightOne)
{
    juce::ScopedNoDenormals noDenormals;
    Section mono (4), stereo (4);

    for (auto* s : { &mono, &stereo })
    {
        s->section.setFilter (0, FilterChannel::svfBp, 700.0f, 0.8f);
        s->settings.update (0, 0.4f, 0.4f);
    }

    auto a = noise (1000), b = a, right = noise (1000, 3);
    mono.render (a);
    stereo.render (b, &right);
    EXPECT_EQ (a, b);
}

// Drive at full on a loud sine folds harmonics back into the audio band; running
// the section faster keeps them out. The tone sits on an exact analysis bin
// (about 3.1 kHz), so that every harmonic and alias does too and no window is needed.
TEST (FilterSection, OversamplingLowersDriveAliasing)
{
    juce::ScopedNoDenormals noDenormals;
    constexpr double toneHz = 4233.0 * rate / 65536.0;
    constexpr size_t settle = 24000;
    double worst[4] {};
    const int factors[4] = { 1, 2, 4, 8 };

    for (int i = 0; i < 4; ++i)
    {
        Section s (factors[i], FilterSectionSettings::filter1Only, 1.0f);
        s.section.setFilter (0, FilterChannel::svfLp, 20000.0f, 0.0f);
        std::vector<float> x (65536 + settle);

        for (size_t n = 0; n < x.size(); ++n)
            x[n] = static_cast<float> (0.9 * std::sin (2.0 * test::pi * toneHz * (double) n / rate));

        s.render (x);
        worst[i] = test::worstNonHarmonicDb ({ x.begin() + settle, x.end() }, rate, toneHz, 20.0, 20000.0, false);
        RecordProperty ("worstNonHarmonicDb_x" + std::to_string (factors[i]), std::to_string (worst[i]));
    }

    EXPECT_LT (worst[1], worst[0] - 20.0);
    EXPECT_LT (worst[2], worst[1] - 3.0);
    EXPECT_LT (worst[3], worst[2]);
}

TEST (FilterSection, ModulatedCutoffFollowsKeyEnvelopeSpreadAndModulation)
{
    EXPECT_FLOAT_EQ (modulatedCutoffHz (1000.0f, 60.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 1000.0f);
    EXPECT_FLOAT_EQ (modulatedCutoffHz (1000.0f, 84.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 2000.0f);
    EXPECT_FLOAT_EQ (modulatedCutoffHz (1000.0f, 60.0f, 0.5f, 0.5f, 2.0f, 0.0f, 0.0f, 0.0f), 2000.0f);
    EXPECT_NEAR (modulatedCutoffHz (1000.0f, 60.0f, 0.5f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f), 1000.0f * std::exp2 (-0.125f), 0.01f);
    EXPECT_FLOAT_EQ (modulatedCutoffHz (1000.0f, 60.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f), 2000.0f);
}

} // namespace
} // namespace solvantrix
