// The lo-fi signal chain: the states it reads, the glow and the seeded flicker, the amber of lit wires
// at the derived geometry in both routings, the idle picture in every skin, and its repaints.

#include "ui/look/SignalChainView.h"
#include "core/LevelBlock.h"
#include "support/ProcessorHarness.h"
#include "ui/look/Skins.h"
#include "ui/look/VuMeter.h"
#include "ui/look/VuWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;

namespace
{
const char* const noiseSwitches[] = { "lofi.hiss.on",   "lofi.surface.on",   "lofi.crackle.on", "lofi.clicks.on",
                                      "lofi.pops.on",   "lofi.dust.on",      "lofi.mech.on",    "lofi.hum.on",
                                      "lofi.rumble.on", "lofi.background.on" };

const char* const stageSwitches[] = { "lofi.tube.on", "lofi.tape.on", "lofi.motion.on", "lofi.echo.on" };

// Amber: a hue within 5 degrees of ffb04a with a saturation of at least 0.35.
bool isAmber (juce::Colour c)
{
    const auto hue = juce::Colour (0xffffb04a).getHue();
    auto d = std::abs (c.getHue() - hue);
    d = std::min (d, 1.0f - d);
    return d * 360.0f <= 5.0f && c.getSaturation() >= 0.35f;
}

// The real parameter tree, the two meters of the lo-fi card on their own accumulators and clock, and the
// view between them.
struct ChainRig
{
    std::unique_ptr<SolvantrixAudioProcessor> processor = std::make_unique<SolvantrixAudioProcessor> (false);
    LevelAccumulator before, after;
    double nowMs = 0.0;
    VuMeter in{ &before, "IN", {}, [this] { return nowMs; } };
    VuMeter out{ &after, "OUT", {}, [this] { return nowMs; } };
    SignalChainView view{ processor->getParameterTree(), &in, &out, 1234 };

    ChainRig() { view.setSize (402, 122); }

    void set (const juce::String& id, float value) { solvantrix::testing::setParameter (*processor, id, value); }

    void setAllSwitches (float value)
    {
        for (const auto* id : stageSwitches)
            set (id, value);
        for (const auto* id : noiseSwitches)
            set (id, value);
    }

    // one timer step: the meters first, then the view; a level in dBFS of RMS, or nothing
    void tick (float levelDb = -200.0f)
    {
        nowMs += 33.0;
        if (levelDb > -150.0f)
            for (auto* accumulator : { &before, &after })
            {
                LevelAccumulator::Block block;
                block.empty = false;
                block.numSamples = 1000;
                const auto sum = 1000.0f * std::pow (10.0f, levelDb / 10.0f);
                block.sumOfSquares = { sum, sum };
                block.peak = { 0.1f, 0.1f };
                accumulator->add (block);
            }
        in.tick();
        out.tick();
        view.tick();
    }

    void settleMeters (float levelDb)
    {
        for (int k = 0; k < 150; ++k)
        {
            nowMs += 33.0;
            for (auto* accumulator : { &before, &after })
            {
                LevelAccumulator::Block block;
                block.empty = false;
                block.numSamples = 1000;
                const auto sum = 1000.0f * std::pow (10.0f, levelDb / 10.0f);
                block.sumOfSquares = { sum, sum };
                accumulator->add (block);
            }
            in.tick();
            out.tick();
        }
    }
};
} // namespace

TEST (SignalChainView, ReadsItsEightStatesAndAnyOfTheTenNoiseSwitches)
{
    ChainRig rig;
    rig.tick();
    for (int s = 0; s < SignalChainView::numStates; ++s)
        EXPECT_FALSE (rig.view.getState ((SignalChainView::State)s)) << s;

    for (const auto* id : noiseSwitches)
    {
        rig.set (id, 1.0f);
        rig.tick();
        EXPECT_TRUE (rig.view.getState (SignalChainView::anyNoiseOn)) << id;
        rig.set (id, 0.0f);
        rig.tick();
        EXPECT_FALSE (rig.view.getState (SignalChainView::anyNoiseOn)) << id;
    }

    const struct
    {
        const char* id;
        SignalChainView::State state;
    } cases[] = { { "lofi.enable", SignalChainView::enabled }, { "lofi.tube.on", SignalChainView::tubeOn },
                  { "lofi.tape.on", SignalChainView::tapeOn }, { "lofi.motion.on", SignalChainView::motionOn },
                  { "lofi.echo.on", SignalChainView::echoOn }, { "lofi.routing", SignalChainView::parallel },
                  { "lofi.noiseSolo", SignalChainView::solo } };

    for (const auto& c : cases)
    {
        rig.set (c.id, 1.0f);
        rig.tick();
        EXPECT_TRUE (rig.view.getState (c.state)) << c.id;
        rig.set (c.id, 0.0f);
        rig.tick();
        EXPECT_FALSE (rig.view.getState (c.state)) << c.id;
    }
}

TEST (SignalChainView, TheTubesGlowWithTheOutputLevel)
{
    const struct
    {
        bool tubeOn;
        float outDb, glow;
    } cases[] = { { true, -10.0f, 1.0f },
                  { true, 0.0f, 1.0f },
                  { true, -30.0f, 0.81f },
                  { true, -60.0f, 0.62f },
                  { false, -10.0f, 0.0f } };

    for (const auto& c : cases)
    {
        ChainRig rig;
        rig.set ("lofi.enable", 1.0f);
        rig.set ("lofi.tube.on", c.tubeOn ? 1.0f : 0.0f);
        rig.settleMeters (c.outDb);
        ASSERT_NEAR (rig.out.getLevelDb (0), c.outDb, 0.05f);

        rig.view.tick();
        EXPECT_NEAR (rig.view.getGlow(), c.glow, 0.002f) << c.outDb << " on the first tick";
    }

    // later ticks move 12 % of the way to the target
    ChainRig rig;
    rig.set ("lofi.enable", 1.0f);
    rig.set ("lofi.tube.on", 1.0f);
    rig.settleMeters (-60.0f);
    rig.view.tick();
    rig.settleMeters (-10.0f);
    rig.view.tick();
    EXPECT_NEAR (rig.view.getGlow(), 0.62f + 0.38f * 0.12f, 1.0e-4f);
}

TEST (SignalChainView, TheFlickerChangesItsTargetEverySeventhTick)
{
    ChainRig rig;
    rig.set ("lofi.enable", 1.0f);
    rig.set ("lofi.tube.on", 1.0f);

    juce::Random reference (1234);
    float target = 0.0f, flicker = 0.0f;
    for (int k = 1; k <= 30; ++k)
    {
        rig.view.tick();
        if (k % 7 == 0)
            target = (nextUnitValue (reference) - 0.5f) * 0.06f;
        flicker += (target - flicker) * 0.15f;
        ASSERT_NEAR (rig.view.getFlicker(), flicker, 1.0e-6f) << k;
    }
    EXPECT_NE (rig.view.getFlicker(), 0.0f);
}

TEST (SignalChainView, LitWiresAreAmberOnlyWhereTheRoutingRunsThem)
{
    applySkin (0);
    ChainRig rig;
    rig.set ("lofi.enable", 1.0f);
    rig.set ("lofi.tube.on", 1.0f);

    // (93, 15) is on TUBE's line from the top rail (y 13) to the box top (y 18); NOISE (centre 331.9) hangs
    // from no top rail
    rig.set ("lofi.routing", 1.0f);
    rig.tick();
    auto image = ui_test::snapshot (rig.view);
    EXPECT_TRUE (isAmber (ui_test::pixel (image, 93, 15))) << ui_test::pixel (image, 93, 15).toDisplayString (true);
    EXPECT_FALSE (isAmber (ui_test::pixel (image, 332, 15)));
    // the bottom rail (box bottom 92 + 5) runs in the trunk colour
    EXPECT_TRUE (isAmber (ui_test::pixel (image, 200, 97)));

    rig.set ("lofi.routing", 0.0f);
    rig.tick();
    image = ui_test::snapshot (rig.view);
    EXPECT_FALSE (isAmber (ui_test::pixel (image, 93, 15)));
    EXPECT_FALSE (isAmber (ui_test::pixel (image, 332, 15)));
    // the serial trunk between TUBE (right edge 130.7) and TAPE (140.7) on the centre line y 55
    EXPECT_TRUE (isAmber (ui_test::pixel (image, 135, 55)));

    // with the tube off its line from the top rail is idle in parallel
    rig.set ("lofi.routing", 1.0f);
    rig.set ("lofi.tube.on", 0.0f);
    rig.tick();
    image = ui_test::snapshot (rig.view);
    EXPECT_FALSE (isAmber (ui_test::pixel (image, 93, 15)));
    EXPECT_LT (rig.view.getGlow(), 0.62f) << "the glow fades towards its target of 0";
}

TEST (SignalChainView, NothingIsAmberWhileTheLabIsOffInEverySkin)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        for (const float routing : { 0.0f, 1.0f })
        {
            ChainRig rig;
            rig.setAllSwitches (1.0f);
            rig.set ("lofi.noiseSolo", 1.0f);
            rig.set ("lofi.routing", routing);
            rig.settleMeters (-10.0f);
            rig.tick (-10.0f);
            ASSERT_GT (rig.view.getActivity(), 0.9f);

            // over black: the corners outside the window would show the skin's background, which in
            // one skin is itself a dark amber
            const auto image = ui_test::snapshotOver (rig.view, juce::Colours::black);
            int amber = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    amber += isAmber (image.getPixelAt (x, y)) ? 1 : 0;
            EXPECT_EQ (amber, 0) << "skin " << skin << ", routing " << routing;
        }

        // and the same picture with the lab on has plenty
        ChainRig rig;
        rig.setAllSwitches (1.0f);
        rig.set ("lofi.enable", 1.0f);
        rig.tick();
        const auto image = ui_test::snapshotOver (rig.view, juce::Colours::black);
        int amber = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                amber += isAmber (image.getPixelAt (x, y)) ? 1 : 0;
        EXPECT_GT (amber, 500) << "skin " << skin;
    }
}

TEST (SignalChainView, RepaintsOnlyForSwitchesLevelsAndAGlowingFlicker)
{
    ChainRig rig;
    rig.view.setVisible (true);
    ui_test::RepaintCounter repaints (rig.view);

    rig.tick (-20.0f);
    rig.settleMeters (-20.0f);
    rig.tick (-20.0f);
    repaints.reset();
    for (int k = 0; k < 100; ++k)
        rig.tick (-20.0f);
    EXPECT_EQ (repaints.count(), 0) << "lab and switches off";

    rig.set ("lofi.tape.on", 1.0f);
    rig.tick (-20.0f);
    EXPECT_EQ (repaints.count(), 1) << "a switch";

    rig.set ("lofi.enable", 1.0f);
    rig.set ("lofi.tube.on", 1.0f);
    for (int k = 0; k < 100; ++k)
        rig.tick (-20.0f);
    repaints.reset();
    for (int k = 0; k < 100; ++k)
        rig.tick (-20.0f);
    EXPECT_GT (repaints.count(), 0) << "the glowing tubes flicker";

    rig.set ("lofi.tube.on", 0.0f);
    for (int k = 0; k < 100; ++k)
        rig.tick (-20.0f);
    EXPECT_LT (rig.view.getGlow(), 0.05f);
    repaints.reset();
    for (int k = 0; k < 100; ++k)
        rig.tick (-20.0f);
    EXPECT_EQ (repaints.count(), 0) << "once the glow has faded";
}
