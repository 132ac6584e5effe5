#pragma once

// Value texts of the float parameters, chosen by unit. These are what a host
// shows and parses; they are fixed English abbreviations and numbers and are
// never translated. All functions are pure and may run on any thread.

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbra::text
{

enum class Unit
{
    hertz = 0,
    milliseconds = 1,
    decibels = 2,
    percent = 3,
    cents = 4,
    semitones = 5,
    degrees = 6,
    pan = 7
};

/** Exact, case-sensitive: "Hz", "ms", "dB", "ct", "st", "deg", "pan"; any other suffix is percent. */
Unit unitFromSuffix (const juce::String& suffix);

/** decimals > 0: fixed notation, correctly rounded ("-0.0" and "-0.00" lose their sign).
    decimals <= 0: the nearest integer, ties to even, without a decimal point. */
juce::String formatNumber (double x, int decimals);

/** The display text of a value: "12.0 kHz", "1.00 kHz", "999 Hz", "0.30 Hz", "3.0 ms", "1.50 s",
    "-6.0 dB", "50 %", "12 ct", "-7 st", "90°", "L50" / "C" / "R25". */
juce::String valueToText (float value, Unit unit);

/** Reads a typed text back: a leading decimal number (digits only; never "nan" or "inf"), scaled by a
    "k"/"khz" ending for hertz and an "s" (not "ms") ending for milliseconds; pan reads "L"/"R"/"C".
    A text without a number, or one whose number is not finite, gives 0. */
float textToValue (const juce::String& text, Unit unit);

/** Float parameter attributes with this unit's value texts: no label, generic category, automatable,
    neither meta nor inverted. */
juce::AudioParameterFloatAttributes attributes (Unit unit);

/** The decimal number at the start of a text (white space skipped, optional sign, digits, point,
    exponent); 0 when none is there or when it is not finite. */
double readLeadingNumber (const juce::String& text);

} // namespace nimbra::text
