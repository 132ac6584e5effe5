// The half-band decimators against their design written out here: the Blackman-windowed sinc
// taps normalised to a sum of 1, and the decimation read from a ring of recent inputs around a
// centre a fixed number of samples back, for one stage (2x) and two (4x), across resets.

#include "engine/oversampling/HalfbandFir.h"
#include "filters/SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace solvantrix
{
namespace
{
    // Tap i of an N-tap stage, i = -M..M, before normalising.
    double rawTap (int taps, int i)
    {
        const int m = (taps - 1) / 2;
        const double phase = (double)(i + m) / (double)(taps - 1);
        const double window = 0.42 - 0.5 * std::cos (2.0 * test::pi * phase) + 0.08 * std::cos (4.0 * test::pi * phase);

        if (i == 0)
            return 0.5 * window;

        if (i % 2 == 0)
            return 0.0;

        return std::sin (i * test::pi / 2.0) / (i * test::pi) * window;
    }

    std::vector<double> designedTaps (int taps) // index i + M
    {
        const int m = (taps - 1) / 2;
        std::vector<double> h;
        double sum = 0.0;

        for (int i = -m; i <= m; ++i)
        {
            h.push_back (rawTap (taps, i));
            sum += h.back();
        }

        for (auto& t : h)
            t /= sum;

        return h;
    }

    // One stage as a ring of the most recent inputs: a pair goes in at p and p + 1, the output
    // sits on the input (taps - 1) / 2 - 1 places before p and takes every tap on both sides.
    struct RingStage
    {
        explicit RingStage (int tapCount)
            : taps (tapCount), ring ((size_t)(tapCount + 1), 0.0), h (designedTaps (tapCount))
        {
        }

        double push (double first, double second)
        {
            const int size = (int)ring.size();
            const int m = (taps - 1) / 2;
            ring[(size_t)p] = first;
            ring[(size_t)((p + 1) % size)] = second;
            const int c = p - (m - 1);
            p = (p + 2) % size;

            double out = 0.0;

            for (int k = -m; k <= m; ++k)
                out += h[(size_t)(k + m)] * ring[(size_t)(((c + k) % size + size) % size)];

            return out;
        }

        int taps;
        std::vector<double> ring;
        std::vector<double> h;
        int p = 0;
    };

    struct RingDecimator
    {
        RingStage first{ 23 }, last{ 63 };

        double push (int factor, const float* x)
        {
            if (factor == 2)
                return last.push (x[0], x[1]);

            const auto a = first.push (x[0], x[1]);
            const auto b = first.push (x[2], x[3]);
            return last.push (a, b);
        }
    };

    TEST (HalfbandPins, TapsAreTheWindowedSincOverItsSum)
    {
        for (const int taps : { 63, 23 })
        {
            SCOPED_TRACE (taps);
            const auto h = designedTaps (taps);
            const int m = (taps - 1) / 2;
            const HalfbandFir fir (taps);
            const auto& c = fir.getCoefficients();

            EXPECT_EQ (c.taps, taps);
            EXPECT_EQ (c.numOdd, (m + 1) / 2);
            EXPECT_FLOAT_EQ (c.centre, (float)h[(size_t)m]);

            double sum = c.centre;

            for (int j = 0; j < c.numOdd; ++j)
            {
                EXPECT_FLOAT_EQ (c.odd[(size_t)j], (float)h[(size_t)(m + 2 * j + 1)]) << "tap " << 2 * j + 1;
                sum += 2.0 * c.odd[(size_t)j];
            }

            EXPECT_NEAR (sum, 1.0, 1.0e-6);
        }

        // Any other size is the 63-tap design.
        EXPECT_EQ (designHalfbandFir (31).taps, 63);
        EXPECT_EQ (designHalfbandFir (31).odd, designHalfbandFir (63).odd);
    }

    // Calls of the lengths a voice makes (up to 16 outputs) and longer ones, a reset part-way (0 in
    // the list): every output equals the ring's, which after the reset starts again from zeros.
    TEST (HalfbandPins, DecimatorsFollowTheRingAcrossBlocksAndResets)
    {
        for (const int factor : { 2, 4 })
        {
            SCOPED_TRACE (factor);
            HalfbandDecimator decimator;
            RingDecimator reference;
            test::Noise noise;
            int produced = 0;

            for (const int length : { 16, 1, 7, 16, 3, 16, 0, 16, 5, 40, 9, 16, 33, 2, 16 })
            {
                if (length == 0)
                {
                    decimator.reset();
                    reference = RingDecimator();
                    continue;
                }

                std::vector<float> input ((size_t)(length * factor));

                for (auto& x : input)
                    x = noise.next();

                std::vector<float> output ((size_t)length);
                decimator.process (factor, input.data(), output.data(), length);

                for (int i = 0; i < length; ++i)
                {
                    const auto expected = reference.push (factor, input.data() + factor * i);
                    ASSERT_NEAR (output[(size_t)i], expected, 2.0e-6) << "output " << produced + i;
                }

                produced += length;
            }
        }

        // No decimation at factor 1: the input passes as it is.
        HalfbandDecimator decimator;
        const float input[3]{ 0.25f, -0.5f, 1.0f };
        float output[3]{};
        decimator.process (1, input, output, 3);
        EXPECT_EQ (std::vector<float> (output, output + 3), std::vector<float> (input, input + 3));
    }
} // namespace
} // namespace solvantrix
