/*
 * Turns typed search text into words, tests one entry against those words and the two chosen tags,
 * and ranks the tags found in a list of entries. PresetEntry::matches splits the text anew for
 * each entry it tests, and the vocabulary is counted afresh on each request, so nothing is kept
 * between calls and the order of calls does not matter.
 */
#include "presets/PresetSearch.h"

#include "presets/PresetManager.h"

#include <algorithm>
#include <map>

namespace solvantrix
{

juce::StringArray splitSearchWords (const juce::String& text)
{
    juce::StringArray words;
    juce::String word;
    bool quoted = false;

    const auto finish = [&]
    {
        // Trimming serves only the blank test; the word is added with its spaces, so a quoted
        // phrase with a leading space must also match that space.
        if (word.trim().isNotEmpty())
            words.add (word);
        word.clear();
    };

    // A quote only flips the state and never ends a word: ab"c d" gives the single word abc d.
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '"')
            quoted = !quoted;
        else if (c == ' ' && !quoted)
            finish();
        else
            word += c;
    }
    // The last word has no space behind it, and an unclosed quote runs to the end of the text;
    // both are added here.
    finish();
    return words;
}

bool PresetEntry::matches (const PresetSearch& search) const
{
    if (search.genre.isNotEmpty() && !meta.genres.contains (search.genre, false))
        return false;
    if (search.character.isNotEmpty() && !meta.character.contains (search.character, false))
        return false;

    const auto inAnyTag = [] (const juce::StringArray& tags, const juce::String& word)
    {
        for (const auto& tag : tags)
            if (tag.containsIgnoreCase (word))
                return true;
        return false;
    };

    // Each word may be found in a different field, and a text without words passes.
    for (const auto& word : splitSearchWords (search.text))
        if (!name.containsIgnoreCase (word) && !category.containsIgnoreCase (word) &&
            !meta.subcategory.containsIgnoreCase (word) && !meta.synthesis.containsIgnoreCase (word) &&
            !inAnyTag (meta.genres, word) && !inAnyTag (meta.character, word))
            return false;

    return true;
}

juce::StringArray tagVocabulary (const std::vector<PresetEntry>& entries, bool genres)
{
    struct CodePointOrder
    {
        bool operator() (const juce::String& a, const juce::String& b) const { return a.compare (b) < 0; }
    };
    std::map<juce::String, int, CodePointOrder> counts;
    for (const auto& entry : entries)
        for (const auto& tag : genres ? entry.meta.genres : entry.meta.character)
            ++counts[tag];

    std::vector<std::pair<juce::String, int>> ranked (counts.begin(), counts.end());
    // The map hands over its pairs in code-point order, and only a stable sort keeps that order
    // among equal counts.
    std::stable_sort (ranked.begin(), ranked.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });

    juce::StringArray tags;
    for (const auto& [tag, count] : ranked)
        if (count >= 3)
            tags.add (tag);
    return tags;
}

juce::StringArray PresetManager::getTagVocabulary (bool genres) const
{
    return tagVocabulary (presets, genres);
}

} // namespace solvantrix
