/*
 * Measures element depth in one forward scan that neither recurses nor builds a tree, so the check
 * needs no more stack however deep the text nests. parseBoundedXml runs this scan first and calls
 * JUCE's parser only on text that passes.
 */
#include "core/BoundedXml.h"

#include <algorithm>
#include <string_view>

namespace solvantrix
{

bool xmlNestingWithin (const juce::String& text, int maximumDepth)
{
    // The markup characters are all ASCII, so the UTF-8 bytes can be scanned directly.
    const std::string_view s (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const size_t length = s.size();
    const auto at = [&s, length] (size_t i) { return i < length ? s[i] : '\0'; };
    // An unterminated construct yields length, which ends the scan.
    const auto skipPast = [&s, length] (size_t start, std::string_view terminator)
    {
        const auto found = s.find (terminator, start);
        return found == std::string_view::npos ? length : found + terminator.size();
    };

    int depth = 0;
    size_t i = 0;
    while (i < length)
    {
        i = s.find ('<', i);
        if (i == std::string_view::npos)
            break;

        const auto rest = s.substr (i);
        // Comments and CDATA also start with '<!', so they are tested before the general
        // declaration branch, which could stop at a '>' inside them.
        if (rest.starts_with ("<!--"))
        {
            i = skipPast (i + 4, "-->");
        }
        else if (rest.starts_with ("<![CDATA["))
        {
            i = skipPast (i + 9, "]]>");
        }
        else if (at (i + 1) == '?')
        {
            i = skipPast (i + 2, "?>");
        }
        else if (at (i + 1) == '!')
        {
            // A declaration, possibly with an internal subset in brackets.
            int brackets = 0;
            // A '>' within the brackets ends an inner declaration, not this one.
            for (i += 2; i < length; ++i)
            {
                const char c = s[i];
                if (c == '[')
                    ++brackets;
                else if (c == ']')
                    --brackets;
                else if (c == '>' && brackets <= 0)
                {
                    ++i;
                    break;
                }
            }
        }
        else if (at (i + 1) == '/')
        {
            // Clamped so that stray closing tags earn no extra allowance: from -3, a limit of 32
            // would let 35 levels through.
            depth = std::max (depth - 1, 0);
            i = skipPast (i + 2, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted values; "/>" closes it at once.
            char quote = 0;
            bool selfClosing = false;
            for (++i; i < length; ++i)
            {
                const char c = s[i];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    selfClosing = s[i - 1] == '/';
                    ++i;
                    break;
                }
                else if (c == '<')
                {
                    // i stays on this '<', so the outer loop reads it as the start of the next
                    // tag.
                    break; // a tag that never ended: the parser opens it all the same
                }
            }

            // The && skips the increment for a self-closing tag. With a limit of 2, a third open
            // level returns false at once and the rest goes unread.
            if (!selfClosing && ++depth > maximumDepth)
                return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, int maximumDepth)
{
    // Callers get null both for text that is too deep and for text that fails to parse.
    if (!xmlNestingWithin (text, maximumDepth))
        return {};
    return juce::parseXML (text);
}

} // namespace solvantrix
