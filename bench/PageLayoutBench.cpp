// The sound page is laid out again whenever the preset panel or full screen changes, and every card at
// each resize; the canvas is painted whole after each of them. Time layoutSoundPage with every card's
// layout, and a full paint of the 1440 x 900 canvas for each page. Target for a page's paint: under
// 33 ms (one timer tick). Run under Xvfb, like the editor tests.

#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Skins.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace solvantrix
{
struct PageLayoutTiming
{
    static void layoutEverything (SolvantrixAudioProcessorEditor& editor)
    {
        editor.layoutSoundPage();
        for (auto& card : editor.cards)
            if (card != nullptr)
                card->resized();
    }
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

void layoutSoundPageAndEveryCard (benchmark::State& state)
{
    solvantrix::applySkin (0);
    solvantrix::SolvantrixAudioProcessor processor (false);
    auto editor = openEditor (processor);

    // Every card gets the size its page gives it, then the sound page is shown again.
    auto* pages = editor->getModulePages();
    for (int i = (int)pages->getPages().size(); --i >= 0;)
        pages->selectPage (i);

    for (auto _ : state)
        solvantrix::PageLayoutTiming::layoutEverything (*editor);

    state.SetLabel ("sound page and 14 cards");
}

void paintCanvasForPage (benchmark::State& state)
{
    solvantrix::applySkin (0);
    solvantrix::SolvantrixAudioProcessor processor (false);
    auto editor = openEditor (processor);
    auto* pages = editor->getModulePages();
    const auto page = (int)state.range (0);
    pages->selectPage (page);

    auto& canvas = editor->getCanvas();
    juce::Image image (juce::Image::ARGB, SolvantrixAudioProcessorEditor::designWidth,
                       SolvantrixAudioProcessorEditor::designHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        canvas.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }

    state.SetLabel ("page " + pages->getPages()[(size_t)page].key.toStdString() + ", 1440 x 900");
}
} // namespace

BENCHMARK (layoutSoundPageAndEveryCard)->Unit (benchmark::kMillisecond);
BENCHMARK (paintCanvasForPage)->DenseRange (0, 7)->Unit (benchmark::kMillisecond);
