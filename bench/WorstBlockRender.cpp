/*
 * Prepares a processor through its parameter tree and derives the MIDI from the block number
 * alone, so no state is kept between calls. Blocks must be fed in ascending order from 0, because
 * each chord change releases the chord that the previous change started. The two thread counters
 * return running totals, so a measurement is the difference between two readings.
 */
#include "WorstBlockRender.h"

#include <ctime>

#include <sys/resource.h>

namespace solvantrix::bench
{
namespace
{
    // Takes the value in the parameter's own units and normalises it, as JUCE expects 0 to 1. An
    // unknown id is skipped silently, so ids must match the processor's.
    void set (SolvantrixAudioProcessor& p, const juce::String& id, float value)
    {
        if (auto* parameter = p.getParameterTree().getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    constexpr int chords[][4] = { { 48, 52, 55, 59 }, { 45, 48, 52, 55 }, { 50, 53, 57, 60 }, { 43, 47, 50, 53 } };
} // namespace

std::unique_ptr<SolvantrixAudioProcessor> WorstBlockRender::makeProcessor()
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false); // too large for the stack
    auto& p = *processor;
    set (p, "main.quality", 1.0f);
    set (p, "syn.voice.count", 64.0f);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);

    // Four LFOs on four destinations (two of them global), four more matrix slots.
    const float dests[] = { 9, 16, 7, 1 }; // cutoff, pan, pulse width, pitch
    for (int n = 0; n < 4; ++n)
    {
        const auto lfo = "syn.lfo" + juce::String (n + 1) + ".";
        set (p, lfo + "dest", dests[n]);
        set (p, lfo + "amount", n == 3 ? 2.0f : 30.0f);
        set (p, lfo + "shape", (float)n);
    }
    set (p, "syn.lfo3.mode", 1.0f);
    set (p, "syn.lfo4.mode", 1.0f);
    const float matrix[][4] = { { 9, 15, 40, 0 }, { 10, 16, 20, 0 }, { 11, 9, -30, 12 }, { 6, 11, 25, 0 } };
    for (int k = 0; k < 4; ++k)
    {
        // Slots 3 to 6: k = 0 writes syn.mtx3.
        const auto id = "syn.mtx" + juce::String (k + 3) + ".";
        set (p, id + "source", matrix[k][0]);
        set (p, id + "dest", matrix[k][1]);
        set (p, id + "amount", matrix[k][2]);
        set (p, id + "via", matrix[k][3]);
    }

    return processor;
}

void WorstBlockRender::fillMidi (int block, juce::MidiBuffer& midi)
{
    if (block % chordBlocks == 0)
    {
        // chordBlocks is 24000 / 128 cut to 187, so changes fall on blocks 0, 187, 374.
        const auto chord = block / chordBlocks;
        // At block 187 chord 0 is released at sample 5 and chord 1 starts at sample 9; in the
        // reverse order the notes they share (48, 52, 55) would be cut off.
        if (chord > 0)
            for (int note : chords[(chord - 1) % 4])
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 5);
        for (int note : chords[chord % 4])
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 9);
    }
    // Block 889 sends 127 and block 896 wraps to 0.
    if (block % 7 == 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (block / 7) % 128), 60);
}

long threadContextSwitches() noexcept
{
    rusage usage{};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

long threadPageFaults() noexcept
{
    rusage usage{};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

} // namespace solvantrix::bench
