#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"

namespace solvantrix
{

SolvantrixAudioProcessorEditor::SolvantrixAudioProcessorEditor (SolvantrixAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setResizable (true, true);
    setResizeLimits (720, 450, 2880, 1800);
    setSize (1080, 675);
}

void SolvantrixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15171c));
    g.setColour (juce::Colour (0xffe8eaf0));
    g.setFont (juce::Font (40.0f, juce::Font::bold));
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}

} // namespace solvantrix
