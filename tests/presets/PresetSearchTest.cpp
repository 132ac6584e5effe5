// Searching the preset list: exact tag filters, words in any searched field ignoring case, quoted
// phrases; and the tag vocabulary counted over the whole list, user presets included.

#include "PresetTestSupport.h"

#include "presets/PresetSearch.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    PresetEntry entry (const juce::String& name, const juce::String& subcategory, const juce::String& synthesis,
                       juce::StringArray genres, juce::StringArray character, const juce::String& description = {})
    {
        PresetEntry e;
        e.name = name;
        e.category = "Classic Bass";
        e.meta.subcategory = subcategory;
        e.meta.synthesis = synthesis;
        e.meta.genres = genres;
        e.meta.character = character;
        e.meta.description = description;
        return e;
    }

    bool matches (const PresetEntry& e, const juce::String& text, const juce::String& genre = {},
                  const juce::String& character = {})
    {
        return e.matches (PresetSearch{ text, genre, character });
    }
} // namespace

TEST (PresetSearch, WordsFiltersAndPhrases)
{
    const auto iron = entry ("Iron Floor", "Sub Bass", "FM, Analog subtractive", { "Synthwave", "Funk" },
                             { "Fat", "Warm" }, "A described rumble");

    struct Case
    {
        juce::String text, genre, character;
        bool expected;
    };
    const Case cases[] = {
        { "", "", "", true },
        { "   ", "", "", true },
        { "IRON floor", "", "", true },
        { "iron  floor", "", "", true },  // two blanks make no empty word
        { "iron sub", "", "", true },     // name and subcategory
        { "floor fm", "", "", true },     // name and synthesis
        { "classic funk", "", "", true }, // category and genre
        { "warm synthw", "", "", true },  // character and genre
        { "iron jazz", "", "", false },
        { "rumble", "", "", false },      // the description is not searched
        { "iron\tfloor", "", "", false }, // a tab stays inside its word
        { "", "Funk", "", true },
        { "", "funk", "", false }, // filters are exact, case included
        { "", "Jazz", "", false },
        { "", "", "Fat", true },
        { "", "", "fat", false },
        { "iron", "Funk", "Warm", true },
        { "iron", "Funk", "Cold", false },
        { "\"iron floor\"", "", "", true },
        { "\"floor iron\"", "", "", false },
        { "\"iron floor", "", "", true }, // an open quote runs to the end
    };
    for (const auto& c : cases)
        EXPECT_EQ (matches (iron, c.text, c.genre, c.character), c.expected)
            << "\"" << c.text << "\" " << c.genre << " " << c.character;

    const auto deep = entry ("Deep Bass Lead", "", "", {}, {});
    const auto reversed = entry ("Bass Deep", "", "", {}, {});
    EXPECT_TRUE (matches (deep, "\"deep bass\""));
    EXPECT_FALSE (matches (reversed, "\"deep bass\""));
    EXPECT_TRUE (matches (reversed, "deep bass"));
    EXPECT_TRUE (matches (entry ("Iron\tFloor", "", "", {}, {}), "iron\tfloor"));

    // A word of white space alone is dropped.
    EXPECT_EQ (splitSearchWords ("a  \"b  c\" \t d\"").joinIntoString ("|"), "a|b  c|d");
}

class TagVocabulary : public PresetTest
{
protected:
    void userPreset (const juce::String& name, const juce::String& genres, const juce::String& character = {})
    {
        writeText (userPresetFolder().getChildFile (name + ".svpreset"),
                   presetText (name, { { "syn.flt.cutoff", 100.0f } },
                               "genres=\"" + genres + "\" character=\"" + character + "\""));
    }

    // The vocabulary restricted to the tags these tests make up, which no factory preset uses.
    juce::StringArray ours (bool genres)
    {
        juce::StringArray tags;
        for (const auto& tag : manager().getTagVocabulary (genres))
            if (tag.startsWithIgnoreCase ("zq"))
                tags.add (tag);
        return tags;
    }
};

TEST_F (TagVocabulary, CountsTheWholeListMostUsedFirstTiesInCodePointOrder)
{
    userPreset ("p1", "ZqBreak;Zqb;ZqDeep;zqdark", "ZqTwice;ZqTwice");
    userPreset ("p2", "ZqBreak;Zqb;ZqDeep;zqdark;ZqMost", "ZqTwice");
    userPreset ("p3", "Zqb;ZqDeep;zqdark;ZqMost;ZqDark");
    userPreset ("p4", "ZqMost;ZqDark;ZqDark");

    // Three uses each (ZqDark twice in one entry), capitals before small letters; ZqBreak has two.
    EXPECT_EQ (ours (true), juce::StringArray ({ "ZqDark", "ZqDeep", "ZqMost", "Zqb", "zqdark" }));
    EXPECT_EQ (ours (false), juce::StringArray ("ZqTwice"));

    // A third use brings a tag in.
    writeText (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("in/p5.svpreset"),
               presetText ("p5", { { "syn.a", 1.0f } }, "genres=\"ZqBreak;ZqMost\""));
    EXPECT_EQ (manager().importPresetFiles (
                   { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("in/p5.svpreset") },
                   "Imported"),
               1);
    EXPECT_EQ (ours (true), juce::StringArray ({ "ZqMost", "ZqBreak", "ZqDark", "ZqDeep", "Zqb", "zqdark" }));
}

TEST_F (TagVocabulary, EveryEntryMatchesTheEmptySearch)
{
    userPreset ("u", "");
    for (const auto& e : manager().getPresets())
        EXPECT_TRUE (e.matches (PresetSearch{})) << e.name;
    EXPECT_TRUE (manager().getEntry (0).matches (PresetSearch{ "init", "", "" }));
}

} // namespace solvantrix
