/*
 * Turns one row of a parameter block into one parameter at the end of the layout. Each adder gives
 * the plain ID its version, has the matching factory function build the parameter, and hands the
 * result to the layout, which then owns it. The layout is held by reference, so it must outlive
 * the adder, and the order of calls becomes the order of parameters.
 */
#include "core/params/ParameterAdders.h"

#include "core/params/ParameterFactory.h"
#include "core/params/ParameterIds.h"

namespace solvantrix
{

void ParameterAdders::addFloatParameter (const juce::String& id, const juce::String& name,
                                         juce::NormalisableRange<float> range, float defaultValue,
                                         const juce::String& suffix)
{
    layout.add (makeFloatParameter (parameterIdWithVersion (id), name, range, defaultValue, suffix));
}

void ParameterAdders::addIntParameter (const juce::String& id, const juce::String& name, int min, int max,
                                       int defaultValue, const juce::String& suffix)
{
    layout.add (makeIntParameter (parameterIdWithVersion (id), name, min, max, defaultValue, suffix));
}

void ParameterAdders::addChoiceParameter (const juce::String& id, const juce::String& name,
                                          const juce::StringArray& choices, int defaultIndex)
{
    layout.add (makeChoiceParameter (parameterIdWithVersion (id), name, choices, defaultIndex));
}

void ParameterAdders::addBoolParameter (const juce::String& id, const juce::String& name, bool defaultValue)
{
    layout.add (makeBoolParameter (parameterIdWithVersion (id), name, defaultValue));
}

} // namespace solvantrix
