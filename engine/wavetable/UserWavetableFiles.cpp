#include "engine/wavetable/UserWavetableFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace solvantrix
{

namespace
{
    constexpr int maxSamples = Wavetable::maxFrames * Wavetable::frameSize; // 524288
    constexpr int minSamples = 16;
    constexpr int maxSingleCycle = 2 * Wavetable::frameSize; // 4096
    constexpr int maxChannels = 8;
    constexpr int maxNameLength = 48;
    constexpr int bytesPerFrameInState = Wavetable::frameSize * 2;
    constexpr float stateScale = 32767.0f;
    constexpr float silenceThreshold = 0.00001f;

    constexpr const char* base64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    WavetableReadResult failure (const char* message)
    {
        return { nullptr, message };
    }

    constexpr int32_t chunkName (const char (&name)[5]) noexcept
    {
        return (int32_t)((uint32_t)(uint8_t)name[0] | ((uint32_t)(uint8_t)name[1] << 8) |
                         ((uint32_t)(uint8_t)name[2] << 16) | ((uint32_t)(uint8_t)name[3] << 24));
    }

    enum class HeaderCheck
    {
        sound,
        unreadable,   // not RIFF/RF64 WAVE, too many channels, or a chunk that cannot be bounded
        dataTruncated // the data chunk claims more bytes than the file holds
    };

    constexpr juce::int64 maxFormatChunkBytes = 1024;

    // Where the parts JUCE's reader needs lie in the file: the format chunk and the sound data.
    struct WavLayout
    {
        HeaderCheck check = HeaderCheck::unreadable;
        juce::int64 formatStart = 0, formatLength = 0;
        juce::int64 dataStart = 0, dataLength = 0;
    };

    // Walks the RIFF (or RF64) chunks using only fixed-size reads, before JUCE's reader sees the stream:
    // the format chunk must fit inside the file and name at most 8 channels; every other chunk is only
    // stepped over, however large, so no metadata is ever read into memory.
    WavLayout checkWavHeader (juce::InputStream& in)
    {
        WavLayout layout;
        const auto total = in.getTotalLength();
        if (total < 12 || !in.setPosition (0))
            return layout;

        const auto magic = in.readInt();
        if (magic != chunkName ("RIFF") && magic != chunkName ("RF64"))
            return layout;
        const auto isRf64 = magic == chunkName ("RF64");
        auto riffEnd = juce::jmin (total, (juce::int64) (uint32_t)in.readInt() + 8);
        if (in.readInt() != chunkName ("WAVE"))
            return layout;

        juce::int64 rf64DataLength = -1;
        if (isRf64)
        {
            // The sizes live in the "ds64" chunk that must come first: RIFF size, then data size (64-bit each).
            if (total < 36 || in.readInt() != chunkName ("ds64") || (uint32_t)in.readInt() < 24)
                return layout;
            const auto riffSize = in.readInt64();
            rf64DataLength = in.readInt64();
            if (riffSize < 4 || rf64DataLength < 0)
                return layout;
            riffEnd = juce::jmin (total, riffSize + 8);
        }

        bool haveFormat = false;
        juce::int64 position = 12;

        while (position + 8 <= riffEnd)
        {
            in.setPosition (position);
            const auto type = in.readInt();
            auto length = (juce::int64) (uint32_t)in.readInt();
            const auto body = position + 8;
            if (type == chunkName ("data") && isRf64 && length == 0xffffffff)
                length = rf64DataLength;
            const auto fits = body + length <= total;

            if (type == chunkName ("fmt "))
            {
                if (length < 16 || length > maxFormatChunkBytes || !fits)
                    return layout;
                in.readShort(); // format tag: JUCE's reader judges it
                const auto channels = (int)(uint16_t)in.readShort();
                if (channels < 1 || channels > maxChannels)
                    return layout;
                haveFormat = true;
                layout.formatStart = body;
                layout.formatLength = length;
            }
            else if (type == chunkName ("data"))
            {
                if (!haveFormat)
                    return layout;
                layout.check = fits ? HeaderCheck::sound : HeaderCheck::dataTruncated;
                layout.dataStart = body;
                layout.dataLength = length;
                break;
            }

            position = body + length + (length & 1);
        }

        in.setPosition (0);
        return layout;
    }

    // The file as a plain RIFF WAVE holding only its format chunk and its sound data, read from the file
    // on demand: JUCE's reader never meets a large metadata chunk, and RF64 sizes reach it as RIFF sizes
    // (a table's data is far below 4 GiB).
    class SoundOnlyWavStream final : public juce::InputStream
    {
    public:
        SoundOnlyWavStream (std::unique_ptr<juce::InputStream> file, const WavLayout& layout)
            : source (std::move (file)), dataStart (layout.dataStart)
        {
            dataLength = juce::jmin (layout.dataLength, (juce::int64)0xfffffff0 - 64 - layout.formatLength);
            juce::MemoryOutputStream out (header, false);
            out.writeInt (chunkName ("RIFF"));
            out.writeInt ((int)(uint32_t)(4 + 8 + layout.formatLength + (layout.formatLength & 1) + 8 + dataLength));
            out.writeInt (chunkName ("WAVE"));
            out.writeInt (chunkName ("fmt "));
            out.writeInt ((int)layout.formatLength);
            source->setPosition (layout.formatStart);
            out.writeFromInputStream (*source, layout.formatLength);
            if ((layout.formatLength & 1) != 0)
                out.writeByte (0);
            out.writeInt (chunkName ("data"));
            out.writeInt ((int)(uint32_t)dataLength);
        }

        juce::int64 getTotalLength() override { return (juce::int64)header.getSize() + dataLength; }
        bool isExhausted() override { return position >= getTotalLength(); }
        juce::int64 getPosition() override { return position; }

        bool setPosition (juce::int64 newPosition) override
        {
            position = juce::jlimit ((juce::int64)0, getTotalLength(), newPosition);
            return true;
        }

        int read (void* destination, int maxBytes) override
        {
            auto* out = static_cast<char*> (destination);
            int done = 0;
            const auto headerBytes = (juce::int64)header.getSize();

            if (position < headerBytes && maxBytes > 0)
            {
                const auto n = (int)juce::jmin ((juce::int64)maxBytes, headerBytes - position);
                std::memcpy (out, static_cast<const char*> (header.getData()) + position, (size_t)n);
                position += n;
                done += n;
            }

            const auto wanted = (int)juce::jmin ((juce::int64) (maxBytes - done), getTotalLength() - position);
            if (wanted > 0 && source->setPosition (dataStart + position - headerBytes))
            {
                const auto got = source->read (out + done, wanted);
                if (got > 0)
                {
                    position += got;
                    done += got;
                }
            }
            return done;
        }

    private:
        std::unique_ptr<juce::InputStream> source;
        juce::MemoryBlock header;
        juce::int64 dataStart = 0, dataLength = 0, position = 0;
    };

    std::vector<std::vector<float>> splitFrames (const std::vector<float>& mono)
    {
        std::vector<std::vector<float>> frames ((size_t)mono.size() / Wavetable::frameSize);
        for (size_t f = 0; f < frames.size(); ++f)
        {
            const auto first = mono.begin() + (std::ptrdiff_t) (f * Wavetable::frameSize);
            frames[f].assign (first, first + Wavetable::frameSize);
        }
        return frames;
    }

    // One cycle of n samples, read around the loop by linear interpolation, as one 2048-sample frame.
    std::vector<float> resampleCycle (const std::vector<float>& mono)
    {
        const auto n = mono.size();
        std::vector<float> frame ((size_t)Wavetable::frameSize);
        for (size_t i = 0; i < frame.size(); ++i)
        {
            const double e = (double)i * (double)n / (double)Wavetable::frameSize;
            const auto k = (size_t)e;
            const auto f = (float)(e - (double)k);
            const auto a = mono[k % n];
            frame[i] = a + (mono[(k + 1) % n] - a) * f;
        }
        return frame;
    }

    // Digits only, at most nine of them.
    bool parseCount (juce::StringRef text, juce::int64& value)
    {
        const juce::String s (text);
        if (s.isEmpty() || s.length() > 9 || !s.containsOnly ("0123456789"))
            return false;
        value = s.getLargeIntValue();
        return true;
    }
} // namespace

juce::File getUserWavetableFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORMIVALENTRAXUS")
        .getChildFile ("SOLVANTRIX")
        .getChildFile ("Wavetables");
}

bool writeWavetableWavFile (const Wavetable& table, const juce::File& file)
{
    if (file.isDirectory())
        return false;

    juce::TemporaryFile temporary (file);
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile(), 32768);
        if (!stream->openedOk())
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 32, {}, 0));
        if (writer == nullptr)
            return false; // the stream is still ours and goes with it

        auto* output = stream.release(); // the writer owns it now
        const auto headerBytes = output->getPosition();
        juce::int64 sampleBytes = 0;

        for (const auto& frame : table.frames)
        {
            const float* channels[] = { frame.data() };
            if (!writer->writeFromFloatArrays (channels, 1, (int)frame.size()))
                return false;
            sampleBytes += (juce::int64)frame.size() * (juce::int64)sizeof (float);
        }

        // A full disk shows only in the stream's status: check it before the temporary replaces anything.
        if (!writer->flush())
            return false;
        output->flush();
        if (output->getStatus().failed())
            return false;

        writer.reset(); // completes the header and closes the stream

        // The stream records a failed write but not one that comes up short (the last one on a full disk):
        // only a file of the whole length may replace the target.
        if (temporary.getFile().getSize() != headerBytes + sampleBytes)
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

WavetableReadResult readWavetableFile (const juce::File& file)
{
    if (!file.existsAsFile())
        return failure (wavetableMessages::doesNotExist);

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (!stream->openedOk())
        return failure (wavetableMessages::notReadable);

    return readWavetableFrames (std::move (stream), file.getFileNameWithoutExtension());
}

WavetableReadResult readWavetableFrames (std::unique_ptr<juce::InputStream> stream, const juce::String& name)
{
    if (stream == nullptr)
        return failure (wavetableMessages::notReadable);

    const auto layout = checkWavHeader (*stream);
    const auto header = layout.check;
    if (header == HeaderCheck::unreadable)
        return failure (wavetableMessages::notReadable);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new SoundOnlyWavStream (std::move (stream), layout), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > (unsigned int)maxChannels)
        return failure (wavetableMessages::notReadable);

    const auto n = reader->lengthInSamples;
    if (n < minSamples)
        return failure (wavetableMessages::tooShort);
    if (n > maxSamples)
        return failure (wavetableMessages::tooLong);

    if (header == HeaderCheck::dataTruncated)
        return failure (wavetableMessages::notToTheEnd);

    const auto numChannels = (int)reader->numChannels;
    const auto numSamples = (int)n;
    juce::AudioBuffer<float> channels (numChannels, numSamples);
    if (!reader->read (channels.getArrayOfWritePointers(), numChannels, 0, numSamples))
        return failure (wavetableMessages::notToTheEnd);
    reader.reset();

    std::vector<float> mono ((size_t)numSamples, 0.0f);
    for (int c = 0; c < numChannels; ++c)
    {
        const auto* samples = channels.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
            mono[(size_t)i] += samples[i] / (float)numChannels;
    }

    for (const auto sample : mono)
        if (!std::isfinite (sample))
            return failure (wavetableMessages::invalidSamples);

    std::vector<std::vector<float>> frames;
    if (numSamples % Wavetable::frameSize == 0)
        frames = splitFrames (mono);
    else if (numSamples > maxSingleCycle)
        return failure (wavetableMessages::notWholeFrames);
    else
        frames.push_back (resampleCycle (mono));

    float peak = 0.0f;
    for (const auto& frame : frames)
        for (const auto sample : frame)
            peak = juce::jmax (peak, std::abs (sample));
    if (peak < silenceThreshold)
        return failure (wavetableMessages::silent);

    return { std::make_unique<Wavetable> (name.substring (0, maxNameLength), std::move (frames)), {} };
}

std::unique_ptr<juce::XmlElement> writeUserWavetableState (const Wavetable& table)
{
    juce::MemoryOutputStream bytes;
    for (const auto& frame : table.frames)
        for (const auto sample : frame)
        {
            // Rounded half to even under the default rounding mode; a non-finite sample (never in a
            // built table) would be written as silence.
            auto v = std::nearbyint (sample * stateScale);
            v = std::isfinite (v) ? juce::jlimit (-stateScale, stateScale, v) : 0.0f;
            bytes.writeShort ((short)v);
        }

    auto element = std::make_unique<juce::XmlElement> ("WAVETABLE");
    element->setAttribute ("name", table.name);
    element->setAttribute ("frames", table.getNumFrames());
    element->addTextElement (bytes.getMemoryBlock().toBase64Encoding());
    return element;
}

std::unique_ptr<Wavetable> readUserWavetableState (const juce::XmlElement& element)
{
    if (!element.getTagName().equalsIgnoreCase ("WAVETABLE") || !element.hasAttribute ("frames"))
        return {};

    juce::int64 frames = 0;
    if (!parseCount (element.getStringAttribute ("frames"), frames) || frames < 1 || frames > Wavetable::maxFrames)
        return {};

    // JUCE's decoder trusts the byte count (it allocates it, and "-1" is a huge size) and skips characters
    // outside its alphabet, so the whole text is checked before it is handed over.
    const auto text = element.getAllSubText().trim();
    const auto dot = text.indexOfChar ('.');
    juce::int64 byteCount = 0;
    if (dot < 0 || !parseCount (text.substring (0, dot), byteCount) || byteCount != frames * bytesPerFrameInState)
        return {};

    const auto encoded = text.substring (dot + 1);
    if ((juce::int64)encoded.length() != (byteCount * 8 + 5) / 6 || !encoded.containsOnly (base64Alphabet))
        return {};

    juce::MemoryBlock bytes;
    if (!bytes.fromBase64Encoding (text) || (juce::int64)bytes.getSize() != byteCount)
        return {};

    juce::MemoryInputStream in (bytes, false);
    std::vector<std::vector<float>> table ((size_t)frames);
    for (auto& frame : table)
    {
        frame.resize ((size_t)Wavetable::frameSize);
        for (auto& sample : frame)
            sample = (float)in.readShort() / stateScale;
    }

    const auto name = element.hasAttribute ("name") ? element.getStringAttribute ("name") : juce::String ("User");
    return std::make_unique<Wavetable> (name.substring (0, maxNameLength), std::move (table));
}

} // namespace solvantrix
