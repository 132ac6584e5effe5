// Details of the pictures a musician reads: hints that come and go, dimmed states, clamped swing,
// lane labels, the pad's stored corners.

#include "ViewTestRig.h"
#include "ui/look/ArpView.h"
#include "ui/look/DriftView.h"
#include "ui/look/EnvelopeView.h"
#include "ui/look/FilterCurveView.h"
#include "ui/look/LfoShapeView.h"
#include "ui/look/MorphPad.h"
#include "ui/look/StepGrid.h"
#include "ui/look/VoiceView.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::overPanel;
using ui_test::pixel;
using ui_test::ViewTestRig;

namespace
{
int countInArea (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (ui_test::near (pixel (image, x, y), colour, tolerance))
                ++count;
    return count;
}

// The row of a column whose pixel is nearest to a colour, as the row's centre.
float nearestRow (const juce::Image& image, int x, int top, int bottom, juce::Colour colour)
{
    int best = -1, bestDistance = 1 << 30;
    for (int y = top; y < bottom; ++y)
    {
        const auto c = pixel (image, x, y);
        const int d = std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen()) +
                      std::abs (c.getBlue() - colour.getBlue());
        if (d < bestDistance)
        {
            bestDistance = d;
            best = y;
        }
    }
    return (float)best + 0.5f;
}

// How much of `colour` a pixel holds over `under`, 0 to 1, read on the channel that differs most.
float share (juce::Colour p, juce::Colour colour, juce::Colour under)
{
    const float pc[] = { p.getFloatRed(), p.getFloatGreen(), p.getFloatBlue() };
    const float cc[] = { colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue() };
    const float uc[] = { under.getFloatRed(), under.getFloatGreen(), under.getFloatBlue() };
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs (cc[i] - uc[i]) > std::abs (cc[best] - uc[best]))
            best = i;
    return (pc[best] - uc[best]) / (cc[best] - uc[best]);
}
} // namespace

TEST (ViewDetails, FilterHintOnlyWhileTheSecondFilterIsOff)
{
    ViewTestRig rig;
    for (auto id : { "syn.flt.mode", "syn.flt2.mode" })
        rig.set (id, 3.0f);
    for (auto id : { "syn.flt.cutoff", "syn.flt2.cutoff" })
        rig.set (id, 20000.0f);

    FilterCurveView view (rig.tree());
    view.setSize (300, 160);
    const juce::Rectangle<int> hintArea (17, 100, 266, 34);

    view.tick();
    EXPECT_GT (countInArea (ui_test::snapshot (view), hintArea, currentPalette.textFaint, 12), 8);
    rig.set ("syn.flt.routing", 1.0f);
    view.tick();
    EXPECT_EQ (countInArea (ui_test::snapshot (view), hintArea, currentPalette.textFaint, 12), 0);
}

TEST (ViewDetails, EnvelopeIsDimmedWithAHintUntilItModulatesSomething)
{
    ViewTestRig rig;
    rig.set ("syn.env3.sustain", 50.0f);
    EnvelopeView view (rig.tree(), "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain", "syn.env3.release",
                       "syn.env3.amount", "syn.env3.dest", currentPalette.accent2Bright);
    view.setSize (300, 120);
    const juce::Rectangle<int> hintArea (180, 7, 107, 12);

    // The sustain line of 50 % runs at y 63 from x 139 to 185.
    const auto sustainShare = [&]
    {
        view.tick();
        const auto image = ui_test::snapshot (view);
        return std::pair<float, int>{ share (pixel (image, 162, 62), currentPalette.accent2Bright,
                                             pixel (image, 162, 70)),
                                      countInArea (image, hintArea, currentPalette.textFaint, 12) };
    };

    struct Case
    {
        float destination, amount;
        bool active;
    };
    // The amount's steps are 0.1: 0 is the largest amount at or below 0.05.
    const Case cases[] = { { 0.0f, 50.0f, false },
                           { 2.0f, 0.0f, false },
                           { 2.0f, 0.1f, true },
                           { 2.0f, -0.1f, true },
                           { 2.0f, -60.0f, true } };

    for (const auto& c : cases)
    {
        rig.set ("syn.env3.dest", c.destination);
        rig.set ("syn.env3.amount", c.amount);
        const auto [line, hint] = sustainShare();
        // Dimmed to 0.45 of its alpha (read over the fill, a little less).
        if (c.active)
        {
            EXPECT_GT (line, 0.95f) << c.amount;
            EXPECT_EQ (hint, 0) << c.amount;
        }
        else
        {
            EXPECT_NEAR (line, 0.4f, 0.1f) << c.destination << " " << c.amount;
            EXPECT_GT (hint, 2) << c.amount;
        }
    }
}

TEST (ViewDetails, LfoShapeDimsWhenItsCardIsDisabled)
{
    ViewTestRig rig;
    rig.set ("syn.lfo1.shape", 5.0f);
    juce::Component card;
    LfoShapeView view (rig.tree());
    card.addAndMakeVisible (view);
    card.setSize (200, 80);
    view.setSize (200, 80);

    // The held first value runs flat at y 19.5 until the phase wraps half way.
    const auto line = [&]
    {
        const auto image = ui_test::snapshot (view);
        return share (pixel (image, 30, 19), currentPalette.accent2Bright, pixel (image, 30, 30));
    };

    EXPECT_NEAR (line(), 242.0f / 255.0f, 0.05f);
    card.setEnabled (false);
    EXPECT_NEAR (line(), 0.4f, 0.05f);
}

TEST (ViewDetails, ArpDimsUnlessItIsThePerformanceModeAndClampsSwing)
{
    ViewTestRig rig;
    ArpView view (rig.tree());
    view.setSize (300, 120);
    rig.set ("syn.arp.gate", 100.0f);

    // The first note's bar: x 14.5 to 28.6, centred on y 100; under it only its glow.
    const auto noteShare = [&]
    {
        view.tick();
        const auto image = ui_test::snapshot (view);
        const auto glowOnly = pixel (image, 29, 100);
        const auto bar = pixel (image, 21, 100);
        return share (bar, currentPalette.accent2, overPanel (juce::Colours::transparentBlack)) -
               share (glowOnly, currentPalette.accent2, overPanel (juce::Colours::transparentBlack));
    };

    const std::pair<float, float> modes[] = { { 0.0f, 0.4f }, { 1.0f, 1.0f }, { 2.0f, 0.4f } };
    for (auto [mode, expected] : modes)
    {
        rig.set ("syn.perf.mode", mode);
        // The glow is 0.3 of the note's alpha: the bar adds the rest.
        EXPECT_NEAR (noteShare(), expected * (1.0f - 0.3f * expected), 0.06f) << mode;
    }

    rig.set ("syn.arp.swing", 75.0f);
    view.tick();
    const auto at75 = ui_test::snapshot (view);

    // Beat lines every 4 steps of 17.125 from x 13, rounded: 13 and 150 (row 3 holds no note there).
    const auto beat = overPanel (currentPalette.textFaint.withAlpha ((juce::uint8)0x2e));
    for (int x : { 13, 150 })
        EXPECT_TRUE (ui_test::near (pixel (at75, x, 60), beat, 2)) << x;
    EXPECT_TRUE (ui_test::near (pixel (at75, 152, 60), overPanel (juce::Colours::transparentBlack), 2));
    rig.set ("syn.arp.swing", 100.0f);
    view.tick();
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (view), at75));
    rig.set ("syn.arp.swing", 40.0f);
    view.tick();
    EXPECT_FALSE (ui_test::sameBytes (ui_test::snapshot (view), at75));
}

TEST (ViewDetails, GridLabelsOnlyInThePitchAndRatchetLanes)
{
    ViewTestRig rig;
    StepGrid grid (*rig.processor);
    grid.setSize (324, 124);
    auto& steps = rig.processor->getSequencerSteps();
    for (int i = 0; i < 16; ++i)
    {
        steps[i].pitch.store (0);
        steps[i].ratchet.store (1);
    }
    steps[0].pitch.store (12);
    steps[1].pitch.store (-5);
    steps[2].ratchet.store (3);

    // Label boxes: (2 + 20 i, 2, 20, 12).
    const auto labelInk = [&] (int lane, int column)
    {
        grid.setLane (lane);
        return countInArea (ui_test::snapshot (grid), { 2 + 20 * column, 2, 20, 12 }, currentPalette.textDim, 30);
    };

    EXPECT_GT (labelInk (StepGrid::pitch, 0), 3);
    EXPECT_GT (labelInk (StepGrid::pitch, 1), 3);
    EXPECT_EQ (labelInk (StepGrid::pitch, 2), 0);
    EXPECT_GT (labelInk (StepGrid::ratchet, 2), 3);
    EXPECT_EQ (labelInk (StepGrid::ratchet, 0), 0);
    EXPECT_EQ (labelInk (StepGrid::velocity, 0), 0);
    // "+12" is wider than "-5".
    EXPECT_GT (labelInk (StepGrid::pitch, 0), labelInk (StepGrid::pitch, 1));
}

TEST (ViewDetails, EveryStoredCornerRepaintsThePadOnceAndLightsItsLetter)
{
    ViewTestRig rig;
    MorphPad pad (*rig.processor, rig.tree());
    rig.content.addAndMakeVisible (pad);
    pad.setBounds (0, 0, 128, 128);
    rig.show();
    ui_test::RepaintCounter counter (pad);

    // Letter boxes: B at (100, 114), C at (28, 14), D at (100, 14), each 24 x 18.
    const juce::Rectangle<int> letters[] = { { 88, 105, 24, 18 }, { 16, 5, 24, 18 }, { 88, 5, 24, 18 } };

    // Corner A is always stored: full while the puck sits on it, at 35 % from the far corner.
    const juce::Rectangle<int> cornerA (16, 105, 24, 18);
    rig.set ("syn.morph.x", 0.0f);
    rig.set ("syn.morph.y", 0.0f);
    EXPECT_GT (countInArea (ui_test::snapshot (pad), cornerA, currentPalette.accent2Bright, 6), 3);
    rig.set ("syn.morph.x", 100.0f);
    rig.set ("syn.morph.y", 100.0f);
    const auto farA = ui_test::snapshot (pad);
    EXPECT_EQ (countInArea (farA, cornerA, currentPalette.accent2Bright, 6), 0);
    EXPECT_GT (countInArea (farA, cornerA, overPanel (currentPalette.accent2Bright.withAlpha ((juce::uint8)89)), 6), 3);

    // At x = y = 100 corner D weighs 1, B and C nothing.
    const float weights[] = { 0.0f, 0.0f, 1.0f };
    const auto empty = overPanel (currentPalette.textFaint.withAlpha ((juce::uint8)153));

    for (int corner = 1; corner <= 3; ++corner)
    {
        const auto box = letters[corner - 1];
        const int before = countInArea (ui_test::snapshot (pad), box, empty, 12);
        counter.reset();
        rig.processor->storeMorphCornerFromKnobs (corner);
        pad.pollParameters();
        const auto image = ui_test::snapshot (pad);
        pad.pollParameters();
        EXPECT_EQ (counter.count(), 1) << corner;
        EXPECT_GT (before, 3) << corner;
        const auto alpha = (juce::uint8)juce::roundToInt (255.0f * (0.35f + 0.65f * weights[corner - 1]));
        EXPECT_GT (countInArea (image, box, overPanel (currentPalette.accent2Bright.withAlpha (alpha)), 12), 3)
            << corner;
        EXPECT_EQ (countInArea (image, box, empty, 12), 0) << corner;
    }
}

TEST (ViewDetails, DriftCentreLinesRunTheTraceWidth)
{
    ViewTestRig rig;
    rig.set ("syn.dna.spread", 100.0f);
    DriftView view (rig.tree());
    view.setSize (300, 120);
    view.tick();
    const auto image = ui_test::snapshot (view);

    // Lanes 15 high from y 15; lane 0's centre line at y 22.5 (rounded half to even), its trace pushed half a
    // lane down.
    const auto line = overPanel (currentPalette.textFaint.withAlpha ((juce::uint8)0x26));
    for (int x : { 14, 20, 150, 285 })
        EXPECT_TRUE (ui_test::near (pixel (image, x, 22), line, 2) || ui_test::near (pixel (image, x, 23), line, 2))
            << x;
    EXPECT_TRUE (ui_test::near (pixel (image, 14, 20), overPanel (juce::Colours::transparentBlack), 2));

    // Spread fans the lanes out: lane 0 (offset -0.54, limited to -0.5) runs 7.5 below its centre, lane 5
    // (offset +0.36) 5.4 above its centre at 97.5.
    const auto colour = currentPalette.accent.interpolatedWith (currentPalette.warning, 0.25f);
    EXPECT_NEAR (nearestRow (image, 150, 15, 38, overPanel (colour.withAlpha (0.55f))), 30.0f, 1.0f);
    EXPECT_NEAR (nearestRow (image, 150, 83, 106, overPanel (colour.withAlpha (0.9f))), 92.1f, 1.0f);
}

TEST (ViewDetails, SerialAddsDecibelsAndParallelAveragesAmplitudes)
{
    ViewTestRig rig;
    for (auto mode : { "syn.flt.mode", "syn.flt2.mode" })
        rig.set (mode, 1.0f);
    for (auto cutoff : { "syn.flt.cutoff", "syn.flt2.cutoff" })
        rig.set (cutoff, 1000.0f);

    FilterCurveView view (rig.tree());
    view.setSize (300, 160);

    // At 2 kHz (column 195) each low-pass is at -12.30 dB: y 82.6; the two in series at -24.6 dB: y 110.8.
    const auto combinedRow = [&]
    {
        view.tick();
        const auto image = ui_test::snapshot (view);
        int bestRow = -1, bestDistance = 1 << 30;
        for (int y = 13; y < 137; ++y)
        {
            const auto c = pixel (image, 195, y);
            const auto w = currentPalette.warning;
            const int d = std::abs (c.getRed() - w.getRed()) + std::abs (c.getGreen() - w.getGreen()) +
                          std::abs (c.getBlue() - w.getBlue());
            if (d < bestDistance)
            {
                bestDistance = d;
                bestRow = y;
            }
        }
        return (float)bestRow + 0.5f;
    };

    rig.set ("syn.flt.routing", 1.0f);
    EXPECT_NEAR (combinedRow(), 110.8f, 1.0f);
    rig.set ("syn.flt.routing", 2.0f);
    EXPECT_NEAR (combinedRow(), 82.6f, 1.0f);
}

TEST (ViewDetails, LegendItemsRunFromTheRightWithTheirBars)
{
    ViewTestRig rig;
    FilterCurveView view (rig.tree());
    view.setSize (300, 160);

    // The legend row is 9 to 23: its bars (12 x 3) and texts are centred on y 16.
    const auto legend = [&]
    {
        view.tick();
        const auto image = ui_test::snapshot (view);
        const juce::Colour colours[] = { currentPalette.warning, currentPalette.accent4,
                                         overPanel (currentPalette.accent.withAlpha ((juce::uint8)0xb2)) };
        juce::Array<int> order;
        int run = 0, runColour = -1;
        for (int x = 287; x >= 13; --x)
        {
            int found = -1;
            for (int i = 0; i < 3; ++i)
                if (ui_test::near (pixel (image, x, 16), colours[i], 24))
                    found = i;
            run = found >= 0 && found == runColour ? run + 1 : (found >= 0 ? 1 : 0);
            runColour = found;
            // A bar is the only run of 11 or more pixels of one colour.
            if (run == 11)
                order.add (found);
        }

        // Nothing of the combined curve's colour outside the plot.
        int outside = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < 12; ++x)
                if (ui_test::sameHue (pixel (image, x, y), currentPalette.warning))
                    ++outside;
        EXPECT_EQ (outside, 0);
        return order;
    };

    EXPECT_EQ (legend(), juce::Array<int> ({ 1, 2 }));
    rig.set ("syn.flt.routing", 1.0f);
    EXPECT_EQ (legend(), juce::Array<int> ({ 0, 1, 2 }));
    rig.set ("syn.flt.routing", 2.0f);
    EXPECT_EQ (legend(), juce::Array<int> ({ 0, 1, 2 }));
}

TEST (ViewDetails, GlideCurveAndVelocityLineFollowTheirSettings)
{
    ViewTestRig rig;
    VoiceView view (*rig.processor);
    view.setSize (300, 110);

    // The row in a column where a colour is strongest (nearest), between two rows.
    const auto rowOf = [&] (int x, int top, int bottom, juce::Colour colour)
    {
        view.tick();
        const auto image = ui_test::snapshot (view);
        int best = -1, bestDistance = 1 << 30;
        for (int y = top; y < bottom; ++y)
        {
            const auto c = pixel (image, x, y);
            const int d = std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen()) +
                          std::abs (c.getBlue() - colour.getBlue());
            if (d < bestDistance)
            {
                bestDistance = d;
                best = y;
            }
        }
        return (float)best + 0.5f;
    };

    // Glide curve: from x 152, 133 wide, 20.4 high above the baseline at y 49.4, lead-in to x 172.
    const std::pair<float, float> glides[] = { { 0.0f, 29.0f }, { 5000.0f, 40.6f }, { 0.5f, 29.0f } };
    for (auto [ms, row] : glides)
    {
        rig.set ("syn.voice.glide", ms);
        EXPECT_NEAR (rowOf (190, 24, 53, currentPalette.accent2), row, 1.5f) << ms;
        EXPECT_NEAR (rowOf (165, 24, 53, currentPalette.accent2), 49.4f, 1.5f) << ms;
    }

    // Velocity line from (152, 95 - (1 - v) 17.6) to (285, 77.4); its middle at x 218.
    const std::pair<float, float> velocities[] = { { 0.0f, 77.4f }, { 100.0f, 86.2f }, { 70.0f, 83.5f } };
    for (auto [percent, row] : velocities)
    {
        rig.set ("syn.voice.velocity", percent);
        EXPECT_NEAR (rowOf (218, 74, 97, overPanel (currentPalette.accent2.withAlpha ((juce::uint8)0xe6))), row, 1.5f)
            << percent;
    }

    // Legato, like Mono, has one voice.
    rig.set ("syn.voice.mode", 2.0f);
    view.tick();
    const auto image = ui_test::snapshot (view);
    EXPECT_TRUE (ui_test::near (pixel (image, 23, 67), currentPalette.track, 3));
    EXPECT_TRUE (ui_test::near (pixel (image, 44, 67), overPanel (juce::Colours::transparentBlack), 3));
}

TEST (ViewDetails, GridLaneIsOneOfTheSix)
{
    ViewTestRig rig;
    StepGrid grid (*rig.processor);
    for (auto [asked, lane] : { std::pair<int, int>{ 9, 5 }, { 6, 5 }, { -1, 0 }, { 4, 4 } })
    {
        grid.setLane (asked);
        EXPECT_EQ (grid.getLane(), lane) << asked;
    }
}

TEST (ViewDetails, GridEdgesAsDrawnAndAsPressed)
{
    ViewTestRig rig;
    auto& grid = rig.add (new StepGrid (*rig.processor), { 0, 0, 324, 124 });
    auto& window = rig.show();
    grid.setLane (StepGrid::velocity);
    auto& steps = rig.processor->getSequencerSteps();

    const auto image = ui_test::snapshot (grid);
    const auto clear = ui_test::composed (currentPalette.well, currentPalette.background);
    const auto bar = ui_test::composed (currentPalette.accent2.withAlpha ((juce::uint8)204), clear);
    // Column 0's bar runs from x 3.5 to 20.5, column 1's from 23.5.
    EXPECT_TRUE (ui_test::near (pixel (image, 4, 64), bar, 2));
    EXPECT_TRUE (ui_test::near (pixel (image, 19, 64), bar, 2));
    EXPECT_TRUE (ui_test::near (pixel (image, 21, 64), clear, 2));
    EXPECT_TRUE (ui_test::near (pixel (image, 22, 64), clear, 2));
    // The background is inset by half a pixel on every side alike.
    EXPECT_EQ (pixel (image, 162, 0).getARGB(), pixel (image, 162, 123).getARGB());
    EXPECT_EQ (pixel (image, 0, 62).getARGB(), pixel (image, 323, 62).getARGB());

    // The strip answers up to its right end at x 322.
    const bool before = steps[15].on.load();
    window.mouseDown (rig.at (grid, { 321, 116 }));
    window.mouseUp (rig.at (grid, { 321, 116 }));
    EXPECT_NE (steps[15].on.load(), before);
}

TEST (ViewDetails, PuckSitsOnItsPositionToThePixel)
{
    ViewTestRig rig;
    MorphPad pad (*rig.processor, rig.tree());
    pad.setSize (128, 128);

    const auto centroid = [&] (bool vertical, int across)
    {
        const auto image = ui_test::snapshot (pad);
        float sum = 0.0f;
        int n = 0;
        for (int i = 0; i < 128; ++i)
        {
            const auto c = vertical ? pixel (image, across, i) : pixel (image, i, across);
            if (ui_test::near (c, currentPalette.textDim, 2))
            {
                sum += (float)i + 0.5f;
                ++n;
            }
        }
        return n > 0 ? sum / (float)n : -1.0f;
    };

    const std::pair<float, float> positions[] = { { 0.0f, 0.0f }, { 100.0f, 100.0f }, { 25.0f, 75.0f } };
    for (auto [x, y] : positions)
    {
        rig.set ("syn.morph.x", x);
        rig.set ("syn.morph.y", y);
        const float px = 14.0f + x, py = 114.0f - y;
        EXPECT_NEAR (centroid (true, (int)px), py, 0.3f) << x << " " << y;
        EXPECT_NEAR (centroid (false, (int)py), px, 0.3f) << x << " " << y;
    }
}

TEST (ViewDetails, LfoShapeStartsAtItsPhase)
{
    ViewTestRig rig;
    LfoShapeView view (rig.tree());
    view.setSize (200, 80);

    // Plot from x 9, 182 wide, centre y 40, half height 31: a sine starts on the centre line, a phase of
    // 90 degrees at its top.
    const auto firstRow = [&]
    {
        const auto image = ui_test::snapshot (view);
        int best = -1, bestDistance = 1 << 30;
        for (int y = 5; y < 75; ++y)
        {
            const auto c = pixel (image, 9, y);
            const auto ink = currentPalette.accent2Bright;
            const int d = std::abs (c.getRed() - ink.getRed()) + std::abs (c.getGreen() - ink.getGreen()) +
                          std::abs (c.getBlue() - ink.getBlue());
            if (d < bestDistance)
            {
                bestDistance = d;
                best = y;
            }
        }
        return (float)best + 0.5f;
    };

    // The first column also holds the steep start of the rise: its ink sits half a pixel up.
    EXPECT_NEAR (firstRow(), 39.0f, 1.2f);
    rig.set ("syn.lfo1.phase", 90.0f);
    EXPECT_NEAR (firstRow(), 9.0f, 1.5f);
}

TEST (ViewDetails, EnvelopeGridQuartersThePlotAndArpRowsFollowTheOctaves)
{
    ViewTestRig rig;
    EnvelopeView envelope (rig.tree(), "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain", "syn.env3.release",
                           "syn.env3.amount", "syn.env3.dest", currentPalette.accent2Bright);
    envelope.setSize (300, 120);
    envelope.tick();
    const auto image = ui_test::snapshot (envelope);

    // Plot from y 21, 84 high: lines at 42, 63 and 84; with sustain 0 the curve lies on the bottom there.
    const auto line = overPanel (currentPalette.textFaint.withAlpha ((juce::uint8)0x2e));
    for (int y : { 42, 63, 84 })
        EXPECT_TRUE (ui_test::near (pixel (image, 220, y), line, 2)) << y;
    for (int y : { 32, 52, 73 })
        EXPECT_TRUE (ui_test::near (pixel (image, 220, y), overPanel (juce::Colours::transparentBlack), 2)) << y;

    // One octave has three rows, two have six: the first note's bar moves.
    rig.set ("syn.perf.mode", 1.0f);
    ArpView arp (rig.tree());
    arp.setSize (300, 120);
    const auto noteRows = [&] (float octaves)
    {
        rig.set ("syn.arp.octaves", octaves);
        arp.tick();
        return nearestRow (ui_test::snapshot (arp), 20, 25, 107, currentPalette.accent2);
    };
    // Bottom 107, rows of 82 / 3 or 82 / 6: the lowest bar's first full row lies 2 pixels under its row's top.
    EXPECT_NEAR (noteRows (1.0f), 107.0f - 82.0f / 3.0f + 2.0f, 1.5f);
    EXPECT_NEAR (noteRows (2.0f), 107.0f - 82.0f / 6.0f + 2.0f, 1.5f);
    EXPECT_NE (noteRows (1.0f), noteRows (2.0f));
}
