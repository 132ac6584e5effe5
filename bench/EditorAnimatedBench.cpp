// The whole animated set of the real editor, at the size the layout gives each picture: every component
// of the interface that the timer ticks, fed as while a sound plays and ticked 1000 / 33 times a second.
// The lo-fi page is shown, so the lab's meters and chain have their laid-out size.
// "playing": a -18 dBFS sine in the level records, drift at 50 %, the lab and its tube on; everything
// ticked, then painted where it asked. "all": every animated picture painted on every tick. Each is
// reported at the canvas scales 0.9 (the default 1296-wide editor) and 2.0, as a share of one core.
// Run under Xvfb, like the editor tests.

#include "TickBenchSupport.h"
#include "core/LevelBlock.h"
#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Animated.h"
#include "ui/look/Skins.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace solvantrix;

using namespace solvantrix::bench;

struct EditorScene
{
    struct Picture
    {
        juce::Component* component;
        Animated* animated;
        juce::Image image;
    };

    explicit EditorScene (float canvasScale) : scale (canvasScale)
    {
        applySkin (0);
        processor = std::make_unique<SolvantrixAudioProcessor> (false);
        for (const auto& [id, value] : std::vector<std::pair<const char*, float>>{
                 { "lofi.enable", 1.0f }, { "lofi.tube.on", 1.0f }, { "syn.dna.drift", 50.0f } })
            if (auto* p = processor->getParameterTree().getParameter (id))
                p->setValueNotifyingHost (p->convertTo0to1 (value));

        editor.reset (dynamic_cast<SolvantrixAudioProcessorEditor*> (processor->createEditor()));
        editor->stopTimer(); // the workload ticks

        // The lo-fi page shows the VU meters and the chain at their laid-out size; the sound page's
        // meters and the source bar keep theirs.
        if (auto* pages = editor->getModulePages())
            pages->showPageContaining ("lofi");

        collect (editor->getCanvas());
        flags = std::make_unique<bool[]> (pictures.size());
        for (size_t i = 0; i < pictures.size(); ++i)
            pictures[i].component->setCachedComponentImage (new RepaintFlag (flags[i]));
    }

    ~EditorScene()
    {
        for (auto& picture : pictures)
            picture.component->setCachedComponentImage (nullptr);
        editor.reset();
    }

    void collect (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* animated = dynamic_cast<Animated*> (child))
            {
                const auto w = juce::jmax (1, juce::roundToInt ((float)child->getWidth() * scale));
                const auto h = juce::jmax (1, juce::roundToInt ((float)child->getHeight() * scale));
                pictures.push_back ({ child, animated, juce::Image (juce::Image::ARGB, w, h, true) });
            }
            collect (*child);
        }
    }

    void play() { sine.feed (processor->getLevels()); }

    void tick()
    {
        for (auto& picture : pictures)
            picture.animated->tick();
    }

    size_t pictureCount() const { return pictures.size(); }
    bool* repaintFlags() { return flags.get(); }
    void paint (size_t i) const { paint (pictures[i]); }

    void paint (const Picture& picture) const
    {
        juce::Graphics g (picture.image);
        g.addTransform (juce::AffineTransform::scale (scale));
        picture.component->paintEntireComponent (g, true);
    }

    float scale;
    std::unique_ptr<SolvantrixAudioProcessor> processor;
    std::unique_ptr<SolvantrixAudioProcessorEditor> editor;
    std::vector<Picture> pictures;
    std::unique_ptr<bool[]> flags;
    PlayingSine sine;
};

void report (benchmark::State& state, const EditorScene& scene, std::chrono::steady_clock::duration elapsed,
             double paintsPerTick)
{
    state.counters["core_percent"] = corePercentPerTick (state, elapsed);
    state.counters["paints_per_tick"] = paintsPerTick;
    state.counters["animated"] = (double)scene.pictures.size();
    double pixels = 0.0;
    for (const auto& picture : scene.pictures)
        pixels += (double)picture.component->getWidth() * (double)picture.component->getHeight();
    state.counters["canvas_units"] = pixels;
}

void editorPlaying (benchmark::State& state)
{
    EditorScene scene ((float)state.range (0) / 10.0f);
    settlePlaying (scene);
    std::chrono::steady_clock::duration elapsed{};
    const auto paintsPerTick = timePlayingTicks (state, scene, elapsed);
    report (state, scene, elapsed, paintsPerTick);
    state.SetLabel ("editor, playing, scale " + std::to_string (scene.scale).substr (0, 3));
}

void editorAll (benchmark::State& state)
{
    EditorScene scene ((float)state.range (0) / 10.0f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        scene.play();
        scene.tick();
        for (auto& picture : scene.pictures)
            scene.paint (picture);
        benchmark::ClobberMemory();
    }

    report (state, scene, std::chrono::steady_clock::now() - start, (double)scene.pictures.size());
    state.SetLabel ("editor, all, scale " + std::to_string (scene.scale).substr (0, 3));
}
} // namespace

BENCHMARK (editorPlaying)->Arg (9)->Arg (20)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorAll)->Arg (9)->Arg (20)->Unit (benchmark::kMicrosecond);
