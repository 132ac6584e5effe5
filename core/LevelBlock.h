#pragma once

// What the audio thread publishes for the meters: per-block peaks, the clip flag and two level
// accumulators (before and after the lo-fi lab). Writers and readers never lock: peaks are
// overwritten with atomic stores, the accumulators grow by fetch-add and compare-and-swap and are
// drained by exchange, so a drain never loses or repeats a block.

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace solvantrix
{

struct LevelAccumulator
{
    std::array<std::atomic<float>, 2> sumOfSquares {};
    std::array<std::atomic<float>, 2> peak {};
    std::atomic<int> sampleCount { 0 };  // saturates at the largest int

    /** One block's contribution: the sum of squares and peak of each slot. */
    struct Block
    {
        std::array<float, 2> sumOfSquares {};
        std::array<float, 2> peak {};
        int numSamples = 0;
        bool empty = true; // no channel to measure
    };

    // a mono buffer feeds both slots from channel 0
    static Block measure (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    // what measure gives for the same arguments when every sample is +0, without reading them
    static Block measureSilence (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    // audio thread
    void add (const Block& block) noexcept;
    void add (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
    {
        add (measure (buffer, numChannels, numSamples));
    }

    struct Drained
    {
        std::array<float, 2> sumOfSquares {};
        std::array<float, 2> peak {};
        int sampleCount = 0;

        float meanSquare (int channel) const noexcept
        {
            return sampleCount < 1 ? 0.0f : sumOfSquares[(size_t) channel] / (float) sampleCount;
        }
    };

    // message thread: takes everything added since the last drain
    Drained drain() noexcept;
};

struct LevelBlock
{
    std::array<std::atomic<float>, 2> inputPeak {};
    std::array<std::atomic<float>, 2> outputPeak {};
    std::atomic<bool> clipped { false };  // set by the audio thread, cleared only by the output meter
    LevelAccumulator preLoFi;
    LevelAccumulator postLoFi;
};

// The meter scale: -60 dB .. +3 dB.
float levelToDecibels (float gain) noexcept;
float meterPosition (float decibels) noexcept;
float meterMarkY (float decibels, float top, float height) noexcept;

} // namespace solvantrix
