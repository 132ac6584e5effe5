#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Plain thread-locals: no constructor or guard, so they are safe to touch from inside operator new.
thread_local int openScopes = 0;
thread_local std::size_t allocations = 0;

void count() noexcept
{
    if (openScopes > 0)
        ++allocations;
}

void* allocate (std::size_t size) noexcept
{
    count();
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    count();
    const auto bytes =
        static_cast<std::size_t> (alignment) < sizeof (void*) ? sizeof (void*) : static_cast<std::size_t> (alignment);
    void* p = nullptr;
    return posix_memalign (&p, bytes, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* orAbort (void* p) noexcept
{
    if (p == nullptr)
        std::abort(); // out of memory in a test
    return p;
}
} // namespace

void* operator new (std::size_t size)
{
    return orAbort (allocate (size));
}
void* operator new[] (std::size_t size)
{
    return orAbort (allocate (size));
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
    return orAbort (allocateAligned (size, a));
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return orAbort (allocateAligned (size, a));
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, a);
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
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}

namespace solvantrix::testing
{

ScopedAllocationCount::ScopedAllocationCount() noexcept : start (allocations)
{
    ++openScopes;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    --openScopes;
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return allocations - start;
}

} // namespace solvantrix::testing
