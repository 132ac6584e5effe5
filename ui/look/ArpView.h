#pragma once

#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace solvantrix
{
/** The 16 notes, as semitones above C, that a pattern (0 Up, 1 Down, 2 Up/Down, 3 Random, 4 Order
    Played) plays over `octaves` (1 to 4) of a held C major chord. Random starts from the same seed on
    every call, so its picture never changes. */
std::array<int, 16> arpPatternNotes (int pattern, int octaves);

/** The arpeggio the current settings would play on C, E and G held, with gate, swing and octave bands;
    dimmed with a hint while the arpeggiator is not the performance mode. Takes no clicks. */
class ArpView : public juce::Component, public Animated
{
public:
    explicit ArpView (juce::AudioProcessorValueTreeState& tree);

    void tick() override;
    void paint (juce::Graphics& g) override;

private:
    enum Value
    {
        mode,
        pattern,
        octaves,
        gate,
        swing,
        numValues
    };

    std::array<std::atomic<float>*, numValues> values{};
    std::array<float, numValues> seen{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpView)
};
} // namespace solvantrix
