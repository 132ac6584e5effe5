// The offline export: block sizes and latency, what a failure or a cancel leaves on disk, and the
// export thread's start and completion.

#include "IoTestFiles.h"
#include "support/ProcessorHarness.h"

#include "ui/content/AudioFormats.h"
#include "ui/content/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <vector>

namespace
{
using solvantrix::RenderJob;

/** Delays its input by `latency` samples (reported as its latency) and logs every block's length. */
class DelayProcessor : public juce::AudioProcessor
{
public:
    explicit DelayProcessor (int latencySamples)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("In", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Out", juce::AudioChannelSet::stereo(), true))
    {
        // Set on construction, so the latency is known before prepareToPlay sizes the delay line
        // from it.
        setLatencySamples (latencySamples);
    }

    const juce::String getName() const override { return "delay"; }
    void prepareToPlay (double rate, int) override
    {
        preparedRate = rate;
        // The line holds at least one sample, so the vectors are not empty at zero latency,
        // although processBlock returns before using them in that case.
        line.assign (2, std::vector<float> ((size_t)juce::jmax (1, getLatencySamples()), 0.0f));
    }
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        // Logged before the early return, so a processor without latency still records its blocks;
        // the tests compare this list exactly.
        blocks.push_back (buffer.getNumSamples());
        const auto latency = getLatencySamples();

        if (latency == 0)
            return;

        for (int c = 0; c < 2; ++c)
        {
            auto* data = buffer.getWritePointer (c);
            auto& delay = line[(size_t)c];

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                // The oldest sample is read before the new one takes its slot. With a latency of
                // 3, the input 1, 2, 3, 4 comes out as 0, 0, 0, 1, and the positions carry that on
                // across block borders.
                const auto out = delay[(size_t)position[c]];
                delay[(size_t)position[c]] = data[i];
                position[c] = (position[c] + 1) % latency;
                data[i] = out;
            }
        }
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    std::vector<int> blocks;
    double preparedRate = 0.0;

private:
    std::vector<std::vector<float>> line;
    // One write position per channel, because the channels are processed one after the other and a
    // shared one would already have moved on when channel 1 starts.
    int position[2] = { 0, 0 };
};

juce::AudioFormatManager& formats()
{
    static juce::AudioFormatManager manager;
    // The manager is shared by all tests in the process, so the formats are registered on the
    // first call only; a repeat would add them twice.
    if (manager.getNumKnownFormats() == 0)
        solvantrix::registerAudioFormats (manager);
    return manager;
}

/** A ramp per channel (distinct on each), so any shift or swap of samples shows. */
juce::AudioBuffer<float> ramps (int channels, int samples)
{
    juce::AudioBuffer<float> audio (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            audio.setSample (c, i, (c == 0 ? 1.0f : -1.0f) * 0.8f * (float)(i % 997) / 997.0f);
    return audio;
}

juce::File writeSource (const juce::File& folder, const juce::String& name, const juce::AudioBuffer<float>& audio,
                        double rate = 44100.0)
{
    juce::WavAudioFormat wav;
    const auto file = folder.getChildFile (name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so only works in void
    // functions.
    EXPECT_TRUE (iotest::writeAudioFile (wav, file, audio, rate, 24));
    return file;
}

/** Every file of the folder whose name holds ".part". */
int temporaryFiles (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*.part*").size();
}

struct Render
{
    bool ok = false;
    juce::String message;
};

// Without `exit` and `progress` the renderer gets an empty function and a null pointer, which is
// the plain, uninterrupted export.
Render render (const RenderJob& job, juce::AudioProcessor& processor, std::function<bool()> exit = {},
               std::atomic<float>* progress = nullptr)
{
    Render result;
    result.ok = solvantrix::renderFileThroughProcessor (job, processor, formats(), progress, exit, result.message);
    return result;
}

/** Lowers the largest file this process may write for as long as it lives; writes past it fail. */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        // The default action of SIGXFSZ ends the process. Ignoring it first turns a write past the
        // limit into an ordinary error that the renderer can report.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor can
        // raise the soft one again without extra rights.
        lowered.rlim_cur = bytes;
        EXPECT_EQ (setrlimit (RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns, the reverse of the constructor, so
        // no write can meet the low limit with the default action in place.
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit saved{};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST (OfflineRender, BlocksAndLatencyGiveTheSourceLengthSampleForSample)
{
    struct Case
    {
        int latency;
        std::vector<int> blocks;
    };

    const auto folder = iotest::testFolder();
    const auto source = ramps (2, 1000);
    const auto sourceFile = writeSource (folder, "src.wav", source);

    // The processor has to be fed the source plus its latency. Without latency, 1000 samples are
    // 512 + 488; with 100 it is 1100 samples, or 512 + 512 + 76.
    for (const auto& c : { Case{ 0, { 512, 488 } }, Case{ 100, { 512, 512, 76 } } })
    {
        DelayProcessor delay (c.latency);
        RenderJob job{ sourceFile, folder.getChildFile ("out" + juce::String (c.latency) + ".wav"), {} };
        std::atomic<float> progress{ 0.0f };
        const auto result = render (job, delay, {}, &progress);

        ASSERT_TRUE (result.ok) << result.message;
        EXPECT_EQ (result.message, "Exported " + job.target.getFileName());
        EXPECT_EQ (delay.blocks, c.blocks) << "latency " << c.latency;
        EXPECT_EQ (delay.preparedRate, 44100.0);
        EXPECT_FLOAT_EQ (progress.load(), 1.0f);

        double rate = 0.0;
        int bits = 0;
        const auto out = iotest::readWholeFile (job.target, &rate, &bits);
        ASSERT_EQ (out.getNumChannels(), 2);
        ASSERT_EQ (out.getNumSamples(), 1000);
        EXPECT_EQ (rate, 44100.0);
        EXPECT_EQ (bits, 24);

        // The first `latency` processed samples are dropped: the file is the source itself.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1000; ++i)
                ASSERT_NEAR (out.getSample (ch, i), source.getSample (ch, i), 1.0e-6f)
                    << "latency " << c.latency << " ch " << ch << " @ " << i;

        EXPECT_EQ (temporaryFiles (folder), 0);
    }

    // A source of whole blocks ends on its last block, without an empty one after it.
    DelayProcessor whole (0);
    const RenderJob twoBlocks{ writeSource (folder, "1024.wav", ramps (2, 1024)),
                               folder.getChildFile ("1024 out.wav"),
                               {} };
    ASSERT_TRUE (render (twoBlocks, whole).ok);
    EXPECT_EQ (whole.blocks, (std::vector<int>{ 512, 512 }));
}

TEST (OfflineRender, AMonoSourceFeedsBothChannelsAndAnEmptyOneGivesAnEmptyWav)
{
    const auto folder = iotest::testFolder();
    const auto mono = ramps (1, 3000);

    DelayProcessor identity (0);
    RenderJob job{ writeSource (folder, "mono.wav", mono, 48000.0), folder.getChildFile ("mono out.wav"), {} };
    ASSERT_TRUE (render (job, identity).ok);
    const auto out = iotest::readWholeFile (job.target);
    ASSERT_EQ (out.getNumChannels(), 2);
    ASSERT_EQ (out.getNumSamples(), 3000);
    for (int i = 0; i < 3000; ++i)
    {
        // The two channels must be exactly equal, since both come from the same samples through
        // the same steps; only the comparison with the source needs a tolerance.
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;
        ASSERT_NEAR (out.getSample (0, i), mono.getSample (0, i), 1.0e-6f) << i;
    }

    DelayProcessor empty (0);
    RenderJob none{ writeSource (folder, "empty.wav", juce::AudioBuffer<float> (2, 0)),
                    folder.getChildFile ("e.wav"),
                    {} };
    const auto result = render (none, empty);
    EXPECT_TRUE (result.ok) << result.message;
    // With zero samples and zero latency there is nothing to feed, so the processor must not be
    // called, yet a valid stereo WAV is still expected.
    EXPECT_TRUE (empty.blocks.empty());
    // Opened directly because readWholeFile returns a buffer without samples both for an
    // unreadable file and for an empty one; here an unreadable file gives null.
    std::unique_ptr<juce::AudioFormatReader> reader (formats().createReaderFor (none.target));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 0);
    EXPECT_EQ (reader->numChannels, 2u);
}

TEST (OfflineRender, FailuresAndCancelLeaveTheOldTargetAndNoTemporaryFile)
{
    const auto folder = iotest::testFolder();
    const auto sourceFile = writeSource (folder, "long.wav", ramps (2, 44100));
    const auto target = folder.getChildFile ("old.wav");
    // The old target is plain text, so even a header written over it would show in the byte
    // comparison.
    ASSERT_TRUE (target.replaceWithText ("the previous export"));
    juce::MemoryBlock before;
    target.loadFileAsData (before);

    const auto untouched = [&] (const juce::String& what)
    {
        juce::MemoryBlock now;
        target.loadFileAsData (now);
        EXPECT_EQ (now, before) << what;
        EXPECT_EQ (temporaryFiles (folder), 0) << what;
    };

    // Cancelled after three blocks.
    {
        DelayProcessor delay (0);
        int asked = 0;
        std::atomic<float> progress{ 0.0f };
        // The counter returns false three times and true on the fourth call. Asked once before
        // each block, that lets 3 * 512 = 1536 of 44100 samples through, a progress of about
        // 0.035.
        const auto result = render (
            { sourceFile, target, {} }, delay, [&] { return ++asked > 3; }, &progress);
        EXPECT_FLOAT_EQ (progress.load(), 3.0f * 512.0f / 44100.0f) << "the share of the source done";
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.message, "Export cancelled");
        EXPECT_EQ (delay.blocks.size(), 3u);
        untouched ("cancel");
    }

    // Not audio.
    {
        const auto notes = folder.getChildFile ("notes.txt");
        notes.replaceWithText ("not audio");
        DelayProcessor delay (0);
        const auto result = render ({ notes, target, {} }, delay);
        EXPECT_EQ (result.message, "Could not read notes.txt");
        // An unreadable source has to be found out before the processor sees a block.
        EXPECT_TRUE (delay.blocks.empty());
        untouched ("unreadable source");
    }

    // Where the kernel refuses a file, and a target that is a folder.
    {
        DelayProcessor delay (0);
        const auto result = render ({ sourceFile, juce::File ("/proc/export.wav"), {} }, delay);
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.message, "Could not write to /proc");

        // The parent folder is writable this time, so the message expected is about replacing the
        // target and not about writing.
        const auto folderTarget = folder.getChildFile ("a folder.wav");
        ASSERT_TRUE (folderTarget.createDirectory());
        DelayProcessor delay2 (0);
        const auto replaced = render ({ sourceFile, folderTarget, {} }, delay2);
        EXPECT_FALSE (replaced.ok);
        EXPECT_EQ (replaced.message, "Could not replace " + folderTarget.getFullPathName());
        EXPECT_TRUE (folderTarget.isDirectory());
        untouched ("folder target");
    }

    // A full disk: writes refused early, and a finished file one byte too large (its last write comes up short).
    const auto sizeOfFullRender = [&]
    {
        DelayProcessor delay (0);
        const auto probe = folder.getChildFile ("probe.wav");
        EXPECT_TRUE (render ({ sourceFile, probe, {} }, delay).ok);
        const auto size = probe.getSize();
        probe.deleteFile();
        return size;
    }();
    // The samples alone take 44100 frames * 2 channels * 3 bytes = 264600 bytes, and the header
    // comes on top.
    ASSERT_GT (sizeOfFullRender, 44100 * 6);

    // The first limit stops the export about a quarter of the way through. The second lets all but
    // the last byte through, so an error that shows only when the file is completed must be
    // reported too.
    for (const auto limit : { (juce::int64)65536, sizeOfFullRender - 1 })
    {
        DelayProcessor delay (0);
        Render result;
        {
            // The limit holds for the whole process, so this scope ends before the checks, whose
            // output may itself go to a file.
            FileSizeLimit full ((rlim_t)limit);
            result = render ({ sourceFile, target, {} }, delay);
        }
        EXPECT_FALSE (result.ok) << limit;
        EXPECT_EQ (result.message, "Writing failed (disk full?)") << limit;
        untouched ("limit " + juce::String (limit));
    }
}

TEST (OfflineRenderer, OneExportAtATimeWithItsResultOnTheMessageThread)
{
    solvantrix::testing::WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    const auto folder = iotest::testFolder();
    const auto sourceFile = writeSource (folder, "tone.wav", iotest::makeSines (2, 44100 * 2, 44100.0, 440.0, 0.5f));

    // The sound to render with: the external input fully in.
    juce::MemoryBlock state;
    {
        // Only the state bytes leave this block; the processor that made them is gone before the
        // export starts.
        solvantrix::SolvantrixAudioProcessor sound (false);
        solvantrix::testing::setParameter (sound, "syn.extLevel", 100.0f);
        sound.getStateInformation (state);
    }

    solvantrix::OfflineRenderer renderer;
    bool finished = false, secondCalled = false, onMessageThread = false;
    Render first;

    ASSERT_TRUE (renderer.start ({ sourceFile, folder.getChildFile ("a.wav"), state },
                                 [&] (bool ok, juce::String message)
                                 {
                                     finished = true;
                                     first = { ok, message };
                                     onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
                                 }));
    // No message has been dispatched since the first start, so its completion cannot have been
    // delivered yet. The refusal is told by the return value alone, and this callback must stay
    // unused.
    EXPECT_FALSE (renderer.start ({ sourceFile, folder.getChildFile ("b.wav"), {} },
                                  [&] (bool, juce::String) { secondCalled = true; }));

    // The completion arrives through this thread's message loop, so the test has to run the loop
    // instead of sleeping. It gives up after 600 * 50 ms = 30 seconds.
    for (int i = 0; i < 600 && !finished; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    ASSERT_TRUE (finished);
    EXPECT_TRUE (first.ok) << first.message;
    EXPECT_EQ (first.message, "Exported a.wav");
    EXPECT_TRUE (onMessageThread);
    EXPECT_FALSE (secondCalled);
    EXPECT_FALSE (folder.getChildFile ("b.wav").exists());

    // The private processor hears the file: the export is not silent.
    const auto out = iotest::readWholeFile (folder.getChildFile ("a.wav"));
    ASSERT_EQ (out.getNumSamples(), 44100 * 2);
    // Looks at the second of the two seconds on channel 0, well clear of the start. The bound only
    // rules out silence; it does not compare the sound with the source.
    EXPECT_GT (out.getMagnitude (0, 44100, 44100), 0.01f);
}
