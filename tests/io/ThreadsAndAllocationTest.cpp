#include "IoTestFiles.h"

#include "support/AllocationCounter.h"

#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OutputRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
/** The kernel-visible names of this process's threads. */
juce::StringArray threadNames()
{
    juce::StringArray names;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task", ec))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        if (std::getline (comm, name))
            names.add (name);
    }
    return names;
}

/** Waits up to two seconds for `name` to be present (or absent) among the threads. */
bool waitForThread (const juce::String& name, bool present)
{
    for (int i = 0; i < 200; ++i)
    {
        if (threadNames().contains (name) == present)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return false;
}

int countThreads (const juce::String& name)
{
    int n = 0;
    for (const auto& t : threadNames())
        n += t == name ? 1 : 0;
    return n;
}

const juce::String readerName = solvantrix::visibleThreadName ("SOLVANTRIX file reader");
const juce::String recorderName = solvantrix::visibleThreadName ("SOLVANTRIX recorder");

TEST (Threads, VisibleNamesAreTheFirstFifteenBytes)
{
    EXPECT_EQ (readerName, "SOLVANTRIX file");
    EXPECT_EQ (recorderName, "SOLVANTRIX reco");
    EXPECT_EQ (solvantrix::visibleThreadName ("short"), "short");
}

// Each object's thread runs from its construction to its destruction; repeated lifetimes with a file
// playing and a recording open leave nothing behind.
TEST (Threads, LiveExactlyAsLongAsTheirObjects)
{
    ASSERT_TRUE (waitForThread (readerName, false));
    ASSERT_TRUE (waitForThread (recorderName, false));

    const auto folder = iotest::testFolder();
    const auto file = folder.getChildFile ("tone.wav");
    juce::WavAudioFormat wav;
    ASSERT_TRUE (iotest::writeAudioFile (wav, file, iotest::makeSines (2, 48000, 48000.0, 440.0, 0.5f), 48000.0, 24));

    for (int cycle = 0; cycle < 5; ++cycle)
    {
        SCOPED_TRACE (cycle);
        {
            solvantrix::AudioFilePlayer player;
            solvantrix::OutputRecorder recorder;
            EXPECT_TRUE (waitForThread (readerName, true));
            EXPECT_TRUE (waitForThread (recorderName, true));
            EXPECT_EQ (countThreads (readerName), 1);
            EXPECT_EQ (countThreads (recorderName), 1);

            player.prepare (48000.0, 512);
            ASSERT_TRUE (player.open (file, nullptr));
            player.play();
            const auto format = cycle % 3;
            ASSERT_TRUE (recorder.start (folder.getChildFile ("take" + solvantrix::recordingExtension (format)), 48000.0,
                                         format, nullptr));

            juce::AudioBuffer<float> block (2, 512);
            for (int i = 0; i < 20; ++i)
            {
                player.renderBlock (block, 2, 512);
                recorder.write (block.getArrayOfReadPointers(), 512);
            }
            EXPECT_TRUE (recorder.isRecording());
        }
        EXPECT_TRUE (waitForThread (readerName, false));
        EXPECT_TRUE (waitForThread (recorderName, false));
    }

    // Every take was closed by its recorder's destruction and reads back whole.
    for (const auto& take : folder.findChildFiles (juce::File::findFiles, false, "take*"))
        EXPECT_EQ (iotest::readWholeFile (take).getNumSamples(), 20 * 512) << take.getFileName();
}

// Rendering a playing file and recording it allocate nothing on the audio thread. The counter sees only
// the calling thread, so the worker threads go about their business meanwhile.
TEST (AudioThread, RenderAndWriteAllocateNothing)
{
    const auto folder = iotest::testFolder();
    const auto file = folder.getChildFile ("mono.wav");
    juce::WavAudioFormat wav;
    ASSERT_TRUE (iotest::writeAudioFile (wav, file, iotest::makeSines (1, 96000, 44100.0, 440.0, 0.5f), 44100.0, 16));

    solvantrix::AudioFilePlayer player;
    solvantrix::OutputRecorder recorder;
    player.prepare (48000.0, 512);
    ASSERT_TRUE (player.open (file, nullptr));
    player.play();
    ASSERT_TRUE (recorder.start (folder.getChildFile ("take.wav"), 48000.0, 0, nullptr));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));

    juce::AudioBuffer<float> block (2, 512);
    player.renderBlock (block, 2, 512); // warm-up
    recorder.write (block.getReadPointer (0), block.getReadPointer (1), 512);

    std::size_t allocations = 0;
    {
        const solvantrix::testing::ScopedAllocationCount count;
        for (int i = 0; i < 40; ++i)
        {
            player.renderBlock (block, 2, 512);
            recorder.write (block.getReadPointer (0), block.getReadPointer (1), 512);
        }
        allocations = count.count();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (block.getMagnitude (0, 0, 512), 0.1f);
    EXPECT_EQ (recorder.getSamplesWritten(), 41 * 512);

    // The counter is live in this binary: a deliberate allocation is seen.
    const solvantrix::testing::ScopedAllocationCount live;
    int* volatile probe = new int (1);
    EXPECT_EQ (live.count(), 1u);
    delete probe;
}

} // namespace
