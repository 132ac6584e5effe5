// Every lo-fi stage, every noise generator and the whole lab at the extremes of their settings, fed silence,
// noise, a huge square wave and a negative constant: the output stays finite and bounded.

#include "LoFiTestSupport.h"

#include "effects/lofi/LoFiLab.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <string>

using namespace solvantrix;

namespace
{
// Drives each unit through a table of named cases. A case holds a factory rather than a unit, so
// nothing is built until its test runs. Small builders fill the settings for the chosen extreme,
// allCases() combines them with the switches and tempos, and the one parameterised test calls the
// factory afresh for each input it uses. The unit then processes two seconds in place, block after
// block, while the test tracks the peak and whether the samples are finite. The returned function
// owns the unit through a shared pointer, so its state carries over from block to block.
constexpr double sr = 48000.0;
constexpr int block = 256;
constexpr int seconds = 2;

enum class Extreme
{
    lowest,
    highest
};

/** Processes one stereo block in place. */
using Processor = std::function<void (float* left, float* right, int n)>;

// The name becomes part of the GoogleTest test name, so it must be unique and made of letters and
// digits.
struct RobustCase
{
    std::string name;
    std::function<Processor()> make; // builds a fresh, prepared unit with its settings
    bool takesInput = true;
};

LoFiSettings::Tube tubeAt (Extreme e)
{
    LoFiSettings::Tube s;
    s.on = true;
    // 1.1 puts these values a tenth over 1 at the upper end, while noiseAt stops at 1.
    const float f = e == Extreme::lowest ? 0.0f : 1.1f;
    s.drive = s.warmth = s.character = s.harmonics = s.softClip = s.mix = f;
    s.bias = e == Extreme::lowest ? -1.0f : 1.0f;
    s.outputDb = e == Extreme::lowest ? -18.0f : 18.0f;
    return s;
}

LoFiSettings::Tape tapeAt (Extreme e)
{
    LoFiSettings::Tape s;
    s.on = true;
    const float f = e == Extreme::lowest ? 0.0f : 1.1f;
    s.saturation = s.wow = s.flutter = s.hfLoss = s.bandwidth = s.wear = s.instability = s.mix = f;
    return s;
}

// Reverse and stop are switches with no low or high end, so the caller picks them apart from the
// extreme. A stop of 50 ms takes 2400 samples and ends within the first ten blocks; one of 5000 ms
// is still under way when the two seconds are over.
LoFiSettings::Motion motionAt (Extreme e, bool reverse, bool stop)
{
    LoFiSettings::Motion s;
    s.on = true;
    s.speed = e == Extreme::lowest ? 0.1f : 10.0f; // beyond the range: limited to 0.25..4
    s.reverse = reverse;
    s.stop = stop;
    s.stopTimeMs = s.startTimeMs = e == Extreme::lowest ? 50.0f : 5000.0f;
    return s;
}

// Sets both the free time and the beat division, so the same settings serve with sync on or off.
// The feedback of 1.1 would let the repeats grow without end unless the stage limits them.
LoFiSettings::Echo echoAt (Extreme e, bool sync)
{
    LoFiSettings::Echo s;
    s.on = true;
    s.sync = sync;
    s.timeMs = e == Extreme::lowest ? 30.0f : 2000.0f;
    s.divisionBeats = e == Extreme::lowest ? 0.25 : 4.0;
    const float f = e == Extreme::lowest ? 0.0f : 1.1f;
    s.feedback = s.tone = s.damping = s.saturation = s.wow = s.flutter = s.width = s.mix = f;
    return s;
}

LoFiSettings::Noise noiseAt (Extreme e)
{
    LoFiSettings::Noise s;
    s.on = true;
    s.levelDb = e == Extreme::lowest ? -84.0f : 0.0f;
    const float f = e == Extreme::lowest ? 0.0f : 1.0f;
    s.tone = s.density = s.intensity = s.randomness = s.stereo = s.filter = f;
    return s;
}

// Returns a factory: each call prepares a new stage. The stage sits in a shared_ptr because
// std::function needs a copyable target; copies of one Processor go on sharing the same stage and
// its state.
template <typename Stage, typename Settings>
std::function<Processor()> stageMaker (Settings settings)
{
    return [settings]
    {
        auto stage = std::make_shared<Stage>();
        stage->prepare (sr);
        return Processor ([stage, settings] (float* l, float* r, int n) { stage->process (l, r, n, settings); });
    };
}

// Gives 26 cases per extreme, 52 together: one tube, one tape, four motion, eight echo, ten noise
// and two lab cases.
std::vector<RobustCase> allCases()
{
    std::vector<RobustCase> cases;
    for (const auto e : { Extreme::lowest, Extreme::highest })
    {
        const std::string at = e == Extreme::lowest ? "Lowest" : "Highest";
        cases.push_back ({ "Tube" + at, stageMaker<TubeStage> (tubeAt (e)) });
        cases.push_back ({ "Tape" + at, stageMaker<TapeStage> (tapeAt (e)) });
        for (const bool reverse : { false, true })
            for (const bool stop : { false, true })
                cases.push_back ({ "Motion" + at + (reverse ? "Reverse" : "") + (stop ? "Stop" : ""),
                                   stageMaker<TapeMotionStage> (motionAt (e, reverse, stop)) });
        // A beat at tempo 1 lasts 60 s, so even a quarter beat asks for 15 s of delay. NaN is
        // included because it compares false with any number and so slips past a plain "tempo <=
        // 0" check.
        for (const double tempo : { 0.0, 1.0, 999.0, std::numeric_limits<double>::quiet_NaN() })
            for (const bool sync : { false, true })
            {
                const auto settings = echoAt (e, sync);
                // NaN is spelled out because converting it to int is undefined. The cast also
                // keeps a decimal point out of the test name.
                cases.push_back ({ "Echo" + at + (sync ? "Sync" : "Free") + "Tempo" +
                                       (std::isnan (tempo) ? std::string ("NaN") : std::to_string ((int)tempo)),
                                   [settings, tempo]
                                   {
                                       // The echo takes the tempo as an extra argument, which
                                       // stageMaker does not pass, hence its own factory.
                                       auto stage = std::make_shared<VintageEchoStage>();
                                       stage->prepare (sr);
                                       return Processor ([stage, settings, tempo] (float* l, float* r, int n)
                                                         { stage->process (l, r, n, settings, tempo); });
                                   } });
            }

        for (int type = 0; type < 10; ++type)
        {
            const auto settings = noiseAt (e);
            cases.push_back ({ "Noise" + std::to_string (type) + at,
                               [settings, type]
                               {
                                   auto generator = std::make_shared<LoFiNoiseGenerator>();
                                   generator->configure (sr, type, 0x12345678u, 0x9ABCDEF0u);
                                   return Processor ([generator, settings] (float* l, float* r, int n)
                                                     { generator->process (l, r, n, settings); });
                               },
                               false });
        }

        for (const bool parallel : { false, true })
        {
            LoFiSettings settings;
            settings.enabled = true;
            settings.parallel = parallel;
            // At the highest extreme, +24 dB here and +12 dB at the output make 36 dB, a factor of
            // about 63 before the stages add any gain.
            settings.inputGainDb = e == Extreme::lowest ? -24.0f : 24.0f;
            settings.outputGainDb = e == Extreme::lowest ? -24.0f : 12.0f;
            settings.mix = e == Extreme::lowest ? 0.0f : 1.0f;
            settings.tube = tubeAt (e);
            settings.tape = tapeAt (e);
            settings.motion = motionAt (e, e == Extreme::highest, false);
            settings.echo = echoAt (e, true);
            for (auto& noise : settings.noise)
                noise = noiseAt (e);
            cases.push_back ({ "Lab" + at + (parallel ? "Parallel" : "Serial"), [settings]
                               {
                                   auto lab = std::make_shared<LoFiLab>();
                                   lab->prepare (sr, block);
                                   // The lab works on an AudioBuffer, so the raw channels are
                                   // copied in and back out. The buffer is made once per unit with
                                   // block samples, so n must not exceed block.
                                   auto buffer = std::make_shared<juce::AudioBuffer<float>> (2, block);
                                   return Processor (
                                       [lab, buffer, settings] (float* l, float* r, int n)
                                       {
                                           buffer->copyFrom (0, 0, l, n);
                                           buffer->copyFrom (1, 0, r, n);
                                           lab->process (*buffer, 0, n, settings, 120.0);
                                           std::copy_n (buffer->getReadPointer (0), n, l);
                                           std::copy_n (buffer->getReadPointer (1), n, r);
                                       });
                               } });
        }
    }
    return cases;
}

struct Input
{
    const char* name;
    // The greatest magnitude that sample can return. It scales the allowed output, and a value
    // above 0 makes the generator cases skip this input.
    float peak;
    // The index runs on across blocks, so a waveform does not restart at a block edge. The square
    // flips after 100 samples, a period of 200 samples or 240 Hz.
    std::function<float (int i, juce::Random&)> sample;
};

const Input inputs[] = {
    { "silence", 0.0f, [] (int, juce::Random&) { return 0.0f; } },
    { "noise", 1.0f, [] (int, juce::Random& r) { return 2.0f * r.nextFloat() - 1.0f; } },
    { "huge square", 1.0e4f, [] (int i, juce::Random&) { return (i / 100) % 2 == 0 ? 1.0e4f : -1.0e4f; } },
    { "negative constant", 1.0f, [] (int, juce::Random&) { return -1.0f; } },
};

class LoFiRobustness : public ::testing::TestWithParam<RobustCase>
{
};
} // namespace

TEST_P (LoFiRobustness, StaysFiniteAndBounded)
{
    const auto& c = GetParam();
    // Tails that decay into silence would otherwise reach denormal numbers, which are very slow to
    // compute on many processors.
    juce::ScopedNoDenormals noDenormals;

    for (const auto& input : inputs)
    {
        if (!c.takesInput && input.peak > 0.0f)
            continue; // a generator adds into silence; there is no input to vary

        // A new unit for each input, so that no tail or filter state of the previous one leaks in.
        // The random seed is reset too, which makes a failure repeatable.
        auto process = c.make();
        juce::Random random (3);
        std::vector<float> left (block), right (block);
        float peak = 0.0f;
        bool finite = true;
        int i = 0;
        // 2 * 48000 / 256 is 375 blocks with no remainder.
        for (int b = 0; b < seconds * (int)sr / block; ++b)
        {
            for (int j = 0; j < block; ++j, ++i)
                left[(size_t)j] = right[(size_t)j] = input.sample (i, random);
            process (left.data(), right.data(), block);
            for (int j = 0; j < block; ++j)
            {
                // Finiteness needs its own flag: std::max passes over a NaN that follows peak in
                // the list, so the peak alone would not show it.
                finite = finite && std::isfinite (left[(size_t)j]) && std::isfinite (right[(size_t)j]);
                peak = std::max ({ peak, std::abs (left[(size_t)j]), std::abs (right[(size_t)j]) });
            }
        }

        // Silence has a peak of 0, which the max below lifts to 1 for a bound of 400; the huge
        // square is allowed 4,000,000.
        EXPECT_TRUE (finite) << input.name;
        // Generous: the loudest unit (lab at +24 dB in and +12 dB out) stays within a few hundred times its input.
        EXPECT_LT (peak, 400.0f * std::max (input.peak, 1.0f)) << input.name;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryUnit, LoFiRobustness, ::testing::ValuesIn (allCases()),
                          [] (const ::testing::TestParamInfo<RobustCase>& info) { return info.param.name; });
