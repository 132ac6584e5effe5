// The "SEQUENCE" element: a written sequence reads back field for field, and every bad or missing piece
// falls back to its default or its range.

#include "engine/arp/SequenceState.h"

#include <gtest/gtest.h>

namespace solvantrix
{

namespace
{
    // Members are filled by position in fieldsOf, defaults and the case table, so a change of
    // order here must be repeated in those places.
    struct Fields
    {
        bool on;
        int pitch;
        float velocity, gate, probability;
        int ratchet;
        float mod;
    };

    Fields fieldsOf (const SequencerStep& s)
    {
        return { s.on.load(),          s.pitch.load(),   s.velocity.load(), s.gate.load(),
                 s.probability.load(), s.ratchet.load(), s.mod.load() };
    }

    // The checks do not abort, so one call can report several wrong fields, with where naming the
    // step or XML. Floats may differ by up to 4 ULPs.
    void expectFields (const SequencerStep& step, const Fields& f, const std::string& where)
    {
        const auto got = fieldsOf (step);
        EXPECT_EQ (got.on, f.on) << where;
        EXPECT_EQ (got.pitch, f.pitch) << where;
        EXPECT_FLOAT_EQ (got.velocity, f.velocity) << where;
        EXPECT_FLOAT_EQ (got.gate, f.gate) << where;
        EXPECT_FLOAT_EQ (got.probability, f.probability) << where;
        EXPECT_EQ (got.ratchet, f.ratchet) << where;
        EXPECT_FLOAT_EQ (got.mod, f.mod) << where;
    }

    const Fields defaults{ true, 0, 0.8f, 0.5f, 1.0f, 1, 0.0f };

    std::unique_ptr<juce::XmlElement> parse (const char* text)
    {
        return juce::parseXML (juce::String (text));
    }
} // namespace

TEST (SequenceState, SixtyFourRandomStepsReadBackExactly)
{
    SequencerSteps written;
    juce::Random random (1234);
    for (int i = 0; i < SequencerSteps::numSteps; ++i)
    {
        auto& s = written[i];
        s.on.store (random.nextBool());
        // The upper end of a juce integer range is exclusive, so this draws -24 to 24, and the
        // ratchet below 1 to 4. Values outside the reader's limits would be clamped and could not
        // come back unchanged.
        s.pitch.store (random.nextInt ({ -24, 25 }));
        s.velocity.store (random.nextFloat());
        s.gate.store (0.05f + 0.95f * random.nextFloat());
        s.probability.store (random.nextFloat());
        s.ratchet.store (random.nextInt ({ 1, 5 }));
        s.mod.store (random.nextFloat() * 2.0f - 1.0f);
    }
    // nextFloat stays below 1, so the top velocity has to be set by hand. Both values are whole
    // numbers, which the text checks below depend on.
    written[3].velocity.store (1.0f);
    written[3].mod.store (-1.0f);

    const auto xml = writeSequenceState (written);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "SEQUENCE");
    EXPECT_EQ (xml->getNumAttributes(), 0);
    ASSERT_EQ (xml->getNumChildElements(), 64);

    const auto* first = xml->getChildElement (0);
    const juce::StringArray order{ "on", "pitch", "velocity", "gate", "probability", "ratchet", "mod" };
    ASSERT_EQ (first->getNumAttributes(), order.size());
    for (int a = 0; a < order.size(); ++a)
        EXPECT_EQ (first->getAttributeName (a), order[a]);

    // Whole numbers are written without a decimal point; the text survives a trip through the file form.
    EXPECT_EQ (xml->getChildElement (3)->getStringAttribute ("velocity"), "1");
    EXPECT_EQ (xml->getChildElement (3)->getStringAttribute ("mod"), "-1");

    const auto reparsed = juce::parseXML (xml->toString());
    ASSERT_NE (reparsed, nullptr);
    SequencerSteps read;
    read[0].pitch.store (12);
    readSequenceState (read, *reparsed);

    // The floats are compared exactly here, because the tolerance in expectFields would hide
    // digits lost in the text.
    for (int i = 0; i < SequencerSteps::numSteps; ++i)
    {
        const auto w = fieldsOf (written[i]), r = fieldsOf (read[i]);
        EXPECT_EQ (r.on, w.on) << i;
        EXPECT_EQ (r.pitch, w.pitch) << i;
        EXPECT_EQ (r.velocity, w.velocity) << i;
        EXPECT_EQ (r.gate, w.gate) << i;
        EXPECT_EQ (r.probability, w.probability) << i;
        EXPECT_EQ (r.ratchet, w.ratchet) << i;
        EXPECT_EQ (r.mod, w.mod) << i;
    }
}

TEST (SequenceState, OutOfRangeAndMalformedFieldsAreClampedOrDefaulted)
{
    struct Case
    {
        const char* step;
        Fields expected;
    };

    // Out-of-range numbers go to the nearest limit: pitch 30 gives 24 and gate 0 gives 0.05.
    // Fractions of whole-number fields are cut off, not rounded: 3.7 gives 3 and ratchet 2.9 gives
    // 2. Twenty-digit numbers end at the limit instead of wrapping round. An unreadable "on" gives
    // false although a missing one gives true, and "nan" gives the default velocity while "inf"
    // gives the highest gate.
    const Case cases[] = {
        { R"(<STEP pitch="30" ratchet="0" gate="0"/>)", { true, 24, 0.8f, 0.05f, 1.0f, 1, 0.0f } },
        { R"(<STEP/>)", defaults },
        { R"(<STEP on="0" pitch="-99" velocity="2" gate="5" probability="-1" ratchet="17" mod="-3"/>)",
          { false, -24, 1.0f, 1.0f, 0.0f, 4, -1.0f } },
        { R"(<STEP on="7" pitch="3.7" ratchet="2.9" velocity="0.25"/>)", { true, 3, 0.25f, 0.5f, 1.0f, 2, 0.0f } },
        { R"(<STEP on="-1" pitch="99999999999999999999" ratchet="-99999999999999999999"/>)",
          { true, 24, 0.8f, 0.5f, 1.0f, 1, 0.0f } },
        { R"(<STEP on="abc" pitch="x5" velocity="nan" gate="inf" mod="abc"/>)",
          { false, 0, 0.8f, 1.0f, 1.0f, 1, 0.0f } },
        { R"(<step on="1" pitch=" 12" velocity="0.5"/>)", { true, 12, 0.5f, 0.5f, 1.0f, 1, 0.0f } },
    };

    for (const auto& c : cases)
    {
        // The joined string is a temporary that lives until the end of this statement, which is
        // long enough because parse copies the text.
        const auto xml = parse ((juce::String ("<SEQUENCE>") + c.step + "</SEQUENCE>").toRawUTF8());
        ASSERT_NE (xml, nullptr) << c.step;
        SequencerSteps steps;
        readSequenceState (steps, *xml);
        expectFields (steps[0], c.expected, c.step);
        // The element holds one step, so its bad values must not reach the next one.
        expectFields (steps[1], defaults, c.step);
    }
}

TEST (SequenceState, AShortElementLeavesTheRestAtDefaultsAndOtherChildrenAreSkipped)
{
    juce::String text ("<Sequence>");
    for (int i = 0; i < 10; ++i)
    {
        text << "<STEP pitch=\"" << (i + 1) << "\" ratchet=\"4\"/>";
        // This child follows the fifth STEP. If it took up a place, step 5 would read pitch 20
        // instead of 6 and the later steps would move up by one.
        if (i == 4)
            text << "<NOTE pitch=\"20\"/>some text";
    }
    text << "</Sequence>";

    SequencerSteps steps;
    for (int i = 0; i < SequencerSteps::numSteps; ++i)
        steps[i].on.store (false); // edits the read replaces

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    readSequenceState (steps, *xml);

    for (int i = 0; i < 10; ++i)
        expectFields (steps[i], { true, i + 1, 0.8f, 0.5f, 1.0f, 4, 0.0f }, "step " + std::to_string (i));
    for (int i = 10; i < SequencerSteps::numSteps; ++i)
        expectFields (steps[i], defaults, "step " + std::to_string (i));

    // Children past the 64th are ignored.
    juce::XmlElement longer ("SEQUENCE");
    // The six extra children carry pitch 5, so a reader that wrapped round would leave 5 in steps
    // 0 to 5 instead of 1.
    for (int i = 0; i < 70; ++i)
        longer.createNewChildElement ("STEP")->setAttribute ("pitch", i < 64 ? 1 : 5);
    readSequenceState (steps, longer);
    for (int i = 0; i < SequencerSteps::numSteps; ++i)
        EXPECT_EQ (steps[i].pitch.load(), 1) << i;

    // An empty element gives the defaults.
    readSequenceState (steps, juce::XmlElement ("SEQUENCE"));
    // Step 0 held pitch 1 from the read before, so the defaults here show that it was reset.
    expectFields (steps[0], defaults, "empty");
}

} // namespace solvantrix
