#pragma once

namespace solvantrix
{
class SolvantrixAudioProcessor;

namespace testing
{
    struct ChurnCounts
    {
        int blocks = 0;
        int samplesOutOfRange = 0; // not finite, or beyond full scale
    };

    /** Plays notes on an audio thread, each block under the callback lock and skipped while suspended
        as a wrapper does, while the message thread switches "main.quality" 40 times through its four
        levels, one timer tick each. The processor must be prepared at 128 samples. */
    ChurnCounts churnQualityWhilePlaying (SolvantrixAudioProcessor& processor);
} // namespace testing
} // namespace solvantrix
