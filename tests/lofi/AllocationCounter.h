#pragma once

// Counts global operator new calls made by the calling thread while a scope is open, so a test can
// prove that a render allocates nothing.

#include <cstddef>

namespace lofialloc
{

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();
    std::size_t count() const noexcept;
};

} // namespace lofialloc
