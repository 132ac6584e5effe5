/*
 * Sorts parameters into families, by ID prefix or by layout index, and translates between IDs and
 * indices through a tree or processor that already holds the parameters. The two family tests
 * share no data: one reads only the text, the other only the boundaries in ParameterIndex, so a
 * change to the layout has to keep both in step.
 */
#include "core/params/ParameterIds.h"

namespace solvantrix
{

ParameterFamily parameterFamily (const juce::String& id)
{
    if (id.startsWith ("syn."))
        return ParameterFamily::synth;
    if (id.startsWith ("lofi."))
        return ParameterFamily::loFi;
    if (id.startsWith ("main."))
        return ParameterFamily::main;
    return ParameterFamily::unknown;
}

ParameterFamily parameterFamilyOfIndex (int index)
{
    if (index < 0 || index >= ParameterIndex::count)
        return ParameterFamily::unknown;
    // Each test relies on the one before it: 260 is still synth, 261 to 383 are lo-fi, and 384 to
    // 387 fall through to main.
    if (index < ParameterIndex::firstLoFi)
        return ParameterFamily::synth;
    if (index < ParameterIndex::firstMain)
        return ParameterFamily::loFi;
    return ParameterFamily::main;
}

int parameterVersionHint (const juce::String& id)
{
    // The only four IDs created with version hint 2; hosts store the hint with automation.
    if (id == "syn.uni.mode" || id == "syn.uni.chord" || id == "syn.env.curve" || id == "syn.fx.reverb.type")
        return 2;

    return 1;
}

juce::ParameterID parameterIdWithVersion (const juce::String& id)
{
    return { id, parameterVersionHint (id) };
}

juce::ParameterID parameterIdWithVersion (const char* id)
{
    return parameterIdWithVersion (juce::String (id));
}

int parameterIndexForId (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (auto* parameter = tree.getParameter (id))
        return parameter->getParameterIndex();

    return -1;
}

juce::String parameterIdForIndex (const juce::AudioProcessor& processor, int index)
{
    const auto& parameters = processor.getParameters();

    if (!juce::isPositiveAndBelow (index, parameters.size()))
        return {};

    // A parameter without an ID fails the cast and gives the same empty string as a bad index.
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameters[index]))
        return withId->paramID;

    return {};
}

} // namespace solvantrix
