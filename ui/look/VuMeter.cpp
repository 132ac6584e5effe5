/*
 * Turns drained level measurements into needle movement and a peak readout, and draws the
 * instrument. tick() integrates the power of both channels, moves the needles by a spring, updates
 * the peak hold and over timer, and copies the result into the painted state only when the change
 * is visible. paint() takes the moving parts from that painted state. Scale marks and needles
 * share the path from vuNeedlePosition through scaleAngle to polar, which keeps them aligned.
 */
#include "ui/look/VuMeter.h"

#include "core/LevelBlock.h"
#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/VuWindow.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    const juce::Colour ink{ 0xff2a2218 };
    const juce::Colour red{ 0xffc8412f };
    const juce::Colour leftNeedle{ 0xff1d1914 };
    const juce::Colour rightNeedle{ 0xff9a4a1c };

    // the scale spans +-46 degrees, measured from vertical
    float scaleAngle (float position) noexcept
    {
        // Position 0 gives -0.803 rad (-46 degrees), 0.5 points straight up and 1 gives +46
        // degrees.
        return position * 1.6057029f - 0.80285144f;
    }

    juce::Point<float> polar (juce::Point<float> pivot, float radius, float angle) noexcept
    {
        // Angle 0 lies straight above the pivot and grows clockwise, as in Path::addCentredArc;
        // the cosine is subtracted because y grows downwards.
        return { pivot.x + radius * std::sin (angle), pivot.y - radius * std::cos (angle) };
    }

    struct ScaleTick
    {
        float vu;
        bool major;
    };

    constexpr ScaleTick scaleTicks[] = { { -20.0f, true }, { -10.0f, true }, { -7.0f, true },  { -5.0f, true },
                                         { -3.0f, true },  { -2.0f, false }, { -1.0f, false }, { 0.0f, true },
                                         { 1.0f, false },  { 2.0f, false },  { 3.0f, true } };
} // namespace

float vuNeedlePosition (float vu) noexcept
{
    // A non-finite reading, positive infinity included, rests at the low end.
    const auto v = juce::jlimit (-40.0f, 6.0f, std::isfinite (vu) ? vu : -40.0f);
    const auto low = std::pow (10.0f, -1.0f);
    // Maps amplitude 0.1 (-20 VU) to 0 and 1.413 (+3 VU) to 1. For 0 VU this is 0.9 / 1.313, about
    // 0.686.
    const auto p = (std::pow (10.0f, v / 20.0f) - low) / (std::pow (10.0f, 0.15f) - low);
    return juce::jlimit (-0.02f, 1.04f, p);
}

// The accumulator is not owned and may be null. lastTickMs is initialised by calling `clock`, so
// `clock` must stay declared before it in the class.
VuMeter::VuMeter (LevelAccumulator* accumulatorToDrain, const juce::String& labelText, std::function<bool()> activeWhen,
                  Clock clockToUse)
    : accumulator (accumulatorToDrain), label (labelText), isActive (std::move (activeWhen)),
      clock (clockToUse ? std::move (clockToUse) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); })),
      lastTickMs (clock())
{
    setTooltip (nimbra::text::tr ("VU meter: the needles show the RMS level of each channel (0 VU = -18 dBFS); the "
                                  "readout under it holds the peak in dBFS"));
}

void VuMeter::tick()
{
    const auto now = clock();
    // A pause of two seconds counts as 0.1 s, and a clock that stands still or runs back counts as
    // 1 ms, so dt stays positive and bounded.
    const auto dt = (float)juce::jlimit (0.001, 0.1, (now - lastTickMs) / 1000.0);
    lastTickMs = now;

    LevelAccumulator::Drained drained;
    if (accumulator != nullptr)
        drained = accumulator->drain();

    const auto n = drained.sampleCount;
    // The share of the old power that survives dt, which makes the integration independent of the
    // tick rate: 30 ms keeps exp(-0.1), about 0.905.
    const auto a = std::exp (-dt / integrationSeconds);
    std::array<float, 2> peak{};

    for (size_t c = 0; c < 2; ++c)
    {
        const auto meanSquare = drained.meanSquare ((int)c);
        // An infinite peak would otherwise stay in heldPeakDb, since subtracting the fall from
        // infinity changes nothing.
        peak[c] = std::isfinite (drained.peak[c]) ? drained.peak[c] : 0.0f;

        // An integrated NaN would stay for good: a non-finite reading is silence, at once.
        if (!std::isfinite (drained.sumOfSquares[c]) || !std::isfinite (meanSquare))
            power[c] = 0.0f;
        else if (n >= 1)
            power[c] += (meanSquare - power[c]) * (1.0f - a);

        // Power takes a factor of 10, not 20: 0.01 is -20 dB. The floor of 1e-10 gives -100 dB and
        // avoids the logarithm of zero.
        levelDb[c] = 10.0f * std::log10 (juce::jmax (power[c], 1.0e-10f));
        const auto target = vuNeedlePosition (levelDb[c] + 18.0f);

        // semi-implicit Euler in four sub-steps
        const auto h = dt / 4.0f;
        // The longest dt gives steps of 25 ms, where the spring is stable. A single step of 100 ms
        // would diverge, because damping * 0.1 exceeds 2. The needle must use the velocity just
        // updated.
        for (int step = 0; step < 4; ++step)
        {
            velocity[c] += ((target - needle[c]) * spring - velocity[c] * damping) * h;
            needle[c] += velocity[c] * h;
        }
        // Slightly wider than the range of the target, which leaves some room for overshoot.
        needle[c] = juce::jlimit (-0.03f, 1.05f, needle[c]);
    }

    // The louder channel decides, with a floor of -120 dB.
    const auto pk = 20.0f * std::log10 (juce::jmax (peak[0], peak[1], 1.0e-6f));
    holdTimer += dt;
    // An equal peak counts as new and restarts the hold time.
    if (heldPeakDb <= pk)
    {
        heldPeakDb = pk;
        holdTimer = 0.0f;
    }
    else if (holdTimer > holdSeconds)
    {
        // The fall stops at the present peak; a tick of 30 ms lowers the held value by at most 0.6
        // dB.
        heldPeakDb = juce::jmax (heldPeakDb - holdFallDbPerSecond * dt, pk);
    }

    // The over lamp stays on for a second after the last peak at or above -1 dBFS. sinceOver
    // starts at 10, so the lamp is off at first.
    if (pk >= -1.0f)
        sinceOver = 0.0f;
    else
        sinceOver += dt;

    const auto lit = isActive ? isActive() : true;
    const auto over = sinceOver < 1.0f;
    const auto text = heldPeakDb > -60.0f ? juce::String (heldPeakDb, 1) : juce::String ("-inf");

    // Compares with the needle as last painted, not with the previous tick, so a slow drift adds
    // up until it is drawn. paintedNeedle starts at -1, which makes the first tick repaint.
    if (std::abs (needle[0] - paintedNeedle[0]) > repaintStep ||
        std::abs (needle[1] - paintedNeedle[1]) > repaintStep || text != readout || lit != paintedLit ||
        over != paintedOver)
    {
        paintedNeedle = needle;
        readout = text;
        paintedLit = lit;
        paintedOver = over;
        repaint();
    }
}

void VuMeter::paint (juce::Graphics& g)
{
    const auto iw = juce::jmax ((float)getWidth() - 2.0f, 0.0f);
    const auto ih = juce::jmax ((float)getHeight() - 2.0f, 0.0f);

    paintVuWindow (g, { 1.0f, 1.0f, iw, ih }, 9.0f);

    const auto fw = juce::jmax (iw - 18.0f, 0.0f);
    // Beyond the margins, 18 pixels are kept free below the face for the readout: a height of 120
    // gives ih = 118 and fh = 84.
    const auto fh = juce::jmax (juce::jmax (ih - 16.0f, 0.0f) - 18.0f, 0.0f);
    const juce::Rectangle<float> face (10.0f, 9.0f, fw, fh);
    const auto midX = 10.0f + fw / 2.0f;

    juce::Path facePath;
    facePath.addRoundedRectangle (face, 6.0f);

    const juce::Colour faceColour (paintedLit ? 0xfff3e2bd : 0xff6d6457);
    g.setGradientFill (juce::ColourGradient (faceColour, midX, 9.0f + 0.35f * fh,
                                             faceColour.darker (paintedLit ? 0.35f : 0.5f), 10.0f, 9.0f + fh, true));
    g.fillPath (facePath);

    if (paintedLit)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffb04a).withAlpha (0.28f), midX, 9.0f + fh,
                                                 juce::Colour (0xffffb04a).withAlpha (0.0f), midX, 9.0f, false));
        g.fillPath (facePath);
    }

    {
        // The pivot and the lower needle ends can lie below the face; the clip hides what sticks
        // out, and ends with this block.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (facePath);

        // With the pivot 0.32 fh below the face and a radius of 0.98 fh, the top of the arc sits
        // 0.34 fh under the upper edge.
        const juce::Point<float> pivot (midX, 9.0f + fh + 0.32f * fh);
        const auto R = 0.98f * fh;
        const auto zeroVu = vuNeedlePosition (0.0f);

        juce::Path quiet, loud;
        quiet.addCentredArc (pivot.x, pivot.y, R, R, 0.0f, scaleAngle (0.0f), scaleAngle (zeroVu), true);
        loud.addCentredArc (pivot.x, pivot.y, R, R, 0.0f, scaleAngle (zeroVu), scaleAngle (1.0f), true);
        g.setColour (ink.withAlpha (0.85f));
        g.strokePath (quiet, juce::PathStrokeType (1.2f));
        g.setColour (red);
        g.strokePath (loud, juce::PathStrokeType (3.2f));

        g.setFont (uiFont (juce::jlimit (7.5f, 10.0f, 0.11f * fh), true));
        for (const auto& t : scaleTicks)
        {
            const auto angle = scaleAngle (vuNeedlePosition (t.vu));
            const auto colour = t.vu > 0.0f ? red : ink;
            const auto length = t.major ? 7.0f : 4.0f;
            g.setColour (colour);
            // Marks start a pixel outside the arc and run inwards, leaving the space beyond it for
            // the numbers.
            g.drawLine (juce::Line<float> (polar (pivot, R + 1.0f, angle), polar (pivot, R + 1.0f - length, angle)),
                        t.major ? 1.4f : 1.0f);

            if (t.major)
            {
                // Negative marks lose their sign: -20 reads "20", while 3 reads "+3".
                const auto text = t.vu > 0.0f ? "+" + juce::String ((int)t.vu) : juce::String ((int)std::abs (t.vu));
                g.drawText (text, juce::Rectangle<float> (24.0f, 11.0f).withCentre (polar (pivot, R + 9.0f, angle)),
                            juce::Justification::centred, false);
            }
        }

        g.setColour (ink);
        g.setFont (uiFont (juce::jlimit (9.0f, 13.0f, 0.15f * fh), true).withExtraKerningFactor (0.1f));
        g.drawText ("VU", juce::Rectangle<float> (10.0f, 9.0f + 0.48f * fh, fw, 0.2f * fh),
                    juce::Justification::centred, false);

        const juce::Rectangle<float> labels (17.0f, 14.0f, juce::jmax (fw - 14.0f, 0.0f),
                                             juce::jmax (fh - 10.0f, 0.0f));
        g.setFont (uiFontTracked (8.5f, 0.15f));
        g.setColour (ink.withAlpha ((juce::uint8)0xbf));
        g.drawText (label, labels, juce::Justification::topLeft, false);
        g.setColour (leftNeedle);
        g.drawText ("L", labels, juce::Justification::bottomLeft, false);
        g.setColour (rightNeedle);
        g.drawText ("R", labels, juce::Justification::bottomRight, false);

        // R first, so L lies on top
        for (const int c : { 1, 0 })
        {
            const auto angle = scaleAngle (paintedNeedle[(size_t)c]);
            const juce::Line<float> line (polar (pivot, 0.25f * R, angle), polar (pivot, R + 4.0f, angle));
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x29));
            g.drawLine (juce::Line<float> (line.getStart() + juce::Point<float> (1.5f, 2.0f),
                                           line.getEnd() + juce::Point<float> (1.5f, 2.0f)),
                        1.5f);
            g.setColour (c == 0 ? leftNeedle : rightNeedle);
            g.drawLine (line, c == 0 ? 1.5f : 1.3f);
        }

        // The glass sheen comes after the needles so that it covers them too.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8)0x38), 0.0f, 9.0f,
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, 9.0f + 0.45f * fh,
                                                 false));
        g.fillRect (juce::Rectangle<float> (10.0f, 9.0f, fw, 0.45f * fh));
    }

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x99));
    g.drawRoundedRectangle (face, 6.0f, 1.5f);

    const auto rh = juce::jmin (ih, 19.0f);
    // Aligns the readout strip with the bottom of the window; its text leaves up to 40 pixels at
    // the right for the lamp.
    const auto y = ih + 1.0f - rh;
    const auto th = juce::jmax (rh - 4.0f, 0.0f);
    const auto Wr = juce::jmax (iw - 24.0f, 0.0f);
    const auto lw = juce::jmin (Wr, 40.0f);

    g.setFont (uiFont (10.5f));
    g.setColour (currentPalette.textDim);
    g.drawText (nimbra::text::tr ("PEAK") + "  " + readout + " dBFS", juce::Rectangle<float> (13.0f, y, Wr - lw, th),
                juce::Justification::centredLeft, false);

    const juce::Rectangle<float> lamp (13.0f + Wr - 8.5f, y + th / 2.0f - 3.5f, 7.0f, 7.0f);
    const auto& alert = currentPalette.alert;
    if (paintedOver)
    {
        g.setColour (alert.withAlpha ((juce::uint8)0x4c));
        g.fillEllipse (lamp.expanded (3.0f));
    }
    g.setColour (paintedOver ? alert : alert.withAlpha ((juce::uint8)0x2e));
    g.fillEllipse (lamp);
}
} // namespace solvantrix
