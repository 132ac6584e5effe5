// Value texts and typed values of the float and int parameters.

#include "support/TreeHost.h"

#include "core/params/ParameterFactory.h"
#include "core/params/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;
using nimbra::text::Unit;

namespace
{

// Two UTF-8 bytes for one character. CharPointer_UTF8 states the encoding, which a plain char
// pointer passed to juce::String does not.
const auto degree = juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));

TEST (ParameterText, ValueTextsByUnitAndBand)
{
    struct Case
    {
        float value;
        Unit unit;
        juce::String text;
    };

    // Ties go to the even neighbour: 2.5 % shows 2 and 3.5 % shows 4. 9.95 ms is no tie, because
    // the nearest float lies just below it, hence "9.9 ms". Pan picks its letter after rounding,
    // so 0.5 is still "C" while 1.5 is "R2". A unit outside the enum gets the bare number.
    const Case cases[] = {
        { 12000.0f, Unit::hertz, "12.0 kHz" },
        { 9995.0f, Unit::hertz, "10.0 kHz" },
        { 1200.0f, Unit::hertz, "1.20 kHz" },
        { 999.5f, Unit::hertz, "1.00 kHz" },
        { 999.4f, Unit::hertz, "999 Hz" },
        { 5.0f, Unit::hertz, "5 Hz" },
        { 1.0f, Unit::hertz, "1 Hz" },
        { 0.3f, Unit::hertz, "0.30 Hz" },
        { 0.6f, Unit::hertz, "0.60 Hz" },
        { 0.02f, Unit::hertz, "0.02 Hz" },
        { 0.01f, Unit::hertz, "0.01 Hz" },
        { 3.0f, Unit::milliseconds, "3.0 ms" },
        { 0.5f, Unit::milliseconds, "0.5 ms" },
        { 9.95f, Unit::milliseconds, "9.9 ms" },
        { 10.0f, Unit::milliseconds, "10 ms" },
        { 300.0f, Unit::milliseconds, "300 ms" },
        { 999.5f, Unit::milliseconds, "1.00 s" },
        { 1500.0f, Unit::milliseconds, "1.50 s" },
        { 20000.0f, Unit::milliseconds, "20.0 s" },
        { -6.0f, Unit::decibels, "-6.0 dB" },
        { -0.04f, Unit::decibels, "0.0 dB" },
        { -0.06f, Unit::decibels, "-0.1 dB" },
        { 12.0f, Unit::decibels, "12.0 dB" },
        { 50.0f, Unit::percent, "50 %" },
        { 2.5f, Unit::percent, "2 %" },
        { 3.5f, Unit::percent, "4 %" },
        { -0.4f, Unit::percent, "0 %" },
        { -12.0f, Unit::cents, "-12 ct" },
        { 7.0f, Unit::semitones, "7 st" },
        { 90.0f, Unit::degrees, "90" + degree },
        { -50.0f, Unit::pan, "L50" },
        { 0.0f, Unit::pan, "C" },
        { 25.0f, Unit::pan, "R25" },
        { -0.4f, Unit::pan, "C" },
        { 0.5f, Unit::pan, "C" },
        { 1.5f, Unit::pan, "R2" },
        { 2.5f, (Unit)42, "2.5" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (nimbra::text::valueToText (c.value, c.unit), c.text) << c.value << " unit " << (int)c.unit;
}

TEST (ParameterText, FormatNumberRoundsHalfToEvenAndDropsOnlyTheZeroSign)
{
    EXPECT_EQ (nimbra::text::formatNumber (0.5, 0), "0");
    EXPECT_EQ (nimbra::text::formatNumber (1.5, 0), "2");
    EXPECT_EQ (nimbra::text::formatNumber (2.5, 0), "2");
    EXPECT_EQ (nimbra::text::formatNumber (-0.4, 0), "0");
    EXPECT_EQ (nimbra::text::formatNumber (-0.004, 2), "0.00");
    EXPECT_EQ (nimbra::text::formatNumber (-0.04, 1), "0.0");
    EXPECT_EQ (nimbra::text::formatNumber (-1.25, 1), "-1.2");
    EXPECT_EQ (nimbra::text::formatNumber (2.0, 3), "2.000");
}

TEST (ParameterText, TypedTextsBackToValues)
{
    struct Case
    {
        const char* text;
        Unit unit;
        float value;
    };

    // Case and surrounding spaces do not matter. A "k" multiplies hertz by 1000 and a lone "s"
    // does the same for milliseconds, while "ms" leaves the number as it is. Pan reads "L" as
    // negative. Text that gives no finite decimal number yields 0, including "nan", "inf", the
    // overflowing "1e400" and the letter form "Lnan"; "0x10" is not read as hexadecimal 16.
    const Case cases[] = {
        { "2.5k", Unit::hertz, 2500.0f },
        { "  2.5 KHz ", Unit::hertz, 2500.0f },
        { "440", Unit::hertz, 440.0f },
        { "0.30 Hz", Unit::hertz, 0.3f },
        { "1.5 s", Unit::milliseconds, 1500.0f },
        { "15 ms", Unit::milliseconds, 15.0f },
        { "2e1 ms", Unit::milliseconds, 20.0f },
        { "L30", Unit::pan, -30.0f },
        { "r12", Unit::pan, 12.0f },
        { "c", Unit::pan, 0.0f },
        { "", Unit::pan, 0.0f },
        { "-20", Unit::pan, -20.0f },
        { "-3 dB", Unit::decibels, -3.0f },
        { "+4.5", Unit::decibels, 4.5f },
        { ".5", Unit::percent, 0.5f },
        { "abc", Unit::percent, 0.0f },
        { "nan", Unit::hertz, 0.0f },
        { "inf", Unit::decibels, 0.0f },
        { "-inf", Unit::milliseconds, 0.0f },
        { "1e400", Unit::percent, 0.0f },
        { "0x10", Unit::percent, 0.0f },
        { "Lnan", Unit::pan, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto value = nimbra::text::textToValue (c.text, c.unit);
        // Stated as a rule of its own: whatever is typed, the result is a finite number.
        EXPECT_TRUE (std::isfinite (value)) << c.text;
        EXPECT_FLOAT_EQ (value, c.value) << "'" << c.text << "'";
    }
}

// The match is case-sensitive, and anything unrecognised falls back to percent, as "hz" and the
// empty suffix show.
TEST (ParameterText, UnitsComeFromExactSuffixes)
{
    EXPECT_EQ (nimbra::text::unitFromSuffix ("Hz"), Unit::hertz);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("ms"), Unit::milliseconds);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("dB"), Unit::decibels);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("ct"), Unit::cents);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("st"), Unit::semitones);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("deg"), Unit::degrees);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("pan"), Unit::pan);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("%"), Unit::percent);
    EXPECT_EQ (nimbra::text::unitFromSuffix ("hz"), Unit::percent);
    EXPECT_EQ (nimbra::text::unitFromSuffix (""), Unit::percent);
}

TEST (ParameterText, IntTexts)
{
    EXPECT_EQ (intValueToText ("oct", 2), "2 oct");
    EXPECT_EQ (intValueToText ("st", -12), "-12 st");
    // An empty suffix leaves no trailing space.
    EXPECT_EQ (intValueToText ({}, 16), "16");

    EXPECT_EQ (intTextToValue ("3 st"), 3);
    EXPECT_EQ (intTextToValue ("  -7oct "), -7);
    EXPECT_EQ (intTextToValue ("st"), 0);
    EXPECT_EQ (intTextToValue ("4.9"), 4);
    // Numbers beyond the int range stop at its limits instead of wrapping round.
    EXPECT_EQ (intTextToValue ("99999999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ (intTextToValue ("-99999999999999"), std::numeric_limits<int>::min());
}

TEST (ParameterText, ParametersShowAndReadTheirUnits)
{
    solvantrix::testing::TreeHost host;
    auto* cutoff = host.tree.getParameter ("syn.flt.cutoff");
    EXPECT_EQ (cutoff->getText (cutoff->getDefaultValue(), 100), "12.0 kHz");
    // getValueForText returns a normalised 0..1 value, so it is converted back to hertz before
    // comparing. The tolerance allows for the float trip through the normalised range.
    EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValueForText ("2.5k")), 2500.0f, 0.01f);

    // A typed "nan" never reaches the parameter; an out-of-range text stops at the range's end.
    EXPECT_FLOAT_EQ (cutoff->convertFrom0to1 (cutoff->getValueForText ("nan")), 20.0f);
    // "nan" is read as 0 and then raised to the 20 Hz minimum; "90k" is read as 90000 and lowered
    // to 20000.
    EXPECT_FLOAT_EQ (cutoff->convertFrom0to1 (cutoff->getValueForText ("90k")), 20000.0f);

    auto* octaves = host.tree.getParameter ("syn.arp.octaves");
    EXPECT_EQ (octaves->convertFrom0to1 (octaves->getValueForText ("3 oct")), 3.0f);
    // The typed 9 is limited to 4 on the way in, so the text shown is that of the stored value.
    EXPECT_EQ (octaves->getText (octaves->getValueForText ("9"), 100), "4 oct");

    auto* pan = host.tree.getParameter ("syn.osc2.pan");
    EXPECT_NEAR (pan->convertFrom0to1 (pan->getValueForText ("L30")), -30.0f, 1e-4f);
}

// Every float parameter's text, typed back, gives a value showing the same text: at both ends, at the
// middle and at the default. Slow rates in whole hertz would fail here ("0 Hz" reads back as the minimum).
TEST (ParameterText, EveryFloatTextReadsBackToItself)
{
    solvantrix::testing::TreeHost host;
    int checked = 0;

    for (auto* p : host.getParameters())
    {
        // Int, choice and bool parameters are left out; only float parameters are covered here.
        if (dynamic_cast<juce::AudioParameterFloat*> (p) == nullptr)
            continue;

        // getParameters() hands out a base type without paramID, which the failure message needs.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        for (const float normalised : { 0.0f, 0.5f, 1.0f, parameter->getDefaultValue() })
        {
            const auto text = parameter->getText (normalised, 100);
            const auto readBack = parameter->getValueForText (text);
            // Compares texts, not values, because a text drops digits: 1234 Hz shows "1.23 kHz",
            // reads back as 1230 and shows "1.23 kHz" again.
            EXPECT_EQ (parameter->getText (readBack, 100), text) << parameter->paramID << " at " << normalised;
        }
        ++checked;
    }

    // Guards against a loop that checked nothing because the type filter matched too little.
    EXPECT_GT (checked, 200);
}

} // namespace
