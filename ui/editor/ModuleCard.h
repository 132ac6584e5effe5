#pragma once

#include "ui/editor/SectionHost.h"

#include <functional>

namespace solvantrix
{
/** The box of one module on the module pages: a key, a title, an accent, a preferred share of the
    page's width, a SectionHost that fills it and holds its controls, and a short badge that the page
    tabs read. Its 34-unit header band can be dragged: the card highlights but stays where the page
    puts it. */
class ModuleCard : public juce::Component
{
public:
    ModuleCard (const juce::String& key, const juce::String& title, juce::Colour accent, int preferredWidth);

    const juce::String key;
    const juce::String title;
    const juce::Colour accent;
    const int preferredWidth;

    SectionHost content;

    /** Places the module's controls inside the given rectangle; installed by the interface builder. */
    std::function<void (juce::Rectangle<int>)> layoutContent;

    /** Repaints only when the text changes. */
    void setBadge (const juce::String& text);
    const juce::String& getBadge() const noexcept { return badge; }

    bool isDragArmed() const noexcept { return dragArmed; }
    bool isDragging() const noexcept { return dragging; }

    static constexpr int headerHeight = 34;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::String badge;
    bool dragArmed = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleCard)
};
} // namespace solvantrix
