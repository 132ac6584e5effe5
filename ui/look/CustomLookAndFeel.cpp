/*
 * Draws JUCE widgets from the current palette and supplies the fonts and sizes that go with the
 * drawing. Building the object settles the skin and the language first, then copies the palette
 * into JUCE's colour identifiers. The paint code mostly reads the live palette instead, so after a
 * skin change applySkinColours has to run again or the two disagree. Where text is measured in one
 * call and drawn in another, as for tooltips and text buttons, both calls go through the same font
 * or height helper. Rotary sliders split into a plain knob and a metal one, which share the angle
 * and arc helpers at the top.
 */
#include "ui/look/CustomLookAndFeel.h"

#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"
#include "ui/look/ThemedBox.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    constexpr float tooltipFontHeight = 12.5f;
    constexpr int tooltipMaxWidth = 360;

    // The area inset by half a pixel, so 1-pixel outlines fall on whole pixels.
    juce::Rectangle<float> insetHalf (const juce::Component& c)
    {
        // A 100 by 24 component gives a 99 by 23 area, whose 1-unit outline then covers 0 to 100
        // and 0 to 24. The jmax keeps an unsized component from producing a negative size.
        return { 0.5f, 0.5f, (float)juce::jmax (0, c.getWidth() - 1), (float)juce::jmax (0, c.getHeight() - 1) };
    }

    juce::Colour accentOf (const juce::Component& c)
    {
        return accentFor (&c, currentPalette.accent);
    }

    bool showsFocus (const juce::Component& c, bool includeChildren)
    {
        return focusFramesVisible && c.hasKeyboardFocus (includeChildren);
    }

    // A host may hand a NaN past JUCE's range clamp; it is drawn as the start of the travel.
    float finiteOrZero (float value)
    {
        return std::isfinite (value) ? value : 0.0f;
    }

    // Angles run clockwise from twelve o'clock, as JUCE's rotary angles and addCentredArc do,
    // hence sine for x and minus cosine for y. Angle 0 at distance 10 gives (cx, cy - 10), a
    // quarter turn gives (cx + 10, cy).
    juce::Point<float> pointAt (float cx, float cy, float angle, float distance)
    {
        return { cx + std::sin (angle) * distance, cy - std::cos (angle) * distance };
    }

    // The stroke is centred on the radius, so half of the width lies outside it; callers that need
    // a fixed outer edge subtract that half first.
    void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float width)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void drawRadialLine (juce::Graphics& g, float cx, float cy, float angle, float inner, float outer, float thickness)
    {
        g.drawLine (juce::Line<float> (pointAt (cx, cy, angle, inner), pointAt (cx, cy, angle, outer)), thickness);
    }
} // namespace

CustomLookAndFeel::CustomLookAndFeel() : settings (UiSettings::shared())
{
    // Clamped because the stored number may not match a skin: a negative one becomes the first
    // skin, one past the end the last.
    const auto stored = juce::jlimit (0, numSkins - 1, settings->skin());

    // The first editor of the process fills the palette; a later one finding the stored skin already
    // applied leaves the change count alone, so the editors already open are not rebuilt.
    if (!skinApplied() || currentSkin() != stored)
        applySkin (stored);

    nimbra::text::setLanguage (settings->language());
    // Needed even when the skin was already applied above: the identifiers belong to this
    // look-and-feel object, and a new one has not received the palette yet.
    applySkinColours();
}

CustomLookAndFeel::~CustomLookAndFeel()
{
    settings.reset();
}

void CustomLookAndFeel::applySkinColours()
{
    // The colours are copied by value, so a later change of the palette does not reach the
    // identifiers until this method runs again.
    const auto& p = currentPalette;

    setColour (juce::ResizableWindow::backgroundColourId, p.background);
    setColour (juce::PopupMenu::backgroundColourId, p.panel);
    setColour (juce::PopupMenu::textColourId, p.text);
    setColour (juce::PopupMenu::headerTextColourId, p.textDim);
    // The juce::uint8 cast selects the 0 to 255 overload of withAlpha; the float overload takes 0
    // to 1. 0x73 is 115 of 255, about 45 percent.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.selection.withAlpha ((juce::uint8)0x73));
    setColour (juce::PopupMenu::highlightedTextColourId, p.text);
    setColour (juce::ComboBox::textColourId, p.text);
    setColour (juce::ComboBox::arrowColourId, p.textDim);
    setColour (juce::Label::textColourId, p.text);
    setColour (juce::TextEditor::backgroundColourId, p.panel);
    setColour (juce::TextEditor::textColourId, p.text);
    setColour (juce::TextEditor::outlineColourId, p.track);
    setColour (juce::TextEditor::focusedOutlineColourId, p.accent);
    setColour (juce::TextEditor::highlightColourId, p.selection.withAlpha ((juce::uint8)0x80));
    setColour (juce::CaretComponent::caretColourId, p.accent);
    setColour (juce::AlertWindow::backgroundColourId, p.panel);
    setColour (juce::AlertWindow::textColourId, p.text);
    setColour (juce::AlertWindow::outlineColourId, p.track);
    setColour (juce::TextButton::buttonColourId, p.panel);
    setColour (juce::TextButton::textColourOffId, p.text);
    setColour (juce::TooltipWindow::backgroundColourId, p.panel);
    setColour (juce::TooltipWindow::textColourId, p.text);
    setColour (juce::Slider::textBoxTextColourId, p.text);
    setColour (juce::ScrollBar::thumbColourId, p.textFaint);
}

//==============================================================================
juce::Font CustomLookAndFeel::tooltipFont()
{
    // Measuring and drawing a tooltip both take their font from here; if they differed, the box
    // would no longer match its text.
    return uiFont (tooltipFontHeight);
}

float CustomLookAndFeel::measureTooltipText (const juce::String& text)
{
    return tooltipFont().getStringWidthFloat (text);
}

juce::Rectangle<int> CustomLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // The text is drawn 8 units in from either side, so 18 extra units leave 2 spare against
    // rounding. A text 100.2 wide measures 101 and makes a box 119 wide and, with one line, 26
    // high. A text of 341 gives 359 and still one line; 342 reaches the cap of 360 and gives two
    // lines, 42 high.
    const auto measured = (int)std::ceil (measureTooltipText (tipText));
    const auto width = juce::jmin (tooltipMaxWidth, measured + 18);
    // Two lines exactly when the width reached the cap.
    const auto lines = juce::jmax (1, (int)std::ceil ((double)(width + 1) / tooltipMaxWidth));
    const auto height = lines * 16 + 10;

    // The tip opens towards the middle of the parent area. With a parent 800 wide, a mouse at x
    // 700 and a tip 119 wide, it starts at 700 - 119 - 12 = 569; left of the middle it starts 24
    // to the right of the mouse.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - width - 12 : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - height - 6 : screenPos.y + 6;

    // Near an edge the offsets alone could push the tip outside; this moves it back in, and
    // shrinks it if it is larger than the parent area.
    return juce::Rectangle<int> (x, y, width, height).constrainedWithin (parentArea);
}

void CustomLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> whole (0.0f, 0.0f, (float)width, (float)height);
    const juce::Rectangle<float> outline (0.5f, 0.5f, (float)juce::jmax (0, width - 1),
                                          (float)juce::jmax (0, height - 1));

    g.setColour (currentPalette.panel);
    g.fillRoundedRectangle (whole, 4.0f);
    g.setColour (currentPalette.popupOutline);
    g.drawRoundedRectangle (outline, 4.0f, 1.0f);

    g.setColour (currentPalette.text);
    g.setFont (tooltipFont());
    // These margins must stay in step with the width and height added in getTooltipBounds: a 119
    // by 26 box leaves 103 by 18 for the text.
    g.drawFittedText (text, { 8, 4, juce::jmax (0, width - 16), juce::jmax (0, height - 8) },
                      juce::Justification::centredLeft, 4);
}

//==============================================================================
juce::Font CustomLookAndFeel::getLabelFont (juce::Label& label)
{
    // Follows the label's height up to a limit: 16 high gives 11.2, and from 19 upwards the font
    // stays at 13.
    return uiFont (juce::jmin (0.7f * (float)label.getHeight(), 13.0f));
}

//==============================================================================
void CustomLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool isMouseOver, bool)
{
    // Only the thumb: the bar sits over content that already shows where it can scroll.
    const auto start = (float)thumbStartPosition + 1.5f;
    // The thumb is inset by 1.5 on each side, so 3 comes off both its length and its thickness: in
    // the default bar of 8 it is 5 thick. The jmax covers a thumb shorter than the inset.
    const auto length = (float)juce::jmax (0, thumbSize - 3);
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<float> ((float)x + 1.5f, start, (float)juce::jmax (0, width - 3), length)
                           : juce::Rectangle<float> (start, (float)y + 1.5f, length, (float)juce::jmax (0, height - 3));

    g.setColour (
        currentPalette.textFaint.withAlpha ((juce::uint8)juce::roundToInt (255.0f * (isMouseOver ? 0.8f : 0.45f))));
    g.fillRoundedRectangle (thumb, 3.0f);
}

int CustomLookAndFeel::getDefaultScrollbarWidth()
{
    return 8;
}

//==============================================================================
void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (currentPalette.panel);
    g.setColour (currentPalette.popupOutline);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CustomLookAndFeel::getPopupMenuFont()
{
    return uiFont (13.0f);
}

//==============================================================================
void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    // The text label is a child lying over most of the box, so the hover test includes children;
    // otherwise the box would lose its highlight while the mouse is over the text.
    const auto area = insetHalf (box);
    paintThemedBox (g, area, 9.0f, box.isMouseOver (true));

    const auto accent = accentOf (box);

    // Children count here because an editable combo box gives the keyboard focus to the editor
    // inside its label, not to the box itself.
    if (showsFocus (box, true))
    {
        g.setColour (accent.withAlpha ((juce::uint8)0xcc));
        g.drawRoundedRectangle (area, 9.0f, 1.0f);
    }

    // The chevron spans width - 14 to width - 7. positionComboBoxText ends the label at width -
    // 16, so the two stay 2 units apart; move one and the other has to follow.
    const auto cx = (float)width - 10.5f;
    const auto cy = (float)height / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.5f, cy - 1.5f);
    chevron.lineTo (cx, cy + 2.0f);
    chevron.lineTo (cx + 3.5f, cy - 1.5f);

    g.setColour (box.isEnabled() ? accent.withAlpha ((juce::uint8)0xe6) : currentPalette.textFaint);
    g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // A box 20 high gets 11.2; from 22 upwards the limit of 12 applies.
    return uiFont (juce::jmin (0.56f * (float)box.getHeight(), 12.0f));
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Starts 6 units in and leaves 16 free on the right for the chevron: a box 100 wide has its
    // text from 6 to 84.
    label.setBounds (6, 0, box.getWidth() - 22, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

//==============================================================================
void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A flat button gets no background at all, not even when hovered or pressed; its text is drawn
    // separately by drawButtonText.
    if (style::isSet (button, style::flat))
        return;

    // The corner grows with the height up to 10: a button 24 high gets 0.3 * 23 = 6.9, and from 35
    // upwards it is 10.
    const auto corner = juce::jmin (0.3f * (float)(button.getHeight() - 1), 10.0f);
    paintThemedBox (g, insetHalf (button), corner, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown);
}

namespace
{
    // Shared by the two text button fonts below so that both start from the same height: 24 high
    // gives 13.2, and from 28 upwards the result is 15.
    float textButtonFontHeight (int buttonHeight)
    {
        return juce::jmin (0.55f * (float)buttonHeight, 15.0f);
    }
} // namespace

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Not fitted to the button's width, because JUCE asks for this font when it works out how wide
    // a button should be for its text. Drawing uses buttonTextFont instead.
    return uiFont (textButtonFontHeight (buttonHeight), true);
}

juce::Font CustomLookAndFeel::buttonTextFont (const juce::TextButton& button)
{
    // A button 100 wide offers its text 92 units. The fitting begins at the height-based size and
    // stops at 8.
    return fittedFont (button.getButtonText(), (float)button.getWidth() - 2.0f * buttonTextMargin,
                       textButtonFontHeight (button.getHeight()), true, 8.0f);
}

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // findColour lets a single button override the text colour; without an override it finds the
    // identifier set in applySkinColours. The disabled colour comes straight from the palette.
    g.setColour (button.isEnabled() ? button.findColour (juce::TextButton::textColourOffId) : currentPalette.textFaint);
    g.setFont (buttonTextFont (button));
    // No ellipsis is requested, since the font has already been reduced to suit the width.
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float)juce::jmax (0, button.getWidth() - 2);
    const auto h = (float)juce::jmax (0, button.getHeight() - 2);
    const juce::Rectangle<float> area (1.0f, 1.0f, w, h);
    const auto on = button.getToggleState();
    const auto enabled = button.isEnabled();
    const auto accent = accentOf (button);

    // The switch variant draws only a track and a thumb, no button text, so its caption has to be
    // shown by other means.
    if (style::isSet (button, style::switchStyle))
    {
        // The track is at most 18 high and centred: in a button 40 by 24, w is 38 and h is 22, so
        // the track is 18 high and starts at y 3.
        const auto t = juce::jmin (18.0f, h);
        const juce::Rectangle<float> track (1.0f, 1.0f + (h - t) / 2.0f, w, t);

        g.setColour (on ? accent.withAlpha ((juce::uint8)0xa6) : currentPalette.boxFill);
        g.fillRoundedRectangle (track, t / 2.0f);
        g.setColour (currentPalette.boxOutline);
        g.drawRoundedRectangle (track, t / 2.0f, 1.0f);

        // The thumb keeps 2 units of track around it. In that 40 by 24 button it is 14 across and
        // moves from x 3 when off to 1 + 38 - 14 - 2 = 23 when on, ending at 37 inside a track
        // that ends at 39.
        const auto thumb = juce::jmax (0.0f, t - 4.0f);
        const auto thumbX = on ? 1.0f + w - thumb - 2.0f : 3.0f;
        g.setColour (on ? juce::Colours::white : currentPalette.textDim);
        g.fillEllipse (thumbX, track.getY() + 2.0f, thumb, thumb);
    }
    else
    {
        const auto corner = h / 2.0f;
        juce::Rectangle<float> textArea (5.0f, 1.0f, juce::jmax (0.0f, w - 8.0f), h);

        if (on)
        {
            g.setColour (accent.withAlpha ((juce::uint8)0x29));
            g.fillRoundedRectangle (area, corner);
            g.setColour (accent);
            g.drawRoundedRectangle (area, corner, 1.0f);

            // Dot marking the on state. At h 22 it is 7 across and centred at x 14, so it covers
            // 10.5 to 17.5.
            const auto d = juce::jmin (0.42f * h, 7.0f);
            g.fillEllipse (h / 2.0f + 3.0f - d / 2.0f, h / 2.0f + 1.0f - d / 2.0f, d, d);

            // Moves the text clear of the dot. In a button 80 by 24, e is 7 + 11 - 1 = 17, so the
            // text gets 19 to 77, where the off state has 5 to 75. The nested jmax calls keep the
            // width from going negative in a narrow button.
            const auto e = d + h / 2.0f - 1.0f;
            textArea = { e + 2.0f, 1.0f, juce::jmax (0.0f, juce::jmax (0.0f, w + 1.0f - e) - 4.0f), h };
        }
        else
        {
            paintThemedBox (g, area, corner, shouldDrawButtonAsHighlighted);
        }

        g.setColour (!enabled ? currentPalette.textFaint : (on ? currentPalette.text : currentPalette.textDim));
        // Fitted to the area of the present state, so a long text may come out smaller when on,
        // where the dot takes some of the width.
        g.setFont (
            fittedFont (button.getButtonText(), textArea.getWidth(), juce::jmin (0.62f * h, 12.0f), false, 8.0f));
        g.drawText (button.getButtonText(), textArea, juce::Justification::centred, false);
    }

    if (showsFocus (button, false))
    {
        g.setColour (accent.withAlpha ((juce::uint8)0x80));
        // w + 1 is the full width less 1, so this is the same half-unit inset as insetHalf gives,
        // just outside the button's own outline.
        g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, w + 1.0f), juce::jmax (0.0f, h + 1.0f) }, h / 2.0f,
                                1.0f);
    }
}

//==============================================================================
void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    const auto position = finiteOrZero (sliderPosProportional);
    const auto accent = accentOf (slider);
    const auto enabled = slider.isEnabled();
    const auto hovered = slider.isMouseOverOrDragging();
    const auto bipolar = style::isSet (slider, style::bipolar);

    if (style::isSet (slider, style::metal))
    {
        // The metal knob gets the full bounds, not the reduced ones used below, because it takes
        // off its own margin.
        drawMetalKnob (g, juce::Rectangle<int> (x, y, width, height).toFloat(), position, rotaryStartAngle,
                       rotaryEndAngle, accent, enabled, hovered, bipolar);
        return;
    }

    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (2.0f);
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto r = s / 2.0f;
    const auto cx = area.getCentreX();
    const auto cy = area.getCentreY();
    // Turns the 0 to 1 position into an angle; the value arc and the pointer both use it, so they
    // cannot drift apart.
    const auto a = rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle);
    const auto tw = juce::jmax (2.0f, 0.13f * r);
    // Half the stroke width comes off so that the arc's outer edge lies on r. A 64 by 64 slider
    // gives r 30, tw 3.9 and ar 28.05.
    const auto ar = r - tw / 2.0f;

    g.setColour (currentPalette.track);
    strokeArc (g, cx, cy, ar, rotaryStartAngle, rotaryEndAngle, tw);

    // A bipolar knob fills from the middle of its travel. With angles from -2.4 to 2.4, a position
    // of 0.25 gives -1.2 and the arc runs from -1.2 to 0.
    const auto from = bipolar ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;
    const auto arcColour = enabled ? accent : currentPalette.textFaint;

    // At the origin there is nothing to fill, and the rounded ends of a nearly empty arc would
    // show as a blob.
    if (std::abs (a - from) > 0.001f)
    {
        // The wide faint stroke goes first so that the solid arc lies on top of its own glow.
        g.setColour (arcColour.withAlpha ((juce::uint8)0x2e));
        strokeArc (g, cx, cy, ar, juce::jmin (a, from), juce::jmax (a, from), 2.6f * tw);
        g.setColour (arcColour);
        strokeArc (g, cx, cy, ar, juce::jmin (a, from), juce::jmax (a, from), tw);
    }

    // Leaves the cap inside the glow, whose inner edge is at r - 1.8 * tw. With r 30 and tw 3.9
    // the cap's radius is 21.81 and the glow begins at 22.98.
    const auto k = r - 2.1f * tw;
    const juce::Rectangle<float> cap (cx - k, cy - k, 2.0f * k, 2.0f * k);

    g.setColour (currentPalette.shadow);
    // One unit larger than the cap and centred 1.5 lower, so the shadow shows mainly below it. It
    // has to be drawn before the cap.
    g.fillEllipse (cx - k - 1.0f, cy - k + 0.5f, 2.0f * k + 2.0f, 2.0f * k + 2.0f);

    const auto light = hovered ? currentPalette.knobCapLight.brighter (0.15f) : currentPalette.knobCapLight;
    g.setGradientFill (
        juce::ColourGradient (light, cx - 0.24f * k, cy - 0.42f * k, currentPalette.knobCapDark, cx + k, cy + k, true));
    g.fillEllipse (cap);

    g.setColour (currentPalette.boxOutline);
    g.drawEllipse (cx - k + 0.5f, cy - k + 0.5f, 2.0f * k - 1.0f, 2.0f * k - 1.0f, 1.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x33));
    g.fillEllipse (juce::Rectangle<float> (0.92f * k, 0.52f * k).withCentre ({ cx - 0.22f * k, cy - 0.42f * k }));

    g.setColour (enabled ? currentPalette.text : currentPalette.textFaint);
    // The pointer is drawn after the cap and its highlight, which would otherwise cover it. At k
    // 21.81 it runs from about 6.1 to 18.8 from the centre.
    drawRadialLine (g, cx, cy, a, 0.28f * k, 0.86f * k, juce::jmax (1.6f, 0.07f * r));

    if (showsFocus (slider, false))
    {
        g.setColour (accent.withAlpha ((juce::uint8)0x99));
        g.drawEllipse (cx - s / 2.0f + 0.5f, cy - s / 2.0f + 0.5f, s - 1.0f, s - 1.0f, 1.0f);
    }
}

void CustomLookAndFeel::drawMetalKnob (juce::Graphics& g, juce::Rectangle<float> bounds, float position,
                                       float startAngle, float endAngle, juce::Colour accent, bool enabled,
                                       bool hovered, bool bipolar)
{
    // This method is public and can be called without drawRotarySlider, so it guards the position
    // itself.
    position = finiteOrZero (position);

    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();
    const auto R = (juce::jmin (bounds.getWidth(), bounds.getHeight()) - 2.0f) / 2.0f;
    const auto a = startAngle + position * (endAngle - startAngle);
    const auto markColour = enabled ? accent : currentPalette.textFaint;

    g.setColour (currentPalette.textFaint);

    // Eleven marks at each tenth of the travel; 0, 5 and 10, the start, middle and end, are longer
    // and thicker.
    for (int i = 0; i <= 10; ++i)
    {
        const auto major = i % 5 == 0;
        const auto angle = startAngle + (float)i * (endAngle - startAngle) / 10.0f;
        drawRadialLine (g, cx, cy, angle, (major ? 0.84f : 0.88f) * R, 0.99f * R, major ? 1.3f : 0.9f);
    }

    const auto from = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;

    if (std::abs (a - from) > 0.001f)
    {
        g.setColour (markColour.withAlpha ((juce::uint8)0xe6));
        // The arc fits between the body, which ends at 0.7 * R, and the scale, which begins at
        // 0.84 * R: at 0.07 * R wide it covers 0.755 to 0.825. On very small knobs the 1.5 minimum
        // makes it relatively wider.
        strokeArc (g, cx, cy, 0.79f * R, juce::jmin (a, from), juce::jmax (a, from), juce::jmax (1.5f, 0.07f * R));
    }

    const auto b = 0.7f * R;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x8c));
    g.fillEllipse (cx - b - 1.0f, cy - b + 0.8f, 2.0f * b + 2.0f, 2.0f * b + 2.0f);
    // The metal tones are fixed colours, so the body looks the same in each skin; the scale, the
    // value arc and the dot take the palette or accent colour.
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xff5b5e64), cx, cy - b, juce::Colour (0xff1d1f23), cx, cy + b, false));
    g.fillEllipse (cx - b, cy - b, 2.0f * b, 2.0f * b);

    // The knurl turns with the value.
    const auto n = juce::jlimit (16, 40, (int)(1.6f * b));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x59));

    // Starting at the value's angle is what makes the pattern turn. With b 21.7 there are 34
    // lines, about 10.6 degrees apart. They begin at 0.86 * b, outside the cap's 0.8 * b, so the
    // cap drawn next does not hide them.
    for (int i = 0; i < n; ++i)
        drawRadialLine (g, cx, cy, a + (float)i * juce::MathConstants<float>::twoPi / (float)n, 0.86f * b, b, 0.8f);

    const auto c = 0.8f * b;
    const juce::Rectangle<float> cap (cx - c, cy - c, 2.0f * c, 2.0f * c);
    const auto capLight = hovered ? juce::Colour (0xffc9ccd2).brighter (0.08f) : juce::Colour (0xffc9ccd2);
    g.setGradientFill (juce::ColourGradient (capLight, cx - 0.35f * c, cy - 0.45f * c, juce::Colour (0xff7a7e86),
                                             cx + c, cy + c, true));
    g.fillEllipse (cap);

    // Five fine rings suggest turned metal, dark for odd j and light for even. The dark ones are
    // 0.8 further out: with c 17.36, ring 1 has radius 15.38 and ring 2 has 11.80. The alphas 18
    // and 13 are out of 255, about 7 and 5 percent.
    for (int j = 1; j <= 5; ++j)
    {
        const auto m = (float)j * 0.16f * c;

        if (j % 2 == 0)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8)18));
            const auto size = juce::jmax (0.0f, 2.0f * c - 2.0f * m);
            g.drawEllipse (cx - c + m, cy - c + m, size, size, 0.7f);
        }
        else
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8)13));
            const auto inset = m - 0.8f;
            const auto size = juce::jmax (0.0f, 2.0f * c - 2.0f * m + 1.6f);
            g.drawEllipse (cx - c + inset, cy - c + inset, size, size, 0.7f);
        }
    }

    // A sheen from the upper left that has faded out at the centre and stays clear beyond it. It
    // is painted over the rings, so it brightens them too.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8)0x59), cx - c, cy - c,
                                             juce::Colours::white.withAlpha ((juce::uint8)0), cx, cy, false));
    g.fillEllipse (cap);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x73));
    g.drawEllipse (cap, 1.0f);

    g.setColour (juce::Colour (0xff1a1b1e));
    drawRadialLine (g, cx, cy, a, 0.18f * c, 0.92f * c, juce::jmax (1.6f, 0.12f * c));

    g.setColour (markColour);
    // The dot spans 0.68 to 0.88 of c, within the pointer's 0.18 to 0.92, and is wider than the
    // pointer. Drawn last, it stays visible on top.
    const auto dot = pointAt (cx, cy, a, 0.78f * c);
    g.fillEllipse (juce::Rectangle<float> (0.2f * c, 0.2f * c).withCentre (dot));
}
} // namespace solvantrix
