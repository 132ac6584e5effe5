#pragma once

// The preset browser's filter: typed words plus one genre and one character tag. An entry matches
// when it carries both tags exactly (case included) and every word occurs, ignoring case, in its name,
// category, subcategory, synthesis text or one of its tags. Words are separated by spaces only; a run
// in double quotes is one word, matched as a phrase without its quotes.

#include "presets/PresetEntry.h"

namespace solvantrix
{

struct PresetSearch
{
    juce::String text;      // empty: no text condition
    juce::String genre;     // empty: any genre
    juce::String character; // empty: any character
};

/** The words of a search text, quotes removed, blank words dropped. */
juce::StringArray splitSearchWords (const juce::String& text);

/** The tags (genres or character) that at least three of the entries use, most used first, ties in
    code-point order; a tag listed twice by one entry counts twice. */
juce::StringArray tagVocabulary (const std::vector<PresetEntry>& entries, bool genres);

} // namespace solvantrix
