// The band-limited oscillator against its rule written out here: the naive waves, the four-sample
// step correction from the integrated B-spline kernel, the edges inside a sample and the hard sync
// restart, sample for sample for every wave.

#include <initializer_list> // the oscillator header relies on it being included first

#include "engine/BandLimitedOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
struct Reference
{
    double phase = 0.0;
    double wrap = -1.0;
    double correction[4]{};
    int slot = 0;

    static double kernel (double u)
    {
        if (u >= 2.0)
            return 0.0;
        if (u > 1.0)
            return std::pow (2.0 - u, 4.0) / 24.0;
        return (-4.0 * u + 2.0 * u * u * u - 0.75 * u * u * u * u + 2.75) / 6.0 + 1.0 / 24.0;
    }

    static double residual (double t) { return t < 0.0 ? kernel (-t) : -kernel (t); }

    static double naive (double p, int wave, double pw)
    {
        switch (wave)
        {
        case 0:
            return std::sin (2.0 * 3.14159265358979323846 * p);
        case 1:
            return 1.0 - 4.0 * std::abs (p - 0.5);
        case 2:
            return 2.0 * p - 1.0;
        case 3:
            return p < 0.5 ? 1.0 : -1.0;
        case 4:
            return (p < pw ? 1.0 : -1.0) - (2.0 * pw - 1.0);
        default:
            return 0.0;
        }
    }

    void addStep (double x, double h)
    {
        correction[(slot + 0) % 4] += h * residual (x - 2.0);
        correction[(slot + 1) % 4] += h * residual (x - 1.0);
        correction[(slot + 2) % 4] += h * residual (x);
        correction[(slot + 3) % 4] += h * residual (x + 1.0);
    }

    double advance (double a, double inc, double portion, double offset, int wave, double edge)
    {
        const double f = a + inc * portion;
        if ((wave == 2 || wave == 3 || wave == 4) && inc > 0.0)
        {
            const double t = portion + offset;
            if (f >= 1.0)
            {
                const double x = std::clamp (t - (1.0 - a) / inc, 1.0e-9, 1.0);
                addStep (x, wave == 2 ? -2.0 : 2.0);
                if (offset == 0.0)
                    wrap = x;
            }
            if (wave != 2)
            {
                const double e = wave == 3 ? 0.5 : edge;
                for (const double h : { e, e + 1.0 })
                    if (a < h && h <= f)
                        addStep (std::clamp (t - (h - a) / inc, 1.0e-9, 1.0), -2.0);
            }
        }
        else if (f >= 1.0 && offset == 0.0 && inc > 0.0)
            wrap = std::clamp (portion - (1.0 - a) / inc, 1.0e-9, 1.0);
        return f >= 1.0 ? f - std::floor (f) : f;
    }

    double finish (int wave, double edge)
    {
        correction[(slot + 2) % 4] += naive (phase, wave, edge);
        const double out = correction[slot];
        correction[slot] = 0.0;
        slot = (slot + 1) % 4;
        return out;
    }

    double tick (double inc, int wave, double pw)
    {
        wrap = -1.0;
        const double edge = wave == 4 ? std::clamp (pw, (double)0.05f, (double)0.95f) : 0.5;
        const double next = phase + inc;
        if (next >= 1.0 || ((wave == 3 || wave == 4) && phase < edge && edge <= next))
            phase = advance (phase, inc, 1.0, 0.0, wave, edge);
        else
            phase = next;
        return finish (wave, edge);
    }

    double tickSynced (double inc, int wave, double pw, double w)
    {
        wrap = -1.0;
        const double edge = wave == 4 ? std::clamp (pw, (double)0.05f, (double)0.95f) : 0.5;
        phase = advance (phase, inc, 1.0 - w, w, wave, edge);
        const double before = naive (phase, wave, edge), atZero = naive (0.0, wave, edge);
        if (atZero != before)
            addStep (w, atZero - before);
        phase = advance (0.0, inc, w, 0.0, wave, edge);
        return finish (wave, edge);
    }
};
} // namespace

TEST (OscillatorReference, EveryWaveAndTheHardSyncFollowTheRule)
{
    using namespace solvantrix;
    struct Increments
    {
        double master, slave, masterStart, slaveStart;
    };
    // Plain increments; binary fractions from binary-fraction phases, which land exactly on 1 and on
    // the square's edge; increments near the top, where a narrow pulse meets the next cycle's edge in
    // the sample of a wrap; a slave that sits exactly on the square's edge (its step already made)
    // when the master wraps in the first sample.
    const Increments increments[] = { { 0.0131, 0.0197, 0.3, 0.7 },
                                      { 0.0625, 0.03125, 0.25, 0.5 },
                                      { 0.4613, 0.3371, 0.3, 0.7 },
                                      { 0.0625, 0.03125, 0.99, 0.5 } };
    // widths as the oscillator receives them; 0.02 and 0.97 are clamped to 0.05 and 0.95
    const double widths[] = { (double)0.5f, (double)0.3f, (double)0.07f, (double)0.02f, (double)0.97f };
    for (const auto [masterInc, slaveInc, masterStart, slaveStart] : increments)
        for (int wave = 0; wave <= 5; ++wave) // 5 is no wave: silent
            for (const double pw : widths)
            {
                SCOPED_TRACE (testing::Message() << "wave " << wave << " width " << pw << " increment " << masterInc);
                OscillatorState master, slave, fixed;
                master.reset (masterStart);
                slave.reset (slaveStart);
                fixed.reset (masterStart); // the render loops' form, the wave fixed at compile time
                Reference refMaster, refSlave;
                refMaster.phase = masterStart;
                refSlave.phase = slaveStart;
                for (int i = 0; i < 3000; ++i)
                {
                    const double a = oscillator::tick (master, masterInc, wave, (float)pw);
                    const double b = refMaster.tick (masterInc, wave, pw);
                    ASSERT_NEAR (a, b, 2.0e-5) << "master sample " << i;
                    ASSERT_EQ (master.wrapPosition > 0.0, refMaster.wrap > 0.0) << i;
                    float c = 0.0f;
                    oscillator::withWave (wave,
                                          [&] (auto w) {
                                              c = oscillator::tickFor<decltype (w)::value> (
                                                  fixed, masterInc, oscillator::edgeFor (wave, (float)pw));
                                          });
                    ASSERT_NEAR (c, b, 2.0e-5) << "fixed-wave sample " << i;

                    const double s = master.wrapPosition > 0.0 ? oscillator::tickSynced (slave, slaveInc, wave,
                                                                                         (float)pw, master.wrapPosition)
                                                               : oscillator::tick (slave, slaveInc, wave, (float)pw);
                    const double r = refMaster.wrap > 0.0 ? refSlave.tickSynced (slaveInc, wave, pw, refMaster.wrap)
                                                          : refSlave.tick (slaveInc, wave, pw);
                    ASSERT_NEAR (s, r, 2.0e-5) << "synced sample " << i;
                }
            }
}

// The render loops' block form: runs of m samples with a new increment every sample give the same
// samples and the same wrap positions as the rule, and the state carries over from one run to the next.
TEST (OscillatorReference, TheBlockRenderFollowsTheRuleToo)
{
    using namespace solvantrix;
    // a gliding increment; a binary fraction from a binary-fraction phase (exact landings on 1 and
    // on the square's edge); a gliding increment near the top, with steps in consecutive samples
    struct Glide
    {
        double start, increment, depth;
    };
    for (const auto [start, base, depth] :
         { Glide{ 0.3, 0.0131, 0.5 }, Glide{ 0.25, 0.0625, 0.0 }, Glide{ 0.3, 0.4613, 0.06 } })
        for (int wave = 0; wave <= 5; ++wave)
            for (const double pw : { (double)0.5f, (double)0.3f, (double)0.07f })
            {
                SCOPED_TRACE (testing::Message() << "wave " << wave << " width " << pw << " increment " << base);
                OscillatorState block;
                block.reset (start);
                Reference ref;
                ref.phase = start;
                const float edge = oscillator::edgeFor (wave, (float)pw);
                int done = 0;
                for (const int m : { 1, 37, 64, 5, 64, 16, 3, 64, 64, 64 })
                {
                    const auto increment = [&] (int i) { return base * (1.0 + depth * std::sin (0.05 * (done + i))); };
                    int calls = 0;
                    oscillator::withWave (wave,
                                          [&] (auto w)
                                          {
                                              oscillator::renderWave<decltype (w)::value> (
                                                  block, m, edge, increment,
                                                  [&] (int i, float value, double wrap)
                                                  {
                                                      ASSERT_EQ (i, calls++);
                                                      const double expected = ref.tick (increment (i), wave, pw);
                                                      ASSERT_NEAR (value, expected, 2.0e-5) << "sample " << done + i;
                                                      ASSERT_NEAR (wrap, ref.wrap, 1.0e-9) << "sample " << done + i;
                                                  });
                                          });
                    ASSERT_EQ (calls, m);
                    done += m;
                    ASSERT_NEAR (block.phase, ref.phase, 1.0e-12);
                    ASSERT_EQ (block.wrapPosition, ref.wrap);
                }
            }
}

// A fresh state starts at phase 0 with an empty ring; reset puts it back to its start phase (0
// unless given) and a silent oscillator's skip moves the phase on by the whole increment, both
// dropping the corrections still pending, so each continues exactly as the rule does from there.
TEST (OscillatorReference, FreshResetAndSkippedStatesStartCleanAtTheirPhase)
{
    using namespace solvantrix;
    constexpr double inc = 0.0131;
    const auto follows = [&] (OscillatorState& s, double phase, const char* what)
    {
        SCOPED_TRACE (what);
        Reference ref;
        ref.phase = phase;
        for (int i = 0; i < 200; ++i)
        {
            ASSERT_NEAR (oscillator::tick (s, inc, Wave::saw, 0.5f), ref.tick (inc, Wave::saw, 0.5), 2.0e-5) << i;
            ASSERT_EQ (s.wrapPosition > 0.0, ref.wrap > 0.0) << i;
        }
    };
    // a wrap in the last sample leaves corrections pending in every slot of the ring
    const auto withPendingCorrections = [&] (double phase)
    {
        OscillatorState s;
        s.reset (phase);
        oscillator::tick (s, 0.3, Wave::saw, 0.5f);
        EXPECT_GT (s.wrapPosition, 0.0);
        return s;
    };

    OscillatorState fresh;
    follows (fresh, 0.0, "fresh");

    auto reset = withPendingCorrections (0.9);
    reset.reset();
    EXPECT_EQ (reset.wrapPosition, -1.0);
    follows (reset, 0.0, "reset");

    auto resetTo = withPendingCorrections (0.9);
    resetTo.reset (0.25);
    follows (resetTo, 0.25, "reset to 0.25");

    auto skipped = withPendingCorrections (0.8); // phase 0.1 after the wrap
    skipped.skip (64 * 0.0205);                  // 0.1 + 1.312: one more wrap, phase 0.412
    EXPECT_EQ (skipped.wrapPosition, -1.0);
    follows (skipped, 0.412, "skipped");
}

// The drift's parabolic sine over (-pi, pi]: y = 4/pi x - 4/pi^2 x |x|, then y + 0.225 (y |y| - y),
// which stays within about 0.001 of the sine.
TEST (OscillatorReference, TheParabolicSineFollowsItsRule)
{
    using namespace solvantrix;
    constexpr double pi = 3.14159265358979323846;
    for (int k = -99; k <= 100; ++k)
    {
        const double x = pi * k / 100.0;
        const double y = 4.0 / pi * x - 4.0 / (pi * pi) * x * std::abs (x);
        const double rule = y + 0.225 * (y * std::abs (y) - y);
        const float value = oscillator::fastSine ((float)x);
        EXPECT_NEAR (value, rule, 2.0e-6) << "x " << x;
        EXPECT_NEAR (value, std::sin (x), 1.2e-3) << "x " << x;
    }
}
