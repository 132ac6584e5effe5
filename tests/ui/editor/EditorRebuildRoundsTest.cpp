// Open, change the skin, tick, change the language, tick, close, twenty times: each change rebuilds
// the interface exactly once, on the next tick, and the page, full screen, the preset panel and the
// window size survive it. The sanitizer run of the editor tests checks that nothing dangles.

#include "BuiltEditor.h"

using namespace solvantrix;
using built_editor::Instance;

namespace
{
class RebuildRounds : public ::testing::Test, protected built_editor::EditorFixture
{
protected:
    void TearDown() override { close(); }

    /** A component of the canvas that a rebuild removes. */
    juce::Component::SafePointer<juce::Component> plantMarker()
    {
        auto* marker = new juce::Component();
        editor->getCanvas().addAndMakeVisible (marker);
        return marker;
    }

    bool rebuiltSince (const juce::Component::SafePointer<juce::Component>& marker) const
    {
        return editor->getCanvas().getIndexOfChildComponent (marker.getComponent()) < 0;
    }
};

TEST_F (RebuildRounds, EachChangeRebuildsOnceOnTheNextTickKeepingTheLayout)
{
    open (Instance::standaloneMain);

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        if (round > 0)
            reopen();

        auto* pages = editor->getModulePages();
        ASSERT_NE (pages, nullptr);
        pages->showPageContaining ("fx");
        pages->toggleFullScreen (true);
        if ((round % 2 == 1) == editor->isPresetPanelOpen())
            editor->togglePresetPanel(); // open on even rounds, closed on odd ones
        editor->setInterfaceScale (round % 3 == 0 ? 1.0f : 0.9f);
        tick();

        const auto size = editor->getBounds();
        const auto panelOpen = editor->isPresetPanelOpen();
        ASSERT_EQ (pages->getLayoutState(), "page:fx,full:1");

        for (const auto language : { false, true })
        {
            SCOPED_TRACE (language ? "language" : "skin");
            auto marker = plantMarker();
            const auto renders = editor->getCanvas().renderCount;

            if (language)
                nimbra::text::setLanguage ("ru");
            else
                applySkin (1 + round % 3); // never the skin of the round before

            EXPECT_FALSE (rebuiltSince (marker)); // not before the tick
            tick();
            EXPECT_TRUE (rebuiltSince (marker));
            EXPECT_EQ (editor->getCanvas().renderCount, renders + 1);

            // The second tick has nothing to rebuild.
            auto second = plantMarker();
            tick();
            EXPECT_FALSE (rebuiltSince (second));
            EXPECT_EQ (editor->getCanvas().renderCount, renders + 1);
            delete second.getComponent();
            delete marker.getComponent();

            ASSERT_NE (editor->getModulePages(), nullptr);
            EXPECT_EQ (editor->getModulePages()->getLayoutState(), "page:fx,full:1");
            EXPECT_TRUE (editor->getModulePages()->isFullScreen());
            EXPECT_EQ (editor->isPresetPanelOpen(), panelOpen);
            EXPECT_EQ (editor->getBounds(), size);
            EXPECT_EQ (editor->getControlMap().size(), 384u);
        }

        EXPECT_EQ (currentSkin(), 1 + round % 3);
        EXPECT_EQ (nimbra::text::currentLanguageCode(), "ru");

        // Close: the window and the editor go, the processor stays for the next round.
        window.reset();
        editor.reset();
        nimbra::text::setLanguage ("en");
    }
}
} // namespace
