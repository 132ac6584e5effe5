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

void expectScalarBits (int lanes)
{
    for (int factor : { 1, 2, 4 })
        for (int copies = 2; copies <= maxCopies; ++copies)
        {
            const int m = stepSamples * factor;
            OscillatorState scalar[maxCopies], wide[maxCopies];
            double increments[maxCopies];
            int wraps[maxCopies]{};
            for (int k = 0; k < copies; ++k)
            {
                scalar[k].reset (startPhase[k]);
                wide[k].reset (startPhase[k]);
                increments[k] = baseIncrement[k] / factor;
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
                        << lanes << " lanes, " << copies << " copies at " << factor << "x: copy " << k
                        << " differs in step " << step;
                    ASSERT_TRUE (sameState (scalar[k], wide[k]))
                        << lanes << " lanes, " << copies << " copies at " << factor << "x: copy " << k
                        << " ends step " << step << " in another state";
                }
            }

            for (int k = 0; k < copies; ++k)
                EXPECT_GE (wraps[k], 3) << "copy " << k << " of " << copies << " at " << factor << "x";
        }
}
} // namespace

TEST (UnisonSawLanes, FourLanesGiveTheScalarBits)
{
    if (unisonSaws::widestLanes() < 4)
        GTEST_SKIP() << "this processor has no AVX";
    expectScalarBits (4);
}

TEST (UnisonSawLanes, PairsGiveTheScalarBits)
{
    if (unisonSaws::widestLanes() < 2)
        GTEST_SKIP() << "this build has no SSE2";
    expectScalarBits (2);
}
