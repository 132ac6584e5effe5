// The stored corners: the staging hand-over that never makes the audio thread wait, and the "MORPH"
// element with the bad input a state or shared preset may carry.

#include "engine/morph/MorphCorners.h"

#include <gtest/gtest.h>

namespace solvantrix
{
namespace
{
    // The staging tests hand converted records over and take them as the audio thread would; no
    // corner reaches the blend until a take succeeds. The other tests work on the maps of
    // parameter IDs that a state stores, which are separate from the converted records. Records
    // are indexed from 0, but corners from 1: record 0 is corner B, which the rest of the class
    // calls 1, since A is the live sound and is not stored.
    std::array<SynthParams, MorphCorners::numStored> recordsWithCutoffs (float b, float c, float d)
    {
        std::array<SynthParams, MorphCorners::numStored> records{};
        records[0].filter1.cutoff = b;
        records[1].filter1.cutoff = c;
        records[2].filter1.cutoff = d;
        return records;
    }

    std::unique_ptr<juce::XmlElement> parse (const char* text)
    {
        auto xml = juce::parseXML (juce::String (text));
        EXPECT_NE (xml, nullptr);
        return xml;
    }

    SynthParams liveWithCutoff (float cutoffHz)
    {
        SynthParams live;
        live.filter1.cutoff = cutoffHz;
        return live;
    }
} // namespace

TEST (MorphCornersStaging, StagedCornersReachTheBlendAtTheNextTake)
{
    MorphCorners corners;
    const auto live = liveWithCutoff (1000.0f);

    // Only the flag for B is set. The zero cutoffs of C and D belong to absent corners and must
    // not enter the blend.
    corners.stage (recordsWithCutoffs (4000.0f, 0.0f, 0.0f), { true, false, false });
    EXPECT_FLOAT_EQ (corners.blend (live, 1.0f, 0.0f).filter1.cutoff, 1000.0f) << "nothing active before a take";

    corners.takeStaged();
    EXPECT_TRUE (corners.isActive (1));
    EXPECT_FALSE (corners.isActive (2));
    EXPECT_NEAR (corners.blend (live, 1.0f, 0.0f).filter1.cutoff, 4000.0f, 0.01f);
    EXPECT_FLOAT_EQ (corners.blend (live, 0.0f, 1.0f).filter1.cutoff, 1000.0f) << "C absent counts as A";
}

TEST (MorphCornersStaging, AHeldLockKeepsThePreviousCornersUntilALaterBlock)
{
    MorphCorners corners;
    const auto live = liveWithCutoff (1000.0f);

    corners.stage (recordsWithCutoffs (4000.0f, 0.0f, 0.0f), { true, false, false });
    corners.takeStaged();
    // Staged while the 4000 Hz set is active; until the next successful take both exist side by
    // side.
    corners.stage (recordsWithCutoffs (250.0f, 0.0f, 0.0f), { true, false, false });

    {
        // A publish that collides with the block: the take must not wait and must not see half a copy.
        const juce::SpinLock::ScopedLockType held (corners.stagingLockForTesting());
        // The same thread holds the lock, and a juce::SpinLock is not re-entrant, so a take that
        // waited for it would hang the test here.
        corners.takeStaged();
        EXPECT_NEAR (corners.blend (live, 1.0f, 0.0f).filter1.cutoff, 4000.0f, 0.01f);
    }

    // The lock was released at the end of the scope above. The missed take must not have dropped
    // the staged set, so this one brings in 250 Hz without another publish.
    corners.takeStaged();
    EXPECT_NEAR (corners.blend (live, 1.0f, 0.0f).filter1.cutoff, 250.0f, 0.01f);

    // The flags alone decide: all false is a valid publish and switches B off again.
    corners.stage ({}, { false, false, false });
    corners.takeStaged();
    EXPECT_FALSE (corners.isActive (1)) << "a publish of no corners clears the active ones";
}

TEST (MorphCornersMaps, OnlyCornersBToDAreStored)
{
    MorphCorners corners;
    // Index 0 is the live sound and 4 is past the last corner, so both calls have to be ignored
    // without touching a neighbour.
    corners.setCorner (0, { { "syn.flt.cutoff", 1.0f } });
    corners.setCorner (4, { { "syn.flt.cutoff", 1.0f } });
    corners.setCorner (2, { { "syn.flt.cutoff", 300.0f } });

    EXPECT_FALSE (corners.hasCorner (0));
    EXPECT_FALSE (corners.hasCorner (1));
    EXPECT_TRUE (corners.hasCorner (2));
    // An index out of range reads as an empty map.
    EXPECT_EQ (corners.getCorner (4).size(), 0u);

    corners.clear();
    EXPECT_FALSE (corners.hasCorner (2));
}

TEST (MorphCornersMaps, PerformanceIdsAreRecognised)
{
    // One ID for each of the four groups that belong to playing rather than to the sound.
    for (const auto* id : { "syn.perf.mode", "syn.arp.rate", "syn.seq.length", "syn.morph.x" })
        EXPECT_TRUE (MorphCorners::isPerformanceParameterId (id)) << id;
    // The near misses show that the dot counts: syn.performance and syn.morphine begin like a
    // group but have no dot after perf or morph.
    for (const auto* id : { "syn.flt.cutoff", "syn.performance", "lofi.mix", "syn.morphine" })
        EXPECT_FALSE (MorphCorners::isPerformanceParameterId (id)) << id;
}

TEST (MorphState, WritesStoredCornersInOrderAndReadsThemBack)
{
    MorphCorners corners;
    // D is set before B, so the order in the element cannot come from the order of the calls.
    corners.setCorner (3, { { "syn.volume", -6.5f }, { "syn.flt.cutoff", 440.25f } });
    corners.setCorner (1,
                       { { "syn.osc1.coarse", -7.0f }, { "syn.amp.attack", 0.123456f }, { "syn.flt.cutoff", 99.0f } });

    const auto xml = corners.writeMorphState();
    ASSERT_EQ (xml->getTagName(), "MORPH");
    // The empty corner C is not written, not even as an empty element.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "B");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("name"), "D");

    const auto* b = xml->getChildElement (0);
    ASSERT_EQ (b->getNumChildElements(), 3);
    EXPECT_EQ (b->getChildElement (0)->getStringAttribute ("id"), "syn.amp.attack") << "ascending ID order";
    EXPECT_EQ (b->getChildElement (1)->getStringAttribute ("id"), "syn.flt.cutoff");
    EXPECT_EQ (b->getChildElement (2)->getStringAttribute ("id"), "syn.osc1.coarse");

    // Through text, as a state carries it.
    const auto reparsed = juce::parseXML (xml->toString());
    MorphCorners restored;
    // Left over from before the read and absent from the element, so it has to disappear.
    restored.setCorner (2, { { "syn.flt.reso", 50.0f } });
    // Called without a parameter tree, so the values are taken as they are, with no range to hold
    // them to.
    restored.readMorphState (*reparsed);

    // The maps have to match exactly, so 0.123456 must come back from the text as the same float.
    EXPECT_EQ (restored.getCorner (1), corners.getCorner (1));
    EXPECT_FALSE (restored.hasCorner (2)) << "a read replaces every corner";
    EXPECT_EQ (restored.getCorner (3), corners.getCorner (3));
}

TEST (MorphState, BadInputIsSkippedPieceByPiece)
{
    MorphCorners corners;
    // The names A and E and the missing name match no stored corner. Within C the value 1e400 is
    // too large for a number and reads as infinity, so it is dropped like inf and nan, while the
    // second cutoff, 350.5, replaces 300.
    corners.readMorphState (*parse (R"(<MORPH>
        <CORNER name="Bright"><PARAM id="syn.flt.cutoff" value="100"/></CORNER>
        <CORNER name="A"><PARAM id="syn.flt.cutoff" value="1"/></CORNER>
        <CORNER name="E"><PARAM id="syn.flt.cutoff" value="1"/></CORNER>
        <CORNER><PARAM id="syn.flt.cutoff" value="1"/></CORNER>
        <CORNER name="C">
          <PARAM id="syn.flt.cutoff" value="300"/>
          <PARAM id="syn.flt.reso"/>
          <PARAM id="syn.amp.attack" value="nan"/>
          <PARAM id="syn.amp.decay" value="inf"/>
          <PARAM id="syn.amp.release" value="abc"/>
          <PARAM id="syn.amp.sustain" value="1e400"/>
          <PARAM value="5"/>
          <PARAM id="syn.flt.cutoff" value="350.5"/>
        </CORNER>
        <corner name="D"><param id="syn.volume" value="-3"/></corner>
        <CORNER name="D"><PARAM id="syn.volume" value="-9"/></CORNER>
      </MORPH>)"));

    // Whole maps are compared, so an extra entry that slipped through would fail as well as a
    // missing one.
    EXPECT_EQ (corners.getCorner (1), (MorphCorners::CornerMap{ { "syn.flt.cutoff", 100.0f } }))
        << "only the first letter of the name counts";
    EXPECT_EQ (corners.getCorner (2), (MorphCorners::CornerMap{ { "", 5.0f }, { "syn.flt.cutoff", 350.5f } }))
        << "missing and non-finite values are skipped; a later entry replaces an earlier one";
    EXPECT_EQ (corners.getCorner (3), (MorphCorners::CornerMap{ { "syn.volume", -9.0f } }))
        << "a second corner D replaces the first; tags ignore case";

    corners.readMorphState (*parse ("<SEQUENCE/>"));
    EXPECT_TRUE (corners.hasCorner (1)) << "another element changes nothing";

    // An empty MORPH element is a valid state with no corners, unlike a foreign element, which is
    // ignored.
    corners.readMorphState (*parse ("<MORPH/>"));
    EXPECT_FALSE (corners.hasCorner (1));
    EXPECT_FALSE (corners.hasCorner (3));
}

} // namespace solvantrix
