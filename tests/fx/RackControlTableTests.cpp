// What each control of the rack's effects does to the sound, at 48 kHz, one table per effect. Every
// expected number is worked out here from the effect's own formula (the saturator curve, the one-pole
// and cookbook responses, the delay positions), never read back from the code under test.

#include "RackTestSignals.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
using fxtest::Stereo;
using solvantrix::FxRack;
using solvantrix::FxRackSettings;
namespace measure = solvantrix::testing;

constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;

/** x clamped to -4..4, then x (x^2 + 27) / (9 x^2 + 27). */
double saturate (double x)
{
    x = std::clamp (x, -4.0, 4.0);
    return x * (x * x + 27.0) / (9.0 * x * x + 27.0);
}

/** s += (x - s) k with k = 1 - exp(-2 pi min(f, 0.45 rate) / rate). */
double onePole (double hz)
{
    return 1.0 - std::exp (-2.0 * pi * std::min (hz, 0.45 * rate) / rate);
}

struct Rack
{
    explicit Rack (int block = 512) { rack.prepare (rate, block); }
    void run (Stereo& s, const FxRackSettings& settings, int block = 512) { fxtest::render (rack, s, settings, block); }
    FxRack rack;
};

Stereo constant (std::size_t n, float value)
{
    return Stereo (n, value);
}

/** Runs silence through the rack long enough to move an LFO at rateHz by the given cycles. */
template <typename Setter>
void advanceLfo (Rack& r, double cycles, Setter&& set)
{
    auto settings = fxtest::allOff();
    set (settings, 5.0f);
    Stereo silence (static_cast<std::size_t> (std::lround (cycles * rate / 5.0)));
    if (silence.size() > 0)
        r.run (silence, settings);
}
} // namespace

// Drive: gain 15a^2 + 1, bias 0.15a, makeup 1/sqrt(gain), x 1.4, then the tone low-pass (800 x 20^t Hz)
// and a 10 Hz DC blocker, mixed against the input. A held input shows every one of these: the first
// sample is (saturate(v g + b) - saturate(b)) / sqrt(g) x 1.4 x k, and once the low-pass has settled
// the blocker lets the step decay by R = 1 - 2 pi 10 / rate per sample.
TEST (RackControlTable, DriveGainBiasToneAndDcBlocker)
{
    struct Row
    {
        float amount, tone, mix, input;
    };
    const Row rows[] = {
        { 0.0f, 0.0f, 1.0f, 0.05f }, { 0.5f, 0.5f, 1.0f, 0.05f }, { 1.0f, 1.0f, 1.0f, 0.05f },
        { 1.0f, 0.2f, 1.0f, -0.3f }, { 0.3f, 0.6f, 1.0f, 0.8f },  { 0.7f, 0.8f, 0.4f, 0.2f },
        { 1.0f, 0.6f, 1.0f, 0.0f },
    };
    const double R = 1.0 - 2.0 * pi * 10.0 / rate;
    for (const auto& row : rows)
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.drive = { true, row.amount, row.tone, row.mix };
        Stereo s = constant (4800, row.input);
        r.run (s, settings);

        const double g = 15.0 * row.amount * row.amount + 1.0, b = 0.15 * row.amount;
        const double y = (saturate (row.input * g + b) - saturate (b)) / std::sqrt (g) * 1.4;
        const double k = onePole (800.0 * std::pow (20.0, row.tone));

        // The whole held-input response: a one-pole rise, then the blocker's exponential decay.
        double lp = 0.0, previousIn = 0.0, previousOut = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            lp += (y - lp) * k;
            const double dc = lp - previousIn + R * previousOut;
            previousIn = lp;
            previousOut = dc;
            const double expected = row.input + (dc - row.input) * row.mix;
            ASSERT_NEAR (s.left[i], expected, 2e-6 + 2e-5 * std::abs (expected)) << row.amount << " " << i;
            ASSERT_EQ (s.left[i], s.right[i]);
        }
        if (row.input == 0.0f)
        {
            EXPECT_EQ (fxtest::peakOf (s.left), 0.0f) << "the bias alone must not reach the output";
            continue;
        }
        // The 10 Hz corner: 480 samples after the low-pass has settled, R^480 of the wet part remains.
        const double wet1 = (s.left[2000] - row.input * (1.0 - row.mix)) / row.mix;
        const double wet2 = (s.left[2480] - row.input * (1.0 - row.mix)) / row.mix;
        EXPECT_NEAR (wet2 / wet1, std::pow (R, 480.0), 1e-3) << row.amount;
    }
}

// Distortion on a held input: the curve's value once the tone low-pass (1000 x 16^t Hz) has settled,
// and the first sample k x curve. Hard clip clamp(g x, -1, 1)(0.4 / sqrt(g) + 0.6) with g = 30a + 1;
// wavefold 0.8 sin((8a + 1) x pi/2); crush to 2^(12 - 10a) levels, halves rounded away from zero.
TEST (RackControlTable, DistortionCurvesLevelsAndTone)
{
    struct Row
    {
        int type;
        float amount, tone, input;
        double curve;
    };
    auto clip = [] (double a, double x)
    {
        const double g = 30.0 * a + 1.0;
        return std::clamp (g * x, -1.0, 1.0) * (0.4 / std::sqrt (g) + 0.6);
    };
    auto fold = [] (double a, double x) { return 0.8 * std::sin ((8.0 * a + 1.0) * x * pi / 2.0); };
    const Row rows[] = {
        { 0, 0.0f, 1.0f, 0.5f, clip (0.0, 0.5) },
        { 0, 0.2f, 0.6f, 0.5f, clip (0.2, 0.5) },
        { 0, 1.0f, 0.0f, 0.5f, clip (1.0, 0.5) }, // 0.4 / sqrt(31) + 0.6 = 0.672
        { 0, 0.5f, 0.3f, -0.02f, clip (0.5, -0.02) },
        { 1, 0.0f, 1.0f, 0.3f, fold (0.0, 0.3) },
        { 1, 0.5f, 0.5f, 0.3f, fold (0.5, 0.3) },
        { 1, 1.0f, 1.0f, -0.7f, fold (1.0, -0.7) },
        { 1, 0.25f, 0.8f, 0.9f, fold (0.25, 0.9) },
        { 2, 0.0f, 1.0f, 1001.4f / 4096.0f, 1001.0 / 4096.0 },   // amount 0: 4096 levels
        { 2, 0.0f, 1.0f, -1000.5f / 4096.0f, -1001.0 / 4096.0 }, // a half goes away from zero
        { 2, 0.5f, 0.4f, 0.3f, 38.0 / 128.0 },                   // 2^7 levels
        { 2, 1.0f, 1.0f, 0.3f, 0.25 },                           // 4 levels
        { 2, 1.0f, 1.0f, 0.4f, 0.5 },
    };
    for (const auto& row : rows)
    {
        for (float mix : { 1.0f, 0.35f })
        {
            Rack r;
            auto settings = fxtest::allOff();
            settings.dist = { true, row.type, row.amount, row.tone, mix };
            Stereo s = constant (2400, row.input);
            r.run (s, settings);
            const double k = onePole (1000.0 * std::pow (16.0, row.tone));
            const double x = row.input;
            EXPECT_NEAR (s.left[0], x + (k * row.curve - x) * mix, 2e-6) << row.type << " " << row.amount;
            EXPECT_NEAR (s.left[1], x + (k * (2.0 - k) * row.curve - x) * mix, 2e-6) << row.type << " " << row.amount;
            EXPECT_NEAR (s.left.back(), x + (row.curve - x) * mix, 1e-6) << row.type << " " << row.amount;
            EXPECT_EQ (s.left.back(), s.right.back());
        }
    }
}

// Crush at amount 0 holds for one sample only (4096 levels, hold period 1): every new input sample is
// taken at once.
TEST (RackControlTable, CrushAtAmountZeroTakesEverySample)
{
    Rack r;
    auto settings = fxtest::allOff();
    settings.dist = { true, 2, 0.0f, 1.0f, 1.0f };
    Stereo s (64);
    for (std::size_t i = 0; i < s.size(); ++i)
        s.left[i] = s.right[i] = static_cast<float> ((int (i * 37 % 11) - 5)) / 16.0f; // exact at 4096 levels
    const Stereo in = s;
    r.run (s, settings);
    const double k = onePole (16000.0);
    double lp = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        lp += (in.left[i] - lp) * k;
        ASSERT_NEAR (s.left[i], lp, 1e-6) << i;
    }
}

// EQ: shelves at 120 Hz and 7 kHz (slope 1) and a peak of Q 0.9, from the cookbook with A = 10^(g/40).
// A shelf gives half its gain at its corner (+7.5 dB for +15 dB); the +15 dB peak at 1 kHz gives about
// +5.7 dB an octave off.
TEST (RackControlTable, EqGainsAtTheirCornersAndAnOctaveOff)
{
    struct Row
    {
        float low, midFreq, mid, high;
        double hz;
        double headline; // the gain the control is known for, dB; NaN where only the design counts
    };
    const double none = std::nan ("");
    const Row rows[] = {
        { 15.0f, 1000.0f, 0.0f, 0.0f, 120.0, 7.5 },    { 15.0f, 1000.0f, 0.0f, 0.0f, 30.0, none },
        { -15.0f, 1000.0f, 0.0f, 0.0f, 120.0, -7.5 },  { 0.0f, 1000.0f, 0.0f, 15.0f, 7000.0, 7.5 },
        { 0.0f, 1000.0f, 0.0f, 15.0f, 16000.0, none }, { 0.0f, 1000.0f, 15.0f, 0.0f, 1000.0, 15.0 },
        { 0.0f, 1000.0f, 15.0f, 0.0f, 2000.0, 5.7 },   { 0.0f, 1000.0f, 15.0f, 0.0f, 500.0, 5.7 },
        { 0.0f, 3000.0f, -9.0f, 0.0f, 3000.0, -9.0 },  { 6.0f, 400.0f, 4.0f, -6.0f, 400.0, none },
    };
    namespace cb = measure::cookbook;
    for (const auto& row : rows)
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.eq = { true, row.low, row.midFreq, row.mid, row.high };
        Stereo s = fxtest::sine (48000, row.hz, rate, 0.1f);
        r.run (s, settings);
        const double measured = measure::decibels (fxtest::amplitudeAt (s.left, row.hz, rate, 24000) / 0.1);

        double low[5], mid[5], high[5];
        cb::lowShelf (low, 120.0, rate, row.low);
        cb::peak (mid, row.midFreq, rate, row.mid, 0.9);
        cb::highShelf (high, 7000.0, rate, row.high);
        const double expected = measure::decibels (cb::gainAt (low, row.hz, rate) * cb::gainAt (mid, row.hz, rate) *
                                                   cb::gainAt (high, row.hz, rate));
        EXPECT_NEAR (measured, expected, 0.02) << row.hz;
        if (!std::isnan (row.headline))
            EXPECT_NEAR (measured, row.headline, 0.1) << row.hz;
    }
}

// Chorus: two taps per side at 12 ms +- 6 ms x depth, read (from the write index after the store) at
// sweep x sin(phi + 0.5) and sweep x sin(phi) on the left, sin(phi + 0.75) and sin(phi + 0.25) on the
// right. On x[n] = q (K + n^2) the mean of two opposite taps is q (K + (n + 1 - C)^2 + s^2), so each
// side gives s^2 = sweep^2 sin^2: at depth 100 % the taps reach from 288 to 864 samples back, and the
// two sides are a quarter cycle apart (their s^2 add up to sweep^2 on every sample).
TEST (RackControlTable, ChorusTapsSwingAroundTwelveMillisecondsAQuarterCycleApart)
{
    constexpr double q = 1.0e-6, K = 2.0e6, centre = 576.0;
    for (float depth : { 1.0f, 0.5f })
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.chorus = { true, 5.0f, depth, 1.0f };
        Stereo s (6000);
        for (std::size_t i = 0; i < s.size(); ++i)
            s.left[i] = s.right[i] = static_cast<float> (q * (K + double (i) * double (i)));
        r.run (s, settings);

        const double sweep = 0.006 * rate * depth;
        double largest = 0.0;
        for (std::size_t n = 2000; n < s.size(); ++n)
        {
            const double phase = double (n + 1) * 5.0 / rate;
            const double base = K + (double (n) + 1.0 - centre) * (double (n) + 1.0 - centre);
            const double sL = s.left[n] / q - base, sR = s.right[n] / q - base;
            const double sinL = std::sin (2.0 * pi * phase), sinR = std::sin (2.0 * pi * (phase + 0.25));
            ASSERT_NEAR (sL, sweep * sweep * sinL * sinL, 8.0) << depth << " " << n;
            ASSERT_NEAR (sR, sweep * sweep * sinR * sinR, 8.0) << depth << " " << n;
            largest = std::max (largest, sL);
        }
        // The left taps pass their widest point (centre +- sweep) at phase 0.25, sample 2399.
        EXPECT_NEAR (std::sqrt (largest), depth == 1.0f ? 288.0 : 144.0, 0.5);
    }
}

// Phaser: six first-order allpasses with a = (t - 1)/(t + 1), t = tan(pi fc / rate), the corner
// 200 x 20^e with e = sin(phi + j/4) x depth / 2 + 1/2, mixed 50 %: at the corner the six allpasses
// turn by 540 degrees, so the middle notch sits exactly there; 200 Hz and 4 kHz are the ends of the
// sweep at full depth. The LFO is moved to a known phase at 5 Hz over silence, then held (rate 0).
TEST (RackControlTable, PhaserNotchFollowsItsCornerFrom200HzTo4kHz)
{
    struct Row
    {
        double cycles;
        float depth, feedback;
        double cornerLeft, cornerRight;
    };
    const double middle = 200.0 * std::sqrt (20.0);
    const Row rows[] = {
        { 0.0, 1.0f, 0.0f, middle, 4000.0 },
        { 0.25, 1.0f, 0.0f, 4000.0, middle },
        { 0.5, 1.0f, 0.0f, middle, 200.0 },
        { 0.75, 1.0f, 0.0f, 200.0, middle },
        { 0.25, 0.5f, 0.0f, 200.0 * std::pow (20.0, 0.75), middle },
        { 0.0, 0.0f, 0.5f, middle, middle },
    };
    for (const auto& row : rows)
    {
        for (double ratio : { 1.0, 1.5, 0.6 })
        {
            const double corners[2] = { row.cornerLeft, row.cornerRight };
            for (int ch = 0; ch < 2; ++ch)
            {
                Rack r;
                advanceLfo (r, row.cycles,
                            [&] (FxRackSettings& s, float hz) {
                                s.phaser = { true, hz, row.depth, row.feedback, 0.5f };
                            });
                auto settings = fxtest::allOff();
                settings.phaser = { true, 0.0f, row.depth, row.feedback, 0.5f };
                const double hz = corners[ch] * ratio;
                // A common offset keeps the mid above the side guard's limit while the two channels'
                // notches differ; the phaser passes it unchanged and it is taken off again.
                Stereo s = fxtest::sine (9600, hz, rate, 0.5f);
                for (std::size_t i = 0; i < s.size(); ++i)
                    s.left[i] += 2.0f, s.right[i] += 2.0f;
                r.run (s, settings);
                for (std::size_t i = 0; i < s.size(); ++i)
                    s.left[i] -= 2.0f, s.right[i] -= 2.0f;
                const double measured = fxtest::amplitudeAt (ch == 0 ? s.left : s.right, hz, rate, 4800) / 0.5;

                const double tc = std::tan (pi * corners[ch] / rate), a = (tc - 1.0) / (tc + 1.0);
                const auto z1 = std::polar (1.0, -2.0 * pi * hz / rate);
                const auto chain = std::pow ((a + z1) / (1.0 + a * z1), 6);
                const double G = 0.9 * row.feedback;
                const auto wet = chain / (1.0 - G * z1 * chain);
                const double expected = std::abs (0.5 + 0.5 * wet);
                EXPECT_NEAR (measured, expected, 0.004) << row.cycles << " ch " << ch << " at " << hz;
                if (ratio == 1.0 && row.feedback == 0.0f)
                    EXPECT_LT (measured, 0.004) << "the middle notch sits at the corner";
            }
        }
    }
}

// Flanger: D = max(1, (sin(phi + j/4) / 2 + 1/2) x 6 ms x depth + 0.5 ms), counted from the write index
// after the store, so an impulse comes out D - 1 samples later: 24 at depth 0, 312 at the top of a full
// sweep. The feedback gain is (2f - 1) x 0.9 on the saturated output, so the second echo of an impulse
// of 0.5 is (2f - 1) x 0.9 x saturate(0.5), with its sign.
TEST (RackControlTable, FlangerDelayRangeAndFeedbackSign)
{
    struct Row
    {
        double cycles;
        float depth;
        double left, right; // D in samples
    };
    const Row rows[] = {
        { 0.0, 1.0f, 168.0, 312.0 },  { 0.5, 1.0f, 168.0, 24.0 }, { 0.75, 1.0f, 24.0, 168.0 },
        { 0.25, 1.0f, 312.0, 168.0 }, { 0.0, 0.5f, 96.0, 168.0 }, { 0.3, 0.0f, 24.0, 24.0 },
    };
    for (const auto& row : rows)
    {
        Rack r;
        advanceLfo (r, row.cycles,
                    [&] (FxRackSettings& s, float hz) {
                        s.flanger = { true, hz, row.depth, 0.5f, 1.0f };
                    });
        auto settings = fxtest::allOff();
        settings.flanger = { true, 0.0f, row.depth, 0.5f, 1.0f };
        // A held offset fills the lines first, so that the side guard, which sees the two channels
        // differ, stays idle; the impulse rides on it at sample 1200 and the offset is taken off again.
        constexpr std::size_t start = 1200;
        Stereo s (start + 1000, 4.0f);
        s.left[start] = s.right[start] = 5.0f;
        r.run (s, settings);
        s.left.erase (s.left.begin(), s.left.begin() + start);
        s.right.erase (s.right.begin(), s.right.begin() + start);
        for (std::size_t i = 0; i < s.size(); ++i)
            s.left[i] -= 4.0f, s.right[i] -= 4.0f;
        const auto l = static_cast<std::size_t> (std::lround (row.left)) - 1;
        const auto rr = static_cast<std::size_t> (std::lround (row.right)) - 1;
        EXPECT_NEAR (s.left[l], 1.0f, 1e-3f) << row.cycles << " " << row.depth;
        EXPECT_NEAR (s.right[rr], 1.0f, 1e-3f) << row.cycles << " " << row.depth;
        EXPECT_NEAR (fxtest::peakOf (s.left), 1.0f, 1e-3f);
        s.left[l] = s.right[rr] = 0.0f;
        s.left[l + 1] = s.right[rr + 1] = 0.0f; // a read a hair off the whole sample spills into the next
        EXPECT_LT (fxtest::peakOf (s.left), 2e-3f);
        EXPECT_LT (fxtest::peakOf (s.right), 2e-3f);
    }

    for (float f : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.flanger = { true, 0.2f, 0.0f, f, 1.0f };
        Stereo s (200);
        s.left[0] = s.right[0] = 0.5f;
        r.run (s, settings);
        const double G = (2.0 * f - 1.0) * 0.9;
        EXPECT_NEAR (s.left[23], 0.5, 1e-6) << f;
        EXPECT_NEAR (s.left[47], G * saturate (0.5), 1e-6) << f;
        EXPECT_NEAR (s.left[71], G * saturate (G * saturate (0.5)), 1e-6) << f;
        EXPECT_NEAR (s.right[47], s.left[47], 1e-7) << f;
    }
}

// Delay: the first echo is the input itself at mix level; each later one has passed the tone low-pass
// (1500 x 8^tone Hz) and the saturator once, times the feedback (limited to 0.95). With a 10 ms time an
// impulse of A gives, from sample 960 on, feedback x saturate(A k (1 - k)^j).
TEST (RackControlTable, DelayToneAndFeedbackShapeTheRepeats)
{
    struct Row
    {
        float tone, feedback, mix;
    };
    const Row rows[] = {
        { 0.0f, 0.5f, 1.0f }, { 0.5f, 0.5f, 1.0f }, { 1.0f, 0.5f, 1.0f }, { 0.6f, 0.95f, 0.3f }, { 0.3f, 1.5f, 1.0f }
    };
    // The right impulse is half the left one: each side feeds back its own repeats (and the side guard
    // stays idle, the sides being alike enough).
    constexpr float A = 0.4f;
    for (const auto& row : rows)
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.delay = { true, 10.0f, false, 0.75, row.feedback, row.tone, false, row.mix };
        Stereo s (2000);
        s.left[0] = A;
        s.right[0] = A / 2;
        r.run (s, settings);
        const double k = onePole (1500.0 * std::pow (8.0, row.tone));
        const double fb = std::min (row.feedback, 0.95f);
        EXPECT_EQ (s.left[0], A) << "the dry signal is never reduced";
        EXPECT_NEAR (s.left[480], row.mix * A, 1e-7);
        EXPECT_NEAR (s.right[480], row.mix * A / 2, 1e-7);
        EXPECT_EQ (s.left[479], 0.0f);
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_NEAR (s.left[std::size_t (960 + j)], row.mix * fb * saturate (A * k * std::pow (1.0 - k, j)), 1e-6)
                << row.tone << " " << j;
            EXPECT_NEAR (s.right[std::size_t (960 + j)], row.mix * fb * saturate (A / 2 * k * std::pow (1.0 - k, j)),
                         1e-6)
                << row.tone << " " << j;
        }
    }
}

// The delay time in samples: timeMs x 0.001 x rate, or the division's beats x 60 / tempo with the tempo
// limited to 30..300 when above 0 (else 120), the whole limited to 1..(line length - 4); read by linear
// interpolation before the store, so a time of 1.2 answers an impulse with 0.8 of it after one sample
// and 0.2 after two.
TEST (RackControlTable, DelayTimeFromTheSettingsAndTheTempo)
{
    struct Row
    {
        bool sync;
        float timeMs;
        double beats, bpm, samples;
    };
    const Row rows[] = {
        { false, 0.025f, 0.75, 120.0, 1.2 },     { false, 0.01f, 0.75, 120.0, 1.0 },
        { false, 250.0f, 0.75, 120.0, 12000.0 }, { true, 10.0f, 0.25, 0.5, 24000.0 },
        { true, 10.0f, 0.25, 1000.0, 2400.0 },   { true, 10.0f, 1.0 / 3.0, 90.0, 10666.667 },
        { true, 10.0f, 0.125, -5.0, 3000.0 },
    };
    for (const auto& row : rows)
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.delay = { true, row.timeMs, row.sync, row.beats, 0.0f, 0.5f, false, 1.0f };
        Stereo s (30000);
        s.left[0] = s.right[0] = 1.0f;
        fxtest::render (r.rack, s, settings, 512, row.bpm);
        const auto whole = static_cast<std::size_t> (std::floor (row.samples));
        const double frac = row.samples - double (whole);
        EXPECT_NEAR (s.left[whole], 1.0 - frac, 1e-3) << row.samples;
        EXPECT_NEAR (s.left[whole + 1], frac, 1e-3) << row.samples;
        EXPECT_NEAR (fxtest::peakOf (s.left, 1), std::max (frac, 1.0 - frac), 1e-3) << "one echo only at feedback 0";
    }
}

// Crush holds each sample for 1 + floor(24 a^2) samples (4 at 40 %, 9 at 60 %, 25 at 100 %), the counter
// shared by both channels and carried from block to block, each held value rounded to 2^(12 - 10a)
// levels; the tone low-pass follows the held values.
TEST (RackControlTable, CrushHoldPeriodsAndLevels)
{
    for (float amount : { 0.4f, 0.6f, 1.0f })
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.dist = { true, 2, amount, 0.5f, 1.0f };
        Stereo s (700);
        for (std::size_t i = 0; i < s.size(); ++i)
            s.left[i] = s.right[i] = -0.9f + 0.0025f * float (i);
        const Stereo in = s;
        r.run (s, settings, 61); // blocks that do not line up with the hold
        const int period = 1 + int (24.0 * amount * amount);
        const double levels = std::pow (2.0, 12.0 - 10.0 * amount);
        const double k = onePole (1000.0 * std::pow (16.0, 0.5));
        double lp = 0.0, held = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            if (i % std::size_t (period) == 0)
                held = std::round (double (in.left[i]) * levels) / levels;
            lp += (held - lp) * k;
            ASSERT_NEAR (s.left[i], lp, 2e-6) << amount << " " << i;
        }
    }
}

// The EQ designs anew whenever any one of its four settings changes, in the same rack, keeping its
// states: each step changes one setting and the measured gain follows.
TEST (RackControlTable, EqFollowsEachSettingChange)
{
    struct Step
    {
        float low, midFreq, mid, high;
        double hz;
    };
    const Step steps[] = { { 0.0f, 1000.0f, 0.0f, 0.0f, 120.0 },    { 12.0f, 1000.0f, 0.0f, 0.0f, 120.0 },
                           { 12.0f, 1000.0f, 9.0f, 0.0f, 1000.0 },  { 12.0f, 2500.0f, 9.0f, 0.0f, 2500.0 },
                           { 12.0f, 2500.0f, 9.0f, -8.0f, 9000.0 }, { -3.0f, 2500.0f, 9.0f, -8.0f, 60.0 } };
    namespace cb = measure::cookbook;
    Rack r;
    for (const auto& step : steps)
    {
        auto settings = fxtest::allOff();
        settings.eq = { true, step.low, step.midFreq, step.mid, step.high };
        Stereo s = fxtest::sine (48000, step.hz, rate, 0.1f);
        r.run (s, settings);
        double low[5], mid[5], high[5];
        cb::lowShelf (low, 120.0, rate, step.low);
        cb::peak (mid, step.midFreq, rate, step.mid, 0.9);
        cb::highShelf (high, 7000.0, rate, step.high);
        const double expected =
            cb::gainAt (low, step.hz, rate) * cb::gainAt (mid, step.hz, rate) * cb::gainAt (high, step.hz, rate);
        EXPECT_NEAR (fxtest::amplitudeAt (s.left, step.hz, rate, 24000) / 0.1, expected, 2e-3 * expected) << step.hz;
    }
}

// Width: side x w over an unchanged mid, on a signal whose side is small enough for the guard to stay
// idle; the guard itself leaves a side of 0.45 to 0.65 of the mid's energy alone (it acts only above 0.8).
TEST (RackControlTable, WidthScalesTheSideAndTheGuardWaitsForEightTenths)
{
    // A mono lead-in lets the guard's 50 ms energy followers settle on the mid first.
    Stereo in (36000);
    fxtest::Noise a (0x1234567u), b (0x7654321u);
    const float sideShare = std::sqrt (0.45f);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        const float mid = a.next(), side = i < 12000 ? 0.0f : sideShare * b.next();
        in.left[i] = mid + side;
        in.right[i] = mid - side;
    }
    for (float width : { 0.0f, 0.5f, 1.0f, 1.2f })
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.width = { true, width };
        Stereo s = in;
        r.run (s, settings);
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            ASSERT_NEAR (s.left[i] + s.right[i], in.left[i] + in.right[i], 1e-6) << width << " " << i;
            ASSERT_NEAR (s.left[i] - s.right[i], width * (in.left[i] - in.right[i]), 1e-6) << width << " " << i;
        }
    }
}

// A reset clears every state but the LFO phases: after loud material through all nine effects, reset,
// silence in gives silence out.
TEST (RackControlTable, ResetLeavesNothingRinging)
{
    // Crush would round a drive left ringing to silence, so it runs in a pass of its own.
    for (bool plate : { false, true })
        for (bool crush : { false, true })
        {
            Rack r;
            FxRackSettings settings;
            settings.drive = { !crush, 0.8f, 0.5f, 1.0f };
            settings.dist = { true, crush ? 2 : 0, 0.7f, 0.5f, 1.0f };
            settings.eq = { true, 10.0f, 800.0f, 6.0f, 5.0f };
            settings.chorus.on = settings.phaser.on = settings.flanger.on = true;
            settings.flanger.feedback = 0.0f;
            settings.delay.on = true;
            settings.delay.feedback = 0.9f;
            settings.reverb = { true, 0.9f, 0.2f, 1.0f, 0.8f, plate };
            settings.width = { true, 1.5f };
            Stereo loud = fxtest::noise (24000, true);
            r.run (loud, settings);
            r.rack.reset();
            Stereo silence (48000); // longer than the delay's 0.375 s, so a tone state left over would echo
            r.run (silence, settings);
            EXPECT_EQ (fxtest::peakOf (silence.left), 0.0f) << plate;
            EXPECT_EQ (fxtest::peakOf (silence.right), 0.0f) << plate;
        }
}

// Feedback 95 %: once a burst of amplitude 2 has passed the line, no repeat exceeds 0.95 x 172/171, the
// saturator's ceiling, although the repeats come close to it. A feedback above 95 % counts as 95 %.
TEST (RackControlTable, DelayRepeatsStayUnderTheSaturatorsCeiling)
{
    for (float feedback : { 0.95f, 1.5f })
    {
        Rack r;
        auto settings = fxtest::allOff();
        settings.delay = { true, 10.0f, false, 0.75, feedback, 1.0f, false, 1.0f };
        Stereo s (96000);
        fxtest::Noise noise;
        for (std::size_t i = 0; i < 960; ++i)
            s.left[i] = s.right[i] = 2.0f * noise.next();
        r.run (s, settings);
        const float ceiling = 0.95f * 172.0f / 171.0f;
        const float repeats = fxtest::peakOf (s.left, 960 + 480);
        EXPECT_LE (repeats, ceiling + 1e-6f) << feedback;
        EXPECT_GT (repeats, 0.9f) << feedback;
    }
}

// Room: the rack hands juce::Reverb room size = size x 0.69 + 0.3, damping and width as they are, wet 1,
// dry 0, freeze off, and outputs 0.6 x its wet signal. A reference reverb given those numbers directly
// must match the rack's Room type, for damping and width values far from the defaults.
TEST (RackControlTable, RoomDampingAndWidthReachTheJuceReverb)
{
    struct Row
    {
        float size, damping, width;
    };
    const Row rows[] = { { 0.2f, 0.1f, 0.3f }, { 0.9f, 0.9f, 0.1f }, { 0.5f, 0.0f, 0.0f } };
    constexpr int block = 256;
    for (const auto& row : rows)
    {
        const auto params = FxRack::roomParameters ({ true, row.size, row.damping, row.width, 1.0f, false });
        EXPECT_FLOAT_EQ (params.roomSize, row.size * 0.69f + 0.3f);
        EXPECT_EQ (params.damping, row.damping);
        EXPECT_EQ (params.width, row.width);
        EXPECT_EQ (params.freezeMode, 0.0f);

        Rack r (block);
        auto settings = fxtest::allOff();
        settings.reverb = { true, row.size, row.damping, row.width, 1.0f, false };
        juce::Reverb reference;
        reference.setSampleRate (rate);
        juce::Reverb::Parameters p;
        p.roomSize = row.size * 0.69f + 0.3f;
        p.damping = row.damping;
        p.width = row.width;
        p.wetLevel = 1.0f;
        p.dryLevel = 0.0f;
        p.freezeMode = 0.0f;
        reference.setParameters (p);
        reference.reset();

        Stereo s = fxtest::noise (60 * block, false);
        Stereo ref = s;
        for (int b = 0; b < 60; ++b)
        {
            const auto offset = std::size_t (b * block);
            r.rack.process (s.left.data() + offset, s.right.data() + offset, block, settings, 120.0);
            reference.setParameters (p);
            reference.processStereo (ref.left.data() + offset, ref.right.data() + offset, block);
        }
        for (std::size_t i = 0; i < s.size(); i += 3)
        {
            ASSERT_NEAR (s.left[i], 0.6f * ref.left[i], 1e-6f) << row.damping << " " << i;
            ASSERT_NEAR (s.right[i], 0.6f * ref.right[i], 1e-6f) << row.damping << " " << i;
        }
    }
}
