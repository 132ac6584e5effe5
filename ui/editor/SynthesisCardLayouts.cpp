// The contents of the synthesis cards (Voice, Wavetable, Filter 2, Analog DNA, LFO, Mod Envelopes,
// Mod Matrix, Macros), the oscillator, filter and envelope sections of the sound page, and the LFO
// and matrix selectors. A card is tall when its body is at least 240 high: then it groups its
// controls in titled panels under its view; short, it lays them out in one or two rows.

#include "ui/editor/CardLayout.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/RotaryControl.h"

namespace solvantrix
{
using namespace cardlayout;

namespace
{
    // Differences such as p1 - 4 can fall below zero in a narrow card; the clamp turns them into
    // an empty rectangle at the same position, so box (10, 5, -4, 20) is 0 wide.
    juce::Rectangle<int> box (int x, int y, int w, int h)
    {
        return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
    }

    // The body below the header band, 12 in from both sides and 10 short of the bottom.
    struct Body
    {
        // x0 and W stay fixed, while takeView moves y down and shrinks H, so these describe the
        // part of the body that is still free.
        int x0, y, W, H;
        // Tests the height that is left now, so a layout has to choose its branch before it calls
        // takeView: a body of 300 that gives up 108 and a gap of 10 has 182 left and no longer
        // counts as tall.
        bool tall() const { return H >= tallBodyHeight; }
        juce::Rectangle<int> area() const { return box (x0, y, W, H); }

        // Takes a view of height `v` off the top, then a gap of up to `gap`; returns the view's area.
        juce::Rectangle<int> takeView (int v, int gap = 10)
        {
            // v is taken as given, so callers cap it at H; a larger one would leave H negative.
            const juce::Rectangle<int> view (x0, y, W, v);
            y += v;
            H -= v;
            // The gap gives way when little is left, which keeps H from going below zero.
            const auto g = juce::jmin (H, gap);
            y += g;
            H -= g;
            return view;
        }
    };

    Body cardBody (juce::Rectangle<int> bounds)
    {
        // Only the size of the bounds is used: the body sits at x 12 under the header band, in
        // coordinates that start at the card content's own corner.
        return { 12, juce::jmin (bounds.getHeight(), headerBand), juce::jmax (0, bounds.getWidth() - 24),
                 juce::jmax (0, bounds.getHeight() - headerBand - 10) };
    }

    // Three panels side by side: the first two take p1 and p2 of W, the third the rest.
    std::array<juce::Rectangle<int>, 3> threePanels (const Body& b, int p1, int p2)
    {
        // Neighbours stand 8 apart, 4 taken from each side of a split. With W 400, p1 152 and p2
        // 124 the widths are 148, 116 and 120, and with two gaps of 8 they fill the 400 exactly.
        return { box (b.x0, b.y, p1 - 4, b.H), box (b.x0 + p1 + 4, b.y, p2 - 8, b.H),
                 box (b.x0 + p1 + p2 + 4, b.y, b.W - p1 - p2 - 4, b.H) };
    }

    // Here lfo counts from 1, unlike selectedLfo: lfoId (2, "rate") gives "syn.lfo2.rate".
    juce::String lfoId (int lfo, const char* name)
    {
        return "syn.lfo" + juce::String (lfo) + "." + name;
    }

    // The layouts append their records, so without this each new pass would stack a second set on
    // the first. The cards that push labels of their own (Macros, Mod Envelopes, Mod Matrix) pass
    // true; the others leave the host's labels as they are.
    void clearRecords (SectionHost& host, bool labelsToo)
    {
        host.sections.clear();
        host.panels.clear();
        if (labelsToo)
            host.labels.clear();
    }
} // namespace

void SolvantrixAudioProcessorEditor::showControl (const juce::String& paramID, bool visible)
{
    // An id for which no control is found is passed over, so callers can run through whole
    // families of ids.
    if (auto* control = findControl (paramID))
        control->setVisible (visible);
}

//==============================================================================
void SolvantrixAudioProcessorEditor::layoutVoiceCard (juce::Rectangle<int> bounds)
{
    // The card must exist. connectLayouts installs the layout functions only on cards that are not
    // null, which is what lets each of them dereference its card without a test.
    auto& card = *cards[voiceCard];
    auto& host = card.content;
    clearRecords (host, false);

    auto area = bounds;
    auto row = layoutCardHeader (area, card, 0);
    // Items are cut from the right end of the row, and each cut is limited to what is left, so a
    // narrow header shrinks them instead of pushing them past the title's start.
    const auto mode = takeRight (row, juce::jmin (row.getWidth(), 100));
    placeControl ("syn.voice.mode", mode);
    host.sections.push_back (titleSection (card, mode.getX()));

    auto b = cardBody (bounds);
    if (b.tall())
    {
        // The view gets 36% of the body and b is reduced in the same step, so the panels below are
        // measured on the remainder: a body of 300 gives 108 to the view, 10 to the gap and 182 to
        // the panels.
        placeView (voiceView.get(), b.takeView (juce::jmin (b.H, b.H * 36 / 100)), true);
        // The first panel gets 38% and the second 31%; threePanels hands the third whatever
        // integer division leaves over.
        const auto p1 = juce::jmin (b.W, b.W * 38 / 100);
        const auto p2 = juce::jmin (b.W - p1, b.W * 31 / 100);
        const auto panels = threePanels (b, p1, p2);

        auto polyphony = addPanel (host, panels[0], "POLYPHONY", card.accent);
        const auto gw = juce::jmin (polyphony.getWidth(), 120);
        const auto gx = polyphony.getX() + (polyphony.getWidth() - gw) / 2;
        // The choice keeps its height of 26. It normally sits on the panel's bottom edge; in an
        // area lower than that it is centred, spilling over evenly above and below.
        if (polyphony.getHeight() >= 26)
            placeControl ("syn.voice.glideMode", { gx, polyphony.getBottom() - 26, gw, 26 });
        else
            placeControl ("syn.voice.glideMode", { gx, polyphony.getY() + (polyphony.getHeight() - 26) / 2, gw, 26 });
        // Removes the strip under the glide choice and a gap of 4 before the knobs are laid out,
        // otherwise they would run into the choice.
        polyphony.removeFromBottom (juce::jmin (polyphony.getHeight(), 26));
        polyphony.removeFromBottom (juce::jmin (polyphony.getHeight(), 4));

        layoutKnobs ({ "syn.voice.count", "syn.voice.glide" }, polyphony, 76, 3);
        layoutKnobs ({ "syn.voice.bendRange", "syn.voice.velocity" },
                     addPanel (host, panels[1], "PLAYING", card.accent), 76, 3);
        layoutKnobs ({ "syn.volume", "syn.fx.trim" }, addPanel (host, panels[2], "LEVEL", card.accent), 76, 3);
    }
    else
    {
        // The short form gives the view no room, so it gets an empty rectangle and false.
        placeView (voiceView.get(), {}, false);
        const auto low = juce::jmin (b.H, 24);
        // One third holds count and glide above the glide choice. The other four knobs get W - W /
        // 3 rather than two thirds, so no pixel is lost: 400 splits into 133 and 267.
        layoutKnobs ({ "syn.voice.count", "syn.voice.glide" }, box (b.x0, b.y, b.W / 3, b.H - low), 76, 1);
        placeControl ("syn.voice.glideMode", box (b.x0 + 8, b.y + b.H - low, b.W / 3 - 16, low));
        layoutKnobs ({ "syn.voice.bendRange", "syn.voice.velocity", "syn.volume", "syn.fx.trim" },
                     box (b.x0 + b.W / 3, b.y, b.W - b.W / 3, b.H), 76, 1);
    }
}

void SolvantrixAudioProcessorEditor::layoutWavetableCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[wavetableCard];
    auto& host = card.content;
    clearRecords (host, false);

    auto area = bounds;
    auto row = layoutCardHeader (area, card, 0);
    const auto edit = takeRight (row, juce::jmin (row.getWidth(), 84));
    // The button's place was cut from the row whether or not the button exists, so the table
    // choice stays where it is either way.
    if (wavetableEditButton != nullptr)
        wavetableEditButton->setBounds (edit);
    takeRight (row, 6);
    const auto table = takeRight (row, juce::jmin (row.getWidth(), 150));
    placeControl ("syn.wt.table", table);
    host.sections.push_back (titleSection (card, table.getX()));

    // The level knob is held as a member instead of being looked up by id, so the grid is built
    // from pointers with that knob first. Knobs that are not found are left out, so the list holds
    // no null pointers.
    const auto knobsOf = [this] (std::initializer_list<const char*> ids, bool withLevel)
    {
        std::vector<RotaryControl*> knobs;
        if (withLevel && wavetableLevelKnob != nullptr)
            knobs.push_back (wavetableLevelKnob.get());
        for (const auto* id : ids)
            if (auto* knob = findRotary (id))
                knobs.push_back (knob);
        return knobs;
    };

    auto b = cardBody (bounds);
    if (!b.tall())
    {
        // The column for view and octave takes a fifth of the width, at most 110: a body 400 wide
        // gives 80, one 600 wide gives 110.
        const auto D = juce::jmin (b.W, b.W / 5, 110);
        const auto low = juce::jmin (b.H, 26);
        placeControl ("syn.wt.octave", box (b.x0, b.y + b.H - low, D, low));
        const auto t = b.H - low;
        // Starts 4 down and ends 6 above the octave choice. In a body of 120, t is 94 and the view
        // is 84 high, ending at 88, with the choice starting at 94. When t is too small, box makes
        // the height 0.
        placeView (wavetableView.get(), box (b.x0, b.y + 4, D, t - juce::jmin (t, 6) - 4), true);
        const auto g = juce::jmin (b.W - D, 8);
        layoutKnobGrid (knobsOf ({ "syn.wt.position", "syn.wt.posEnv", "syn.wt.coarse", "syn.wt.fine", "syn.wt.pan",
                                   "syn.wt.phase" },
                                 true),
                        box (b.x0 + D + g, b.y, b.W - D - g, b.H), 76, 1, false);
        return;
    }

    const auto v = juce::jmin (b.H, b.H * 48 / 100);
    const auto m = juce::jmin (v, 34);
    // The octave choice lies over the view's lower left corner. It has to be placed before
    // takeView, which moves b.y: with H 300 the view is 144 high and the choice runs from 114 to
    // 140 below the old top.
    placeControl ("syn.wt.octave", box (b.x0 + 8, b.y + v - m + 4, juce::jmin (b.W, 84) - 16, m - 8));
    placeView (wavetableView.get(), b.takeView (v), true);

    const auto p1 = juce::jmin (b.W, b.W * 42 / 100);
    const auto p2 = juce::jmin (b.W - p1, b.W * 30 / 100);
    const auto panels = threePanels (b, p1, p2);
    // Goes through the grid call because the level knob joins by pointer; the two panels after it
    // need only ids.
    layoutKnobGrid (knobsOf ({ "syn.wt.coarse", "syn.wt.fine" }, true),
                    addPanel (host, panels[0], "OSCILLATOR", card.accent), 76, 3, false);
    layoutKnobs ({ "syn.wt.position", "syn.wt.posEnv" }, addPanel (host, panels[1], "SCAN", card.accent), 76, 3);
    layoutKnobs ({ "syn.wt.pan", "syn.wt.phase" }, addPanel (host, panels[2], "STEREO", card.accent), 76, 3);
}

void SolvantrixAudioProcessorEditor::layoutFilter2Card (juce::Rectangle<int> bounds)
{
    auto& card = *cards[filter2Card];
    auto& host = card.content;
    clearRecords (host, false);

    auto area = bounds;
    auto row = layoutCardHeader (area, card, 0);
    // The mode may take no more than half the row, so that routing keeps a share: in a row of 200
    // the mode gets 100, the gap 6 and routing 94.
    placeControl ("syn.flt2.mode", takeRight (row, juce::jmin (row.getWidth() / 2, 124)));
    takeRight (row, 6);
    const auto routing = takeRight (row, juce::jmin (row.getWidth(), 100));
    placeControl ("syn.flt.routing", routing);
    host.sections.push_back (titleSection (card, routing.getX()));

    auto b = cardBody (bounds);
    if (b.tall())
    {
        placeView (filterCurveView.get(), b.takeView (juce::jmin (b.H, b.H * 42 / 100)), true);
        // Four knobs share 72% of the width and the single balance knob gets the rest, with 8
        // between the two panels.
        const auto p1 = juce::jmin (b.W, b.W * 72 / 100);
        layoutKnobs ({ "syn.flt2.cutoff", "syn.flt2.reso", "syn.flt2.keytrack", "syn.flt2.envAmount" },
                     addPanel (host, box (b.x0, b.y, p1 - 4, b.H), "FILTER 2", card.accent), 76, 3);
        layoutKnobs ({ "syn.flt.balance" },
                     addPanel (host, box (b.x0 + p1 + 4, b.y, b.W - p1 - 4, b.H), "MIX", card.accent), 76, 3);
    }
    else
    {
        placeView (filterCurveView.get(), {}, false);
        layoutKnobs (
            { "syn.flt.balance", "syn.flt2.cutoff", "syn.flt2.reso", "syn.flt2.keytrack", "syn.flt2.envAmount" },
            b.area(), 76, 1);
    }
}

void SolvantrixAudioProcessorEditor::layoutAnalogDnaCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[dnaCard];
    auto& host = card.content;
    clearRecords (host, false);
    host.sections.push_back (titleSection (card, bounds.getWidth() - 34));

    auto b = cardBody (bounds);
    // Taken before any view is cut off, so the short form keeps the whole body; the tall branch
    // replaces it with the inside of the panel.
    auto knobArea = b.area();
    if (b.tall())
    {
        placeView (driftView.get(), b.takeView (juce::jmin (b.H, b.H * 42 / 100)), true);
        knobArea = addPanel (host, b.area(), "ANALOG CHARACTER", card.accent);
    }
    else
    {
        placeView (driftView.get(), {}, false);
    }
    layoutKnobs ({ "syn.dna.drift", "syn.dna.spread", "syn.dna.warmth" }, knobArea, 76, 3);
}

void SolvantrixAudioProcessorEditor::layoutMacrosCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[macrosCard];
    auto& host = card.content;
    clearRecords (host, true);
    host.sections.push_back (titleSection (card, bounds.getWidth() - 34));

    const juce::StringArray macros{ "syn.macro1", "syn.macro2", "syn.macro3", "syn.macro4",
                                    "syn.macro5", "syn.macro6", "syn.macro7", "syn.macro8" };
    const auto b = cardBody (bounds);
    if (!b.tall())
    {
        layoutKnobs (macros, b.area(), 76, 2);
        return;
    }

    // The hint line holds the bottom 18 and the panel stops 6 above it, which is why the panel's
    // height loses 18 + 6.
    const auto hint = juce::jmin (b.H, 18);
    host.labels.push_back ({ box (b.x0, b.y + b.H - hint, b.W, hint), "RIGHT-CLICK ANY KNOB: MODULATE WITH A MACRO" });
    layoutKnobs (macros, addPanel (host, box (b.x0, b.y, b.W, b.H - 18 - 6), {}, card.accent), 80, 2);
}

//==============================================================================
void SolvantrixAudioProcessorEditor::layoutLfoCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[lfoCard];
    auto& host = card.content;
    clearRecords (host, false);
    // selectedLfo counts from 0, the parameter ids from 1.
    const auto shown = selectedLfo + 1;

    static constexpr const char* names[] = { "shape", "mode", "rate", "sync",  "division",
                                             "phase", "fade", "dest", "amount" };
    // Sets all four groups in each pass, so switching LFO hides the previous set as well as
    // showing the new one.
    for (int lfo = 1; lfo <= 4; ++lfo)
        for (const auto* name : names)
            showControl (lfoId (lfo, name), lfo == shown);

    // Header, from the right: mode, shape (it yields first when narrow), then the buttons 4 ... 1.
    auto area = bounds;
    auto row = layoutCardHeader (area, card, 0);
    const auto mode = takeRight (row, juce::jmin (row.getWidth(), 84));
    takeRight (row, 6);
    // The 118 held back is what must still fit to the left: a gap of 10, four buttons of 24, three
    // gaps of 3, and 3 before the title. With 300 left the shape gets its full 132, with 200 it
    // gets 82.
    const auto shape = takeRight (row, juce::jmin (row.getWidth(), row.getWidth() - 118, 132));
    takeRight (row, 10);
    juce::Rectangle<int> first;
    // Runs from button 4 down to 1 because places are cut from the right; first therefore ends as
    // the place of button 1, which limits the title.
    for (int i = 3; i >= 0; --i)
    {
        first = takeRight (row, 24);
        if (lfoButtons[(size_t)i] != nullptr)
            lfoButtons[(size_t)i]->setBounds (first);
        if (i > 0)
            takeRight (row, 3);
    }
    host.sections.push_back (titleSection (card, first.getX() - 3));

    // Every LFO's controls take the same places; only the shown set is visible.
    auto b = cardBody (bounds);
    if (lfoShapeView != nullptr)
    {
        // The one view serves all four LFOs, so it must be told which to draw whenever the
        // selection changes; selectLfo gets here through a new layout.
        lfoShapeView->setLfoIndex (selectedLfo);
        lfoShapeView->setVisible (true);
        if (b.tall())
            lfoShapeView->setBounds (b.x0, b.y, b.W, juce::jmin (b.H, b.H * 40 / 100));
        else
            lfoShapeView->setBounds (box (b.x0, b.y + 6, juce::jmin (b.W, b.W / 4, 130), b.H - 12));
    }
    for (int lfo = 1; lfo <= 4; ++lfo)
    {
        placeControl (lfoId (lfo, "mode"), mode);
        placeControl (lfoId (lfo, "shape"), shape);

        if (!b.tall())
        {
            // Repeats the width given to the shape view above; the two must change together or the
            // controls would overlap the view.
            const auto view = juce::jmin (b.W, b.W / 4, 130);
            const auto g = juce::jmin (b.W - view, 8);
            const auto E = b.W - view - g;
            const auto T = juce::jmin (E, E / 4, 150);
            layoutLfoTarget (lfo, box (b.x0 + b.W - T, b.y, T, b.H));

            const auto left = E - T;
            // Takes off the gap of 6 before the target, then splits the rest in quarters: rate,
            // then sync over division, then two quarters for phase and fade. With W 600 the view
            // has 130, E is 462, T 115, E2 341 and Q 85, so phase and fade get 171.
            const auto E2 = left - juce::jmin (left, 6);
            const auto Q = E2 / 4;
            const auto x = b.x0 + view + g;
            layoutKnobs ({ lfoId (lfo, "rate") }, box (x, b.y, Q, b.H), 76, 1);

            const auto d = juce::jmin (Q - 6, 96);
            // 56 is the height of the stack, two rows of 26 with 4 between them, centred in the
            // body.
            const auto top = b.y + (b.H - 56) / 2;
            placeControl (lfoId (lfo, "sync"), { x + Q + (Q - 64) / 2, top, 64, 26 });
            placeControl (lfoId (lfo, "division"), box (x + Q + (Q - d) / 2, top + 30, d, 26));
            layoutKnobs ({ lfoId (lfo, "phase"), lfoId (lfo, "fade") }, box (x + 2 * Q, b.y, E2 - 2 * Q, b.H), 76, 1);
        }
        else
        {
            // Works on a copy because takeView changes the body: b has to stay whole for the next
            // LFO, which must land in the same places.
            auto tall = b;
            tall.takeView (juce::jmin (tall.H, tall.H * 40 / 100)); // the shape view's place, as above
            const auto p1 = juce::jmin (tall.W, tall.W * 30 / 100);
            const auto p2 = juce::jmin (tall.W - p1, tall.W * 40 / 100);
            const auto panels = threePanels (tall, p1, p2);
            // addPanel is called for each LFO because the areas it returns are needed, but it also
            // records a panel. Cutting the list back to this size leaves the three from the first
            // pass instead of twelve on top of one another.
            const auto panelsBefore = host.panels.size();
            layoutLfoSpeed (lfo, addPanel (host, panels[0], "SPEED", card.accent));
            layoutKnobs ({ lfoId (lfo, "phase"), lfoId (lfo, "fade") },
                         addPanel (host, panels[1], "START", card.accent), 76, 3);
            layoutLfoTarget (lfo, addPanel (host, panels[2], "TARGET", card.accent));
            if (lfo > 1)
                host.panels.resize (panelsBefore); // one set of panels serves all four
        }
    }
}

void SolvantrixAudioProcessorEditor::layoutLfoSpeed (int lfo, juce::Rectangle<int> area)
{
    // The strip at the bottom for sync and division; the rate knob gets what remains above it.
    const auto b = juce::jmin (area.getHeight(), 56);
    auto top = area.getBottom() - b;
    // Too low an area cannot hold the stack of 56, so the stack is centred on it: at a height of
    // 40 it starts 8 above the area and ends 8 below.
    if (area.getHeight() < 56)
        top -= (56 - area.getHeight()) / 2;

    const auto d = juce::jmin (area.getWidth(), 110);
    placeControl (lfoId (lfo, "sync"), { area.getX() + (area.getWidth() - 64) / 2, top, 64, 26 });
    placeControl (lfoId (lfo, "division"), { area.getX() + (area.getWidth() - d) / 2, top + 30, d, 26 });
    layoutKnobs ({ lfoId (lfo, "rate") }, area.withHeight (area.getHeight() - b), 76, 3);
}

void SolvantrixAudioProcessorEditor::layoutLfoTarget (int lfo, juce::Rectangle<int> area)
{
    // Serves both forms of the card. The area comes in by value, so trimming it below does not
    // touch the caller's rectangle.
    const auto w = juce::jmin (area.getWidth(), 150);
    auto top = area.getY();
    // As with the glide choice, a control of 26 in a lower area is centred on it rather than
    // squeezed.
    if (area.getHeight() < 26)
        top -= (26 - area.getHeight()) / 2;
    placeControl (lfoId (lfo, "dest"), { area.getX() + (area.getWidth() - w) / 2, top, w, 26 });

    area.removeFromTop (juce::jmin (area.getHeight(), 26));
    area.removeFromTop (juce::jmin (area.getHeight(), 4));
    layoutKnobs ({ lfoId (lfo, "amount") }, area, 76, 3);
}

void SolvantrixAudioProcessorEditor::selectLfo (int index)
{
    // Must be stored before resized(), since the card's layout reads it to decide which set shows.
    // An index outside 0 to 3 is brought to the nearest end.
    selectedLfo = juce::jlimit (0, 3, index);
    if (cards[lfoCard] != nullptr)
        cards[lfoCard]->resized();
    followProcessorNow();
}

//==============================================================================
void SolvantrixAudioProcessorEditor::layoutModEnvelopesCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[modEnvelopesCard];
    auto& host = card.content;
    clearRecords (host, true);
    host.sections.push_back (titleSection (card, bounds.getWidth() - 34));

    const auto b = cardBody (bounds);
    // Two columns with 10 between them; the second takes the odd pixel, so a width of 401 gives
    // 195 and 196.
    const juce::Rectangle<int> columns[] = { box (b.x0, b.y, b.W / 2 - 5, b.H),
                                             box (b.x0 + b.W / 2 + 5, b.y, b.W - b.W / 2 - 5, b.H) };

    // The columns and envelopeViews count from 0 while the ids start at envelope 3, hence e - 3.
    for (int e = 3; e <= 4; ++e)
    {
        const auto column = columns[e - 3];
        const auto title = "ENVELOPE " + juce::String (e);
        const auto id = [e] (const char* name) { return "syn.env" + juce::String (e) + "." + name; };

        juce::Rectangle<int> area;
        if (b.tall())
        {
            area = addPanel (host, column, title, card.accent);
        }
        else
        {
            host.labels.push_back ({ column.withHeight (22), title });
            area = box (column.getX(), column.getY() + 24, column.getWidth(), column.getHeight() - 24);
        }

        const auto dw = juce::jmin (area.getWidth() / 2, 130);
        // The destination sits above the area, on the title's line at the right. In the short
        // form, 24 up is exactly the column's top, beside the label; its width stops at half the
        // area so that the title keeps room.
        placeControl (id ("dest"), { area.getRight() - dw, area.getY() - (b.tall() ? 23 : 24), dw, 22 });

        auto* view = envelopeViews[(size_t)(e - 3)].get();
        if (b.tall())
        {
            // The envelope's view, then a gap.
            const auto v = juce::jmin (area.getHeight(), area.getHeight() * 40 / 100);
            // removeFromTop returns the slice and shortens area in the same step, so the knobs
            // below get only what is left after the gap.
            placeView (view, area.removeFromTop (v), true);
            area.removeFromTop (juce::jmin (area.getHeight(), 8));
        }
        else
        {
            placeView (view, {}, false);
        }

        layoutKnobs ({ id ("attack"), id ("decay"), id ("sustain"), id ("release"), id ("amount") }, area, 72,
                     b.tall() ? 2 : 1);
    }
}

//==============================================================================
void SolvantrixAudioProcessorEditor::layoutMatrixCard (juce::Rectangle<int> bounds)
{
    auto& card = *cards[matrixCard];
    auto& host = card.content;
    clearRecords (host, true);

    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto band = juce::jmin (h, headerBand);
    // This card works out its own header and body instead of using cardBody. The row starts at 24
    // and ends 34 short of the right edge.
    juce::Rectangle<int> row (24, 5, juce::jmax (0, w - 58), juce::jmax (0, band - 10));
    juce::Rectangle<int> first;
    for (int i = 3; i >= 0; --i)
    {
        first = takeRight (row, 50);
        if (matrixPageButtons[(size_t)i] != nullptr)
            matrixPageButtons[(size_t)i]->setBounds (first);
        if (i > 0)
            takeRight (row, 3);
    }
    host.sections.push_back (titleSection (card, first.getX() - 3));

    const auto x0 = 10, y = band, W = juce::jmax (0, w - 20), H = juce::jmax (0, h - headerBand - 6);
    // Two columns from a width of 800, eight rows from a height of 208, which is 26 a row. The
    // card therefore shows 4, 8 or 16 slots at once.
    const auto C = W >= 800 ? 2 : 1;
    const auto R = H >= 208 ? 8 : 4;
    const auto S = juce::jmin (C * R, 16);
    // With all 16 slots in view there is nothing to page through, so the buttons are hidden.
    for (auto& button : matrixPageButtons)
        if (button != nullptr)
            button->setVisible (S < 16);

    // A page stands for four slots, and its start is rounded down to a multiple of S. With S 8,
    // page index 3 starts at 12 - 4 = 8 and shows slots 9 to 16, the same as index 2; with S 16
    // each page starts at 0.
    const auto F = 4 * selectedMatrixPage - (4 * selectedMatrixPage) % S;
    const auto slotId = [] (int slot, const char* name) { return "syn.mtx" + juce::String (slot) + "." + name; };
    // Visits all 16 slots, because those leaving the view must be hidden; only the visible ones
    // are given new places further down.
    for (int slot = 1; slot <= 16; ++slot)
        for (const auto* name : { "source", "via", "dest", "amount" })
            showControl (slotId (slot, name), slot > F && slot <= F + S);

    // The columns share W less the 16 between them: 820 in two columns gives 402 each, and 418 +
    // 402 comes back to 820.
    const auto cw = (W - 16 * C + 16) / C;
    const auto pitch = cw + 16;
    const auto framed = H >= 300;
    // The framed form reserves 40 of the height, 32 of it above the first row for the headings. A
    // height of 340 leaves 300 / 8 = 37 for each row.
    const auto rowPitch = framed ? juce::jmin (juce::jmax (0, H - 40) / R, 52) : juce::jmin (H / R, 34);
    const auto usable = framed ? cw - 20 : cw;

    if (framed)
    {
        for (int c = 0; c < C; ++c)
        {
            const auto cx = x0 + c * pitch;
            addPanel (host, box (cx, y, cw, H), {}, card.accent);

            // The width left after an inset of 10 on each side and 22 for the slot number. It must
            // equal U in the rows below, and the percentages and gaps must match theirs, or the
            // headings drift off their columns.
            const auto L = juce::jmax (0, juce::jmax (0, cw - 20) - 22);
            auto rest = L;
            auto x = cx + 32;
            const std::pair<const char*, int> headings[] = { { "SOURCE", L * 25 / 100 },
                                                             { "VIA", L * 20 / 100 },
                                                             { "DESTINATION", L * 27 / 100 },
                                                             { "AMOUNT", L * 28 / 100 } };
            const int gaps[] = { 4, 4, 8, 0 };
            for (int i = 0; i < 4; ++i)
            {
                // The shares and gaps add up to more than L, so the last heading gets what
                // remains: with L 360 the first three take 90, 72 and 97, the gaps 16, and AMOUNT
                // has 85 instead of 100.
                const auto width = juce::jmin (rest, headings[i].second);
                host.labels.push_back ({ { x, y + 8, width, 18 }, headings[i].first });
                x += width;
                rest -= width;
                const auto gap = juce::jmin (rest, gaps[i]);
                x += gap;
                rest -= gap;
            }
        }
    }

    // Leaves 4 between rows and stops growing at 30: a pitch of 26 gives 22, a pitch of 37 gives
    // 30.
    const auto f = juce::jmin (rowPitch - 4, 30);
    for (int k = 0; k < S; ++k)
    {
        const auto slot = F + 1 + k;
        // Slots run down the first column before the second begins: with R 8, k 9 is the second
        // row of the second column.
        auto x = x0 + (k / R) * pitch + (framed ? 10 : 0);
        const auto top = y + (framed ? 32 : 0) + (k % R) * rowPitch + (rowPitch - f) / 2;

        const auto number = juce::jmin (usable, 22);
        host.labels.push_back ({ box (x, top, number, f), juce::String (slot) });
        x += number;

        const auto U = usable - number;
        auto rest = U;
        // Cuts the next cell off the row and moves x along, so the order of the calls is the order
        // on screen, and a call whose result is dropped makes a gap. The clamp shrinks late cells
        // to nothing when the row is too narrow.
        const auto take = [&] (int width)
        {
            const auto wd = juce::jlimit (0, juce::jmax (0, rest), width);
            const juce::Rectangle<int> r (x, top, wd, juce::jmax (0, f));
            x += wd;
            rest -= wd;
            return r;
        };
        placeControl (slotId (slot, "source"), take (juce::jmin (U, U * 25 / 100)));
        take (4);
        placeControl (slotId (slot, "via"), take (U * 20 / 100));
        take (4);
        placeControl (slotId (slot, "dest"), take (U * 27 / 100));
        take (8);
        placeControl (slotId (slot, "amount"), take (rest));
    }
}

void SolvantrixAudioProcessorEditor::selectMatrixPage (int index)
{
    // Stored before resized() for the same reason as in selectLfo: the matrix layout derives its
    // first slot from it.
    selectedMatrixPage = juce::jlimit (0, 3, index);
    if (cards[matrixCard] != nullptr)
        cards[matrixCard]->resized();
    followProcessorNow();
}

//==============================================================================
void SolvantrixAudioProcessorEditor::layoutOscillatorsSection (juce::Rectangle<int> r)
{
    // These sections lie directly on the canvas, so unlike the cards they count from r's own
    // corner. A section 1046 wide leaves 1018 inside its margins of 14, and each column gets 254.
    const auto width = juce::jmax (0, r.getWidth() - 28);
    const auto columnWidth = width / 4;
    const auto H = juce::jmax (0, r.getHeight() - 48);
    const auto l = juce::jmin (H, 16);
    const auto labelY = r.getY() + 38;

    for (int column = 0; column < 4; ++column)
    {
        const auto cx = r.getX() + 14 + column * columnWidth;
        const auto iw = juce::jmax (0, columnWidth - 10);
        const auto osc = juce::String (column + 1);
        const auto id = [&osc] (const char* name) { return "syn.osc" + osc + "." + name; };

        // Appends to the canvas, so canvas.labels has to be cleared first, as layoutSoundPage
        // does; otherwise the captions would pile up. The fourth column differs only in its
        // caption and its third knob, and its ids still follow the "syn.osc4" pattern.
        canvas.labels.push_back ({ { cx + 5, labelY, iw, l }, column < 3 ? "OSC " + osc : juce::String ("DIGITAL") });

        const auto t = juce::jmin (H - l, 26);
        // Wave gets three fifths and octave the rest, with 6 between them. For iw 244, v is 146:
        // wave is 143 wide, octave 95, and both end flush with the column's inner width.
        const auto v = juce::jmin (iw, iw * 3 / 5);
        const auto choiceY = labelY + l;
        placeControl (id ("wave"), box (cx + 5, choiceY, v - 3, t));
        placeControl (id ("octave"), box (cx + v + 8, choiceY, iw - v - 3, t));

        const auto gap = juce::jmin (H - l - t, 8);
        const auto knobY = choiceY + t + gap;
        // Measured back from the bottom of the content, so whatever caption, choice and gap use
        // comes off the knobs: at a section height of 196 they use 50 of 148 and the knobs get 98.
        const auto knobH = labelY + H - knobY;
        const auto q = iw / 4;
        const auto start = cx + (iw - 4 * q) / 2 + 5;
        const char* knobs[] = { "coarse", "fine", column < 3 ? "pw" : "phase", "pan" };
        for (int i = 0; i < 4; ++i)
        {
            placeControl (id (knobs[i]), box (start + i * q + 2, knobY, q - 4, knobH));
            if (auto* knob = findRotary (id (knobs[i])))
                knob->setMaxKnobSize (38);
        }
    }
}

void SolvantrixAudioProcessorEditor::layoutFilterSection (juce::Rectangle<int> r)
{
    placeControl ("syn.flt.mode", { r.getRight() - 146, r.getY() + 8, 130, 26 });

    const auto width = juce::jmax (0, r.getWidth() - 24);
    const auto fifth = width / 5;
    // Dividing by five can leave up to 4 pixels; half of them go in front so that the row of knobs
    // stays centred.
    const auto start = r.getX() + 12 + (width % 5) / 2;
    const char* knobs[] = { "syn.flt.cutoff", "syn.flt.reso", "syn.flt.drive", "syn.flt.keytrack",
                            "syn.flt.envAmount" };
    for (int i = 0; i < 5; ++i)
    {
        placeControl (knobs[i], box (start + i * fifth + 2, r.getY() + 40, fifth - 4, r.getHeight() - 50));
        // Cutoff may grow to 56 while the other four stop at 46.
        if (auto* knob = findRotary (knobs[i]))
            knob->setMaxKnobSize (i == 0 ? 56 : 46);
    }
}

void SolvantrixAudioProcessorEditor::layoutEnvelopesSection (juce::Rectangle<int> r)
{
    const auto W = juce::jmax (0, r.getWidth() - 24);
    const auto x0 = r.getX() + 12;
    // The curve knob takes a ninth, and the two envelopes halve the rest with the odd pixel going
    // to the filter: for W 520 that is 57, 231 and 232.
    const auto curve = juce::jmin (W, W / 9);
    const auto halves = W - curve;
    const auto amp = halves / 2;
    const auto filter = halves - amp;
    const auto H = juce::jmax (0, r.getHeight() - 50);
    const auto l = juce::jmin (H, 14);
    const auto top = r.getY() + 40;

    canvas.labels.push_back ({ { x0, top, amp, l }, "AMP" });
    canvas.labels.push_back ({ { x0 + amp, top, filter, l }, "FILTER" });
    canvas.labels.push_back ({ { x0 + halves, top, curve, l }, "CURVE" });

    placeControl ("syn.env.curve", box (x0 + halves + 2, top + l, curve - 4, H - l));
    if (auto* knob = findRotary ("syn.env.curve"))
        knob->setMaxKnobSize (42);

    // Lays out one envelope's four knobs. The prefix carries its own trailing dot, since the stage
    // name is appended directly: "syn.amp." becomes "syn.amp.attack".
    const auto half = [&] (int x, int width, const char* prefix)
    {
        const auto q = width / 4;
        const auto start = x + (width % 4) / 2;
        const char* names[] = { "attack", "decay", "sustain", "release" };
        for (int i = 0; i < 4; ++i)
        {
            const auto id = juce::String (prefix) + names[i];
            placeControl (id, box (start + i * q + 2, top + l, q - 4, H - l));
            if (auto* knob = findRotary (id))
                knob->setMaxKnobSize (42);
        }
    };
    // The start and width passed here are the same as for the AMP and FILTER captions above, which
    // keeps each caption over its knobs.
    half (x0, amp, "syn.amp.");
    half (x0 + amp, filter, "syn.fenv.");
}
} // namespace solvantrix
