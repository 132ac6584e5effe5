// The contents of the Arpeggiator, Sequencer, Nimbra Morph, Effects, LO-FI LAB and Noise Generators
// cards, and the column layout the effect, lo-fi and noise cards share: an on switch in the title
// row, then toggles in one row, choices stacked, and knobs in up to three columns.

#include "ui/editor/CardLayout.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/ToggleControl.h"

#include <cmath>

namespace solvantrix
{
using namespace cardlayout;

namespace
{
    // Negative sizes, which come from a card too small for its margins, become 0 here, while x and
    // y pass through unchanged. box (10, 5, -4, 20) gives a rectangle 0 wide and 20 high, so
    // callers can subtract margins without testing first.
    juce::Rectangle<int> box (int x, int y, int w, int h)
    {
        return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
    }

    // Integer division rounded up, for a of 0 or more and b above 0: 5 knobs in 2 columns give (5
    // + 2 - 1) / 2 = 3 rows.
    int ceilDiv (int a, int b)
    {
        return (a + b - 1) / b;
    }

    // The row of a card's header controls when the card does not measure its title: from x = 24 to
    // 34 units before the right edge, 6 below the top, 22 high in a full band.
    juce::Rectangle<int> headerRow (juce::Rectangle<int> bounds)
    {
        const auto band = juce::jmin (bounds.getHeight(), headerBand);
        return box (24, 6, bounds.getWidth() - 58, band - 12);
    }

    // The switch in the place of the title dot.
    juce::Rectangle<int> dotSwitch (int width, int maxWidth, int height)
    {
        // The width offered by the card may be negative, so it is raised to 0 and then capped at
        // maxWidth. A card 50 wide that passes 50 - 24 = 26 gets a switch of 26, one 300 wide gets
        // the full 36.
        return box (24, 6, juce::jmin (juce::jmax (0, width), maxWidth), height);
    }

    // Each row pairs a column title with the middle part of its parameter IDs, and the two can
    // differ: GEARS uses "lofi.mech.level", FLOOR "lofi.background.level". layoutNoiseCard counts
    // to a fixed 10 and divides the width by 10, so a row added or removed here needs both
    // changed.
    constexpr const char* noiseColumns[][2] = { { "HISS", "hiss" },       { "SURFACE", "surface" },
                                                { "CRACKLE", "crackle" }, { "CLICKS", "clicks" },
                                                { "POPS", "pops" },       { "DUST", "dust" },
                                                { "GEARS", "mech" },      { "HUM", "hum" },
                                                { "RUMBLE", "rumble" },   { "FLOOR", "background" } };
} // namespace

//==============================================================================
const std::vector<SolvantrixAudioProcessorEditor::LoFiModuleSpec>& SolvantrixAudioProcessorEditor::loFiModules()
{
    // In a module with an on switch the first ID must be that switch, because layoutLoFiModule
    // puts entry 0 in the title row and sorts from entry 1. INPUT has no switch, so its first ID
    // is sorted with the rest. The last number weighs the module's width against the sum of the
    // weights, here 0.6 + 1 + 1 + 0.8 + 1.2 = 4.6.
    static const std::vector<LoFiModuleSpec> modules{
        { "INPUT", { "lofi.inputGain", "lofi.mix", "lofi.outputGain" }, false, 0.6f },
        { "TUBE COLOR",
          { "lofi.tube.on", "lofi.tube.drive", "lofi.tube.warmth", "lofi.tube.character", "lofi.tube.bias",
            "lofi.tube.harmonics", "lofi.tube.softclip", "lofi.tube.output", "lofi.tube.mix" },
          true,
          1.0f },
        { "TAPE CHARACTER",
          { "lofi.tape.on", "lofi.tape.saturation", "lofi.tape.wow", "lofi.tape.flutter", "lofi.tape.hfloss",
            "lofi.tape.bandwidth", "lofi.tape.wear", "lofi.tape.instability", "lofi.tape.mix" },
          true,
          1.0f },
        { "TAPE MOTION",
          { "lofi.motion.on", "lofi.motion.stop", "lofi.motion.reverse", "lofi.motion.speed", "lofi.motion.stoptime",
            "lofi.motion.starttime", "lofi.motion.mix" },
          true,
          0.8f },
        { "VINTAGE ECHO",
          { "lofi.echo.on", "lofi.echo.sync", "lofi.echo.division", "lofi.echo.time", "lofi.echo.feedback",
            "lofi.echo.tone", "lofi.echo.damping", "lofi.echo.saturation", "lofi.echo.wow", "lofi.echo.flutter",
            "lofi.echo.width", "lofi.echo.mix" },
          true,
          1.2f },
    };
    return modules;
}

const juce::StringArray& SolvantrixAudioProcessorEditor::effectNames()
{
    // The order must match effectParameterIds, as layoutEffectsCard reads both with the same index
    // from 0 to 8.
    static const juce::StringArray names{ "Drive",   "Dist",  "EQ",     "Chorus", "Phaser",
                                          "Flanger", "Delay", "Reverb", "Width" };
    return names;
}

const juce::StringArray& SolvantrixAudioProcessorEditor::effectParameterIds (int effect)
{
    // The on switch leads each list, since the effects card places entry 0 in the title row. The
    // order after it counts within the toggles, the choices and the knobs, but not between these
    // groups.
    static const juce::StringArray ids[] = {
        { "syn.fx.drive.on", "syn.fx.drive.amount", "syn.fx.drive.tone", "syn.fx.drive.mix" },
        { "syn.fx.dist.on", "syn.fx.dist.type", "syn.fx.dist.amount", "syn.fx.dist.tone", "syn.fx.dist.mix" },
        { "syn.fx.eq.on", "syn.fx.eq.low", "syn.fx.eq.midFreq", "syn.fx.eq.mid", "syn.fx.eq.high" },
        { "syn.fx.chorus.on", "syn.fx.chorus.rate", "syn.fx.chorus.depth", "syn.fx.chorus.mix" },
        { "syn.fx.phaser.on", "syn.fx.phaser.rate", "syn.fx.phaser.depth", "syn.fx.phaser.feedback",
          "syn.fx.phaser.mix" },
        { "syn.fx.flanger.on", "syn.fx.flanger.rate", "syn.fx.flanger.depth", "syn.fx.flanger.feedback",
          "syn.fx.flanger.mix" },
        { "syn.fx.delay.on", "syn.fx.delay.sync", "syn.fx.delay.division", "syn.fx.delay.pingpong", "syn.fx.delay.time",
          "syn.fx.delay.feedback", "syn.fx.delay.tone", "syn.fx.delay.mix" },
        { "syn.fx.reverb.on", "syn.fx.reverb.type", "syn.fx.reverb.size", "syn.fx.reverb.damping",
          "syn.fx.reverb.width", "syn.fx.reverb.mix" },
        { "syn.fx.width.on", "syn.fx.width.amount" },
    };
    // An index outside the table gets this shared empty list, so the returned reference stays
    // valid after the call.
    static const juce::StringArray none;
    return effect >= 0 && effect < (int)std::size (ids) ? ids[effect] : none;
}

//==============================================================================
namespace
{
    // Toggles in one row of equal shares, then choices stacked, each row followed by a gap of 3;
    // returns the area left for the knobs.
    juce::Rectangle<int> placeTogglesAndChoices (juce::Rectangle<int> area,
                                                 const std::vector<juce::Component*>& toggles,
                                                 const std::vector<juce::Component*>& choices)
    {
        auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        // Moves the free area down past a row and its gap. Rows are capped at the height left
        // before they come here, and the gap is capped too, so h stops at 0. From h = 60, a toggle
        // row and a choice leave 60 - 25 - 25 = 10; a second choice then gets those 10 and nothing
        // remains.
        const auto advance = [&] (int rowHeight)
        {
            y += rowHeight;
            h -= rowHeight;
            const auto gap = juce::jmin (h, 3);
            y += gap;
            h -= gap;
        };

        if (!toggles.empty())
        {
            // With w = 100 and three toggles the share is 33: each toggle is 31 wide, at x + 1, x
            // + 34 and x + 67, with 2 units between neighbours. The unit lost in the division
            // stays empty at the right.
            const auto share = w / (int)toggles.size();
            const auto rowHeight = juce::jmin (h, 22);
            for (size_t i = 0; i < toggles.size(); ++i)
                toggles[i]->setBounds (box (x + (int)i * share + 1, y, share - 2, rowHeight));
            advance (rowHeight);
        }

        for (auto* choice : choices)
        {
            // Once the height is used up, further choices get a height of 0 instead of running
            // over the bottom of the column.
            const auto rowHeight = juce::jmin (h, 22);
            choice->setBounds (box (x, y, w, rowHeight));
            advance (rowHeight);
        }

        return box (x, y, w, h);
    }

    // Holds plain pointers for one layout pass and owns none of the controls. The knobs keep their
    // own type because the code that places them needs setMaxKnobSize.
    struct Sorted
    {
        std::vector<RotaryControl*> knobs;
        std::vector<juce::Component*> toggles, others;
    };
} // namespace

void SolvantrixAudioProcessorEditor::layoutLoFiModule (SectionHost& host, juce::Rectangle<int> column,
                                                       const juce::String& title, const juce::StringArray& paramIDs,
                                                       bool hasOnSwitch)
{
    // Works downwards from the top of the column: each step takes its height from h and moves y by
    // the same amount, so whatever is left goes to the knobs. The title is appended to host.labels
    // without clearing them, so the calling card must empty that list once before its first
    // module.
    const auto x = column.getX(), w = column.getWidth();
    auto y = column.getY(), h = column.getHeight();

    // 1 to 4. The title row, with the on switch in a slot of 36 at its left.
    const auto th = juce::jmin (h, 22);
    auto titleX = x;
    if (hasOnSwitch && !paramIDs.isEmpty())
    {
        // At full size, slot 36 and th 22, the 34 x 18 switch sits 1 unit from the left and 2 from
        // the top. Without a switch titleX stays at the column's edge and the title uses the whole
        // width.
        const auto slot = juce::jmin (w, 36);
        placeControl (paramIDs[0], { x + (slot - 34) / 2, y + (th - 18) / 2, 34, 18 });
        titleX += slot;
    }
    host.labels.push_back ({ box (titleX + 4, y, x + w - titleX - 4, th), title });
    y += th;
    h -= th;
    const auto gap = juce::jmin (h, 2);
    y += gap;
    h -= gap;

    // 5. The rest by kind, keeping their order within each kind.
    Sorted sorted;
    // Entry 0 is skipped when it is the on switch, which already has its place in the title row.
    for (int i = hasOnSwitch ? 1 : 0; i < paramIDs.size(); ++i)
    {
        auto* control = findControl (paramIDs[i]);
        // An ID without a control is dropped before the knobs are counted, so it leaves no hole in
        // the grid.
        if (control == nullptr)
            continue;
        // Whatever is neither a knob nor a toggle ends up in others and gets a full-width row as a
        // choice.
        if (auto* knob = dynamic_cast<RotaryControl*> (control))
            sorted.knobs.push_back (knob);
        else if (dynamic_cast<ToggleControl*> (control) != nullptr)
            sorted.toggles.push_back (control);
        else
            sorted.others.push_back (control);
    }

    // 6, 7.
    const auto rest = placeTogglesAndChoices (box (x, y, w, h), sorted.toggles, sorted.others);

    // 8. Knobs: more columns (up to w / 50, at most 3) only while the rows would be under 80 high.
    const auto n = (int)sorted.knobs.size();
    // Without knobs the row count below would be 0, and the cell height is divided by it.
    if (n == 0)
        return;

    // Five knobs in an area 120 x 200: most is 2, one column gives rows of 200 / 5 = 40, under 80,
    // so a second column is added and the loop stops at the limit. An area narrower than 50 makes
    // most 0, but columns stays 1, so the later divisions by it hold.
    auto columns = 1;
    const auto most = juce::jmin (rest.getWidth() / 50, 3);
    if (most >= 2)
        while (columns < most && rest.getHeight() / ceilDiv (n, columns) < 80)
            ++columns;

    const auto rows = ceilDiv (n, columns);
    const auto cellWidth = rest.getWidth() / columns;
    // Continuing with 3 rows, the cell is 60 x 66 and the knob limit 66 - 30 = 36. The cap of 96
    // keeps a few knobs in a tall column from spreading over its whole height; the knob limit
    // stays between 18 and 48.
    const auto cellHeight = juce::jmin (rest.getHeight() / rows, 96);
    const auto size = juce::jmin (juce::jmax (cellHeight - 30, 18), 48);
    for (int i = 0; i < n; ++i)
    {
        const auto row = i / columns;
        // The last row may be short and is then centred: the fifth knob in two columns of 60 has
        // inRow = 1 and starts (2 - 1) * 60 / 2 = 30 units in.
        const auto inRow = juce::jmin (columns, n - row * columns);
        const auto rowX = rest.getX() + (columns - inRow) * cellWidth / 2;
        sorted.knobs[(size_t)i]->setBounds (rowX + (i % columns) * cellWidth, rest.getY() + row * cellHeight, cellWidth,
                                            cellHeight);
        sorted.knobs[(size_t)i]->setMaxKnobSize (size);
    }
}

//==============================================================================
void SolvantrixAudioProcessorEditor::layoutArpeggiatorCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[arpCard];
    auto& host = card.content;
    // The records are appended again on each layout, so the old ones must go first or the card
    // would paint earlier positions as well.
    host.sections.clear();
    host.panels.clear();

    if (arpModeSwitch != nullptr)
        arpModeSwitch->setBounds (dotSwitch (bounds.getWidth() - 24, 36, 22));

    auto area = bounds;
    auto row = layoutCardHeader (area, card, 42);
    // The latch is taken from the right end before the title section is made, because the section
    // ends where the latch begins.
    const auto latch = takeRight (row, juce::jmin (row.getWidth(), 70));
    placeControl ("syn.perf.latch", latch);
    host.sections.push_back (titleSection (card, latch.getX(), 42));

    auto y = area.getY();
    const auto x0 = 12, W = juce::jmax (0, bounds.getWidth() - 24);
    auto H = juce::jmax (0, area.getHeight() - 10);
    // Decided from the full body height before the view takes its part, so the later uses of tall
    // agree with this choice even though H shrinks.
    const auto tall = H >= tallBodyHeight;
    if (tall)
    {
        // The arpeggiator view, then a gap.
        const auto v = juce::jmin (H, H * 42 / 100);
        // The view takes 42 % of the body: H = 300 gives v = 126, and after the gap of 10 the
        // controls below keep 164.
        placeView (arpView.get(), { x0, y, W, v }, true);
        y += v;
        H -= v;
        const auto g = juce::jmin (H, 10);
        y += g;
        H -= g;
    }
    else
    {
        placeView (arpView.get(), {}, false);
    }

    // About a third goes to the two choices and the rest to the knobs, 8 units apart. W = 600
    // gives a = 204, a left part 200 wide and a right part 392 wide that starts 208 after x0.
    const auto a = juce::jmin (W, W * 34 / 100);
    auto left = box (x0, y, a - 4, H);
    auto right = box (x0 + a + 4, y, W - a - 4, H);
    if (tall)
    {
        // From here left and right are the areas addPanel returns, so the controls are placed
        // inside the panels and not over their titles.
        left = addPanel (host, left, "PATTERN", card.accent);
        right = addPanel (host, right, "FEEL", card.accent);
    }

    const auto p = juce::jmin (left.getWidth(), 150);
    const auto px = left.getX() + (left.getWidth() - p) / 2;
    // The two choices form a block of 26 + 8 + 26 = 60, which is centred in the left part.
    const auto py = left.getY() + (left.getHeight() - 60) / 2;
    placeControl ("syn.arp.pattern", { px, py, p, 26 });
    placeControl ("syn.arp.rate", { px, py + 34, p, 26 });

    layoutKnobs ({ "syn.arp.octaves", "syn.arp.gate", "syn.arp.swing" }, right, 76, tall ? 2 : 1);
}

void SolvantrixAudioProcessorEditor::layoutSequencerCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[seqCard];
    auto& host = card.content;
    host.sections.clear();
    host.panels.clear();

    if (seqModeSwitch != nullptr)
        seqModeSwitch->setBounds (dotSwitch (bounds.getWidth() - 24, 36, 22));

    auto area = bounds;
    auto row = layoutCardHeader (area, card, 42);
    juce::Rectangle<int> leftmost = row.withWidth (0).withX (row.getRight());
    // Goes from page 3 down to page 0 because the slots are cut from the right, which leaves page
    // 0 leftmost. The four slots and three gaps take 4 * 46 + 3 * 2 = 190 units. A missing button
    // still uses up its slot, so the others keep their places.
    for (int i = 3; i >= 0; --i)
    {
        leftmost = takeRight (row, 46);
        if (sequencePageButtons[(size_t)i] != nullptr)
            sequencePageButtons[(size_t)i]->setBounds (leftmost);
        if (i > 0)
            takeRight (row, 2);
    }
    // After the loop leftmost is the slot of page 0, where the title section has to end.
    host.sections.push_back (titleSection (card, leftmost.getX(), 42));

    auto y = area.getY();
    const auto x0 = 10, W = juce::jmax (0, bounds.getWidth() - 20);
    const auto H = juce::jmax (0, area.getHeight() - 6);
    const auto tall = H >= tallBodyHeight;

    // The left column: length, rate and swing.
    const auto a = juce::jmin (W, tall ? 128 : 92);
    auto left = tall ? addPanel (host, box (x0, y, a, H - 4), "STEPS", card.accent) : box (x0, y, a, H);
    const auto r = tall ? 26 : 24;
    // Cuts a strip from the top of left and shrinks it, so the calls below must stay in the order
    // shown on the card. A call whose result is dropped just leaves a gap.
    const auto take = [&left] (int height)
    {
        const auto part = left.removeFromTop (juce::jlimit (0, left.getHeight(), height));
        return part;
    };
    placeControl ("syn.seq.length", take (r));
    take (tall ? 8 : 4);
    placeControl ("syn.seq.rate", take (r));
    if (tall)
    {
        layoutKnobs ({ "syn.seq.swing" },
                     box (left.getX(), left.getY() + 8, left.getWidth(), juce::jmin (left.getHeight(), 140)), 64, 1);
    }
    else
    {
        // The low body has no room for a knob grid, so the swing knob gets what remains under the
        // rate, with its size limited to 30.
        placeControl ("syn.seq.swing", box (left.getX(), left.getY() + 2, left.getWidth(), left.getHeight() - 2));
        if (auto* swing = findRotary ("syn.seq.swing"))
            swing->setMaxKnobSize (30);
    }

    // The right part: the lane buttons over the step grid.
    const auto gap = juce::jmin (W - a, 8);
    const auto x = x0 + a + gap;
    const auto c = W - a - gap;
    const auto rowHeight = juce::jmin (H, tall ? 26 : 20);
    for (int i = 0; i < 6; ++i)
        if (laneButtons[(size_t)i] != nullptr)
            laneButtons[(size_t)i]->setBounds (box (x + i * (c / 6) + 1, y, c / 6 - 2, rowHeight));

    // The step grid fills the rest below a gap of up to 4.
    const auto gridGap = juce::jmin (H - rowHeight, 4);
    if (stepGrid != nullptr)
        stepGrid->setBounds (box (x, y + rowHeight + gridGap, c, H - rowHeight - gridGap));
}

void SolvantrixAudioProcessorEditor::layoutMorphCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[morphCard];
    auto& host = card.content;
    host.sections.clear();

    const auto w = bounds.getWidth();
    const auto band = juce::jmin (bounds.getHeight(), headerBand);
    placeControl ("syn.morph.on", dotSwitch (w - 58, 36, band - 12));
    host.sections.push_back (titleSection (card, w - 34, 42));

    // Positions count from 0 and bounds supplies just the width and height, so the caller is
    // expected to pass the card's own local bounds.
    const auto x0 = 12, y = band, W = juce::jmax (0, w - 24);
    const auto H = juce::jmax (0, bounds.getHeight() - band - 10);
    const auto b = juce::jmin (W, W / 3, 120);

    // The pad, at most 3 : 2, centred in the area left of the buttons.
    const auto t = W - b - juce::jmin (W - b, 10);
    // The pad's height is the smaller of the free width and height, its width up to one and a half
    // times that. For t = 350 and H = 200 it is 300 x 200; for t = 250 it is 250 x 200, so it may
    // approach a square but is not taller than wide.
    const auto s = juce::jmin (t, H);
    const auto u = juce::jmin (s * 3 / 2, t);
    if (morphPad != nullptr)
        morphPad->setBounds (box (x0 + (t - u) / 2, y + (H - s) / 2, u, s));

    // Sized for four buttons and three gaps of 6, which make up the 18. H = 200 gives (200 - 18) /
    // 4 = 45, capped to q = 34, a column of 154 that starts 23 below y.
    const auto q = juce::jlimit (22, 34, (H - 18) / 4);
    auto top = y + (H - (4 * q + 18)) / 2;
    auto rest = y + H - top;
    // Places one button and moves on, so the call order is the order from top to bottom. The
    // height is limited to what is left, and a missing button still takes up its slot.
    const auto place = [&] (juce::Component* button)
    {
        const auto height = juce::jlimit (0, juce::jmax (0, rest), q);
        if (button != nullptr)
            button->setBounds (x0 + W - b, top, b, height);
        top += height;
        rest -= height;
        const auto gap = juce::jlimit (0, juce::jmax (0, rest), 6);
        top += gap;
        rest -= gap;
    };
    for (auto& store : morphStoreButtons)
        place (store.get());
    place (morphClearButton.get());
}

void SolvantrixAudioProcessorEditor::layoutEffectsCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[fxCard];
    auto& host = card.content;
    host.sections.clear();
    // This card writes a label for each effect on each layout, so the labels are cleared along
    // with the other records.
    host.labels.clear();
    host.panels.clear();

    const auto W = juce::jmax (0, bounds.getWidth() - 16);
    const auto H = juce::jmax (0, bounds.getHeight() - 12);
    const auto tall = H >= tallBodyHeight;
    // Nine equal columns: W = 900 gives 100 each, of which the 3 units left free at both sides
    // leave 94. A remainder of the division stays empty at the right.
    const auto columnWidth = W / 9;

    for (int i = 0; i < 9; ++i)
    {
        auto column = box (8 + i * columnWidth + 3, 6, columnWidth - 6, H);
        if (tall)
        {
            // The panel has no title, so nothing but its background and outline is painted. The
            // returned area is not used; the column is inset by hand, 6 at the sides and 8 at top
            // and bottom.
            addPanel (host, column, {}, card.accent);
            column = box (column.getX() + 6, column.getY() + 8, column.getWidth() - 12, H - 16);
        }

        const auto& ids = effectParameterIds (i);
        auto x = column.getX(), y = column.getY(), w = column.getWidth(), h = column.getHeight();
        const auto th = juce::jmin (h, 22);
        const auto slot = juce::jmin (w, 36);
        placeControl (ids[0], { x + (slot - 34) / 2, y + (th - 18) / 2, 34, 18 });
        // The label is the upper-case English name, and this is the form SectionHost looks up for
        // the translation.
        host.labels.push_back ({ box (x + slot + 4, y, w - slot - 4, th), effectNames()[i].toUpperCase() });
        y += th;
        h -= th;
        const auto gap = juce::jmin (h, 2);
        y += gap;
        h -= gap;

        Sorted sorted;
        for (int k = 1; k < ids.size(); ++k)
        {
            auto* control = findControl (ids[k]);
            if (control == nullptr)
                continue;
            if (auto* knob = dynamic_cast<RotaryControl*> (control))
                sorted.knobs.push_back (knob);
            else if (dynamic_cast<ToggleControl*> (control) != nullptr)
                sorted.toggles.push_back (control);
            else
                sorted.others.push_back (control);
        }

        // The same split as in layoutLoFiModule, but the knobs go to layoutKnobGrid with settings
        // that depend on the tall layout.
        auto rest = placeTogglesAndChoices (box (x, y, w, h), sorted.toggles, sorted.others);
        if (tall)
            rest = box (rest.getX(), rest.getY() + 6, rest.getWidth(), rest.getHeight() - 6);
        layoutKnobGrid (sorted.knobs, rest, tall ? 64 : 48, tall ? 4 : 2, true);
    }
}

void SolvantrixAudioProcessorEditor::layoutLoFiCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[lofiCard];
    auto& host = card.content;
    host.sections.clear();
    host.labels.clear();

    const auto w = bounds.getWidth();
    const auto band = juce::jmin (bounds.getHeight(), headerBand);
    placeControl ("lofi.enable", dotSwitch (w - 58, 36, band - 12));

    // Cut from the right: reset, snapshots, then routing, 110 each with gaps of 8. The title
    // section ends at the left edge of routing, and a missing button keeps its slot.
    auto row = headerRow (bounds);
    const auto reset = takeRight (row, 110);
    if (resetLoFiButton != nullptr)
        resetLoFiButton->setBounds (reset);
    takeRight (row, 8);
    const auto snapshots = takeRight (row, 110);
    if (snapshotButton != nullptr)
        snapshotButton->setBounds (snapshots);
    takeRight (row, 8);
    const auto routing = takeRight (row, 110);
    placeControl ("lofi.routing", routing);
    host.sections.push_back (titleSection (card, routing.getX(), 42));

    // The signal-chain row: the two meters at its ends, the chain between them.
    auto y = band;
    const auto B = bounds.getHeight() - band;
    // A quarter of the body, held between 96 and 136 but not more than the body itself: B = 480
    // gives r = 120.
    const auto r = juce::jmin (B, juce::jlimit (96, 136, B / 4));
    {
        const auto inner = juce::jmax (0, r - 4);
        const auto meter = juce::roundToInt (inner * 1.7);
        const auto W = juce::jmax (0, w - 24);
        // The input meter takes its width first and the output meter what remains. For w = 1024
        // and r = 120 the meters are 197 wide, and the chain runs from 219 to 805, 10 units away
        // from either meter.
        const auto inWidth = juce::jmin (W, meter);
        const auto outWidth = juce::jmin (W - inWidth, meter);
        if (inputVu != nullptr)
            inputVu->setBounds (12, y + 2, inWidth, inner);
        if (outputVu != nullptr)
            outputVu->setBounds (12 + W - outWidth, y + 2, outWidth, inner);
        if (signalChainView != nullptr)
            signalChainView->setBounds (inWidth + 22, y + 2, juce::jmax (0, W - inWidth - outWidth - 20), inner);
    }
    y += r;
    auto left = B - r;
    const auto gap = juce::jmin (left, 8);
    y += gap;
    left -= gap;

    // The modules: five weighted shares of S, then the noise column at the right end.
    const auto W2 = juce::jmax (0, w - 16);
    const auto H2 = juce::jmax (0, left - 6);
    // For w = 1024, W2 is 1008, S = 1008 - 130 = 878 and n = 878 / 7 = 125. The noise column
    // therefore starts at 8 + 1008 - 125 + 4 = 895.
    const auto S = W2 - juce::jmin (W2 / 7, 130);
    const auto n = juce::jmin (W2, S / 7, 130);

    const auto noiseX = 8 + W2 - n + 4;
    const auto titleHeight = juce::jmin (H2, 22);
    host.labels.push_back ({ box (noiseX, y, n - 4, titleHeight), "NOISE" });
    if (noiseButton != nullptr)
        noiseButton->setBounds (box (noiseX, y + titleHeight + 2, n - 8, juce::jmin (H2 - titleHeight, 28) - 4));

    const auto& modules = loFiModules();
    auto weights = 0.0f;
    for (const auto& module : modules)
        weights += module.weight;

    auto running = 0;
    for (const auto& module : modules)
    {
        // Rounding can push the sum of the shares above S: with S = 878 they are 115, 191, 191,
        // 153 and 229, together 879. The limit W2 - n - running keeps the last modules from
        // reaching into the noise column.
        const auto share = juce::jmin (juce::roundToInt ((float)S * module.weight / weights), W2 - n - running);
        juce::StringArray ids;
        for (const auto* id : module.parameterIds)
            ids.add (id);
        layoutLoFiModule (host, box (8 + running + 4, y, share - 8, H2), module.title, ids, module.hasOnSwitch);
        running += share;
    }
}

void SolvantrixAudioProcessorEditor::layoutNoiseCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[noiseCard];
    auto& host = card.content;
    host.sections.clear();
    host.labels.clear();

    const auto w = bounds.getWidth();
    const auto band = juce::jmin (bounds.getHeight(), headerBand);
    const auto rowWidth = juce::jmax (0, w - 58);
    const auto soloWidth = juce::jmin (rowWidth, 80);
    const juce::Rectangle<int> solo (24 + rowWidth - soloWidth, 6, soloWidth, juce::jmax (0, band - 12));
    placeControl ("lofi.noiseSolo", solo);
    auto title = titleSection (card, solo.getX());
    // The status is looked up under this key and not under the card's title.
    title.statusKey = "Noise Generators";
    host.sections.push_back (title);

    const auto W = juce::jmax (0, w - 16);
    const auto H = juce::jmax (0, bounds.getHeight() - band - 6);
    const auto columnWidth = W / 10;
    for (int i = 0; i < 10; ++i)
    {
        const juce::String key (noiseColumns[i][1]);
        juce::StringArray ids;
        // "on" must stay first, as layoutLoFiModule takes entry 0 for the switch. Names after it
        // that have no control in a column are skipped there, so the same eight can be tried for
        // each generator.
        for (const auto* name : { "on", "level", "tone", "filter", "density", "intensity", "random", "stereo" })
            ids.add ("lofi." + key + "." + name);
        layoutLoFiModule (host, box (8 + i * columnWidth + 3, band, columnWidth - 6, H), noiseColumns[i][0], ids, true);
    }
}
} // namespace solvantrix
