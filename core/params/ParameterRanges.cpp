/*
 * Builds float ranges, either stepped or skewed around a centre.
 */
#include "core/params/ParameterRanges.h"

#include <cmath>

namespace solvantrix
{

juce::NormalisableRange<float> steppedRange (float min, float max, float step)
{
    return { min, max, step };
}

juce::NormalisableRange<float> rangeWithCentre (float min, float max, float centre)
{
    juce::NormalisableRange<float> range{ min, max, 0.0f };
    // From 0 to 100 with centre 25, ln 0.5 / ln 0.25 gives 0.5. The centre must lie strictly
    // between min and max.
    range.skew = std::log (0.5f) / std::log ((centre - min) / (max - min));
    range.symmetricSkew = false;
    return range;
}

juce::NormalisableRange<float> rangeFromHalfWithCentre (float max, float centre)
{
    return rangeWithCentre (0.5f, max, centre);
}

} // namespace solvantrix
