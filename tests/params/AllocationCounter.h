#pragma once

#include <cstddef>

namespace solvantrix::testing
{

/** How many times the global operator new has run in this test process. */
std::size_t allocationCount() noexcept;

} // namespace solvantrix::testing
