/*
 * Builds the JUCE parameter objects that the adders place in the layout, and the text conversion
 * for whole numbers. Float parameters take their text handling from the unit found in the suffix,
 * while integer parameters use the two converters at the end, one for each direction. The caller
 * owns what each factory returns.
 */
#include "core/params/ParameterFactory.h"

#include "core/params/ParameterText.h"

#include <limits>

namespace solvantrix
{

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               const juce::String& suffix)
{
    return std::make_unique<juce::AudioParameterFloat> (
        id, name, range, defaultValue, nimbra::text::attributes (nimbra::text::unitFromSuffix (suffix)));
}

std::unique_ptr<juce::AudioParameterInt> makeIntParameter (const juce::ParameterID& id, const juce::String& name,
                                                           int min, int max, int defaultValue,
                                                           const juce::String& suffix)
{
    // The suffix is captured by copy because the functions live as long as the parameter, longer
    // than the caller's string. The second argument, JUCE's maximum text length, is ignored, so
    // the text is not shortened.
    auto attributes =
        juce::AudioParameterIntAttributes()
            .withStringFromValueFunction ([suffix] (int value, int) { return intValueToText (suffix, value); })
            .withValueFromStringFunction ([] (const juce::String& text) { return intTextToValue (text); });

    return std::make_unique<juce::AudioParameterInt> (id, name, min, max, defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::ParameterID& id, const juce::String& name,
                                                             bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (id, name, defaultValue, juce::AudioParameterBoolAttributes());
}

std::unique_ptr<juce::AudioParameterChoice> makeChoiceParameter (const juce::ParameterID& id, const juce::String& name,
                                                                 const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (id, name, choices, defaultIndex,
                                                         juce::AudioParameterChoiceAttributes());
}

// Differs from makeChoiceParameter in its fixed name and in taking the attributes from the caller
// instead of the defaults.
std::unique_ptr<juce::AudioParameterChoice>
makeQualityParameter (const juce::ParameterID& id, const juce::StringArray& choices, int defaultIndex,
                      const juce::AudioParameterChoiceAttributes& attributes)
{
    return std::make_unique<juce::AudioParameterChoice> (id, "Quality", choices, defaultIndex, attributes);
}

juce::String intValueToText (const juce::String& suffix, int value)
{
    auto text = juce::String (value);

    // A value of 5 with suffix "%" gives "5 %"; an empty suffix leaves no trailing blank.
    if (suffix.isNotEmpty())
        text << " " << suffix;

    return text;
}

// Reads an optional sign and the digits after it, and ignores the rest, so it accepts what
// intValueToText writes: "-12 %" gives -12. "3.7" gives 3, and text without leading digits gives
// 0. The result is held to the range of int, not to the parameter's own limits.
int intTextToValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Points into trimmed, which must stay alive for the whole scan. The text ends in a zero byte,
    // which stops the loop at the latest.
    auto p = trimmed.toRawUTF8();
    const bool negative = *p == '-';

    if (*p == '+' || *p == '-')
        ++p;

    long long value = 0;

    while (*p >= '0' && *p <= '9')
    {
        // Capped in every round so that long input cannot overflow the long long. The cap is one
        // above the largest int, 2147483648, because the smallest int needs that magnitude once
        // negated.
        value = juce::jmin (value * 10 + (*p - '0'), (long long)std::numeric_limits<int>::max() + 1);
        ++p;
    }

    if (negative)
        value = -value;

    // Brings a positive value at the cap back into range: "9999999999" is capped at 2147483648 and
    // returned as 2147483647.
    return (int)juce::jlimit ((long long)std::numeric_limits<int>::min(), (long long)std::numeric_limits<int>::max(),
                              value);
}

} // namespace solvantrix
