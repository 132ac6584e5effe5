#pragma once

// The plain per-block record through which the voice engine learns the sound.
// The processor fills one each block from the parameters (the morph pad may
// blend it) and the engine copies it whole. It holds no owning pointer and
// allocates nothing, so it can be built and copied on the audio thread.
//
// Units as the engine receives them: fractions 0..1 (from percent parameters),
// bipolar fractions -1..+1, times in milliseconds, pitches in semitones and
// cents, phases in cycles, LFO divisions in beats (quarter notes), the volume
// as a linear gain. Enumerations arrive clamped to their ranges; unisonVoices
// and voiceCount are clamped by the engine in its own copy.

#include <array>
#include <cstdint>
#include <type_traits>

namespace solvantrix
{

class Wavetable;

struct OscParams
{
    int32_t wave = 2;   // 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse; digital osc 0..3; unused by the wavetable osc
    int32_t octave = 0; // -2..+2 octaves
    int32_t coarse = 0; // -24..+24 semitones
    float fine = 0.0f;  // -50..+50 cents
    float pulseWidth = 0.5f; // 0.05..0.95, oscillators 1-3 only
    float level = 0.0f;      // fraction
    float pan = 0.0f;        // bipolar fraction, -1 left
    float phase = 0.0f;      // start phase in cycles (digital and wavetable oscillators only)
};

struct FilterParams
{
    int32_t mode = 0;        // 0..7: Ladder LP 24, Ladder LP 12, SVF LP, SVF HP, SVF BP, SVF Notch, Formant, Comb
    float cutoff = 12000.0f; // Hz, 20..20000, before key tracking, envelope and modulation
    float resonance = 0.0f;  // fraction
    float keytrack = 0.5f;   // octaves of cutoff per octave of played pitch
    float envAmount = 0.0f;  // octaves, -5..+5
};

struct EnvelopeParams
{
    float attack = 5.0f;    // ms
    float decay = 300.0f;   // ms, time constant to 1 % of the distance
    float sustain = 0.8f;   // fraction
    float release = 250.0f; // ms
};

struct LfoParams
{
    int32_t shape = 0; // 0 Sine, 1 Triangle, 2 Saw Up, 3 Saw Down, 4 Square, 5 Sample & Hold, 6 Smooth Random
    float rate = 2.0f; // Hz, 0.01..50, used when not synced
    bool sync = false;
    double divisionBeats = 1.0; // cycle length in beats when synced
    bool global = false;        // false Poly (one per voice), true Global
    float phase = 0.0f;         // cycles
    float fade = 0.0f;          // ms, 0..10000
    int32_t dest = 0;           // 0..30, 0 Off
    float amount = 0.0f;        // bipolar fraction
};

struct MatrixSlot
{
    int32_t source = 0;  // 0..25, 0 Off
    int32_t dest = 0;    // 0..30, 0 Off
    float amount = 0.0f; // bipolar fraction
    int32_t via = 0;     // 0..25, 0 no scaling
};

struct SynthParams
{
    static constexpr int numOscillators = 5; // osc 1-3 analog, [3] the digital osc ("osc4"), [4] the wavetable osc
    static constexpr int digitalOsc = 3;
    static constexpr int wavetableOsc = 4;
    static constexpr int numLfos = 4;
    static constexpr int numMatrixSlots = 16;
    static constexpr int numMacros = 8;

    const Wavetable* wavetable = nullptr; // not owned; null silences the wavetable oscillator
    float wtPosition = 0.0f;              // fraction
    float wtPositionEnv = 0.0f;           // bipolar fraction
    std::array<OscParams, numOscillators> osc{};
    float noiseLevel = 0.0f;
    int32_t subOctave = 1; // 1 or 2 octaves below oscillator 1
    int32_t subWave = 3;   // numbering of OscParams::wave: 3 Square, 0 Sine
    float subLevel = 0.0f;
    float ringLevel = 0.0f;   // oscillator 1 x oscillator 2
    float fmAmount = 0.0f;    // oscillator 3 into oscillator 1
    float crossAmount = 0.0f; // oscillator 1 into oscillator 2
    bool hardSync = false;    // oscillator 2 restarts when oscillator 1 wraps
    int32_t unisonVoices = 1;
    float unisonDetune = 20.0f; // cents, 0..100
    float unisonSpread = 0.5f;  // fraction
    int32_t unisonMode = 0;     // 0 Even, 1 Super, 2 Chord
    int32_t unisonChord = 3;    // 0..24
    float envCurve = 0.0f;      // bipolar fraction
    FilterParams filter1{};
    FilterParams filter2{};
    int32_t filterRouting = 0;  // 0 Filter 1, 1 Serial, 2 Parallel
    float filterBalance = 0.5f; // Parallel: 0 filter 1 .. 1 filter 2
    float filterDrive = 0.0f;
    float dnaDrift = 0.0f;
    float dnaSpread = 0.0f;
    float dnaWarmth = 0.0f;
    EnvelopeParams ampEnv{ 5.0f, 300.0f, 0.8f, 250.0f };
    EnvelopeParams filterEnv{ 5.0f, 400.0f, 0.0f, 300.0f };
    EnvelopeParams env3{ 5.0f, 400.0f, 0.0f, 300.0f };
    EnvelopeParams env4{ 5.0f, 400.0f, 0.0f, 300.0f };
    int32_t env3Dest = 0;
    int32_t env4Dest = 0;
    float env3Amount = 0.0f;
    float env4Amount = 0.0f;
    std::array<LfoParams, numLfos> lfo{};
    std::array<MatrixSlot, numMatrixSlots> matrix{};
    std::array<float, numMacros> macros{};
    int32_t voiceMode = 0; // 0 Poly, 1 Mono, 2 Legato
    int32_t voiceCount = 16;
    float glide = 0.0f;        // ms, 0..5000; 0 = no glide
    int32_t glideMode = 0;     // 0 Always, 1 Legato
    float bendRange = 2.0f;    // semitones, 0..24
    float velocitySens = 0.7f; // 0 velocity ignored, 1 level follows it fully
    float volumeGain = 0.25f;  // linear; exactly 0 at or below -48 dB
};

static_assert (std::is_trivially_copyable_v<SynthParams>);

} // namespace solvantrix
