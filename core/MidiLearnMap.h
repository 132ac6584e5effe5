#pragma once

// Which parameter each MIDI controller 0..119 drives (-1 for none), the parameter armed for learning and
// a version counter that readers poll. Changed from the audio thread (learning) and the message thread
// (menus, state restore) with single atomic operations only, never a lock.

#include <array>
#include <atomic>

namespace solvantrix
{

class MidiLearnMap
{
public:
    static constexpr int numControllers = 120;

    MidiLearnMap() { clear(); }

    // any thread: binds the controller to the parameter; the parameter leaves every other slot
    void assign (int controller, int parameterIndex) noexcept;
    void clear() noexcept;
    void arm (int parameterIndex) noexcept { armed.exchange (parameterIndex); }
    void cancel() noexcept { armed.exchange (-1); }
    void forget (int parameterIndex) noexcept;

    // audio thread: takes the armed parameter, leaving none armed
    int takeArmed() noexcept { return armed.exchange (-1); }

    int parameterFor (int controller) const noexcept;
    int firstControllerFor (int parameterIndex) const noexcept;
    int getArmed() const noexcept { return armed.load(); }
    int getVersion() const noexcept { return version.load(); }

private:
    std::array<std::atomic<int>, numControllers> slots {};
    std::atomic<int> armed { -1 };
    std::atomic<int> version { 0 };
};

} // namespace solvantrix
