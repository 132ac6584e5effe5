/*
 * Converts parameter values to display text and typed text back to values, with the unit deciding
 * the form in both directions. The attributes bind one unit to a pair of callbacks, so display
 * goes through valueToText and text entry through textToValue. Output numbers are made by
 * formatNumber, and input numbers come from readLeadingNumber, which ignores whatever follows the
 * number. No state is kept between calls. A round trip returns the displayed value, not the
 * original one: 440.4 Hz shows as "440 Hz" and reads back as 440.
 */
#include "core/params/ParameterText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace nimbra::text
{

Unit unitFromSuffix (const juce::String& suffix)
{
    if (suffix == "Hz")
        return Unit::hertz;
    if (suffix == "ms")
        return Unit::milliseconds;
    if (suffix == "dB")
        return Unit::decibels;
    if (suffix == "ct")
        return Unit::cents;
    if (suffix == "st")
        return Unit::semitones;
    if (suffix == "deg")
        return Unit::degrees;
    if (suffix == "pan")
        return Unit::pan;
    return Unit::percent;
}

namespace
{
    // std::nearbyint rounds in the current mode, which is ties-to-even unless someone changed it.
    juce::String nearestIntegerText (double x)
    {
        const auto n = std::nearbyint (x);

        // Casting NaN, infinity or a value beyond the 64-bit range (about 9.22e18) to an integer
        // is undefined, so these are printed as doubles.
        if (!std::isfinite (n) || std::abs (n) >= 9.0e18)
            return juce::String (x);

        // The integer cast also drops the sign of a negative zero: -0.4 rounds to -0.0 and prints
        // "0".
        return juce::String ((juce::int64)n);
    }
} // namespace

juce::String formatNumber (double x, int decimals)
{
    if (decimals <= 0)
        return nearestIntegerText (x);

    // juce::String (double, n) writes through a stream in fixed notation with n digits.
    auto s = juce::String (x, decimals);

    // At one decimal, -0.04 prints as "-0.0"; dropping the first character leaves "0.0".
    if (s == "-0.0" || s == "-0.00")
        s = s.substring (1);

    return s;
}

juce::String valueToText (float value, Unit unit)
{
    const double x = value;
    const double a = std::abs (x);

    switch (unit)
    {
    case Unit::hertz:
        // Each threshold sits where rounding would add a digit: 999.4 gives "999 Hz", 999.5 gives
        // "1.00 kHz", and 9995 gives "10.0 kHz" instead of "10.00 kHz". The milliseconds case uses
        // the same two limits.
        if (a >= 9995.0)
            return formatNumber (x / 1000.0, 1) + " kHz";
        if (a >= 999.5)
            return formatNumber (x / 1000.0, 2) + " kHz";
        // Slow rates keep two decimals, so they neither read "0 Hz" nor lose their value when typed back.
        if (a < 1.0)
            return formatNumber (x, 2) + " Hz";
        return formatNumber (x, 0) + " Hz";

    case Unit::milliseconds:
        if (a >= 9995.0)
            return formatNumber (x / 1000.0, 1) + " s";
        if (a >= 999.5)
            return formatNumber (x / 1000.0, 2) + " s";
        // From 9.95 on, one decimal would round up to "10.0", so whole numbers take over: 9.9
        // stays "9.9 ms" and 9.96 becomes "10 ms".
        if (a >= 9.95)
            return formatNumber (x, 0) + " ms";
        return formatNumber (x, 1) + " ms";

    case Unit::decibels:
        return formatNumber (x, 1) + " dB";
    case Unit::percent:
        return formatNumber (x, 0) + " %";
    case Unit::cents:
        return formatNumber (x, 0) + " ct";
    case Unit::semitones:
        return formatNumber (x, 0) + " st";
    case Unit::degrees:
        return formatNumber (x, 0) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));

    case Unit::pan:
    {
        const auto n = std::nearbyint (x);

        // Rounding happens before the side is chosen, so -0.4 reads "C" and not "L0". NaN and
        // infinity also read "C".
        if (!std::isfinite (n) || n == 0.0)
            return "C";

        return (n < 0.0 ? "L" : "R") + nearestIntegerText (std::abs (n));
    }
    }

    // Reached only by a Unit value outside the enumerators, since each case returns.
    return formatNumber (x, 1);
}

double readLeadingNumber (const juce::String& text)
{
    // The loops below need no length check, because the terminating zero fails each of their
    // tests.
    auto p = text.toRawUTF8();

    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;

    // Only sign, digits, point and exponent are taken: "nan", "inf" and hex never reach strtod.
    std::string number;
    auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    if (*p == '+' || *p == '-')
        number += *p++;

    int digits = 0;

    while (isDigit (*p))
    {
        number += *p++;
        ++digits;
    }

    if (*p == '.')
    {
        number += *p++;

        while (isDigit (*p))
        {
            number += *p++;
            ++digits;
        }
    }

    // One digit on either side of the point is enough, so "5." and ".5" count as numbers while
    // "-." gives 0.
    if (digits == 0)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        // The exponent is collected separately and added only if a digit follows, so "2e+" still
        // reads as 2 and "1.5e3" as 1500.
        auto q = p + 1;
        std::string exponent (1, 'e');

        if (*q == '+' || *q == '-')
            exponent += *q++;

        if (isDigit (*q))
        {
            while (isDigit (*q))
                exponent += *q++;

            number += exponent;
        }
    }

    const auto value = std::strtod (number.c_str(), nullptr);
    return std::isfinite (value) ? value : 0.0;
}

float textToValue (const juce::String& text, Unit unit)
{
    const auto t = text.trim().toLowerCase();
    double v = 0.0;

    if (unit == Unit::pan)
    {
        if (t.isEmpty() || t == "c")
            v = 0.0;
        else if (t.startsWithChar ('l'))
            v = -readLeadingNumber (t.substring (1));
        else if (t.startsWithChar ('r'))
            v = readLeadingNumber (t.substring (1));
        else
            v = readLeadingNumber (t);
    }
    else
    {
        v = readLeadingNumber (t);

        // "2.5k" becomes 2500 and "1.50 s" becomes 1500. "ms" also ends in "s", so it has to be
        // ruled out to leave "3.0 ms" at 3.
        if (unit == Unit::hertz && (t.endsWith ("k") || t.endsWith ("khz")))
            v *= 1000.0;
        else if (unit == Unit::milliseconds && t.endsWith ("s") && !t.endsWith ("ms"))
            v *= 1000.0;
    }

    // Beyond float's reach the value is limited to the largest float; the parameter's range then limits it.
    const auto limit = static_cast<double> (std::numeric_limits<float>::max());
    // Limiting first keeps the narrowing cast in range. Adding 0.0f turns a negative zero, as
    // typed by "-0", into plain zero.
    return static_cast<float> (juce::jlimit (-limit, limit, v)) + 0.0f;
}

juce::AudioParameterFloatAttributes attributes (Unit unit)
{
    // Both lambdas capture the unit by value, so they stay valid after this call returns. The
    // integer argument, a maximum text length, is ignored.
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([unit] (float value, int) { return valueToText (value, unit); })
        .withValueFromStringFunction ([unit] (const juce::String& text) { return textToValue (text, unit); })
        .withLabel ({})
        .withCategory (juce::AudioProcessorParameter::genericParameter)
        .withAutomatable (true)
        .withMeta (false)
        .withInverted (false);
}

} // namespace nimbra::text
