// Every frame of the eight factory tables against their recipes written out here: the shapes, sweeps,
// key-frame blends, vowel formants and drawbar registrations, each made into a table as the
// factory does (mean removed, scaled by the table's one peak), compared sample for sample.

#include "engine/wavetable/FactoryWavetables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace solvantrix
{
namespace
{
    using Frame = std::vector<float>;
    using Frames = std::vector<Frame>;

    constexpr double pi2 = 2.0 * 3.14159265358979323846;

    // Samples one cycle at x = i / 2048, from 0 up to but not including 1. The position is double
    // and only the result is float.
    Frame shapeFrame (const std::function<float (double)>& shape)
    {
        Frame frame (2048);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = shape ((double)i / 2048.0);
        return frame;
    }

    // 32 frames, t = i / 31 in single precision.
    Frames sweep (const std::function<Frame (float)>& frameAt)
    {
        Frames frames;
        for (int i = 0; i < 32; ++i)
            frames.push_back (frameAt ((float)i / 31.0f));
        return frames;
    }

    // 32 frames through the keys: frame i sits at key position (keys - 1) x i / 31.
    Frames throughKeys (const Frames& keys)
    {
        // At least two keys are needed, as each frame blends a key with its successor.
        const int c = (int)keys.size();
        Frames frames;
        for (int i = 0; i < 32; ++i)
        {
            const double b = (c - 1) * (i / 31.0);
            // With five keys, frame 8 sits at 4 x 8 / 31 = 1.032, so it is key 1 with about 3% of
            // key 2. Frame 31 sits at 4.0, where the clamp to key 3 gives a blend of 1, hence
            // exactly the last key and no read past the end.
            const int j = std::min (c - 2, (int)b);
            const float f = (float)(b - j);
            Frame frame (2048);
            for (size_t s = 0; s < frame.size(); ++s)
                frame[s] = keys[(size_t)j][s] + (keys[(size_t)j + 1][s] - keys[(size_t)j][s]) * f;
            frames.push_back (frame);
        }
        return frames;
    }

    // Weighs 64 harmonics of 110 Hz by three bell curves that widen with the formant's frequency,
    // then by 1 / sqrt(h). For a formant at 730 Hz the width is 147.6, so harmonic 7 at 770 Hz
    // gets about 0.93 from it, or 0.35 after the division by sqrt(7).
    Frame vowel (float first, float second, float third)
    {
        std::vector<float> amplitudes;
        for (int h = 1; h <= 64; ++h)
        {
            const float hz = 110.0f * (float)h;
            float sum = 0.0f;
            for (const float formant : { first, second, third })
            {
                const float d = (hz - formant) / (60.0f + 0.12f * formant);
                sum += std::exp (-(d * d));
            }
            amplitudes.push_back (sum / std::sqrt ((float)h));
        }
        return additiveFrame (amplitudes);
    }

    // A bar runs from 0 to 8, and 0.125 per step makes a full bar an amplitude of 1. Slot n - 1
    // holds harmonic n, so the ninth bar lands in the last of the 16 slots.
    Frame registration (std::array<int, 9> bars)
    {
        const int harmonic[9]{ 1, 2, 3, 4, 6, 8, 10, 12, 16 };
        std::vector<float> amplitudes (16, 0.0f);
        for (size_t k = 0; k < 9; ++k)
            amplitudes[(size_t)harmonic[k] - 1] += 0.125f * (float)bars[k];
        return additiveFrame (amplitudes);
    }

    Frames recipeFrames (int index)
    {
        // The index is the table's position in the factory's list, so reordering the tables there
        // means reordering these cases.
        switch (index)
        {
        case 0:
            // The keys are a sine, a triangle, a rising ramp, a square and a pulse that is high
            // for a tenth of the cycle. The triangle starts at its lowest point, not at zero, and
            // that phase shapes the blends between keys.
            return throughKeys ({ shapeFrame ([] (double x) { return (float)std::sin (pi2 * x); }),
                                  shapeFrame ([] (double x) { return 1.0f - 4.0f * (float)std::fabs (x - 0.5); }),
                                  shapeFrame ([] (double x) { return (float)(2.0 * x - 1.0); }),
                                  shapeFrame ([] (double x) { return x < 0.5 ? 1.0f : -1.0f; }),
                                  shapeFrame ([] (double x) { return x < 0.1 ? 1.0f : -1.0f; }) });
        case 1:
            return sweep (
                [] (float t)
                {
                    // Grows from 1 harmonic to 48. In frame 1, 47 / 31 = 1.52 rounds to 2, giving
                    // 3 harmonics.
                    const int n = (int)std::lround (47.0f * t) + 1;
                    std::vector<float> amplitudes;
                    for (int h = 1; h <= n; ++h)
                        amplitudes.push_back (1.0f / (float)h);
                    return additiveFrame (amplitudes);
                });
        case 2:
            return sweep (
                [] (float t)
                {
                    // The high part narrows from half of the cycle to 3% of it, which is 62 of
                    // 2048 samples in the last frame.
                    const double w = 0.5 - 0.47 * (double)t;
                    return shapeFrame ([w] (double x) { return x < w ? 1.0f : -1.0f; });
                });
        case 3:
            return sweep (
                [] (float t)
                {
                    // The ramp restarts k times per cycle, from 1 to 8. When k is not whole, the
                    // last ramp is cut off where the frame ends.
                    const double k = 1.0 + 7.0 * (double)t;
                    return shapeFrame ([k] (double x) { return (float)(2.0 * std::fmod (k * x, 1.0) - 1.0); });
                });
        case 4:
            return throughKeys ({ vowel (730.0f, 1090.0f, 2440.0f), vowel (530.0f, 1840.0f, 2480.0f),
                                  vowel (270.0f, 2290.0f, 3010.0f), vowel (570.0f, 840.0f, 2410.0f),
                                  vowel (300.0f, 870.0f, 2240.0f) });
        case 5:
            return throughKeys (
                { registration ({ 0, 8, 0, 0, 0, 0, 0, 0, 0 }), registration ({ 8, 8, 8, 0, 0, 0, 0, 0, 0 }),
                  registration ({ 8, 8, 8, 8, 0, 0, 0, 0, 0 }), registration ({ 8, 8, 8, 8, 8, 8, 8, 8, 8 }),
                  registration ({ 8, 0, 0, 0, 0, 0, 0, 0, 8 }) });
        case 6:
            return sweep (
                [] (float t)
                {
                    // A sine whose phase is itself a sine, with a depth from 1 to 10; the result
                    // stays within -1 and 1 at any depth.
                    const double k = 1.0 + 9.0 * (double)t;
                    return shapeFrame ([k] (double x) { return (float)std::sin (k * std::sin (pi2 * x)); });
                });
        default:
            return sweep (
                [] (float t)
                {
                    // The number of steps falls from 64 to 64 / 32 = 2 and is rounded so that
                    // whole steps fill the cycle. Levels run from 0 to s - 1, so dividing by s - 1
                    // reaches both -1 and 1, and with s at least 2 the divisor is never zero.
                    const double s = std::round (64.0 * std::exp2 (-5.0 * (double)t));
                    return shapeFrame ([s] (double x)
                                       { return (float)(2.0 * (std::floor (s * x) / (s - 1.0)) - 1.0); });
                });
        }
    }
} // namespace

TEST (FactoryRecipes, EveryFrameOfEveryTableFollowsItsRecipe)
{
    const juce::SharedResourcePointer<FactoryWavetables> factory;
    // The loop below indexes eight tables, so a different count has to stop the test first.
    ASSERT_EQ (factory->tables.size(), 8u);

    for (int index = 0; index < 8; ++index)
    {
        const auto& actual = *factory->tables[(size_t)index];
        SCOPED_TRACE (actual.name);
        // The recipe passes through the same constructor as any table, so both sides are compared
        // in their finished form and not as raw shapes.
        const Wavetable expected ("Recipe", recipeFrames (index));
        ASSERT_EQ (actual.getNumFrames(), expected.getNumFrames());

        // The tolerance is only a few float steps near 1, so even the choice of float or double in
        // the recipes can matter. The first mismatch ends the test.
        for (size_t f = 0; f < expected.frames.size(); ++f)
            for (size_t s = 0; s < 2048; ++s)
                ASSERT_NEAR (actual.frames[f][s], expected.frames[f][s], 2.0e-6f) << "frame " << f << " sample " << s;
    }
}

} // namespace solvantrix
