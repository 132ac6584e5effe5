// A skin or language change rebuilds the whole interface inside one timer tick, and the window waits
// for it: time the construction pass on its own (cards, pages, the 384 parameter controls, buttons and
// keyboard), then the whole rebuild around it. Target for the construction pass: under 150 ms.
// Run under Xvfb, like the editor tests.

#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Skins.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace solvantrix
{
struct BuildInterfaceTiming
{
    static void tearDown (SolvantrixAudioProcessorEditor& editor) { editor.tearDownInterface(); }
    static void build (SolvantrixAudioProcessorEditor& editor) { editor.buildInterface(); }
};
} // namespace solvantrix

namespace
{
using solvantrix::SolvantrixAudioProcessorEditor;

std::unique_ptr<SolvantrixAudioProcessorEditor> openEditor (solvantrix::SolvantrixAudioProcessor& processor)
{
    return std::unique_ptr<SolvantrixAudioProcessorEditor> (
        dynamic_cast<SolvantrixAudioProcessorEditor*> (processor.createEditor()));
}

void buildInterfaceAlone (benchmark::State& state)
{
    solvantrix::SolvantrixAudioProcessor processor (false);
    auto editor = openEditor (processor);

    for (auto _ : state)
    {
        state.PauseTiming();
        solvantrix::BuildInterfaceTiming::tearDown (*editor);
        state.ResumeTiming();

        solvantrix::BuildInterfaceTiming::build (*editor);
    }

    state.counters["controls"] = (double)editor->getControlMap().size();
}

void rebuildAfterASkinChange (benchmark::State& state)
{
    solvantrix::SolvantrixAudioProcessor processor (false);
    auto editor = openEditor (processor);
    int skin = 0;

    for (auto _ : state)
    {
        solvantrix::applySkin (++skin % solvantrix::numSkins);
        editor->rebuildInterface();
    }

    state.SetLabel ("teardown, build, layout and backdrop");
}
} // namespace

BENCHMARK (buildInterfaceAlone)->Unit (benchmark::kMillisecond);
BENCHMARK (rebuildAfterASkinChange)->Unit (benchmark::kMillisecond);
