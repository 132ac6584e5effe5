#pragma once

// Counters the audio thread publishes for the editor's status and the diagnostic log. Relaxed atomics:
// each value is read on its own, nothing depends on two of them being from the same block.

#include <atomic>
#include <cstdint>

namespace solvantrix
{

struct ProcessStatistics
{
    std::atomic<uint64_t> nonFiniteRepaired { 0 };  // output samples that were inf or NaN, set to 0
    std::atomic<int> activeVoices { 0 };            // voices sounding after the last block
    std::atomic<int> largestBlock { 0 };            // only grows
    std::atomic<int> voiceLimit { 0 };              // the engine's limit after the last block
};

} // namespace solvantrix
