#pragma once

// Adding to a MIDI buffer on the audio thread without letting it grow. The buffer holds `reservedBytes`
// from its owner's prepare (MidiBuffer::ensureSize); each event takes its bytes plus six of framing.
// When a block carries more than that, the events that matter least give way first: any other message
// (controllers, pressure, pitch bend) may fill the buffer only up to the last `noteHeadroomBytes`, a
// note-on up to the last `noteOffHeadroomBytes`, and a note-off is always added, so no note is left hanging.

#include <juce_audio_basics/juce_audio_basics.h>

namespace solvantrix::midireserve
{

inline constexpr int eventFramingBytes = 6; // sample position (4) and size (2) before the message bytes
inline constexpr int noteHeadroomBytes = 8192;
inline constexpr int noteOffHeadroomBytes = 4096;

/** Adds the message unless the buffer lacks the room its kind may use; returns whether it was added. */
inline bool add (juce::MidiBuffer& buffer, const juce::uint8* bytes, int numBytes, int position,
                 int reservedBytes) noexcept
{
    if (numBytes <= 0)
        return false;

    const auto status = bytes[0] & 0xf0;
    const auto isNoteOff = status == 0x80 || (status == 0x90 && numBytes >= 3 && bytes[2] == 0);
    const auto isNoteOn = status == 0x90 && ! isNoteOff;
    const auto limit = isNoteOff ? reservedBytes
                                 : reservedBytes - (isNoteOn ? noteOffHeadroomBytes : noteHeadroomBytes);

    if (! isNoteOff && buffer.data.size() + eventFramingBytes + numBytes > limit)
        return false;

    buffer.addEvent (bytes, numBytes, position);
    return true;
}

inline bool add (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int position, int reservedBytes) noexcept
{
    return add (buffer, message.getRawData(), message.getRawDataSize(), position, reservedBytes);
}

} // namespace solvantrix::midireserve
