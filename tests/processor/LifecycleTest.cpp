// Construction and destruction: the standalone main instance owns the file player and the recorder
// with their threads, and leaves nothing behind.

#include "support/ProcessorHarness.h"

#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OutputRecorder.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Counts this process's threads through Linux's /proc, where each thread has a directory whose
    // comm file holds its name. The trim drops the trailing newline.
    int threadsNamed (const juce::String& prefix)
    {
        int count = 0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim().startsWith (prefix))
                ++count;
        return count;
    }

    // The threads name themselves once they run, so a fresh instance may need a moment.
    int threadsNamedSoon (const juce::String& prefix, int expected)
    {
        // Waits at most 200 * 5 ms, about one second. The count is then read again and returned
        // even if it never matched, so a failure shows the real number.
        for (int attempt = 0; attempt < 200 && threadsNamed (prefix) != expected; ++attempt)
            juce::Thread::sleep (5);
        return threadsNamed (prefix);
    }

    struct StandaloneScope : WrapperScope
    {
        StandaloneScope() : WrapperScope (juce::AudioProcessor::wrapperType_Standalone) {}
    };
}

TEST (Lifecycle, OnlyTheStandaloneMainInstanceHasPlayerAndRecorder)
{
    {
        SolvantrixAudioProcessor plugin (true);
        EXPECT_EQ (plugin.getFilePlayer(), nullptr);
        EXPECT_EQ (plugin.getRecorder(), nullptr);
    }

    // Declared before both processors, so the wrapper type is in place when they are built and
    // outlasts them.
    StandaloneScope standalone;
    SolvantrixAudioProcessor privateInstance (false);
    EXPECT_EQ (privateInstance.getFilePlayer(), nullptr);
    EXPECT_TRUE (privateInstance.getBus (true, 0)->isEnabled()) << "private instances follow the wrapper";

    // Both conditions are met only here: the standalone wrapper and the true argument. Each of the
    // instances above lacks one of them.
    SolvantrixAudioProcessor main (true);
    EXPECT_NE (main.getFilePlayer(), nullptr);
    EXPECT_NE (main.getRecorder(), nullptr);
    EXPECT_TRUE (main.getIsStandaloneMain());
    // Linux keeps only 15 characters of a thread name, and both prefixes are exactly 15 long. A
    // longer one would never match.
    EXPECT_EQ (threadsNamedSoon ("SOLVANTRIX file", 1), 1);
    EXPECT_EQ (threadsNamedSoon ("SOLVANTRIX reco", 1), 1);
}

TEST (Lifecycle, TwentyCyclesWithARecordingOpenLeaveNoThreads)
{
    StandaloneScope standalone;
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("cycles");
    ASSERT_TRUE (folder.createDirectory());

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        // Built anew in each cycle and destroyed at its end with the take never explicitly
        // stopped, so the teardown has to deal with an open recording.
        SolvantrixAudioProcessor processor (true);
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);

        juce::String error;
        // Every cycle asks for the same file name, so the recorder must choose another when
        // take.wav already exists.
        ASSERT_TRUE (processor.getRecorder()->start (folder.getChildFile ("take.wav"), 48000.0, 0, &error)) << error;

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        for (int block = 0; block < 8; ++block)
        {
            processor.processBlock (buffer, midi);
            midi.clear();
        }
        processor.releaseResources();
    }

    // Checked without waiting, so the threads must have ended by the time the destructor returns.
    // The short prefix covers both of them.
    EXPECT_EQ (threadsNamed ("SOLVANTRIX"), 0);
    // At least 20 rather than exactly 20, since the folder may already hold files.
    EXPECT_GE (folder.getNumberOfChildFiles (juce::File::findFiles), 20) << "no recording replaced another";
}

} // namespace solvantrix

namespace solvantrix
{

TEST (Lifecycle, ANewDeviceRateEndsTheRunningTake)
{
    testing::WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    {
        SolvantrixAudioProcessor processor (true);
        processor.prepareToPlay (48000.0, 256);
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("rate.wav");
        ASSERT_TRUE (processor.getRecorder()->start (file, 48000.0, 0, nullptr));

        // Only the block size changes here, which does not affect what is written to the file.
        processor.prepareToPlay (48000.0, 512);
        EXPECT_TRUE (processor.getRecorder()->isRecording()) << "the same rate keeps the take";

        // A WAV file states one sample rate in its header, so samples at 44100 cannot continue a
        // take begun at 48000.
        processor.prepareToPlay (44100.0, 512);
        EXPECT_FALSE (processor.getRecorder()->isRecording());
        EXPECT_TRUE (file.existsAsFile());
    }
}

} // namespace solvantrix
