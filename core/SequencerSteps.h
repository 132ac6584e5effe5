#pragma once

// The 64 steps of the sequence. One copy only: the step grid and the state restore store single fields,
// the sequencer reads single fields on the audio thread; no step needs to be consistent as a whole.
// Every store also counts a change, so the host can be told the project changed without comparing steps.

#include <array>
#include <atomic>

namespace solvantrix
{

// One field of a step: an atomic value and the count of stores made to it.
template <typename T>
class StepField
{
public:
    constexpr StepField (T initial) noexcept : value (initial) {}

    T load() const noexcept { return value.load(); }
    operator T() const noexcept { return load(); }

    void store (T newValue) noexcept
    {
        value.store (newValue);
        stores.fetch_add (1, std::memory_order_relaxed);
    }

    StepField& operator= (T newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    unsigned int storeCount() const noexcept { return stores.load (std::memory_order_relaxed); }

private:
    std::atomic<T> value;
    std::atomic<unsigned int> stores { 0 };
};

struct SequencerStep
{
    StepField<bool> on { true };
    StepField<int> pitch { 0 };           // semitones added to the step's note
    StepField<float> velocity { 0.8f };   // 0..1
    StepField<float> gate { 0.5f };       // fraction of the step the note lasts
    StepField<float> probability { 1.0f };
    StepField<int> ratchet { 1 };         // hits within the step
    StepField<float> mod { 0.0f };        // "Sequencer" modulation source during the step, -1..1

    unsigned int storeCount() const noexcept
    {
        return on.storeCount() + pitch.storeCount() + velocity.storeCount() + gate.storeCount()
               + probability.storeCount() + ratchet.storeCount() + mod.storeCount();
    }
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

    // Changes so far (any thread): grows with every store to any field of any step.
    unsigned int getVersion() const noexcept
    {
        unsigned int sum = 0;
        for (const auto& step : steps)
            sum += step.storeCount();
        return sum;
    }

    SequencerStep& operator[] (int index) noexcept { return steps[(size_t) index]; }
    const SequencerStep& operator[] (int index) const noexcept { return steps[(size_t) index]; }

private:
    std::array<SequencerStep, numSteps> steps;
};

} // namespace solvantrix
