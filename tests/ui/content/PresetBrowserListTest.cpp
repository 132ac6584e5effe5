// The preset browser's layout, list, search, filters, mouse, tooltip and pixels, on the real preset list.

#include "content/BrowserFixture.h"

#include "presets/PresetSearch.h"
#include "presets/factory/FactoryCatalogue.h"
#include "ui/look/Fonts.h"

using namespace browser_test;
using solvantrix::PresetBrowser;

namespace
{
// Checks the browser against the real preset manager, taking the expected rows from the manager
// itself where it can and from fixed numbers for layout and factory counts. Positions in the list
// rest on rows 30 pixels high, so row r is hit at y = 30 * r plus an offset within the row.
// Changes made on the manager, such as a load or a rescan, show after tick, while typed text and
// triggered tab clicks arrive through the message loop, which has to run first. Rendering is
// checked on single pixels for each skin and on button text for each language.
void typeSearch (PresetBrowser& browser, const juce::String& text)
{
    browser.searchBox.setText (text, true);
    ui_test::runMessageLoop (20); // the text editor reports its change asynchronously
}

// Indices are gathered in entry order and compared as whole vectors, so the flat list must agree
// in order as well as in content.
std::vector<int> expectedMatches (solvantrix::PresetManager& manager, const juce::String& text)
{
    std::vector<int> found;
    solvantrix::PresetSearch search;
    search.text = text;
    for (int i = 0; i < manager.getNumEntries(); ++i)
        if (manager.getEntry (i).matches (search))
            found.push_back (i);
    return found;
}

// Gives the item texts in the order shown, including the first one that stands for no filter.
juce::StringArray comboTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}
} // namespace

TEST (PresetBrowser, LayoutAndTheInitialGroupedList)
{
    BrowserFixture f;
    auto& b = f.make();

    // Each line of controls fills the 198 pixels: three tabs of 49 and one of 51, or 76 + 6 + 76 +
    // 6 + 34 for the bottom buttons.
    const std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> bounds{
        { &b.searchBox, { 0, 26, 198, 34 } },      { &b.genreFilter, { 0, 68, 96, 28 } },
        { &b.characterFilter, { 102, 68, 96, 28 } }, { &b.allTab, { 0, 104, 49, 30 } },
        { &b.favTab, { 49, 104, 49, 30 } },         { &b.recentTab, { 98, 104, 49, 30 } },
        { &b.userTab, { 147, 104, 51, 30 } },        { &b.viewport, { 0, 142, 198, 322 } },
        { &b.randomButton, { 0, 472, 76, 30 } },    { &b.previewButton, { 82, 472, 76, 30 } },
        { &b.moreButton, { 164, 472, 34, 30 } },    { &b.saveAsButton, { 0, 508, 198, 34 } },
    };
    for (const auto& [component, expected] : bounds)
        EXPECT_EQ (component->getBounds(), expected) << component->getName();

    const juce::StringArray names{ "Init",  "Classic Bass", "Modern Bass", "Analog Leads", "Classic Leads", "Pads",
                                   "Plucks", "Keys", "Sequences", "FX & Sound Design", "Experimental", "User" };
    const std::vector<int> counts{ 1, 30, 25, 30, 25, 35, 20, 20, 20, 15, 20, 0 };

    const auto& rows = b.getRows();
    // Twelve headers and the one preset under the open Init group make 13 rows. From the second
    // category on, header k therefore sits at row k + 1.
    ASSERT_EQ (rows.size(), 13u);
    EXPECT_EQ (rows[0].text, "Init");
    EXPECT_TRUE (rows[0].expanded);
    EXPECT_EQ (rows[1].presetIndex, 0);
    for (int k = 1; k < names.size(); ++k)
    {
        EXPECT_EQ (rows[(size_t)k + 1].text, names[k]);
        EXPECT_EQ (rows[(size_t)k + 1].count, counts[(size_t)k]);
        EXPECT_FALSE (rows[(size_t)k + 1].expanded);
    }
    EXPECT_EQ (rows[0].count, 1);
    EXPECT_EQ (f.list().getWidth(), 188);
    // 13 rows of 30 pixels give 390, more than the viewport's 322, so the list scrolls from the
    // start.
    EXPECT_EQ (f.list().getHeight(), 390);
    EXPECT_EQ (b.allTab.getToggleState(), true);
}

TEST (PresetBrowser, SearchGivesAFlatListOfTheMatchesAndClearingRestoresTheGroups)
{
    BrowserFixture f;
    auto& b = f.make();

    // open a second group, so clearing must bring back both open groups
    b.getRows(); // Init open after the first tick
    f.presets().loadPreset (f.indexOf ("Iron Floor"));
    b.tick();
    // A copy of the rows, since the searches below rebuild the browser's own.
    const auto grouped = b.getRows();
    // Loading a preset opens its group at the tick, which adds its rows to the 13 there were. With
    // only Init open the restore check would prove little.
    ASSERT_GT (grouped.size(), 14u);

    typeSearch (b, "bass");
    EXPECT_TRUE (b.isFlatList());
    EXPECT_EQ (b.shownPresetIndices(), expectedMatches (f.presets(), "bass"));

    typeSearch (b, "IRON floor");
    ASSERT_EQ (b.getRows().size(), 1u);
    EXPECT_EQ (f.presets().getEntry (b.getRows()[0].presetIndex).name, "Iron Floor");

    // two words in any order; quoted, only together
    typeSearch (b, "warm pad");
    const auto either = b.shownPresetIndices();
    typeSearch (b, "pad warm");
    EXPECT_EQ (b.shownPresetIndices(), either);
    EXPECT_FALSE (either.empty());
    typeSearch (b, "\"deep bass\"");
    const auto phrase = b.shownPresetIndices();
    EXPECT_EQ (phrase, expectedMatches (f.presets(), "\"deep bass\""));
    typeSearch (b, "bass deep");
    // Each entry holding the phrase also holds both words, so the unquoted search can only find as
    // many or more. Strictly more shows that the quotes really narrow the result.
    EXPECT_GT (b.shownPresetIndices().size(), phrase.size());

    typeSearch (b, "");
    ASSERT_EQ (b.getRows().size(), grouped.size());
    for (size_t r = 0; r < grouped.size(); ++r)
    {
        EXPECT_EQ (b.getRows()[r].text, grouped[r].text);
        EXPECT_EQ (b.getRows()[r].presetIndex, grouped[r].presetIndex);
    }
}

TEST (PresetBrowser, TagFiltersFillInVocabularyOrderAndKeepAChoiceWhileItQualifies)
{
    BrowserFixture f;
    auto& b = f.make();

    const auto genres = f.presets().getTagVocabulary (true);
    const auto characters = f.presets().getTagVocabulary (false);
    ASSERT_EQ (b.genreFilter.getNumItems(), genres.size() + 1);
    EXPECT_EQ (b.genreFilter.getItemText (0), "Any genre");
    EXPECT_EQ (b.characterFilter.getItemText (0), "Any character");
    for (int i = 0; i < genres.size(); ++i)
    {
        // Item 0 is the "Any" choice with id 1, as JUCE keeps id 0 for no selection. Tag i of the
        // vocabulary is thus item i + 1 with id i + 2, a shift that the selections below rely on.
        EXPECT_EQ (b.genreFilter.getItemId (i + 1), i + 2);
        EXPECT_EQ (b.genreFilter.getItemText (i + 1), genres[i]);
    }
    const int bright = characters.indexOf ("Bright");
    ASSERT_GE (bright, 0);
    EXPECT_EQ (b.characterFilter.getItemText (bright + 1), "Bright");

    // a genre narrows the list to the entries carrying it
    b.genreFilter.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (b.isFlatList());
    for (int i : b.shownPresetIndices())
        EXPECT_TRUE (f.presets().getEntry (i).meta.genres.contains (genres[0]));

    // Back to "Any genre", so that the genre does not narrow the character checks that follow.
    b.genreFilter.setSelectedId (1, juce::sendNotificationSync);

    // a character that only three user presets carry: chosen, it survives a refill, then goes with them
    const auto folder = userFolder();
    for (auto name : { "Q1", "Q2", "Q3" })
        writeUserPreset (f.presets(), 1, name, folder, { "Quirkish" });
    f.presets().rescanUserPresets();
    b.tick();
    // The index is looked up after the rescan because the new tag joins the vocabulary only then.
    const int quirk = f.presets().getTagVocabulary (false).indexOf ("Quirkish");
    ASSERT_GE (quirk, 0);
    b.characterFilter.setSelectedId (quirk + 2, juce::sendNotificationSync);
    EXPECT_EQ (b.getRows().size(), 3u);

    // "Q4" does not carry the tag. It forces the boxes to be filled again while the number of
    // carriers stays at three.
    writeUserPreset (f.presets(), 1, "Q4", folder);
    f.presets().rescanUserPresets();
    b.tick();
    EXPECT_EQ (b.characterFilter.getText(), "Quirkish");
    EXPECT_EQ (b.getRows().size(), 3u);

    // Two carriers are left, too few for the tag to stay in the vocabulary. The selection falls
    // back to id 1, so the list is not left filtered by a tag the box no longer offers.
    folder.getChildFile ("Q1.svpreset").deleteFile();
    f.presets().rescanUserPresets();
    b.tick();
    EXPECT_EQ (b.characterFilter.getSelectedId(), 1);
    EXPECT_EQ (b.characterFilter.getText(), "Any character");
}

TEST (PresetBrowser, CharacterItemsReadTheirTranslationNeverTheKey)
{
    BrowserFixture f;
    // The language is set before the browser is made, so the box is filled with translated texts
    // from the beginning.
    nimbra::text::setLanguage ("es");
    auto& b = f.make();
    const auto texts = comboTexts (b.characterFilter);
    EXPECT_TRUE (texts.contains ("Brillante"));
    for (const auto& t : texts)
        EXPECT_FALSE (t.startsWith ("character:")) << t;
}

TEST (PresetBrowser, MouseTogglesGroupsHeartsAndLoadsButIgnoresDragsAndEmptySpace)
{
    BrowserFixture f;
    auto& b = f.make (true);
    auto& w = *f.window;

    // a header click anywhere on it toggles the group
    const int bassHeader = f.rowOfHeader ("Classic Bass");
    // Three clicks hit the header at 5, 25 and 15 pixels below its top and at different x. They
    // open, close and open the group again, and the last leaves it open for the steps below.
    w.click (f.inList (170.0f, 30.0f * (float)bassHeader + 5.0f));
    EXPECT_TRUE (b.getExpandedCategories().count ("Classic Bass"));
    // The open group adds its 30 presets to the 13 rows of the initial list.
    EXPECT_EQ (b.getRows().size(), 13u + 30u);
    w.click (f.inList (20.0f, 30.0f * (float)bassHeader + 25.0f));
    EXPECT_FALSE (b.getExpandedCategories().count ("Classic Bass"));
    w.click (f.inList (100.0f, 30.0f * (float)bassHeader + 15.0f));
    ASSERT_EQ (b.getRows().size(), 43u);

    // the heart area from x 158 toggles the favourite; a click left of it loads
    const int row = bassHeader + 1;
    const auto name = f.presets().getEntry (b.getRows()[(size_t)row].presetIndex).name;
    const float y = 30.0f * (float)row + 15.0f;
    // x 158 is the first pixel of the heart and 157 the last that loads, so the two clicks pin the
    // border between them. The heart click must also leave the current preset alone.
    w.click (f.inList (158.0f, y));
    EXPECT_TRUE (f.settings().favourites().contains (name));
    EXPECT_EQ (f.presets().getCurrentIndex(), 0);
    w.click (f.inList (157.0f, y));
    EXPECT_EQ (f.presets().getEntry (f.presets().getCurrentIndex()).name, name);

    // a press dragged away and released, and a click below the last row, do nothing
    f.presets().loadPreset (0);
    b.tick();
    const auto rowsBefore = b.getRows().size();
    w.mouseDown (f.inList (60.0f, y));
    // From the middle of the row, 20 pixels down ends in the row below. Neither the row pressed
    // nor the one released on may react.
    w.mouseDrag (f.inList (60.0f, y + 20.0f));
    w.mouseUp (f.inList (60.0f, y + 20.0f));
    EXPECT_EQ (f.presets().getCurrentIndex(), 0);
    EXPECT_EQ (b.getRows().size(), rowsBefore);

    // one row shown: the rest of the list is empty space
    typeSearch (b, "IRON floor");
    ASSERT_EQ (b.getRows().size(), 1u);
    // y 45 and 75 are where the second and third rows would be, the latter inside the heart area.
    // A click matched against the rows from before the search would load a preset or change a
    // favourite.
    w.click (f.inList (60.0f, 45.0f));
    w.click (f.inList (175.0f, 75.0f));
    EXPECT_EQ (f.presets().getCurrentIndex(), 0);
    EXPECT_EQ (f.settings().favourites(), juce::StringArray (name));
    typeSearch (b, "");

    // on the Fav tab, a heart click drops the row at once
    w.click (b.favTab.getBounds().getCentre().toFloat());
    ASSERT_EQ (b.getFilter(), PresetBrowser::fav);
    ASSERT_EQ (b.getRows().size(), 1u);
    w.click (f.inList (175.0f, 15.0f));
    EXPECT_TRUE (b.getRows().empty());
    EXPECT_FALSE (f.settings().favourites().contains (name));
}

TEST (PresetBrowser, LoadingRecordsRecentAtTheNextTickButNeverInit)
{
    BrowserFixture f;
    auto& b = f.make();
    const auto fifth = f.presets().getEntry (5).name;

    f.presets().loadPreset (5);
    // Loading through the manager does not touch the recent list by itself. The browser records
    // the preset when its tick sees the change.
    EXPECT_FALSE (f.settings().recentPresets().contains (fifth));
    b.tick();
    EXPECT_EQ (f.settings().recentPresets()[0], fifth);

    f.presets().loadPreset (0);
    b.tick();
    // After Init is loaded and ticked the front of the list is unchanged: Init is skipped, not
    // stored and hidden.
    EXPECT_EQ (f.settings().recentPresets()[0], fifth);
    EXPECT_FALSE (f.settings().recentPresets().contains ("Init"));

    f.presets().loadPreset (7);
    b.tick();
    b.recentTab.triggerClick();
    ui_test::runMessageLoop (20);
    ASSERT_EQ (b.getFilter(), PresetBrowser::recent);
    // Newest first: 7 was loaded after 5, and the Init load between them left no trace. Sorting by
    // entry index would give 5, 7.
    EXPECT_EQ (b.shownPresetIndices(), (std::vector<int>{ 7, 5 }));
}

TEST (PresetBrowser, TooltipDescribesTheHoveredPreset)
{
    BrowserFixture f;
    auto& b = f.make (true);
    typeSearch (b, "Iron Floor");
    ASSERT_EQ (b.getRows().size(), 1u);

    auto* tooltips = dynamic_cast<juce::TooltipClient*> (&f.list());
    ASSERT_NE (tooltips, nullptr);
    // Without a hovered row there is nothing to describe, and the text must be empty so that no
    // tooltip opens.
    EXPECT_TRUE (tooltips->getTooltip().isEmpty());

    f.window->mouseMove (f.inList (50.0f, 12.0f));
    juce::StringArray lines;
    lines.addLines (tooltips->getTooltip());
    ASSERT_GE (lines.size(), 3);
    EXPECT_EQ (lines[0], "Iron Floor - Mono Bass");
    // The tag lines are counted from the end, since the number of lines between the title and them
    // is not fixed here.
    EXPECT_EQ (lines[lines.size() - 2], "Synthwave, Funk, Electro");
    EXPECT_EQ (lines[lines.size() - 1], "Fat, Warm, Punchy");

    f.window->mouseMove (f.inList (50.0f, 45.0f)); // below the only row
    EXPECT_TRUE (tooltips->getTooltip().isEmpty());
}

TEST (PresetBrowser, RowPixelsInEverySkin)
{
    BrowserFixture f;
    // A user preset in a folder gives the list a "User / Imported" header, whose marker is drawn
    // in another colour than the factory ones.
    writeUserPreset (f.presets(), 3, "Imported One", userFolder().getChildFile ("Imported"));
    f.presets().rescanUserPresets();

    for (int skin = 0; skin < solvantrix::numSkins; ++skin)
    {
        SCOPED_TRACE (skin);
        // The skin is applied before the browser is made and stays the current one for both the
        // drawing and the palette the pixels are compared with.
        solvantrix::applySkin (skin);
        const auto& p = solvantrix::currentPalette;
        auto& b = f.make();

        // Toggling is not setting: the fixture's settings outlive the browser of each skin, so the
        // same call at the end of the loop takes the heart off again. Without it every second skin
        // would start by removing it.
        f.settings().toggleFavourite (f.presets().getEntry (2).name);
        f.presets().loadPreset (1);
        b.tick();
        ASSERT_EQ (f.presets().getEntry (1).category, "Classic Bass");

        const int current = f.rowOf (f.presets().getEntry (1).name);
        const int favourite = f.rowOf (f.presets().getEntry (2).name);
        const int plain = f.rowOf (f.presets().getEntry (3).name);
        const int header = f.rowOfHeader ("Classic Bass");
        const int userHeader = f.rowOfHeader ("User / Imported");
        ASSERT_TRUE (current >= 0 && favourite >= 0 && plain >= 0 && header >= 0 && userHeader >= 0);

        // Drawn over a transparent background, so the alpha read below is what the row itself
        // paints.
        const auto image = ui_test::snapshotOver (f.list(), juce::Colours::transparentBlack);
        // The fill fades from alpha 102 at the left to 56 at the right over 188 pixels. At x 12
        // that is 102 - 46 x 12.5 / 188, about 99.
        EXPECT_NEAR (ui_test::pixel (image, 12, current * 30 + 15).getAlpha(), 99, 3);
        EXPECT_NEAR (ui_test::pixel (image, 186, current * 30 + 15).getAlpha(), 56, 3); // 102 + (56 - 102) x 186.5 / 188
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 12, 14), p.accent)); // the first row, Init's header
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 173, favourite * 30 + 15), p.accent3));
        // A row that is neither current, favourite nor hovered paints nothing where the heart
        // would be.
        EXPECT_EQ (ui_test::pixel (image, 173, plain * 30 + 15).getAlpha(), 0);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 12, header * 30 + 14), p.accent));
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 12, userHeader * 30 + 14), p.accent3));

        const auto whole = ui_test::snapshot (*f.browser);
        // Translucent colours are laid over each other in drawing order: the box fill on the
        // background first, then the accent of the selected All tab on top of that.
        const auto pill = ui_test::composed (p.boxFill, p.background);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (whole, 8, 118),
                                    ui_test::composed (p.accent2.withAlpha ((juce::uint8)82), pill), 2));

        const auto folder = "content/" + ui_test::skinFolder (skin) + "/";
        EXPECT_TRUE (ui_test::saveToGallery (whole, folder + "browser_grouped.png"));
        typeSearch (b, "bass");
        EXPECT_TRUE (ui_test::saveToGallery (ui_test::snapshot (*f.browser), folder + "browser_search.png"));
        typeSearch (b, "");
        b.favTab.triggerClick();
        ui_test::runMessageLoop (20);
        EXPECT_TRUE (ui_test::saveToGallery (ui_test::snapshot (*f.browser), folder + "browser_fav.png"));
        f.settings().toggleFavourite (f.presets().getEntry (2).name);
    }
}

TEST (PresetBrowser, EveryButtonLabelFitsInEveryLanguage)
{
    using solvantrix::CustomLookAndFeel;
    BrowserFixture f;
    for (const auto* language : { "en", "es", "ru" })
    {
        SCOPED_TRACE (language);
        nimbra::text::setLanguage (language);
        auto& b = f.make();

        for (auto* button : { &b.allTab, &b.favTab, &b.recentTab, &b.userTab, &b.randomButton, &b.previewButton,
                              &b.moreButton, &b.saveAsButton })
        {
            const auto text = button->getButtonText();
            SCOPED_TRACE (text);
            // The margin is taken off on both sides, which leaves the width the text may use.
            const auto room = (float)button->getWidth() - 2.0f * CustomLookAndFeel::buttonTextMargin;

            // the whole word, in a font not below 8, with room to spare inside the tab's pill
            const auto font = CustomLookAndFeel::buttonTextFont (*button);
            EXPECT_GE (font.getHeight(), 8.0f);
            EXPECT_LE (solvantrix::textWidth (font, text), room);
            // no smaller than it must be: the text button size (15 for these heights), or half a step
            // larger would no longer fit
            const auto full = juce::jmin (0.55f * (float)button->getHeight(), 15.0f);
            // A smaller font is accepted only when it was needed. If half a point more would still
            // have fitted, the text was shrunk too far.
            if (font.getHeight() < full)
                EXPECT_GT (solvantrix::textWidth (solvantrix::uiFont (font.getHeight() + 0.5f, true), text), room);
            else
                EXPECT_EQ (font.getHeight(), full);
            juce::GlyphArrangement glyphs;
            // Glyphs that do not fit in the room are dropped, and false asks for no ellipsis, so a
            // shortened text shows up as a lower glyph count.
            glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, room, false);
            EXPECT_EQ (glyphs.getNumGlyphs(), text.length()) << "cut off";

            // and that is what is drawn: every pixel of the text lies within the margins
            const auto withText = ui_test::snapshotOver (*button, juce::Colours::black);
            // The button is drawn once more without its text, so any pixel that differs belongs to
            // the letters and not to the frame or fill. The text is put back straight after.
            button->setButtonText ({});
            const auto without = ui_test::snapshotOver (*button, juce::Colours::black);
            button->setButtonText (text);
            int first = -1, last = -1;
            for (int x = 0; x < withText.getWidth(); ++x)
                for (int y = 0; y < withText.getHeight(); ++y)
                    if (withText.getPixelAt (x, y) != without.getPixelAt (x, y))
                    {
                        // Columns are scanned from left to right, so first keeps the leftmost
                        // differing column and last ends at the rightmost. One differing pixel
                        // settles a column, hence the break.
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            // If nothing differs, first stays at -1, and the margin checks would say nothing about
            // a text that was never drawn.
            ASSERT_GE (first, 0);
            EXPECT_GE (first, (int)CustomLookAndFeel::buttonTextMargin - 1);
            EXPECT_LE (last, button->getWidth() - (int)CustomLookAndFeel::buttonTextMargin);
        }
    }
}

TEST (PresetBrowser, UserTabWithAThousandPresets)
{
    BrowserFixture f;
    writeThousandUserPresets (f.presets());
    // Init, 240 factory presets and the thousand written here make 1241.
    ASSERT_EQ (f.presets().getNumEntries(), 1241);

    auto& b = f.make();
    b.userTab.triggerClick();
    ui_test::runMessageLoop (20);
    EXPECT_EQ (b.getRows().size(), 1000u);
    // The User tab shows presets without headers, so a thousand rows of 30 pixels give 30000.
    EXPECT_EQ (f.list().getHeight(), 30000);
    EXPECT_EQ (f.presets().getEntry (b.getRows()[0].presetIndex).category, "User / Set 00");

    b.allTab.triggerClick();
    ui_test::runMessageLoop (20);
    // With all user presets in folders there is no row for a plain "User" header, unlike the
    // initial list, where it stands with a count of 0.
    EXPECT_EQ (b.getRows().size(), 11u + 100u + 1u); // Init open, ten factory groups, a hundred folders
    EXPECT_TRUE (ui_test::saveToGallery (ui_test::snapshot (*f.browser), "content/" + ui_test::skinFolder (0) + "/browser_user_1000.png"));
}
