#pragma once

// The only path from parameters to DSP. Bound once to the tree (message thread, in the processor's
// constructor), it keeps one raw value pointer per parameter the records need; once per block it turns
// the live plain values into the plain records: SynthParams, FxRackSettings, PerformanceSettings. A read
// is one relaxed atomic load per field: no lock, no allocation, no lookup by text.
//
// One conversion serves every source of values: the live tree, or a map of stored values (a morph corner)
// in which each parameter the map lacks contributes its live value.
//
// Conversions: percent x 0.01; degrees / 360; choices rounded half to even and clamped to their list;
// switches on from 0.5; dB to gain with an exact 0 at the volume's floor; tempo divisions to beats.

#include "effects/rack/FxRackSettings.h"
#include "engine/PerformanceSettings.h"
#include "engine/SynthParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <unordered_map>

namespace solvantrix
{

/** Stored plain values keyed by the parameter's raw value pointer. */
using RawValueMap = std::unordered_map<const std::atomic<float>*, float>;

class ParameterSnapshot
{
public:
    using Raw = const std::atomic<float>*;

    /** Resolves every pointer. Answers false, and leaves the snapshot unbound, when an ID is missing from
        the tree; an unbound snapshot reads default records. Message thread. */
    bool bind (juce::AudioProcessorValueTreeState& tree);

    bool isBound() const noexcept { return bound; }

    /** Every SynthParams field from the live values; `wavetable` stays null. Any thread. */
    SynthParams readSynthParamsFromParameters() const noexcept;

    /** As above, but a parameter present in the map contributes the map's value, made legal by its range
        (a non-finite stored value is ignored). `wavetable` stays null. Message thread. */
    SynthParams readSynthParamsFromMap (const RawValueMap& values) const;

    FxRackSettings readFxRackSettings() const noexcept;           // audio thread
    PerformanceSettings readPerformanceSettings() const noexcept; // audio thread

    /** "syn.wt.table" rounded to the nearest integer: 0..7 factory tables, 8 "User". */
    int wavetableIndex() const noexcept;

    /** The full per-block read: the live record with `wavetable` from the bank's lookup (which also tells
        the bank the audio thread has taken its latest table, so it runs every block). */
    template <typename Bank>
    SynthParams readSynthParams (Bank& bank) const noexcept
    {
        auto params = readSynthParamsFromParameters();
        params.wavetable = bank.tableForIndex (wavetableIndex());
        return params;
    }

    struct OscPointers
    {
        Raw wave = nullptr, octave = nullptr, coarse = nullptr, fine = nullptr, pulseWidth = nullptr, level = nullptr,
            pan = nullptr, phase = nullptr;
    };

    struct FilterPointers
    {
        Raw mode = nullptr, cutoff = nullptr, resonance = nullptr, keytrack = nullptr, envAmount = nullptr;
    };

    struct EnvelopePointers
    {
        Raw attack = nullptr, decay = nullptr, sustain = nullptr, release = nullptr;
    };

    struct LfoPointers
    {
        Raw shape = nullptr, rate = nullptr, sync = nullptr, division = nullptr, mode = nullptr, phase = nullptr,
            fade = nullptr, dest = nullptr, amount = nullptr;
    };

    struct MatrixPointers
    {
        Raw source = nullptr, dest = nullptr, amount = nullptr, via = nullptr;
    };

    struct SynthPointers
    {
        Raw wtTable = nullptr, wtPosition = nullptr, wtPositionEnv = nullptr;
        std::array<OscPointers, SynthParams::numOscillators> osc{};
        Raw noiseLevel = nullptr, subOctave = nullptr, subWave = nullptr, subLevel = nullptr, ringLevel = nullptr,
            fmAmount = nullptr, crossAmount = nullptr, hardSync = nullptr;
        Raw unisonVoices = nullptr, unisonDetune = nullptr, unisonSpread = nullptr, unisonMode = nullptr,
            unisonChord = nullptr;
        Raw envCurve = nullptr;
        FilterPointers filter1{}, filter2{};
        Raw filterRouting = nullptr, filterBalance = nullptr, filterDrive = nullptr;
        Raw dnaDrift = nullptr, dnaSpread = nullptr, dnaWarmth = nullptr;
        EnvelopePointers ampEnv{}, filterEnv{}, env3{}, env4{};
        Raw env3Dest = nullptr, env4Dest = nullptr, env3Amount = nullptr, env4Amount = nullptr;
        std::array<LfoPointers, SynthParams::numLfos> lfo{};
        std::array<MatrixPointers, SynthParams::numMatrixSlots> matrix{};
        std::array<Raw, SynthParams::numMacros> macros{};
        Raw voiceMode = nullptr, voiceCount = nullptr, glide = nullptr, glideMode = nullptr, bendRange = nullptr,
            velocitySens = nullptr, volume = nullptr;
    };

    struct FxPointers
    {
        Raw driveOn = nullptr, driveAmount = nullptr, driveTone = nullptr, driveMix = nullptr;
        Raw distOn = nullptr, distType = nullptr, distAmount = nullptr, distTone = nullptr, distMix = nullptr;
        Raw eqOn = nullptr, eqLow = nullptr, eqMidFreq = nullptr, eqMid = nullptr, eqHigh = nullptr;
        Raw chorusOn = nullptr, chorusRate = nullptr, chorusDepth = nullptr, chorusMix = nullptr;
        Raw phaserOn = nullptr, phaserRate = nullptr, phaserDepth = nullptr, phaserFeedback = nullptr,
            phaserMix = nullptr;
        Raw flangerOn = nullptr, flangerRate = nullptr, flangerDepth = nullptr, flangerFeedback = nullptr,
            flangerMix = nullptr;
        Raw delayOn = nullptr, delayTime = nullptr, delaySync = nullptr, delayDivision = nullptr,
            delayFeedback = nullptr, delayTone = nullptr, delayPingPong = nullptr, delayMix = nullptr;
        Raw reverbOn = nullptr, reverbSize = nullptr, reverbDamping = nullptr, reverbWidth = nullptr,
            reverbMix = nullptr, reverbType = nullptr;
        Raw widthOn = nullptr, widthAmount = nullptr;
    };

    struct PerformancePointers
    {
        Raw mode = nullptr, latch = nullptr, pattern = nullptr, octaves = nullptr, arpRate = nullptr, arpGate = nullptr,
            arpSwing = nullptr, seqLength = nullptr, seqRate = nullptr, seqSwing = nullptr;
    };

private:
    SynthPointers synth;
    FxPointers fx;
    PerformancePointers performance;
    std::unordered_map<Raw, const juce::RangedAudioParameter*> parameterOfValue; // message thread, for the map form
    bool bound = false;
};

} // namespace solvantrix
