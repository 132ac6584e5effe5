// Cost of the effects rack at 48 kHz stereo in 512-sample blocks, with all nine effects on (Room and
// Plate reverb) and each effect alone. "core_pct" is the share of one core, in percent, that the rack
// takes to keep up with real time (thread CPU time over the audio time rendered).

#include "ThreadClock.h"
#include "effects/rack/FxRack.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace
{
constexpr double rackRate = 48000.0;
constexpr int rackBlock = 512;

enum RackWorkload : int
{
    allWithRoom,
    allWithPlate,
    driveOnly,
    distortionOnly,
    eqOnly,
    chorusOnly,
    phaserOnly,
    flangerOnly,
    delayOnly,
    roomOnly,
    plateOnly,
    widthOnly
};

solvantrix::FxRackSettings rackSettings (int workload)
{
    solvantrix::FxRackSettings s;
    const bool all = workload == allWithRoom || workload == allWithPlate;
    s.drive.on = all || workload == driveOnly;
    s.dist.on = all || workload == distortionOnly;
    s.eq.on = all || workload == eqOnly;
    s.eq.mid = 6.0f;
    s.chorus.on = all || workload == chorusOnly;
    s.phaser.on = all || workload == phaserOnly;
    s.flanger.on = all || workload == flangerOnly;
    s.delay.on = all || workload == delayOnly;
    s.reverb.on = all || workload == roomOnly || workload == plateOnly;
    s.reverb.plate = workload == allWithPlate || workload == plateOnly;
    s.width.on = all || workload == widthOnly;
    return s;
}

void fxRack (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    solvantrix::FxRack rack;
    rack.prepare (rackRate, rackBlock);
    const auto settings = rackSettings (static_cast<int> (state.range (0)));

    std::vector<float> noise (rackBlock * 2);
    std::uint32_t x = 0x2545F491u;
    for (auto& v : noise)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = static_cast<float> (x) * (0.5f / 4294967296.0f) - 0.25f;
    }
    std::vector<float> left (rackBlock), right (rackBlock);

    const double cpuStart = solvantrix::bench::threadSeconds();
    for (auto _ : state)
    {
        std::copy (noise.begin(), noise.begin() + rackBlock, left.begin());
        std::copy (noise.begin() + rackBlock, noise.end(), right.begin());
        rack.process (left.data(), right.data(), rackBlock, settings, 120.0);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    const double audioSeconds = double (state.iterations()) * rackBlock / rackRate;
    state.counters["core_pct"] = 100.0 * (solvantrix::bench::threadSeconds() - cpuStart) / audioSeconds;
}
} // namespace

BENCHMARK (fxRack)
    ->ArgName ("workload")
    ->DenseRange (allWithRoom, widthOnly)
    ->Unit (benchmark::kMicrosecond);
