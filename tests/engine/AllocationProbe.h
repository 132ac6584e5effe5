#pragma once

// Counts heap allocations and mutex locks made by the calling thread while armed.
// The global operator new/delete of this test binary and the pthread mutex entry
// points are replaced by counting forms (AllocationProbe.cpp).

#include <cstdint>

namespace solvantrix::testing
{

struct ProbeCounts
{
    int64_t allocations = 0;
    int64_t locks = 0;
};

class ScopedAllocationProbe
{
public:
    ScopedAllocationProbe();
    ~ScopedAllocationProbe();
    ProbeCounts counts() const;
};

} // namespace solvantrix::testing
