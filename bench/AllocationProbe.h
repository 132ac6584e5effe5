#pragma once

// Counts every heap allocation (malloc, calloc, realloc, the aligned forms, and operator new,
// which goes through malloc) made on the calling thread while a probe scope is open. The bench
// binary replaces the C allocator's entry points for this; nothing else in the build is affected.

#include <cstddef>

namespace solvantrix::bench
{

class AllocationScope
{
public:
    AllocationScope() noexcept;
    ~AllocationScope();

    AllocationScope (const AllocationScope&) = delete;
    AllocationScope& operator= (const AllocationScope&) = delete;
};

/** Allocations counted on this thread inside scopes so far. */
std::size_t countedAllocations() noexcept;

} // namespace solvantrix::bench
