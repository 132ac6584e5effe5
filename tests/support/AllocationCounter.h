#pragma once

// Counts the heap allocations (malloc, calloc, realloc and every operator new) made by the calling thread
// while a scope is open, so a test can prove that a render allocates nothing. AllocationCounter.cpp
// replaces them in the binary it is linked into (under a sanitizer it counts through the runtime's
// allocation hook); only the test folders that count allocations link it.

#include <cstddef>

namespace solvantrix::testing
{

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    /** Allocations by this thread since the scope opened (scopes may nest). */
    std::size_t count() const noexcept;

private:
    std::size_t start;
};

} // namespace solvantrix::testing
