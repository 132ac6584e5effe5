#pragma once

// Drives a real ArpSequencer over a timeline: input events at absolute sample times are cut into host
// blocks of a chosen size, and every output event is collected at its absolute sample time, so a
// scenario can be replayed at several block sizes and must give the same events each time.

#include "engine/arp/ArpSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace solvantrix::testing
{

struct OutEvent
{
    int64_t time;
    juce::MidiMessage message;
};

struct Note
{
    int64_t on;
    int64_t off; // -1 while still sounding at the end of the run
    int note;
    int velocity;

    bool operator== (const Note& other) const
    {
        return on == other.on && off == other.off && note == other.note && velocity == other.velocity;
    }
};

inline std::ostream& operator<< (std::ostream& stream, const Note& n)
{
    return stream << "{on " << n.on << ", off " << n.off << ", note " << n.note << ", vel " << n.velocity << "}";
}

struct ArpDriver
{
    ArpSequencer arp;
    SequencerSteps steps;
    PerformanceSettings settings;
    double bpm = 120.0;
    double hostPosition = 0.0; // quarter notes at the start of the next block
    bool playing = false;
    int blockSize = 512;

    int64_t clock = 0;
    std::vector<OutEvent> output;

    ArpDriver (int mode = 1, double sampleRate = 48000.0)
    {
        settings.mode = mode;
        arp.prepare (sampleRate);
        rate = sampleRate;
    }

    void noteOn (int64_t time, int note, int velocity = 100)
    {
        schedule (time, juce::MidiMessage::noteOn (1, note, (juce::uint8)velocity));
    }
    void noteOff (int64_t time, int note) { schedule (time, juce::MidiMessage::noteOff (1, note)); }
    void schedule (int64_t time, const juce::MidiMessage& m) { input.push_back ({ time, m }); }

    // Runs until the clock reaches `until`, in blocks no longer than blockSize.
    void runUntil (int64_t until)
    {
        std::stable_sort (input.begin(), input.end(),
                          [] (const OutEvent& a, const OutEvent& b) { return a.time < b.time; });

        while (clock < until)
        {
            const auto n = (int)std::min<int64_t> (blockSize, until - clock);
            juce::MidiBuffer in, out;
            for (const auto& e : input)
                if (e.time >= clock && e.time < clock + n)
                    in.addEvent (e.message, (int)(e.time - clock));

            arp.processBlock (in, out, n, settings, steps, bpm, hostPosition, playing);

            for (const auto metadata : out)
            {
                EXPECT_GE (metadata.samplePosition, 0);
                EXPECT_LT (metadata.samplePosition, n);
                output.push_back ({ clock + metadata.samplePosition, metadata.getMessage() });
            }

            if (playing)
                hostPosition += n * (bpm > 0.0 ? juce::jlimit (10.0, 999.0, bpm) : 120.0) / (60.0 * rate);
            clock += n;
        }
    }

    // The notes played, paired note-on to note-off, in note-on order; every one must be on channel 1.
    std::vector<Note> notes() const
    {
        std::vector<Note> result;
        for (const auto& e : output)
        {
            if (!e.message.isNoteOnOrOff())
                continue;
            EXPECT_EQ (e.message.getChannel(), 1);

            if (e.message.isNoteOn())
            {
                result.push_back ({ e.time, -1, e.message.getNoteNumber(), e.message.getVelocity() });
                continue;
            }

            EXPECT_EQ (e.message.getVelocity(), 0);
            auto open = std::find_if (result.begin(), result.end(),
                                      [&] (const Note& n) { return n.off < 0 && n.note == e.message.getNoteNumber(); });
            EXPECT_NE (open, result.end()) << "note-off without a note-on at " << e.time;
            if (open != result.end())
                open->off = e.time;
        }
        return result;
    }

    std::vector<int> pitches() const
    {
        std::vector<int> result;
        for (const auto& n : notes())
            result.push_back (n.note);
        return result;
    }

    std::vector<int64_t> onsets() const
    {
        std::vector<int64_t> result;
        for (const auto& n : notes())
            result.push_back (n.on);
        return result;
    }

private:
    double rate = 48000.0;
    std::vector<OutEvent> input;
};

} // namespace solvantrix::testing
