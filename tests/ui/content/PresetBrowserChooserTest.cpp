// One import through the "..." menu and JUCE's own file chooser, as a user makes it: the menu opened by a
// click, its first item taken with the keys, a file picked in the chooser and Open pressed.

#include "content/BrowserFixture.h"

using namespace browser_test;

namespace
{
template <typename T>
T* findOnDesktop (const std::function<bool (T&)>& accept)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* top = desktop.getComponent (i);
        if (top == nullptr || ! top->isShowing())
            continue;
        if (auto* t = dynamic_cast<T*> (top); t != nullptr && accept (*t))
            return t;
        std::vector<juce::Component*> stack{ top };
        while (! stack.empty())
        {
            auto* c = stack.back();
            stack.pop_back();
            if (auto* t = dynamic_cast<T*> (c); t != nullptr && accept (*t))
                return t;
            for (auto* child : c->getChildren())
                stack.push_back (child);
        }
    }
    return nullptr;
}
} // namespace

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

    juce::FileBrowserComponent* chooser = nullptr;
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&]
        {
            chooser = findOnDesktop<juce::FileBrowserComponent> ([] (auto&) { return true; });
            return chooser != nullptr;
        }));
    EXPECT_EQ (chooser->getRoot(), documents);

    // the folder's contents arrive from a thread of the chooser's own
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&]
        {
            chooser->setFileName (file.getFileName());
            return chooser->getNumSelectedFiles() == 1 && chooser->getSelectedFile (0) == file;
        }));

    auto* open = findOnDesktop<juce::TextButton> ([] (juce::TextButton& t) { return t.getButtonText() == "Open"; });
    ASSERT_NE (open, nullptr);
    open->triggerClick();

    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return ! f.messages.empty(); }));
    EXPECT_EQ (f.messages[0].text, "1 / 1 presets imported to User / Imported");
    const int header = f.rowOfHeader ("User / Imported");
    ASSERT_GE (header, 0);
    EXPECT_EQ (b.getRows()[(size_t)header].count, 1);
    EXPECT_TRUE (userFolder().getChildFile ("Imported").getChildFile ("Picked.svpreset").existsAsFile());
}
