/*
 * Checks the built-in wavetable set: its names and order, the scaling of its tables, the content
 * of chosen frames, and how long the shared set lives. Each test takes its own holder, so the set
 * is built when the first holder appears and freed when the last one goes. The final test counts
 * builds and live sets, so it needs a start where no earlier holder is left. Tables are looked up
 * by name and frames are compared through one peak helper.
 */
#include "engine/wavetable/FactoryWavetables.h"

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

namespace solvantrix
{
namespace
{
using Factory = juce::SharedResourcePointer<FactoryWavetables>;

float framePeak (const Wavetable& table, int frame)
{
    float peak = 0.0f;

    for (const float sample : table.frames[(size_t) frame])
        peak = std::max (peak, std::abs (sample));

    return peak;
}

// The returned reference points into the set, so it is valid only while a holder is alive. An
// unknown name records a failure and yields the first table, which lets the caller go on; the set
// must therefore not be empty.
const Wavetable& table (const Factory& factory, const char* name)
{
    for (const auto& t : factory->tables)
        if (t->name == name)
            return *t;

    // The fatal GoogleTest macros return without a value, so they cannot be used in a function
    // that returns a reference.
    ADD_FAILURE() << "no factory table " << name;
    return *factory->tables.front();
}

TEST (FactoryWavetables, EightTablesOf32FramesInChoiceOrder)
{
    const juce::StringArray expected { "Analog Shapes", "Harmonic Sweep", "Pulse Width", "Sync Sweep",
                                       "Vowels",        "Drawbars",       "Wavefolder",  "Digital Steps" };
    EXPECT_EQ (factoryWavetableNames(), expected);

    const Factory factory;
    // Fatal, because the loop below indexes both lists up to the expected size.
    ASSERT_EQ (factory->tables.size(), (size_t) expected.size());
    ASSERT_EQ (recipes().size(), (size_t) expected.size());

    for (int i = 0; i < expected.size(); ++i)
    {
        const auto& t = *factory->tables[(size_t) i];
        EXPECT_EQ (t.name, expected[i]);
        EXPECT_EQ (recipes()[(size_t) i].name, expected[i]);
        ASSERT_EQ (t.getNumFrames(), 32) << t.name;
        EXPECT_EQ (t.levelData.size(), 32u * (size_t) Wavetable::levelStride) << t.name;

        // Every table is scaled by its loudest frame.
        float tablePeak = 0.0f;

        for (int f = 0; f < t.getNumFrames(); ++f)
        {
            ASSERT_EQ (t.frames[(size_t) f].size(), (size_t) Wavetable::frameSize);
            tablePeak = std::max (tablePeak, framePeak (t, f));
        }

        EXPECT_FLOAT_EQ (tablePeak, 1.0f) << t.name;
    }
}

TEST (FactoryWavetables, QuietFramesKeepTheirLevelUnderTheTablePeak)
{
    const Factory factory;

    struct Case
    {
        const char* table;
        int frame;
        float peak;
        float tolerance;
    };

    // An expected peak is the frame's raw peak divided by the table's: for the sine, 1 / 1.8 =
    // 0.556. Scaling each frame by itself would give 1 throughout.
    const Case cases[] {
        { "Analog Shapes", 0, 0.556f, 0.002f },  // the sine, under the 10 % pulse's peak of about 1.8
        { "Analog Shapes", 31, 1.0f, 1.0e-6f },
        { "Wavefolder", 0, 0.841f, 0.002f },     // sin (sin (2 pi x)) peaks at sin (1)
        { "Wavefolder", 31, 1.0f, 1.0e-5f },     // its samples just miss the fold tops by a few 1e-6
        { "Drawbars", 0, 0.176f, 0.002f },       // harmonic 2 alone, under all nine drawbars
    };

    for (const auto& c : cases)
        EXPECT_NEAR (framePeak (table (factory, c.table), c.frame), c.peak, c.tolerance) << c.table << " frame " << c.frame;
}

TEST (FactoryWavetables, SweepFramesHaveTheGivenHarmonicAndStepCounts)
{
    const Factory factory;

    const int harmonicCounts[32] { 1,  3,  4,  6,  7,  9,  10, 12, 13, 15, 16, 18, 19, 21, 22, 24,
                                   25, 27, 28, 30, 31, 33, 34, 36, 37, 39, 40, 42, 43, 45, 46, 48 };
    // Rounded points of 64 x 2^(-5 i / 31): frame 1 gives 57.2, so 57, and frame 31 gives 2.
    const int stepCounts[32] { 64, 57, 51, 46, 41, 37, 33, 29, 26, 23, 21, 19, 17, 15, 13, 12,
                               11, 10, 9,  8,  7,  6,  5,  5,  4,  4,  3,  3,  3,  3,  2,  2 };

    const auto& sweep = table (factory, "Harmonic Sweep");
    const auto& steps = table (factory, "Digital Steps");

    for (int i = 0; i < 32; ++i)
    {
        const auto harmonics = analyseFrameHarmonics (sweep.frames[(size_t) i]);
        // The analysis scales the largest harmonic to 1, so this threshold is 0.1 % of it and
        // keeps rounding noise out of the count.
        const auto present = std::count_if (harmonics.begin(), harmonics.end(), [] (float a) { return a > 1.0e-3f; });
        EXPECT_EQ (present, harmonicCounts[i]) << "Harmonic Sweep frame " << i;

        // The set compares floats exactly, so samples of one step must be bit-identical or they
        // count as extra steps.
        const std::set<float> values (steps.frames[(size_t) i].begin(), steps.frames[(size_t) i].end());
        EXPECT_EQ ((int) values.size(), stepCounts[i]) << "Digital Steps frame " << i;
    }
}

TEST (FactoryWavetables, PulseFramesHaveTheirWidths)
{
    const Factory factory;

    // Samples at the frame's top value: a square has 1024, the 10 % pulse 205, the 3 % pulse 62.
    const auto highSamples = [] (const Wavetable& t, int frame)
    {
        const auto& samples = t.frames[(size_t) frame];
        const float top = *std::max_element (samples.begin(), samples.end());
        // The counts are the indexes i with i / 2048 below the width: 0.03 x 2048 = 61.44 gives 0
        // to 61, so 62.
        return std::count (samples.begin(), samples.end(), top);
    };

    EXPECT_EQ (highSamples (table (factory, "Pulse Width"), 0), 1024);
    EXPECT_EQ (highSamples (table (factory, "Pulse Width"), 31), 62);
    EXPECT_EQ (highSamples (table (factory, "Analog Shapes"), 31), 205);
}

TEST (FactoryWavetables, OneSetPerProcessSharedByEveryHolderAndRebuiltAfterTheLast)
{
    const int builtBefore = FactoryWavetables::getBuildCount();
    // A set still held here would be shared instead of rebuilt, and the build counts below would
    // be wrong.
    ASSERT_EQ (FactoryWavetables::getLiveCount(), 0);

    {
        // Two threads asking at once: one builds, the other waits and shares the finished set.
        std::latch start (2), bothHolding (2);
        const FactoryWavetables* seen[2] {};
        const auto holder = [&] (int i)
        {
            start.arrive_and_wait();
            const Factory f;
            seen[i] = &*f;
            // Keeps f alive until the other thread holds the set too. Without it, one thread could
            // free the set before the other asks, which would cause a second build.
            bothHolding.arrive_and_wait();
        };

        std::thread a (holder, 0);
        std::thread b (holder, 1);
        a.join();
        b.join();
        EXPECT_NE (seen[0], nullptr);
        // Both holders are gone after the joins, so these pointers are only compared and not
        // followed.
        EXPECT_EQ (seen[0], seen[1]);
        EXPECT_EQ (FactoryWavetables::getBuildCount(), builtBefore + 1);
    }

    // Both holders gone: the set was freed.
    EXPECT_EQ (FactoryWavetables::getLiveCount(), 0);

    {
        const Factory first;
        const Factory second;
        EXPECT_EQ (&*second, &*first);
        EXPECT_EQ (first.getReferenceCount(), 2);
        EXPECT_EQ (FactoryWavetables::getBuildCount(), builtBefore + 2);
        EXPECT_EQ (FactoryWavetables::getLiveCount(), 1);
    }

    EXPECT_EQ (FactoryWavetables::getLiveCount(), 0);

    const Factory third;
    EXPECT_EQ (FactoryWavetables::getBuildCount(), builtBefore + 3);
    EXPECT_EQ (FactoryWavetables::getLiveCount(), 1);
    EXPECT_EQ (third->tables.size(), 8u);
}

} // namespace
} // namespace solvantrix
