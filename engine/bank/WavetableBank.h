#pragma once

// The processor's one access point to wavetables: the shared factory set and the user table.
//
// A new user table travels from the message thread to the audio thread through two slots. A publish
// writes the slot the audio thread is not reading and is refused while the previous publish is not yet
// acknowledged by a lookup - unless the audio thread has looked nothing up for more than 500 ms and no
// block is in flight, so a stopped audio thread never blocks the editor and a running block never sees
// its table freed.

#include "engine/wavetable/FactoryWavetables.h"
#include "engine/wavetable/Wavetable.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace solvantrix
{

class WavetableBank
{
public:
    static constexpr int userIndex = 8;
    static constexpr uint32_t escapeMs = 500;

    WavetableBank() = default;

    // audio thread: brackets every block in which a table may be read
    void blockStarted() noexcept { blocksInFlight.fetch_add (1); }
    void blockFinished() noexcept { blocksInFlight.fetch_sub (1); }

    // audio thread, once per block: acknowledges every publish so far; never null
    const Wavetable* tableForIndex (int index) noexcept;

    // message thread, one call at a time: true takes the table, false leaves it with the caller
    bool publishUserTable (std::unique_ptr<Wavetable>& table);

    // message thread
    const Wavetable* currentUserTable() const noexcept;
    const FactoryWavetables& factoryTables() const noexcept { return *factory; }

    // for tests: replaces the millisecond clock
    void setClockForTesting (uint32_t (*clock)()) noexcept { now = clock; }

private:
    static uint32_t millisecondCounter() { return juce::Time::getMillisecondCounter(); }

    juce::SharedResourcePointer<FactoryWavetables> factory;
    std::array<std::unique_ptr<Wavetable>, 2> userSlots;
    std::atomic<int> currentSlot { -1 };
    std::atomic<int> publishCount { 0 };
    std::atomic<int> seenCount { 0 };
    std::atomic<uint32_t> lastReadMs { 0 };
    std::atomic<int> blocksInFlight { 0 };
    uint32_t (*now)() = &millisecondCounter;

    JUCE_DECLARE_NON_COPYABLE (WavetableBank)
};

} // namespace solvantrix
