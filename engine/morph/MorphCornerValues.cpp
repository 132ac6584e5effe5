/*
 * Builds corner maps in plain units from the knobs or a preset, compares them with the live knobs
 * and converts them for the blend. Both builders walk the same parameter filter, so their maps
 * hold the same IDs. Publishing swaps each ID for the tree's raw value pointer, lets the snapshot
 * read a SynthParams from that map and stages all three records in one call.
 */
#include "engine/morph/MorphCornerValues.h"

#include <cmath>

namespace solvantrix
{

namespace
{
    template <typename Visit>
    void forEachCornerParameter (const juce::AudioProcessorValueTreeState& tree, Visit visit)
    {
        for (auto* p : tree.processor.getParameters())
            if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (p))
                if (const auto id = ranged->getParameterID();
                    id.startsWith ("syn.") && !MorphCorners::isPerformanceParameterId (id))
                    visit (*ranged, id);
    }

    // Goes through the same snapping as a stored corner value, so a knob that has not moved since
    // its capture compares equal.
    float livePlainValue (const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    }
} // namespace

MorphCorners::CornerMap morphCornerFromKnobs (const juce::AudioProcessorValueTreeState& tree)
{
    MorphCorners::CornerMap values;
    forEachCornerParameter (tree, [&values] (const auto& parameter, const auto& id)
                            { values[id] = livePlainValue (parameter); });
    return values;
}

MorphCorners::CornerMap morphCornerFromPreset (const juce::AudioProcessorValueTreeState& tree,
                                               const PresetEntry& preset)
{
    // Non-finite entries are dropped before the overwrite, so an earlier finite value for the same
    // ID survives a later broken one.
    std::map<juce::String, float> stored;
    for (const auto& entry : preset.values)
        if (std::isfinite (entry.value))
            stored[entry.id] = entry.value;

    MorphCorners::CornerMap values;
    forEachCornerParameter (tree,
                            [&] (const auto& parameter, const auto& id)
                            {
                                const auto& range = parameter.getNormalisableRange();
                                const auto found = stored.find (id);
                                // Stored values are already plain and only need snapping; the
                                // default is normalised to 0..1 and has to be converted.
                                values[id] = found != stored.end()
                                                 ? range.snapToLegalValue (found->second)
                                                 : range.convertFrom0to1 (parameter.getDefaultValue());
                            });
    return values;
}

bool morphCornersDifferFromKnobs (const MorphCorners& corners, const juce::AudioProcessorValueTreeState& tree)
{
    // The tolerance scales with the stored value: 4000 allows a difference of 0.4, while 0.5
    // allows 0.0001. IDs the tree does not know are passed over.
    for (int index = 1; index < MorphCorners::numCorners; ++index)
        for (const auto& [id, stored] : corners.getCorner (index))
            if (auto* parameter = tree.getParameter (id))
                if (std::abs (livePlainValue (*parameter) - stored) > 1.0e-4f * juce::jmax (1.0f, std::abs (stored)))
                    return true;
    return false;
}

void publishMorphCorners (MorphCorners& corners, const ParameterSnapshot& snapshot,
                          const juce::AudioProcessorValueTreeState& tree)
{
    std::array<SynthParams, MorphCorners::numStored> records{};
    std::array<bool, MorphCorners::numStored> present{};

    for (int index = 1; index < MorphCorners::numCorners; ++index)
    {
        // A copy taken under the map lock, so the conversion below runs without holding it.
        const auto map = corners.getCorner (index);
        if (map.empty())
            continue;

        RawValueMap raw;
        for (const auto& [id, value] : map)
            if (const auto* pointer = tree.getRawParameterValue (id))
                raw[pointer] = value;

        records[(size_t)(index - 1)] = snapshot.readSynthParamsFromMap (raw);
        present[(size_t)(index - 1)] = true;
    }

    // Absent corners are staged too, as present = false, so clearing one and publishing removes it
    // from the blend.
    corners.stage (records, present);
}

} // namespace solvantrix
