#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Readable gtest failure messages for JUCE strings.
namespace juce
{
inline void PrintTo (const String& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
} // namespace juce
