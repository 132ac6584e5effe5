// Corners against a real parameter tree: where their values come from, the conversion at publish time,
// and the range every stored value is held to before it can reach the engine.

#include "support/ProcessorHarness.h"

#include "engine/morph/MorphCornerValues.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Corner values travel from a map, a state, the knobs or a preset into the stored corners; a
    // publish then converts them with the parameter tree and stages them, and a take makes them
    // active for the blend. The fixture keeps corners of its own beside a real processor, so the
    // tests run each step by hand on one thread. Knob changes go through the processor and reach
    // the blend as the live sound, which is corner A.
    struct Fixture
    {
        SolvantrixAudioProcessor processor{ false };
        // Refers into the processor, so the processor has to be declared, and thereby built,
        // first.
        juce::AudioProcessorValueTreeState& tree = processor.getParameterTree();
        ParameterSnapshot snapshot;
        MorphCorners corners;

        Fixture() { snapshot.bind (tree); }

        SynthParams publishedAt (float x, float y)
        {
            // The order matters: the publish only stages the corners, and the blend would still
            // use the earlier ones without the take.
            publishMorphCorners (corners, snapshot, tree);
            corners.takeStaged();
            return corners.blend (snapshot.readSynthParamsFromParameters(), x, y);
        }
    };
} // namespace

TEST (MorphConversion, APublishFreezesTheCornerWithLiveValuesForWhatItLacks)
{
    Fixture f;
    setParameter (f.processor, "syn.flt.reso", 40.0f);
    // Resonance is left out on purpose, so it has to come from the knob, and the unknown ID must
    // not disturb the publish.
    f.corners.setCorner (1, { { "syn.flt.cutoff", 200.0f }, { "no.such.id", 3.0f } });

    publishMorphCorners (f.corners, f.snapshot, f.tree);
    f.corners.takeStaged();
    // The knobs move after the take, so a corner that still followed them would show 0.9 and 10
    // kHz at B.
    setParameter (f.processor, "syn.flt.reso", 90.0f);
    setParameter (f.processor, "syn.flt.cutoff", 10000.0f);

    const auto live = f.snapshot.readSynthParamsFromParameters();
    const auto atB = f.corners.blend (live, 1.0f, 0.0f);
    EXPECT_NEAR (atB.filter1.cutoff, 200.0f, 0.01f);
    EXPECT_NEAR (atB.filter1.resonance, 0.4f, 1.0e-6f) << "the knob's value at publish time, not now";
    EXPECT_NEAR (f.corners.blend (live, 0.0f, 0.0f).filter1.resonance, 0.9f, 1.0e-6f) << "A follows the knobs";
}

TEST (MorphConversion, ValuesFromAStateAreHeldToTheirParameterRange)
{
    Fixture f;
    const auto xml = juce::parseXML (R"(<MORPH><CORNER name="B">
        <PARAM id="syn.flt.cutoff" value="1e9"/>
        <PARAM id="syn.osc1.coarse" value="-1e9"/>
        <PARAM id="syn.lfo1.division" value="20"/>
        <PARAM id="syn.uni.chord" value="-4"/>
        <PARAM id="syn.amp.attack" value="-50"/>
        <PARAM id="some.unknown" value="1e30"/>
      </CORNER></MORPH>)");
    // The tree supplies the ranges that the values are held to.
    f.corners.readMorphState (*xml, &f.tree);

    const auto stored = f.corners.getCorner (1);
    EXPECT_FLOAT_EQ (stored.at ("syn.flt.cutoff"), 20000.0f);
    EXPECT_FLOAT_EQ (stored.at ("syn.osc1.coarse"), -24.0f);
    // The lower end is read from the parameter itself, so the test does not depend on its number.
    EXPECT_FLOAT_EQ (stored.at ("syn.amp.attack"),
                     f.tree.getParameter ("syn.amp.attack")->getNormalisableRange().start);
    EXPECT_FLOAT_EQ (stored.at ("some.unknown"), 1.0e30f) << "unknown IDs are kept and never used";

    const auto b = f.publishedAt (1.0f, 0.0f);
    EXPECT_FLOAT_EQ (b.filter1.cutoff, 20000.0f);
    EXPECT_EQ (b.osc[0].coarse, -24);
    // Index 20 lies past the end of the list of divisions and lands on its last entry; the
    // negative chord index below lands on 0.
    EXPECT_DOUBLE_EQ (b.lfo[0].divisionBeats, 0.375) << "the last division";
    EXPECT_EQ (b.unisonChord, 0);
    EXPECT_TRUE (std::isfinite (b.ampEnv.attack) && b.ampEnv.attack >= 0.0f);
}

TEST (MorphConversion, CornerFromKnobsHoldsEverySoundParameterButNoPerformanceOne)
{
    Fixture f;
    setParameter (f.processor, "syn.flt.cutoff", 777.0f);
    setParameter (f.processor, "syn.osc2.coarse", 5.0f);

    const auto map = morphCornerFromKnobs (f.tree);
    EXPECT_NEAR (map.at ("syn.flt.cutoff"), 777.0f, 0.01f);
    EXPECT_FLOAT_EQ (map.at ("syn.osc2.coarse"), 5.0f);
    for (const auto& [id, value] : map)
    {
        EXPECT_TRUE (id.startsWith ("syn.")) << id;
        EXPECT_FALSE (MorphCorners::isPerformanceParameterId (id)) << id;
    }
    // Leaving these out keeps a corner from carrying the pad position or the arpeggiator with it.
    EXPECT_EQ (map.count ("syn.morph.x"), 0u);
    EXPECT_EQ (map.count ("syn.arp.rate"), 0u);

    f.corners.setCorner (2, map);
    // One stored corner equals the knobs and the others are empty, so empty corners do not count
    // as a difference.
    EXPECT_FALSE (morphCornersDifferFromKnobs (f.corners, f.tree));
    setParameter (f.processor, "syn.flt.cutoff", 780.0f);
    EXPECT_TRUE (morphCornersDifferFromKnobs (f.corners, f.tree));
}

TEST (MorphConversion, CornerFromAPresetTakesDefaultsForWhatThePresetLacks)
{
    Fixture f;
    // If a missing value were taken from the knob, the corner would hold 80 here.
    setParameter (f.processor, "syn.flt.drive", 80.0f);

    PresetEntry preset;
    // One ID given twice, one value far above its range and one that is not a number; drive is
    // missing altogether.
    preset.values = { { "syn.flt.cutoff", 500.0f },
                      { "syn.flt.cutoff", 650.0f },
                      { "syn.flt.reso", 1.0e6f },
                      { "syn.flt.keytrack", std::numeric_limits<float>::quiet_NaN() } };

    const auto map = morphCornerFromPreset (f.tree, preset);
    const auto plainDefault = [&f] (const char* id)
    {
        // The parameter reports its default as 0..1, while the corner map holds plain units, so it
        // is converted before the comparison.
        auto* p = f.tree.getParameter (id);
        return p->convertFrom0to1 (p->getDefaultValue());
    };
    EXPECT_NEAR (map.at ("syn.flt.cutoff"), 650.0f, 0.01f) << "the later entry counts";
    EXPECT_FLOAT_EQ (map.at ("syn.flt.reso"), 100.0f) << "held to the range";
    EXPECT_FLOAT_EQ (map.at ("syn.flt.drive"), plainDefault ("syn.flt.drive")) << "the default, not the knob";
    // A NaN entry is treated as if the preset did not have it.
    EXPECT_FLOAT_EQ (map.at ("syn.flt.keytrack"), plainDefault ("syn.flt.keytrack"));
    EXPECT_EQ (map.count ("syn.perf.mode"), 0u);
}

} // namespace solvantrix
