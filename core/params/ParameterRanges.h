#pragma once

// The value ranges of the float parameters. Stepped ranges use the (start, end, interval) constructor with
// skew 1; the centred ranges are continuous and skewed so that the centre sits at normalised 0.5. The
// skew, ln 0.5 / ln ((centre - min) / (max - min)), is computed in single precision. The symmetric-skew
// flag is always off.

#include <juce_audio_basics/juce_audio_basics.h>

namespace solvantrix
{

juce::NormalisableRange<float> steppedRange (float min, float max, float step);

juce::NormalisableRange<float> rangeWithCentre (float min, float max, float centre);

/** A centred range that starts at 0.5 (the envelope times, in ms). */
juce::NormalisableRange<float> rangeFromHalfWithCentre (float max, float centre);

} // namespace solvantrix
