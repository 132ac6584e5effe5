/*
 * Turns key, pedal, controller and transport events into the state of the voice slots that
 * rendering plays. prepare comes first: it fixes the rates, seeds the random values, reapplies the
 * parameters and silences the voices. In Poly mode noteOn takes a slot from allocateVoice, while
 * Mono and Legato play slot 0 from a stack of held keys; both paths meet in startVoice. gateMask
 * and soundingMask shadow the voices' own state, so code that changes one side must change the
 * other. keysDown is recounted after note events because the next noteOn reads it.
 */
#include "engine/SynthEngine.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace solvantrix
{

namespace
{
    constexpr uint32_t seedStart = 0x9E3779B9u;
    constexpr uint32_t seedStep = 0x6D2B79F5u;
    constexpr float pi = 3.14159265358979f;

    float nextSeedValue (uint32_t& seed) noexcept
    {
        seed = xorshift32 (seed);
        return xorshiftToBipolar (seed);
    }
} // namespace

SynthEngine::SynthEngine() = default;
SynthEngine::~SynthEngine() = default;

void SynthEngine::prepare (double newSampleRate, int newFilterOversampling, float newCpuBudget, int newOscOversampling)
{
    oscOversampling = newOscOversampling >= 4 ? 4 : (newOscOversampling >= 2 ? 2 : 1);

    // A device that reports no rate must not turn every increment into inf or NaN; the spread module
    // takes the same rate, so its layouts stay in use whatever the device reported.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    unisonSpread.prepare (sampleRate);
    // The unison count is clamped to at least 1, so -1 cannot match it and the cached spread
    // counts as stale.
    cachedUnisonMode = cachedUnisonChord = cachedUnisonCount = -1;
    deliveredCopies = 1;
    cachedUnisonDetune = cachedUnisonWidth = -1.0f;
    std::fill (std::begin (deliveredRatio), std::end (deliveredRatio), 0.0);
    std::fill (std::begin (deliveredPan), std::end (deliveredPan), 0.0f);
    std::fill (std::begin (deliveredGain), std::end (deliveredGain), 0.0f);

    cpuBudget = std::clamp (newCpuBudget, 0.125f, 1.0f);
    filterOversampling =
        newFilterOversampling >= 8 ? 8 : (newFilterOversampling >= 4 ? 4 : (newFilterOversampling >= 2 ? 2 : 1));
    filterSettings.setRate (sampleRate, filterOversampling);

    uint32_t seed = seedStart;
    for (auto& voice : voices)
    {
        voice.ampEnvelope.setSampleRate (sampleRate);
        voice.filterEnvelope.setSampleRate (sampleRate);
        voice.envelope3.setSampleRate (sampleRate);
        voice.envelope4.setSampleRate (sampleRate);

        for (auto& lfo : voice.lfos)
        {
            seed += seedStep;
            // Xorshift maps 0 to 0, so a zero seed would freeze the generator.
            lfo.state = seed != 0 ? seed : 1u;
        }

        // Filter rates, comb lines and the output-stage oversampler at the oversampled rate.
        voice.filterSection.prepare (sampleRate, filterOversampling);

        seed += seedStep;
        voice.rng = seed;

        voice.spreadPitch = nextSeedValue (seed);
        voice.spreadCutoff = nextSeedValue (seed);
        voice.spreadTime = nextSeedValue (seed);

        for (auto& copy : voice.drift)
            for (auto& drift : copy)
            {
                // Adding 1 to the -1..1 draw and scaling by pi spreads the start phases over 0..2
                // pi; the same shift puts rateA in 0.07..0.47 and rateB in 0.13..0.73.
                drift.phaseA = (nextSeedValue (seed) + 1.0f) * pi;
                drift.phaseB = (nextSeedValue (seed) + 1.0f) * pi;
                drift.rateA = 0.07f + 0.2f * (nextSeedValue (seed) + 1.0f);
                drift.rateB = 0.13f + 0.3f * (nextSeedValue (seed) + 1.0f);
            }
    }

    envelopeInputsValid = false; // the rate may have changed
    // The voice limit and glide coefficient depend on the rate and budget set above, so the
    // current record is applied again.
    setParameters (params);
    resetAll();
}

void SynthEngine::setParameters (const SynthParams& record) noexcept
{
    params = record;
    // The clamps matter below: the voice count bounds the slots in use, and the unison count is a
    // divisor.
    params.voiceCount = std::clamp (record.voiceCount, 1, maxVoices);
    params.unisonVoices = std::clamp (record.unisonVoices, 1, SynthVoice::maxCopies);

    incrementsEpoch = incrementsEpoch == 0xFFFFFFFFu ? 1u : incrementsEpoch + 1u;
    updateUnison();
    updateOscillatorOffsets();
    buildModulationRoutes();

    // Example: at 192 kHz base is 128, a budget of 0.25 leaves 32, and one copy keeps 32. With 8x
    // filter oversampling the cap is 16, so at most 16 voices play.
    const int base = std::clamp ((int)(24576000.0 / std::max (sampleRate, 1.0)), 128, 512);
    const int budgeted = (int)((float)base * cpuBudget);
    const int perCopy = std::max (1, budgeted / params.unisonVoices);
    const int cap = filterOversampling > 2 ? 128 / filterOversampling : 64;
    voiceLimit = std::min ({ params.voiceCount, perCopy, cap });

    updateEnvelopeCoefficients();
    filterSettings.update (params.filterRouting, params.filterDrive, params.dnaWarmth);

    if (params.glide <= 0.0f)
    {
        glideCoefficient = 1.0f;
    }
    else
    {
        // Glide time in modulation steps of 16 samples (0.0625 = 1/16). 100 ms at 48 kHz is 300
        // steps, and a one-pole move with the resulting coefficient, about 0.015, covers 99 % of
        // the distance in that time.
        const double steps = params.glide * 0.001 * sampleRate * 0.0625;
        glideCoefficient = (float)(1.0 - std::exp (-4.605170186 / std::max (1.0, steps)));
    }

    // Voices beyond the new limit, or beyond slot 0 outside Poly, fade through their release
    // instead of being cut. Shifting right and back clears the lower slots' bits; the test against
    // maxVoices avoids a shift by 64, which is undefined.
    const int firstReleased = params.voiceMode == 0 ? voiceLimit : 1;
    for (auto bits = firstReleased < maxVoices ? soundingMask >> firstReleased << firstReleased : 0; bits != 0;
         bits &= bits - 1)
    {
        const int slot = std::countr_zero (bits);
        auto& voice = voices[(size_t)slot];
        if (voice.ampEnvelope.stage != Envelope::idle && voice.ampEnvelope.stage != Envelope::release)
        {
            setGate (slot, false);
            voice.sustained = false;
            releaseVoice (voice);
        }
    }
}

void SynthEngine::setGate (int slot, bool down) noexcept
{
    voices[(size_t)slot].gate = down;
    const auto bit = uint64_t{ 1 } << slot;
    // Keeps the mask in step with the flag; noteOff looks for its voices through this mask alone.
    gateMask = down ? gateMask | bit : gateMask & ~bit;
}

//==============================================================================
void SynthEngine::noteOn (int note, float velocity) noexcept
{
    if (note < 0 || note > 127)
        return;

    // keysDown still excludes this note here, so glide modes other than 0 glide only when another
    // key is already down.
    const bool glideOn = params.glide > 0.0f && (params.glideMode == 0 || keysDown > 0);

    if (params.voiceMode == 0)
    {
        startVoice (allocateVoice (note), note, velocity, true, glideOn);
    }
    else
    {
        auto& first = voices[0];
        // Legato onto a sounding voice keeps its envelopes running and its velocity. This is
        // decided before the new key changes any state.
        const bool continueNote = params.voiceMode == 2 && keysDown > 0 && first.isSounding();
        pushHeldNote (note);
        if (continueNote)
            velocity = first.velocity;
        startVoice (0, note, velocity, !continueNote, glideOn);
    }

    updateKeysDown();
}

void SynthEngine::noteOff (int note) noexcept
{
    if (params.voiceMode != 0)
    {
        removeHeldNote (note);
        auto& first = voices[0];
        // Releasing a key the voice is not playing only shortens the stack. With 60 then 64 held,
        // releasing 64 returns to 60, while releasing 60 leaves 64 sounding.
        if (first.note == note)
        {
            if (heldCount > 0)
            {
                startVoice (0, heldNotes[heldCount - 1], first.velocity, false, params.glide > 0.0f);
            }
            else
            {
                setGate (0, false);
                // The gate is already down, but the envelopes stay out of release until the pedal
                // comes up.
                if (sustainPedal)
                    first.sustained = true;
                else
                    releaseVoice (first);
            }
        }
    }
    else
    {
        // A key held through a change from Mono or Legato is on the stack: once released it is up,
        // or it would count as down (and make legato glide) until all notes are off.
        removeHeldNote (note);

        // Only a slot whose key is down can match.
        for (auto bits = gateMask; bits != 0; bits &= bits - 1)
        {
            const int slot = std::countr_zero (bits);
            auto& voice = voices[(size_t)slot];
            if (voice.note == note && voice.gate)
            {
                setGate (slot, false);
                if (sustainPedal)
                    voice.sustained = true;
                else
                    releaseVoice (voice);
            }
        }
    }

    updateKeysDown();
}

// Picks a slot below the voice limit in order of least disturbance: one already sounding this
// note, a silent one, the quietest in release, and last the one started longest ago.
int SynthEngine::allocateVoice (int note) const noexcept
{
    // A limit of 5 gives the low five bits; 64 needs its own case because a 64-bit shift by 64 is
    // undefined.
    const auto limitMask = voiceLimit >= maxVoices ? ~uint64_t{ 0 } : (uint64_t{ 1 } << voiceLimit) - 1;

    for (auto bits = soundingMask & limitMask; bits != 0; bits &= bits - 1)
        if (voices[(size_t)std::countr_zero (bits)].note == note)
            return std::countr_zero (bits);

    if (const auto silent = ~soundingMask & limitMask; silent != 0)
        return std::countr_zero (silent);

    int quietest = -1;
    for (int slot = 0; slot < voiceLimit; ++slot)
    {
        const auto& voice = voices[(size_t)slot];
        if (voice.ampEnvelope.stage == Envelope::release && !voice.sustained &&
            (quietest < 0 || voice.ampEnvelope.level < voices[(size_t)quietest].ampEnvelope.level))
            quietest = slot;
    }
    if (quietest >= 0)
        return quietest;

    int oldest = 0;
    for (int slot = 1; slot < voiceLimit; ++slot)
        if (voices[(size_t)slot].age < voices[(size_t)oldest].age)
            oldest = slot;
    return oldest;
}

void SynthEngine::startVoice (int slot, int note, float velocity, bool retrigger, bool glideOn) noexcept
{
    auto& voice = voices[(size_t)slot];
    // Read before the envelopes are triggered, since the pitch, oscillator and trigger choices
    // below depend on the earlier state.
    const bool wasSounding = voice.isSounding();

    voice.velocity = velocity;
    voice.note = note;
    setGate (slot, true);
    voice.sustained = false;
    voice.age = ++noteCounter;
    voice.targetPitch = (float)note;

    // A sounding voice glides on from its current pitch, even in mid-glide; a silent one starts at
    // the last note played. lastNote is -1 until a first note exists, which then starts at its own
    // pitch.
    if (glideOn && lastNote >= 0.0f)
        voice.pitch = wasSounding ? voice.pitch : lastNote;
    else
        voice.pitch = (float)note;

    if (!wasSounding)
        resetVoiceOscillators (voice);

    // A silent voice is triggered even when the caller asked for none, or a legato note would stay
    // unheard.
    if (retrigger || !wasSounding)
    {
        triggerEnvelopes (voice);
        if (!wasSounding)
            voice.gainJump = true;
    }

    lastNote = (float)note;
    soundingMask |= uint64_t{ 1 } << slot; // its amplitude envelope was triggered now or sounds on
    // Evaluated now because the next regular modulation step can be several samples away.
    updateVoiceModulation (voice);
}

// Leaves gate and soundingMask alone: callers have the gate down already, and the voice sounds on
// while its envelope falls.
void SynthEngine::releaseVoice (SynthVoice& voice) noexcept
{
    voice.ampEnvelope.startRelease();
    voice.filterEnvelope.startRelease();
    voice.envelope3.startRelease();
    voice.envelope4.startRelease();
}

void SynthEngine::pushHeldNote (int note) noexcept
{
    // Removing first keeps each note once and moves a repeated one to the top, so 128 entries hold
    // all notes 0..127.
    removeHeldNote (note);
    if (heldCount < 128)
        heldNotes[heldCount++] = note;
}

void SynthEngine::removeHeldNote (int note) noexcept
{
    // Compacts in place and keeps the playing order: 60, 64, 67 without 64 becomes 60, 67.
    int kept = 0;
    for (int i = 0; i < heldCount; ++i)
        if (heldNotes[i] != note)
            heldNotes[kept++] = heldNotes[i];
    heldCount = kept;
}

void SynthEngine::updateKeysDown() noexcept
{
    // Mono and Legato open one gate however many keys are held: three keys give one gate bit but a
    // heldCount of 3, hence the larger of the two.
    keysDown = std::max (std::popcount (gateMask), heldCount);
}

void SynthEngine::setSustainPedal (bool down) noexcept
{
    sustainPedal = down;
    if (down)
        return;

    for (auto& voice : voices)
    {
        // Voices whose keys are still down are not marked sustained, so they play on.
        if (voice.sustained)
        {
            voice.sustained = false;
            releaseVoice (voice);
        }
    }
}

// Lets voices fade through their release, so soundingMask stays as it is; reset silences them at
// once.
void SynthEngine::allNotesOff() noexcept
{
    heldCount = 0;
    keysDown = 0;
    gateMask = 0;
    for (auto& voice : voices)
    {
        voice.gate = false;
        voice.sustained = false;
        releaseVoice (voice);
    }
}

void SynthEngine::reset() noexcept
{
    for (auto& voice : voices)
    {
        voice.ampEnvelope.reset();
        voice.filterEnvelope.reset();
        voice.envelope3.reset();
        voice.envelope4.reset();
        resetVoiceFilters (voice);
        // No valid note number equals -1, so a later noteOff or stopNote cannot match this slot.
        voice.note = -1;
        voice.gate = false;
        voice.sustained = false;
    }
    gateMask = 0;
    soundingMask = 0;
    heldCount = 0;
    keysDown = 0;
}

void SynthEngine::stopNote (int note) noexcept
{
    // Scans all slots and not gateMask, because a voice in release or held by the pedal has its
    // gate bit clear.
    for (int slot = 0; slot < maxVoices; ++slot)
    {
        auto& voice = voices[(size_t)slot];
        if (voice.note != note)
            continue;

        gateMask &= ~(uint64_t{ 1 } << slot);
        soundingMask &= ~(uint64_t{ 1 } << slot);

        voice.ampEnvelope.reset();
        voice.filterEnvelope.reset();
        voice.envelope3.reset();
        voice.envelope4.reset();
        resetVoiceFilters (voice);
        voice.note = -1;
        voice.gate = false;
        voice.sustained = false;
    }
    removeHeldNote (note);
    updateKeysDown();
}

void SynthEngine::resetAll() noexcept
{
    reset();
    sustainPedal = false;
    // Without an earlier note to glide from, the next note starts at its own pitch.
    lastNote = -1.0f;
    samplesToModulation = 0;
}

void SynthEngine::resetControllers() noexcept
{
    modWheel = 0.0f;
    channelPressure = 0.0f;
    // Expression rests at full scale; the other controllers rest at 0.
    expression = 1.0f;
    breath = 0.0f;
    sequencerMod = 0.0f;
    pitchBend = 0.0f;
    for (auto& voice : voices)
        voice.polyPressure = 0.0f;
}

void SynthEngine::setPolyPressure (int note, float value) noexcept
{
    const float pressure = std::clamp (value, 0.0f, 1.0f);
    for (auto& voice : voices)
        if (voice.note == note && voice.isSounding())
            voice.polyPressure = pressure;
}

void SynthEngine::setTransport (double bpm, double beatPosition, bool playing) noexcept
{
    // A bpm of 5 becomes 10, while 0, negative or NaN gives 120, since NaN fails the comparison.
    tempo = bpm > 0.0 ? std::clamp (bpm, 10.0, 999.0) : 120.0;
    hostBeats = std::isfinite (beatPosition) ? beatPosition : 0.0;
    hostPlaying = playing;
    samplesRendered = 0;
}

int SynthEngine::countSoundingVoices() const noexcept
{
    // Voices in release are included, because their bits stay set after the key is up.
    return std::popcount (soundingMask);
}

} // namespace solvantrix
