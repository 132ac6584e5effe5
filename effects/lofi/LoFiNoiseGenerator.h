#pragma once

// One of the ten noise sources of the lo-fi lab. Each type makes a raw sample from a channel state (pink noise
// by Kellet's refined filter, events spaced from regular to exponential by the randomness, a 90 Hz resonator
// for pops, a 50 or 60 Hz hum with its harmonics), then a one-pole low-pass (400 * 45^tone Hz, 15 * 6^tone Hz
// for rumble, none for hum) and a one-pole high-pass (20 * 100^filter Hz). A second channel state gives the
// right side its own noise in proportion to the stereo setting; at stereo 0 it does not advance. The generator
// fades in and out over 20 ms. Random states come only from `configure`, so a sequence repeats exactly after it.

#include "effects/lofi/LoFiNoiseTypes.h"
#include "effects/lofi/LoFiPrimitives.h"
#include "effects/lofi/LoFiSettings.h"

namespace solvantrix
{

class LoFiNoiseGenerator
{
public:
    struct ChannelState
    {
        std::uint32_t randomState = 0x9E3779B9u;
        float lowPass = 0.0f;
        float highPassOutput = 0.0f;
        float highPassInput = 0.0f;
        float pink[7]{};
        int eventCountdown = 0;
        int burstRemaining = 0;
        float burstEnvelope = 0.0f;
        float eventAmplitude = 0.0f;
        float resonator1 = 0.0f;
        float resonator2 = 0.0f;
        float drift = 0.0f;
    };

    /** Sets the sample rate, the 20 ms fade step, the type and both random states (0 becomes 1), then resets. */
    void configure (double sampleRate, int type, std::uint32_t stateA, std::uint32_t stateB) noexcept;

    /** Clears both channel states except their random states, both phases, the filter design and the fade. */
    void reset() noexcept;

    /** Adds the generator's output into both arrays. */
    void process (float* left, float* right, int numSamples, const LoFiSettings::Noise& settings) noexcept;

    /** One raw sample of this generator's type from a channel state. */
    float nextSample (ChannelState& channel, const LoFiSettings::Noise& settings) noexcept;

    float getFadeLevel() const noexcept { return fadeLevel; }
    int getType() const noexcept { return type; }

private:
    float pinkNoise (ChannelState& channel) noexcept;
    int eventInterval (ChannelState& channel, float eventsPerSecond, float randomness) noexcept;
    float eventAmplitude (ChannelState& channel, float size, float randomness) noexcept;
    float filtered (ChannelState& channel, float raw) noexcept;

    double sampleRate = 48000.0;
    double humPhase = 0.0;
    double slowPhase = 0.0;
    int type = 0;
    ChannelState channelA, channelB;
    float lowPassCoefficient = 0.5f;
    float highPassCoefficient = 0.99f;
    float cachedTone = -1.0f, cachedFilter = -1.0f;
    float fadeLevel = 0.0f;
    float fadeStep = 0.001f;
};

} // namespace solvantrix
