// The four lo-fi stages driven directly at 48 kHz, with their settings at 0 unless a case says otherwise.

#include "LoFiTestSupport.h"

#include "effects/lofi/TapeMotionStage.h"
#include "effects/lofi/TapeStage.h"
#include "effects/lofi/TubeStage.h"
#include "effects/lofi/VintageEchoStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

using namespace solvantrix;
using namespace solvantrix::lofitest;

namespace
{
constexpr double sr = 48000.0;

/** Runs a stage over a stereo pair in blocks of 512, the way the lab feeds it. */
LoFiSettings::Echo plainEcho()
{
    LoFiSettings::Echo s;
    s.on = true;
    s.wow = s.flutter = s.feedback = s.width = 0.0f;
    s.mix = 1.0f;
    return s;
}
} // namespace

TEST (LoFiStages, TubeAtZeroIsTheFastTanhOfTheInput)
{
    TubeStage tube;
    tube.prepare (sr);
    auto left = sine (1000.0, sr, 9600, 0.5f), right = left;
    const auto settings = plainTube();
    inBlocks (left, right, [&] (float* l, float* r, int n) { tube.process (l, r, n, settings); });

    float peak = 0.0f;
    for (size_t i = 4800; i < left.size(); ++i)
        peak = std::max (peak, std::abs (left[i]));
    EXPECT_NEAR (peak, 0.4658f, 0.002f);
    EXPECT_EQ (left, right);
}

TEST (LoFiStages, TubeSoftClipZeroClipsHardAtOne)
{
    TubeStage tube;
    tube.prepare (sr);
    auto settings = plainTube();
    settings.drive = 1.0f; // +24 dB into the curve, so the algebraic blend would pass 1 without the clip
    settings.character = 1.0f;
    settings.outputDb = 0.0f;
    auto left = sine (2000.0, sr, 9600, 1.0f), right = left;
    inBlocks (left, right, [&] (float* l, float* r, int n) { tube.process (l, r, n, settings); });

    // The output factor is 1/sqrt(g) with g = 10^(24/20); undo it to see the clipped curve. The near-square
    // result tilts a little through the 10 Hz DC blocker.
    const float g = std::pow (10.0f, 24.0f / 20.0f);
    float peak = 0.0f;
    for (size_t i = 4800; i < left.size(); ++i)
        peak = std::max (peak, std::abs (left[i] * std::sqrt (g)));
    EXPECT_LE (peak, 1.02f); // clipped at 1 (the DC blocker moves it a hair)
    EXPECT_GT (peak, 0.95f);
}

TEST (LoFiStages, TapeAtZeroDelaysAnImpulseByAboutEightMilliseconds)
{
    TapeStage tape;
    tape.prepare (sr);
    std::vector<float> left (4096, 0.0f), right (4096, 0.0f);
    left[0] = right[0] = 1.0f;
    const auto settings = plainTape();
    inBlocks (left, right, [&] (float* l, float* r, int n) { tape.process (l, r, n, settings); });

    const auto peakAt = (int)(std::max_element (left.begin(), left.end(),
                                                [] (float a, float b) { return std::abs (a) < std::abs (b); }) -
                              left.begin());
    EXPECT_GE (peakAt, 383);
    EXPECT_LE (peakAt, 386);
    for (int i = 0; i < 370; ++i)
        EXPECT_EQ (left[(size_t)i], 0.0f) << i;
}

TEST (LoFiStages, TapeWearDropsOutForThirtyToHundredTwentyMilliseconds)
{
    struct Dip
    {
        double durationMs;
        double depthDb;
    };

    const auto findDips = [] (float wear)
    {
        TapeStage tape;
        tape.prepare (sr);
        auto settings = plainTape();
        settings.wear = wear;

        const int seconds = 60;
        const int window = 480; // 10 ms: ten whole cycles of the 1 kHz test tone
        const auto tone = sine (1000.0, sr, window, 0.5f);
        const double steadyRms = rms (tone.data(), window);

        std::vector<Dip> dips;
        bool inDip = false;
        int dipWindows = 0;
        double deepest = 0.0;
        std::vector<float> left (tone), right (tone);
        for (int w = 0; w < seconds * 100; ++w)
        {
            left = tone;
            right = tone;
            tape.process (left.data(), right.data(), window, settings);
            const double levelDb = 20.0 * std::log10 (rms (left.data(), window) / steadyRms);
            if (w < 10)
                continue; // the delay line fills

            if (levelDb < -4.5)
            {
                inDip = true;
                ++dipWindows;
                deepest = std::min (deepest, levelDb);
            }
            else if (inDip)
            {
                dips.push_back ({ dipWindows * 10.0, deepest });
                inDip = false;
                dipWindows = 0;
                deepest = 0.0;
            }
        }
        return dips;
    };

    EXPECT_TRUE (findDips (0.3f).empty()) << "wear 0.3 never drops out";

    const auto dips = findDips (1.0f);
    const double perSecond = (double)dips.size() / 60.0;
    EXPECT_GE (perSecond, 0.4);
    EXPECT_LE (perSecond, 1.4);
    for (const auto& dip : dips)
    {
        EXPECT_GE (dip.durationMs, 20.0);
        EXPECT_LE (dip.durationMs, 130.0);
        EXPECT_LT (dip.depthDb, -6.0);
        EXPECT_GT (dip.depthDb, -11.0);
    }
}

TEST (LoFiStages, MotionAtUnitSpeedPassesTheInputExactly)
{
    TapeMotionStage motion;
    motion.prepare (sr);
    LoFiSettings::Motion settings;
    settings.on = true;
    settings.speed = 1.00005f; // within 0.0001 of 1: no shifting

    auto left = sine (440.0, sr, 4800, 0.7f);
    auto right = sine (660.0, sr, 4800, 0.3f);
    const auto inputLeft = left, inputRight = right;
    inBlocks (left, right, [&] (float* l, float* r, int n) { motion.process (l, r, n, settings); });
    EXPECT_EQ (left, inputLeft);
    EXPECT_EQ (right, inputRight);
}

TEST (LoFiStages, MotionSpeedShiftsThePitch)
{
    struct Case
    {
        float speed;
        double expectedHz;
        double toleranceHz;
    };

    for (const Case c : { Case{ 2.0f, 880.0, 10.0 }, Case{ 0.5f, 220.0, 5.0 } })
    {
        TapeMotionStage motion;
        motion.prepare (sr);
        LoFiSettings::Motion settings;
        settings.on = true;
        settings.speed = c.speed;

        const int n = 65536;
        auto left = sine (440.0, sr, 24000 + n, 0.5f), right = left;
        inBlocks (left, right, [&] (float* l, float* r, int count) { motion.process (l, r, count, settings); });
        EXPECT_NEAR (peakFrequencyHz (left.data() + 24000, n, sr), c.expectedHz, c.toleranceHz) << c.speed;
    }
}

TEST (LoFiStages, MotionStopFallsSilentAndStartsAgain)
{
    TapeMotionStage motion;
    motion.prepare (sr);
    LoFiSettings::Motion settings;
    settings.on = true;
    settings.stop = true; // stop time 1200 ms, start time 600 ms

    const int stopSamples = 57600;
    auto left = sine (330.0, sr, 2 * 48000, 0.5f), right = left;
    inBlocks (left, right, [&] (float* l, float* r, int n) { motion.process (l, r, n, settings); });

    float loudestBeforeEnd = 0.0f;
    for (int i = stopSamples - 4800; i < stopSamples - 2400; ++i)
        loudestBeforeEnd = std::max (loudestBeforeEnd, std::abs (left[(size_t)i]));
    EXPECT_GT (loudestBeforeEnd, 0.0f) << "still slowing down shortly before the end";
    for (size_t i = (size_t)stopSamples + 1; i < left.size(); ++i)
        ASSERT_EQ (left[i], 0.0f) << "silent from 1200 ms on, sample " << i;

    // Released: live again within the start time, the 40 ms return and the 64 samples of lead.
    settings.stop = false;
    const auto input = sine (330.0, sr, 48000, 0.5f);
    auto liveLeft = input, liveRight = input;
    inBlocks (liveLeft, liveRight, [&] (float* l, float* r, int n) { motion.process (l, r, n, settings); });
    const size_t liveFrom = 28800 + 1920 + 64 + 2;
    for (size_t i = liveFrom; i < input.size(); ++i)
        ASSERT_EQ (liveLeft[i], input[i]) << i;
    EXPECT_NE (liveLeft[liveFrom - 1000], input[liveFrom - 1000]) << "still returning before that";
}

TEST (LoFiStages, MotionReleasedWhileSlowingDownStartsFromStandstill)
{
    TapeMotionStage motion;
    motion.prepare (sr);
    LoFiSettings::Motion settings;
    settings.on = true;
    settings.stop = true;

    auto left = sine (330.0, sr, 28800, 0.5f), right = left; // 600 ms of a 1200 ms stop
    inBlocks (left, right, [&] (float* l, float* r, int n) { motion.process (l, r, n, settings); });
    EXPECT_NE (left.back(), 0.0f) << "still slowing down";

    settings.stop = false;
    std::vector<float> silence (64, 0.0f), quiet (64, 0.0f);
    silence[0] = quiet[0] = 1.0f; // an impulse in the first sample after the release
    motion.process (silence.data(), quiet.data(), 64, settings);
    // Speed 0 at the release: the tape creeps from 64 samples behind the record head, almost silent.
    // (At full speed the impulse or the 0.5 tone would come through.)
    EXPECT_LT (std::abs (silence[0]), 1.0e-3f);
    for (const float x : silence)
        EXPECT_LT (std::abs (x), 0.01f);

    const auto input = sine (330.0, sr, 48000, 0.5f);
    auto liveLeft = input, liveRight = input;
    inBlocks (liveLeft, liveRight, [&] (float* l, float* r, int n) { motion.process (l, r, n, settings); });
    for (size_t i = 28800 + 1920 + 2; i < input.size(); ++i)
        ASSERT_EQ (liveLeft[i], input[i]) << "live again after the start and the return, sample " << i;
}

TEST (LoFiStages, EchoTimesFollowTempoAndLimits)
{
    struct Case
    {
        bool sync;
        double tempo;
        double beats;
        float timeMs;
        int expectedSample;
    };

    const int lineLength = 131072; // 2.6 s at 48 kHz, rounded up to a power of two
    const Case cases[] = {
        { true, 300.0, 0.25, 0.0f, 2400 }, // "1/16" at 300 BPM: 50 ms
        { true, 0.0, 1.0, 0.0f, 24000 },   // no tempo counts as 120 BPM
        { true, -3.0, 1.0, 0.0f, 24000 },
        { true, 999.0, 1.0, 0.0f, 9600 },             // limited to 300 BPM
        { true, 30.0, 4.0, 0.0f, lineLength - 4800 }, // 8 s asked for, limited to the line less 0.1 s
        { false, 120.0, 1.0, 30.0f, 1440 },           // free time
    };

    for (const auto& c : cases)
    {
        VintageEchoStage echo;
        echo.prepare (sr);
        auto settings = plainEcho();
        settings.sync = c.sync;
        settings.divisionBeats = c.beats;
        settings.timeMs = c.timeMs;

        std::vector<float> left ((size_t)c.expectedSample + 600, 0.0f), right = left;
        left[0] = right[0] = 1.0f;
        inBlocks (left, right, [&] (float* l, float* r, int n) { echo.process (l, r, n, settings, c.tempo); });

        for (size_t i = 0; i < left.size(); ++i)
        {
            const float expected = (int)i == c.expectedSample ? 1.0f : 0.0f;
            ASSERT_EQ (left[i], expected) << "tempo " << c.tempo << " sample " << i;
            ASSERT_EQ (right[i], expected) << "tempo " << c.tempo << " sample " << i;
        }
    }
}

TEST (LoFiStages, EchoWidthOffsetsTheRightRepeat)
{
    VintageEchoStage echo;
    echo.prepare (sr);
    auto settings = plainEcho();
    settings.sync = true;
    settings.divisionBeats = 0.25;
    settings.width = 1.0f; // 12 ms later on the right

    std::vector<float> left (4000, 0.0f), right = left;
    left[0] = right[0] = 1.0f;
    echo.process (left.data(), right.data(), 4000, settings, 300.0);
    EXPECT_EQ (left[2400], 1.0f);
    EXPECT_EQ (right[2400 + 576], 1.0f);
}

TEST (LoFiStages, EchoFeedbackAboveUnityStaysBounded)
{
    VintageEchoStage echo;
    echo.prepare (sr);
    auto settings = plainEcho();
    settings.feedback = 1.1f;
    settings.timeMs = 200.0f;
    settings.saturation = 0.0f;
    settings.tone = 1.0f;
    settings.damping = 0.0f;

    juce::Random random (7);
    std::vector<float> left (48000), right (48000);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = 3.0f * (2.0f * random.nextFloat() - 1.0f);

    float peak = 0.0f;
    bool finite = true;
    const auto run = [&]
    {
        inBlocks (left, right, [&] (float* l, float* r, int n) { echo.process (l, r, n, settings, 120.0); });
        for (size_t i = 0; i < left.size(); ++i)
        {
            finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
        }
    };

    run(); // a second of noise at peak 3
    float peakInSilence = 0.0f;
    for (int second = 0; second < 60; ++second)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        peak = 0.0f;
        run();
        if (second > 0) // the repeats of the burst itself have left the line
            peakInSilence = std::max (peakInSilence, peak);
    }

    EXPECT_TRUE (finite);
    // Each repeat is at most the feedback times the saturator's ceiling.
    EXPECT_LE (peakInSilence, 1.1f * 172.0f / 171.0f + 1.0e-4f);
    EXPECT_GT (peakInSilence, 0.1f) << "the feedback keeps ringing";
}
