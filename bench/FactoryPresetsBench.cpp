// The factory list every processor instance builds for itself: the whole list (with the time per entry)
// and a private processor's construction, with the list's share of it.

#include "core/SolvantrixAudioProcessor.h"
#include "presets/factory/FactoryCatalogue.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// Returns the mean seconds for one list, including the destruction of each temporary list. It
// divides by repeats, which must therefore be above zero.
double secondsToBuildList (int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        benchmark::DoNotOptimize (solvantrix::buildFactoryPresets());
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / repeats;
}
} // namespace

static void BM_BuildFactoryPresets (benchmark::State& state)
{
    size_t entries = 0;
    double total = 0.0;
    int64_t count = 0;
    for (auto _ : state)
    {
        // The clock is read again before the list goes out of scope, so the per-entry figure
        // leaves out its destruction.
        const auto start = std::chrono::steady_clock::now();
        auto list = solvantrix::buildFactoryPresets();
        total += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        ++count;
        entries = list.size();
        benchmark::DoNotOptimize (list.data());
    }
    state.counters["entries"] = (double)entries;
    // Mean time per list, divided by its entries, in microseconds: 0.01 s over 2 passes of 500
    // entries would give 10.
    state.counters["per_entry_us"] = count > 0 && entries > 0 ? total / (double)count / (double)entries * 1.0e6 : 0.0;
}

static void BM_ConstructPrivateProcessor (benchmark::State& state)
{
    // Measured before the loop, so these 20 builds stay out of the benchmark's time.
    const auto listSeconds = secondsToBuildList (20);
    double total = 0.0;
    int64_t count = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto processor = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
        benchmark::DoNotOptimize (processor.get());
        total += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        ++count;
        state.PauseTiming();
        // Left to the end of the loop body, the destructor would run after timing had resumed.
        processor.reset(); // destruction is not part of the figure
        state.ResumeTiming();
    }
    const auto perConstruction = count > 0 ? total / (double)count : 0.0;
    state.counters["list_ms"] = listSeconds * 1.0e3;
    // A ratio of two separate measurements, hence an estimate: a 2 ms list against an 8 ms
    // construction gives 0.25.
    state.counters["list_share"] = perConstruction > 0.0 ? listSeconds / perConstruction : 0.0;
}

BENCHMARK (BM_BuildFactoryPresets)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ConstructPrivateProcessor)->Unit (benchmark::kMillisecond);
