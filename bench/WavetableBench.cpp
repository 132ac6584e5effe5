// How long the wavetables take to build: the eight factory tables (what the first processor of a
// process waits for) and one full 256-frame user table (an import or a state restore).

#include "engine/wavetable/FactoryWavetables.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace solvantrix;

void buildFactoryWavetables (benchmark::State& state)
{
    for (auto _ : state)
    {
        FactoryWavetables factory;
        benchmark::DoNotOptimize (factory.tables.data());
    }
}
BENCHMARK (buildFactoryWavetables)->Unit (benchmark::kMillisecond);

void buildFullUserWavetable (benchmark::State& state)
{
    std::vector<std::vector<float>> frames (Wavetable::maxFrames, std::vector<float> (Wavetable::frameSize));

    for (size_t f = 0; f < frames.size(); ++f)
        for (size_t i = 0; i < frames[f].size(); ++i)
            frames[f][i] = (float) std::sin ((double) (f + 1) * 6.283185307179586 * (double) i / 2048.0);

    for (auto _ : state)
    {
        Wavetable table ("User", frames);
        benchmark::DoNotOptimize (table.levelData.data());
    }
}
BENCHMARK (buildFullUserWavetable)->Unit (benchmark::kMillisecond);
} // namespace
