// The render loop renders every stretch of audio between two events, down to a single sample: an event
// that changes nothing leaves the output exactly as it is without it, wherever it falls.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // A held note over three blocks of 256, with extra events in the first block.
    std::vector<float> render (const std::vector<std::pair<juce::MidiMessage, int>>& extra)
    {
        SolvantrixAudioProcessor processor (false);
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);

        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, 256);
        for (int b = 0; b < 3; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8)100), 0);
                for (const auto& [message, position] : extra)
                    midi.addEvent (message, position);
            }
            buffer.clear();
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + 256);
        }
        return out;
    }
} // namespace

TEST (RoadSegments, AStretchOfOneSampleBetweenEventsIsRenderedLikeAnyOther)
{
    const auto centre = juce::MidiMessage::pitchWheel (1, 8192); // the bend it already has
    const auto plain = render ({});
    ASSERT_GT (*std::max_element (plain.begin(), plain.end()), 1.0e-3f);

    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::MidiMessage, int>> events;
    };
    const Case cases[] = {
        { "one sample before the block's end", { { centre, 255 } } },
        { "events one sample apart", { { centre, 100 }, { centre, 101 } } },
        { "after the first sample", { { centre, 1 } } },
    };
    for (const auto& c : cases)
    {
        const auto withEvents = render (c.events);
        ASSERT_EQ (withEvents.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ (withEvents[i], plain[i]) << c.what << ": sample " << i;
    }
}

} // namespace solvantrix
