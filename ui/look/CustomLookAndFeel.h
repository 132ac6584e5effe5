#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace solvantrix
{
class UiSettings;

/** The one look-and-feel of the editor: every JUCE widget inside it is drawn in the current skin's
    colours with the interface font. Knobs, toggles and buttons pick their variant from the style
    properties ("metal", "bipolar", "switch", "flat", "accent").

    Building it restores the stored skin and interface language. Opening a second editor on the skin
    already applied does not count as a skin change, so other open editors keep their interface.
    Message thread only. */
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CustomLookAndFeel();
    ~CustomLookAndFeel() override;

    /** Copies the current palette into JUCE's colour identifiers, so widgets created afterwards (and
        the ones JUCE draws itself) see the skin. */
    void applySkinColours();

    // Tooltips
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Labels
    juce::Font getLabelFont (juce::Label&) override;

    // Scroll bars
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    // Popup menus
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    // Combo boxes
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Buttons
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // Sliders
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The brushed-metal knob with its scale; drawn for sliders whose "metal" property is set. */
    void drawMetalKnob (juce::Graphics&, juce::Rectangle<float> bounds, float position, float startAngle,
                        float endAngle, juce::Colour accent, bool enabled, bool hovered, bool bipolar);

    static juce::Font tooltipFont();

    /** The font a text button's text is drawn in: the text button font for its height, made smaller in
        half steps (not below 8) until the text fits the button with 4 units to spare on either side, so
        no language's longer word is cut off. */
    static juce::Font buttonTextFont (const juce::TextButton& button);
    static constexpr float buttonTextMargin = 4.0f;

protected:
    /** Width of the tooltip text on one line, whitespace included (unrounded). */
    virtual float measureTooltipText (const juce::String& text);

private:
    std::shared_ptr<UiSettings> settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
} // namespace solvantrix
