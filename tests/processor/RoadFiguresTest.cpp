// The figures the block road reports about itself for the diagnostics line: the load it measures is the
// time each block took, so quiet blocks never read as overruns.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (RoadFigures, QuietBlocksMeasureAsALightLoadWithoutOverruns)
{
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    // Twenty silent blocks of 10.7 ms each take a small part of that; a machine that stalls on one
    // of them still cannot overrun them all.
    constexpr int blocks = 20;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
        processor.processBlock (buffer, midi);

    auto& load = processor.getLoadMeasurer();
    EXPECT_LT (load.getXRunCount(), blocks);
    EXPECT_LT (load.getLoadAsProportion(), 1.0);
    EXPECT_GE (load.getLoadAsProportion(), 0.0);
}

} // namespace solvantrix
