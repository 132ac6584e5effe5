// The wavetable oscillator of a voice against its rule written out here, step for step: every 16
// samples each unison copy chooses its band-limited levels from its increment at the oscillator's
// own rate, the frame position glides from where it stood toward the step's target by 1/16 of the
// distance per base-rate sample, and each oversampled sample reads the table at that position, the
// copy's levels and its phase. The voice's oscillator mix (before decimation and the filters) is
// compared after every step.

#include "EngineTestSupport.h"

#include "engine/wavetable/Wavetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double rate = 48000.0;
constexpr int step = 16;

// Five frames that differ in every band, so a wrong frame or a wrong level is heard.
std::unique_ptr<Wavetable> spectralTable()
{
    std::vector<std::vector<float>> frames;
    for (int f = 0; f < 5; ++f)
    {
        std::vector<float> amplitudes (400);
        for (size_t i = 0; i < amplitudes.size(); ++i)
        {
            const double h = (double)(i + 1);
            amplitudes[i] = (float)((1.0 + 0.8 * std::sin (h * (f + 1) * 0.7)) / h);
        }
        frames.push_back (additiveFrame (amplitudes));
    }
    return std::make_unique<Wavetable> ("Spectral", std::move (frames));
}

struct WavetableCase
{
    const char* name;
    int note;
    EngineQuality quality;
    int copies;
    float pan;          // the wavetable oscillator's own pan
    float startPhase;   // its phase setting
    int silentSteps;    // steps with the oscillator's level at 0 before it comes in
    float positions[3]; // the position setting for steps 0-9, 10-29 and from 30 on
};

SynthParams wavetablePatch (const WavetableCase& c, const Wavetable& table, float position, float level)
{
    auto p = openSawPatch();
    p.osc[0].level = 0.0f;
    p.osc[4].level = level;
    p.osc[4].pan = c.pan;
    p.osc[4].phase = c.startPhase;
    p.wavetable = &table;
    p.wtPosition = position;
    p.unisonVoices = c.copies;
    p.unisonDetune = 60.0f;
    p.unisonSpread = 0.7f;
    return p;
}

float positionSetting (const WavetableCase& c, int s)
{
    return s < 10 ? c.positions[0] : s < 30 ? c.positions[1] : c.positions[2];
}
} // namespace

TEST (WavetableOscillator, FollowsTheRuleStepForStep)
{
    const auto table = spectralTable();
    const float lastFrame = (float)(table->getNumFrames() - 1);
    const EngineQuality twice{ 1, 0.6f, 2 }, fourTimes{ 1, 0.25f, 4 };

    const WavetableCase cases[] = {
        { "one copy between two levels, gliding forward then back", 100, eco, 1, 0.0f, 0.0f, 0, { 0.1f, 0.9f, 0.35f } },
        { "three panned copies, each its own levels", 64, eco, 3, 0.3f, 0.25f, 0, { 0.6f, 0.0f, 1.0f } },
        { "eight copies", 88, eco, 8, 0.0f, 0.0f, 0, { 0.5f, 0.2f, 0.8f } },
        { "twice oversampled: levels from half the increment", 100, twice, 2, 0.0f, 0.0f, 0, { 0.0f, 0.75f, 0.3f } },
        { "four times oversampled", 76, fourTimes, 1, -0.4f, 0.5f, 0, { 1.0f, 0.4f, 0.6f } },
        { "silent at first: the phase moves on meanwhile", 86, eco, 2, 0.0f, 0.125f, 7, { 0.3f, 0.7f, 0.1f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int factor = c.quality.oscOversampling;
        auto engine =
            makeEngine (wavetablePatch (c, *table, c.positions[0], c.silentSteps > 0 ? 0.0f : 1.0f), rate, c.quality);
        engine->noteOn (c.note, 1.0f);
        const auto& voice = engine->getVoice (0);
        ASSERT_EQ (engine->getUnisonCopies(), c.copies);
        const bool stereo = engine->isStereo();
        ASSERT_EQ (stereo, c.copies > 1 || c.pan != 0.0f);

        // Each copy at the note's frequency times its detune ratio (no spread or drift here), in
        // cycles per base-rate sample; the phase starts at the phase setting.
        double phase[8], increment[8];
        for (int k = 0; k < c.copies; ++k)
        {
            const double l = c.copies == 1 ? 0.5 : (double)k / (c.copies - 1);
            const double ratio = std::exp2 ((l - 0.5) * 60.0 * 0.01 / 12.0);
            ASSERT_NEAR (voice.increment[k][4], noteHz (c.note) * ratio / rate, 1.0e-12) << k;
            increment[k] = voice.increment[k][4];
            phase[k] = c.startPhase;
        }

        float position = 0.0f;
        double worst = 0.0, peak = 0.0;
        bool levelsBlended = false;
        for (int s = 0; s < 60; ++s)
        {
            const bool heard = s >= c.silentSteps;
            if (s == c.silentSteps || s == 10 || s == 30)
                engine->setParameters (wavetablePatch (c, *table, positionSetting (c, s), heard ? 1.0f : 0.0f));

            // The step's target; the first step starts at it, later ones glide toward it.
            const float target = std::clamp (positionSetting (c, s), 0.0f, 1.0f) * lastFrame;
            if (s == 0)
                position = target;
            const float glide = (target - position) * 0.0625f;

            renderEngine (*engine, step, step);

            for (int side = 0; side < (stereo ? 2 : 1); ++side)
            {
                for (int i = 0; i < step * factor; ++i)
                {
                    float expected = 0.0f;
                    for (int k = 0; k < c.copies; ++k)
                    {
                        const auto levels = Wavetable::chooseLevel (increment[k] / factor);
                        levelsBlended = levelsBlended || (levels.blend > 0.0f && levels.blend < 1.0f);
                        const double read = phase[k] + (double)i * (increment[k] / factor);
                        const double p = read - std::floor (read);
                        const float at = position + (float)(i / factor) * glide;
                        const float gain = heard ? engine->getCopyGain (k, 4, side) : 0.0f;
                        expected += table->readAtPosition (at, levels, p) * gain;
                    }
                    const float actual = voice.work[side][i];
                    worst = std::max (worst, (double)std::abs (actual - expected));
                    peak = std::max (peak, (double)std::abs (expected));
                }
            }

            // The phases move on whether the oscillator is heard or not.
            for (int k = 0; k < c.copies; ++k)
            {
                const double moved = phase[k] + step * factor * (increment[k] / factor);
                phase[k] = moved - std::floor (moved);
            }
            position = std::clamp (position + (float)step * glide, 0.0f, lastFrame);
            EXPECT_NEAR (voice.wavetablePosition + (float)voice.wavetableStepSamples * voice.wavetablePositionStep,
                         position, 1.0e-5f)
                << "step " << s;
        }
        EXPECT_TRUE (levelsBlended); // the notes sit where two levels are faded
        EXPECT_GT (peak, 0.1);
        EXPECT_LT (worst, 2.0e-5) << "peak " << peak;
    }
}

TEST (WavetableOscillator, TheGlideDoesNotDependOnHowAStepIsSplitIntoRenderCalls)
{
    const auto table = spectralTable();
    const WavetableCase c{ "split", 70, eco, 1, 0.0f, 0.0f, 0, { 0.0f, 1.0f, 1.0f } };
    const auto render = [&] (int blockSize)
    {
        auto engine = makeEngine (wavetablePatch (c, *table, 0.0f, 1.0f), rate);
        engine->noteOn (c.note, 1.0f);
        auto out = renderEngine (*engine, 160, 16);
        engine->setParameters (wavetablePatch (c, *table, 1.0f, 1.0f)); // a glide over every frame
        const auto rest = renderEngine (*engine, 4000, blockSize);
        out.left.insert (out.left.end(), rest.left.begin(), rest.left.end());
        return out.left;
    };
    const auto whole = render (16);
    for (const int blockSize : { 5, 7, 100 })
        EXPECT_EQ (render (blockSize), whole) << blockSize;
}
