// Every English text the code hands to tr or trFormat as a literal must be a catalogue key, or it
// would show in English whatever the language.

#include "TextTestHelpers.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
// Finds the calls by pattern in the raw text, so a call inside a comment counts too, while a call
// that passes a variable yields nothing.
std::vector<std::string> trLiterals (const std::string& source)
{
    // A literal may be split over lines as adjacent pieces, which the compiler joins into one text.
    static const std::regex call (R"re(\btr(?:Format)?\s*\(\s*("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*))re");
    static const std::regex piece (R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> found;

    for (auto it = std::sregex_iterator (source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
    {
        std::string text;
        std::string raw;
        const std::string pieces = (*it)[1];
        // The captured run still holds the quotes and the gaps between the pieces; taking the
        // inside of each piece removes both.
        for (auto p = std::sregex_iterator (pieces.begin(), pieces.end(), piece); p != std::sregex_iterator(); ++p)
            raw += (*p)[1];

        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] == '\\' && i + 1 < raw.size())
                ++i;

            text += raw[i];
        }

        found.push_back (text);
    }

    return found;
}

// Gives a flat set, as neither the order nor the groups matter here; headings are skipped with the
// other "#" lines.
std::set<std::string> catalogueKeys()
{
    juce::StringArray lines;
    juce::File (SOLVANTRIX_TEXT_TEST_DIR).getChildFile ("catalogue.txt").readLines (lines);
    std::set<std::string> keys;

    for (const auto& line : lines)
        if (line.isNotEmpty() && !line.startsWith ("#"))
            keys.insert (line.toStdString());

    return keys;
}
} // namespace

TEST (SourceTexts, FindsTheLiteralsHandedToTrAndTrFormat)
{
    // attr is a decoy: the pattern wants a word boundary before tr. The call with a variable has
    // no literal and is passed over as well.
    const std::string source = "label.setText (nimbra::text::tr (\"Cancel\"));\n"
                               "auto t = trFormat(\"Forget MIDI CC {n}\", { { \"n\", cc } });\n"
                               "auto q = tr (\"Say \\\"hi\\\"\");\n"
                               "auto notACall = attr (\"x\"); auto variable = tr (name);\n"
                               "auto joined = tr (\"One text \"\n    \"in two pieces\");\n";

    EXPECT_EQ (trLiterals (source),
               (std::vector<std::string>{ "Cancel", "Forget MIDI CC {n}", "Say \"hi\"", "One text in two pieces" }));
}

TEST (SourceTexts, EveryLiteralInTheCodeIsACatalogueKey)
{
    const auto keys = catalogueKeys();
    // With no keys every literal found below would fail and bury the real cause.
    ASSERT_FALSE (keys.empty());

    const auto root = juce::File (SOLVANTRIX_SOURCE_ROOT);

    for (const auto* folder : { "core", "engine", "effects", "presets", "ui", "app" })
    {
        // Searches subfolders as well; the semicolon separates the two file patterns.
        for (const auto& entry :
             juce::RangedDirectoryIterator (root.getChildFile (folder), true, "*.cpp;*.h", juce::File::findFiles))
        {
            const auto source = entry.getFile().loadFileAsString().toStdString();

            for (const auto& text : trLiterals (source))
                EXPECT_EQ (keys.count (text), 1u)
                    << entry.getFile().getRelativePathFrom (root) << ": \"" << text << "\" is not in the catalogue";
        }
    }
}
