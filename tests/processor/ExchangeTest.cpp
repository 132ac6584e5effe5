// The lock-free exchanges between the audio thread and the editor: scope queue, level accumulators,
// the meter scale and the sequencer steps.

#include "core/LevelBlock.h"
#include "core/ScopeFifo.h"
#include "core/SequencerSteps.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace solvantrix
{

TEST (ScopeQueue, KeepsWhatFitsInOrderAndDropsTheRest)
{
    ScopeFifo fifo;
    // The -1 filler never occurs in the ramp pushed next, so the two cannot be confused.
    std::vector<float> waiting (7500, -1.0f);
    ASSERT_EQ (fifo.push (waiting.data(), 7500), 7500);

    std::vector<float> block (1024);
    for (int i = 0; i < 1024; ++i)
        block[(size_t) i] = (float) i;

    // The queue holds 8191 samples: 8191 - 7500 = 691 are taken, and push returns that count. The
    // newest samples are dropped; those already waiting stay.
    EXPECT_EQ (fifo.push (block.data(), 1024), 691);
    EXPECT_EQ (fifo.getNumReady(), 8191);

    std::vector<float> out (8192);
    ASSERT_EQ (fifo.pull (out.data(), 8192), 8191);
    // The oldest samples come out first, so the ramp begins at index 7500.
    for (int i = 0; i < 691; ++i)
        ASSERT_EQ (out[(size_t) (7500 + i)], (float) i);
}

TEST (ScopeQueue, WrapsAroundTheEndOfTheStore)
{
    ScopeFifo fifo;
    std::vector<float> data (6000, 1.0f), out (8192);
    // Filling and emptying moves both positions on by 6000 while leaving the queue empty. The next
    // 5000 would end at 11000, past the capacity of 8191, so they must wrap.
    fifo.push (data.data(), 6000);
    fifo.pull (out.data(), 6000);

    // Rising values make a sample lost, repeated or swapped at the wrap show up.
    for (int i = 0; i < 5000; ++i)
        data[(size_t) i] = (float) i;
    ASSERT_EQ (fifo.push (data.data(), 5000), 5000);
    ASSERT_EQ (fifo.pull (out.data(), 8192), 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ (out[(size_t) i], (float) i);
}

TEST (LevelAccumulatorTest, MonoFeedsBothSlotsAndBlocksAddUp)
{
    LevelAccumulator acc;
    juce::AudioBuffer<float> mono (1, 512);
    mono.clear();
    mono.setSample (0, 3, 0.5f);
    acc.add (mono, 1, 512);
    mono.setSample (0, 3, -0.75f);
    acc.add (mono, 1, 512);

    const auto d = acc.drain();
    EXPECT_EQ (d.sampleCount, 1024);
    for (int c = 0; c < 2; ++c)
    {
        // Silence adds nothing, so the sum is 0.5 squared plus 0.75 squared, 0.8125. The peak is
        // the magnitude of the negative sample.
        EXPECT_FLOAT_EQ (d.sumOfSquares[(size_t) c], 0.25f + 0.5625f);
        EXPECT_FLOAT_EQ (d.peak[(size_t) c], 0.75f);
    }
    // The first drain emptied the accumulator. The mean square of no samples must then be 0, not
    // the NaN of 0 / 0.
    EXPECT_EQ (acc.drain().sampleCount, 0);
    EXPECT_EQ (acc.drain().meanSquare (0), 0.0f);
}

TEST (LevelAccumulatorTest, ConcurrentDrainLosesNothing)
{
    LevelAccumulator acc;
    juce::AudioBuffer<float> ones (2, 64);
    // Each sample of 1 adds exactly 1 to both the sum and the count, so a lost or doubly drained
    // block shows in the totals without rounding blurring it.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (ones.getWritePointer (c), 1.0f, 64);

    constexpr int blocks = 20000;
    std::atomic<bool> done { false };
    double drainedSum = 0.0;
    long long drainedCount = 0;

    std::thread reader ([&] {
        while (! done.load())
        {
            const auto d = acc.drain();
            drainedSum += d.sumOfSquares[0];
            drainedCount += d.sampleCount;
        }
    });

    for (int i = 0; i < blocks; ++i)
        acc.add (ones, 2, 64);

    // Set only after the last add. The reader may leave its loop with blocks still undrained, so
    // one more drain collects the rest.
    done.store (true);
    // The totals are plain variables written by the reader, so this thread must not touch them
    // before the join.
    reader.join();
    const auto rest = acc.drain();
    drainedSum += rest.sumOfSquares[0];
    drainedCount += rest.sampleCount;

    EXPECT_EQ (drainedCount, (long long) blocks * 64);
    EXPECT_DOUBLE_EQ (drainedSum, (double) blocks * 64);
}

TEST (MeterScale, RunsFromMinus60ToPlus3)
{
    struct Point { float gain, db, position; };
    // Position is (dB + 60) / 63, held within 0 to 1. Gain 1e-7 would be -140 dB but stops at the
    // -120 floor, as does 0, which has no logarithm. Gain 2 keeps its 6.02 dB and only its
    // position is clamped.
    const Point points[] = {
        { 1.0f, 0.0f, 60.0f / 63.0f },
        { 0.001f, -60.0f, 0.0f },
        { 1.0e-7f, -120.0f, 0.0f },
        { 0.0f, -120.0f, 0.0f },
        { std::pow (10.0f, 3.0f / 20.0f), 3.0f, 1.0f },
        { 2.0f, 20.0f * std::log10 (2.0f), 1.0f },
    };

    for (const auto& p : points)
    {
        EXPECT_NEAR (levelToDecibels (p.gain), p.db, 1.0e-4f) << p.gain;
        EXPECT_NEAR (meterPosition (levelToDecibels (p.gain)), p.position, 1.0e-5f) << p.gain;
    }

    // With top 10 and height 63, one decibel is one unit: y = 10 + (3 - dB), so -60 gives 73 and 6
    // gives 7, above the top.
    EXPECT_FLOAT_EQ (meterMarkY (-60.0f, 10.0f, 63.0f), 73.0f);
    EXPECT_FLOAT_EQ (meterMarkY (3.0f, 10.0f, 63.0f), 10.0f);
    EXPECT_FLOAT_EQ (meterMarkY (6.0f, 10.0f, 63.0f), 7.0f);  // not clamped
}

TEST (SequencerStepsTest, ResetRestoresEveryStep)
{
    SequencerSteps steps;
    // Each value set here differs from the one reset must restore, so a step it skipped would fail
    // below.
    for (int i = 0; i < SequencerSteps::numSteps; ++i)
    {
        steps[i].pitch = 12;
        steps[i].ratchet = 4;
        steps[i].on = false;
        steps[i].mod = -1.0f;
    }

    steps.reset();
    for (int i = 0; i < SequencerSteps::numSteps; ++i)
    {
        EXPECT_TRUE (steps[i].on.load());
        EXPECT_EQ (steps[i].pitch.load(), 0);
        EXPECT_FLOAT_EQ (steps[i].velocity.load(), 0.8f);
        EXPECT_FLOAT_EQ (steps[i].gate.load(), 0.5f);
        EXPECT_FLOAT_EQ (steps[i].probability.load(), 1.0f);
        EXPECT_EQ (steps[i].ratchet.load(), 1);
        EXPECT_FLOAT_EQ (steps[i].mod.load(), 0.0f);
    }
}

} // namespace solvantrix
