/*
 * Switches between pages of module cards and lays out the current one. Page changes go through
 * selectPage(), which updates visibility, tabs and bounds before it calls the listeners. The room
 * the area takes depends on both the explicit flag and the page's own default, so
 * onFullScreenChanged is separate from onLayoutChanged. Pages must be added before
 * restoreLayoutState() runs, because it looks the saved key up among them.
 */
#include "ui/editor/ModulePages.h"

#include "core/text/Translations.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace solvantrix
{
using nimbra::text::tr;

ModulePages::ModulePages()
{
    fullScreenButton.setTooltip (
        tr ("Full Screen: this page takes the room of the panels above it. Again to go back."));
    fullScreenButton.onClick = [this] { toggleFullScreen (!fullScreen); };
    addAndMakeVisible (fullScreenButton);
    // The flag is already false, so this only gives the button its text; no callback runs.
    toggleFullScreen (false);
}

void ModulePages::addPage (const juce::String& key, const juce::String& title, std::vector<ModuleCard*> cards,
                           bool fullByDefault)
{
    auto tab = std::make_unique<juce::TextButton> (tr (title));

    juce::StringArray modules;
    for (auto* card : cards)
        if (card != nullptr)
            modules.add (tr (card->title));

    tab->setTooltip (
        nimbra::text::trFormat ("Open the page: {modules}", { { "modules", modules.joinIntoString (", ") } }));
    const auto index = (int)pages.size();
    // The index is fixed at this point. It stays right because pages are only appended, never
    // removed or reordered.
    tab->onClick = [this, index] { selectPage (index); };
    addAndMakeVisible (*tab);

    for (auto* card : cards)
    {
        if (card == nullptr)
            continue;

        card->repaint();
        addChildComponent (card);
    }

    // The tab and the cards are moved from here on, so everything that reads them has to come
    // before. Selecting the same index again then hides or shows the new cards and places the new
    // tab without reporting a page change.
    pages.push_back ({ key, title, std::move (cards), std::move (tab), fullByDefault });
    selectPage (currentPage);
}

bool ModulePages::isFullScreen() const
{
    return fullScreen || (!pages.empty() && pages[(size_t)currentPage].fullByDefault);
}

void ModulePages::selectPage (int index)
{
    // With no pages the upper limit is 0 as well, so currentPage stays 0 and the empty() tests
    // below guard each read.
    const auto newIndex = juce::jlimit (0, juce::jmax (0, (int)pages.size() - 1), index);
    const auto oldIndex = currentPage;
    // Read before currentPage moves. Going from an ordinary page to one that is full by default
    // then counts as a change, unless the explicit flag was on already.
    const auto wasFull = isFullScreen();

    currentPage = newIndex;
    // On a page that is full by default the flag makes no difference, so the button is hidden; the
    // flag itself keeps its value.
    fullScreenButton.setVisible (pages.empty() || !pages[(size_t)currentPage].fullByDefault);

    for (size_t p = 0; p < pages.size(); ++p)
        for (auto* card : pages[p].cards)
            if (card != nullptr)
                card->setVisible ((int)p == currentPage);

    // A card shown on the current page stays visible even when another page also lists it.
    if (!pages.empty())
        for (auto* card : pages[(size_t)currentPage].cards)
            if (card != nullptr)
                card->setVisible (true);

    refreshTabs();
    // The size has not changed, but resized() places only the current page's cards, so newly shown
    // ones need this call to get their bounds.
    resized();

    if (newIndex != oldIndex && onLayoutChanged)
        onLayoutChanged();

    if (isFullScreen() != wasFull && onFullScreenChanged)
        onFullScreenChanged();
}

void ModulePages::toggleFullScreen (bool on)
{
    const auto changed = on != fullScreen;
    fullScreen = on;
    fullScreenButton.setButtonText (tr (on ? "Back" : "Full Screen"));

    if (!changed)
        return;

    if (onFullScreenChanged)
        onFullScreenChanged();

    if (onLayoutChanged)
        onLayoutChanged();
}

juce::String ModulePages::getLayoutState() const
{
    const auto key = pages.empty() ? juce::String() : pages[(size_t)currentPage].key;
    return "page:" + key + ",full:" + (fullScreen ? "1" : "0");
}

void ModulePages::restoreLayoutState (const juce::String& state)
{
    int pageIndex = 0;
    bool full = false;

    juce::StringArray pieces;
    // "page:osc,full:1" becomes "page:osc" and "full:1", each split at its first colon. A page key
    // may therefore hold a colon but not a comma. A missing piece leaves its default, the first
    // page or no full screen.
    pieces.addTokens (state, ",", "");

    for (const auto& piece : pieces)
    {
        const auto colon = piece.indexOfChar (':');
        const auto name = (colon < 0 ? piece : piece.substring (0, colon)).trim();
        const auto value = (colon < 0 ? juce::String() : piece.substring (colon + 1)).trim();

        if (name == "page")
        {
            // An unknown key leaves the first page selected; if two pages had the same key, the
            // last would win.
            for (size_t p = 0; p < pages.size(); ++p)
                if (pages[p].key == value)
                    pageIndex = (int)p;
        }
        else if (name == "full")
        {
            full = value == "1";
        }
    }

    selectPage (pageIndex);
    toggleFullScreen (full);
}

void ModulePages::refreshTabs()
{
    for (size_t p = 0; p < pages.size(); ++p)
    {
        auto& page = pages[p];
        const auto current = (int)p == currentPage;
        auto badged = false;

        for (auto* card : page.cards)
            badged = badged || (card != nullptr && card->getBadge().isNotEmpty());

        // The colour is stored in the tab, so a new palette or a changed badge shows only after
        // this method runs again.
        page.tab->setColour (juce::TextButton::textColourOffId,
                             current ? currentPalette.accent : (badged ? currentPalette.text : currentPalette.textDim));
        // A notification would count as a click and lead through the tab's onClick back into
        // selectPage().
        page.tab->setToggleState (current, juce::dontSendNotification);
    }
}

void ModulePages::showPageContaining (const juce::String& cardKey)
{
    for (size_t p = 0; p < pages.size(); ++p)
    {
        for (auto* card : pages[p].cards)
        {
            if (card != nullptr && card->key == cardKey)
            {
                selectPage ((int)p);
                return;
            }
        }
    }
}

void ModulePages::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto n = juce::jmax (1, (int)pages.size());

    // The 36 units are the button's 30 and the gap of 6 above it. At a height of 400, 12 tabs need
    // 360 of 364 and stay in one column; 13 need 390 and go into two.
    const auto twoColumns = n * 30 > H - 36;
    const auto c = juce::jmin (W, twoColumns ? 210 : 120);
    const auto b = juce::jmin (H, 30);
    fullScreenButton.setBounds (0, H - b, c, b);

    const auto g = juce::jmin (W - c, 8);
    const auto areaX = c + g;
    const auto areaWidth = W - c - g;

    const auto t = (H - b) - juce::jmin (H - b, 6);
    const auto rows = twoColumns ? (n + 1) / 2 : n;
    const auto pitch = juce::jmin (t / rows, 36);
    const auto tw = twoColumns ? (c - 4) / 2 : c;

    for (size_t i = 0; i < pages.size(); ++i)
    {
        const auto index = (int)i;
        const auto x = twoColumns ? (tw + 4) * (index % 2) : 0;
        const auto y = twoColumns ? pitch * (index / 2) : pitch * index;
        pages[i].tab->setBounds (x, y, tw, pitch - 3);
    }

    if (pages.empty())
        return;

    // Shares come from the area less the gaps; what is left is counted from the full width.
    const auto& cards = pages[(size_t)currentPage].cards;
    const auto k = (int)cards.size();

    if (k == 0)
        return;

    // With an area of 872 and preferred widths of 200, 300 and 300, space is 856 and the sum 800:
    // the cards get 214, 321 and the remaining 321.
    const auto space = areaWidth - 8 * (k - 1);
    auto sum = 0;
    for (auto* card : cards)
        sum += card != nullptr ? card->preferredWidth : 0;
    sum = juce::jmax (1, sum);

    auto left = areaWidth;
    auto x = areaX;

    for (int i = 0; i < k; ++i)
    {
        auto* card = cards[(size_t)i];
        // A null entry has no width of its own but still takes its gap, so the shares match the k
        // - 1 gaps counted above.
        const auto preferred = card != nullptr ? card->preferredWidth : 0;
        // The last slot takes whatever is left, which absorbs the rounding of the others.
        const auto width =
            i == k - 1 ? left : juce::jmin (left, juce::roundToInt ((double)preferred * space / (double)sum));

        if (card != nullptr)
            card->setBounds (x, 0, juce::jmax (0, width), H);

        left -= width;
        const auto gap = juce::jmin (8, juce::jmax (0, left));
        x += width + gap;
        left -= gap;
    }
}
} // namespace solvantrix
