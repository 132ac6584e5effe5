// The module pages on test cards with the interface's keys and titles: layout state, tabs, the
// full-screen button, the share of the width each card gets and the callbacks.

#include "ui/editor/ModulePages.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

using namespace solvantrix;

namespace
{
// Runs a ModulePages object on plain cards, with no editor around it. The fixture builds the
// cards, spreads them over eight pages and turns the two callbacks into words in one list, so a
// test can check which callback fired and in what order. Tests then size the component, select
// pages or restore a state string, and read back tab bounds, card bounds, colours and the state
// string. Pages are addressed by index, so the order of the addPage calls in SetUp is part of what
// the tests rely on.
class PagesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skin comes first because the cards built below take their colour from
        // currentPalette.
        applySkin (0);
        // Key, title and wanted width. The width acts as a share, not as pixels: see the sizes
        // checked in CardsShareTheWidthLessTheGaps.
        const std::vector<std::tuple<const char*, const char*, int>> table{
            { "voice", "Voice", 400 },          { "lofi", "NIMBRA LO-FI LAB", 900 },  { "wavetable", "Wavetable", 640 },
            { "filter2", "Filter 2", 480 },     { "dna", "Analog DNA", 300 },         { "lfo", "LFO", 500 },
            { "modenv", "Mod Envelopes", 400 }, { "matrix", "Mod Matrix", 900 },      { "macros", "Macros", 300 },
            { "arp", "Arpeggiator", 450 },      { "seq", "Step Sequencer", 450 },     { "morph", "Nimbra Morph", 300 },
            { "fx", "Effects", 900 },           { "noise", "Noise Generators", 900 },
        };
        for (const auto& [key, title, width] : table)
            cards[key] = std::make_unique<ModuleCard> (key, title, currentPalette.accent, width);

        // Looks the cards up with operator[], so a key that is not in the table above would add an
        // empty entry and hand a null card to addPage.
        const auto c = [this] (std::initializer_list<const char*> keys)
        {
            std::vector<ModuleCard*> list;
            for (auto* k : keys)
                list.push_back (cards[k].get());
            return list;
        };

        // The last argument marks a page that is full screen by default. Indices follow the call
        // order: "sound" is 0, "matrix" 3, "fx" 5, "lofi" 6 and "noise" 7.
        pages.addPage ("sound", "Sound", c ({ "wavetable", "filter2", "dna" }), false);
        pages.addPage ("voice", "Voice", c ({ "voice", "macros", "morph" }), false);
        pages.addPage ("motion", "Motion", c ({ "lfo", "modenv" }), false);
        pages.addPage ("matrix", "Matrix", c ({ "matrix" }), false);
        pages.addPage ("play", "Arp & Seq", c ({ "arp", "seq" }), false);
        pages.addPage ("fx", "Effects", c ({ "fx" }), false);
        pages.addPage ("lofi", "LO-FI LAB", c ({ "lofi" }), true);
        pages.addPage ("noise", "Noise", c ({ "noise" }), true);

        // Connected after the pages are added, so nothing that happens while adding them is
        // recorded.
        pages.onLayoutChanged = [this] { events.add ("layout"); };
        pages.onFullScreenChanged = [this] { events.add ("full"); };
    }

    // Declared before pages, which was given raw pointers to these cards, so that pages is
    // destroyed first.
    std::map<juce::String, std::unique_ptr<ModuleCard>> cards;
    ModulePages pages;
    juce::StringArray events;
};
} // namespace

TEST_F (PagesFixture, RestoresItsLayoutStateForgivingly)
{
    struct Case
    {
        const char* text;
        const char* page;
        bool full;
    };

    for (const auto& c : { Case{ "full:1,page:fx", "fx", true }, Case{ "page:fx,full:1", "fx", true },
                           Case{ "page:nope", "sound", false }, Case{ "full:true", "sound", false },
                           Case{ " page : voice ", "voice", false }, Case{ "", "sound", false },
                           Case{ "page:voice,full:0,extra:9", "voice", false } })
    {
        // Starting from a page and a flag that are both off their defaults shows that a missing or
        // unknown entry falls back to "sound" and 0 instead of keeping the old value.
        pages.restoreLayoutState ("page:motion,full:1"); // something else first
        pages.restoreLayoutState (c.text);
        EXPECT_EQ (pages.getPages()[(size_t)pages.getCurrentPage()].key, c.page) << c.text;
        // The state is written as page, then full, whatever order the text had, and unknown
        // entries such as "extra:9" are dropped.
        EXPECT_EQ (pages.getLayoutState(), juce::String ("page:") + c.page + ",full:" + (c.full ? "1" : "0")) << c.text;
    }
}

TEST_F (PagesFixture, TabsCarryTranslatedTitlesAndTheirCardsInTheTooltip)
{
    const auto& first = pages.getPages()[0];
    EXPECT_EQ (first.tab->getButtonText(), "Sound");
    // The tooltip lists the titles of the cards in the order they were given to addPage.
    EXPECT_EQ (first.tab->getTooltip(), "Open the page: Wavetable, Filter 2, Analog DNA");
    EXPECT_EQ (pages.getFullScreenButton().getButtonText(), "Full Screen");
    EXPECT_EQ (pages.getFullScreenButton().getTooltip(),
               "Full Screen: this page takes the room of the panels above it. Again to go back.");
}

TEST_F (PagesFixture, TabsStackInOneOrTwoColumnsByHeight)
{
    pages.setBounds (0, 0, 1000, 400);
    // The button sits on the bottom edge: 400 - 30 = 370.
    EXPECT_EQ (pages.getFullScreenButton().getBounds(), juce::Rectangle<int> (0, 370, 120, 30));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (pages.getPages()[(size_t)i].tab->getBounds(), juce::Rectangle<int> (0, 36 * i, 120, 33)) << i;

    pages.setBounds (0, 0, 1000, 250);
    EXPECT_EQ (pages.getFullScreenButton().getBounds(), juce::Rectangle<int> (0, 220, 210, 30));
    // Two columns fill row by row: tab 5 is at x = 107 * 1 and y = 36 * 2 = 72. Two tabs of 103
    // with a gap of 4 make the button's width of 210.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (pages.getPages()[(size_t)i].tab->getBounds(),
                   juce::Rectangle<int> (107 * (i % 2), 36 * (i / 2), 103, 33))
            << i;

    // Just enough height for one column.
    pages.setBounds (0, 0, 1000, 276);
    EXPECT_EQ (pages.getFullScreenButton().getWidth(), 120);
    pages.setBounds (0, 0, 1000, 275);
    EXPECT_EQ (pages.getFullScreenButton().getWidth(), 210);
}

TEST_F (PagesFixture, CardsShareTheWidthLessTheGaps)
{
    // Tabs 120 and a gap of 8: the cards' area is 1000 wide from x 128.
    pages.setBounds (0, 0, 1128, 400);
    // Two gaps of 8 leave 984 for wanted widths of 640 + 480 + 300 = 1420. So 984 * 640 / 1420
    // gives 443, 480 gives 333 and 300 gives 208, which add up to 984 again.
    EXPECT_EQ (cards["wavetable"]->getBounds(), juce::Rectangle<int> (128, 0, 443, 400));
    EXPECT_EQ (cards["filter2"]->getBounds(), juce::Rectangle<int> (579, 0, 333, 400));
    EXPECT_EQ (cards["dna"]->getBounds(), juce::Rectangle<int> (920, 0, 208, 400));
    EXPECT_TRUE (cards["wavetable"]->isVisible());
    EXPECT_FALSE (cards["voice"]->isVisible());

    pages.selectPage (3);
    // A card alone on its page gets the whole area, though it asked for 900.
    EXPECT_EQ (cards["matrix"]->getBounds(), juce::Rectangle<int> (128, 0, 1000, 400));
    EXPECT_TRUE (cards["matrix"]->isVisible());
    EXPECT_FALSE (cards["wavetable"]->isVisible());
}

TEST_F (PagesFixture, FullByDefaultPagesHideTheButtonAndFireOnce)
{
    pages.setBounds (0, 0, 1128, 400);
    // Drops whatever the first sizing reported, so only the page change below is counted.
    events.clear();
    ASSERT_FALSE (pages.isFullScreen());

    pages.selectPage (6); // "lofi"
    EXPECT_TRUE (pages.isFullScreen());
    EXPECT_FALSE (pages.getFullScreenButton().isVisible());
    EXPECT_EQ (events, juce::StringArray ({ "layout", "full" }));
    // The page forces full screen without touching the stored flag, which is why leaving it below
    // returns to the normal view.
    EXPECT_EQ (pages.getLayoutState(), "page:lofi,full:0");

    events.clear();
    pages.selectPage (0);
    EXPECT_FALSE (pages.isFullScreen());
    EXPECT_TRUE (pages.getFullScreenButton().isVisible());
    EXPECT_EQ (events, juce::StringArray ({ "layout", "full" }));

    // "Back" on a normal page: full screen first, then the layout.
    events.clear();
    pages.getFullScreenButton().triggerClick();
    // triggerClick posts the click as a message, so the loop has to run before the callbacks can
    // arrive.
    ui_test::runMessageLoopUntil ([&] { return !events.isEmpty(); });
    EXPECT_EQ (events, juce::StringArray ({ "full", "layout" }));
    EXPECT_EQ (pages.getFullScreenButton().getButtonText(), "Back");
    EXPECT_TRUE (pages.isFullScreen());

    events.clear();
    pages.toggleFullScreen (true); // no change, no callback
    EXPECT_TRUE (events.isEmpty());

    // Out of range indices are clamped.
    pages.selectPage (99);
    EXPECT_EQ (pages.getCurrentPage(), 7);
    pages.selectPage (-3);
    EXPECT_EQ (pages.getCurrentPage(), 0);
}

TEST_F (PagesFixture, TabColoursShowTheCurrentPageAndBadgedCards)
{
    cards["fx"]->setBadge ("3");
    pages.refreshTabs();
    const auto colour = [this] (int i)
    { return pages.getPages()[(size_t)i].tab->findColour (juce::TextButton::textColourOffId); };
    EXPECT_EQ (colour (0), currentPalette.accent);
    // Page 5 is not current but holds a card with a badge, which puts its tab between the accent
    // of the current page and the dim colour of page 1.
    EXPECT_EQ (colour (5), currentPalette.text);
    EXPECT_EQ (colour (1), currentPalette.textDim);
    EXPECT_TRUE (pages.getPages()[0].tab->getToggleState());
    EXPECT_FALSE (pages.getPages()[5].tab->getToggleState());
}

TEST_F (PagesFixture, ShowPageContainingFindsACardByItsExactKey)
{
    events.clear();
    // The key differs only in its capital letter, and that is enough to leave the page alone and
    // fire nothing.
    pages.showPageContaining ("Matrix");
    EXPECT_EQ (pages.getCurrentPage(), 0);
    EXPECT_TRUE (events.isEmpty());

    pages.showPageContaining ("matrix");
    EXPECT_EQ (pages.getCurrentPage(), 3);
    pages.showPageContaining ("noise");
    EXPECT_EQ (pages.getCurrentPage(), 7);
}
