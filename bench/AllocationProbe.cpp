/*
 * Defines glibc's allocation entry points anew: each one counts, then forwards to its __libc_
 * counterpart, so blocks still come from glibc's own heap and its free, left alone here, can
 * release them. Scopes raise and lower a per-thread depth, and a call counts only while that depth
 * is above zero. The total is not reset, so a caller takes the difference of two readings.
 */
#include "AllocationProbe.h"

#include <cstdlib>
#include <malloc.h>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
// Plain initial-exec thread-locals: no constructor, no allocation when first touched.
__thread int openScopes __attribute__ ((tls_model ("initial-exec"))) = 0;
__thread std::size_t allocations __attribute__ ((tls_model ("initial-exec"))) = 0;

inline void count() noexcept
{
    // A depth rather than a flag lets scopes nest: closing an inner one leaves counting on until
    // the outer one ends.
    if (openScopes > 0)
        ++allocations;
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        count();
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        count();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, size_t size)
    {
        count();
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        count();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        count();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        // Counted before the attempt, so a failed request counts too; out is then left untouched.
        count();
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return 12; // ENOMEM
        *out = p;
        return 0;
    }
}

namespace solvantrix::bench
{

AllocationScope::AllocationScope() noexcept
{
    ++openScopes;
}

AllocationScope::~AllocationScope()
{
    --openScopes;
}

std::size_t countedAllocations() noexcept
{
    return allocations;
}

} // namespace solvantrix::bench
