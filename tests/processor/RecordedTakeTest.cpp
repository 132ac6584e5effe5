// The standalone's take holds the output as it left the block, channel by channel; a mono output
// is recorded on both channels of the take.

#include "support/ProcessorHarness.h"

#include "ui/content/OutputRecorder.h"

#include <cmath>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Records `blocks` blocks of a 0.5 input on the first channel (the second silent) through the
    // external input, and returns the take read back.
    juce::AudioBuffer<float> recordTake (int outputChannels, int blocks, juce::AudioBuffer<float>& lastOutput)
    {
        WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
        SolvantrixAudioProcessor processor (true);
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        processor.setBusesLayout (layout);
        setParameter (processor, "syn.extLevel", 100.0f);
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);

        const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                              .getChildFile ("take" + juce::String (outputChannels) + ".wav");
        juce::String error;
        EXPECT_TRUE (processor.getRecorder()->start (file, 48000.0, 0, &error)) << error;

        juce::AudioBuffer<float> buffer (outputChannels, 256);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, 256);
            processor.processBlock (buffer, midi);
        }
        lastOutput.makeCopyOf (buffer);
        processor.getRecorder()->stop();

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        juce::AudioBuffer<float> take;
        if (reader == nullptr)
        {
            ADD_FAILURE() << "no take at " << file.getFullPathName();
            return take;
        }
        take.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&take, 0, (int) reader->lengthInSamples, 0, true, true);
        return take;
    }
} // namespace

TEST (RecordedTake, HoldsEachOutputChannelAndAMonoOutputOnBoth)
{
    for (int channels : { 2, 1 })
    {
        juce::AudioBuffer<float> output;
        const auto take = recordTake (channels, 40, output);
        ASSERT_EQ (take.getNumChannels(), 2) << channels;
        ASSERT_EQ (take.getNumSamples(), 40 * 256) << channels;

        // The last block of the take is the last output block, sample for sample (24-bit steps).
        const auto offset = 39 * 256;
        ASSERT_GT (output.getMagnitude (0, 0, 256), 0.4f) << "the input reaches the output";
        for (int i = 0; i < 256; ++i)
        {
            const auto left = output.getSample (0, i);
            const auto right = channels > 1 ? output.getSample (1, i) : left;
            ASSERT_NEAR (take.getSample (0, offset + i), left, 1.0e-4f) << channels << " @ " << i;
            ASSERT_NEAR (take.getSample (1, offset + i), right, 1.0e-4f) << channels << " @ " << i;
        }
    }
}
} // namespace solvantrix
