// The lab prepared for blocks of no samples still works one sample at a time, and takes no more.

#include "effects/lofi/LoFiLab.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;

TEST (LoFiLabEdges, APrepareForEmptyBlocksProcessesOneSampleAPiece)
{
    LoFiLab lab;
    lab.prepare (48000.0, 0);
    LoFiSettings settings;
    settings.enabled = true;
    settings.inputGainDb = 12.0f; // no stage, no noise: the output is the input times 10^(12/20)

    // Let the 30 ms enable and gain ramps settle, one sample per call.
    juce::AudioBuffer<float> one (2, 1);
    for (int i = 0; i < 2000; ++i)
    {
        one.clear();
        lab.process (one, 0, 1, settings, 120.0);
    }

    juce::AudioBuffer<float> buffer (2, 4);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i)
            buffer.setSample (c, i, 0.1f * (float)(i + 1) * (c == 0 ? 1.0f : -1.0f));
    const auto input = buffer;
    lab.process (buffer, 0, 4, settings, 120.0);

    const float gain = std::pow (10.0f, 12.0f / 20.0f);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (buffer.getSample (c, 0), input.getSample (c, 0) * gain, 1.0e-6f) << c;
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ (buffer.getSample (c, i), input.getSample (c, i)) << c << " " << i;
    }
}
