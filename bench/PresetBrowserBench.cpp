// The preset browser over Init, the 240 factory presets and 1000 user presets in 100 subfolders: a rebuild
// of the list with a two-word search, the grouped view with every group open, one paint of the visible
// list (188 x 322), a rescan of the 1000 files, and one "Generate: Pad" through the offline audition,
// which blocks the message thread by design. Targets: a rebuild under 5 ms, and a keystroke (rebuild
// plus paint) under 16 ms. Each runs in a HOME of its own.

#include "core/SolvantrixAudioProcessor.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "ui/content/PresetBrowser.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace solvantrix
{
struct PresetBrowserTiming
{
    static void refresh (PresetBrowser& browser) { browser.refreshList(); }
    static void openEveryGroup (PresetBrowser& browser)
    {
        for (const auto& row : browser.getRows())
            if (row.isHeader())
                browser.expandedCategories.insert (row.text);
        browser.refreshList();
    }
    static void generate (PresetBrowser& browser, int character) { browser.generateSound (character, 1.0f); }
};
} // namespace solvantrix

namespace
{
using solvantrix::PresetBrowser;
using solvantrix::PresetBrowserTiming;

struct BrowserHome
{
    BrowserHome() : folder (juce::File::createTempFile ("browser-bench"))
    {
        folder.createDirectory();
        if (const char* home = std::getenv ("HOME"))
            saved = home;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~BrowserHome()
    {
        setenv ("HOME", saved.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File folder;
    juce::String saved;
};

// Factory entries written again as user presets, each under a name of its own.
void writeThousand (solvantrix::PresetManager& manager)
{
    const auto root = solvantrix::PresetManager::getUserPresetFolder();
    for (int i = 0; i < 1000; ++i)
    {
        auto entry = manager.getEntry (1 + i % (manager.getNumFactoryPresets() - 1));
        entry.name = entry.name + " " + juce::String (i);
        const auto folder = root.getChildFile ("Set " + juce::String (i / 10));
        folder.createDirectory();
        solvantrix::exportPresetEntry (entry, folder.getChildFile (entry.name + solvantrix::presetExtension));
    }
    manager.rescanUserPresets();
}

struct Rig
{
    Rig()
    {
        writeThousand (processor.getPresetManager());
        browser = std::make_unique<PresetBrowser> (processor.getPresetManager(), processor.getKeyboardState());
        browser->setSize (198, 542);
    }

    BrowserHome home;
    solvantrix::SolvantrixAudioProcessor processor{ false };
    std::unique_ptr<PresetBrowser> browser;
};

void browserRefreshTwoWordSearch (benchmark::State& state)
{
    Rig rig;
    rig.browser->searchBox.setText ("warm pad", false);
    for (auto _ : state)
        PresetBrowserTiming::refresh (*rig.browser);
    state.counters["rows"] = (double)rig.browser->getRows().size();
    state.counters["entries"] = (double)rig.processor.getPresetManager().getNumEntries();
}

void browserRefreshEveryGroupOpen (benchmark::State& state)
{
    Rig rig;
    PresetBrowserTiming::openEveryGroup (*rig.browser);
    for (auto _ : state)
        PresetBrowserTiming::refresh (*rig.browser);
    state.counters["rows"] = (double)rig.browser->getRows().size();
}

void browserPaintVisibleList (benchmark::State& state)
{
    Rig rig;
    PresetBrowserTiming::openEveryGroup (*rig.browser);
    auto& list = *rig.browser->viewport.getViewedComponent();
    juce::Image image (juce::Image::ARGB, 188, 322, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (0, 0, 188, 322);
        list.paintEntireComponent (g, true);
    }
}

void browserKeystroke (benchmark::State& state)
{
    Rig rig;
    auto& list = *rig.browser->viewport.getViewedComponent();
    juce::Image image (juce::Image::ARGB, 188, 322, true);
    int k = 0;
    for (auto _ : state)
    {
        rig.browser->searchBox.setText ((k++ % 2) == 0 ? "warm pad" : "warm pa", false);
        PresetBrowserTiming::refresh (*rig.browser);
        juce::Graphics g (image);
        g.reduceClipRegion (0, 0, 188, 322);
        list.paintEntireComponent (g, true);
    }
}

void browserRescanThousandFiles (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.processor.getPresetManager().rescanUserPresets();
    state.counters["files"] = 1000;
}

void browserGeneratePad (benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        PresetBrowserTiming::generate (*rig.browser, 3);
}
} // namespace

BENCHMARK (browserRefreshTwoWordSearch)->Unit (benchmark::kMillisecond);
BENCHMARK (browserRefreshEveryGroupOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (browserPaintVisibleList)->Unit (benchmark::kMillisecond);
BENCHMARK (browserKeystroke)->Unit (benchmark::kMillisecond);
BENCHMARK (browserRescanThousandFiles)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (browserGeneratePad)->Unit (benchmark::kMillisecond)->Iterations (3);
