// What an idle instance costs: the default sound at Normal, 48 kHz, nothing playing, no input, every
// block timed by the thread's CPU time in batches (one reading of the clock costs about as much as an
// idle block). BM_IdleBlock reports the time of one idle block for blocks of 128 and 512 samples and the
// real-time factor; it sets no minimum time of its own, so `--benchmark_min_time=30` makes a long idle
// render that perf can sample without the processor's set-up in the profile.

#include "core/SolvantrixAudioProcessor.h"

#include "ThreadClock.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace
{
using solvantrix::bench::threadSeconds;
using solvantrix::SolvantrixAudioProcessor;

constexpr double sampleRate = 48000.0;

void BM_IdleBlock (benchmark::State& state)
{
    const auto blockSize = (int)state.range (0);
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false); // too large for the stack
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < 100; ++b)
        processor->processBlock (buffer, midi);

    constexpr int blocksPerReading = 64;
    double seconds = 0.0;
    int64_t blocks = 0;

    for (auto _ : state)
    {
        const auto start = threadSeconds();
        for (int b = 0; b < blocksPerReading; ++b)
        {
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        seconds += threadSeconds() - start;
        blocks += blocksPerReading;
    }

    state.counters["ns_per_block"] = blocks > 0 ? seconds * 1.0e9 / (double)blocks : 0.0;
    state.counters["realtime_factor"] = seconds > 0.0 ? (double)blocks * (double)blockSize / sampleRate / seconds : 0.0;
}
} // namespace

BENCHMARK (BM_IdleBlock)->ArgName ("block")->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
