// The pictures on the real editor's cards: which card each sits on, the timer's list of them, their
// tooltips, the sequencer's lane and page buttons, the wavetable view's click and "Edit...", and a rebuild
// that replaces them all. Clicks go through the window's peer, the way X events arrive.

#include "editor/BuiltEditor.h"

#include <set>

using namespace solvantrix;
using namespace built_editor;
using nimbra::text::tr;

namespace
{
class EditorPictures : public ::testing::Test, protected EditorFixture
{
protected:
    void SetUp() override { open (Instance::standaloneMain); }
    void TearDown() override { close(); }

    /** The one child of type T on a card (a failure when there is none or more than one). */
    template <typename T>
    T* only (const juce::String& cardKey)
    {
        std::vector<T*> found;
        for (auto* child : card (cardKey).content.getChildren())
            if (auto* t = dynamic_cast<T*> (child))
                found.push_back (t);
        EXPECT_EQ (found.size(), 1u) << cardKey;
        return found.empty() ? nullptr : found.front();
    }

    void showPage (const juce::String& cardKey, bool full = false)
    {
        editor->getModulePages()->showPageContaining (cardKey);
        editor->getModulePages()->toggleFullScreen (full);
    }

    juce::Point<float> inWindow (juce::Component& c, juce::Point<float> local) const
    {
        return editor->getLocalPoint (&c, local);
    }

    juce::Point<float> centreInWindow (juce::Component& c) const
    {
        return inWindow (c, c.getLocalBounds().getCentre().toFloat());
    }

    juce::TextButton* buttonWithText (const juce::String& cardKey, const juce::String& text)
    {
        for (auto* b : buttonsOn (card (cardKey).content))
            if (b->getButtonText() == text)
                return b;
        ADD_FAILURE() << "no button " << text << " on " << cardKey;
        return nullptr;
    }

    /** 64 steps, so the tick shows all four page buttons. */
    void useFourPages()
    {
        auto* length = processor->getParameterTree().getParameter ("syn.seq.length");
        ASSERT_NE (length, nullptr);
        length->setValueNotifyingHost (length->convertTo0to1 (2.0f));
        tick();
    }

    bool wavetableEditorOpen() const
    {
        return editor->getWavetableEditor() != nullptr && editor->getWavetableEditor()->isVisible();
    }

    void closeWavetableEditor()
    {
        editor->getWavetableEditor()->close();
        ASSERT_FALSE (wavetableEditorOpen());
    }
};
} // namespace

TEST_F (EditorPictures, TheTimerTicksThePicturesInTheirOrderAndEachSitsOnItsCard)
{
    showPage ("modenv", true); // the envelope views show on a tall card only
    auto* envelopeCard = &card ("modenv").content;
    std::vector<EnvelopeView*> envelopes;
    for (auto* child : envelopeCard->getChildren())
        if (auto* view = dynamic_cast<EnvelopeView*> (child))
            envelopes.push_back (view);
    ASSERT_EQ (envelopes.size(), 2u);

    const auto& animated = editor->getAnimated();
    const auto it = std::find (animated.begin(), animated.end(), editor->getPresetBrowser());
    ASSERT_NE (it, animated.end());
    const auto base = (size_t)(it - animated.begin()); // the header bar may stand before the preset browser
    ASSERT_EQ (animated.size(), base + 14);

    // Positions after the preset browser: source bar, two level meters, then these (VU meters and the
    // signal chain between the wavetable view and the voice view).
    const std::pair<size_t, Animated*> pictures[] = {
        { 4, only<WavetableView> ("wavetable") },
        { 8, only<VoiceView> ("voice") },
        { 9, only<FilterCurveView> ("filter2") },
        { 10, only<DriftView> ("dna") },
        { 11, envelopes[0] },
        { 12, envelopes[1] },
        { 13, only<ArpView> ("arp") },
    };
    for (const auto& [offset, picture] : pictures)
    {
        ASSERT_NE (picture, nullptr) << offset;
        EXPECT_EQ (animated[base + offset], picture) << offset;
    }

    // Envelope 3's view is the first and stands in the left column.
    EXPECT_LT (envelopes[0]->getX(), envelopes[1]->getX());

    // The LFO view, the pad and the grid are polled by the timer itself, not ticked.
    EXPECT_NE (only<LfoShapeView> ("lfo"), nullptr);
    EXPECT_NE (only<MorphPad> ("morph"), nullptr);
    EXPECT_NE (only<StepGrid> ("seq"), nullptr);
}

TEST_F (EditorPictures, TheGridThePadAndTheWavetableViewCarryTheirTooltipsInEveryLanguage)
{
    for (const auto* language : { "en", "es", "ru" })
    {
        nimbra::text::setLanguage (language);
        tick(); // rebuilds in the new language
        SCOPED_TRACE (language);

        EXPECT_EQ (only<StepGrid> ("seq")->getTooltip(),
                   tr ("Draw the steps: drag up and down. The row below turns steps on and off. Double-click a bar "
                       "for its plain value."));
        EXPECT_EQ (only<MorphPad> ("morph")->getTooltip(),
                   tr ("Drag the point between the corners. A is the sound of the knobs, B, C and D the stored "
                       "sounds."));
        EXPECT_EQ (only<WavetableView> ("wavetable")->getTooltip(),
                   tr ("The frame at the current Position. Click to open the Wavetable Editor."));
        if (juce::String (language) != "en")
            EXPECT_FALSE (only<MorphPad> ("morph")->getTooltip().startsWith ("Drag the point"));
    }
}

TEST_F (EditorPictures, LaneAndPageButtonsChooseWhatTheGridShowsAndEdits)
{
    showPage ("seq");
    useFourPages();
    auto* grid = only<StepGrid> ("seq");
    ASSERT_NE (grid, nullptr);
    ASSERT_TRUE (grid->isShowing());

    const char* lanes[] = { "Pitch", "Velocity", "Gate", "Prob", "Ratchet", "Mod" };
    for (int lane = 5; lane >= 0; --lane)
    {
        auto* button = buttonWithText ("seq", lanes[lane]);
        ASSERT_NE (button, nullptr);
        window->click (centreInWindow (*button));
        EXPECT_EQ (grid->getLane(), lane) << lanes[lane];
    }

    auto& steps = processor->getSequencerSteps();
    const auto pressAtTop = [&] (int page)
    {
        const auto x = (float)grid->getWidth() / 32.0f; // the middle of the page's first column
        ASSERT_EQ (grid->stepAt (x), page * StepGrid::stepsPerPage);
        window->click (inWindow (*grid, { x, 2.0f }));
    };

    window->click (centreInWindow (*buttonWithText ("seq", "Velocity")));
    pressAtTop (0);
    EXPECT_FLOAT_EQ (steps[0].velocity.load(), 1.0f);
    EXPECT_FLOAT_EQ (steps[16].velocity.load(), 0.8f);

    const char* pages[] = { "1-16", "17-32", "33-48", "49-64" };
    for (int page = 3; page >= 0; --page)
    {
        window->click (centreInWindow (*buttonWithText ("seq", pages[page])));
        EXPECT_EQ (grid->getPage(), page) << pages[page];
    }

    window->click (centreInWindow (*buttonWithText ("seq", "17-32")));
    pressAtTop (1);
    EXPECT_FLOAT_EQ (steps[16].velocity.load(), 1.0f);
    EXPECT_FLOAT_EQ (steps[17].velocity.load(), 0.8f);
    EXPECT_EQ (grid->getLane(), StepGrid::velocity); // a page keeps the lane
}

TEST_F (EditorPictures, TheWavetableViewAndEditOpenTheWavetableEditorAndAReleaseOutsideOpensNothing)
{
    showPage ("wavetable");
    auto* view = only<WavetableView> ("wavetable");
    ASSERT_NE (view, nullptr);
    ASSERT_TRUE (view->isShowing());
    ASSERT_FALSE (wavetableEditorOpen());

    window->click (centreInWindow (*view));
    EXPECT_TRUE (wavetableEditorOpen());
    closeWavetableEditor();

    auto* edit = buttonWithText ("wavetable", tr ("Edit..."));
    ASSERT_NE (edit, nullptr);
    window->click (centreInWindow (*edit));
    EXPECT_TRUE (wavetableEditorOpen());
    closeWavetableEditor();

    // Pressed on the view, released beside it: no click.
    window->mouseMove (inWindow (*view, { 5.0f, 5.0f }));
    window->mouseDown (inWindow (*view, { 5.0f, 5.0f }));
    window->mouseDrag (inWindow (*view, { -1.0f, 5.0f }));
    window->mouseUp (inWindow (*view, { -1.0f, 5.0f }));
    EXPECT_FALSE (wavetableEditorOpen());
}

TEST_F (EditorPictures, TheOctaveChoiceOverTheTallWavetableViewStaysWithinReach)
{
    showPage ("wavetable", true);
    auto* view = only<WavetableView> ("wavetable");
    auto* octave = editor->findControl ("syn.wt.octave");
    ASSERT_NE (octave, nullptr);
    ASSERT_TRUE (view->getBounds().intersects (octave->getBounds())); // the tall form lays it over the view

    const auto at = centreInWindow (*octave).roundToInt();
    auto* hit = editor->getComponentAt (at);
    ASSERT_NE (hit, nullptr);
    EXPECT_TRUE (hit == octave || octave->isParentOf (hit));

    // Beside the choice the view takes the click.
    window->click (centreInWindow (*view));
    EXPECT_TRUE (wavetableEditorOpen());
}

TEST_F (EditorPictures, ARebuildReplacesEveryPictureAndTheNewOnesAnswer)
{
    editor->selectLfo (2);
    std::vector<juce::Component::SafePointer<juce::Component>> old;
    for (auto* entry : editor->getAnimated())
        if (auto* c = dynamic_cast<juce::Component*> (entry))
            old.emplace_back (c);
    old.emplace_back (only<StepGrid> ("seq"));
    old.emplace_back (only<MorphPad> ("morph"));
    old.emplace_back (only<LfoShapeView> ("lfo"));
    ASSERT_GE (old.size(), 11u);

    applySkin (1);
    tick(); // rebuilds in the new skin

    for (const auto& gone : old)
        EXPECT_EQ (gone.getComponent(), nullptr);

    // Every entry of the new list lives in the new interface.
    std::set<juce::Component*> tree;
    walk (editor->getCanvas(), [&] (juce::Component& c) { tree.insert (&c); });
    for (auto* entry : editor->getAnimated())
        if (auto* c = dynamic_cast<juce::Component*> (entry))
            EXPECT_EQ (tree.count (c), 1u);

    // The editor's own choice of LFO survives; the new view shows it.
    EXPECT_EQ (only<LfoShapeView> ("lfo")->getLfoIndex(), 2);

    // The new buttons and view reach the new grid and the new wavetable editor.
    showPage ("seq");
    useFourPages();
    window->click (centreInWindow (*buttonWithText ("seq", "Gate")));
    EXPECT_EQ (only<StepGrid> ("seq")->getLane(), StepGrid::gate);
    window->click (centreInWindow (*buttonWithText ("seq", "49-64")));
    EXPECT_EQ (only<StepGrid> ("seq")->getPage(), 3);

    showPage ("wavetable");
    window->click (centreInWindow (*only<WavetableView> ("wavetable")));
    EXPECT_TRUE (wavetableEditorOpen());
}

TEST_F (EditorPictures, TheLfoViewFollowsTheLfoButtons)
{
    showPage ("lfo");
    auto* view = only<LfoShapeView> ("lfo");
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getLfoIndex(), 0);
    auto buttons = buttonsOn (card ("lfo").content);
    ASSERT_EQ (buttons.size(), 4u);
    for (int i : { 3, 1, 2, 0 })
    {
        window->click (centreInWindow (*buttons[(size_t)i]));
        EXPECT_EQ (view->getLfoIndex(), i);
    }
}

TEST (EditorPicturesGallery, FullScreenPagesShowTheirPicturesInEverySkin)
{
    EditorFixture fixture;
    fixture.open (Instance::standaloneMain);
    auto& editor = *fixture.editor;

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        fixture.tick(); // rebuilds in the new skin
        fixture.tick(); // the new pictures take what the processor holds

        for (const auto* page : { "wavetable", "voice", "lfo", "arp" })
        {
            editor.getModulePages()->showPageContaining (page);
            editor.getModulePages()->toggleFullScreen (true);
            const auto image = ui_test::snapshot (editor.getCanvas());
            const auto& shown = editor.getModulePages()->getPages()[(size_t)editor.getModulePages()->getCurrentPage()];
            EXPECT_TRUE (ui_test::saveToGallery (image, "pages/pictures/" + ui_test::skinFolder (skin) + "/" +
                                                            shown.key + ".png"));

            // Each picture on the page is painted where it stands: hiding it changes those pixels.
            for (int i = 0; i < EditorFixture::Editor::numCards; ++i)
            {
                auto* card = editor.getCard (i);
                if (!card->isShowing())
                    continue;
                for (auto* child : card->content.getChildren())
                {
                    const auto isPicture =
                        dynamic_cast<Animated*> (child) != nullptr || dynamic_cast<LfoShapeView*> (child) != nullptr ||
                        dynamic_cast<MorphPad*> (child) != nullptr || dynamic_cast<StepGrid*> (child) != nullptr;
                    if (!isPicture || !child->isVisible())
                        continue;
                    const auto area = editor.getCanvas().getLocalArea (child, child->getLocalBounds());
                    child->setVisible (false);
                    const auto without = ui_test::snapshot (editor.getCanvas());
                    child->setVisible (true);
                    EXPECT_FALSE (ui_test::sameBytes (image.getClippedImage (area), without.getClippedImage (area)))
                        << card->key << " " << typeid (*child).name();
                }
            }
            editor.getModulePages()->toggleFullScreen (false);
        }
    }
    fixture.close();
}
