// The draw program: how many steps each group takes from the caller's source, values that follow from the
// first draws, one result per seed, and the shares of the character rules over many seeds.

#include "RandomizerSupport.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // GoogleTest builds a new fixture object for each test, so every test starts from a processor
    // of its own. A value one test sets, such as "syn.mix.osc2" in the seed test below, can't
    // reach another test.
    struct RandomizerDraws : ::testing::Test
    {
        SolvantrixAudioProcessor processor{ false };
        // Members are initialised in the order of declaration, so the processor has to stay above
        // this reference to its tree.
        juce::AudioProcessorValueTreeState& tree = processor.getParameterTree();

        // The result, and the number of steps the source took.
        std::pair<std::vector<ParamValue>, int> generate (int character, int mask, juce::int64 seed,
                                                          juce::StringArray kept = {})
        {
            // The amount isn't set here and stays at the default of RandomizeOptions, so the tests
            // of this fixture depend on that default giving a new sound.
            RandomizeOptions options;
            options.character = character;
            options.groupMask = mask;
            options.keptIds = kept;
            // A new source for each call makes the result depend on nothing drawn before. Two
            // calls with equal arguments and an unchanged tree start from the same state.
            juce::Random random (seed);
            auto result = generateRandomSound (tree, options, random);
            // The state of the source is read after the generator has returned, so the count
            // covers its whole run. juce::Random moves its state on by one step for each
            // nextFloat(), which is what lets two states be turned into a number of draws.
            return { std::move (result), stepsTaken (seed, random.getSeed()) };
        }

        float value (const std::vector<ParamValue>& result, const juce::String& id)
        {
            return resultingValue (result, tree, id);
        }
    };

    // Counts how often a rule held, so that a measured fraction can be compared with the intended
    // probability. Misses have to be counted too, since they make up the rest of the total.
    struct Share
    {
        int hits = 0, total = 0;
        void count (bool hit)
        {
            hits += hit ? 1 : 0;
            ++total;
        }
        // The cast comes before the division: 1400 hits of 2000 give 0.7, where an integer
        // division would give 0. With nothing counted the share is 0.0 rather than a division by
        // zero.
        double get() const { return total > 0 ? (double)hits / total : 0.0; }
    };

    // For 2000 samples the standard deviation of a share of 0.70 is sqrt (0.7 * 0.3 / 2000), about
    // 0.010, so this is nearly three of them. The seeds are fixed, so a share that passes once
    // passes on each run until the draw program changes.
    constexpr double shareTolerance = 0.03;
} // namespace

// Runs one group at a time, so that the count belongs to that group alone. Where the number
// depends on chance, it is worked out from the first draw or from the values in the result.
TEST_F (RandomizerDraws, EachGroupTakesTheStepsOfItsProgram)
{
    for (int n = 1; n <= 60; ++n)
    {
        const auto seed = spreadSeed (n);
        SCOPED_TRACE (seed);

        // Envelopes: four draws for each of four envelopes; "Any" first draws its character.
        for (int character = 1; character <= 6; ++character)
            EXPECT_EQ (generate (character, 4, seed).second, 16) << character;
        // A second source with the same seed shows the first number the generator will draw,
        // without disturbing it. Below 0.6 "Any" draws once more to pick a named character, giving
        // 1 + 1 + 16 = 18 steps; otherwise it goes on with the generic ranges, giving 1 + 16 = 17.
        juce::Random first (seed);
        EXPECT_EQ (generate (0, 4, seed).second, first.nextFloat() < 0.6f ? 18 : 17);

        // Filter, Bass: seven draws, nine with the serial high-pass.
        const auto [filter, filterSteps] = generate (1, 2, seed);
        // The routing in the result tells which branch was taken, so the count and the value check
        // each other: a high-pass drawn without routing 1, or the reverse, would fail.
        EXPECT_EQ (filterSteps, value (filter, "syn.flt.routing") == 1.0f ? 9 : 7);

        // Voice, Pad: velocity and the three Analog DNA chances, one more for each one taken.
        const auto [voice, voiceSteps] = generate (3, 32, seed);
        // A chance that is taken costs one more draw for its amount, and an amount above zero is
        // the sign of it. In the step table at the end of this file, Pad with mask 32 takes 4
        // steps for seed 1, so none was taken, and 7 for seed 2, so all three were.
        int dna = 0;
        for (const auto* id : { "syn.dna.drift", "syn.dna.spread", "syn.dna.warmth" })
            dna += value (voice, id) > 0.0f ? 1 : 0;
        EXPECT_EQ (voiceSteps, 4 + dna);
        // These four values are constants for a Pad. They take no draw, as the velocity, the
        // chances and the amounts already account for the whole step count above.
        EXPECT_EQ (value (voice, "syn.voice.mode"), 0.0f);
        EXPECT_EQ (value (voice, "syn.voice.glide"), 0.0f);
        EXPECT_EQ (value (voice, "syn.voice.count"), 8.0f);
        EXPECT_EQ (value (voice, "syn.voice.bendRange"), 2.0f);
    }
}

// Recomputes each envelope value from the raw draws, which ties every parameter to its place in
// the sequence. Two swapped draws would keep the step count right but fail here.
TEST_F (RandomizerDraws, BassEnvelopesFollowTheFirstFourDraws)
{
    for (int n = 1; n <= 20; ++n)
    {
        const auto seed = spreadSeed (n);
        juce::Random r (seed);
        // The amplitude envelope: attack L(1, 8), decay L(150, 700), sustain U(30, 90), release
        // L(40, 250). L(a, b) is a * (b / a)^x and U(a, b) is a + (b - a) * x, so a draw of 0.5
        // gives a decay of about 324 but a sustain of 60. Declarators in one declaration are
        // evaluated from left to right, so x1 to x4 are successive draws; as arguments of one
        // function call their order would not be fixed.
        const auto x1 = r.nextFloat(), x2 = r.nextFloat(), x3 = r.nextFloat(), x4 = r.nextFloat();
        // The filter envelope comes next: attack L(1, 10), decay L(80, 500), sustain U(0, 40), release L(40, 250).
        const auto y1 = r.nextFloat(), y2 = r.nextFloat(), y3 = r.nextFloat(), y4 = r.nextFloat();
        // Envelope 3, the same for every character: L(1, 20), L(30, 300), U(0, 20), L(30, 300).
        const auto z1 = r.nextFloat(), z2 = r.nextFloat(), z3 = r.nextFloat(), z4 = r.nextFloat();
        // Envelope 4: L(1, 1500), L(300, 3000), U(0, 60), L(300, 3000).
        const auto w1 = r.nextFloat(), w2 = r.nextFloat(), w3 = r.nextFloat(), w4 = r.nextFloat();

        // With Envelopes as the only group and a named character, nothing is drawn ahead of the
        // amplitude attack. Another group or "Any" could take draws first and shift each value
        // below.
        const auto result = generate (1, 4, seed).first;
        // The margin grows with the value, as float rounding does: about 0.03 at 3000. The fixed
        // part keeps some room when a sustain is close to zero. The id must be in the result,
        // because the optional is read without a test.
        auto expectNear = [&] (const char* id, double expected)
        { EXPECT_NEAR (*valueIn (result, id), expected, 1.0e-5 * std::abs (expected) + 1.0e-6) << id; };

        expectNear ("syn.amp.attack", std::pow (8.0, x1));
        expectNear ("syn.amp.decay", 150.0 * std::pow (700.0 / 150.0, x2));
        expectNear ("syn.amp.sustain", 30.0 + 60.0 * x3);
        expectNear ("syn.amp.release", 40.0 * std::pow (250.0 / 40.0, x4));
        expectNear ("syn.fenv.attack", std::pow (10.0, y1));
        expectNear ("syn.fenv.decay", 80.0 * std::pow (500.0 / 80.0, y2));
        expectNear ("syn.fenv.sustain", 40.0 * y3);
        expectNear ("syn.fenv.release", 40.0 * std::pow (250.0 / 40.0, y4));
        expectNear ("syn.env3.attack", std::pow (20.0, z1));
        expectNear ("syn.env3.decay", 30.0 * std::pow (10.0, z2));
        expectNear ("syn.env3.sustain", 20.0 * z3);
        expectNear ("syn.env3.release", 30.0 * std::pow (10.0, z4));
        expectNear ("syn.env4.attack", std::pow (1500.0, w1));
        expectNear ("syn.env4.decay", 300.0 * std::pow (10.0, w2));
        expectNear ("syn.env4.sustain", 60.0 * w3);
        expectNear ("syn.env4.release", 300.0 * std::pow (10.0, w4));
    }
}

// Checks the amplitude ranges from both sides: no value may leave its range, and the extremes must
// come near both ends, so a range that is too narrow fails as well. Bass has no row, since the
// test above already works out its values exactly.
TEST_F (RandomizerDraws, EnvelopeRangesByCharacter)
{
    struct Ranges
    {
        int character;
        // Low and high bound of attack, decay, sustain and release, in that order. The
        // initialisers below are positional, so a new field in between would shift the numbers of
        // each row.
        float a0, a1, d0, d1, s0, s1, r0, r1;
    };
    // Amplitude rows; attack lows below 0.5 would be raised.
    const Ranges rows[] = {
        { 0, 1, 800, 150, 2000, 0, 100, 60, 2000 },      { 2, 1, 30, 200, 800, 60, 100, 80, 400 },
        { 3, 300, 2500, 500, 2000, 60, 100, 800, 4000 }, { 4, 1, 5, 150, 900, 0, 8, 150, 800 },
        { 5, 1, 10, 400, 2500, 10, 60, 200, 900 },       { 6, 1, 3000, 200, 3000, 0, 100, 200, 3000 },
    };
    for (const auto& row : rows)
    {
        // The starting values lie far outside every range, so the first sample replaces both the
        // low and the high.
        float lo[4]{ 1e9f, 1e9f, 1e9f, 1e9f }, hi[4]{ -1e9f, -1e9f, -1e9f, -1e9f };
        for (int n = 1; n <= 300; ++n)
        {
            // Character 0 is the generic row only when its first draw says so: force it through the source.
            const auto seed = spreadSeed (n);
            // Below 0.6 "Any" takes the ranges of a named character, which would mix other limits
            // into the generic row. Skipping those seeds leaves about 40 percent, or some 120 of
            // the 300, while the other rows use all of them.
            juce::Random probe (seed);
            if (row.character == 0 && probe.nextFloat() < 0.6f)
                continue;
            const auto result = generate (row.character, 4, seed).first;
            // The order has to match the rows of the bounds below, because the same index k
            // selects the parameter and its limits.
            const char* ids[] = { "syn.amp.attack", "syn.amp.decay", "syn.amp.sustain", "syn.amp.release" };
            for (int k = 0; k < 4; ++k)
            {
                lo[k] = juce::jmin (lo[k], *valueIn (result, ids[k]));
                hi[k] = juce::jmax (hi[k], *valueIn (result, ids[k]));
            }
        }
        SCOPED_TRACE (row.character);
        const float bounds[4][2]{ { row.a0, row.a1 }, { row.d0, row.d1 }, { row.s0, row.s1 }, { row.r0, row.r1 } };
        for (int k = 0; k < 4; ++k)
        {
            // A tenth of this width is how near the extremes must come. The Pad attack runs from
            // 300 to 2500, a width of 2200, so its smallest value must be under 520 and its
            // largest over 2280. The small slack on the outer limits is for float rounding.
            const auto width = bounds[k][1] - bounds[k][0];
            EXPECT_GE (lo[k], bounds[k][0] - 1e-3f) << k;
            EXPECT_LE (hi[k], bounds[k][1] + 1e-3f) << k;
            // Well spread over the range: the extremes come close to both ends.
            EXPECT_LT (lo[k], bounds[k][0] + 0.1f * width) << k;
            EXPECT_GT (hi[k], bounds[k][1] - 0.1f * width) << k;
        }
    }
}

// Covers repeatability first, then the one thing besides seed and request that steers the draws:
// values the generator reads but may not change.
TEST_F (RandomizerDraws, OneSeedRequestAndSoundGiveOneResult)
{
    for (int character = 0; character <= 6; ++character)
    {
        const auto seed = spreadSeed (100 + character);
        const auto [a, stepsA] = generate (character, 63, seed);
        const auto [b, stepsB] = generate (character, 63, seed);
        // An assertion that ends the test, because the loop uses the size of the first result to
        // index the second.
        ASSERT_EQ (a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i].id, b[i].id);
            // Compared exactly on purpose: equal draws through the same arithmetic must give the
            // same float, so a tolerance would only hide a difference.
            EXPECT_EQ (a[i].value, b[i].value) << a[i].id;
        }
        EXPECT_EQ (stepsA, stepsB);
        // Rules out a run in which both results agree merely because hardly anything was drawn.
        EXPECT_GT (stepsA, 40);
    }

    // A kept value changes what a test reads, and so which draws follow; the kept value itself stays.
    setPlain (processor, "syn.mix.osc2", 0.0f);
    int differ = 0;
    for (int n = 1; n <= 40; ++n)
    {
        const auto seed = spreadSeed (n);
        // Both runs share the seed, the tree and the character, so a different number of steps can
        // come only from the kept id. Only the Oscillators group is on, which keeps draws of other
        // groups out of the comparison.
        const auto free = generate (2, 1, seed);
        const auto kept = generate (2, 1, seed, { "syn.mix.osc2" });
        EXPECT_FALSE (valueIn (kept.first, "syn.mix.osc2").has_value());
        EXPECT_EQ (value (kept.first, "syn.mod.sync"), 0.0f); // a silent oscillator 2 is never synced
        // Not every seed has to differ: a freely drawn level may lead the tests the same way as
        // the kept zero. One difference among the 40 seeds is enough.
        differ += free.second != kept.second ? 1 : 0;
    }
    EXPECT_GT (differ, 0);
}

// Runs each character over 2000 seeds with all six groups on. Fixed rules are checked on every
// result, probabilities are collected and compared after the loop, and rules that apply to some
// sounds only are counted so that they can't pass without having been met.
TEST_F (RandomizerDraws, CharacterRulesOverTwoThousandSeeds)
{
    Share bassOctave16, padUnison, padReverb;
    int fmSounds = 0, syncedLeads = 0, bassOsc3 = 0;
    // The key is the address of the literal, not its text, which makes the lookup cheap. Should
    // the same text exist at two addresses, that costs one more search but can't give a wrong
    // value.
    std::map<const char*, size_t> positions; // by literal, 1-based; 0 while unknown

    for (int character = 0; character <= 6; ++character)
        for (int n = 1; n <= 2000; ++n)
        {
            // Multiplying by 7 and adding a character of 0 to 6 gives every pair its own number,
            // from 7 to 14006, so no two characters are measured on the same seed number.
            const auto result = generate (character, 63, spreadSeed (n * 7 + character)).first;
            // Every such result lists the same IDs in the same order: look each position up once.
            auto v = [&] (const char* id)
            {
                // A literal not seen before gets 0 from operator[], and for this reason positions
                // are stored one higher than the index: 0 stays free to mean unknown.
                auto& index = positions[id];
                // The remembered position is tested against the size and the id before it is used.
                // If a result ever had another order, this would search again instead of returning
                // the value of some other parameter.
                if (index == 0 || index > result.size() || result[index - 1].id != id)
                    index = 1 + (size_t)std::distance (result.begin(), std::find_if (result.begin(), result.end(),
                                                                                     [id] (const ParamValue& p)
                                                                                     { return p.id == id; }));
                // An id that isn't in the result leaves the position one past the end, so at()
                // throws and the test fails, rather than reading beyond the vector.
                return result.at (index - 1).value;
            };

            // "Any" plays as FX when it draws that character.
            if (character == randomCharacter::any)
                EXPECT_TRUE (v ("syn.voice.count") == 6.0f || v ("syn.voice.count") == 8.0f);
            else
                EXPECT_EQ (v ("syn.voice.count"), character == randomCharacter::fx ? 6.0f : 8.0f);
            EXPECT_LT (v ("syn.wt.table"), 8.0f);

            // Applies to whichever character has FM on: oscillator 1 sounds at full level, while
            // oscillator 3 stays out of the mix with wave 0. Bass adds nothing here in a passing
            // run, as its FM is required to be 0 below.
            if (v ("syn.mod.fm") > 0.0f)
            {
                ++fmSounds;
                EXPECT_EQ (v ("syn.mix.osc3"), 0.0f);
                EXPECT_EQ (v ("syn.mix.osc1"), 100.0f);
                EXPECT_EQ (v ("syn.osc3.wave"), 0.0f);
            }

            if (character == randomCharacter::bass)
            {
                EXPECT_EQ (v ("syn.mix.osc1"), 100.0f);
                EXPECT_EQ (v ("syn.mix.wt"), 0.0f);
                EXPECT_EQ (v ("syn.mod.fm"), 0.0f);
                const auto octave = v ("syn.osc1.octave");
                EXPECT_TRUE (octave == 0.0f || octave == 1.0f) << octave;
                bassOctave16.count (octave == 1.0f);
                // The octave of oscillator 3 is bound by the rule only while it has a level, so
                // silent cases are left out. The count is held against a minimum of 300 after the
                // loop.
                if (v ("syn.mix.osc3") > 0.0f)
                {
                    ++bassOsc3;
                    EXPECT_EQ (v ("syn.osc3.octave"), 0.0f);
                }
                EXPECT_NE (v ("syn.flt.mode"), 4.0f);
                EXPECT_EQ (v ("syn.fx.width.on"), 0.0f);
                const auto voices = v ("syn.uni.voices");
                EXPECT_TRUE (voices == 1.0f || voices == 2.0f) << voices;
            }

            if (character == randomCharacter::pad)
            {
                // Counted for each Pad, hit or miss, so the total reaches 2000. Counting only the
                // hits would make the share 1.0.
                padUnison.count (v ("syn.uni.voices") > 1.0f);
                padReverb.count (v ("syn.fx.reverb.on") == 1.0f);
            }

            if (character == randomCharacter::lead && v ("syn.mod.sync") == 1.0f)
            {
                // A synced Lead is heard through oscillator 2 alone of the first two: oscillator 1
                // must be silent and oscillator 2 at full level. The count makes sure that this
                // pair of checks has run more than 50 times.
                ++syncedLeads;
                EXPECT_EQ (v ("syn.mix.osc1"), 0.0f);
                EXPECT_EQ (v ("syn.mix.osc2"), 100.0f);
            }

            // A delay the generator switches on is always tempo-synced.
            if (v ("syn.fx.delay.on") == 1.0f)
            {
                EXPECT_EQ (v ("syn.fx.delay.sync"), 1.0f);
            }
        }

    // A share of 2/3 with a tolerance of 0.03 accepts 1274 to 1393 hits among the 2000 Bass
    // sounds.
    EXPECT_NEAR (bassOctave16.get(), 2.0 / 3.0, shareTolerance);
    EXPECT_NEAR (padUnison.get(), 0.70, shareTolerance);
    EXPECT_NEAR (padReverb.get(), 0.85, shareTolerance);
    // The last three are lower bounds, not probabilities. They only show that the conditional
    // checks in the loop had enough sounds to work on.
    EXPECT_GT (fmSounds, 100);
    EXPECT_GT (syncedLeads, 50);
    EXPECT_GT (bassOsc3, 300);
}

// Compares whole results with numbers worked out elsewhere, so an error shared by the generator
// and the formulas in these tests would still show up.
TEST_F (RandomizerDraws, StepsAndChangesMatchAnIndependentPortOfTheDrawProgram)
{
    // From draw_program_port.py ("steps"), a port written from the rules rather than from this code: for
    // each mask and seed spreadSeed (n), one cell per character Any to FX with the number of steps taken and
    // the sum of every change from the defaults. One missing or extra draw, or a wrong range, moves them.
    struct Cell
    {
        int steps;
        // Measured from the defaults of the layout in plain units, so a new default or a new range
        // moves these sums even if the draw program stays the same. The table then has to be
        // computed again.
        double changes;
    };
    struct Row
    {
        int mask, n;
        // Indexed by character, from 0 for "Any" to 6 for FX.
        Cell cells[7];
    };
    // In the rows of mask 32, FX lies exactly 2 below Pad, as in -23.487 and -21.487, because its
    // voice count is 6 instead of 8. The rows of mask 63 aren't sums of the single groups: Bass
    // with seed 1 takes 66 steps against 53 for its six separate runs. When all groups run, a
    // later one draws from where the earlier ones stopped.
    const Row rows[] = {
        { 1,
          1,
          { { 12, 50.766 },
            { 10, -8.729 },
            { 10, 80.150 },
            { 13, 84.062 },
            { 11, 119.872 },
            { 11, 119.872 },
            { 12, 103.694 } } },
        { 1,
          2,
          { { 13, 1.905 },
            { 17, 23.045 },
            { 20, 41.616 },
            { 18, 66.535 },
            { 14, 22.981 },
            { 14, 22.981 },
            { 19, 90.409 } } },
        { 1,
          3,
          { { 17, 56.496 },
            { 17, 86.787 },
            { 16, 44.195 },
            { 15, 42.425 },
            { 9, -18.978 },
            { 9, -18.978 },
            { 17, 40.195 } } },
        { 1,
          4,
          { { 16, 85.095 },
            { 17, 101.956 },
            { 16, 71.715 },
            { 15, 73.741 },
            { 14, 41.780 },
            { 14, 41.780 },
            { 18, 136.778 } } },
        { 1,
          5,
          { { 20, 84.000 },
            { 17, 62.252 },
            { 11, 84.992 },
            { 14, 71.376 },
            { 12, 153.780 },
            { 11, 142.705 },
            { 15, 149.802 } } },
        { 2,
          1,
          { { 10, -7296.253 },
            { 7, -10861.317 },
            { 7, -6821.876 },
            { 7, -8141.621 },
            { 7, -9760.465 },
            { 7, -5905.443 },
            { 7, -6001.623 } } },
        { 2,
          2,
          { { 9, -11439.914 },
            { 7, -11687.055 },
            { 7, -10789.106 },
            { 7, -11180.471 },
            { 7, -11459.854 },
            { 7, -10441.199 },
            { 7, -11558.059 } } },
        { 2,
          3,
          { { 9, -11076.839 },
            { 9, -11844.187 },
            { 9, -10987.651 },
            { 9, -11326.948 },
            { 9, -11556.218 },
            { 9, -10673.473 },
            { 9, -11669.084 } } },
        { 2,
          4,
          { { 9, -10968.783 },
            { 9, -11489.086 },
            { 9, -9183.395 },
            { 9, -10009.820 },
            { 9, -10848.585 },
            { 9, -8533.644 },
            { 9, -9998.686 } } },
        { 2,
          5,
          { { 8, -8758.484 },
            { 9, -11656.213 },
            { 9, -10154.239 },
            { 9, -10735.377 },
            { 9, -11243.169 },
            { 9, -9662.440 },
            { 9, -11088.123 } } },
        { 4,
          1,
          { { 17, 6946.533 },
            { 16, 177.281 },
            { 16, 679.006 },
            { 16, 9105.948 },
            { 16, 656.237 },
            { 16, 2706.994 },
            { 16, 5141.039 } } },
        { 4,
          2,
          { { 18, 926.423 },
            { 16, 61.089 },
            { 16, 449.032 },
            { 16, 7088.590 },
            { 16, 498.304 },
            { 16, 1347.040 },
            { 16, 3177.396 } } },
        { 4,
          3,
          { { 18, 2205.483 },
            { 16, 398.023 },
            { 16, 907.963 },
            { 16, 7984.563 },
            { 16, 971.221 },
            { 16, 1973.361 },
            { 16, 3816.508 } } },
        { 4,
          4,
          { { 18, 2189.096 },
            { 16, 504.993 },
            { 16, 902.414 },
            { 16, 6831.894 },
            { 16, 903.627 },
            { 16, 2164.061 },
            { 16, 2745.506 } } },
        { 4,
          5,
          { { 17, 3101.392 },
            { 16, -936.747 },
            { 16, -581.030 },
            { 16, 5857.981 },
            { 16, -662.027 },
            { 16, 328.353 },
            { 16, 1034.890 } } },
        { 8,
          1,
          { { 5, -123.677 },
            { 5, -124.239 },
            { 5, 422.581 },
            { 4, -124.239 },
            { 5, -124.239 },
            { 4, -124.239 },
            { 6, -124.239 } } },
        { 8,
          2,
          { { 23, -8.348 },
            { 11, -89.324 },
            { 10, -18.284 },
            { 9, -98.987 },
            { 11, -89.324 },
            { 9, -100.693 },
            { 16, -140.561 } } },
        { 8,
          3,
          { { 8, -116.320 },
            { 11, -101.552 },
            { 15, -44.803 },
            { 9, -113.273 },
            { 11, -101.552 },
            { 9, -114.520 },
            { 15, -98.368 } } },
        { 8,
          4,
          { { 8, -118.162 },
            { 10, -80.785 },
            { 15, 315.332 },
            { 14, -61.171 },
            { 10, -80.785 },
            { 9, -80.785 },
            { 21, 13.908 } } },
        { 8,
          5,
          { { 10, -72.290 },
            { 20, -42.974 },
            { 10, 156.995 },
            { 19, -35.294 },
            { 20, -42.974 },
            { 19, -42.974 },
            { 20, -45.550 } } },
        { 16,
          1,
          { { 9, 16.836 }, { 6, 0.000 }, { 7, 0.000 }, { 19, -24.375 }, { 7, 0.000 }, { 7, 0.000 }, { 7, 0.000 } } },
        { 16,
          2,
          { { 11, -12.641 },
            { 11, -32.937 },
            { 20, -71.733 },
            { 20, -69.101 },
            { 20, -71.733 },
            { 20, -71.733 },
            { 20, -71.733 } } },
        { 16,
          3,
          { { 14, -177.420 },
            { 13, -76.827 },
            { 14, -76.827 },
            { 16, -71.625 },
            { 14, -76.827 },
            { 14, -76.827 },
            { 14, -76.827 } } },
        { 16,
          4,
          { { 18, -87.058 },
            { 11, -48.916 },
            { 12, -48.916 },
            { 12, -48.916 },
            { 12, -48.916 },
            { 12, -48.916 },
            { 12, -48.916 } } },
        { 16,
          5,
          { { 16, -78.851 },
            { 10, -60.505 },
            { 19, -97.340 },
            { 19, -60.099 },
            { 19, -97.340 },
            { 19, -97.340 },
            { 19, -97.340 } } },
        { 32,
          1,
          { { 5, -7.432 },
            { 9, 0.261 },
            { 9, 0.261 },
            { 4, -21.487 },
            { 4, -21.487 },
            { 4, -21.487 },
            { 4, -23.487 } } },
        { 32,
          2,
          { { 11, 31.182 },
            { 9, 69.964 },
            { 9, 69.964 },
            { 7, 43.775 },
            { 7, 43.775 },
            { 7, 43.775 },
            { 7, 41.775 } } },
        { 32,
          3,
          { { 12, 6.306 },
            { 10, 76.115 },
            { 10, 76.115 },
            { 5, -42.733 },
            { 5, -42.733 },
            { 5, -42.733 },
            { 5, -44.733 } } },
        { 32,
          4,
          { { 9, 3.452 },
            { 11, 60.845 },
            { 11, 60.845 },
            { 5, -19.168 },
            { 5, -19.168 },
            { 5, -19.168 },
            { 5, -21.168 } } },
        { 32,
          5,
          { { 7, 4.289 },
            { 11, 36.646 },
            { 11, 36.646 },
            { 7, 49.899 },
            { 7, 49.899 },
            { 7, 49.899 },
            { 7, 47.899 } } },
        { 63,
          1,
          { { 71, -4765.735 },
            { 66, -9102.904 },
            { 67, -5581.502 },
            { 67, 1783.318 },
            { 67, -9912.237 },
            { 67, -7658.890 },
            { 71, -1328.587 } } },
        { 63,
          2,
          { { 69, -9144.676 },
            { 67, -10847.192 },
            { 71, -10396.176 },
            { 71, -3631.221 },
            { 70, -9365.370 },
            { 68, -6857.837 },
            { 75, -2676.823 } } },
        { 63,
          3,
          { { 69, -10350.708 },
            { 69, -10320.417 },
            { 71, -7642.566 },
            { 70, 214.992 },
            { 62, -8081.119 },
            { 62, -2335.832 },
            { 79, -7041.653 } } },
        { 63,
          4,
          { { 71, -8516.416 },
            { 75, -11508.850 },
            { 71, -6386.226 },
            { 72, -3065.506 },
            { 68, -9464.393 },
            { 69, -5690.722 },
            { 81, -7312.015 } } },
        { 63,
          5,
          { { 72, -5133.611 },
            { 70, -11993.474 },
            { 75, -10184.592 },
            { 74, -2377.063 },
            { 72, -10479.747 },
            { 75, -7620.118 },
            { 80, 793.638 } } },
    };
    for (const auto& row : rows)
        for (int character = 0; character <= 6; ++character)
        {
            const auto [result, steps] = generate (character, row.mask, spreadSeed (row.n));
            double changes = 0.0;
            // Volume and trim are left out because their values are set by rule, not drawn, and
            // they come with some masks only. The sums hold just what the groups themselves
            // changed.
            for (const auto& v : result)
                if (v.id != "syn.volume" && v.id != "syn.fx.trim")
                {
                    auto* p = tree.getParameter (v.id);
                    // The differences keep their sign, so opposite changes can cancel and one
                    // parameter with large units can outweigh the others. That is why the steps
                    // are compared too: Bass with mask 16 and seed 1 has a sum of 0.000 after 6
                    // draws.
                    changes += (double)v.value - (double)p->convertFrom0to1 (p->getDefaultValue());
                }
            // A failure inside the loops would otherwise not say which of the cells it belongs to.
            SCOPED_TRACE (juce::String ("mask ") + juce::String (row.mask) + " seed " + juce::String (row.n) +
                          " character " + juce::String (character));
            EXPECT_EQ (steps, row.cells[character].steps);
            // The table is rounded to three decimals, which accounts for at most 0.0005. The rest
            // of the margin is for float rounding added up over many parameters.
            EXPECT_NEAR (changes, row.cells[character].changes, 0.01);
        }
}

} // namespace solvantrix
