// WAV files JUCE reads that the import once refused: RF64 files, and files with a LIST or picture chunk
// over 4 MiB, which are stepped over without being read (the bytes read are counted). The import's
// limits still hold.

#include "engine/wavetable/UserWavetableFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solvantrix
{
namespace
{
    namespace msg = wavetableMessages;

    // Three sine cycles fill each frame, so all frames are alike and peak at 0.8; sample 512 is at
    // 0.75 of a turn and gives -0.8.
    std::vector<float> frames (int count)
    {
        std::vector<float> samples ((size_t) (count * Wavetable::frameSize));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.8f * std::sin (juce::MathConstants<float>::twoPi * 3.0f * (float) i / (float) Wavetable::frameSize);
        return samples;
    }

    // The tests fill this by position, so the order of the fields matters. Left alone it describes
    // a plain mono RIFF file.
    struct WavShape
    {
        bool rf64 = false;
        int channels = 1;
        std::vector<std::pair<const char*, juce::int64>> chunksBeforeData; // type and body size
        // Shortens only the samples written; the size fields still claim the full data.
        juce::int64 dataBytesMissing = 0;
    };

    // A 32-bit float WAV built by hand: the given chunks (filled with bytes) between the format and the data.
    juce::File writeWav (const juce::String& name, const WavShape& shape, const std::vector<float>& samples)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
        // A JUCE file output stream appends to an existing file, so one left from an earlier case
        // has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);

        // The samples are for one channel and are repeated in every channel, hence the factor.
        const auto dataBytes = (juce::int64) samples.size() * 4 * shape.channels;
        juce::int64 extraBytes = 0;
        // A chunk takes 8 bytes of header, its body and a pad byte if the body is odd: 5242881
        // bytes take up 5242890.
        for (const auto& [type, size] : shape.chunksBeforeData)
            extraBytes += 8 + size + (size & 1);
        // Counts what follows the size field: "WAVE" 4, ds64 8 + 28, format 8 + 16, the extra
        // chunks, then the data with its header. Two mono frames in a plain RIFF give 4 + 24 + 8 +
        // 16384 = 16420.
        const auto riffSize = 4 + (shape.rf64 ? 36 : 0) + 24 + extraBytes + 8 + dataBytes;

        out.write (shape.rf64 ? "RF64" : "RIFF", 4);
        // In RF64 the 32-bit field holds all ones and the true size stands in ds64; the data chunk
        // does the same.
        out.writeInt (shape.rf64 ? -1 : (int) riffSize);
        out.write ("WAVE", 4);
        if (shape.rf64)
        {
            out.write ("ds64", 4);
            out.writeInt (28);
            out.writeInt64 (riffSize);
            out.writeInt64 (dataBytes);
            out.writeInt64 ((juce::int64) samples.size());
            out.writeInt (0);
        }
        out.write ("fmt ", 4);
        out.writeInt (16);
        // Tag 3 is IEEE float.
        out.writeShort (3);
        out.writeShort ((short) shape.channels);
        out.writeInt (48000);
        out.writeInt (48000 * 4 * shape.channels);
        out.writeShort ((short) (4 * shape.channels));
        out.writeShort (32);
        for (const auto& [type, size] : shape.chunksBeforeData)
        {
            out.write (type, 4);
            out.writeInt ((int) size);
            if (juce::String (type) == "LIST")
            {
                // The two names and the inner size take 12 bytes of the body, so a LIST chunk here
                // needs a size of at least 12.
                out.write ("INFOICMT", 8);
                out.writeInt ((int) size - 12);
                out.writeRepeatedByte ('x', (size_t) (size - 12));
            }
            else
            {
                out.writeRepeatedByte ((char) 0x5a, (size_t) size);
            }
            // The pad byte is not part of the chunk's size field, but riffSize counts it.
            if ((size & 1) != 0)
                out.writeByte (0);
        }
        out.write ("data", 4);
        out.writeInt (shape.rf64 ? -1 : (int) dataBytes);
        // Missing bytes become whole samples: 4000 bytes in mono are 1000 samples, so 3096 of 4096
        // are written.
        const auto written = (juce::int64) samples.size() - shape.dataBytesMissing / 4 / shape.channels;
        for (juce::int64 i = 0; i < written; ++i)
            for (int c = 0; c < shape.channels; ++c)
                out.writeFloat (samples[(size_t) i]);
        out.flush();
        return file;
    }

    // A file stream that counts the bytes read through it.
    struct CountingStream final : juce::InputStream
    {
        // The counter belongs to the caller, because the stream is handed over to the reader and
        // the total is needed afterwards.
        CountingStream (const juce::File& file, juce::int64& counter) : in (file), bytesRead (counter) {}
        juce::int64 getTotalLength() override { return in.getTotalLength(); }
        bool isExhausted() override { return in.isExhausted(); }
        juce::int64 getPosition() override { return in.getPosition(); }
        bool setPosition (juce::int64 p) override { return in.setPosition (p); }
        // Only reads are counted and seeks are free, so skipping a chunk by reading through it
        // would show. A negative result adds nothing.
        int read (void* destination, int bytes) override
        {
            const auto got = in.read (destination, bytes);
            bytesRead += juce::jmax (0, got);
            return got;
        }
        juce::FileInputStream in;
        juce::int64& bytesRead;
    };
}

TEST (WavetableFiles, Rf64AndLargeChunksThatAreNotAudioAreRead)
{
    const auto samples = frames (2);
    // The odd size also puts the pad byte to the test: a reader that missed it would look for the
    // next chunk one byte early.
    constexpr juce::int64 overFourMiB = 5 * 1024 * 1024 + 1;

    struct Case
    {
        const char* what;
        WavShape shape;
    };
    const Case cases[] = {
        { "RF64", { true, 1, {}, 0 } },
        { "a LIST chunk over 4 MiB", { false, 1, { { "LIST", overFourMiB } }, 0 } },
        { "a picture chunk over 4 MiB", { false, 1, { { "id3 ", overFourMiB + 8 } }, 0 } },
        { "RF64, stereo, with both", { true, 2, { { "LIST", overFourMiB }, { "PICT", overFourMiB } }, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = writeWav ("case.wav", c.shape, samples);
        juce::int64 bytesRead = 0;
        const auto result = readWavetableFrames (std::make_unique<CountingStream> (file, bytesRead), "case");
        ASSERT_EQ (result.error, juce::String()) << result.error;
        ASSERT_NE (result.table, nullptr);

        // The sound data and the headers are read; the chunks over 4 MiB are stepped over.
        const auto dataBytes = (juce::int64) samples.size() * 4 * c.shape.channels;
        // For mono the bound is 16384 + 65536 = 81920 bytes, far below one large chunk, so reading
        // even one of them through fails. The lower bound shows that all the sound data was read.
        EXPECT_LT (bytesRead, dataBytes + 64 * 1024) << "of a file of " << file.getSize() << " bytes";
        EXPECT_GE (bytesRead, dataBytes);
        ASSERT_EQ (result.table->getNumFrames(), 2);
        // The table holds the file's samples (brought to full scale from the file's peak of 0.8).
        for (int i = 0; i < 2 * Wavetable::frameSize; i += 97)
            EXPECT_NEAR (result.table->frames[(size_t) (i / Wavetable::frameSize)][(size_t) (i % Wavetable::frameSize)],
                         samples[(size_t) i] / 0.8f, 1.0e-5f);
    }
}

// Each file breaks one limit and is otherwise well formed: nine channels, data ending 4000 bytes
// before its stated size, and 257 frames. Each must give its own message, here through the reader
// that takes a file instead of a stream.
TEST (WavetableFiles, Rf64FilesKeepTheImportsLimits)
{
    const auto samples = frames (2);
    EXPECT_EQ (readWavetableFile (writeWav ("nine.wav", { true, 9, {}, 0 }, samples)).error,
               juce::String (msg::notReadable));
    EXPECT_EQ (readWavetableFile (writeWav ("short.wav", { true, 1, {}, 4000 }, samples)).error,
               juce::String (msg::notToTheEnd));
    EXPECT_EQ (readWavetableFile (writeWav ("long.wav", { true, 1, {}, 0 }, frames (257))).error,
               juce::String (msg::tooLong));
}

} // namespace solvantrix
