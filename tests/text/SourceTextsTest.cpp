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
std::vector<std::string> trLiterals (const std::string& source)
{
    static const std::regex call (R"re(\btr(?:Format)?\s*\(\s*"((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> found;

    for (auto it = std::sregex_iterator (source.begin(), source.end(), call); it != std::sregex_iterator(); ++it)
    {
        std::string text;
        const std::string raw = (*it)[1];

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

std::set<std::string> catalogueKeys()
{
    juce::StringArray lines;
    juce::File (__FILE__).getSiblingFile ("catalogue.txt").readLines (lines);
    std::set<std::string> keys;

    for (const auto& line : lines)
        if (line.isNotEmpty() && !line.startsWith ("#"))
            keys.insert (line.toStdString());

    return keys;
}
} // namespace

TEST (SourceTexts, FindsTheLiteralsHandedToTrAndTrFormat)
{
    const std::string source = "label.setText (nimbra::text::tr (\"Cancel\"));\n"
                               "auto t = trFormat(\"Forget MIDI CC {n}\", { { \"n\", cc } });\n"
                               "auto q = tr (\"Say \\\"hi\\\"\");\n"
                               "auto notACall = attr (\"x\"); auto variable = tr (name);\n";

    EXPECT_EQ (trLiterals (source), (std::vector<std::string>{ "Cancel", "Forget MIDI CC {n}", "Say \"hi\"" }));
}

TEST (SourceTexts, EveryLiteralInTheCodeIsACatalogueKey)
{
    const auto keys = catalogueKeys();
    ASSERT_FALSE (keys.empty());

    const auto root = juce::File (__FILE__).getParentDirectory().getParentDirectory().getParentDirectory();

    for (const auto* folder : { "core", "engine", "effects", "presets", "ui", "app" })
    {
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
