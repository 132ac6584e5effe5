/*
 * Turns the shared peak levels into a two-bar meter with ballistics, a peak number and a lamp.
 * Each tick reads the two channels' peaks, moves the bars and holds, updates the latch, and asks
 * for a repaint when the picture would visibly change. Painting works from that stored state and
 * does not read the levels itself, so tick has to run for the meter to move. A click clears the
 * held state and marks the painted picture as stale, which leaves the redraw to the next tick.
 */
#include "ui/look/LevelMeter.h"

#include "core/LevelBlock.h"
#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

#include <cmath>
#include <limits>

namespace solvantrix
{
namespace
{
    float meterDecibels (float x) noexcept
    {
        // The floor keeps silence finite: log10 of 0 would be minus infinity and would spoil the
        // sum tick compares.
        return x > 1.0e-6f ? 20.0f * std::log10 (x) : -120.0f;
    }

    // -60 dB at the bottom of a bar, +3 dB at its top
    float barPosition (float decibels) noexcept
    {
        // The scale spans 63 dB, so -12 dB lands at 48 / 63, about 0.76 of the bar; levels outside
        // the span are pinned to its ends.
        return juce::jlimit (0.0f, 1.0f, (decibels + 60.0f) / 63.0f);
    }

    float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }
} // namespace

LevelMeter::LevelMeter (LevelBlock* levelsToShow, bool isOutput) : levels (levelsToShow), output (isOutput)
{
    using nimbra::text::tr;
    setTooltip (output ? tr ("Output level (dBFS). The number is the highest peak; the red LED latches when the "
                             "signal exceeds 0 dBFS before the clip guard. Click to reset.")
                       : tr ("External input level (dBFS). Keep it below -6 dB; red means the input is overloaded. "
                             "Click to reset."));
}

void LevelMeter::tick()
{
    for (size_t c = 0; c < 2; ++c)
    {
        float b = 0.0f;
        if (levels != nullptr)
            b = finiteOrZero ((output ? levels->outputPeak[c] : levels->inputPeak[c]).load (std::memory_order_relaxed));

        // A louder peak shows at once; otherwise the bar drops by about 1.3 dB a tick.
        display[c] = juce::jmax (display[c] * displayFall, b);
        highest = juce::jmax (highest, b);

        // An equal peak counts too, so a steady tone keeps restarting the countdown. After the
        // last such peak the hold stays for 45 ticks and first drops on the 46th.
        if (b >= hold[c])
        {
            hold[c] = b;
            countdown[c] = holdTicks;
        }
        else if (--countdown[c] < 0)
        {
            countdown[c] = -1; // stays below zero without running down to overflow
            hold[c] *= holdFall;
        }
    }

    // The output lamp copies the shared flag, so it goes out whenever that flag is cleared. The
    // input lamp keeps its own state and stays lit until mouseDown.
    if (output)
        latch = levels != nullptr && levels->clipped.load (std::memory_order_relaxed);
    else
        latch = latch || highest >= 1.0f;

    // Four silent values sum to -480, well away from the initial painted signature of 0, so the
    // first tick of a silent meter repaints.
    const auto signature =
        meterDecibels (display[0]) + meterDecibels (display[1]) + meterDecibels (hold[0]) + meterDecibels (hold[1]);

    // written so that a NaN counts as a change
    if (!(std::abs (signature - paintedSignature) < 0.1f) || latch != paintedLatch)
    {
        paintedSignature = signature;
        paintedLatch = latch;
        repaint();
    }
}

void LevelMeter::mouseDown (const juce::MouseEvent&)
{
    // Only the output meter owns a claim on this flag; a click on the input meter leaves it set.
    if (output && levels != nullptr)
        levels->clipped.exchange (false);

    latch = false;
    // The countdowns need no reset: with the hold at 0 the next tick's peak is at least equal and
    // restarts them. The bars are left to fall by themselves.
    hold = {};
    highest = 0.0f;
    paintedSignature = std::numeric_limits<float>::quiet_NaN(); // the next tick repaints
}

juce::String LevelMeter::getNumberText() const
{
    // Peaks of -100 dBFS or less show as dashes; a peak of 0.5 reads -6.0.
    return highest > 1.0e-5f ? juce::String (20.0f * std::log10 (highest), 1) : juce::String ("--");
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const auto W = (float)getWidth();
    const auto H = (float)getHeight();

    // The output meter gives up to 22 units on its left to the dB scale; the input meter uses its
    // full width.
    const auto sw = output ? juce::jmin (W, 22.0f) : 0.0f;
    const auto x = sw;
    const auto a = W - sw;

    const auto lh = juce::jmin (H, 13.0f);
    g.setFont (uiFont (10.5f, true));
    g.setColour (palette.textDim);
    g.drawText (output ? "OUT" : "IN", juce::Rectangle<float> (x, 0.0f, a, lh), juce::Justification::centred, false);

    const auto nh = juce::jmin (H - lh, 14.0f);
    g.setFont (uiFont (10.5f));
    g.setColour (paintedLatch ? palette.alert : palette.text);
    g.drawText (getNumberText(), juce::Rectangle<float> (x, H - nh, a, nh), juce::Justification::centred, false);

    // What the caption and number leave is shared by lamp, gap and bars. At a height of 200 that
    // is 173: the lamp takes 7, the gap 3 and the bars 161, ending 2 above the number.
    const auto r = juce::jmax (H - lh - nh, 0.0f);
    const auto ledH = juce::jmin (r, 7.0f);
    const auto gap = juce::jmax (juce::jmin (r - ledH, 3.0f), 0.0f);
    const auto bt = lh + ledH + gap;
    const auto bh = juce::jmax (r - ledH - gap - 2.0f, 0.0f);
    const auto bb = bt + bh;

    g.setColour (paintedLatch ? palette.alert : palette.alert.withAlpha ((juce::uint8)0x26));
    g.fillRoundedRectangle (x + 1.0f, lh, juce::jmax (a - 2.0f, 0.0f), ledH, 2.0f);

    const auto meterColour = output ? palette.accent4 : palette.accent;
    // The gradient spans the whole bar, not its filled part, so a colour belongs to a level: the
    // warning stop sits near -4.6 dB and the plain colour starts near -15.9 dB.
    juce::ColourGradient fill (palette.alert, 0.0f, bt, meterColour, 0.0f, bb, false);
    fill.addColour (0.12, palette.warning);
    fill.addColour (0.30, meterColour);

    const auto bw = (a - 3.0f) / 2.0f;
    for (int c = 0; c < 2; ++c)
    {
        const auto bx = x + (float)c * (bw + 3.0f);
        g.setColour (palette.well);
        g.fillRoundedRectangle (bx, bt, bw, bh, 2.0f);

        const auto top = bb - barPosition (meterDecibels (display[(size_t)c])) * bh;
        if (bb - top > 0.0f)
        {
            g.setGradientFill (fill);
            g.fillRoundedRectangle (bx, top, bw, bb - top, 2.0f);
        }

        const auto h = hold[(size_t)c];
        // A hold of exactly 1.0 keeps the normal colour, although the same peak already latches
        // the input lamp.
        g.setColour (h > 1.0f ? palette.alert : palette.text.withAlpha ((juce::uint8)0xcc));
        g.fillRect (bx, bb - barPosition (meterDecibels (h)) * bh, bw, 1.5f);
    }

    if (a > 0.0f)
    {
        // Marks 0 dBFS, which lies 60 / 63 of the way up; rounding down keeps the line on a whole
        // pixel.
        g.setColour (palette.textDim);
        g.fillRect (x, std::floor (bb - bh * 60.0f / 63.0f), a, 1.0f);
    }

    if (output)
    {
        g.setFont (uiFont (9.0f));
        g.setColour (palette.textDim);
        // The labels are decibels below 0 dBFS, placed on the bars' own scale: 12 sits 48 / 63 of
        // the way up, with its 12-unit box centred there.
        for (const auto n : { 0, 12, 24, 48 })
            g.drawText (juce::String (n),
                        juce::Rectangle<float> (0.0f, bb - (float)(60 - n) / 63.0f * bh - 6.0f, sw - 4.0f, 12.0f),
                        juce::Justification::centredRight, false);
    }
}
} // namespace solvantrix
