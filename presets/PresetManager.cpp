#include "presets/PresetManager.h"

#include "core/XmlText.h"
#include "presets/factory/FactoryCatalogue.h"

#include <cmath>
#include <limits>

namespace solvantrix
{

namespace
{
    double plainValueOf (const juce::RangedAudioParameter& p)
    {
        const auto& range = p.getNormalisableRange();
        return (double) range.snapToLegalValue (p.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p.getValue())));
    }

    void writeParam (juce::XmlElement& parent, const juce::String& id, double value)
    {
        auto* param = parent.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    // "PARAM" children with an ID and a finite value, in document order.
    void collectParams (const juce::XmlElement& parent, std::vector<ParamValue>& into)
    {
        for (auto* child : parent.getChildIterator())
        {
            if (! hasTag (*child, "PARAM"))
                continue;

            const auto id = child->getStringAttribute ("id");
            const auto value = child->hasAttribute ("value") ? child->getDoubleAttribute ("value")
                                                             : std::numeric_limits<double>::quiet_NaN();
            if (id.isNotEmpty() && std::isfinite (value))
                into.push_back ({ id, (float) value });
        }
    }
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& tree, juce::UndoManager* undo)
    : parameters (tree), undoManager (undo)
{
    for (auto* p : tree.processor.getParameters())
        if (dynamic_cast<juce::RangedAudioParameter*> (p) != nullptr)
            p->addListener (this);

    presets = buildFactoryPresets();
}

PresetManager::~PresetManager()
{
    for (auto* p : parameters.processor.getParameters())
        p->removeListener (this);
}

void PresetManager::parameterValueChanged (int parameterIndex, float)
{
    if (applying.load())
        return;

    const auto& list = parameters.processor.getParameters();
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[parameterIndex]))
        if (ranged->getParameterID().startsWith ("syn."))
            dirty.store (true);
}

juce::String PresetManager::getCurrentName() const
{
    const juce::SpinLock::ScopedLockType lock (nameLock);
    return currentName;
}

void PresetManager::setCurrentPreset (int index, const juce::String& name)
{
    {
        const juce::SpinLock::ScopedLockType lock (nameLock);
        currentName = name;
    }
    currentIndex.store (index);
    dirty.store (false);
}

void PresetManager::applyParameterValues (const std::vector<ParamValue>& values, bool includeMain)
{
    applying.store (true);

    for (auto* p : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        const auto& id = ranged->getParameterID();
        if (id == "main.bypass" || id.startsWith ("lofi.") || (! includeMain && isMainParameterId (id)))
            continue;

        auto target = ranged->getDefaultValue();
        for (const auto& entry : values)
            if (entry.id == id)
            {
                const auto& range = ranged->getNormalisableRange();
                const auto clamped = entry.value < range.start ? range.start : juce::jmin (entry.value, range.end);
                target = range.convertTo0to1 (range.snapToLegalValue (clamped));
                break;
            }

        if (std::abs (ranged->getValue() - target) > 1.0e-6f)
            ranged->setValueNotifyingHost (target);
    }

    applying.store (false);
}

bool PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= getNumEntries())
        return false;

    if (undoManager != nullptr)
        undoManager->beginNewTransaction ("Load Preset");

    const auto& entry = presets[(size_t) index];
    applyParameterValues (entry.values, false);

    if (entry.extra != nullptr && extraStateRestorer)
        extraStateRestorer (*entry.extra);

    setCurrentPreset (index, entry.name);
    return true;
}

std::vector<ParamValue> PresetManager::captureSynthValues() const
{
    std::vector<ParamValue> values;
    for (auto* p : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID().startsWith ("syn."))
            values.push_back ({ ranged->getParameterID(), (float) plainValueOf (*ranged) });
    return values;
}

std::unique_ptr<juce::XmlElement> PresetManager::createStateXml() const
{
    auto synth = std::make_unique<juce::XmlElement> ("SYNTH");
    synth->setAttribute ("version", 1);
    synth->setAttribute ("preset", getCurrentName());
    synth->setAttribute ("index", currentIndex.load());
    synth->setAttribute ("dirty", dirty.load() ? 1 : 0);

    for (auto* p : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ! ranged->getParameterID().startsWith ("lofi."))
            writeParam (*synth, ranged->getParameterID(), plainValueOf (*ranged));

    if (extraStateProvider)
        if (auto extra = extraStateProvider())
            synth->addChildElement (extra.release());

    synth->setAttribute ("compareSide", compareSide);

    for (int side = 0; side < 2; ++side)
    {
        auto* compare = synth->createNewChildElement ("COMPARE");
        compare->setAttribute ("side", side);
        for (const auto& entry : compareSlots[(size_t) side])
            writeParam (*compare, entry.id, (double) entry.value);
    }

    return synth;
}

bool PresetManager::setStateFromXml (const juce::XmlElement& synth)
{
    if (! hasTag (synth, "SYNTH"))
        return false;

    std::vector<ParamValue> values;
    collectParams (synth, values);
    applyParameterValues (values, true);

    // A state without a bypass entry switches bypass off.
    if (auto* bypass = parameters.getParameter ("main.bypass"))
    {
        float b = 0.0f;
        for (const auto& entry : values)
            if (entry.id == "main.bypass")
                b = entry.value > 0.5f ? 1.0f : 0.0f;
        bypass->setValueNotifyingHost (b);
    }

    compareSide = juce::jlimit (0, 1, synth.getIntAttribute ("compareSide", 0));
    for (auto& slot : compareSlots)
        slot.clear();
    for (auto* child : synth.getChildIterator())
        if (hasTag (*child, "COMPARE"))
            collectParams (*child, compareSlots[(size_t) juce::jlimit (0, 1, child->getIntAttribute ("side", 0))]);

    if (extraStateRestorer)
        for (auto* child : synth.getChildIterator())
            if (! hasTag (*child, "PARAM") && ! hasTag (*child, "COMPARE") && ! hasTag (*child, "META"))
            {
                extraStateRestorer (*child);
                break;
            }

    auto index = synth.getIntAttribute ("index", -1);
    const auto name = synth.getStringAttribute ("preset", "Init").substring (0, 64);
    if (index < 0 || index >= getNumEntries() || presets[(size_t) index].name != name)
        index = -1;

    setCurrentPreset (index, name);
    dirty.store (synth.getIntAttribute ("dirty", 0) != 0);
    return true;
}

} // namespace solvantrix
