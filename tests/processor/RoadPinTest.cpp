// Pins on the block road's edges: non-finite external input, and the output meters while a level
// ramp is moving (the road then works sample by sample instead of on the whole block).

#include "support/ProcessorHarness.h"

#include <cmath>
#include <limits>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    constexpr double rate = 48000.0;
}

// A non-finite input sample becomes 0 before anything hears it, the first sample of the block
// included, and is not counted as a repair of the output.
TEST (RoadEdges, NonFiniteInputSamplesBecomeSilentAndUncounted)
{
    auto processor = makeInputProbe (rate, 512);
    renderConstant (*processor, 0.25f, 4); // past the 20 ms ramp of the external level
    float drained[8192];
    while (processor->getScopeFifo().pull (drained, 8192) > 0)
    {
    }

    juce::AudioBuffer<float> buffer (2, 512);
    fill (buffer, 0.25f);
    for (int c = 0; c < 2; ++c)
    {
        buffer.setSample (c, 0, std::numeric_limits<float>::quiet_NaN());
        buffer.setSample (c, 100, std::numeric_limits<float>::infinity());
        buffer.setSample (c, 511, -std::numeric_limits<float>::infinity());
    }
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 512; ++k)
        {
            const auto expected = (k == 0 || k == 100 || k == 511) ? 0.0f : 0.25f;
            ASSERT_NEAR (buffer.getSample (c, k), expected, 1.0e-6f) << "channel " << c << " sample " << k;
        }
    EXPECT_EQ (processor->getStatistics().nonFiniteRepaired.load(), 0u);
    EXPECT_NEAR (processor->getLevels().inputPeak[0].load(), 0.25f, 1.0e-6f);

    ASSERT_EQ (processor->getScopeFifo().pull (drained, 8192), 512);
    EXPECT_EQ (drained[0], 0.0f);
    EXPECT_EQ (drained[100], 0.0f);
    EXPECT_EQ (drained[1], 0.25f);
}

// While the output gain ramps (20 ms, 960 steps at 48 kHz, the first taken at sample 0), the output
// peak is that of the ramped block: 0 dB to -12 dB under a constant 0.5 input peaks at its first sample.
TEST (RoadEdges, OutputPeakWhileTheOutputGainRamps)
{
    auto processor = makeInputProbe (rate, 512);
    renderConstant (*processor, 0.5f, 4);
    EXPECT_NEAR (processor->getLevels().outputPeak[0].load(), 0.5f, 1.0e-6f);

    setParameter (*processor, "main.output", -12.0f);
    const auto out = renderConstant (*processor, 0.5f, 1);
    const auto target = std::pow (10.0f, -12.0f / 20.0f);
    const auto firstGain = 1.0f + (target - 1.0f) / 960.0f;
    EXPECT_NEAR (out.getSample (0, 0), 0.5f * firstGain, 1.0e-5f);
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR (processor->getLevels().outputPeak[(size_t) c].load(), 0.5f * firstGain, 1.0e-5f) << c;

    // Half way into the ramp the next block's peak is again its first sample.
    const auto next = renderConstant (*processor, 0.5f, 1);
    const auto gain513 = 1.0f + (target - 1.0f) * 513.0f / 960.0f;
    EXPECT_NEAR (next.getSample (1, 0), 0.5f * gain513, 1.0e-5f);
    EXPECT_NEAR (processor->getLevels().outputPeak[1].load(), 0.5f * gain513, 1.0e-5f);

    // Each channel's peak is its own, however loud the other one is.
    setParameter (*processor, "main.output", 0.0f);
    juce::AudioBuffer<float> uneven (2, 512);
    juce::FloatVectorOperations::fill (uneven.getWritePointer (0), 0.1f, 512);
    juce::FloatVectorOperations::fill (uneven.getWritePointer (1), 0.8f, 512);
    juce::MidiBuffer midi;
    processor->processBlock (uneven, midi);
    EXPECT_LT (processor->getLevels().outputPeak[0].load(), 0.1f);
    EXPECT_GT (processor->getLevels().outputPeak[0].load(), 0.05f);
}

} // namespace solvantrix
