/*
 * Keeps the controller-to-parameter table that learning and menus edit while the audio thread
 * reads it. Taking a parameter out swaps a slot to -1 only if it still holds that parameter, so a
 * concurrent new binding survives. Accepted edits end by raising the version, so pollers reread
 * settled slots.
 */
#include "core/MidiLearnMap.h"

namespace solvantrix
{

void MidiLearnMap::assign (int controller, int parameterIndex) noexcept
{
    // The unsigned cast turns -1 into a huge number, so one test refuses both ends.
    if ((unsigned) controller >= (unsigned) numControllers)
        return;

    if (parameterIndex >= 0)
    {
        for (auto& slot : slots)
        {
            auto expected = parameterIndex;
            slot.compare_exchange_strong (expected, -1);
        }

        version.fetch_add (1);
    }

    slots[(size_t) controller].exchange (parameterIndex);
    version.fetch_add (1);
}

void MidiLearnMap::clear() noexcept
{
    for (auto& slot : slots)
        slot.exchange (-1);

    armed.exchange (-1);
    version.fetch_add (1);
}

void MidiLearnMap::forget (int parameterIndex) noexcept
{
    if (parameterIndex < 0)
        return;

    for (auto& slot : slots)
    {
        auto expected = parameterIndex;
        slot.compare_exchange_strong (expected, -1);
    }

    version.fetch_add (1);
}

int MidiLearnMap::parameterFor (int controller) const noexcept
{
    if ((unsigned) controller >= (unsigned) numControllers)
        return -1;

    return slots[(size_t) controller].load();
}

int MidiLearnMap::firstControllerFor (int parameterIndex) const noexcept
{
    if (parameterIndex < 0)
        return -1;

    for (int cc = 0; cc < numControllers; ++cc)
        if (slots[(size_t) cc].load() == parameterIndex)
            return cc;

    return -1;
}

} // namespace solvantrix
