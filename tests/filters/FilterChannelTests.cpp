#include "engine/filter/FastTanh.h"
#include "engine/filter/FilterChannel.h"
#include "filters/SignalMeasure.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace solvantrix
{
namespace
{
using test::toDb;

constexpr double rate = 48000.0;

FilterChannel makeFilter (int mode, float cutoffHz, float resonance, double channelRate = rate)
{
    FilterChannel filter;
    filter.prepare (channelRate);
    filter.setParameters (mode, cutoffHz, resonance);
    return filter;
}

auto processOf (int mode, float cutoffHz, float resonance)
{
    return [=]
    {
        return [filter = makeFilter (mode, cutoffHz, resonance)] (float x) mutable { return filter.processSample (x); };
    };
}

std::vector<float> impulseResponse (FilterChannel& filter, int length)
{
    std::vector<float> out ((size_t) length, 0.0f);

    for (int n = 0; n < length; ++n)
        out[(size_t) n] = filter.processSample (n == 0 ? 1.0f : 0.0f);

    return out;
}

float peakOf (const std::vector<float>& x, size_t from)
{
    float peak = 0.0f;

    for (auto n = from; n < x.size(); ++n)
        peak = std::max (peak, std::abs (x[n]));

    return peak;
}

//==============================================================================
TEST (FastTanh, SaturatesAtThreeAndStaysOdd)
{
    EXPECT_FLOAT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (fastTanh (1.0f), 28.0f / 36.0f);
    EXPECT_FLOAT_EQ (fastTanh (3.0f), 1.0f);
    EXPECT_FLOAT_EQ (fastTanh (2.999f), fastTanh (-2.999f) * -1.0f);
    EXPECT_FLOAT_EQ (fastTanh (50.0f), 1.0f);
    EXPECT_FLOAT_EQ (fastTanh (-50.0f), -1.0f);

    // Monotonic up to float rounding at the knee.
    for (float x = -3.5f; x < 3.5f; x += 0.01f)
        EXPECT_LE (fastTanh (x), fastTanh (x + 0.01f) + 1.0e-6f) << x;
}

//==============================================================================
struct ResponseCase
{
    int mode;
    float resonance;
    double frequencyHz;
    double toleranceDb;
};

// The analogue prototype each type is built on, at the bilinear-prewarped
// frequency ratio (exact at the cutoff): second-order sections with damping
// 2 - 1.975 resonance, the ladder as four first-order stages.
double prototypeDb (int mode, float resonance, double frequencyHz, double cutoffHz)
{
    const auto w = std::tan (test::pi * frequencyHz / rate) / std::tan (test::pi * cutoffHz / rate);
    const auto k = 2.0 - 1.975 * resonance;
    const auto d = std::sqrt ((1.0 - w * w) * (1.0 - w * w) + (k * w) * (k * w));
    const auto stage = 1.0 / std::sqrt (1.0 + w * w);

    switch (mode)
    {
        case FilterChannel::ladderLp24: return toDb (std::pow (stage, 4.0));
        case FilterChannel::ladderLp12: return toDb (stage * stage);
        case FilterChannel::svfLp: return toDb (1.0 / d);
        case FilterChannel::svfHp: return toDb (w * w / d);
        case FilterChannel::svfBp: return toDb (k * w / d);
        case FilterChannel::svfNotch: return toDb (std::abs (1.0 - w * w) / d);
        default: return 0.0;
    }
}

class FilterResponse : public ::testing::TestWithParam<ResponseCase>
{
};

// Cutoff 1 kHz at 48 kHz, sine amplitude 0.01 (the ladder input passes fastTanh,
// so louder sines read lower).
TEST_P (FilterResponse, FollowsItsPrototype)
{
    juce::ScopedNoDenormals noDenormals;
    const auto c = GetParam();
    const auto gain = test::steadyGain (processOf (c.mode, 1000.0f, c.resonance), c.frequencyHz, rate, 0.01);
    EXPECT_NEAR (toDb (gain), prototypeDb (c.mode, c.resonance, c.frequencyHz, 1000.0), c.toleranceDb);
}

INSTANTIATE_TEST_SUITE_P (
    Responses,
    FilterResponse,
    ::testing::Values (
        // Band-pass: gain 1.000 +-0.01 at its centre for any resonance.
        ResponseCase { FilterChannel::svfBp, 0.0f, 1000.0, 0.086 },
        ResponseCase { FilterChannel::svfBp, 0.5f, 1000.0, 0.086 },
        ResponseCase { FilterChannel::svfBp, 1.0f, 1000.0, 0.086 },
        ResponseCase { FilterChannel::svfBp, 0.0f, 10000.0, 0.05 },
        // -6.02 dB at the cutoff with resonance 0, +32 dB (damping 0.025) with resonance 1.
        ResponseCase { FilterChannel::svfLp, 0.0f, 1000.0, 0.05 },
        ResponseCase { FilterChannel::svfLp, 1.0f, 1000.0, 0.1 },
        ResponseCase { FilterChannel::svfLp, 0.0f, 100.0, 0.05 },
        ResponseCase { FilterChannel::svfLp, 0.0f, 10000.0, 0.1 },
        ResponseCase { FilterChannel::svfHp, 0.0f, 1000.0, 0.05 },
        ResponseCase { FilterChannel::svfHp, 0.0f, 20.0, 0.1 },
        ResponseCase { FilterChannel::svfHp, 0.0f, 10000.0, 0.05 },
        ResponseCase { FilterChannel::svfNotch, 0.0f, 100.0, 0.05 },
        ResponseCase { FilterChannel::svfNotch, 0.0f, 3000.0, 0.05 },
        // Ladder at resonance 0: -12 dB (LP 24) and -6 dB (LP 12) at the cutoff.
        ResponseCase { FilterChannel::ladderLp24, 0.0f, 1000.0, 0.1 },
        ResponseCase { FilterChannel::ladderLp12, 0.0f, 1000.0, 0.1 },
        ResponseCase { FilterChannel::ladderLp24, 0.0f, 50.0, 0.1 },
        ResponseCase { FilterChannel::ladderLp24, 0.0f, 8000.0, 0.3 },
        ResponseCase { FilterChannel::ladderLp12, 0.0f, 8000.0, 0.2 }));

TEST (FilterResponse, NotchRemovesItsCentre)
{
    juce::ScopedNoDenormals noDenormals;
    const auto gain = test::steadyGain (processOf (FilterChannel::svfNotch, 1000.0f, 0.0f), 1000.0, rate);
    EXPECT_LT (toDb (gain), -60.0);
}

//==============================================================================
std::vector<float> ladderRing (int mode, float resonance, float cutoffHz, int length)
{
    auto filter = makeFilter (mode, cutoffHz, resonance);
    return impulseResponse (filter, length);
}

// The feedback gain (1 + k/4) sits inside the saturator on the whole error term,
// so the loop self-oscillates from about 59 % resonance and is silent below.
TEST (LadderResonance, OscillatesFromAboutSixtyPercent)
{
    juce::ScopedNoDenormals noDenormals;
    struct Case
    {
        float resonance;
        bool sustains;
    };

    for (const auto c : { Case { 0.5f, false }, Case { 0.55f, false }, Case { 0.65f, true }, Case { 1.0f, true } })
    {
        const auto out = ladderRing (FilterChannel::ladderLp24, c.resonance, 1000.0f, 96000);
        const auto tail = peakOf (out, 84000);

        if (c.sustains)
            EXPECT_GT (tail, 0.05f) << c.resonance;
        else
            EXPECT_LT (tail, 1.0e-6f) << c.resonance;
    }
}

TEST (LadderResonance, SelfOscillationSitsOnTheCutoff)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto mode : { FilterChannel::ladderLp24, FilterChannel::ladderLp12 })
    {
        for (const auto cutoffHz : { 200.0f, 1000.0f, 5000.0f })
        {
            const auto out = ladderRing (mode, 1.0f, cutoffHz, 96000);
            const std::vector<float> tail (out.begin() + 72000, out.end());
            const auto hz = testing::zeroCrossingFrequencyHz (tail.data(), (int)tail.size(), rate);
            const auto cents = 1200.0 * std::log2 (hz / cutoffHz);
            EXPECT_NEAR (cents, 0.0, 10.0) << mode << " at " << cutoffHz;
        }
    }

    const auto out = ladderRing (FilterChannel::ladderLp24, 1.0f, 1000.0f, 96000);
    EXPECT_NEAR (peakOf (out, 72000), 0.30f, 0.05f);
}

//==============================================================================
// Vowel A at the bottom of the sweep, I at its middle (20 x sqrt(1000) Hz), U at the top.
TEST (Formant, PeaksOnTheVowelTable)
{
    juce::ScopedNoDenormals noDenormals;
    struct Case
    {
        float cutoffHz;
        double formants[3];
    };

    for (const auto& c : { Case { 20.0f, { 730.0, 1090.0, 2440.0 } },
                           Case { 632.4555f, { 270.0, 2290.0, 3010.0 } },
                           Case { 20000.0f, { 300.0, 870.0, 2240.0 } } })
    {
        auto filter = makeFilter (FilterChannel::formant, c.cutoffHz, 1.0f);
        const auto response = impulseResponse (filter, 16384);

        for (const auto expected : c.formants)
        {
            double peakHz = 0.0, peak = 0.0;

            for (auto f = expected * 0.9; f <= expected * 1.1; f += 1.0)
            {
                const auto magnitude = test::responseMagnitude (response, f, rate);

                if (magnitude > peak)
                {
                    peak = magnitude;
                    peakHz = f;
                }
            }

            EXPECT_NEAR (peakHz / expected, 1.0, 0.03) << "cutoff " << c.cutoffHz << ", formant " << expected;
        }
    }
}

//==============================================================================
// The comb's longest delay is one period of 30 Hz at the channel's own rate.
TEST (Comb, EchoesEveryPeriodOfItsLowestFrequency)
{
    juce::ScopedNoDenormals noDenormals;

    for (const auto channelRate : { 48000.0, 96000.0 })
    {
        const auto period = static_cast<size_t> (channelRate / 30.0);
        auto filter = makeFilter (FilterChannel::comb, 20.0f, 0.5f, channelRate);
        EXPECT_FLOAT_EQ (filter.getCombDelay(), static_cast<float> (period));

        const auto out = impulseResponse (filter, (int) (3 * period + 100));

        // Nothing before the first echo; every echo starts on its period.
        EXPECT_EQ (peakOf ({ out.begin() + 1, out.begin() + (long) period }, 0), 0.0f);

        for (size_t echo = 1; echo <= 3; ++echo)
        {
            EXPECT_GT (std::abs (out[echo * period]), 0.01f) << channelRate << " echo " << echo;
            EXPECT_GT (std::abs (out[echo * period]), 100.0f * std::abs (out[echo * period - 1]))
                << channelRate << " echo " << echo;
        }
    }
}

TEST (Comb, OutputGainFallsWithFeedback)
{
    auto filter = makeFilter (FilterChannel::comb, 20.0f, 1.0f);
    EXPECT_FLOAT_EQ (filter.getCombFeedback(), 0.97f);
    EXPECT_NEAR (filter.processSample (1.0f), 0.2725f, 1.0e-6f);
}

// A reset after any amount of comb work (a part of the line, all of it, several rounds of it, and a
// second reset) leaves a comb that renders exactly as a fresh one. The longest delay reads the whole
// line back, so an entry left over anywhere shows.
TEST (Comb, ResetAfterAnyUseRendersAsAFreshComb)
{
    juce::ScopedNoDenormals noDenormals;
    const auto fresh = makeFilter (FilterChannel::comb, 20.0f, 0.9f);
    const auto length = fresh.getCombLength();

    const auto render = [length] (FilterChannel& filter)
    {
        test::Noise noise { 7 };
        std::vector<float> out;
        for (int n = 0; n < 2 * length + 32; ++n)
            out.push_back (filter.processSample (noise.next()));
        return out;
    };

    auto reference = fresh;
    const auto expected = render (reference);

    for (const int used : { 1, 1000, length - 1, length, length + 1, 3 * length + 5 })
    {
        for (const int resets : { 1, 2 })
        {
            auto filter = fresh;
            test::Noise noise { 3 };
            for (int n = 0; n < used; ++n)
                filter.processSample (noise.next());
            for (int r = 0; r < resets; ++r)
                filter.reset();

            ASSERT_EQ (render (filter), expected) << "after " << used << " samples, " << resets << " resets";
        }
    }
}

//==============================================================================
// Every type, at both ends of every setting and beyond them: finite output for
// noise at ten times full scale, the ladder within its saturation bound, and a
// reset that leaves nothing behind.
class FilterStability : public ::testing::TestWithParam<int>
{
};

TEST_P (FilterStability, FiniteForAnySettingAndInput)
{
    juce::ScopedNoDenormals noDenormals;
    const auto mode = GetParam();
    const auto isLadder = mode == FilterChannel::ladderLp24 || mode == FilterChannel::ladderLp12;
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto channelRate : { 44100.0, 384000.0 })
    {
        for (const auto cutoffHz : { -5.0f, 0.0f, 20.0f, 1000.0f, 20000.0f, 1.0e9f, inf, -inf, nan })
        {
            for (const auto resonance : { 0.0f, 1.0f, 7.0f, -1.0f, nan })
            {
                auto filter = makeFilter (mode, cutoffHz, resonance, channelRate);
                test::Noise noise;
                float peak = 0.0f;

                for (int n = 0; n < 8192; ++n)
                {
                    const auto y = filter.processSample (10.0f * noise.next());
                    ASSERT_TRUE (std::isfinite (y)) << "cutoff " << cutoffHz << " resonance " << resonance;
                    peak = std::max (peak, std::abs (y));
                }

                if (isLadder)
                {
                    EXPECT_LE (peak, 1.8f) << "cutoff " << cutoffHz << " resonance " << resonance;
                }

                filter.reset();

                for (int n = 0; n < 4096; ++n)
                    ASSERT_EQ (filter.processSample (0.0f), 0.0f);
            }
        }
    }

    // Settings changed every 16 samples, as the modulation step does. A jump of the
    // coefficients can leave the stage states above their static bound for a moment,
    // so the ladder is held to a looser bound here.
    auto filter = makeFilter (mode, 1000.0f, 0.5f);
    test::Noise noise, settings { 99 };

    for (int n = 0; n < 96000; ++n)
    {
        if (n % 16 == 0)
            filter.setParameters (mode,
                                  20.0f * std::pow (1000.0f, 0.5f + 0.5f * settings.next()),
                                  0.5f + 0.5f * settings.next());

        const auto y = filter.processSample (10.0f * noise.next());
        ASSERT_TRUE (std::isfinite (y)) << n;

        if (isLadder)
        {
            ASSERT_LE (std::abs (y), 3.0f) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryType, FilterStability, ::testing::Range (0, (int) FilterChannel::numModes));

//==============================================================================
// After a mono render the right channel takes over the left channel's state and
// continues sample for sample alike (the comb line is not handed over).
TEST (FilterChannel, RightChannelContinuesFromTheCopiedState)
{
    juce::ScopedNoDenormals noDenormals;

    for (int mode = 0; mode < FilterChannel::comb; ++mode)
    {
        auto left = makeFilter (mode, 800.0f, 0.7f);
        auto right = makeFilter (mode, 800.0f, 0.7f);
        test::Noise noise;

        for (int n = 0; n < 1000; ++n)
            left.processSample (noise.next());

        right.copyStateFrom (left);

        for (int n = 0; n < 500; ++n)
        {
            const auto x = noise.next();
            ASSERT_EQ (left.processSample (x), right.processSample (x)) << "mode " << mode << " sample " << n;
        }
    }
}

} // namespace
} // namespace solvantrix
