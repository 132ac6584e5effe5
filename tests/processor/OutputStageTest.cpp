// The processor's output stage seen through the external input: gain, bypass fade, repair, clip flag
// and guard, and the chunking of host blocks longer than the prepared block.

#include "support/ProcessorHarness.h"

#include <cmath>

namespace solvantrix
{
using namespace solvantrix::testing;

// One steady input and what must come out. `expected` is the level after output gain and guard,
// while `clipFlag` reports the level before the guard: 1.2 with the guard on leaves below 1 and
// still sets the flag.
struct SettleCase
{
    const char* name;
    float input;
    bool guard;
    float outputDb;
    float expected;
    bool clipFlag;
};

class OutputSettles : public ::testing::TestWithParam<SettleCase> {};

TEST_P (OutputSettles, ToTheExpectedValueAndFlag)
{
    const auto& c = GetParam();
    auto processor = makeInputProbe();
    setParameter (*processor, "main.guard", c.guard ? 1.0f : 0.0f);
    setParameter (*processor, "main.output", c.outputDb);

    // Twenty blocks let the parameter changes settle; the checks then read the last sample of a
    // block.
    const auto out = renderConstant (*processor, c.input, 20);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_NEAR (out.getSample (ch, 511), c.expected, 1.0e-5f) << c.name;
    EXPECT_EQ (processor->getLevels().clipped.load(), c.clipFlag) << c.name;
}

// Above 0.9 the guard gives 0.9 + 0.1 * tanh ((x - 0.9) / 0.1): 1.2 becomes 0.9 + 0.1 * tanh (3) =
// 0.999505, and 0.95 becomes 0.94621. The flag needs more than 1.0, so exactly full scale leaves
// it clear. Tests are named by index because the case names contain spaces, which test names may
// not.
INSTANTIATE_TEST_SUITE_P (Cases, OutputSettles,
    ::testing::Values (SettleCase { "over with guard", 1.2f, true, 0.0f, 0.999505f, true },
                       SettleCase { "over without guard", 1.2f, false, 0.0f, 1.2f, true },
                       SettleCase { "knee", 0.95f, true, 0.0f, 0.94621f, false },
                       SettleCase { "exactly full scale", 1.0f, true, 0.0f, 0.9f + 0.1f * std::tanh (1.0f), false },
                       SettleCase { "just above full scale", 1.0001f, false, 0.0f, 1.0001f, true },
                       SettleCase { "output gain -6 dB", 0.5f, true, -6.0f, 0.25059f, false }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (OutputStage, ClipGuardIsContinuousAndBounded)
{
    EXPECT_FLOAT_EQ (SolvantrixAudioProcessor::clipGuard (0.9f), 0.9f);
    // Just past the knee the curve must still have slope 1, or the signal would kink where the
    // guard sets in.
    EXPECT_NEAR (SolvantrixAudioProcessor::clipGuard (0.9001f), 0.9001f, 1.0e-6f);
    EXPECT_LE (SolvantrixAudioProcessor::clipGuard (1.0e30f), 1.0f);
    EXPECT_GE (SolvantrixAudioProcessor::clipGuard (-1.0e30f), -1.0f);
    EXPECT_FLOAT_EQ (SolvantrixAudioProcessor::clipGuard (-1.2f), -SolvantrixAudioProcessor::clipGuard (1.2f));
}

TEST (OutputStage, BypassFadesOverExactly960SamplesAt48k)
{
    auto processor = makeInputProbe (48000.0, 1024);
    // Settles at a steady 0.5 first, so the fade is the only thing that moves the output
    // afterwards.
    renderConstant (*processor, 0.5f, 2, 1024);

    setParameter (*processor, "main.bypass", 1.0f);
    const auto out = renderConstant (*processor, 0.5f, 1, 1024);

    EXPECT_LT (out.getSample (0, 0), 0.5f);
    // The first faded sample is already below 0.5, and index 959, the 960th sample, is the first
    // exact zero. At 48 kHz that is 20 ms, and a block of 1024 holds all of it.
    EXPECT_GT (out.getSample (0, 958), 0.0f);
    EXPECT_EQ (out.getSample (0, 959), 0.0f);
    EXPECT_EQ (out.getSample (1, 1023), 0.0f);
    for (int k = 1; k < 960; ++k)
        ASSERT_LT (out.getSample (0, k), out.getSample (0, k - 1)) << k;
}

TEST (OutputStage, NonFiniteOutputIsRepairedAndCountedButBadInputIsNot)
{
    auto processor = makeInputProbe();
    setParameter (*processor, "main.output", 12.0f);
    setParameter (*processor, "main.guard", 0.0f);
    // Prepared again so that the new gain applies in full from the first sample; a gain still
    // gliding up would leave early samples finite and lower the count.
    processor->prepareToPlay (48000.0, 512);

    // 12 dB is a factor of 3.98, so 1.0e38 becomes 3.98e38, above the largest float of about
    // 3.4e38. The input is finite and only the output overflows, on all 2 * 512 samples.
    auto out = renderConstant (*processor, 1.0e38f, 1);
    EXPECT_EQ (out.getSample (0, 0), 0.0f);
    EXPECT_EQ (out.getSample (1, 511), 0.0f);
    EXPECT_EQ (processor->getStatistics().nonFiniteRepaired.load(), 2u * 512u);

    // NaN input is replaced by silence before it is metered, so the repair count stays at 1024 and
    // the input peak reads 0.
    out = renderConstant (*processor, std::numeric_limits<float>::quiet_NaN(), 1);
    EXPECT_EQ (out.getSample (0, 100), 0.0f);
    EXPECT_EQ (processor->getStatistics().nonFiniteRepaired.load(), 2u * 512u);
    EXPECT_EQ (processor->getLevels().inputPeak[0].load(), 0.0f);
}

TEST (OutputStage, LongHostBlockGetsExternalInputOnlyForThePreparedLength)
{
    auto processor = makeInputProbe();
    const auto out = renderConstant (*processor, 0.5f, 3, 2048);

    EXPECT_NEAR (out.getSample (0, 0), 0.5f, 1.0e-6f);
    EXPECT_NEAR (out.getSample (1, 511), 0.5f, 1.0e-6f);
    for (int k = 512; k < 2048; ++k)
        ASSERT_EQ (out.getSample (0, k), 0.0f) << k;
    // The statistic keeps the length the host asked for, not that of the chunks it is split into.
    EXPECT_EQ (processor->getStatistics().largestBlock.load(), 2048);
}

TEST (OutputStage, PeaksAndAccumulatorsFollowTheBlock)
{
    auto processor = makeInputProbe();
    renderConstant (*processor, 0.25f, 2);

    EXPECT_NEAR (processor->getLevels().inputPeak[0].load(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (processor->getLevels().outputPeak[1].load(), 0.25f, 1.0e-6f);

    // Two blocks of 512 give 1024 samples, with a mean square of 0.25 * 0.25 = 0.0625. Draining
    // empties the accumulator, so a second drain finds no samples.
    const auto pre = processor->getLevels().preLoFi.drain();
    EXPECT_EQ (pre.sampleCount, 1024);
    EXPECT_NEAR (pre.meanSquare (0), 0.0625f, 1.0e-5f);
    EXPECT_EQ (processor->getLevels().preLoFi.drain().sampleCount, 0);
}

} // namespace solvantrix
