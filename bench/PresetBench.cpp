// The user preset folder at scale: a rescan of 1000 presets as saving writes them (265 values, the
// extra state and META each) in ten subfolders, and a two-word search over the whole list. Both run in
// a HOME of their own, so the user's real folder is never touched.

#include "core/SolvantrixAudioProcessor.h"
#include "presets/PresetSearch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// Points HOME at a fresh folder for as long as it lives.
struct ScratchHome
{
    ScratchHome() : folder (juce::File::createTempFile ("presets-bench"))
    {
        folder.createDirectory();
        if (const char* home = std::getenv ("HOME"))
            saved = home;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome()
    {
        setenv ("HOME", saved.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File folder;
    juce::String saved;
};

// 1000 presets as saving writes them, 100 in each of ten subfolders. One real save gives the text
// (saving rescans every time, which would make building the folder quadratic); the copies differ
// in their names. The processor's own list then holds them all.
std::unique_ptr<solvantrix::SolvantrixAudioProcessor> processorWithThousandPresets()
{
    auto processor = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
    auto& manager = processor->getPresetManager();
    manager.saveUserPreset ("Template", "");
    const auto folder = solvantrix::PresetManager::getUserPresetFolder();
    const auto templateFile = folder.getChildFile ("Template.svpreset");
    const auto text = templateFile.loadFileAsString();
    templateFile.deleteFile();

    for (int i = 0; i < 1000; ++i)
    {
        const auto name = "Preset " + juce::String (i) + (i % 3 == 0 ? " Warm Pad" : " Bright Lead");
        const auto sub = folder.getChildFile ("Folder " + juce::String (i % 10));
        sub.createDirectory();
        const auto copy = text.replace ("preset=\"Template\"", "preset=\"" + name + "\"");
        sub.getChildFile (name + ".svpreset").replaceWithData (copy.toRawUTF8(), copy.getNumBytesAsUTF8());
    }
    manager.rescanUserPresets();
    return processor;
}
} // namespace

static void PresetRescanOf1000Presets (benchmark::State& state)
{
    ScratchHome home;
    auto processor = processorWithThousandPresets();
    auto& manager = processor->getPresetManager();

    for (auto _ : state)
    {
        manager.rescanUserPresets();
        benchmark::DoNotOptimize (manager.getNumEntries());
    }
    state.counters["entries"] = manager.getNumEntries();
    state.counters["presets/s"] = benchmark::Counter (1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK (PresetRescanOf1000Presets)->Unit (benchmark::kMillisecond);

static void PresetTwoWordSearchOverTheList (benchmark::State& state)
{
    ScratchHome home;
    auto processor = processorWithThousandPresets();
    const auto& presets = processor->getPresetManager().getPresets();
    const solvantrix::PresetSearch search{ "warm pad", "", "" };

    int matched = 0;
    for (auto _ : state)
    {
        matched = 0;
        for (const auto& entry : presets)
            matched += entry.matches (search) ? 1 : 0;
        benchmark::DoNotOptimize (matched);
    }
    state.counters["entries"] = (double)presets.size();
    state.counters["matched"] = matched;
}
BENCHMARK (PresetTwoWordSearchOverTheList)->Unit (benchmark::kMicrosecond);
