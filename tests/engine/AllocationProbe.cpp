/*
 * Counts mutex locks by defining the pthread entry points itself and forwarding to the next
 * definition, found through dlsym with RTLD_NEXT. A probe arms the counting for its own thread
 * only.
 */
#include "AllocationProbe.h"

#include <dlfcn.h>
#include <pthread.h>

namespace
{
thread_local bool armed = false;
thread_local int64_t locks = 0;

using MutexFunction = int (*) (pthread_mutex_t*);

// Resolved on first use without a guarded static (whose guard would itself lock a mutex).
MutexFunction realLock = nullptr;
MutexFunction realTryLock = nullptr;

MutexFunction resolve (MutexFunction& slot, const char* name)
{
    if (slot == nullptr)
        slot = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
    return slot;
}
} // namespace

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // Attempts are counted before the real call, so a trylock that fails counts too.
    if (armed)
        ++locks;
    return resolve (realLock, "pthread_mutex_lock") (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    if (armed)
        ++locks;
    return resolve (realTryLock, "pthread_mutex_trylock") (mutex);
}

namespace solvantrix::testing
{

ScopedAllocationProbe::ScopedAllocationProbe()
{
    // The count restarts with each probe and so does not nest.
    locks = 0;
    armed = true;
}

ScopedAllocationProbe::~ScopedAllocationProbe()
{
    armed = false;
}

ProbeCounts ScopedAllocationProbe::counts() const
{
    return { static_cast<int64_t> (allocations.count()), locks };
}

} // namespace solvantrix::testing
