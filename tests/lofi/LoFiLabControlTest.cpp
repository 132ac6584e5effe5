// The lab's own controls at 48 kHz: the input gain acts on the way into the stages, the output gain on the
// noise too, and the 30 ms linear ramps of mix and solo, measured sample by sample on held inputs.

#include "LoFiTestSupport.h"

#include "effects/lofi/LoFiLab.h"
#include "effects/lofi/LoFiNoiseGenerator.h"
#include "effects/lofi/TubeStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace solvantrix;
using namespace solvantrix::lofitest;

namespace
{
constexpr double sr = 48000.0;
constexpr int block = 480;
constexpr int rampSamples = 1440; // 30 ms

LoFiSettings enabledLab()
{
    LoFiSettings s;
    s.enabled = true;
    return s;
}

/** Runs a stereo signal (the same on both channels) through the lab in blocks; returns channel 0. */
std::vector<float> run (LoFiLab& lab, const std::vector<float>& input, const LoFiSettings& s, bool noiseFading = false)
{
    juce::AudioBuffer<float> buffer (2, block);
    std::vector<float> out (input.size());
    for (std::size_t start = 0; start < input.size(); start += block)
    {
        const int n = (int)std::min<std::size_t> (block, input.size() - start);
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, input.data() + start, n);
        lab.process (buffer, 0, n, s, 120.0);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, out.begin() + (std::ptrdiff_t)start);
        const bool noise =
            noiseFading || std::any_of (s.noise.begin(), s.noise.end(), [] (const auto& x) { return x.on; });
        for (int i = 0; i < n && !noise; ++i) // without noise, the same input on both sides gives the same output
            EXPECT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << start + (std::size_t)i;
    }
    return out;
}

std::vector<float> noiseInput (int n)
{
    std::vector<float> x ((std::size_t)n);
    std::uint32_t state = 0x2545F491u;
    for (auto& v : x)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        v = (float)((double)state / 4294967296.0 - 0.5);
    }
    return x;
}
} // namespace

// Input gain +12 dB, mix 100 %, tape motion at speed 100 % (an exact identity): once the 30 ms ramps are
// over the output is 10^(12/20) = 3.981 x the input. During them, with the lab's enable fading in as well,
// it is 1 + (g_j - 1) e_j with both ramps linear from the first sample.
TEST (LoFiLabControls, InputGainIsAnExactFactorIntoTheStages)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    auto s = enabledLab();
    s.inputGainDb = 12.0f;
    s.motion.on = true;
    s.motion.speed = 1.0f;
    const auto in = noiseInput (9600);
    const auto out = run (lab, in, s);
    const double gain = std::pow (10.0, 12.0 / 20.0);
    EXPECT_NEAR (gain, 3.981, 1e-3);
    for (std::size_t j = 0; j < in.size(); ++j)
    {
        const double ramp = std::min (1.0, double (j + 1) / rampSamples);
        const double g = 1.0 + (gain - 1.0) * ramp;
        const double expected = in[j] * (1.0 + (g - 1.0) * ramp);
        ASSERT_NEAR (out[j], expected, 2e-6 + 1e-5 * std::abs (expected)) << j;
    }
}

// The gained signal is what the stages hear: with a saturating tube stage the lab's output is the tube's
// answer to 3.981 x the input, not 3.981 x its answer to the input; the stage's own mix of 50 % blends it
// half way against its source.
TEST (LoFiLabControls, InputGainDrivesANonlinearStage)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    auto s = enabledLab();
    s.inputGainDb = 12.0f;
    s.tube.on = true;
    s.tube.drive = 0.3f;
    s.tube.harmonics = 0.5f;
    s.tube.mix = 0.5f;
    const auto in = sine (220.0, sr, 96000, 0.2f);
    const auto out = run (lab, in, s);

    TubeStage reference;
    reference.prepare (sr);
    const float gain = std::pow (10.0f, 12.0f / 20.0f);
    std::vector<float> l (in.size()), r;
    for (std::size_t i = 0; i < in.size(); ++i)
        l[i] = in[i] * gain;
    r = l;
    for (std::size_t start = 0; start < l.size(); start += block)
        reference.process (l.data() + start, r.data() + start, block, s.tube);
    for (std::size_t i = 48000; i < in.size(); ++i)
        ASSERT_NEAR (out[i], in[i] * gain + (l[i] - in[i] * gain) * 0.5f, 1e-4) << i;
}

// A stage fades in over 20 ms from silence after prepare (while the lab's own enable fades in over 30 ms):
// out = x + (tube(x) - x) x stage fade x stage mix x enable, both fades linear from the first sample.
TEST (LoFiLabControls, AStageFadesInFromZeroAfterPrepare)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    auto s = enabledLab();
    s.tube.on = true;
    s.tube.drive = 0.6f;
    s.tube.mix = 0.8f;
    const auto in = sine (300.0, sr, 4800, 0.5f);
    const auto out = run (lab, in, s);
    TubeStage reference;
    reference.prepare (sr);
    auto l = in, r = in;
    for (std::size_t start = 0; start < l.size(); start += block)
        reference.process (l.data() + start, r.data() + start, block, s.tube);
    for (std::size_t j = 0; j < in.size(); ++j)
    {
        const double fade = std::min (1.0, double (j + 1) / 960.0),
                     enable = std::min (1.0, double (j + 1) / rampSamples);
        ASSERT_NEAR (out[j], in[j] + (l[j] - in[j]) * fade * 0.8 * enable, 1e-5) << j;
    }
}

// A generator switched off keeps sounding while it fades out over 20 ms, then falls silent.
TEST (LoFiLabControls, ANoiseSwitchedOffFadesOut)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    auto s = enabledLab();
    s.noiseSolo = true;
    s.noise[0].on = true;
    s.noise[0].levelDb = 0.0f;
    run (lab, std::vector<float> (4800, 0.0f), s);
    s.noise[0].on = false;
    const auto out = run (lab, std::vector<float> (1920, 0.0f), s, true);
    EXPECT_GT (rms (out.data() + 480, 240), 0.01) << "still fading at 10 ms";
    EXPECT_EQ (rms (out.data() + 960, 960), 0.0) << "silent after 20 ms";
}

// The noise sits inside the output gain: noise solo at -12 dB is 0.251 x the noise solo at 0 dB (and no
// trace of the input), and at mix 0 the dry signal and the noise scale together.
TEST (LoFiLabControls, OutputGainScalesTheNoise)
{
    for (bool solo : { true, false })
    {
        auto s = enabledLab();
        s.noiseSolo = solo;
        s.mix = solo ? 1.0f : 0.0f;
        s.noise[0].on = true;
        s.noise[0].levelDb = -20.0f;
        s.noise[7].on = true;
        s.noise[7].levelDb = -30.0f;
        auto quiet = s;
        quiet.outputGainDb = -12.0f;

        LoFiLab a, b, silent;
        for (auto* lab : { &a, &b, &silent })
            lab->prepare (sr, block);
        const auto in = sine (440.0, sr, 9600, 0.5f);
        const auto loud = run (a, in, s);
        const auto soft = run (b, in, quiet);
        const auto noiseOnly = run (silent, std::vector<float> (in.size(), 0.0f), s);
        const double factor = std::pow (10.0, -12.0 / 20.0);
        EXPECT_NEAR (factor, 0.251, 1e-3);
        double largest = 0.0;
        for (std::size_t i = rampSamples; i < in.size(); ++i)
        {
            ASSERT_NEAR (soft[i], factor * loud[i], 1e-6) << i;
            if (solo)
                ASSERT_NEAR (loud[i], noiseOnly[i], 1e-6) << i;
            largest = std::max (largest, (double)std::abs (noiseOnly[i]));
        }
        EXPECT_GT (largest, 0.01);
    }
}

// After prepare a mix of 0 starts at 1 and ramps to 0 over 30 ms in the first block (the settings were
// handed over once before prepare, so the enable and the input gain stand at their targets).
TEST (LoFiLabControls, MixOfZeroRampsFromOneAfterPrepare)
{
    auto s = enabledLab();
    s.mix = 0.0f;
    s.inputGainDb = 6.0f;
    LoFiLab lab;
    juce::AudioBuffer<float> none (2, 16);
    lab.process (none, 0, 16, s, 120.0); // before prepare: only the targets are taken
    lab.prepare (sr, 2048);

    juce::AudioBuffer<float> buffer (2, 2048);
    for (int c = 0; c < 2; ++c)
        buffer.clear (c, 0, 2048), juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 2048);
    lab.process (buffer, 0, 2048, s, 120.0);
    const double g = std::pow (10.0, 6.0 / 20.0);
    for (int j = 0; j < 2048; ++j)
    {
        const double m = std::max (0.0, 1.0 - double (j + 1) / rampSamples);
        ASSERT_NEAR (buffer.getSample (0, j), 0.5 * (1.0 + (g - 1.0) * m), 1e-5) << j; // float steps drift a little
    }
}

// Solo with every generator off fades the output to silence over 30 ms, linearly.
TEST (LoFiLabControls, SoloWithNoGeneratorFadesToSilence)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    auto s = enabledLab();
    run (lab, std::vector<float> (4800, 0.5f), s); // the lab's own fade-in is over
    s.noiseSolo = true;
    const auto out = run (lab, std::vector<float> (2400, 0.5f), s);
    for (std::size_t j = 0; j < out.size(); ++j)
    {
        const double solo = std::min (1.0, double (j + 1) / rampSamples);
        ASSERT_NEAR (out[j], 0.5 * (1.0 - solo), 1e-5) << j;
    }
    EXPECT_EQ (out.back(), 0.0f);
}

// The lab seeds generator i with base = 0x62D82D6A + i x 0x2545F491 (second channel) and
// base + 0x61C88647 (first channel), so each type's noise is that generator's, sample for sample, once
// the lab's enable and solo ramps are over.
TEST (LoFiLabControls, NoiseGeneratorsAreSeededFromTheirIndex)
{
    for (int type = 0; type < LoFiSettings::numNoiseTypes; ++type)
    {
        LoFiLab lab;
        lab.prepare (sr, block);
        auto s = enabledLab();
        s.noiseSolo = true;
        s.noise[(std::size_t)type].on = true;
        s.noise[(std::size_t)type].levelDb = 0.0f;
        s.noise[(std::size_t)type].stereo = 1.0f;
        juce::AudioBuffer<float> buffer (2, block);
        std::vector<float> left, right;
        for (int b = 0; b < 10; ++b)
        {
            buffer.clear();
            lab.process (buffer, 0, block, s, 120.0);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);
        }

        const std::uint32_t base = 0x62D82D6Au + (std::uint32_t)type * 0x2545F491u;
        LoFiNoiseGenerator reference;
        reference.configure (sr, type, base + 0x61C88647u, base);
        std::vector<float> l (left.size(), 0.0f), r (l);
        for (std::size_t start = 0; start < l.size(); start += block)
            reference.process (l.data() + start, r.data() + start, block, s.noise[(std::size_t)type]);
        for (std::size_t i = rampSamples; i < l.size(); ++i)
        {
            ASSERT_NEAR (left[i], l[i], 1e-7) << type << " " << i;
            ASSERT_NEAR (right[i], r[i], 1e-7) << type << " " << i;
        }
    }
}

// Gains of -100 dB or less are silence; -99 dB is not.
TEST (LoFiLabControls, GainsAtMinusOneHundredDecibelsAreSilence)
{
    for (float db : { -100.0f, -99.0f })
    {
        LoFiLab lab;
        lab.prepare (sr, block);
        auto s = enabledLab();
        s.outputGainDb = db;
        const auto out = run (lab, std::vector<float> (4800, 0.5f), s);
        const double expected = db <= -100.0f ? 0.0 : 0.5 * std::pow (10.0, db / 20.0);
        EXPECT_NEAR (out.back(), expected, 0.01 * expected) << db; // (x o - x) + x rounds at the input's scale
    }
}

// The block size does not change the sound: one call of 480 samples and 480 calls of one sample give the
// same output, stages, ramps and noise included.
TEST (LoFiLabControls, OneSampleBlocksSoundAsOneBlock)
{
    auto s = enabledLab();
    s.inputGainDb = 3.0f;
    s.tube.on = true;
    s.echo.on = true;
    s.noise[1].on = true;
    LoFiLab whole, pieces;
    whole.prepare (sr, block);
    pieces.prepare (sr, block);
    const auto in = sine (500.0, sr, block, 0.3f);
    juce::AudioBuffer<float> a (2, block), b (2, block);
    for (int c = 0; c < 2; ++c)
        a.copyFrom (c, 0, in.data(), block), b.copyFrom (c, 0, in.data(), block);
    whole.process (a, 0, block, s, 120.0);
    for (int i = 0; i < block; ++i)
        pieces.process (b, i, 1, s, 120.0);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block; ++i)
            ASSERT_NEAR (a.getSample (c, i), b.getSample (c, i), 1e-6f) << c << " " << i;
}

// Off, the lab is no stage at all: the block leaves as it came, bit for bit, from the start and again once
// the 30 ms fade-out of a switch-off has ended; during that fade it still acts, and says it does.
TEST (LoFiLabControls, SwitchedOffItPassesTheBlockThroughUntouched)
{
    LoFiLab lab;
    lab.prepare (sr, block);
    auto on = enabledLab();
    on.tube.on = true;
    on.tube.drive = 0.8f;
    on.noise[0].on = true; // a generator too: its noise must stop with the lab
    LoFiSettings off = on;
    off.enabled = false;

    const auto in = noiseInput (block);
    const auto passes = [&] (const LoFiSettings& s)
    {
        juce::AudioBuffer<float> buffer (2, block);
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, in.data(), block);
        lab.process (buffer, 0, block, s, 120.0);
        bool same = true;
        for (int c = 0; c < 2; ++c)
            same = same && std::memcmp (buffer.getReadPointer (c), in.data(), sizeof (float) * block) == 0;
        return same;
    };

    EXPECT_TRUE (lab.passesThrough (off));
    EXPECT_TRUE (passes (off));
    EXPECT_FALSE (lab.passesThrough (on));
    for (int b = 0; b < 10; ++b)
        EXPECT_FALSE (passes (on)) << b;

    // Switched off: three blocks of fade (1440 samples), then untouched.
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_FALSE (lab.passesThrough (off)) << b;
        EXPECT_FALSE (passes (off)) << b;
    }
    EXPECT_TRUE (lab.passesThrough (off));
    for (int b = 0; b < 3; ++b)
        EXPECT_TRUE (passes (off)) << b;
}
