// The header's preset menu: the factory entries by category with their counts, the user entries flat,
// then "Save Preset As..." and "Rescan User Presets". Built fresh on every click.

#include "ui/editor/HeaderBar.h"

#include "core/text/Translations.h"
#include "presets/PresetManager.h"
#include "presets/factory/FactoryCatalogue.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;

    // One factory submenu while it is being filled. The count goes into its title and leaves it
    // out of the menu at 0; holdsCurrent ticks the title, so the current preset can be traced
    // without opening each submenu.
    struct CategoryMenu
    {
        juce::String name;
        juce::PopupMenu menu;
        int count = 0;
        bool holdsCurrent = false;
    };
} // namespace

int HeaderBar::menuIdForEntry (int index) noexcept
{
    // Entry IDs step over the two fixed items.
    const auto id = index + 1;
    // Index 9999 gets ID 10000, the last one below the fixed items; index 10000 would hit 10001
    // and gets 10003 instead.
    return id < saveAsItemId ? id : id + 2;
}

// The inverse of menuIdForEntry: 10000 gives 9999 and 10003 gives 10000. Zero, negative IDs and
// the two fixed items give -1.
int HeaderBar::entryForMenuId (int id) noexcept
{
    if (id >= 1 && id < saveAsItemId)
        return id - 1;

    return id > rescanItemId ? id - 3 : -1;
}

juce::PopupMenu HeaderBar::buildPresetMenu() const
{
    return presetMenuFor (presetManager.getPresets(), presetManager.getCurrentIndex());
}

juce::PopupMenu HeaderBar::presetMenuFor (const std::vector<PresetEntry>& entries, int current)
{
    // Starting from the catalogue's names fixes the submenu order, whatever order the entries come
    // in. A category not among them is appended at its first entry.
    std::vector<CategoryMenu> categories;
    for (const auto& name : getPresetCategories())
        categories.push_back ({ name, {}, 0, false });

    juce::PopupMenu userItems;
    auto numUser = 0;

    for (int i = 0; i < (int)entries.size(); ++i)
    {
        const auto& entry = entries[(size_t)i];
        const auto ticked = i == current;

        if (!entry.isFactory)
        {
            userItems.addItem (menuIdForEntry (i), entry.name, true, ticked);
            ++numUser;
            continue;
        }

        const auto category = entry.category.isEmpty() ? juce::String ("Other") : entry.category;
        auto found = std::find_if (categories.begin(), categories.end(),
                                   [&] (const CategoryMenu& c) { return c.name == category; });
        if (found == categories.end())
        {
            categories.push_back ({ category, {}, 0, false });
            // push_back may move the vector's storage and leave `found` pointing into the old one,
            // so it is fetched again.
            found = std::prev (categories.end());
        }

        // The ID encodes the position in `entries`, not the one in the submenu, so the answer
        // leads straight back to the entry.
        found->menu.addItem (menuIdForEntry (i), entry.name, true, ticked);
        ++found->count;
        found->holdsCurrent = found->holdsCurrent || ticked;
    }

    juce::PopupMenu menu;
    menu.addSectionHeader (tr ("Factory"));
    for (const auto& category : categories)
        if (category.count > 0)
            menu.addSubMenu (tr (category.name) + "  (" + juce::String (category.count) + ")", category.menu, true,
                             juce::Image(), category.holdsCurrent);

    menu.addSectionHeader (tr ("User"));
    // User entries may stand between factory ones in the list, so they were collected apart and
    // are copied in here, after the factory submenus.
    if (numUser > 0)
        for (juce::PopupMenu::MenuItemIterator it (userItems); it.next();)
            menu.addItem (it.getItem());
    else
        menu.addItem (noUserPresetsItemId, tr ("(no user presets yet)"), false);

    menu.addSeparator();
    menu.addItem (saveAsItemId, tr ("Save Preset As..."));
    menu.addItem (rescanItemId, tr ("Rescan User Presets"));
    return menu;
}

std::function<void (int)> HeaderBar::presetMenuHandler()
{
    return [header = juce::Component::SafePointer<HeaderBar> (this)] (int result)
    {
        if (header != nullptr)
            header->handlePresetMenuResult (result);
    };
}

void HeaderBar::showPresetMenu()
{
    buildPresetMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&presetBox).withMinimumWidth (presetBox.getWidth()),
        presetMenuHandler());
}

void HeaderBar::handlePresetMenuResult (int result)
{
    // JUCE answers 0 when the menu is closed without a choice.
    if (result <= 0)
        return;

    // The answer arrives after the menu was built, so the index is checked against the number of
    // entries there are now.
    if (result == saveAsItemId)
        savePreset();
    else if (result == rescanItemId)
        presetManager.rescanUserPresets();
    else if (const auto index = entryForMenuId (result); index >= 0 && index < presetManager.getNumEntries())
        presetManager.loadPreset (index);
}
} // namespace solvantrix
