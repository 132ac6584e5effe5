// How the import walks a WAV file's chunks: files laid out in the ways real writers lay them out load
// with their own samples, and files whose sizes do not add up are refused whole with their message.
// Every file is assembled here byte by byte, so each size field can say what the test needs.

#include "engine/wavetable/UserWavetableFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace solvantrix
{
namespace
{
    namespace msg = wavetableMessages;

    struct Chunk
    {
        Chunk (std::string t, juce::MemoryBlock b, juce::int64 size = -1)
            : type (std::move (t)), body (std::move (b)), declared (size)
        {
        }
        std::string type;
        juce::MemoryBlock body;
        juce::int64 declared; // the size field; -1: the body's own size
    };

    // A WAV file: "RIFF" or "RF64", its size field, "WAVE", then the chunks (each padded to an even size as
    // RIFF asks), then any bytes after the RIFF's end.
    struct WavBytes
    {
        const char* magic = "RIFF";
        juce::int64 riffSize = -1; // -1: what the chunks add up to
        std::vector<Chunk> chunks;
        juce::MemoryBlock trailing;

        WavBytes (std::vector<Chunk> c, juce::int64 size = -1, const char* m = "RIFF")
            : magic (m), riffSize (size), chunks (std::move (c))
        {
        }

        juce::MemoryBlock build() const
        {
            juce::MemoryOutputStream body;
            body.write ("WAVE", 4);
            for (const auto& c : chunks)
            {
                body.write (c.type.data(), 4);
                body.writeInt ((int)(juce::uint32) (c.declared >= 0 ? c.declared : (juce::int64)c.body.getSize()));
                body.write (c.body.getData(), c.body.getSize());
                if ((c.body.getSize() & 1) != 0)
                    body.writeByte (0);
            }
            juce::MemoryOutputStream out;
            out.write (magic, 4);
            out.writeInt ((int)(juce::uint32) (riffSize >= 0 ? riffSize : (juce::int64)body.getDataSize()));
            out << body.getMemoryBlock();
            out << trailing;
            return out.getMemoryBlock();
        }
    };

    juce::MemoryBlock bytesOf (const std::function<void (juce::MemoryOutputStream&)>& write)
    {
        juce::MemoryOutputStream out;
        write (out);
        return out.getMemoryBlock();
    }

    // The 16 bytes every PCM or float format chunk starts with; `extra` bytes of zeros follow.
    Chunk format (int tag, int channels, int bits, int extra = 0)
    {
        return { "fmt ", bytesOf (
                             [=] (juce::MemoryOutputStream& out)
                             {
                                 out.writeShort ((short)tag);
                                 out.writeShort ((short)channels);
                                 out.writeInt (48000);
                                 out.writeInt (48000 * channels * bits / 8);
                                 out.writeShort ((short)(channels * bits / 8));
                                 out.writeShort ((short)bits);
                                 if (extra > 0)
                                     out.writeRepeatedByte (0, (size_t)extra);
                             }) };
    }

    Chunk floatFormat (int channels = 1)
    {
        return format (3, channels, 32);
    }

    // The extensible form many editors write: the float sub-format named by its GUID.
    Chunk extensibleFloatFormat()
    {
        auto chunk = format (0xfffe, 1, 32);
        {
            juce::MemoryOutputStream out (chunk.body, true);
            out.writeShort (22);
            out.writeShort (32);
            out.writeInt (4);
            const unsigned char floatGuid[] = { 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
            out.write (floatGuid, sizeof (floatGuid));
        }
        return chunk;
    }

    // Two different cycles of 2048 samples, so a sample read from the wrong place shows.
    std::vector<float> twoFrames()
    {
        std::vector<float> s (2 * Wavetable::frameSize);
        for (size_t i = 0; i < s.size(); ++i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * (double)(i % Wavetable::frameSize) / 2048.0;
            s[i] = (float)(i < Wavetable::frameSize ? 0.5 * std::sin (phase) : 0.25 * std::sin (3.0 * phase));
        }
        return s;
    }

    Chunk floatData (const std::vector<float>& samples, int channels = 1)
    {
        return { "data", bytesOf (
                             [&] (juce::MemoryOutputStream& out)
                             {
                                 for (const auto s : samples)
                                     for (int c = 0; c < channels; ++c)
                                         out.writeFloat (s);
                             }) };
    }

    Chunk filler (const char* type, size_t size)
    {
        return { type, bytesOf ([=] (auto& out) { out.writeRepeatedByte ('x', size); }) };
    }

    // "ds64": the RIFF size, the data size and the sample count as 64-bit numbers, then an empty table.
    Chunk ds64 (juce::int64 riffSize, juce::int64 dataSize, juce::int64 sampleCount, int declared = 28)
    {
        return { "ds64",
                 bytesOf (
                     [=] (juce::MemoryOutputStream& out)
                     {
                         out.writeInt64 (riffSize);
                         out.writeInt64 (dataSize);
                         out.writeInt64 (sampleCount);
                         out.writeInt (0);
                     }),
                 declared };
    }

    // An RF64 file of these chunks: ds64 first with the true sizes, the data chunk's own size field -1.
    WavBytes rf64 (std::vector<Chunk> chunks)
    {
        const WavBytes probe (chunks);
        juce::int64 dataSize = 0;
        for (auto& c : chunks)
            if (c.type == "data")
            {
                dataSize = (juce::int64)c.body.getSize();
                c.declared = 0xffffffff;
            }
        const auto riffSize = (juce::int64)probe.build().getSize() - 8 + 36;
        chunks.insert (chunks.begin(), ds64 (riffSize, dataSize, dataSize / 4));

        return WavBytes (std::move (chunks), 0xffffffff, "RF64");
    }

    WavetableReadResult read (const juce::MemoryBlock& bytes)
    {
        return readWavetableFrames (std::make_unique<juce::MemoryInputStream> (bytes, true), "walk");
    }

    // The table holds exactly the file's samples brought to a peak of 1 (the file's peak is 0.5).
    void expectTheTwoFrames (const WavetableReadResult& result)
    {
        ASSERT_EQ (result.error, juce::String()) << result.error;
        ASSERT_NE (result.table, nullptr);
        ASSERT_EQ (result.table->getNumFrames(), 2);
        const auto samples = twoFrames();
        for (size_t i = 0; i < samples.size(); i += 37)
            ASSERT_NEAR (result.table->frames[i / Wavetable::frameSize][i % Wavetable::frameSize], samples[i] / 0.5f,
                         1.0e-6f)
                << "sample " << i;
    }
} // namespace

TEST (WavChunkWalk, FilesLaidOutAsWritersLayThemOutLoadWithTheirOwnSamples)
{
    const auto samples = twoFrames();
    struct Case
    {
        const char* what;
        WavBytes wav;
    };
    const Case cases[] = {
        { "format then data", WavBytes ({ floatFormat(), floatData (samples) }) },
        { "chunks before and after the format",
          WavBytes ({ filler ("JUNK", 28), floatFormat(), filler ("LIST", 40), floatData (samples) }) },
        { "odd-sized chunks padded to even",
          WavBytes ({ filler ("bext", 3), floatFormat(), filler ("PAD ", 1), floatData (samples) }) },
        { "a format chunk with extra bytes", WavBytes ({ format (3, 1, 32, 2), floatData (samples) }) },
        { "a format chunk of odd size", WavBytes ({ format (3, 1, 32, 1), floatData (samples) }) },
        { "the extensible format", WavBytes ({ extensibleFloatFormat(), floatData (samples) }) },
        { "a format chunk of 1 KiB", WavBytes ({ format (3, 1, 32, 1024 - 16), floatData (samples) }) },
        { "a chunk after the data", WavBytes ({ floatFormat(), floatData (samples), filler ("LIST", 64) }) },
        { "bytes after the RIFF's end",
          [&]
          {
              WavBytes w ({ floatFormat(), floatData (samples) });
              w.trailing = filler ("ID3 ", 90).body;
              return w;
          }() },
        { "RF64", rf64 ({ floatFormat(), floatData (samples) }) },
        { "RF64 with a chunk before the data", rf64 ({ floatFormat(), filler ("LIST", 301), floatData (samples) }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectTheTwoFrames (read (c.wav.build()));
    }

    // A RIFF size larger than the file (a writer that never came back to fix it) is bounded by the file.
    auto unfinished = WavBytes ({ floatFormat(), floatData (samples) }, 0x7ffffff0);
    expectTheTwoFrames (read (unfinished.build()));
}

TEST (WavChunkWalk, FilesWhoseSizesDoNotAddUpAreRefusedWhole)
{
    const auto samples = twoFrames();
    const auto data = floatData (samples);
    const auto plain = WavBytes ({ floatFormat(), data }).build();
    const auto formatEnd = (juce::int64)4 + 8 + 16; // "WAVE" and the format chunk

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* error;
    };
    std::vector<Case> cases = {
        { "neither RIFF nor RF64", WavBytes ({ floatFormat(), data }, -1, "RIFX").build(), msg::notReadable },
        { "not WAVE",
          [&]
          {
              auto b = plain;
              b.copyFrom ("AVI ", 8, 4);
              return b;
          }(),
          msg::notReadable },
        { "only the RIFF header",
          [&]
          {
              auto b = plain;
              b.setSize (12);
              return b;
          }(),
          msg::notReadable },
        { "no format chunk", WavBytes ({ data }).build(), msg::notReadable },
        { "the data before the format", WavBytes ({ data, floatFormat() }).build(), msg::notReadable },
        { "a format chunk of 14 bytes",
          WavBytes ({ { "fmt ",
                        []
                        {
                            juce::MemoryBlock b (14, true);
                            return b;
                        }() },
                      data })
              .build(),
          msg::notReadable },
        { "a format chunk running past the end of the file",
          WavBytes ({ { "fmt ", floatFormat().body, 100000 } }).build(), msg::notReadable },
        { "no channels", WavBytes ({ format (3, 0, 32), data }).build(), msg::notReadable },
        { "the data beyond the RIFF's end", WavBytes ({ floatFormat(), data }, formatEnd).build(), nullptr },
        { "a chunk claiming more than the file before the data",
          WavBytes ({ floatFormat(), { "LIST", filler ("LIST", 8).body, 0x7fffff00 }, data }).build(),
          msg::notReadable },
        { "an empty data chunk", WavBytes ({ floatFormat(), floatData ({}) }).build(), msg::tooShort },
        { "one sample", WavBytes ({ floatFormat(), floatData ({ 0.5f }) }).build(), msg::tooShort },
        { "the data cut short by one byte",
          [&]
          {
              auto b = plain;
              b.setSize (b.getSize() - 1);
              return b;
          }(),
          msg::notToTheEnd },
    };

    // RF64: ds64 must come first, at its full size, with sizes that make sense.
    auto rf = rf64 ({ floatFormat(), data });
    const auto rfDs64 = rf.chunks[0];
    auto withoutDs64 = rf;
    withoutDs64.chunks.erase (withoutDs64.chunks.begin());
    cases.push_back ({ "RF64 without ds64", withoutDs64.build(), msg::notReadable });
    auto ds64Second = withoutDs64;
    ds64Second.chunks.insert (ds64Second.chunks.begin() + 1, rfDs64);
    cases.push_back ({ "RF64 with ds64 after the format", ds64Second.build(), msg::notReadable });
    auto shortDs64 = rf;
    shortDs64.chunks[0].declared = 20;
    cases.push_back ({ "RF64 with a ds64 of 20 bytes", shortDs64.build(), msg::notReadable });
    auto negativeData = rf;
    negativeData.chunks[0] = ds64 (1000, -4, 0);
    cases.push_back ({ "RF64 with a negative data size", negativeData.build(), msg::notReadable });
    auto tinyRiff = rf;
    tinyRiff.chunks[0] = ds64 (3, (juce::int64)data.body.getSize(), 0);
    cases.push_back ({ "RF64 with a RIFF size of 3", tinyRiff.build(), msg::notReadable });
    auto riffBeforeData = rf;
    riffBeforeData.chunks[0] = ds64 (formatEnd + 36, (juce::int64)data.body.getSize(), 0);
    cases.push_back ({ "RF64 whose RIFF ends before the data", riffBeforeData.build(), nullptr });
    cases.push_back (
        { "RF64 with an empty data chunk", rf64 ({ floatFormat(), floatData ({}) }).build(), msg::tooShort });
    auto dataPastTheEnd = rf;
    dataPastTheEnd.chunks[0] = ds64 (1 << 30, (juce::int64)data.body.getSize() + 8, 0);
    cases.push_back ({ "RF64 whose data size runs past the end", dataPastTheEnd.build(), msg::notToTheEnd });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto result = read (c.bytes);
        EXPECT_EQ (result.table, nullptr);
        if (c.error != nullptr)
            EXPECT_EQ (result.error.toStdString(), std::string (c.error));
        else // no sound where the file says it ends: no reader, or one with nothing to read
            EXPECT_TRUE (result.error == msg::notReadable || result.error == msg::tooShort) << result.error;
    }
}

TEST (WavChunkWalk, ACycleIsResampledAroundItsLoopFromItsFirstSample)
{
    // A cycle that starts and ends far from 0, so the first and the wrapped samples show.
    for (const int n : { 16, 1000, 3001, 4095 })
    {
        SCOPED_TRACE (n);
        std::vector<float> cycle ((size_t)n);
        for (int j = 0; j < n; ++j)
            cycle[(size_t)j] = (float)(0.3 + 0.6 * std::cos (juce::MathConstants<double>::twoPi * j / n) + 0.001 * j);

        // out[i] = c[k mod n] + (c[(k + 1) mod n] - c[k mod n]) x f, e = i x n / 2048, k = floor (e), f = e - k
        std::vector<double> expected (Wavetable::frameSize);
        for (int i = 0; i < Wavetable::frameSize; ++i)
        {
            const double e = (double)i * n / 2048.0;
            const auto k = (int)e;
            const auto a = cycle[(size_t)(k % n)], b = cycle[(size_t)((k + 1) % n)];
            expected[(size_t)i] = a + (b - a) * (float)(e - k);
        }
        // The table keeps the frame with its mean removed and its peak brought to 1.
        double mean = 0.0, peak = 0.0;
        for (const auto v : expected)
            mean += v / Wavetable::frameSize;
        for (auto& v : expected)
            peak = std::max (peak, std::abs (v -= mean));

        const auto result = read (WavBytes ({ floatFormat(), floatData (cycle) }).build());
        ASSERT_NE (result.table, nullptr) << result.error;
        ASSERT_EQ (result.table->getNumFrames(), 1);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR (result.table->frames[0][i], expected[i] / peak, 2.0e-6) << "sample " << i;
    }
}

TEST (WavChunkWalk, TheSilenceCheckHearsTheAverageOfTheChannels)
{
    // Every channel the same: the mix is that level, whatever the channel count.
    struct Case
    {
        int channels;
        float level;
        bool loads;
    };
    const Case cases[] = { { 1, 0.0000099f, false },
                           { 2, 0.0000099f, false },
                           { 8, 0.0000099f, false },
                           { 2, 0.000011f, true },
                           { 8, 0.000011f, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels at " << c.level);
        std::vector<float> samples (Wavetable::frameSize, 0.0f);
        for (size_t i = 0; i < samples.size(); i += 2)
            samples[i] = c.level;
        const auto result = read (WavBytes ({ floatFormat (c.channels), floatData (samples, c.channels) }).build());
        EXPECT_EQ (result.table != nullptr, c.loads);
        EXPECT_EQ (result.error.toStdString(), c.loads ? std::string() : std::string (msg::silent));
    }
}

} // namespace solvantrix
