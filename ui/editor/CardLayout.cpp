/*
 * Splits a card's area into a header row, panels and a grid of knobs with plain rectangle
 * arithmetic. The free functions do the work; the editor's members of the same names pass straight
 * on to them, and those that take parameter ids look the controls up first. Taking the header
 * shrinks the caller's area, so it comes before anything placed below it. The knob grid scores
 * each row count by the knob size it allows, then gives every knob its cell and that size.
 */
#include "ui/editor/CardLayout.h"

#include "core/text/Translations.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Fonts.h"
#include "ui/look/RotaryControl.h"

namespace solvantrix
{
namespace cardlayout
{
    int titleWidth (const juce::String& title)
    {
        // The title is upper-cased before the lookup, so a translation is searched for under the
        // upper-case text.
        return juce::roundToInt (textWidth (uiFontTracked (12.0f, 0.14f), nimbra::text::tr (title.toUpperCase())));
    }

    juce::Rectangle<int> layoutCardHeader (juce::Rectangle<int>& area, const ModuleCard& card, int gap)
    {
        const auto band = juce::jmin (area.getHeight(), headerBand);
        const auto g = gap < 1 ? 14 : gap;
        // With an area at x 0, 400 wide, a title 60 wide and gap 0, the row runs from 60 + 14 + 38
        // = 112 to 24 + 342 = 366.
        const auto x = juce::jmax (area.getX() + 24, area.getX() + titleWidth (card.title) + g + 38);
        const auto right = area.getX() + 24 + juce::jmax (0, area.getWidth() - 58);
        const juce::Rectangle<int> row (x, area.getY() + 5, juce::jmax (0, right - x), juce::jmax (0, band - 10));
        // Comes after the row is built, because it moves the area's top edge, which the row is
        // measured from.
        area.removeFromTop (band);
        return row;
    }

    SectionHost::Section titleSection (const ModuleCard& card, int right, int titleIndent)
    {
        SectionHost::Section section;
        // `right` is an edge, not a width: 200 gives a section 192 wide that ends at 200.
        section.bounds = { 8, -3, juce::jmax (0, right - 8), headerBand };
        section.title = card.title;
        section.dotColour = card.accent;
        section.titleIndent = titleIndent;
        return section;
    }

    juce::Rectangle<int> addPanel (SectionHost& host, juce::Rectangle<int> area, const juce::String& title,
                                   juce::Colour accent)
    {
        // Each call appends, so laying out the same host twice leaves both panels unless the list
        // is emptied in between.
        host.panels.push_back ({ area, title, accent });

        // A titled panel of 200 x 100 keeps 180 x 68 inside, an untitled one 180 x 84.
        if (title.isNotEmpty())
            return { area.getX() + 10, area.getY() + 24, juce::jmax (0, area.getWidth() - 20),
                     juce::jmax (0, area.getHeight() - 32) };

        return { area.getX() + 10, area.getY() + 8, juce::jmax (0, area.getWidth() - 20),
                 juce::jmax (0, area.getHeight() - 16) };
    }

    namespace
    {
        int ceilDiv (int a, int b)
        {
            // Rounds up for positive values: 7 knobs in 3 rows need 3 columns. `b` must not be 0.
            return (a + b - 1) / b;
        }

        // The knob size a row count allows: the smallest of the room across, the room down and the
        // caller's limit. Six knobs in 300 x 200 with limit 60 score 42 in one row, 58 in two and
        // 30 in three.
        int rowScore (int n, int rows, int width, int height, int maxKnobSize)
        {
            const auto columnWidth = width / ceilDiv (n, rows);
            if (columnWidth < 44)
                return rows - 100; // unusable

            const auto a = rows == 1 ? columnWidth - 8 : columnWidth - 14;
            const auto rowHeight = height / rows;
            const auto b = rowHeight < 100 ? rowHeight - 36 : rowHeight - 42;
            return juce::jmin (a, maxKnobSize, b);
        }
    } // namespace

    int layoutKnobGrid (const std::vector<RotaryControl*>& knobs, juce::Rectangle<int> area, int maxKnobSize,
                        int maxRows, bool alignTop)
    {
        const auto n = (int)knobs.size();
        // Knobs keep their old bounds here.
        if (n == 0 || area.getWidth() <= 0 || area.getHeight() <= 0)
            return 0;

        auto rows = 1;
        auto best = rowScore (n, 1, area.getWidth(), area.getHeight(), maxKnobSize);

        // Fewer rows win ties and small gains.
        for (int r = 2; r <= juce::jmin (n, maxRows); ++r)
        {
            const auto score = rowScore (n, r, area.getWidth(), area.getHeight(), maxKnobSize);
            if (score > best + 4)
            {
                best = score;
                rows = r;
            }
        }

        // The floor also catches a negative score, when no row count was usable.
        const auto size = juce::jmax (best, 18);
        const auto columns = ceilDiv (n, rows);
        const auto rowHeight = area.getHeight() / rows;
        // Cells never exceed their share of the area, so the grid stays inside it; spare width
        // becomes margin.
        const auto cellWidth = juce::jmin (size + 48, area.getWidth() / columns);
        const auto cellHeight = juce::jmin (rowHeight >= 100 ? size + 60 : size + 54, rowHeight);

        const auto gridWidth = columns * cellWidth;
        const auto gridX = area.getX() + (area.getWidth() - gridWidth) / 2;
        const auto gridY = alignTop ? area.getY() : area.getY() + (area.getHeight() - rows * cellHeight) / 2;

        for (int i = 0; i < n; ++i)
        {
            const auto row = i / columns;
            // Five knobs in 3 columns leave 2 for the last row, which is shifted by half a cell to
            // centre it.
            const auto inRow = juce::jmin (columns, n - row * columns);
            const auto rowX = gridX + (gridWidth - inRow * cellWidth) / 2;
            auto* knob = knobs[(size_t)i];
            // The cell is set first, so the layout that the size triggers already works with it.
            knob->setBounds (rowX + (i % columns) * cellWidth, gridY + row * cellHeight, cellWidth, cellHeight);
            knob->setMaxKnobSize (size); // lays the control out again
        }

        return size;
    }

    juce::Rectangle<int> takeRight (juce::Rectangle<int>& row, int amount)
    {
        return row.removeFromRight (juce::jlimit (0, row.getWidth(), amount));
    }

    void placeView (juce::Component* view, juce::Rectangle<int> bounds, bool visible)
    {
        if (view == nullptr)
            return;
        // A hidden view keeps its last bounds.
        view->setVisible (visible);
        if (visible)
            view->setBounds (bounds);
    }
} // namespace cardlayout

//==============================================================================
juce::Rectangle<int> SolvantrixAudioProcessorEditor::layoutCardHeader (juce::Rectangle<int>& area,
                                                                       const ModuleCard& card, int gap)
{
    return cardlayout::layoutCardHeader (area, card, gap);
}

juce::Rectangle<int> SolvantrixAudioProcessorEditor::addPanel (SectionHost& host, juce::Rectangle<int> area,
                                                               const juce::String& title, juce::Colour accent)
{
    return cardlayout::addPanel (host, area, title, accent);
}

RotaryControl* SolvantrixAudioProcessorEditor::findRotary (const juce::String& paramID) const
{
    // Null both for an unknown id and for a control of another kind.
    return dynamic_cast<RotaryControl*> (findControl (paramID));
}

void SolvantrixAudioProcessorEditor::placeControl (const juce::String& paramID, juce::Rectangle<int> bounds)
{
    if (auto* control = findControl (paramID))
        control->setBounds (
            bounds.withWidth (juce::jmax (0, bounds.getWidth())).withHeight (juce::jmax (0, bounds.getHeight())));
}

int SolvantrixAudioProcessorEditor::layoutKnobs (const juce::StringArray& paramIDs, juce::Rectangle<int> area,
                                                 int maxKnobSize, int maxRows)
{
    // Ids without a rotary are dropped, so the grid closes up and holds no null pointers.
    std::vector<RotaryControl*> knobs;
    for (const auto& id : paramIDs)
        if (auto* knob = findRotary (id))
            knobs.push_back (knob);

    return layoutKnobGrid (knobs, area, maxKnobSize, maxRows, false);
}

int SolvantrixAudioProcessorEditor::layoutKnobGrid (const std::vector<RotaryControl*>& knobs, juce::Rectangle<int> area,
                                                    int maxKnobSize, int maxRows, bool alignTop)
{
    // The namespace must be named: the bare name would find this member and call it again.
    return cardlayout::layoutKnobGrid (knobs, area, maxKnobSize, maxRows, alignTop);
}
} // namespace solvantrix
