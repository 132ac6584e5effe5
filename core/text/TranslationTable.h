#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace nimbra::text
{
/** English interface text to its translation. Keys compare exactly: "OFF" and "Off" are two entries. */
using TranslationMap = std::map<juce::String, juce::String>;

/** Reads a translation table: UTF-8 lines of the form "English" = "Translation".

    Lines end at CR LF, LF or a bare CR. A line whose first non-blank character is '#' is a comment,
    as is a line without a double quote. The first quoted text is the key, the next quoted text after
    it the value; anything else on the line is ignored. Entries with an empty key or value are dropped,
    and a later duplicate replaces an earlier one.
*/
TranslationMap parseTranslations (const void* utf8Data, size_t numBytes);

/** Reads the quoted text whose opening quote is at `position` (a character index into `line`).

    A backslash escapes the next character ("\n" is a line break, any other character stands for
    itself); a backslash at the very end of the line stays a backslash. A text without a closing quote
    runs to the end of the line. On return `position` is just past the closing quote, or at the end.
*/
juce::String readQuotedText (const juce::String& line, int& position);
} // namespace nimbra::text
