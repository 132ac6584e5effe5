/*
 * Replaces global new and delete with versions built on malloc and free, where the replaced forms
 * of new add to a per-thread count while counting is switched on. A scope zeroes the count and
 * switches it on, then switches it off when it closes.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Shared by all scopes on a thread, so they must not nest: an inner one restarts the count and
// ends counting for the outer.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    // malloc (0) may return null, which new must not, so zero bytes become one.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    std::abort(); // out of memory in a test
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
    if (counting)
        ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc (size == 0 ? 1 : size);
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
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

namespace lofialloc
{

ScopedAllocationCount::ScopedAllocationCount() noexcept
{
    allocations = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = false;
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return allocations;
}

} // namespace lofialloc
