#pragma once

// Counts the global operator new calls made by the calling thread while a scope is open, so a test can
// prove that a render allocates nothing. AllocationCounter.cpp replaces the global operator new/delete of
// the binary it is linked into with counting forms; only the test folders that count allocations link it.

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
