// What a request may change and what the result lists: names, the groups of the layout, new sounds and
// variations, kept parameters and the level floor, over a real processor's tree.

#include "RandomizerSupport.h"

#include <set>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Every test gets its own processor, so values set with setPlain last for that test only, but
    // remain in force between the blocks inside it.
    struct RandomizerRequest : ::testing::Test
    {
        SolvantrixAudioProcessor processor{ false };
        juce::AudioProcessorValueTreeState& tree = processor.getParameterTree();

        // Starts a new source on each call. Calls that give no seed all use 7, so two of them
        // differ only by their request and by what the tree holds at that time.
        std::vector<ParamValue> generate (RandomizeOptions options, juce::int64 seed = 7)
        {
            juce::Random random (seed);
            return generateRandomSound (tree, options, random);
        }

        // Requires an id that exists in the layout: for an unknown one getParameter returns null,
        // which is dereferenced here.
        juce::RangedAudioParameter& parameter (const juce::String& id) { return *tree.getParameter (id); }

        float current (const juce::String& id)
        {
            // The parameter stores a position from 0 to 1, and the conversion turns it into the
            // plain units that the results use.
            auto& p = parameter (id);
            return p.convertFrom0to1 (p.getValue());
        }

        float defaultOf (const juce::String& id)
        {
            auto& p = parameter (id);
            return p.convertFrom0to1 (p.getDefaultValue());
        }

        // Tells whether a variation has to leave the parameter alone. The two casts recognise
        // choice and integer parameters by their type, whatever they report as discrete.
        bool isStepped (const juce::String& id)
        {
            auto& p = parameter (id);
            return p.isDiscrete() || p.isBoolean() || dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr ||
                   dynamic_cast<juce::AudioParameterInt*> (&p) != nullptr;
        }
    };

    // The mask adds up group bits: 1 Oscillators, 2 Filter, 4 Envelopes, 8 Modulation, 16 Effects
    // and 32 Voice, so 63 is all of them and 44 is 4 + 8 + 32. The default amount of 1 asks for a
    // new sound; from 0.998 down the tests expect a variation.
    RandomizeOptions request (int character, int mask, float amount = 1.0f, juce::StringArray kept = {})
    {
        RandomizeOptions o;
        o.character = character;
        o.groupMask = mask;
        o.amount = amount;
        o.keptIds = kept;
        return o;
    }

    juce::StringArray idsOf (const std::vector<ParamValue>& values)
    {
        juce::StringArray ids;
        for (const auto& v : values)
            ids.add (v.id);
        return ids;
    }
} // namespace

TEST (RandomizerNames, GroupsCharactersAndCategories)
{
    EXPECT_EQ (getRandomGroupNames(),
               juce::StringArray ({ "Oscillators", "Filter", "Envelopes", "Modulation", "Effects", "Voice" }));
    EXPECT_EQ (getCharacterNames(), juce::StringArray ({ "Any", "Bass", "Lead", "Pad", "Pluck", "Keys", "FX" }));

    const char* categories[] = { "Experimental", "Classic Bass", "Analog Leads",     "Pads",
                                 "Plucks",       "Keys",         "FX & Sound Design" };
    // The position in the list is the character number, so the order has to follow that of the
    // names above.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ (getCategoryForCharacter (c), categories[c]) << c;
    // A number beyond either end falls back to the category of "Any" and doesn't read outside the
    // list.
    EXPECT_EQ (getCategoryForCharacter (7), "Experimental");
    EXPECT_EQ (getCategoryForCharacter (-1), "Experimental");
}

// The rows pair ids that look alike but belong apart. Envelope 3's attack is in group 4 while its
// destination is in 8; "syn.fx.trim" has no group, but "syn.fx.trimmed" has, so the exception
// matches the whole id and not its beginning. Upper case matches nothing.
TEST (RandomizerGroups, IdsByRule)
{
    const std::pair<const char*, int> rows[] = {
        { "syn.fx.trim", 0 },
        { "syn.volume", 0 },
        { "syn.extLevel", 0 },
        { "syn.fx.delay.mix", 16 },
        { "syn.uni.voices", 1 },
        { "syn.osc4.phase", 1 },
        { "syn.mix.ring", 1 },
        { "syn.sub.wave", 1 },
        { "syn.mod.sync", 1 },
        { "syn.wt.table", 1 },
        { "syn.flt2.mode", 2 },
        { "syn.flt.routing", 2 },
        { "syn.env.curve", 4 },
        { "syn.amp.attack", 4 },
        { "syn.fenv.release", 4 },
        { "syn.env3.attack", 4 },
        { "syn.env4.sustain", 4 },
        { "syn.env3.dest", 8 },
        { "syn.env4.amount", 8 },
        { "syn.lfo1.shape", 8 },
        { "syn.lfo4.amount", 8 },
        { "syn.voice.glide", 32 },
        { "syn.dna.drift", 32 },
        { "syn.macro1", 0 },
        { "syn.morph.x", 0 },
        { "syn.mtx1.amount", 0 },
        { "syn.arp.rate", 0 },
        { "syn.seq.swing", 0 },
        { "syn.perf.mode", 0 },
        { "SYN.osc1.wave", 0 },
        { "main.output", 0 },
        { "lofi.mix", 0 },
        { "syn.fx.trimmed", 16 },
        { "syn.env5.dest", 0 },
        { "", 0 },
    };
    for (const auto& [id, group] : rows)
        EXPECT_EQ (getRandomGroup (id), group) << id;
}

TEST_F (RandomizerRequest, TheLayoutsGroupsHoldTheirParameters)
{
    std::map<int, int> counts;
    int syn = 0;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged->getParameterID().startsWith ("syn."))
        {
            // A missing key starts at 0 in the map, so each group counts from zero without any
            // setup.
            ++counts[getRandomGroup (ranged->getParameterID())];
            ++syn;
        }

    // The seven counts add up to this total: 50 + 13 + 17 + 40 + 44 + 9 = 173 with a group, and 88
    // without. The 173 returns below as the number of changeable ids, so a parameter added to a
    // group changes the expectations there too.
    EXPECT_EQ (syn, 261);
    EXPECT_EQ (counts[1], 50);
    EXPECT_EQ (counts[2], 13);
    EXPECT_EQ (counts[4], 17);
    EXPECT_EQ (counts[8], 40);
    EXPECT_EQ (counts[16], 44);
    EXPECT_EQ (counts[32], 9);
    EXPECT_EQ (counts[0], 88);
}

TEST_F (RandomizerRequest, PatchWritesOnlyChangeableIdsAndReadsZeroForUnknownOnes)
{
    const std::set<juce::String> changeable{ "syn.flt.cutoff" };
    juce::Random random (1);
    RandomPatch patch (random, changeable);
    // Written straight into the map, as set() would refuse an id that isn't changeable. The value
    // 12 can then show that the refused write below left it alone.
    patch.workingValues["syn.flt.reso"] = 12.0f;

    patch.set ("syn.flt.cutoff", 123456.0f); // stored as given, not clamped
    patch.set ("syn.flt.reso", 99.0f);
    patch.set ("syn.unknown", 5.0f);

    EXPECT_EQ (patch.get ("syn.flt.cutoff"), 123456.0f);
    EXPECT_EQ (patch.get ("syn.flt.reso"), 12.0f);
    EXPECT_EQ (patch.get ("syn.unknown"), 0.0f);
    // Reading an unknown id must not add it: operator[] on the map would have left an entry of 0
    // behind.
    EXPECT_EQ (patch.workingValues.count ("syn.unknown"), 0u);
}

// Follows the size and order of the result through the extremes of a request. The blocks share one
// processor, so a value set in one of them is still there for the next.
TEST_F (RandomizerRequest, NewSoundsAndVariationsByMaskAndKeptIds)
{
    const auto all = changeableIds (processor);
    ASSERT_EQ (all.size(), 173);

    // A new sound with every group: the 173 changeable IDs in ascending order, then volume and trim.
    {
        const auto result = generate (request (1, 63));
        ASSERT_EQ (result.size(), 175u);
        // The set sorts the ids by the comparison of juce::String, which gives the expected order
        // without relying on the order of the layout.
        std::set<juce::String> sorted (all.begin(), all.end());
        size_t i = 0;
        for (const auto& id : sorted)
            EXPECT_EQ (result[i++].id, id);
        EXPECT_EQ (result[173].id, "syn.volume");
        EXPECT_EQ (result[173].value, -6.0f);
        EXPECT_EQ (result[174].id, "syn.fx.trim");
        EXPECT_EQ (result[174].value, 0.0f);
    }

    // No group: nothing at all, for both kinds.
    EXPECT_TRUE (generate (request (2, 0, 1.0f)).empty());
    EXPECT_TRUE (generate (request (2, 0, 0.5f)).empty());

    // Everything kept: only the volume and the trim, unless those are kept too.
    {
        const auto result = generate (request (3, 63, 1.0f, all));
        ASSERT_EQ (result.size(), 2u);
        EXPECT_EQ (result[0].id, "syn.volume");
        EXPECT_EQ (result[0].value, -6.0f);
        EXPECT_EQ (result[1].id, "syn.fx.trim");
        EXPECT_EQ (result[1].value, 0.0f);

        // Adding the two level ids to the kept list empties the result, so they obey it like any
        // other parameter even though they belong to no group.
        auto keptLevels = all;
        keptLevels.addArray (juce::StringArray{ "syn.volume", "syn.fx.trim" });
        EXPECT_TRUE (generate (request (3, 63, 1.0f, keptLevels)).empty());
        EXPECT_EQ (idsOf (generate (request (3, 16, 1.0f, { "syn.volume" }))).indexOf ("syn.volume"), -1);
        const auto noTrim = idsOf (generate (request (3, 16, 1.0f, { "syn.fx.trim" })));
        // Without the trim the volume moves up to the last place, which shows that keeping one of
        // the two doesn't take the other away.
        EXPECT_EQ (noTrim[noTrim.size() - 1], "syn.volume");
    }

    // Volume and trim come with the Oscillators, Filter or Effects group only.
    for (const auto& [mask, levels] :
         { std::pair{ 1, true }, { 2, true }, { 16, true }, { 4, false }, { 8, false }, { 32, false }, { 44, false } })
    {
        // The masks cover each single group, and 44 shows that the three groups without levels
        // don't bring them in together either.
        const auto ids = idsOf (generate (request (4, mask)));
        EXPECT_EQ (ids.contains ("syn.volume"), levels) << mask;
        EXPECT_EQ (ids.contains ("syn.fx.trim"), levels) << mask;
    }

    // Envelopes only: the 17 envelope IDs, the curve at its default.
    {
        // Set away from its default first, as otherwise a curve of 0 in the result would not show
        // that the generator put it back. The 17 ids are four stages for each of four envelopes,
        // plus this curve.
        setPlain (processor, "syn.env.curve", 40.0f);
        const auto result = generate (request (5, 4));
        ASSERT_EQ (result.size(), 17u);
        for (const auto& v : result)
            EXPECT_EQ (getRandomGroup (v.id), 4) << v.id;
        EXPECT_EQ (valueIn (result, "syn.env.curve"), 0.0f);
    }

    // The kind turns at 0.999.
    EXPECT_EQ (generate (request (0, 63, 0.999f)).size(), 175u);
    // A variation lists the continuous parameters only: of the 173 changeable ids 64 are stepped,
    // which leaves 109, and volume and trim aren't added.
    EXPECT_EQ (generate (request (0, 63, 0.998f)).size(), 109u);
}

// Starts from values off their defaults, because a variation moves from the current sound. A
// generator that started from the defaults instead would fail the checks for a negative amount.
TEST_F (RandomizerRequest, AVariationMovesOnlyContinuousValuesAlongTheirTravel)
{
    setPlain (processor, "syn.flt.cutoff", 500.0f);
    setPlain (processor, "syn.flt.reso", 33.0f);
    setPlain (processor, "syn.amp.attack", 100.0f);
    setPlain (processor, "syn.osc1.wave", 4.0f);
    setPlain (processor, "syn.uni.voices", 3.0f);

    const auto result = generate (request (0, 63, 0.45f));
    ASSERT_EQ (result.size(), 109u);
    for (const auto& v : result)
    {
        EXPECT_FALSE (isStepped (v.id)) << v.id;
        EXPECT_NE (v.id, "syn.volume");
        EXPECT_NE (v.id, "syn.fx.trim");
    }

    // A negative amount returns the current values, off their defaults included.
    const auto unchanged = generate (request (0, 63, -1.0f));
    ASSERT_EQ (unchanged.size(), 109u);
    for (const auto& v : unchanged)
        EXPECT_FLOAT_EQ (v.value, current (v.id)) << v.id;
    EXPECT_EQ (valueIn (unchanged, "syn.flt.cutoff"), current ("syn.flt.cutoff"));
    EXPECT_NEAR (*valueIn (unchanged, "syn.flt.reso"), 33.0f, 1.0e-4f);
    EXPECT_NEAR (*valueIn (unchanged, "syn.amp.attack"), 100.0f, 0.01f);

    // With one seed the moves scale with the amount along the knob's normalised travel, within one step.
    int moved = 0;
    for (const auto seed : { spreadSeed (3), spreadSeed (11), spreadSeed (29) })
    {
        // One seed gives all three runs the same draws, so only the amount differs between them.
        // The run at 0.998 shows direction and full distance, and the other two are measured
        // against it.
        const auto little = generate (request (0, 63, 0.2f), seed);
        const auto more = generate (request (0, 63, 0.45f), seed);
        const auto most = generate (request (0, 63, 0.998f), seed);
        ASSERT_EQ (little.size(), more.size());
        for (size_t i = 0; i < little.size(); ++i)
        {
            ASSERT_EQ (little[i].id, more[i].id);
            auto& p = parameter (little[i].id);
            const auto& range = p.getNormalisableRange();
            // Snapped first, because the current value may lie between two steps of the range.
            const auto from = range.convertTo0to1 (range.snapToLegalValue (current (little[i].id)));
            const auto to = range.convertTo0to1 (most[i].value);
            // Linear in the normalised position, not in plain units. From 0.30 with the largest
            // run at 0.799, the travel is 0.499, and 0.2 / 0.998 of it is 0.1, so the expected
            // position is 0.40.
            const auto expectedLittle = range.convertFrom0to1 (from + (to - from) * 0.2f / 0.998f);
            // A range without an interval has no step, so a thousandth of the value stands in for
            // it: about 0.5 at 500. The small constant keeps the margin above zero when the value
            // is 0.
            const auto step = juce::jmax (range.interval, 1.0e-3f * std::abs (expectedLittle) + 1.0e-4f);
            EXPECT_NEAR (little[i].value, expectedLittle, step * 1.01f) << little[i].id;

            const auto moveLittle = range.convertTo0to1 (little[i].value) - from;
            const auto moveMore = range.convertTo0to1 (more[i].value) - from;
            // The interval divided by the length is one step on a linear range; on a skewed one
            // its width varies with the position. The margin of four such steps also covers that
            // both compared values have been rounded.
            const auto normalisedStep = range.interval > 0.0f ? range.interval / (range.end - range.start) : 1.0e-3f;
            EXPECT_NEAR (moveLittle, moveMore * 0.2f / 0.45f, 4.0f * normalisedStep) << little[i].id;
            // Parameters that hardly move would satisfy the proportion with any amount. Of the 327
            // comparisons, more than 100 have to travel over one percent of the range.
            if (std::abs (moveMore) > 0.01f)
                ++moved;
        }
    }
    EXPECT_GT (moved, 100);
}

// For a new sound "not drawn" means the default and not the current value, so nothing of the
// previous sound is left over in a chosen group.
TEST_F (RandomizerRequest, ANewSoundReturnsWhatNoGeneratorWritesToItsDefault)
{
    setPlain (processor, "syn.lfo1.shape", 3.0f);
    setPlain (processor, "syn.lfo1.dest", 5.0f);
    setPlain (processor, "syn.lfo1.amount", 70.0f);
    setPlain (processor, "syn.lfo1.phase", 90.0f);

    const auto result = generate (request (0, 8));
    for (const auto* id : { "syn.lfo1.shape", "syn.lfo1.dest", "syn.lfo1.amount", "syn.lfo1.phase" })
    {
        ASSERT_TRUE (valueIn (result, id).has_value()) << id;
        EXPECT_EQ (*valueIn (result, id), defaultOf (id)) << id;
        // Checks two things at once: the value really was off its default, and the tree still
        // holds it. The generator only returns values; it doesn't write them to the parameters.
        EXPECT_NE (current (id), defaultOf (id)) << id;
    }
}

TEST_F (RandomizerRequest, AKeptIdNeverAppears)
{
    const juce::StringArray kept{ "syn.osc1.wave",    "syn.flt.cutoff",  "syn.amp.release", "syn.lfo2.dest",
                                  "syn.fx.reverb.on", "syn.voice.count", "syn.mix.osc2" };
    for (const auto amount : { 1.0f, 0.45f })
        for (int seed = 1; seed <= 40; ++seed)
        {
            // A new sound has 175 - 7 = 168 ids left. A variation has 109 - 3 = 106, since just
            // the cutoff, the amplitude release and the level of oscillator 2 are continuous; the
            // other four kept ids are stepped and were never in it. The remainder by 7 takes the
            // seeds through all characters.
            const auto ids = idsOf (generate (request (seed % 7, 63, amount, kept), spreadSeed (seed)));
            for (const auto& id : kept)
                EXPECT_FALSE (ids.contains (id)) << id << " seed " << seed;
            // Matched exactly: a kept ID in other letter case keeps nothing.
            EXPECT_EQ (ids.size(), amount >= 0.999f ? 175 - kept.size() : 109 - 3);
        }

    const auto caseDiffers = generate (request (1, 63, 1.0f, { "SYN.FLT.CUTOFF" }));
    EXPECT_TRUE (valueIn (caseDiffers, "syn.flt.cutoff").has_value());
}

TEST_F (RandomizerRequest, WithEveryLevelButTheWavetableKeptSilentTheWavetableSounds)
{
    // The kept levels are read from the tree, so oscillator 1 has to be silenced there. It is also
    // in the kept list, which leaves the wavetable as the only level the floor may raise.
    setPlain (processor, "syn.mix.osc1", 0.0f);
    const juce::StringArray kept{ "syn.mix.osc1", "syn.mix.osc2",  "syn.mix.osc3", "syn.mix.osc4",
                                  "syn.mix.sub",  "syn.mix.noise", "syn.mix.ring" };
    for (int seed = 1; seed <= 200; ++seed)
        EXPECT_EQ (valueIn (generate (request (seed % 7, 63, 1.0f, kept), spreadSeed (seed)), "syn.mix.wt"), 100.0f)
            << seed;

    // With the wavetable kept too, the floor has nothing left to raise.
    auto allKept = kept;
    // With all eight levels kept the sound stays silent: a kept parameter outranks the floor,
    // which must not add the id to the result.
    allKept.add ("syn.mix.wt");
    EXPECT_FALSE (valueIn (generate (request (1, 63, 1.0f, allKept)), "syn.mix.wt").has_value());
}

// The floor steps in only when the eight levels together are under 30. Oscillator levels adding up
// to 25 would put oscillator 1 at 100, while a lone layer at 45 is left as it was drawn.
TEST_F (RandomizerRequest, TheFloorRaisesOscillatorOneWhenTheLevelsSumBelowThirty)
{
    // With the wavetable kept silent, a wavetable layout without its oscillator 1 layer would be mute.
    const auto levels = { "syn.mix.sub",  "syn.mix.wt",   "syn.mix.noise", "syn.mix.ring",
                          "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3",  "syn.mix.osc4" };
    int raised = 0, layered = 0;
    for (int seed = 1; seed <= 300; ++seed)
    {
        const auto result = generate (request (randomCharacter::pad, 1, 1.0f, { "syn.mix.wt" }), spreadSeed (seed));
        float sum = 0.0f;
        // The kept wavetable level isn't in the result, so the sum needs the tree as well to
        // include all eight.
        for (const auto* id : levels)
            sum += resultingValue (result, tree, id);
        EXPECT_GE (sum, 30.0f) << seed;

        const auto osc1 = *valueIn (result, "syn.mix.osc1");
        const auto others = sum - osc1;
        // A wavetable position off its default marks the layout, since oscillator 1 alone at 100
        // could also be an ordinary drawn sound.
        if (osc1 == 100.0f && others == 0.0f && *valueIn (result, "syn.wt.position") != defaultOf ("syn.wt.position"))
            ++raised; // a wavetable layout: only the floor sets oscillator 1 to 100 there
        if (osc1 > 30.0f && osc1 < 60.0f && others < 30.0f)
            ++layered; // enough on its own: left as drawn
    }
    // Both outcomes have to occur among the 300 seeds; without these counts the test could pass
    // with the floor never reached, or with every sound raised.
    EXPECT_GT (raised, 10);
    EXPECT_GT (layered, 5);
}

} // namespace solvantrix
