// The "SYNTH" element of the plug-in state and the A/B compare: what is written, what a fresh processor
// takes back, how malformed elements are read, and how the two sides trade places.

#include "PresetTestSupport.h"

namespace solvantrix
{
using namespace solvantrix::testing;

class SynthState : public PresetTest
{
protected:
    // Pastes the two texts into a SYNTH element as they stand, so quotes inside them must already
    // be XML. The check is a non-fatal one because a fatal assertion cannot be used in a function
    // that returns a value.
    std::unique_ptr<juce::XmlElement> stateWith (const juce::String& attributes, const juce::String& children)
    {
        auto xml = juce::parseXML ("<SYNTH " + attributes + ">" + children + "</SYNTH>");
        EXPECT_NE (xml, nullptr);
        return xml;
    }
};

TEST_F (SynthState, AFreshElementListsTheSoundAndTheOutputStageThenExtraThenBothEmptySides)
{
    const auto synth = manager().createStateXml();
    ASSERT_EQ (synth->getTagName(), "SYNTH");

    // The order counts: the loop below compares by position, so an attribute added or moved in the
    // state has to be added or moved here as well.
    const std::pair<const char*, const char*> attributes[] = {
        { "version", "1" }, { "preset", "Init" }, { "index", "0" }, { "dirty", "0" }, { "compareSide", "0" },
    };
    ASSERT_EQ (synth->getNumAttributes(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (synth->getAttributeName (i), attributes[i].first);
        EXPECT_EQ (synth->getAttributeValue (i), attributes[i].second);
    }

    // The expected ids come from the processor's own list, in its order. Ids starting with "lofi."
    // are left out because this element does not carry them.
    juce::StringArray expectedIds;
    for (auto* p : processor().getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            !ranged->getParameterID().startsWith ("lofi."))
            expectedIds.add (ranged->getParameterID());
    // Pins the number of sound parameters. The child positions below build on it, so a new
    // parameter means changing 265 here and in the saving test of the user folder.
    ASSERT_EQ (expectedIds.size(), 265);

    // Children 0 to 264 are the parameters, 265 is EXTRA, 266 and 267 are the two sides. A fatal
    // check, since the loops below fetch children by index without testing for null.
    ASSERT_EQ (synth->getNumChildElements(), 265 + 3);
    for (int i = 0; i < 265; ++i)
    {
        const auto* param = synth->getChildElement (i);
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (param->getStringAttribute ("id"), expectedIds[i]);
    }
    // The loop above has shown that children and ids share one order, so the id's place in the
    // list is also its child's place. The value is written in real units, not as 0 to 1.
    EXPECT_FLOAT_EQ (
        (float)synth->getChildElement (expectedIds.indexOf ("syn.flt.cutoff"))->getDoubleAttribute ("value"), 12000.0f);

    EXPECT_EQ (synth->getChildElement (265)->getTagName(), "EXTRA");
    for (int side = 0; side < 2; ++side)
    {
        const auto* compare = synth->getChildElement (266 + side);
        EXPECT_EQ (compare->getTagName(), "COMPARE");
        EXPECT_EQ (compare->getIntAttribute ("side", -1), side);
        // No toggle has happened yet, so neither side has stored a sound.
        EXPECT_EQ (compare->getNumChildElements(), 0);
    }
}

TEST_F (SynthState, AFreshProcessorTakesBackValuesBypassBothSidesAndTheCurrentPreset)
{
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    juce::Random random (42);
    // Each draw from 0 to 1 goes to real units, is snapped to a legal step and goes back, so
    // stepped parameters hold values they can really take. The bypass is left out because the test
    // sets it by hand further down.
    const auto randomise = [&]
    {
        for (auto* p : processor().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (const auto& id = ranged->getParameterID(); !id.startsWith ("lofi.") && id != "main.bypass")
                    ranged->setValueNotifyingHost (
                        ranged->convertTo0to1 (ranged->getNormalisableRange().snapToLegalValue (
                            ranged->convertFrom0to1 (random.nextFloat()))));
    };

    randomise();
    manager().toggleCompare(); // B starts as a copy of A
    randomise();               // edits on B
    manager().toggleCompare(); // back to A
    randomise();
    manager().toggleCompare(); // B again, A keeps the last edits
    // Set after the last toggle, so the live sound carries an edit that came after both sides were
    // stored. Live values and stored sides must therefore survive separately.
    set ("main.bypass", 1.0f);
    set ("syn.flt.cutoff", 1234.0f);
    ASSERT_TRUE (manager().isDirty());

    juce::MemoryBlock state;
    processor().getStateInformation (state);

    SolvantrixAudioProcessor fresh (false);
    fresh.setStateInformation (state.getData(), (int)state.getSize());
    auto& restored = fresh.getPresetManager();

    // Both processors build the same parameter list, so index i means the same parameter in each.
    // Values are compared as 0 to 1 with a small tolerance, because they travelled as real units.
    const auto& ours = processor().getParameters();
    const auto& theirs = fresh.getParameters();
    for (int i = 0; i < ours.size(); ++i)
        if (!dynamic_cast<juce::RangedAudioParameter*> (ours[i])->getParameterID().startsWith ("lofi."))
            EXPECT_NEAR (theirs[i]->getValue(), ours[i]->getValue(), 1.0e-6f) << ours[i]->getName (64);
    EXPECT_FLOAT_EQ (parameterValue (fresh, "main.bypass"), 1.0f);

    for (int side = 0; side < 2; ++side)
    {
        const auto a = manager().getCompareSlot (side), b = restored.getCompareSlot (side);
        ASSERT_EQ (a.size(), b.size());
        // Without this, two empty sides would have equal sizes and the loop would pass without
        // comparing anything.
        ASSERT_FALSE (a.empty());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i].id, b[i].id);
            EXPECT_EQ (a[i].value, b[i].value) << a[i].id;
        }
    }
    // Three toggles from side 0 lead to 1, 0 and 1. The edits only mark Init as changed; they do
    // not take away its index or name.
    EXPECT_EQ (restored.getCompareSide(), 1);
    EXPECT_EQ (restored.getCurrentIndex(), 0);
    EXPECT_EQ (restored.getCurrentPresetName(), "Init");
    EXPECT_TRUE (restored.isDirty());
}

TEST_F (SynthState, MalformedElementsAreReadByTheirRules)
{
    // Enough user entries that index 3 names a real entry.
    for (const auto* name : { "A1", "A2", "A3" })
        writeText (userPresetFolder().getChildFile (juce::String (name) + ".svpreset"), presetText (name, {}));
    // The name is read from the list, not assumed, because the entry at 3 depends on how many
    // factory presets come before the user files.
    const auto nameAt3 = manager().getEntry (3).name;

    set ("syn.flt.cutoff", 600.0f);
    // The refused element carries both a side and a cutoff, so a reader that applied even part of
    // it before refusing would show in the checks below.
    auto wrongRoot =
        juce::parseXML ("<SOLVANTRIX compareSide=\"1\"><PARAM id=\"syn.flt.cutoff\" value=\"100\"/></SOLVANTRIX>");
    EXPECT_FALSE (manager().setStateFromXml (*wrongRoot));
    EXPECT_NEAR (get ("syn.flt.cutoff"), 600.0f, 0.01f);
    EXPECT_EQ (manager().getCompareSide(), 0);
    EXPECT_EQ (manager().getCurrentIndex(), 0);

    // One element to read and the state expected after it. Whatever a row leaves out must come
    // back as side 0, index -1, name "Init", bypass off and cutoff 12000.
    struct Case
    {
        const char* what;
        juce::String attributes, children;
        int side, index;
        juce::String name;
        bool bypass;
        float cutoff;
    };
    const auto name100 = juce::String::repeatedString ("n", 100);
    const auto bypassAt = [] (const char* v)
    { return "<PARAM id=\"main.bypass\" value=\"" + juce::String (v) + "\"/>"; };
    // Side numbers are held to 0 and 1, so 7 reads as 1 and -2 as 0. An index counts only when the
    // entry there has the given name. Bypass is on above 0.5, not at it, and of two entries the
    // last wins. A value that is missing or not finite gives the default.
    const Case cases[] = {
        { "lower-case tag, side 7", "compareSide=\"7\"", "", 1, -1, "Init", false, 12000.0f },
        { "side -2", "compareSide=\"-2\"", "", 0, -1, "Init", false, 12000.0f },
        { "long name", "preset=\"" + name100 + "\"", "", 0, -1, name100.substring (0, 64), false, 12000.0f },
        { "index and its name", "index=\"3\" preset=\"" + nameAt3 + "\"", "", 0, 3, nameAt3, false, 12000.0f },
        { "index with another name", "index=\"3\" preset=\"Other\"", "", 0, -1, "Other", false, 12000.0f },
        { "bypass 0.5", "", bypassAt ("0.5"), 0, -1, "Init", false, 12000.0f },
        { "bypass 0.51", "", bypassAt ("0.51"), 0, -1, "Init", true, 12000.0f },
        { "last bypass decides", "", bypassAt ("1") + bypassAt ("0"), 0, -1, "Init", false, 12000.0f },
        { "a value", "", "<PARAM id=\"syn.flt.cutoff\" value=\"440\"/>", 0, -1, "Init", false, 440.0f },
        { "nan", "", "<PARAM id=\"syn.flt.cutoff\" value=\"nan\"/>", 0, -1, "Init", false, 12000.0f },
        { "inf", "", "<PARAM id=\"syn.flt.cutoff\" value=\"inf\"/>", 0, -1, "Init", false, 12000.0f },
        { "no value", "", "<PARAM id=\"syn.flt.cutoff\"/>", 0, -1, "Init", false, 12000.0f },
    };

    for (const auto& c : cases)
    {
        // All three start away from their defaults, so a row that expects a default proves that
        // the read put it back and did not just leave the old value.
        set ("syn.flt.cutoff", 600.0f);
        set ("main.output", -5.0f);
        set ("main.bypass", 1.0f);
        // The label picks the spelling of the tag: a row whose text starts with "lower" gets a
        // lower-case one. Renaming that row changes what it tests.
        auto xml =
            juce::parseXML ((juce::String (c.what).startsWith ("lower") ? "<synth " : "<SYNTH ") + c.attributes + ">" +
                            c.children + (juce::String (c.what).startsWith ("lower") ? "</synth>" : "</SYNTH>"));
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_TRUE (manager().setStateFromXml (*xml)) << c.what;
        EXPECT_EQ (manager().getCompareSide(), c.side) << c.what;
        EXPECT_EQ (manager().getCurrentIndex(), c.index) << c.what;
        EXPECT_EQ (manager().getCurrentPresetName(), c.name) << c.what;
        EXPECT_EQ (get ("main.bypass") > 0.5f, c.bypass) << c.what;
        EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), c.cutoff) << c.what;
        EXPECT_FLOAT_EQ (get ("main.output"), 0.0f) << c.what; // no entry: the default
        EXPECT_FALSE (manager().isDirty()) << c.what;
    }

    // Any non-zero number reads as dirty, not just 1.
    EXPECT_TRUE (manager().setStateFromXml (*stateWith ("dirty=\"2\"", "")));
    EXPECT_TRUE (manager().isDirty());
}

TEST_F (SynthState, CompareKeepsTwoSoundsAndTradesThemAsOneUndoStep)
{
    // Counts what the host is told. The first toggle fills side B with a copy of A, so no value
    // moves and the count has to stay 0.
    HostNotifications notifications (processor());
    manager().toggleCompare();
    EXPECT_EQ (manager().getCompareSide(), 1);
    EXPECT_EQ (notifications.count.load(), 0);

    set ("syn.flt.cutoff", 800.0f);
    manager().toggleCompare();
    EXPECT_EQ (manager().getCompareSide(), 0);
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 12000.0f);
    EXPECT_EQ (undoDescription(), "Compare");
    manager().toggleCompare();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 800.0f);

    // One undo takes back the whole trade made by the last toggle, and one redo repeats it.
    processor().getUndoManager().undo();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 12000.0f);
    processor().getUndoManager().redo();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 800.0f);

    // Copy makes both sides this sound: a toggle then changes nothing.
    manager().copyToOtherSide();
    // The trades above did change values, so the count is cleared before the toggle that must stay
    // silent.
    notifications.count = 0;
    manager().toggleCompare();
    EXPECT_EQ (notifications.count.load(), 0);
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 800.0f);
    EXPECT_EQ (manager().getCompareSide(), 0);

    // A load on side B keeps B active and both stored sides.
    set ("syn.flt.cutoff", 950.0f);
    // The toggle first stores the live 950 in side 0, then brings back the 800 that the copy had
    // put in side 1.
    manager().toggleCompare(); // B active, A holds 950
    // Reads the stored side, not the live parameter. A side without a cutoff entry, such as an
    // empty one, gives -1, which matches none of the expected values.
    const auto cutoffIn = [this] (int side)
    {
        for (const auto& v : manager().getCompareSlot (side))
            if (v.id == "syn.flt.cutoff")
                return v.value;
        return -1.0f;
    };
    EXPECT_NEAR (cutoffIn (0), 950.0f, 0.01f);
    EXPECT_NEAR (cutoffIn (1), 800.0f, 0.01f);
    // The load replaces only the live sound. Side 1 still holds the 800 stored earlier, and side 0
    // keeps its 950 for the next toggle.
    ASSERT_TRUE (manager().loadInitPreset());
    EXPECT_EQ (manager().getCompareSide(), 1);
    EXPECT_NEAR (cutoffIn (0), 950.0f, 0.01f);
    EXPECT_NEAR (cutoffIn (1), 800.0f, 0.01f);
    manager().toggleCompare();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 950.0f);
}

} // namespace solvantrix
