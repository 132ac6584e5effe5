#pragma once

// Reading popup menus as they would show, item by item, and answering the alert windows they open.

#include "ui/support/UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>
#include <vector>

namespace juce
{
// Menu texts read as texts in a failure message.
inline void PrintTo (const StringArray& list, std::ostream* out)
{
    *out << "{ \"" << list.joinIntoString ("\", \"") << "\" }";
}
} // namespace juce

namespace menu_walk
{
/** One item of a menu level, copied out of the menu (the action too). */
struct Entry
{
    int id = 0;
    juce::String text;
    bool header = false, separator = false, ticked = false, enabled = false;
    const juce::PopupMenu* subMenu = nullptr;
    std::function<void()> action;
};

inline std::vector<Entry> entries (const juce::PopupMenu& menu)
{
    std::vector<Entry> list;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        list.push_back ({ item.itemID, item.text, item.isSectionHeader, item.isSeparator, item.isTicked, item.isEnabled,
                          item.subMenu.get(), item.action });
    }
    return list;
}

/** One line per item: "# text" a header, "> text" a submenu, "-" a separator, else "id text", with " *"
    for a ticked item. */
inline juce::StringArray outline (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (const auto& e : entries (menu))
    {
        if (e.separator)
            lines.add ("-");
        else if (e.header)
            lines.add ("# " + e.text);
        else if (e.subMenu != nullptr)
            lines.add ("> " + e.text);
        else
            lines.add (juce::String (e.id) + " " + e.text + (e.ticked ? " *" : ""));
    }
    return lines;
}

/** The texts of a level, in order (separators as "-"). */
inline juce::StringArray texts (const juce::PopupMenu& menu)
{
    juce::StringArray list;
    for (const auto& e : entries (menu))
        list.add (e.separator ? juce::String ("-") : e.text);
    return list;
}

/** The submenu with this text on the level, or null. */
inline const juce::PopupMenu* subMenu (const juce::PopupMenu& menu, const juce::String& text)
{
    for (const auto& e : entries (menu))
        if (e.subMenu != nullptr && e.text == text)
            return e.subMenu;
    return nullptr;
}

/** The first item with this text on the level or below it; an empty entry when there is none. */
inline Entry find (const juce::PopupMenu& menu, const juce::String& text)
{
    for (const auto& e : entries (menu))
    {
        if (e.text == text && e.subMenu == nullptr)
            return e;
        if (e.subMenu != nullptr)
            if (auto inner = find (*e.subMenu, text); inner.action != nullptr || inner.id != 0)
                return inner;
    }
    return {};
}

/** Runs the action of the item with this text; false when there is no such item or it has no action. */
inline bool choose (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto e = find (menu, text);
    if (e.action == nullptr)
        return false;
    e.action();
    return true;
}

/** The popup menu window showing now, or null. */
inline juce::Component* shownMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

/** Brings the component's window to the front with the keyboard focus and waits for it: JUCE closes a
    menu at once while none of the process's windows has the focus. */
inline bool focusWindow (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    top->toFront (true);
    return ui_test::runMessageLoopUntil (
        [top]
        {
            auto* peer = top->getPeer();
            return peer != nullptr && peer->isFocused() && juce::Process::isForegroundProcess();
        });
}

/** Waits for a menu to show; its screen bounds, or an empty rectangle when none comes. */
inline juce::Rectangle<int> waitForMenuBounds()
{
    juce::Rectangle<int> bounds;
    ui_test::runMessageLoopUntil (
        [&]
        {
            if (auto* m = shownMenu())
                bounds = m->getScreenBounds();
            return !bounds.isEmpty();
        });
    return bounds;
}

/** Picks an item of the menu showing now as a user would (through the item's own press action). */
inline bool pressShownItem (const juce::String& text)
{
    auto* menu = shownMenu();
    if (menu == nullptr)
        return false;

    for (auto* child : menu->getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return handler->getActions().invoke (juce::AccessibilityActionType::press);

    return false;
}

/** Dismisses every menu and waits until none shows. */
inline bool dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    return ui_test::runMessageLoopUntil ([] { return shownMenu() == nullptr; });
}

/** True when a menu window lies just above or below the anchor, starting where it starts. */
inline bool isAtAnchor (juce::Rectangle<int> menu, juce::Rectangle<int> anchor)
{
    const auto besideVertically =
        std::abs (menu.getY() - anchor.getBottom()) <= 4 || std::abs (menu.getBottom() - anchor.getY()) <= 4;
    return besideVertically && std::abs (menu.getX() - anchor.getX()) <= 12;
}

/** The alert windows on the desktop now. */
inline std::vector<juce::AlertWindow*> alerts()
{
    std::vector<juce::AlertWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            found.push_back (a);
    return found;
}

/** Waits for an alert window to appear on the desktop; null when none comes. */
inline juce::AlertWindow* waitForAlert (int timeoutMs = 3000)
{
    juce::AlertWindow* found = nullptr;
    ui_test::runMessageLoopUntil (
        [&]
        {
            const auto list = alerts();
            found = list.empty() ? nullptr : list.back();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

/** Clicks a button of the alert window and waits until the window is gone. */
inline bool answer (juce::AlertWindow* alert, const juce::String& button)
{
    if (alert == nullptr)
        return false;
    juce::Component::SafePointer<juce::AlertWindow> open (alert);
    alert->triggerButtonClick (button);
    return ui_test::runMessageLoopUntil ([&] { return open == nullptr; });
}
} // namespace menu_walk
