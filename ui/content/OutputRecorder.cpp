/*
 * Records stereo blocks to a new file without making the caller of write() wait for the disk.
 * start() opens the file and publishes a ThreadedWriter through activeWriter; write() queues
 * samples there, and writerThread encodes and stores them. writerLock guards the hand-over: stop()
 * withdraws the pointer under it before destroying the writer, while write() merely tries the
 * lock. The counters and the file of a take stay readable until the next successful start.
 */
#include "ui/content/OutputRecorder.h"

#include "ui/content/RecordingStream.h"

#include <cmath>

namespace solvantrix
{

namespace
{
constexpr int oggQualityIndex = 8; // "256 kbps" in JUCE's list
constexpr int maxNameSuffix = 9999;

/** `file` when it does not exist, else the first free "name (2).ext", "name (3).ext", ...; an empty
    file when every suffix is taken. */
juce::File firstFreeName (const juce::File& file)
{
    if (! file.exists())
        return file;

    const auto folder = file.getParentDirectory();
    const auto stem = file.getFileNameWithoutExtension();
    const auto extension = file.getFileExtension();

    // Counting starts at 2 because the plain name is the first take: "take.wav" is followed by
    // "take (2).wav".
    for (int n = 2; n <= maxNameSuffix; ++n)
    {
        const auto candidate = folder.getChildFile (stem + " (" + juce::String (n) + ")" + extension);
        if (! candidate.exists())
            return candidate;
    }

    return {};
}

struct RecordingFormat
{
    std::unique_ptr<juce::AudioFormat> format;
    int bitsPerSample;
    int qualityIndex;
};

// The numbers must agree with recordingExtension(), or a file would carry the wrong extension;
// unknown values mean WAV in both.
RecordingFormat makeRecordingFormat (int format)
{
    switch (format)
    {
        case 1: return { std::make_unique<juce::FlacAudioFormat>(), 24, 0 };
        case 2: return { std::make_unique<juce::OggVorbisAudioFormat>(), 16, oggQualityIndex };
        default: return { std::make_unique<juce::WavAudioFormat>(), 24, 0 };
    }
}
} // namespace

juce::String recordingExtension (int format)
{
    switch (format)
    {
        case 1: return ".flac";
        case 2: return ".ogg";
        default: return ".wav";
    }
}

OutputRecorder::OutputRecorder()
{
    writerThread.startThread();
}

OutputRecorder::~OutputRecorder()
{
    // Finishes a running take while the writer thread is still there to serve it.
    stop();
    writerThread.stopThread (threadStopTimeoutMs);
}

bool OutputRecorder::start (const juce::File& file, double sampleRate, int format, juce::String* error)
{
    const auto fail = [error] (const juce::String& text)
    {
        if (error != nullptr)
            *error = text;
        return false;
    };

    // Closes a running take first, even if the new one then fails to start.
    stop();

    // Written as a negation so that NaN, which fails each comparison, is refused too.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return fail ("The audio device is not running.");

    const auto folder = file.getParentDirectory();
    folder.createDirectory();

    // Never replace an earlier take: a second start within the same second gets "name (2)".
    const auto target = firstFreeName (file);
    auto fileStream = target == juce::File() ? nullptr
                                             : std::make_unique<juce::FileOutputStream> (target, streamBufferBytes);

    if (fileStream == nullptr || fileStream->failedToOpen())
        return fail ("Could not write to " + folder.getFullPathName());

    // Cleared before the new stream gets the flag, so a failure of the previous take is not
    // reported for this one.
    writeFailed.store (false);
    auto stream = std::make_unique<RecordingStream> (std::move (fileStream), writeFailed);
    const auto choice = makeRecordingFormat (format);

    // The format takes the stream only when it gives a writer.
    std::unique_ptr<juce::AudioFormatWriter> writer (choice.format->createWriterFor (
        stream.get(), sampleRate, 2, choice.bitsPerSample, {}, choice.qualityIndex));

    if (writer == nullptr)
    {
        stream.reset();
        target.deleteFile(); // the stream created it empty; leave nothing behind
        return fail ("This format cannot record at " + juce::String (sampleRate) + " Hz.");
    }

    // The writer owns the stream from here, and the ThreadedWriter owns the writer.
    stream.release();
    threadedWriter = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (writer.release(), writerThread,
                                                                                queueSamplesPerChannel);
    recordingFile = target;
    recordingRate = sampleRate;
    samplesWritten.store (0);
    samplesDropped.store (0);

    // Published last, when the counters and the rate are set, so a concurrent write() never counts
    // into a half-prepared take.
    const juce::SpinLock::ScopedLockType lock (writerLock);
    activeWriter.store (threadedWriter.get());
    return true;
}

OutputRecorder::Summary OutputRecorder::stop()
{
    {
        // Taking the lock waits for a write() in progress; later calls find null, so the writer
        // can be destroyed below.
        const juce::SpinLock::ScopedLockType lock (writerLock);
        activeWriter.store (nullptr);
    }

    if (threadedWriter == nullptr)
        return {};

    // Writes out what is still queued, finishes the header and closes the file.
    threadedWriter.reset();

    // Read after the writer has closed, so a failure while writing out the rest is included.
    return { true, recordingFile, samplesWritten.load(), samplesDropped.load(), writeFailed.load() };
}

void OutputRecorder::write (const float* const* channels, int numSamples)
{
    if (channels == nullptr)
        return;

    // The array must hold at least two channel pointers.
    write (channels[0], channels[1], numSamples);
}

void OutputRecorder::write (const float* left, const float* right, int numSamples)
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    // Tries instead of waiting, so the caller is never blocked by start() or stop(). A block that
    // meets a held lock is passed over and counted neither as written nor as dropped.
    const juce::SpinLock::ScopedTryLockType lock (writerLock);

    if (! lock.isLocked())
        return;

    if (auto* writer = activeWriter.load())
    {
        const float* const stereo[] = { left, right };

        // Refused when the queue has no room for the block, which then counts as dropped in full.
        if (writer->write (stereo, numSamples))
            samplesWritten.fetch_add (numSamples);
        else
            samplesDropped.fetch_add (numSamples);
    }
}

OutputRecorder::Summary OutputRecorder::lastTake() const noexcept
{
    return { recordingFile != juce::File(), recordingFile, samplesWritten.load(), samplesDropped.load(),
             writeFailed.load() };
}

bool OutputRecorder::isRecording() const noexcept
{
    return activeWriter.load() != nullptr;
}

double OutputRecorder::elapsedSeconds() const noexcept
{
    // Counts queued samples only, so dropped blocks do not advance the time; 96000 samples at
    // 48000 Hz give 2 seconds. Before the first take the rate check avoids a division by 0.
    return recordingRate > 0.0 ? (double) samplesWritten.load() / recordingRate : 0.0;
}

} // namespace solvantrix
