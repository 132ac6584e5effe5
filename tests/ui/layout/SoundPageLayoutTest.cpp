// The sound page of the real editor, on a standalone main instance (with the source bar's strip) and on a
// plug-in instance: the section rectangles, glass cards and control places with the preset panel open and
// closed, full screen hiding and bringing back exactly what it hid, the LFO and matrix selectors clicked
// through the window, and the dots painted on the canvas.

#include "editor/BuiltEditor.h"

#include <set>

using namespace solvantrix;
using namespace built_editor;
using R = juce::Rectangle<int>;

namespace
{
// Joins the editor fixture to a GoogleTest fixture, so each test drives a real processor, editor
// and window. A test calls openWith first, because the helpers below read the live editor and hold
// nothing of their own. Controls are found by id, sections by title and pages by key.
class SoundPage : public ::testing::Test, protected EditorFixture
{
protected:
    // GoogleTest runs this after a failed ASSERT too, so a test that returns early still closes
    // its editor.
    void TearDown() override { close(); }

    // Starts again from nothing with the wanted kind of instance and panel state, so one test may
    // call it many times. Pointers to controls taken before a call are dead after it. The ASSERT
    // at the end leaves only this helper; the calling test goes on.
    void openWith (bool standalone, bool presetPanel)
    {
        // Released from the outside in: a JUCE editor refers to its processor and must be gone
        // before the processor is destroyed.
        window.reset();
        editor.reset();
        processor.reset();
        // Written before the processor and the editor are made, so that the new editor opens with
        // this panel state. The last line of this method checks that it did.
        ui_test::writeSettings ({ { "presetPanel", presetPanel ? "1" : "0" } });
        // Lives until the method returns, so both the processor's constructor and reopen() run
        // under the chosen wrapper type.
        const solvantrix::testing::WrapperScope scope (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                  : juce::AudioProcessor::wrapperType_VST3);
        // The skin is shared state that outlives an editor, and some tests here leave another one
        // behind. Going back to skin 0 makes the palette the same at the start of every test.
        solvantrix::applySkin (0);
        processor = std::make_unique<SolvantrixAudioProcessor> (standalone);
        reopen();
        ASSERT_EQ (editor->isPresetPanelOpen(), presetPanel);
    }

    // The rectangle is relative to the control's parent, so a control on a page card is measured
    // from its card and not from the canvas. An unknown id is recorded as a failure and gives an
    // empty rectangle, which lets the test continue without touching a null pointer.
    R bounds (const char* id) const
    {
        auto* control = editor->findControl (id);
        EXPECT_NE (control, nullptr) << id;
        return control != nullptr ? control->getBounds() : R();
    }

    // A title that is not on the canvas gives an empty rectangle without a message; the caller's
    // comparison is what fails.
    R section (const char* title) const
    {
        for (const auto& s : editor->getCanvas().sections)
            if (s.title == title)
                return s.bounds;
        return {};
    }

    // Null when the canvas holds no keyboard, which is why the first layout test asserts it before
    // reading its bounds.
    juce::MidiKeyboardComponent* keyboard() const
    {
        auto all = findAll<juce::MidiKeyboardComponent> (editor->getCanvas());
        return all.empty() ? nullptr : all.front();
    }

    // Turns the key into an index, so tests do not depend on the order of the tabs. A key that no
    // page has leaves the current page selected.
    void selectPage (const juce::String& key)
    {
        auto* pages = editor->getModulePages();
        for (size_t i = 0; i < pages->getPages().size(); ++i)
            if (pages->getPages()[i].key == key)
                pages->selectPage ((int)i);
    }

    /** The sound page's own controls: the catalogue's canvas rows that are not in the Output section. */
    std::vector<juce::Component*> upperControls() const
    {
        // The Output controls are left out by the "main." prefix, and syn.extLevel by its full id
        // because it sits in that section without the prefix. An entry is null if the editor has
        // no such control. The pointers last only until the next rebuild, so call this again after
        // one.
        std::vector<juce::Component*> found;
        for (const auto& row : loadCatalogue())
            if (row.card == "canvas" && !row.id.startsWith ("main.") && row.id != "syn.extLevel")
                found.push_back (editor->findControl (row.id));
        return found;
    }

    // Reads the control's present place, so call it after the layout has settled and right before
    // the click.
    juce::Point<float> centreInWindow (juce::Component& c) const
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }
};
} // namespace

// Walks the four combinations. The panel changes the horizontal places of the upper sections and
// the pages; the source bar changes the pages' height and how low the keyboard row sits.
TEST_F (SoundPage, SectionsPagesAndKeyboardForEachCombinationOfPanelAndSourceBar)
{
    struct Case
    {
        bool standalone, panel;
        R oscillators, mixer, filter, envelopes, unison, pages, keyboardSection, keyboard;
    };

    // With the panel open the upper sections start at 266, which is the panel's 24 + 224 and a gap
    // of 18. Without the source bar the pages grow from 160 to 218 and the keyboard row drops from
    // 676 to 734. Both layouts end at 884: 840 + 44 with the bar, 734 + 150 without it.
    const Case cases[] = {
        { true,
          true,
          { 266, 92, 847, 196 },
          { 1129, 92, 287, 196 },
          { 266, 302, 335, 170 },
          { 617, 302, 447, 170 },
          { 1080, 302, 336, 170 },
          { 274, 494, 1134, 160 },
          { 24, 676, 1048, 150 },
          { 40, 712, 1016, 100 } },
        { true,
          false,
          { 24, 92, 1046, 196 },
          { 1086, 92, 330, 196 },
          { 24, 302, 408, 170 },
          { 448, 302, 544, 170 },
          { 1008, 302, 408, 170 },
          { 32, 494, 1376, 160 },
          { 24, 676, 1048, 150 },
          { 40, 712, 1016, 100 } },
        { false,
          true,
          { 266, 92, 847, 196 },
          { 1129, 92, 287, 196 },
          { 266, 302, 335, 170 },
          { 617, 302, 447, 170 },
          { 1080, 302, 336, 170 },
          { 274, 494, 1134, 218 },
          { 24, 734, 1048, 150 },
          { 40, 770, 1016, 100 } },
        { false,
          false,
          { 24, 92, 1046, 196 },
          { 1086, 92, 330, 196 },
          { 24, 302, 408, 170 },
          { 448, 302, 544, 170 },
          { 1008, 302, 408, 170 },
          { 32, 494, 1376, 218 },
          { 24, 734, 1048, 150 },
          { 40, 770, 1016, 100 } },
    };

    for (const auto& c : cases)
    {
        // Names the combination in every failure message of this pass, since the checks below are
        // the same for all four.
        SCOPED_TRACE (juce::String (c.standalone ? "standalone" : "plug-in") + (c.panel ? ", panel" : ", no panel"));
        openWith (c.standalone, c.panel);
        const auto& canvas = editor->getCanvas();

        // Fatal, because the loop below indexes seven entries.
        ASSERT_EQ (canvas.sections.size(), 7u);
        // Fixes the order of the sections as well as their colours. The palette is read here,
        // after openWith has applied skin 0.
        const std::pair<const char*, juce::Colour> titles[] = {
            { "Oscillators", currentPalette.accent },   { "Mixer", currentPalette.accent2 },
            { "Filter", currentPalette.accent4 },       { "Envelopes", currentPalette.accent },
            { "Unison & Mod", currentPalette.accent3 }, { "Keyboard", currentPalette.accent2 },
            { "Output", currentPalette.accent4 },
        };
        for (size_t i = 0; i < 7; ++i)
        {
            EXPECT_EQ (canvas.sections[i].title, titles[i].first);
            EXPECT_EQ (canvas.sections[i].dotColour, titles[i].second) << titles[i].first;
            EXPECT_TRUE (canvas.sections[i].note.isEmpty());
        }

        EXPECT_EQ (section ("Oscillators"), c.oscillators);
        EXPECT_EQ (section ("Mixer"), c.mixer);
        EXPECT_EQ (section ("Filter"), c.filter);
        EXPECT_EQ (section ("Envelopes"), c.envelopes);
        EXPECT_EQ (section ("Unison & Mod"), c.unison);
        EXPECT_EQ (section ("Keyboard"), c.keyboardSection);
        // Output shares the top and height of the Keyboard section. It starts 14 after that
        // section's right edge at 1072 and ends at 1416, level with the header card.
        EXPECT_EQ (section ("Output"), c.keyboardSection.withX (1086).withWidth (330));
        EXPECT_EQ (editor->getModulePages()->getBounds(), c.pages);
        ASSERT_NE (keyboard(), nullptr);
        EXPECT_EQ (keyboard()->getBounds(), c.keyboard);

        // The glass cards: header, pages' area, Keyboard, Output, the five sections, then the panel and the
        // source bar where they are.
        std::vector<R> cardRects{ { 24, 16, 1392, 60 },
                                  c.pages.expanded (8),
                                  c.keyboardSection,
                                  c.keyboardSection.withX (1086).withWidth (330),
                                  c.oscillators,
                                  c.mixer,
                                  c.filter,
                                  c.envelopes,
                                  c.unison };
        // The panel's card ends level with the card around the pages: 92 + 570 = 662 with the
        // source bar, 92 + 628 = 720 without it.
        if (c.panel)
            cardRects.push_back ({ 24, 92, 224, c.standalone ? 570 : 628 });
        if (c.standalone)
            cardRects.push_back ({ 24, 840, 1392, 44 });
        // Vector equality compares the order and the number of cards too, so the optional ones
        // have to be appended in this sequence.
        EXPECT_EQ (canvas.cardRects, cardRects);

        // Output: the lower row moves 58 down without the source bar.
        const auto down = c.standalone ? 0 : 58;
        // 58 is the bar's height of 44 plus the gap of 14 above it.
        EXPECT_EQ (bounds ("syn.extLevel"), R (1102, 706 + down, 62, 110));
        EXPECT_EQ (bounds ("main.output"), R (1168, 706 + down, 62, 110));
        EXPECT_EQ (bounds ("main.quality"), R (1190, 684 + down, 84, 24));
        EXPECT_EQ (bounds ("main.guard"), R (1232, 746 + down, 64, 26));
    }
}

// Sums in the expected values spell out a column's origin, its step and the inset, so a moved
// column can be told from a changed step.
TEST_F (SoundPage, ControlPlacesAndLargestKnobsWithPanelAndSourceBar)
{
    openWith (true, true);

    EXPECT_EQ (bounds ("syn.mix.osc1"), R (1142, 130, 49, 75));
    // The fifth knob of a row with a step of 53: 1142 + 212 = 1354. Each is 49 wide, which leaves
    // 4 between neighbours.
    EXPECT_EQ (bounds ("syn.mix.wt"), R (1142 + 4 * 53, 130, 49, 75));
    EXPECT_EQ (bounds ("syn.mix.sub"), R (1141, 205, 62, 75));
    EXPECT_EQ (bounds ("syn.sub.octave"), R (1207, 214, 62, 26));
    EXPECT_EQ (bounds ("syn.sub.wave"), R (1207, 244, 62, 26));
    EXPECT_EQ (bounds ("syn.mix.ring"), R (1139 + 132 + 2, 205, 63, 75));
    EXPECT_EQ (bounds ("syn.mix.noise"), R (1139 + 132 + 67 + 2, 205, 63, 75));
    EXPECT_EQ (bounds ("syn.mod.sync"), R (1318, 420, 70, 26));
    EXPECT_EQ (bounds ("syn.mod.fm"), R (1092, 402, 101, 62));
    EXPECT_EQ (bounds ("syn.uni.voices"), R (1092, 340, 101, 38));
    EXPECT_EQ (bounds ("syn.uni.mode"), R (1090, 378, 142, 24));
    EXPECT_EQ (bounds ("syn.uni.chord"), R (1236, 378, 170, 24));
    EXPECT_EQ (bounds ("syn.osc1.wave"), R (285, 146, 113, 26));
    EXPECT_EQ (bounds ("syn.osc1.octave"), R (404, 146, 75, 26));
    EXPECT_EQ (bounds ("syn.osc1.coarse"), R (288, 180, 44, 98));
    // Fourth column, third slider: columns are 204 apart and sliders 48, so 280 + 612 + 6 + 96 + 2
    // = 996. The same sum for the first slider of column one gives the 288 checked above.
    EXPECT_EQ (bounds ("syn.osc4.phase"), R (280 + 3 * 204 + 6 + 2 * 48 + 2, 180, 44, 98));
    // Placed from the section's right edge: 601 - 146 = 455, and with a width of 130 it ends 16
    // short of that edge.
    EXPECT_EQ (bounds ("syn.flt.mode"), R (266 + 335 - 146, 310, 130, 26));
    EXPECT_EQ (bounds ("syn.flt.cutoff"), R (280, 342, 58, 120));
    EXPECT_EQ (bounds ("syn.env.curve"), R (1007, 356, 43, 106));
    // The filter half begins 188 after the amp half, at 817; three steps of 47 and an inset of 2
    // give 960.
    EXPECT_EQ (bounds ("syn.fenv.release"), R (629 + 188 + 3 * 47 + 2, 356, 43, 106));

    struct Size
    {
        const char* id;
        int size;
    };
    // The limit is separate from the bounds: the osc1 knob is 49 wide and the sub knob 62, yet
    // both stop at 36.
    for (const auto& s : { Size{ "syn.mix.osc1", 36 }, Size{ "syn.mix.noise", 36 }, Size{ "syn.mix.sub", 36 },
                           Size{ "syn.uni.voices", 30 }, Size{ "syn.mod.fm", 30 }, Size{ "syn.mod.cross", 30 },
                           Size{ "syn.osc2.pan", 38 }, Size{ "syn.flt.cutoff", 56 }, Size{ "syn.flt.reso", 46 },
                           Size{ "syn.amp.attack", 42 }, Size{ "syn.env.curve", 42 } })
    {
        // The cast gives null both for a missing id and for a control of another type, so the
        // ASSERT covers the two cases.
        auto* knob = dynamic_cast<RotaryControl*> (editor->findControl (s.id));
        ASSERT_NE (knob, nullptr) << s.id;
        EXPECT_EQ (knob->getMaxKnobSize(), s.size) << s.id;
    }

    // The captions of the oscillator columns and the envelope halves.
    std::vector<std::pair<juce::String, R>> labels;
    // Copied into plain pairs so that one comparison covers text, place, order and count.
    for (const auto& l : editor->getCanvas().labels)
        labels.emplace_back (l.text, l.bounds);
    const std::vector<std::pair<juce::String, R>> expected{
        { "OSC 1", { 285, 130, 194, 16 } },   { "OSC 2", { 489, 130, 194, 16 } }, { "OSC 3", { 693, 130, 194, 16 } },
        { "DIGITAL", { 897, 130, 194, 16 } }, { "AMP", { 629, 342, 188, 14 } },   { "FILTER", { 817, 342, 188, 14 } },
        { "CURVE", { 1005, 342, 47, 14 } },
    };
    EXPECT_EQ (labels, expected);
}

// Compares places before and after, so the keyboard and Output are held to not moving at all.
TEST_F (SoundPage, TogglingThePresetPanelMovesOnlyTheUpperSectionsAndThePages)
{
    openWith (true, true);
    const auto keyboardBefore = keyboard()->getBounds();
    const auto outputBefore = bounds ("main.output");
    const auto renders = editor->getCanvas().renderCount;

    editor->togglePresetPanel();
    EXPECT_FALSE (editor->isPresetPanelOpen());
    EXPECT_EQ (section ("Oscillators").getX(), 24);
    EXPECT_EQ (editor->getModulePages()->getX(), 32);
    EXPECT_EQ (keyboard()->getBounds(), keyboardBefore);
    EXPECT_EQ (bounds ("main.output"), outputBefore);
    // Exactly one more: a toggle that rendered the backdrop twice, or left the old one, would fail
    // here.
    EXPECT_EQ (editor->getCanvas().renderCount, renders + 1);

    editor->togglePresetPanel();
    EXPECT_EQ (section ("Oscillators").getX(), 266);
    EXPECT_EQ (editor->getModulePages()->getX(), 274);
    // Opening the panel again has to give the same places as starting with it open.
    EXPECT_EQ (bounds ("syn.osc1.coarse"), R (288, 180, 44, 98));
}

TEST_F (SoundPage, FullScreenHidesTheUpperSectionsAndBringsBackExactlyWhatItHid)
{
    openWith (true, true);
    auto& canvas = editor->getCanvas();
    // These pointers are used to the end of the test, which holds because changing pages and
    // toggling the panel keep the same controls.
    const auto upper = upperControls();
    ASSERT_FALSE (upper.empty());
    for (auto* control : upper)
        ASSERT_NE (control, nullptr);

    // A control hidden before the page goes full screen stays hidden afterwards.
    auto* chord = editor->findControl ("syn.uni.chord");
    chord->setVisible (false);

    const auto renders = canvas.renderCount;
    selectPage ("lofi");
    EXPECT_EQ (canvas.renderCount, renders + 1); // the backdrop follows the new glass cards
    // The pages grow upwards only: the top goes from 494 to 100 while the bottom stays at 654.
    EXPECT_EQ (editor->getModulePages()->getBounds(), R (274, 100, 1134, 554));
    ASSERT_EQ (canvas.sections.size(), 2u);
    EXPECT_EQ (canvas.sections[0].title, "Keyboard");
    EXPECT_EQ (canvas.sections[1].title, "Output");
    // The five section cards are gone and the pages' card takes their room. It is the pages'
    // rectangle widened by 8 on each side: 274 - 8 = 266 and 1134 + 16 = 1150.
    EXPECT_EQ (canvas.cardRects, (std::vector<R>{ { 24, 16, 1392, 60 },
                                                  { 266, 92, 1150, 570 },
                                                  { 24, 676, 1048, 150 },
                                                  { 1086, 676, 330, 150 },
                                                  { 24, 92, 224, 570 },
                                                  { 24, 840, 1392, 44 } }));
    EXPECT_TRUE (canvas.labels.empty());
    for (auto* control : upper)
        EXPECT_FALSE (control->isVisible()) << control->getBounds().toString();
    EXPECT_TRUE (keyboard()->isVisible());
    EXPECT_TRUE (editor->findControl ("main.output")->isVisible());
    EXPECT_TRUE (editor->getModulePages()->isVisible());

    // The lo-fi card fills the pages beside the tabs.
    EXPECT_EQ (card ("lofi").getBounds(), R (128, 0, 1006, 554));

    // Toggling the panel while full screen keeps the upper controls hidden.
    editor->togglePresetPanel();
    // The second toggle also opens the panel again, which the places checked below rely on.
    editor->togglePresetPanel();
    for (auto* control : upper)
        EXPECT_FALSE (control->isVisible());

    selectPage ("sound");
    EXPECT_EQ (canvas.sections.size(), 7u);
    // Nine fixed cards plus the panel and the source bar.
    EXPECT_EQ (canvas.cardRects.size(), 11u);
    EXPECT_EQ (canvas.labels.size(), 7u);
    EXPECT_EQ (editor->getModulePages()->getBounds(), R (274, 494, 1134, 160));
    // Expects true for every control but the chord selector, which was hidden by hand and must not
    // be shown by the way back.
    for (auto* control : upper)
        EXPECT_EQ (control->isVisible(), control != chord) << control->getBounds().toString();
}

TEST_F (SoundPage, AfterARebuildInFullScreenTheSoundPageShowsEveryUpperControlAgain)
{
    openWith (true, true);
    selectPage ("lofi");
    applySkin (1);
    tick(); // rebuilds: the new controls are hidden again at once

    // Fetched after the tick because the rebuild replaced the controls; a list taken earlier would
    // point at destroyed ones.
    for (auto* control : upperControls())
    {
        ASSERT_NE (control, nullptr);
        EXPECT_FALSE (control->isVisible());
    }

    // The new controls were hidden by full screen and not by their own state, so leaving it has to
    // show each of them.
    selectPage ("sound");
    for (auto* control : upperControls())
        EXPECT_TRUE (control->isVisible());
}

TEST_F (SoundPage, TheFullScreenButtonTakesTheUpperRoomOnAnyPage)
{
    openWith (false, false);
    selectPage ("fx");
    editor->getModulePages()->getFullScreenButton().triggerClick();
    // JUCE delivers triggerClick through the message queue, so nothing has changed until the loop
    // has run.
    ui_test::runMessageLoopUntil ([this] { return editor->getModulePages()->isFullScreen(); });
    // Without panel and source bar this is the largest room: from 32 to 1408 across, and from 100
    // down to the usual bottom, 494 + 218 = 712.
    EXPECT_EQ (editor->getModulePages()->getBounds(), R (32, 100, 1376, 612));
    EXPECT_FALSE (editor->findControl ("syn.osc1.coarse")->isVisible());

    editor->getModulePages()->toggleFullScreen (false);
    EXPECT_TRUE (editor->findControl ("syn.osc1.coarse")->isVisible());
    EXPECT_EQ (editor->getModulePages()->getBounds(), R (32, 494, 1376, 218));
}

//==============================================================================
TEST_F (SoundPage, LfoButtonsShowOneLfoAtOnceAndTheSelectorClamps)
{
    openWith (true, true);
    selectPage ("motion");

    // Character 7 of an id such as "syn.lfo3.rate" is the LFO's number, here 3. The set folds the
    // many controls of one LFO into a single entry, so two entries would mean two LFOs shown
    // together.
    const auto visibleLfos = [this]
    {
        std::set<int> shown;
        for (const auto& [id, control] : editor->getControlMap())
            if (id.startsWith ("syn.lfo") && control->isVisible())
                shown.insert (id.substring (7, 8).getIntValue());
        return shown;
    };
    EXPECT_EQ (visibleLfos(), std::set<int> ({ 1 }));

    auto buttons = buttonsOn (card ("lfo").content);
    ASSERT_EQ (buttons.size(), 4u);
    window->click (centreInWindow (*buttons[2]));
    // The selection counts from 0 and the ids from 1, so the third button gives 2 and shows LFO 3.
    EXPECT_EQ (editor->getSelectedLfo(), 2);
    EXPECT_EQ (visibleLfos(), std::set<int> ({ 3 })); // at once, before any tick

    // Every LFO's set takes the same places.
    EXPECT_EQ (editor->findControl ("syn.lfo3.rate")->getBounds(), editor->findControl ("syn.lfo1.rate")->getBounds());

    window->click (centreInWindow (*buttons[3]));
    EXPECT_EQ (visibleLfos(), std::set<int> ({ 4 }));
    // Out-of-range values go to the nearest end: 7 becomes the last LFO, number 4, and -2 becomes
    // the first.
    editor->selectLfo (7);
    EXPECT_EQ (visibleLfos(), std::set<int> ({ 4 }));
    editor->selectLfo (-2);
    EXPECT_EQ (visibleLfos(), std::set<int> ({ 1 }));
}

TEST_F (SoundPage, MatrixButtonThreeShowsSlotsNineToSixteenOnTheShortCard)
{
    openWith (true, true);
    selectPage ("matrix");
    ASSERT_EQ (card ("matrix").getBounds(), R (218, 0, 916, 160));

    // A slot counts as shown only when its four controls are visible. A slot with some of them
    // visible is reported as a failure and left out of the set.
    const auto visibleSlots = [this]
    {
        std::set<int> shown;
        for (int slot = 1; slot <= 16; ++slot)
        {
            int visible = 0;
            for (const auto* name : { "source", "via", "dest", "amount" })
                visible += editor->findControl ("syn.mtx" + juce::String (slot) + "." + name)->isVisible() ? 1 : 0;
            EXPECT_TRUE (visible == 0 || visible == 4) << slot;
            if (visible == 4)
                shown.insert (slot);
        }
        return shown;
    };
    EXPECT_EQ (visibleSlots(), std::set<int> ({ 1, 2, 3, 4, 5, 6, 7, 8 }));

    auto buttons = buttonsOn (card ("matrix").content);
    ASSERT_EQ (buttons.size(), 4u);
    // The short card keeps its four buttons, although one group of eight slots is what it shows at
    // a time.
    for (auto* b : buttons)
        EXPECT_TRUE (b->isVisible());
    window->click (centreInWindow (*buttons[2]));
    EXPECT_EQ (editor->getSelectedMatrixPage(), 2);
    EXPECT_EQ (visibleSlots(), std::set<int> ({ 9, 10, 11, 12, 13, 14, 15, 16 }));
    // Slot 9 now takes slot 1's row.
    EXPECT_EQ (editor->findControl ("syn.mtx9.source")->getBounds(), R (32, 36, 104, 26));
    EXPECT_EQ (editor->findControl ("syn.mtx9.amount")->getBounds(), R (347, 36, 103, 26));

    // Each button selects its own group.
    window->click (centreInWindow (*buttons[0]));
    EXPECT_EQ (editor->getSelectedMatrixPage(), 0);
    EXPECT_EQ (visibleSlots(), std::set<int> ({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    // The matrix buttons must not touch the LFO selection, which is a separate value.
    EXPECT_EQ (editor->getSelectedLfo(), 0);
}

TEST_F (SoundPage, WithASkinChangePendingTheLfoButtonShowsItsLfoAndTheRebuildFollowsTheHandler)
{
    openWith (true, true);
    selectPage ("motion");

    // Becomes null when the card is deleted, which shows the moment the rebuild happens.
    juce::Component::SafePointer<ModuleCard> oldCard (&card ("lfo"));
    auto buttons = buttonsOn (card ("lfo").content);
    ASSERT_EQ (buttons.size(), 4u);

    // No tick follows, so the rebuild is still waiting when the click arrives.
    applySkin (1);
    window->click (centreInWindow (*buttons[2]));
    // The clicked button sits on this card. A rebuild inside the click would destroy the button
    // while its own handler is running.
    ASSERT_NE (oldCard.getComponent(), nullptr); // nothing was destroyed inside the click
    EXPECT_TRUE (editor->findControl ("syn.lfo3.rate")->isVisible());
    EXPECT_FALSE (editor->findControl ("syn.lfo1.rate")->isVisible());

    // Waits for the old card to go. From here on the button pointers are dead, and controls have
    // to be looked up by id again.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return oldCard == nullptr; }));
    // The selection has to outlive the controls: the rebuilt page opens on LFO 3, not back on LFO
    // 1.
    EXPECT_EQ (editor->getSelectedLfo(), 2);
    EXPECT_TRUE (editor->findControl ("syn.lfo3.rate")->isVisible());
    EXPECT_FALSE (editor->findControl ("syn.lfo1.rate")->isVisible());
}

//==============================================================================
TEST_F (SoundPage, SectionAndCardDotsOnTheCanvas)
{
    for (int skin = 0; skin < 4; ++skin)
    {
        SCOPED_TRACE (skin);
        openWith (true, true);
        // Has to come after openWith, which goes back to skin 0; the tick then rebuilds the editor
        // before the picture is taken.
        applySkin (skin);
        tick();
        const auto image = ui_test::snapshot (editor->getCanvas());

        struct Dot
        {
            int x, y;
            juce::Colour colour;
        };
        // A section's dot lies 19 right of and 20 below its corner: Oscillators at 266, 92 gives
        // 285, 112, and Keyboard at 24, 676 gives 43, 696. The two points at height 511 are on the
        // page's cards. The last colour is written as a number because it is the same in each
        // skin.
        for (const auto& d : { Dot{ 285, 112, currentPalette.accent }, Dot{ 1148, 112, currentPalette.accent2 },
                               Dot{ 285, 322, currentPalette.accent4 }, Dot{ 1099, 322, currentPalette.accent3 },
                               Dot{ 43, 696, currentPalette.accent2 }, Dot{ 519, 511, currentPalette.accent2Bright },
                               Dot{ 1245, 511, juce::Colour (0xffffb347) } })
            EXPECT_TRUE (ui_test::near (ui_test::pixel (image, d.x, d.y), d.colour, 2))
                << d.x << ", " << d.y << ": " << ui_test::pixel (image, d.x, d.y).toDisplayString (true);

        // The dots are compared with the palette itself, so a changed palette would still match.
        // This fixed value pins one of its colours.
        if (skin == 0)
        {
            EXPECT_EQ (currentPalette.accent2Bright, juce::Colour (0xffe29469));
        }
    }
}
