// The whole factory list at once: totals that only the ten categories together give.

#include "FactoryData.h"

#include <gtest/gtest.h>

#include <map>

namespace solvantrix
{
namespace
{
    using namespace testing;

    TEST (FactoryWholeList, TotalsOfTheTenCategories)
    {
        // The comparison depends on order as well as content, so reordering the categories fails
        // here too.
        EXPECT_EQ (builtCodes(), juce::StringArray ({ "CB", "MB", "AL", "CL", "PD", "PL", "KY", "SQ", "FX", "EX" }))
            << "every category is built and checked";

        const auto& list = managerList();
        // Has to stop the test on a mismatch, because the next line reads index 240.
        ASSERT_EQ (list.size(), 241u);
        EXPECT_EQ (list[240].meta.id, "EX-20");

        std::map<juce::String, int> voicing, tempo;
        int sequenced = 0, brightened = 0;
        // Start values outside the range of the expected trims, so the first preset replaces both.
        float lowestTrim = 100.0f, highestTrim = -100.0f;
        juce::StringArray withSequence;
        static const juce::StringArray keptBright{ "Sub Bass", "Clean Sub", "Distorted Sub", "808", "Kick Bass", "Dub Bass" };

        // Starts at 1 because entry 0 is Init, which has no values, and back() below needs at
        // least one. That leaves 240 presets to count.
        for (size_t i = 1; i < list.size(); ++i)
        {
            const auto& e = list[i];
            ++voicing[e.meta.voicing];
            ++tempo[e.meta.tempo];
            if (e.extra->getNumChildElements() > 0)
            {
                ++sequenced;
                if (!e.meta.id.startsWith ("SQ-"))
                    withSequence.add (e.meta.id);
            }
            // A bass outside the sub-like subcategories, through a ladder or SVF low-pass, had its cutoff doubled.
            const auto* mode = findValue (e, "syn.flt.mode");
            // A preset that does not set the filter mode counts as well, so a null result is
            // accepted before the value is read.
            if (e.category.contains ("Bass") && !keptBright.contains (e.meta.subcategory)
                && (mode == nullptr || mode->value <= 2.0f))
                ++brightened;

            ASSERT_EQ (e.values.back().id, "syn.fx.trim") << e.meta.id;
            const auto trim = e.values.back().value;
            EXPECT_NE (trim, 0.0f) << e.meta.id;
            lowestTrim = std::min (lowestTrim, trim);
            highestTrim = std::max (highestTrim, trim);
        }

        EXPECT_EQ (voicing["Poly"], 138);
        EXPECT_EQ (voicing["Mono"], 64);
        EXPECT_EQ (voicing["Mono, legato"], 38);
        // The three counts above add up to 240, so each preset has one of these voicings. A
        // misspelt one would add a fourth key and lower a count.
        EXPECT_EQ (voicing.size(), 3u);
        EXPECT_EQ (tempo["Delay synced to the host tempo"], 60);
        EXPECT_EQ (tempo["Sequencer synced to the host tempo"], 4);
        EXPECT_EQ (tempo["Arpeggiator synced to the host tempo"], 3);
        // The four tempo counts also add up to 240, which leaves no room for another tempo text.
        EXPECT_EQ (tempo[""], 173);
        EXPECT_EQ (brightened, 43);
        // Of these 14, the two ids below lie outside SQ, so 12 belong to SQ presets. The ids are
        // compared in list order.
        EXPECT_EQ (sequenced, 14);
        EXPECT_EQ (withSequence, juce::StringArray ({ "FX-15", "EX-16" }));
        // The extremes over all categories together, while the trim tests check each category
        // against its own limits.
        EXPECT_FLOAT_EQ (lowestTrim, -9.74f);
        EXPECT_FLOAT_EQ (highestTrim, 12.00f);
    }
} // namespace
} // namespace solvantrix
