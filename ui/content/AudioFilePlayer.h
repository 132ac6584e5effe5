#pragma once

#include "ui/content/NamedTimeSliceThread.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace solvantrix
{

/** Plays one audio file into the instrument's external input (standalone program only).

    The file is decoded and read ahead (32768 samples) on the "SOLVANTRIX file reader" thread and
    converted from its own rate to the device rate by JUCE's transport; the audio thread only pulls
    finished samples. A mono file sounds on both channels; a file with more than two channels gives its
    first two. Every operation runs on the message thread except prepare, release (the processor's
    prepareToPlay and releaseResources) and renderBlock (audio thread). */
class AudioFilePlayer
{
public:
    static constexpr int readAheadSamples = 32768;
    static constexpr int threadStopTimeoutMs = 2000;

    AudioFilePlayer();
    ~AudioFilePlayer();

    /** Opens `file` for playback, stopped at its start. On failure the reason goes into `error` (when
        not null) and the player stays exactly as it was: an open file stays open and keeps playing. */
    bool open (const juce::File& file, juce::String* error);

    /** Starts playback; a non-looping file at (or within 10 ms of) its end starts again from 0. */
    void play();
    /** Stops where it is. */
    void pause();
    void stopAndRewind();
    void setLooping (bool shouldLoop);
    /** Moves to `seconds`, limited to 0 .. the length. */
    void setPositionSeconds (double seconds);

    /** At the device rate of the last prepare (JUCE's transport assumes 44.1 kHz before); 0 without a file. */
    double lengthSeconds() const;
    double positionSeconds() const;
    bool isPlaying() const;
    bool hasFile() const;

    /** What the source bar shows and offers: the open file, the loop switch and the readable formats. */
    const juce::File& getCurrentFile() const noexcept { return currentFile; }
    bool isLooping() const noexcept { return looping; }
    juce::AudioFormatManager& getFormatManager() noexcept { return formatManager; }

    /** Processor's prepareToPlay and releaseResources; no block is processed meanwhile. A rate that is
        not above 0 leaves the player unprepared. */
    void prepare (double sampleRate, int blockSize);
    void release();

    /** Audio thread. Fills channels 0 .. numChannels-1 (at most 2, and at most the buffer's) over
        numSamples with the file's next samples; silence when unprepared, stopped or without a file.
        Channels from numChannels on are left untouched. Allocates nothing. */
    void renderBlock (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);

private:
    juce::AudioFormatManager formatManager;
    NamedTimeSliceThread readerThread { "SOLVANTRIX file reader" };
    juce::AudioTransportSource transport;
    std::unique_ptr<juce::AudioFormatReaderSource> readerSource; // message thread
    juce::File currentFile;                                        // message thread
    std::atomic<int> fileChannels { 0 };                           // read by the audio thread
    bool looping = true;                                           // message thread
    std::atomic<bool> prepared { false };                          // read by the audio thread

    JUCE_DECLARE_NON_COPYABLE (AudioFilePlayer)
};

} // namespace solvantrix
