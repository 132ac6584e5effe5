// Rounds of open, skin change, tick, language change, tick and close, with the header's save dialog or
// preset menu left open through them: each rebuild brings a new header and new hidden overlays in
// their places, the editor's state stays, and an answer after the header is gone does nothing.

#include "HeaderFixture.h"

using namespace solvantrix;
using header_test::HeaderFixture;

TEST_F (HeaderFixture, RoundsOfRebuildsWithTheDialogOrMenuOpenAreHarmless)
{
    constexpr int rounds = 20;
    clickOn (header().presetPanelButton); // closed, and so it must stay
    editor->getModulePages()->restoreLayoutState ("page:fx,full:1");
    presets().loadPreset (2);

    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE (round);
        if (round > 0)
            reopen();

        juce::Component::SafePointer<HeaderBar> first (&header());
        const auto size = editor->getBounds();
        juce::AlertWindow* dialog = nullptr;
        std::function<void (int)> menuAnswer;

        if (round % 2 == 0)
        {
            header().savePreset();
            dialog = waitForDialog();
            ASSERT_NE (dialog, nullptr);
        }
        else
        {
            menuAnswer = header().presetMenuHandler();
        }

        applySkin (round % 4);
        tick();
        ASSERT_EQ (first, nullptr);
        juce::Component::SafePointer<HeaderBar> second (&header());
        nimbra::text::setLanguage ("ru");
        tick();
        ASSERT_EQ (second, nullptr);

        // The new interface, in Russian, with the state the editor keeps.
        auto& h = header();
        EXPECT_EQ (h.getBounds(), juce::Rectangle<int> (24, 16, 1392, 60));
        EXPECT_EQ (h.presetPanelButton.getTooltip(), nimbra::text::tr ("Show or hide the preset panel"));
        EXPECT_EQ (h.presetBox.getButtonText(), presets().getCurrentPresetName());
        EXPECT_FALSE (editor->getHelpOverlay()->isVisible());
        EXPECT_FALSE (editor->getAboutOverlay()->isVisible());
        EXPECT_EQ (editor->getModulePages()->getLayoutState(), "page:fx,full:1");
        EXPECT_FALSE (editor->isPresetPanelOpen());
        EXPECT_EQ (editor->getBounds(), size);

        nimbra::text::setLanguage ("en");
        tick();

        window.reset();
        editor.reset();

        // Answered once the editor is closed.
        if (dialog != nullptr)
        {
            dialog->getTextEditor ("name")->setText ("Round " + juce::String (round));
            answer (*dialog, "Save"); // made in English, before the change
        }
        else
        {
            menuAnswer (1);
            menuAnswer (HeaderBar::saveAsItemId);
            EXPECT_EQ (waitForDialogBriefly(), nullptr);
        }
        EXPECT_EQ (presets().getCurrentIndex(), 2);
    }

    EXPECT_TRUE (PresetManager::getUserPresetFolder().findChildFiles (juce::File::findFiles, true, "*").isEmpty());
    reopen();
}
