// Pictures of the meters and the signal chain in each skin, written to the build folder's
// gallery/meters/<skin>/: the peak meters playing and clipped, the VU meters lit and dim, the chain with
// the lab off, in serial and in parallel routing, and a glowing tube at a large size.

#include "core/LevelBlock.h"
#include "support/ProcessorHarness.h"
#include "ui/look/LevelMeter.h"
#include "ui/look/SignalChainView.h"
#include "ui/look/Skins.h"
#include "ui/look/VuMeter.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;

namespace
{
// Draws the meters and the signal chain in every skin and saves the pictures for viewing by eye;
// the one thing checked here is that each picture could be saved. The skin is applied before
// anything is drawn, since the background comes from the current palette. Levels are fed by hand
// and time is a plain variable, so the pictures do not depend on a real clock or on audio. Later
// pictures of a skin build on the state the earlier ones left.
void save (const juce::Image& image, int skin, const juce::String& name)
{
    EXPECT_TRUE (ui_test::saveToGallery (image, "meters/" + ui_test::skinFolder (skin) + "/" + name + ".png")) << name;
}

// several components side by side on the skin's background
juce::Image row (std::initializer_list<juce::Component*> components)
{
    // Starts with the left margin, and each component adds its width and a gap of 10. The three
    // level meters give 10 + 46 + 68 + 68 = 192.
    int width = 10, height = 0;
    for (auto* c : components)
    {
        width += c->getWidth() + 10;
        height = std::max (height, c->getHeight());
    }

    juce::Image image (juce::Image::RGB, width, height + 20, true);
    juce::Graphics g (image);
    g.fillAll (currentPalette.background);
    int x = 10;
    for (auto* c : components)
    {
        g.drawImageAt (ui_test::snapshot (*c), x, 10);
        x += c->getWidth() + 10;
    }
    return image;
}

void addLevels (LevelAccumulator& accumulator, float levelDb, float peak)
{
    LevelAccumulator::Block block;
    block.empty = false;
    // At 44.1 kHz this many samples last 33 ms, the same as one step of nowMs below.
    block.numSamples = 1455;
    // Mean square times the number of samples: -18 dB is 0.01585, so the sum is about 23.1. The
    // second channel gets 0.7 of it, about 1.5 dB less.
    const auto sum = 1455.0f * std::pow (10.0f, levelDb / 10.0f);
    block.sumOfSquares = { sum, 0.7f * sum };
    block.peak = { peak, 0.8f * peak };
    accumulator.add (block);
}
} // namespace

TEST (MetersGallery, MetersAndChainInEverySkin)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);

        LevelBlock levels;
        LevelMeter input (&levels, false), output (&levels, true), clipped (&levels, true);
        input.setSize (36, 130);
        output.setSize (58, 130);
        clipped.setSize (58, 130);
        levels.inputPeak[0] = 0.3f;
        levels.inputPeak[1] = 0.2f;
        levels.outputPeak[0] = 0.6f;
        levels.outputPeak[1] = 0.45f;
        for (int k = 0; k < 3; ++k)
        {
            input.tick();
            output.tick();
        }
        // All three meters share one block, so the clipped values are set only after the other two
        // have ticked. Those are not ticked again and keep their earlier levels.
        levels.outputPeak[0] = 1.2f;
        levels.clipped = true;
        clipped.tick();
        save (row ({ &input, &output, &clipped }), skin, "level_meters");

        LevelAccumulator before, after;
        double nowMs = 0.0;
        bool labOn = true;
        // The lambdas hold labOn and nowMs by reference, so later changes reach the meters; both
        // variables must outlive them.
        VuMeter in (
            &before, "IN", [&] { return labOn; }, [&] { return nowMs; });
        VuMeter out (
            &after, "OUT", [&] { return labOn; }, [&] { return nowMs; });
        in.setSize (224, 132);
        out.setSize (224, 132);

        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        SignalChainView chain (processor->getParameterTree(), &in, &out, 99);
        chain.setSize (402, 122);
        const auto set = [&] (const char* id, float v) { solvantrix::testing::setParameter (*processor, id, v); };

        const auto step = [&] (int ticks)
        {
            for (int k = 0; k < ticks; ++k)
            {
                // Time moves and new levels arrive before the ticks, so each tick sees a fresh
                // block.
                nowMs += 33.0;
                addLevels (before, -18.0f, 0.2f);
                addLevels (after, -14.0f, 0.95f);
                in.tick();
                out.tick();
                chain.tick();
            }
        };

        labOn = false;
        // 100 steps are 3.3 seconds of meter time; the later pictures follow after 10, or 0.33
        // seconds.
        step (100);
        save (row ({ &in, &chain, &out }), skin, "lab_off");

        // The VU meters are lit by this variable and the chain follows the parameters, so both are
        // switched for one picture.
        labOn = true;
        set ("lofi.enable", 1.0f);
        for (const auto* id : { "lofi.tube.on", "lofi.tape.on", "lofi.echo.on", "lofi.hiss.on" })
            set (id, 1.0f);
        step (10);
        save (row ({ &in, &chain, &out }), skin, "serial");

        // The four stages switched on for the serial picture stay on here.
        set ("lofi.routing", 1.0f);
        set ("lofi.noiseSolo", 1.0f);
        set ("lofi.motion.on", 1.0f);
        step (10);
        save (row ({ &in, &chain, &out }), skin, "parallel");

        // one tube, large enough to see its parts, glowing and dark
        save (ui_test::render (260, 240, currentPalette.background,
                               [&] (juce::Graphics& g)
                               {
                                   // The two tubes differ in place and in the last argument alone.
                                   chain.paintTube (g, { 20.0f, 20.0f, 100.0f, 200.0f }, 1.0f, true);
                                   chain.paintTube (g, { 140.0f, 20.0f, 100.0f, 200.0f }, 1.0f, false);
                               }),
              skin, "tube");
    }
}
