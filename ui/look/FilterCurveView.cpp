/*
 * Plots the modelled response of two filters and, while routing is on, of their combination.
 * tick() refreshes the snapshot in seen and asks for a repaint on a change; paint() evaluates
 * filterMagnitudeDb() once per point from that snapshot. The curves share one path member, so each
 * must be stroked before the next is built. The model works in linear amplitude relative to the
 * cutoff and converts to decibels at the end, and the plot then clamps the result to its own
 * range.
 */
#include "ui/look/FilterCurveView.h"

#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    constexpr float floorDb = -60.0f;

    float toDb (double magnitude)
    {
        // Written as a negation so that NaN takes this exit along with zero and negative values.
        // An exact notch, with magnitude 0, therefore lands on the floor instead of at minus
        // infinity.
        if (!(magnitude > 0.0))
            return floorDb;

        return juce::jmax (floorDb, (float)(20.0 * std::log10 (magnitude)));
    }

    // Two filters in parallel average their amplitudes, not their decibels.
    float parallelDb (float db1, float db2)
    {
        // Levels at or below -100 dB count as silence. One filter at 0 dB beside one at -60 dB
        // gives (1 + 0.001) / 2, about -6 dB, while two at 0 dB stay at 0 dB.
        const auto a1 = db1 > -100.0f ? std::pow (10.0, db1 / 20.0) : 0.0;
        const auto a2 = db2 > -100.0f ? std::pow (10.0, db2 / 20.0) : 0.0;
        return toDb ((a1 + a2) * 0.5);
    }
} // namespace

float filterMagnitudeDb (int mode, float frequencyHz, float cutoffHz, float resonancePercent)
{
    const double r = juce::jlimit (0.0, 1.0, (double)finiteOrZero (resonancePercent) * 0.01);
    // Frequency relative to the cutoff, so 1 is the cutoff itself. The lower limit of 1 Hz
    // prevents a division by zero.
    const double x = (double)finiteOrZero (frequencyHz) / juce::jmax ((double)finiteOrZero (cutoffHz), 1.0);
    const double q = 0.707 + 9.0 * r;
    const double oneMinusX2 = 1.0 - x * x;
    // The shared second-order denominator. It cannot reach 0: at x = 1 the second term vanishes,
    // but the first leaves 1 / q. For mode 1 that makes the level at the cutoff equal to q, from
    // about -3 dB at no resonance to about 19.7 dB at full.
    const double d = std::sqrt ((x / q) * (x / q) + oneMinusX2 * oneMinusX2);

    double m = 0.0;

    switch (mode)
    {
    case 0:
    {
        // The resonant section in series with a second, gentle one.
        const double second = std::sqrt ((x / 0.54) * (x / 0.54) + oneMinusX2 * oneMinusX2);
        // Far above the cutoff both factors grow with x squared, so the slope doubles to 24 dB per
        // octave. At x = 10 this is about -80 dB, which toDb() floors to -60, against -40 dB for
        // the single section without resonance.
        m = 1.0 / (d * second);
        break;
    }
    case 1:
    case 2:
        m = 1.0 / d;
        break;
    case 3:
        m = x * x / d;
        break;
    case 4:
        // At the cutoff the numerator equals d, so the peak stays at 0 dB and resonance only
        // narrows the band.
        m = (x / q) / d;
        break;
    case 5:
        m = std::abs (oneMinusX2) / d;
        break;
    case 6:
    {
        const double qf = 3.0 + 8.0 * r;
        // Each pair is a multiple of the cutoff and a weight. A cutoff of 500 Hz puts the peaks at
        // 500, 950 and 1550 Hz; their magnitudes are added without regard to phase.
        constexpr double peaks[3][2] = { { 1.0, 1.0 }, { 1.9, 0.7 }, { 3.1, 0.45 } };

        for (const auto& peak : peaks)
        {
            const double w = x / peak[0];
            const double oneMinusW2 = 1.0 - w * w;
            m += peak[1] * (w / qf) / std::sqrt ((w / qf) * (w / qf) + oneMinusW2 * oneMinusW2);
        }
        break;
    }
    default:
    {
        // Limited to 0.3 to 0.92; staying below 1 keeps the square root above 0. The factor (1 -
        // v) holds the peaks, at whole multiples of the cutoff, at 0 dB. Halfway between them the
        // level is (1 - v) / (1 + v), about -5.4 dB without resonance and -27.6 dB at full.
        const double v = 0.3 + 0.62 * r;
        m = (1.0 - v) / std::sqrt (1.0 - 2.0 * v * std::cos (juce::MathConstants<double>::twoPi * x) + v * v);
        break;
    }
    }

    return toDb (m);
}

FilterCurveView::FilterCurveView (juce::AudioProcessorValueTreeState& t) : tree (t)
{
    // Must keep the order of the Value enum, which indexes the same slots when paint() reads seen.
    static const char* const ids[numValues] = { "syn.flt.mode",    "syn.flt.cutoff", "syn.flt.reso",   "syn.flt2.mode",
                                                "syn.flt2.cutoff", "syn.flt2.reso",  "syn.flt.routing" };

    for (size_t i = 0; i < (size_t)numValues; ++i)
        values[i] = tree.getRawParameterValue (ids[i]);

    seen.fill (unseenValue);
    setInterceptsMouseClicks (false, false);
}

void FilterCurveView::tick()
{
    if (refreshSeenValues (values, seen))
        repaint();
}

void FilterCurveView::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const float iw = juce::jmax (0.0f, (float)getWidth() - 2.0f);
    const float ih = juce::jmax (0.0f, (float)getHeight() - 2.0f);
    paintViewPanel (g, { 1.0f, 1.0f, iw, ih });

    const juce::Rectangle<float> plot (13.0f, 13.0f, juce::jmax (iw - 24.0f, 0.0f),
                                       juce::jmax (juce::jmax (ih - 24.0f, 0.0f) - 10.0f, 0.0f));

    auto value = [this] (Value v) { return finiteOrZero (seen[(size_t)v]); };
    const int filterMode1 = juce::roundToInt (value (mode1));
    const int filterMode2 = juce::roundToInt (value (mode2));
    const int route = juce::roundToInt (value (routing));

    // Logarithmic axis over the factor 1000 from 20 Hz to 20 kHz: 100 Hz falls at 0.23 of the
    // width and 1 kHz at 0.57.
    const auto xOf = [&] (float hz)
    { return plot.getX() + plot.getWidth() * std::log (hz / 20.0f) / std::log (1000.0f); };
    // The plot spans 54 dB, from 18 at the top to -36 at the bottom, so 0 dB lies a third of the
    // way down. The clamp keeps strong peaks and the -60 dB floor on the plot's edges.
    const auto yOf = [&] (float db)
    { return plot.getY() + (18.0f - juce::jlimit (-36.0f, 18.0f, db)) * plot.getHeight() / 54.0f; };

    // Grid: 100 Hz, 1 kHz, 10 kHz and 0 dB.
    static const float gridHz[] = { 100.0f, 1000.0f, 10000.0f };
    static const char* const gridLabels[] = { "100", "1k", "10k" };
    g.setColour (palette.textFaint.withAlpha ((juce::uint8)0x33));

    if (plot.getHeight() > 0.0f)
        for (auto hz : gridHz)
            g.fillRect ((float)juce::roundToInt (xOf (hz)), plot.getY(), 1.0f, plot.getHeight());

    if (plot.getWidth() > 0.0f)
        g.fillRect (plot.getX(), (float)juce::roundToInt (yOf (0.0f)), plot.getWidth(), 1.0f);

    g.setFont (uiFontTracked (10.0f, 0.12f));
    g.setColour (palette.textFaint);

    for (int i = 0; i < 3; ++i)
        g.drawText (gridLabels[i], juce::Rectangle<float> (xOf (gridHz[i]) + 3.0f, ih - 14.0f, 40.0f, 12.0f),
                    juce::Justification::topLeft, false);

    // One point per pixel column.
    const auto buildResponse = [&] (auto&& responseDb)
    {
        response.clear();
        // At least 2 steps, so the division by n below holds even for an empty plot.
        const int n = juce::jmax ((int)plot.getWidth(), 2);

        for (int i = 0; i <= n; ++i)
        {
            // The inverse of xOf: with n = 300, step 100 gives 20 * 10 = 200 Hz at a third of the
            // width.
            const float hz = 20.0f * std::pow (1000.0f, (float)i / (float)n);
            const juce::Point<float> point (plot.getX() + (float)i, yOf (responseDb (hz)));

            if (i == 0)
                response.startNewSubPath (point);
            else
                response.lineTo (point);
        }
    };

    const auto filter1 = [&] (float hz) { return filterMagnitudeDb (filterMode1, hz, value (cutoff1), value (reso1)); };
    const auto filter2 = [&] (float hz) { return filterMagnitudeDb (filterMode2, hz, value (cutoff2), value (reso2)); };

    buildResponse (filter1);
    g.setColour (palette.accent.withAlpha ((juce::uint8)0x59));
    g.strokePath (response, juce::PathStrokeType (1.2f));

    buildResponse (filter2);
    g.setColour (palette.accent4.withAlpha ((juce::uint8) (route != 0 ? 230 : 89)));
    g.strokePath (response, juce::PathStrokeType (route != 0 ? 1.8f : 1.2f));

    if (route != 0)
    {
        buildResponse (
            [&] (float hz)
            {
                const auto db1 = filter1 (hz);
                const auto db2 = filter2 (hz);
                // In series the amplitudes multiply, so the decibels add: -6 and -6 give -12.
                // Every other non-zero route is drawn as parallel.
                return route == 1 ? db1 + db2 : parallelDb (db1, db2);
            });

        if (plot.getHeight() > 0.0f)
        {
            // A copy, because response is stroked afterwards and must not gain the closing edges
            // along the plot's border.
            auto area = response;
            area.lineTo (plot.getBottomRight());
            area.lineTo (plot.getBottomLeft());
            area.closeSubPath();
            g.setGradientFill (juce::ColourGradient (palette.warning.withAlpha ((juce::uint8)0x47), 0.0f, plot.getY(),
                                                     palette.warning.withAlpha ((juce::uint8)0), 0.0f, plot.getBottom(),
                                                     false));
            g.fillPath (area);
        }

        g.setColour (palette.warning);
        g.strokePath (response,
                      juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Legend, laid out from the right.
    struct Item
    {
        juce::String text;
        juce::Colour colour;
    };

    Item items[3];
    int numItems = 0;

    if (route != 0)
        items[numItems++] = { nimbra::text::tr (route == 1 ? "SERIAL" : "PARALLEL"), palette.warning };

    // Items are placed from the right, so the reading order on screen is F1, F2 and then the
    // routing name.
    items[numItems++] = { "F2", palette.accent4 };
    items[numItems++] = { "F1", palette.accent.withAlpha ((juce::uint8)0xb2) };

    const auto font = uiFont (10.5f, true);
    g.setFont (font);
    juce::Rectangle<float> legend (13.0f, 9.0f, juce::jmax (iw - 24.0f, 0.0f),
                                   juce::jmin (juce::jmax (ih - 16.0f, 0.0f), 14.0f));

    for (int i = 0; i < numItems; ++i)
    {
        const auto& item = items[i];
        // The 22 pixels hold the 12 pixel bar, a 4 pixel gap and 6 pixels of spacing. When room
        // runs out, the items placed last, on the left, shrink first.
        const float width = juce::jmin (legend.getWidth(), textWidth (font, item.text) + 22.0f);
        const auto itemArea = legend.removeFromRight (width);
        // An item narrower than the bar keeps the bar centred on it: a width of 8 moves the bar 2
        // pixels to the left.
        const float barX = itemArea.getX() - (width < 12.0f ? (12.0f - width) * 0.5f : 0.0f);

        g.setColour (item.colour);
        g.fillRoundedRectangle (barX, itemArea.getCentreY() - 1.5f, 12.0f, 3.0f, 1.5f);

        const float textX = itemArea.getX() + juce::jmin (width, 12.0f) + 4.0f;
        g.drawText (item.text,
                    juce::Rectangle<float> (textX, itemArea.getY(), juce::jmax (0.0f, itemArea.getRight() - textX),
                                            itemArea.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    if (route == 0)
        drawViewHint (g, nimbra::text::tr ("FILTER 2 IS OFF: CHOOSE SERIAL OR PARALLEL"),
                      { plot.getX() + 4.0f, plot.getY() + 0.7f * plot.getHeight(),
                        juce::jmax (plot.getWidth() - 8.0f, 0.0f), juce::jmax (0.3f * plot.getHeight(), 0.0f) },
                      juce::Justification::centred);
}
} // namespace solvantrix
