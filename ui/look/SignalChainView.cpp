/*
 * Draws the effect chain as a diagram whose boxes, wires and tubes follow the switches and the two
 * level meters. Each tick gathers the switch states, works out glow, flicker and activity, and
 * repaints when one of them has changed enough to see. Paint lays out the terminals and five boxes
 * first, then draws the wires for serial or parallel routing, and last the boxes with their icons
 * over them. It reads the states and levels stored by tick and not the parameters, so the diagram
 * is only as current as the last tick.
 */
#include "ui/look/SignalChainView.h"

#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/VuMeter.h"
#include "ui/look/VuWindow.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    const juce::Colour amber{ 0xffffb04a };

    // in the order of the states, without "any noise on"
    const char* const switchIds[] = { "lofi.enable",  "lofi.tube.on", "lofi.tape.on",  "lofi.motion.on",
                                      "lofi.echo.on", "lofi.routing", "lofi.noiseSolo" };

    const char* const noiseSwitchIds[] = { "lofi.hiss.on",   "lofi.surface.on",   "lofi.crackle.on", "lofi.clicks.on",
                                           "lofi.pops.on",   "lofi.dust.on",      "lofi.mech.on",    "lofi.hum.on",
                                           "lofi.rumble.on", "lofi.background.on" };

    // a missing parameter, or a NaN, reads as off
    bool isOn (const std::atomic<float>* value) noexcept
    {
        return value != nullptr && value->load (std::memory_order_relaxed) > 0.5f;
    }

    // A missing meter reads -100 dB, which lies below the ranges used in tick and so counts as
    // silence.
    float levelOf (const VuMeter* meter, int channel) noexcept
    {
        return meter != nullptr ? meter->getLevelDb (channel) : -100.0f;
    }

    void wire (juce::Graphics& g, float x1, float y1, float x2, float y2)
    {
        g.drawLine (x1, y1, x2, y2, 2.0f);
    }
} // namespace

void paintTerminal (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool enabled)
{
    // The lamp is centred 6 pixels above the middle of the area, leaving room for the label below;
    // paint runs its wires at that same height.
    g.setColour (enabled ? amber : juce::Colours::white.withAlpha ((juce::uint8)0x40));
    g.fillEllipse (area.getCentreX() - 6.0f, area.getCentreY() - 12.0f, 12.0f, 12.0f);

    g.setFont (uiFontTracked (9.0f, 0.15f));
    g.setColour (currentPalette.textDim);
    g.drawText (text, juce::Rectangle<float> (area.getX(), area.getCentreY() + 3.0f, area.getWidth(), 12.0f),
                juce::Justification::centredTop, false);
}

// Takes a random seed, so separate views flicker differently; the other constructor makes the
// flicker repeatable.
SignalChainView::SignalChainView (juce::AudioProcessorValueTreeState& tree, const VuMeter* in, const VuMeter* out)
    : SignalChainView (tree, in, out, juce::Random::getSystemRandom().nextInt64())
{
}

SignalChainView::SignalChainView (juce::AudioProcessorValueTreeState& tree, const VuMeter* in, const VuMeter* out,
                                  juce::int64 seed)
    : inMeter (in), outMeter (out), random (seed)
{
    // The parameter pointers are looked up once and kept, so a tick needs no search by name.
    for (size_t i = 0; i < switches.size(); ++i)
        switches[i] = tree.getRawParameterValue (switchIds[i]);
    for (size_t i = 0; i < noiseSwitches.size(); ++i)
        noiseSwitches[i] = tree.getRawParameterValue (noiseSwitchIds[i]);

    setInterceptsMouseClicks (false, false);
}

void SignalChainView::tick()
{
    std::array<bool, numStates> now{};
    // The first six switches share their index with the states. The seventh is solo, stored
    // separately below because the combined noise state comes between.
    for (size_t i = 0; i < 6; ++i)
        now[i] = isOn (switches[i]);
    // The NOISE box counts as on as soon as one of the noise switches is on.
    for (const auto* noise : noiseSwitches)
        now[anyNoiseOn] = now[anyNoiseOn] || isOn (noise);
    now[solo] = isOn (switches[6]);

    const auto changed = now != states;
    states = now;

    // The glow target is 0 unless both the chain and the tube are on. A lit tube starts at 0.62
    // for an output of -50 dB or less, reaches 0.81 at -30 dB and 1 at -10 dB.
    float target = 0.0f;
    if (states[enabled] && states[tubeOn])
    {
        const auto out = juce::jmax (levelOf (outMeter, 0), levelOf (outMeter, 1));
        target = 0.62f + 0.38f * juce::jlimit (0.0f, 1.0f, (out + 50.0f) / 40.0f);
    }

    // A new flicker target is drawn every seventh tick, and the flicker covers 15 % of the
    // remaining distance at each tick, which smooths the jumps.
    if (++tickCount % 7 == 0)
        flickerTarget = (nextUnitValue (random) - 0.5f) * 0.06f;
    flicker += (flickerTarget - flicker) * 0.15f;

    // The first tick takes the target directly, so a newly opened view shows a warm tube at once.
    // After that the glow moves 12 % of the way each time.
    const auto newGlow = tickCount == 1 ? target : glow + (target - glow) * 0.12f;

    const auto loudest = juce::jmax (juce::jmax (levelOf (inMeter, 0), levelOf (inMeter, 1)),
                                     juce::jmax (levelOf (outMeter, 0), levelOf (outMeter, 1)));
    // Silence up to -60 dB gives 0, -45 dB gives 0.5, and -30 dB or more gives 1.
    const auto newActivity = juce::jlimit (0.0f, 1.0f, (loudest + 60.0f) / 30.0f);

    // The activity is compared with the value last painted, so small steps in one direction add up
    // until they cause a repaint. A lit tube also repaints while its flicker is noticeable.
    if (changed || std::abs (newGlow - glow) > 0.004f || std::abs (newActivity - activity) > 0.02f ||
        (target > 0.0f && std::abs (flicker) > 0.005f))
    {
        glow = newGlow;
        activity = newActivity;
        repaint();
    }
}

void SignalChainView::paint (juce::Graphics& g)
{
    using nimbra::text::tr;
    const auto iw = juce::jmax ((float)getWidth() - 2.0f, 0.0f);
    const auto ih = juce::jmax ((float)getHeight() - 2.0f, 0.0f);
    const auto Wa = juce::jmax (iw - 24.0f, 0.0f);
    const auto Hc = juce::jmax (ih - 16.0f, 0.0f);

    paintVuWindow (g, { 1.0f, 1.0f, iw, ih }, 9.0f);

    const auto on = states[enabled];
    // The level sets the brightness of live wires, from alpha 0.35 in silence to 0.9.
    const auto active = amber.withAlpha (0.35f + 0.55f * activity);
    const auto idle = juce::Colours::white.withAlpha (0.16f);
    const auto trunk = on ? active : idle;
    // In the order of the boxes. The main switch gates each of them, so a section that is on in a
    // disabled chain is drawn unlit.
    const std::array<bool, 5> lit{ on && states[tubeOn], on && states[tapeOn], on && states[motionOn],
                                   on && states[echoOn], on && states[anyNoiseOn] };

    // In a narrow view IN takes its width first and OUT gets what remains, down to 0.
    const auto inW = juce::jmin (Wa, 34.0f);
    const auto outW = juce::jmin (Wa - inW, 34.0f);
    paintTerminal (g, { 13.0f, 9.0f, inW, Hc }, tr ("IN"), on);
    paintTerminal (g, { 13.0f + Wa - outW, 9.0f, outW, Hc }, tr ("OUT"), on);

    // The height of the terminal lamps: their area starts at 9 and paintTerminal centres the lamp
    // 6 above its middle. The 6-pixel offsets below start and end the wires at the lamps' edges.
    const auto centreY = Hc / 2.0f + 3.0f;
    const auto inStart = 13.0f + inW / 2.0f + 6.0f;
    const auto outEnd = 13.0f + Wa - outW / 2.0f - 6.0f;

    // NOISE ends where the OUT area starts: the unit width leaves five 10-pixel gaps
    const auto t = juce::jmin (74.0f, Hc - 22.0f);
    // The boxes measure 1.6 + 4 = 5.6 units. With Wa = 678 the unit is (678 - 68 - 50) / 5.6 =
    // 100, so TUBE is 160 wide, the others 100, and the last ends at 657, where OUT begins.
    const auto o = (Wa - inW - outW - 50.0f) / 5.6f;
    const auto top = Hc / 2.0f + 3.0f - t / 2.0f;
    std::array<juce::Rectangle<float>, 5> boxes;
    auto x = 13.0f + inW + 10.0f;
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto w = i == 0 ? 1.6f * o : o;
        boxes[i] = { x, top, w, t }; // a negative width when there is no room, as the formula gives
        x += w + 10.0f;
    }

    // In series the wires join neighbouring boxes edge to edge. They follow the main switch alone,
    // so the line stays live past a box that is off.
    if (!states[parallel])
    {
        g.setColour (trunk);
        wire (g, inStart, centreY, boxes[0].getX(), centreY);
        for (size_t i = 0; i + 1 < boxes.size(); ++i)
            wire (g, boxes[i].getRight(), centreY, boxes[i + 1].getX(), centreY);
        wire (g, boxes[4].getRight(), centreY, outEnd, centreY);
    }
    else
    {
        // The rails run 5 pixels clear of the boxes, and the two risers stand 6 pixels inside the
        // lamps.
        const auto topRail = top - 5.0f;
        const auto bottomRail = top + t + 5.0f;
        const auto b1 = inStart + 6.0f;
        const auto b2 = outEnd - 6.0f;

        g.setColour (trunk);
        wire (g, inStart, centreY, b1, centreY);
        wire (g, b1, topRail, b1, bottomRail);
        // Ends at the centre of ECHO, the last box fed from this rail.
        wire (g, b1, topRail, boxes[3].getCentreX(), topRail);
        // Starts at the left riser, so the picture also shows a direct path from IN to OUT beneath
        // the boxes.
        wire (g, b1, bottomRail, b2, bottomRail);
        wire (g, b2, bottomRail, b2, centreY);
        wire (g, b2, centreY, outEnd, centreY);

        for (size_t i = 0; i < boxes.size(); ++i)
        {
            const auto& box = boxes[i];
            // Unlike the trunk, each branch shows the state of its own box.
            g.setColour (lit[i] ? active : idle);
            if (i < 4) // NOISE is a source: nothing feeds it from the top rail
                wire (g, box.getCentreX(), topRail, box.getCentreX(), box.getY());
            wire (g, box.getCentreX(), box.getBottom(), box.getCentreX(), bottomRail);
        }
    }

    const juce::String names[] = { tr ("TUBE"), tr ("TAPE"), tr ("MOTION"), tr ("ECHO"),
                                   states[solo] ? tr ("NOISE") + " " + tr ("SOLO") : tr ("NOISE") };

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const auto& box = boxes[i];
        g.setColour (juce::Colour (0xeb17181b));
        g.fillRoundedRectangle (box, 6.0f);
        if (lit[i])
        {
            g.setColour (amber.withAlpha ((juce::uint8)0xcc));
            g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.4f);
        }
        else
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x24));
            // Inset by half a pixel, the one-pixel outline stays within the box.
            g.drawRoundedRectangle (box.reduced (0.5f), 6.0f, 1.0f);
        }

        // The label takes up to 12 pixels at the bottom and the icon the rest: in a box 74 high,
        // 64 remain inside the padding, giving 12 to the label and 52 to the icon.
        const auto r = juce::jmax (box.getHeight() - 10.0f, 0.0f);
        const auto lh = juce::jmin (r, 12.0f);
        const auto innerW = juce::jmax (box.getWidth() - 12.0f, 0.0f);
        g.setFont (uiFontTracked (8.5f, 0.15f));
        g.setColour (lit[i] ? currentPalette.text : currentPalette.textFaint);
        g.drawText (names[i], juce::Rectangle<float> (box.getX() + 6.0f, box.getY() + 5.0f + r - lh, innerW, lh),
                    juce::Justification::centred, true);

        const juce::Rectangle<float> icon (box.getX() + 6.0f, box.getY() + 5.0f, innerW, r - lh);
        const auto cx = icon.getCentreX();
        const auto cy = icon.getCentreY();

        if (i == 0)
        {
            // The tube width is limited by both dimensions, so the pair and its 8-pixel gap fit.
            // An icon area of 148 by 52 gives tubes 26 wide and a pair 60 wide, centred.
            const auto tw = juce::jmin (icon.getHeight() / 2.0f, 0.32f * icon.getWidth());
            const auto pairX = cx - (2.0f * tw + 8.0f) / 2.0f;
            paintTube (g, { pairX, icon.getY(), tw, icon.getHeight() }, glow, lit[i]);
            // Slightly dimmer, so that the two tubes do not look like copies.
            paintTube (g, { pairX + tw + 8.0f, icon.getY(), tw, icon.getHeight() }, 0.96f * glow, lit[i]);
        }
        else if (i < 4)
        {
            // The halo is drawn first so that the dot lies on top of it.
            if (lit[i])
            {
                g.setColour (amber.withAlpha ((juce::uint8)0x40));
                g.fillEllipse (cx - 8.0f, cy - 8.0f, 16.0f, 16.0f);
            }
            g.setColour (lit[i] ? amber : juce::Colours::white.withAlpha ((juce::uint8)0x1f));
            g.fillEllipse (cx - 4.0f, cy - 4.0f, 8.0f, 8.0f);
        }
        else
        {
            // NOISE shows a plus sign, as it adds to the signal instead of processing it.
            g.setColour (lit[i] ? amber : juce::Colours::white.withAlpha ((juce::uint8)0x33));
            g.drawLine (cx - 6.0f, cy, cx + 6.0f, cy, 2.0f);
            g.drawLine (cx, cy - 6.0f, cx, cy + 6.0f, 2.0f);
        }
    }

    g.setFont (uiFontTracked (8.5f, 0.15f));
    g.setColour (currentPalette.textFaint);
    g.drawText (states[parallel] ? tr ("PARALLEL") : tr ("SERIAL"),
                juce::Rectangle<float> (14.0f, 6.0f, juce::jmax ((float)getWidth() - 28.0f, 0.0f),
                                        juce::jmax ((float)getHeight() - 12.0f, 0.0f)),
                juce::Justification::bottomRight, false);
}

// Draws one tube from back to front: glass body, glow, inner parts, reflections, outline and base.
// The sizes are mostly fractions of the area, so the tube scales with its box.
void SignalChainView::paintTube (juce::Graphics& g, juce::Rectangle<float> area, float tubeGlow, bool on) const
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The base takes the lowest 16 % of the height, and the glass 88 % of the width with 6 % free
    // on each side.
    const auto bh = 0.16f * h;
    const auto x0 = x + 0.06f * w;
    const auto c = 0.88f * w;
    const auto x1 = x0 + c;
    const auto gh = h - bh;
    const auto hw = c / 2.0f;
    // The dome is as tall as half the glass width, giving a round top, unless the glass is too
    // short for that.
    const auto dr = juce::jmin ((gh + 4.0f) / 2.0f, hw);
    const auto cx = x0 + hw;

    juce::Path glass;
    glass.startNewSubPath (x0, y + dr);
    // Control points at 0.45 of the radius from the corner bring each curve close to a quarter
    // circle.
    glass.cubicTo (x0, y + 0.45f * dr, x0 + 0.45f * hw, y, cx, y);
    glass.cubicTo (x1 - 0.45f * hw, y, x1, y + 0.45f * dr, x1, y + dr);
    // The glass continues 4 pixels below the top edge of the base, which is painted last and hides
    // the joint.
    glass.lineTo (x1, y + gh + 4.0f);
    glass.lineTo (x0, y + gh + 4.0f);
    glass.closeSubPath();

    // Both tubes share the flicker. The clamp keeps the alpha values derived from this within
    // range when flicker pushes the glow past either end.
    const auto L = on ? juce::jlimit (0.0f, 1.0f, tubeGlow + flicker) : 0.0f;

    g.setColour (juce::Colour (0xff15130f));
    g.fillPath (glass);
    if (L > 0.0f)
    {
        // The glow spreads from 62 % of the way down the glass and fades out at 0.9 of its width;
        // filling the glass path keeps it inside the outline.
        const juce::Point<float> centre (cx, y + 0.62f * gh);
        g.setGradientFill (juce::ColourGradient (amber.withAlpha (0.85f * L), centre, amber.withAlpha (0.0f),
                                                 centre.translated (0.9f * c, 0.0f), true));
        g.fillPath (glass);
    }

    const auto ph = 0.42f * gh;
    // Centres the plates 2 pixels above the middle of the glow.
    const auto pt = y + 0.62f * gh - 2.0f - ph / 2.0f;
    const auto leftPlateX = cx - hw / 2.0f;
    const auto leftPlateW = 0.22f * hw;
    const auto rightPlateW = 0.28f * 0.78f * hw;
    // Placed by its right edge, so the outer edges of both plates are equally far from the centre.
    const auto rightPlateX = cx + hw / 2.0f - rightPlateW;
    g.setColour (juce::Colour (0xe63b3a38));
    g.fillRect (leftPlateX, pt, leftPlateW, ph);
    g.fillRect (rightPlateX, pt, rightPlateW, ph);

    // Four thin lines bridge the space between the plates, rounded down to whole pixels to stay
    // sharp.
    g.setColour (juce::Colour (0xcc6d6a64));
    for (const auto f : { 0.2f, 0.4f, 0.6f, 0.8f })
        g.fillRect (leftPlateX + leftPlateW, std::floor (pt + f * ph), rightPlateX - leftPlateX - leftPlateW, 1.0f);

    // A brighter tube has a whiter and more solid filament: alpha 0.4 at level 0, and fully opaque
    // with 35 % white at level 1.
    const auto filament = on ? amber.interpolatedWith (juce::Colours::white, 0.35f * L).withAlpha (0.4f + 0.6f * L)
                             : juce::Colour (0xff4a4038);
    g.setColour (filament);
    g.drawLine (cx, pt - 1.0f, cx, pt + ph + 1.0f, 1.4f);

    g.setColour (juce::Colours::white.withAlpha (on ? 0.22f : 0.12f));
    g.drawLine (x0 + 0.22f * c, y + 0.4f * c, x0 + 0.22f * c, y + gh - 4.0f, 1.5f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x12));
    g.drawLine (x1 - 0.2f * c, y + hw, x1 - 0.2f * c, y + gh - 6.0f, 1.0f);

    g.setColour (juce::Colour (0x8c7d8088));
    g.fillEllipse (cx - 0.2f * c, y + 0.32f * c - 1.5f, 0.4f * c, 3.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x40));
    // Stroked after the contents so that the edge of the glass stays visible over them.
    g.strokePath (glass, juce::PathStrokeType (1.0f));

    const juce::Rectangle<float> base (x + 1.0f, y + h - bh, w - 2.0f, bh);
    // A tube no wider than 2 pixels has no room for a base.
    if (!base.isEmpty())
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2b2b2e), 0.0f, base.getY(),
                                                 juce::Colour (0xff121214), 0.0f, base.getBottom(), false));
        g.fillRoundedRectangle (base, 2.5f);
    }
}
} // namespace solvantrix
