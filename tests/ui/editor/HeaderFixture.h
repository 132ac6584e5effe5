#pragma once

// The real editor of a plug-in instance in a window, with what the header and overlay tests need:
// clicks on a component through the window's peer, the dialogs and menus JUCE puts on the desktop,
// and user preset files in the fresh HOME.

#include "BuiltEditor.h"

#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "ui/editor/HeaderBar.h"
#include "ui/editor/Overlays.h"

#include <vector>

namespace header_test
{
class HeaderFixture : public ::testing::Test, public built_editor::EditorFixture
{
protected:
    void SetUp() override
    {
        open (built_editor::Instance::plugin);
        tickAll();
    }

    void TearDown() override
    {
        closeDialogs();
        close();
    }

    solvantrix::HeaderBar& header() const { return *editor->getHeaderBar(); }
    solvantrix::PresetManager& presets() const { return processor->getPresetManager(); }

    /** The editor's tick and the header's own, in the editor's order. */
    void tickAll()
    {
        tick();
        if (auto* h = editor->getHeaderBar())
            h->tick();
    }

    /** Where a point of a component lies in the window. */
    juce::Point<float> inWindow (juce::Component& component, juce::Point<float> local) const
    {
        return editor->getLocalPoint (&component, local);
    }

    void clickOn (juce::Component& component)
    {
        window->click (inWindow (component, component.getLocalBounds().toFloat().getCentre()));
        ui_test::runMessageLoop (20);
    }

    /** The newest modal alert window on the desktop. */
    static juce::AlertWindow* waitForDialog (juce::AlertWindow* notThis = nullptr)
    {
        return waitForModalDialog (notThis, 3000);
    }

    /** A modal alert window that shows within 200 ms, or null. */
    static juce::AlertWindow* waitForDialogBriefly() { return waitForModalDialog (nullptr, 200); }

    /** The newest modal alert window other than `notThis` that shows within the time, or null. */
    static juce::AlertWindow* waitForModalDialog (juce::AlertWindow* notThis, int timeoutMs)
    {
        juce::AlertWindow* dialog = nullptr;
        ui_test::runMessageLoopUntil (
            [&]
            {
                auto& desktop = juce::Desktop::getInstance();
                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                        if (a != notThis && a->isCurrentlyModal())
                            dialog = a;
                return dialog != nullptr;
            },
            timeoutMs);
        return dialog;
    }

    /** The dialog's message (JUCE keeps it as "<title>. <message>" in the description). */
    static juce::String messageOf (const juce::AlertWindow& dialog)
    {
        return dialog.getDescription().fromFirstOccurrenceOf (dialog.getName() + ". ", false, false);
    }

    /** Presses a button of the dialog and waits until the dialog is gone. */
    static void answer (juce::AlertWindow& dialog, const juce::String& button)
    {
        juce::Component::SafePointer<juce::AlertWindow> open (&dialog);
        dialog.triggerButtonClick (button);
        EXPECT_TRUE (ui_test::runMessageLoopUntil ([&] { return open == nullptr; }));
    }

    static void closeDialogs()
    {
        for (int round = 0; round < 4; ++round)
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* a = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                    a->exitModalState (0);
            ui_test::runMessageLoop (20);
        }
    }

    static juce::File userFolder() { return solvantrix::PresetManager::getUserPresetFolder(); }

    /** A user preset file made from factory entry 1 under this name, then a rescan. */
    juce::File writeUserPreset (const juce::String& name, const juce::File& folder = userFolder())
    {
        auto entry = presets().getEntry (1);
        entry.name = name;
        folder.createDirectory();
        const auto file = folder.getChildFile (name + solvantrix::presetExtension);
        EXPECT_TRUE (solvantrix::exportPresetEntry (entry, file));
        presets().rescanUserPresets();
        return file;
    }

    float value (const juce::String& id) const { return processor->getParameterTree().getParameter (id)->getValue(); }
};

/** Every item of a menu at its top level (sub-menus not entered). */
inline std::vector<juce::PopupMenu::Item> topLevel (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        items.push_back (it.getItem());
    return items;
}

/** Every item of a menu, sub-menus entered. */
inline std::vector<juce::PopupMenu::Item> allItems (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        items.push_back (it.getItem());
    return items;
}
} // namespace header_test
