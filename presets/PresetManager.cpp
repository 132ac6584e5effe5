#include "presets/PresetManager.h"

#include <cmath>
#include <limits>
#include <map>

namespace solvantrix
{

namespace
{
    bool isSynthId (const juce::String& id) { return id.startsWith ("syn."); }

    bool tagIs (const juce::XmlElement& e, const char* tag) { return e.getTagName().equalsIgnoreCase (tag); }
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& tree, juce::UndoManager* undoManager)
    : parameters (tree), undo (undoManager)
{
    for (auto* p : tree.processor.getParameters())
        if (dynamic_cast<juce::RangedAudioParameter*> (p) != nullptr)
            p->addListener (this);

    PresetEntry init;
    init.name = "Init";
    init.category = "Init";
    entries.push_back (std::move (init));
}

PresetManager::~PresetManager()
{
    for (auto* p : parameters.processor.getParameters())
        p->removeListener (this);
}

void PresetManager::applyValues (const std::vector<std::pair<juce::String, float>>& values)
{
    std::map<juce::String, float> stored;
    for (const auto& [id, value] : values)
        stored[id] = value;

    for (auto* p : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr || ! isSynthId (ranged->getParameterID()))
            continue;

        const auto found = stored.find (ranged->getParameterID());
        const auto normalised = found != stored.end() ? ranged->convertTo0to1 (found->second)
                                                      : ranged->getDefaultValue();
        ranged->setValueNotifyingHost (normalised);
    }
}

bool PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= getNumEntries())
        return false;

    if (undo != nullptr)
        undo->beginNewTransaction ("Load Preset");

    const auto& entry = entries[(size_t) index];
    applyValues (entry.values);

    if (entry.extra != nullptr && extraStateConsumer)
        extraStateConsumer (*entry.extra);

    currentIndex.store (index);
    modified.store (false);
    return true;
}

std::unique_ptr<juce::XmlElement> PresetManager::createStateXml() const
{
    auto synth = std::make_unique<juce::XmlElement> ("SYNTH");

    for (auto* p : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && isSynthId (ranged->getParameterID()))
        {
            auto* param = synth->createNewChildElement ("PARAM");
            param->setAttribute ("id", ranged->getParameterID());
            param->setAttribute ("value", (double) ranged->convertFrom0to1 (ranged->getValue()));
        }

    if (extraStateProducer)
        if (auto extra = extraStateProducer())
            synth->addChildElement (extra.release());

    return synth;
}

bool PresetManager::setStateFromXml (const juce::XmlElement& synth)
{
    if (! tagIs (synth, "SYNTH"))
        return false;

    std::vector<std::pair<juce::String, float>> values;
    const juce::XmlElement* extra = nullptr;

    for (auto* child : synth.getChildIterator())
    {
        if (tagIs (*child, "PARAM"))
        {
            const auto value = child->getDoubleAttribute ("value", std::numeric_limits<double>::quiet_NaN());
            if (child->hasAttribute ("id") && std::isfinite (value))
                values.emplace_back (child->getStringAttribute ("id"), (float) value);
        }
        else if (extra == nullptr && ! tagIs (*child, "COMPARE") && ! tagIs (*child, "META"))
        {
            extra = child;
        }
    }

    applyValues (values);

    if (extra != nullptr && extraStateConsumer)
        extraStateConsumer (*extra);

    modified.store (false);
    return true;
}

} // namespace solvantrix
