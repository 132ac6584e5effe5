// The real editor against the committed table of every visible control's and picture's place, worked out from
// the layout rules by scripts/compute_layout_bounds.py: each page, normal and full screen, with the preset panel
// open and closed, on a standalone main instance and on a plug-in instance. Also the project's own check that every
// visible control of some size lies inside its card, or on the canvas inside one of its sections.

#include "editor/BuiltEditor.h"

#include "ui/editor/CardLayout.h"

#include <map>
#include <set>

using namespace solvantrix;
using namespace built_editor;
using R = juce::Rectangle<int>;

namespace
{
struct StateKey
{
    int panel, source;
    juce::String page;
    int full;

    bool operator<(const StateKey& o) const
    {
        return std::tie (panel, source, page, full) < std::tie (o.panel, o.source, o.page, o.full);
    }
};

/** A control's place, and its largest knob size when it is a knob (-1 otherwise). */
struct Place
{
    R bounds;
    int knob = -1;

    bool operator== (const Place& o) const { return bounds == o.bounds && knob == o.knob; }
    bool operator!= (const Place& o) const { return !(*this == o); }
    juce::String toString() const { return bounds.toString() + (knob >= 0 ? ", knob " + juce::String (knob) : ""); }
};

using Places = std::map<juce::String, Place>;

std::map<StateKey, Places> loadTable()
{
    std::map<StateKey, Places> table;
    juce::StringArray lines;
    ui_test::testData ("layout_bounds.txt").readLines (lines);
    for (const auto& line : lines)
    {
        if (line.isEmpty() || line.startsWith ("#"))
            continue;
        juce::StringArray c;
        c.addTokens (line, "\t", "");
        if (c.size() != 10)
        {
            ADD_FAILURE() << "bad line: " << line;
            continue;
        }
        table[{ c[0].getIntValue(), c[1].getIntValue(), c[2], c[3].getIntValue() }][c[4]] =
            Place{ R (c[5].getIntValue(), c[6].getIntValue(), c[7].getIntValue(), c[8].getIntValue()),
                   c[9] == "-" ? -1 : c[9].getIntValue() };
    }
    return table;
}

class LayoutTable : public ::testing::Test, protected EditorFixture
{
protected:
    void TearDown() override { close(); }

    void openInstance (bool standalone)
    {
        window.reset();
        editor.reset();
        processor.reset();
        ui_test::writeSettings ({ { "presetPanel", "1" } });
        const solvantrix::testing::WrapperScope scope (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                  : juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<SolvantrixAudioProcessor> (standalone);
        // The tick shows as many step-page buttons as the length has pages: 64 steps show all four.
        solvantrix::testing::setParameter (*processor, "syn.seq.length", 2.0f);
        reopen();
    }

    void setState (const StateKey& key)
    {
        if (editor->isPresetPanelOpen() != (key.panel == 1))
            editor->togglePresetPanel();
        auto* pages = editor->getModulePages();
        for (size_t i = 0; i < pages->getPages().size(); ++i)
            if (pages->getPages()[i].key == key.page)
                pages->selectPage ((int)i);
        pages->toggleFullScreen (key.full == 1);
        editor->timerCallback(); // what the tick shows or hides at the default settings
    }

    /** The name a component has in the table: its parameter ID, or the name of the card's button or view. */
    juce::String nameOf (juce::Component& c, const juce::String& cardKey, std::map<juce::String, int>& counters)
    {
        if (auto it = reverse.find (&c); it != reverse.end())
            return it->second;
        if (dynamic_cast<juce::MidiKeyboardComponent*> (&c) != nullptr)
            return "@keyboard";
        if (dynamic_cast<ModeSwitch*> (&c) != nullptr)
            return cardKey == "arp" ? "@arpMode" : "@seqMode";
        if (dynamic_cast<RotaryControl*> (&c) != nullptr && cardKey == "wavetable")
            return "@wtLevel";
        if (dynamic_cast<SourceBar*> (&c) != nullptr)
            return "@sourceBar";
        // the input meters are added before the output meters
        if (dynamic_cast<LevelMeter*> (&c) != nullptr)
            return counters[cardKey + ".level"]++ == 0 ? "@inputMeter" : "@outputMeter";
        if (dynamic_cast<VuMeter*> (&c) != nullptr)
            return counters[cardKey + ".vu"]++ == 0 ? "@inputVu" : "@outputVu";
        if (dynamic_cast<SignalChainView*> (&c) != nullptr)
            return "@signalChain";
        if (dynamic_cast<EnvelopeView*> (&c) != nullptr)
            return counters["envelopes"]++ == 0 ? "@env3View" : "@env4View";
        const std::pair<bool, const char*> views[] = {
            { dynamic_cast<WavetableView*> (&c) != nullptr, "@wtView" },
            { dynamic_cast<FilterCurveView*> (&c) != nullptr, "@filterView" },
            { dynamic_cast<DriftView*> (&c) != nullptr, "@driftView" },
            { dynamic_cast<LfoShapeView*> (&c) != nullptr, "@lfoView" },
            { dynamic_cast<ArpView*> (&c) != nullptr, "@arpView" },
            { dynamic_cast<VoiceView*> (&c) != nullptr, "@voiceView" },
            { dynamic_cast<StepGrid*> (&c) != nullptr, "@stepGrid" },
            { dynamic_cast<MorphPad*> (&c) != nullptr, "@morphPad" },
        };
        for (const auto& [isView, name] : views)
            if (isView)
                return name;
        if (dynamic_cast<juce::TextButton*> (&c) != nullptr)
        {
            const std::map<juce::String, juce::StringArray> buttons{
                { "wavetable", { "@wtEdit" } },
                { "lfo", { "@lfoButton1", "@lfoButton2", "@lfoButton3", "@lfoButton4" } },
                { "matrix", { "@matrixPage1", "@matrixPage2", "@matrixPage3", "@matrixPage4" } },
                { "seq",
                  { "@lane1", "@lane2", "@lane3", "@lane4", "@lane5", "@lane6", "@seqPage1", "@seqPage2", "@seqPage3",
                    "@seqPage4" } },
                { "morph", { "@morphStore1", "@morphStore2", "@morphStore3", "@morphClear" } },
                { "lofi", { "@resetLoFi", "@snapshots", "@noise" } },
            };
            const auto index = counters[cardKey]++;
            if (auto it = buttons.find (cardKey); it != buttons.end() && index < it->second.size())
                return it->second[index];
        }
        return "?" + cardKey + "." + juce::String (typeid (c).name());
    }

    /** Every visible control, in canvas coordinates; also checks that each lies inside its card or section. */
    Places collect()
    {
        reverse.clear();
        for (const auto& [id, c] : editor->getControlMap())
            reverse[c] = id;

        Places places;
        auto& canvas = editor->getCanvas();
        std::map<juce::String, int> counters;
        for (auto* child : canvas.getChildren())
        {
            // the preset browser and the header bar sit in cards of their own, not in a section; their
            // own tests place them
            if (!child->isVisible() || child == editor->getModulePages() || child == editor->getPresetBrowser() ||
                child == editor->getHeaderBar())
                continue;
            const auto name = nameOf (*child, "canvas", counters);
            places[name] = placeOf (*child, child->getBounds());

            if (!child->getBounds().isEmpty())
            {
                // the source bar has a glass card of its own below the sections
                bool inside = false;
                for (const auto& s : canvas.sections)
                    inside = inside || s.bounds.contains (child->getBounds());
                if (dynamic_cast<SourceBar*> (child) != nullptr)
                    inside = std::find (canvas.cardRects.begin(), canvas.cardRects.end(), child->getBounds()) !=
                             canvas.cardRects.end();
                EXPECT_TRUE (inside) << name << " " << child->getBounds().toString() << " lies in no section";
            }
        }

        for (int i = 0; i < Editor::numCards; ++i)
        {
            auto* card = editor->getCard (i);
            if (card == nullptr || !card->isVisible())
                continue;
            for (auto* child : card->content.getChildren())
            {
                if (!child->isVisible())
                    continue;
                const auto name = nameOf (*child, card->key, counters);
                places[name] = placeOf (*child, canvas.getLocalArea (child, child->getLocalBounds()));
                if (!child->getBounds().isEmpty())
                {
                    EXPECT_TRUE (card->content.getLocalBounds().contains (child->getBounds()))
                        << name << " " << child->getBounds().toString() << " leaves the card " << card->key << " "
                        << card->getLocalBounds().toString();
                }
            }
        }
        return places;
    }

    static Place placeOf (juce::Component& c, R bounds)
    {
        auto* knob = dynamic_cast<RotaryControl*> (&c);
        return { bounds, knob != nullptr ? knob->getMaxKnobSize() : -1 };
    }

    std::map<juce::Component*, juce::String> reverse;
};
} // namespace

TEST_F (LayoutTable, TitleWidthsOfTheTableAreThoseOfTheEmbeddedFont)
{
    nimbra::text::setLanguage ("en");
    juce::StringArray lines;
    ui_test::testData ("card_title_widths.txt").readLines (lines);
    int checked = 0;
    for (const auto& line : lines)
    {
        if (line.isEmpty() || line.startsWith ("#"))
            continue;
        const auto title = line.upToFirstOccurrenceOf ("\t", false, false);
        EXPECT_EQ (cardlayout::titleWidth (title), line.fromFirstOccurrenceOf ("\t", false, false).getIntValue())
            << title << "\t" << cardlayout::titleWidth (title);
        ++checked;
    }
    EXPECT_EQ (checked, 6);
}

TEST_F (LayoutTable, EveryVisibleControlSitsWhereTheRulesPutIt)
{
    const auto table = loadTable();
    ASSERT_EQ (table.size(), 4u * 14u); // four combinations of panel and source bar, fourteen page forms

    for (const auto standalone : { true, false })
    {
        openInstance (standalone);
        for (const auto& [key, expected] : table)
        {
            if (key.source != (standalone ? 1 : 0))
                continue;
            const auto state = juce::String ("panel ") + juce::String (key.panel) + ", source bar " +
                               juce::String (key.source) + ", page " + key.page + ", full " + juce::String (key.full);
            SCOPED_TRACE (state);
            setState (key);
            const auto actual = collect();

            int faults = 0;
            for (const auto& [name, rect] : expected)
            {
                auto it = actual.find (name);
                if (it == actual.end())
                    ADD_FAILURE() << name << " is not shown; expected at " << rect.toString() << (++faults, "");
                else if (it->second != rect)
                    ADD_FAILURE() << name << " at " << it->second.toString() << "; expected " << rect.toString()
                                  << (++faults, "");
            }
            for (const auto& [name, rect] : actual)
                if (expected.count (name) == 0)
                    ADD_FAILURE() << name << " is shown at " << rect.toString() << " but not in the table"
                                  << (++faults, "");
            if (faults > 0)
                return; // one state's faults are enough to read
        }
    }
}
