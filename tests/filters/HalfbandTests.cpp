#include "engine/oversampling/HalfbandFir.h"
#include "filters/SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
using test::toDb;

// Gain of a decimating process at a frequency given as a fraction of its input
// rate, from a rendered sine and cosine (any output phase, also at the output's
// Nyquist frequency).
template <typename MakeDecimator>
double decimatedGainDb (MakeDecimator make, int factor, double fraction)
{
    constexpr int settle = 256, measure = 16384;
    double power = 0.0;

    for (int quadrature = 0; quadrature < 2; ++quadrature)
    {
        auto decimator = make();
        std::vector<float> input ((size_t) factor);
        double sum = 0.0;

        for (int n = 0; n < settle + measure; ++n)
        {
            for (int k = 0; k < factor; ++k)
            {
                const auto phase = 2.0 * test::pi * fraction * (n * factor + k);
                input[(size_t) k] = static_cast<float> (quadrature == 0 ? std::sin (phase) : std::cos (phase));
            }

            float out = 0.0f;
            decimator.process (factor, input.data(), &out, 1);

            if (n >= settle)
                sum += static_cast<double> (out) * out;
        }

        power += sum / measure;
    }

    return 10.0 * std::log10 (power);
}

struct Stage
{
    HalfbandFir fir;

    void process (int, const float* input, float* output, int) noexcept { *output = fir.process (input[0], input[1]); }
};

double stageGainDb (int taps, double fraction)
{
    return decimatedGainDb ([taps] { return Stage { HalfbandFir (taps) }; }, 2, fraction);
}

double worstInBandDb (int taps, double from, double to)
{
    double worst = -400.0;

    for (auto f = from; f <= to + 1.0e-9; f += 0.0025)
        worst = std::max (worst, stageGainDb (taps, f));

    return worst;
}

//==============================================================================
TEST (HalfbandFir, SixtyThreeTapResponse)
{
    for (auto f = 0.0; f <= 0.2 + 1.0e-9; f += 0.02)
        EXPECT_NEAR (stageGainDb (63, f), 0.0, 0.002) << f;

    EXPECT_NEAR (stageGainDb (63, 0.25), -6.02, 0.01);
    EXPECT_LE (worstInBandDb (63, 0.3, 0.5), -75.0);
}

TEST (HalfbandFir, TwentyThreeTapResponse)
{
    EXPECT_NEAR (stageGainDb (23, 0.0), 0.0, 1.0e-4);
    EXPECT_NEAR (stageGainDb (23, 0.2), -1.09, 0.05);
    EXPECT_NEAR (stageGainDb (23, 0.25), -6.02, 0.01);
    EXPECT_LE (worstInBandDb (23, 0.4, 0.5), -77.0);
}

// An impulse on the first input of a pair comes out as one sample, the centre tap,
// (taps - 1) / 4 outputs later: the fixed delay, and proof that the even taps are zero.
TEST (HalfbandFir, ImpulseMeetsOnlyTheCentreTap)
{
    for (const auto [taps, delay] : { std::pair { 63, 15 }, std::pair { 23, 5 } })
    {
        HalfbandFir fir (taps);
        EXPECT_GT (fir.getCoefficients().centre, 0.5f);

        for (int j = 0; j < 40; ++j)
        {
            const auto out = fir.process (j == 0 ? 1.0f : 0.0f, 0.0f);

            if (j == delay)
                EXPECT_FLOAT_EQ (out, fir.getCoefficients().centre) << taps;
            else
                EXPECT_EQ (out, 0.0f) << taps << " output " << j;
        }
    }

    EXPECT_NEAR (HalfbandFir (63).getCoefficients().odd[0], 0.317f, 0.001f);
    EXPECT_NEAR (HalfbandFir (23).getCoefficients().odd[0], 0.308f, 0.001f);
}

// Frequencies as fractions of the base (output) rate. Everything that would fold
// into the lower 60 % of the output band is removed by at least 75 dB.
TEST (HalfbandDecimator, RejectsWhatWouldAlias)
{
    struct Case
    {
        int factor;
        double baseFraction;
    };

    for (const auto c : { Case { 2, 0.7 }, Case { 2, 0.85 }, Case { 2, 1.0 }, Case { 4, 0.7 }, Case { 4, 1.0 },
                          Case { 4, 1.3 }, Case { 4, 1.8 }, Case { 4, 2.0 } })
    {
        const auto gain = decimatedGainDb ([] { return HalfbandDecimator(); }, c.factor, c.baseFraction / c.factor);
        EXPECT_LE (gain, -75.0) << "factor " << c.factor << " at " << c.baseFraction;
    }

    for (const auto factor : { 2, 4 })
    {
        EXPECT_NEAR (decimatedGainDb ([] { return HalfbandDecimator(); }, factor, 0.05 / factor), 0.0, 0.005);
        EXPECT_NEAR (decimatedGainDb ([] { return HalfbandDecimator(); }, factor, 0.4 / factor), 0.0, 0.1);
    }
}

TEST (HalfbandDecimator, ResetForgetsTheHistory)
{
    HalfbandDecimator decimator;
    test::Noise noise;
    float input[64], output[16];

    for (auto& x : input)
        x = noise.next();

    decimator.process (4, input, output, 16);
    decimator.reset();

    const float silence[64] {};
    decimator.process (4, silence, output, 16);

    for (const auto y : output)
        EXPECT_EQ (y, 0.0f);
}

} // namespace
} // namespace solvantrix
