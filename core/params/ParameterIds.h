#pragma once

// Parameter IDs and indices. An ID is dot-separated: the family ("syn.", "lofi.", "main."), up to two
// group segments and a lower-camel name. The parameter index is the position in the flat layout, which is
// also the host's parameter order and the index MIDI learn stores: it never changes.

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{

namespace ParameterIndex
{
    constexpr int numSynth = 261;
    constexpr int numLoFi = 123;
    constexpr int numMain = 4;
    constexpr int count = numSynth + numLoFi + numMain; // 388

    constexpr int firstSynth = 0;
    constexpr int firstLoFi = numSynth;           // 261
    constexpr int firstMain = numSynth + numLoFi; // 384

    constexpr int mainOutput = firstMain;
    constexpr int mainBypass = firstMain + 1;
    constexpr int mainGuard = firstMain + 2;
    constexpr int mainQuality = firstMain + 3; // 387
} // namespace ParameterIndex

enum class ParameterFamily
{
    synth,
    loFi,
    main,
    unknown
};

/** The family of an ID by its first segment. */
ParameterFamily parameterFamily (const juce::String& id);

/** The family a layout index belongs to; unknown outside 0..387. */
ParameterFamily parameterFamilyOfIndex (int index);

/** 2 for "syn.uni.mode", "syn.uni.chord", "syn.env.curve" and "syn.fx.reverb.type", 1 for every other ID. */
int parameterVersionHint (const juce::String& id);

/** The ID with its version hint. */
juce::ParameterID parameterIdWithVersion (const char* id);
juce::ParameterID parameterIdWithVersion (const juce::String& id);

/** The layout index of an ID in a processor's tree, -1 when the tree has no such parameter. Exact and
    case-sensitive. */
int parameterIndexForId (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

/** The ID at a layout index, empty when the index is out of range. */
juce::String parameterIdForIndex (const juce::AudioProcessor& processor, int index);

} // namespace solvantrix
