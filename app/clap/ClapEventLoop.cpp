/*
 * Keeps JUCE messages moving for all instances of the module through one shared Loop, which the
 * free functions at the end forward to. Adding or removing a driver leads to refresh, which
 * settles who runs the loop: one active driver with its host's timer and descriptors, or a
 * juce::MessageThread when no host will do it. Host callbacks return through onTimer and onFd,
 * which act only for the active driver. The state has no lock, so it relies on the single calling
 * thread, and active and ownThread are never set together.
 */
#include "app/clap/ClapEventLoop.h"

// JUCE's plug-in message thread needs its X11 window system declared.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <memory>

namespace solvantrix::clap::eventloop
{

namespace
{
    // Holds plain pointers to the drivers and owns none of them, so a driver must be removed
    // before it is destroyed.
    class Loop final : private juce::LinuxEventLoopInternal::Listener
    {
    public:
        void add (EventLoopDriver& driver)
        {
            if (drivers.empty())
                juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);

            drivers.push_back (&driver);
            refresh();
        }

        void remove (EventLoopDriver& driver)
        {
            // Detaching comes first, because the timer and descriptors can only be given back
            // through the host that granted them, and refresh does nothing while active is still
            // set.
            if (active == &driver)
                detachFrom (driver);

            drivers.erase (std::remove (drivers.begin(), drivers.end(), &driver), drivers.end());

            if (drivers.empty())
            {
                // This path returns before refresh, which would start the fallback thread for an
                // empty list.
                juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
                useOwnThread (false);
                return;
            }

            refresh();
        }

        bool onTimer (EventLoopDriver& driver, clap_id id)
        {
            if (&driver != active || id != timerId)
                return false;

            // Bounded, so a flood of JUCE messages cannot hold the host's main thread for long.
            for (int i = 0; i < 256; ++i)
                if (!juce::dispatchNextMessageOnSystemQueue (true))
                    break;

            return true;
        }

        bool onFd (EventLoopDriver& driver, int fd)
        {
            // fds holds just what the host accepted in registerFds, so a descriptor from elsewhere
            // is reported as not handled.
            if (&driver != active || std::find (fds.begin(), fds.end(), fd) == fds.end())
                return false;

            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
            return true;
        }

        bool hostDriven() const { return active != nullptr; }

    private:
        void refresh()
        {
            // The driving instance keeps the loop as long as it is there.
            if (active != nullptr)
                return;

            // The first instance whose host accepts a timer drives; a host that refuses one is passed over.
            for (auto* d : drivers)
            {
                // The ID starts out invalid, so a host that reports success without filling it in
                // is passed over too.
                clap_id id = CLAP_INVALID_ID;
                if (!d->canDrive() || !d->timers->register_timer (d->host, drainPeriodMs, &id) || id == CLAP_INVALID_ID)
                    continue;

                // The fallback thread must end before this host drives, or two threads would
                // dispatch JUCE's messages.
                useOwnThread (false);
                active = d;
                timerId = id;
                registerFds();
                return;
            }

            useOwnThread (true);
        }

        void detachFrom (EventLoopDriver& driver)
        {
            // This needs active still set, since it reaches the host through that pointer.
            unregisterFds();
            if (timerId != CLAP_INVALID_ID)
                driver.timers->unregister_timer (driver.host, timerId);
            timerId = CLAP_INVALID_ID;
            active = nullptr;
        }

        void registerFds()
        {
            if (!active->hasFds())
                return;
            for (auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                if (active->fds->register_fd (active->host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
                    fds.push_back (fd);
        }

        void unregisterFds()
        {
            if (active != nullptr && active->hasFds())
                for (auto fd : fds)
                    active->fds->unregister_fd (active->host, fd);
            fds.clear();
        }

        void fdCallbacksChanged() override
        {
            // JUCE opened or closed a descriptor (the X11 connection, for one): register the new set.
            if (active == nullptr)
                return;

            unregisterFds();
            registerFds();
        }

        void useOwnThread (bool shouldRun)
        {
            if (shouldRun && ownThread == nullptr)
            {
                ownThread = std::make_unique<juce::MessageThread>();
                return;
            }

            if (!shouldRun && ownThread != nullptr)
            {
                // The thread goes first, then the caller takes over its role, so that JUCE accepts
                // the host's main thread as its message thread.
                ownThread.reset();
                juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            }
        }

        std::vector<EventLoopDriver*> drivers;
        EventLoopDriver* active = nullptr;
        clap_id timerId = CLAP_INVALID_ID;
        std::vector<int> fds;
        std::unique_ptr<juce::MessageThread> ownThread;
    };

    Loop& loop()
    {
        // Built on first use rather than when the module loads.
        static Loop instance;
        return instance;
    }
} // namespace

void add (EventLoopDriver& driver)
{
    loop().add (driver);
}

void remove (EventLoopDriver& driver)
{
    loop().remove (driver);
}

bool onTimer (EventLoopDriver& driver, clap_id timerId)
{
    return loop().onTimer (driver, timerId);
}

bool onFd (EventLoopDriver& driver, int fd)
{
    return loop().onFd (driver, fd);
}

bool isHostDriven()
{
    return loop().hostDriven();
}

} // namespace solvantrix::clap::eventloop
