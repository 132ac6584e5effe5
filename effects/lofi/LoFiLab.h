#pragma once

// The global lo-fi processor on the instrument's summed output. Four stages in a fixed order (tube, tape,
// tape motion, vintage echo), chained (Serial) or each fed from the same input (Parallel); each stage fades
// in and out over 20 ms, blends its difference from its source by its own mix and is reset before it sounds
// again after having gone silent. Ten noise generators are added after the stages. Input gain (stage path
// only), mix, output gain, noise solo and the enable fade against the untouched signal ramp over 30 ms:
//   out = ((((wet - dry) m + dry)(1 - solo) + noise) o - dry) e + dry.
// A disabled and settled lab returns at once and nothing in it advances.

#include "effects/lofi/LoFiNoiseGenerator.h"
#include "effects/lofi/LoFiSettings.h"
#include "effects/lofi/TapeMotionStage.h"
#include "effects/lofi/TapeStage.h"
#include "effects/lofi/TubeStage.h"
#include "effects/lofi/VintageEchoStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace solvantrix
{

class LoFiLab
{
public:
    static constexpr int numStages = 4; // tube, tape, motion, echo

    LoFiLab();

    /** Allocates every buffer and delay line, seeds the noise generators and ends with reset(). */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Clears all audio state; the noise random states and the tape and echo modulators keep theirs. */
    void reset() noexcept;

    /** Processes channels 0 and 1 of the buffer in place, at most the prepared block size of samples;
        a mono buffer feeds both internal channels and only channel 0 is written. Audio thread. */
    void process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, const LoFiSettings& settings,
                  double tempoBpm) noexcept;

    /** True while the lab is switched off and its fade-out has ended: process then leaves the buffer
        exactly as it is. */
    bool passesThrough (const LoFiSettings& settings) const noexcept;

private:
    struct StageFade
    {
        float level = 0.0f;
        float step = 0.001f;
    };

    void runStages (int numSamples, const LoFiSettings& settings, double tempoBpm) noexcept;

    double sampleRate = 44100.0;
    std::array<LoFiNoiseGenerator, LoFiSettings::numNoiseTypes> generators;
    TubeStage tube;
    TapeStage tape;
    TapeMotionStage motion;
    VintageEchoStage echo;
    std::array<StageFade, numStages> stageFades{};
    std::array<bool, numStages> stageNeedsReset{ true, true, true, true };
    juce::SmoothedValue<float> enableSmoother, inputGainSmoother, mixSmoother, outputGainSmoother, soloSmoother;
    juce::AudioBuffer<float> dryBuffer, workBuffer, parallelSourceBuffer, stageBuffer, noiseBuffer;
};

} // namespace solvantrix
