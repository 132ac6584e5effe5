#include "AllocationProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool armed = false;
thread_local int64_t allocations = 0;
thread_local int64_t locks = 0;

void* allocate (std::size_t size)
{
    if (armed)
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    std::abort();
}

void* allocateAligned (std::size_t size, std::size_t alignment)
{
    if (armed)
        ++allocations;
    void* p = nullptr;
    if (posix_memalign (&p, alignment < sizeof (void*) ? sizeof (void*) : alignment, size == 0 ? 1 : size) != 0)
        std::abort();
    return p;
}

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

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, (std::size_t)a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, (std::size_t)a);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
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
    allocations = 0;
    locks = 0;
    armed = true;
}

ScopedAllocationProbe::~ScopedAllocationProbe()
{
    armed = false;
}

ProbeCounts ScopedAllocationProbe::counts() const
{
    return { allocations, locks };
}

} // namespace solvantrix::testing
