#pragma once

// Compares an engine's output with a reference mix passed through the output's DC blocker (10 Hz,
// written out here) sample by sample, and keeps the worst difference and the peak it was measured at.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace solvantrix::testing
{
class DcBlockedMixCheck
{
public:
    explicit DcBlockedMixCheck (double rate)
        : dc ((float)(1.0 - 2.0 * juce::MathConstants<double>::pi * 10.0 / rate))
    {
    }

    // mix is the voice's sum before the output's half gain
    void compare (int side, double mix, float actual)
    {
        const float in = (float)(0.5 * mix);
        const float expected = in - previousIn[side] + dc * previousOut[side];
        previousIn[side] = in;
        previousOut[side] = expected;
        worst = std::max (worst, (double)std::abs (actual - expected));
        peak = std::max (peak, (double)std::abs (expected));
    }

    // the render was heard, and matched within float rounding of its level
    void expectMatched() const
    {
        EXPECT_GT (peak, 0.05);
        EXPECT_LT (worst, 2.0e-5 * std::max (1.0, peak)) << "peak " << peak;
    }

private:
    const float dc;
    float previousIn[2]{}, previousOut[2]{};
    double worst = 0.0, peak = 0.0;
};
} // namespace solvantrix::testing
