// Guards the sound while the engine is made cheaper: every golden case (voice patches at all four
// quality levels, the effects rack and the lo-fi lab) rendered through a fresh processor at host
// blocks of 64, 100 and 512 must equal its recorded render bit for bit. The optimised code keeps
// every float operation of each output sample in the same order, so nothing may move, not even the
// last bit. The test always compares; a missing file fails.
//
// When the sound is changed on purpose, record the renders again with the record_goldens tool
// (built beside the tests: build/<config>/tools/record_goldens) and commit tests/perf/golden/*.f32.

#include "GoldenCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

namespace
{
using solvantrix::golden::Case;

struct Run
{
    Case c;
    int blockSize;
};

std::vector<Run> allRuns()
{
    std::vector<Run> runs;
    auto cases = solvantrix::golden::voiceCases();
    const auto effects = solvantrix::golden::effectCases();
    cases.insert (cases.end(), effects.begin(), effects.end());

    for (const auto& c : cases)
        for (int block : solvantrix::golden::hostBlocks)
            runs.push_back ({ c, block });

    return runs;
}

class GoldenRender : public ::testing::TestWithParam<Run>
{
};

TEST_P (GoldenRender, SoundsAsRecorded)
{
    const auto& run = GetParam();
    const auto rendered = solvantrix::golden::render (run.c, run.blockSize);
    ASSERT_FALSE (rendered.empty()) << "a parameter of the case does not exist";

    const auto path = solvantrix::golden::goldenFileFor (run.c, run.blockSize);
    std::vector<float> golden;
    ASSERT_TRUE (solvantrix::golden::readFloats (path, golden, rendered.size())) << "missing or wrong length: " << path;

    const auto numSamples = rendered.size() / 2;
    size_t differing = 0, first = 0;
    double worst = 0.0, peak = 0.0;

    for (size_t i = 0; i < golden.size(); ++i)
    {
        peak = std::max (peak, (double)std::abs (golden[i]));

        if (std::memcmp (&golden[i], &rendered[i], sizeof (float)) != 0)
        {
            if (differing++ == 0)
                first = i;
            worst = std::max (worst, std::abs ((double)golden[i] - (double)rendered[i]));
        }
    }

    EXPECT_GT (peak, 0.01) << "the recorded render is silent";
    EXPECT_EQ (differing, 0u) << "first at sample " << (first % numSamples) << (first < numSamples ? " left" : " right")
                              << ", worst difference " << worst << " (compared with " << path.filename() << ")";
}

std::string runName (const ::testing::TestParamInfo<Run>& info)
{
    auto name = info.param.c.name + "_block" + std::to_string (info.param.blockSize);
    std::replace_if (
        name.begin(), name.end(), [] (char ch) { return !std::isalnum ((unsigned char)ch); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P (Renders, GoldenRender, ::testing::ValuesIn (allRuns()), runName);
} // namespace
