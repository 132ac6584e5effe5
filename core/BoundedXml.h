#pragma once

// JUCE's XML parser descends one stack frame per element level, so a small file of nothing but nested
// opening tags overflows the stack of whichever host opens it. Text read from user files is therefore
// measured first and refused when its elements nest deeper than a reader could ever need.

#include <juce_core/juce_core.h>

#include <memory>

namespace solvantrix
{

/** Whether no element in the text nests deeper than maximumDepth (the root counts as 1). Comments, CDATA,
    processing instructions, the document type and quoted attribute values are skipped; text that is not
    well formed is measured as the parser would open it, erring towards too deep. */
bool xmlNestingWithin (const juce::String& text, int maximumDepth);

/** parseXML of the text, or nothing when it nests deeper than maximumDepth or does not parse. */
std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maximumDepth = 32);

} // namespace solvantrix
