/*
 * Checks the small signal building blocks against values worked out by hand, against JUCE's filter
 * designs and against bounds over long random runs. The stateless approximations are simply
 * called, while the random generator, delay line, filter and modulator are stepped through a
 * sequence, since each result depends on the state left by the call before. Every test builds its
 * own objects, so the tests can run in any order. A tolerance of zero marks a result that must be
 * exact.
 */
#include "effects/lofi/LoFiPrimitives.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <functional>

using namespace solvantrix::lofi;

TEST (LoFiPrimitives, FastApproximationsHitTheirFixedPoints)
{
    struct Case
    {
        const char* what;
        float actual;
        float expected;
        float tolerance;
    };

    // The tanh values fit x * (27 + x * x) / (27 + 9 * x * x): at 3 this is 3 * 36 / 108 = 1, at 4
    // it is 4 * 43 / 171. The output can therefore exceed 1 by about 0.6 %, and the clamp at 4
    // keeps it from growing further. The sine takes its phase in turns, so 0.25 is the peak, and
    // phases below 0 or above 1 wrap.
    const Case cases[] = {
        { "tanh(0)", fastTanh (0.0f), 0.0f, 0.0f },
        { "tanh(3)", fastTanh (3.0f), 1.0f, 0.0f },
        { "tanh(-3)", fastTanh (-3.0f), -1.0f, 0.0f },
        { "tanh(4) is 172/171", fastTanh (4.0f), 172.0f / 171.0f, 1.0e-7f },
        { "tanh(10) clamps to tanh(4)", fastTanh (10.0f), fastTanh (4.0f), 0.0f },
        { "tanh(-10) clamps to tanh(-4)", fastTanh (-10.0f), -172.0f / 171.0f, 1.0e-7f },
        { "tanh(0.5)", fastTanh (0.5f), 0.5f * 27.25f / 29.25f, 1.0e-7f },
        { "sine(0)", fastSine (0.0), 0.0f, 1.0e-6f },
        { "sine(0.25)", fastSine (0.25), 1.0f, 1.0e-6f },
        { "sine(0.5)", fastSine (0.5), 0.0f, 1.0e-6f },
        { "sine(0.75)", fastSine (0.75), -1.0f, 1.0e-6f },
        { "sine(1.25)", fastSine (1.25), 1.0f, 1.0e-6f },
        { "sine(-0.25)", fastSine (-0.25), -1.0f, 1.0e-6f },
        { "sine(1/12) near sin(30 deg)", fastSine (1.0 / 12.0), 0.5f, 0.002f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.actual, c.expected, c.tolerance) << c.what;
}

TEST (LoFiPrimitives, XorshiftNeverReachesZeroAndMapsToItsRanges)
{
    // The seed must not be zero: shifts and exclusive-ors of zero give zero, so the sequence would
    // be stuck there.
    std::uint32_t state = 1;
    float lowest = 1.0f, highest = -1.0f;
    bool sawZero = false;

    for (int i = 0; i < 10'000'000; ++i)
    {
        const float u = randomUnipolar (state);
        sawZero = sawZero || state == 0;
        lowest = std::min (lowest, u);
        highest = std::max (highest, u);
    }

    EXPECT_FALSE (sawZero);
    EXPECT_GE (lowest, 0.0f);
    EXPECT_LT (highest, 1.0f);
    // Ten million draws should land about ten thousand times in each outer thousandth, so missing
    // one would mean a wrong mapping.
    EXPECT_LT (lowest, 0.001f);
    EXPECT_GT (highest, 0.999f);

    // The first step from 1 by hand: 1 ^ 1<<13 = 0x2001; ^ >>17 unchanged; ^ <<5 = 0x42021.
    std::uint32_t one = 1;
    EXPECT_EQ (randomStep (one), 0x42021u);
}

TEST (LoFiPrimitives, DelayLineSizesAndReadsAtAnyPosition)
{
    // Lengths are powers of two with a minimum of 16. Twelve seconds at 48 kHz are 576000 samples,
    // which need 2^20 = 1048576.
    EXPECT_EQ (DelayLine::lengthFor (0), 16);
    EXPECT_EQ (DelayLine::lengthFor (17), 32);
    EXPECT_EQ (DelayLine::lengthFor (2400), 4096);
    EXPECT_EQ (DelayLine::lengthFor ((int)(12.0 * 48000.0)), 1 << 20);

    DelayLine line;
    line.prepare (16);
    for (int i = 0; i < 16; ++i)
        line.write ((float)(i + 1)); // storage holds 1..16, the write index is back at 0

    struct Case
    {
        double position;
        float expected;
    };
    // Fractions interpolate linearly, also across the seam: -0.5 lies halfway between the last
    // slot, 16, and the first, 1, which gives 8.5. Whole turns drop out, so -33 + 48 = 15 is the
    // last slot again.
    const Case cases[] = {
        { -1.0, 16.0f },                  // the last sample of the storage
        { -16.0, 1.0f },                  // one whole turn back
        { -0.5, 8.5f },                   // between the last slot and the first
        { 0.25, 1.25f },  { 15.5, 8.5f }, // wraps forwards too
        { -33.0, 16.0f },                 // two turns back
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (line.read (c.position), c.expected) << c.position;

    line.reset();
    EXPECT_EQ (line.getWriteIndex(), 0);
    EXPECT_EQ (line.read (-1.0), 0.0f);
}

TEST (LoFiPrimitives, BiquadsMatchTheCookbookWithinOneMillionth)
{
    using Coefficients = juce::dsp::IIR::Coefficients<double>;
    const double sr = 48000.0;
    // The shelf setters take no Q, so the reference has to be designed with the one they imply.
    const double shelfQ = 1.0 / std::sqrt (2.0);

    struct Case
    {
        const char* what;
        std::function<void (Biquad&)> design;
        Coefficients::Ptr reference;
    };

    // JUCE expects a linear gain where the section takes dB, hence the conversions. In the last
    // case 30 kHz is above 0.45 * 48000 = 21600 Hz, so the reference is designed at that limit.
    const Case cases[] = {
        { "low shelf 250 Hz +4 dB", [&] (Biquad& b) { b.setLowShelf (250.0, sr, 4.0); },
          Coefficients::makeLowShelf (sr, 250.0, shelfQ, juce::Decibels::decibelsToGain (4.0)) },
        { "high shelf 5 kHz -6 dB", [&] (Biquad& b) { b.setHighShelf (5000.0, sr, -6.0); },
          Coefficients::makeHighShelf (sr, 5000.0, shelfQ, juce::Decibels::decibelsToGain (-6.0)) },
        { "peaking 85 Hz Q1 +3 dB", [&] (Biquad& b) { b.setPeaking (85.0, sr, 3.0, 1.0); },
          Coefficients::makePeakFilter (sr, 85.0, 1.0, juce::Decibels::decibelsToGain (3.0)) },
        { "low-pass 3 kHz Q 0.55", [&] (Biquad& b) { b.setLowPass (3000.0, sr, 0.55); },
          Coefficients::makeLowPass (sr, 3000.0, 0.55) },
        { "high-pass 240 Hz Q 0.6", [&] (Biquad& b) { b.setHighPass (240.0, sr, 0.6); },
          Coefficients::makeHighPass (sr, 240.0, 0.6) },
        { "low-pass above 0.45 sr is limited", [&] (Biquad& b) { b.setLowPass (30000.0, sr, 0.7); },
          Coefficients::makeLowPass (sr, 0.45 * sr, 0.7) },
    };

    for (const auto& c : cases)
    {
        Biquad section;
        c.design (section);
        const auto* r = c.reference->getRawCoefficients(); // b0 b1 b2 a1 a2, normalised
        EXPECT_NEAR (section.b0, r[0], 1.0e-6) << c.what;
        EXPECT_NEAR (section.b1, r[1], 1.0e-6) << c.what;
        EXPECT_NEAR (section.b2, r[2], 1.0e-6) << c.what;
        EXPECT_NEAR (section.a1, r[3], 1.0e-6) << c.what;
        EXPECT_NEAR (section.a2, r[4], 1.0e-6) << c.what;

        // The section runs the same difference equation: its impulse response against a direct form in double.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (int n = 0; n < 64; ++n)
        {
            const double x = n == 0 ? 1.0 : 0.0;
            const double y = r[0] * x + r[1] * x1 + r[2] * x2 - r[3] * y1 - r[4] * y2;
            // The older values must move first; otherwise both delays would hold the newest
            // sample.
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            EXPECT_NEAR (section.process ((float)x), y, 1.0e-5) << c.what << " sample " << n;
        }

        section.reset();
        EXPECT_EQ (section.z1, 0.0f);
        EXPECT_EQ (section.z2, 0.0f);
    }
}

TEST (LoFiPrimitives, SmoothedRandomStartsFromZeroAndStaysWithinItsTargets)
{
    SmoothedRandom modulator (0x13579BDFu);
    modulator.setRate (1000.0, 48000.0);
    EXPECT_NEAR (modulator.next(), 0.0f, 0.002f); // the first sample draws a target and ramps up from 0

    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        const float v = modulator.next();
        lowest = std::min (lowest, v);
        highest = std::max (highest, v);
    }
    // Values between two targets must not overshoot them, so the range of the targets also bounds
    // the output.
    EXPECT_GE (lowest, -1.0f);
    EXPECT_LT (highest, 1.0f);
    EXPECT_LT (lowest, -0.5f);
    EXPECT_GT (highest, 0.5f);
}
