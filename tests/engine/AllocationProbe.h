#pragma once

// Counts heap allocations and mutex locks made by the calling thread while armed: the allocations
// through the shared counter (support/AllocationCounter.h), the locks through counting forms of the
// pthread mutex entry points that this test binary puts in front of the real ones (AllocationProbe.cpp).

#include "support/AllocationCounter.h"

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

private:
    ScopedAllocationCount allocations;
};

} // namespace solvantrix::testing
