// The settings menu of the header bar: language, skin, interface size, tooltips, the module layout, the
// recording format and folder (standalone only), the user preset folder, the diagnostics log and About.

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/log/DiagnosticLog.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "presets/PresetManager.h"
#include "ui/editor/SystemOpen.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;

    // Item IDs, by range: one per language, skin, size and recording format.
    enum SettingsItem
    {
        // The single items start at 1 because the menu reports 0 when it is closed without a
        // choice. The families start 100 apart, and an entry's index is its ID minus the first ID,
        // so a family other than the last must stay under 100 entries.
        showTooltipsItem = 1,
        openUserPresetFolderItem = 2,
        aboutItem = 3,
        resetModuleLayoutItem = 4,
        openRecordingsFolderItem = 5,
        openDiagnosticsLogItem = 7,
        firstSizeItem = 100,
        firstSkinItem = 200,
        firstRecordFormatItem = 300,
        firstLanguageItem = 400
    };

    constexpr int numRecordFormats = 3;
    // The scale is worked out from a width in whole units and seldom hits the listed value
    // exactly, hence a tolerance: 1.255 still ticks 1.25, 1.27 does not.
    constexpr float sizeTickTolerance = 0.01f;
    const juce::String defaultModuleLayout ("page:sound,full:0");

    // Rounds to a whole percentage, so 1.25 becomes "125 %".
    juce::String sizeText (float scale)
    {
        return juce::String (juce::roundToInt (scale * 100.0f)) + " %";
    }

    juce::String diagnosticsLine (SolvantrixAudioProcessor& processor)
    {
        // The counters are read one by one with relaxed order, which is enough for a log line but
        // does not make them a snapshot of one moment.
        auto& load = processor.getLoadMeasurer();
        const auto& statistics = processor.getStatistics();
        return diagnosticMessage (load.getLoadAsProportion(), statistics.activeVoices.load (std::memory_order_relaxed),
                                  statistics.largestBlock.load (std::memory_order_relaxed), load.getXRunCount(),
                                  (juce::int64)statistics.nonFiniteRepaired.load (std::memory_order_relaxed));
    }
} // namespace

juce::PopupMenu SolvantrixAudioProcessorEditor::buildSettingsMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("SOLVANTRIX 1.1.0");

    juce::PopupMenu languageMenu;
    // The item ID carries the position in this list, and handleSettingsMenuResult reads the same
    // list to turn it back into a code.
    const auto& languages = nimbra::text::languages();
    const auto currentCode = nimbra::text::currentLanguageCode();
    for (size_t i = 0; i < languages.size(); ++i)
        languageMenu.addItem (firstLanguageItem + (int)i, languages[i].displayName, true,
                              languages[i].code == currentCode);
    menu.addSubMenu (tr ("Language"), languageMenu);

    juce::PopupMenu skinMenu;
    for (int skin = 0; skin < numSkins; ++skin)
        skinMenu.addItem (firstSkinItem + skin, kSkinNames[(size_t)skin], true, currentSkin() == skin);
    menu.addSubMenu (tr ("Skin"), skinMenu);

    juce::PopupMenu sizeMenu;
    // The tick follows the editor's real width and not a stored setting, so after resizing to a
    // width between the listed sizes no entry is ticked.
    const auto widthScale = (float)getWidth() / (float)designWidth;
    for (size_t i = 0; i < interfaceScales.size(); ++i)
        sizeMenu.addItem (firstSizeItem + (int)i, sizeText (interfaceScales[i]), true,
                          std::abs (widthScale - interfaceScales[i]) < sizeTickTolerance);
    menu.addSubMenu (tr ("Interface Size"), sizeMenu);

    // The tooltip window itself is the state: while it exists, tooltips are on.
    menu.addItem (showTooltipsItem, tr ("Show Tooltips"), true, tooltipWindow != nullptr);
    menu.addItem (resetModuleLayoutItem, tr ("Reset Module Layout"));

    // The recording entries appear only when the source bar has a file player.
    if (sourceBar != nullptr && sourceBar->hasFilePlayer())
    {
        static const char* const formatNames[numRecordFormats] = { "WAV (24 bit)", "FLAC", "OGG" };
        juce::PopupMenu formatMenu;
        const auto stored = settings->recordFormat();
        for (int format = 0; format < numRecordFormats; ++format)
            formatMenu.addItem (firstRecordFormatItem + format, formatNames[format], true, stored == format);
        menu.addSubMenu (tr ("Recording Format"), formatMenu);
        menu.addItem (openRecordingsFolderItem, tr ("Open Recordings Folder"));
    }

    menu.addSeparator();
    menu.addItem (openUserPresetFolderItem, tr ("Open User Preset Folder"));
    menu.addItem (openDiagnosticsLogItem, tr ("Open Diagnostics Log"));
    menu.addItem (aboutItem, tr ("About SOLVANTRIX"));
    return menu;
}

void SolvantrixAudioProcessorEditor::showSettingsMenu (juce::Component* anchor)
{
    // Built anew for each opening, so ticks and translated texts match the state at that moment.
    auto menu = buildSettingsMenu();
    menu.setLookAndFeel (&lookAndFeel);

    auto options = juce::PopupMenu::Options();
    if (anchor != nullptr)
        options = options.withTargetComponent (anchor).withTargetScreenArea (anchor->getScreenBounds());

    // The call returns at once and the choice arrives later, when the editor may be gone. The
    // lambda therefore holds a SafePointer, which turns null on deletion, and its own copy of the
    // scales, so it needs no access to the editor before that check.
    menu.showMenuAsync (options,
                        [editor = juce::Component::SafePointer<SolvantrixAudioProcessorEditor> (this),
                         scales = interfaceScales] (int result) { handleSettingsMenuResult (editor, scales, result); });
}

void SolvantrixAudioProcessorEditor::handleSettingsMenuResult (
    juce::Component::SafePointer<SolvantrixAudioProcessorEditor> editor, std::array<float, 5> scales, int result)
{
    // Covers an editor deleted while the menu was open and a menu closed without a choice.
    if (editor == nullptr || result == 0)
        return;

    auto& self = *editor;
    const auto& languages = nimbra::text::languages();

    // The end of each range comes from the real number of entries, so an ID beyond the last entry
    // falls through to the switch and does nothing there.
    if (result >= firstSizeItem && result < firstSizeItem + (int)scales.size())
    {
        self.setInterfaceScale (scales[(size_t)(result - firstSizeItem)]);
    }
    else if (result >= firstSkinItem && result < firstSkinItem + numSkins)
    {
        // Stored and applied only: the timer sees the new skin on its next tick and rebuilds then, so no
        // component goes while the menu's own handler runs.
        self.settings->setSkin (result - firstSkinItem);
        applySkin (result - firstSkinItem);
    }
    else if (result >= firstRecordFormatItem && result < firstRecordFormatItem + numRecordFormats)
    {
        self.settings->setRecordFormat (result - firstRecordFormatItem);
    }
    else if (result >= firstLanguageItem && result < firstLanguageItem + (int)languages.size())
    {
        // The language is stored as well as switched, so the choice lasts beyond this session's
        // text tables.
        const auto code = languages[(size_t)(result - firstLanguageItem)].code;
        self.settings->setLanguage (code); // an empty code removes the stored language
        nimbra::text::setLanguage (code);
    }
    else
    {
        switch (result)
        {
        case showTooltipsItem:
            // Deleting the window turns tooltips off and creating one turns them on; the next menu
            // reads its tick from the same pointer.
            if (self.tooltipWindow != nullptr)
                self.tooltipWindow.reset();
            else
                self.tooltipWindow = std::make_unique<juce::TooltipWindow> (&self, tooltipDelayMs);
            break;
        case openUserPresetFolderItem:
            openInSystem (PresetManager::getUserPresetFolder(), true);
            break;
        case aboutItem:
            if (self.aboutOverlay != nullptr)
            {
                // Shown and brought to the front before it asks for the focus, because JUCE gives
                // keyboard focus only to a component that is showing. With the focus the overlay
                // can receive Escape.
                self.aboutOverlay->setVisible (true);
                self.aboutOverlay->toFront (true);
                self.aboutOverlay->grabKeyboardFocus();
            }
            break;
        case resetModuleLayoutItem:
            if (self.modulePages != nullptr)
                self.modulePages->restoreLayoutState (defaultModuleLayout);
            break;
        case openRecordingsFolderItem:
            openInSystem (recordingsFolder(), true);
            break;
        case openDiagnosticsLogItem:
            // The current figures are logged before the file is opened, so the reader does not
            // depend on an earlier entry.
            logDiagnostic (diagnosticsLine (self.processor));
            openInSystem (diagnosticLogFile(), false);
            break;
        default:
            break;
        }
    }
}
} // namespace solvantrix
