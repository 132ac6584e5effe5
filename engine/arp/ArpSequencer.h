#pragma once

// The arpeggiator and step sequencer: while the play mode is not Off, its own notes replace the notes of
// the block. This first form keeps the interface and the note bookkeeping the processor relies on and
// lets every non-note event through; the patterns come later.

#include "core/SequencerSteps.h"
#include "engine/PerformanceSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace solvantrix
{

class ArpSequencer
{
public:
    static constexpr int numPending = 256;

    struct PendingNote
    {
        int note = -1;
        int state = 0;  // 0 free, 1 waiting, 2 sounding
    };

    void prepare (double sampleRate);
    void reset() noexcept;

    // audio thread
    void processBlock (const juce::MidiBuffer& input, juce::MidiBuffer& output, int numSamples,
                       const PerformanceSettings& settings, const SequencerSteps& steps,
                       double hostBpm, double beatPosition, bool playing) noexcept;

    std::array<PendingNote, numPending> pending {};
    float currentMod = 0.0f;

private:
    double sampleRate = 48000.0;
};

} // namespace solvantrix
