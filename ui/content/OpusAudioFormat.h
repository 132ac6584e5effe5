#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace solvantrix
{

/** Reads Ogg Opus files (".opus") through libopusfile; JUCE 7 has no Opus format of its own.

    Opus always decodes at 48 kHz. The reader reports the largest channel count of any link in the
    file (links with fewer channels leave the rest silent), the length with the encoder's pre-skip
    already removed, and floating-point samples. Reads are sequential decodes: the rest of a decoded
    packet is kept for the next read, and a read that does not continue where the last one ended seeks. There is no writer: recording to Opus is not offered. */
class OpusAudioFormat final : public juce::AudioFormat
{
public:
    OpusAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    using juce::AudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues,
                                              int qualityOptionIndex) override;
};

} // namespace solvantrix
