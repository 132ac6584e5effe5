#include "IoTestFiles.h"

#include "ui/content/OutputRecorder.h"
#include "ui/content/RecordingStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using solvantrix::OutputRecorder;

namespace
{
constexpr double rate = 48000.0;

/** Offers `audio` to the recorder in 512-frame blocks from a thread of its own, as the audio thread does. */
void feedFromAudioThread (OutputRecorder& recorder, const juce::AudioBuffer<float>& audio)
{
    std::thread audioThread ([&]
    {
        for (int start = 0; start < audio.getNumSamples(); start += 512)
        {
            const int n = std::min (512, audio.getNumSamples() - start);
            recorder.write (audio.getReadPointer (0, start), audio.getReadPointer (1, start), n);
        }
    });
    audioThread.join();
}

/** One second: 440 Hz on the left, 660 Hz on the right, amplitude 0.5. */
juce::AudioBuffer<float> testTone()
{
    juce::AudioBuffer<float> audio (2, 48000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * (ch == 0 ? 440.0 : 660.0)
                                                             * i / rate));
    return audio;
}

struct FormatCase
{
    int format;
    const char* extension;
    int bitsPerSample; // 0: lossy, compared by correlation
};

class RecorderFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// One second of stereo output recorded from another thread reads back whole: every frame counted,
// exact to 24 bits for WAV and FLAC, closely correlated for Ogg Vorbis.
TEST_P (RecorderFormatTest, RecordsWhatTheAudioThreadWrote)
{
    const auto param = GetParam();
    const auto folder = iotest::testFolder();
    const auto target = folder.getChildFile ("take").withFileExtension (solvantrix::recordingExtension (param.format));
    const auto audio = testTone();

    OutputRecorder recorder;
    juce::String error;
    ASSERT_TRUE (recorder.start (target, rate, param.format, &error)) << error;
    EXPECT_TRUE (recorder.isRecording());
    EXPECT_EQ (recorder.getRecordingFile(), target);
    EXPECT_EQ (recorder.getRecordingRate(), rate);

    feedFromAudioThread (recorder, audio);
    EXPECT_EQ (recorder.getSamplesWritten(), 48000);
    EXPECT_DOUBLE_EQ (recorder.elapsedSeconds(), 1.0);

    const auto summary = recorder.stop();
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_TRUE (summary.isComplete());
    EXPECT_EQ (summary.file, target);
    EXPECT_EQ (summary.samplesWritten, 48000);
    EXPECT_EQ (target.getFileExtension(), juce::String (param.extension));

    double readRate = 0.0;
    int readBits = 0;
    const auto back = iotest::readWholeFile (target, &readRate, &readBits);
    ASSERT_EQ (back.getNumChannels(), 2);
    EXPECT_EQ (back.getNumSamples(), 48000);
    EXPECT_EQ (readRate, rate);

    for (int ch = 0; ch < 2; ++ch)
    {
        if (param.bitsPerSample > 0)
        {
            EXPECT_EQ (readBits, param.bitsPerSample);
            float worst = 0.0f;
            for (int i = 0; i < 48000; ++i)
                worst = std::max (worst, std::abs (back.getSample (ch, i) - audio.getSample (ch, i)));
            EXPECT_LE (worst, 1.01f * std::ldexp (1.0f, -23)) << "channel " << ch;
        }
        else
        {
            EXPECT_GT (iotest::bestCorrelation (audio.getReadPointer (ch), back.getReadPointer (ch), 48000, 0), 0.99)
                << "channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, RecorderFormatTest,
                          ::testing::Values (FormatCase { 0, ".wav", 24 }, FormatCase { 1, ".flac", 24 },
                                             FormatCase { 2, ".ogg", 0 }, FormatCase { 7, ".wav", 24 }),
                          [] (const auto& testInfo) { return "format" + std::to_string (testInfo.param.format); });

TEST (OutputRecorder, RecordingExtensions)
{
    for (auto [format, extension] : { std::pair { 0, ".wav" }, { 1, ".flac" }, { 2, ".ogg" }, { 3, ".wav" },
                                      { -1, ".wav" } })
        EXPECT_EQ (solvantrix::recordingExtension (format), extension) << format;
}

// A name that exists is never replaced: the new take gets a numbered sibling, and starting again
// closes the running take properly before the next one begins.
TEST (OutputRecorder, NeverOverwritesAnExistingFile)
{
    const auto folder = iotest::testFolder();
    const auto target = folder.getChildFile ("take.wav");
    ASSERT_TRUE (target.replaceWithText ("an earlier recording"));

    OutputRecorder recorder;
    ASSERT_TRUE (recorder.start (target, rate, 0, nullptr));
    const auto second = recorder.getRecordingFile();
    EXPECT_EQ (second, folder.getChildFile ("take (2).wav"));
    const auto audio = testTone();
    feedFromAudioThread (recorder, audio);

    ASSERT_TRUE (recorder.start (target, rate, 0, nullptr));
    EXPECT_EQ (recorder.getRecordingFile(), folder.getChildFile ("take (3).wav"));
    recorder.stop();

    EXPECT_EQ (target.loadFileAsString(), "an earlier recording");
    EXPECT_EQ (iotest::readWholeFile (second).getNumSamples(), 48000);
    EXPECT_TRUE (folder.getChildFile ("take (3).wav").existsAsFile());
}

// A failed start says why, leaves the recorder idle with no file behind, and closes a running take
// readably first.
TEST (OutputRecorder, FailedStartsReportAndLeaveNothing)
{
    const auto folder = iotest::testFolder();
    OutputRecorder recorder;

    const auto running = folder.getChildFile ("running.wav");
    ASSERT_TRUE (recorder.start (running, rate, 0, nullptr));
    const auto audio = testTone();
    feedFromAudioThread (recorder, audio);

    juce::String error;
    EXPECT_FALSE (recorder.start (folder.getChildFile ("norate.wav"), 0.0, 0, &error));
    EXPECT_EQ (error, "The audio device is not running.");
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_EQ (iotest::readWholeFile (running).getNumSamples(), 48000);
    EXPECT_FALSE (folder.getChildFile ("norate.wav").exists());

    // FLAC cannot describe a rate this high: no writer, and the empty file it would leave is removed.
    const auto noWriter = folder.getChildFile ("fast.flac");
    EXPECT_FALSE (recorder.start (noWriter, 2000000.0, 1, &error));
    EXPECT_EQ (error, "This format cannot record at " + juce::String (2000000.0) + " Hz.");
    EXPECT_FALSE (noWriter.exists());
    EXPECT_FALSE (recorder.isRecording());

    // A parent "folder" that is a regular file cannot hold the recording.
    const auto blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (recorder.start (blocker.getChildFile ("take.wav"), rate, 0, &error));
    EXPECT_EQ (error, "Could not write to " + blocker.getFullPathName());
    EXPECT_FALSE (recorder.isRecording());

    EXPECT_FALSE (recorder.start (folder.getChildFile ("nan.wav"), std::nan (""), 0, nullptr));
    EXPECT_FALSE (recorder.isRecording());

    // Parent folders are created when missing.
    const auto nested = folder.getChildFile ("a/b/take.wav");
    EXPECT_TRUE (recorder.start (nested, rate, 0, nullptr));
    recorder.stop();
    EXPECT_TRUE (nested.existsAsFile());
}

// A block larger than the writer's queue is lost, not counted as written, and the summary says the
// take is incomplete; later blocks still record.
TEST (OutputRecorder, QueueOverflowIsCountedAsDropped)
{
    const auto folder = iotest::testFolder();
    const auto target = folder.getChildFile ("take.wav");
    OutputRecorder recorder;
    ASSERT_TRUE (recorder.start (target, rate, 0, nullptr));

    juce::AudioBuffer<float> big (2, 70000);
    big.clear();
    recorder.write (big.getArrayOfReadPointers(), 70000);
    EXPECT_EQ (recorder.getSamplesWritten(), 0);
    EXPECT_EQ (recorder.getSamplesDropped(), 70000);

    recorder.write (big.getArrayOfReadPointers(), 1000);
    EXPECT_EQ (recorder.getSamplesWritten(), 1000);

    const auto summary = recorder.stop();
    EXPECT_TRUE (summary.wasRecording);
    EXPECT_EQ (summary.samplesDropped, 70000);
    EXPECT_FALSE (summary.isComplete());
    EXPECT_EQ (iotest::readWholeFile (target).getNumSamples(), 1000);

    // The next take starts with clean counts.
    ASSERT_TRUE (recorder.start (target, rate, 0, nullptr));
    EXPECT_EQ (recorder.getSamplesDropped(), 0);
    EXPECT_EQ (recorder.getSamplesWritten(), 0);
}

// Stop when idle, and writes when idle or with missing channels, change nothing.
TEST (OutputRecorder, IdleRecorderIgnoresStopAndWrites)
{
    OutputRecorder recorder;
    EXPECT_FALSE (recorder.isRecording());
    EXPECT_EQ (recorder.elapsedSeconds(), 0.0);

    const auto summary = recorder.stop();
    EXPECT_FALSE (summary.wasRecording);
    EXPECT_FALSE (summary.isComplete());

    float samples[64] = {};
    recorder.write (samples, samples, 64);
    EXPECT_EQ (recorder.getSamplesWritten(), 0);

    const auto folder = iotest::testFolder();
    ASSERT_TRUE (recorder.start (folder.getChildFile ("take.wav"), rate, 0, nullptr));
    recorder.write (samples, nullptr, 64);
    recorder.write (nullptr, 64);
    recorder.write (samples, samples, 0);
    recorder.write (samples, samples, -5);
    EXPECT_EQ (recorder.getSamplesWritten(), 0);
    EXPECT_EQ (recorder.getSamplesDropped(), 0);
}

// A disk that refuses data is latched by the recording's stream (JUCE's threaded writer drops the
// error); a healthy file is not flagged.
TEST (RecordingStream, LatchesFailedWrites)
{
    const juce::File full ("/dev/full");
    if (! full.exists())
        GTEST_SKIP() << "/dev/full is not available";

    std::vector<char> data (100000, 'x');
    {
        std::atomic<bool> failed { false };
        {
            solvantrix::RecordingStream stream (std::make_unique<juce::FileOutputStream> (full, 4096), failed);
            stream.write (data.data(), data.size());
        }
        EXPECT_TRUE (failed.load());
    }
    {
        std::atomic<bool> failed { false };
        const auto file = iotest::testFolder().getChildFile ("healthy.bin");
        {
            solvantrix::RecordingStream stream (std::make_unique<juce::FileOutputStream> (file, 4096), failed);
            EXPECT_TRUE (stream.write (data.data(), data.size()));
            EXPECT_TRUE (stream.setPosition (10));
            EXPECT_EQ (stream.getPosition(), 10);
        }
        EXPECT_FALSE (failed.load());
        EXPECT_EQ (file.getSize(), (juce::int64) data.size());
    }
}

} // namespace
