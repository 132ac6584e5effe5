#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Every heap allocation counts, not only operator new: JUCE's containers and MIDI buffers allocate through
// malloc and realloc. In a plain build this file replaces malloc, calloc and realloc (forwarding to glibc's
// own) and operator new allocates through them. Under a sanitizer, whose runtime owns malloc, the runtime's
// allocation hook counts instead, for every path into its allocator.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define SOLVANTRIX_COUNT_BY_HOOK 1
#else
 #define SOLVANTRIX_COUNT_BY_HOOK 0
#endif

namespace
{
// Plain thread-locals: no constructor or guard, so they are safe to touch from inside malloc.
__attribute__ ((tls_model ("initial-exec"))) thread_local int openScopes = 0;
__attribute__ ((tls_model ("initial-exec"))) thread_local std::size_t allocations = 0;

void count() noexcept
{
    if (openScopes > 0)
        ++allocations;
}

void* allocate (std::size_t size) noexcept
{
    return std::malloc (size == 0 ? 1 : size); // counted by malloc itself
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (! SOLVANTRIX_COUNT_BY_HOOK)
        count(); // posix_memalign is not replaced here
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

#if SOLVANTRIX_COUNT_BY_HOOK
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*malloc_hook) (const volatile void*, std::size_t),
                                                          void (*free_hook) (const volatile void*));

namespace
{
void countingMallocHook (const volatile void*, std::size_t) noexcept
{
    count();
}

void ignoredFreeHook (const volatile void*) noexcept {}

// The runtime takes the pair only when both hooks are given.
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks (countingMallocHook, ignoredFreeHook);
} // namespace
#else
extern "C"
{
void* __libc_malloc (std::size_t) noexcept;
void* __libc_calloc (std::size_t, std::size_t) noexcept;
void* __libc_realloc (void*, std::size_t) noexcept;

void* malloc (std::size_t size) noexcept
{
    count();
    return __libc_malloc (size);
}

void* calloc (std::size_t number, std::size_t size) noexcept
{
    count();
    return __libc_calloc (number, size);
}

void* realloc (void* p, std::size_t size) noexcept
{
    count();
    return __libc_realloc (p, size);
}
}
#endif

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
