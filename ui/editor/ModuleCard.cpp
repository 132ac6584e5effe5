/*
 * Draws a module's card and follows the drag of its header. A press arms the drag if it lands in
 * the header band, mouseDrag() starts it once the pointer has moved far enough, and mouseUp() ends
 * it.
 */
#include "ui/editor/ModuleCard.h"

#include "ui/look/ThemedBox.h"

namespace solvantrix
{
ModuleCard::ModuleCard (const juce::String& cardKey, const juce::String& cardTitle, juce::Colour cardAccent, int width)
    : key (cardKey), title (cardTitle), accent (cardAccent), preferredWidth (width)
{
    setTitle (title);
    addAndMakeVisible (content);
    // Presses on empty parts of the card reach the card, for the header drag.
    content.setInterceptsMouseClicks (false, true);
}

void ModuleCard::setBadge (const juce::String& text)
{
    if (text == badge)
        return;

    badge = text;
    repaint();
}

void ModuleCard::resized()
{
    content.setBounds (getLocalBounds());

    if (layoutContent)
        layoutContent (getLocalBounds());
}

void ModuleCard::paint (juce::Graphics& g)
{
    paintThemedBox (g, { 0.5f, 0.5f, (float)juce::jmax (0, getWidth() - 1), (float)juce::jmax (0, getHeight() - 1) },
                    16.0f, dragging);
}

void ModuleCard::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.y < headerHeight ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void ModuleCard::mouseDown (const juce::MouseEvent& e)
{
    dragArmed = e.y < headerHeight;
    dragging = false;
}

void ModuleCard::mouseDrag (const juce::MouseEvent& e)
{
    // After the drag has started, further moves return here, so the card is raised and repainted
    // once per drag.
    if (!dragArmed || dragging)
        return;

    // The distance is rounded first: 4.4 units give 4 and still count as a press, 4.6 give 5 and
    // start the drag.
    if (juce::roundToInt (e.mouseDownPosition.getDistanceFrom (e.position)) > 4)
    {
        dragging = true;
        toFront (false);
        repaint();
    }
}

void ModuleCard::mouseUp (const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;
    repaint();
}
} // namespace solvantrix
