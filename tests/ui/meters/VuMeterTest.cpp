// The VU meters: the needle scale, the ballistics of the power, the needles and the held peak under an
// injected clock, non-finite readings, the lit and dim face, and repaints only on change.

#include "ui/look/VuMeter.h"
#include "core/LevelBlock.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace solvantrix;

namespace
{
// A VU meter on its own accumulator, fed 1455-sample ticks of a 1 kHz sine at 44.1 kHz, on a clock that
// moves 33 ms a tick.
struct VuRig
{
    LevelAccumulator accumulator;
    double nowMs = 1000.0;
    bool active = true;
    VuMeter meter{ &accumulator, "IN", [this] { return active; }, [this] { return nowMs; } };
    double phase = 0.0;

    static constexpr int samplesPerTick = 1455;

    void addSine (float peak)
    {
        juce::AudioBuffer<float> buffer (2, samplesPerTick);
        for (int i = 0; i < samplesPerTick; ++i)
        {
            const auto x = peak * (float)std::sin (phase);
            phase += juce::MathConstants<double>::twoPi * 1000.0 / 44100.0;
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }
        accumulator.add (buffer, 2, samplesPerTick);
    }

    void tick (double stepMs = 33.0)
    {
        nowMs += stepMs;
        meter.tick();
    }

    // ticks of the sine for the given time
    void play (float peak, double seconds)
    {
        for (int k = 0; k < (int)std::round (seconds * 1000.0 / 33.0); ++k)
        {
            addSine (peak);
            tick();
        }
    }

    float power (int channel) const { return std::pow (10.0f, meter.getLevelDb (channel) / 10.0f); }
};
} // namespace

TEST (VuMeter, NeedlePositionIsLinearInAmplitudeBetweenMinus20AndPlus3)
{
    const struct
    {
        float vu, position;
    } cases[] = { { -20.0f, 0.0f }, { -10.0f, 0.1647f }, { 0.0f, 0.6857f },
                  { 3.0f, 1.0f },   { 6.0f, 1.04f },     { -40.0f, -0.02f },
                  { 20.0f, 1.04f }, { -100.0f, -0.02f }, { std::numeric_limits<float>::quiet_NaN(), -0.02f } };

    for (const auto& c : cases)
        EXPECT_NEAR (vuNeedlePosition (c.vu), c.position, 1.0e-4f) << c.vu;
}

TEST (VuMeter, SineSettlesAtZeroVuAndThePeakHoldsThenFalls)
{
    VuRig rig;
    rig.play (0.178f, 3.0);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (rig.meter.getNeedle (c), 0.6857f, 0.005f) << c;
        EXPECT_NEAR (rig.meter.getLevelDb (c), -18.0f, 0.05f) << c;
    }
    EXPECT_EQ (rig.meter.getReadout(), "-15.0");
    EXPECT_FALSE (rig.meter.isOver());

    // 1.4 s of a quieter sine: still held; by 1.8 s down to the new peak, and never below it
    rig.play (0.1f, 1.4);
    EXPECT_EQ (rig.meter.getReadout(), "-15.0");
    rig.play (0.1f, 0.4);
    EXPECT_EQ (rig.meter.getReadout(), "-20.0");
    rig.play (0.1f, 2.0);
    EXPECT_EQ (rig.meter.getReadout(), "-20.0");

    // a peak reaching -1 dBFS lights the over lamp for a second
    rig.play (0.95f, 0.033);
    EXPECT_TRUE (rig.meter.isOver());
    rig.play (0.1f, 0.9);
    EXPECT_TRUE (rig.meter.isOver());
    rig.play (0.1f, 0.2);
    EXPECT_FALSE (rig.meter.isOver());
}

TEST (VuMeter, TimeStepsAreClampedBetweenOneAndHundredMilliseconds)
{
    const struct
    {
        double stepMs;
        double seconds;
    } cases[] = { { 2000.0, 0.1 }, { 100.0, 0.1 }, { 33.0, 0.033 }, { 0.2, 0.001 }, { 0.0, 0.001 } };

    for (const auto& c : cases)
    {
        VuRig rig;
        rig.play (0.178f, 3.0);
        const auto before = rig.power (0);

        // one tick of silent samples after the step: the power moves 1 - e^(-dt / 0.3) of the way to 0
        juce::AudioBuffer<float> silence (2, 100);
        silence.clear();
        rig.accumulator.add (silence, 2, 100);
        rig.tick (c.stepMs);

        const auto moved = 1.0 - rig.power (0) / before;
        EXPECT_NEAR (moved, 1.0 - std::exp (-c.seconds / 0.3), 1.0e-3) << c.stepMs;
    }
}

TEST (VuMeter, TicksWithoutSamplesHoldTheNeedles)
{
    VuRig rig;
    rig.play (0.178f, 3.0);
    const auto level = rig.meter.getLevelDb (0);
    const auto needle = rig.meter.getNeedle (0);

    for (int k = 0; k < 30; ++k)
        rig.tick();

    EXPECT_FLOAT_EQ (rig.meter.getLevelDb (0), level);
    EXPECT_NEAR (rig.meter.getNeedle (0), needle, 1.0e-3f);
    EXPECT_NEAR (rig.meter.getNeedle (1), needle, 1.0e-3f);
}

TEST (VuMeter, NonFiniteReadingsFallBackToSilenceAtOnce)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        VuRig rig;
        rig.play (0.178f, 3.0);

        LevelAccumulator::Block block;
        block.empty = false;
        block.numSamples = 1455;
        block.sumOfSquares = { bad, 1455.0f * 0.0158f };
        block.peak = { 0.178f, 0.178f };
        rig.accumulator.add (block);
        rig.tick();

        EXPECT_FLOAT_EQ (rig.meter.getLevelDb (0), -100.0f) << bad;
        EXPECT_NEAR (rig.meter.getLevelDb (1), -18.0f, 0.1f) << "the other channel goes on";
        EXPECT_TRUE (std::isfinite (rig.meter.getNeedle (0)));
        EXPECT_TRUE (std::isfinite (rig.meter.getNeedle (1)));

        // a non-finite peak reads as no peak: the held peak stays finite and falls as in silence
        block.sumOfSquares = { 0.0f, 0.0f };
        block.peak = { bad, bad };
        rig.accumulator.add (block);
        rig.tick();
        EXPECT_TRUE (std::isfinite (rig.meter.getHeldPeakDb()));
        EXPECT_NEAR (rig.meter.getHeldPeakDb(), 20.0f * std::log10 (0.178f), 1.0e-3f) << bad;
        EXPECT_EQ (rig.meter.getReadout(), "-15.0");

        rig.play (0.178f, 3.0);
        EXPECT_NEAR (rig.meter.getNeedle (0), 0.6857f, 0.005f) << bad;
    }
}

TEST (VuMeter, TheFaceIsLitOnlyWhileActive)
{
    applySkin (1);
    VuRig rig;
    rig.meter.setSize (224, 132);

    // (40, 50) lies 111 px from the pivot (112, 135.7): clear of the scale, its labels and the needles
    for (const bool active : { true, false })
    {
        rig.active = active;
        rig.tick();
        EXPECT_EQ (rig.meter.isLit(), active);

        const auto face = ui_test::pixel (ui_test::snapshot (rig.meter), 40, 50);
        const auto distanceTo = [&] (juce::Colour c)
        {
            return std::abs (face.getRed() - c.getRed()) + std::abs (face.getGreen() - c.getGreen()) +
                   std::abs (face.getBlue() - c.getBlue());
        };
        const auto lit = distanceTo (juce::Colour (0xfff3e2bd));
        const auto dim = distanceTo (juce::Colour (0xff6d6457));
        EXPECT_EQ (lit < dim, active) << face.toDisplayString (true);
    }
}

TEST (VuMeter, RepaintsOnlyOnVisibleChange)
{
    VuRig rig;
    rig.meter.setSize (224, 132);
    rig.meter.setVisible (true);
    ui_test::RepaintCounter repaints (rig.meter);

    rig.tick();
    EXPECT_EQ (repaints.count(), 1) << "the first tick shows the meter";

    rig.play (0.178f, 4.0);
    repaints.reset();
    rig.play (0.178f, 3.0);
    EXPECT_EQ (repaints.count(), 0) << "a settled sine";

    // the lit state alone repaints
    rig.active = false;
    rig.play (0.178f, 0.033);
    EXPECT_EQ (repaints.count(), 1);

    // a needle that moves repaints on every visible step
    repaints.reset();
    rig.play (0.02f, 0.33);
    EXPECT_GE (repaints.count(), 8);
}
