// One import through the "..." menu and JUCE's own file chooser, as a user makes it: the menu opened by a
// click, its first item taken with the keys, a file picked in the chooser and Open pressed.

#include "content/BrowserFixture.h"

using namespace browser_test;

TEST (PresetBrowserChooser, ImportThroughTheMenuAndJucesOwnChooser)
{
    BrowserFixture f;
    auto& b = f.make (true);

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    documents.createDirectory();
    const auto file = writeUserPreset (f.presets(), 4, "Picked", documents);

    f.window->click (b.moreButton.getBounds().getCentre().toFloat());
    juce::Component* menu = nullptr;
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&]
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != f.browser.get() && c->isShowing())
                    menu = c;
            return menu != nullptr;
        }));
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));

    auto* dialog = ui_test::awaitFileChooserDialog();
    ASSERT_NE (dialog, nullptr);
    auto* chooser = &ui_test::browserOf (*dialog);
    EXPECT_EQ (chooser->getRoot(), documents);

    // the folder's contents arrive from a thread of the chooser's own
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&]
        {
            chooser->setFileName (file.getFileName());
            return chooser->getNumSelectedFiles() == 1 && chooser->getSelectedFile (0) == file;
        }));

    auto* open = ui_test::buttonOf (*dialog, "Open");
    ASSERT_NE (open, nullptr);
    open->triggerClick();

    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return ! f.messages.empty(); }));
    EXPECT_EQ (f.messages[0].text, "1 / 1 presets imported to User / Imported");
    const int header = f.rowOfHeader ("User / Imported");
    ASSERT_GE (header, 0);
    EXPECT_EQ (b.getRows()[(size_t)header].count, 1);
    EXPECT_TRUE (userFolder().getChildFile ("Imported").getChildFile ("Picked.svpreset").existsAsFile());
}
