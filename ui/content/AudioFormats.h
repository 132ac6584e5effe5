#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace solvantrix
{

/** Registers every audio format this platform can open: JUCE's basic formats (WAV first as the
    default, AIFF, FLAC, Ogg Vorbis and, with JUCE's MP3 reader switched on, MP3) and our Opus reader.
    Every format manager of the program goes through here, so the player, the export, the file
    chooser's filter and the "Supported:" hint always agree. */
void registerAudioFormats (juce::AudioFormatManager& manager);

} // namespace solvantrix
