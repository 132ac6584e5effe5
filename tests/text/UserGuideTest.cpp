/*
 * Checks that the user guide keeps one fixed shape under the language codes en, es and ru. The
 * text is cut into lines, and headings are found purely by position, as a text line that follows a
 * blank one. The tests then compare that structure with the English guide, the English headings
 * with a fixed table, and the last section with a list of controller numbers. The heading count is
 * asserted before headings are used for indexing, because a wrong count would make those reads
 * invalid.
 */
#include "TextTestHelpers.h"
#include "core/text/Translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace text = nimbra::text;

namespace
{
// Order matters: entry i is compared with heading i, and the 22 entries match the count the tests
// assert.
const char* const englishHeadings[] = {
    "GETTING STARTED",
    "PRESETS",
    "MODULE PAGES",
    "OSCILLATORS",
    "MIXER",
    "UNISON & MOD",
    "WAVETABLE",
    "FILTER",
    "ANALOG DNA",
    "QUALITY",
    "ENVELOPES",
    "MOTION ENGINE",
    "MACROS AND MIDI LEARN",
    "ARPEGGIATOR AND SEQUENCER",
    "NIMBRA MORPH",
    "VOICE",
    "EFFECTS",
    "NIMBRA LO-FI LAB",
    "EXTERNAL INPUT",
    "STANDALONE APP",
    "TIPS",
    "MIDI CONTROLLERS",
};

struct Guide
{
    juce::StringArray lines;
    // Indexes into lines, counted from 0 and rising.
    std::vector<int> headingLines;
};

// Title, capital subtitle, blank, introduction; then each section is a blank line, its heading and its
// paragraphs. A guide that does not end in CR LF keeps its last line.
Guide readGuide (const juce::String& code)
{
    Guide guide;
    const auto all = text::userGuideTextFor (code);
    guide.lines = juce::StringArray::fromTokens (all, "\n", "");

    for (auto& line : guide.lines)
        line = line.trimCharactersAtEnd ("\r");

    // A final line break leaves one empty token behind it, which is not a line of the guide.
    if (guide.lines.size() > 0 && guide.lines[guide.lines.size() - 1].isEmpty())
        guide.lines.remove (guide.lines.size() - 1);

    for (int i = 4; i < guide.lines.size(); ++i)
        if (guide.lines[i - 1].isEmpty() && guide.lines[i].isNotEmpty())
            guide.headingLines.push_back (i);

    return guide;
}

// No lower-case letter (Latin or Cyrillic) and at least one letter: independent of the C locale.
bool isCapitals (const juce::String& line)
{
    // Digits, spaces and signs count as neither case, so "UNISON & MOD" passes while a line of
    // digits alone fails.
    bool hasLetter = false;

    for (auto p = line.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // The gap at 0xf7 is the division sign, which sits among the Latin-1 small letters; 0xd7
        // below is the multiplication sign among the capitals.
        const bool lower =
            (c >= 'a' && c <= 'z') || (c >= 0xdf && c <= 0xff && c != 0xf7) || (c >= 0x0430 && c <= 0x045f);
        const bool upper =
            (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7) || (c >= 0x0400 && c <= 0x042f);

        if (lower)
            return false;

        hasLetter = hasLetter || upper;
    }

    return hasLetter;
}
} // namespace

TEST (UserGuide, EveryLanguageUsesCrLfAndTheSameLayout)
{
    const auto english = readGuide ("en");

    for (const auto* code : { "en", "es", "ru" })
    {
        const auto raw = text::userGuideTextFor (code);
        // With the pairs taken out, a CR or LF that is still there had no partner.
        EXPECT_EQ (raw.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << code << ": a bare CR or LF";
        EXPECT_TRUE (raw.endsWith ("\r\n")) << code;

        const auto guide = readGuide (code);
        ASSERT_GE (guide.lines.size(), 6) << code;
        EXPECT_TRUE (guide.lines[0].contains ("SOLVANTRIX")) << code << ": the title names the product";
        EXPECT_TRUE (guide.lines[1].isNotEmpty() && isCapitals (guide.lines[1])) << code;
        EXPECT_TRUE (guide.lines[2].isEmpty()) << code;
        EXPECT_TRUE (guide.lines[3].isNotEmpty()) << code;

        // Equal line counts and equal heading positions together mean that each section has as
        // many lines as in English.
        EXPECT_EQ (guide.lines.size(), english.lines.size()) << code;
        EXPECT_EQ (guide.headingLines, english.headingLines) << code;
        ASSERT_EQ (guide.headingLines.size(), 22u) << code;

        for (const auto heading : guide.headingLines)
        {
            EXPECT_TRUE (isCapitals (guide.lines[heading])) << code << ": " << guide.lines[heading];
            // If the heading were the last line, StringArray would return an empty string for the
            // index past the end, so this fails without a bad read.
            EXPECT_TRUE (guide.lines[heading + 1].isNotEmpty()) << code << ": a section without a paragraph";
        }

        // Blank lines sit only between sections.
        for (int i = 4; i < guide.lines.size(); ++i)
        {
            // Two blank lines in a row fail here too, since the first is followed by a blank and
            // not by a heading.
            if (guide.lines[i].isEmpty())
            {
                EXPECT_TRUE (std::find (guide.headingLines.begin(), guide.headingLines.end(), i + 1) !=
                             guide.headingLines.end())
                    << code << ": stray blank line " << i + 1;
            }
        }
    }
}

TEST (UserGuide, EnglishHeadingsAreTheFixedSectionsInOrder)
{
    const auto guide = readGuide ("en");
    ASSERT_EQ (guide.headingLines.size(), 22u);

    for (size_t i = 0; i < guide.headingLines.size(); ++i)
        EXPECT_EQ (guide.lines[guide.headingLines[i]], englishHeadings[i]);
}

TEST (UserGuide, EveryGuideClosesWithTheDefaultControllerMap)
{
    for (const auto* code : { "en", "es", "ru" })
    {
        const auto guide = readGuide (code);
        // Stops the test before back() is called on an empty vector.
        ASSERT_EQ (guide.headingLines.size(), 22u) << code;

        juce::String lastSection;

        for (int i = guide.headingLines.back() + 1; i < guide.lines.size(); ++i)
            lastSection << guide.lines[i] << "\n";

        for (const auto* cc :
             { "74", "71", "76", "77", "73", "72", "5", "82", "83", "85", "17", "93", "18", "19", "16" })
            EXPECT_TRUE (lastSection.contains ("CC " + juce::String (cc))) << code << ": CC " << cc;
    }
}
