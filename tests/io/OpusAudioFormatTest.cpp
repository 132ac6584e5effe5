#include "IoTestFiles.h"

#include "ui/content/OpusAudioFormat.h"

#include <gtest/gtest.h>

namespace
{
// A stereo file reads back at 48 kHz with its exact length and its channels in order, and a read
// that jumps (a seek) gives the same audio as reading straight through.
TEST (OpusAudioFormat, ReadsStereoInOrderAndSeeks)
{
    juce::AudioBuffer<float> source (2, 48000);
    for (int i = 0; i < source.getNumSamples(); ++i)
    {
        source.setSample (0, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / 48000.0));
        source.setSample (1, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 660.0 * i / 48000.0));
    }
    const auto file = iotest::testFolder().getChildFile ("stereo.opus");
    ASSERT_TRUE (iotest::writeOpusFile (file, source));

    solvantrix::OpusAudioFormat opus;
    std::unique_ptr<juce::AudioFormatReader> reader (opus.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->lengthInSamples, 48000);
    EXPECT_TRUE (reader->usesFloatingPointData);

    juce::AudioBuffer<float> whole (2, 48000);
    ASSERT_TRUE (reader->read (&whole, 0, 48000, 0, true, true));
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_GT (iotest::bestCorrelation (source.getReadPointer (ch), whole.getReadPointer (ch), 48000, 0), 0.99)
            << "channel " << ch;

    // Back to the middle, then straight on across the next read's start.
    juce::AudioBuffer<float> part (2, 3000);
    ASSERT_TRUE (reader->read (&part, 0, 1000, 30000, true, true));
    ASSERT_TRUE (reader->read (&part, 1000, 2000, 31000, true, true));
    // The decoder needs a while after a seek to settle its band energies, so the jump is compared by
    // shape and by its settled end rather than sample by sample from its first sample.
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* straight = whole.getReadPointer (ch, 30000);
        EXPECT_GT (iotest::bestCorrelation (straight, part.getReadPointer (ch), 3000, 0), 0.99) << "channel " << ch;
        for (int i = 2500; i < 3000; ++i)
            ASSERT_NEAR (part.getSample (ch, i), straight[i], 0.02) << "channel " << ch << ", sample " << i;
    }

    // Past the end: silence, no failure.
    juce::AudioBuffer<float> beyond (2, 512);
    beyond.clear();
    reader->read (&beyond, 0, 512, 47800, true, true);
    EXPECT_EQ (beyond.getMagnitude (300, 212), 0.0f);
}

// Data that is not Opus gives no reader and leaves the caller's stream alone when asked to; there is
// no writer.
TEST (OpusAudioFormat, RefusesOtherDataAndHasNoWriter)
{
    solvantrix::OpusAudioFormat opus;
    juce::MemoryInputStream notOpus ("OggS but nothing sensible follows", 33, false);
    EXPECT_EQ (opus.createReaderFor (&notOpus, false), nullptr);
    EXPECT_EQ (notOpus.getTotalLength(), 33); // still alive: not deleted

    juce::MemoryOutputStream out;
    EXPECT_EQ (opus.createWriterFor (&out, 48000.0, 2, 16, {}, 0), nullptr);
    EXPECT_TRUE (opus.getFileExtensions().contains (".opus"));
}
} // namespace
