#pragma once

// One of the engine's 64 voice slots: the note it plays, its envelopes, LFOs,
// oscillator states for up to eight unison copies, the modulated values of the
// current 16-sample step, its filter channels and its output-gain ramp.
//
// A slot is free when `note` is -1 and its amplitude envelope is idle; it is
// sounding with `gate` set while the key is down, `sustained` while the pedal
// holds it, and releasing once its amplitude envelope is in release. The engine
// writes every field; a voice has no behaviour of its own.

#include "engine/BandLimitedOscillator.h"
#include "engine/Envelope.h"
#include "engine/LfoState.h"
#include "engine/filter/VoiceFilterSection.h"
#include "engine/oversampling/HalfbandFir.h"
#include "engine/wavetable/Wavetable.h"

#include <array>
#include <cstdint>

namespace solvantrix
{

struct SynthVoice
{
    static constexpr int maxCopies = 8;
    static constexpr int numOscillators = 5;      // 1, 2, 3, digital, wavetable
    static constexpr int numPhaseOscillators = 4; // 1, 2, 3, digital (the wavetable phase is kept apart)
    static constexpr int maxStepSamples = 16;
    static constexpr int maxOversampledSamples = 64;

    int32_t note = -1;
    bool gate = false;
    bool sustained = false;
    float velocity = 0.0f;
    float pitch = 60.0f;
    float targetPitch = 60.0f;
    uint32_t age = 0;
    uint32_t rng = 1;

    Envelope ampEnvelope;
    Envelope filterEnvelope;

    // Filters 1 and 2 (left and right), the DC blockers and the output-stage
    // oversampler (none at filter oversampling 1).
    VoiceFilterSection filterSection;

    float spreadPitch = 0.0f;
    float spreadCutoff = 0.0f;
    float spreadTime = 0.0f;

    struct Drift
    {
        float phaseA = 0.0f, phaseB = 0.0f, rateA = 0.0f, rateB = 0.0f;
    };
    Drift drift[maxCopies][3]{};

    OscillatorState osc[maxCopies][numPhaseOscillators]{};
    double wavetablePhase[maxCopies]{};
    WavetableLevelChoice wavetableLevel[maxCopies]{};
    float wavetablePosition = 0.0f;     // frames, at the start of the current modulation step
    float wavetablePositionStep = 0.0f; // frames per base-rate sample
    int32_t wavetableStepSamples = 0;   // samples of the current step rendered so far
    bool wavetablePositionJump = true;

    double increment[maxCopies][numOscillators]{}; // cycles per base-rate sample

    // What the increments were last computed from (epoch 0: unknown); the engine's epoch changes
    // with every block's settings.
    uint32_t incrementsEpoch = 0;
    double incrementsBase = 0.0;
    float incrementsPitch[numOscillators]{};

    OscillatorState sub;
    double subIncrement = 0.0;

    HalfbandDecimator decimators[2]; // left, right

    Envelope envelope3;
    Envelope envelope4;

    LfoState lfos[4];
    float lfoValue[4]{};
    float lfoRateModulation[4]{}; // octaves, from the previous step
    float lfoFade[4]{};

    float randomValue = 0.0f;
    float polyPressure = 0.0f;

    // Modulated values of the current step.
    float oscLevel[numOscillators]{};
    float pulseWidth[3]{ 0.5f, 0.5f, 0.5f };
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;
    float ringLevel = 0.0f;
    float fmAmount = 0.0f;
    float crossAmount = 0.0f;
    float filterBalance = 0.5f;

    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    float gainStepLeft = 0.0f;
    float gainStepRight = 0.0f;
    bool gainJump = true;

    // Work buffers of one call: oscillators at their rate, then the base-rate signal.
    float work[2][maxOversampledSamples]{};
    float signal[2][maxStepSamples]{};

    bool isSounding() const noexcept { return !ampEnvelope.isIdle(); }
};

} // namespace solvantrix
