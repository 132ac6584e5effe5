#pragma once

#include "ui/editor/ModuleCard.h"

#include <functional>
#include <memory>
#include <vector>

namespace solvantrix
{
/** The tabbed area that shows the module cards: a column of tabs and a full-screen button on the left,
    the current page's cards side by side on the right. A page takes the room of the panels above it
    while full screen is on or when it is full by default. The current page and the explicit flag are
    kept as "page:<key>,full:<0|1>". The cards belong to the editor; the pages only show them. */
class ModulePages : public juce::Component
{
public:
    struct Page
    {
        juce::String key;
        juce::String title;
        std::vector<ModuleCard*> cards;
        std::unique_ptr<juce::TextButton> tab;
        bool fullByDefault = false;
    };

    ModulePages();

    std::function<void()> onLayoutChanged;
    std::function<void()> onFullScreenChanged;

    void addPage (const juce::String& key, const juce::String& title, std::vector<ModuleCard*> cards,
                  bool fullByDefault);
    void selectPage (int index);
    void toggleFullScreen (bool on);

    juce::String getLayoutState() const;
    void restoreLayoutState (const juce::String& state);

    /** Tab colours: `accent` for the current page, `text` for a page with a badged card, else `textDim`. */
    void refreshTabs();

    /** Selects the first page showing the card with this key; nothing when none does. */
    void showPageContaining (const juce::String& cardKey);

    /** The explicit flag, or a current page that is full by default. */
    bool isFullScreen() const;

    int getCurrentPage() const noexcept { return currentPage; }
    const std::vector<Page>& getPages() const noexcept { return pages; }
    juce::TextButton& getFullScreenButton() noexcept { return fullScreenButton; }

    void resized() override;

private:
    std::vector<Page> pages;
    juce::TextButton fullScreenButton;
    int currentPage = 0;
    bool fullScreen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulePages)
};
} // namespace solvantrix
