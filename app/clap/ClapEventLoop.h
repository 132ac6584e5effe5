#pragma once

// JUCE's message loop inside a CLAP host on Linux. The host's main thread is JUCE's message thread: the
// file descriptors JUCE listens on (its message queue, the X11 connection) are registered through the
// host's posix-fd support and a host timer drains JUCE's queue, so JUCE timers (the processor's 250 ms
// timer among them) and the editor run inside the host's own loop. One plug-in instance at a time
// drives the loop for the whole module; when it goes, the next capable instance takes over. Where no
// instance's host offers timer support (posix-fd support is welcome but not needed), JUCE's own plug-in
// message thread runs the loop instead, and the host's main thread is not the message thread until one does.
//
// All operations run on the host's main thread.

#include "app/clap/ClapAbi.h"

#include <vector>

namespace solvantrix::clap
{

// What one plug-in instance's host offers for driving the loop.
struct EventLoopDriver
{
    const clap_host_t* host = nullptr;
    const clap_host_timer_support_t* timers = nullptr;
    const clap_host_posix_fd_support_t* fds = nullptr;

    // A host timer is enough to drain JUCE's queue; its posix-fd support, when offered, adds prompt
    // wake-ups on JUCE's descriptors.
    bool canDrive() const noexcept
    {
        return host != nullptr && timers != nullptr && timers->register_timer != nullptr &&
               timers->unregister_timer != nullptr;
    }

    bool hasFds() const noexcept
    {
        return fds != nullptr && fds->register_fd != nullptr && fds->unregister_fd != nullptr;
    }
};

namespace eventloop
{
    // Registers an instance's driver (the first capable one drives the loop) and removes it again.
    void add (EventLoopDriver& driver);
    void remove (EventLoopDriver& driver);

    // A host timer or descriptor of this driver fired; returns false when it is not the loop's own.
    bool onTimer (EventLoopDriver& driver, clap_id timerId);
    bool onFd (EventLoopDriver& driver, int fd);

    // True while the host's main thread is JUCE's message thread (not the fallback thread).
    bool isHostDriven();

    // The period of the host timer that drains JUCE's queue.
    constexpr uint32_t drainPeriodMs = 10;
} // namespace eventloop

} // namespace solvantrix::clap
