// Pixels of the pictures in every skin, at places the geometry gives.

#include "ViewTestRig.h"
#include "engine/wavetable/Wavetable.h"
#include "ui/look/ArpView.h"
#include "ui/look/EnvelopeView.h"
#include "ui/look/FilterCurveView.h"
#include "ui/look/LfoShapeView.h"
#include "ui/look/MorphPad.h"
#include "ui/look/Skins.h"
#include "ui/look/StepGrid.h"
#include "ui/look/WavetableView.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::overPanel;
using ui_test::pixel;
using ui_test::ViewTestRig;

namespace
{
// Runs each picture test once per skin, with the skin's index as the parameter. GoogleTest builds
// a new fixture for every test, so parameters and steps changed in one test don't reach the next.
class ViewPixels : public ::testing::TestWithParam<int>
{
protected:
    // The rig is a member and so already exists here. That order matters, because building it
    // restores the stored skin and would undo an earlier applySkin.
    void SetUp() override { applySkin (GetParam()); }
    // The palette is global, so skin 0 is put back for whatever test runs next.
    void TearDown() override { applySkin (0); }

    ViewTestRig rig;
};

// How much of a colour a pixel holds over what lies under it, 0 to 1 (the channel that tells most).
float coverage (juce::Colour pixelColour, juce::Colour colour, juce::Colour under)
{
    float best = 0.0f, result = 0.0f;
    const float p[] = { pixelColour.getFloatRed(), pixelColour.getFloatGreen(), pixelColour.getFloatBlue() };
    const float c[] = { colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue() };
    const float u[] = { under.getFloatRed(), under.getFloatGreen(), under.getFloatBlue() };

    // Solves pixel = under + a * (colour - under) for a. The channel where the two colours lie
    // furthest apart is used because dividing by a small difference would magnify rounding. With
    // under 0.1, colour 0.9 and pixel 0.5 the result is 0.5. Equal colours never enter the branch,
    // so the result is 0 with no division by zero.
    for (int i = 0; i < 3; ++i)
        if (std::abs (c[i] - u[i]) > best)
        {
            best = std::abs (c[i] - u[i]);
            result = (p[i] - u[i]) / (c[i] - u[i]);
        }

    return result;
}

// Builds a table whose frames each hold one sine period in 2048 samples. The peak rises by 0.2 per
// frame from 0.3, so frames can be told apart by height.
std::unique_ptr<Wavetable> sineTable (int frames)
{
    std::vector<std::vector<float>> data;
    for (int f = 0; f < frames; ++f)
    {
        std::vector<float> frame (2048);
        for (int i = 0; i < 2048; ++i)
            frame[(size_t)i] =
                (0.3f + 0.2f * (float)f) * std::sin (juce::MathConstants<float>::twoPi * (float)i / 2048.0f);
        data.push_back (std::move (frame));
    }
    return std::make_unique<Wavetable> ("Test", std::move (data));
}
} // namespace

TEST_P (ViewPixels, FilterGridSitsAtAThousandHertzAndZeroDecibels)
{
    // Both filters high-passed at 20 kHz keep their curves on the floor, clear of the grid.
    for (auto id : { "syn.flt.mode", "syn.flt2.mode" })
        rig.set (id, 3.0f);
    for (auto id : { "syn.flt.cutoff", "syn.flt2.cutoff" })
        rig.set (id, 20000.0f);

    FilterCurveView view (rig.tree());
    view.setSize (300, 160);
    view.tick();
    const auto image = ui_test::snapshot (view);

    const auto line = overPanel (currentPalette.textFaint.withAlpha ((juce::uint8)0x33));
    // Drawing nothing over the panel gives the colour of an untouched pixel, which is what the
    // neighbours of a grid line must show.
    const auto clear = overPanel (juce::Colours::transparentBlack);

    // On a logarithmic axis from 20 Hz to 20 kHz over 274 pixels from x 13, 1 kHz falls at 13 +
    // 274 * log10(50) / 3 = 168.2, in column 168. Clear columns on both sides show that the line
    // is one sharp pixel wide. The rows keep away from the 0 dB line at y 54, where the two lines
    // cross.
    for (int y : { 30, 40, 70, 90 })
    {
        EXPECT_TRUE (ui_test::near (pixel (image, 168, y), line, 2)) << y;
        EXPECT_TRUE (ui_test::near (pixel (image, 167, y), clear, 2)) << y;
        EXPECT_TRUE (ui_test::near (pixel (image, 169, y), clear, 2)) << y;
    }

    // The same check for the horizontal line, at columns away from the crossing at x 168.
    for (int x : { 40, 100, 200 })
    {
        EXPECT_TRUE (ui_test::near (pixel (image, x, 54), line, 2)) << x;
        EXPECT_TRUE (ui_test::near (pixel (image, x, 53), clear, 2)) << x;
        EXPECT_TRUE (ui_test::near (pixel (image, x, 55), clear, 2)) << x;
    }
}

TEST_P (ViewPixels, EnvelopeAttackHandleIsFilledWithTheBackground)
{
    EnvelopeView view (rig.tree(), "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain", "syn.env3.release",
                       "syn.env3.amount", "syn.env3.dest", currentPalette.accent2Bright);
    view.setSize (300, 120);
    view.tick();
    const auto image = ui_test::snapshot (view);
    // The default attack ends at 0.0674 of the plot, and 13 + 0.0674 * 274 = 31.5 puts the handle
    // in column 31. The colour expected is the plain background, so the fill has to hide the curve
    // beneath it.
    EXPECT_TRUE (ui_test::near (pixel (image, 31, 21), currentPalette.background, 2));
    // The attack's curve reaches its top there: the handle's ring is drawn around it.
    EXPECT_FALSE (ui_test::near (pixel (image, 31, 16), overPanel (juce::Colours::transparentBlack), 2));
}

TEST_P (ViewPixels, LfoFullTurnDrawsLikeZeroAndSampleAndHoldStartsAtTheSeedValue)
{
    // Nothing ticks or polls this view between a change and its snapshot: painting reads the
    // parameters itself.
    LfoShapeView view (rig.tree());
    view.setSize (200, 80);

    rig.set ("syn.lfo1.shape", 1.0f);
    rig.set ("syn.lfo1.phase", 0.0f);
    const auto zero = ui_test::snapshot (view);
    rig.set ("syn.lfo1.phase", 360.0f);
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (view), zero));
    // A quarter turn must change the picture; otherwise a view that ignored the phase would pass
    // the comparison above.
    rig.set ("syn.lfo1.phase", 90.0f);
    EXPECT_FALSE (ui_test::sameBytes (ui_test::snapshot (view), zero));

    // iw 198, ih 78: the plot is 182 wide and 62 high around y 40.
    rig.set ("syn.lfo1.shape", 5.0f);
    rig.set ("syn.lfo1.phase", 0.0f);
    const auto image = ui_test::snapshot (view);
    // The first held value is 0.6605 of the half height of 31, so the line lies 20.5 above the
    // middle, at about y 19.5.
    const float expectedY = 40.0f - 0.6605f * 62.0f / 2.0f;
    const auto ink = currentPalette.accent2Bright;

    // All three columns expect the same height, since they lie within one held step.
    for (int x : { 20, 60, 95 })
    {
        int bestY = -1;
        float best = 0.0f;
        // Looks for the row holding the most ink in this column, leaving out the outermost two
        // rows at the top and bottom.
        for (int y = 2; y < 78; ++y)
        {
            const auto c = ui_test::pixel (image, x, y);
            const float cover = coverage (c, ink, overPanel (juce::Colours::transparentBlack));
            if (cover > best)
            {
                best = cover;
                bestY = y;
            }
        }
        // Half a pixel is added because row 19 covers y 19 to 20 and its centre is at 19.5.
        EXPECT_NEAR ((float)bestY + 0.5f, expectedY, 1.0f) << x;
    }
}

TEST_P (ViewPixels, PuckColourFollowsTheMorphSwitch)
{
    MorphPad pad (*rig.processor, rig.tree());
    pad.setSize (128, 128);
    // The puck travels from 14 to 114 on both axes, one pixel per unit, so 50 lands on 14 + 50 =
    // 64. y counts upwards, which is why a value of 0 sits at pixel row 114.
    rig.set ("syn.morph.x", 50.0f);
    rig.set ("syn.morph.y", 50.0f);

    rig.set ("syn.morph.on", 1.0f);
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (pad), 64, 64), currentPalette.accent2Bright, 1));
    rig.set ("syn.morph.on", 0.0f);
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (pad), 64, 64), currentPalette.textDim, 1));

    // x 100, y 0 moves the puck to the bottom-right of the travel area.
    rig.set ("syn.morph.x", 100.0f);
    rig.set ("syn.morph.y", 0.0f);
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (pad), 114, 114), currentPalette.textDim, 1));
}

TEST_P (ViewPixels, GridBarsDimOutsideTheLengthAndCellsShowTheirState)
{
    StepGrid grid (*rig.processor);
    grid.setSize (324, 124);
    grid.setLane (StepGrid::velocity);

    const auto well = ui_test::composed (currentPalette.well, currentPalette.background);
    // Layers the bar as the grid does: accent over well over background. Alpha 204 is 80 percent
    // for steps that play, and 51 is 20 percent for dimmed ones.
    const auto bar = [&] (juce::uint8 alpha)
    { return ui_test::composed (currentPalette.accent2.withAlpha (alpha), well); };

    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (grid), 12, 64), bar (204), 2));
    // At the starting length of 16, page 1 lies wholly beyond the end of the sequence, so the same
    // spot is dimmed.
    grid.setPage (1);
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (grid), 12, 64), bar (51), 2));

    // Length 32 brings page 1 to full colour.
    rig.set ("syn.seq.length", 1.0f);
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (grid), 12, 64), bar (204), 2));
    rig.set ("syn.seq.length", 0.0f);

    grid.setPage (0);
    // Steps are 20 pixels apart, so x 72 is step 3 (12 + 3 * 20). Row 116 lies in the on/off cell
    // beneath the bars.
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (grid), 72, 116), currentPalette.accent2, 1));
    // The step is changed directly in the processor, and the next snapshot has to show it without
    // any call on the grid.
    rig.processor->getSequencerSteps()[3].on.store (false);
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (grid), 72, 116), currentPalette.track, 1));
    // An off step's bar is dimmed too.
    EXPECT_TRUE (ui_test::near (pixel (ui_test::snapshot (grid), 72, 64), bar (51), 2));
}

TEST_P (ViewPixels, GridPitchBarsGrowFromTheMiddle)
{
    // No lane is chosen here: a new grid starts on pitch.
    StepGrid grid (*rig.processor);
    grid.setSize (324, 124);
    auto& steps = rig.processor->getSequencerSteps();
    // Both bars use the same scale: 12 semitones take the 26 pixels from y 54 to 28 and 24 take
    // the 52 down to 106. Steps 0, 1 and 2 are probed at x 12, 32 and 52.
    steps[0].pitch.store (12);
    steps[1].pitch.store (-24);
    steps[2].pitch.store (0);

    const auto image = ui_test::snapshot (grid);
    const auto full = ui_test::composed (currentPalette.accent2.withAlpha ((juce::uint8)204),
                                         ui_test::composed (currentPalette.well, currentPalette.background));
    // Baseline at y 54: +12 reaches up to y 28, -24 down to the bottom at y 106.
    EXPECT_TRUE (ui_test::near (pixel (image, 12, 40), full, 2));
    // The other side of the baseline must stay empty, which a bar growing from the bottom would
    // fail.
    EXPECT_FALSE (ui_test::near (pixel (image, 12, 70), full, 2));
    EXPECT_TRUE (ui_test::near (pixel (image, 32, 100), full, 2));
    EXPECT_FALSE (ui_test::near (pixel (image, 32, 40), full, 2));
    // A pitch of 0 is a 2-pixel bar on the baseline (rows 53 and 54; the zero line shows through in 54).
    EXPECT_TRUE (ui_test::near (pixel (image, 52, 53), full, 2));
    EXPECT_FALSE (ui_test::near (pixel (image, 52, 52), full, 2));
    EXPECT_FALSE (ui_test::near (pixel (image, 52, 56), full, 2));
}

TEST_P (ViewPixels, ArpBarsKeepThreePixelsAtTheGateFloor)
{
    rig.set ("syn.perf.mode", 1.0f);
    ArpView view (rig.tree());
    view.setSize (300, 120);

    // iw 298: steps of 17.125 from x 13; the first note (C, lowest row) is centred on y 100.
    for (auto [gate, width] : { std::pair<float, float>{ 5.0f, 3.0f }, { 100.0f, 14.125f } })
    {
        rig.set ("syn.arp.gate", gate);
        view.tick();
        const auto image = ui_test::snapshot (view);
        // The first column past the bar's right edge, holding glow but no bar: 18 for a width of 3
        // and 29 for 14.125. Its colour serves as what lies under the bar.
        const int glowOnly = (int)std::floor (14.5f + width + 0.6f);
        const auto under = pixel (image, glowOnly, 100);
        // Adding up coverage measures the width in fractions of a pixel. A bar from 14.5 to 17.5
        // gives 0.5 + 1 + 1 + 0.5 = 3.
        float sum = 0.0f;
        for (int x = 14; x < glowOnly; ++x)
            sum += coverage (pixel (image, x, 100), currentPalette.accent2, under);
        EXPECT_NEAR (sum, width, 0.3f) << gate;
    }
}

TEST_P (ViewPixels, WavetableUserWithoutATableDrawsTheLastFactoryTable)
{
    WavetableView view (*rig.processor);
    view.setSize (300, 160);

    rig.set ("syn.wt.table", 7.0f);
    view.tick();
    const auto last = ui_test::snapshot (view);
    rig.set ("syn.wt.table", 8.0f);
    view.tick();
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (view), last));
    // Another factory table has to look different; otherwise a view that ignored the table number
    // would pass.
    rig.set ("syn.wt.table", 6.0f);
    view.tick();
    EXPECT_FALSE (ui_test::sameBytes (ui_test::snapshot (view), last));
    // A factory table of 32 frames in a large view is the stack, its front frame drawn in `text`.
    EXPECT_GT (ui_test::countNear (last, currentPalette.text, 8), 40);
}

TEST_P (ViewPixels, WavetableOfOneFrameUsesTheSingleFrameDrawing)
{
    rig.set ("syn.wt.table", 8.0f);
    std::unique_ptr<Wavetable> table = sineTable (1);
    // The processor takes ownership of the table, and `table` is empty from here on.
    rig.processor->setUserWavetable (std::move (table));
    WavetableView view (*rig.processor);
    view.setSize (300, 160);
    view.tick();

    EXPECT_EQ (view.frameCounterText(), "1 / 1");
    const auto image = ui_test::snapshot (view);
    // The stack draws its front frame in `text`, as the test above counts, so no such pixels means
    // that the stack was not used.
    EXPECT_EQ (ui_test::countNear (image, currentPalette.text, 8), 0);
    EXPECT_GT (ui_test::countNear (image, currentPalette.accent2Bright, 8), 100);
}

// The range leaves out its end, giving 0 to numSkins - 1, so a skin added to that count is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P (EverySkin, ViewPixels, ::testing::Range (0, numSkins));

TEST (ViewPixelsBass, FilterCombinationOnlyWhileRouted)
{
    ViewTestRig rig; // its look-and-feel restores the stored skin: apply Bass after it
    applySkin (2);
    FilterCurveView view (rig.tree());
    view.setSize (300, 160);

    // Ticks, paints and counts pixels of the warning hue. The first number is how many plot
    // columns hold at least one, at whatever height the curve runs; the second counts such pixels
    // over the whole image.
    const auto warningColumns = [&]
    {
        view.tick();
        const auto image = ui_test::snapshot (view);
        int columns = 0, anywhere = 0;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            bool found = false;
            for (int y = 0; y < image.getHeight(); ++y)
                if (ui_test::sameHue (pixel (image, x, y), currentPalette.warning))
                {
                    found = true;
                    ++anywhere;
                }
            // The plot covers columns 13 to 286; hits in the margins count only towards
            // `anywhere`.
            if (found && x >= 13 && x < 13 + 274)
                ++columns;
        }
        return std::pair<int, int>{ columns, anywhere };
    };

    EXPECT_EQ (warningColumns().second, 0);
    rig.set ("syn.flt.routing", 1.0f);
    // 0.9 * 274 is 246.6, so at least 247 columns must show the combined curve. The tenth left
    // over allows for gaps where it can't be recognised.
    EXPECT_GE (warningColumns().first, (int)std::ceil (0.9 * 274));
    rig.set ("syn.flt.routing", 2.0f);
    EXPECT_GE (warningColumns().first, (int)std::ceil (0.9 * 274));
    // This test has no fixture to tear down, so it puts skin 0 back itself.
    applySkin (0);
}
