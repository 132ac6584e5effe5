#pragma once

// The 64 steps of the sequence. One copy only: the step grid and the state restore store single fields,
// the sequencer reads single fields on the audio thread; no step needs to be consistent as a whole.

#include <array>
#include <atomic>

namespace solvantrix
{

struct SequencerStep
{
    std::atomic<bool> on { true };
    std::atomic<int> pitch { 0 };           // semitones added to the step's note
    std::atomic<float> velocity { 0.8f };   // 0..1
    std::atomic<float> gate { 0.5f };       // fraction of the step the note lasts
    std::atomic<float> probability { 1.0f };
    std::atomic<int> ratchet { 1 };         // hits within the step
    std::atomic<float> mod { 0.0f };        // "Sequencer" modulation source during the step, -1..1
};

class SequencerSteps
{
public:
    static constexpr int numSteps = 64;

    SequencerSteps() { reset(); }

    void reset() noexcept
    {
        for (auto& step : steps)
        {
            step.on.store (true);
            step.pitch.store (0);
            step.velocity.store (0.8f);
            step.gate.store (0.5f);
            step.probability.store (1.0f);
            step.ratchet.store (1);
            step.mod.store (0.0f);
        }
    }

    SequencerStep& operator[] (int index) noexcept { return steps[(size_t) index]; }
    const SequencerStep& operator[] (int index) const noexcept { return steps[(size_t) index]; }

private:
    std::array<SequencerStep, numSteps> steps;
};

} // namespace solvantrix
