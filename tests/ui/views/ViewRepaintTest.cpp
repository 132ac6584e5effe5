// The pictures repaint only when what they show changed, survive NaN in every value they read, and
// read NaN as 0 wherever 0 is a value of the parameter.

#include "ViewTestRig.h"
#include "ui/look/ArpView.h"
#include "ui/look/DriftView.h"
#include "ui/look/EnvelopeView.h"
#include "ui/look/FilterCurveView.h"
#include "ui/look/LfoShapeView.h"
#include "ui/look/MorphPad.h"
#include "ui/look/StepGrid.h"
#include "ui/look/VoiceView.h"
#include "ui/look/WavetableView.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::RepaintCounter;
using ui_test::ViewTestRig;

namespace
{
// One row of the table that the NaN and repaint tests loop over. A view added to viewCases() is
// covered by both, provided that `ids` names the parameters its picture depends on: the repaint
// test expects each of them to cause a repaint.
struct ViewCase
{
    const char* name;
    // Returns a component made with plain new; the caller owns it and wraps it in a unique_ptr at
    // once.
    std::function<juce::Component*(ViewTestRig&)> make;
    juce::Rectangle<int> bounds;
    std::vector<const char*> ids;
};

std::vector<ViewCase> viewCases()
{
    return {
        { "filter",
          [] (ViewTestRig& rig) -> juce::Component* { return new FilterCurveView (rig.tree()); },
          { 0, 0, 300, 160 },
          { "syn.flt.mode", "syn.flt.cutoff", "syn.flt.reso", "syn.flt2.mode", "syn.flt2.cutoff", "syn.flt2.reso",
            "syn.flt.routing" } },
        { "envelope",
          [] (ViewTestRig& rig) -> juce::Component*
          {
              return new EnvelopeView (rig.tree(), "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain",
                                       "syn.env3.release", "syn.env3.amount", "syn.env3.dest",
                                       currentPalette.accent2Bright);
          },
          { 0, 0, 300, 120 },
          { "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain", "syn.env3.release", "syn.env3.amount",
            "syn.env3.dest" } },
        { "lfo",
          [] (ViewTestRig& rig) -> juce::Component* { return new LfoShapeView (rig.tree()); },
          { 0, 0, 200, 80 },
          { "syn.lfo1.shape", "syn.lfo1.phase" } },
        { "arp",
          [] (ViewTestRig& rig) -> juce::Component* { return new ArpView (rig.tree()); },
          { 0, 0, 300, 120 },
          { "syn.perf.mode", "syn.arp.pattern", "syn.arp.octaves", "syn.arp.gate", "syn.arp.swing" } },
        { "voices",
          [] (ViewTestRig& rig) -> juce::Component* { return new VoiceView (*rig.processor); },
          { 0, 0, 300, 110 },
          { "syn.voice.mode", "syn.voice.count", "syn.voice.glide", "syn.voice.glideMode", "syn.voice.velocity" } },
        { "drift",
          [] (ViewTestRig& rig) -> juce::Component* { return new DriftView (rig.tree()); },
          { 0, 0, 300, 120 },
          { "syn.dna.drift", "syn.dna.spread", "syn.dna.warmth" } },
        { "wavetable",
          [] (ViewTestRig& rig) -> juce::Component* { return new WavetableView (*rig.processor); },
          { 0, 0, 300, 160 },
          { "syn.wt.table", "syn.wt.position" } },
        { "pad",
          [] (ViewTestRig& rig) -> juce::Component* { return new MorphPad (*rig.processor, rig.tree()); },
          { 0, 0, 128, 128 },
          { "syn.morph.x", "syn.morph.y", "syn.morph.on" } },
        { "grid",
          [] (ViewTestRig& rig) -> juce::Component* { return new StepGrid (*rig.processor); },
          { 0, 0, 324, 124 },
          { "syn.seq.length" } },
    };
}

void refresh (juce::Component& view)
{
    // Views that are not Animated have no tick to run and are left alone, so their painting has to
    // fetch current values by itself.
    if (auto* animated = dynamic_cast<Animated*> (&view))
        animated->tick();
}

} // namespace

TEST (ViewValues, NaNDrawsAsZeroWhereZeroIsAValue)
{
    ViewTestRig rig;
    // Values that make the pictures draw what the read parameter changes.
    rig.set ("syn.flt.routing", 1.0f);
    rig.set ("syn.env3.dest", 2.0f);
    rig.set ("syn.env3.sustain", 60.0f);
    rig.set ("syn.perf.mode", 1.0f);
    rig.set ("syn.voice.glide", 300.0f);
    rig.set ("syn.dna.drift", 40.0f);
    rig.set ("syn.wt.position", 60.0f);

    // Builds a new view for each picture and ticks it three times. Equal age matters for the byte
    // comparison, because a view that moves with every tick, such as drift, would otherwise differ
    // for that reason alone.
    const auto picture = [&] (const ViewCase& c)
    {
        std::unique_ptr<juce::Component> view (c.make (rig));
        view->setBounds (c.bounds);
        for (int i = 0; i < 3; ++i)
            refresh (*view);
        return ui_test::snapshot (*view);
    };

    for (const auto& c : viewCases())
        for (const juce::String id : c.ids)
        {
            // getValue() is the normalised value from 0 to 1, the same form that
            // setValueNotifyingHost takes when it is put back below.
            const auto before = rig.parameter (id).getValue();
            // Where the range leaves out 0 there is no picture to compare with, and the test only
            // asks that painting a NaN succeeds.
            const bool zeroIsAValue = rig.rangeHoldsZero (id);
            juce::Image atZero;

            if (zeroIsAValue)
            {
                rig.set (id, 0.0f);
                atZero = picture (c);
            }

            // Choice, integer and switch parameters turn a NaN into one of their values themselves.
            rig.setNaN (id);
            // Reads the raw value back to learn whether the NaN got through the parameter or was
            // replaced on the way.
            const bool reachesTheView = std::isnan (rig.tree().getRawParameterValue (id)->load());
            // A float parameter must let the NaN through. Without this check, one that replaced it
            // would skip the comparison below and the test would pass without testing anything.
            EXPECT_TRUE (reachesTheView || dynamic_cast<juce::AudioParameterFloat*> (&rig.parameter (id)) == nullptr)
                << id;
            const auto atNaN = picture (c);
            EXPECT_TRUE (atNaN.isValid()) << c.name << " " << id;

            if (zeroIsAValue && reachesTheView)
            {
                EXPECT_TRUE (ui_test::sameBytes (atNaN, atZero)) << c.name << " " << id;
            }

            // Puts the parameter back, so that the NaN doesn't show up in the pictures made for
            // the next one.
            rig.parameter (id).setValueNotifyingHost (before);
        }
}

TEST (ViewValues, NaNDriftLeavesTheTracesAtZeroAndANaNPositionShowsTheFirstFrame)
{
    ViewTestRig rig;
    // Spread is above 0 so that the zeros below come from the drift alone.
    rig.set ("syn.dna.spread", 50.0f);
    rig.setNaN ("syn.dna.drift");
    DriftView drift (rig.tree());
    for (int i = 0; i < 5; ++i)
        drift.tick();

    for (int trace = 0; trace < DriftView::numTraces; ++trace)
        for (int k = 0; k < DriftView::historyLength; ++k)
            ASSERT_EQ (drift.historyValue (trace, k), 0.0f) << trace << " " << k;

    // The same view then has to move within one tick, so the zeros above don't come from traces
    // that never change.
    rig.set ("syn.dna.drift", 50.0f);
    drift.tick();
    bool moved = false;
    for (int trace = 0; trace < DriftView::numTraces; ++trace)
        for (int k = 0; k < DriftView::historyLength; ++k)
            moved = moved || drift.historyValue (trace, k) != 0.0f;
    EXPECT_TRUE (moved);

    rig.setNaN ("syn.wt.position");
    WavetableView wavetable (*rig.processor);
    wavetable.tick();
    // The counter starts at 1, so frame index 0 reads as "1 / 32".
    EXPECT_EQ (wavetable.frameCounterText(), "1 / 32");
    rig.set ("syn.wt.position", 100.0f);
    wavetable.tick();
    EXPECT_EQ (wavetable.frameCounterText(), "32 / 32");
    // Half of the last index, 31, is 15.5. It is rounded to index 16, which is shown as 17.
    rig.set ("syn.wt.position", 50.0f);
    wavetable.tick();
    EXPECT_EQ (wavetable.frameCounterText(), "17 / 32"); // 15.5 rounds up
}

TEST (ViewRepaints, TicksRepaintOnlyOnChangeAndOnEveryNaN)
{
    ViewTestRig rig;

    for (const auto& c : viewCases())
    {
        std::unique_ptr<juce::Component> view (c.make (rig));
        auto* animated = dynamic_cast<Animated*> (view.get());
        // Drift moves on every tick while drift is above 0: its own test below.
        if (animated == nullptr || juce::String (c.name) == "drift")
            continue;

        // The view goes into a shown window first, because a view that isn't showing may not ask
        // for repaints, as the drift test below checks.
        rig.content.addAndMakeVisible (*view);
        view->setBounds (c.bounds);
        rig.show();
        // Counting starts after the window is up, so the repaints caused by adding and showing the
        // view are left out.
        RepaintCounter counter (*view);

        // A view that has not been ticked has nothing to compare with, so its first tick repaints
        // once; the two after it find nothing new.
        animated->tick();
        EXPECT_EQ (counter.count(), 1) << c.name;
        animated->tick();
        animated->tick();
        EXPECT_EQ (counter.count(), 1) << c.name;

        for (const juce::String id : c.ids)
        {
            const auto before = rig.parameter (id).getValue();
            counter.reset();
            // Jumps to the far end of the normalised range, so the value moves by at least half of
            // it: 0.7 goes to 0 and 0.2 goes to 1. Even a choice or a switch ends up on another
            // value.
            rig.parameter (id).setValueNotifyingHost (before > 0.5f ? 0.0f : 1.0f);
            animated->tick();
            // The second tick must stay quiet: one change, one repaint.
            animated->tick();
            EXPECT_EQ (counter.count(), 1) << c.name << " " << id;

            rig.setNaN (id);
            if (std::isnan (rig.tree().getRawParameterValue (id)->load()))
            {
                // NaN is unequal to everything, itself included, so comparing it with the
                // remembered value reports a change each time: three ticks, three repaints.
                counter.reset();
                for (int i = 0; i < 3; ++i)
                    animated->tick();
                EXPECT_EQ (counter.count(), 3) << c.name << " " << id;
            }

            rig.parameter (id).setValueNotifyingHost (before);
            // Lets the view take in the restored value now, so that the repaint this causes falls
            // before the counter is reset for the next parameter.
            animated->tick();
        }

        // Takes the view out of the window before it is destroyed, leaving the content empty for
        // the next case.
        rig.content.removeChildComponent (view.get());
    }
}

TEST (ViewRepaints, PadAndLfoPollsRepaintUntilPainted)
{
    ViewTestRig rig;
    MorphPad pad (*rig.processor, rig.tree());
    LfoShapeView lfo (rig.tree());
    rig.content.addAndMakeVisible (pad);
    rig.content.addAndMakeVisible (lfo);
    pad.setBounds (0, 0, 128, 128);
    lfo.setBounds (130, 0, 200, 80);
    rig.show();

    // A view together with a call that polls it, one parameter in its own units and a value that
    // differs from its current one. The call is a std::function so that both classes fit in one
    // table.
    struct Poll
    {
        juce::Component& view;
        std::function<void()> poll;
        juce::String id;
        float changed;
    };

    const Poll polls[] = {
        { pad, [&] { pad.pollParameters(); }, "syn.morph.x", 40.0f },
        { pad, [&] { pad.pollParameters(); }, "syn.morph.y", 40.0f },
        { pad, [&] { pad.pollParameters(); }, "syn.morph.on", 1.0f },
        { lfo, [&] { lfo.pollParameters(); }, "syn.lfo1.phase", 90.0f },
        { lfo, [&] { lfo.pollParameters(); }, "syn.lfo1.shape", 4.0f },
    };

    for (const auto& p : polls)
    {
        RepaintCounter counter (p.view);
        ui_test::snapshot (p.view); // what is painted is what the poll compares with
        p.poll();
        p.poll();
        EXPECT_EQ (counter.count(), 0) << p.id;

        rig.set (p.id, p.changed);
        // One poll between the change and the painting, and no more: the poll compares with what
        // was last painted, so a second one here would ask for another repaint.
        p.poll();
        EXPECT_EQ (counter.count(), 1) << p.id;
        // Painting brings the picture up to date, after which the same value no longer counts as a
        // change.
        ui_test::snapshot (p.view);
        p.poll();
        EXPECT_EQ (counter.count(), 1) << p.id;
    }

    // A stored corner counts as a change of the picture.
    {
        RepaintCounter counter (pad);
        rig.processor->storeMorphCornerFromKnobs (2);
        pad.pollParameters();
        EXPECT_EQ (counter.count(), 1);
        ui_test::snapshot (pad);
        pad.pollParameters();
        EXPECT_EQ (counter.count(), 1);
    }

    // Another LFO is another pair of parameters.
    rig.set ("syn.lfo3.phase", 200.0f);
    RepaintCounter counter (lfo);
    // The index starts at 0, so 2 selects the parameters of syn.lfo3.
    lfo.setLfoIndex (2);
    ui_test::snapshot (lfo);
    // Drops whatever repaint the switch itself asked for; only the polls that follow are to be
    // counted.
    counter.reset();
    lfo.pollParameters();
    EXPECT_EQ (counter.count(), 0);
    // Changing the newly selected LFO is noticed, so the poll follows the index and not the pair
    // it started with.
    rig.set ("syn.lfo3.phase", 10.0f);
    lfo.pollParameters();
    EXPECT_EQ (counter.count(), 1);
    // An index past the end is held at 3, the last LFO.
    lfo.setLfoIndex (9);
    EXPECT_EQ (lfo.getLfoIndex(), 3);
}

TEST (ViewRepaints, DriftMovesOnlyWithDriftAndOnlyWhileShowing)
{
    ViewTestRig rig;
    DriftView view (rig.tree());
    rig.content.addAndMakeVisible (view);
    view.setBounds (0, 0, 300, 120);
    rig.show();
    RepaintCounter counter (view);

    // Drift starts at 0 here, so after the first tick nothing moves and ten more leave the picture
    // the same to the byte.
    view.tick();
    EXPECT_EQ (counter.count(), 1);
    const auto frozen = ui_test::snapshot (view);
    for (int i = 0; i < 10; ++i)
        view.tick();
    EXPECT_EQ (counter.count(), 1);
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (view), frozen));

    rig.set ("syn.dna.warmth", 30.0f);
    for (int i = 0; i < 10; ++i)
        view.tick();
    // Ten ticks after the change of warmth bring one repaint, on top of the one from the start.
    EXPECT_EQ (counter.count(), 2);

    rig.set ("syn.dna.drift", 60.0f);
    counter.reset();
    for (int i = 0; i < 10; ++i)
        view.tick();
    // Above 0 the traces move on with each tick, so ten ticks mean ten repaints.
    EXPECT_EQ (counter.count(), 10);

    // NaN reads as 0 before the comparison (the view keeps nothing non-finite): one step, then frozen.
    rig.setNaN ("syn.dna.drift");
    counter.reset();
    for (int i = 0; i < 10; ++i)
        view.tick();
    EXPECT_EQ (counter.count(), 1);
    // Drift is set back above 0, so the view below has a reason to repaint and its count of 0
    // comes only from not being in a window.
    rig.set ("syn.dna.drift", 60.0f);

    // Visible but in no window: it moves without asking for repaints.
    DriftView offscreen (rig.tree());
    offscreen.setBounds (0, 0, 300, 120);
    offscreen.setVisible (true);
    RepaintCounter offscreenCounter (offscreen);
    for (int i = 0; i < 3; ++i)
        offscreen.tick();
    EXPECT_EQ (offscreenCounter.count(), 0);

    // Two fresh views ticked alike draw alike.
    DriftView a (rig.tree()), b (rig.tree());
    // The views are ticked one after the other, not in turn. Equal pictures therefore show that
    // the motion depends on the number of ticks and not on the clock or on a generator that both
    // share.
    for (auto* v : { &a, &b })
    {
        v->setBounds (0, 0, 300, 120);
        for (int i = 0; i < 40; ++i)
            v->tick();
    }
    EXPECT_TRUE (ui_test::sameBytes (ui_test::snapshot (a), ui_test::snapshot (b)));
    EXPECT_FALSE (ui_test::sameBytes (ui_test::snapshot (a), frozen));
}
