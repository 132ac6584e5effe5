#pragma once

// The views on a real processor: parameters set as a host sets them (NaN included), notes played
// through real blocks of 512 at 48 kHz, and the colour reading the view tests share.

#include "ui/controls/ControlTestRig.h"
#include "ui/look/Skins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ui_test
{
class ViewTestRig : public ControlTestRig
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    /** Plain value as the host sends it (normalised, notifying). */
    void set (const juce::String& id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    /** A NaN passes JUCE's range clamp and reaches the raw value. */
    void setNaN (const juce::String& id)
    {
        parameter (id).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    }

    bool rangeHoldsZero (const juce::String& id)
    {
        const auto& range = parameter (id).getNormalisableRange();
        return range.start <= 0.0f && range.end >= 0.0f;
    }

    void prepare()
    {
        if (prepared)
            return;

        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        prepared = true;
    }

    /** One block of the processor, with these MIDI events at its start. */
    void block (const juce::MidiBuffer& midi = {})
    {
        prepare();
        juce::AudioBuffer<float> buffer (juce::jmax (2, processor->getTotalNumOutputChannels()), blockSize);
        buffer.clear();
        auto events = midi;
        processor->processBlock (buffer, events);
    }

    void notesOn (std::initializer_list<int> notes)
    {
        juce::MidiBuffer midi;
        for (auto note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 0);
        block (midi);
    }

private:
    bool prepared = false;
};

/** The palette colour over the view's panel (`well` over `background`) with the given alpha. */
inline juce::Colour overPanel (juce::Colour colour)
{
    const auto panel = composed (solvantrix::currentPalette.well, solvantrix::currentPalette.background);
    return composed (colour, panel);
}

/** Whether a pixel's hue lies within `degrees` of the colour's and its saturation is above 0.3. */
inline bool sameHue (juce::Colour pixel, juce::Colour colour, float degrees = 10.0f)
{
    auto difference = std::abs (pixel.getHue() - colour.getHue()) * 360.0f;
    difference = juce::jmin (difference, 360.0f - difference);
    return pixel.getSaturation() > 0.3f && difference <= degrees;
}
} // namespace ui_test
