// The voice filter section against the formulas written out here, sample for sample: drive, the
// state-variable low-pass, warmth and the DC blocker in their order, and the ladder with its
// resonance feedback and saturated input.

#include "engine/filter/FilterChannel.h"
#include "engine/filter/VoiceFilterSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace solvantrix
{
namespace
{
    constexpr double rate = 48000.0;
    constexpr double pi = 3.14159265358979323846;

    // Rational approximation of tanh with slope 1 at zero. It reaches exactly 1 at x = 3 (3 x 36 /
    // 108), so the cuts on both sides join without a step; past them the fraction would keep
    // growing.
    double tanhApprox (double x)
    {
        if (x > 3.0)
            return 1.0;
        if (x < -3.0)
            return -1.0;
        return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
    }

    std::vector<float> testSignal (int length)
    {
        std::vector<float> x ((size_t)length);
        // A fixed seed, so a failing sample index can be reproduced. It must not be zero, since
        // xorshift never leaves zero. The last factor in the loop is about 1 / 2^31, which keeps
        // samples within -0.9..0.9.
        uint32_t state = 2024;
        for (auto& sample : x)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            sample = 0.9f * (float)(int32_t)state * 4.656613e-10f;
        }
        return x;
    }

    double peakOf (const std::vector<double>& x)
    {
        double p = 0.0;
        for (double v : x)
            p = std::max (p, std::abs (v));
        return p;
    }
} // namespace

TEST (SectionReference, DriveLowPassWarmthAndDcBlockerInOrder)
{
    const double cutoff = 5000.0, resonance = 0.3;
    for (const auto& [drive, warmth] : { std::pair{ 0.0, 0.0 }, std::pair{ 0.6, 0.0 }, std::pair{ 0.0, 1.0 },
                                         std::pair{ 0.0, 0.4 }, std::pair{ 1.0, 0.7 } })
    {
        SCOPED_TRACE (testing::Message() << "drive " << drive << " warmth " << warmth);
        const auto input = testSignal (3000);

        VoiceFilterSection section;
        section.prepare (rate, 1);
        FilterSectionSettings settings;
        settings.setRate (rate, 1);
        settings.update (FilterSectionSettings::filter1Only, (float)drive, (float)warmth);
        section.setFilter (0, FilterChannel::svfLp, (float)cutoff, (float)resonance);
        auto actual = input;
        // Blocks of 16, with 8 samples left for the last one. Filter state has to carry across the
        // calls, because the reference below runs through the signal unbroken.
        for (size_t start = 0; start < actual.size(); start += 16)
        {
            float* channels[2] = { actual.data() + start, nullptr };
            section.voiceOutputStage (settings, 0.5f, channels, 1, (int)std::min<size_t> (16, actual.size() - start));
        }

        // The curve has slope 1 at zero, so a quiet signal gets the gain driveGain x driveNorm = 1
        // + drive: 0.6 gives 2.8 x 0.571 = 1.6.
        const double driveGain = 1.0 + 3.0 * drive, driveNorm = (1.0 + drive) / driveGain;
        const double warmthGain = 1.0 + 3.0 * warmth, bias = 0.3 * warmth;
        // The bias shifts the working point, offset is what silence would then produce, and
        // warmthNorm undoes the slope there so quiet signals stay near their level. Warmth 1 gives
        // offset 0.854 and a norm of about 0.92; the floor of 0.05 bounds the norm where the curve
        // is nearly flat.
        const double offset = tanhApprox (bias * warmthGain);
        const double warmthNorm = 1.0 / (std::max (1.0 - offset * offset, 0.05) * warmthGain);
        const double g = std::tan (pi * cutoff / rate), damping = 2.0 - resonance * 1.975;
        const double a1 = 1.0 / (1.0 + g * (g + damping)), a2 = g * a1, a3 = g * a2;
        // Feedback for a corner near 10 Hz, about 0.99869 at this rate.
        const double dc = 1.0 - 2.0 * pi * 10.0 / rate;
        double ic1 = 0.0, ic2 = 0.0, previousIn = 0.0, previousOut = 0.0;
        std::vector<double> expected;
        for (float sample : input)
        {
            double x = sample;
            // Zero drive has to skip the stage, as the curve bends the signal even at gain 1.
            if (drive > 0.0)
                x = tanhApprox (driveGain * x) * driveNorm;
            const double e = x - ic2;
            // Both outputs come from the old integrator states, so ic1 and ic2 may move on only
            // after them.
            const double bp = a1 * ic1 + a2 * e;
            const double lp = ic2 + a2 * ic1 + a3 * e;
            ic1 = 2.0 * bp - ic1;
            ic2 = 2.0 * lp - ic2;
            double y = lp;
            if (warmth > 0.0)
                y = (tanhApprox ((y + bias) * warmthGain) - offset) * warmthNorm;
            const double out = y - previousIn + dc * previousOut;
            previousIn = y;
            previousOut = out;
            expected.push_back (out);
        }

        // The tolerance follows the peak, since the section works on float samples and the
        // reference in double.
        const double scale = peakOf (expected);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR (actual[i], expected[i], 2.0e-5 * scale) << "sample " << i;
    }
}

TEST (SectionReference, LadderFollowsItsFeedbackEstimateAndFourStages)
{
    for (const auto& [mode, cutoff, resonance] :
         { std::tuple{ 0, 1000.0, 0.5 }, std::tuple{ 1, 300.0, 0.3 }, std::tuple{ 0, 30000.0, 0.0 },
           std::tuple{ 0, 5.0, 0.2 }, std::tuple{ 1, 8000.0, 0.55 } })
    {
        SCOPED_TRACE (testing::Message() << "mode " << mode << " cutoff " << cutoff << " resonance " << resonance);
        const auto input = testSignal (3000);

        FilterChannel channel;
        channel.prepare (rate);
        channel.setParameters (mode, (float)cutoff, (float)resonance);

        // 30000 Hz is held to 21600 and 5 Hz to 10, so those two cases test the clamp.
        const double fc = std::clamp (cutoff, 10.0, 0.45 * rate);
        const double g = std::tan (pi * fc / rate);
        const double G = g / (1.0 + g), G4 = G * G * G * G, h = 1.0 - G;
        const double k = std::clamp (resonance, 0.0, 1.0) * 4.2;
        double s[4]{};
        std::vector<double> expected;
        for (float sample : input)
        {
            const double x = sample;
            // Solves the feedback loop without a sample of delay. Each stage gives G x input + h x
            // state, so the fourth output is G4 x (x - k x output) plus the state terms, and
            // dividing by 1 + G4 x k isolates it. The saturation is left out, which makes this an
            // estimate.
            const double estimate =
                (((h * s[0] * G + h * s[1]) * G + h * s[2]) * G + h * s[3] + G4 * x) / (G4 * k + 1.0);
            // Feedback and make-up gain enter before the saturation: resonance 0.5 gives k = 2.1
            // and a gain of 1.525.
            double in = tanhApprox ((x - k * estimate) * (1.0 + 0.25 * k));
            double taps[4];
            for (int stage = 0; stage < 4; ++stage)
            {
                const double v = (in - s[stage]) * G;
                const double y = v + s[stage];
                s[stage] = y + v;
                taps[stage] = in = y;
            }
            expected.push_back (mode == 0 ? taps[3] : taps[1]);
        }

        const double scale = peakOf (expected);
        // The channel runs here, once per sample and in order, because each call advances its
        // state.
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR (channel.processSample (input[i]), expected[i], 2.0e-5 * scale) << "sample " << i;
    }
}

} // namespace solvantrix
