// The benchmarks time blocks by their thread's CPU time, so a pause of the scheduler does not count.

#pragma once

#include <ctime>

namespace solvantrix::bench
{
/** This thread's CPU time in seconds; a system call of about a microsecond. */
inline double threadSeconds() noexcept
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1.0e-9 * (double)t.tv_nsec;
}
} // namespace solvantrix::bench
