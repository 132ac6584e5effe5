/*
 * Computes eight wavetables of 32 frames each from short formulas instead of stored samples. A
 * recipe pairs a name with a frame maker, and constructing the set runs the makers in index order
 * and wraps each result in an immutable table. The makers follow one of two paths: either a sweep
 * position from 0 to 1 drives a formula frame by frame, or a few key frames are blended into 32.
 * Single frames come from a waveform sampled over one cycle or from a list of harmonic amplitudes.
 */
#include "engine/wavetable/FactoryWavetables.h"

#include <cmath>

namespace solvantrix
{

namespace
{
using Frame = std::vector<float>;
using Frames = std::vector<Frame>;

constexpr double twoPi = 6.283185307179586476925286766559;
constexpr int sweepCount = FactoryWavetables::framesPerTable;

// One frame from a shape of the phase x in [0, 1). No band-limiting here: the table's levels do it.
Frame sampleShape (const std::function<float (double)>& shape)
{
    Frame frame ((size_t) Wavetable::frameSize);

    // The phase stops one step short of 1, at 2047/2048 for the last sample, so a looped frame
    // doesn't play its starting point twice.
    for (int i = 0; i < Wavetable::frameSize; ++i)
        frame[(size_t) i] = shape ((double) i / (double) Wavetable::frameSize);

    return frame;
}

// 32 frames from a maker of the sweep position t, 0 to 1 (single precision, as the counts assume).
Frames sweepFrames (const std::function<Frame (float)>& maker)
{
    Frames frames;
    frames.reserve ((size_t) sweepCount);

    // Dividing by 31 rather than 32 makes the last frame land exactly on t = 1, so each sweep
    // reaches its end value.
    for (int i = 0; i < sweepCount; ++i)
        frames.push_back (maker ((float) i / (float) (sweepCount - 1)));

    return frames;
}

// 32 frames blended linearly through two or more key frames; the first and last keys are frames
// 0 and 31, the middle ones fall between frames.
Frames morphKeyFrames (const Frames& keys)
{
    const int keyCount = (int) keys.size();
    Frames frames;
    frames.reserve ((size_t) sweepCount);

    for (int i = 0; i < sweepCount; ++i)
    {
        // b is the position measured in keys. With five keys, frame 8 gives 4 * 8 / 31 = 1.03, so
        // j = 1 and the frame is 3% of the way from the second key to the third.
        const double b = (double) (keyCount - 1) * ((double) i / (double) (sweepCount - 1));
        // At the last frame b equals keyCount - 1; the cap keeps j + 1 inside the list and makes f
        // = 1, which yields the last key itself. A single key would make j negative.
        const int j = std::min (keyCount - 2, (int) b);
        const auto f = (float) (b - (double) j);
        const Frame& from = keys[(size_t) j];
        const Frame& to = keys[(size_t) j + 1];

        Frame frame (from.size());

        // Blends sample by sample at equal phase, so the keys must all have the same length.
        for (size_t s = 0; s < from.size(); ++s)
            frame[s] = from[s] + (to[s] - from[s]) * f;

        frames.push_back (std::move (frame));
    }

    return frames;
}

// A sung vowel on a 110 Hz fundamental: 64 harmonics weighted by three Gaussian formants, tilted 1/sqrt(h).
Frame vowelFrame (float formant1Hz, float formant2Hz, float formant3Hz)
{
    const float formantsHz[] { formant1Hz, formant2Hz, formant3Hz };
    std::vector<float> amplitudes (64);

    for (int h = 1; h <= 64; ++h)
    {
        const float frequencyHz = (float) h * 110.0f;
        float sum = 0.0f;

        for (const float formantHz : formantsHz)
        {
            // The formant's width grows with its frequency: 730 Hz gives 147.6 Hz, and a harmonic
            // that far from the centre contributes 1/e.
            const float d = (frequencyHz - formantHz) / (formantHz * 0.12f + 60.0f);
            sum += std::exp (-d * d);
        }

        amplitudes[(size_t) h - 1] = sum / std::sqrt ((float) h);
    }

    return additiveFrame (amplitudes);
}

// An organ registration: nine drawbar levels 0..8 on the harmonics 1, 2, 3, 4, 6, 8, 10, 12, 16.
Frame drawbarFrame (const std::array<int, 9>& levels)
{
    static constexpr int drawbarHarmonics[] { 1, 2, 3, 4, 6, 8, 10, 12, 16 };
    std::vector<float> amplitudes (16, 0.0f);

    // Level 8 becomes amplitude 1. Harmonic h sits at index h - 1, so the last drawbar, harmonic
    // 16, fills the last of the 16 slots.
    for (size_t bar = 0; bar < levels.size(); ++bar)
        amplitudes[(size_t) drawbarHarmonics[bar] - 1] += (float) levels[bar] * 0.125f;

    return additiveFrame (amplitudes);
}

Frames analogShapes()
{
    return morphKeyFrames ({
        sampleShape ([] (double x) { return (float) std::sin (twoPi * x); }),
        sampleShape ([] (double x) { return 1.0f - 4.0f * (float) std::abs (x - 0.5); }),
        sampleShape ([] (double x) { return (float) (2.0 * x - 1.0); }),
        sampleShape ([] (double x) { return x < 0.5 ? 1.0f : -1.0f; }),
        sampleShape ([] (double x) { return x < 0.1 ? 1.0f : -1.0f; }),
    });
}

Frames harmonicSweep()
{
    return sweepFrames ([] (float t)
    {
        // std::round rounds halves away from zero, as the harmonic counts require.
        const int count = (int) std::round (t * 47.0f) + 1;
        std::vector<float> amplitudes ((size_t) count);

        for (int h = 1; h <= count; ++h)
            amplitudes[(size_t) h - 1] = 1.0f / (float) h;

        return additiveFrame (amplitudes);
    });
}

Frames pulseWidth()
{
    return sweepFrames ([] (float t)
    {
        // The high part shrinks from half the cycle to 3% of it, and never to nothing: the last
        // frame still has 62 high samples of 2048.
        const double width = 0.5 - (double) t * 0.47;
        return sampleShape ([width] (double x) { return width > x ? 1.0f : -1.0f; });
    });
}

Frames syncSweep()
{
    return sweepFrames ([] (float t)
    {
        // Runs from 1 to 8 ramps per frame. At a fractional count the last ramp is cut off where
        // the frame ends, which puts the sync-like jump at the loop point.
        const double cycles = (double) t * 7.0 + 1.0;
        return sampleShape ([cycles] (double x) { return (float) (std::fmod (cycles * x, 1.0) * 2.0 - 1.0); });
    });
}

Frames vowels()
{
    return morphKeyFrames ({
        vowelFrame (730.0f, 1090.0f, 2440.0f),
        vowelFrame (530.0f, 1840.0f, 2480.0f),
        vowelFrame (270.0f, 2290.0f, 3010.0f),
        vowelFrame (570.0f, 840.0f, 2410.0f),
        vowelFrame (300.0f, 870.0f, 2240.0f),
    });
}

Frames drawbars()
{
    return morphKeyFrames ({
        drawbarFrame ({ 0, 8, 0, 0, 0, 0, 0, 0, 0 }),
        drawbarFrame ({ 8, 8, 8, 0, 0, 0, 0, 0, 0 }),
        drawbarFrame ({ 8, 8, 8, 8, 0, 0, 0, 0, 0 }),
        drawbarFrame ({ 8, 8, 8, 8, 8, 8, 8, 8, 8 }),
        drawbarFrame ({ 8, 0, 0, 0, 0, 0, 0, 0, 8 }),
    });
}

Frames wavefolder()
{
    return sweepFrames ([] (float t)
    {
        const double fold = (double) t * 9.0 + 1.0;
        return sampleShape ([fold] (double x) { return (float) std::sin (fold * std::sin (twoPi * x)); });
    });
}

Frames digitalSteps()
{
    return sweepFrames ([] (float t)
    {
        // Halves the step count five times over the sweep, from 64 down to 2, so the divisor steps
        // - 1 below never reaches zero. Since x stays under 1, the top step is steps - 1, which
        // maps to exactly +1.
        const double steps = std::round (std::pow (2.0, -5.0 * (double) t) * 64.0);
        return sampleShape ([steps] (double x)
                            { return (float) (std::floor (steps * x) / (steps - 1.0) * 2.0 - 1.0); });
    });
}

std::vector<std::unique_ptr<const Wavetable>> buildTables()
{
    std::vector<std::unique_ptr<const Wavetable>> tables;
    tables.reserve (recipes().size());

    for (const auto& recipe : recipes())
        tables.push_back (std::make_unique<const Wavetable> (recipe.name, recipe.makeFrames()));

    return tables;
}
} // namespace

const std::vector<Recipe>& recipes()
{
    // Names from the one list the "syn.wt.table" choice is made of, so a table and its choice never differ.
    static const std::vector<Recipe> list = []
    {
        const auto names = factoryWavetableNames();
        const std::function<Frames()> makers[] { analogShapes, harmonicSweep, pulseWidth, syncSweep,
                                                 vowels,       drawbars,      wavefolder, digitalSteps };
        // Checks only the number of makers. Their order must be kept in line with the names by
        // hand, because both are paired by index.
        static_assert (std::size (makers) == (size_t) numFactoryWavetables);

        std::vector<Recipe> made;

        for (int i = 0; i < numFactoryWavetables; ++i)
            made.push_back ({ names[i], makers[i] });

        return made;
    }();

    return list;
}

FactoryWavetables::FactoryWavetables() : tables (buildTables())
{
    // Reached only once the tables are built, so a build that throws changes neither count. This
    // one never goes down, while liveCount drops again in the destructor.
    ++buildCount;
    ++liveCount;
}

FactoryWavetables::~FactoryWavetables()
{
    --liveCount;
}

} // namespace solvantrix
