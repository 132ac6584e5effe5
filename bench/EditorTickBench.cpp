// The editor's window as a user meets it: the time from construction to the first painted frame at
// 1296 x 810, the time from a skin change to the rebuilt, painted window, and the 33 ms tick on each
// page and in full screen, idle and with every badge and note changing on every tick.
// Targets: open 300 ms, rebuild 200 ms; the tick under 1 % of one core at 30 ticks a second (0.33 ms)
// when idle and under 3 % (1 ms) when busy. Run under Xvfb, like the editor tests.

#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Skins.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
// A benchmark binary is not a JUCE application, so Xlib's default error handler would end the process
// at the first atom a window manager would have made; Xvfb has none.
int tolerateXErrors (Display*, XErrorEvent*)
{
    return 0;
}

[[maybe_unused]] const auto xErrorsTolerated = XSetErrorHandler (tolerateXErrors);

using solvantrix::SolvantrixAudioProcessorEditor;

std::unique_ptr<SolvantrixAudioProcessorEditor> openEditor (solvantrix::SolvantrixAudioProcessor& processor)
{
    return std::unique_ptr<SolvantrixAudioProcessorEditor> (
        dynamic_cast<SolvantrixAudioProcessorEditor*> (processor.createEditor()));
}

/** Puts the editor in a window of its own and paints everything pending, now. */
void showAndPaint (SolvantrixAudioProcessorEditor& editor)
{
    if (!editor.isOnDesktop())
    {
        editor.setVisible (true);
        editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    }

    if (auto* peer = editor.getPeer())
        peer->performAnyPendingRepaintsNow();
}

void tick (SolvantrixAudioProcessorEditor& editor)
{
    static_cast<juce::Timer&> (editor).timerCallback();
}

void setParameters (solvantrix::SolvantrixAudioProcessor& processor,
                    const std::vector<std::pair<const char*, float>>& values)
{
    for (const auto& [id, value] : values)
        if (auto* parameter = processor.getParameterTree().getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Two sounds that differ in every badge and every note the tick writes.
const std::vector<std::pair<const char*, float>> busySound{
    { "syn.mtx1.source", 1 },  { "syn.mtx1.dest", 10 },  { "syn.mtx1.amount", 10 }, { "syn.mtx1.via", 19 },
    { "syn.mtx5.source", 7 },  { "syn.mtx5.dest", 9 },   { "syn.mtx5.amount", 10 }, { "syn.lfo1.dest", 3 },
    { "syn.lfo1.amount", 10 }, { "lofi.enable", 1 },     { "lofi.hiss.on", 1 },     { "lofi.dust.on", 1 },
    { "lofi.noiseSolo", 1 },   { "syn.perf.mode", 1 },   { "syn.morph.on", 1 },     { "syn.fx.drive.on", 1 },
    { "syn.fx.delay.on", 1 },  { "syn.flt.routing", 2 }, { "syn.dna.drift", 20 },   { "syn.mix.wt", 50 },
    { "main.bypass", 1 },      { "syn.voice.mode", 0 },  { "syn.uni.voices", 2 },   { "syn.mix.osc2", 0 },
};

const std::vector<std::pair<const char*, float>> quietSound{
    { "syn.mtx1.source", 0 }, { "syn.mtx1.dest", 0 },   { "syn.mtx1.amount", 0 }, { "syn.mtx1.via", 0 },
    { "syn.mtx5.source", 0 }, { "syn.mtx5.dest", 0 },   { "syn.mtx5.amount", 0 }, { "syn.lfo1.dest", 0 },
    { "syn.lfo1.amount", 0 }, { "lofi.enable", 0 },     { "lofi.hiss.on", 0 },    { "lofi.dust.on", 0 },
    { "lofi.noiseSolo", 0 },  { "syn.perf.mode", 2 },   { "syn.morph.on", 0 },    { "syn.fx.drive.on", 0 },
    { "syn.fx.delay.on", 0 }, { "syn.flt.routing", 1 }, { "syn.dna.drift", 0 },   { "syn.mix.wt", 0 },
    { "main.bypass", 0 },     { "syn.voice.mode", 1 },  { "syn.uni.voices", 1 },  { "syn.mix.osc2", 80 },
};

void openToFirstFrame (benchmark::State& state)
{
    solvantrix::applySkin (0);
    solvantrix::SolvantrixAudioProcessor processor (false);

    for (auto _ : state)
    {
        auto editor = openEditor (processor);
        showAndPaint (*editor);

        state.PauseTiming();
        benchmark::DoNotOptimize (editor->getWidth());
        editor.reset();
        state.ResumeTiming();
    }

    state.SetLabel ("construction to the first painted frame, 1296 x 810");
}

void rebuildToPaintedFrame (benchmark::State& state)
{
    solvantrix::applySkin (0);
    solvantrix::SolvantrixAudioProcessor processor (false);
    auto editor = openEditor (processor);
    showAndPaint (*editor);
    int skin = 0;

    for (auto _ : state)
    {
        solvantrix::applySkin (++skin % solvantrix::numSkins);
        tick (*editor); // the rebuild
        showAndPaint (*editor);
    }

    state.SetLabel ("skin change, tick and painted frame");
    solvantrix::applySkin (0);
}

/** Page 0 to 7, or 8: the sound page in full screen. Range 1: 1 when every badge and note changes. */
void tickOnPage (benchmark::State& state)
{
    solvantrix::applySkin (0);
    solvantrix::SolvantrixAudioProcessor processor (false);
    auto editor = openEditor (processor);
    showAndPaint (*editor);

    auto* pages = editor->getModulePages();
    const auto page = (int)state.range (0);
    const auto busy = state.range (1) != 0;
    const auto fullScreen = page >= (int)pages->getPages().size();
    pages->selectPage (fullScreen ? 0 : page);
    pages->toggleFullScreen (fullScreen);

    tick (*editor);
    showAndPaint (*editor);
    tick (*editor);
    bool loud = false;

    for (auto _ : state)
    {
        if (busy)
        {
            state.PauseTiming();
            loud = !loud;
            setParameters (processor, loud ? busySound : quietSound);
            state.ResumeTiming();
        }

        tick (*editor);
    }

    const auto& key = pages->getPages()[(size_t)pages->getCurrentPage()].key;
    state.SetLabel ((fullScreen ? "sound page, full screen" : "page " + key.toStdString()) +
                    (busy ? ", every badge and note changing" : ", idle"));
    pages->toggleFullScreen (false);
}
} // namespace

BENCHMARK (openToFirstFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (rebuildToPaintedFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (tickOnPage)
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, 8, 1), { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
