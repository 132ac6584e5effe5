/*
 * Keeps the preset list and moves sounds between it, the live parameters and the saved state.
 * Loading, generating and switching compare sides each open an undo step, set parameters through
 * normalisedTarget and close the step again. The applying flag stops the bulk writes of
 * applyParameterValues from counting as user edits in parameterChanged. The current name, the
 * compare slots and the published name list each have their own lock, held only for short copies,
 * moves or swaps. createStateXml and setStateFromXml are counterparts: what one writes, including
 * both compare sides, the other reads.
 */
#include "presets/PresetManager.h"

#include "core/XmlText.h"
#include "presets/PresetFile.h"
#include "presets/factory/FactoryCatalogue.h"

#include <cmath>
#include <limits>

namespace solvantrix
{

namespace
{
    // Gives the value in the parameter's own units, the form in which presets, compare slots and
    // states hold it.
    double plainValueOf (const juce::RangedAudioParameter& p)
    {
        const auto& range = p.getNormalisableRange();
        return (double)range.snapToLegalValue (p.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p.getValue())));
    }

    // Clamped into the range (below the start gives the start), snapped, normalised.
    float normalisedTarget (const juce::RangedAudioParameter& p, float plainValue)
    {
        // For a linear range of 0 to 10 in steps of 1, 3.4 becomes 3 and then 0.3, while 12.4
        // becomes 10 and then 1.0.
        const auto& range = p.getNormalisableRange();
        const auto clamped = plainValue < range.start ? range.start : juce::jmin (plainValue, range.end);
        return range.convertTo0to1 (range.snapToLegalValue (clamped));
    }

    void writeParam (juce::XmlElement& parent, const juce::String& id, double value)
    {
        auto* param = parent.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    template <typename Visit>
    void forEachRanged (const juce::AudioProcessor& processor, Visit&& visit)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                visit (*ranged);
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& t, juce::UndoManager* undo)
    : tree (t), undoManager (undo)
{
    // Parameters the tree does not know are passed over. The IDs that did get a listener are
    // remembered, so the destructor removes exactly those.
    forEachRanged (tree.processor,
                   [this] (juce::RangedAudioParameter& p)
                   {
                       if (tree.getParameter (p.getParameterID()) == nullptr)
                           return;
                       tree.addParameterListener (p.getParameterID(), this);
                       listenedIds.add (p.getParameterID());
                   });

    // Factory presets go in first and are counted before the user's are scanned, so they hold the
    // indices from 0 to numFactoryPresets - 1.
    presets = buildFactoryPresets();
    numFactoryPresets = (int)presets.size();
    rescanUserPresets();

    currentIndex.exchange (0);
}

PresetManager::~PresetManager()
{
    for (const auto& id : listenedIds)
        tree.removeParameterListener (id, this);
}

void PresetManager::parameterChanged (const juce::String& parameterID, float)
{
    // setValueNotifyingHost calls listeners before it returns, so changes made by
    // applyParameterValues arrive while the flag is still set.
    if (applying.load())
        return;

    // Only the sound itself counts as edited; moving a "main." control leaves the mark alone.
    if (parameterID.startsWith ("syn."))
        dirty.exchange (true);
}

juce::String PresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock lock (nameLock);
    return currentName;
}

std::shared_ptr<const juce::StringArray> PresetManager::getPresetNames() const
{
    // Only the pointer is copied under the lock. The caller's share keeps its list alive and
    // unchanged even if a new one is published meanwhile.
    const juce::SpinLock::ScopedLockType lock (presetNamesLock);
    return presetNames;
}

void PresetManager::publishPresetNames()
{
    // The list is built before the lock is taken, so readers spin for no longer than a pointer
    // swap.
    auto names = std::make_shared<juce::StringArray>();
    names->ensureStorageAllocated ((int)presets.size());
    for (const auto& entry : presets)
        names->add (entry.name);

    std::shared_ptr<const juce::StringArray> published (std::move (names));
    {
        const juce::SpinLock::ScopedLockType lock (presetNamesLock);
        std::swap (presetNames, published);
    }
    // The old list is freed here, outside the lock, unless a host still holds it.
}

void PresetManager::setCurrentNameOnly (const juce::String& name)
{
    const juce::ScopedLock lock (nameLock);
    currentName = name;
}

// Clears the edited mark, so a caller that wants it set must do so afterwards, as generateSound
// and setStateFromXml do.
void PresetManager::setCurrentPreset (int index, const juce::String& name)
{
    setCurrentNameOnly (name);
    currentIndex.exchange (index);
    dirty.exchange (false);
}

// The tree copies parameter values into its undo history only on a timer. Flushing before the step
// keeps earlier edits out of it, flushing after puts every change of the operation into it.
void PresetManager::beginUndoStep (const juce::String& name)
{
    if (undoManager == nullptr)
        return;

    // The returned copy is not needed; the call is made because it first flushes pending parameter
    // values into the tree.
    tree.copyState();
    undoManager->beginNewTransaction (name);
}

void PresetManager::endUndoStep()
{
    if (undoManager != nullptr)
        tree.copyState();
}

// Makes the sound depend on the list alone: each parameter that is not excluded below takes its
// listed value or, when absent, its default, so nothing of the previous sound lingers.
void PresetManager::applyParameterValues (const std::vector<ParamValue>& values, bool includeMain)
{
    applying.exchange (true);

    forEachRanged (tree.processor,
                   [&] (juce::RangedAudioParameter& p)
                   {
                       const auto& id = p.getParameterID();
                       // Bypass is skipped even with includeMain; setStateFromXml sets it
                       // separately.
                       if (id == "main.bypass" || id.startsWith ("lofi.") || (!includeMain && isMainParameterId (id)))
                           return;

                       auto target = p.getDefaultValue();
                       for (const auto& entry : values)
                           if (entry.id == id)
                           {
                               target = normalisedTarget (p, entry.value);
                               // Stopping at the first match is what makes the first of a repeated
                               // ID count.
                               break;
                           }

                       // Parameters already in place are not set again, which spares the host and
                       // listeners needless notifications.
                       if (std::abs (p.getValue() - target) > 1.0e-6f)
                           p.setValueNotifyingHost (target);
                   });

    applying.exchange (false);
}

bool PresetManager::loadPreset (int index)
{
    if (index < 0 || index >= getNumEntries())
        return false;

    beginUndoStep ("Load Preset");

    const auto& entry = presets[(size_t)index];
    // Passing false keeps the user's "main." settings when changing presets.
    applyParameterValues (entry.values, false);

    if (entry.extra != nullptr && extraStateRestorer)
        extraStateRestorer (entry.extra.get());

    endUndoStep();
    setCurrentPreset (index, entry.name);
    return true;
}

bool PresetManager::previousPreset()
{
    const auto count = getNumEntries();
    if (count <= 0)
        return false;

    // With 5 entries, index 0 goes to (5 + 0 - 1) % 5 = 4. An index of -1, a sound outside the
    // list, counts as 0.
    return loadPreset ((count + juce::jmax (currentIndex.load(), 0) - 1) % count);
}

bool PresetManager::nextPreset()
{
    const auto count = getNumEntries();
    if (count <= 0)
        return false;

    const auto i = currentIndex.load();
    // With 5 entries, index 4 wraps to 5 % 5 = 0, and both 0 and -1 go to 1. With a single entry,
    // 1 % 1 reloads it.
    return loadPreset ((i <= 0 ? 1 : i + 1) % count);
}

void PresetManager::generateSound (const std::vector<ParamValue>& values, const juce::String& name)
{
    beginUndoStep ("Generate Sound");

    // Unlike a preset load, parameters missing from the list keep their current value, and IDs
    // outside "syn." are ignored.
    for (const auto& entry : values)
        if (auto* p = tree.getParameter (entry.id); p != nullptr && entry.id.startsWith ("syn."))
            p->setValueNotifyingHost (normalisedTarget (*p, entry.value));

    endUndoStep();
    // Index -1 says the sound matches no list entry. The mark is set after this call because the
    // call clears it.
    setCurrentPreset (-1, name);
    dirty.exchange (true);
}

int PresetManager::pickRandomPresetIndex (const std::vector<int>& candidates, juce::Random& random) const
{
    // Leaving out the current preset makes the pick a change whenever another valid candidate
    // exists. Repeats add weight: from 4, 4 and 7, entry 4 comes up two times in three.
    std::vector<int> eligible;
    const auto current = currentIndex.load();
    for (const auto c : candidates)
        if (c >= 0 && c < getNumEntries() && c != current)
            eligible.push_back (c);

    if (!eligible.empty())
        return eligible[(size_t)random.nextInt ((int)eligible.size())];

    // Reached when, for example, the current preset is the only candidate: it is returned again.
    // With no candidates the result is -1, which loadPreset refuses.
    return candidates.empty() ? -1 : candidates.front();
}

//==============================================================================
std::vector<ParamValue> PresetManager::captureSynthValues() const
{
    std::vector<ParamValue> values;
    forEachRanged (tree.processor,
                   [&values] (juce::RangedAudioParameter& p)
                   {
                       if (p.getParameterID().startsWith ("syn."))
                           values.push_back ({ p.getParameterID(), (float)plainValueOf (p) });
                   });
    return values;
}

std::vector<ParamValue> PresetManager::getCompareSlot (int side) const
{
    const juce::ScopedLock lock (compareLock);
    // Returned as a copy, so it stays valid after the lock is released; empty for a side that was
    // never filled.
    return compareSlots[(size_t)juce::jlimit (0, 1, side)];
}

std::unique_ptr<juce::XmlElement> PresetManager::createStateXml() const
{
    auto synth = std::make_unique<juce::XmlElement> ("SYNTH");
    synth->setAttribute ("version", 1);
    synth->setAttribute ("preset", getCurrentPresetName());
    synth->setAttribute ("index", currentIndex.load());
    synth->setAttribute ("dirty", dirty.load() ? 1 : 0);

    forEachRanged (tree.processor,
                   [&synth] (juce::RangedAudioParameter& p)
                   {
                       if (!p.getParameterID().startsWith ("lofi."))
                           writeParam (*synth, p.getParameterID(), plainValueOf (p));
                   });

    if (extraStateProvider)
        if (auto extra = extraStateProvider())
            synth->addChildElement (extra.release());

    std::array<std::vector<ParamValue>, 2> slots;
    int side = 0;
    {
        // Slots and side are copied together so they belong to the same moment, and the XML is
        // built after the lock is released.
        const juce::ScopedLock lock (compareLock);
        slots = compareSlots;
        side = compareSide.load();
    }

    synth->setAttribute ("compareSide", side);

    for (int s = 0; s < 2; ++s)
    {
        auto* compare = synth->createNewChildElement ("COMPARE");
        compare->setAttribute ("side", s);
        for (const auto& entry : slots[(size_t)s])
            writeParam (*compare, entry.id, (double)entry.value);
    }

    return synth;
}

bool PresetManager::setStateFromXml (const juce::XmlElement& synth)
{
    if (!hasTag (synth, "SYNTH"))
        return false;

    std::vector<ParamValue> values;
    readParamValues (synth, values);
    // Passing true restores "main." values too, since a state describes the whole instance and not
    // just a sound.
    applyParameterValues (values, true);

    // A state without a bypass entry switches bypass off; the last entry decides.
    if (auto* bypass = tree.getParameter ("main.bypass"))
    {
        float b = 0.0f;
        for (const auto& entry : values)
            if (entry.id == "main.bypass")
                b = entry.value > 0.5f ? 1.0f : 0.0f;
        bypass->setValueNotifyingHost (b);
    }

    // Both start empty, so a state without "COMPARE" children clears the sides held until now. A
    // side number out of range is clamped: 7 fills side 1.
    std::array<std::vector<ParamValue>, 2> slots;
    for (auto* child : synth.getChildIterator())
        if (hasTag (*child, "COMPARE"))
            readParamValues (*child, slots[(size_t)juce::jlimit (0, 1, child->getIntAttribute ("side", 0))]);

    {
        const juce::ScopedLock lock (compareLock);
        compareSide.exchange (juce::jlimit (0, 1, synth.getIntAttribute ("compareSide", 0)));
        // The old slots move into the local array and are freed after the lock is released.
        std::swap (compareSlots, slots);
    }

    if (extraStateRestorer)
        for (auto* child : synth.getChildIterator())
            if (isExtraStateElement (*child))
            {
                extraStateRestorer (child);
                break;
            }

    auto index = synth.getIntAttribute ("index", -1);
    const auto name = synth.getStringAttribute ("preset", "Init").substring (0, maxPresetNameLength);
    // The list may differ from the one the state was saved with, so an index counts only if the
    // entry there still has the saved name. Otherwise the sound keeps its name but belongs to no
    // entry.
    if (index < 0 || index >= getNumEntries() || presets[(size_t)index].name != name)
        index = -1;

    setCurrentPreset (index, name);
    dirty.exchange (synth.getIntAttribute ("dirty", 0) != 0);
    return true;
}

void PresetManager::toggleCompare()
{
    beginUndoStep ("Compare");

    // Captured before anything is applied, since the values below overwrite the live ones. From
    // side 0, the present sound goes to slot 0 and slot 1 is applied; the next toggle stores side
    // 1 and brings slot 0 back.
    auto present = captureSynthValues();
    std::vector<ParamValue> toApply;
    {
        const juce::ScopedLock lock (compareLock);
        const auto old = compareSide.load();
        const auto next = 1 - old;
        compareSlots[(size_t)old] = std::move (present);
        compareSide.exchange (next);

        // A side never filled starts as a copy of the other: nothing changes until the user edits.
        if (compareSlots[(size_t)next].empty())
            compareSlots[(size_t)next] = compareSlots[(size_t)old];
        else
            toApply = compareSlots[(size_t)next];
    }

    // Applied after the lock is released, so host and listener callbacks do not run while it is
    // held.
    if (!toApply.empty())
        applyParameterValues (toApply, false);

    ++compareVersion;
    endUndoStep();
}

void PresetManager::copyToOtherSide()
{
    // Only the stored slot changes; the live parameters stay as they are, so no undo step is
    // opened.
    auto present = captureSynthValues();
    const juce::ScopedLock lock (compareLock);
    compareSlots[(size_t)(1 - compareSide.load())] = std::move (present);
    ++compareVersion;
}

//==============================================================================
bool PresetManager::exportPreset (int index, const juce::File& target) const
{
    if (index < 0 || index >= getNumEntries())
        return false;

    // Writes the entry as the list holds it, so edits made to the live parameters since loading
    // are not in the file.
    return exportPresetEntry (presets[(size_t)index], target);
}

} // namespace solvantrix
