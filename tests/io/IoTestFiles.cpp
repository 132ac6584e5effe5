/*
 * Supplies the io tests with a folder per test, synthetic buffers, files written through a JUCE
 * format or packed by hand as Ogg Opus, and the read-back and correlation that judge the results.
 * Buffers go from the generators to one of the two writers and come back through readWholeFile,
 * which opens them with the program's registered formats. The functions share no state in memory,
 * only the disk. testFolder empties its folder on each call, so a test calls it once and keeps the
 * result.
 */
#include "IoTestFiles.h"

#include "ui/content/AudioFormats.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <opus.h>

#include <cmath>
#include <vector>

namespace iotest
{

juce::File testFolder()
{
    // The info is null outside a running test, so this must not be called from a static
    // initialiser or from main.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto name = juce::String (info->test_suite_name()) + "_" + info->name();
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("io")
                      .getChildFile (juce::File::createLegalFileName (name.replace ("/", "_")));
    // Files left by an earlier run would otherwise upset tests that count files or expect one to
    // be absent.
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

juce::AudioBuffer<float> makeSines (int numChannels, int numSamples, double sampleRate, double frequencyHz,
                                    float amplitude)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (ch, i,
                             amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequencyHz
                                                           * (ch + 1) * i / sampleRate));
    return audio;
}

juce::AudioBuffer<float> makeConstants (std::initializer_list<float> levels, int numSamples)
{
    juce::AudioBuffer<float> audio ((int) levels.size(), numSamples);
    int ch = 0;

    for (auto level : levels)
        juce::FloatVectorOperations::fill (audio.getWritePointer (ch++), level, numSamples);

    return audio;
}

bool writeAudioFile (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio,
                     double sampleRate, int bitsPerSample, int qualityIndex)
{
    // A FileOutputStream on an existing file starts at its end, so without this the new audio
    // would follow the old bytes.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (stream->failedToOpen())
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, qualityIndex));

    if (writer == nullptr)
        return false;

    // The writer deletes the stream it was given. Ownership is let go only once a writer exists;
    // on the early return above, the unique_ptr still closes the file.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

namespace
{
void putLe16 (std::vector<unsigned char>& out, int value)
{
    out.push_back ((unsigned char) (value & 0xff));
    out.push_back ((unsigned char) ((value >> 8) & 0xff));
}

void putLe32 (std::vector<unsigned char>& out, juce::uint32 value)
{
    // Lowest byte first: 48000 is 0xBB80 and is stored as 80 BB 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back ((unsigned char) ((value >> (8 * i)) & 0xff));
}

void writePages (ogg_stream_state& stream, juce::OutputStream& out, bool flush)
{
    ogg_page page;

    // Pageout yields a page only when enough data has gathered, while flush forces out whatever is
    // waiting. The page points into the stream's own memory, so it is written before the next
    // call.
    while ((flush ? ogg_stream_flush (&stream, &page) : ogg_stream_pageout (&stream, &page)) != 0)
    {
        out.write (page.header, (size_t) page.header_len);
        out.write (page.body, (size_t) page.body_len);
    }
}
} // namespace

bool writeOpusFile (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    constexpr int frameSamples = 960; // 20 ms
    const int channels = audio.getNumChannels();
    const int numSamples = audio.getNumSamples();

    int error = 0;
    // Opus takes one or two channels here. Other counts give null and return before the old file
    // is deleted.
    auto* encoder = opus_encoder_create (48000, channels, OPUS_APPLICATION_AUDIO, &error);

    if (encoder == nullptr)
        return false;

    opus_encoder_ctl (encoder, OPUS_SET_BITRATE (64000 * channels));
    opus_int32 preSkip = 0;
    opus_encoder_ctl (encoder, OPUS_GET_LOOKAHEAD (&preSkip));

    file.deleteFile();
    juce::FileOutputStream out (file);
    ogg_stream_state stream;
    ogg_stream_init (&stream, 0x50a1);

    std::vector<unsigned char> head { 'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, (unsigned char) channels };
    putLe16 (head, preSkip);
    putLe32 (head, 48000);
    putLe16 (head, 0);
    head.push_back (0);

    std::vector<unsigned char> tags { 'O', 'p', 'u', 's', 'T', 'a', 'g', 's' };
    putLe32 (tags, 4);
    tags.insert (tags.end(), { 't', 'e', 's', 't' });
    putLe32 (tags, 0);

    ogg_int64_t packetNumber = 0;
    // Packets must be put in stream order, because the packet number counts up with each call.
    // libogg copies the bytes, so `data` may go away afterwards.
    auto putPacket = [&] (std::vector<unsigned char>& data, bool first, bool last, ogg_int64_t granule)
    {
        ogg_packet packet {};
        packet.packet = data.data();
        packet.bytes = (long) data.size();
        packet.b_o_s = first ? 1 : 0;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = granule;
        packet.packetno = packetNumber++;
        ogg_stream_packetin (&stream, &packet);
    };

    // Ogg Opus wants the identification header alone on the first page and the audio to begin on a
    // fresh page after the tags, hence a flush after each.
    putPacket (head, true, false, 0);
    writePages (stream, out, true);
    putPacket (tags, false, false, 0);
    writePages (stream, out, true);

    // The decoder drops the pre-skip from the front, so the input is padded by that much at the end;
    // the last granule position trims the padding off again.
    const juce::int64 total = numSamples + preSkip;
    // Rounds up to whole frames. With 48000 samples and a pre-skip of 312, total is 48312, which
    // takes 51 frames or 48960 samples.
    const int numFrames = (int) ((total + frameSamples - 1) / frameSamples);
    std::vector<float> interleaved ((size_t) (frameSamples * channels));
    std::vector<unsigned char> packet (4000);
    bool ok = true;

    for (int frame = 0; frame < numFrames && ok; ++frame)
    {
        for (int i = 0; i < frameSamples; ++i)
        {
            const int source = frame * frameSamples + i;
            for (int ch = 0; ch < channels; ++ch)
                interleaved[(size_t) (i * channels + ch)] = source < numSamples ? audio.getSample (ch, source) : 0.0f;
        }

        const auto bytes = opus_encode_float (encoder, interleaved.data(), frameSamples, packet.data(),
                                              (opus_int32) packet.size());
        ok = bytes > 0;

        if (ok)
        {
            std::vector<unsigned char> data (packet.begin(), packet.begin() + bytes);
            const bool last = frame == numFrames - 1;
            // The position counts samples per channel, pre-skip included. In the example above the
            // last packet says 48312 rather than 48960, so 648 padded samples are cut.
            putPacket (data, false, last, last ? total : (juce::int64) (frame + 1) * frameSamples);
            writePages (stream, out, false);
        }
    }

    // Pushes out the remaining packets, with the end-of-stream mark if the loop got that far. A
    // failed encode also comes through here, so the stream and encoder are freed either way.
    writePages (stream, out, true);
    ogg_stream_clear (&stream);
    opus_encoder_destroy (encoder);
    out.flush();
    return ok && out.getStatus().wasOk();
}

juce::AudioBuffer<float> readWholeFile (const juce::File& file, double* sampleRate, int* bitsPerSample)
{
    juce::AudioFormatManager manager;
    solvantrix::registerAudioFormats (manager);
    std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));

    if (reader == nullptr)
        return {};

    // Both outputs keep the caller's values when the file is unreadable.
    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    if (bitsPerSample != nullptr)
        *bitsPerSample = (int) reader->bitsPerSample;

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

double bestCorrelation (const float* a, const float* b, int numSamples, int maxLag)
{
    double best = -1.0;

    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (int i = 0; i + lag < numSamples; ++i)
        {
            ab += (double) a[i] * b[i + lag];
            aa += (double) a[i] * a[i];
            bb += (double) b[i + lag] * b[i + lag];
        }
        // Both energies cover the same overlap as the product, so a change of gain does not
        // matter: b = 0.5 * a still scores 1. Silence is skipped, and if no lag has signal the
        // result stays -1.
        if (aa > 0.0 && bb > 0.0)
            best = std::max (best, ab / std::sqrt (aa * bb));
    }

    return best;
}

} // namespace iotest
