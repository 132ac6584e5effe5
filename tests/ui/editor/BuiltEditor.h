#pragma once

// The real editor as the processor builds it, on a standalone main instance or a plug-in instance, and
// what the interface tests read from it: the component tree, the catalogue rows, the palette by name.

#include "core/SolvantrixAudioProcessor.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "support/ProcessorHarness.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace built_editor
{
enum class Instance
{
    standaloneMain,
    plugin
};

inline const char* instanceName (Instance instance)
{
    return instance == Instance::standaloneMain ? "Standalone" : "Plugin";
}

/** One row of the committed catalogue table. */
struct CatalogueRow
{
    juce::String id, kind, caption, accent, tooltipPrefix, tooltipKey, card;
    bool isSwitch = false, bipolar = false;

    /** What the control must show in the current language. */
    juce::String expectedTooltip() const
    {
        using nimbra::text::tr;
        return tooltipPrefix.isEmpty() ? tr (tooltipKey) : tr (tooltipPrefix + ": " + tr (tooltipKey));
    }
};

inline std::vector<CatalogueRow> loadCatalogue()
{
    std::vector<CatalogueRow> rows;
    juce::StringArray lines;
    ui_test::testData ("control_catalogue.txt").readLines (lines);

    for (const auto& line : lines)
    {
        if (line.isEmpty() || line.startsWith ("#"))
            continue;

        juce::StringArray cells;
        cells.addTokens (line, "\t", "");
        if (cells.size() != 9)
        {
            ADD_FAILURE() << "bad catalogue line: " << line;
            continue;
        }

        CatalogueRow row;
        row.id = cells[0];
        row.kind = cells[1];
        row.isSwitch = cells[2] == "1";
        row.caption = cells[3];
        row.accent = cells[4];
        row.bipolar = cells[5] == "1";
        row.tooltipPrefix = cells[6];
        row.tooltipKey = cells[7];
        row.card = cells[8];
        rows.push_back (row);
    }

    return rows;
}

/** A palette colour of the applied skin by its name in the tables. */
inline std::optional<juce::Colour> paletteByName (const juce::String& name)
{
    using solvantrix::currentPalette;
    const std::vector<std::pair<const char*, juce::Colour>> colours{
        { "accent", currentPalette.accent },
        { "accent2", currentPalette.accent2 },
        { "accent3", currentPalette.accent3 },
        { "accent4", currentPalette.accent4 },
        { "accent2Bright", currentPalette.accent2Bright },
        { "warning", currentPalette.warning },
        { "textDim", currentPalette.textDim },
    };

    for (const auto& [n, c] : colours)
        if (name == n)
            return c;

    return std::nullopt;
}

/** Every component below `root`, depth first, the root included. */
inline void walk (juce::Component& root, const std::function<void (juce::Component&)>& visit)
{
    visit (root);
    for (auto* child : root.getChildren())
        walk (*child, visit);
}

template <typename T>
std::vector<T*> findAll (juce::Component& root)
{
    std::vector<T*> found;
    walk (root,
          [&] (juce::Component& c)
          {
              if (auto* t = dynamic_cast<T*> (&c))
                  found.push_back (t);
          });
    return found;
}

/** The direct children of a component that are a T, in child order. */
template <typename T>
std::vector<T*> childrenOf (juce::Component& parent)
{
    std::vector<T*> found;
    for (auto* child : parent.getChildren())
        if (auto* t = dynamic_cast<T*> (child))
            found.push_back (t);
    return found;
}

/** The text buttons that are direct children of a component, in child order. */
inline std::vector<juce::TextButton*> buttonsOn (juce::Component& parent)
{
    return childrenOf<juce::TextButton> (parent);
}

class EditorFixture
{
public:
    using Editor = solvantrix::SolvantrixAudioProcessorEditor;

    void open (Instance instance)
    {
        ui_test::removeSettings();
        solvantrix::applySkin (0);
        nimbra::text::setLanguage ("en");
        const solvantrix::testing::WrapperScope scope (instance == Instance::standaloneMain
                                                           ? juce::AudioProcessor::wrapperType_Standalone
                                                           : juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<solvantrix::SolvantrixAudioProcessor> (instance == Instance::standaloneMain);

        // The settings outlive a test while anyone holds them: start from the stored defaults.
        auto settings = solvantrix::UiSettings::shared();
        settings->setModuleLayout ("page:sound,full:0");
        settings->setPresetPanelOpen (true);
        reopen();
    }

    /** A new editor from the processor, shown in a real window. */
    void reopen()
    {
        window.reset();
        editor.reset();
        editor.reset (dynamic_cast<Editor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<ui_test::TestWindow> (*editor, juce::Point<int> (20, 20));
    }

    void close()
    {
        window.reset();
        editor.reset();
        processor.reset();
        solvantrix::applySkin (0);
        nimbra::text::setLanguage ("en");
    }

    void tick() { static_cast<juce::Timer&> (*editor).timerCallback(); }

    solvantrix::ModuleCard& card (const juce::String& key) const
    {
        for (int i = 0; i < Editor::numCards; ++i)
            if (auto* c = editor->getCard (i); c != nullptr && c->key == key)
                return *c;

        ADD_FAILURE() << "no card " << key;
        return *editor->getCard (0);
    }

    std::unique_ptr<solvantrix::SolvantrixAudioProcessor> processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<ui_test::TestWindow> window;
};
} // namespace built_editor
