// The meters and the lo-fi signal chain are painted on the message thread at up to 30 ticks a second.
// Each picture's paint is timed at the canvas scales 0.9 (the default 1296-wide editor) and 2.0, and two
// workloads measure one timer tick at 1000 / 33 ticks a second: "playing" (a -18 dBFS sine in the level
// records, lab and tube on: everything ticked and painted where it asks) and "all" (every picture painted
// on every tick). Targets at scale 0.9: "playing" under 15 % of one core, "all" under 30 %.

#include "TickBenchSupport.h"
#include "core/LevelBlock.h"
#include "core/SolvantrixAudioProcessor.h"
#include "ui/look/LevelMeter.h"
#include "ui/look/SignalChainView.h"
#include "ui/look/Skins.h"
#include "ui/look/VuMeter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace solvantrix;

using namespace solvantrix::bench;

// The meters of the sound page and the lo-fi card, the chain between the VU meters, their inputs and one
// image per picture at the scale.
struct MeterScene
{
    std::unique_ptr<SolvantrixAudioProcessor> processor = std::make_unique<SolvantrixAudioProcessor> (false);
    LevelBlock& levels = processor->getLevels();
    double nowMs = 0.0;
    PlayingSine sine;

    LevelMeter inputMeter{ &levels, false };
    LevelMeter outputMeter{ &levels, true };
    VuMeter inputVu{ &levels.preLoFi, "IN", {}, [this] { return nowMs; } };
    VuMeter outputVu{ &levels.postLoFi, "OUT", {}, [this] { return nowMs; } };
    SignalChainView chain{ processor->getParameterTree(), &inputVu, &outputVu, 7 };

    std::vector<Animated*> animated{ &inputMeter, &outputMeter, &inputVu, &outputVu, &chain };
    std::vector<juce::Component*> pictures{ &inputMeter, &outputMeter, &inputVu, &outputVu, &chain };
    std::vector<juce::Image> images;
    float scale;

    explicit MeterScene (float canvasScale) : scale (canvasScale)
    {
        applySkin (0);
        inputMeter.setSize (36, 130);
        outputMeter.setSize (58, 130);
        inputVu.setSize (224, 132);
        outputVu.setSize (224, 132);
        chain.setSize (880, 132);

        for (const auto* id : { "lofi.enable", "lofi.tube.on", "lofi.tape.on", "lofi.echo.on", "lofi.hiss.on" })
            if (auto* p = processor->getParameterTree().getParameter (id))
                p->setValueNotifyingHost (1.0f);

        for (auto* picture : pictures)
            images.emplace_back (juce::Image::ARGB,
                                 juce::jmax (1, juce::roundToInt ((float)picture->getWidth() * scale)),
                                 juce::jmax (1, juce::roundToInt ((float)picture->getHeight() * scale)), true);
    }

    void watchRepaints()
    {
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            pictures[i]->setVisible (true);
            pictures[i]->setCachedComponentImage (new RepaintFlag (flags[i]));
        }
    }

    void play() { sine.feed (levels); }

    void tick()
    {
        nowMs += 33.0;
        for (auto* a : animated)
            a->tick();
    }

    void paint (size_t i)
    {
        juce::Graphics g (images[i]);
        g.addTransform (juce::AffineTransform::scale (scale));
        pictures[i]->paint (g);
    }

    size_t pictureCount() const { return pictures.size(); }
    bool* repaintFlags() { return flags.data(); }

    std::array<bool, 8> flags{};
};

// time per tick x ticks per second, in percent of one core
void reportTick (benchmark::State& state, std::chrono::steady_clock::duration elapsed, double paintsPerTick)
{
    state.counters["core_percent"] = corePercentPerTick (state, elapsed);
    state.counters["paints_per_tick"] = paintsPerTick;
}

// One picture painted at the scale: 0 input meter, 1 output meter, 2 VU meter, 3 signal chain.
void paintPicture (benchmark::State& state)
{
    MeterScene scene ((float)state.range (1) / 10.0f);
    settlePlaying (scene);

    const auto index = (size_t)state.range (0);
    const size_t picture[] = { 0, 1, 2, 4 };
    for (auto _ : state)
    {
        scene.paint (picture[index]);
        benchmark::ClobberMemory();
    }

    const auto* c = scene.pictures[picture[index]];
    const char* names[] = { "input meter", "output meter", "VU meter", "signal chain" };
    state.SetLabel (std::string (names[index]) + " " + std::to_string (c->getWidth()) + " x " +
                    std::to_string (c->getHeight()) + ", scale " + std::to_string (scene.scale).substr (0, 3));
}

// "playing": everything ticks and paints what asked for it.
void tickPlaying (benchmark::State& state)
{
    MeterScene scene ((float)state.range (0) / 10.0f);
    scene.watchRepaints();
    settlePlaying (scene);
    std::chrono::steady_clock::duration elapsed{};
    const auto paintsPerTick = timePlayingTicks (state, scene, elapsed);
    reportTick (state, elapsed, paintsPerTick);
    state.SetLabel ("playing, scale " + std::to_string (scene.scale).substr (0, 3));
}

// "all": every picture painted on every tick.
void tickAll (benchmark::State& state)
{
    MeterScene scene ((float)state.range (0) / 10.0f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        scene.play();
        scene.tick();
        for (size_t i = 0; i < scene.pictures.size(); ++i)
            scene.paint (i);
        benchmark::ClobberMemory();
    }

    reportTick (state, std::chrono::steady_clock::now() - start, (double)scene.pictures.size());
    state.SetLabel ("all, scale " + std::to_string (scene.scale).substr (0, 3));
}
} // namespace

BENCHMARK (paintPicture)->ArgsProduct ({ { 0, 1, 2, 3 }, { 9, 20 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (tickPlaying)->Arg (9)->Arg (20)->Unit (benchmark::kMicrosecond);
BENCHMARK (tickAll)->Arg (9)->Arg (20)->Unit (benchmark::kMicrosecond);
