#pragma once

// The preset browser on a real processor and its preset manager, 198 x 542 as the standalone window
// places it, with its boxes and its preview clock captured, and user preset files written for it.

#include "core/SolvantrixAudioProcessor.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "ui/content/PresetBrowser.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace browser_test
{
struct Message
{
    juce::String title, text;
    bool warning = false;
};

/** Every item of a menu, sub-menus included, in order. */
inline std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        items.push_back (it.getItem());
    return items;
}

inline const juce::PopupMenu::Item* findItem (const std::vector<juce::PopupMenu::Item>& items, int id)
{
    for (const auto& item : items)
        if (item.itemID == id)
            return &item;
    return nullptr;
}

/** The user preset folder, which the manager scans. */
inline juce::File userFolder()
{
    return solvantrix::PresetManager::getUserPresetFolder();
}

/** Writes factory entry `index` as a user preset named `name` into `folder`. */
inline juce::File writeUserPreset (solvantrix::PresetManager& manager, int index, const juce::String& name,
                                   const juce::File& folder, const juce::StringArray& character = {})
{
    auto entry = manager.getEntry (index);
    entry.name = name;
    if (! character.isEmpty())
        entry.meta.character = character;
    folder.createDirectory();
    const auto file = folder.getChildFile (name + solvantrix::presetExtension);
    EXPECT_TRUE (solvantrix::exportPresetEntry (entry, file)) << file.getFullPathName();
    return file;
}

/** 1000 user presets in 100 subfolders ("Set 00" to "Set 99"), ten each, drawn from the factory list. */
inline void writeThousandUserPresets (solvantrix::PresetManager& manager)
{
    for (int f = 0; f < 100; ++f)
    {
        const auto folder = userFolder().getChildFile ("Set " + juce::String (f).paddedLeft ('0', 2));
        for (int k = 0; k < 10; ++k)
        {
            const int source = 1 + (f * 10 + k) % (manager.getNumFactoryPresets() - 1);
            writeUserPreset (manager, source, "U" + juce::String (f * 10 + k).paddedLeft ('0', 4), folder);
        }
    }
    manager.rescanUserPresets();
}

class BrowserFixture
{
public:
    BrowserFixture()
    {
        ui_test::removeSettings();
        solvantrix::applySkin (0);
        nimbra::text::setLanguage ("en");
        settingsHolder = solvantrix::UiSettings::shared();
        processor = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
        presets().loadPreset (0);
    }

    ~BrowserFixture()
    {
        window.reset();
        if (browser != nullptr)
            browser->setLookAndFeel (nullptr);
        browser.reset();
        lookAndFeel.reset();
        processor.reset();
        nimbra::text::setLanguage ("en");
    }

    solvantrix::PresetManager& presets() { return processor->getPresetManager(); }
    solvantrix::UiSettings& settings() { return *settingsHolder; }

    /** A new browser at 198 x 542; shown in a real window when asked. */
    solvantrix::PresetBrowser& make (bool shown = false)
    {
        window.reset();
        browser.reset();
        // the look takes the skin and the language from the settings, as the editor's does
        settings().setSkin (solvantrix::currentSkin());
        settings().setLanguage (nimbra::text::currentLanguageCode());
        lookAndFeel = std::make_unique<solvantrix::CustomLookAndFeel>(); // the editor's, in the applied skin
        browser = std::make_unique<solvantrix::PresetBrowser> (presets(), processor->getKeyboardState());
        browser->setLookAndFeel (lookAndFeel.get());
        browser->clock = [this] { return nowMs; };
        browser->showMessage = [this] (const juce::String& t, const juce::String& x, bool w)
        { messages.push_back ({ t, x, w }); };
        browser->askToReplace = [this] (const juce::File& f, std::function<void (bool)> answer)
        {
            asked.push_back (f);
            answer (replaceAnswer);
        };
        browser->setRandomSeed (1234);
        browser->setSize (198, 542);
        if (shown)
            window = std::make_unique<ui_test::TestWindow> (*browser, juce::Point<int> (40, 40));
        return *browser;
    }

    /** The list inside the browser's viewport. */
    juce::Component& list() { return *browser->viewport.getViewedComponent(); }

    /** A point of the list in the window's coordinates (the list is not scrolled). */
    juce::Point<float> inList (float x, float y) const
    {
        return browser->viewport.getPosition().toFloat() + juce::Point<float> (x, y);
    }

    int rowOf (const juce::String& name)
    {
        const auto& rows = browser->getRows();
        for (size_t r = 0; r < rows.size(); ++r)
            if (! rows[r].isHeader() && presets().getEntry (rows[r].presetIndex).name == name)
                return (int)r;
        return -1;
    }

    int rowOfHeader (const juce::String& category)
    {
        const auto& rows = browser->getRows();
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].isHeader() && rows[r].text == category)
                return (int)r;
        return -1;
    }

    int indexOf (const juce::String& name)
    {
        for (int i = 0; i < presets().getNumEntries(); ++i)
            if (presets().getEntry (i).name == name)
                return i;
        return -1;
    }

    std::unique_ptr<solvantrix::SolvantrixAudioProcessor> processor;
    std::shared_ptr<solvantrix::UiSettings> settingsHolder; // the store lives while someone holds it
    std::unique_ptr<solvantrix::CustomLookAndFeel> lookAndFeel;
    std::unique_ptr<solvantrix::PresetBrowser> browser;
    std::unique_ptr<ui_test::TestWindow> window;
    std::vector<Message> messages;
    std::vector<juce::File> asked;
    bool replaceAnswer = true;
    double nowMs = 0.0;
};
} // namespace browser_test
