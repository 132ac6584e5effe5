#pragma once

// The host's transport of the current block as JUCE's play head: tempo, beat position, bar start, time
// signature, seconds and the playing, recording and loop flags, each only when the host gives it.
// Written and read on the audio thread.

#include "app/clap/ClapAbi.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace solvantrix::clap
{

class ClapPlayHead final : public juce::AudioPlayHead
{
public:
    void update (const clap_event_transport_t* transport, double sampleRate) noexcept
    {
        hasTransport = transport != nullptr;
        if (!hasTransport)
            return;

        PositionInfo p;
        const auto flags = transport->flags;
        if ((flags & CLAP_TRANSPORT_HAS_TEMPO) != 0)
            p.setBpm (transport->tempo);
        if ((flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0 && transport->tsig_denom > 0)
            p.setTimeSignature (TimeSignature{ (int)transport->tsig_num, (int)transport->tsig_denom });
        if ((flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0)
        {
            p.setPpqPosition ((double)transport->song_pos_beats / (double)CLAP_BEATTIME_FACTOR);
            p.setPpqPositionOfLastBarStart ((double)transport->bar_start / (double)CLAP_BEATTIME_FACTOR);
            p.setBarCount ((int64_t)transport->bar_number);
            p.setLoopPoints (LoopPoints{ (double)transport->loop_start_beats / (double)CLAP_BEATTIME_FACTOR,
                                         (double)transport->loop_end_beats / (double)CLAP_BEATTIME_FACTOR });
        }
        if ((flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0)
        {
            const auto seconds = (double)transport->song_pos_seconds / (double)CLAP_SECTIME_FACTOR;
            p.setTimeInSeconds (seconds);
            if (sampleRate > 0.0)
                p.setTimeInSamples ((int64_t)std::llround (seconds * sampleRate));
        }
        p.setIsPlaying ((flags & CLAP_TRANSPORT_IS_PLAYING) != 0);
        p.setIsRecording ((flags & CLAP_TRANSPORT_IS_RECORDING) != 0);
        p.setIsLooping ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);
        position = p;
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasTransport)
            return {};
        return position;
    }

private:
    bool hasTransport = false; // audio thread
    PositionInfo position;     // audio thread
};

} // namespace solvantrix::clap
