/*
 * Picks notes, timing and a target loudness from a category name, then lays the notes out as
 * sample-positioned MIDI events for a render loop to consume in order.
 */
#include "presets/AuditionPhrase.h"

#include <algorithm>

namespace solvantrix
{

AuditionPhrase getAuditionPhrase (const juce::String& category)
{
    // Tested first, so a name containing both "Bass" and "Lead" gets the bass phrase.
    if (category.contains ("Bass"))
        return { { { 48 }, { 43 }, { 48 }, { 51 }, { 46 }, { 48 } }, 0.35, 0.08, -13.0f };
    if (category.contains ("Lead"))
        return { { { 60 }, { 64 }, { 67 }, { 72 }, { 70 }, { 67 } }, 0.45, 0.05, -14.0f };
    if (category == "Pads")
        return { { { 48, 55, 60, 64 }, { 45, 52, 57, 64 } }, 2.4, 0.3, -16.0f };
    if (category == "Plucks" || category == "Keys")
        return { { { 60, 64, 67 }, { 57, 60, 64 }, { 62, 65, 69 }, { 60, 64, 67, 72 } }, 0.6, 0.1, -15.0f };
    if (category == "Sequences")
        return { { { 48, 55 } }, 4.0, 0.2, -15.0f };
    return { { { 48, 55 } }, 3.5, 0.3, -16.0f };
}

AuditionEvents makeAuditionEvents (const AuditionPhrase& phrase)
{
    AuditionEvents result;
    juce::int64 position = 2400; // 50 ms of silence first

    const auto noteSamples = (juce::int64) (phrase.noteLength * auditionSampleRate);
    const auto gapSamples = (juce::int64) (phrase.gap * auditionSampleRate);

    for (const auto& group : phrase.noteGroups)
    {
        for (const auto note : group)
        {
            result.events.emplace_back (position, juce::MidiMessage::noteOn (1, note, 0.8f));
            result.events.emplace_back (position + noteSamples, juce::MidiMessage::noteOff (1, note, (juce::uint8)0));
        }
        // Bass groups last 16800 samples plus a 3840 gap, so they start at 2400, 23040 and so on;
        // six of them and the tail make 150240 samples.
        position += noteSamples + gapSamples;
    }

    result.length = position + 24000; // a 500 ms tail

    // A chord appends each note's on and off as a pair, so its later note-ons follow an earlier
    // note-off in the list. Stability keeps a note-off ahead of the next group's note-on if the
    // gap is zero.
    std::stable_sort (result.events.begin(), result.events.end(),
                      [] (const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

} // namespace solvantrix
