// The ten noise generators driven directly at 48 kHz.

#include "LoFiTestSupport.h"

#include "effects/lofi/LoFiNoiseGenerator.h"

using namespace solvantrix;
using namespace solvantrix::lofitest;

namespace
{
constexpr double sr = 48000.0;

// Both seeds follow from the type alone, so a run repeats exactly and the types don't share a
// sequence. The unsigned sums wrap at 32 bits; type 0 gets 0xC4A0B3B1 and 0x62D82D6A.
LoFiNoiseGenerator makeGenerator (int type)
{
    LoFiNoiseGenerator generator;
    const std::uint32_t base = 0x62D82D6Au + (std::uint32_t)type * 0x2545F491u;
    generator.configure (sr, type, base + 0x61C88647u, base);
    return generator;
}

LoFiSettings::Noise loud (float levelDb = -6.0f)
{
    LoFiSettings::Noise s;
    s.on = true;
    s.levelDb = levelDb;
    return s;
}

struct Output
{
    std::vector<float> left, right;
};

// Renders in blocks of 512 with a shorter last one, so 958 samples go in as 512 + 446. The
// generator is taken by reference: a second call carries on from the state the first one left.
Output run (LoFiNoiseGenerator& generator, const LoFiSettings::Noise& settings, int numSamples)
{
    Output out{ std::vector<float> ((size_t)numSamples, 0.0f), std::vector<float> ((size_t)numSamples, 0.0f) };
    for (int start = 0; start < numSamples; start += 512)
        generator.process (out.left.data() + start, out.right.data() + start, std::min (512, numSamples - start),
                           settings);
    return out;
}
} // namespace

TEST (LoFiNoise, TypeNamesInOrder)
{
    const juce::StringArray expected{ "Tape Hiss",  "Vinyl Surface",    "Vinyl Crackle",    "Vinyl Clicks",
                                      "Vinyl Pops", "Dust & Scratches", "Mechanical Noise", "Motor Hum",
                                      "Rumble",     "Analog Background" };
    EXPECT_EQ (lofiNoiseTypeNames(), expected);
}

TEST (LoFiNoise, MotorHumFollowsTheDensitySwitch)
{
    // The two densities sit on either side of the switch, and 0.5 itself already belongs to 60 Hz.
    for (const auto [density, expectedHz] : { std::pair{ 0.49f, 50.0 }, std::pair{ 0.5f, 60.0 } })
    {
        auto generator = makeGenerator (7);
        auto settings = loud();
        settings.density = density;
        settings.tone = 0.0f;
        settings.intensity = 0.0f;
        const int n = 65536;
        const auto out = run (generator, settings, n);
        EXPECT_NEAR (peakFrequencyHz (out.left.data(), n, sr), expectedHz, 0.5) << density;
    }
}

TEST (LoFiNoise, StereoZeroIsMonoAndStereoOneIsIndependent)
{
    for (int type = 0; type < 10; ++type)
    {
        auto generator = makeGenerator (type);
        auto settings = loud();
        settings.stereo = 0.0f;
        // At density 0 clicks are about five seconds apart, so a one-second render could be silent
        // and fail the level check below.
        settings.density = 1.0f;
        const auto mono = run (generator, settings, 48000);
        EXPECT_EQ (mono.left, mono.right) << lofiNoiseTypeNames()[type];
        EXPECT_GT (rms (mono.left.data(), 48000), 0.0) << lofiNoiseTypeNames()[type];
    }

    auto hiss = makeGenerator (0);
    auto settings = loud();
    settings.stereo = 1.0f;
    const auto out = run (hiss, settings, 96000);
    // Normalised correlation of the two channels: identical channels give 1, independent ones come
    // close to 0 over two seconds.
    double lr = 0, ll = 0, rr = 0;
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        lr += (double)out.left[i] * out.right[i];
        ll += (double)out.left[i] * out.left[i];
        rr += (double)out.right[i] * out.right[i];
    }
    EXPECT_LT (std::abs (lr / std::sqrt (ll * rr)), 0.1);
}

TEST (LoFiNoise, ClicksAtDensityZeroComeAboutEveryFiveSeconds)
{
    auto generator = makeGenerator (3);
    auto settings = loud (0.0f);
    settings.density = 0.0f;
    settings.randomness = 0.0f;
    settings.tone = 1.0f;
    settings.stereo = 0.0f;

    const int seconds = 200;
    int clicks = 0;
    // Starting with a full second of quiet lets a click at the very first sample count. The
    // counters live outside the loop, so a click across a block boundary is not split.
    int quietRun = (int)sr; // samples since the output was last above the threshold
    int longestClick = 0, currentClick = 0;
    std::vector<float> left (48000), right (48000);
    for (int s = 0; s < seconds; ++s)
    {
        // Samples of the previous second must not be counted again, whether process adds to the
        // buffer or overwrites it.
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        generator.process (left.data(), right.data(), 48000, settings);
        for (const float x : left)
        {
            if (std::abs (x) > 0.02f)
            {
                // A new click needs more than 100 ms of quiet before it, so a waveform that dips
                // below the threshold within one click is counted once.
                if (quietRun > 4800)
                    ++clicks;
                quietRun = 0;
                longestClick = std::max (longestClick, ++currentClick);
            }
            else
            {
                ++quietRun;
                currentClick = 0;
            }
        }
    }

    // One click in five seconds gives about 40 in 200 seconds; the limits allow 15 either way.
    EXPECT_GE (clicks, 25);
    EXPECT_LE (clicks, 55);
    EXPECT_LE (longestClick, 40) << "each click lasts about 0.6 ms";
}

TEST (LoFiNoise, HissGatingFollowsTheDensity)
{
    // At density 0 about 80 % of the raw samples are cut to 0.15; at 100 % none are.
    for (const auto [density, expectedShare] : { std::pair{ 0.0f, 0.8 }, std::pair{ 1.0f, 0.0 } })
    {
        auto generator = makeGenerator (0);
        auto settings = loud();
        settings.density = density;
        settings.intensity = 0.0f;
        LoFiNoiseGenerator::ChannelState channel;
        channel.randomState = 12345u;
        int gated = 0;
        const int n = 100000;
        for (int i = 0; i < n; ++i)
        {
            // Drawing from a copy shows the white value the generator is about to use without
            // advancing the real channel.
            auto probe = channel;
            const float white = lofi::randomBipolar (probe.randomState);
            const float raw = generator.nextSample (channel, settings);
            // An uncut sample is exactly half the white value, so a larger difference marks it as
            // cut.
            gated += std::abs (raw - 0.5f * white) > 1.0e-7f ? 1 : 0;
        }
        EXPECT_NEAR ((double)gated / n, expectedShare, 0.01) << density;
    }
}

TEST (LoFiNoise, FadesOverTwentyMillisecondsAndContinuesItsSequence)
{
    auto generator = makeGenerator (0);
    auto settings = loud (-84.0f); // the quietest setting still sounds
    auto out = run (generator, settings, 4800);
    // The first 960 samples are skipped because they hold the 20 ms fade-in.
    EXPECT_GT (rms (out.left.data() + 960, 3840), 0.0);
    EXPECT_FLOAT_EQ (generator.getFadeLevel(), 1.0f);

    settings.on = false;
    // 958 + 3 = 961 samples bracket the nominal 960, leaving one sample of rounding on either
    // side.
    out = run (generator, settings, 958);
    EXPECT_GT (generator.getFadeLevel(), 0.0f) << "still fading";
    out = run (generator, settings, 3);
    EXPECT_EQ (generator.getFadeLevel(), 0.0f) << "faded out after 960 +- 1 samples";

    // Switched on again it goes on with its random sequence instead of restarting it.
    auto fresh = makeGenerator (0);
    settings.on = true;
    // Both generators had the same seeds and now fade in with the same settings, so only the
    // position in the random sequence can make them differ.
    const auto again = run (generator, settings, 2048);
    const auto restarted = run (fresh, settings, 2048);
    EXPECT_NE (again.left, restarted.left);
}
