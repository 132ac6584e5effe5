#pragma once

// The host's transport of the current block as JUCE's play head: tempo, beat position, bar start, time
// signature, seconds and the playing, recording and loop flags, each only when the host gives it; a host
// block longer than the processor's largest block moves on by each slice.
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

    // The position of a later slice of one host block, `frames` further on: beats at the host's tempo
    // (the processor's 120 BPM when it gives none), seconds and samples.
    void advance (int frames, double sampleRate) noexcept
    {
        if (!hasTransport || !(sampleRate > 0.0))
            return;

        const auto seconds = (double)frames / sampleRate;
        if (const auto beats = position.getPpqPosition())
            position.setPpqPosition (*beats + seconds * position.getBpm().orFallback (120.0) / 60.0);
        if (const auto time = position.getTimeInSeconds())
            position.setTimeInSeconds (*time + seconds);
        if (const auto samples = position.getTimeInSamples())
            position.setTimeInSamples (*samples + frames);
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
