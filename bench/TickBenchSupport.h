// What the editor's tick benchmarks share: the tick rate, a probe for the repaints a picture asks for,
// the level records fed as while a sound plays, and the tick's cost as a share of one core.

#pragma once

#include "core/LevelBlock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace solvantrix::bench
{
constexpr double editorTicksPerSecond = 1000.0 / 33.0;

// Sees every repaint a picture asks for; the workloads paint the pictures themselves.
struct RepaintFlag : juce::CachedComponentImage
{
    explicit RepaintFlag (bool& flagToSet) : flag (flagToSet) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return flag = true; }
    bool invalidate (const juce::Rectangle<int>&) override { return flag = true; }
    void releaseResources() override {}
    bool& flag;
};

// A -18 dBFS RMS sine (peak 0.178) at 44.1 kHz, as the audio thread leaves it between two ticks.
class PlayingSine
{
public:
    void feed (LevelBlock& levels)
    {
        for (int i = 0; i < sine.getNumSamples(); ++i)
        {
            const auto x = 0.178f * (float)std::sin (phase);
            phase += juce::MathConstants<double>::twoPi * 1000.0 / 44100.0;
            sine.setSample (0, i, x);
            sine.setSample (1, i, x);
        }
        for (size_t c = 0; c < 2; ++c)
        {
            levels.inputPeak[c] = 0.178f;
            levels.outputPeak[c] = 0.178f;
        }
        levels.preLoFi.add (sine, 2, sine.getNumSamples());
        levels.postLoFi.add (sine, 2, sine.getNumSamples());
    }

private:
    juce::AudioBuffer<float> sine{ 2, 1455 };
    double phase = 0.0;
};

// Time per tick x ticks per second, in percent of one core.
inline double corePercentPerTick (const benchmark::State& state, std::chrono::steady_clock::duration elapsed)
{
    const auto iterations = (double)juce::jmax<benchmark::IterationCount> (1, state.iterations());
    return std::chrono::duration<double> (elapsed).count() / iterations * editorTicksPerSecond * 100.0;
}

// A playing scene: 100 ticks of the sine, so the meters and needles have settled before timing.
template <typename Scene>
void settlePlaying (Scene& scene)
{
    for (int k = 0; k < 100; ++k)
    {
        scene.play();
        scene.tick();
    }
}

// Ticks of a playing sound that paint only the pictures that asked for a repaint, as the editor's
// timer does. The scene gives play(), tick(), pictureCount(), repaintFlags() (one bool per picture,
// set by RepaintFlag) and paint (index). Sets the elapsed time and returns the paints per tick.
template <typename Scene>
double timePlayingTicks (benchmark::State& state, Scene& scene, std::chrono::steady_clock::duration& elapsed)
{
    long paints = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bool* flags = scene.repaintFlags();
        std::fill (flags, flags + scene.pictureCount(), false);
        scene.play();
        scene.tick();
        for (size_t i = 0; i < scene.pictureCount(); ++i)
            if (flags[i])
            {
                scene.paint (i);
                ++paints;
            }
        benchmark::ClobberMemory();
    }
    elapsed = std::chrono::steady_clock::now() - start;
    return (double)paints / (double)juce::jmax<benchmark::IterationCount> (1, state.iterations());
}
} // namespace solvantrix::bench
