/*
 * Parses a table of quoted text pairs, one pair per line, into a map from key to translation. The
 * bytes are decoded as UTF-8 and cut into lines, and readQuotedText is called for the key and then
 * the value. It advances a shared position, so the search for the value starts behind the key.
 * Lines without two non-empty texts are skipped silently.
 */
#include "core/text/TranslationTable.h"

namespace nimbra::text
{
namespace
{
    // Splits at CR LF, LF and bare CR, so a table survives any editor's line ends.
    juce::StringArray splitLines (const juce::String& text)
    {
        juce::StringArray lines;
        auto start = text.getCharPointer();
        auto p = start;

        while (!p.isEmpty())
        {
            const auto c = *p;

            if (c == '\r' || c == '\n')
            {
                lines.add (juce::String (start, p));
                ++p;

                if (c == '\r' && *p == '\n')
                    ++p;

                start = p;
            }
            else
            {
                ++p;
            }
        }

        // Adds a last line that has no line end; a text that ends with one gets no extra empty
        // line.
        if (start != p)
            lines.add (juce::String (start, p));

        return lines;
    }

    int indexOfQuote (const juce::String& line, int from)
    {
        return line.indexOfChar (from, '"');
    }
} // namespace

// The position must be that of an opening quote. It returns just past the closing quote, or at the
// line's length if none follows, in which case the rest of the line is the text.
juce::String readQuotedText (const juce::String& line, int& position)
{
    const auto length = line.length();
    auto chars = line.getCharPointer() + (position + 1);
    auto index = position + 1;
    juce::String result;

    while (index < length)
    {
        const auto c = *chars;

        if (c == '"')
        {
            ++index;
            break;
        }

        // A backslash makes the next character literal, except that n becomes a line feed. As the
        // last character of a line it has nothing to escape and is kept.
        if (c == '\\' && index + 1 < length)
        {
            const auto escaped = *(chars + 1);
            result += (escaped == 'n') ? juce::juce_wchar ('\n') : escaped;
            chars += 2;
            index += 2;
            continue;
        }

        result += c;
        ++chars;
        ++index;
    }

    position = juce::jmin (index, length);
    return result;
}

TranslationMap parseTranslations (const void* utf8Data, size_t numBytes)
{
    TranslationMap map;

    if (utf8Data == nullptr || numBytes == 0)
        return map;

    auto text = juce::String::fromUTF8 (static_cast<const char*> (utf8Data), (int)numBytes);

    // A byte-order mark is not part of the format, but one added by an editor must not hide line 1.
    if (text[0] == juce::juce_wchar (0xfeff))
        text = text.substring (1);

    for (const auto& line : splitLines (text))
    {
        auto position = indexOfQuote (line, 0);

        if (position < 0 || line.trimStart().startsWithChar ('#'))
            continue;

        const auto key = readQuotedText (line, position);
        position = indexOfQuote (line, position);

        if (position < 0)
            continue;

        const auto value = readQuotedText (line, position);

        // A key that occurs twice keeps the value of its later line.
        if (key.isNotEmpty() && value.isNotEmpty())
            map[key] = value;
    }

    return map;
}
} // namespace nimbra::text
