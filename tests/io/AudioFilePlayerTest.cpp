#include "IoTestFiles.h"

#include "ui/content/AudioFilePlayer.h"
#include "ui/content/AudioFormats.h"

#include <gtest/gtest.h>

#include <thread>

using solvantrix::AudioFilePlayer;

namespace
{
constexpr double deviceRate = 48000.0;
constexpr int blockSize = 512;

// The read-ahead thread fills its buffer in the background; give it time after an open or a seek.
void waitForReadAhead()
{
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
}

/** Renders `numSamples` from the player in device-sized blocks into a stereo buffer. */
juce::AudioBuffer<float> renderStereo (AudioFilePlayer& player, int numSamples)
{
    juce::AudioBuffer<float> out (2, numSamples);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        player.renderBlock (block, 2, n);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, done, block, ch, 0, n);
    }

    return out;
}

juce::File writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    juce::WavAudioFormat wav;
    EXPECT_TRUE (iotest::writeAudioFile (wav, file, audio, rate, 24));
    return file;
}

struct ToneCase
{
    const char* name;
    double fileRate;
};

class PlayerToneTest : public ::testing::TestWithParam<ToneCase>
{
};

// A 2 s mono 1 kHz tone at amplitude 0.5 comes out on both channels at the right pitch and level after
// conversion to the device rate, for every readable format; without looping it ends in silence and
// play starts it again from the top.
TEST_P (PlayerToneTest, MonoToneKeepsPitchLevelAndEndsWithoutLooping)
{
    const auto folder = iotest::testFolder();
    const auto param = GetParam();
    const auto source = iotest::makeSines (1, (int) (2.0 * param.fileRate), param.fileRate, 1000.0, 0.5f);
    const juce::String name (param.name);
    const auto file = folder.getChildFile ("tone." + name);

    if (name == "opus")
    {
        ASSERT_TRUE (iotest::writeOpusFile (file, source));
    }
    else
    {
        std::unique_ptr<juce::AudioFormat> format;
        int bits = 24, quality = 0;
        if (name == "wav")
            format = std::make_unique<juce::WavAudioFormat>();
        else if (name == "aiff")
            format = std::make_unique<juce::AiffAudioFormat>();
        else if (name == "flac")
            format = std::make_unique<juce::FlacAudioFormat>();
        else
        {
            format = std::make_unique<juce::OggVorbisAudioFormat>();
            bits = 16;
            quality = 8;
        }
        ASSERT_TRUE (iotest::writeAudioFile (*format, file, source, param.fileRate, bits, quality));
    }

    AudioFilePlayer player;
    player.prepare (deviceRate, blockSize);
    juce::String error;
    ASSERT_TRUE (player.open (file, &error)) << error;
    EXPECT_TRUE (player.hasFile());
    EXPECT_EQ (player.getCurrentFile(), file);
    EXPECT_NEAR (player.lengthSeconds(), 2.0, 0.001);

    player.setLooping (false);
    player.play();
    EXPECT_TRUE (player.isPlaying());
    waitForReadAhead();

    const auto out = renderStereo (player, 24000);
    const int skip = 2048; // resampler and codec start-up
    const auto* left = out.getReadPointer (0) + skip;
    const auto* right = out.getReadPointer (1) + skip;
    const int n = out.getNumSamples() - skip;

    for (int i = 0; i < n; ++i)
        ASSERT_EQ (left[i], right[i]) << "sample " << i;

    EXPECT_NEAR (iotest::zeroCrossingFrequencyHz (left, n, deviceRate), 1000.0, 5.0);
    EXPECT_NEAR (iotest::rms (left, n), 0.5 / std::sqrt (2.0), 0.354 * 0.02);

    // The last 0.2 s, then silence, and the transport stops by itself.
    player.setPositionSeconds (1.8);
    waitForReadAhead();
    const auto tail = renderStereo (player, (int) (0.4 * deviceRate));
    EXPECT_GT (iotest::rms (tail.getReadPointer (0) + 1024, 4096), 0.3);
    EXPECT_EQ (tail.getMagnitude (0, (int) (0.25 * deviceRate), (int) (0.15 * deviceRate)), 0.0f);
    EXPECT_FALSE (player.isPlaying());

    player.play();
    EXPECT_LT (player.positionSeconds(), 0.01);
    EXPECT_TRUE (player.isPlaying());
}

INSTANTIATE_TEST_SUITE_P (Formats, PlayerToneTest,
                          ::testing::Values (ToneCase { "wav", 44100.0 }, ToneCase { "aiff", 44100.0 },
                                             ToneCase { "flac", 44100.0 }, ToneCase { "ogg", 44100.0 },
                                             ToneCase { "opus", 48000.0 }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// A stereo file keeps its two channels; a four-channel file gives its first two. Channels the caller
// did not ask for stay as they were.
TEST (AudioFilePlayer, ChannelLayouts)
{
    const auto folder = iotest::testFolder();
    const auto stereo = writeWav (folder.getChildFile ("stereo.wav"), iotest::makeConstants ({ 0.25f, -0.5f }, 48000),
                                  deviceRate);
    const auto quad = writeWav (folder.getChildFile ("quad.wav"),
                                iotest::makeConstants ({ 0.1f, 0.2f, 0.3f, 0.4f }, 48000), deviceRate);

    AudioFilePlayer player;
    player.prepare (deviceRate, blockSize);

    struct Case
    {
        juce::File file;
        float left, right;
    };

    for (const auto& c : { Case { stereo, 0.25f, -0.5f }, Case { quad, 0.1f, 0.2f } })
    {
        SCOPED_TRACE (c.file.getFileName().toStdString());
        ASSERT_TRUE (player.open (c.file, nullptr));
        player.play();
        waitForReadAhead();

        juce::AudioBuffer<float> buffer (3, blockSize);
        for (int i = 0; i < 8; ++i)
        {
            buffer.clear (0, 0, blockSize);
            buffer.clear (1, 0, blockSize);
            juce::FloatVectorOperations::fill (buffer.getWritePointer (2), 0.75f, blockSize);
            player.renderBlock (buffer, 2, blockSize);
        }

        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_NEAR (buffer.getSample (0, i), c.left, 1.0e-4);
            ASSERT_NEAR (buffer.getSample (1, i), c.right, 1.0e-4);
            ASSERT_EQ (buffer.getSample (2, i), 0.75f);
        }
    }
}

// Before prepare and after release the requested channels are silent even with a file playing, and
// the others are untouched; a mono file asked for one channel does not write channel 1.
TEST (AudioFilePlayer, SilentWhenUnpreparedAndTouchesOnlyRequestedChannels)
{
    const auto folder = iotest::testFolder();
    const auto mono = writeWav (folder.getChildFile ("mono.wav"), iotest::makeConstants ({ 0.5f }, 48000), deviceRate);

    AudioFilePlayer player;
    juce::AudioBuffer<float> buffer (3, blockSize);

    auto renderPrefilled = [&] (int channels)
    {
        for (int ch = 0; ch < 3; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, blockSize);
        player.renderBlock (buffer, channels, blockSize);
    };

    renderPrefilled (2); // nothing open, never prepared
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, blockSize), 0.0f);
    EXPECT_EQ (buffer.getSample (2, 7), 0.25f);

    ASSERT_TRUE (player.open (mono, nullptr));
    player.play();
    renderPrefilled (2); // open and playing, still unprepared
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, blockSize), 0.0f);

    player.prepare (deviceRate, blockSize);
    player.play();
    waitForReadAhead();
    renderPrefilled (1);
    renderPrefilled (1);
    EXPECT_NEAR (buffer.getSample (0, 100), 0.5f, 1.0e-4);
    EXPECT_EQ (buffer.getSample (1, 100), 0.25f);
    EXPECT_EQ (buffer.getSample (2, 100), 0.25f);

    renderPrefilled (5); // more than the two channels a player fills
    EXPECT_NEAR (buffer.getSample (1, 100), 0.5f, 1.0e-4);
    EXPECT_EQ (buffer.getSample (2, 100), 0.25f);

    player.release();
    renderPrefilled (2);
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, blockSize), 0.0f);
    EXPECT_EQ (buffer.getSample (2, 7), 0.25f);
}

// A failed open reports why with the exact texts and leaves the open file playing. A file without
// samples counts as unreadable: looping over a length of zero cannot work.
TEST (AudioFilePlayer, FailedOpenReportsAndKeepsCurrentFile)
{
    const auto folder = iotest::testFolder();
    const auto good = writeWav (folder.getChildFile ("good.wav"), iotest::makeConstants ({ 0.5f }, 96000), deviceRate);
    const auto text = folder.getChildFile ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("not audio"));
    const auto fakeWav = folder.getChildFile ("fake.wav");
    ASSERT_TRUE (fakeWav.replaceWithText ("RIFF but not really"));
    const auto empty = writeWav (folder.getChildFile ("empty.wav"), juce::AudioBuffer<float> (1, 0), deviceRate);

    AudioFilePlayer player;
    player.prepare (deviceRate, blockSize);
    ASSERT_TRUE (player.open (good, nullptr));
    player.play();

    const auto missing = folder.getChildFile ("missing.wav");
    const juce::String unsupported = " is not a supported audio file.\nSupported: "
                                     "*.wav  *.bwf  *.aiff  *.aif  *.flac  *.ogg  *.mp3  *.opus";
    struct Case
    {
        juce::File file;
        juce::String expected;
    };

    for (const auto& c : { Case { missing, "File not found: " + missing.getFullPathName() },
                           Case { folder, "File not found: " + folder.getFullPathName() },
                           Case { juce::File(), "File not found: " },
                           Case { text, "\"notes.txt\"" + unsupported },
                           Case { fakeWav, "\"fake.wav\"" + unsupported },
                           Case { empty, "\"empty.wav\"" + unsupported } })
    {
        juce::String error;
        EXPECT_FALSE (player.open (c.file, &error));
        EXPECT_EQ (error, c.expected);
        EXPECT_FALSE (player.open (c.file, nullptr)); // no text wanted: still refused, no crash
    }

    EXPECT_EQ (player.getCurrentFile(), good);
    EXPECT_TRUE (player.isPlaying());
    waitForReadAhead();
    const auto out = renderStereo (player, 4 * blockSize);
    EXPECT_NEAR (out.getSample (0, 3 * blockSize), 0.5f, 1.0e-4);
    EXPECT_NEAR (out.getSample (1, 3 * blockSize), 0.5f, 1.0e-4);
}

// Positions are limited to the file; play continues a looping file where it is and restarts a finished
// one; stop rewinds.
TEST (AudioFilePlayer, PositionsAndTransport)
{
    const auto folder = iotest::testFolder();
    const auto file = writeWav (folder.getChildFile ("one.wav"), iotest::makeConstants ({ 0.5f }, 48000), deviceRate);

    AudioFilePlayer player;
    EXPECT_EQ (player.lengthSeconds(), 0.0);
    player.play(); // nothing open: nothing happens
    EXPECT_FALSE (player.isPlaying());

    player.prepare (deviceRate, blockSize);
    ASSERT_TRUE (player.open (file, nullptr));
    EXPECT_TRUE (player.isLooping());
    EXPECT_FALSE (player.isPlaying());
    EXPECT_NEAR (player.lengthSeconds(), 1.0, 1.0e-6);

    player.setLooping (false); // a looping transport reports its end as position 0
    player.setPositionSeconds (-3.0);
    EXPECT_EQ (player.positionSeconds(), 0.0);
    player.setPositionSeconds (100.0);
    EXPECT_NEAR (player.positionSeconds(), 1.0, 1.0e-6);
    player.setPositionSeconds (0.5);
    EXPECT_NEAR (player.positionSeconds(), 0.5, 1.0e-6);

    player.setLooping (true);
    player.setPositionSeconds (0.995); // looping: play continues from here
    player.play();
    EXPECT_NEAR (player.positionSeconds(), 0.995, 1.0e-6);
    player.pause();
    EXPECT_FALSE (player.isPlaying());
    EXPECT_NEAR (player.positionSeconds(), 0.995, 1.0e-6);

    player.setLooping (false); // within 10 ms of the end: play starts from 0
    EXPECT_FALSE (player.isLooping());
    player.play();
    EXPECT_EQ (player.positionSeconds(), 0.0);

    player.setPositionSeconds (0.5);
    player.stopAndRewind();
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.positionSeconds(), 0.0);
}

// A looping file wraps around at its end instead of stopping.
TEST (AudioFilePlayer, LoopingFileWraps)
{
    const auto folder = iotest::testFolder();
    const auto file = writeWav (folder.getChildFile ("short.wav"), iotest::makeConstants ({ 0.5f }, 4800), deviceRate);

    AudioFilePlayer player;
    player.prepare (deviceRate, blockSize);
    ASSERT_TRUE (player.open (file, nullptr));
    player.play();
    waitForReadAhead();

    const auto out = renderStereo (player, 4 * 4800); // four times the file's length
    EXPECT_TRUE (player.isPlaying());
    EXPECT_NEAR (out.getSample (0, 3 * 4800 + 2400), 0.5f, 1.0e-3);
}

// A zero rate would give the transport an infinite conversion ratio: the player stays unprepared.
TEST (AudioFilePlayer, ZeroRateLeavesPlayerUnprepared)
{
    const auto folder = iotest::testFolder();
    const auto file = writeWav (folder.getChildFile ("one.wav"), iotest::makeConstants ({ 0.5f }, 48000), deviceRate);

    AudioFilePlayer player;
    ASSERT_TRUE (player.open (file, nullptr));
    player.prepare (0.0, blockSize);
    player.play();

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    player.renderBlock (buffer, 2, blockSize);
    EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
}

// Every format the platform opens is registered, WAV first as the default.
TEST (AudioFormats, RegistersEveryReadableFormat)
{
    juce::AudioFormatManager manager;
    solvantrix::registerAudioFormats (manager);

    EXPECT_EQ (manager.getWildcardForAllFormats(), "*.wav;*.bwf;*.aiff;*.aif;*.flac;*.ogg;*.mp3;*.opus");
    ASSERT_NE (manager.getDefaultFormat(), nullptr);
    EXPECT_TRUE (manager.getDefaultFormat()->getFileExtensions().contains (".wav"));

    for (const char* ext : { "wav", "aiff", "flac", "ogg", "mp3", "opus" })
        EXPECT_NE (manager.findFormatForFileExtension (ext), nullptr) << ext;
}

} // namespace
