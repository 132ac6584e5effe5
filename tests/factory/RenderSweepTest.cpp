// Every bass preset plays audibly, and no preset is a near-copy of another of its category, neither in
// its settings nor in how it sounds. Closest pairs and the pairs of presets given in full are printed.

#include "FactoryData.h"
#include "FactoryRenders.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // The count includes differing sequence steps as well as parameters, see
    // ParametersOfEveryPairDiffer.
    constexpr int minDifferingParameters = 8;
    constexpr double minRenderDistanceDb = 1.5;
    // Values one hundredth of the range apart count as equal, as 0.01 is below the tolerance; two
    // hundredths, 0.02, count as different.
    constexpr float parameterTolerance = 0.012f; // normalised: off the 1 % grid, so float rounding never decides

    // Normalised values of the 260 "syn." parameters other than the trim, after loading each entry.
    std::map<int, std::vector<float>> loadedParameterSets (const std::vector<int>& indexes)
    {
        // One processor loads all the entries in turn, so the sets are only comparable if
        // loadPreset leaves nothing of the previous entry behind.
        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        std::map<int, std::vector<float>> sets;
        for (auto index : indexes)
        {
            processor->getPresetManager().loadPreset (index);
            auto& values = sets[index];
            // The processor's parameter order is the same for each entry, so place k in one vector
            // and place k in another are the same parameter. The pair test relies on this.
            for (auto* raw : processor->getParameters())
                if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (raw))
                    if (p->getParameterID().startsWith ("syn.") && p->getParameterID() != "syn.fx.trim")
                        values.push_back (p->getValue());
        }
        return sets;
    }

    // Step records among the first 16 that differ between two entries' sequences.
    int differingSteps (const PresetEntry& a, const PresetEntry& b)
    {
        // Finds the entry's sequence element, or null when it has none. The entry's extra element
        // itself must exist.
        auto sequenceOf = [] (const PresetEntry& e) -> const juce::XmlElement*
        {
            for (auto* child : e.extra->getChildIterator())
                if (child->getTagName().equalsIgnoreCase ("SEQUENCE"))
                    return child;
            return nullptr;
        };
        const auto* sa = sequenceOf (a);
        const auto* sb = sequenceOf (b);
        // Two entries without a sequence do not differ here; without this return the loop would
        // count all 16 missing steps.
        if (sa == nullptr && sb == nullptr)
            return 0;
        int n = 0;
        for (int i = 0; i < 16; ++i)
        {
            // getChildElement gives null past the last child, so a step missing on either side
            // counts as different. An entry with a sequence against one without therefore scores
            // 16, enough to pass the minimum of 8 by itself.
            const auto* x = sa != nullptr ? sa->getChildElement (i) : nullptr;
            const auto* y = sb != nullptr ? sb->getChildElement (i) : nullptr;
            // With false the order of the attributes matters too, so the same values written in
            // another order count as a difference.
            n += (x == nullptr || y == nullptr || !x->isEquivalentTo (y, false)) ? 1 : 0;
        }
        return n;
    }

    // Checks the yardstick of the sweep on made-up signals, so that a distance can be trusted to
    // mean spectrum and shape, not loudness.
    TEST (FactoryNearCopies, DistanceOfAProfileFromItselfIsZero)
    {
        juce::AudioBuffer<float> a (2, heldRenderSamples), b (2, heldRenderSamples);
        for (int i = 0; i < heldRenderSamples; ++i)
        {
            // Imitates a held note: full level up to the note-off, then a tail 20 dB lower, so the
            // window levels are not all the same.
            const auto envelope = i < heldNoteOnSample + heldNoteLengthSamples ? 1.0f : 0.1f;
            // At 48 kHz, 0.02 radians per sample is about 153 Hz; the 0.2 used for the other
            // buffer is about 1528 Hz.
            a.setSample (0, i, envelope * 0.3f * std::sin ((float)i * 0.02f));
            a.setSample (1, i, a.getSample (0, i));
            b.setSample (0, i, envelope * 0.3f * std::sin ((float)i * 0.2f));
            b.setSample (1, i, b.getSample (0, i));
        }
        const auto pa = renderProfile (a);
        ASSERT_EQ (pa.size(), 128u);
        EXPECT_EQ (renderDistanceDb (pa, pa), 0.0);
        // A sine moved up a decade lands in other bands: far apart.
        EXPECT_GT (renderDistanceDb (pa, renderProfile (b)), 10.0);
        // Only the level differs: the profile is relative to the loudest window.
        juce::AudioBuffer<float> quieter (a);
        // The buffer is a deep copy, so the original keeps its level. A gain of 0.25 is about -12
        // dB, and this shift must vanish in the profile.
        quieter.applyGain (0.25f);
        EXPECT_NEAR (renderDistanceDb (pa, renderProfile (quieter)), 0.0, 1.0e-3);
        // The loudest 100 ms window is the 0 dB of the window levels.
        double loudest = -100.0;
        // Entries 78 to 127 are the 50 window levels; the 78 before them are band levels.
        for (size_t i = 78; i < 128; ++i)
            loudest = std::max (loudest, pa[i]);
        EXPECT_NEAR (loudest, 0.0, 1.0e-9);
    }

    // The parameter is the two-letter ID prefix of a category, and each test runs once per prefix.
    class CategorySweep : public ::testing::TestWithParam<const char*>
    {
    };

    // Counts what differs in each unordered pair of a category, and fails pairs that differ in
    // fewer than 8 places.
    TEST_P (CategorySweep, ParametersOfEveryPairDiffer)
    {
        const auto indexes = categoryIndexes (GetParam());
        const auto sets = loadedParameterSets (indexes);
        const auto& list = managerList();
        int closest = 1 << 30;
        juce::String closestPair, fullPairs;
        // The inner loop starts at i + 1, so no entry meets itself and no pair comes twice: 20
        // entries make 190 pairs.
        for (size_t i = 0; i < indexes.size(); ++i)
            for (size_t j = i + 1; j < indexes.size(); ++j)
            {
                const auto& a = list[(size_t)indexes[i]];
                const auto& b = list[(size_t)indexes[j]];
                const auto& va = sets.at (indexes[i]);
                const auto& vb = sets.at (indexes[j]);
                // Catches a parameter added or removed without this test being updated, and stops
                // before the values are compared.
                ASSERT_EQ (va.size(), 260u);
                // Steps and parameters share one count: two differing steps and six differing
                // parameters reach the minimum of 8.
                int differing = differingSteps (a, b);
                for (size_t k = 0; k < va.size(); ++k)
                    differing += std::abs (va[k] - vb[k]) > parameterTolerance ? 1 : 0;
                const auto pair = a.meta.id + " / " + b.meta.id;
                // A pair is exempt only when both presets are given in full. It is printed but
                // kept out of the closest pair and the limit; one such preset against an ordinary
                // one is still checked.
                if (isFullPreset (a.meta.id) && isFullPreset (b.meta.id))
                {
                    fullPairs << pair << " " << differing << "; ";
                    continue;
                }
                if (differing < closest)
                {
                    closest = differing;
                    closestPair = pair;
                }
                EXPECT_GE (differing, minDifferingParameters) << pair;
            }
        std::printf ("%s closest pair by parameters: %s, %d differ; full pairs: %s\n", GetParam(),
                     closestPair.toRawUTF8(), closest, fullPairs.toRawUTF8());
    }

    // First checks each preset's held note by itself, then compares the profiles of those same
    // renders in pairs.
    TEST_P (CategorySweep, EveryPresetPlaysAndSoundsApart)
    {
        const auto indexes = categoryIndexes (GetParam());
        const auto& list = managerList();
        for (auto index : indexes)
        {
            const auto& render = heldNoteRender (index);
            const auto& id = list[(size_t)index].meta.id;
            // Non-finite samples are caught twice: in the measured audio, and in the count of
            // repairs, since a repaired sample would look normal in the audio.
            EXPECT_TRUE (render.levels.finite) << id;
            EXPECT_EQ (render.nonFiniteRepaired, 0u) << id;
            // The RMS must lie between -50 and 0 dB, which rules out silent presets as well as
            // runaway ones.
            EXPECT_GT (render.levels.rmsDb, -50.0) << id;
            EXPECT_LT (render.levels.rmsDb, 0.0) << id;
            std::printf ("%s held note: loudest 300 ms %6.2f dBFS, peak %6.2f dBFS\n", id.toRawUTF8(),
                         render.levels.rmsDb, render.levels.peakDb);
        }

        double closest = 1.0e9;
        juce::String closestPair, fullPairs;
        for (size_t i = 0; i < indexes.size(); ++i)
            for (size_t j = i + 1; j < indexes.size(); ++j)
            {
                const auto& a = list[(size_t)indexes[i]];
                const auto& b = list[(size_t)indexes[j]];
                const auto d =
                    renderDistanceDb (heldNoteRender (indexes[i]).profile, heldNoteRender (indexes[j]).profile);
                const auto pair = a.meta.id + " / " + b.meta.id;
                if (isFullPreset (a.meta.id) && isFullPreset (b.meta.id))
                {
                    fullPairs << pair << " D " << juce::String (d, 2) << "; ";
                    continue;
                }
                // Tracked before the limit is checked, so a failing pair also shows up as the
                // closest one in the printout.
                if (d < closest)
                {
                    closest = d;
                    closestPair = pair;
                }
                EXPECT_GE (d, minRenderDistanceDb) << pair;
            }
        std::printf ("%s closest pair by render: %s, D %.2f dB; full pairs: %s\n", GetParam(), closestPair.toRawUTF8(),
                     closest, fullPairs.toRawUTF8());
    }

    // No name generator is given, so results are numbered by place in this list: a name ending in
    // /7 is the run for SQ.
    INSTANTIATE_TEST_SUITE_P (FactoryNearCopies, CategorySweep, ::testing::Values ("CB", "MB", "AL", "CL", "PD", "PL", "KY", "SQ", "FX", "EX"));

} // namespace
} // namespace solvantrix
