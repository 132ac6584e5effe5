// What each control of the four lo-fi stages does to the sound, at 48 kHz, one table per stage. The
// expected numbers come from each stage's own formula written out here (the tube's curve, the cookbook
// responses, the delay-time modulation and its bounds), never from the stage's code.

#include "LoFiTestSupport.h"

#include "effects/lofi/TapeMotionStage.h"
#include "effects/lofi/TapeStage.h"
#include "effects/lofi/TubeStage.h"
#include "effects/lofi/VintageEchoStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using namespace solvantrix;
using namespace solvantrix::lofitest;
namespace cb = solvantrix::testing::cookbook;

namespace
{
constexpr double sr = 48000.0;
constexpr double pi = 3.14159265358979323846;

/** Clamp to -4..4, then x (27 + x^2) / (27 + 9 x^2). */
double tanhApprox (double x)
{
    x = std::clamp (x, -4.0, 4.0);
    return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
}

/** Amplitude of the component at hz in n samples from start, Hann-windowed. */
double amplitude (const std::vector<float>& x, double hz, std::size_t start, std::size_t n)
{
    std::complex<double> sum = 0.0;
    double weights = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * double (i) / double (n));
        sum += w * double (x[start + i]) * std::polar (1.0, -2.0 * pi * hz * double (start + i) / sr);
        weights += w;
    }
    return 2.0 * std::abs (sum) / weights;
}

double db (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

LoFiSettings::Echo plainEcho()
{
    LoFiSettings::Echo s;
    s.on = true;
    s.timeMs = 100.0f;
    s.wow = s.flutter = s.feedback = s.width = s.saturation = 0.0f;
    return s;
}

std::vector<float> tubeOutput (const LoFiSettings::Tube& s, double hz, float level, int n)
{
    TubeStage tube;
    tube.prepare (sr);
    auto left = sine (hz, sr, n, level), right = left;
    inBlocks (left, right, [&] (float* l, float* r, int count) { tube.process (l, r, count, s); });
    EXPECT_EQ (left, right);
    return left;
}

std::vector<float> tapeOutput (const LoFiSettings::Tape& s, double hz, float level, int n)
{
    TapeStage tape;
    tape.prepare (sr);
    auto left = sine (hz, sr, n, level), right = left;
    inBlocks (left, right, [&] (float* l, float* r, int count) { tape.process (l, r, count, s); });
    return left;
}

/** The tube's curve for one input sample, warmth 0 (flat shelves), before the DC blocker. */
double tubeCurve (double x, const LoFiSettings::Tube& s)
{
    const double g = std::pow (10.0, 24.0 * s.drive / 20.0);
    const double y = g * x;
    const double b = 0.35 * s.bias;
    const double i = tanhApprox (y + b) - tanhApprox (b);
    const double a = y / std::sqrt (1.0 + 0.8 * y * y);
    const double j = i + (a - i) * s.character;
    double d = j + 0.35 * s.harmonics * j * j;
    const double threshold = 1.0 - 0.6 * s.softClip;
    if (std::abs (d) > threshold)
    {
        const double knee =
            threshold + (1.0 - threshold) * tanhApprox ((std::abs (d) - threshold) / std::max (1.0 - threshold, 0.05));
        d = d < 0.0 ? -knee : knee;
    }
    return d * std::pow (10.0, s.outputDb / 20.0) / std::sqrt (g);
}

/** The amplitude of harmonic h of the curve driven by a sine of the given level, times the blocker. */
double curveHarmonic (const LoFiSettings::Tube& s, double level, int h, double hz)
{
    std::complex<double> sum = 0.0;
    constexpr int steps = 4096;
    for (int k = 0; k < steps; ++k)
    {
        const double t = double (k) / steps;
        sum += tubeCurve (level * std::sin (2.0 * pi * t), s) * std::polar (1.0, -2.0 * pi * h * t);
    }
    const double R = 1.0 - 2.0 * pi * 10.0 / sr;
    const auto z1 = std::polar (1.0, -2.0 * pi * h * hz / sr);
    return 2.0 * std::abs (sum) / steps * std::abs ((1.0 - z1) / (1.0 - R * z1));
}

/** Frequency of each cycle of a clean tone from its rising zero crossings, in cents off hz. */
std::vector<double> centsPerCycle (const std::vector<float>& x, std::size_t start, double hz)
{
    std::vector<double> cents;
    double previous = -1.0;
    for (std::size_t i = start + 1; i < x.size(); ++i)
    {
        const double a = x[i - 1], b = x[i];
        if (a < 0.0 && b >= 0.0)
        {
            const double t = double (i - 1) + (-a) / (b - a);
            if (previous >= 0.0)
                cents.push_back (1200.0 * std::log2 (sr / (t - previous) / hz));
            previous = t;
        }
    }
    return cents;
}

double largestMagnitude (const std::vector<double>& v)
{
    double m = 0.0;
    for (double x : v)
        m = std::max (m, std::abs (x));
    return m;
}
} // namespace

// Warmth: a low shelf at 250 Hz of +4 x warmth dB and a high shelf at 5 kHz of -6 x warmth dB. Against
// warmth 0, with drive 0 and a small signal (the curve is then linear): +4.0 dB at 40 Hz, -6.0 dB at
// 15 kHz at warmth 100 %.
TEST (LoFiControlTable, TubeWarmthShelves)
{
    struct Row
    {
        float warmth;
        double hz, headline;
    };
    const Row rows[] = { { 1.0f, 40.0, 4.0 },
                         { 1.0f, 15000.0, -6.0 },
                         { 1.0f, 1000.0, std::nan ("") },
                         { 0.5f, 40.0, 2.0 },
                         { 0.5f, 15000.0, -3.0 } };
    for (const auto& row : rows)
    {
        auto flat = plainTube();
        auto warm = plainTube();
        warm.warmth = row.warmth;
        const auto a = tubeOutput (warm, row.hz, 0.001f, 48000);
        const auto b = tubeOutput (flat, row.hz, 0.001f, 48000);
        const double measured = db (amplitude (a, row.hz, 24000, 24000) / amplitude (b, row.hz, 24000, 24000));
        double low[5], high[5];
        cb::lowShelf (low, 250.0, sr, 4.0 * row.warmth);
        cb::highShelf (high, 5000.0, sr, -6.0 * row.warmth);
        EXPECT_NEAR (measured, db (cb::gainAt (low, row.hz, sr) * cb::gainAt (high, row.hz, sr)), 0.01) << row.hz;
        if (!std::isnan (row.headline))
            EXPECT_NEAR (measured, row.headline, 0.1) << row.hz;
    }
}

// Drive, bias, character, harmonics, soft clip and output level as the curve gives them: drive
// 10^(24 d / 20) in and 1/sqrt of it out, tanh(y + 0.35 bias) - tanh(0.35 bias), the algebraic curve
// y / sqrt(1 + 0.8 y^2) blended by character, + 0.35 harmonics x J^2, the knee above 1 - 0.6 softClip,
// then the 10 Hz blocker. Fundamental and second harmonic of a 1 kHz tone against the curve's own.
TEST (LoFiControlTable, TubeCurveControls)
{
    struct Row
    {
        float drive, bias, character, harmonics, softClip, outputDb, level;
    };
    const Row rows[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f },  { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 2.0f },
        { 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 2.0f },  { 0.0f, 0.0f, 0.0f, 0.6f, 0.0f, 0.0f, 0.05f },
        { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.3f },  { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.001f },
        { 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f }, { 0.5f, 0.2f, 0.3f, 0.2f, 0.3f, 0.0f, 0.2f },
        { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.01f }, { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 2.0f },
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, -6.0f, 1.0f }, { 0.3f, 0.0f, 0.0f, 0.0f, 0.3f, 3.0f, 0.05f },
    };
    for (const auto& row : rows)
    {
        auto s = plainTube();
        s.drive = row.drive;
        s.bias = row.bias;
        s.character = row.character;
        s.harmonics = row.harmonics;
        s.softClip = row.softClip;
        s.outputDb = row.outputDb;
        const auto out = tubeOutput (s, 1000.0, row.level, 24000);
        for (int h : { 1, 2 })
        {
            const double expected = curveHarmonic (s, row.level, h, 1000.0);
            EXPECT_NEAR (amplitude (out, 1000.0 * h, 4800, 19200), expected, 1e-4 * row.level + 2e-3 * expected)
                << "harmonic " << h << " drive " << row.drive << " bias " << row.bias << " char " << row.character
                << " harm " << row.harmonics << " clip " << row.softClip;
        }
    }
}

// HF loss, bandwidth and wear set the two low-passes (fc = 20 kHz x 0.15^hf x 0.35^bw x 0.6^wear at
// Q 0.55, and 1.3 fc at Q 0.7) and the high-pass (20 x 12^bw Hz, Q 0.6). HF loss 100 % alone: -6.5 dB
// at 3 kHz and -43 dB at 10 kHz.
TEST (LoFiControlTable, TapeHfLossBandwidthAndWear)
{
    struct Row
    {
        float hfLoss, bandwidth, wear;
        double hz, headline;
    };
    const double none = std::nan ("");
    const Row rows[] = {
        { 1.0f, 0.0f, 0.0f, 3000.0, -6.5 }, { 1.0f, 0.0f, 0.0f, 10000.0, -43.0 }, { 0.0f, 0.0f, 0.0f, 10000.0, none },
        { 0.0f, 1.0f, 0.0f, 100.0, none },  { 0.0f, 1.0f, 0.0f, 5000.0, none },   { 0.0f, 0.0f, 1.0f, 8000.0, none },
        { 0.5f, 0.5f, 0.2f, 2000.0, none }, { 0.0f, 0.0f, 0.0f, 30.0, none },
    };
    for (const auto& row : rows)
    {
        auto s = plainTape();
        s.hfLoss = row.hfLoss;
        s.bandwidth = row.bandwidth;
        s.wear = row.wear;
        const auto out = tapeOutput (s, row.hz, 0.5f, 48000);
        const double measured = db (amplitude (out, row.hz, 24000, 24000) / 0.5);

        auto limit = [] (double f) { return std::clamp (f, 10.0, 0.45 * sr); };
        const double fc =
            20000.0 * std::pow (0.15, row.hfLoss) * std::pow (0.35, row.bandwidth) * std::pow (0.6, row.wear);
        double lp1[5], lp2[5], hp[5];
        cb::lowPass (lp1, limit (fc), sr, 0.55);
        cb::lowPass (lp2, limit (1.3 * fc), sr, 0.7);
        cb::highPass (hp, limit (20.0 * std::pow (12.0, row.bandwidth)), sr, 0.6);
        const double expected =
            db (cb::gainAt (lp1, row.hz, sr) * cb::gainAt (lp2, row.hz, sr) * cb::gainAt (hp, row.hz, sr));
        EXPECT_NEAR (measured, expected, std::max (0.01, std::abs (expected) * 2e-3)) << row.hfLoss << " " << row.hz;
        if (!std::isnan (row.headline))
            EXPECT_NEAR (measured, row.headline, 0.5) << row.hz;
    }
}

// Saturation: a head bump (peak at 85 Hz, Q 1, +3 x saturation dB) before tanh(k x + c) with
// k = 1 + 5 sat and c = 0.07 sat, scaled by 1/sqrt(k): a small signal gains |bump| x sqrt(k) x tanh'(c).
TEST (LoFiControlTable, TapeSaturationAndHeadBump)
{
    for (float saturation : { 0.5f, 1.0f })
    {
        for (double hz : { 85.0, 30.0, 1000.0 })
        {
            auto s = plainTape();
            const auto clean = tapeOutput (s, hz, 1e-4f, 48000);
            s.saturation = saturation;
            const auto bumped = tapeOutput (s, hz, 1e-4f, 48000);
            const double measured = amplitude (bumped, hz, 24000, 24000) / amplitude (clean, hz, 24000, 24000);

            double bump[5];
            cb::peak (bump, 85.0, sr, 3.0 * saturation, 1.0);
            const double k = 1.0 + 5.0 * saturation, c = 0.07 * saturation, h = 1e-6;
            const double slope = (tanhApprox (c + h) - tanhApprox (c - h)) / (2.0 * h);
            EXPECT_NEAR (measured, cb::gainAt (bump, hz, sr) * std::sqrt (k) * slope, 1e-3) << saturation << " " << hz;
            if (hz == 85.0)
                EXPECT_NEAR (db (cb::gainAt (bump, hz, sr)), 3.0 * saturation, 1e-6);
        }
    }
}

// Wow and flutter move the delay (ms) by (1.6 m0 + 0.9 m1) wow + (0.09 sin(8.7 Hz) + 0.04 m2) flutter,
// the m smoothed random values at 0.85, 0.27 and 14 Hz. A smoothstep from -1 to 1 moves at most
// 1.5 x 2 x rate per second, so the pitch of a 1 kHz tone swings by at most 1 + (1.6 x 3 x 0.85 +
// 0.9 x 3 x 0.27) ms/s (about 8.3 cents) at wow 100 % alone and by 0.09 x 2 pi x 8.7 + 0.04 x 3 x 14 ms/s
// (about 11.3 cents) at flutter 100 % alone; it does swing, and not at all with both at 0.
TEST (LoFiControlTable, TapeWowAndFlutterPitchSwing)
{
    auto centsBound = [] (double msPerSecond) { return 1200.0 * std::log2 (1.0 + msPerSecond * 0.001); };
    struct Row
    {
        float wow, flutter;
        double bound, least;
    };
    const Row rows[] = {
        { 1.0f, 0.0f, centsBound (1.6 * 3.0 * 0.85 + 0.9 * 3.0 * 0.27), 2.0 },
        { 0.0f, 1.0f, centsBound (0.09 * 2.0 * pi * 8.7 + 0.04 * 3.0 * 14.0), 6.0 },
        { 0.5f, 0.0f, centsBound (0.5 * (1.6 * 3.0 * 0.85 + 0.9 * 3.0 * 0.27)), 1.0 },
        { 0.0f, 0.0f, 0.001, 0.0 },
    };
    EXPECT_NEAR (rows[0].bound, 8.3, 0.1);
    EXPECT_NEAR (rows[1].bound, 11.3, 0.1);
    for (const auto& row : rows)
    {
        auto s = plainTape();
        s.wow = row.wow;
        s.flutter = row.flutter;
        const auto out = tapeOutput (s, 1000.0, 0.5f, 20 * 48000);
        const double swing = largestMagnitude (centsPerCycle (out, 4800, 1000.0));
        EXPECT_LE (swing, row.bound + 0.05) << row.wow << " " << row.flutter;
        EXPECT_GE (swing, row.least) << row.wow << " " << row.flutter;
    }
}

// The flutter's sine runs at 8.7 Hz: the pitch track of flutter 100 % follows its derivative, so it
// correlates with cos(2 pi 8.7 t) and barely with a neighbouring rate.
TEST (LoFiControlTable, TapeFlutterRateIsEightPointSevenHertz)
{
    auto s = plainTape();
    s.flutter = 1.0f;
    const auto out = tapeOutput (s, 1000.0, 0.5f, 10 * 48000);
    const auto cents = centsPerCycle (out, 0, 1000.0);
    auto correlation = [&] (double hz)
    {
        std::complex<double> sum = 0.0;
        for (std::size_t k = 0; k < cents.size(); ++k)
            sum += cents[k] * std::polar (1.0, -2.0 * pi * hz * double (k) / 1000.0);
        return 2.0 * std::abs (sum) / double (cents.size());
    };
    // The sine's share of the swing: 0.09 ms x 2 pi x 8.7 Hz of delay change per second, in cents.
    const double expected = 1200.0 / std::log (2.0) * 0.09e-3 * 2.0 * pi * 8.7;
    EXPECT_NEAR (correlation (8.7), expected, 0.12 * expected);
    EXPECT_LT (correlation (5.0), 0.25 * expected);
    EXPECT_LT (correlation (17.4), 0.25 * expected);
}

// Instability 100 %: the level is multiplied by exp(0.345387 (0.75 m3 + 0.25 m4)), 0.345387 being
// ln 10 x 3 / 20, so it swings but never beyond +-3 dB (+-1.5 dB at 50 %).
TEST (LoFiControlTable, TapeInstabilitySwingsTheLevelWithinThreeDecibels)
{
    for (float instability : { 1.0f, 0.5f })
    {
        auto s = plainTape();
        const auto steady = tapeOutput (s, 1000.0, 0.5f, 30 * 48000);
        s.instability = instability;
        const auto swung = tapeOutput (s, 1000.0, 0.5f, 30 * 48000);
        double largest = 0.0;
        for (std::size_t start = 4800; start + 48 <= steady.size(); start += 48)
        {
            const double a = rms (swung.data() + start, 48), b = rms (steady.data() + start, 48);
            largest = std::max (largest, std::abs (db (a / b)));
        }
        EXPECT_LE (largest, 3.0 * instability + 0.02) << instability;
        EXPECT_GE (largest, 1.5 * instability) << instability;
    }
}

// A reset brings the dropout gain back to 1 (and the filters are designed again): after a dropout,
// reset and switched to settings that cannot drop out, the stage sounds as a fresh one does.
TEST (LoFiControlTable, TapeDropoutGainIsOneAfterReset)
{
    TapeStage worn;
    worn.prepare (sr);
    auto s = plainTape();
    s.wear = 1.0f;
    auto left = sine (1000.0, sr, 10 * 48000, 0.5f), right = left;
    inBlocks (left, right, [&] (float* l, float* r, int n) { worn.process (l, r, n, s); });
    bool droppedOut = false;
    for (std::size_t start = 4800; start + 48 <= left.size(); start += 48)
        droppedOut = droppedOut || rms (left.data() + start, 48) < 0.6 * 0.5 / std::sqrt (2.0);
    ASSERT_TRUE (droppedOut) << "ten seconds at wear 100 % should hold a dropout";

    // End inside a dropout: keep processing until the level is down, then reset.
    bool inDropout = false;
    for (int guard = 0; guard < 2000 && !inDropout; ++guard)
    {
        auto l = sine (1000.0, sr, 480, 0.5f), r = l;
        worn.process (l.data(), r.data(), 480, s);
        inDropout = rms (l.data() + 432, 48) < 0.2;
    }
    ASSERT_TRUE (inDropout);
    worn.reset();
    auto quiet = plainTape();
    quiet.wear = 0.3f;
    TapeStage fresh;
    fresh.prepare (sr);
    auto a = sine (1000.0, sr, 9600, 0.5f), b = a;
    auto c = a, d = a;
    inBlocks (a, b, [&] (float* l, float* r, int n) { worn.process (l, r, n, quiet); });
    inBlocks (c, d, [&] (float* l, float* r, int n) { fresh.process (l, r, n, quiet); });
    EXPECT_EQ (a, c);
}

// Echo tone and damping: every repeat after the first passes a low-pass at 1800 x 5^tone Hz, a
// high-pass at 250 x 0.3^tone Hz and a low-pass at 12000 x 0.12^damping Hz (all Q 0.6) once more, and
// the feedback: the second repeat of a small impulse is feedback x that chain.
TEST (LoFiControlTable, EchoToneAndDampingFilterEachRepeat)
{
    struct Row
    {
        float tone, damping;
        double hz;
    };
    const Row rows[] = { { 0.0f, 0.0f, 1000.0 }, { 0.0f, 0.0f, 200.0 },  { 1.0f, 0.0f, 5000.0 }, { 1.0f, 0.0f, 100.0 },
                         { 0.5f, 1.0f, 1000.0 }, { 0.5f, 1.0f, 3000.0 }, { 0.3f, 0.4f, 600.0 } };
    for (const auto& row : rows)
    {
        VintageEchoStage echo;
        echo.prepare (sr);
        auto s = plainEcho();
        s.tone = row.tone;
        s.damping = row.damping;
        s.feedback = 0.5f;
        std::vector<float> left (14400, 0.0f), right (left);
        left[0] = right[0] = 1e-3f;
        inBlocks (left, right, [&] (float* l, float* r, int n) { echo.process (l, r, n, s, 120.0); });
        EXPECT_NEAR (left[4800], 1e-3f, 1e-9f) << "the first repeat is the input itself";

        const auto second = solvantrix::testing::dftAt (left.data() + 7200, 7200, row.hz, sr);
        const double measured = std::abs (second) / (1e-3 * 0.5);
        auto limit = [] (double f) { return std::clamp (f, 10.0, 0.45 * sr); };
        double lp1[5], hp[5], lp2[5];
        cb::lowPass (lp1, limit (1800.0 * std::pow (5.0, row.tone)), sr, 0.6);
        cb::highPass (hp, limit (250.0 * std::pow (0.3, row.tone)), sr, 0.6);
        cb::lowPass (lp2, limit (12000.0 * std::pow (0.12, row.damping)), sr, 0.6);
        const double expected =
            cb::gainAt (lp1, row.hz, sr) * cb::gainAt (hp, row.hz, sr) * cb::gainAt (lp2, row.hz, sr);
        EXPECT_NEAR (measured, expected, 1e-3 + 1e-3 * expected) << row.tone << " " << row.damping << " " << row.hz;
    }
}

// Echo time on a ramp input (feedback 0, so the output is the input read R samples back, exactly on a
// ramp): after a reset the time starts at its target; a change glides with a 3 Hz one-pole, so 0.1 s
// later exp(-2 pi 3 x 0.1) of the step remains; wow moves R by 2 x wow x A ms (|A| <= 1) and flutter by
// flutter x (0.12 sin(6.5 Hz) + 0.05 B) ms.
TEST (LoFiControlTable, EchoTimeGlideWowAndFlutterOnTheReadPosition)
{
    constexpr double slope = 1e-5;
    auto delays = [&] (LoFiSettings::Echo s, int n, int changeAt, float newTimeMs)
    {
        VintageEchoStage echo;
        echo.prepare (sr);
        std::vector<float> left ((std::size_t)n), right;
        for (int i = 0; i < n; ++i)
            left[(std::size_t)i] = (float)(slope * i);
        right = left;
        for (int start = 0; start < n; start += 480)
        {
            if (start == changeAt)
                s.timeMs = newTimeMs;
            echo.process (left.data() + start, right.data() + start, std::min (480, n - start), s, 120.0);
        }
        std::vector<double> r ((std::size_t)n);
        for (int i = 0; i < n; ++i)
            r[(std::size_t)i] = i - left[(std::size_t)i] / slope;
        return r;
    };

    auto s = plainEcho();
    s.timeMs = 200.0f;
    const auto glide = delays (s, 96000, 48000, 100.0f);
    EXPECT_NEAR (glide[20000], 9600.0, 0.1) << "the time starts at its target after a reset";
    EXPECT_NEAR (glide[47999], 9600.0, 0.1);
    const double remaining = (glide[48000 + 4800] - 4800.0) / (9600.0 - 4800.0);
    EXPECT_NEAR (remaining, std::exp (-2.0 * pi * 3.0 * 0.1), 2e-3);

    auto wow = plainEcho();
    wow.wow = 1.0f;
    const auto wowed = delays (wow, 10 * 48000, -1, 0.0f);
    double largest = 0.0;
    for (std::size_t i = 9600; i < wowed.size(); ++i)
        largest = std::max (largest, std::abs (wowed[i] - 4800.0));
    EXPECT_LE (largest, 2.0 * 0.001 * sr + 0.1);
    EXPECT_GE (largest, 0.4 * 2.0 * 0.001 * sr);

    auto flutter = plainEcho();
    flutter.flutter = 1.0f;
    const auto fluttered = delays (flutter, 10 * 48000, -1, 0.0f);
    double projection = 0.0, norm = 0.0, widest = 0.0;
    for (std::size_t i = 9600; i < fluttered.size(); ++i)
    {
        const double sine = std::sin (2.0 * pi * 6.5 * double (i + 1) / sr);
        projection += (fluttered[i] - 4800.0) * sine;
        norm += sine * sine;
        widest = std::max (widest, std::abs (fluttered[i] - 4800.0));
    }
    EXPECT_NEAR (projection / norm, 0.12 * 0.001 * sr, 0.08 * 0.12 * 0.001 * sr);
    EXPECT_LE (widest, 0.17 * 0.001 * sr + 0.1);
}

// Reverse plays each 250 ms window backwards: on a tone carried as sine left and cosine right, the
// pair turns the other way (at -w per sample) nearly everywhere. The two taps' weights 4f(1 - f), half
// a window apart, swap every W / (2 |1 - speed|) samples (with reverse the shifter rate is 2): the level
// repeats every 3000 samples for reverse, every 1440 at speed 2 and every 2880 at speed 0.5 (W = 60 ms).
TEST (LoFiControlTable, MotionReversePlaysBackwards)
{
    struct Row
    {
        bool reverse;
        float speed;
        double turn;
        std::size_t period;
    };
    const Row rows[] = { { true, 1.0f, -1.0, 3000 }, { false, 2.0f, 2.0, 1440 }, { false, 0.5f, 0.5, 2880 } };
    const double w = 2.0 * pi * 500.0 / sr;
    for (const auto& row : rows)
    {
        TapeMotionStage motion;
        motion.prepare (sr);
        LoFiSettings::Motion s;
        s.on = true;
        s.speed = row.speed;
        s.reverse = row.reverse;
        constexpr int n = 48000;
        std::vector<float> left (n), right (n);
        for (int i = 0; i < n; ++i)
        {
            left[(std::size_t)i] = (float)std::sin (w * i);
            right[(std::size_t)i] = (float)std::cos (w * i);
        }
        inBlocks (left, right, [&] (float* l, float* r, int count) { motion.process (l, r, count, s); });

        int onPitch = 0, counted = 0;
        for (std::size_t i = 24000; i < (std::size_t)n; ++i)
        {
            const std::complex<double> z (right[i], left[i]), previous (right[i - 1], left[i - 1]);
            if (std::abs (z) < 0.05)
                continue;
            ++counted;
            onPitch += std::abs (std::arg (z * std::conj (previous)) - row.turn * w) < 1e-3 ? 1 : 0;
        }
        EXPECT_GT (onPitch, counted * 95 / 100) << row.speed << " " << row.reverse;

        double repeat = 0.0, halfway = 0.0;
        for (std::size_t i = 20000; i < 20000 + row.period; ++i)
        {
            auto magnitude = [&] (std::size_t k) { return std::abs (std::complex<double> (right[k], left[k])); };
            repeat = std::max (repeat, std::abs (magnitude (i + row.period) - magnitude (i)));
            halfway = std::max (halfway, std::abs (magnitude (i + row.period / 2) - magnitude (i)));
        }
        EXPECT_LT (repeat, 1e-3) << row.speed;
        EXPECT_GT (halfway, 0.05) << row.speed;
    }
}

// The tape transport on a ramp input (so every read of the record line gives its position exactly):
// stop slows the tape by 1 / (stopTime x rate) per sample from the newest sample and fades the last
// sixth of the stop (x min(6 speed, 1)); releasing it starts from 64 samples behind, speeds up by
// 1 / (startTime x rate) and then crossfades back to the live input over 40 ms.
TEST (LoFiControlTable, MotionStopAndStartOnARamp)
{
    constexpr double c = 1e-4;
    constexpr int stopAt = 300, releaseAt = 7000, n = 14000;
    TapeMotionStage motion;
    motion.prepare (sr);
    LoFiSettings::Motion s;
    s.on = true;
    s.stopTimeMs = 100.0f;
    s.startTimeMs = 50.0f;

    std::vector<float> left (n), right (n);
    for (int i = 0; i < n; ++i)
        left[(std::size_t)i] = right[(std::size_t)i] = (float)(c * i);
    const auto input = left;
    for (int start = 0; start < n; start += 100)
    {
        s.stop = start >= stopAt && start < releaseAt;
        motion.process (left.data() + start, right.data() + start, 100, s);
    }

    enum State
    {
        running,
        stopping,
        stopped,
        starting,
        returning
    };
    State state = running;
    double speed = 1.0, position = 0.0, crossfade = 0.0;
    const double stopStep = 1.0 / (0.1 * sr), startStep = 1.0 / (0.05 * sr);
    int returnedAt = -1;
    for (int i = 0; i < n; ++i)
    {
        const bool stop = i >= stopAt && i < releaseAt;
        const double head = i + 1; // the record write index after this sample's write
        if (stop && state == running)
            state = stopping, speed = 1.0, position = head - 1.0;
        else if (!stop && (state == stopping || state == stopped))
            state = starting, speed = 0.0, position = head - 64.0;
        double out = input[(std::size_t)i];
        if (state != running)
        {
            if (state == stopping && (speed = std::max (speed - stopStep, 0.0)) <= 0.0)
                state = stopped;
            if (state == starting && (speed = std::min (speed + startStep, 1.0)) >= 1.0)
                state = returning, crossfade = 0.0;
            position += speed;
            const double tape = c * std::max (position - 1.0, 0.0) * std::min (6.0 * speed, 1.0);
            out = tape;
            if (state == returning)
            {
                crossfade = std::min (crossfade + 1.0 / (0.04 * sr), 1.0);
                out = tape + (input[(std::size_t)i] - tape) * crossfade;
                if (crossfade >= 1.0)
                    state = running, returnedAt = i;
            }
        }
        ASSERT_NEAR (left[(std::size_t)i], out, 2e-6) << i;
        ASSERT_EQ (left[(std::size_t)i], right[(std::size_t)i]) << i;
    }
    EXPECT_GT (returnedAt, releaseAt + 2400 + 1900) << "start 50 ms and return 40 ms, within the render";
}

// The shifter on a ramp: two taps half a window apart read the shifter line at (newest - (f W + 4)),
// weighted 4 f (1 - f) and summed x 0.7071, f moving by (1 - speed) / W per sample (2 / W with reverse),
// W = 60 ms (250 ms with reverse).
TEST (LoFiControlTable, MotionShifterTapsOnARamp)
{
    struct Row
    {
        float speed;
        bool reverse;
    };
    const Row rows[] = { { 2.0f, false }, { 0.5f, false }, { 1.5f, false }, { 1.0f, true }, { 0.7f, true } };
    constexpr double c = 1e-4;
    constexpr int n = 40000;
    for (const auto& row : rows)
    {
        TapeMotionStage motion;
        motion.prepare (sr);
        LoFiSettings::Motion s;
        s.on = true;
        s.speed = row.speed;
        s.reverse = row.reverse;
        std::vector<float> left (n), right (n);
        for (int i = 0; i < n; ++i)
            left[(std::size_t)i] = right[(std::size_t)i] = (float)(c * i);
        inBlocks (left, right, [&] (float* l, float* r, int count) { motion.process (l, r, count, s); });

        const double rate = row.reverse ? 2.0 : 1.0 - row.speed;
        const double window = (row.reverse ? 0.25 : 0.06) * sr;
        double phase = 0.0;
        for (int i = 0; i < n; ++i)
        {
            phase += rate / window;
            phase -= std::floor (phase);
            if (i < (int)window + 8)
                continue; // the taps still reach before the first sample
            double expected = 0.0;
            for (double offset : { 0.0, 0.5 })
            {
                const double f = phase + offset - std::floor (phase + offset);
                expected += 4.0 * f * (1.0 - f) * c * (double (i + 1) - (f * window + 4.0));
            }
            ASSERT_NEAR (left[(std::size_t)i], 0.7071 * expected, 2e-5) << row.speed << " " << row.reverse << " " << i;
        }
    }
}

// Dropouts need an output envelope above 0.01: a quiet tape (peak 0.005) never drops out at wear 100 %,
// and neither does one reset after loud material (the envelope starts again from 0).
TEST (LoFiControlTable, TapeQuietMaterialNeverDropsOut)
{
    auto s = plainTape();
    s.wear = 1.0f;
    TapeStage tape;
    tape.prepare (sr);
    for (bool afterLoud : { false, true })
    {
        if (afterLoud)
        {
            auto l = sine (1000.0, sr, 48000, 0.8f), r = l;
            inBlocks (l, r, [&] (float* a, float* b, int n) { tape.process (a, b, n, s); });
            tape.reset();
        }
        auto left = sine (1000.0, sr, 20 * 48000, 0.005f), right = left;
        inBlocks (left, right, [&] (float* a, float* b, int n) { tape.process (a, b, n, s); });
        double lowest = 1.0;
        for (std::size_t start = 4800; start + 480 <= left.size(); start += 480)
            lowest = std::min (lowest, rms (left.data() + start, 480) / (0.005 / std::sqrt (2.0)));
        EXPECT_GT (lowest, 0.9) << afterLoud;
    }
}

// The tape designs its filters again when any one of saturation, HF loss, bandwidth or wear changes.
TEST (LoFiControlTable, TapeRedesignsOnEachSettingChange)
{
    TapeStage tape;
    tape.prepare (sr);
    auto s = plainTape();
    struct Step
    {
        float saturation, hfLoss, bandwidth, wear;
    };
    const Step steps[] = { { 0.5f, 0.0f, 0.0f, 0.0f },
                           { 1.0f, 0.0f, 0.0f, 0.0f },
                           { 1.0f, 0.6f, 0.0f, 0.0f },
                           { 1.0f, 0.6f, 0.4f, 0.0f },
                           { 1.0f, 0.6f, 0.4f, 0.25f } };
    for (const auto& step : steps)
    {
        s.saturation = step.saturation;
        s.hfLoss = step.hfLoss;
        s.bandwidth = step.bandwidth;
        s.wear = step.wear;
        TapeStage fresh;
        fresh.prepare (sr);
        auto a = sine (85.0, sr, 48000, 1e-4f), b = a, c = a, d = a;
        inBlocks (a, b, [&] (float* l, float* r, int n) { tape.process (l, r, n, s); });
        inBlocks (c, d, [&] (float* l, float* r, int n) { fresh.process (l, r, n, s); });
        EXPECT_NEAR (amplitude (a, 85.0, 24000, 24000), amplitude (c, 85.0, 24000, 24000), 1e-4 * 1e-4)
            << step.saturation << " " << step.hfLoss << " " << step.bandwidth << " " << step.wear;
    }
}

// Echo saturation: each repeat after the first passes tanh(tanh(E f) / E) with E = 1 + 3 x saturation;
// the second repeat of a loud 1 kHz burst carries that curve's fundamental of the filtered tone.
TEST (LoFiControlTable, EchoSaturationBendsTheRepeats)
{
    for (float saturation : { 0.0f, 0.5f, 1.0f })
    {
        VintageEchoStage echo;
        echo.prepare (sr);
        auto s = plainEcho();
        s.feedback = 0.8f;
        s.saturation = saturation;
        s.tone = 0.5f;
        s.damping = 0.2f;
        std::vector<float> left (15000, 0.0f);
        const auto burst = sine (1000.0, sr, 4000, 2.0f);
        std::copy (burst.begin(), burst.end(), left.begin());
        auto right = left;
        inBlocks (left, right, [&] (float* l, float* r, int n) { echo.process (l, r, n, s, 120.0); });

        double lp1[5], hp[5], lp2[5];
        cb::lowPass (lp1, 1800.0 * std::pow (5.0, 0.5), sr, 0.6);
        cb::highPass (hp, 250.0 * std::pow (0.3, 0.5), sr, 0.6);
        cb::lowPass (lp2, 12000.0 * std::pow (0.12, 0.2), sr, 0.6);
        const double level =
            2.0 * cb::gainAt (lp1, 1000.0, sr) * cb::gainAt (hp, 1000.0, sr) * cb::gainAt (lp2, 1000.0, sr);
        const double E = 1.0 + 3.0 * saturation;
        std::complex<double> sum = 0.0;
        for (int k = 0; k < 4096; ++k)
        {
            const double t = k / 4096.0;
            sum += tanhApprox (tanhApprox (E * level * std::sin (2.0 * pi * t)) / E) * std::polar (1.0, -2.0 * pi * t);
        }
        const double expected = 0.8 * 2.0 * std::abs (sum) / 4096.0;
        EXPECT_NEAR (amplitude (left, 1000.0, 9600 + 960, 1920), expected, 3e-3 * expected) << saturation;
    }
}

// Echo time: timeMs, or the division's beats x 60 / tempo with the tempo limited to 30..300 when above
// 0 (else 120), in samples limited to 16 .. (line length - 0.1 s); a feedback above 110 % counts as 110 %.
TEST (LoFiControlTable, EchoTimeLimitsAndFeedbackCeiling)
{
    struct Row
    {
        bool sync;
        float timeMs;
        double beats, bpm, samples;
    };
    const Row rows[] = { { false, 0.1f, 1.0, 120.0, 16.0 },
                         { true, 10.0f, 0.25, 0.5, 24000.0 },
                         { true, 10.0f, 1.0, -1.0, 24000.0 },
                         { true, 10.0f, 0.5, 400.0, 4800.0 },
                         { true, 10.0f, 4.0, 30.0, 131072.0 - 4800.0 } };
    for (const auto& row : rows)
    {
        VintageEchoStage echo;
        echo.prepare (sr);
        auto s = plainEcho();
        s.sync = row.sync;
        s.timeMs = row.timeMs;
        s.divisionBeats = row.beats;
        std::vector<float> left (140000, 0.0f);
        left[0] = 1.0f;
        auto right = left;
        for (std::size_t start = 0; start < left.size(); start += 512)
            echo.process (left.data() + start, right.data() + start,
                          (int)std::min<std::size_t> (512, left.size() - start), s, row.bpm);
        EXPECT_NEAR (left[(std::size_t)row.samples], 1.0f, 1e-6f) << row.samples;
    }

    auto repeats = [] (float feedback)
    {
        VintageEchoStage echo;
        echo.prepare (sr);
        auto s = plainEcho();
        s.feedback = feedback;
        std::vector<float> left (30000, 0.0f);
        left[0] = 0.5f;
        auto right = left;
        inBlocks (left, right, [&] (float* l, float* r, int n) { echo.process (l, r, n, s, 120.0); });
        return left;
    };
    EXPECT_EQ (repeats (5.0f), repeats (1.1f));
    EXPECT_NE (repeats (1.0f), repeats (1.1f));
}

// The tube designs its shelves again on every warmth change, and a reset leaves it as a fresh stage
// (shelf and DC-blocker states cleared, the shelves designed anew at the next call).
TEST (LoFiControlTable, TubeRedesignsOnWarmthAndResetsToFresh)
{
    TubeStage tube;
    tube.prepare (sr);
    auto s = plainTube();
    s.drive = 0.4f;
    s.bias = 0.5f;
    for (float warmth : { 0.3f, 1.0f, 0.0f, 0.6f })
    {
        s.warmth = warmth;
        TubeStage fresh;
        fresh.prepare (sr);
        auto a = sine (40.0, sr, 48000, 0.01f), b = a, c = a, d = a;
        inBlocks (a, b, [&] (float* l, float* r, int n) { tube.process (l, r, n, s); });
        inBlocks (c, d, [&] (float* l, float* r, int n) { fresh.process (l, r, n, s); });
        EXPECT_NEAR (amplitude (a, 40.0, 24000, 24000), amplitude (c, 40.0, 24000, 24000), 1e-7) << warmth;
    }
    tube.reset();
    TubeStage fresh;
    fresh.prepare (sr);
    auto a = sine (300.0, sr, 4800, 0.7f), b = a, c = a, d = a;
    inBlocks (a, b, [&] (float* l, float* r, int n) { tube.process (l, r, n, s); });
    inBlocks (c, d, [&] (float* l, float* r, int n) { fresh.process (l, r, n, s); });
    EXPECT_EQ (a, c);
    EXPECT_EQ (b, d);
}

// Silence in gives silence out from every stage, fresh and after a reset that follows loud material:
// no filter or blocker memory starts away from 0.
TEST (LoFiControlTable, StagesStartFromRest)
{
    auto tube = plainTube();
    tube.drive = 0.5f;
    tube.bias = 0.7f;
    tube.warmth = 0.5f;
    auto tape = plainTape();
    tape.saturation = 0.6f;
    tape.hfLoss = 0.3f;
    LoFiSettings::Motion motion;
    motion.on = true;
    motion.speed = 1.3f;
    auto echo = plainEcho();
    echo.feedback = 0.7f;
    echo.saturation = 0.5f;

    TubeStage t;
    TapeStage p;
    TapeMotionStage m;
    VintageEchoStage e;
    t.prepare (sr);
    p.prepare (sr);
    m.prepare (sr);
    e.prepare (sr);
    auto runAll = [&] (float level)
    {
        float largest = 0.0f;
        auto l = sine (440.0, sr, 24000, level), r = l;
        inBlocks (l, r,
                  [&] (float* a, float* b, int n)
                  {
                      t.process (a, b, n, tube);
                      p.process (a, b, n, tape);
                      m.process (a, b, n, motion);
                      e.process (a, b, n, echo, 120.0);
                  });
        for (std::size_t i = 0; i < l.size(); ++i)
            largest = std::max ({ largest, std::abs (l[i]), std::abs (r[i]) });
        return largest;
    };
    EXPECT_EQ (runAll (0.0f), 0.0f) << "fresh";
    EXPECT_GT (runAll (0.8f), 0.1f);
    t.reset();
    p.reset();
    m.reset();
    e.reset();
    EXPECT_EQ (runAll (0.0f), 0.0f) << "after reset";
}

namespace
{
/** A smoothed random modulator as its formula gives it: a new bipolar xorshift target once per cycle,
    reached along t^2 (3 - 2 t), starting from 0 with the phase at 1. */
struct Modulator
{
    std::uint32_t state;
    float increment, previous = 0.0f, target = 0.0f, phase = 1.0f;
    float next()
    {
        phase += increment;
        if (phase >= 1.0f)
        {
            previous = target;
            phase -= 1.0f;
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            target = (float)(std::int32_t)state * (1.0f / 2147483648.0f);
        }
        return previous + (target - previous) * phase * phase * (3.0f - 2.0f * phase);
    }
};
} // namespace

// Instability scales the output by exp(instability x 0.345387 x (0.75 m3 + 0.25 m4)), m3 and m4 the
// 0.35 Hz and 1.7 Hz modulators (seeds 0x51ED270B and 0x7ED55D16): sample for sample against the same
// tape without it.
TEST (LoFiControlTable, TapeInstabilityFollowsItsModulators)
{
    for (float instability : { 1.0f, 0.4f })
    {
        auto s = plainTape();
        const auto steady = tapeOutput (s, 1000.0, 0.5f, 10 * 48000);
        s.instability = instability;
        const auto swung = tapeOutput (s, 1000.0, 0.5f, 10 * 48000);
        Modulator m3{ 0x51ED270Bu, (float)(0.35 / sr) }, m4{ 0x7ED55D16u, (float)(1.7 / sr) };
        for (std::size_t i = 0; i < steady.size(); ++i)
        {
            const float a = m3.next(), b = m4.next();
            const double gain = std::exp (instability * 0.345387 * (0.75 * a + 0.25 * b));
            if (std::abs (steady[i]) > 0.05f)
                ASSERT_NEAR (swung[i] / steady[i], gain, 1e-4) << instability << " " << i;
        }
    }
}

// Dropouts start with a chance of (wear - 0.3) x 1.2 per second while the envelope is above 0.01:
// about 0.84 a second at wear 100 %, 0.3 at 55 %.
TEST (LoFiControlTable, TapeDropoutRateFollowsTheWear)
{
    for (float wear : { 1.0f, 0.55f })
    {
        TapeStage tape;
        tape.prepare (sr);
        auto s = plainTape();
        s.wear = wear;
        const auto tone = sine (1000.0, sr, 480, 0.5f);
        const double steady = rms (tone.data(), 480);
        int dropouts = 0;
        bool inDip = false;
        constexpr int seconds = 90;
        for (int w = 0; w < seconds * 100; ++w)
        {
            auto l = tone, r = tone;
            tape.process (l.data(), r.data(), 480, s);
            const bool dip = w > 10 && rms (l.data(), 480) < 0.6 * steady;
            dropouts += dip && !inDip ? 1 : 0;
            inDip = dip;
        }
        const double expected = (wear - 0.3) * 1.2;
        EXPECT_NEAR (dropouts / double (seconds), expected, 0.3 * expected) << wear;
    }
}

// The echo's read position moves by (2 wow A + flutter (0.12 sin(6.5 Hz) + 0.05 B)) ms, A and B the
// smoothed random modulators at 0.6 Hz and 11 Hz (seeds 0x31415927, 0x27182818), the sine the fast sine
// of a phase advanced by 6.5 / rate per sample: sample for sample on a ramp.
TEST (LoFiControlTable, EchoModulationFollowsItsModulators)
{
    auto fastSine = [] (double phase)
    {
        float a = 6.2831855f * (float)(phase - std::floor (phase));
        if (a > 3.1415927f)
            a -= 6.2831855f;
        const float b = 1.2732395f * a - 0.40528473f * a * std::abs (a);
        return b + 0.225f * (b * std::abs (b) - b);
    };
    constexpr double slope = 1e-5;
    auto s = plainEcho();
    s.wow = 0.7f;
    s.flutter = 0.9f;
    VintageEchoStage echo;
    echo.prepare (sr);
    constexpr int n = 4 * 48000;
    std::vector<float> left ((std::size_t)n), right;
    for (int i = 0; i < n; ++i)
        left[(std::size_t)i] = (float)(slope * i);
    right = left;
    inBlocks (left, right, [&] (float* l, float* r, int count) { echo.process (l, r, count, s, 120.0); });

    Modulator a{ 0x31415927u, (float)(0.6 / sr) }, b{ 0x27182818u, (float)(11.0 / sr) };
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        phase += 6.5 / sr;
        if (phase >= 1.0)
            phase -= 1.0;
        const float ma = a.next();
        const float sine = fastSine (phase);
        const float mb = b.next();
        const double expected = 4800.0 + (2.0 * s.wow * ma + s.flutter * (0.12 * sine + 0.05 * mb)) * 0.001 * sr;
        if (i > 9600)
            ASSERT_NEAR (i - left[(std::size_t)i] / slope, expected, 0.1) << i;
    }
}

// A tone change in a running echo designs its filters anew: once the earlier repeats have died away, a
// new impulse's second repeat follows the new tone's filters.
TEST (LoFiControlTable, EchoRedesignsOnAToneChange)
{
    VintageEchoStage echo;
    echo.prepare (sr);
    auto s = plainEcho();
    s.feedback = 0.5f;
    s.tone = 0.0f;
    s.damping = 0.3f;
    std::vector<float> warm (96000, 0.0f), r;
    warm[0] = 0.5f;
    r = warm;
    inBlocks (warm, r, [&] (float* a, float* b, int n) { echo.process (a, b, n, s, 120.0); });
    s.tone = 1.0f;
    std::vector<float> left (14400, 0.0f), right;
    left[0] = 1e-3f;
    right = left;
    inBlocks (left, right, [&] (float* a, float* b, int n) { echo.process (a, b, n, s, 120.0); });
    double lp1[5], hp[5], lp2[5];
    cb::lowPass (lp1, 1800.0 * 5.0, sr, 0.6);
    cb::highPass (hp, 250.0 * 0.3, sr, 0.6);
    cb::lowPass (lp2, 12000.0 * std::pow (0.12, 0.3), sr, 0.6);
    for (double hz : { 200.0, 5000.0 })
    {
        const double measured = std::abs (solvantrix::testing::dftAt (left.data() + 7200, 7200, hz, sr)) / (1e-3 * 0.5);
        const double expected = cb::gainAt (lp1, hz, sr) * cb::gainAt (hp, hz, sr) * cb::gainAt (lp2, hz, sr);
        EXPECT_NEAR (measured, expected, 2e-3 + 2e-3 * expected) << hz;
    }
}

// The echo's division choices in quarter-note beats: "1/16" 0.25, "1/8 T" 1/3, "1/8" 0.5, "1/8 D" 0.75,
// "1/4 T" 2/3, "1/4" 1, "1/4 D" 1.5, "1/2" 2, "1/1" 4.
TEST (LoFiControlTable, EchoDivisionBeatsForEveryChoice)
{
    const double beats[] = { 0.25, 1.0 / 3.0, 0.5, 0.75, 2.0 / 3.0, 1.0, 1.5, 2.0, 4.0 };
    for (int index = 0; index < 9; ++index)
    {
        LoFiOnlyProcessor processor;
        processor.set ("lofi.echo.division", (float)index);
        EXPECT_DOUBLE_EQ (processor.read().echo.divisionBeats, beats[index]) << index;
    }
}
