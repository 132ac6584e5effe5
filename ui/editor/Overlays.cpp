/*
 * Implements two overlays that dim the editor and show a panel in the middle: product details with
 * links, and a scrollable guide. Both start hidden and close in the same ways: the close button, a
 * press outside the panel or a plain Escape. getPanelBounds() is the common base of painting,
 * child layout and the outside test, so the three agree at any size. The about panel has a fixed
 * size, while the help panel shrinks with the window.
 */
#include "ui/editor/Overlays.h"

#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;

    // 0x99 is 153 of 255, so the background colour covers the editor at 60 percent and the rest
    // shows through.
    constexpr juce::uint8 dimAlpha = 0x99;
    constexpr float panelCorner = 16.0f;

    const juce::String productVersion{ "1.1.0" };
    const juce::String tagline{ "Analog warmth, digital reach and a lab full of lo-fi character." };
    const juce::String legalNotice{ "(C) 2026 ORMIVALENTRAXUS. All rights reserved." };
    const juce::String webAddress{ "www.ormivalentraxus.com" };
    const juce::String webSite{ "https://www.ormivalentraxus.com/solvantrix" };
    const juce::String supportAddress{ "support@ormivalentraxus.com" };

    void paintDimAndPanel (juce::Graphics& g, juce::Rectangle<int> panel, juce::Rectangle<int> whole)
    {
        g.setColour (currentPalette.background.withAlpha (dimAlpha));
        g.fillRect (whole);

        g.setColour (currentPalette.panel);
        g.fillRoundedRectangle (panel.toFloat(), panelCorner);
        g.setColour (currentPalette.boxOutline);
        // The half-unit inset centres the one-unit line on a row of pixels and keeps it inside the
        // panel. The width and height are clamped because the help panel can shrink to 0, which
        // would give -1 here.
        g.drawRoundedRectangle ((float)panel.getX() + 0.5f, (float)panel.getY() + 0.5f,
                                juce::jmax (0.0f, (float)panel.getWidth() - 1.0f),
                                juce::jmax (0.0f, (float)panel.getHeight() - 1.0f), panelCorner, 1.0f);
    }

    void prepareLink (juce::HyperlinkButton& link)
    {
        // The false keeps the font at 13.5; with true, JUCE would scale it to the height of the
        // button.
        link.setFont (uiFont (13.5f), false, juce::Justification::centredLeft);
        link.setColour (juce::HyperlinkButton::textColourId, currentPalette.accent);
    }
} // namespace

// Shift, Ctrl or Alt together with Escape does not count. The overlays then return false, and JUCE
// offers the key to the parent component.
bool isPlainEscape (const juce::KeyPress& key) noexcept
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == juce::KeyPress::escapeKey && !mods.isShiftDown() && !mods.isCtrlDown() &&
           !mods.isAltDown();
}

//==============================================================================
AboutOverlay::AboutOverlay()
    : webLink (webAddress, juce::URL (webSite)), mailLink (supportAddress, juce::URL ("mailto:" + supportAddress)),
      closeButton (IconButton::close, "Close", true)
{
    // Key presses reach only a component that accepts the focus, so keyPressed() depends on this.
    setWantsKeyboardFocus (true);
    setVisible (false);

    prepareLink (webLink);
    prepareLink (mailLink);
    addAndMakeVisible (webLink);
    addAndMakeVisible (mailLink);

    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);
}

juce::Rectangle<int> AboutOverlay::getPanelBounds() const
{
    // Only the origin follows the window; the size stays fixed, which lets the contents be placed
    // by plain offsets from the panel's corner.
    return { (getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2, panelWidth, panelHeight };
}

void AboutOverlay::paint (juce::Graphics& g)
{
    const auto panel = getPanelBounds();
    paintDimAndPanel (g, panel, getLocalBounds());

    const auto x = panel.getX() + 32;
    constexpr int column = 416;
    auto y = panel.getY() + 26;
    // Each call hands out the next strip and moves y down, so the calls must stay in top-to-bottom
    // order. From 26, the heights 34, 34, 22 and 22 lead to 138, and the extra 16 puts the
    // dividing line at 154 below the panel's top.
    const auto row = [&] (int height)
    {
        const juce::Rectangle<int> r (x, y, column, height);
        y += height;
        return r;
    };

    g.setColour (currentPalette.text);
    g.setFont (uiFont (26.0f, true));
    g.drawText ("SOLVANTRIX", row (34), juce::Justification::centredLeft, false);

    // At most two lines, never squeezed.
    g.setColour (currentPalette.accent);
    g.setFont (uiFont (12.5f));
    g.drawFittedText (tagline, row (34), juce::Justification::topLeft, 2, 1.0f);

    g.setColour (currentPalette.textDim);
    g.setFont (uiFont (13.5f));
    g.drawText (tr ("Hybrid analog synthesizer with NIMBRA LO-FI LAB."), row (22), juce::Justification::centredLeft,
                true);
    g.drawText (trFormat ("Version {version}", { { "version", productVersion } }), row (22),
                juce::Justification::centredLeft, true);

    y += 16;
    g.setColour (currentPalette.boxOutline);
    g.fillRect (x, y, column, 1);

    g.setColour (currentPalette.textDim);
    g.setFont (uiFont (13.5f));
    // The offsets 195 and 221 are repeated for the links in resized() and must change together
    // with them. The label starts at 32 and is 96 wide, so it ends at 128, where the links begin.
    g.drawText (tr ("Website"), juce::Rectangle<int> (x, panel.getY() + 195, 96, 26), juce::Justification::centredLeft,
                true);
    g.drawText (tr ("Support"), juce::Rectangle<int> (x, panel.getY() + 221, 96, 26), juce::Justification::centredLeft,
                true);

    g.setFont (uiFont (12.0f));
    g.drawText (legalNotice, juce::Rectangle<int> (x, panel.getY() + 312, column, 30), juce::Justification::centredLeft,
                true);
}

void AboutOverlay::resized()
{
    const auto panel = getPanelBounds();
    closeButton.setBounds (panel.getX() + 434, panel.getY() + 14, 30, 30);
    webLink.setBounds (panel.getX() + 128, panel.getY() + 195, 320, 26);
    mailLink.setBounds (panel.getX() + 128, panel.getY() + 221, 320, 26);
}

void AboutOverlay::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the links and the close button go to those children; a press on an empty part of
    // the panel arrives here and is ignored.
    if (!getPanelBounds().contains (e.getPosition()))
        setVisible (false);
}

bool AboutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (!isPlainEscape (key))
        return false;

    setVisible (false);
    // Returning true marks the key as used, so the same Escape does not travel on to the parent.
    return true;
}

//==============================================================================
HelpOverlay::HelpOverlay() : closeButton (IconButton::close, "Close", true)
{
    setWantsKeyboardFocus (true);
    setVisible (false);

    text.setMultiLine (true, true);
    text.setReadOnly (true);
    text.setCaretVisible (false);
    text.setScrollbarsShown (true);
    text.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    text.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    text.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    text.setColour (juce::TextEditor::textColourId, currentPalette.text);
    // Escape in the text goes on to the overlay, which closes on a plain one.
    text.setEscapeAndReturnKeysConsumed (false);
    addAndMakeVisible (text);

    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);
}

juce::Rectangle<int> HelpOverlay::getPanelBounds() const
{
    // Leaves at least 30 units on each side, up to a panel of 900 by 760. An overlay of 1200 by
    // 700 gets a panel of 900 by 640 at (150, 30); one of 60 or less in a direction gets 0 there,
    // never a negative size.
    const auto pw = juce::jmax (0, juce::jmin (getWidth() - 60, 900));
    const auto ph = juce::jmax (0, juce::jmin (getHeight() - 60, 760));
    return { (getWidth() - pw) / 2, (getHeight() - ph) / 2, pw, ph };
}

int HelpOverlay::titleBand() const
{
    // The title band is 54 high, or the whole panel where that is lower: an overlay 100 high has a
    // panel of 40 and a band of 40, which leaves no room for the text.
    return getHeight() < 61 ? 0 : juce::jmin (getPanelBounds().getHeight(), 54);
}

void HelpOverlay::showGuide()
{
    showText (nimbra::text::userGuideText());
}

void HelpOverlay::showText (const juce::String& guide)
{
    // Line ends are unified first, so a title cut at the line feed does not keep a carriage
    // return.
    const auto all = guide.replace ("\r\n", "\n");
    const auto lineBreak = all.indexOfChar ('\n');

    title = lineBreak < 0 ? all : all.substring (0, lineBreak);
    // JUCE applies this font to text added afterwards, so it has to be set before setText().
    text.setFont (uiFont (14.5f));
    // "Guide", a blank line and "Knobs" give the title "Guide" and the text "Knobs", as
    // trimStart() drops the blank line. A guide of one line is all title and leaves the text
    // empty.
    text.setText (lineBreak < 0 ? juce::String() : all.substring (lineBreak + 1).trimStart(), false);
    text.setCaretPosition (0);

    // The overlay must be visible before it asks for the focus, because JUCE gives the focus only
    // to a component that is showing.
    setVisible (true);
    toFront (false);
    resized();
    grabKeyboardFocus();
    repaint();
}

void HelpOverlay::paint (juce::Graphics& g)
{
    const auto panel = getPanelBounds();
    paintDimAndPanel (g, panel, getLocalBounds());

    g.setColour (currentPalette.text);
    g.setFont (uiFont (18.0f, true));
    g.drawText (title, panel.getX() + 24, panel.getY(), juce::jmax (0, panel.getWidth() - 48), titleBand(),
                juce::Justification::centredLeft, true);
}

void HelpOverlay::resized()
{
    const auto panel = getPanelBounds();
    const auto contentX = panel.getX() + 24;
    const auto contentWidth = juce::jmax (0, panel.getWidth() - 48);
    const auto band = titleBand();

    // Centred in the title band: with 54 units the 30-unit button sits 12 below the panel's top.
    closeButton.setBounds (contentX + contentWidth - 32, panel.getY() + (band - 30) / 2, 30, 30);
    // The text takes what the band and an 18-unit bottom margin leave: 568 of a 640-unit panel.
    text.setBounds (contentX, panel.getY() + band, contentWidth, juce::jmax (0, panel.getHeight() - band - 18));
}

void HelpOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (!getPanelBounds().contains (e.getPosition()))
        setVisible (false);
}

bool HelpOverlay::keyPressed (const juce::KeyPress& key)
{
    if (!isPlainEscape (key))
        return false;

    setVisible (false);
    return true;
}
} // namespace solvantrix
