/*
 * Connects libopusfile to JUCE's reader interface. Three callbacks let the library read, seek and
 * tell on a juce::InputStream, and OpusReader decodes packets into an interleaved buffer from
 * which readSamples() hands out as much as each call wants. What is left over stays pending
 * together with the file position it belongs to, so consecutive reads continue without seeking.
 * createReaderFor() accepts a file only if the constructor found a length and channels, and
 * settles who owns the stream if not.
 */
#include "ui/content/OpusAudioFormat.h"

#include <opusfile.h>

#include <cstdio>
#include <vector>

namespace solvantrix
{

namespace
{
constexpr double opusSampleRate = 48000.0;
constexpr int maxFrameSamples = 5760; // the longest Opus packet: 120 ms at 48 kHz
constexpr int maxConsecutiveHoles = 64;

int readCallback (void* stream, unsigned char* buffer, int numBytes)
{
    return static_cast<juce::InputStream*> (stream)->read (buffer, numBytes);
}

// Turns the C-style origin into an absolute position, as JUCE streams know no other kind. With a
// length of 1000 bytes, SEEK_END and an offset of -100 give 900. Returns 0 on success and -1 on
// failure, as fseek-like callbacks do.
int seekCallback (void* stream, opus_int64 offset, int whence)
{
    auto* in = static_cast<juce::InputStream*> (stream);
    juce::int64 target = offset;

    if (whence == SEEK_CUR)
        target += in->getPosition();
    else if (whence == SEEK_END)
    {
        const auto total = in->getTotalLength();
        // The end is unknown, so a position relative to it cannot be worked out.
        if (total < 0)
            return -1;
        target += total;
    }

    if (target < 0)
        return -1;

    return in->setPosition (target) ? 0 : -1;
}

opus_int64 tellCallback (void* stream)
{
    return static_cast<juce::InputStream*> (stream)->getPosition();
}

class OpusReader final : public juce::AudioFormatReader
{
public:
    explicit OpusReader (juce::InputStream* in) : juce::AudioFormatReader (in, "Opus file")
    {
        // The close callback is null because the stream belongs to the AudioFormatReader base,
        // which deletes it; op_free must not close it as well.
        const OpusFileCallbacks callbacks { readCallback, seekCallback, tellCallback, nullptr };
        int error = 0;
        opusFile = op_open_callbacks (input, &callbacks, nullptr, 0, &error);

        if (opusFile == nullptr)
            return;

        // Link -1 asks for the length of the whole file, summed over its links.
        const auto total = op_pcm_total (opusFile, -1);
        int channels = 0;

        for (int link = 0; link < op_link_count (opusFile); ++link)
            if (const auto* head = op_head (opusFile, link))
                channels = juce::jmax (channels, head->channel_count);

        // An unseekable stream gives no length; the player needs one, so such a file is refused.
        if (total < 0 || channels <= 0)
            return;

        sampleRate = opusSampleRate;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        lengthInSamples = total;
        numChannels = (unsigned int) channels;
        // Room for the longest packet at the largest channel count, so reading never has to grow
        // the buffer; stereo needs 2 * 5760 = 11520 floats.
        decoded.resize ((size_t) channels * maxFrameSamples);
        ok = true;
    }

    // Runs before the base destructor deletes the stream, so the decoder goes first.
    ~OpusReader() override
    {
        if (opusFile != nullptr)
            op_free (opusFile);
    }

    bool ok = false;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        // Silences what lies past the end of the file and shortens numSamples to match, so a read
        // entirely beyond the end succeeds with silence.
        clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                           startSampleInFile, numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        if (startSampleInFile != nextSample)
        {
            // The pending samples belong to the old position and would otherwise be played at the
            // new one.
            pendingCount = 0;

            if (op_pcm_seek (opusFile, startSampleInFile) != 0)
            {
                // Matches no valid start sample, so the next read is forced to seek again.
                nextSample = -1;
                clear (destChannels, numDestChannels, startOffsetInDestBuffer, numSamples);
                return false;
            }
            nextSample = startSampleInFile;
        }

        int done = 0;
        int holes = 0;

        while (done < numSamples)
        {
            // Decodes only when the previous packet is used up. If a packet gives 960 samples and
            // reads ask for 512, the first leaves 448 pending; the second takes those and 64 from
            // the next packet.
            if (pendingCount == 0)
            {
                int link = 0;
                const auto got = op_read_float (opusFile, decoded.data(), (int) decoded.size(), &link);

                // A hole is a gap in the data that decoding can continue after. The limit of 64 in
                // a row keeps a badly damaged file from holding up the read; the next one counts
                // as an error.
                if (got == OP_HOLE && ++holes <= maxConsecutiveHoles)
                    continue;

                if (got <= 0)
                {
                    // End of data or a damaged stream: the rest of the block stays silent.
                    if (got < 0)
                        nextSample = -1;
                    clear (destChannels, numDestChannels, startOffsetInDestBuffer + done, numSamples - done);
                    return got == 0;
                }

                holes = 0;
                const auto* head = op_head (opusFile, link);
                // Samples are interleaved by the channel count of the link they came from, which
                // can differ from numChannels in a chained file.
                pendingChannels = head != nullptr ? head->channel_count : (int) numChannels;
                pendingOffset = 0;
                pendingCount = got;
            }

            const int useful = juce::jmin (pendingCount, numSamples - done);

            for (int ch = 0; ch < numDestChannels; ++ch)
            {
                if (destChannels[ch] == nullptr)
                    continue;

                auto* dest = reinterpret_cast<float*> (destChannels[ch]) + startOffsetInDestBuffer + done;

                // With stereo data and pendingOffset 512, the first right-channel sample is at 512
                // * 2 + 1 = 1025.
                if (ch < pendingChannels)
                    for (int i = 0; i < useful; ++i)
                        dest[i] = decoded[(size_t) ((pendingOffset + i) * pendingChannels + ch)];
                else
                    juce::FloatVectorOperations::clear (dest, useful);
            }

            done += useful;
            pendingOffset += useful;
            pendingCount -= useful;
            nextSample += useful;
        }

        return true;
    }

private:
    // JUCE passes int pointers even for floating-point readers; usesFloatingPointData says that
    // they hold floats, hence the casts. Null channels are ones the caller does not want.
    static void clear (int* const* destChannels, int numDestChannels, int offset, int numSamples)
    {
        for (int ch = 0; ch < numDestChannels; ++ch)
            if (destChannels[ch] != nullptr)
                juce::FloatVectorOperations::clear (reinterpret_cast<float*> (destChannels[ch]) + offset, numSamples);
    }

    OggOpusFile* opusFile = nullptr;
    juce::int64 nextSample = 0; // the file position of the next sample handed out (pending ones first)
    std::vector<float> decoded; // interleaved samples of the last decoded packet
    int pendingOffset = 0;      // first sample of `decoded` not yet handed out
    int pendingCount = 0;
    int pendingChannels = 0;
};
} // namespace

OpusAudioFormat::OpusAudioFormat() : juce::AudioFormat ("Opus file", ".opus") {}

juce::Array<int> OpusAudioFormat::getPossibleSampleRates() { return { 48000 }; }
juce::Array<int> OpusAudioFormat::getPossibleBitDepths() { return { 32 }; }
bool OpusAudioFormat::canDoStereo() { return true; }
bool OpusAudioFormat::canDoMono() { return true; }
bool OpusAudioFormat::isCompressed() { return true; }

juce::AudioFormatReader* OpusAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                           bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    auto reader = std::make_unique<OpusReader> (sourceStream);

    if (reader->ok)
        return reader.release();

    // The reader deletes its input when it goes out of scope; clearing the pointer leaves the
    // stream to the caller.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    return nullptr;
}

juce::AudioFormatWriter* OpusAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                           const juce::StringPairArray&, int)
{
    return nullptr;
}

} // namespace solvantrix
