#pragma once

// The per-block record of the arpeggiator and step sequencer, filled from the
// "syn.perf.", "syn.arp." and "syn.seq." parameters once per block.

#include <cstdint>
#include <type_traits>

namespace solvantrix
{

struct PerformanceSettings
{
    int32_t mode = 0;            // 0 Off, 1 Arpeggiator, 2 Sequencer
    int32_t pattern = 0;         // 0 Up, 1 Down, 2 Up/Down, 3 Random, 4 Order Played
    int32_t octaves = 2;         // arpeggiator octave span 1..4
    double stepBeats = 0.25;     // one step in beats (quarter notes)
    float gate = 0.8f;           // fraction of the step
    float swing = 0.0f;          // 0..1
    bool latch = false;          // hold the played chord after the keys are released
    int32_t sequenceLength = 16; // 16, 32 or 64 steps
};

static_assert (std::is_trivially_copyable_v<PerformanceSettings>);

} // namespace solvantrix
