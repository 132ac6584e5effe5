// Generating a levelled sound for "Classic Bass" through the real private processor: an accepted first
// attempt, a kept trim, four quiet attempts and four silent ones, with the main processor only read.

#include "RandomizerSupport.h"

#include <cmath>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    struct MainSnapshot
    {
        std::vector<float> values;
        juce::StringArray undoSteps;
        bool canUndo = false;

        explicit MainSnapshot (SolvantrixAudioProcessor& p)
        {
            for (auto* param : p.getParameters())
                values.push_back (param->getValue());
            undoSteps = p.getUndoManager().getUndoDescriptions();
            canUndo = p.getUndoManager().canUndo();
        }

        bool operator== (const MainSnapshot& other) const
        {
            return values == other.values && undoSteps == other.undoSteps && canUndo == other.canUndo;
        }
    };

    struct AuditionGenerate : ::testing::Test
    {
        SolvantrixAudioProcessor main{ true };
        juce::AudioProcessorValueTreeState& tree = main.getParameterTree();
        AuditionRenderer renderer;

        std::vector<ParamValue> firstDraw (const RandomizeOptions& options, juce::int64 seed)
        {
            juce::Random random (seed);
            return generateRandomSound (tree, options, random);
        }

        // The source's state after the given number of draws of a whole candidate.
        juce::int64 seedAfterCandidates (const RandomizeOptions& options, juce::int64 seed, int candidates)
        {
            juce::Random random (seed);
            for (int i = 0; i < candidates; ++i)
                generateRandomSound (tree, options, random);
            return random.getSeed();
        }

        std::optional<std::vector<ParamValue>> generate (const RandomizeOptions& options, juce::Random& random)
        {
            const MainSnapshot before (main);
            auto result = renderer.generateLevelledSound (main.getPresetManager(), options, random,
                                                          getCategoryForCharacter (options.character));
            EXPECT_TRUE (MainSnapshot (main) == before) << "the main processor changed";
            EXPECT_EQ (main.getParameters().size(), 388);
            return result;
        }
    };

    RandomizeOptions bass (int mask = 63, juce::StringArray kept = {})
    {
        RandomizeOptions o;
        o.character = randomCharacter::bass;
        o.groupMask = mask;
        o.keptIds = kept;
        return o;
    }

    constexpr double bassTarget = -13.0;
} // namespace

TEST_F (AuditionGenerate, AnAcceptedFirstAttemptIsTheFirstDrawWithItsNewTrim)
{
    const auto options = bass();
    bool found = false;

    for (int n = 1; n <= 6 && !found; ++n)
    {
        const auto seed = spreadSeed (n);
        juce::Random random (seed);
        const auto result = generate (options, random);
        ASSERT_TRUE (result.has_value());
        if (random.getSeed() != seedAfterCandidates (options, seed, 1))
            continue; // this seed needed another attempt
        found = true;

        const auto first = firstDraw (options, seed);
        ASSERT_EQ (result->size(), first.size());
        for (size_t i = 0; i + 1 < first.size(); ++i)
        {
            EXPECT_EQ ((*result)[i].id, first[i].id);
            EXPECT_EQ ((*result)[i].value, first[i].value) << first[i].id;
        }
        EXPECT_EQ (first.back().id, "syn.fx.trim");
        EXPECT_EQ (result->back().id, "syn.fx.trim");
        const auto trim = result->back().value;
        EXPECT_GE (trim, -30.0f);
        EXPECT_LE (trim, 12.0f);

        const auto last = renderer.getLast();
        EXPECT_TRUE (last.finite);
        EXPECT_TRUE (std::abs (last.rmsDb - bassTarget) <= 3.0 || last.peakDb >= -4.0);
        EXPECT_LE (last.peakDb, -3.5 + 1.0e-4);

        // Rendered again with its trim, the sound measures what the audition reported.
        const auto again = renderer.renderAndMeasure (*stateWith (main, *result), "Classic Bass");
        EXPECT_NEAR (again.peakDb, last.peakDb, 0.01);
        EXPECT_NEAR (again.rmsDb, last.rmsDb, 0.01);

        // And the trim moved it from what the first draw measured at trim 0.
        const auto untrimmed = renderer.renderAndMeasure (*stateWith (main, first), "Classic Bass");
        EXPECT_NEAR (trim, computeTrimDb (untrimmed, 0.0f, (float)bassTarget), 1.0e-4);
    }
    EXPECT_TRUE (found);
}

TEST_F (AuditionGenerate, WithTheTrimKeptTheFirstUsableCandidateReturnsUntouched)
{
    setPlain (main, "syn.fx.trim", -3.0f);
    const auto options = bass (63, { "syn.fx.trim" });
    const auto seed = spreadSeed (11);

    juce::Random random (seed);
    const auto result = generate (options, random);
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (random.getSeed(), seedAfterCandidates (options, seed, 1));

    const auto first = firstDraw (options, seed);
    ASSERT_EQ (result->size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ ((*result)[i].id, first[i].id);
        EXPECT_EQ ((*result)[i].value, first[i].value);
    }
    EXPECT_FALSE (valueIn (*result, "syn.fx.trim").has_value());

    // Measured as rendered, at the main instance's trim, without any shift.
    const auto last = renderer.getLast();
    const auto rendered = renderer.renderAndMeasure (*stateWith (main, first), "Classic Bass");
    EXPECT_DOUBLE_EQ (last.peakDb, rendered.peakDb);
    EXPECT_DOUBLE_EQ (last.rmsDb, rendered.rmsDb);

    SolvantrixAudioProcessor atZero (false);
    setPlain (atZero, "syn.fx.trim", 0.0f);
    const auto untrimmed = renderer.renderAndMeasure (*stateWith (atZero, first), "Classic Bass");
    EXPECT_NEAR (rendered.rmsDb - untrimmed.rmsDb, -3.0, 0.01);
}

TEST_F (AuditionGenerate, FourQuietAttemptsReturnTheClosestAtTheTopTrim)
{
    // Only the envelopes change, 14 dB down: every candidate measures between -50 and -28 dB with its
    // peak below -16 dBFS, so +12 dB still misses -13 by more than 3 dB and stays under -4 dBFS.
    setPlain (main, "syn.volume", -20.0f);
    const auto options = bass (4);
    const auto seed = spreadSeed (5);

    // The four candidates the generate will draw, measured by a renderer of our own.
    AuditionRenderer reference;
    juce::Random drawer (seed);
    std::vector<std::vector<ParamValue>> candidates;
    std::vector<LevelMeasurement> measured;
    for (int i = 0; i < 4; ++i)
    {
        candidates.push_back (generateRandomSound (tree, options, drawer));
        measured.push_back (reference.renderAndMeasure (*stateWith (main, candidates.back()), "Classic Bass"));
        ASSERT_GE (measured.back().rmsDb, -50.0) << i;
        ASSERT_LT (measured.back().rmsDb, -28.0) << i;
        ASSERT_LT (measured.back().peakDb, -16.0) << i;
    }
    size_t closest = 0;
    for (size_t i = 1; i < 4; ++i)
        if (std::abs (measured[i].rmsDb + 12.0 - bassTarget) < std::abs (measured[closest].rmsDb + 12.0 - bassTarget))
            closest = i;

    juce::Random random (seed);
    const auto result = generate (options, random);
    ASSERT_TRUE (result.has_value());
    EXPECT_EQ (random.getSeed(), drawer.getSeed());

    // The closest candidate, its values unchanged, with the trim appended at +12.
    ASSERT_EQ (result->size(), candidates[closest].size() + 1);
    for (size_t i = 0; i < candidates[closest].size(); ++i)
    {
        EXPECT_EQ ((*result)[i].id, candidates[closest][i].id);
        EXPECT_EQ ((*result)[i].value, candidates[closest][i].value);
    }
    EXPECT_EQ (result->back().id, "syn.fx.trim");
    EXPECT_EQ (result->back().value, 12.0f);

    const auto last = renderer.getLast();
    EXPECT_NEAR (last.rmsDb, measured[closest].rmsDb + 12.0, 1.0e-6);
    EXPECT_NEAR (last.peakDb, measured[closest].peakDb + 12.0, 1.0e-6);
}

TEST_F (AuditionGenerate, FourSilentAttemptsAreReportedAsAFailure)
{
    const juce::StringArray levels{ "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3",  "syn.mix.osc4",
                                    "syn.mix.sub",  "syn.mix.wt",   "syn.mix.noise", "syn.mix.ring" };
    for (const auto& id : levels)
        setPlain (main, id, 0.0f);

    const auto options = bass (1, levels);
    const auto seed = spreadSeed (3);
    juce::Random random (seed);
    const auto result = generate (options, random);

    EXPECT_FALSE (result.has_value());
    EXPECT_EQ (random.getSeed(), seedAfterCandidates (options, seed, 4));
    EXPECT_EQ (renderer.getLast().rmsDb, -200.0);
    EXPECT_TRUE (renderer.getLast().finite);
}

TEST_F (AuditionGenerate, FourNearlySilentAttemptsAreRejectedToo)
{
    // 34 dB down every envelope candidate measures between about -54 and -60 dB: below -50 is taken as
    // silent, even though +12 dB would make it audible.
    setPlain (main, "syn.volume", -40.0f);
    const auto options = bass (4);
    const auto seed = spreadSeed (6);
    juce::Random random (seed);
    const auto result = generate (options, random);

    EXPECT_FALSE (result.has_value());
    EXPECT_EQ (random.getSeed(), seedAfterCandidates (options, seed, 4));
    EXPECT_LT (renderer.getLast().rmsDb, -50.0);
    EXPECT_GT (renderer.getLast().rmsDb, -80.0);
}

TEST_F (AuditionGenerate, NothingChangeableWithTheTrimKeptIsStillASuccess)
{
    const auto options = bass (0, { "syn.fx.trim" });
    juce::Random random (spreadSeed (8));
    const auto result = generate (options, random);
    ASSERT_TRUE (result.has_value());
    EXPECT_TRUE (result->empty());

    // With the trim free the same request levels the current sound.
    juce::Random again (spreadSeed (8));
    const auto levelled = generate (bass (0), again);
    ASSERT_TRUE (levelled.has_value());
    ASSERT_EQ (levelled->size(), 1u);
    EXPECT_EQ (levelled->front().id, "syn.fx.trim");
    EXPECT_GT (levelled->front().value, 0.0f); // Init sits below the bass target
}

TEST_F (AuditionGenerate, AcceptanceByDistanceOrByThePeakCeiling)
{
    // Only the modulation changes (a few tenths of a dB between candidates); the main sound sets the levels.
    struct Row
    {
        const char* what;
        float decayMs, sustain, volumeDb;
        int attempts;
    };
    const Row rows[] = {
        // Needs more than +12 dB and ends 4.5 dB short with its peak near -10.6: never accepted.
        { "quiet, 4.5 dB short", 1000.0f, 80.0f, -16.1f, 4 },
        // Short notes, peak 16 dB above the loudness: at +12 dB the peak reaches only -6, 9 dB short.
        { "short notes at the top trim", 200.0f, 0.0f, -10.34f, 4 },
        // The same notes louder: the ceiling sets the trim (peak -3.5) and the sound is accepted 6.5 dB short.
        { "short notes held by the ceiling", 200.0f, 0.0f, -6.0f, 1 },
    };

    const auto options = bass (8);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        setPlain (main, "syn.amp.decay", row.decayMs);
        setPlain (main, "syn.amp.sustain", row.sustain);
        setPlain (main, "syn.volume", row.volumeDb);

        const auto seed = spreadSeed (21);
        juce::Random random (seed);
        const auto result = generate (options, random);
        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (random.getSeed(), seedAfterCandidates (options, seed, row.attempts));

        const auto last = renderer.getLast();
        const auto distance = std::abs (last.rmsDb - bassTarget);
        EXPECT_GT (distance, 3.0);
        if (row.attempts == 1)
        {
            EXPECT_NEAR (last.peakDb, -3.5, 1.0e-4);
            EXPECT_LT (result->back().value, 12.0f);
        }
        else
        {
            EXPECT_EQ (result->back().value, 12.0f);
            EXPECT_LT (last.peakDb, -4.0);
        }
        // Random modulation sources run on between renders, so a second render differs by hundredths of a dB.
        const auto again = renderer.renderAndMeasure (*stateWith (main, *result), "Classic Bass");
        EXPECT_NEAR (again.rmsDb, last.rmsDb, 0.1);
        EXPECT_NEAR (again.peakDb, last.peakDb, 0.1);
    }
}

TEST_F (AuditionGenerate, AVariationIsLevelledFromTheCurrentTrim)
{
    setPlain (main, "syn.fx.trim", -3.0f);
    RandomizeOptions options;
    options.character = randomCharacter::any;
    options.groupMask = randomGroup::envelopes;
    options.amount = 0.2f;

    juce::Random random (spreadSeed (4));
    const auto result = generate (options, random);
    ASSERT_TRUE (result.has_value());
    ASSERT_EQ (result->back().id, "syn.fx.trim");

    // Rendered at -3 dB, moved to the new trim: the reported levels are those of the returned sound.
    const auto last = renderer.getLast();
    const auto again = renderer.renderAndMeasure (*stateWith (main, *result), "Experimental");
    EXPECT_NEAR (again.rmsDb, last.rmsDb, 0.01);
    EXPECT_NEAR (again.peakDb, last.peakDb, 0.01);
    EXPECT_LE (std::abs (last.rmsDb + 16.0), 3.0);
}

} // namespace solvantrix

namespace solvantrix
{
using namespace solvantrix::testing;

// The main sound changes only when the browser installs the result: one step "Generate Sound".
TEST_F (AuditionGenerate, InstallingTheResultIsOneUndoStepGenerateSound)
{
    juce::Random random (spreadSeed (3));
    const auto result = generate (bass(), random);
    ASSERT_TRUE (result.has_value());

    auto& manager = main.getPresetManager();
    auto& undo = main.getUndoManager();
    main.getParameterTree().copyState(); // flush what the tree still holds back
    undo.clearUndoHistory();

    manager.generateSound (*result, "New Bass 1");
    main.getParameterTree().copyState();

    EXPECT_EQ (undo.getUndoDescriptions(), juce::StringArray ("Generate Sound"));
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_TRUE (manager.isDirty());
    EXPECT_EQ (manager.getCurrentPresetName(), "New Bass 1");
    for (const auto& value : *result)
    {
        auto* parameter = main.getParameterTree().getParameter (value.id);
        ASSERT_NE (parameter, nullptr) << value.id;
        const auto& range = parameter->getNormalisableRange();
        const auto expected = parameter->convertTo0to1 (range.snapToLegalValue (value.value));
        EXPECT_NEAR (parameter->getValue(), expected, 1.0e-6f) << value.id;
    }
}
} // namespace solvantrix
