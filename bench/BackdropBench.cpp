// The backdrop blocks the message thread after each resize or skin change: time a whole compose at
// the editor's render scales with the eleven glass cards of the sound page (preset panel and source
// bar shown), and the box blur, whose cost should not depend on its radius. Target: under 400 ms at
// scale 1.

#include "ui/look/Backdrop.h"
#include "ui/look/Skins.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
const std::vector<juce::Rectangle<int>> soundPageCards{
    { 24, 16, 1392, 60 },    { 266, 486, 1150, 176 }, { 24, 676, 1048, 150 }, { 1086, 676, 330, 150 },
    { 266, 92, 847, 196 },   { 1129, 92, 287, 196 },  { 266, 302, 335, 170 }, { 617, 302, 447, 170 },
    { 1080, 302, 336, 170 }, { 24, 92, 224, 570 },    { 24, 840, 1392, 44 },
};

void composeBackdropWithCards (benchmark::State& state)
{
    solvantrix::applySkin (2);
    const auto scale = (float)state.range (0) / 10.0f;

    for (auto _ : state)
    {
        auto image = solvantrix::composeBackdrop (scale, soundPageCards);
        benchmark::DoNotOptimize (image);
    }

    state.SetLabel ("scale " + std::to_string (scale) + ", 11 cards");
}

void boxBlurQuarterImage (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 360, 225, false);
    juce::Random random (3);
    for (int y = 0; y < 225; ++y)
        for (int x = 0; x < 360; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32)random.nextInt()));

    const auto radius = (int)state.range (0);

    for (auto _ : state)
    {
        solvantrix::boxBlur (image, radius);
        benchmark::ClobberMemory();
    }

    state.SetLabel ("360 x 225, radius " + std::to_string (radius));
}
} // namespace

BENCHMARK (composeBackdropWithCards)->Arg (7)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (boxBlurQuarterImage)->Arg (1)->Arg (9)->Unit (benchmark::kMicrosecond);
