// The editor's part of every knob's context menu on the real editor: Keep, MIDI learn and forget,
// "Modulate with" into the first free matrix slot as one undo step, the marks the timer draws on the knobs,
// and menus answered after the editor has closed.

#include "BuiltEditor.h"
#include "MenuWalk.h"
#include "core/params/ChoiceLists.h"
#include "ui/editor/ModulationDestinations.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using built_editor::Instance;
using menu_walk::texts;

namespace
{
// Each test opens a fresh editor in SetUp, builds a knob's menu with extension(), runs an entry by
// its text with menu_walk::choose, and then reads the result back from the learn map, the kept
// list, the matrix parameters or the knob's badge. Choosing an entry changes the state behind the
// badge at once, but the badge itself follows only on the next tick(), so the tests call tick()
// between an action and the check of its mark. Menus are snapshots: after a change the tests build
// a new one to see new entries or ticks.
const juce::String cutoff ("syn.flt.cutoff"), resonance ("syn.flt.reso"), position ("syn.wt.position");

// Slots count from 1, so slotId (4, "via") gives "syn.mtx4.via".
juce::String slotId (int slot, const char* field)
{
    return "syn.mtx" + juce::String (slot) + "." + field;
}

class EditorKnobMenu : public ::testing::Test, protected built_editor::EditorFixture
{
protected:
    void SetUp() override { open (Instance::plugin); }
    void TearDown() override
    {
        // Boxes still open after a test are answered before the editor closes. The loop ends only
        // because each answer takes its box off the list.
        while (!menu_walk::alerts().empty())
            menu_walk::answer (menu_walk::alerts().back(), "OK");
        close();
    }

    // Looks the control up on each call, because a skin or language change replaces the controls
    // and a reference kept across that tick would dangle.
    RotaryControl& rotary (const juce::String& id)
    {
        auto* control = dynamic_cast<RotaryControl*> (editor->findControl (id));
        EXPECT_NE (control, nullptr) << id;
        return *control;
    }

    /** Only the editor's items, for a knob on any parameter. */
    juce::PopupMenu extension (const juce::String& id)
    {
        auto* parameter = processor->getParameterTree().getParameter (id);
        EXPECT_NE (parameter, nullptr) << id;
        // This knob is a local one, so any parameter can be asked about without finding its
        // control. It is gone by the time a caller chooses an entry, so the entries' actions must
        // not depend on it.
        Knob knob (parameter, nullptr);
        juce::PopupMenu menu, extended;
        menu.addItem (1, "own"); // the knob's own items come first, as in its real menu
        editor->extendKnobMenu (knob, menu);

        for (const auto& e : menu_walk::entries (menu))
        {
            if (e.text == "own")
                continue;
            // Each entry is rebuilt by hand with its tick, enabled state and action, since callers
            // both inspect the returned menu and run its entries. A field left out here would be
            // lost to every test that uses extension().
            juce::PopupMenu::Item item (e.text);
            item.itemID = e.id;
            item.isSeparator = e.separator;
            item.isTicked = e.ticked;
            item.isEnabled = e.enabled;
            item.action = e.action;
            // Copied, because the submenu found in the walk belongs to a menu that ends with this
            // method.
            if (e.subMenu != nullptr)
                item.subMenu = std::make_unique<juce::PopupMenu> (*e.subMenu);
            extended.addItem (std::move (item));
        }
        return extended;
    }

    // The learn map speaks of parameters by index, with -1 for none, while the tests name them by
    // id.
    int index (const juce::String& id) const { return processor->parameterIndexForId (id); }

    // Both values are choice indices, where 0 is Off. Source 2, for example, is LFO 2.
    void setSlot (int slot, int source, int dest)
    {
        solvantrix::testing::setParameter (*processor, slotId (slot, "source"), (float)source);
        solvantrix::testing::setParameter (*processor, slotId (slot, "dest"), (float)dest);
    }

    // Returns plain values in the fixed order source, dest, via, amount, which the expected
    // vectors below rely on.
    std::vector<float> slotValues (int slot)
    {
        std::vector<float> values;
        for (const auto* field : { "source", "dest", "via", "amount" })
            values.push_back (solvantrix::testing::parameterValue (*processor, slotId (slot, field)));
        return values;
    }

    MidiLearnMap& learn() { return processor->getMidiLearn(); }
};

// The order counts: the matrix choice has Off at 0, so the name at position n here is source n +
// 1. "LFO 2" at position 1 is source 2, and "Velocity" at position 8 is source 9.
const juce::StringArray sourceNames{ "LFO 1",      "LFO 2",     "LFO 3",      "LFO 4",      "Amp Env",
                                     "Filter Env", "Env 3",     "Env 4",      "Velocity",   "Key",
                                     "Random",     "Mod Wheel", "Aftertouch", "Pitch Bend", "Expression",
                                     "Breath",     "Macro 1",   "Macro 2",    "Macro 3",    "Macro 4",
                                     "Macro 5",    "Macro 6",   "Macro 7",    "Macro 8",    "Sequencer" };
} // namespace

TEST_F (EditorKnobMenu, TheCutoffKnobsMenuEndsWithKeepLearnAndTheTwentyFiveSources)
{
    auto menu = rotary (cutoff).getKnob().buildContextMenu();
    auto list = texts (menu);
    // Checked first, so that a missing entry stops the test before the header is removed.
    ASSERT_EQ (list.size(), 7);
    list.remove (0); // the header with the value
    EXPECT_EQ (list, juce::StringArray ({ "Reset to Default", "Enter Value...", "Keep when generating a sound", "-",
                                          "MIDI Learn: move a controller", "Modulate with" }));

    const auto* sources = menu_walk::subMenu (menu, "Modulate with");
    ASSERT_NE (sources, nullptr);
    EXPECT_EQ (texts (*sources), sourceNames);

    // None of the editor's items may be taken for the knob's own Reset (1) or Enter Value (2).
    for (const auto& e : menu_walk::entries (menu))
    {
        // The knob's own Reset and Enter Value are in this walk too. They pass because they carry
        // no action; with one, their ids 1 and 2 would fail the check.
        if (e.action != nullptr)
        {
            EXPECT_GT (e.id, 2) << e.text;
        }
    }
}

TEST_F (EditorKnobMenu, WhatEachKindOfParameterIsOffered)
{
    // The rows cover the combinations: all three offers, no Keep, no modulation, learning alone,
    // and nothing at all. The separator belongs to the learn entry, so it comes first when Keep is
    // missing, and a parameter offered nothing gets no stray separator either.
    const std::vector<std::pair<juce::String, juce::StringArray>> table{
        { cutoff, { "Keep when generating a sound", "-", "MIDI Learn: move a controller", "Modulate with" } },
        { "syn.volume", { "-", "MIDI Learn: move a controller", "Modulate with" } },
        { "syn.fx.drive.amount", { "Keep when generating a sound", "-", "MIDI Learn: move a controller" } },
        { "main.output", { "-", "MIDI Learn: move a controller" } },
        { "main.bypass", {} },
        { "main.quality", {} },
    };

    for (const auto& [id, expected] : table)
        EXPECT_EQ (texts (extension (id)).joinIntoString (" | "), expected.joinIntoString (" | ")) << id;
}

TEST_F (EditorKnobMenu, EveryDestinationNamesItsMatrixChoice)
{
    // Several knobs may share one destination: coarse and fine both lead to the oscillator's
    // pitch, and the three pulse widths to a single choice. The table therefore has more rows than
    // there are distinct names.
    const std::vector<std::pair<const char*, const char*>> table{
        { "syn.osc1.coarse", "Osc 1 Pitch" },
        { "syn.osc1.fine", "Osc 1 Pitch" },
        { "syn.osc2.coarse", "Osc 2 Pitch" },
        { "syn.osc2.fine", "Osc 2 Pitch" },
        { "syn.osc3.coarse", "Osc 3 Pitch" },
        { "syn.osc3.fine", "Osc 3 Pitch" },
        { "syn.osc4.coarse", "Digital Pitch" },
        { "syn.osc4.fine", "Digital Pitch" },
        { "syn.wt.coarse", "WT Pitch" },
        { "syn.wt.fine", "WT Pitch" },
        { "syn.osc1.pw", "Pulse Width" },
        { "syn.osc2.pw", "Pulse Width" },
        { "syn.osc3.pw", "Pulse Width" },
        { "syn.wt.position", "WT Position" },
        { "syn.flt.cutoff", "Cutoff 1" },
        { "syn.flt.reso", "Resonance 1" },
        { "syn.flt2.cutoff", "Cutoff 2" },
        { "syn.flt2.reso", "Resonance 2" },
        { "syn.flt.balance", "Filter Balance" },
        { "syn.volume", "Amplitude" },
        { "syn.mix.osc1", "Osc 1 Level" },
        { "syn.mix.osc2", "Osc 2 Level" },
        { "syn.mix.osc3", "Osc 3 Level" },
        { "syn.mix.osc4", "Digital Level" },
        { "syn.mix.wt", "WT Level" },
        { "syn.mix.sub", "Sub Level" },
        { "syn.mix.noise", "Noise Level" },
        { "syn.mix.ring", "Ring Level" },
        { "syn.mod.fm", "FM 3>1" },
        { "syn.mod.cross", "X-Mod 1>2" },
        { "syn.lfo1.rate", "LFO 1 Rate" },
        { "syn.lfo2.rate", "LFO 2 Rate" },
        { "syn.lfo3.rate", "LFO 3 Rate" },
        { "syn.lfo4.rate", "LFO 4 Rate" },
    };

    const auto names = modulationDestinationNames();
    // The size checks catch a destination added to the program without a row here, which the loop
    // over the table could not notice.
    EXPECT_EQ (modulationDestinations().size(), 34u);
    EXPECT_EQ (modulationDestinations().size(), table.size());

    for (const auto& [id, name] : table)
    {
        // The lookup gives an index into the matrix's own choice list, so a reordered list shows
        // up here as a wrong name.
        EXPECT_EQ (names[modulationDestinationFor (id)], name) << id;
        EXPECT_NE (processor->getParameterTree().getParameter (id), nullptr) << id;
    }

    // Index 0 stands for no destination, both for a filter parameter that cannot be modulated and
    // for an id outside the synth's group.
    EXPECT_EQ (modulationDestinationFor ("syn.flt.mode"), 0);
    EXPECT_EQ (modulationDestinationFor ("lofi.enable"), 0);
}

TEST_F (EditorKnobMenu, ArmingAnotherKnobMovesTheLearnMarkOnTheNextTick)
{
    // Works out the marks for the untouched state first. The later "LEARN" can then appear only
    // because the arming itself was noticed.
    tick();
    ASSERT_TRUE (menu_walk::choose (extension (cutoff), "MIDI Learn: move a controller"));
    EXPECT_EQ (learn().getArmed(), index (cutoff));
    EXPECT_EQ (rotary (cutoff).getBadge(), "");
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "LEARN");

    // The armed knob offers to cancel; the other one to learn.
    EXPECT_EQ (texts (extension (cutoff))[2], "Cancel MIDI Learn");
    // Arming a second knob needs no cancel before it: the map holds one armed index, and the new
    // one replaces the old.
    ASSERT_TRUE (menu_walk::choose (extension (resonance), "MIDI Learn: move a controller"));
    EXPECT_EQ (learn().getArmed(), index (resonance));
    tick();
    EXPECT_EQ (rotary (resonance).getBadge(), "LEARN");
    EXPECT_EQ (rotary (cutoff).getBadge(), "");

    ASSERT_TRUE (menu_walk::choose (extension (resonance), "Cancel MIDI Learn"));
    EXPECT_EQ (learn().getArmed(), -1);
    tick();
    EXPECT_EQ (rotary (resonance).getBadge(), "");
}

TEST_F (EditorKnobMenu, ALearnedControllerIsShownAndForgotten)
{
    // Assigns directly, as if controller 74 had been moved while the cutoff was armed.
    learn().assign (74, index (cutoff));
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "CC 74");

    const auto menu = extension (cutoff);
    EXPECT_EQ (texts (menu), juce::StringArray ({ "Keep when generating a sound", "-", "MIDI Learn: move a controller",
                                                  "Forget MIDI CC 74", "Modulate with" }));

    // Forgetting must count as exactly one change of the map.
    const auto version = learn().getVersion();
    ASSERT_TRUE (menu_walk::choose (menu, "Forget MIDI CC 74"));
    EXPECT_EQ (learn().getVersion(), version + 1);
    // The map is read by controller, so every controller is checked to prove that none still leads
    // to a parameter.
    for (int cc = 0; cc < MidiLearnMap::numControllers; ++cc)
        EXPECT_EQ (learn().parameterFor (cc), -1) << cc;

    // The map is already empty here, but the mark stays until the timer has run.
    EXPECT_EQ (rotary (cutoff).getBadge(), "CC 74");
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "");
}

TEST_F (EditorKnobMenu, KeepIsTickedAndMarkedButALearnedControllerWins)
{
    ASSERT_TRUE (menu_walk::choose (extension (cutoff), "Keep when generating a sound"));
    EXPECT_TRUE (UiSettings::shared()->keptParameters().contains (cutoff));
    // A new menu is built for each check, since the tick mark is set when the menu is made.
    EXPECT_TRUE (menu_walk::find (extension (cutoff), "Keep when generating a sound").ticked);
    EXPECT_FALSE (menu_walk::find (extension (resonance), "Keep when generating a sound").ticked);
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "KEEP");

    learn().assign (20, index (cutoff));
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "CC 20");

    // Armed beats learned.
    learn().arm (index (cutoff));
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "LEARN");

    // Takes the stronger marks away in turn, armed and then learned. The same Keep entry, chosen
    // again, then removes the last reason for a badge.
    learn().cancel();
    learn().forget (index (cutoff));
    ASSERT_TRUE (menu_walk::choose (extension (cutoff), "Keep when generating a sound"));
    EXPECT_FALSE (UiSettings::shared()->keptParameters().contains (cutoff));
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "");
}

TEST_F (EditorKnobMenu, MarksAreWorkedOutOnlyWhenTheLearnMapOrTheKeptListMoved)
{
    tick();
    // A made-up mark that no state would produce. If it survives the tick, the badges were not
    // written again.
    rotary (cutoff).setBadge ("X");
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "X");

    // The change concerns another knob, yet it makes the tick redo all marks, which also clears
    // the "X" on the cutoff.
    learn().assign (5, index (resonance));
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "");
    EXPECT_EQ (rotary (resonance).getBadge(), "CC 5");
}

TEST_F (EditorKnobMenu, MarksAreBackOneTickAfterASkinOrLanguageChange)
{
    learn().assign (74, index (cutoff));
    UiSettings::shared()->toggleKeptParameter (resonance);
    tick();

    for (const auto& change :
         std::vector<std::function<void()>>{ [] { applySkin (2); }, [] { nimbra::text::setLanguage ("es"); } })
    {
        // A SafePointer turns null when its component is deleted, so this proves that the tick
        // replaced the knob and that the badge below sits on the new one.
        juce::Component::SafePointer<juce::Component> before (editor->findControl (cutoff));
        change();
        tick();
        ASSERT_EQ (before, nullptr) << "no rebuild";
        EXPECT_EQ (rotary (cutoff).getBadge(), "CC 74");
        EXPECT_EQ (rotary (resonance).getBadge(), nimbra::text::tr ("KEEP"));
    }
    // Compared with fixed text, because tr() on both sides would also match if the Spanish word
    // were missing.
    EXPECT_EQ (rotary (resonance).getBadge(), juce::String::fromUTF8 ("FIJO"));
}

TEST_F (EditorKnobMenu, AModulationTakesTheFirstSlotWithNeitherSourceNorDestination)
{
    for (int slot = 1; slot <= 16; ++slot)
        setSlot (slot, 0, 0);
    for (int slot = 1; slot <= 3; ++slot)
        setSlot (slot, 9, 1); // velocity: no LFO is in use yet
    // Together with the velocity slots this leaves no LFO with a target, so the LFO card starts
    // without its "ON" mark.
    for (int lfo = 1; lfo <= 4; ++lfo)
        solvantrix::testing::setParameter (*processor, "syn.lfo" + juce::String (lfo) + ".dest", 0.0f);
    setSlot (4, 3, 0); // a source, no destination: in use
    setSlot (5, 0, 3); // a destination, no source: in use
    const auto before = slotValues (6);
    auto& undo = processor->getUndoManager();
    // copyState() first writes pending parameter values into the state tree. Without it the setup
    // could reach the undo history after the clearing and add steps of its own.
    processor->getParameterTree().copyState();
    undo.clearUndoHistory();

    // An earlier step of its own, which the modulation must not join.
    undo.beginNewTransaction ("earlier");
    solvantrix::testing::setParameter (*processor, slotId (4, "via"), 9.0f);
    processor->getParameterTree().copyState();

    tick();
    ASSERT_EQ (card ("lfo").getBadge(), "");

    ASSERT_TRUE (menu_walk::choose (extension (position), "LFO 2"));
    // Source 2 is LFO 2 and destination 8 is WT Position; via is Off and the amount starts at 25.
    // Slots 4 and 5 are passed over because each is half filled.
    EXPECT_EQ (slotValues (6), std::vector<float> ({ 2.0f, 8.0f, 0.0f, 25.0f }));
    EXPECT_EQ (card ("lfo").getBadge(), "ON"); // at once, without waiting for a tick
    EXPECT_EQ (slotValues (7),
               std::vector<float> ({ 0.0f, 0.0f, solvantrix::testing::parameterValue (*processor, slotId (7, "via")),
                                     solvantrix::testing::parameterValue (*processor, slotId (7, "amount")) }));
    EXPECT_TRUE (editor->getModulePages()->getLayoutState().startsWith ("page:matrix,"));
    // Pages count from 0 and hold four slots each, so slot 6 is on page (6 - 1) / 4 = 1.
    EXPECT_EQ (editor->getSelectedMatrixPage(), 1);

    // One step restores all four values.
    ASSERT_TRUE (undo.canUndo());
    // The first undo must bring back slot 6 and leave the earlier step's via of 9 in slot 4. The
    // second takes that step back and empties the history, so the modulation added one step and no
    // more.
    undo.undo();
    EXPECT_EQ (slotValues (6), before);
    EXPECT_EQ (slotValues (4)[2], 9.0f);
    EXPECT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_NE (slotValues (4)[2], 9.0f);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (EditorKnobMenu, TheFreeSlotIsShownWithItsGroupOfFour)
{
    // The first and last slot of each group, where a slip by one would show: slot 4 is still on
    // page 0, slot 5 already on page 1.
    const std::vector<std::pair<int, int>> table{ { 1, 0 }, { 4, 0 },  { 5, 1 },  { 8, 1 },
                                                  { 9, 2 }, { 12, 2 }, { 13, 3 }, { 16, 3 } };

    for (const auto& [free, group] : table)
    {
        for (int slot = 1; slot <= 16; ++slot)
            setSlot (slot, slot == free ? 0 : 1, slot == free ? 0 : 1);
        // Starts from a different page than the expected one, so the right page cannot be there by
        // chance.
        editor->selectMatrixPage (group == 0 ? 3 : 0);

        editor->assignModulationToFreeSlot (25, 10);
        EXPECT_EQ (slotValues (free), std::vector<float> ({ 25.0f, 10.0f, 0.0f, 25.0f })) << free;
        EXPECT_EQ (editor->getSelectedMatrixPage(), group) << free;
    }
}

TEST_F (EditorKnobMenu, ControllerZeroIsMarkedAndForgottenToo)
{
    // Controller 0 is a valid number, so code that took 0 for "none learned" would fail here.
    learn().assign (0, index (cutoff));
    tick();
    EXPECT_EQ (rotary (cutoff).getBadge(), "CC 0");
    ASSERT_TRUE (menu_walk::choose (extension (cutoff), "Forget MIDI CC 0"));
    EXPECT_EQ (learn().parameterFor (0), -1);
}

TEST_F (EditorKnobMenu, WithEverySlotInUseABoxSaysSoAndNothingChanges)
{
    // Sources run from 1 to 5 and destinations from 2 to 8, never 0, so no slot counts as free.
    // Slot 5, for example, gets source 1 and destination 7.
    for (int slot = 1; slot <= 16; ++slot)
        setSlot (slot, 1 + slot % 5, 2 + slot % 7);
    std::vector<std::vector<float>> before;
    for (int slot = 1; slot <= 16; ++slot)
        before.push_back (slotValues (slot));
    processor->getParameterTree().copyState();
    processor->getUndoManager().clearUndoHistory();
    const auto layout = editor->getModulePages()->getLayoutState();

    ASSERT_TRUE (menu_walk::choose (extension (cutoff), "Sequencer"));

    auto* box = menu_walk::waitForAlert();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Mod Matrix");
    EXPECT_EQ (box->getDescription(),
               "Mod Matrix. All 16 slots are in use. Set a slot's source or destination to Off to free it.");
    EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (box->getNumButtons(), 1);
    EXPECT_TRUE (menu_walk::answer (box, "OK"));

    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_EQ (slotValues (slot), before[(size_t)slot - 1]) << slot;
    EXPECT_EQ (editor->getModulePages()->getLayoutState(), layout);
    // Flushes again, so that a parameter changed by the refused request would have reached the
    // undo history before it is asked.
    processor->getParameterTree().copyState();
    EXPECT_FALSE (processor->getUndoManager().canUndo());
}

TEST_F (EditorKnobMenu, AMenuAnsweredAfterTheEditorClosedDoesNothing)
{
    learn().assign (74, index (cutoff));
    // With every slot free, "LFO 1" would have slot 1 to go to, so an unchanged slot cannot be
    // explained by a full matrix.
    for (int slot = 1; slot <= 16; ++slot)
        setSlot (slot, 0, 0);
    const auto menu = extension (cutoff);
    const auto armingMenu = extension (resonance);
    // Only the window and the editor go. The processor stays, so the state that the menu's actions
    // could have touched can still be read.
    window.reset();
    editor.reset();

    // choose() must still succeed: the entries exist and their actions run, but they have to
    // notice that the editor is gone and leave everything alone.
    for (const auto* item : { "Keep when generating a sound", "Forget MIDI CC 74", "LFO 1" })
        EXPECT_TRUE (menu_walk::choose (menu, item)) << item;
    EXPECT_TRUE (menu_walk::choose (armingMenu, "MIDI Learn: move a controller"));

    EXPECT_TRUE (UiSettings::shared()->keptParameters().isEmpty());
    EXPECT_EQ (learn().parameterFor (74), index (cutoff));
    EXPECT_EQ (learn().getArmed(), -1);
    EXPECT_EQ (slotValues (1)[0], 0.0f);
}
