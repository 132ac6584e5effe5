#pragma once

#include "ui/editor/ModuleCard.h"
#include "ui/editor/SectionHost.h"

#include <vector>

namespace solvantrix
{
class RotaryControl;

/** The geometry every card layout shares, in design units. Integer arithmetic; divisions truncate.
    A card is tall (shows its view and titled panels) when its body is at least `tallBodyHeight`. */
namespace cardlayout
{
    inline constexpr int headerBand = 34;
    inline constexpr int tallBodyHeight = 240;

    /** The width of a card title as its title section draws it: upper-cased, translated, tracked. */
    int titleWidth (const juce::String& title);

    /** Takes the header band off the top of `area` and returns the row for the header controls: it
        starts after the title and a gap (14 when `gap` is below 1) and ends 34 units before the
        area's right edge. */
    juce::Rectangle<int> layoutCardHeader (juce::Rectangle<int>& area, const ModuleCard& card, int gap);

    /** The card's title section, from (8, -3) up to `right`, with the card's title and accent. */
    SectionHost::Section titleSection (const ModuleCard& card, int right, int titleIndent = 0);

    /** Appends a panel in the accent and returns its inner area (below its title when it has one). */
    juce::Rectangle<int> addPanel (SectionHost& host, juce::Rectangle<int> area, const juce::String& title,
                                   juce::Colour accent);

    /** Places the knobs in rows and columns, choosing the row count (up to `maxRows`) that gives the
        largest knob; a further row must win by more than 4 units. Each knob gets its cell and the
        chosen size as its largest knob size, which is returned (0 when nothing was placed). */
    int layoutKnobGrid (const std::vector<RotaryControl*>& knobs, juce::Rectangle<int> area, int maxKnobSize,
                        int maxRows, bool alignTop);

    /** Cuts `amount` (clamped to what there is) off the right of `row`; the cut part is returned. */
    juce::Rectangle<int> takeRight (juce::Rectangle<int>& row, int amount);

    /** Shows a picture at its place, or hides it (most cards show theirs only when tall); null is skipped. */
    void placeView (juce::Component* view, juce::Rectangle<int> bounds, bool visible);
} // namespace cardlayout
} // namespace solvantrix
