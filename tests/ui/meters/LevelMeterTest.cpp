// The peak meters: fall, hold and highest peak tick by tick, non-finite peaks, the two kinds of latch,
// the lamp and a click through a real window, the processor's clip flag, and repaints only on change.

#include "ui/look/LevelMeter.h"
#include "core/LevelBlock.h"
#include "support/ProcessorHarness.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace solvantrix;

namespace
{
// Drives LevelMeter by hand: a test stores peaks in a LevelBlock, calls tick(), and reads the
// result from the getters, a snapshot or a count of repaints. Output meters take the output peaks
// and latch on the block's clipped flag; input meters take the input peaks and latch by
// themselves. A stored peak stays until it is overwritten, so a test must store 0 before a meter
// can fall. The last test uses the block of a real processor instead of one filled by hand.
void setOutputPeak (LevelBlock& levels, float peak)
{
    levels.outputPeak[0].store (peak);
    levels.outputPeak[1].store (peak);
}

// a press straight on the handler, for the meters that are not in a window
void press (juce::Component& component)
{
    // The press lands at the component's origin, so clearing the latch this way relies on the
    // whole meter taking the click, not just the lamp.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &component, &component, juce::Time::getCurrentTime(), {},
                                  juce::Time::getCurrentTime(), 1, false);
    component.mouseDown (event);
}

void setInputPeak (LevelBlock& levels, float peak)
{
    levels.inputPeak[0].store (peak);
    levels.inputPeak[1].store (peak);
}
} // namespace

TEST (LevelMeter, HoldsThePeakFor45TicksAndThenFalls)
{
    LevelBlock levels;
    LevelMeter meter (&levels, true);
    EXPECT_EQ (meter.getNumberText(), "--");

    setOutputPeak (levels, 0.5f);
    meter.tick();
    setOutputPeak (levels, 0.0f);

    for (int k = 1; k <= 47; ++k)
    {
        meter.tick();
        // The bar jumps to a new peak in one tick and then loses 14 percent a tick: 0.5, 0.43,
        // 0.3698 and so on.
        EXPECT_NEAR (meter.getDisplay (0), 0.5 * std::pow (0.86, k), 1.0e-6) << k;
        EXPECT_FLOAT_EQ (meter.getDisplay (1), meter.getDisplay (0));

        // The hold stays for 45 silent ticks and then falls by 7 percent a tick: 0.5 x 0.93 =
        // 0.465, then 0.465 x 0.93 = 0.43245.
        const auto expectedHold = k <= 45 ? 0.5 : (k == 46 ? 0.465 : 0.43245);
        EXPECT_NEAR (meter.getHold (0), expectedHold, 1.0e-6) << k;
        EXPECT_NEAR (meter.getHold (1), expectedHold, 1.0e-6) << k;
    }

    // The highest peak does not fall with the bars or the hold, and the number is made from it: 20
    // log10 (0.5) = -6.02.
    EXPECT_FLOAT_EQ (meter.getHighest(), 0.5f);
    EXPECT_EQ (meter.getNumberText(), "-6.0");

    // a new peak that reaches the falling hold takes it back up and restarts the count
    setOutputPeak (levels, 0.45f);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.getHold (0), 0.45f);
    setOutputPeak (levels, 0.0f);
    // These 45 ticks would end in a fallen hold if the count had gone on from the first peak.
    for (int k = 0; k < 45; ++k)
        meter.tick();
    EXPECT_FLOAT_EQ (meter.getHold (0), 0.45f);
}

TEST (LevelMeter, NonFinitePeaksReadAsSilence)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        LevelBlock levels, reference;
        // The second meter gets a plain 0 wherever the first gets the bad value, so the two must
        // stay equal on every reading.
        LevelMeter meter (&levels, true), zero (&reference, true);

        setOutputPeak (levels, 0.3f);
        setOutputPeak (reference, 0.3f);
        meter.tick();
        zero.tick();

        setOutputPeak (levels, bad);
        setOutputPeak (reference, 0.0f);
        // Sixty ticks go past the 45 of the hold, so its fall is compared as well.
        for (int k = 0; k < 60; ++k)
        {
            meter.tick();
            zero.tick();
        }

        for (int c = 0; c < 2; ++c)
        {
            EXPECT_FLOAT_EQ (meter.getDisplay (c), zero.getDisplay (c)) << bad;
            EXPECT_FLOAT_EQ (meter.getHold (c), zero.getHold (c)) << bad;
        }
        EXPECT_FLOAT_EQ (meter.getHighest(), 0.3f) << bad;
        EXPECT_EQ (meter.getNumberText(), "-10.5");
    }
}

TEST (LevelMeter, InputLatchesAtFullScaleByItself)
{
    LevelBlock levels;
    LevelMeter input (&levels, false);

    // Just below full scale does not latch; exactly 1.0 further down does.
    setInputPeak (levels, 0.999f);
    input.tick();
    EXPECT_FALSE (input.isLatched());

    levels.clipped.store (true); // the processor's flag belongs to the output meter
    input.tick();
    EXPECT_FALSE (input.isLatched());

    setInputPeak (levels, 1.0f);
    input.tick();
    EXPECT_TRUE (input.isLatched());

    setInputPeak (levels, 0.0f);
    for (int k = 0; k < 100; ++k)
        input.tick();
    EXPECT_TRUE (input.isLatched()) << "the latch holds until clicked";

    press (input);
    EXPECT_FALSE (input.isLatched());
    EXPECT_TRUE (levels.clipped.load()) << "the input meter leaves the processor's flag alone";
}

TEST (LevelMeter, ClipLampLatchesAndAClickClearsItAndTheFlag)
{
    applySkin (0);
    LevelBlock levels;
    LevelMeter meter (&levels, true);
    meter.setSize (58, 130);

    setOutputPeak (levels, 0.7f);
    meter.tick();
    const auto unlit = ui_test::pixel (ui_test::snapshot (meter), 40, 16);
    EXPECT_TRUE (ui_test::near (
        unlit, ui_test::composed (currentPalette.alert.withAlpha ((juce::uint8)0x26), currentPalette.background)))
        << unlit.toDisplayString (true);

    // The peak is still 0.7, so the latch can only come from the flag.
    levels.clipped.store (true);
    meter.tick();
    EXPECT_TRUE (meter.isLatched());
    const auto lit = ui_test::snapshot (meter);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (lit, 40, 16), currentPalette.alert));
    // the lamp is (23, 13, 34, 7): the pixel just past its right edge and the one below it are not lamp
    EXPECT_FALSE (ui_test::near (ui_test::pixel (lit, 57, 16), currentPalette.alert, 40));
    EXPECT_FALSE (ui_test::near (ui_test::pixel (lit, 40, 21), currentPalette.alert, 40));

    {
        ui_test::TestWindow window (meter);
        // The click is on the bars, well below the lamp, and still clears it.
        window.click ({ 40.0f, 60.0f });
    }

    EXPECT_FALSE (levels.clipped.load());
    EXPECT_FALSE (meter.isLatched());
    // The click also forgets the highest peak and the hold, which takes the number back to "--".
    EXPECT_FLOAT_EQ (meter.getHighest(), 0.0f);
    EXPECT_FLOAT_EQ (meter.getHold (0), 0.0f);
    EXPECT_EQ (meter.getNumberText(), "--");
    EXPECT_GT (meter.getDisplay (0), 0.0f) << "the bars fall on as before";

    setOutputPeak (levels, 0.0f);
    // The click has to clear the flag along with the latch; a flag left set would latch the meter
    // again on this tick.
    meter.tick();
    EXPECT_TRUE (ui_test::near (
        ui_test::pixel (ui_test::snapshot (meter), 40, 16),
        ui_test::composed (currentPalette.alert.withAlpha ((juce::uint8)0x26), currentPalette.background)));
}

TEST (LevelMeter, RepaintsOnlyOnVisibleChange)
{
    LevelBlock levels;
    LevelMeter meter (&levels, true);
    meter.setSize (58, 130);
    meter.setVisible (true);
    ui_test::RepaintCounter repaints (meter);

    setOutputPeak (levels, 0.25f);
    meter.tick();
    EXPECT_EQ (repaints.count(), 1);

    for (int k = 0; k < 20; ++k)
        meter.tick();
    // Counting starts afresh once the meter has settled, so only repaints from unchanged ticks
    // would show.
    repaints.reset();
    for (int k = 0; k < 100; ++k)
        meter.tick();
    EXPECT_EQ (repaints.count(), 0) << "a steady peak";

    setOutputPeak (levels, 0.0f);
    // Long enough for the slowest part to vanish: after 45 ticks of hold, 0.25 x 0.93^355 is about
    // 2e-12.
    for (int k = 0; k < 400; ++k)
        meter.tick();
    repaints.reset();
    for (int k = 0; k < 100; ++k)
        meter.tick();
    EXPECT_EQ (repaints.count(), 0) << "settled silence";

    // a change of the latch alone repaints
    levels.clipped.store (true);
    meter.tick();
    EXPECT_EQ (repaints.count(), 1);

    // a click repaints on the next tick, even where the levels have nothing left to show
    press (meter);
    // Reset after the press, so the one repaint counted below comes from the tick and not from the
    // click.
    repaints.reset();
    meter.tick();
    EXPECT_EQ (repaints.count(), 1);
}

TEST (LevelMeter, ProcessorOutputAboveFullScaleLightsTheLamp)
{
    auto processor = solvantrix::testing::makeInputProbe (48000.0, 512);
    // Both meters point into the processor's own block, so the processor has to outlive them.
    LevelMeter output (&processor->getLevels(), true), input (&processor->getLevels(), false);

    solvantrix::testing::renderConstant (*processor, 0.5f, 4);
    output.tick();
    input.tick();
    EXPECT_FALSE (output.isLatched());
    EXPECT_NEAR (output.getHighest(), 0.5f, 0.05f);

    solvantrix::testing::renderConstant (*processor, 1.5f, 2);
    output.tick();
    input.tick();
    // The output meter latches from the flag the processor sets, the input meter from its own peak
    // of 1.5.
    EXPECT_TRUE (output.isLatched());
    EXPECT_TRUE (input.isLatched());

    press (output);
    EXPECT_FALSE (processor->getLevels().clipped.load());

    // a new output meter (a rebuilt interface) shows a flag the processor kept
    solvantrix::testing::renderConstant (*processor, 1.5f, 1);
    LevelMeter rebuilt (&processor->getLevels(), true);
    // The new meter has no latch of its own yet; the first tick takes it over from the flag.
    rebuilt.tick();
    EXPECT_TRUE (rebuilt.isLatched());
}
