// User wavetables as WAV files: what a file may hold, every refusal with its message, hostile headers
// that must not make the reader allocate what they claim, and the writer's format.

#include "engine/wavetable/UserWavetableFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <limits>

namespace solvantrix
{
namespace
{
    namespace msg = wavetableMessages;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Tests share this one directory. It is created on demand and not emptied between runs, so
    // each test keeps to its own file names and has to cope with leftovers from an earlier run.
    juce::File folder()
    {
        auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("wav-cases");
        dir.createDirectory();
        return dir;
    }

    using Channels = std::vector<std::vector<float>>;

    // Stores the channels at 48 kHz, as float samples at the default 32 bits. It takes the length
    // from channels[0], so there must be at least one channel and the others must be no shorter. A
    // failed ASSERT here leaves only this helper, and the calling test carries on.
    void writeWav (const juce::File& file, const Channels& channels, int bits = 32)
    {
        // A juce::FileOutputStream on an existing file continues at its end, so without the delete
        // a second case would be appended behind the first.
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        ASSERT_TRUE (stream->openedOk());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), 48000.0, (unsigned int)channels.size(), bits, {}, 0));
        ASSERT_NE (writer, nullptr);
        // A writer that was created owns the stream and deletes it. Releasing only after the null
        // check means that a failed creation still leaves the stream with its unique_ptr.
        stream.release();
        std::vector<const float*> pointers;
        for (const auto& c : channels)
            pointers.push_back (c.data());
        // The WAV header gets its final lengths when the writer is destroyed at the end of this
        // function, so callers can read the file as soon as writeWav returns.
        ASSERT_TRUE (writer->writeFromFloatArrays (pointers.data(), (int)pointers.size(), (int)channels[0].size()));
    }

    // Sample n would be the start of the next pass and is left out, so a whole number of cycles
    // loops without a seam. The default peak of 0.9 makes it visible whether a reader scales up to
    // 1.
    std::vector<float> sine (int n, float cycles, float amplitude = 0.9f)
    {
        std::vector<float> s ((size_t)n);
        for (int i = 0; i < n; ++i)
            s[(size_t)i] = amplitude * std::sin (twoPi * cycles * (float)i / (float)n);
        return s;
    }

    // A RIFF/WAVE file assembled by hand, so its header can claim what its bytes do not hold.
    juce::MemoryBlock riff (int channels, int bits, juce::uint32 dataBytesClaimed, int dataBytesPresent,
                            const char* extraChunk = nullptr, juce::uint32 extraBytesClaimed = 0)
    {
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (0); // patched below
        out.write ("WAVE", 4);
        out.write ("fmt ", 4);
        out.writeInt (16);
        // Format tag 3 marks IEEE float samples and 1 marks integer PCM, so a 32-bit file from
        // this builder is always float.
        out.writeShort (bits == 32 ? 3 : 1);
        out.writeShort ((short)channels);
        out.writeInt (48000);
        // The product is formed in 64 bits before it is narrowed: 65535 channels at 16 bits give
        // 6,291,360,000 bytes per second, more than an int can hold.
        out.writeInt ((int)((juce::int64)48000 * channels * bits / 8)); // forged headers may overflow int
        out.writeShort ((short)(channels * bits / 8));
        out.writeShort ((short)bits);
        // The optional chunk sits between the format and the data, so a parser meets it before the
        // samples. It holds 16 zero bytes whatever length it claims.
        if (extraChunk != nullptr)
        {
            out.write (extraChunk, 4);
            out.writeInt ((int)extraBytesClaimed);
            out.writeRepeatedByte (0, 16);
        }
        out.write ("data", 4);
        out.writeInt ((int)dataBytesClaimed);
        // The number of bytes written is independent of the length claimed just above. The pattern
        // steps by 7 and wraps within a byte, so the data is not silent.
        for (int i = 0; i < dataBytesPresent; ++i)
            out.writeByte ((char)(i * 7));
        auto block = out.getMemoryBlock();
        // The RIFF length leaves out its own eight-byte prefix and is known only now. It is
        // truthful in forged files too, so a refusal comes from the inner sizes. The copy at
        // offset 4 uses host byte order, which has to be little-endian to suit the format.
        const auto riffLength = (juce::uint32)block.getSize() - 8;
        block.copyFrom (&riffLength, 4, 4);
        return block;
    }

    // This is a high-water mark that does not fall when memory is freed, so a large buffer that
    // was filled and released between two calls still shows in their difference. Linux reports it
    // in kilobytes.
    long peakResidentKb()
    {
        rusage usage{};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    // Takes one maximum over the whole table, because quieter frames may stay below 1 as long as
    // one frame reaches it.
    float peakOf (const Wavetable& table)
    {
        float peak = 0.0f;
        for (const auto& frame : table.frames)
            for (const auto s : frame)
                peak = std::max (peak, std::abs (s));
        return peak;
    }
} // namespace

// Writes each case as a real file and reads it back, with rows on both sides of the limits: 15
// samples are refused and 16 accepted, 256 frames are accepted and 257 refused. Whole multiples of
// 2048 stay separate frames, while 1000 or 4000 samples become one resampled cycle.
TEST (WavetableFiles, ReadCases)
{
    struct Case
    {
        const char* what;
        // A function rather than the samples themselves, so the largest inputs, of over half a
        // million floats, exist only while their case runs.
        std::function<Channels()> make;
        const char* error; // nullptr: success
        // Compared only on success; refused cases put 0 here.
        int frames;
    };

    const auto mono = [] (auto samples) { return [samples] { return Channels{ samples() }; }; };
    // Gives every frame three whole cycles: n = 256 makes 524288 samples holding 768 cycles.
    const auto frames = [] (int n) { return [n] { return Channels{ sine (n * 2048, (float)n * 3.0f) }; }; };

    const Case cases[] = {
        { "15 samples", mono ([] { return sine (15, 1); }), msg::tooShort, 0 },
        { "16 samples: one cycle", mono ([] { return sine (16, 1); }), nullptr, 1 },
        { "2048", frames (1), nullptr, 1 },
        { "4096", frames (2), nullptr, 2 },
        { "6144", frames (3), nullptr, 3 },
        { "4000: one resampled cycle", mono ([] { return sine (4000, 1); }), nullptr, 1 },
        { "1000: one resampled cycle", mono ([] { return sine (1000, 1); }), nullptr, 1 },
        { "5000", mono ([] { return sine (5000, 1); }), msg::notWholeFrames, 0 },
        { "524288", frames (256), nullptr, 256 },
        { "526336", frames (257), msg::tooLong, 0 },
        { "stereo, opposite channels",
          []
          {
              // The right channel is the exact negative of the left, so their average is zero
              // throughout. Silence therefore has to be judged on the mix and not on the single
              // channels.
              auto s = sine (2048, 1);
              auto r = s;
              for (auto& v : r)
                  v = -v;
              return Channels{ s, r };
          },
          msg::silent, 0 },
        { "everything below 0.00001", mono ([] { return std::vector<float> (2048, 0.0000099f); }), msg::silent, 0 },
        { "one sample at 0.00001",
          mono (
              []
              {
                  // The threshold is inclusive and one sample reaching it is enough. The table
                  // must still come out with a peak of 1, a gain of about 100,000.
                  std::vector<float> s (2048, 0.0f);
                  s[100] = 0.00001f;
                  return s;
              }),
          nullptr, 1 },
        { "a NaN",
          mono (
              []
              {
                  // One bad value among 2047 good ones refuses the file. A NaN compares false with
                  // everything, so a plain search for the peak can pass over it.
                  auto s = sine (2048, 1);
                  s[7] = std::numeric_limits<float>::quiet_NaN();
                  return s;
              }),
          msg::invalidSamples, 0 },
        { "an infinity",
          mono (
              []
              {
                  // Scaling by an infinite peak would turn the finite samples into zeros, so this
                  // has to be refused rather than normalised.
                  auto s = sine (2048, 1);
                  s[7] = std::numeric_limits<float>::infinity();
                  return s;
              }),
          msg::invalidSamples, 0 },
        { "eight channels", [] { return Channels (8, sine (2048, 2)); }, nullptr, 1 },
        { "nine channels", [] { return Channels (9, sine (2048, 2)); }, msg::notReadable, 0 },
    };

    // The cases overwrite one file in turn, and its name without the extension is the table name
    // expected below.
    const auto file = folder().getChildFile ("case.wav");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeWav (file, c.make());
        const auto result = readWavetableFile (file);

        if (c.error != nullptr)
        {
            EXPECT_EQ (result.error.toStdString(), std::string (c.error));
            EXPECT_EQ (result.table, nullptr);
        }
        else
        {
            EXPECT_EQ (result.error, "");
            // Stops the whole test when there is no table, since the lines after it dereference
            // the pointer.
            ASSERT_NE (result.table, nullptr);
            EXPECT_EQ (result.table->getNumFrames(), c.frames);
            EXPECT_NEAR (peakOf (*result.table), 1.0f, 1.0e-5f) << "scaled up to a peak of 1";
            EXPECT_EQ (result.table->name, "case");
        }
    }
}

TEST (WavetableFiles, FramesChannelsAndCyclesKeepTheirShape)
{
    const auto file = folder().getChildFile ("shape.wav");

    // Three different frames come back in order.
    std::vector<float> three;
    // Frames of one, two and three cycles cannot be mistaken for each other if their order
    // changes. Their peak is already 1, so scaling leaves the values comparable with the input.
    for (int f = 0; f < 3; ++f)
    {
        const auto frame = sine (2048, (float)(f + 1), 1.0f);
        three.insert (three.end(), frame.begin(), frame.end());
    }
    writeWav (file, { three });
    auto result = readWavetableFile (file);
    ASSERT_NE (result.table, nullptr);
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 2048; i += 97)
            EXPECT_NEAR (result.table->frames[(size_t)f][(size_t)i], three[(size_t)(f * 2048 + i)], 1.0e-5f);

    // Channels are averaged: a sine on the left and its cosine on the right mix to one shifted sine.
    auto left = sine (2048, 1, 1.0f), right = left;
    for (int i = 0; i < 2048; ++i)
        right[(size_t)i] = std::cos (twoPi * (float)i / 2048.0f);
    // The average (sin + cos) / 2 peaks at 1 / sqrt(2), about 0.707. Scaling that to 1 gives (sin
    // + cos) / sqrt(2), which is the value expected below. The wider tolerance leaves room for
    // 16-bit rounding.
    writeWav (file, { left, right }, 16);
    result = readWavetableFile (file);
    ASSERT_NE (result.table, nullptr);
    for (int i = 0; i < 2048; i += 61)
        EXPECT_NEAR (result.table->frames[0][(size_t)i], (left[(size_t)i] + right[(size_t)i]) / std::sqrt (2.0f),
                     2.0e-4f);

    // A 1000-sample cycle is resampled around the loop to 2048 samples.
    writeWav (file, { sine (1000, 1, 1.0f) });
    // Output sample i lies at input position i * 1000 / 2048. Sample 2047 falls at about 999.5,
    // between the last input sample and the first, which is why the resampling has to wrap.
    result = readWavetableFile (file);
    ASSERT_NE (result.table, nullptr);
    for (int i = 0; i < 2048; i += 53)
        EXPECT_NEAR (result.table->frames[0][(size_t)i], std::sin (twoPi * (float)i / 2048.0f), 1.0e-4f);
}

TEST (WavetableFiles, NamesAndMissingFiles)
{
    const auto dir = folder();
    // Only the last extension is dropped, so a dot inside the name survives.
    writeWav (dir.getChildFile ("my.table.wav"), { sine (2048, 1) });
    EXPECT_EQ (readWavetableFile (dir.getChildFile ("my.table.wav")).table->name, "my.table");

    const juce::String longName ("A table whose name runs on well past forty-eight characters");
    writeWav (dir.getChildFile (longName + ".wav"), { sine (2048, 1) });
    EXPECT_EQ (readWavetableFile (dir.getChildFile (longName + ".wav")).table->name, longName.substring (0, 48));

    // A directory, an empty path and an absent file share one message. No test may ever create
    // nothing.wav in the shared folder.
    for (const auto& missing : { dir, juce::File(), dir.getChildFile ("nothing.wav") })
        EXPECT_EQ (readWavetableFile (missing).error, msg::doesNotExist) << missing.getFullPathName();

    // The fixed seed yields the same 5000 bytes on every run. The .wav extension alone must not
    // make them acceptable.
    juce::Random random (7);
    juce::MemoryBlock noise (5000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    dir.getChildFile ("noise.wav").replaceWithData (noise.getData(), noise.getSize());
    EXPECT_EQ (readWavetableFile (dir.getChildFile ("noise.wav")).error, msg::notReadable);
}

TEST (WavetableFiles, ForgedHeadersAreRefusedWithoutLargeAllocations)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* error;
    };
    // The first row claims 4096 x 4 x 2048 = 33,554,432 bytes, one full frame per channel, but
    // holds 64. For a mono float file, 0xfffffff0 bytes mean over a billion samples, so the length
    // limit has to answer before the shortage of data does. In the last row the audio is complete
    // and only the metadata length is false.
    const Case cases[] = {
        { "4096 channels", riff (4096, 32, 4096u * 4u * 2048u, 64), msg::notReadable },
        { "65535 channels", riff (65535, 16, 0xfffffff0u, 64), msg::notReadable },
        { "data cut short", riff (1, 32, 2048u * 4u, 100), msg::notToTheEnd },
        { "stereo data cut short", riff (2, 16, 4000u * 4u, 4000), msg::notToTheEnd },
        { "data claiming 4 GB", riff (1, 32, 0xfffffff0u, 100), msg::tooLong },
        { "metadata claiming 4 GB", riff (1, 32, 2048u * 4u, 2048 * 4, "bext", 0xfffffff0u), msg::notReadable },
    };

    // Taken after the cases are built, so their own bytes are not counted as growth.
    const auto before = peakResidentKb();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Passing true gives the stream its own copy of the bytes, and the unique_ptr hands the
        // stream over to the reader.
        const auto result = readWavetableFrames (std::make_unique<juce::MemoryInputStream> (c.bytes, true), "forged");
        EXPECT_EQ (result.error.toStdString(), std::string (c.error));
        EXPECT_EQ (result.table, nullptr);
    }
    // The limit is 64 MB, far below the 4 GB that several headers claim.
    EXPECT_LT (peakResidentKb() - before, 64 * 1024) << "kilobytes of peak growth";

    // The same builder makes a readable file when the header tells the truth.
    auto honest = riff (1, 16, 2048u * 2u, 2048 * 2);
    // Holds 2048 16-bit samples, exactly one frame. Without this check, a mistake in the builder
    // could make every refusal above pass for the wrong reason.
    EXPECT_NE (readWavetableFrames (std::make_unique<juce::MemoryInputStream> (honest, true), "honest").table, nullptr);
}

TEST (WavetableFiles, WritesMonoFloatAt48kAndReadsBackTheSameFrames)
{
    std::vector<std::vector<float>> frames;
    for (int f = 0; f < 3; ++f)
        frames.push_back (sine (2048, (float)(2 * f + 1), 1.0f));
    const Wavetable table ("three", frames);

    const auto file = folder().getChildFile ("written.wav");
    // The target already exists with other content, so the writer has to replace it and not append
    // to it or refuse.
    file.replaceWithText ("an older file");
    ASSERT_TRUE (writeWavetableWavFile (table, file));

    juce::WavAudioFormat wav;
    // The reader takes over the released stream, and true has it deleted even if opening fails.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->lengthInSamples, 6144);
    // Closes the file before it is opened again by the reader under test.
    reader.reset();

    const auto back = readWavetableFile (file);
    ASSERT_NE (back.table, nullptr);
    ASSERT_EQ (back.table->getNumFrames(), 3);
    for (size_t f = 0; f < 3; ++f)
        for (size_t i = 0; i < 2048; ++i)
            ASSERT_NEAR (back.table->frames[f][i], table.frames[f][i], 1.0e-6f) << f << " " << i;

    // The pattern also matches names that merely begin like the target, so a leftover temporary
    // file named after it would raise the count to 2.
    EXPECT_EQ (folder().findChildFiles (juce::File::findFiles, false, "written*").size(), 1)
        << "no temporary sibling is left behind";
    // A missing parent folder must be reported as false.
    EXPECT_FALSE (writeWavetableWavFile (table, folder().getChildFile ("no-such-folder").getChildFile ("x.wav")));
}

TEST (WavetableFiles, TheUserFolderLiesUnderTheApplicationData)
{
    // Only paths are compared, so the folder need not exist.
    EXPECT_EQ (getUserWavetableFolder(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                             .getChildFile ("ORMIVALENTRAXUS/SOLVANTRIX/Wavetables"));
}

} // namespace solvantrix
