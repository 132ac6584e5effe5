/*
 * Feeds small hand-written tables to the parser and checks the map that comes back, then tests the
 * quoted-text reader by itself. The expected results fix how tolerant the parser is: a line it
 * cannot use is skipped, an unclosed text ends with its line, and neither stops later lines from
 * being read. This is looser than the format that the catalogue tests demand of the embedded
 * tables.
 */
#include "core/text/TranslationTable.h"
#include "TextTestHelpers.h"

#include <gtest/gtest.h>

using nimbra::text::parseTranslations;
using nimbra::text::readQuotedText;

namespace
{
nimbra::text::TranslationMap parse (const std::string& table)
{
    return parseTranslations (table.data(), table.size());
}
} // namespace

TEST (TranslationTable, ReadsEntriesAcrossEveryKindOfLineEnd)
{
    // CR LF, a lone LF, a lone CR and the end of the data close one entry each.
    const auto map = parse ("\"One\" = \"Uno\"\r\n\"Two\" = \"Dos\"\n\"Three\" = \"Tres\"\r\"Four\" = \"Cuatro\"");

    ASSERT_EQ (map.size(), 4u);
    EXPECT_EQ (map.at ("One"), "Uno");
    EXPECT_EQ (map.at ("Two"), "Dos");
    EXPECT_EQ (map.at ("Three"), "Tres");
    EXPECT_EQ (map.at ("Four"), "Cuatro");
}

TEST (TranslationTable, SkipsCommentsBadLinesAndEmptyHalves)
{
    // One line of seven survives. A "#" after leading blanks still marks a comment, and an entry
    // with either half empty is dropped.
    const auto map = parse ("# \"Commented\" = \"out\"\r\n"
                            "   \t# \"Indented\" = \"comment\"\r\n"
                            "no quotes at all\r\n"
                            "\"Key only\"\r\n"
                            "\"Empty value\" = \"\"\r\n"
                            "\"\" = \"Empty key\"\r\n"
                            "\"Kept\" = \"Guardado\"\r\n");

    ASSERT_EQ (map.size(), 1u);
    EXPECT_EQ (map.at ("Kept"), "Guardado");
}

TEST (TranslationTable, UnescapesAndRunsUnterminatedTextsToTheLineEnd)
{
    // In turn: escaped quotes, an escaped backslash, \n as a line break, a backslash at the line
    // end that stays, a missing closing quote, and unknown escapes that lose just the backslash.
    const auto map = parse ("\"Say \\\"hi\\\"\" = \"Di \\\"hola\\\"\"\r\n"
                            "\"Back\\\\slash\" = \"Barra\\\\invertida\"\r\n"
                            "\"Two lines\" = \"Dos\\nlíneas\"\r\n"
                            "\"Trailing\" = \"Final\\\r\n"
                            "\"Open\" = \"Sin cierre\r\n"
                            "\"Plain \\x\" = \"Letra \\q\"\r\n");

    EXPECT_EQ (map.at ("Say \"hi\""), "Di \"hola\"");
    EXPECT_EQ (map.at ("Back\\slash"), "Barra\\invertida");
    EXPECT_EQ (map.at ("Two lines"), juce::String::fromUTF8 ("Dos\nlíneas"));
    EXPECT_EQ (map.at ("Trailing"), "Final\\");
    EXPECT_EQ (map.at ("Open"), "Sin cierre");
    EXPECT_EQ (map.at ("Plain x"), "Letra q");
}

TEST (TranslationTable, KeysDifferingOnlyInCaseStayApartAndTheLaterDuplicateWins)
{
    const auto map = parse ("\"OFF\" = \"APAGADO\"\r\n"
                            "\"Off\" = \"Apagado\"\r\n"
                            "\"Save\" = \"first\"\r\n"
                            "\"Save\" = \"Guardar\"  trailing text is ignored\r\n");

    // Four lines leave three entries, since the second "Save" replaces the first.
    ASSERT_EQ (map.size(), 3u);
    EXPECT_EQ (map.at ("OFF"), "APAGADO");
    EXPECT_EQ (map.at ("Off"), "Apagado");
    EXPECT_EQ (map.at ("Save"), "Guardar");
    EXPECT_EQ (map.count ("off"), 0u);
}

TEST (TranslationTable, ReadsUtf8AndToleratesAByteOrderMark)
{
    const auto map = parse ("\xef\xbb\xbf\"Language\" = \"\xd0\xaf\xd0\xb7\xd1\x8b\xd0\xba\"\r\n");

    ASSERT_EQ (map.size(), 1u);
    EXPECT_EQ (map.at ("Language"), juce::String (juce::CharPointer_UTF8 ("\xd0\xaf\xd0\xb7\xd1\x8b\xd0\xba")));
}

TEST (TranslationTable, NothingToReadGivesAnEmptyMap)
{
    EXPECT_TRUE (parseTranslations (nullptr, 0).empty());
    EXPECT_TRUE (parse ("").empty());
}

TEST (TranslationTable, ReadQuotedTextLeavesThePositionAfterTheClosingQuote)
{
    const juce::String line ("\"ab\" = \"c\\\"d\"");

    int position = 0;
    // The position stands on the opening quote when the reader is called. The closing quote is at
    // 3, so it comes back as 4.
    EXPECT_EQ (readQuotedText (line, position), "ab");
    EXPECT_EQ (position, 4);

    position = line.indexOfChar (position, '"');
    EXPECT_EQ (readQuotedText (line, position), "c\"d");
    EXPECT_EQ (position, line.length());

    const juce::String open ("x \"unfinished");
    position = 2;
    EXPECT_EQ (readQuotedText (open, position), "unfinished");
    // Without a closing quote the position ends at the length of the line, here 13.
    EXPECT_EQ (position, open.length());
}
