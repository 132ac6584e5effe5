#pragma once

#include "ui/editor/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvantrix
{
/** Closes an overlay on Escape without Shift, Ctrl or Alt, and on a press outside its panel. */
bool isPlainEscape (const juce::KeyPress& key) noexcept;

/** Over the whole canvas, hidden until shown: the product name, tagline, description and version, the
    web and support links and the legal notice in a 480 x 364 panel over the dimmed window. */
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay();

    static constexpr int panelWidth = 480, panelHeight = 364;
    juce::Rectangle<int> getPanelBounds() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::HyperlinkButton webLink, mailLink;
    IconButton closeButton;
};

/** Over the whole canvas, hidden until shown: the built-in user guide of the interface language, its
    first line as the title, the rest in a scrollable read-only text. */
class HelpOverlay : public juce::Component
{
public:
    HelpOverlay();

    /** Fills the overlay from the current language's guide and shows it with the keyboard focus. */
    void showGuide();

    /** The same from a given guide text: "\r\n" read as "\n", the first line the title, the rest with
        its leading whitespace removed the body. */
    void showText (const juce::String& guide);

    juce::Rectangle<int> getPanelBounds() const;
    const juce::String& getTitle() const noexcept { return title; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::TextEditor text;
    IconButton closeButton;

private:
    int titleBand() const;

    juce::String title;
};
} // namespace solvantrix
