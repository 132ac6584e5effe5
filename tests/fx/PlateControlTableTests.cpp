// What the plate's input filters, size and width do, at 48 kHz. With the modulation at depth 0 the plate
// is linear and time-invariant, so two impulse responses that differ in one input filter differ, at
// every frequency, by exactly that filter's response: the low cut is a state-variable high-pass with
// k = sqrt 2 and the high cut a trapezoidal one-pole, both prewarped (t = tan(pi f / rate)).

#include "effects/fx/PlateReverb.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using kvl::fx::PlateReverb;
namespace measure = solvantrix::testing;
constexpr double pi = 3.14159265358979323846;

struct Response
{
    std::vector<float> left, right;
};

struct PlateSetup
{
    double rate = 48000.0;
    float lowCutHz = 20.0f, highCutHz = 20000.0f, size = 1.0f, width = 1.0f, modDepthMs = 0.0f, decay = 0.2f;
    float dampingHz = 7000.0f;
};

Response impulseResponse (const PlateSetup& setup, int length)
{
    PlateReverb plate;
    plate.setParameter (PlateReverb::mix, 1.0f);
    plate.setParameter (PlateReverb::preDelayMs, 0.0f);
    plate.setParameter (PlateReverb::decayTimeSec, setup.decay);
    plate.setParameter (PlateReverb::lowCutHz, setup.lowCutHz);
    plate.setParameter (PlateReverb::highCutHz, setup.highCutHz);
    plate.setParameter (PlateReverb::sizeScale, setup.size);
    plate.setParameter (PlateReverb::width, setup.width);
    plate.setParameter (PlateReverb::modDepthMs, setup.modDepthMs);
    plate.setParameter (PlateReverb::dampingHz, setup.dampingHz);
    kvl::fx::EffectSpec spec;
    spec.sampleRate = setup.rate;
    spec.maxBlockSize = 256;
    spec.numChannels = 2;
    EXPECT_TRUE (plate.prepare (spec));

    Response r{ std::vector<float> (std::size_t (length), 0.0f), std::vector<float> (std::size_t (length), 0.0f) };
    r.left[0] = r.right[0] = 1.0f;
    for (int start = 0; start < length; start += 256)
    {
        float* channels[2] = { r.left.data() + start, r.right.data() + start };
        plate.process (channels, 2, std::min (256, length - start), kvl::fx::EffectTransport{});
    }
    return r;
}

double lowCutGain (double hz, double cornerHz, double rate)
{
    const double w = std::tan (pi * hz / rate) / std::tan (pi * cornerHz / rate);
    return w * w / std::sqrt (1.0 + w * w * w * w);
}

double highCutGain (double hz, double cornerHz, double rate)
{
    const double w = std::tan (pi * hz / rate) / std::tan (pi * cornerHz / rate);
    return 1.0 / std::sqrt (1.0 + w * w);
}

double ratioAt (const Response& a, const Response& b, double hz, double rate)
{
    const int n = static_cast<int> (a.left.size());
    return std::abs (measure::dftAt (a.left.data(), n, hz, rate)) /
           std::abs (measure::dftAt (b.left.data(), n, hz, rate));
}
} // namespace

// Each row changes one input filter against a reference plate (low cut 20 Hz, high cut 20 kHz, which
// at 48 kHz is at or above 19998 Hz and so out of the path). -3.01 dB at each corner.
TEST (PlateReverbControls, LowCutAndHighCutAreTheirFiltersExactly)
{
    struct Row
    {
        float lowCutHz, highCutHz;
        double hz;
    };
    const Row rows[] = {
        { 20.0f, 4000.0f, 4000.0 },   { 20.0f, 4000.0f, 8000.0 },   { 20.0f, 1000.0f, 3000.0 },
        { 20.0f, 19000.0f, 19000.0 }, { 20.0f, 19998.0f, 15000.0 }, { 500.0f, 20000.0f, 500.0 },
        { 1000.0f, 20000.0f, 250.0 }, { 200.0f, 6000.0f, 1200.0 },
    };
    constexpr int length = 48000;
    const Response reference = impulseResponse ({}, length);
    for (const auto& row : rows)
    {
        PlateSetup setup;
        setup.lowCutHz = row.lowCutHz;
        setup.highCutHz = row.highCutHz;
        const Response r = impulseResponse (setup, length);
        const bool highCutInPath = row.highCutHz < 19998.0f;
        const double expected = lowCutGain (row.hz, row.lowCutHz, 48000.0) / lowCutGain (row.hz, 20.0, 48000.0) *
                                (highCutInPath ? highCutGain (row.hz, row.highCutHz, 48000.0) : 1.0);
        EXPECT_NEAR (ratioAt (r, reference, row.hz, 48000.0), expected, 2e-3) << row.lowCutHz << " " << row.highCutHz;
        if (row.hz == row.highCutHz || row.hz == row.lowCutHz)
            EXPECT_NEAR (measure::decibels (ratioAt (r, reference, row.hz, 48000.0)), -3.01, 0.05);
    }
}

// At 44.1 kHz the high cut leaves the path from 0.45 x 44100 = 19845 Hz: 19900 Hz then sounds exactly
// as 19950 Hz (both out), while at 48 kHz 19900 Hz is still a filter.
TEST (PlateReverbControls, HighCutLeavesThePathAt44kAboveFourTenthsOfTheRate)
{
    auto render = [] (double rate, float highCut)
    {
        PlateSetup setup;
        setup.rate = rate;
        setup.highCutHz = highCut;
        setup.modDepthMs = 0.3f;
        return impulseResponse (setup, 9600);
    };
    EXPECT_EQ (render (44100.0, 19900.0f).left, render (44100.0, 19950.0f).left);
    EXPECT_NE (render (48000.0, 19900.0f).left, render (48000.0, 19950.0f).left);
    EXPECT_NE (render (44100.0, 19800.0f).left, render (44100.0, 19950.0f).left);
}

// Size scales every delay, the output taps included: the shortest taps (line 9 at 266 and line 5 at 353
// reference samples: 429 and 569 at 48 kHz) answer an impulse after size x those.
TEST (PlateReverbControls, SizeScalesTheTaps)
{
    for (float size : { 2.0f, 1.0f })
    {
        PlateSetup setup;
        setup.size = size;
        setup.modDepthMs = 0.3f;
        const Response r = impulseResponse (setup, 4000);
        auto onset = [] (const std::vector<float>& x) {
            return static_cast<int> (std::find_if (x.begin(), x.end(), [] (float v) { return v != 0.0f; }) - x.begin());
        };
        EXPECT_EQ (onset (r.left), static_cast<int> (size * 429.0f)) << size;
        EXPECT_EQ (onset (r.right), static_cast<int> (size * 569.0f)) << size;
    }
}

// Width scales the side of the 0.6-scaled output and leaves the mid: left - right grows as the width,
// left + right stays, sample for sample.
TEST (PlateReverbControls, WidthScalesTheSideOnly)
{
    PlateSetup unity;
    unity.modDepthMs = 0.3f;
    const Response one = impulseResponse (unity, 9600);
    for (float width : { 0.0f, 0.5f, 2.0f })
    {
        PlateSetup setup = unity;
        setup.width = width;
        const Response r = impulseResponse (setup, 9600);
        double largestSide = 0.0;
        for (std::size_t i = 0; i < r.left.size(); ++i)
        {
            ASSERT_NEAR (r.left[i] + r.right[i], one.left[i] + one.right[i], 1e-6) << width << " " << i;
            ASSERT_NEAR (r.left[i] - r.right[i], width * (one.left[i] - one.right[i]), 1e-6) << width << " " << i;
            largestSide = std::max (largestSide, std::abs (double (one.left[i] - one.right[i])));
        }
        EXPECT_GT (largestSide, 1e-3);
    }
}

// The modulation moves the two tank allpasses by up to depth x 1 ms, at the set rate: at depth 0 the
// plate is time-invariant (an impulse 8000 samples later gives the same response 8000 samples later);
// at 3 Hz the modulation repeats every 16000 samples, so an impulse one period later answers the same
// and one half period later does not.
TEST (PlateReverbControls, ModulationRepeatsAtItsRate)
{
    auto late = [] (float depth, int delay)
    {
        PlateReverb plate;
        plate.setParameter (PlateReverb::mix, 1.0f);
        plate.setParameter (PlateReverb::preDelayMs, 0.0f);
        plate.setParameter (PlateReverb::modDepthMs, depth);
        plate.setParameter (PlateReverb::modRateHz, 3.0f);
        kvl::fx::EffectSpec spec;
        spec.sampleRate = 48000.0;
        spec.maxBlockSize = 256;
        spec.numChannels = 2;
        plate.prepare (spec);
        std::vector<float> l (std::size_t (delay + 12000), 0.0f), r (l);
        l[std::size_t (delay)] = r[std::size_t (delay)] = 1.0f;
        for (int start = 0; start < int (l.size()); start += 256)
        {
            float* channels[2] = { l.data() + start, r.data() + start };
            plate.process (channels, 2, std::min (256, int (l.size()) - start), kvl::fx::EffectTransport{});
        }
        return std::vector<float> (l.begin() + delay, l.end());
    };
    auto largestDifference = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        float d = 0.0f;
        for (std::size_t i = 0; i < a.size(); ++i)
            d = std::max (d, std::abs (a[i] - b[i]));
        return d;
    };
    EXPECT_EQ (late (0.0f, 0), late (0.0f, 8000));
    const auto first = late (0.5f, 0);
    EXPECT_LT (largestDifference (first, late (0.5f, 16000)), 1e-5f);
    EXPECT_GT (largestDifference (first, late (0.5f, 8000)), 1e-3f);
    EXPECT_GT (largestDifference (first, late (0.0f, 0)), 1e-3f);
}

// Damping sits in the tank, at the ends of the two first long delays (lines 5 and 9): nothing the plate
// puts out before the shortest path through it depends on it (at 48 kHz: on the left 7182 samples of
// line 5 plus the 302-sample tap on line 6, on the right 6801 of line 9 plus the 195-sample tap on line
// 11), and a low damping darkens the tail far more than the decay alone does.
TEST (PlateReverbControls, DampingDarkensOnlyWhatPassedTheTank)
{
    PlateSetup bright;
    bright.decay = 2.0f;
    bright.dampingHz = 20000.0f; // at or above 19998 Hz: out of the path
    PlateSetup dark = bright;
    dark.dampingHz = 1500.0f;
    const Response a = impulseResponse (bright, 48000), b = impulseResponse (dark, 48000);
    auto firstDifference = [] (const std::vector<float>& x, const std::vector<float>& y)
    {
        // Above rounding: the mid/side output mixes the other side in at the last bit.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (std::abs (x[i] - y[i]) > 1e-6f)
                return static_cast<int> (i);
        return static_cast<int> (x.size());
    };
    EXPECT_GE (firstDifference (a.left, b.left), 7182 + 302 - 2);
    EXPECT_LE (firstDifference (a.left, b.left), 7182 + 302 + 2);
    EXPECT_GE (firstDifference (a.right, b.right), 6801 + 195 - 2);
    EXPECT_LE (firstDifference (a.right, b.right), 6801 + 195 + 2);
    const double hz = 8000.0;
    const double brightHigh = std::abs (measure::dftAt (a.left.data() + 24000, 24000, hz, 48000.0));
    const double darkHigh = std::abs (measure::dftAt (b.left.data() + 24000, 24000, hz, 48000.0));
    EXPECT_LT (measure::decibels (darkHigh / brightHigh), -10.0);
}

// A pre-delay change crossfades over 20 ms (960 samples at 48 kHz): an impulse 480 samples into a change
// from 0 to 20 ms comes out along both delays, so its earliest answer is still the old path's
// (429 samples on the left) and a share of it also arrives 960 samples later.
TEST (PlateReverbControls, PreDelayChangesCrossfadeOverTwentyMilliseconds)
{
    PlateReverb plate;
    plate.setParameter (PlateReverb::mix, 1.0f);
    plate.setParameter (PlateReverb::preDelayMs, 0.0f);
    plate.setParameter (PlateReverb::modDepthMs, 0.0f);
    kvl::fx::EffectSpec spec;
    spec.sampleRate = 48000.0;
    spec.maxBlockSize = 64;
    spec.numChannels = 2;
    ASSERT_TRUE (plate.prepare (spec));
    std::vector<float> l (8000, 0.0f), r (l);
    constexpr int change = 640, impulse = change + 480;
    l[impulse] = r[impulse] = 1.0f;
    for (int start = 0; start < int (l.size()); start += 64)
    {
        if (start == change)
            plate.setParameter (PlateReverb::preDelayMs, 20.0f);
        float* channels[2] = { l.data() + start, r.data() + start };
        plate.process (channels, 2, 64, kvl::fx::EffectTransport{});
    }
    const auto onset = std::find_if (l.begin() + impulse, l.end(), [] (float v) { return v != 0.0f; }) - l.begin();
    EXPECT_EQ (onset, impulse + 429);

    // Halfway through the fade the old path carries 1 - 0.5 of the impulse: half of what a plate
    // without the change answers at that sample.
    PlateSetup still;
    still.decay = 2.5f;
    still.highCutHz = 12000.0f;
    still.dampingHz = 7000.0f;
    still.lowCutHz = 100.0f; // the table's default, as in the plate above
    const Response reference = impulseResponse (still, 1000);
    EXPECT_NEAR (l[std::size_t (impulse + 429)] / reference.left[429], 0.5f, 0.002f);
}

// Filter settings changed while the plate runs take effect once their 20 ms smoothing has settled:
// an impulse half a second later answers exactly as a plate prepared with the new settings.
TEST (PlateReverbControls, FilterChangesWhileRunningTakeEffect)
{
    struct Row
    {
        PlateReverb::Parameter row;
        float from, to;
    };
    const Row rows[] = { { PlateReverb::lowCutHz, 20.0f, 600.0f },
                         { PlateReverb::highCutHz, 12000.0f, 3000.0f },
                         { PlateReverb::dampingHz, 7000.0f, 1500.0f },
                         { PlateReverb::highCutHz, 3000.0f, 20000.0f } };
    for (const auto& row : rows)
    {
        PlateSetup fresh;
        fresh.decay = 2.5f;
        fresh.highCutHz = 12000.0f;
        if (row.row == PlateReverb::lowCutHz)
            fresh.lowCutHz = row.to;
        if (row.row == PlateReverb::highCutHz)
            fresh.highCutHz = row.to;
        if (row.row == PlateReverb::dampingHz)
            fresh.dampingHz = row.to;
        const Response expected = impulseResponse (fresh, 12000);

        PlateReverb plate;
        plate.setParameter (PlateReverb::mix, 1.0f);
        plate.setParameter (PlateReverb::preDelayMs, 0.0f);
        plate.setParameter (PlateReverb::decayTimeSec, 2.5f);
        plate.setParameter (PlateReverb::modDepthMs, 0.0f);
        plate.setParameter (PlateReverb::lowCutHz, 20.0f);
        plate.setParameter (PlateReverb::highCutHz, 12000.0f);
        plate.setParameter (row.row, row.from);
        kvl::fx::EffectSpec spec;
        spec.sampleRate = 48000.0;
        spec.maxBlockSize = 256;
        spec.numChannels = 2;
        ASSERT_TRUE (plate.prepare (spec));
        std::vector<float> l (24064 + 12032, 0.0f), r (l); // whole blocks
        l[24000] = r[24000] = 1.0f;
        for (int start = 0; start < int (l.size()); start += 256)
        {
            if (start == 256)
                plate.setParameter (row.row, row.to);
            float* channels[2] = { l.data() + start, r.data() + start };
            plate.process (channels, 2, 256, kvl::fx::EffectTransport{});
        }
        for (std::size_t i = 0; i < 12000; ++i)
            ASSERT_NEAR (l[24000 + i], expected.left[i], 1e-6f) << int (row.row) << " " << i;
    }
}
