#include "ui/content/AudioFilePlayer.h"

#include "ui/content/AudioFormats.h"

#include <cmath>

namespace solvantrix
{

namespace
{
// A non-looping file this close to its end counts as finished when play is pressed.
constexpr double endToleranceSeconds = 0.01;
} // namespace

AudioFilePlayer::AudioFilePlayer()
{
    registerAudioFormats (formatManager);
    readerThread.startThread();
}

AudioFilePlayer::~AudioFilePlayer()
{
    transport.setSource (nullptr);
    readerSource.reset();
    readerThread.stopThread (threadStopTimeoutMs);
}

bool AudioFilePlayer::open (const juce::File& file, juce::String* error)
{
    const auto fail = [error] (const juce::String& text)
    {
        if (error != nullptr)
            *error = text;
        return false;
    };

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return fail ("File not found: " + file.getFullPathName());

    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

    // Refused as unreadable: a reader without channels or rate would play nothing or at the wrong
    // pitch, and one without samples would make JUCE's looping source divide by its length of zero.
    if (reader == nullptr || reader->numChannels == 0 || ! (reader->sampleRate > 0.0)
        || ! std::isfinite (reader->sampleRate) || reader->lengthInSamples <= 0)
    {
        return fail ("\"" + file.getFileName() + "\" is not a supported audio file.\nSupported: "
                     + formatManager.getWildcardForAllFormats().replace (";", "  "));
    }

    const auto channels = (int) reader->numChannels;
    const auto sourceRate = reader->sampleRate;

    auto source = std::make_unique<juce::AudioFormatReaderSource> (reader.release(), true);
    source->setLooping (looping);

    transport.stop();
    transport.setSource (source.get(), readAheadSamples, &readerThread, sourceRate, juce::jmin (channels, 2));

    // The transport no longer reads the previous source, so it may go now.
    readerSource = std::move (source);
    currentFile = file;
    fileChannels.store (channels);
    return true;
}

void AudioFilePlayer::play()
{
    if (readerSource == nullptr)
        return;

    if (! looping && positionSeconds() >= lengthSeconds() - endToleranceSeconds)
        transport.setPosition (0.0);

    transport.start();
}

void AudioFilePlayer::pause()
{
    transport.stop();
}

void AudioFilePlayer::stopAndRewind()
{
    transport.stop();
    transport.setPosition (0.0);
}

void AudioFilePlayer::setLooping (bool shouldLoop)
{
    looping = shouldLoop;

    if (readerSource != nullptr)
        readerSource->setLooping (shouldLoop);
}

void AudioFilePlayer::setPositionSeconds (double seconds)
{
    if (std::isnan (seconds))
        return;

    transport.setPosition (juce::jlimit (0.0, juce::jmax (0.0, lengthSeconds()), seconds));
}

double AudioFilePlayer::lengthSeconds() const
{
    return transport.getLengthInSeconds();
}

double AudioFilePlayer::positionSeconds() const
{
    return transport.getCurrentPosition();
}

bool AudioFilePlayer::isPlaying() const
{
    return transport.isPlaying();
}

bool AudioFilePlayer::hasFile() const
{
    return readerSource != nullptr;
}

void AudioFilePlayer::prepare (double sampleRate, int blockSize)
{
    // A rate of 0 would make the transport's resampling ratio infinite.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
    {
        release();
        return;
    }

    transport.prepareToPlay (juce::jmax (blockSize, 1), sampleRate);
    prepared.store (true);
}

void AudioFilePlayer::release()
{
    prepared.store (false);
    transport.releaseResources();
}

void AudioFilePlayer::renderBlock (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    numChannels = juce::jlimit (0, juce::jmin (2, buffer.getNumChannels()), numChannels);
    numSamples = juce::jlimit (0, buffer.getNumSamples(), numSamples);

    if (numChannels == 0 || numSamples == 0)
        return;

    for (int ch = 0; ch < numChannels; ++ch)
        buffer.clear (ch, 0, numSamples);

    if (! prepared.load())
        return;

    // A view of the first channels only (it refers to the buffer's memory; no allocation), so the
    // transport never touches the channels the caller did not ask for.
    juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), numChannels, numSamples);
    transport.getNextAudioBlock (juce::AudioSourceChannelInfo (view));

    if (numChannels > 1 && fileChannels.load() == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

} // namespace solvantrix
