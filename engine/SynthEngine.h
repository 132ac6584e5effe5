#pragma once

// The polyphonic voice engine: 64 voice slots, the Poly, Mono and Legato voice
// modes with glide and the sustain pedal, the controller values the modulation
// matrix reads, and the render loop.
//
// Rendering runs in steps of at most 16 samples; at the start of every step
// (counted across calls, never reset by a call or a block) the global LFOs and
// then every sounding voice's modulation are evaluated: LFOs, matrix, pitches,
// levels, filter settings and output-gain targets. Only the envelopes and the
// gain ramps move per sample.
//
// The voice limit ties polyphony to the sample rate, the quality budget, the
// unison copies and the output-stage oversampling:
//   base = clamp (24576000 / sampleRate, 128, 512), budgeted = base * cpuBudget,
//   limit = min (voiceCount, max (1, budgeted / copies), 128 / filterOS when filterOS > 2 else 64).
//
// Every random value comes from 32-bit xorshift generators seeded from fixed
// values in prepare, so a render repeats exactly in a freshly prepared engine.
// Everything but prepare runs on the audio thread and allocates nothing.

#include "engine/ModulationTypes.h"
#include "engine/SynthParams.h"
#include "engine/SynthVoice.h"
#include "engine/UnisonSaws.h"
#include "engine/VoiceUnison.h"
#include "engine/filter/FilterSectionSettings.h"

#include <array>
#include <cstdint>
#include <optional>

namespace solvantrix
{

class SynthEngine
{
public:
    static constexpr int maxVoices = 64;
    static constexpr int modulationInterval = 16;

    SynthEngine();
    ~SynthEngine();

    SynthEngine (const SynthEngine&) = delete;
    SynthEngine& operator= (const SynthEngine&) = delete;

    // Message thread, processing suspended: may allocate. Leaves every voice silent.
    void prepare (double sampleRate, int filterOversampling, float cpuBudget, int oscOversampling);

    // Audio thread, once per block before the block's first note.
    void setParameters (const SynthParams& record) noexcept;

    // Adds the sounding voices into the two buffers.
    void render (float* left, float* right, int numSamples) noexcept;

    void noteOn (int note, float velocity) noexcept;
    void noteOff (int note) noexcept;
    void setSustainPedal (bool down) noexcept;
    void allNotesOff() noexcept;
    void reset() noexcept;
    // Silences the voices of one note at once, with no release (a host's choke).
    void stopNote (int note) noexcept;
    void resetControllers() noexcept;
    void setPolyPressure (int note, float value) noexcept;

    // Once per block: bpm is clamped to 10..999 (120 when not above 0); a beat position that is not
    // finite counts as absent (0).
    void setTransport (double bpm, double beatPosition, bool playing) noexcept;

    int countSoundingVoices() const noexcept;
    int getVoiceLimit() const noexcept { return voiceLimit; }
    double getTempo() const noexcept { return tempo; }

    // Read-only views for the interface, statistics and tests.
    const SynthParams& getParameters() const noexcept { return params; }
    const SynthVoice& getVoice (int slot) const noexcept { return voices[(size_t)slot]; }
    const LfoState& getGlobalLfo (int index) const noexcept { return globalLfos[(size_t)index]; }
    int getUnisonCopies() const noexcept { return unisonCopies; }
    double getCopyRatio (int copy) const noexcept { return copyRatio[copy]; }
    float getCopyGain (int copy, int oscillator, int channel) const noexcept
    {
        return channel == 0 ? copyGainLeft[copy][oscillator] : copyGainRight[copy][oscillator];
    }
    bool isStereo() const noexcept { return stereo; }
    int getFilterOversampling() const noexcept { return filterOversampling; }
    int getOscOversampling() const noexcept { return oscOversampling; }
    uint64_t getModulationStepCount() const noexcept { return modulationSteps; }

    // Controller values written by the processor's MIDI handling before the
    // event's position is rendered.                                      // audio thread
    float pitchBend = 0.0f;       // -1..1
    float modWheel = 0.0f;        // 0..1
    float channelPressure = 0.0f; // 0..1
    float expression = 1.0f;      // 0..1
    float breath = 0.0f;          // 0..1
    float sequencerMod = 0.0f;    // -1..1

private:
    // Notes
    int allocateVoice (int note) const noexcept;
    void startVoice (int slot, int note, float velocity, bool retrigger, bool glideOn) noexcept;
    void releaseVoice (SynthVoice& voice) noexcept;
    void pushHeldNote (int note) noexcept;
    void removeHeldNote (int note) noexcept;
    void updateKeysDown() noexcept;
    void resetAll() noexcept;

    // Modulation
    void buildModulationRoutes() noexcept;
    void updateEnvelopeCoefficients() noexcept;
    void updateGlobalLfos() noexcept;
    void updateVoiceModulation (SynthVoice& voice) noexcept;
    float modulationSourceValue (const SynthVoice& voice, int source) const noexcept;
    float globalSourceValue (int source, bool& voiceIndependent) const noexcept;
    // The sources every voice sees alike (performance controls, macros); none for the others.
    std::optional<float> sharedSourceValue (int source) const noexcept;
    void triggerEnvelopes (SynthVoice& voice) noexcept;

    // Oscillators and unison
    void updateUnison() noexcept;
    void updateOscillatorOffsets() noexcept;
    void updateIncrements (SynthVoice& voice, const float* d, double baseSemitones) noexcept;
    void computeIncrements (SynthVoice& voice, const float* d, double baseSemitones) noexcept;
    void resetVoiceOscillators (SynthVoice& voice) noexcept;
    void renderOscillators (SynthVoice& voice, int numSamples) noexcept;

    // Filter section and output
    void updateFilters (SynthVoice& voice, const float* d, double key) noexcept;
    void resetVoiceFilters (SynthVoice& voice) noexcept;
    void renderVoice (SynthVoice& voice, float* left, float* right, int numSamples) noexcept;

    double sampleRate = 44100.0;
    int32_t filterOversampling = 1;
    int32_t oscOversampling = 1;
    int32_t sawLanes = unisonSaws::widestLanes(); // the CPU asked once, when the engine is made
    int32_t unisonCopies = 1;
    VoiceUnison unisonSpread;

    // Unison cache: the spread module's last inputs and its delivered copies.
    int32_t cachedUnisonMode = -1;
    int32_t cachedUnisonChord = -1;
    int32_t cachedUnisonCount = -1;
    int32_t deliveredCopies = 1;
    float cachedUnisonDetune = -1.0f;
    float cachedUnisonWidth = -1.0f;
    double deliveredRatio[SynthVoice::maxCopies]{};
    float deliveredPan[SynthVoice::maxCopies]{};
    float deliveredGain[SynthVoice::maxCopies]{};

    float cpuBudget = 1.0f;

    // Routing, drive and warmth constants of the block and the DC blocker coefficient.
    FilterSectionSettings filterSettings;

    SynthParams params;
    std::array<SynthVoice, maxVoices> voices;

    double copyRatio[SynthVoice::maxCopies]{};
    float copyGainLeft[SynthVoice::maxCopies][SynthVoice::numOscillators]{};
    float copyGainRight[SynthVoice::maxCopies][SynthVoice::numOscillators]{};
    float ringGainLeft[SynthVoice::maxCopies]{};
    float ringGainRight[SynthVoice::maxCopies]{};
    double oscOffsetSemitones[SynthVoice::numOscillators]{}; // octave, coarse and fine of the block
    double oscOffsetRatio[SynthVoice::numOscillators]{};
    float copyLevel = 1.0f;
    bool stereo = false;

    int32_t voiceLimit = 16;
    uint32_t incrementsEpoch = 1; // changes with every setParameters; never 0

    int32_t heldNotes[128]{};
    int32_t heldCount = 0;
    int32_t keysDown = 0;

    // Bit s mirrors voices[s].gate and voices[s].isSounding(): the note handling finds its slots
    // here instead of reading all 64 voices, whose first lines a block's work has pushed out of the cache.
    uint64_t gateMask = 0;
    uint64_t soundingMask = 0;
    void setGate (int slot, bool down) noexcept;

    bool sustainPedal = false;
    float lastNote = -1.0f;
    float glideCoefficient = 1.0f;
    uint32_t noteCounter = 0;
    int32_t samplesToModulation = 0;

    // The inputs the envelope coefficients were last computed from (invalid after prepare).
    struct EnvelopeInputs
    {
        EnvelopeParams ampEnv, filterEnv, env3, env4;
        float dnaSpread = 0.0f, envCurve = 0.0f;
    };
    EnvelopeInputs envelopeInputs;
    bool envelopeInputsValid = false;

    std::array<ModulationRoute, maxModulationRoutes> routes{};
    int32_t routeCount = 0;
    bool lfoInUse[4]{};
    bool globalLfoWork = false; // a global LFO in use, or a route to an LFO's rate
    bool env3InUse = false;
    bool env4InUse = false;

    std::array<LfoState, 4> globalLfos;
    float globalLfoValue[4]{};
    float globalLfoRateModulation[4]{};

    double tempo = 120.0;
    double hostBeats = 0.0;
    bool hostPlaying = false;
    int64_t samplesRendered = 0;

    uint64_t modulationSteps = 0; // observer for tests and statistics
};

} // namespace solvantrix
