#pragma once

// The worst-block render shared by the worst-block benchmarks: the default sound at Normal, 48 kHz,
// 128-sample blocks, a 4-note chord changing every 500 ms, all four LFOs and four more matrix slots
// routed, the mod wheel moving every seventh block. The same blocks get the same MIDI in every run,
// and a freshly made processor renders them the same way, so a block that is slow in every run is slow
// for what the engine does in it, and one that is slow in one run only was slowed by the machine.

#include "ThreadClock.h"
#include "core/SolvantrixAudioProcessor.h"

#include <memory>

namespace solvantrix::bench
{

struct WorstBlockRender
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 128;
    static constexpr int totalBlocks = (int)(60.0 * sampleRate) / blockSize;
    static constexpr int warmUpBlocks = (int)sampleRate / blockSize;
    static constexpr int chordBlocks = (int)(0.5 * sampleRate) / blockSize;

    static std::unique_ptr<SolvantrixAudioProcessor> makeProcessor();

    // The MIDI of block b: note-offs of the old chord and note-ons of the new one at each change.
    static void fillMidi (int block, juce::MidiBuffer& midi);
};

// The calling thread's CPU time in seconds, its voluntary and involuntary context switches so far, and
// the page faults it took so far (minor and major: each is kernel work charged to the thread's time).
long threadContextSwitches() noexcept;
long threadPageFaults() noexcept;

} // namespace solvantrix::bench
