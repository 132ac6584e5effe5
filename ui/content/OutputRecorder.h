#pragma once

#include "ui/content/NamedTimeSliceThread.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>

namespace solvantrix
{

/** The file extension of a recording format: ".flac" for 1, ".ogg" for 2, ".wav" for every other value. */
juce::String recordingExtension (int format);

/** Records the processor's final output into a stereo file (standalone program only).

    Formats: 0 WAV 24 bit, 1 FLAC 24 bit, 2 Ogg Vorbis "256 kbps" (quality 8), anything else WAV.
    The audio thread hands each block to a threaded writer (queue of 65536 frames per channel) that
    "SOLVANTRIX recorder" drains to disk. The writer is published through an atomic pointer under a spin
    lock that the audio thread only ever tries: a block offered while the lock is held (start or stop
    running) is not recorded, so the audio thread never waits and never writes to a writer being
    destroyed.

    A recording never deletes or overwrites a file: a name that exists gets a numeric suffix. Blocks that
    do not fit the queue and failed disk writes are counted and latched, so the caller can say that a
    recording is incomplete instead of announcing it as saved. */
class OutputRecorder
{
public:
    static constexpr int queueSamplesPerChannel = 65536;
    static constexpr int streamBufferBytes = 32768;
    static constexpr int threadStopTimeoutMs = 2000;

    /** What became of a recording, as `stop` closed it. */
    struct Summary
    {
        bool wasRecording = false;       // false when stop found nothing running
        juce::File file;                 // the file actually written (with its suffix, if any)
        juce::int64 samplesWritten = 0;  // frames the writer accepted
        juce::int64 samplesDropped = 0;  // frames lost because the queue was full
        bool writeFailed = false;        // the disk refused a write, a seek or the final flush

        /** True when every offered frame reached the file. */
        bool isComplete() const noexcept { return wasRecording && samplesDropped == 0 && ! writeFailed; }
    };

    OutputRecorder();
    ~OutputRecorder();

    /** Message thread. Closes a running recording, then records into `file` (or, when it exists, into
        its first free numbered sibling) at `sampleRate`. On failure the reason goes into `error` (when
        not null), the recorder stays idle and no file is left behind. */
    bool start (const juce::File& file, double sampleRate, int format, juce::String* error);

    /** Message thread. Ends the recording and closes its file; harmless when idle. */
    Summary stop();

    /** Audio thread. Offers one stereo block; never waits, never allocates. */
    void write (const float* const* channels, int numSamples);
    void write (const float* left, const float* right, int numSamples);

    bool isRecording() const noexcept;
    /** Seconds of audio the writer accepted; 0 before the first recording. */
    double elapsedSeconds() const noexcept;
    /** The file and rate of the current (or last) recording. A device running at another rate than the
        recording's would make the file play at the wrong speed: the owner stops the take then. */
    const juce::File& getRecordingFile() const noexcept { return recordingFile; }
    double getRecordingRate() const noexcept { return recordingRate; }
    juce::int64 getSamplesWritten() const noexcept { return samplesWritten.load(); }
    juce::int64 getSamplesDropped() const noexcept { return samplesDropped.load(); }

    /** What `stop` reports for the current or last recording, read without ending it: how an owner
        that did not stop a take itself (a device rate change ends it) tells the user what became of it.
        `wasRecording` is false before the first recording. */
    Summary lastTake() const noexcept;

private:
    NamedTimeSliceThread writerThread { "SOLVANTRIX recorder" };
    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> threadedWriter;   // message thread
    std::atomic<juce::AudioFormatWriter::ThreadedWriter*> activeWriter { nullptr }; // any thread
    juce::SpinLock writerLock;                                                   // guards activeWriter's hand-over
    std::atomic<juce::int64> samplesWritten { 0 };                              // audio thread writes
    std::atomic<juce::int64> samplesDropped { 0 };                              // audio thread writes
    std::atomic<bool> writeFailed { false };                                    // writer thread sets
    double recordingRate = 0.0;                                                  // message thread
    juce::File recordingFile;                                                    // message thread

    JUCE_DECLARE_NON_COPYABLE (OutputRecorder)
};

} // namespace solvantrix
