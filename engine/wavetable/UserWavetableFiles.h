#pragma once

// A user wavetable outside the instrument: as a WAV file (the editor's import and export) and as the
// "WAVETABLE" element that states and presets carry. Message thread only.
//
// File: mono, 48000 Hz, 32-bit float, the 2048-sample frames back to back. A file read may hold 16 to
// 524288 samples in 1 to 8 channels (averaged to mono): a whole number of frames, or - when the length is no
// multiple of 2048 - one cycle of at most 4096 samples resampled to one frame. Files with non-finite samples
// or a peak below 0.00001 are refused. The header is checked against the file's real size before anything
// is allocated from it, so a forged header cannot make the reader claim gigabytes.
//
// Element: attributes "name" and "frames"; its text is JUCE's MemoryBlock base-64 form ("<bytes>." then
// 6 bits per character, least significant bit first) of every sample x 32767, rounded half to even, as a
// 16-bit little-endian integer. The text is checked whole before it is decoded: a wrong byte count, a
// frame count outside 1..256 or a character outside the alphabet ignores the element.

#include "engine/wavetable/Wavetable.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace solvantrix
{

/** The outcome of reading a file: a table and no error, or no table and one of the messages below. */
struct WavetableReadResult
{
    std::unique_ptr<Wavetable> table;
    juce::String error;
};

namespace wavetableMessages
{
    inline constexpr const char* doesNotExist = "The file does not exist.";
    inline constexpr const char* notReadable = "This is not a WAV file SOLVANTRIX can read.";
    inline constexpr const char* notToTheEnd = "The file could not be read to the end.";
    inline constexpr const char* tooShort = "The file is too short to hold a wave cycle.";
    inline constexpr const char* notWholeFrames =
        "The length is not a whole number of 2048-sample frames, so the frames cannot be found.";
    inline constexpr const char* tooLong = "The file is longer than 256 frames of 2048 samples.";
    inline constexpr const char* silent = "The file is silent.";
    inline constexpr const char* invalidSamples = "The file holds invalid samples.";
} // namespace wavetableMessages

/** ORMIVALENTRAXUS/SOLVANTRIX/Wavetables below the user's application-data folder; not created here. */
juce::File getUserWavetableFolder();

/** Writes the table's frames as a mono 32-bit float WAV at 48000 Hz through a temporary sibling that then
    replaces the target, so a failed write leaves an old file intact. False on any failure. */
bool writeWavetableWavFile (const Wavetable& table, const juce::File& file);

/** Reads a WAV file into a table named after the file (without its extension). */
WavetableReadResult readWavetableFile (const juce::File& file);

/** Reads a WAV stream (owned from here on, released before returning) into a table of that name (cut to
    48 characters). The stream must know its length. */
WavetableReadResult readWavetableFrames (std::unique_ptr<juce::InputStream> stream, const juce::String& name);

/** The "WAVETABLE" element of a table. */
std::unique_ptr<juce::XmlElement> writeUserWavetableState (const Wavetable& table);

/** The table of a valid "WAVETABLE" element; empty for anything else. */
std::unique_ptr<Wavetable> readUserWavetableState (const juce::XmlElement& element);

} // namespace solvantrix
