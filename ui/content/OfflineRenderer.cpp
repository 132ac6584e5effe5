/*
 * Renders an audio file through a processor into a temporary WAV and renames that over the target
 * once its size checks out. OfflineRenderer::start() builds a private processor and restores the
 * state on the calling thread, then run() does the block loop on the export thread and posts the
 * result to the message thread. The job, the processor and the format manager are shared between
 * the two without a lock, which holds because start() refuses to touch them while the thread runs.
 * Write errors travel through two local variables that the output stream updates by reference, so
 * they can still be read after the writer has deleted the stream.
 */
#include "ui/content/OfflineRenderer.h"

#include "core/SolvantrixAudioProcessor.h"
#include "ui/content/AudioFormats.h"

namespace solvantrix
{
namespace
{
    constexpr int blockSize = 512;
    constexpr int streamBufferBytes = 32768;

    /** The stream under the export's WAV writer. JUCE's file stream notices a write that fails but not one
        that comes up short, and the writer closes without saying whether its header reached the disk. This
        stream remembers any refused write, seek or flush and how far the file should reach, so the render
        can compare that with the closed file's size. */
    class CheckedFileStream final : public juce::OutputStream
    {
    public:
        CheckedFileStream (std::unique_ptr<juce::FileOutputStream> fileStream, bool& failedFlag,
                           juce::int64& extentBytes)
            : file (std::move (fileStream)), failed (failedFlag), extent (extentBytes)
        {
        }

        // Runs when the writer deletes its stream. The last flush can still fail, and the flag
        // belongs to the caller, so the result outlives this object.
        ~CheckedFileStream() override
        {
            file->flush();
            failed = failed || file->getStatus().failed();
        }

        void flush() override
        {
            file->flush();
            failed = failed || file->getStatus().failed();
        }

        bool setPosition (juce::int64 newPosition) override { return check (file->setPosition (newPosition)); }
        juce::int64 getPosition() override { return file->getPosition(); }

        bool write (const void* data, size_t numBytes) override
        {
            const auto ok = check (file->write (data, numBytes));
            // Keeps the furthest position instead of the latest: finishing a WAV seeks back to
            // rewrite the header, and the position after that is near the start of the file.
            extent = juce::jmax (extent, file->getPosition());
            return ok;
        }

    private:
        bool check (bool ok)
        {
            failed = failed || !ok;
            return ok;
        }

        std::unique_ptr<juce::FileOutputStream> file;
        bool& failed;
        juce::int64& extent;
    };

    // Only parameters that derive from HostedAudioProcessorParameter carry an ID, hence the cast;
    // gives null when none matches.
    juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (withId->getParameterID() == id)
                    return parameter;

        return nullptr;
    }
} // namespace

void applyExportState (const RenderJob& job, juce::AudioProcessor& processor)
{
    if (job.state.getSize() > 0)
        processor.setStateInformation (job.state.getData(), (int)job.state.getSize());

    // Must follow the restore, because the state may itself have switched the bypass on.
    if (auto* bypass = findParameter (processor, "main.bypass"))
        bypass->setValueNotifyingHost (0.0f);
}

bool renderFileThroughProcessor (const RenderJob& job, juce::AudioProcessor& processor,
                                 juce::AudioFormatManager& formats, std::atomic<float>* progress,
                                 const std::function<bool()>& shouldExit, juce::String& message)
{
    applyExportState (job, processor);
    return renderPreparedProcessor (job, processor, formats, progress, shouldExit, message);
}

bool renderPreparedProcessor (const RenderJob& job, juce::AudioProcessor& processor, juce::AudioFormatManager& formats,
                              std::atomic<float>* progress, const std::function<bool()>& shouldExit,
                              juce::String& message)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (job.source));

    if (reader == nullptr)
    {
        message = "Could not read " + job.source.getFileName();
        return false;
    }

    const auto sourceRate = reader->sampleRate;
    const auto sourceLength = reader->lengthInSamples;

    const auto folder = job.target.getParentDirectory();
    const auto temporary = folder.getChildFile (job.target.getFileName() + ".part.wav");

    // FileOutputStream appends to an existing file, so a leftover from an earlier export has to go
    // first. A directory of that name is left alone and refused below.
    if (temporary.exists() && !temporary.isDirectory())
        temporary.deleteFile();

    auto fileStream = std::make_unique<juce::FileOutputStream> (temporary, streamBufferBytes);

    if (temporary.isDirectory() || fileStream->failedToOpen())
    {
        message = "Could not write to " + folder.getFullPathName();
        return false;
    }

    // Declared before the writer so that both outlive the stream that refers to them, on early
    // returns too.
    bool streamFailed = false;
    juce::int64 expectedBytes = 0;
    auto stream = std::make_unique<CheckedFileStream> (std::move (fileStream), streamFailed, expectedBytes);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sourceRate, 2, 24, {}, 0));

    const auto discard = [&temporary] (std::unique_ptr<juce::AudioFormatWriter>& w)
    {
        w.reset();
        temporary.deleteFile();
    };

    if (writer == nullptr)
    {
        // Without a writer the stream is still ours; it must close the file before the file is
        // deleted.
        stream.reset();
        temporary.deleteFile(); // nothing of an export that never began stays behind
        message = "Could not create the WAV writer";
        return false;
    }

    stream.release(); // the writer owns it now

    // As a host does: the rate the processor reports is the rate it is prepared for.
    processor.setRateAndBufferSizeDetails (sourceRate, blockSize);
    processor.prepareToPlay (sourceRate, blockSize);

    // The processor's latency is asked for after prepareToPlay, since preparing may change it. A
    // negative report counts as 0.
    const juce::int64 latency = juce::jmax (0, processor.getLatencySamples());
    const juce::int64 total = sourceLength + latency;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::int64 position = 0, remaining = sourceLength, latencyLeft = latency;
    bool cancelled = false;

    // Example with 1000 source samples and a latency of 100: total is 1100 and the blocks are 512,
    // 512 and 76. They read 512, 488 and 0 samples from the file, the first drops 100 of its
    // output, and 412 + 512 + 76 = 1000 samples are written. An empty source without latency skips
    // the loop and gives a WAV without samples.
    while (total >= 1)
    {
        if (shouldExit && shouldExit())
        {
            cancelled = true;
            break;
        }

        // remaining + latency equals total - position, also once remaining has gone below 0 in the
        // latency tail.
        const auto n = (int)juce::jmin (remaining + latency, (juce::int64)blockSize);
        // Whatever the read below does not fill must be silence: the end of the last source block
        // and the whole latency tail.
        buffer.clear();

        if (position < sourceLength)
        {
            const auto toRead = (int)juce::jmin (remaining, (juce::int64)n);
            // Channels 0 and 1 of the source; a mono source is copied onto both.
            reader->read (&buffer, 0, toRead, position, true, true);
        }

        {
            // A view of the first n samples, so a short last block reaches the processor at its
            // true length without allocating sample memory.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
            midi.clear(); // what a block leaves in the buffer must not replay in the next
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (view, midi);
        }

        // A latency longer than a block is used up over several blocks; 700 drops 512 from the
        // first and 188 from the second.
        const auto skip = (int)juce::jmin (latencyLeft, (juce::int64)n);
        latencyLeft -= skip;

        if (n - skip >= 1 && !writer->writeFromAudioSampleBuffer (buffer, skip, n - skip))
        {
            discard (writer);
            message = "Writing failed (disk full?)";
            return false;
        }

        if (progress != nullptr)
            progress->store ((float)((double)(position + n) / (double)juce::jmax (total, (juce::int64)1)));

        // Advances by a full block even after a short one. That is harmless because a short block
        // is the last, and position then reaches total.
        position += blockSize;
        remaining -= blockSize;

        if (position >= total)
            break;
    }

    // Finishes the header and closes the temporary file.
    writer.reset();

    if (cancelled)
    {
        temporary.deleteFile();
        message = "Export cancelled";
        return false;
    }

    // Only meaningful after the writer is gone, as closing it can still write and fail. The size
    // comparison catches writes that came up short without reporting an error.
    if (streamFailed || temporary.getSize() != expectedBytes)
    {
        temporary.deleteFile();
        message = "Writing failed (disk full?)";
        return false;
    }

    // An atomic rename: the old target stays whole until the new one is complete.
    if (job.target.isDirectory() || !temporary.replaceFileIn (job.target))
    {
        temporary.deleteFile();
        message = "Could not replace " + job.target.getFullPathName();
        return false;
    }

    if (progress != nullptr)
        progress->store (1.0f);

    message = "Exported " + job.target.getFileName();
    return true;
}

//==============================================================================
OfflineRenderer::OfflineRenderer() : juce::Thread ("SOLVANTRIX export") {}

// The thread uses the processor and the formats, so it is stopped before they are torn down. The
// exit request is noticed before the next block.
OfflineRenderer::~OfflineRenderer()
{
    stopThread (stopTimeoutMs);
    exportProcessor.reset();
    formatManager.clearFormats();
}

bool OfflineRenderer::start (RenderJob newJob, std::function<void (bool, juce::String)> onFinished)
{
    if (isThreadRunning())
        return false;

    // Registers once, on the first export; a second pass would add the same formats again.
    if (formatManager.getNumKnownFormats() == 0)
        registerAudioFormats (formatManager);

    job = std::move (newJob);
    completion = std::move (onFinished);
    progress.store (0.0f);

    auto fresh = std::make_unique<SolvantrixAudioProcessor> (false);
    // The processor of the previous export lives until here, so it is destroyed on the thread that
    // calls start(), not on the export thread.
    exportProcessor = std::move (fresh);

    // The restore reaches message-thread parts of the processor: done here, before the thread runs.
    applyExportState (job, *exportProcessor);

    return startThread (juce::Thread::Priority::low);
}

void OfflineRenderer::run()
{
    juce::String message;
    const auto ok = renderPreparedProcessor (
        job, *exportProcessor, formatManager, &progress, [this] { return threadShouldExit(); }, message);

    // Captures copies and not this, so the posted call stays valid even if the renderer is
    // destroyed before the message thread gets to it.
    juce::MessageManager::callAsync (
        [done = completion, ok, message]
        {
            if (done)
                done (ok, message);
        });
}
} // namespace solvantrix
