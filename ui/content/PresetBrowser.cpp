/*
 * Presents the preset library as a searchable, filterable list and runs the actions around it:
 * loading, favourites, import and export, random picks, generated sounds and a short note preview.
 * The preset manager and the shared settings hold the lasting state; `rows` is derived from them
 * by refreshList, and painting, mouse handling and the random menu read it. tick is the poll that
 * notices a changed preset index or entry count and plays the preview notes that are due, so a
 * preview advances only while tick is called repeatedly. Menus and file dialogs answer later, so
 * their callbacks hold a SafePointer and do nothing once the browser is gone.
 */
#include "ui/content/PresetBrowser.h"

#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "presets/AuditionRenderer.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "presets/PresetSearch.h"
#include "presets/Randomizer.h"
#include "presets/factory/FactoryCatalogue.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

#include <algorithm>
#include <map>

namespace solvantrix
{
using nimbra::text::tr;

namespace
{
    // Group headers and captions cut this prefix off by its length, so "User / Bass" shows as
    // "Bass" in a caption and as the translated "User" plus " / Bass" in a header.
    const juce::String userPrefix{ "User / " };
    // importFiles opens this group after an import, so that the new presets are not hidden behind
    // a closed header.
    const juce::String importedCategory{ "User / Imported" };

    // Painting places rows with this value and the mouse code divides by the integer rowHeight;
    // both must stay the same number or clicks would land on the wrong row.
    constexpr float rowHeightF = (float)PresetBrowser::List::rowHeight;
    // Width of the strip at a row's right end where a click toggles the favourite. The heart
    // starts 21.5 px from that edge, so it lies inside the strip, and preset names end before it.
    constexpr float heartArea = 30.0f;

    // A character tag reads as its translation only where the table has one; tr would hand back
    // "character:Bright" itself.
    juce::String characterTagText (const juce::String& tag)
    {
        const auto key = "character:" + tag;
        const auto& table = nimbra::text::currentTranslations();
        return table.find (key) != table.end() ? tr (key) : tag;
    }

    // The outline starts and ends at the bottom tip, x0 + 6.5; the two curves mirror each other
    // about that x and meet in the notch at y0 + 3.38.
    juce::Path heartPath (float x0, float y0)
    {
        juce::Path p;
        p.startNewSubPath (x0 + 6.5f, y0 + 12.35f);
        p.cubicTo (x0 - 3.25f, y0 + 5.46f, x0 + 1.3f, y0 - 1.3f, x0 + 6.5f, y0 + 3.38f);
        p.cubicTo (x0 + 11.7f, y0 - 1.3f, x0 + 16.25f, y0 + 5.46f, x0 + 6.5f, y0 + 12.35f);
        p.closeSubPath();
        return p;
    }

    void paintFieldBox (juce::Graphics& g, juce::Rectangle<int> bounds, float corner)
    {
        // Moving in by half a pixel on each side centres the 1 px outline on whole pixels, so it
        // stays sharp and inside the bounds.
        const auto area = juce::Rectangle<float> ((float)bounds.getX() + 0.5f, (float)bounds.getY() + 0.5f,
                                                  (float)bounds.getWidth() - 1.0f, (float)bounds.getHeight() - 1.0f);
        // A negative corner asks for fully round ends: bounds 30 px high give an area of 29 px and
        // a radius of 14.5.
        const auto c = corner < 0.0f ? area.getHeight() * 0.5f : corner;
        g.setColour (currentPalette.boxFill);
        g.fillRoundedRectangle (area, c);
        g.setColour (currentPalette.boxOutline);
        g.drawRoundedRectangle (area, c, 1.0f);
    }

    void prepareButton (juce::Component& parent, juce::TextButton& button, const juce::String& text,
                        const juce::String& tooltip)
    {
        button.setButtonText (text);
        button.setTooltip (tooltip);
        parent.addAndMakeVisible (button);
    }
} // namespace

//==============================================================================
PresetBrowser::PresetBrowser (PresetManager& presets, juce::MidiKeyboardState& keyboard)
    : presetManager (presets), keyboardState (keyboard), settings (UiSettings::shared()), list (*this)
{
    // Preview events are timed by differences between two readings of this counter, so its
    // starting point does not matter.
    clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    showMessage = [] (const juce::String& title, const juce::String& text, bool warning)
    {
        juce::AlertWindow::showMessageBoxAsync (warning ? juce::MessageBoxIconType::WarningIcon
                                                        : juce::MessageBoxIconType::InfoIcon,
                                                title, text);
    };
    // The box returns at once and the choice arrives through the callback: OK gives a non-zero
    // result and so true, cancelling gives 0 and so false.
    askToReplace = [] (const juce::File& target, std::function<void (bool)> answer)
    {
        juce::AlertWindow::showOkCancelBox (
            juce::MessageBoxIconType::QuestionIcon, tr ("Export this preset..."),
            target.getFileName() + "\n" + target.getParentDirectory().getFullPathName(), {}, {}, nullptr,
            juce::ModalCallbackFunction::create ([answer] (int result) { answer (result != 0); }));
    };

    searchBox.setFont (uiFont (13.0f));
    searchBox.setTextToShowWhenEmpty (tr ("Search presets..."), currentPalette.textDim);
    searchBox.setIndents (10, 7);
    // The editor's own background and outlines are invisible because paint draws the rounded field
    // box behind it.
    searchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    searchBox.setTooltip (tr ("Search by name, category, genre, character or synthesis; every word must match"));
    searchBox.setDescription ("Search presets");
    searchBox.onTextChange = [this] { refreshList(); };
    addAndMakeVisible (searchBox);

    genreFilter.setTooltip (tr ("Show only presets of one genre"));
    characterFilter.setTooltip (tr ("Show only presets with one character"));
    genreFilter.onChange = [this] { refreshList(); };
    characterFilter.onChange = [this] { refreshList(); };
    addAndMakeVisible (genreFilter);
    addAndMakeVisible (characterFilter);

    const std::array<std::pair<juce::TextButton*, Filter>, 4> tabs{
        { { &allTab, all }, { &favTab, fav }, { &recentTab, recent }, { &userTab, user } }
    };
    prepareButton (*this, allTab, tr ("All"), tr ("All presets, by category"));
    prepareButton (*this, favTab, tr ("Fav"), tr ("Your favourite presets (the heart on a row)"));
    prepareButton (*this, recentTab, tr ("Recent"), tr ("The presets you loaded last, newest first"));
    prepareButton (*this, userTab, tr ("User"), tr ("Your own and imported presets"));
    for (auto [tab, value] : tabs)
    {
        // The shared radio group switches the other tabs off when one goes on; paint reads these
        // toggle states to place the highlight.
        tab->setRadioGroupId (1);
        tab->setClickingTogglesState (true);
        tab->getProperties().set (style::flat, true);
        // The init-capture makes a copy of `value`, because C++17 does not let a lambda capture a
        // structured binding directly.
        tab->onClick = [this, value = value] { setFilter (value); };
    }
    // Without a notification the click handler does not run, so setFilter is not called before the
    // viewport holds the list.
    allTab.setToggleState (true, juce::dontSendNotification);

    prepareButton (*this, randomButton, tr ("Random"),
                   tr ("Load a random preset, or generate a new sound of a kind you choose"));
    prepareButton (*this, previewButton, tr ("Preview"),
                   tr ("Play a short phrase with the current preset, without a keyboard"));
    prepareButton (*this, moreButton, "...", tr ("Import, export and the user preset folder"));
    prepareButton (*this, saveAsButton, tr ("+ Save as..."),
                   tr ("Save the sound as it is now as a user preset, under a name"));
    randomButton.onClick = [this] { showRandomMenu(); };
    previewButton.onClick = [this] { togglePreview(); };
    moreButton.onClick = [this] { showMoreMenu(); };
    // The handler is looked up at each click, so an owner can set onSaveAs after construction;
    // until then the button does nothing.
    saveAsButton.onClick = [this]
    {
        if (onSaveAs)
            onSaveAs();
    };

    // The false leaves ownership here: the list is a member, and a viewport that deleted it would
    // destroy it a second time.
    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    tick();
}

PresetBrowser::~PresetBrowser()
{
    // The keyboard state belongs to the caller and outlives this object, so preview notes still
    // held must be released here or they would go on sounding.
    stopPreview();
    viewport.setViewedComponent (nullptr, false);
}

//==============================================================================
void PresetBrowser::resized()
{
    // Fixed strips are cut from the top and the bottom, and the viewport takes what is left. The
    // strips add up to 142 px above and 78 px below, so a height of 620 leaves 400 px for the
    // list.
    auto area = getLocalBounds();
    const int w = area.getWidth();

    area.removeFromTop (26);
    searchBox.setBounds (area.removeFromTop (34));

    area.removeFromTop (8);
    auto filterRow = area.removeFromTop (28);
    // The halves round down and the second box takes the remainder: a width of 301 gives 147 and
    // 148 px with the 6 px gap between them.
    genreFilter.setBounds (filterRow.removeFromLeft ((w - 6) / 2));
    filterRow.removeFromLeft (6);
    characterFilter.setBounds (filterRow);

    area.removeFromTop (8);
    auto tabRow = area.removeFromTop (30);
    // Each of the three takes a rounded-down quarter and userTab gets the rest, so a width of 302
    // gives 75, 75, 75 and 77 px with no gap at the end.
    for (auto* tab : { &allTab, &favTab, &recentTab })
        tab->setBounds (tabRow.removeFromLeft (w / 4));
    userTab.setBounds (tabRow);

    area.removeFromTop (8);
    saveAsButton.setBounds (area.removeFromBottom (34));
    area.removeFromBottom (6);
    auto buttonRow = area.removeFromBottom (30);
    moreButton.setBounds (buttonRow.removeFromRight (34));
    buttonRow.removeFromRight (6);
    const int rest = buttonRow.getWidth();
    randomButton.setBounds (buttonRow.removeFromLeft ((rest - 6) / 2));
    buttonRow.removeFromLeft (6);
    previewButton.setBounds (buttonRow);

    area.removeFromBottom (8);
    viewport.setBounds (area);

    // The list takes its width and minimum height from the viewport, so this has to follow
    // viewport.setBounds.
    refreshList();
}

void PresetBrowser::paint (juce::Graphics& g)
{
    const auto& p = currentPalette;
    g.setColour (p.textDim);
    g.setFont (uiFontTracked (11.0f, 0.2f));
    g.drawText (tr ("PRESETS"), juce::Rectangle<int> (0, 0, getWidth(), std::min (getHeight(), 20)),
                juce::Justification::centredLeft, false);

    paintFieldBox (g, searchBox.getBounds(), 10.0f);
    // The tabs lie side by side, so the union of the first and the last covers all four and draws
    // one pill behind them.
    paintFieldBox (g, allTab.getBounds().getUnion (userTab.getBounds()), -1.0f);

    for (auto* tab : { &allTab, &favTab, &recentTab, &userTab })
    {
        if (! tab->getToggleState())
            continue;

        // The inset keeps the highlight clear of the surrounding pill's outline, and half its own
        // height as radius gives it the same round ends.
        const auto r = tab->getBounds().toFloat().reduced (2.5f);
        const auto corner = r.getHeight() * 0.5f;
        g.setColour (p.accent2.withAlpha ((juce::uint8)82));
        g.fillRoundedRectangle (r, corner);
        g.setColour (p.accent2);
        g.drawRoundedRectangle (r, corner, 1.0f);
    }
}

//==============================================================================
void PresetBrowser::tick()
{
    // Changes of the preset are found by comparing with the last seen index and count, whichever
    // part of the program made them. Between changes only the preview work runs, so frequent calls
    // stay cheap.
    const int index = presetManager.getCurrentIndex();
    const int count = presetManager.getNumEntries();

    if (index != lastIndex || count != lastCount)
    {
        // The tags on offer come from the entries, so the filters are refilled when the count
        // changes and not for a mere change of preset.
        if (count != lastCount)
        {
            fillTagFilter (genreFilter, true, tr ("Any genre"));
            fillTagFilter (characterFilter, false, tr ("Any character"));
        }

        lastIndex = index;
        lastCount = count;

        // The index can lie outside the list: a generated sound has index -1 and no entry to read.
        if (index >= 0 && index < count)
        {
            const auto& entry = presetManager.getEntry (index);
            // Opens the group of the loaded preset so that its highlighted row can be seen in the
            // grouped view.
            expandedCategories.insert (entry.category);

            // Entry 0 stays out of the recent list, as it does out of the random picks by category
            // and from all presets.
            if (index > 0)
                settings->addRecentPreset (entry.name);
        }

        // Rebuilt last, because the open groups, the recent names and the filter selections
        // changed above all feed the rows.
        refreshList();
    }

    // Outside the change test on purpose of timing: preview notes fall due while index and count
    // stay the same.
    playDuePreviewEvents();
}

void PresetBrowser::refreshList()
{
    // Builds one of three lists: the recent presets in their stored order, a flat list of matches
    // for a search or a tab, or all groups with headers when neither is in use. Every path ends by
    // resizing the list, so callers need nothing more than this call.
    rows.clear();

    const auto search = currentSearch();
    const bool searching = search.text.isNotEmpty() || search.genre.isNotEmpty() || search.character.isNotEmpty();

    const auto& entries = presetManager.getPresets();
    const auto accepts = [&] (int i) { return matchesFilters (i, search); };

    if (filter == recent)
    {
        for (const auto& name : settings->recentPresets())
        {
            // Recent presets are stored by name, so each is looked up anew. A name that no longer
            // exists is skipped, and of several entries with the same name the first is taken.
            const auto found = std::find_if (entries.begin(), entries.end(),
                                             [&] (const PresetEntry& e) { return e.name == name; });
            if (found == entries.end())
                continue;

            // The position in this vector serves as the preset index that getEntry and loadPreset
            // expect, so `rows` must not store a position from any other ordering.
            const int i = (int)std::distance (entries.begin(), found);
            if (accepts (i))
                rows.push_back ({ {}, i, false, 0 });
        }
    }
    else if (searching || filter != all)
    {
        for (int i = 0; i < (int)entries.size(); ++i)
            if (accepts (i))
                rows.push_back ({ {}, i, false, 0 });
    }
    else
    {
        // Built-in categories come first and the user's own after them. "User" is taken out before
        // and put back only when there are no user categories, so it cannot appear twice.
        juce::StringArray groups (getPresetCategories());
        groups.removeString ("User");
        const auto userCategories = presetManager.getUserCategories();
        groups.addArray (userCategories.isEmpty() ? juce::StringArray ("User") : userCategories);

        // one pass over the entries, then each group in its order (a category matches exactly)
        std::map<juce::String, std::vector<int>> byCategory;
        // Creating all groups first lets the pass below ignore entries whose category is not among
        // them, and gives empty groups a header with the count 0.
        for (const auto& group : groups)
            byCategory.emplace (group, std::vector<int>());
        for (int i = 0; i < (int)entries.size(); ++i)
            if (auto found = byCategory.find (entries[(size_t)i].category); found != byCategory.end())
                found->second.push_back (i);

        for (const auto& group : groups)
        {
            const auto& members = byCategory[group];
            const bool open = expandedCategories.count (group) > 0;
            // A header carries the index -1 and its full member count even when closed. An open
            // group of 3 and a closed group of 5 therefore give 1 + 3 + 1 = 5 rows.
            rows.push_back ({ group, -1, open, (int)members.size() });

            if (open)
                for (int i : members)
                    rows.push_back ({ {}, i, false, 0 });
        }
    }

    // The 10 px leave room for the 8 px scroll bar and a small gap. The lower bound of 0 covers a
    // viewport that has no size yet, and the list is never shorter than the viewport, so it fills
    // it when rows are few.
    list.setSize (std::max (0, viewport.getWidth() - 10),
                  std::max (viewport.getHeight(), List::rowHeight * (int)rows.size()));
    list.repaint();
}

// In both filter boxes id 1 means no restriction and id k + 2 stands for tag k, so id 4 selects
// tags[2]. Ids 0 and 1 leave the field empty.
PresetSearch PresetBrowser::currentSearch() const
{
    PresetSearch search;
    search.text = searchBox.getText().trim();
    if (const int id = genreFilter.getSelectedId(); id >= 2)
        search.genre = genreTags[id - 2];
    if (const int id = characterFilter.getSelectedId(); id >= 2)
        search.character = characterTags[id - 2];
    return search;
}

// The search and the tab must both accept the entry. The recent tab needs no test here, because
// refreshList walks only the recent names in that case.
bool PresetBrowser::matchesFilters (int index, const PresetSearch& search) const
{
    const auto& entry = presetManager.getEntry (index);
    if (! entry.matches (search))
        return false;
    if (filter == fav && ! isFavourite (entry.name))
        return false;
    return ! (filter == user && entry.isFactory);
}

bool PresetBrowser::isFavourite (const juce::String& name) const
{
    return settings->favourites().contains (name);
}

// Refills a filter box and keeps the user's selection by tag text, since a changed vocabulary
// moves the ids. A tag at position 1 (id 3) that moves to position 2 is selected again as id 4.
void PresetBrowser::fillTagFilter (juce::ComboBox& box, bool genres, const juce::String& firstItem)
{
    auto& tags = genres ? genreTags : characterTags;
    const int selected = box.getSelectedId();
    // Has to be read before `tags` is overwritten below: `tags` refers to the member, and the old
    // id only makes sense with the old list.
    const juce::String remembered = selected >= 2 ? tags[selected - 2] : juce::String();

    // No notification, because a change callback would run refreshList while the box and its tags
    // do not match.
    box.clear (juce::dontSendNotification);
    if (firstItem.isNotEmpty())
        box.addItem (firstItem, 1);

    tags = presetManager.getTagVocabulary (genres);
    for (int i = 0; i < tags.size(); ++i)
    {
        const auto text = genres ? tags[i] : characterTagText (tags[i]);
        // An empty text is left out, as a ComboBox does not take one. The id still follows the
        // tag's position, so the items after it keep pointing at the right tag.
        if (text.isNotEmpty())
            box.addItem (text, i + 2);
    }

    const int again = remembered.isNotEmpty() ? tags.indexOf (remembered) : -1;
    // A tag that has vanished falls back to id 1, no restriction. The change is silent, so the
    // caller has to refresh the rows, as tick does.
    box.setSelectedId (again >= 0 ? again + 2 : 1, juce::dontSendNotification);
}

// Index -1 is a generated sound and reports the category stored by generateSound. Entry 0 and an
// index past the end report an empty string, which callers must handle.
juce::String PresetBrowser::currentCategory() const
{
    const int index = presetManager.getCurrentIndex();
    if (index == -1)
        return generatedCategory;
    if (index > 0 && index < presetManager.getNumEntries())
        return presetManager.getEntry (index).category;
    return {};
}

std::vector<int> PresetBrowser::shownPresetIndices() const
{
    std::vector<int> shown;
    for (const auto& row : rows)
        if (! row.isHeader())
            shown.push_back (row.presetIndex);
    return shown;
}

// Exact, case-sensitive comparison; the search starts at 1 so that entry 0 is not offered as a
// random pick.
std::vector<int> PresetBrowser::presetsInCategory (const juce::String& category) const
{
    std::vector<int> found;
    for (int i = 1; i < presetManager.getNumEntries(); ++i)
        if (presetManager.getEntry (i).category == category)
            found.push_back (i);
    return found;
}

void PresetBrowser::setFilter (Filter newFilter)
{
    filter = newFilter;
    refreshList();
}

//==============================================================================
// The "..." menu, import and export.

juce::PopupMenu PresetBrowser::buildMoreMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (1, tr ("Import presets..."));
    // Greyed out for a generated sound, which has no list entry to export. exportCurrent checks
    // the index again, since it can change while the menu is open.
    menu.addItem (2, tr ("Export this preset..."), presetManager.getCurrentIndex() >= 0);
    menu.addSeparator();
    menu.addItem (3, tr ("Open the user preset folder"));
    menu.addItem (4, tr ("Rescan User Presets"));
    return menu;
}

void PresetBrowser::showMoreMenu()
{
    juce::Component::SafePointer<PresetBrowser> safe (this);
    buildMoreMenu().showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (moreButton.getScreenBounds()),
                                   [safe] (int id)
                                   {
                                       if (safe != nullptr)
                                           safe->handleMoreMenuResult (id);
                                   });
}

// A dismissed menu gives 0, which falls into the default and does nothing.
void PresetBrowser::handleMoreMenuResult (int id)
{
    switch (id)
    {
        case 1:
            importPresets();
            break;
        case 2:
            exportCurrent();
            break;
        case 3:
        {
            const auto folder = PresetManager::getUserPresetFolder();
            // The folder is created when missing, so that there is something to reveal.
            if (! folder.isDirectory())
                folder.createDirectory();
            folder.revealToUser();
            break;
        }
        case 4:
            // The list is not rebuilt here; the next tick sees the changed count and refreshes
            // filters and rows.
            presetManager.rescanUserPresets();
            break;
        default:
            break;
    }
}

void PresetBrowser::importPresets()
{
    // The chooser is a member because it must outlive the asynchronous dialog; destroying it would
    // close the dialog without a result.
    fileChooser = std::make_unique<juce::FileChooser> (
        tr ("Import presets"), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
        "*" + presetExtension);

    juce::Component::SafePointer<PresetBrowser> safe (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::canSelectMultipleItems,
                              [safe] (const juce::FileChooser& chooser)
                              {
                                  // A cancelled dialog gives an empty array, and then nothing is
                                  // imported and no message appears.
                                  const auto chosen = chooser.getResults();
                                  if (safe != nullptr && ! chosen.isEmpty())
                                      safe->importFiles (chosen);
                              });
}

// The message gives accepted files against chosen files: if 3 of 5 could be imported it reads "3 /
// 5".
void PresetBrowser::importFiles (const juce::Array<juce::File>& chosen)
{
    const int imported = presetManager.importPresetFiles (chosen, "Imported");

    expandedCategories.insert (importedCategory);
    // A real count is never -1, so this makes the tick below refill the filters and the rows even
    // when the number of entries is unchanged.
    lastCount = -1;
    tick();

    showMessage (tr ("Import presets"), juce::String (imported) + " / " + juce::String (chosen.size()) + " "
                                            + tr ("presets imported to User / Imported"),
                 false);
}

void PresetBrowser::exportCurrent()
{
    const int index = presetManager.getCurrentIndex();
    if (index < 0 || index >= presetManager.getNumEntries())
        return;

    // The entry itself, not its index: a save, import or rescan while the dialog is open shifts the list.
    PresetEntry entry = presetManager.getEntry (index);
    // Built before the lambda below takes `entry` by move, after which its name can no longer be
    // relied on. Characters that a file name may not contain are removed from the proposal.
    const auto proposed = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                              .getChildFile (juce::File::createLegalFileName (entry.name) + presetExtension);
    fileChooser = std::make_unique<juce::FileChooser> (tr ("Export this preset..."), proposed, "*" + presetExtension);

    juce::Component::SafePointer<PresetBrowser> safe (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [safe, entry = std::move (entry)] (const juce::FileChooser& chooser)
                              {
                                  // Cancelling gives a default File, which must not reach
                                  // exportEntryTo.
                                  const auto chosen = chooser.getResult();
                                  if (safe != nullptr && chosen != juce::File())
                                      safe->exportEntryTo (entry, chosen);
                              });
}

void PresetBrowser::exportEntryTo (const PresetEntry& entry, const juce::File& chosen)
{
    // Any other extension is replaced, so "Lead.txt" becomes "Lead" with the preset extension; the
    // test ignores case and keeps a name that differs only in that.
    const auto target = chosen.getFileExtension().equalsIgnoreCase (presetExtension)
                            ? chosen
                            : chosen.withFileExtension (presetExtension);

    juce::Component::SafePointer<PresetBrowser> safe (this);
    // Holds copies of the entry and the target, because it may run long after this method has
    // returned, when the user answers the question below.
    auto write = [safe, entry, target]
    {
        // The order matters: with the browser gone the export is not attempted, and a successful
        // export returns before the error message.
        if (safe == nullptr || exportPresetEntry (entry, target))
            return;

        // The file it tried to write, with the extension it gave it: what the user would look for.
        safe->showMessage (tr ("Export this preset..."),
                           tr ("The preset could not be saved to") + "\n" + target.getFullPathName(), true);
    };

    // The chooser warned about the name typed, not about the one the extension turned it into.
    if (target != chosen && target.exists())
    {
        askToReplace (target, [write] (bool replace)
                      {
                          if (replace)
                              write();
                      });
        return;
    }

    write();
}

//==============================================================================
// Random presets and generated sounds.

juce::PopupMenu PresetBrowser::buildRandomMenu()
{
    // The menu's ids are meaningless without this snapshot: randomPick turns them back into
    // presets through it. It is taken anew each time the menu is built, so the choice refers to
    // what was on show then.
    randomContext.category = currentCategory();
    randomContext.shown = shownPresetIndices();
    randomContext.categories = getPresetCategories();
    randomContext.categories.removeString ("Init");
    randomContext.categories.removeString ("User");
    randomContext.categories.addArray (presetManager.getUserCategories());

    juce::PopupMenu menu;
    menu.addSectionHeader (tr ("Random preset"));
    if (randomContext.category.isNotEmpty())
        menu.addItem (1, tr ("From this category") + " (" + tr (randomContext.category) + ")");
    if (isFlatList())
        menu.addItem (2, tr ("From the list shown") + " (" + juce::String ((int)rows.size()) + ")");
    menu.addItem (3, tr ("From all presets"));

    juce::PopupMenu categories;
    // The id carries the position in randomContext.categories, so that list must not be reordered
    // between building the menu and handling its result.
    for (int k = 0; k < randomContext.categories.size(); ++k)
        categories.addItem (categoryItemBase + k, tr (randomContext.categories[k]));
    menu.addSubMenu (tr ("From a category"), categories);

    menu.addSectionHeader (tr ("New sound"));
    const auto characters = getCharacterNames();
    // Ids from generateItemBase up to 249 mean a character; the fixed items start at 250, so the
    // names must fit below that.
    for (int k = 0; k < characters.size(); ++k)
        menu.addItem (generateItemBase + k, tr ("Generate") + ": " + tr (characters[k]));
    menu.addItem (250, tr ("Vary this sound a little"));
    menu.addItem (251, tr ("Vary this sound more"));

    juce::PopupMenu groups;
    // One bit for each of six groups, bit k for group k: a mask of 5 ticks groups 0 and 2.
    const int mask = settings->randomGroups() & 63;
    const auto groupNames = getRandomGroupNames();
    for (int k = 0; k < groupNames.size(); ++k)
        groups.addItem (groupItemBase + k, tr (groupNames[k]), true, (mask & (1 << k)) != 0);
    menu.addSubMenu (tr ("What changes"), groups);

    const auto& kept = settings->keptParameters();
    if (! kept.isEmpty())
        menu.addItem (260, tr ("Release the kept knobs") + " (" + juce::String (kept.size()) + ")");
    else
        menu.addItem (261, tr ("Keep a knob: right-click it"), false);

    return menu;
}

void PresetBrowser::showRandomMenu()
{
    juce::Component::SafePointer<PresetBrowser> safe (this);
    buildRandomMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea (randomButton.getScreenBounds()),
        [safe] (int id)
        {
            if (safe != nullptr && id != 0)
                safe->handleRandomMenuResult (id);
        });
}

void PresetBrowser::handleRandomMenuResult (int id)
{
    if (id == 0)
        return;

    // The id ranges are tested before the fallback to randomPick, so a new item needs an id
    // outside the ranges used here.
    if (id >= generateItemBase && id < 250)
    {
        generateSound (id - generateItemBase, 1.0f);
    }
    else if (id == 250 || id == 251)
    {
        // An amount below 1 makes generateSound vary the current sound, and -1 stands for no
        // chosen character.
        generateSound (-1, id == 250 ? 0.2f : 0.45f);
    }
    else if (id == 260)
    {
        settings->clearKeptParameters();
    }
    else if (id >= groupItemBase && id < groupItemBase + 6)
    {
        const int mask = settings->randomGroups() & 63;
        const int bit = 1 << (id - groupItemBase);
        // Flips one group but never leaves the mask empty: with mask 5, bit 4 gives 1; with mask
        // 4, the same bit would leave nothing, so all six are switched on (63).
        settings->setRandomGroups (mask == bit ? 63 : ((mask ^ bit) & 63));
        // Choosing an item closes the menu, so it is opened again to show the new ticks and allow
        // further changes.
        showRandomMenu();
    }
    else
    {
        randomPick (id);
    }
}

// Collects the candidates for a menu id and lets the manager choose among them. An unknown id, or
// a category without presets, leaves the list empty and the current sound untouched.
void PresetBrowser::randomPick (int id)
{
    std::vector<int> candidates;
    if (id == 1)
        candidates = presetsInCategory (randomContext.category);
    else if (id == 2)
        candidates = randomContext.shown;
    else if (id == 3)
        for (int i = 1; i < presetManager.getNumEntries(); ++i)
            candidates.push_back (i);
    else if (id >= categoryItemBase && id - categoryItemBase < randomContext.categories.size())
        candidates = presetsInCategory (randomContext.categories[id - categoryItemBase]);

    if (candidates.empty())
        return;

    const int pick = presetManager.pickRandomPresetIndex (candidates, random);
    // A negative pick means that nothing was chosen. After a load, the highlight and the recent
    // list follow through tick.
    if (pick >= 0)
        presetManager.loadPreset (pick);
}

// Makes either a new sound of a character (amount 1) or a variation of the current one (less than
// 1). Groups switched off and kept knobs are passed on in the options for both kinds.
void PresetBrowser::generateSound (int character, float amount)
{
    RandomizeOptions options;
    // Variations pass -1, which is no valid position in the list of characters, so it is raised to
    // 0.
    options.character = std::max (character, 0);
    options.groupMask = settings->randomGroups() & 63;
    options.keptIds = settings->keptParameters();
    options.amount = amount;

    const bool newSound = amount >= 1.0f;
    auto category = newSound ? getCategoryForCharacter (options.character) : currentCategory();
    // currentCategory is empty for entry 0, for example, and the renderer is still given a
    // category to work with.
    if (category.isEmpty())
        category = "Experimental";

    // Created at the first use and then kept for later sounds.
    if (audition == nullptr)
        audition = std::make_unique<AuditionRenderer>();

    const auto values = audition->generateLevelledSound (presetManager, options, random, category);
    if (! values.has_value())
    {
        // Every attempt came out silent or unmeasurable: the sound in use stays as it is.
        showMessage (tr ("Random"), tr ("No new sound could be made: every try was silent or unusable. The current sound stays."), false);
        return;
    }

    // Counted only after a success, so a failed attempt uses up no number. New sounds and
    // variations share the counter.
    const int n = ++generatedCount;
    juce::String name;
    if (newSound)
    {
        name = "New " + getCharacterNames()[options.character] + " " + juce::String (n);
        // Remembered because a generated sound has no entry: currentCategory returns this at index
        // -1, which also selects the preview phrase.
        generatedCategory = category;
    }
    else
    {
        name = presetManager.getCurrentPresetName();
        // An earlier suffix is cut off so that suffixes do not pile up: "Lead (var 3)" becomes
        // "Lead" and then "Lead (var 4)".
        if (const int cut = name.indexOf (" (var "); cut >= 0)
            name = name.substring (0, cut);
        name << " (var " << n << ")";
    }

    // Comes last, because a variation's name is taken from the preset that is current until this
    // call.
    presetManager.generateSound (*values, name);
}

//==============================================================================
// Preview.

void PresetBrowser::togglePreview()
{
    // Turns a phrase into timed note events that tick then plays; a second press while it runs
    // stops it instead.
    if (isPreviewRunning())
    {
        stopPreview();
        return;
    }

    stopPreview();
    previewEvents.clear();
    previewPos = 0;

    const auto phrase = getAuditionPhrase (currentCategory());
    // Lengths are turned from seconds into milliseconds, with a note held for at most 3000 ms.
    const double length = std::min (phrase.noteLength, 3.0) * 1000.0;
    const double gap = phrase.gap * 1000.0;

    double t = 0.0;
    for (const auto& group : phrase.noteGroups)
    {
        // No group starts later than 3.5 s. With notes of 1 s and gaps of 0.25 s, groups start at
        // 0, 1250 and 2500 ms; the next would start at 3750 and is left out.
        if (t > 3500.0)
            break;

        for (int note : group)
            previewEvents.push_back ({ t, note, true });
        for (int note : group)
            previewEvents.push_back ({ t + length, note, false });

        t += length + gap;
    }

    // The stable sort keeps the pushing order at equal times. Without a gap, the release of one
    // group and the start of the next coincide, and the release stays first, so a repeated note is
    // struck again instead of being cut off.
    std::stable_sort (previewEvents.begin(), previewEvents.end(),
                      [] (const PreviewEvent& a, const PreviewEvent& b) { return a.timeMs < b.timeMs; });

    previewStartMs = clock();
    previewButton.setButtonText (tr ("Stop"));
    // The first events are due at 0 ms, so this sounds them at once instead of at the next poll.
    tick();
}

void PresetBrowser::stopPreview()
{
    // Sends only the remaining releases, so that held notes end and unplayed ones never start. A
    // release for a note that is not down is ignored by MidiKeyboardState. The loop also moves
    // previewPos to the end, which leaves nothing for playDuePreviewEvents.
    for (; previewPos < previewEvents.size(); ++previewPos)
        if (! previewEvents[previewPos].noteOn)
            keyboardState.noteOff (1, previewEvents[previewPos].note, 0.0f);

    previewButton.setButtonText (tr ("Preview"));
}

void PresetBrowser::playDuePreviewEvents()
{
    if (! isPreviewRunning())
        return;

    const double elapsed = clock() - previewStartMs;
    // Plays everything that has fallen due since the last call, in order, so a late tick delays
    // notes but loses none.
    while (previewPos < previewEvents.size() && previewEvents[previewPos].timeMs <= elapsed)
    {
        const auto& event = previewEvents[previewPos++];
        if (event.noteOn)
            keyboardState.noteOn (1, event.note, 0.8f);
        else
            keyboardState.noteOff (1, event.note, 0.0f);
    }

    // The phrase may have ended in the loop above, and then the button has to change back from
    // "Stop" without a click.
    if (! isPreviewRunning())
        previewButton.setButtonText (tr ("Preview"));
}

//==============================================================================
// The list.

PresetBrowser::List::List (PresetBrowser& browser) : owner (browser)
{
    setTitle ("Presets");
}

void PresetBrowser::List::paint (juce::Graphics& g)
{
    const auto& rows = owner.rows;
    const float width = (float)getWidth();
    const int current = owner.presetManager.getCurrentIndex();

    // Rows outside the area being painted leave no pixel, so they are not drawn.
    const auto clip = g.getClipBounds();
    const int first = std::max (0, clip.getY() / rowHeight);
    // The last row is inclusive. With no rows it is -1, so the loop does not run.
    const int last = std::min ((int)rows.size() - 1, clip.getBottom() / rowHeight);

    for (int r = first; r <= last; ++r)
    {
        const auto& row = rows[(size_t)r];
        const float top = rowHeightF * (float)r;
        const auto box = juce::Rectangle<float> (0.0f, top + 1.0f, width, 28.0f);
        // The header test is needed: headers have the index -1, which is also the current index of
        // a generated sound, and all of them would light up.
        const bool isCurrent = ! row.isHeader() && row.presetIndex == current;
        const bool hovered = r == hoveredRow;

        if (isCurrent)
        {
            g.setGradientFill (juce::ColourGradient (currentPalette.accent2.withAlpha ((juce::uint8)102), 0.0f, 0.0f,
                                                     currentPalette.accent3.withAlpha ((juce::uint8)56), width, 0.0f,
                                                     false));
            g.fillRoundedRectangle (box, 9.0f);
        }
        else if (hovered)
        {
            g.setColour (currentPalette.accent.withAlpha ((juce::uint8)26));
            g.fillRoundedRectangle (box, 9.0f);
        }

        if (row.isHeader())
            paintHeader (g, row, top, width);
        else
            paintPreset (g, row, top, width, hovered, isCurrent);
    }
}

void PresetBrowser::List::paintHeader (juce::Graphics& g, const Row& row, float top, float width)
{
    const auto& p = currentPalette;
    const bool userFolder = row.text.startsWith (userPrefix);

    g.setColour (userFolder ? p.accent3 : p.accent);
    g.fillEllipse (9.0f, top + 11.0f, 8.0f, 8.0f);

    // Only the "User" part is translated; the rest is the folder's own name and is shown as it
    // stands.
    const auto title = userFolder ? tr ("User") + " / " + row.text.substring (userPrefix.length()) : tr (row.text);
    g.setColour (p.text);
    g.setFont (uiFont (13.5f));
    // Leaves 26 px for the dot and 38 px for the count and mark: a width of 300 gives 236 px of
    // title. The bounds of 0 keep a very narrow list from producing a negative width.
    g.drawText (title, juce::Rectangle<float> (26.0f, top + 1.0f, std::max (std::max (width - 26.0f, 0.0f) - 38.0f, 0.0f), 28.0f),
                juce::Justification::centredLeft, true);

    g.setColour (p.textDim);
    g.setFont (uiFont (11.0f));
    g.drawText (juce::String (row.count), juce::Rectangle<float> (0.0f, top + 1.0f, std::max (width - 22.0f, 0.0f), 28.0f),
                juce::Justification::centredRight, false);

    const float x = width - 12.0f;
    const float y = top + 15.0f;
    juce::Path mark;
    // The mark points down for an open group and right for a closed one.
    if (row.expanded)
    {
        mark.startNewSubPath (x - 3.5f, y - 1.5f);
        mark.lineTo (x, y + 2.0f);
        mark.lineTo (x + 3.5f, y - 1.5f);
    }
    else
    {
        mark.startNewSubPath (x - 1.5f, y - 3.5f);
        mark.lineTo (x + 2.0f, y);
        mark.lineTo (x - 1.5f, y + 3.5f);
    }
    g.strokePath (mark, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PresetBrowser::List::paintPreset (juce::Graphics& g, const Row& row, float top, float width, bool hovered,
                                       bool current)
{
    const auto& p = currentPalette;
    const auto& entry = owner.presetManager.getEntry (row.presetIndex);
    const bool flat = owner.isFlatList();
    // The name starts at 14 px and stops before the 30 px heart strip, so a width of 300 leaves
    // 256 px.
    const float nameWidth = std::max (std::max (width - 14.0f, 0.0f) - 30.0f, 0.0f);

    // A flat list has no headers, so each row shows its category in a small second line and the
    // name moves into the upper part.
    if (flat)
    {
        const auto caption = entry.category.startsWith (userPrefix) ? entry.category.substring (userPrefix.length())
                                                                     : tr (entry.category);
        g.setColour (p.textDim.withAlpha ((juce::uint8)204));
        g.setFont (uiFont (9.5f));
        g.drawText (caption, juce::Rectangle<float> (14.0f, top + 16.4f, nameWidth, 12.6f),
                    juce::Justification::centredLeft, true);
    }

    g.setColour (current ? p.text : p.textDim);
    g.setFont (uiFont (13.0f));
    g.drawText (entry.name, juce::Rectangle<float> (14.0f, top + 1.0f, nameWidth, flat ? 17.36f : 28.0f),
                juce::Justification::centredLeft, true);

    const auto heart = heartPath (width - 21.5f, top + 8.5f);
    if (owner.isFavourite (entry.name))
    {
        g.setColour (p.accent3);
        g.fillPath (heart);
    }
    else if (hovered || current)
    {
        g.setColour (p.textDim);
        g.strokePath (heart, juce::PathStrokeType (1.2f));
    }
}

void PresetBrowser::List::mouseMove (const juce::MouseEvent& e)
{
    // The row may lie past the last one, since the list can be taller than its rows; users of
    // hoveredRow have to check it, as getTooltip does.
    const int row = e.y / rowHeight;
    if (row != hoveredRow)
    {
        hoveredRow = row;
        repaint();
    }
}

void PresetBrowser::List::mouseExit (const juce::MouseEvent&)
{
    hoveredRow = -1;
    repaint();
}

void PresetBrowser::List::mouseUp (const juce::MouseEvent& e)
{
    // A drag is not a click. The test for negative y is needed because integer division rounds
    // towards zero, so a release just above the list would otherwise hit row 0.
    if (e.mouseWasDraggedSinceMouseDown() || e.y < 0)
        return;

    const int r = e.y / rowHeight;
    if (r >= (int)owner.rows.size())
        return;

    // A copy, because refreshList clears `rows` and a reference into it would dangle.
    const auto row = owner.rows[(size_t)r];
    if (row.isHeader())
    {
        // erase returns the number of names removed; 0 means that the group was closed, so it is
        // opened instead.
        if (! owner.expandedCategories.erase (row.text))
            owner.expandedCategories.insert (row.text);
        owner.refreshList();
    }
    else if ((float)e.x >= (float)getWidth() - heartArea)
    {
        owner.settings->toggleFavourite (owner.presetManager.getEntry (row.presetIndex).name);
        // Rebuilds the rows, as a preset that is no longer a favourite has to leave the favourites
        // tab at once.
        owner.refreshList();
    }
    else
    {
        owner.presetManager.loadPreset (row.presetIndex);
    }
}

// Headers and positions outside the rows give an empty text, so no tooltip appears. The row is
// checked at each call because `rows` may have shrunk since the mouse last moved.
juce::String PresetBrowser::List::getTooltip()
{
    const auto& rows = owner.rows;
    if (hoveredRow < 0 || hoveredRow >= (int)rows.size() || rows[(size_t)hoveredRow].isHeader())
        return {};

    const auto& entry = owner.presetManager.getEntry (rows[(size_t)hoveredRow].presetIndex);
    const auto& meta = entry.meta;
    juce::StringArray lines;
    lines.add (meta.subcategory.isNotEmpty() ? entry.name + " - " + meta.subcategory : entry.name);
    if (meta.description.isNotEmpty())
        lines.add (meta.description);
    // The voicing is added to the synthesis, as in "synthesis, voicing", and has no line of its
    // own. Empty fields add no line, so the tooltip has no gaps.
    if (meta.synthesis.isNotEmpty())
        lines.add (meta.voicing.isNotEmpty() ? meta.synthesis + ", " + meta.voicing : meta.synthesis);
    if (! meta.genres.isEmpty())
        lines.add (meta.genres.joinIntoString (", "));
    if (! meta.character.isEmpty())
        lines.add (meta.character.joinIntoString (", "));
    return lines.joinIntoString ("\n");
}
} // namespace solvantrix
