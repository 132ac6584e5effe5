// A learned controller drives its parameter from the block road, the first parameter of the list
// included: it lands where the value / 127 set by hand lands. Channel-mode controllers are not learned.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (LearnEdges, TheFirstParameterOfTheListFollowsItsLearnedController)
{
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto* first = processor.getParameters()[0];
    ASSERT_EQ (dynamic_cast<juce::RangedAudioParameter*> (first)->getParameterID(), "syn.osc1.wave");

    SolvantrixAudioProcessor byHand (false);
    auto* reference = byHand.getParameters()[0];

    processor.getMidiLearn().assign (20, 0);
    for (const auto value : { 127, 0, 64, 127 })
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, value), 10);
        processor.processBlock (buffer, midi);
        reference->setValueNotifyingHost ((float)value / 127.0f);
        EXPECT_EQ (first->getValue(), reference->getValue()) << value;
    }
}

TEST (LearnEdges, ChannelModeControllersLeaveAnArmedLearnWaiting)
{
    // Controllers 120 and up are channel-mode messages, not controls: an armed parameter waits for the
    // next controller below 120.
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    processor.getMidiLearn().arm (5);

    juce::AudioBuffer<float> buffer (2, 256);
    for (const auto controller : { 120, 121, 123, 127 })
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 127), 0);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getMidiLearn().getArmed(), 5) << controller;
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 119, 127), 0);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getMidiLearn().getArmed(), -1);
    EXPECT_EQ (processor.getMidiLearn().parameterFor (119), 5);
}

} // namespace solvantrix
