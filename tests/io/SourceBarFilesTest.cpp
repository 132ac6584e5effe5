// Every kind of file the source bar opens: written by JUCE's own writers, by libopus and by Debian's
// encoders, each opened through the bar, played at a 48 kHz device rate, drawn as a thumbnail and
// exported at its own rate with exactly its own length.

#include "IoTestFiles.h"
#include "support/ProcessorHarness.h"

#include "ui/content/AudioFilePlayer.h"
#include "ui/content/AudioFormats.h"
#include "ui/content/OfflineRenderer.h"
#include "ui/content/SourceBar.h"
#include "ui/look/ScopeHistory.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace solvantrix;

/** Runs an encoder (no shell in between); a missing or failing encoder fails the test. */
void encode (const juce::StringArray& arguments, const juce::File& result)
{
    // A fatal assertion returns from this helper only; the test is marked failed but carries on
    // with the next encoder.
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (arguments)) << arguments.joinIntoString (" ");
    // Reading to the end of the output comes before asking for the exit code: it waits for the
    // encoder, keeps it from stalling on a full pipe, and provides the text for the failure
    // message.
    const auto output = process.readAllProcessOutput();
    ASSERT_EQ (process.getExitCode(), 0u) << arguments.joinIntoString (" ") << "\n" << output;
    ASSERT_TRUE (result.existsAsFile()) << result.getFullPathName();
}
} // namespace

TEST (SourceBarFiles, ElevenFilesOpenPlayDrawAndExport)
{
    // Declared before the processors, so the wrapper type is in force while they are constructed
    // and is released only after they are gone.
    solvantrix::testing::WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    const auto folder = iotest::testFolder();
    constexpr double rate = 44100.0;
    const auto tone = iotest::makeSines (1, (int)rate, rate, 1000.0, 0.5f);
    // Opus works at 48 kHz, so its fixture gets a one-second tone of its own instead of the
    // 44100-sample one.
    const auto tone48 = iotest::makeSines (1, 48000, 48000.0, 1000.0, 0.5f);

    // The fixtures.
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    const auto source = folder.getChildFile ("tone.wav");
    ASSERT_TRUE (iotest::writeAudioFile (wav, source, tone, rate, 16));
    juce::Array<juce::File> files{ source };
    ASSERT_TRUE (iotest::writeAudioFile (aiff, folder.getChildFile ("juce.aiff"), tone, rate, 24));
    ASSERT_TRUE (iotest::writeAudioFile (flac, folder.getChildFile ("juce.flac"), tone, rate, 24));
    ASSERT_TRUE (iotest::writeAudioFile (ogg, folder.getChildFile ("juce.ogg"), tone, rate, 32, 8));
    ASSERT_TRUE (iotest::writeOpusFile (folder.getChildFile ("libopus.opus"), tone48));
    files.addArray ({ folder.getChildFile ("juce.aiff"), folder.getChildFile ("juce.flac"),
                      folder.getChildFile ("juce.ogg"), folder.getChildFile ("libopus.opus") });

    // The external encoders all read the 16-bit tone.wav, which must therefore be on disk before
    // the first of them runs.
    const auto in = source.getFullPathName();
    const auto out = [&] (const char* name) { return folder.getChildFile (name); };
    encode ({ "sox", in, out ("sox.wav").getFullPathName() }, out ("sox.wav"));
    encode ({ "sox", in, out ("sox.aiff").getFullPathName() }, out ("sox.aiff"));
    encode ({ "flac", "--silent", "-o", out ("flac.flac").getFullPathName(), in }, out ("flac.flac"));
    encode ({ "oggenc", "--quiet", "-o", out ("oggenc.ogg").getFullPathName(), in }, out ("oggenc.ogg"));
    encode ({ "opusenc", "--quiet", in, out ("opusenc.opus").getFullPathName() }, out ("opusenc.opus"));
    encode ({ "lame", "--quiet", "-b", "192", in, out ("lame.mp3").getFullPathName() }, out ("lame.mp3"));
    files.addArray ({ out ("sox.wav"), out ("sox.aiff"), out ("flac.flac"), out ("oggenc.ogg"), out ("opusenc.opus"),
                      out ("lame.mp3") });
    // One source, four files from the library writers and six from the encoders: 1 + 4 + 6 = 11.
    ASSERT_EQ (files.size(), 11);

    SolvantrixAudioProcessor processor (true);
    // JUCE's prepareToPlay does not store the rate and block size itself, so they are set first
    // for code that asks the processor for them.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    ScopeHistory history;
    OfflineRenderer renderer;
    SourceBar bar (processor, history, renderer);
    // The bar loads into this player, and the test pulls blocks from it by hand in place of an
    // audio device.
    auto& player = *processor.getFilePlayer();
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        ASSERT_TRUE (bar.isInterestedInFile (file.getFullPathName()));
        ASSERT_TRUE (bar.loadFile (file));
        // Nothing here calls play(): loading through the bar must start playback by itself.
        ASSERT_TRUE (player.isPlaying());

        // Playback at the device rate: the pitch stays, on both channels.
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        // 16 blocks of 512 make 8192 frames, about 171 ms, well inside the one-second tone.
        juce::AudioBuffer<float> heard (2, 16 * 512), block (2, 512);
        for (int b = 0; b < 16; ++b)
        {
            player.renderBlock (block, 2, 512);
            for (int c = 0; c < 2; ++c)
                heard.copyFrom (c, b * 512, block, c, 0, 512);
            // A block lasts 10.7 ms at 48 kHz, so this loop pulls faster than real time; the pause
            // gives the reader thread a chance to keep up.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        for (int c = 0; c < 2; ++c)
        {
            // Past the encoders' start-up delay (MP3's is about 1700 samples).
            const auto hz = iotest::zeroCrossingFrequencyHz (heard.getReadPointer (c, 4096), 8 * 512, 48000.0);
            // A 44.1 kHz file played without rate conversion would read 1000 * 48000 / 44100,
            // about 1088 Hz, far outside the tolerance. The tone is mono, so a correct pitch on
            // channel 1 also shows that it was spread to both channels.
            EXPECT_NEAR (hz, 1000.0, 5.0) << "channel " << c;
        }

        // The thumbnail's length may not be known at once, so the message loop runs in 10 ms
        // steps, for two seconds at most, until it is positive.
        for (int i = 0; i < 200 && bar.getThumbnail()->getTotalLength() <= 0.0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_GT (bar.getThumbnail()->getTotalLength(), 0.9);

        // The export: 24-bit stereo at the file's own rate, exactly its length.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        // This reader supplies the expected rate and length. They are not taken from the tone,
        // because an encoder may pad the audio or store another rate.
        ASSERT_NE (reader, nullptr);
        // A new processor for each file keeps the playing one, and earlier exports, out of the
        // result.
        SolvantrixAudioProcessor exporter (false);
        // The extension goes into the target's name because several fixtures share a base name:
        // juce.aiff becomes "juce aiff out.wav" and juce.flac "juce flac out.wav".
        const RenderJob job{ file,
                             folder.getChildFile (file.getFileNameWithoutExtension() + " " +
                                                  file.getFileExtension().substring (1) + " out.wav"),
                             {} };
        juce::String message;
        ASSERT_TRUE (renderFileThroughProcessor (job, exporter, formats, nullptr, {}, message)) << message;
        double exportedRate = 0.0;
        int bits = 0;
        const auto exported = iotest::readWholeFile (job.target, &exportedRate, &bits);
        EXPECT_EQ (exported.getNumChannels(), 2);
        EXPECT_EQ (bits, 24);
        EXPECT_EQ (exportedRate, reader->sampleRate);
        EXPECT_EQ ((juce::int64)exported.getNumSamples(), reader->lengthInSamples);
    }
}
