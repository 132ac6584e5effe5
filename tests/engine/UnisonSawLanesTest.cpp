// Unison saws rendered side by side (four AVX lanes, two SSE2 lanes) against the scalar loop, bit for
// bit: every sample of every copy and every copy's state after each step (phase, wrap position and
// correction ring), for 2 to 8 copies at 1x, 2x and 4x. The first four copies run at powers of two from
// phase 0, so their wraps land on the same samples in the patterns lane 0 alone, lanes 0-1, 0-2 and all
// four, each arriving at exactly 1.0 (the step clamped to its smallest distance); the other four run at
// unrelated pitches, so any lane wraps alone.

#include <initializer_list> // the oscillator header relies on it being included first

#include "engine/SynthVoice.h"
#include "engine/UnisonSaws.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace solvantrix;

namespace
{
constexpr int maxCopies = SynthVoice::maxCopies;
constexpr int steps = 24;
constexpr int stepSamples = 16;

constexpr double startPhase[maxCopies] = { 0.0, 0.0, 0.0, 0.0, 0.9, 0.5, 0.33, 0.999 };
constexpr double baseIncrement[maxCopies] = { 0.25, 0.125, 0.0625, 0.03125, 0.0131, 0.29, 0.0717, 0.4 };

bool sameState (const OscillatorState& a, const OscillatorState& b)
{
    static_assert (sizeof (OscillatorState) == 2 * sizeof (double) + 4 * sizeof (float));
    return std::memcmp (&a, &b, sizeof (OscillatorState)) == 0;
}

// Renders steps of m samples of copies saws from the given phases and increments, side by side and
// one by one, and adds each copy's wraps (samples with a wrap position) to wraps.
void compareWithScalar (int lanes, int copies, int m, const double* phases, const double* increments, int* wraps)
{
    OscillatorState scalar[maxCopies], wide[maxCopies];
    for (int k = 0; k < copies; ++k)
    {
        scalar[k].reset (phases[k]);
        wide[k].reset (phases[k]);
    }

    for (int step = 0; step < steps; ++step)
    {
        std::vector<std::vector<float>> expected ((size_t)copies, std::vector<float> ((size_t)m)),
            actual ((size_t)copies, std::vector<float> ((size_t)m));
        OscillatorState* states[maxCopies];
        float* outputs[maxCopies];
        for (int k = 0; k < copies; ++k)
        {
            auto& out = expected[(size_t)k];
            const double inc = increments[k];
            oscillator::renderWave<Wave::saw> (
                scalar[k], m, 0.5f, [&] (int) { return inc; },
                [&] (int i, float v, double wrap)
                {
                    out[(size_t)i] = v;
                    wraps[k] += wrap >= 0.0 ? 1 : 0;
                });
            states[k] = &wide[k];
            outputs[k] = actual[(size_t)k].data();
        }

        unisonSaws::render (states, increments, copies, m, outputs, lanes);

        for (int k = 0; k < copies; ++k)
        {
            ASSERT_TRUE (solvantrix::testing::sameBits (expected[(size_t)k], actual[(size_t)k]))
                << lanes << " lanes, " << copies << " copies of " << m << " samples: copy " << k
                << " differs in step " << step;
            ASSERT_TRUE (sameState (scalar[k], wide[k]))
                << lanes << " lanes, " << copies << " copies of " << m << " samples: copy " << k << " ends step "
                << step << " in another state";
        }
    }
}

void expectScalarBits (int lanes)
{
    for (int factor : { 1, 2, 4 })
        for (int copies = 2; copies <= maxCopies; ++copies)
        {
            double increments[maxCopies];
            int wraps[maxCopies]{};
            for (int k = 0; k < copies; ++k)
                increments[k] = baseIncrement[k] / factor;

            compareWithScalar (lanes, copies, stepSamples * factor, startPhase, increments, wraps);
            if (::testing::Test::HasFatalFailure())
                return;

            for (int k = 0; k < copies; ++k)
                EXPECT_GE (wraps[k], 3) << "copy " << k << " of " << copies << " at " << factor << "x";
        }
}

// A lane one ulp below the wrap at four cycles a sample: its first step lands so close to the sample
// that the part after it rounds to the whole sample (the step clamped to its largest distance).
void expectScalarBitsAtTheLastUlp (int lanes)
{
    const double phases[4] = { 0.2, std::nextafter (1.0, 0.0), 0.7, 0.95 };
    const double increments[4] = { 0.3, 4.0, 0.31, 0.05 };
    int wraps[4]{};
    compareWithScalar (lanes, 4, stepSamples, phases, increments, wraps);
    EXPECT_EQ (wraps[1], steps * stepSamples);
}
} // namespace

TEST (UnisonSawLanes, FourLanesGiveTheScalarBits)
{
    if (unisonSaws::widestLanes() < 4)
        GTEST_SKIP() << "this processor has no AVX";
    expectScalarBits (4);
    expectScalarBitsAtTheLastUlp (4);
}

TEST (UnisonSawLanes, PairsGiveTheScalarBits)
{
    if (unisonSaws::widestLanes() < 2)
        GTEST_SKIP() << "this build has no SSE2";
    expectScalarBits (2);
    expectScalarBitsAtTheLastUlp (2);
}
