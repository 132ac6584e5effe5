/*
 * Builds a random sound as a list of parameter values and leaves the parameters themselves
 * untouched. generateRandomSound records the "syn." parameters, works out which may change and
 * fills a RandomPatch, which the generators then read and write in a fixed order. RandomPatch::set
 * drops writes to anything not changeable, so the generators need no tests for kept parameters.
 * Later generators read what earlier ones wrote and continue the same sequence of draws, so their
 * order is part of the result. The finished patch is either returned as a new sound or used as the
 * target a variation moves towards.
 */
#include "presets/Randomizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace solvantrix
{

namespace
{
    // One parameter as it stood at the start. Both values are in the parameter's own units, not 0
    // to 1, and the pointer is kept for its range and class.
    struct RecordedParameter
    {
        juce::RangedAudioParameter* parameter = nullptr;
        juce::String id;
        float current = 0.0f;
        float defaultValue = 0.0f;
        bool changeable = false;
    };

    bool isSteppedParameter (const juce::RangedAudioParameter& p)
    {
        // JUCE's int parameter reports itself continuous, so the classes are tested as well as the flags.
        return p.isDiscrete() || p.isBoolean() || dynamic_cast<const juce::AudioParameterChoice*> (&p) != nullptr ||
               dynamic_cast<const juce::AudioParameterInt*> (&p) != nullptr;
    }

    // Every level that can make the sound heard; a sound whose levels sum below this is given oscillator 1.
    constexpr float levelFloor = 30.0f;

    void applyLevelFloor (RandomPatch& patch)
    {
        static const char* const levels[] = { "syn.mix.sub",  "syn.mix.wt",   "syn.mix.noise", "syn.mix.ring",
                                              "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3",  "syn.mix.osc4" };
        float sum = 0.0f;
        // Levels that may not change count with their current value, and an ID the patch lacks
        // counts as 0.
        for (const auto* id : levels)
            sum += patch.get (id);

        if (sum < levelFloor)
        {
            patch.set ("syn.mix.osc1", 100.0f);
            // When oscillator 1 may not change, the write above had no effect, and the wavetable
            // is raised instead, provided that it is changeable.
            if (patch.get ("syn.mix.osc1") < levelFloor && patch.changeable.count ("syn.mix.osc1") == 0)
                patch.set ("syn.mix.wt", 100.0f);
        }
    }

    // Blends in normalised travel, so a skewed range moves as its knob would. On a linear range
    // from 0 to 100, going from 20 towards 80 by 0.25 gives 0.2 + 0.6 * 0.25 = 0.35, or 35. The
    // target is snapped first because a generator's value may lie outside the range.
    float movedValue (const juce::RangedAudioParameter& p, float current, float target, float amount)
    {
        const auto& range = p.getNormalisableRange();
        const auto from = range.convertTo0to1 (range.snapToLegalValue (current));
        const auto to = range.convertTo0to1 (range.snapToLegalValue (target));
        const auto moved = juce::jlimit (0.0f, 1.0f, from + (to - from) * amount);
        return range.snapToLegalValue (range.convertFrom0to1 (moved));
    }
} // namespace

//==============================================================================
void RandomPatch::set (const juce::String& id, float value)
{
    // A write to a kept or unknown ID is dropped silently; the caller's draws have been made by
    // then, so the sequence stays the same.
    if (changeable.count (id) != 0)
        workingValues[id] = value;
}

float RandomPatch::get (const juce::String& id) const
{
    const auto it = workingValues.find (id);
    return it != workingValues.end() ? it->second : 0.0f;
}

float RandomPatch::draw()
{
    return random.nextFloat();
}

float RandomPatch::uniform (float low, float high)
{
    return low + (high - low) * draw();
}

float RandomPatch::logUniform (float low, float high)
{
    // Both limits must be above 0. Equal ratios are equally likely: 60 to 350 with a draw of 0.5
    // gives about 145, not 205.
    return low * std::pow (high / low, draw());
}

bool RandomPatch::chance (float probability)
{
    // A draw is below 1, so a probability of 1 always succeeds and 0 never does.
    return draw() < probability;
}

int RandomPatch::pick (std::initializer_list<int> values)
{
    // The list must not be empty, as nextInt needs a positive limit. Repeating a value makes it
    // likelier.
    return values.begin()[random.nextInt ((int)values.size())];
}

float RandomPatch::maybe (float probability, float low, float high)
{
    // Takes one draw when the chance fails and two when it succeeds.
    return chance (probability) ? uniform (low, high) : 0.0f;
}

//==============================================================================
std::vector<ParamValue> generateRandomSound (juce::AudioProcessorValueTreeState& tree, const RandomizeOptions& options,
                                             juce::Random& random)
{
    // Recorded in ascending ID order, so the maps below fill from sorted input without searching.
    std::vector<RecordedParameter> recorded;
    for (auto* p : tree.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged != nullptr && ranged->getParameterID().startsWith ("syn."))
            recorded.push_back ({ ranged, ranged->getParameterID(), ranged->convertFrom0to1 (ranged->getValue()),
                                  ranged->convertFrom0to1 (ranged->getDefaultValue()), false });
    }
    // UTF-8 bytes sort as their code points do, so this is juce::String's order, found without decoding.
    std::sort (recorded.begin(), recorded.end(),
               [] (const auto& a, const auto& b) { return std::strcmp (a.id.toRawUTF8(), b.id.toRawUTF8()) < 0; });

    std::set<juce::String> changeable;
    for (auto& record : recorded)
    {
        // IDs of group 0 share no bit with the mask and so can never become changeable.
        record.changeable =
            (getRandomGroup (record.id) & options.groupMask) != 0 && !options.keptIds.contains (record.id);
        // The end is the right hint only because the records are sorted; in another order the set
        // would still be correct but each insertion would search.
        if (record.changeable)
            changeable.emplace_hint (changeable.end(), record.id);
    }

    // The limit lies just under 1 so that rounding in the amount does not turn a full
    // randomisation into a variation, which leaves stepped parameters alone.
    const bool newSound = options.amount >= 0.999f;

    // A new sound starts from the defaults of everything it may change; a variation from the current sound.
    RandomPatch patch (random, changeable);
    for (const auto& record : recorded)
        patch.workingValues.emplace_hint (patch.workingValues.end(), record.id,
                                          newSound && record.changeable ? record.defaultValue : record.current);

    // "Any" takes the generic ranges four times in ten, otherwise one of the six characters.
    auto character = options.character;
    if (character == randomCharacter::any && patch.draw() < 0.6f)
        character = random.nextInt (6) + 1;

    // Oscillators must come before modulation, which reads their levels and waves. A group left
    // out of the mask makes no draws, so the same seed gives the later groups other values.
    const auto mask = options.groupMask;
    if ((mask & randomGroup::oscillators) != 0)
        patch.randomizeOscillators (character);
    if ((mask & randomGroup::filter) != 0)
        patch.randomizeFilter (character);
    if ((mask & randomGroup::envelopes) != 0)
        randomizeEnvelopes (patch, character);
    if ((mask & randomGroup::voice) != 0)
        patch.randomizeVoice (character);
    if ((mask & randomGroup::modulation) != 0)
        randomizeModulation (patch, character);
    if ((mask & randomGroup::effects) != 0)
        patch.randomizeEffects (character);

    // Runs for every mask and after all generators, since it judges the final levels.
    applyLevelFloor (patch);

    std::vector<ParamValue> result;

    if (newSound)
    {
        // Changeable parameters that no generator wrote are listed too, which returns them to
        // their defaults.
        for (const auto& record : recorded)
            if (record.changeable)
                result.push_back ({ record.id, patch.get (record.id) });

        // The levels of a new sound start from the same place; the audition sets the trim afterwards.
        if ((mask & (randomGroup::oscillators | randomGroup::filter | randomGroup::effects)) != 0)
        {
            // Both IDs belong to group 0, so the loop above cannot have listed them and no ID
            // appears twice.
            if (!options.keptIds.contains ("syn.volume"))
                result.push_back ({ "syn.volume", -6.0f });
            if (!options.keptIds.contains ("syn.fx.trim"))
                result.push_back ({ "syn.fx.trim", 0.0f });
        }
        return result;
    }

    // A variation moves continuous values along each knob's own travel and never switches a stepped one.
    const auto amount = juce::jlimit (0.0f, 1.0f, options.amount);
    for (const auto& record : recorded)
        if (record.changeable && !isSteppedParameter (*record.parameter))
            result.push_back (
                { record.id, movedValue (*record.parameter, record.current, patch.get (record.id), amount) });
    return result;
}

//==============================================================================
int getRandomGroup (const juce::String& id)
{
    // Tested first, because "syn.fx.trim" would otherwise match the effects prefix further down.
    if (id == "syn.fx.trim" || id == "syn.volume" || id == "syn.extLevel")
        return 0;

    for (const auto* prefix : { "syn.osc", "syn.mix.", "syn.sub.", "syn.mod.", "syn.uni.", "syn.wt." })
        if (id.startsWith (prefix))
            return randomGroup::oscillators;

    // Without a dot after it, the prefix covers both "syn.flt." and "syn.flt2.".
    if (id.startsWith ("syn.flt"))
        return randomGroup::filter;

    if (id.startsWith ("syn.amp.") || id.startsWith ("syn.fenv.") || id.startsWith ("syn.env."))
        return randomGroup::envelopes;

    // The times and levels of envelopes 3 and 4 shape sound; their routing is modulation.
    if (id.startsWith ("syn.env3.") || id.startsWith ("syn.env4."))
        return id.endsWith (".dest") || id.endsWith (".amount") ? randomGroup::modulation : randomGroup::envelopes;

    if (id.startsWith ("syn.lfo"))
        return randomGroup::modulation;

    if (id.startsWith ("syn.fx."))
        return randomGroup::effects;

    if (id.startsWith ("syn.voice.") || id.startsWith ("syn.dna."))
        return randomGroup::voice;

    // An ID that matches no prefix gets no group bit and is therefore left alone by every mask.
    return 0;
}

juce::StringArray getRandomGroupNames()
{
    return { "Oscillators", "Filter", "Envelopes", "Modulation", "Effects", "Voice" };
}

juce::StringArray getCharacterNames()
{
    // The order matches the rows of the filter and envelope tables, so a change here has to be
    // made there as well.
    return { "Any", "Bass", "Lead", "Pad", "Pluck", "Keys", "FX" };
}

juce::String getCategoryForCharacter (int character)
{
    // Any, and every number without a case, falls to the last category.
    switch (character)
    {
    case randomCharacter::bass:
        return "Classic Bass";
    case randomCharacter::lead:
        return "Analog Leads";
    case randomCharacter::pad:
        return "Pads";
    case randomCharacter::pluck:
        return "Plucks";
    case randomCharacter::keys:
        return "Keys";
    case randomCharacter::fx:
        return "FX & Sound Design";
    default:
        return "Experimental";
    }
}

} // namespace solvantrix
