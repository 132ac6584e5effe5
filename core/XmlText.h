#pragma once

// Small rules every reader and writer of the instrument's XML shares.
//  - Tags are compared ignoring case; JUCE's hasTagName asserts in debug builds when only the case
//    differs, so nothing here uses it.
//  - Decimal values are written as the shortest text that reads back as the same float ("0.8", "25"),
//    never JUCE's double form ("0.800000011920929", "25.0").

#include <juce_core/juce_core.h>

namespace solvantrix
{

inline bool hasTag (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

/** The first child with the tag, ignoring case; null when there is none. */
const juce::XmlElement* firstChildWithTag (const juce::XmlElement& parent, const char* tag);

/** The shortest decimal text, without exponent, that reads back as the same float. */
juce::String shortestDecimalText (float value);

} // namespace solvantrix
