// Cost of the lo-fi lab at 48 kHz stereo in 512-sample blocks: every stage and all ten noise generators on
// (serial and parallel), each stage alone, and all ten generators alone. "core" is the fraction of one core
// the lab takes in real time (the project's target: below 0.05 with everything on).

#include "effects/lofi/LoFiLab.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
constexpr double lofiRate = 48000.0;
constexpr int lofiBlock = 512;

enum LoFiWorkload : int
{
    everythingSerial,
    everythingParallel,
    tubeOnly,
    tapeOnly,
    motionOnly,
    echoOnly,
    noiseOnly
};

solvantrix::LoFiSettings lofiSettings (int workload)
{
    solvantrix::LoFiSettings s;
    s.enabled = true;
    const bool all = workload == everythingSerial || workload == everythingParallel;
    s.parallel = workload == everythingParallel;
    s.tube.on = all || workload == tubeOnly;
    s.tape.on = all || workload == tapeOnly;
    s.tape.wear = 0.6f; // dropouts and instability in play
    s.motion.on = all || workload == motionOnly;
    s.motion.speed = 1.5f; // the shifter runs
    s.echo.on = all || workload == echoOnly;
    for (auto& noise : s.noise)
        noise.on = all || workload == noiseOnly;
    return s;
}

void lofiLab (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    solvantrix::LoFiLab lab;
    lab.prepare (lofiRate, lofiBlock);
    const auto settings = lofiSettings (static_cast<int> (state.range (0)));

    juce::AudioBuffer<float> input (2, lofiBlock), buffer (2, lofiBlock);
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < lofiBlock; ++i)
            input.setSample (c, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    for (int warmUp = 0; warmUp < 100; ++warmUp) // past the fades
    {
        buffer.makeCopyOf (input, true);
        lab.process (buffer, 0, lofiBlock, settings, 120.0);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        lab.process (buffer, 0, lofiBlock, settings, 120.0);
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
        benchmark::DoNotOptimize (buffer.getWritePointer (1));
    }
    state.counters["core"] = benchmark::Counter (lofiBlock / lofiRate, benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (lofiLab)->DenseRange (everythingSerial, noiseOnly)->Unit (benchmark::kMicrosecond);
