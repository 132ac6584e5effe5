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
    struct RandomizerDraws : ::testing::Test
    {
        SolvantrixAudioProcessor processor{ false };
        juce::AudioProcessorValueTreeState& tree = processor.getParameterTree();

        // The result, and the number of steps the source took.
        std::pair<std::vector<ParamValue>, int> generate (int character, int mask, juce::int64 seed,
                                                          juce::StringArray kept = {})
        {
            RandomizeOptions options;
            options.character = character;
            options.groupMask = mask;
            options.keptIds = kept;
            juce::Random random (seed);
            auto result = generateRandomSound (tree, options, random);
            return { std::move (result), stepsTaken (seed, random.getSeed()) };
        }

        float value (const std::vector<ParamValue>& result, const juce::String& id)
        {
            return resultingValue (result, tree, id);
        }
    };

    struct Share
    {
        int hits = 0, total = 0;
        void count (bool hit)
        {
            hits += hit ? 1 : 0;
            ++total;
        }
        double get() const { return total > 0 ? (double)hits / total : 0.0; }
    };

    constexpr double shareTolerance = 0.03;
} // namespace

TEST_F (RandomizerDraws, EachGroupTakesTheStepsOfItsProgram)
{
    for (int n = 1; n <= 60; ++n)
    {
        const auto seed = spreadSeed (n);
        SCOPED_TRACE (seed);

        // Envelopes: four draws for each of four envelopes; "Any" first draws its character.
        for (int character = 1; character <= 6; ++character)
            EXPECT_EQ (generate (character, 4, seed).second, 16) << character;
        juce::Random first (seed);
        EXPECT_EQ (generate (0, 4, seed).second, first.nextFloat() < 0.6f ? 18 : 17);

        // Filter, Bass: seven draws, nine with the serial high-pass.
        const auto [filter, filterSteps] = generate (1, 2, seed);
        EXPECT_EQ (filterSteps, value (filter, "syn.flt.routing") == 1.0f ? 9 : 7);

        // Voice, Pad: velocity and the three Analog DNA chances, one more for each one taken.
        const auto [voice, voiceSteps] = generate (3, 32, seed);
        int dna = 0;
        for (const auto* id : { "syn.dna.drift", "syn.dna.spread", "syn.dna.warmth" })
            dna += value (voice, id) > 0.0f ? 1 : 0;
        EXPECT_EQ (voiceSteps, 4 + dna);
        EXPECT_EQ (value (voice, "syn.voice.mode"), 0.0f);
        EXPECT_EQ (value (voice, "syn.voice.glide"), 0.0f);
        EXPECT_EQ (value (voice, "syn.voice.count"), 8.0f);
        EXPECT_EQ (value (voice, "syn.voice.bendRange"), 2.0f);
    }
}

TEST_F (RandomizerDraws, BassEnvelopesFollowTheFirstFourDraws)
{
    for (int n = 1; n <= 20; ++n)
    {
        const auto seed = spreadSeed (n);
        juce::Random r (seed);
        const auto x1 = r.nextFloat(), x2 = r.nextFloat(), x3 = r.nextFloat(), x4 = r.nextFloat();
        // The filter envelope comes next: attack L(1, 10), decay L(80, 500), sustain U(0, 40), release L(40, 250).
        const auto y1 = r.nextFloat(), y2 = r.nextFloat(), y3 = r.nextFloat(), y4 = r.nextFloat();
        // Envelope 3, the same for every character: L(1, 20), L(30, 300), U(0, 20), L(30, 300).
        const auto z1 = r.nextFloat(), z2 = r.nextFloat(), z3 = r.nextFloat(), z4 = r.nextFloat();
        // Envelope 4: L(1, 1500), L(300, 3000), U(0, 60), L(300, 3000).
        const auto w1 = r.nextFloat(), w2 = r.nextFloat(), w3 = r.nextFloat(), w4 = r.nextFloat();

        const auto result = generate (1, 4, seed).first;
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

TEST_F (RandomizerDraws, EnvelopeRangesByCharacter)
{
    struct Ranges
    {
        int character;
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
        float lo[4]{ 1e9f, 1e9f, 1e9f, 1e9f }, hi[4]{ -1e9f, -1e9f, -1e9f, -1e9f };
        for (int n = 1; n <= 300; ++n)
        {
            // Character 0 is the generic row only when its first draw says so: force it through the source.
            const auto seed = spreadSeed (n);
            juce::Random probe (seed);
            if (row.character == 0 && probe.nextFloat() < 0.6f)
                continue;
            const auto result = generate (row.character, 4, seed).first;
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
            const auto width = bounds[k][1] - bounds[k][0];
            EXPECT_GE (lo[k], bounds[k][0] - 1e-3f) << k;
            EXPECT_LE (hi[k], bounds[k][1] + 1e-3f) << k;
            // Well spread over the range: the extremes come close to both ends.
            EXPECT_LT (lo[k], bounds[k][0] + 0.1f * width) << k;
            EXPECT_GT (hi[k], bounds[k][1] - 0.1f * width) << k;
        }
    }
}

TEST_F (RandomizerDraws, OneSeedRequestAndSoundGiveOneResult)
{
    for (int character = 0; character <= 6; ++character)
    {
        const auto seed = spreadSeed (100 + character);
        const auto [a, stepsA] = generate (character, 63, seed);
        const auto [b, stepsB] = generate (character, 63, seed);
        ASSERT_EQ (a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i].id, b[i].id);
            EXPECT_EQ (a[i].value, b[i].value) << a[i].id;
        }
        EXPECT_EQ (stepsA, stepsB);
        EXPECT_GT (stepsA, 40);
    }

    // A kept value changes what a test reads, and so which draws follow; the kept value itself stays.
    setPlain (processor, "syn.mix.osc2", 0.0f);
    int differ = 0;
    for (int n = 1; n <= 40; ++n)
    {
        const auto seed = spreadSeed (n);
        const auto free = generate (2, 1, seed);
        const auto kept = generate (2, 1, seed, { "syn.mix.osc2" });
        EXPECT_FALSE (valueIn (kept.first, "syn.mix.osc2").has_value());
        EXPECT_EQ (value (kept.first, "syn.mod.sync"), 0.0f); // a silent oscillator 2 is never synced
        differ += free.second != kept.second ? 1 : 0;
    }
    EXPECT_GT (differ, 0);
}

TEST_F (RandomizerDraws, CharacterRulesOverTwoThousandSeeds)
{
    Share bassOctave16, padUnison, padReverb;
    int fmSounds = 0, syncedLeads = 0, bassOsc3 = 0;
    std::map<const char*, size_t> positions; // by literal, 1-based; 0 while unknown

    for (int character = 0; character <= 6; ++character)
        for (int n = 1; n <= 2000; ++n)
        {
            const auto result = generate (character, 63, spreadSeed (n * 7 + character)).first;
            // Every such result lists the same IDs in the same order: look each position up once.
            auto v = [&] (const char* id)
            {
                auto& index = positions[id];
                if (index == 0 || index > result.size() || result[index - 1].id != id)
                    index = 1 + (size_t)std::distance (result.begin(), std::find_if (result.begin(), result.end(),
                                                                                     [id] (const ParamValue& p)
                                                                                     { return p.id == id; }));
                return result.at (index - 1).value;
            };

            // "Any" plays as FX when it draws that character.
            if (character == randomCharacter::any)
                EXPECT_TRUE (v ("syn.voice.count") == 6.0f || v ("syn.voice.count") == 8.0f);
            else
                EXPECT_EQ (v ("syn.voice.count"), character == randomCharacter::fx ? 6.0f : 8.0f);
            EXPECT_LT (v ("syn.wt.table"), 8.0f);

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
                padUnison.count (v ("syn.uni.voices") > 1.0f);
                padReverb.count (v ("syn.fx.reverb.on") == 1.0f);
            }

            if (character == randomCharacter::lead && v ("syn.mod.sync") == 1.0f)
            {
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

    EXPECT_NEAR (bassOctave16.get(), 2.0 / 3.0, shareTolerance);
    EXPECT_NEAR (padUnison.get(), 0.70, shareTolerance);
    EXPECT_NEAR (padReverb.get(), 0.85, shareTolerance);
    EXPECT_GT (fmSounds, 100);
    EXPECT_GT (syncedLeads, 50);
    EXPECT_GT (bassOsc3, 300);
}

} // namespace solvantrix
