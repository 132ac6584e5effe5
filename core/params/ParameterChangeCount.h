#pragma once

// A count of parameter moves, so the audio thread can tell in one load whether any parameter of the
// tree moved since it last turned the values into its records. It listens to the tree's own adapters,
// which call their listeners only after they have stored the new raw value: a reader that sees the
// count move (acquire) sees every value stored before it. A move during a read moves the count again,
// so the next read catches it; no move is ever lost.
//
// Threads: attached and detached on the message thread (the processor's constructor and destructor);
// moves arrive on whatever thread sets a parameter (message, host, or the audio thread's MIDI learn).

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace solvantrix
{

class ParameterChangeCount : private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Listens to every parameter of the tree's processor. */
    explicit ParameterChangeCount (juce::AudioProcessorValueTreeState& treeToWatch) : tree (treeToWatch)
    {
        for (auto* p : tree.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                tree.addParameterListener (ranged->getParameterID(), this);
    }

    ~ParameterChangeCount() override
    {
        for (auto* p : tree.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                tree.removeParameterListener (ranged->getParameterID(), this);
    }

    /** Moves so far (wraps); any thread. */
    uint32_t get() const noexcept { return moves.load (std::memory_order_acquire); }

private:
    void parameterChanged (const juce::String&, float) override { moves.fetch_add (1, std::memory_order_release); }

    juce::AudioProcessorValueTreeState& tree;
    std::atomic<uint32_t> moves{ 0 };

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeCount)
};

} // namespace solvantrix
