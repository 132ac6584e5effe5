// The real editor's cards, pages, buttons and on-screen keyboard as the construction pass makes them,
// the page stored last coming back, and a rebuild keeping what the editor keeps.

#include "BuiltEditor.h"

#include "core/settings/UiSettings.h"
#include "ui/look/StyleProperties.h"

#include <set>

using namespace solvantrix;
using namespace built_editor;
using nimbra::text::tr;
using nimbra::text::trFormat;

namespace
{
// Builds the real editor once per Instance and compares what it finds in the component tree with
// literal tables and strings. SetUp opens the editor and TearDown closes it, so each case starts
// from its own instance. A change of skin takes effect through applySkin followed by tick and
// replaces the editor's components, so cards, pages and buttons have to be looked up again
// afterwards. The stored page layout goes through UiSettings, which outlives an editor and so can
// be set before reopening one. The last test has no parameter and drives an EditorFixture object
// directly.
class Construction : public ::testing::TestWithParam<Instance>, protected EditorFixture
{
protected:
    void SetUp() override { open (GetParam()); }
    void TearDown() override { close(); }

    // triggerClick only posts the click to the message queue, so nothing has happened when it
    // returns. The message loop then runs until done holds. A timeout is recorded as a failure
    // naming the button, but the test goes on, so the checks after the call may fail as well.
    void clickAndWait (juce::Button& button, const std::function<bool()>& done)
    {
        button.triggerClick();
        EXPECT_TRUE (ui_test::runMessageLoopUntil (done)) << button.getButtonText();
    }

    // Keeps the order of the buttons, so comparing the result with a literal list checks order and
    // number as well as wording.
    static juce::StringArray textsOf (const std::vector<juce::TextButton*>& buttons)
    {
        juce::StringArray texts;
        for (auto* b : buttons)
            texts.add (b->getButtonText());
        return texts;
    }

    // Matches the text as shown, so callers pass it through tr to get the current language. The
    // first match wins, and null means there is none, which callers assert on before clicking.
    juce::TextButton* buttonWithText (juce::Component& parent, const juce::String& text)
    {
        for (auto* b : buttonsOn (parent))
            if (b->getButtonText() == text)
                return b;
        return nullptr;
    }
};

// The position of a row is the index of its card in Editor::getCard, so the rows have to stay in
// the editor's order.
struct CardRow
{
    const char* key;
    const char* title;
    int width;
    // The name of a palette colour, not its value. It is looked up when checked, which lets one
    // row serve all skins.
    const char* accent;
};

// The card table, in the order of the editor's cards.
const CardRow cardRows[] = {
    { "voice", "Voice", 520, "accent2" },
    { "lofi", "NIMBRA LO-FI LAB", 560, "warning" },
    { "wavetable", "Wavetable", 640, "accent2Bright" },
    { "filter2", "Filter 2", 480, "accent4" },
    { "dna", "Analog DNA", 300, "warning" },
    { "lfo", "LFO", 620, "accent2Bright" },
    { "modenv", "Mod Envelopes", 600, "accent2Bright" },
    { "matrix", "Mod Matrix", 560, "accent2Bright" },
    { "macros", "Macros", 520, "accent2" },
    { "arp", "Arpeggiator", 480, "accent2" },
    { "seq", "Sequencer", 640, "accent2" },
    { "morph", "Nimbra Morph", 420, "accent2Bright" },
    { "fx", "Effects", 680, "accent4" },
    { "noise", "Noise Generators", 900, "warning" },
};
} // namespace

// The loop runs to Editor::numCards and uses the same index for cardRows, so a card added to the
// editor needs a row in the table too.
TEST_P (Construction, FourteenCardsWithTheirKeysTitlesWidthsAndAccentsInEverySkin)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        tick();

        for (int i = 0; i < Editor::numCards; ++i)
        {
            // Fetched inside the skin loop because a pointer from the previous skin would belong
            // to a card that has been replaced.
            auto* c = editor->getCard (i);
            ASSERT_NE (c, nullptr) << i;
            const auto& row = cardRows[i];
            EXPECT_EQ (c->key, row.key) << i;
            EXPECT_EQ (c->title, row.title) << i;
            EXPECT_EQ (c->preferredWidth, row.width) << row.key;
            // Both sides are read after the skin change, so a card that kept the colour of the
            // previous palette fails wherever the two skins differ.
            EXPECT_EQ (c->accent.getARGB(), paletteByName (row.accent)->getARGB()) << row.key << " skin " << skin;
            EXPECT_EQ (c->getParentComponent(), editor->getModulePages()) << row.key;
        }

        // The check above only shows that a card agrees with its palette. This one pins the value
        // itself: these three cards have the same opaque amber in every skin.
        for (const auto* amber : { "lofi", "dna", "noise" })
            EXPECT_EQ (card (amber).accent.getARGB(), 0xffffb347u) << amber << " skin " << skin;
    }

    // numCards is one past the last index and -1 one before the first. Both have to give null.
    EXPECT_EQ (editor->getCard (Editor::numCards), nullptr);
    EXPECT_EQ (editor->getCard (-1), nullptr);
}

TEST_P (Construction, EightPagesInTabOrderWithEveryCardOnExactlyOne)
{
    struct PageRow
    {
        const char* key;
        const char* title;
        std::vector<juce::String> cards;
        bool full;
    };

    const std::vector<PageRow> expected{
        { "sound", "Sound", { "wavetable", "filter2", "dna" }, false },
        { "voice", "Voice", { "voice", "macros", "morph" }, false },
        { "motion", "Motion", { "lfo", "modenv" }, false },
        { "matrix", "Matrix", { "matrix" }, false },
        { "play", "Arp & Seq", { "arp", "seq" }, false },
        { "fx", "Effects", { "fx" }, false },
        { "lofi", "LO-FI LAB", { "lofi" }, true },
        { "noise", "Noise", { "noise" }, true },
    };

    auto* pages = editor->getModulePages();
    ASSERT_NE (pages, nullptr);
    EXPECT_EQ (pages->getParentComponent(), &editor->getCanvas());
    // Fatal on a mismatch, because the loop below indexes the editor's pages by the length of the
    // expected list.
    ASSERT_EQ (pages->getPages().size(), expected.size());

    // Counts how many pages hold each card. Looking up a key that was never counted gives 0, so a
    // card left off the pages fails the final check just as a card placed on two of them does.
    std::map<juce::String, int> pagesOfCard;
    for (size_t p = 0; p < expected.size(); ++p)
    {
        const auto& page = pages->getPages()[p];
        EXPECT_EQ (page.key, expected[p].key);
        EXPECT_EQ (page.title, expected[p].title);
        EXPECT_EQ (page.fullByDefault, expected[p].full) << page.key;

        std::vector<juce::String> keys;
        for (auto* c : page.cards)
        {
            keys.push_back (c->key);
            ++pagesOfCard[c->key];
        }
        EXPECT_EQ (keys, expected[p].cards) << page.key;
    }

    for (const auto& row : cardRows)
        EXPECT_EQ (pagesOfCard[row.key], 1) << row.key;

    // With nothing stored the first page shows, not full screen.
    EXPECT_EQ (pages->getLayoutState(), "page:sound,full:0");
}

TEST_P (Construction, ThePageStoredLastReturnsWithoutBeingStoredAgain)
{
    auto settings = UiSettings::shared();

    // The second form is one the pages never write themselves, so storing it again would show.
    for (const auto* stored : { "page:fx,full:1", "full:1,page:fx" })
    {
        // Stored before reopen, since the layout is read back when the new editor is built.
        settings->setModuleLayout (stored);
        reopen();

        auto* pages = editor->getModulePages();
        EXPECT_EQ (pages->getPages()[(size_t)pages->getCurrentPage()].key, "fx") << stored;
        EXPECT_TRUE (pages->isFullScreen()) << stored;
        EXPECT_EQ (settings->moduleLayout(), stored);
    }

    // From then on every change of page is stored.
    auto* pages = editor->getModulePages();
    clickAndWait (*pages->getPages()[0].tab, [&] { return pages->getCurrentPage() == 0; });
    // The click moves from the effects page to the first one and keeps full screen on. The text is
    // now in the pages' own order, page before full, although the last stored form had them the
    // other way round.
    EXPECT_EQ (settings->moduleLayout(), "page:sound,full:1");
}

TEST_P (Construction, ButtonsCarryTheirTextsAndTooltipsInEveryLanguage)
{
    for (const auto* language : { "en", "es", "ru" })
    {
        nimbra::text::setLanguage (language);
        tick();
        SCOPED_TRACE (language);

        // Numbers and lane names stay as written.
        const auto lfo = buttonsOn (card ("lfo").content);
        EXPECT_EQ (textsOf (lfo), juce::StringArray ({ "1", "2", "3", "4" }));
        // Tooltips count from one: the button at index 0 reads "Show LFO 1".
        for (size_t i = 0; i < lfo.size(); ++i)
            EXPECT_EQ (lfo[i]->getTooltip(), trFormat ("Show LFO {n}", { { "n", juce::String ((int)i + 1) } }));

        const auto matrix = buttonsOn (card ("matrix").content);
        EXPECT_EQ (textsOf (matrix), juce::StringArray ({ "1-4", "5-8", "9-12", "13-16" }));
        // Four slots to a button: index 0 gives 1 to 4 and index 3 gives 13 to 16, matching the
        // button texts.
        for (size_t i = 0; i < matrix.size(); ++i)
            EXPECT_EQ (matrix[i]->getTooltip(),
                       trFormat ("Show slots {from} to {to}", { { "from", juce::String (4 * (int)i + 1) },
                                                                { "to", juce::String (4 * (int)i + 4) } }));

        const auto seq = buttonsOn (card ("seq").content);
        EXPECT_EQ (textsOf (seq), juce::StringArray ({ "Pitch", "Velocity", "Gate", "Prob", "Ratchet", "Mod", "1-16",
                                                       "17-32", "33-48", "49-64" }));
        // The first six buttons are the lanes and share one tooltip. The step ranges start at
        // index 6, where 16 * 6 - 95 = 1 and 16 * 6 - 80 = 16. Index 9 gives 49 to 64. Another
        // lane would shift both offsets by 16.
        for (size_t i = 0; i < seq.size(); ++i)
            EXPECT_EQ (seq[i]->getTooltip(),
                       i < 6 ? tr ("Draw this lane of the steps. Mod is a modulation source in the matrix (Sequencer).")
                             : trFormat ("Show steps {from} to {to}", { { "from", juce::String (16 * (int)i - 95) },
                                                                        { "to", juce::String (16 * (int)i - 80) } }));

        // The rest follow the language.
        const auto morph = buttonsOn (card ("morph").content);
        // Fatal, because the checks below index up to morph[3].
        ASSERT_EQ (morph.size(), 4u);
        for (size_t c = 0; c < 3; ++c)
        {
            // Index 0 is corner B, 1 is C and 2 is D. There is no store button for corner A.
            const nimbra::text::Placeholders corner{ { "corner", juce::String::charToString ('B' + (int)c) } };
            EXPECT_EQ (morph[c]->getButtonText(), trFormat ("Store {corner}", corner));
            EXPECT_EQ (morph[c]->getTooltip(),
                       trFormat ("Corner {corner}: the sound of the knobs now, or a preset.", corner));
        }
        EXPECT_EQ (morph[3]->getButtonText(), tr ("Clear"));
        EXPECT_EQ (morph[3]->getTooltip(), tr ("Clear corners B, C and D."));

        const auto lofi = buttonsOn (card ("lofi").content);
        EXPECT_EQ (textsOf (lofi), juce::StringArray (tr ("Reset LO-FI"), tr ("Snapshots"), tr ("Noise...")));
        ASSERT_EQ (lofi.size(), 3u);
        EXPECT_EQ (lofi[0]->getTooltip(),
                   tr ("Every NIMBRA LO-FI LAB control back to its default. The synthesizer does not change."));
        EXPECT_EQ (lofi[1]->getTooltip(), tr ("LO-FI Snapshots: ten factory characters and your own. Loading one "
                                              "never changes the synthesizer."));
        EXPECT_EQ (lofi[2]->getTooltip(),
                   tr ("The ten noise generators: tape hiss, vinyl, dust, hum, rumble and more."));

        const auto wavetable = buttonsOn (card ("wavetable").content);
        EXPECT_EQ (textsOf (wavetable), juce::StringArray (tr ("Edit...")));
        ASSERT_EQ (wavetable.size(), 1u);
        EXPECT_EQ (wavetable[0]->getTooltip(),
                   tr ("Open the Wavetable Editor: draw frames, edit harmonics, import and export tables."));

        EXPECT_TRUE (buttonsOn (card ("noise").content).empty());

        // The expectations above call tr themselves, so a text that came back in English would
        // match on both sides. Comparing with the English source is what catches a missing
        // translation.
        if (juce::String (language) != "en")
            for (const auto* text : { "Reset LO-FI", "Snapshots", "Noise...", "Edit...", "Clear" })
                EXPECT_NE (tr (text), text) << "no translation of " << text;
    }
}

TEST_P (Construction, ModeSwitchesLightTheArpeggiatorOrTheSequencer)
{
    const auto arp = findAll<ModeSwitch> (card ("arp").content);
    const auto seq = findAll<ModeSwitch> (card ("seq").content);
    ASSERT_EQ (arp.size(), 1u);
    ASSERT_EQ (seq.size(), 1u);
    // The two switches share one mode parameter and differ in the value each stands for: 1 for the
    // arpeggiator, 2 for the sequencer.
    EXPECT_EQ (arp[0]->getValue(), 1);
    EXPECT_EQ (seq[0]->getValue(), 2);
    EXPECT_EQ (accentFor (arp[0], {}), currentPalette.accent2);
    EXPECT_EQ (accentFor (seq[0], {}), currentPalette.accent2);
    EXPECT_EQ (arp[0]->getTooltip(), tr ("Arpeggiator on: the held keys play one after another on the beat. Turning "
                                         "it on turns the Sequencer off."));
    EXPECT_EQ (seq[0]->getTooltip(),
               tr ("Sequencer on: the latest key plays the step pattern. Turning it on turns the Arpeggiator off."));

    // Each switch sits before the card's controls, and the mode parameter has no other control.
    EXPECT_EQ (card ("arp").content.getIndexOfChildComponent (arp[0]), 0);
    EXPECT_EQ (card ("seq").content.getIndexOfChildComponent (seq[0]), 0);
    EXPECT_EQ (editor->findControl ("syn.perf.mode"), nullptr);
}

TEST_P (Construction, TheNoiseButtonOnTheLoFiCardShowsTheNoisePage)
{
    auto* noise = buttonWithText (card ("lofi").content, tr ("Noise..."));
    ASSERT_NE (noise, nullptr);
    auto* pages = editor->getModulePages();
    // Waits for the page's key rather than an index, so reordering the tabs does not disturb the
    // test.
    clickAndWait (*noise, [&] { return pages->getPages()[(size_t)pages->getCurrentPage()].key == "noise"; });
    EXPECT_TRUE (card ("noise").isVisible());
    EXPECT_FALSE (card ("lofi").isVisible());
    // The noise page is marked full by default, yet arriving through this button leaves full
    // screen off.
    EXPECT_EQ (UiSettings::shared()->moduleLayout(), "page:noise,full:0");
}

TEST_P (Construction, ResetLoFiIsOneUndoStep)
{
    auto& tree = processor->getParameterTree();
    auto* undo = tree.undoManager;
    ASSERT_NE (undo, nullptr);

    // Starts a transaction of its own, so the three edits below are kept apart from whatever the
    // history already holds.
    undo->beginNewTransaction ("Set lo-fi");
    solvantrix::testing::setParameter (*processor, "lofi.mix", 0.2f);
    solvantrix::testing::setParameter (*processor, "lofi.tube.drive", 0.9f);
    solvantrix::testing::setParameter (*processor, "syn.flt.cutoff", 500.0f);
    // Without this flush the edits could still be waiting when the reset is clicked and land in
    // its transaction. The undo below would then go back past the values it should restore.
    tree.copyState(); // the tree files its changes into the history on a timer
    // Read back instead of reusing 0.2 and 0.9, since a parameter's range may round what was set.
    const auto mix = solvantrix::testing::parameterValue (*processor, "lofi.mix");
    const auto drive = solvantrix::testing::parameterValue (*processor, "lofi.tube.drive");

    auto* reset = buttonWithText (card ("lofi").content, tr ("Reset LO-FI"));
    ASSERT_NE (reset, nullptr);
    // Both values are normalised to 0..1, so one tolerance fits parameters of different ranges.
    const auto isDefault = [&] (const char* id)
    {
        auto* p = tree.getParameter (id);
        return std::abs (p->getValue() - p->getDefaultValue()) < 1.0e-6f;
    };
    clickAndWait (*reset, [&] { return isDefault ("lofi.mix") && isDefault ("lofi.tube.drive"); });
    // The cutoff is outside the lo-fi section and has to survive the reset. The tolerance allows
    // for the conversion to a normalised value and back.
    EXPECT_NEAR (solvantrix::testing::parameterValue (*processor, "syn.flt.cutoff"), 500.0f, 0.5f);

    // Called once only: if the reset were split over several transactions, one of the two
    // parameters would still be at its default.
    ASSERT_TRUE (undo->undo());
    EXPECT_FLOAT_EQ (solvantrix::testing::parameterValue (*processor, "lofi.mix"), mix);
    EXPECT_FLOAT_EQ (solvantrix::testing::parameterValue (*processor, "lofi.tube.drive"), drive);
}

TEST_P (Construction, TheKeyboardPlaysTheProcessorsNotesInThePalettesColours)
{
    const auto keyboards = findAll<juce::MidiKeyboardComponent> (*editor);
    ASSERT_EQ (keyboards.size(), 1u);
    auto& keyboard = *keyboards[0];
    EXPECT_EQ (keyboard.getParentComponent(), &editor->getCanvas());
    EXPECT_TRUE (keyboard.isVisible());
    EXPECT_EQ (keyboard.getOrientation(), juce::KeyboardComponentBase::horizontalKeyboard);
    EXPECT_EQ (keyboard.getRangeStart(), 24);
    EXPECT_EQ (keyboard.getRangeEnd(), 108);
    // Built with 36 lowest; laid out 1016 wide, JUCE brings the lowest key down (to 31) just far enough that
    // the range still ends at the keyboard's right edge.
    EXPECT_EQ (keyboard.getLowestVisibleKey(), keyboard.getWidth() == 1016 ? 31 : 36);
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 22.0f);
    EXPECT_FALSE (keyboard.getWantsKeyboardFocus());
    EXPECT_FALSE (keyboard.keyPressed (juce::KeyPress ('a'))) << "JUCE's own note keys are still mapped";

    using K = juce::MidiKeyboardComponent;
    EXPECT_EQ (keyboard.findColour (K::whiteNoteColourId), currentPalette.keyWhite);
    EXPECT_EQ (keyboard.findColour (K::blackNoteColourId), currentPalette.keyBlack);
    EXPECT_EQ (keyboard.findColour (K::keySeparatorLineColourId), currentPalette.keyLine);
    EXPECT_EQ (keyboard.findColour (K::keyDownOverlayColourId), currentPalette.accent2.withAlpha (0.75f));
    EXPECT_EQ (keyboard.findColour (K::mouseOverKeyOverlayColourId), currentPalette.accent2.withAlpha (0.3f));
    EXPECT_EQ (keyboard.findColour (K::shadowColourId), currentPalette.shadow);

    int octaveButtons = 0;
    // JUCE adds its two scroll buttons as children of the keyboard, so they are found there by
    // type. The count afterwards keeps the loop from passing with no button found.
    for (auto* child : keyboard.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            ++octaveButtons;
            EXPECT_EQ (button->getTooltip(), tr ("Show lower or higher octaves of the keyboard"));
        }
    EXPECT_EQ (octaveButtons, 2);

    // A click on a key, where the layout put the keyboard (the standalone's source bar lies below it), plays
    // that note on the processor's keyboard state.
    const auto key = keyboard.getRectangleForKey (60).getCentre().toInt();
    // Only the x of the key's centre is used, with a fixed y of 80 inside the keyboard. The point
    // is then converted to the editor's coordinates, which the window's mouse calls take here.
    const auto at = editor->getLocalPoint (&keyboard, juce::Point<int> (key.x, 80)).toFloat();
    auto& state = processor->getKeyboardState();
    window->mouseDown (at);
    // Channel 1 is the one JUCE's keyboard component plays on by default. Asking the processor's
    // state, not the component, shows that the two are connected.
    EXPECT_TRUE (state.isNoteOn (1, 60));
    window->mouseUp (at);
    EXPECT_FALSE (state.isNoteOn (1, 60));
}

TEST_P (Construction, TheKeyboardsOctaveTooltipFollowsTheLanguage)
{
    nimbra::text::setLanguage ("ru");
    tick();
    const auto keyboards = findAll<juce::MidiKeyboardComponent> (*editor);
    ASSERT_EQ (keyboards.size(), 1u);
    const auto expected = tr ("Show lower or higher octaves of the keyboard");
    // Guards the loop below, which would also pass if the Russian text were missing and both sides
    // were English.
    EXPECT_NE (expected, "Show lower or higher octaves of the keyboard");

    for (auto* child : keyboards[0]->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            EXPECT_EQ (button->getTooltip(), expected);
}

TEST_P (Construction, ARebuildKeepsThePageThePanelAndBuildsEveryControlAnew)
{
    auto* pages = editor->getModulePages();
    // Pages count from zero, so 5 is the effects page. Page, full screen and panel are all moved
    // away from their starting state, so a rebuild that fell back to it would show.
    pages->selectPage (5);
    pages->toggleFullScreen (true);
    editor->togglePresetPanel();
    const auto panelOpen = editor->isPresetPanelOpen();

    // A SafePointer turns null when its component is deleted, which proves that the old one is
    // gone. A plain pointer could not tell, since a new component may get the same address.
    juce::Component::SafePointer<juce::Component> oldCutoff (editor->findControl ("syn.flt.cutoff"));
    juce::Component::SafePointer<juce::Component> oldKeyboard (findAll<juce::MidiKeyboardComponent> (*editor)[0]);
    juce::Component::SafePointer<juce::Component> oldButton (buttonsOn (card ("lfo").content)[0]);
    // Sections and labels are plain entries in the canvas's lists, not components, so no
    // SafePointer can follow them. A planted entry shows whether the rebuild empties the lists
    // before filling them.
    editor->getCanvas().sections.push_back ({ { 0, 0, 10, 10 }, "stale", {}, {} });
    editor->getCanvas().labels.push_back ({ { 0, 0, 10, 10 }, "stale" });

    applySkin (1);
    tick();

    EXPECT_EQ (oldCutoff, nullptr);
    EXPECT_EQ (oldKeyboard, nullptr);
    EXPECT_EQ (oldButton, nullptr);
    pages = editor->getModulePages();
    EXPECT_EQ (pages->getLayoutState(), "page:fx,full:1");
    EXPECT_EQ (editor->isPresetPanelOpen(), panelOpen);

    for (const auto& s : editor->getCanvas().sections)
        EXPECT_NE (s.title, "stale");
    for (const auto& l : editor->getCanvas().labels)
        EXPECT_NE (l.text, "stale");

    // The set holds the address of each component now reachable from the editor. A control map
    // entry left from before the rebuild, or never added to the tree, is missing from it. Only
    // addresses are compared, so a stale pointer is not followed.
    std::set<juce::Component*> inTree;
    walk (*editor, [&] (juce::Component& c) { inTree.insert (&c); });
    // The same total is expected in the cycle test at the end, so adding or removing a control
    // changes both numbers.
    EXPECT_EQ (editor->getControlMap().size(), 384u);
    for (const auto& [id, control] : editor->getControlMap())
        EXPECT_EQ (inTree.count (control), 1u) << id;

    EXPECT_EQ (findAll<juce::MidiKeyboardComponent> (*editor).size(), 1u);
    EXPECT_EQ (buttonsOn (card ("lfo").content).size(), 4u);
    EXPECT_EQ (card ("voice").accent, currentPalette.accent2);
}

// Runs each case above for the standalone's main instance and for the plugin. The lambda puts the
// instance's name in the test name, which GoogleTest requires to be unique and free of
// punctuation.
INSTANTIATE_TEST_SUITE_P (Instances, Construction, ::testing::Values (Instance::standaloneMain, Instance::plugin),
                          [] (const auto& info) { return std::string (instanceName (info.param)); });

// Not part of the parameterised class, so no SetUp or TearDown does the opening and closing here.
TEST (ConstructionCycles, OpeningRebuildingAndClosingRepeatedlyLeavesNothingBehind)
{
    EditorFixture f;
    f.open (Instance::plugin);

    for (int i = 0; i < 6; ++i)
    {
        applySkin (i % numSkins);
        f.tick();
        // Alternates so that each pass changes the language, and the sixth, with i = 5, ends on
        // English.
        nimbra::text::setLanguage (i % 2 == 0 ? "es" : "en");
        f.tick();
        EXPECT_EQ (f.editor->getControlMap().size(), 384u);
        // Reopening at the end of each pass means the next skin change meets a freshly built
        // editor, so rebuilding and closing are exercised in turn.
        f.reopen();
    }

    f.close();
}
