// The wavetable editor's costs on the message thread: one paint of the open overlay at 1440 x 900 with
// 256 frames (a drag repaints on every mouse event: target under 16 ms), one hand-over of a 256-frame
// and of a 32-frame table (target for 256 frames: under 150 ms; buildFullUserWavetable is the bare
// table build for comparison) and one harmonic analysis of a frame. Run under Xvfb, like the editor tests.

#include "core/SolvantrixAudioProcessor.h"
#include "engine/wavetable/Wavetable.h"
#include "ui/content/WavetableEditor.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
using namespace solvantrix;

std::vector<std::vector<float>> testFrames (int count)
{
    std::vector<std::vector<float>> frames ((size_t)count, std::vector<float> (2048));
    for (size_t f = 0; f < frames.size(); ++f)
        for (size_t i = 0; i < 2048; ++i)
            frames[f][i] = (float)std::sin ((double)(f % 16 + 1) * 6.283185307179586 * (double)i / 2048.0);
    return frames;
}

struct OpenOverlay
{
    explicit OpenOverlay (int frames)
    {
        editor.reset (dynamic_cast<SolvantrixAudioProcessorEditor*> (processor.createEditor()));
        editor->setInterfaceScale (1.0f);
        overlay = editor->getWavetableEditor();
        overlay->openForCurrentTable();
        overlay->setFramesForTesting (testFrames (frames));
        overlay->selectFrame (frames / 2);
    }

    SolvantrixAudioProcessor processor{ false };
    std::unique_ptr<SolvantrixAudioProcessorEditor> editor;
    WavetableEditor* overlay = nullptr;
};

void paintOverlayWith256Frames (benchmark::State& state)
{
    OpenOverlay open (256);
    juce::Image image (juce::Image::ARGB, 1440, 900, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        open.overlay->paintEntireComponent (g, true);
    }
}
BENCHMARK (paintOverlayWith256Frames)->Unit (benchmark::kMillisecond);

void commitTable (benchmark::State& state)
{
    OpenOverlay open ((int)state.range (0));

    for (auto _ : state)
        open.overlay->commitToProcessor();

    state.counters["frames"] = (double)state.range (0);
}
BENCHMARK (commitTable)->Arg (256)->Arg (32)->Unit (benchmark::kMillisecond);

void analyseOneFrame (benchmark::State& state)
{
    const auto frame = testFrames (1)[0];

    for (auto _ : state)
        benchmark::DoNotOptimize (analyseFrameHarmonics (frame));
}
BENCHMARK (analyseOneFrame)->Unit (benchmark::kMicrosecond);
} // namespace
