// Every parameter control of the real editor against the committed catalogue table, row by row: order,
// class, binding, the "switch" and "bipolar" properties, caption, accent in every skin, tooltip in every
// language and the card it sits on; the totals, the four parameters without a control, the wavetable's
// second level knob and the metal knobs of the lo-fi lab.

#include "BuiltEditor.h"

#include "ui/look/StyleProperties.h"

#include <set>

using namespace solvantrix;
using namespace built_editor;

namespace
{
// Runs its tests once for each instance kind. A new processor and editor are built for every test,
// so a parameter or skin changed in one does not reach the next.
class ControlCatalogue : public ::testing::TestWithParam<Instance>, protected EditorFixture
{
protected:
    void SetUp() override { open (GetParam()); }
    void TearDown() override { close(); }

    /** The control's own accent: the "accent" property, or an amount bar's colour. */
    static juce::Colour accentOf (juce::Component& control)
    {
        // An amount bar holds its colour itself, so it is asked before the property is looked up.
        if (auto* bar = dynamic_cast<AmountBar*> (&control))
            return bar->getAccent();

        // The fallback is transparent black, so a control without the property does not pass for
        // one with an opaque palette colour.
        return accentFor (&control, juce::Colours::transparentBlack);
    }

    // The tooltip of a rotary or a choice sits on the inner knob or combo box, so those two are
    // asked first. The marker text at the end keeps a control that cannot have a tooltip apart
    // from one whose tooltip is empty.
    static juce::String tooltipOf (juce::Component& control)
    {
        if (auto* rotary = dynamic_cast<RotaryControl*> (&control))
            return rotary->getKnob().getTooltip();
        if (auto* choice = dynamic_cast<ChoiceControl*> (&control))
            return choice->getComboBox().getTooltip();
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&control))
            return client->getTooltip();
        return "<no tooltip>";
    }

    static juce::String captionOf (juce::Component& control)
    {
        if (auto* rotary = dynamic_cast<RotaryControl*> (&control))
            return rotary->getCaption();
        if (auto* choice = dynamic_cast<ChoiceControl*> (&control))
            return choice->getCaption();
        if (auto* toggle = dynamic_cast<ToggleControl*> (&control))
            return toggle->getButtonText();
        // An amount bar ends here, so its caption cell in the table has to be empty.
        return {};
    }

    static bool hasKind (juce::Component& control, const juce::String& kind)
    {
        if (kind == "rotary")
            return dynamic_cast<RotaryControl*> (&control) != nullptr;
        if (kind == "choice")
            return dynamic_cast<ChoiceControl*> (&control) != nullptr;
        if (kind == "toggle")
            return dynamic_cast<ToggleControl*> (&control) != nullptr;
        if (kind == "amountBar")
            return dynamic_cast<AmountBar*> (&control) != nullptr;
        // A kind the table misspells matches no class and fails its row.
        return false;
    }

    /** True when moving the parameter moves this control (rotaries and bars name their parameter). */
    bool isBoundTo (juce::Component& control, const juce::String& id)
    {
        auto* parameter = processor->getParameterTree().getParameter (id);
        if (parameter == nullptr)
            return false;

        // Comparing the parameter pointers is enough for rotaries and bars, and leaves the value
        // untouched.
        if (auto* rotary = dynamic_cast<RotaryControl*> (&control))
            return rotary->getKnob().getParameter() == parameter;
        if (auto* bar = dynamic_cast<AmountBar*> (&control))
            return bar->getParameter() == parameter;

        const auto before = parameter->getValue();
        // Jumps to the end further from the current value, so the parameter really changes: 0.3
        // goes to 1, while 0.5 goes to 0.
        parameter->setValueNotifyingHost (before < 0.5f ? 1.0f : 0.0f);
        bool follows = false;

        // A toggle is on from 0.5 upwards. A choice is compared by item ID, which is one more than
        // its index, since JUCE keeps ID 0 for no selection: index 3 must show ID 4.
        if (auto* toggle = dynamic_cast<ToggleControl*> (&control))
            follows = toggle->getToggleState() == (parameter->getValue() >= 0.5f);
        else if (auto* choice = dynamic_cast<ChoiceControl*> (&control))
            follows = choice->getComboBox().getSelectedId() ==
                      juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())) + 1;

        // Puts the old value back, so the rows tested later start from the same state.
        parameter->setValueNotifyingHost (before);
        return follows;
    }

    /** Compares every owned control with its row; `what` names the skin and language in messages. */
    void compareWithCatalogue (const std::vector<CatalogueRow>& rows, const std::string& what)
    {
        const auto& owned = editor->getOwnedControls();
        // Both sizes are asserted because the loop indexes the controls by row number. A failed
        // assertion leaves only this helper; the calling test goes on to its next skin or
        // language.
        ASSERT_EQ (owned.size(), rows.size()) << what;
        ASSERT_EQ (editor->getControlMap().size(), rows.size()) << what;

        // Collected once per comparison, as a rebuild may replace the components and leave older
        // addresses useless.
        std::set<juce::Component*> inTree;
        walk (*editor, [&] (juce::Component& c) { inTree.insert (&c); });

        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto& row = rows[i];
            auto& control = *owned[i];
            const auto where = what + ", row " + std::to_string (i + 1) + " " + row.id.toStdString();

            // The control found by ID must be the one at the same position in the owned list,
            // which checks the order of the list and the ID map together.
            ASSERT_EQ (editor->findControl (row.id), &control) << where;
            EXPECT_TRUE (inTree.count (&control) == 1 && control.isVisible()) << where;
            EXPECT_TRUE (hasKind (control, row.kind)) << where << " is not a " << row.kind;
            EXPECT_EQ (style::isSet (control, style::switchStyle), row.isSwitch) << where;
            EXPECT_EQ (captionOf (control), row.caption) << where;
            EXPECT_EQ (tooltipOf (control), row.expectedTooltip()) << where;

            // Only a rotary has this knob property to compare, so the table's bipolar cell is not
            // checked for other kinds.
            if (auto* rotary = dynamic_cast<RotaryControl*> (&control))
                EXPECT_EQ (style::isSet (rotary->getKnob(), style::bipolar), row.bipolar) << where;

            // Looked up on every call, since the name stays the same while its colour changes with
            // the applied skin.
            const auto accent = paletteByName (row.accent);
            ASSERT_TRUE (accent.has_value()) << where << ": no palette colour " << row.accent;
            EXPECT_EQ (accentOf (control).getARGB(), accent->getARGB()) << where;

            // A control sits either directly on the canvas or on the content of the card its row
            // names. An unknown card key is reported by card() itself.
            auto* expectedParent =
                row.card == "canvas" ? static_cast<juce::Component*> (&editor->getCanvas()) : &card (row.card).content;
            EXPECT_EQ (control.getParentComponent(), expectedParent) << where << " not on " << row.card;
        }
    }
};
} // namespace

TEST_P (ControlCatalogue, EveryControlMatchesItsRowInEverySkinAndLanguage)
{
    const auto rows = loadCatalogue();
    // Loading skips malformed lines, so a fixed count keeps a shortened table from passing.
    ASSERT_EQ (rows.size(), 384u);

    // Each skin and language is a rebuild on the next tick, so this is also the rebuild's check.
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        tick();
        compareWithCatalogue (rows, "skin " + std::to_string (skin));
    }

    // The skin loop leaves the last skin applied, so the languages are compared in that one.
    // English comes last, as a way back from a translation.
    for (const auto* language : { "es", "ru", "en" })
    {
        nimbra::text::setLanguage (language);
        tick();
        compareWithCatalogue (rows, std::string ("language ") + language);

        // The tables translate every tooltip key, so outside English no tooltip reads as its key.
        if (juce::String (language) != "en")
            for (const auto& row : rows)
                if (row.tooltipPrefix.isEmpty())
                    EXPECT_NE (row.expectedTooltip(), row.tooltipKey) << language << " " << row.id;
    }

    // The noise switches join the generator's name and the translated sentence, then translate again.
    nimbra::text::setLanguage ("es");
    tick();
    auto* mech = dynamic_cast<ToggleControl*> (editor->findControl ("lofi.mech.on"));
    ASSERT_NE (mech, nullptr);
    // Both sides use the same translation call, so this alone would also pass with an untranslated
    // sentence. The check below rules that out by looking for the English words.
    EXPECT_EQ (mech->getTooltip(),
               "Mechanical Noise: " +
                   nimbra::text::tr (
                       "on or off. It plays on its own, with no notes and no input, while NIMBRA LO-FI LAB is on."));
    EXPECT_TRUE (mech->getTooltip().startsWith ("Mechanical Noise: ") &&
                 !mech->getTooltip().contains ("It plays on its own"));
}

TEST_P (ControlCatalogue, EveryControlIsBoundToItsParameter)
{
    // A row without a control is passed over here, because the catalogue test already asserts that
    // each one is found.
    const auto rows = loadCatalogue();
    for (const auto& row : rows)
        if (auto* control = editor->findControl (row.id))
            EXPECT_TRUE (isBoundTo (*control, row.id)) << row.id;
}

TEST_P (ControlCatalogue, TotalsAndTheFourParametersWithoutAControl)
{
    std::map<juce::String, int> kinds;
    int switches = 0, plainToggles = 0, bipolar = 0, metal = 0;

    for (const auto& [id, control] : editor->getControlMap())
    {
        if (auto* rotary = dynamic_cast<RotaryControl*> (control))
        {
            ++kinds["rotary"];
            bipolar += style::isSet (rotary->getKnob(), style::bipolar) ? 1 : 0;
            const auto isMetal = style::isSet (rotary->getKnob(), style::metal);
            metal += isMetal ? 1 : 0;
            // Checked in both directions: a lo-fi rotary must be metal and any other rotary must
            // not be.
            EXPECT_EQ (isMetal, id.startsWith ("lofi.")) << id;
        }
        else if (dynamic_cast<ChoiceControl*> (control) != nullptr)
        {
            ++kinds["choice"];
        }
        else if (dynamic_cast<ToggleControl*> (control) != nullptr)
        {
            ++kinds["toggle"];
            (style::isSet (*control, style::switchStyle) ? switches : plainToggles)++;
        }
        else if (dynamic_cast<AmountBar*> (control) != nullptr)
        {
            ++kinds["amountBar"];
        }
    }

    // The component tree holds the same controls, and the wavetable card's second level knob besides.
    EXPECT_EQ (findAll<RotaryControl> (*editor).size(), 236u);
    EXPECT_EQ (findAll<ChoiceControl> (*editor).size(), 95u);
    EXPECT_EQ (findAll<ToggleControl> (*editor).size(), 38u);
    EXPECT_EQ (findAll<AmountBar> (*editor).size(), 16u);

    // The four kinds add up to the table: 235 + 95 + 38 + 16 = 384. The toggles split into 25
    // switches and 13 plain ones, again 38.
    EXPECT_EQ (kinds["rotary"], 235);
    EXPECT_EQ (kinds["choice"], 95);
    EXPECT_EQ (kinds["toggle"], 38);
    EXPECT_EQ (kinds["amountBar"], 16);
    EXPECT_EQ (switches, 25);
    EXPECT_EQ (plainToggles, 13);
    EXPECT_EQ (metal, 102);
    EXPECT_EQ (bipolar, 35);

    // Every parameter of the processor has its control, except exactly these four.
    std::set<juce::String> withoutControl;
    int parameterCount = 0;
    for (auto* p : processor->getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        ASSERT_NE (withId, nullptr);
        ++parameterCount;
        // The lookup returns null for a parameter without a control, and its ID is collected so
        // that a failure names it.
        if (editor->findControl (withId->paramID) == nullptr)
            withoutControl.insert (withId->paramID);
    }

    // The 384 controls and the four parameters without one make 388. A new parameter has to change
    // these numbers or the set below.
    EXPECT_EQ (parameterCount, 388);
    EXPECT_EQ (withoutControl,
               (std::set<juce::String>{ "main.bypass", "syn.perf.mode", "syn.morph.x", "syn.morph.y" }));
    EXPECT_EQ (editor->findControl ("no.such.id"), nullptr);
}

TEST_P (ControlCatalogue, TheWavetableLevelKnobIsASecondKnobOnTheMixersLevel)
{
    // This knob is not in the control map, so it has to be found by its caption among the rotaries
    // of the card.
    RotaryControl* level = nullptr;
    for (auto* rotary : findAll<RotaryControl> (card ("wavetable").content))
        if (rotary->getCaption() == "Level")
            level = rotary;

    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->getKnob().getTooltip(),
               nimbra::text::tr ("Level of the wavetable oscillator: the same control as WT in the Mixer. At 0 % the "
                                 "wavetable is not heard."));
    EXPECT_EQ (accentFor (level, {}), currentPalette.accent2Bright);
    EXPECT_FALSE (style::isSet (level->getKnob(), style::bipolar));

    // Neither the map nor the owned list may hold the second knob, or the totals and the row order
    // of the catalogue would no longer fit.
    for (const auto& [id, control] : editor->getControlMap())
        EXPECT_NE (control, level) << id;
    for (const auto& control : editor->getOwnedControls())
        EXPECT_NE (control.get(), level);

    auto* mixer = dynamic_cast<RotaryControl*> (editor->findControl ("syn.mix.wt"));
    ASSERT_NE (mixer, nullptr);
    EXPECT_EQ (mixer->getCaption(), "WT");
    EXPECT_EQ (mixer->getParentComponent(), &editor->getCanvas());

    // Turning either one moves the other.
    auto& a = mixer->getKnob();
    auto& b = level->getKnob();
    // Moves the mixer knob to a quarter of its range. The synchronous notification lets the change
    // pass through the parameter to the other knob before the next line reads it.
    a.setValue (a.getMinimum() + 0.25 * (a.getMaximum() - a.getMinimum()), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (b.getValue(), a.getValue());
    b.setValue (b.getMinimum() + 0.8 * (b.getMaximum() - b.getMinimum()), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (a.getValue(), b.getValue());
    // The parameter itself must have followed too; the tolerance allows for the conversion between
    // float and double.
    EXPECT_NEAR (solvantrix::testing::parameterValue (*processor, "syn.mix.wt"), (float)b.getValue(), 1.0e-4f);
}

// Names the test runs after the instance, so a failure reads Standalone or Plugin and not an
// index. GoogleTest allows only letters, digits and underscores in such a name.
INSTANTIATE_TEST_SUITE_P (Instances, ControlCatalogue, ::testing::Values (Instance::standaloneMain, Instance::plugin),
                          [] (const auto& info) { return std::string (instanceName (info.param)); });

//==============================================================================
// The lo-fi rotaries draw the metal knob, whose cap is the same in every skin; other knobs follow the skin.
TEST (MetalKnobs, EveryLoFiRotaryDrawsTheMetalCapInEverySkin)
{
    EditorFixture f;
    f.open (Instance::plugin);

    // Looks the control up anew on each call, because a skin change rebuilds the interface and a
    // kept pointer could be stale.
    const auto centreOf = [&] (const juce::String& id)
    {
        auto* rotary = dynamic_cast<RotaryControl*> (f.editor->findControl (id));
        if (rotary == nullptr)
        {
            ADD_FAILURE() << id;
            return juce::Colour();
        }

        // A fixed size makes the centre fall on the same part of the cap for all knobs. The knob's
        // bounds are relative to the rotary, so they fit the rotary's snapshot directly.
        rotary->setSize (60, 80);
        const auto centre = rotary->getKnob().getBounds().getCentre();
        return ui_test::pixel (ui_test::snapshot (*rotary), centre.x, centre.y);
    };

    // Keeps the IDs and not the controls, since the IDs stay valid through the rebuilds below.
    std::vector<juce::String> lofiIds;
    for (const auto& [id, control] : f.editor->getControlMap())
        if (id.startsWith ("lofi.") && dynamic_cast<RotaryControl*> (control) != nullptr)
            lofiIds.push_back (id);
    // The same number as the metal knobs counted in the totals test. It also keeps the loops below
    // from passing on an empty list.
    ASSERT_EQ (lofiIds.size(), 102u);

    // Skin 0 fills this map on the first pass, and the later skins are compared with it.
    std::map<juce::String, juce::Colour> firstSkin;
    juce::Colour cutoff[numSkins];

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        f.tick();

        for (const auto& id : lofiIds)
        {
            const auto centre = centreOf (id);
            if (skin == 0)
                firstSkin[id] = centre;
            else
                EXPECT_EQ (centre.getARGB(), firstSkin[id].getARGB()) << id << " in skin " << skin;
        }

        // Sampled as the counterpart, a knob without the metal style.
        cutoff[skin] = centreOf ("syn.flt.cutoff");
        if (skin == 0)
            ui_test::saveToGallery (ui_test::snapshot (*f.editor->findControl ("lofi.tube.drive")),
                                    "editor/metal_knob_lofi_tube_drive.png");
    }

    // The plain cutoff knob's cap is a skin colour, so it is not the same everywhere.
    EXPECT_NE (cutoff[0].getARGB(), cutoff[3].getARGB());
    // In the same skin the two caps differ as well, so the metal knob is not just the plain one
    // with a fixed colour.
    EXPECT_NE (cutoff[0].getARGB(), firstSkin["lofi.tube.drive"].getARGB());
    // This test uses the fixture without a TearDown, so it closes by hand, which also brings back
    // skin 0 and English for the tests that follow.
    f.close();
}
