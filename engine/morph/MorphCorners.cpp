/*
 * Holds the stored corners twice: as ID-to-value maps guarded by mapLock, and as SynthParams
 * records that pass from staging to active under stagingLock. Editing or loading the maps changes
 * only the first; the sound follows once converted records are staged and takeStaged has copied
 * them. After that, blend and isActive read active without a lock, so they belong on the thread
 * that calls takeStaged.
 */
#include "engine/morph/MorphCorners.h"

#include <cmath>
#include <optional>

namespace solvantrix
{

namespace
{
    bool tagIs (const juce::XmlElement& element, const char* tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }

    constexpr const char* cornerLetters[] = { "A", "B", "C", "D" };

    // A decimal number as JUCE writes a double attribute ("25.0", "-0.5", "1e-05"); anything else, or a
    // value that is not finite, is no value.
    std::optional<float> parseValue (const juce::String& text)
    {
        // The character test comes first because getDoubleValue reads a leading number and ignores
        // the rest: "12abc" would otherwise pass as 12.
        const auto t = text.trim();
        if (t.isEmpty() || !t.containsOnly ("0123456789+-.eE") || !t.containsAnyOf ("0123456789"))
            return std::nullopt;

        const auto value = (float)t.getDoubleValue();
        // "1e39" passes the character test but exceeds the float range, so it is dropped here.
        if (!std::isfinite (value))
            return std::nullopt;
        return value;
    }

    int cornerIndexForName (const juce::String& name)
    {
        // Only the first character counts: "Bright" names corner B.
        switch (name[0])
        {
        case 'B':
            return 1;
        case 'C':
            return 2;
        case 'D':
            return 3;
        // "A" lands here too, so a saved corner of that name is skipped and maps[0] stays empty.
        default:
            return -1;
        }
    }
} // namespace

bool MorphCorners::isPerformanceParameterId (const juce::String& id)
{
    return id.startsWith ("syn.perf.") || id.startsWith ("syn.arp.") || id.startsWith ("syn.seq.") ||
           id.startsWith ("syn.morph.");
}

void MorphCorners::clear()
{
    const juce::ScopedLock lock (mapLock);
    for (auto& map : maps)
        map.clear();
    // Raised while the lock is held: whoever sees the new number and then calls getCorner gets
    // this change or a later one.
    ++version;
}

void MorphCorners::setCorner (int index, CornerMap values)
{
    if (index < 1 || index >= numCorners)
        return;

    const juce::ScopedLock lock (mapLock);
    // An empty map removes the corner, since presence is judged by emptiness alone.
    maps[(size_t)index] = std::move (values);
    ++version;
}

MorphCorners::CornerMap MorphCorners::getCorner (int index) const
{
    if (index < 1 || index >= numCorners)
        return {};

    const juce::ScopedLock lock (mapLock);
    return maps[(size_t)index];
}

bool MorphCorners::hasCorner (int index) const
{
    if (index < 1 || index >= numCorners)
        return false;

    const juce::ScopedLock lock (mapLock);
    return !maps[(size_t)index].empty();
}

std::unique_ptr<juce::XmlElement> MorphCorners::writeMorphState() const
{
    auto morph = std::make_unique<juce::XmlElement> ("MORPH");

    const juce::ScopedLock lock (mapLock);
    for (int index = 1; index < numCorners; ++index)
    {
        const auto& map = maps[(size_t)index];
        if (map.empty())
            continue;

        auto* corner = morph->createNewChildElement ("CORNER");
        corner->setAttribute ("name", cornerLetters[index]);

        for (const auto& [id, value] : map)
        {
            auto* param = corner->createNewChildElement ("PARAM");
            param->setAttribute ("id", id);
            param->setAttribute ("value", (double)value);
        }
    }

    return morph;
}

void MorphCorners::readMorphState (const juce::XmlElement& morph, const juce::AudioProcessorValueTreeState* tree)
{
    if (!tagIs (morph, "MORPH"))
        return;

    // Parsed into a local set without the lock, then moved in as a whole, so nobody holding the
    // lock sees a half-loaded state. A corner the element lacks ends up empty.
    std::array<CornerMap, numCorners> read;

    for (auto* corner : morph.getChildIterator())
    {
        if (!tagIs (*corner, "CORNER"))
            continue;

        const auto index = cornerIndexForName (corner->getStringAttribute ("name"));
        if (index < 0)
            continue;

        CornerMap values;
        for (auto* param : corner->getChildIterator())
        {
            if (!tagIs (*param, "PARAM") || !param->hasAttribute ("value"))
                continue;

            auto value = parseValue (param->getStringAttribute ("value"));
            if (!value)
                continue;

            const auto id = param->getStringAttribute ("id");
            if (tree != nullptr)
                if (auto* parameter = tree->getParameter (id))
                    value = parameter->getNormalisableRange().snapToLegalValue (*value);

            // The last PARAM for an ID wins, as does the last CORNER for a letter below.
            values[id] = *value;
        }

        read[(size_t)index] = std::move (values);
    }

    const juce::ScopedLock lock (mapLock);
    maps = std::move (read);
    ++version;
}

void MorphCorners::stage (const std::array<SynthParams, numStored>& corners, const std::array<bool, numStored>& present)
{
    const juce::SpinLock::ScopedLockType lock (stagingLock);
    staging.corners = corners;
    staging.present = present;
    // Records the audio thread has not yet taken are simply overwritten; the newest publish
    // counts.
    pending = true;
}

void MorphCorners::takeStaged() noexcept
{
    const juce::SpinLock::ScopedTryLockType lock (stagingLock);
    // pending is read only after the try succeeds, since the lock guards it too. A failed try
    // leaves it set, so a later block picks the records up.
    if (lock.isLocked() && pending)
    {
        active = staging;
        pending = false;
    }
}

SynthParams MorphCorners::blend (const SynthParams& cornerA, float x, float y) const noexcept
{
    // A null pointer makes the blend use cornerA in that place, so the pad works with no corner
    // staged.
    const auto corner = [this] (size_t i) { return active.present[i] ? &active.corners[i] : nullptr; };
    return blendMorphCorners (cornerA, corner (0), corner (1), corner (2), x, y);
}

bool MorphCorners::isActive (int index) const noexcept
{
    return index >= 1 && index < numCorners && active.present[(size_t)(index - 1)];
}

} // namespace solvantrix
