// The lab as the processor drives it: routing, stage fades, mix, solo, output gain and the enable fade.

#include "LoFiTestSupport.h"

#include "support/AllocationCounter.h"

#include "effects/lofi/LoFiLab.h"

#include <functional>

using namespace solvantrix;
using namespace solvantrix::lofitest;

namespace
{
// Each test renders a buffer in place through a lab, then compares the result with one of three
// things: the input, stages run on their own from a cleared state, or a second lab given the same
// blocks. A lab must be prepared before it acts, and its ramps run on from call to call, so
// several tests first render a settling buffer and others measure only from a sample where the
// ramps are over. Settings go in with every call, which is how a test switches a stage or the
// routing at a block boundary. Random input comes from fixed seeds, so a failing run can be
// repeated exactly.
constexpr double sr = 48000.0;
// Both the size given to prepare and the step of the render loops. The reference loops in the
// routing test pass full blocks with no shortened last one, so its length must stay a multiple of
// this: 16384 is 32 blocks.
constexpr int block = 512;

// Only the main switch is set, so the tests rely on the defaults of LoFiSettings to leave the
// stages and generators off.
LoFiSettings enabledWithEverythingOff()
{
    LoFiSettings s;
    s.enabled = true;
    return s;
}

// The channels are filled one after the other from a single generator, so they carry different
// samples. nextFloat lies in 0 to just below 1, which gives values from -amplitude up to just
// below +amplitude.
juce::AudioBuffer<float> randomBuffer (int channels, int samples, int seed, float amplitude = 0.5f)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

/** Feeds a whole buffer through the lab in blocks; the settings may change per block. */
template <typename SettingsForBlock>
void renderWith (LoFiLab& lab, juce::AudioBuffer<float>& buffer, SettingsForBlock&& settingsFor, double tempo = 120.0)
{
    // The callback gets the start sample of the block, not its index. The last block is shortened:
    // 9600 samples make 18 blocks of 512 and one of 384.
    for (int start = 0; start < buffer.getNumSamples(); start += block)
        lab.process (buffer, start, std::min (block, buffer.getNumSamples() - start), settingsFor (start), tempo);
}

void render (LoFiLab& lab, juce::AudioBuffer<float>& buffer, const LoFiSettings& settings)
{
    // The explicit return type hands out a reference; a deduced one would copy the settings for
    // each block.
    renderWith (lab, buffer, [&] (int) -> const LoFiSettings& { return settings; });
}

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // The sizes must agree first, because the comparison below reads as many samples from b as a
    // holds.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    // Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different here.
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t)a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (LoFiLab, DisabledIsBitExactAndBeforePrepareChangesNothing)
{
    const auto input = randomBuffer (2, 4096, 1);

    LoFiLab unprepared;
    auto buffer = input;
    // The lab is switched on here, so an unchanged buffer can't be put down to the off switch.
    render (unprepared, buffer, enabledWithEverythingOff());
    EXPECT_TRUE (sameSamples (buffer, input)) << "process before prepare";

    LoFiLab lab;
    lab.prepare (sr, block);
    buffer = input;
    auto settings = LoFiSettings{};
    settings.tube.on = settings.tape.on = settings.echo.on = true; // off as a whole: nothing of this sounds
    settings.noise[0].on = true;
    render (lab, buffer, settings);
    EXPECT_TRUE (sameSamples (buffer, input)) << "disabled lab";
}

TEST (LoFiLab, EnabledWithEverythingOffPassesTheInputAfterThirtyMilliseconds)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    const auto input = randomBuffer (2, 9600, 2);
    auto buffer = input;
    render (lab, buffer, enabledWithEverythingOff());

    float largestDifference = 0.0f;
    // 1440 samples are 30 ms at 48 kHz, the point where the enable fade has arrived.
    for (int c = 0; c < 2; ++c)
        for (int i = 1440; i < buffer.getNumSamples(); ++i)
            largestDifference =
                std::max (largestDifference, std::abs (buffer.getSample (c, i) - input.getSample (c, i)));
    EXPECT_LE (largestDifference, 1.0e-7f);
}

TEST (LoFiLab, AStageFadesInLinearlyOverTwentyMilliseconds)
{
    LoFiLab lab;
    lab.prepare (sr, block);

    // Settle the enable fade first, with every stage off.
    auto settle = randomBuffer (2, 4096, 3);
    render (lab, settle, enabledWithEverythingOff());

    // The tube is off throughout the settling render and on from the first block of the next one,
    // so its fade starts at sample 0 of the measured buffer.
    auto settings = enabledWithEverythingOff();
    settings.tube.on = true;
    const int n = 4096;
    const auto tone = sine (1000.0, sr, n, 0.5f);
    juce::AudioBuffer<float> buffer (2, n);
    for (int c = 0; c < 2; ++c)
        buffer.copyFrom (c, 0, tone.data(), n);
    render (lab, buffer, settings);

    // The tube on its own, from a cleared state, is the fully faded-in result.
    TubeStage reference;
    reference.prepare (sr);
    auto wetLeft = tone, wetRight = tone;
    reference.process (wetLeft.data(), wetRight.data(), n, settings.tube);

    int firstFull = -1;
    for (int i = 0; i < n; ++i)
    {
        // The output is dry + level x (wet - dry), so the level is recovered by division. With dry
        // 0.40, wet 0.45 and output 0.425 the difference is 0.05 and the level 0.025 / 0.05 = 0.5.
        const float difference = wetLeft[(size_t)i] - tone[(size_t)i];
        if (std::abs (difference) < 0.02f)
            continue; // too small to read the fade level from
        const float level = (buffer.getSample (0, i) - tone[(size_t)i]) / difference;
        // The first sample already carries one step: sample 479 expects 480 / 960 = 0.5, and from
        // sample 959 on the level is 1.
        const float expected = std::min ((float)(i + 1) / 960.0f, 1.0f);
        ASSERT_NEAR (level, expected, 2.0e-3f) << "sample " << i;
        if (firstFull < 0 && level > 0.9999f)
            firstFull = i;
    }
    // Sample 958 expects 959 / 960 = 0.99896, still below the 0.9999 threshold, so 959 is the
    // first full one. If no sample ever got there, firstFull stays -1 and this fails as well.
    EXPECT_NEAR (firstFull, 959, 1);
}

TEST (LoFiLab, AStageSwitchedOnAgainStartsClearedOnlyOnceItHasFadedOut)
{
    struct Case
    {
        const char* what;
        // Takes effect at the first block that starts at or after this sample, so 2000 means 2048
        // and 1000 means 1024. The echo is off from 512 and a 20 ms fade lasts 960 samples, ending
        // at 1472, which lies between the two.
        int switchOnAt;
        bool echoHeard;
    };

    const Case cases[] = {
        { "faded out: reset before it sounds again", 2000, false },
        { "still fading out: keeps its delay line", 1000, true },
    };

    for (const auto& c : cases)
    {
        LoFiLab lab;
        lab.prepare (sr, block);
        juce::AudioBuffer<float> settle (2, 4096);
        settle.clear();
        render (lab, settle, enabledWithEverythingOff());

        auto on = enabledWithEverythingOff();
        on.echo.on = true;
        on.echo.timeMs = 100.0f; // 4800 samples
        // Without feedback the impulse returns once, and without wow and flutter it stays near
        // sample 4800, inside the window searched below.
        on.echo.feedback = on.echo.wow = on.echo.flutter = on.echo.width = 0.0f;
        on.echo.mix = 1.0f;
        auto off = on;
        off.echo.on = false;

        juce::AudioBuffer<float> buffer (2, 6144);
        buffer.clear();
        // The impulse must fall in the first block, the only one before the gap in which the echo
        // is on.
        buffer.setSample (0, 0, 1.0f);
        // Blocks start at 0, 512, 1024, ...: the impulse block is on, then off until the block at switchOnAt.
        renderWith (lab, buffer,
                    [&] (int start) -> const LoFiSettings& { return start < 100 || start >= c.switchOnAt ? on : off; });

        float loudest = 0.0f;
        // The window surrounds the single repeat at 4800. The input there is silent, so the reset
        // case can demand exactly 0: any remainder of the old delay line would show.
        for (int i = 4700; i < 4900; ++i)
            loudest = std::max (loudest, std::abs (buffer.getSample (0, i)));
        if (c.echoHeard)
            EXPECT_GT (loudest, 0.3f) << c.what;
        else
            EXPECT_EQ (loudest, 0.0f) << c.what;
    }
}

TEST (LoFiLab, RoutingBlendsEachStageAgainstItsSource)
{
    const int n = 16384;
    // Different tones left and right make swapped or mixed channels visible.
    const auto toneL = sine (220.0, sr, n, 0.6f), toneR = sine (330.0, sr, n, 0.4f);

    auto settings = enabledWithEverythingOff();
    settings.tube.on = true;
    settings.tape.on = true;
    settings.tape.wow = settings.tape.flutter = settings.tape.wear = settings.tape.instability = 0.0f;

    // References: each stage alone from a cleared state on the untouched input, and the tape after the tube.
    TubeStage tube;
    // A stage carries state from block to block, so the tape on the dry input and the tape behind
    // the tube need an instance each.
    TapeStage tape, tapeAfterTube;
    tube.prepare (sr);
    tape.prepare (sr);
    tapeAfterTube.prepare (sr);
    auto tubeL = toneL, tubeR = toneR, tapeL = toneL, tapeR = toneR;
    for (int start = 0; start < n; start += block)
    {
        tube.process (tubeL.data() + start, tubeR.data() + start, block, settings.tube);
        tape.process (tapeL.data() + start, tapeR.data() + start, block, settings.tape);
    }
    // The chain starts from the finished tube output, so the tape hears the tube at full level
    // from its first sample, unlike the one in the lab.
    auto chainL = tubeL, chainR = tubeR;
    for (int start = 0; start < n; start += block)
        tapeAfterTube.process (chainL.data() + start, chainR.data() + start, block, settings.tape);

    for (const bool parallel : { true, false })
    {
        settings.parallel = parallel;
        LoFiLab lab;
        lab.prepare (sr, block);
        juce::AudioBuffer<float> silence (2, 4096);
        silence.clear();
        render (lab, silence, enabledWithEverythingOff());

        juce::AudioBuffer<float> buffer (2, n);
        buffer.copyFrom (0, 0, toneL.data(), n);
        buffer.copyFrom (1, 0, toneR.data(), n);
        render (lab, buffer, settings);

        float largest = 0.0f;
        for (int i = 8192; i < n; ++i) // well after the fades and the tape's settling
        {
            // In parallel each stage adds its own change to the dry signal: dry + (tube - dry) +
            // (tape - dry) = tube + tape - dry. With dry 0.5, tube 0.6 and tape 0.45 that is 0.55.
            const float expectedL =
                parallel ? tubeL[(size_t)i] + tapeL[(size_t)i] - toneL[(size_t)i] : chainL[(size_t)i];
            const float expectedR =
                parallel ? tubeR[(size_t)i] + tapeR[(size_t)i] - toneR[(size_t)i] : chainR[(size_t)i];
            largest = std::max ({ largest, std::abs (buffer.getSample (0, i) - expectedL),
                                  std::abs (buffer.getSample (1, i) - expectedR) });
        }
        // Parallel repeats the references' arithmetic; in serial the tape saw the tube's fade-in, and its
        // low-frequency float filters keep a rounding-level trace of that.
        EXPECT_LT (largest, parallel ? 1.0e-5f : 1.0e-3f) << (parallel ? "parallel" : "serial");
    }
}

TEST (LoFiLab, ChannelCountsAndBlockLengths)
{
    auto settings = enabledWithEverythingOff();
    settings.tube.on = true;
    settings.noise[0].on = true;
    settings.noise[0].levelDb = -20.0f;

    // Mono: both internal channels carry channel 0; the result equals the left of a stereo run with L == R.
    const auto mono = randomBuffer (1, 4096, 4);
    juce::AudioBuffer<float> stereo (2, 4096);
    stereo.copyFrom (0, 0, mono, 0, 0, 4096);
    stereo.copyFrom (1, 0, mono, 0, 0, 4096);
    settings.noise[0].stereo = 0.0f;

    LoFiLab monoLab, stereoLab;
    monoLab.prepare (sr, block);
    stereoLab.prepare (sr, block);
    auto monoOut = mono;
    render (monoLab, monoOut, settings);
    render (stereoLab, stereo, settings);
    EXPECT_EQ (std::memcmp (monoOut.getReadPointer (0), stereo.getReadPointer (0), sizeof (float) * 4096), 0);
    // Guards the comparison above: two labs that did nothing would agree too.
    EXPECT_NE (std::memcmp (monoOut.getReadPointer (0), mono.getReadPointer (0), sizeof (float) * 4096), 0);

    // Three channels: the third is untouched.
    const auto three = randomBuffer (3, 4096, 5);
    auto threeOut = three;
    LoFiLab threeLab;
    threeLab.prepare (sr, block);
    render (threeLab, threeOut, settings);
    EXPECT_EQ (std::memcmp (threeOut.getReadPointer (2), three.getReadPointer (2), sizeof (float) * 4096), 0);

    // More samples than prepared: only the prepared number is processed.
    LoFiLab shortLab;
    shortLab.prepare (sr, 256);
    const auto input = randomBuffer (2, 512, 6);
    auto output = input;
    shortLab.process (output, 0, 512, settings, 120.0);
    // The first 256 samples must change, or a lab that refused the oversized block altogether
    // would pass the check on the tail.
    EXPECT_NE (std::memcmp (output.getReadPointer (0), input.getReadPointer (0), sizeof (float) * 256), 0);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (output.getReadPointer (c, 256), input.getReadPointer (c, 256), sizeof (float) * 256),
                   0);
}

TEST (LoFiLab, MixSoloAndGains)
{
    struct Case
    {
        const char* what;
        float mix;
        bool solo;
        float outputDb;
        float inputDb;
        // expected output from the dry input x (noise off, tube on at full fade)
        std::function<float (float dry, float wet)> expected;
    };

    // The tube is on in every row, so the rows that return dry or silence also show that its
    // result is gone. In the +6 dB row a dry peak of 0.4 is expected as 0.4 x 1.995 = 0.798.
    const Case cases[] = {
        { "mix 0: dry", 0.0f, false, 0.0f, 0.0f, [] (float dry, float) { return dry; } },
        { "mix 0, +6 dB out", 0.0f, false, 6.0f, 0.0f,
          [] (float dry, float) { return dry * juce::Decibels::decibelsToGain (6.0f); } },
        { "input gain acts on the stage path only", 0.0f, false, 0.0f, 12.0f, [] (float dry, float) { return dry; } },
        { "solo with every generator off: silence", 1.0f, true, 0.0f, 0.0f, [] (float, float) { return 0.0f; } },
        { "mix 1: the stage result", 1.0f, false, 0.0f, 0.0f, [] (float, float wet) { return wet; } },
    };

    for (const auto& c : cases)
    {
        auto settings = enabledWithEverythingOff();
        settings.tube.on = true;
        settings.mix = c.mix;
        settings.noiseSolo = c.solo;
        settings.outputGainDb = c.outputDb;
        settings.inputGainDb = c.inputDb;

        LoFiLab lab;
        lab.prepare (sr, block);
        const int n = 8192;
        const auto tone = sine (500.0, sr, n, 0.4f);
        juce::AudioBuffer<float> buffer (2, n);
        buffer.copyFrom (0, 0, tone.data(), n);
        buffer.copyFrom (1, 0, tone.data(), n);
        render (lab, buffer, settings);

        TubeStage tube;
        tube.prepare (sr);
        // The stage works on two channels in place; the second copy only fills the right-hand
        // side.
        auto wet = tone, unused = tone;
        tube.process (wet.data(), unused.data(), n, settings.tube);

        // Sample 2048 lies past both the 960-sample stage fade and the 1440-sample ramps, so the
        // settled values can be compared directly.
        for (int i = 2048; i < n; ++i)
            ASSERT_NEAR (buffer.getSample (0, i), c.expected (tone[(size_t)i], wet[(size_t)i]), 1.0e-6f)
                << c.what << " " << i;
    }
}

TEST (LoFiLab, SwitchingToParallelTakesEffectAtTheNextBlock)
{
    auto serial = enabledWithEverythingOff();
    serial.tube.on = serial.tape.on = true;
    auto parallel = serial;
    parallel.parallel = true;

    LoFiLab a, b;
    a.prepare (sr, block);
    b.prepare (sr, block);
    // Both labs get the same input and settings up to here and so reach the same state; a
    // difference in the next block can only come from the routing.
    auto first = randomBuffer (2, 8192, 8), second = first;
    render (a, first, serial);
    render (b, second, serial);

    auto nextA = randomBuffer (2, block, 9), nextB = nextA;
    a.process (nextA, 0, block, parallel, 120.0);
    b.process (nextB, 0, block, serial, 120.0);
    EXPECT_NE (std::memcmp (nextA.getReadPointer (0), nextB.getReadPointer (0), sizeof (float) * 8), 0)
        << "the very first samples of the next block already differ";
}

TEST (LoFiLab, RendersRepeatAfterEveryPrepare)
{
    auto settings = enabledWithEverythingOff();
    settings.tape.on = settings.echo.on = settings.motion.on = true;
    settings.motion.speed = 0.8f;
    for (const int type : { 0, 2, 5 })
        settings.noise[(size_t)type].on = true;

    const auto input = randomBuffer (2, 48000, 10);

    LoFiLab first, second;
    first.prepare (sr, block);
    second.prepare (sr, block);
    auto outFirst = input, outSecond = input;
    render (first, outFirst, settings);
    render (second, outSecond, settings);
    EXPECT_TRUE (sameSamples (outFirst, outSecond)) << "two fresh labs";

    // Solo noise repeats exactly when the same lab is prepared again (the smoothers start from the targets the
    // lab last saw, so the solo setting is in place before the first of the two renders).
    auto solo = settings;
    solo.noiseSolo = true;
    auto warmUp = input;
    render (first, warmUp, solo);
    // The two compared renders each follow a prepare. They match only if it brings generators,
    // stages and ramps back to the same start, whatever the lab played before.
    first.prepare (sr, block);
    auto soloA = input;
    render (first, soloA, solo);
    first.prepare (sr, block);
    auto soloB = input;
    render (first, soloB, solo);
    EXPECT_TRUE (sameSamples (soloA, soloB)) << "solo noise after a second prepare";
}

TEST (LoFiLab, ProcessAllocatesNothing)
{
    LoFiLab lab;
    lab.prepare (sr, block);

    auto everything = enabledWithEverythingOff();
    everything.tube.on = everything.tape.on = everything.motion.on = everything.echo.on = true;
    everything.tape.wear = 1.0f;
    everything.motion.reverse = true;
    for (auto& noise : everything.noise)
        noise.on = true;
    auto parallelSolo = everything;
    parallelSolo.parallel = true;
    parallelSolo.noiseSolo = true;
    auto stagesOff = enabledWithEverythingOff(); // stages fade out, then are reset when switched on again

    // The same buffer is processed again and again, so each block's output is the next one's
    // input. Only allocations matter here, not the sound.
    auto buffer = randomBuffer (2, block, 11);
    std::size_t allocations = 0;
    {
        // Counting starts after the labs, settings and buffer are built, so their own allocations
        // stay out of the result.
        solvantrix::testing::ScopedAllocationCount count;
        for (int i = 0; i < 300; ++i)
        {
            // Each round of 100 blocks runs 40 with everything on, 30 with the stages off and 30
            // in parallel solo. The 30 off blocks are 15360 samples, far longer than a 960-sample
            // fade, so the stages come back from a finished fade-out.
            const auto& settings = i % 100 < 40 ? everything : i % 100 < 70 ? stagesOff : parallelSolo;
            lab.process (buffer, 0, block, settings, 120.0);
        }
        // Inside the counted scope on purpose, so reset is held to the same rule as process.
        lab.reset();
        allocations = count.count();
    }
    EXPECT_EQ (allocations, 0u);

    // A counter stuck at zero would let the check above pass, so one known allocation is made to
    // prove it counts.
    solvantrix::testing::ScopedAllocationCount live;
    auto probe = std::make_unique<int> (1);
    EXPECT_GE (live.count(), 1u) << "the counter sees allocations";
}
