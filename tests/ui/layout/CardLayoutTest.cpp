// The card layouts' shared helpers on real knobs, and the cards of the real editor at the sizes where their
// rules change: the knob grid's row choice, the header row after the title, tall from a body of 240, the
// matrix card's capacity and framed form, the lo-fi card's weighted columns, a missing control.

#include "editor/BuiltEditor.h"

#include "ui/editor/CardLayout.h"

#include <set>

using namespace solvantrix;
using namespace built_editor;
using R = juce::Rectangle<int>;

namespace
{
/** Knobs on a private processor's parameters, for the helpers that take plain controls. */
class Knobs
{
public:
    explicit Knobs (int n)
    {
        for (int i = 0; i < n; ++i)
            owned.push_back (std::make_unique<RotaryControl> (processor.getParameterTree(), "syn.macro1", "K",
                                                              juce::Colours::red, "", false));
        for (auto& k : owned)
            list.push_back (k.get());
    }

    SolvantrixAudioProcessor processor{ false };
    std::vector<std::unique_ptr<RotaryControl>> owned;
    std::vector<RotaryControl*> list;
};

class Cards : public ::testing::Test, protected EditorFixture
{
protected:
    void SetUp() override
    {
        ui_test::writeSettings ({ { "presetPanel", "1" } });
        open (Instance::standaloneMain);
    }
    void TearDown() override { close(); }

    juce::Component& control (const char* id) const
    {
        auto* c = editor->findControl (id);
        EXPECT_NE (c, nullptr) << id;
        return *c;
    }

    /** Lays a card out at a size of the test's choosing. */
    ModuleCard& at (const char* key, int w, int h)
    {
        auto& c = card (key);
        c.setBounds (0, 0, w, h);
        return c;
    }

    std::set<int> visibleSlots() const
    {
        std::set<int> shown;
        for (int slot = 1; slot <= 16; ++slot)
            if (editor->findControl ("syn.mtx" + juce::String (slot) + ".source")->isVisible())
                shown.insert (slot);
        return shown;
    }

    static std::set<int> range (int from, int to)
    {
        std::set<int> s;
        for (int i = from; i <= to; ++i)
            s.insert (i);
        return s;
    }
};
} // namespace

TEST (KnobGrid, ChoosesTheRowCountThatGivesTheLargestKnob)
{
    struct Case
    {
        int n, w, h, maxKnob, maxRows, size;
        std::vector<R> cells;
    };

    const Case cases[] = {
        // One row scores min (92, 76, 138), two rows min (136, 76, 54): one row, centred from y + 22.
        { 3, 300, 180, 76, 3, 76, { { 10, 42, 100, 136 }, { 110, 42, 100, 136 }, { 210, 42, 100, 136 } } },
        // One row is unusable (37-unit columns); two rows score min (61, 76, 39).
        { 8,
          300,
          150,
          76,
          2,
          39,
          { { 10, 20, 75, 75 },
            { 85, 20, 75, 75 },
            { 160, 20, 75, 75 },
            { 235, 20, 75, 75 },
            { 10, 95, 75, 75 },
            { 85, 95, 75, 75 },
            { 160, 95, 75, 75 },
            { 235, 95, 75, 75 } } },
        // Two rows win by 24; the short last row is centred in the grid.
        { 5,
          300,
          300,
          76,
          2,
          76,
          { { 10, 34, 100, 136 },
            { 110, 34, 100, 136 },
            { 210, 34, 100, 136 },
            { 60, 170, 100, 136 },
            { 160, 170, 100, 136 } } },
        // A gain of exactly 4 keeps fewer rows (52 against 56); a gain of 5 takes the second row (52 against 57).
        { 2, 120, 184, 76, 2, 52, { { 10, 56, 60, 112 }, { 70, 56, 60, 112 } } },
        { 2, 120, 186, 76, 2, 57, { { 17, 20, 105, 93 }, { 17, 113, 105, 93 } } },
        // Narrow cells keep the knob at 18 at least, the cell at the column's width.
        { 4, 100, 60, 76, 1, 18, { { 10, 20, 25, 60 }, { 35, 20, 25, 60 }, { 60, 20, 25, 60 }, { 85, 20, 25, 60 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.n) + " knobs in " + juce::String (c.w) + " x " + juce::String (c.h));
        Knobs knobs (c.n);
        EXPECT_EQ (cardlayout::layoutKnobGrid (knobs.list, { 10, 20, c.w, c.h }, c.maxKnob, c.maxRows, false), c.size);
        for (size_t i = 0; i < c.cells.size(); ++i)
        {
            EXPECT_EQ (knobs.list[i]->getBounds(), c.cells[i]) << i;
            EXPECT_EQ (knobs.list[i]->getMaxKnobSize(), c.size);
        }
    }

    // Aligned to the top, and nothing at all without knobs or room.
    Knobs three (3);
    cardlayout::layoutKnobGrid (three.list, { 10, 20, 300, 180 }, 76, 3, true);
    EXPECT_EQ (three.list[0]->getBounds(), R (10, 20, 100, 136));
    three.list[0]->setBounds (1, 2, 3, 4);
    EXPECT_EQ (cardlayout::layoutKnobGrid (three.list, { 10, 20, 0, 180 }, 76, 3, false), 0);
    EXPECT_EQ (cardlayout::layoutKnobGrid (three.list, { 10, 20, 300, 0 }, 76, 3, false), 0);
    EXPECT_EQ (cardlayout::layoutKnobGrid ({}, { 10, 20, 300, 180 }, 76, 3, false), 0);
    EXPECT_EQ (three.list[0]->getBounds(), R (1, 2, 3, 4));
}

TEST (CardHelpers, PanelsAndTheHeaderRowAfterTheTitle)
{
    SectionHost host;
    EXPECT_EQ (cardlayout::addPanel (host, { 10, 20, 200, 100 }, "SPEED", juce::Colours::red), R (20, 44, 180, 68));
    EXPECT_EQ (cardlayout::addPanel (host, { 10, 20, 200, 100 }, {}, juce::Colours::red), R (20, 28, 180, 84));
    EXPECT_EQ (cardlayout::addPanel (host, { 0, 0, 8, 10 }, "X", juce::Colours::red), R (10, 24, 0, 0));
    ASSERT_EQ (host.panels.size(), 3u);
    EXPECT_EQ (host.panels[0].title, "SPEED");
    EXPECT_EQ (host.panels[1].bounds, R (10, 20, 200, 100));

    nimbra::text::setLanguage ("en");
    ModuleCard card ("voice", "Voice", juce::Colours::red, 520);
    const auto t = cardlayout::titleWidth ("Voice");
    EXPECT_GT (t, 20);

    struct Case
    {
        int w, h, gap;
        R row, rest;
    };
    for (const auto& c : { Case{ 520, 300, 0, { t + 52, 5, 486 - t - 52, 24 }, { 0, 34, 520, 266 } },
                           Case{ 520, 300, 42, { t + 80, 5, 486 - t - 80, 24 }, { 0, 34, 520, 266 } },
                           Case{ 520, 20, 0, { t + 52, 5, 486 - t - 52, 10 }, { 0, 20, 520, 0 } },
                           Case{ 60, 300, 0, { t + 52, 5, 0, 24 }, { 0, 34, 60, 266 } } })
    {
        juce::Rectangle<int> area (0, 0, c.w, c.h);
        EXPECT_EQ (cardlayout::layoutCardHeader (area, card, c.gap), c.row) << c.w << " " << c.gap;
        EXPECT_EQ (area, c.rest);
    }

    const auto section = cardlayout::titleSection (card, 300, 42);
    EXPECT_EQ (section.bounds, R (8, -3, 292, 34));
    EXPECT_EQ (section.title, "Voice");
    EXPECT_EQ (section.dotColour, juce::Colours::red);
    EXPECT_EQ (section.titleIndent, 42);
}

//==============================================================================
TEST_F (Cards, TheSoundPageCardsShareThePagesWidth)
{
    EXPECT_EQ (card ("wavetable").getBounds(), R (218, 0, 406, 160));
    EXPECT_EQ (card ("filter2").getBounds(), R (632, 0, 304, 160));
    EXPECT_EQ (card ("dna").getBounds(), R (944, 0, 190, 160));

    // Their title sections end where their header controls begin.
    const auto tWave = cardlayout::titleWidth ("Wavetable");
    EXPECT_EQ (card ("wavetable").content.sections.at (0).bounds, R (8, -3, 372 - 84 - 6 - 150 - 8, 34));
    EXPECT_EQ (control ("syn.wt.table").getBounds(), R (372 - 84 - 6 - 150, 5, 150, 24));
    EXPECT_GT (372 - 84 - 6 - 150, tWave + 52);
    // Filter 2 is narrow: the routing choice takes what the title leaves.
    const auto x = cardlayout::titleWidth ("Filter 2") + 52;
    const auto row = 270 - x;
    EXPECT_EQ (control ("syn.flt2.mode").getBounds(), R (270 - row / 2, 5, row / 2, 24));
    EXPECT_EQ (control ("syn.flt.routing").getBounds(), R (x, 5, row - row / 2 - 6, 24));
}

TEST_F (Cards, ABodyOf240IsTallAnd239Short)
{
    for (const auto& [height, tall] : { std::pair{ 284, true }, std::pair{ 283, false } })
    {
        auto& dna = at ("dna", 300, height);
        ASSERT_EQ (dna.content.panels.size(), tall ? 1u : 0u) << height;
        if (tall)
        {
            // The drift view's share of the body above the panel: 240 * 42 / 100 = 100, then a gap of 10.
            EXPECT_EQ (dna.content.panels[0].bounds, R (12, 34 + 100 + 10, 276, 130));
            EXPECT_EQ (dna.content.panels[0].title, "ANALOG CHARACTER");
        }
        EXPECT_EQ (dna.content.sections.at (0).bounds, R (8, -3, 258, 34));

        auto& voice = at ("voice", 520, height);
        EXPECT_EQ (voice.content.panels.size(), tall ? 3u : 0u) << height;

        // The sequencer's body keeps 6 below it: tall from a card of 280.
        auto& seq = at ("seq", 640, height - 4);
        EXPECT_EQ (seq.content.panels.size(), tall ? 1u : 0u) << height;
    }
}

TEST_F (Cards, TheMatrixCardShowsWhatFitsAndFramesFrom300)
{
    // 780 x 250: one column of eight; the page picks the group.
    for (const auto& [page, from] : { std::pair{ 0, 1 }, std::pair{ 1, 1 }, std::pair{ 2, 9 }, std::pair{ 3, 9 } })
    {
        editor->selectMatrixPage (page);
        auto& matrix = at ("matrix", 780, 250);
        EXPECT_EQ (visibleSlots(), range (from, from + 7)) << page;
        for (auto* b : buttonsOn (matrix.content))
            EXPECT_TRUE (b->isVisible());
        EXPECT_TRUE (matrix.content.panels.empty());
    }

    // 820 x 260: two columns of eight, all sixteen; no page buttons.
    auto& matrix = at ("matrix", 820, 260);
    EXPECT_EQ (visibleSlots(), range (1, 16));
    for (auto* b : buttonsOn (matrix.content))
        EXPECT_FALSE (b->isVisible());
    EXPECT_TRUE (matrix.content.panels.empty());
    EXPECT_EQ (matrix.content.labels.size(), 16u);
    // Plain form: pitch min (220 / 8, 34) = 27, controls 23 high, 2 below the row's top; column 2 from
    // 10 + 392 + 16.
    EXPECT_EQ (control ("syn.mtx1.source").getBounds(), R (32, 36, 92, 23));
    EXPECT_EQ (control ("syn.mtx2.source").getBounds(), R (32, 63, 92, 23));
    EXPECT_EQ (control ("syn.mtx9.source").getBounds(), R (418 + 22, 36, 92, 23));

    // 820 x 340: framed, two panels with four headings each.
    at ("matrix", 820, 340);
    ASSERT_EQ (matrix.content.panels.size(), 2u);
    EXPECT_EQ (matrix.content.panels[0].bounds, R (10, 34, 392, 300));
    EXPECT_EQ (matrix.content.panels[1].bounds, R (418, 34, 392, 300));
    juce::StringArray headings;
    for (const auto& l : matrix.content.labels)
        if (l.text.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            headings.add (l.text);
    EXPECT_EQ (headings, juce::StringArray (
                             { "SOURCE", "VIA", "DESTINATION", "AMOUNT", "SOURCE", "VIA", "DESTINATION", "AMOUNT" }));
    EXPECT_EQ (matrix.content.labels.size(), 8u + 16u);
    EXPECT_EQ (matrix.content.labels[0].bounds, R (42, 42, 87, 18)); // L = 350: 25 % from x 10 + 32
    // Rows from (20, 66), pitch min (260 / 8, 52) = 32, controls 28 high.
    EXPECT_EQ (control ("syn.mtx1.source").getBounds(), R (42, 68, 87, 28));
}

TEST_F (Cards, TheLoFiModulesShareTheWidthBeforeTheNoiseColumn)
{
    auto& lofi = at ("lofi", 1016, 554);
    std::map<juce::String, R> labels;
    for (const auto& l : lofi.content.labels)
        labels[l.text] = l.bounds;

    // Shares 113, 189, 189, 151 and 227 of the 876 units before the 124-wide noise column; 7 stay empty.
    EXPECT_EQ (labels["INPUT"], R (16, 172, 101, 22));
    EXPECT_EQ (labels["TUBE COLOR"], R (125 + 40, 172, 181 - 40, 22));
    EXPECT_EQ (labels["TAPE CHARACTER"], R (314 + 40, 172, 141, 22));
    EXPECT_EQ (labels["TAPE MOTION"], R (503 + 40, 172, 103, 22));
    EXPECT_EQ (labels["VINTAGE ECHO"], R (654 + 40, 172, 179, 22));
    EXPECT_EQ (labels["NOISE"], R (888, 172, 120, 22));
    EXPECT_EQ (control ("lofi.tube.on").getBounds(), R (126, 174, 34, 18));
    EXPECT_EQ (control ("lofi.echo.on").getBounds(), R (655, 174, 34, 18));

    auto buttons = buttonsOn (lofi.content);
    ASSERT_EQ (buttons.size(), 3u);
    EXPECT_EQ (buttons[0]->getBounds(), R (1016 - 34 - 110, 6, 110, 22)); // Reset LO-FI
    EXPECT_EQ (buttons[1]->getBounds(), R (1016 - 34 - 228, 6, 110, 22)); // Snapshots
    EXPECT_EQ (buttons[2]->getBounds(), R (888, 196, 116, 24));           // Noise...
    EXPECT_EQ (control ("lofi.routing").getBounds(), R (1016 - 34 - 346, 6, 110, 22));
    EXPECT_EQ (control ("lofi.enable").getBounds(), R (24, 6, 36, 22));
    EXPECT_EQ (lofi.content.sections.at (0).bounds.getRight(), 1016 - 34 - 346);
    EXPECT_EQ (lofi.content.sections.at (0).titleIndent, 42);
}

TEST_F (Cards, ALoFiModuleUsesMoreKnobColumnsOnlyForRowsUnder80)
{
    // Card widths that make the tube column 99, 100 and 150 wide with a 300-high knob area.
    struct Case
    {
        int cardWidth, columnWidth, columns, knobSize;
    };
    for (const auto& c : { Case{ 590, 99, 1, 18 }, Case{ 594, 100, 2, 45 }, Case{ 864, 150, 3, 48 } })
    {
        at ("lofi", c.cardWidth, 484);
        std::set<int> xs;
        const auto firstRow = control ("lofi.tube.drive").getY();
        for (const auto* name : { "drive", "warmth", "character", "bias", "harmonics", "softclip", "output", "mix" })
        {
            auto& knob = dynamic_cast<RotaryControl&> (control ((juce::String ("lofi.tube.") + name).toRawUTF8()));
            if (knob.getY() == firstRow)
                xs.insert (knob.getX());
            EXPECT_EQ (knob.getWidth(), c.columnWidth / c.columns) << c.cardWidth;
            EXPECT_EQ (knob.getMaxKnobSize(), c.knobSize) << c.cardWidth;
        }
        EXPECT_EQ ((int)xs.size(), c.columns) << c.cardWidth;
    }
}

TEST_F (Cards, TitleSectionsShowTheirDotOrGiveWayToTheSwitch)
{
    for (const auto* key : { "arp", "seq", "morph", "lofi" })
        EXPECT_EQ (at (key, 600, 300).content.sections.size(), 1u);
    for (const auto* key : { "arp", "seq", "morph", "lofi" })
        EXPECT_EQ (card (key).content.sections.at (0).titleIndent, 42) << key;
    for (const auto* key : { "voice", "wavetable", "filter2", "dna", "lfo", "modenv", "matrix", "macros", "noise" })
    {
        auto& c = card (key);
        c.setBounds (0, 0, 600, 300);
        ASSERT_EQ (c.content.sections.size(), 1u) << key;
        EXPECT_EQ (c.content.sections[0].titleIndent, 0) << key;
        EXPECT_EQ (c.content.sections[0].title, c.title);
        EXPECT_EQ (c.content.sections[0].dotColour, c.accent);
    }
    EXPECT_EQ (card ("noise").content.sections[0].statusKey, "Noise Generators");

    auto& fx = at ("fx", 680, 300);
    EXPECT_TRUE (fx.content.sections.empty());
    EXPECT_EQ (fx.content.panels.size(), 9u); // tall: a panel per effect
    juce::StringArray names;
    for (const auto& l : fx.content.labels)
        names.add (l.text);
    EXPECT_EQ (names, juce::StringArray (
                          { "DRIVE", "DIST", "EQ", "CHORUS", "PHASER", "FLANGER", "DELAY", "REVERB", "WIDTH" }));
    // The delay's two toggles share a row, its division choice is below them.
    const auto sync = control ("syn.fx.delay.sync").getBounds();
    const auto pingpong = control ("syn.fx.delay.pingpong").getBounds();
    EXPECT_EQ (sync.getY(), pingpong.getY());
    EXPECT_EQ (sync.getRight() + 2, pingpong.getX());
    EXPECT_EQ (control ("syn.fx.delay.division").getY(), sync.getBottom() + 3);
}

TEST_F (Cards, AMissingControlLeavesNoHole)
{
    auto& filter2 = at ("filter2", 480, 160);
    std::vector<R> before;
    for (const auto* id : { "syn.flt.balance", "syn.flt2.cutoff", "syn.flt2.keytrack", "syn.flt2.envAmount" })
        before.push_back (control (id).getBounds());

    // The same card without the resonance knob in the map lays the other four out as four.
    auto& map = const_cast<std::map<juce::String, juce::Component*>&> (editor->getControlMap());
    auto* reso = map.at ("syn.flt2.reso");
    map.erase ("syn.flt2.reso");
    filter2.setBounds (0, 0, 480, 161);
    filter2.setBounds (0, 0, 480, 160);

    Knobs four (4);
    cardlayout::layoutKnobGrid (four.list, { 12, 34, 456, 116 }, 76, 1, false);
    int i = 0;
    for (const auto* id : { "syn.flt.balance", "syn.flt2.cutoff", "syn.flt2.keytrack", "syn.flt2.envAmount" })
    {
        EXPECT_EQ (control (id).getBounds(), four.list[(size_t)i]->getBounds()) << id;
        EXPECT_NE (control (id).getBounds(), before[(size_t)i++]) << id;
    }
    map["syn.flt2.reso"] = reso;
}

TEST_F (Cards, EdgesOfTheCardRules)
{
    // The matrix takes eight rows from a body of 208: a card 248 high shows slots 1 to 8 on page 1, 247 only 5 to 8.
    editor->selectMatrixPage (1);
    at ("matrix", 780, 248);
    EXPECT_EQ (visibleSlots(), range (1, 8));
    at ("matrix", 780, 247);
    EXPECT_EQ (visibleSlots(), range (5, 8));
    editor->selectMatrixPage (0);

    // A short wavetable card wide enough for the knobs to reach their largest size of 76.
    at ("wavetable", 800, 200);
    EXPECT_EQ (dynamic_cast<RotaryControl&> (control ("syn.wt.position")).getMaxKnobSize(), 76);

    // Cards without header controls end their title section 34 before their right edge.
    for (const auto* key : { "dna", "modenv", "macros", "morph" })
        EXPECT_EQ (at (key, 500, 200).content.sections.at (0).bounds, R (8, -3, 458, 34)) << key;
}
