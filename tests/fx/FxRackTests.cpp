// The effects rack from outside: each stage's defining numbers, the transparency of neutral settings,
// the delay's timing and tempo rules, the stereo stages and the two reverb types.

#include "RackTestSignals.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

using fxtest::Stereo;
using solvantrix::FxRack;
using solvantrix::FxRackSettings;

namespace
{
constexpr double rate48k = 48000.0;

struct PreparedRack
{
    explicit PreparedRack (double rate = rate48k, int block = 512) { rack.prepare (rate, block); }
    FxRack rack;
};

double toDb (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

/** Side energy over mid energy from `start` to the end. */
double sideToMidEnergy (const Stereo& s, std::size_t start)
{
    double mid = 0.0, side = 0.0;
    for (std::size_t i = start; i < s.size(); ++i)
    {
        // Half sum and half difference: a signal on the left channel alone has m and d equal,
        // which gives a ratio of 1. The signal needs some mid energy, or the final division is by
        // zero.
        const double m = 0.5 * (s.left[i] + s.right[i]), d = 0.5 * (s.left[i] - s.right[i]);
        mid += m * m;
        side += d * d;
    }
    return side / mid;
}
} // namespace

// Every stage at mix 0 (and the EQ at 0 dB, the width at 1) returns its input bit for bit, alone and
// all together, for a signal the side guard leaves alone (L == R).
TEST (FxRack, NeutralSettingsAreBitExact)
{
    struct Case
    {
        const char* name;
        std::function<void (FxRackSettings&)> set;
    };
    // Cases at mix 0, such as the delay with feedback 0.95, keep their other settings strong, so a
    // stage that let part of its wet path through would change the output.
    const std::vector<Case> cases = {
        { "drive", [] (FxRackSettings& s) { s.drive = { true, 1.0f, 0.6f, 0.0f }; } },
        { "drive amount 0", [] (FxRackSettings& s) { s.drive = { true, 0.0f, 0.0f, 0.0f }; } },
        { "hard clip", [] (FxRackSettings& s) { s.dist = { true, 0, 1.0f, 0.6f, 0.0f }; } },
        { "wavefold", [] (FxRackSettings& s) { s.dist = { true, 1, 1.0f, 0.6f, 0.0f }; } },
        { "crush", [] (FxRackSettings& s) { s.dist = { true, 2, 1.0f, 0.6f, 0.0f }; } },
        { "eq 0 dB", [] (FxRackSettings& s) { s.eq = { true, 0.0f, 1000.0f, 0.0f, 0.0f }; } },
        { "eq 0 dB at 8 kHz", [] (FxRackSettings& s) { s.eq = { true, 0.0f, 8000.0f, 0.0f, 0.0f }; } },
        { "chorus", [] (FxRackSettings& s) { s.chorus = { true, 5.0f, 1.0f, 0.0f }; } },
        { "phaser", [] (FxRackSettings& s) { s.phaser = { true, 5.0f, 1.0f, 1.0f, 0.0f }; } },
        { "flanger", [] (FxRackSettings& s) { s.flanger = { true, 5.0f, 1.0f, 1.0f, 0.0f }; } },
        { "delay", [] (FxRackSettings& s) { s.delay.on = true; s.delay.feedback = 0.95f; s.delay.mix = 0.0f; } },
        { "room", [] (FxRackSettings& s) { s.reverb = { true, 1.0f, 0.5f, 1.0f, 0.0f, false }; } },
        { "plate", [] (FxRackSettings& s) { s.reverb = { true, 1.0f, 0.5f, 1.0f, 0.0f, true }; } },
        { "width 1", [] (FxRackSettings& s) { s.width = { true, 1.0f }; } },
        { "everything", [] (FxRackSettings& s)
          {
              s.drive = { true, 1.0f, 0.6f, 0.0f };
              s.dist = { true, 2, 1.0f, 0.6f, 0.0f };
              s.eq = { true, 0.0f, 1000.0f, 0.0f, 0.0f };
              s.chorus = { true, 5.0f, 1.0f, 0.0f };
              s.phaser = { true, 5.0f, 1.0f, 1.0f, 0.0f };
              s.flanger = { true, 5.0f, 1.0f, 1.0f, 0.0f };
              s.delay.on = true;
              s.delay.mix = 0.0f;
              s.reverb = { true, 1.0f, 0.5f, 1.0f, 0.0f, true };
              s.width = { true, 1.0f };
          } },
    };
    const Stereo input = fxtest::noise (24000, false);
    for (const auto& c : cases)
    {
        PreparedRack p;
        auto settings = fxtest::allOff();
        c.set (settings);
        Stereo s = input;
        fxtest::render (p.rack, s, settings, 480);
        EXPECT_EQ (s.left, input.left) << c.name;
        EXPECT_EQ (s.right, input.right) << c.name;
    }
}

// At amount 1 the expected peak is 0.4 / sqrt(31) + 0.6, about 0.0718 + 0.6 = 0.672. The second
// check pins that number apart from the formula. Skipping the first 0.1 s keeps the start-up out
// of the measurement.
TEST (FxRack, HardClipAtFullAmountPeaksAtItsOutputLevel)
{
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.dist = { true, 0, 1.0f, 1.0f, 1.0f };
    Stereo s = fxtest::sine (24000, 100.0, rate48k, 0.9f);
    fxtest::render (p.rack, s, settings);
    EXPECT_NEAR (fxtest::peakOf (s.left, 4800), 0.4f / std::sqrt (31.0f) + 0.6f, 0.01f);
    EXPECT_NEAR (fxtest::peakOf (s.left, 4800), 0.672f, 0.01f);
}

// The tone low-pass follows the held value, so the held value is recovered from the output by undoing
// the one-pole: y[n] = lp[n-1] + (lp[n] - lp[n-1]) / k.
TEST (FxRack, CrushHoldsEvery25SamplesInQuarterSteps)
{
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.dist = { true, 2, 1.0f, 0.0f, 1.0f };
    Stereo s = fxtest::sine (4000, 90.0, rate48k, 0.9f);
    // 333 is not a multiple of 25, so the hold counter has to carry on from one block to the next.
    fxtest::render (p.rack, s, settings, 333);

    const float k = solvantrix::rack::onePoleCoefficient (1000.0, rate48k);
    float previousLp = 0.0f;
    float previousHeld = 0.0f;
    int changes = 0;
    for (std::size_t n = 0; n < s.size(); ++n)
    {
        const float held = previousLp + (s.left[n] - previousLp) / k;
        previousLp = s.left[n];
        ASSERT_NEAR (held * 4.0f, std::round (held * 4.0f), 1e-3f) << n;
        // Between multiples of 25 the held value may not move. At them a jump above 0.1 counts as
        // a change; that is under half of a quarter step, so a real step is counted and rounding
        // noise is not.
        if (n % 25 != 0)
            ASSERT_NEAR (held, previousHeld, 1e-3f) << n;
        else if (std::abs (held - previousHeld) > 0.1f)
            ++changes;
        previousHeld = held;
    }
    // Guards against passing on silence or a stuck value, which would meet the checks in the loop.
    EXPECT_GT (changes, 10);

    // On a constant input the output settles on the nearest quarter.
    for (auto [x, expected] : { std::pair { 0.3f, 0.25f }, { 0.4f, 0.5f }, { -0.62f, -0.5f }, { 0.9f, 1.0f } })
    {
        // For example 0.3 x 4 = 1.2 rounds to 1, giving 0.25, and -0.62 x 4 = -2.48 rounds to -2,
        // giving -0.5. The last sample is compared because the tone low-pass needs time to reach
        // the held value.
        PreparedRack q;
        Stereo dc (4800, x);
        fxtest::render (q.rack, dc, settings);
        EXPECT_NEAR (dc.left.back(), expected, 1e-4f) << x;
    }
}

// The EQ values are on, low band dB, peak Hz, peak dB and high band dB. Each case moves one band
// and probes it; the 5000 Hz probe checks that the low band's boost has faded out up there.
TEST (FxRack, EqBandsHitTheirGains)
{
    struct Case
    {
        double rate;
        FxRackSettings::Eq eq;
        double probeHz;
        double expectedDb;
        double toleranceDb;
    };
    const Case cases[] = {
        { rate48k, { true, 0.0f, 1000.0f, 15.0f, 0.0f }, 1000.0, 15.0, 0.2 },
        { rate48k, { true, 0.0f, 1000.0f, -15.0f, 0.0f }, 1000.0, -15.0, 0.2 },
        { rate48k, { true, 15.0f, 1000.0f, 0.0f, 0.0f }, 30.0, 14.5, 0.5 },
        { rate48k, { true, 15.0f, 1000.0f, 0.0f, 0.0f }, 5000.0, 0.0, 0.5 },
        { rate48k, { true, 0.0f, 1000.0f, 0.0f, 15.0f }, 18000.0, 15.0, 0.5 },
        // At 16 kHz the 8 kHz peak moves to 0.45 x 16000.
        { 16000.0, { true, 0.0f, 8000.0f, 15.0f, 0.0f }, 7200.0, 15.0, 0.2 },
    };
    for (const auto& c : cases)
    {
        PreparedRack p (c.rate);
        auto settings = fxtest::allOff();
        settings.eq = c.eq;
        // One second is rendered and its second half measured, so the filters' start-up is gone.
        // Dividing by the input amplitude 0.1 leaves the gain; 15 dB is a factor of about 5.6.
        Stereo s = fxtest::sine (static_cast<std::size_t> (c.rate), c.probeHz, c.rate, 0.1f);
        fxtest::render (p.rack, s, settings);
        const auto start = static_cast<std::size_t> (0.5 * c.rate);
        const double gainDb = toDb (fxtest::amplitudeAt (s.left, c.probeHz, c.rate, start) / 0.1);
        EXPECT_NEAR (gainDb, c.expectedDb, c.toleranceDb) << c.rate << " Hz, probe " << c.probeHz;
    }
}

// A new rate redesigns the bands even when no EQ setting changed.
TEST (FxRack, EqFollowsARateChange)
{
    FxRack rack;
    auto settings = fxtest::allOff();
    settings.eq = { true, 0.0f, 1000.0f, 15.0f, 0.0f };
    rack.prepare (rate48k, 512);
    // Renders at 48 kHz first so that the bands are really designed for that rate. If they were
    // kept after the second prepare, the 1000 Hz peak would sit at 2000 Hz, since a digital filter
    // scales with its rate, and the probe would read less than 15 dB.
    Stereo first = fxtest::sine (4800, 1000.0, rate48k, 0.1f);
    fxtest::render (rack, first, settings);

    constexpr double rate96k = 96000.0;
    rack.prepare (rate96k, 512);
    Stereo s = fxtest::sine (96000, 1000.0, rate96k, 0.1f);
    fxtest::render (rack, s, settings);
    EXPECT_NEAR (toDb (fxtest::amplitudeAt (s.left, 1000.0, rate96k, 48000) / 0.1), 15.0, 0.2);
}

// Below 15.6 kHz the 7 kHz shelf would sit above Nyquist; limited to 0.45 x rate it stays stable.
TEST (FxRack, EqStaysStableAtLowDeviceRates)
{
    // 0.45 x 11025 is about 4961 Hz, below the Nyquist limit of 5512.5 Hz. The 8000 Hz peak
    // setting lies above that limit as well.
    PreparedRack p (11025.0);
    auto settings = fxtest::allOff();
    settings.eq = { true, -15.0f, 8000.0f, 15.0f, 15.0f };
    Stereo s = fxtest::noise (11025 * 3, true);
    fxtest::render (p.rack, s, settings);
    // A boost of 15 dB is about 5.6 times, so 50 leaves room for normal peaks, while three seconds
    // give an unstable filter time to grow past it.
    EXPECT_LT (fxtest::peakOf (s.left), 50.0f);
    EXPECT_LT (fxtest::peakOf (s.right, s.size() - 1000), 50.0f);
}

// At depth 0 and mix 1 each effect is a fixed delay: 575 samples is about 11.98 ms and 23 about
// 0.48 ms. The flanger's feedback setting of 0.5 is its zero point, as any feedback would add
// further copies.
TEST (FxRack, ChorusAndFlangerAtDepthZeroAreExactDelays)
{
    struct Case
    {
        const char* name;
        std::function<void (FxRackSettings&)> set;
        std::size_t delay;
    };
    const Case cases[] = {
        { "chorus", [] (FxRackSettings& s) { s.chorus = { true, 0.6f, 0.0f, 1.0f }; }, 575 },
        { "flanger", [] (FxRackSettings& s) { s.flanger = { true, 0.2f, 0.0f, 0.5f, 1.0f }; }, 23 },
    };
    const Stereo input = fxtest::noise (6000, false);
    for (const auto& c : cases)
    {
        PreparedRack p;
        auto settings = fxtest::allOff();
        c.set (settings);
        // The first 1000 samples at mix 0: the line keeps running, so mix 1 continues seamlessly.
        auto silentMix = settings;
        silentMix.chorus.mix = silentMix.flanger.mix = 0.0f;
        Stereo s = input;
        for (std::size_t start = 0; start < s.size(); start += 250)
            p.rack.process (s.left.data() + start, s.right.data() + start, 250, start < 1000 ? silentMix : settings, 120.0);
        // Sample 1000 is the first at mix 1. For the chorus it must equal input 425, which was fed
        // in while the mix was 0, so a line that stopped or was cleared at mix 0 would fail here.
        for (std::size_t n = 1000; n < s.size(); ++n)
        {
            const float expected = n >= c.delay ? input.left[n - c.delay] : 0.0f;
            ASSERT_NEAR (s.left[n], expected, 1e-6f) << c.name << " at " << n;
            ASSERT_NEAR (s.right[n], expected, 1e-6f) << c.name << " at " << n;
        }
    }
}

// Each all-pass stage turns the corner frequency by 90 degrees, so six turn it by 540, the
// opposite phase of the dry signal. At mix 0.5 the two have equal level and cancel; -40 dB means
// at most 1% is left.
TEST (FxRack, PhaserAtDepthZeroCancelsItsCorner)
{
    const double corner = 200.0 * std::sqrt (20.0); // 894.4 Hz
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.phaser = { true, 0.3f, 0.0f, 0.0f, 0.5f };
    Stereo s = fxtest::sine (48000, corner, rate48k, 0.5f);
    fxtest::render (p.rack, s, settings);
    const auto start = std::size_t (24000);
    EXPECT_LE (toDb (fxtest::amplitudeAt (s.left, corner, rate48k, start) / 0.5), -40.0);
    EXPECT_LE (toDb (fxtest::amplitudeAt (s.right, corner, rate48k, start) / 0.5), -40.0);

    // Six stages put two more notches where each stage turns 30 and 150 degrees:
    // tan (pi f / rate) = tan (pi corner / rate) x tan 15 degrees, and x tan 75 degrees.
    const double t = std::tan (3.14159265358979323846 * corner / rate48k);
    // The notches come out near 240 Hz and 3290 Hz. Six turns of 30 degrees make 180 and six of
    // 150 make 900, both the opposite phase.
    for (double turn : { 15.0, 75.0 })
    {
        const double notch = std::atan (t * std::tan (turn * 3.14159265358979323846 / 180.0)) * rate48k / 3.14159265358979323846;
        PreparedRack n;
        Stereo probe = fxtest::sine (48000, notch, rate48k, 0.5f);
        fxtest::render (n.rack, probe, settings);
        EXPECT_LE (toDb (fxtest::amplitudeAt (probe.left, notch, rate48k, start) / 0.5), -30.0) << notch;
    }

    // Away from the notches the phaser at mix 0.5 passes most of the signal.
    PreparedRack q;
    // At 500 Hz each stage turns about 58 degrees, roughly 350 in total, so dry and wet nearly add
    // up. A silent output would pass the notch checks but not this one.
    Stereo other = fxtest::sine (48000, 500.0, rate48k, 0.5f);
    fxtest::render (q.rack, other, settings);
    EXPECT_GT (toDb (fxtest::amplitudeAt (other.left, 500.0, rate48k, start) / 0.5), -12.0);
}

// Feedback 0 is the negative end of the setting, with 0.5 neutral. A 200 Hz square wave (120
// samples per half period) runs for five seconds, so a loop that gains level would have time to
// build past the limit of 3.
TEST (FxRack, FlangerFullNegativeFeedbackStaysBounded)
{
    for (float mix : { 0.5f, 1.0f })
    {
        PreparedRack p;
        auto settings = fxtest::allOff();
        settings.flanger = { true, 0.2f, 0.7f, 0.0f, mix };
        Stereo s (48000 * 5);
        for (std::size_t i = 0; i < s.size(); ++i)
            s.left[i] = s.right[i] = (i / 120) % 2 == 0 ? 1.0f : -1.0f;
        fxtest::render (p.rack, s, settings);
        EXPECT_LT (fxtest::peakOf (s.left), 3.0f) << mix;
        EXPECT_LT (fxtest::peakOf (s.right), 3.0f) << mix;
    }
}

namespace
{
/** Renders an impulse through the rack with only the delay on and returns the output. */
Stereo delayImpulse (const FxRackSettings::Delay& delay, double bpm, std::size_t length = 140000)
{
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.delay = delay;
    Stereo s (length);
    s.left[0] = 1.0f;
    s.right[0] = 1.0f;
    fxtest::render (p.rack, s, settings, 512, bpm);
    return s;
}

/** The same through the delay stage alone, before the rack's side guard narrows one-sided echoes. */
Stereo delayStageImpulse (const FxRackSettings::Delay& delay, double bpm, std::size_t length = 140000)
{
    // Built and reset for each call, so the line starts silent and the echoes in the result come
    // from this impulse.
    solvantrix::rack::RackDelay stage;
    stage.prepare (rate48k);
    stage.reset();
    Stereo s (length);
    s.left[0] = 1.0f;
    s.right[0] = 1.0f;
    for (std::size_t start = 0; start < length; start += 512)
    {
        const int n = static_cast<int> (std::min<std::size_t> (512, length - start));
        stage.process (s.left.data() + start, s.right.data() + start, n, delay, bpm);
    }
    return s;
}

// Compares with exact zero, which suits a delay without feedback, where the silence between echoes
// is truly zero. A filter tail would list long runs of positions.
std::vector<std::size_t> nonZero (const std::vector<float>& x)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != 0.0f)
            at.push_back (i);
    return at;
}

// At 120 BPM and 48 kHz a beat is 24000 samples, so 0.75 beats are 18000. Feedback 0 leaves a
// single echo, and mix 0.5 gives it a height of 0.5.
FxRackSettings::Delay syncedDelay (double beats, bool pingPong)
{
    FxRackSettings::Delay d;
    d.on = true;
    d.sync = true;
    d.divisionBeats = beats;
    d.feedback = 0.0f;
    d.pingPong = pingPong;
    d.mix = 0.5f;
    return d;
}
} // namespace

TEST (FxRack, DelayEchoesLandOnTheirSample)
{
    struct Case
    {
        const char* name;
        FxRackSettings::Delay delay;
        double bpm;
        std::size_t echoAt;
        bool rightEcho;
    };
    // With sync off the time comes from timeMs: 250 ms x 48 samples is 12000, whatever the tempo
    // of 77.
    FxRackSettings::Delay freeTime = syncedDelay (0.75, false);
    freeTime.sync = false;
    freeTime.timeMs = 250.0f;
    // The tempo is limited before use: 500 BPM becomes 300, so 0.75 x 60 / 300 is 0.15 s or 7200
    // samples. Four beats at 30 BPM would be 384000 samples; the echo stops at 131068, which is
    // 2^17 - 4.
    const Case cases[] = {
        { "1/8 D at 120", syncedDelay (0.75, false), 120.0, 18000, true },
        { "1/8 D ping-pong", syncedDelay (0.75, true), 120.0, 18000, false },
        { "1/1 at 30 is cut to the line", syncedDelay (4.0, false), 30.0, 131068, true },
        { "tempo 0 counts as 120", syncedDelay (0.75, false), 0.0, 18000, true },
        { "NaN tempo counts as 120", syncedDelay (0.75, false), std::nan (""), 18000, true },
        { "negative tempo counts as 120", syncedDelay (0.75, false), -90.0, 18000, true },
        { "500 BPM counts as 300", syncedDelay (0.75, false), 500.0, 7200, true },
        { "free 250 ms", freeTime, 77.0, 12000, true },
    };
    for (const auto& c : cases)
    {
        const Stereo s = delayStageImpulse (c.delay, c.bpm);
        EXPECT_EQ (nonZero (s.left), (std::vector<std::size_t> { 0, c.echoAt })) << c.name;
        EXPECT_EQ (s.left[c.echoAt], 0.5f) << c.name;
        // With ping-pong the first echo is on the left alone, so the right keeps just the dry
        // impulse.
        const auto expectedRight = c.rightEcho ? std::vector<std::size_t> { 0, c.echoAt } : std::vector<std::size_t> { 0 };
        EXPECT_EQ (nonZero (s.right), expectedRight) << c.name;
    }

    // Through the whole rack a centred echo passes the side guard untouched.
    const Stereo rack = delayImpulse (syncedDelay (0.75, false), 120.0, 20000);
    EXPECT_EQ (nonZero (rack.left), (std::vector<std::size_t> { 0, 18000 }));
    EXPECT_EQ (rack.left[18000], 0.5f);
    EXPECT_EQ (rack.right, rack.left);
}

// Odd echoes belong to the left and even ones to the right. Each window opens 100 samples before
// the nominal position and is 2000 long, far less than the 12000 between echoes, so it covers a
// single one.
TEST (FxRack, PingPongEchoesAlternateSides)
{
    auto delay = syncedDelay (0.5, true); // 12000 samples at 120 BPM
    delay.feedback = 0.6f;
    delay.tone = 1.0f;
    const Stereo s = delayStageImpulse (delay, 120.0, 60000);
    auto energy = [] (const std::vector<float>& x, std::size_t from)
    {
        double e = 0.0;
        for (std::size_t i = from; i < from + 2000; ++i)
            e += double (x[i]) * x[i];
        return e;
    };
    for (std::size_t echo = 1; echo <= 4; ++echo)
    {
        const std::size_t at = echo * 12000 - 100;
        const double l = energy (s.left, at), r = energy (s.right, at);
        // The louder side must have 100 times the energy, 20 dB more. The added 1e-12 makes the
        // check fail when both sides are silent.
        if (echo % 2 == 1)
            EXPECT_GT (l, 100.0 * r + 1e-12) << "echo " << echo;
        else
            EXPECT_GT (r, 100.0 * l + 1e-12) << "echo " << echo;
    }
}

TEST (FxRack, DelayTimeGlidesAfterAChange)
{
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.delay = syncedDelay (0.5, false);
    // Silence for 24000 samples lets the stage settle at the old time of 12000 before the change
    // to 6000.
    Stereo first (24000);
    fxtest::render (p.rack, first, settings);
    // Halving the time glides there at 8 Hz: an impulse right after the change comes back later than
    // the new time and earlier than the old one.
    settings.delay.divisionBeats = 0.25;
    Stereo second (24000);
    second.left[0] = second.right[0] = 1.0f;
    fxtest::render (p.rack, second, settings);
    const auto at = nonZero (second.left);
    // Entry 0 is the dry impulse and entry 1 the first echo; the assert ends the test before at[1]
    // is read from a vector that is too short.
    ASSERT_GE (at.size(), 2u);
    EXPECT_GT (at[1], 6000u);
    EXPECT_LT (at[1], 12000u);
}

// The guard limits side energy to 0.8 of the mid energy after the width stage. Measuring from
// sample 14400, 0.3 s in, leaves it time to settle.
TEST (FxRack, WidthAndSideGuard)
{
    {
        PreparedRack p;
        auto settings = fxtest::allOff();
        settings.width = { true, 0.0f };
        Stereo s = fxtest::noise (9600, true);
        fxtest::render (p.rack, s, settings);
        EXPECT_EQ (s.left, s.right);
    }
    {
        // Left-only noise has side energy equal to mid energy; the guard narrows it to 0.8.
        PreparedRack p;
        auto settings = fxtest::allOff();
        // Width 1 changes nothing itself, so the drop from 1 to 0.8 is the guard's work.
        settings.width = { true, 1.0f };
        Stereo s = fxtest::noise (48000, true);
        std::fill (s.right.begin(), s.right.end(), 0.0f);
        fxtest::render (p.rack, s, settings);
        EXPECT_NEAR (sideToMidEnergy (s, 14400), 0.8, 0.02);
    }
    {
        // Width 2 doubles the side; the guard then holds it at 0.8 of the mid.
        PreparedRack p;
        auto settings = fxtest::allOff();
        settings.width = { true, 2.0f };
        Stereo s = fxtest::noise (48000, true);
        fxtest::render (p.rack, s, settings);
        EXPECT_NEAR (sideToMidEnergy (s, 14400), 0.8, 0.03);
    }
}

// The reference takes its settings from roomParameters, so a mistake in that mapping would not
// show in the sample comparison; the checks on roomSize, wetLevel and dryLevel look at it
// directly. Size 0.6 maps to 0.6 x 0.69 + 0.3 = 0.714.
TEST (FxRack, RoomIsSixTenthsOfAJuceReverb)
{
    constexpr int block = 256;
    PreparedRack p (rate48k, block);
    auto settings = fxtest::allOff();
    // Width 0 makes the room's output centred, so the side guard after it leaves it alone.
    settings.reverb = { true, 0.6f, 0.5f, 0.0f, 1.0f, false };

    juce::Reverb reference;
    reference.setSampleRate (rate48k);
    reference.reset();

    // A centred input too: juce::Reverb ramps its dry gain down from its own default over 10 ms.
    Stereo s = fxtest::noise (100 * block, false);
    Stereo ref = s;
    for (int b = 0; b < 100; ++b)
    {
        const auto offset = std::size_t (b * block);
        p.rack.process (s.left.data() + offset, s.right.data() + offset, block, settings, 120.0);
        reference.setParameters (FxRack::roomParameters (settings.reverb));
        reference.processStereo (ref.left.data() + offset, ref.right.data() + offset, block);
    }
    const auto params = FxRack::roomParameters (settings.reverb);
    EXPECT_FLOAT_EQ (params.roomSize, 0.6f * 0.69f + 0.3f);
    EXPECT_EQ (params.wetLevel, 1.0f);
    EXPECT_EQ (params.dryLevel, 0.0f);
    for (std::size_t i = 0; i < s.size(); i += 7)
    {
        ASSERT_NEAR (s.left[i], 0.6f * ref.left[i], 1e-6f) << i;
        ASSERT_NEAR (s.right[i], 0.6f * ref.right[i], 1e-6f) << i;
    }
    EXPECT_GT (fxtest::peakOf (s.left), 0.01f);
}

// Size 0.6 gives a decay of 0.4 x 20^0.6, about 2.41 s, and damping 0.5 gives 12000 x 0.1^0.5,
// about 3795 Hz. The width setting 1.5 arrives as 1.
TEST (FxRack, PlateFollowsTheReverbSettings)
{
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.reverb = { true, 0.6f, 0.5f, 1.5f, 1.0f, true };
    Stereo s (4800);
    s.left[0] = 1.0f;
    fxtest::render (p.rack, s, settings);
    const auto* plate = p.rack.getPlateReverb();
    ASSERT_NE (plate, nullptr);
    EXPECT_NEAR (plate->getParameter (kvl::fx::PlateReverb::decayTimeSec), 2.41f, 0.005f);
    EXPECT_NEAR (plate->getParameter (kvl::fx::PlateReverb::dampingHz), 3795.0f, 1.0f);
    EXPECT_EQ (plate->getParameter (kvl::fx::PlateReverb::width), 1.0f);
    EXPECT_EQ (plate->getParameter (kvl::fx::PlateReverb::preDelayMs), 15.0f);
    EXPECT_EQ (plate->getParameter (kvl::fx::PlateReverb::mix), 1.0f);

    // Wet only at mix 1: nothing before the 15 ms pre-delay plus the shortest path, then the tail.
    EXPECT_EQ (fxtest::peakOf (std::vector<float> (s.left.begin(), s.left.begin() + 720)), 0.0f);
    EXPECT_GT (fxtest::peakOf (s.left), 1e-3f);
}

// A plate set up by hand has to match the rack sample for sample, which checks the mapping from
// outside: size 0.3 is 0.4 x 20^0.3, about 0.98 s, and damping 0.8 is 12000 x 0.1^0.8, about 1902
// Hz.
TEST (FxRack, PlateAtFullMixIsTheWetPlate)
{
    constexpr int block = 256;
    PreparedRack p (rate48k, block);
    auto settings = fxtest::allOff();
    settings.reverb = { true, 0.3f, 0.8f, 0.0f, 1.0f, true }; // width 0: centred, the guard stays idle

    kvl::fx::PlateReverb reference;
    kvl::fx::EffectSpec spec;
    spec.sampleRate = rate48k;
    spec.maxBlockSize = block;
    ASSERT_TRUE (reference.prepare (spec));
    reference.setWetOnly (true);
    // Set before the first block, where the effect base takes values directly. After a block had
    // run they would be smoothed and the reference would drift from the rack.
    reference.setParameter (kvl::fx::PlateReverb::mix, 1.0f);
    reference.setParameter (kvl::fx::PlateReverb::preDelayMs, 15.0f);
    reference.setParameter (kvl::fx::PlateReverb::decayTimeSec, std::pow (20.0f, 0.3f) * 0.4f);
    reference.setParameter (kvl::fx::PlateReverb::dampingHz, std::pow (0.1f, 0.8f) * 12000.0f);
    reference.setParameter (kvl::fx::PlateReverb::width, 0.0f);

    Stereo s = fxtest::noise (200 * block, false);
    Stereo ref = s;
    for (int b = 0; b < 200; ++b)
    {
        const auto offset = std::size_t (b * block);
        p.rack.process (s.left.data() + offset, s.right.data() + offset, block, settings, 97.0);
        float* channels[2] = { ref.left.data() + offset, ref.right.data() + offset };
        reference.process (channels, 2, block, kvl::fx::EffectTransport {});
    }
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        ASSERT_NEAR (s.left[i], ref.left[i], 1e-6f) << i;
        ASSERT_NEAR (s.right[i], ref.right[i], 1e-6f) << i;
    }
    EXPECT_GT (fxtest::peakOf (s.left), 0.01f);
}

// 22050 Hz is below the range the effect base accepts, so the plate hands back its input
// unchanged, not halved by mix 0.5. The room has no such limit: 0.2 s after the impulse, at sample
// 4410, its tail must still peak above 0.001.
TEST (FxRack, AtUnsupportedRatesThePlateIsDryAndTheRoomStillWorks)
{
    constexpr double rate = 22050.0;
    for (bool plate : { true, false })
    {
        PreparedRack p (rate);
        auto settings = fxtest::allOff();
        settings.reverb = { true, 0.6f, 0.5f, 1.0f, 0.5f, plate };
        Stereo s (22050);
        s.left[0] = s.right[0] = 1.0f;
        const Stereo input = s;
        fxtest::render (p.rack, s, settings);
        if (plate)
        {
            EXPECT_EQ (s.left, input.left);
            EXPECT_EQ (s.right, input.right);
        }
        else
        {
            EXPECT_GT (toDb (fxtest::peakOf (s.left, 4410)), -60.0);
        }
    }
}

// The echo is due 6000 samples after the impulse, counted while the delay is on: 3000 pass, the
// 1000 of the gap do not count, and 3000 are left. A line that kept running would echo at 2000,
// and a cleared one would give none.
TEST (FxRack, SwitchingAStageOffKeepsItsState)
{
    PreparedRack p;
    auto settings = fxtest::allOff();
    settings.delay = syncedDelay (0.25, false); // 6000 samples
    Stereo first (3000);
    first.left[0] = first.right[0] = 1.0f;
    fxtest::render (p.rack, first, settings);

    auto off = settings;
    off.delay.on = false;
    off.width.on = true; // keeps the rack running
    Stereo gap (1000);
    fxtest::render (p.rack, gap, off);

    // Back on: the line kept the impulse and resumes where it stopped, so the echo is 3000 samples in.
    Stereo later (4000);
    fxtest::render (p.rack, later, settings);
    EXPECT_EQ (nonZero (later.left), (std::vector<std::size_t> { 3000 }));
}
