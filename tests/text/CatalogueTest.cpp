// Checks the embedded translation tables against the catalogue of interface texts (catalogue.txt
// beside this file: the keys in table order, "## " lines heading the groups), and checks the table
// files themselves line by line.

#include "TextTestHelpers.h"
#include "core/text/Translations.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace text = nimbra::text;

namespace
{
// The interface texts as the catalogue file groups them. Both the order of the groups and the
// order of keys inside a group carry meaning, because the tables are compared with them position
// by position.
struct Catalogue
{
    std::vector<std::vector<std::string>> groups;

    std::vector<std::string> keys() const
    {
        std::vector<std::string> all;

        for (const auto& group : groups)
            all.insert (all.end(), group.begin(), group.end());

        return all;
    }
};

// Reads the catalogue once, on first use, and shares the result between the tests. A file that
// cannot be read leaves it empty, which HasTwelveGroupsOfUniqueKeys reports through its group
// count.
const Catalogue& catalogue()
{
    static const Catalogue loaded = []
    {
        Catalogue result;
        const auto file = juce::File (SOLVANTRIX_TEXT_TEST_DIR).getChildFile ("catalogue.txt");
        juce::StringArray lines;
        file.readLines (lines);

        for (const auto& line : lines)
        {
            // The heading check has to come first, since a heading also starts with "#" and would
            // otherwise be dropped as a plain comment. Keys above the first heading are left out,
            // because back() needs a group to exist.
            if (line.startsWith ("## "))
                result.groups.emplace_back();
            else if (line.isNotEmpty() && !line.startsWith ("#") && !result.groups.empty())
                result.groups.back().push_back (line.toStdString());
        }

        return result;
    }();

    return loaded;
}

// Copies the embedded table by pointer and length, without conversion, so that line ends, a byte
// order mark and invalid UTF-8 are still there for the tests to find.
std::string tableBytes (const char* code)
{
    const auto block = text::embeddedTranslationTable (code);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// Collects the {name} marks of a text. A multiset keeps repeats but not positions: a translation
// may reorder "{n} of {count}", yet losing one of two "{n}" marks makes the sets differ.
std::multiset<std::string> placeholders (const std::string& textBytes)
{
    static const std::regex placeholder (R"(\{[A-Za-z0-9_]+\})");
    std::multiset<std::string> found;

    for (auto it = std::sregex_iterator (textBytes.begin(), textBytes.end(), placeholder); it != std::sregex_iterator();
         ++it)
        found.insert (it->str());

    return found;
}

// Splits at CR LF and reports any line break that is not part of a CR LF pair.
std::vector<std::string> crlfLines (const std::string& bytes, bool& onlyCrLf)
{
    std::vector<std::string> lines;
    onlyCrLf = true;
    size_t start = 0;

    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        {
            lines.push_back (bytes.substr (start, i - start));
            // Steps over the LF so that the next round does not take it for a bare one. For
            // "ab\r\ncd" the CR is at 2, i moves on to 3 and the next line starts at 4.
            start = ++i + 1;
        }
        else if (bytes[i] == '\r' || bytes[i] == '\n')
        {
            // A bare CR or LF is reported but does not split, so it stays inside its line.
            onlyCrLf = false;
        }
    }

    // Keeps a last line that has no line end. Bytes that finish with CR LF add no empty line here,
    // as start then equals the size.
    if (start < bytes.size())
        lines.push_back (bytes.substr (start));

    return lines;
}

bool isValidUtf8 (const std::string& bytes)
{
    return juce::CharPointer_UTF8::isValidString (bytes.data(), (int)bytes.size());
}

bool startsWithBom (const std::string& bytes)
{
    return bytes.rfind ("\xef\xbb\xbf", 0) == 0;
}

// One letter from U+0400 to U+04FF is enough, so a translation that keeps Latin parts such as
// "MIDI CC" still passes. The pointer walks code points, not bytes, so the range can be compared
// directly.
bool hasCyrillic (const juce::String& s)
{
    for (auto p = s.getCharPointer(); !p.isEmpty(); ++p)
        if (*p >= 0x0400 && *p <= 0x04ff)
            return true;

    return false;
}

// Names and tokens that read the same in the translation: product names, and words the language
// shares with English or borrows as they are.
const std::set<std::string>& sameAsKeyAllowed (const std::string& code)
{
    static const std::set<std::string> spanish{ "PRESETS",   "DIGITAL", "ENV 3", "ENV 4", "MACROS", "NIMBRA MORPH",
                                                "LO-FI LAB", "Pad",     "Pads",  "SOLO",  "FRAMES" };
    static const std::set<std::string> russian{ "NIMBRA MORPH", "LO-FI LAB" };
    // A code other than "es" gets the Russian list, so a further language needs its own list here
    // before it joins the suite.
    return code == "es" ? spanish : russian;
}

class TranslationTables : public ::testing::TestWithParam<const char*>
{
};
} // namespace

TEST (Catalogue, HasTwelveGroupsOfUniqueKeys)
{
    const auto& groups = catalogue().groups;
    ASSERT_EQ (groups.size(), 12u);

    // One set spans the groups, so a key repeated in another group is caught too.
    std::set<std::string> unique;

    for (const auto& group : groups)
    {
        EXPECT_FALSE (group.empty());

        for (const auto& key : group)
            EXPECT_TRUE (unique.insert (key).second) << "duplicate catalogue key: " << key;
    }
}

TEST_P (TranslationTables, FileIsUtf8WithCrLfAndEveryLineParses)
{
    const auto bytes = tableBytes (GetParam());
    ASSERT_FALSE (bytes.empty());
    EXPECT_TRUE (isValidUtf8 (bytes));
    EXPECT_FALSE (startsWithBom (bytes));

    bool onlyCrLf = false;
    const auto lines = crlfLines (bytes, onlyCrLf);
    EXPECT_TRUE (onlyCrLf) << "a line ends in a bare CR or LF";

    // A strict reading of the format: a comment, a blank line, or exactly "key" = "value".
    static const std::regex entry (R"re(^"((?:[^"\\]|\\.)+)" = "((?:[^"\\]|\\.)+)"$)re");
    std::set<std::string> seen;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];

        if (line.empty() || line[0] == '#')
            continue;

        std::smatch match;
        // The whole line must match, so text after the closing quote fails here although the
        // parser ignores it. The test stops on a failure because match[1] is read next.
        ASSERT_TRUE (std::regex_match (line, match, entry)) << "line " << i + 1 << ": " << line;
        EXPECT_TRUE (seen.insert (match[1]).second) << "duplicate key on line " << i + 1 << ": " << match[1];
    }

    ASSERT_GT (lines.size(), 0u);
    EXPECT_EQ (lines[0][0], '#') << "the table opens with comment lines";
}

TEST_P (TranslationTables, HoldsTheCatalogueKeysInOrderWithAHeaderBeforeEachGroup)
{
    bool onlyCrLf = false;
    const auto lines = crlfLines (tableBytes (GetParam()), onlyCrLf);
    const auto& groups = catalogue().groups;

    std::vector<std::string> keys;
    std::vector<size_t> headerBefore; // comment lines between the previous entry and this one
    size_t commentsSinceEntry = 0;

    for (const auto& line : lines)
    {
        if (line.empty())
            continue;

        if (line[0] == '#')
        {
            ++commentsSinceEntry;
            continue;
        }

        // Cuts the key out without unescaping. In "Pad" = "Pads" the separator is found at 4, the
        // closing quote of the key, so three characters from position 1 give Pad.
        const auto close = line.find ("\" = \"");
        keys.push_back (line.substr (1, close - 1));
        headerBefore.push_back (commentsSinceEntry);
        commentsSinceEntry = 0;
    }

    // Stops on a mismatch, because the indexing below relies on headerBefore having one entry per
    // catalogue key.
    ASSERT_EQ (keys, catalogue().keys());

    size_t index = 0;

    for (size_t g = 0; g < groups.size(); ++g)
    {
        // index points at the group's first key. For the first group the count also takes in the
        // comment lines that open the table.
        EXPECT_GE (headerBefore[index], 1u) << "no comment heads group " << g + 1;

        for (size_t k = 1; k < groups[g].size(); ++k)
            EXPECT_EQ (headerBefore[index + k], 0u) << "comment inside group " << g + 1;

        index += groups[g].size();
    }
}

// Looks at the loaded map rather than the raw lines. The first loop finds missing or untranslated
// keys, the last one finds extra keys, and together they hold the two key sets equal.
TEST_P (TranslationTables, EveryKeyHasARealTranslationWithTheSamePlaceholders)
{
    const std::string code = GetParam();
    const auto& map = text::translationsFor (code);
    const auto& allowed = sameAsKeyAllowed (code);

    std::set<std::string> catalogued;

    for (const auto& keyBytes : catalogue().keys())
    {
        catalogued.insert (keyBytes);
        const auto key = juce::String::fromUTF8 (keyBytes.c_str());
        const auto found = map.find (key);

        ASSERT_NE (found, map.end()) << code << " has no entry for: " << keyBytes;

        const auto& value = found->second;
        const auto valueBytes = value.toStdString();

        EXPECT_TRUE (value.trim().isNotEmpty()) << keyBytes;
        EXPECT_EQ (placeholders (valueBytes), placeholders (keyBytes))
            << code << ": " << keyBytes << " -> " << valueBytes;

        if (allowed.count (keyBytes) == 0)
        {
            EXPECT_NE (value, key) << code << " leaves this English: " << keyBytes;
        }

        // The prefix belongs to the key alone: "character:Aggressive" becomes "Agresivo" in
        // Spanish, so a colon in the value means the prefix was carried over.
        if (key.startsWith ("character:"))
        {
            EXPECT_FALSE (value.contains (":")) << "a character word translates to the bare word: " << keyBytes;
        }

        // Spanish shares the Latin letters with English, so a check of the script can tell a real
        // translation for Russian but not for Spanish.
        if (code == "ru" && allowed.count (keyBytes) == 0)
        {
            EXPECT_TRUE (hasCyrillic (value)) << "not Russian: " << keyBytes << " -> " << valueBytes;
        }
    }

    for (const auto& [key, value] : map)
        EXPECT_EQ (catalogued.count (key.toStdString()), 1u) << code << " has a key outside the catalogue: " << key;
}

INSTANTIATE_TEST_SUITE_P (SpanishAndRussian, TranslationTables, ::testing::Values ("es", "ru"));

TEST (TranslationTables, TellingRowsReadExactly)
{
    struct Row
    {
        const char* key;
        const char* spanish;
        const char* russian;
    };

    const Row rows[] = {
        { "Forget MIDI CC {n}", "Olvidar MIDI CC {n}", "\xd0\x97\xd0\xb0\xd0\xb1\xd1\x8b\xd1\x82\xd1\x8c MIDI CC {n}" },
        { "UNISON: UP TO {n} NOTES", "UN\xc3\x8dSONO: HASTA {n} NOTAS",
          "\xd0\xa3\xd0\x9d\xd0\x98\xd0\xa1\xd0\x9e\xd0\x9d: \xd0\x94\xd0\x9e {n} \xd0\x9d\xd0\x9e\xd0\xa2" },
        { "BYPASS IS ON - NOTHING IS HEARD", "BYPASS ACTIVADO: NO SE OYE NADA",
          "BYPASS \xd0\x92\xd0\x9a\xd0\x9b\xd0\xae\xd0\xa7\xd0\x81\xd0\x9d: \xd0\x97\xd0\x92\xd0\xa3\xd0\x9a\xd0\x90 "
          "\xd0\x9d\xd0\x95\xd0\xa2" },
        { "Reset LO-FI", "Restablecer LO-FI",
          "\xd0\xa1\xd0\xb1\xd1\x80\xd0\xbe\xd1\x81\xd0\xb8\xd1\x82\xd1\x8c LO-FI" },
        { "character:Aggressive", "Agresivo",
          "\xd0\x90\xd0\xb3\xd1\x80\xd0\xb5\xd1\x81\xd1\x81\xd0\xb8\xd0\xb2\xd0\xbd\xd1\x8b\xd0\xb9" },
    };

    for (const auto& row : rows)
    {
        // at() throws for a missing key, which gtest reports as a failure. The explicit
        // CharPointer_UTF8 is needed because juce::String takes a plain char pointer as ASCII.
        EXPECT_EQ (text::translationsFor ("es").at (row.key), juce::String (juce::CharPointer_UTF8 (row.spanish)));
        EXPECT_EQ (text::translationsFor ("ru").at (row.key), juce::String (juce::CharPointer_UTF8 (row.russian)));
    }
}
