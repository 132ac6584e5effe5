/*
 * Looks up XML children by tag and turns floats into the short decimal text the XML stores.
 */
#include "core/XmlText.h"

#include <charconv>

namespace solvantrix
{

const juce::XmlElement* firstChildWithTag (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (hasTag (*child, tag))
            return child;

    return nullptr;
}

juce::String shortestDecimalText (float value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return juce::String ((double) value);

    // to_chars writes no terminating zero, so the length comes from its end pointer: 0.8f gives
    // "0.8", 3 characters.
    return juce::String (text, (size_t) (result.ptr - text));
}

} // namespace solvantrix
