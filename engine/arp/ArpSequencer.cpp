#include "engine/arp/ArpSequencer.h"

namespace solvantrix
{

void ArpSequencer::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 48000.0;
    reset();
}

void ArpSequencer::reset() noexcept
{
    for (auto& slot : pending)
        slot = {};

    currentMod = 0.0f;
}

void ArpSequencer::processBlock (const juce::MidiBuffer& input, juce::MidiBuffer& output, int,
                                 const PerformanceSettings&, const SequencerSteps&, double, double, bool) noexcept
{
    output.clear();

    for (const auto metadata : input)
    {
        const auto message = metadata.getMessage();
        if (! message.isNoteOnOrOff())
            output.addEvent (message, metadata.samplePosition);
    }
}

} // namespace solvantrix
