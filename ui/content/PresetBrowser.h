#pragma once

// The preset panel beside the sound page: a search box, a genre and a character filter, the tabs All,
// Fav, Recent and User, the scrolling list of presets (grouped by category, or flat while a search or
// another tab narrows it), Random (load a preset, generate or vary a sound), Preview (a short phrase
// through the instrument), "..." (import, export, the user folder, rescan) and "+ Save as...".
// It follows the preset manager only at its tick, which the editor's timer calls. Message thread only.

#include "presets/PresetEntry.h"
#include "presets/PresetSearch.h"
#include "ui/look/Animated.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace solvantrix
{
class AuditionRenderer;
class PresetManager;
class UiSettings;

class PresetBrowser : public juce::Component, public Animated
{
public:
    enum Filter
    {
        all = 0,
        fav = 1,
        recent = 2,
        user = 3
    };

    struct Row
    {
        juce::String text; // the category of a header row; empty for a preset row
        int presetIndex = -1;
        bool expanded = false;
        int count = 0;

        bool isHeader() const noexcept { return presetIndex < 0; }
    };

    struct PreviewEvent
    {
        double timeMs = 0.0;
        int note = 0;
        bool noteOn = true;
    };

    class List : public juce::Component, public juce::TooltipClient
    {
    public:
        explicit List (PresetBrowser& browser);

        void paint (juce::Graphics&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        juce::String getTooltip() override;

        int getHoveredRow() const noexcept { return hoveredRow; }

        static constexpr int rowHeight = 30;

    private:
        void paintHeader (juce::Graphics&, const Row&, float top, float width);
        void paintPreset (juce::Graphics&, const Row&, float top, float width, bool hovered, bool current);

        PresetBrowser& owner;
        int hoveredRow = -1;
    };

    PresetBrowser (PresetManager& presets, juce::MidiKeyboardState& keyboard);
    ~PresetBrowser() override;

    /** Called by "+ Save as..."; the editor hands it the header bar's save dialog. */
    std::function<void()> onSaveAs;

    void tick() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    // Seams: the clock of the preview (milliseconds), the boxes the browser shows and the question
    // before an export replaces a file it was not pointed at. Each defaults to the real thing.
    std::function<double()> clock;
    std::function<void (const juce::String& title, const juce::String& text, bool warning)> showMessage;
    std::function<void (const juce::File& target, std::function<void (bool replace)> answer)> askToReplace;

    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

    // What the menus hold and do, without showing them.
    juce::PopupMenu buildMoreMenu() const;
    void handleMoreMenuResult (int id);
    juce::PopupMenu buildRandomMenu();
    void handleRandomMenuResult (int id);
    // The file-taking halves of the import and the export choosers.
    void importFiles (const juce::Array<juce::File>& chosen);
    void exportEntryTo (const PresetEntry& entry, const juce::File& chosen);

    // Read access for the editor and for tests.
    const std::vector<Row>& getRows() const noexcept { return rows; }
    Filter getFilter() const noexcept { return filter; }
    const std::set<juce::String>& getExpandedCategories() const noexcept { return expandedCategories; }
    const std::vector<PreviewEvent>& getPreviewEvents() const noexcept { return previewEvents; }
    bool isPreviewRunning() const noexcept { return previewPos < previewEvents.size(); }
    int getGeneratedCount() const noexcept { return generatedCount; }
    bool isFlatList() const noexcept { return ! rows.empty() && ! rows.front().isHeader(); }
    juce::String currentCategory() const;
    std::vector<int> shownPresetIndices() const;

    juce::TextEditor searchBox;
    juce::ComboBox genreFilter, characterFilter;
    juce::TextButton allTab, favTab, recentTab, userTab, randomButton, previewButton, moreButton, saveAsButton;
    juce::Viewport viewport;

    // Menu ids that depend on how many categories exist: ranges wide enough that they never meet.
    static constexpr int categoryItemBase = 1000;
    static constexpr int generateItemBase = 200;
    static constexpr int groupItemBase = 300;

    void togglePreview();
    void stopPreview();

private:
    friend class List;
    friend struct PresetBrowserTiming; // the benchmark times the list passes on their own

    void refreshList();
    PresetSearch currentSearch() const;
    bool matchesFilters (int index, const PresetSearch& search) const;
    void fillTagFilter (juce::ComboBox& box, bool genres, const juce::String& firstItem);
    std::vector<int> presetsInCategory (const juce::String& category) const;
    void setFilter (Filter newFilter);
    void showMoreMenu();
    void importPresets();
    void exportCurrent();
    void showRandomMenu();
    void generateSound (int character, float amount);
    void randomPick (int id);
    void playDuePreviewEvents();
    bool isFavourite (const juce::String& name) const;

    juce::StringArray genreTags, characterTags;
    PresetManager& presetManager;
    juce::MidiKeyboardState& keyboardState;
    std::shared_ptr<UiSettings> settings;

    List list;
    std::unique_ptr<juce::FileChooser> fileChooser;
    juce::Random random;
    int generatedCount = 0;
    juce::String generatedCategory;
    std::unique_ptr<AuditionRenderer> audition;
    std::vector<Row> rows;
    std::set<juce::String> expandedCategories;
    Filter filter = all;
    int lastIndex = -2;
    int lastCount = -1;
    std::vector<PreviewEvent> previewEvents;
    size_t previewPos = 0;
    double previewStartMs = 0.0;

    // What the Random menu's handler uses, taken when the menu was built.
    struct RandomMenuContext
    {
        juce::String category;
        std::vector<int> shown;
        juce::StringArray categories;
    } randomContext;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace solvantrix
