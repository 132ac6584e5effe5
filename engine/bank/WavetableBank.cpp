/*
 * Hands wavetables to the audio side and swaps in new user tables without a lock. Each lookup
 * records the publish count it has seen. A publish compares both counts before it overwrites the
 * unused slot, which frees the table left there.
 */
#include "engine/bank/WavetableBank.h"

namespace solvantrix
{

const Wavetable* WavetableBank::tableForIndex (int index) noexcept
{
    // seenCount before currentSlot: once they match, the other slot is out of use.
    seenCount.store (publishCount.load());
    lastReadMs.store (now());

    const auto& tables = factory->tables;
    if (index >= 0 && index < (int) tables.size())
        return tables[(size_t) index].get();

    const auto slot = currentSlot.load();
    if (slot >= 0 && userSlots[(size_t) slot] != nullptr)
        return userSlots[(size_t) slot].get();

    return tables.front().get();
}

bool WavetableBank::publishUserTable (std::unique_ptr<Wavetable>& table)
{
    if (table == nullptr)
        return false;

    const auto unacknowledged = publishCount.load() != seenCount.load();
    // Unsigned subtraction survives the counter's wrap: from 4294967196 to 100 it gives 200 ms.
    const auto recentlyRead = (uint32_t) (now() - lastReadMs.load()) <= escapeMs;
    if (unacknowledged && (recentlyRead || blocksInFlight.load() > 0))
        return false;

    const auto target = currentSlot.load() == 0 ? 1 : 0;
    userSlots[(size_t) target] = std::move (table);
    // The slot is stored before the count rises, so a lookup that sees the new count also finds
    // the new slot.
    currentSlot.store (target);
    publishCount.fetch_add (1);
    return true;
}

const Wavetable* WavetableBank::currentUserTable() const noexcept
{
    const auto slot = currentSlot.load();
    return slot >= 0 ? userSlots[(size_t) slot].get() : nullptr;
}

} // namespace solvantrix
