// Modulation of the engine: the route table, envelope coefficients, the
// global and per-voice LFOs, the matrix sums and the output-gain targets of
// each 16-sample step.

#include "engine/SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
    // The LFO sources are taken to be four consecutive numbers from lfo1 up, so source -
    // ModSource::lfo1 is an index from 0 to 3 whenever this returns true.
    bool isLfoSource (int source) noexcept
    {
        return source >= ModSource::lfo1 && source < ModSource::lfo1 + 4;
    }

    // Records which LFOs and which of envelopes 3 and 4 a route reads. Other sources fall through
    // without effect, so the caller need not filter what it passes.
    void markInUse (int source, bool* lfoInUse, bool& env3InUse, bool& env4InUse) noexcept
    {
        if (isLfoSource (source))
            lfoInUse[source - ModSource::lfo1] = true;
        else if (source == ModSource::env3)
            env3InUse = true;
        else if (source == ModSource::env4)
            env4InUse = true;
    }

    // Floor, unlike truncation, also folds negative input into the cycle: 2.25 gives 0.25 and
    // -0.25 gives 0.75.
    double fractionalPart (double x) noexcept
    {
        return x - std::floor (x);
    }

    // Cycles per second of a free-running LFO: its rate, or one cycle per division at the tempo.
    double lfoRateHz (const LfoParams& settings, double tempoBpm) noexcept
    {
        // At 120 BPM a division of 0.5 beats gives 120 / 60 / 0.5 = 4 cycles per second.
        return settings.sync ? tempoBpm / 60.0 / settings.divisionBeats : (double)settings.rate;
    }
} // namespace

// Flattens matrix slots, the LFOs' own destinations and those of envelopes 3 and 4 into one table.
// The per-step code reads only this table and its flags, so a changed route, amount or LFO global
// switch takes effect here once this has run again.
void SynthEngine::buildModulationRoutes() noexcept
{
    routeCount = 0;
    std::fill (std::begin (lfoInUse), std::end (lfoInUse), false);
    env3InUse = env4InUse = false;

    // Stores whatever it is given, so the range checks belong to the callers. The via source is
    // marked as well, because an LFO that only scales another route must still advance.
    const auto add = [this] (int source, int dest, float amount, int via)
    {
        routes[(size_t)routeCount++] = { source, dest, amount, via };
        markInUse (source, lfoInUse, env3InUse, env4InUse);
        markInUse (via, lfoInUse, env3InUse, env4InUse);
    };

    // Source or destination 0 marks an empty slot. The destination check also keeps route.dest
    // inside the sum array of updateVoiceModulation. A bad via is clamped, not rejected: a
    // negative one becomes 0, which means no scaling.
    for (const auto& slot : params.matrix)
        if (slot.source > 0 && slot.source < ModSource::count && slot.dest > 0 && slot.dest < ModDest::count &&
            slot.amount != 0.0f)
            add (slot.source, slot.dest, slot.amount, std::clamp (slot.via, 0, ModSource::count - 1));

    for (int n = 0; n < 4; ++n)
    {
        const auto& lfo = params.lfo[(size_t)n];
        if (lfo.dest > 0 && lfo.dest < ModDest::count && lfo.amount != 0.0f)
            add (ModSource::lfo1 + n, lfo.dest, lfo.amount, 0);
    }

    if (params.env3Dest > 0 && params.env3Dest < ModDest::count && params.env3Amount != 0.0f)
        add (ModSource::env3, params.env3Dest, params.env3Amount, 0);
    if (params.env4Dest > 0 && params.env4Dest < ModDest::count && params.env4Amount != 0.0f)
        add (ModSource::env4, params.env4Dest, params.env4Amount, 0);

    // Decided last, since it needs the finished lfoInUse flags and the complete table.
    globalLfoWork = false;
    for (int n = 0; n < 4; ++n)
        globalLfoWork = globalLfoWork || (params.lfo[(size_t)n].global && lfoInUse[n]);
    // Every destination from lfo1Rate upwards is treated as an LFO rate here and in
    // updateGlobalLfos, so any other destination has to be numbered below it.
    for (int r = 0; r < routeCount; ++r)
        globalLfoWork = globalLfoWork || routes[(size_t)r].dest >= ModDest::lfo1Rate;
}

void SynthEngine::updateEnvelopeCoefficients() noexcept
{
    // 256 envelopes with two exponentials each: computed again only when an input changed.
    const auto same = [] (const EnvelopeParams& a, const EnvelopeParams& b)
    { return a.attack == b.attack && a.decay == b.decay && a.sustain == b.sustain && a.release == b.release; };
    // Exact comparison is right here, because the cached values are plain copies of the
    // parameters.
    if (envelopeInputsValid && same (params.ampEnv, envelopeInputs.ampEnv) &&
        same (params.filterEnv, envelopeInputs.filterEnv) && same (params.env3, envelopeInputs.env3) &&
        same (params.env4, envelopeInputs.env4) && params.dnaSpread == envelopeInputs.dnaSpread &&
        params.envCurve == envelopeInputs.envCurve)
        return;

    envelopeInputs = { params.ampEnv, params.filterEnv, params.env3, params.env4, params.dnaSpread, params.envCurve };
    envelopeInputsValid = true;

    for (auto& voice : voices)
    {
        // With dnaSpread at 1, a spreadTime of -1 gives a factor of 0.85 and +1 gives 1.15.
        // spreadTime is not among the compared inputs, so a change to it alone does not get past
        // the early return.
        const float timeFactor = 1.0f + 0.15f * params.dnaSpread * voice.spreadTime;
        const auto apply = [&] (Envelope& envelope, const EnvelopeParams& p)
        { envelope.setParameters (p.attack, p.decay, p.sustain, p.release, timeFactor, params.envCurve); };

        apply (voice.ampEnvelope, params.ampEnv);
        apply (voice.filterEnvelope, params.filterEnv);
        apply (voice.envelope3, params.env3);
        apply (voice.envelope4, params.env4);
    }
}

void SynthEngine::triggerEnvelopes (SynthVoice& voice) noexcept
{
    voice.ampEnvelope.trigger();
    voice.filterEnvelope.trigger();
    voice.envelope3.trigger();
    voice.envelope4.trigger();

    // Drawn once per note, so the random source holds one value until the next trigger. Poly
    // pressure is cleared so that the voice's previous note does not carry over.
    voice.rng = xorshift32 (voice.rng);
    voice.randomValue = xorshiftToBipolar (voice.rng);
    voice.polyPressure = 0.0f;

    for (int n = 0; n < 4; ++n)
    {
        const auto& settings = params.lfo[(size_t)n];
        // Global LFOs run on across notes; only the voice's own ones restart at their set phase.
        if (!settings.global)
        {
            auto& lfo = voice.lfos[n];
            lfo.phase = fractionalPart (settings.phase);
            lfo.drawNext();
            // The value is taken at once, so a route read before the next advance sees the start
            // of the shape and not the last note's value.
            voice.lfoValue[n] = lfo.shapeValue (settings.shape);
        }
        voice.lfoFade[n] = settings.fade > 0.0f ? 0.0f : 1.0f;
        voice.lfoRateModulation[n] = 0.0f;
    }
}

// An empty result means that the source has no value common to all voices. globalSourceValue
// relies on that difference, while modulationSourceValue turns it into 0.
std::optional<float> SynthEngine::sharedSourceValue (int source) const noexcept
{
    switch (source)
    {
    case ModSource::modWheel:
        return modWheel;
    case ModSource::aftertouch:
        return channelPressure;
    case ModSource::pitchBend:
        return pitchBend;
    case ModSource::expression:
        return expression;
    case ModSource::breath:
        return breath;
    case ModSource::sequencer:
        return sequencerMod;
    default:
        break;
    }

    if (source >= ModSource::macro1 && source < ModSource::macro1 + 8)
        return params.macros[(size_t)(source - ModSource::macro1)];
    return std::nullopt;
}

// When voiceIndependent comes back false the returned 0 is only a filler and the caller drops the
// route. Aftertouch means channel pressure alone here, since poly pressure belongs to a voice.
float SynthEngine::globalSourceValue (int source, bool& voiceIndependent) const noexcept
{
    if (isLfoSource (source))
    {
        const int n = source - ModSource::lfo1;
        voiceIndependent = params.lfo[(size_t)n].global;
        return voiceIndependent ? globalLfoValue[n] : 0.0f;
    }

    const auto shared = sharedSourceValue (source);
    voiceIndependent = shared.has_value();
    return shared.value_or (0.0f);
}

void SynthEngine::updateGlobalLfos() noexcept
{
    // With no global LFO sounding and no route to an LFO's rate the step has nothing to move.
    if (!globalLfoWork)
    {
        std::fill (std::begin (globalLfoRateModulation), std::end (globalLfoRateModulation), 0.0f);
        return;
    }

    // Beats per sample times samples, plus the host's position: at 120 BPM and 48000 Hz a sample
    // is 1/24000 beat, so 24000 samples add one beat.
    const double beats = tempo / (sampleRate * 60.0) * (double)samplesRendered + hostBeats;

    for (int n = 0; n < 4; ++n)
    {
        const auto& settings = params.lfo[(size_t)n];
        if (!settings.global || !lfoInUse[n])
            continue;

        auto& lfo = globalLfos[(size_t)n];
        // While the host plays, the phase is derived from the song position and not accumulated,
        // so it follows transport jumps. Rate modulation has no effect on this path.
        if (settings.sync && hostPlaying)
        {
            const double newPhase = fractionalPart (beats / settings.divisionBeats + settings.phase);
            // A wrap shows as a fall of more than half a cycle: 0.98 to 0.02 draws, while a small
            // step back from 0.50 to 0.45 does not.
            if (newPhase < lfo.phase - 0.5)
                lfo.drawNext();
            lfo.phase = newPhase;
            globalLfoValue[n] = lfo.shapeValue (settings.shape);
        }
        else
        {
            const double rate = lfoRateHz (settings, tempo);
            const double increment =
                rate * std::exp2 ((double)globalLfoRateModulation[n]) * modulationInterval / sampleRate;
            globalLfoValue[n] = lfo.advance (increment, settings.shape);
        }
    }

    // The old sums were used above and are now replaced for the next step. This one-step delay
    // lets global LFOs modulate each other's rate, or their own, whatever their order.
    std::fill (std::begin (globalLfoRateModulation), std::end (globalLfoRateModulation), 0.0f);
    for (int r = 0; r < routeCount; ++r)
    {
        const auto& route = routes[(size_t)r];
        if (route.dest < ModDest::lfo1Rate)
            continue;

        bool sourceOk = false;
        const float source = globalSourceValue (route.source, sourceOk);
        bool viaOk = true;
        const float via = route.via == 0 ? 1.0f : globalSourceValue (route.via, viaOk);
        // The sum counts in octaves: source 1 with amount 0.5 gives 2, which quadruples the rate.
        // Routes that depend on a voice are left to updateVoiceModulation.
        if (sourceOk && viaOk)
            globalLfoRateModulation[route.dest - ModDest::lfo1Rate] += source * via * route.amount * 4.0f;
    }
}

float SynthEngine::modulationSourceValue (const SynthVoice& voice, int source) const noexcept
{
    if (isLfoSource (source))
    {
        const int n = source - ModSource::lfo1;
        return params.lfo[(size_t)n].global ? globalLfoValue[n] : voice.lfoValue[n] * voice.lfoFade[n];
    }

    switch (source)
    {
    case ModSource::ampEnv:
        return voice.ampEnvelope.level;
    case ModSource::filterEnv:
        return voice.filterEnvelope.level;
    case ModSource::env3:
        return voice.envelope3.level;
    case ModSource::env4:
        return voice.envelope4.level;
    case ModSource::velocity:
        return voice.velocity;
    case ModSource::key:
        // Note 60 gives 0, note 90 gives 0.5 and note 0 gives -1.
        return (float)(voice.note - 60) / 60.0f;
    case ModSource::random:
        return voice.randomValue;
    case ModSource::aftertouch:
        return std::max (voice.polyPressure, channelPressure);
    default:
        break;
    }

    return sharedSourceValue (source).value_or (0.0f);
}

void SynthEngine::updateVoiceModulation (SynthVoice& voice) noexcept
{
    // 1. Glide
    voice.pitch += (voice.targetPitch - voice.pitch) * glideCoefficient;
    // The glide covers a fraction of the remaining distance per step, so it needs this snap to
    // land. Once it has, the pitch stays bit-identical and updateIncrements can reuse its result.
    if (std::abs (voice.targetPitch - voice.pitch) < 1.0e-4f)
        voice.pitch = voice.targetPitch;

    // 2. Poly LFOs
    for (int n = 0; n < 4; ++n)
    {
        const auto& settings = params.lfo[(size_t)n];
        if (settings.global || !lfoInUse[n])
            continue;

        double rate = lfoRateHz (settings, tempo);
        if (voice.lfoRateModulation[n] != 0.0f)
            rate *= std::exp2 ((double)voice.lfoRateModulation[n]);
        voice.lfoValue[n] = voice.lfos[n].advance (rate * modulationInterval / sampleRate, settings.shape);

        // Fade is in milliseconds: 16 samples at 48000 Hz are 0.333 ms, so a fade of 100 adds
        // 0.00333 per step and takes about 300 steps. The lower limit avoids dividing by 0 if the
        // fade is set to 0 midway.
        if (voice.lfoFade[n] < 1.0f)
            voice.lfoFade[n] = std::min (1.0f, voice.lfoFade[n] + (float)(modulationInterval / sampleRate) * 1000.0f /
                                                                      std::max (settings.fade, 1.0f));
    }

    // 3. Matrix sums
    float d[ModDest::count]{};
    for (int r = 0; r < routeCount; ++r)
    {
        const auto& route = routes[(size_t)r];
        const float via = route.via != 0 ? modulationSourceValue (voice, route.via) : 1.0f;
        // Routes to the same destination add up without a limit; each use below clamps its own
        // result.
        d[route.dest] += modulationSourceValue (voice, route.source) * via * route.amount;
    }

    // 4. Per-voice LFO rates, used from the next step
    for (int n = 0; n < 4; ++n)
        voice.lfoRateModulation[n] = 4.0f * d[ModDest::lfo1Rate + n];

    // 5. Levels, pulse widths, amounts, then the increments
    for (int j = 0; j < SynthVoice::numOscillators; ++j)
        voice.oscLevel[j] = std::clamp (params.osc[(size_t)j].level + d[ModDest::osc1Level + j], 0.0f, 1.0f);
    // One sum moves all three widths. From a width of 0.5, a sum of 1 reaches 0.95 and -1 reaches
    // 0.05.
    for (int j = 0; j < 3; ++j)
        voice.pulseWidth[j] =
            std::clamp (params.osc[(size_t)j].pulseWidth + 0.45f * d[ModDest::pulseWidth], 0.05f, 0.95f);
    voice.subLevel = std::clamp (params.subLevel + d[ModDest::subLevel], 0.0f, 1.0f);
    voice.noiseLevel = std::clamp (params.noiseLevel + d[ModDest::noiseLevel], 0.0f, 1.0f);
    voice.ringLevel = std::clamp (params.ringLevel + d[ModDest::ringLevel], 0.0f, 1.0f);
    voice.fmAmount = std::clamp (params.fmAmount + d[ModDest::fm], 0.0f, 1.0f);
    voice.crossAmount = std::clamp (params.crossAmount + d[ModDest::crossMod], 0.0f, 1.0f);
    voice.filterBalance = std::clamp (params.filterBalance + d[ModDest::filterBalance], 0.0f, 1.0f);

    // In semitones: a pitch sum of 0.5 adds one octave.
    const double base = (double)pitchBend * params.bendRange + voice.pitch + 24.0 * d[ModDest::pitch];
    // Has to follow the levels above, because it reads the wavetable oscillator's level.
    updateIncrements (voice, d, base);

    // 6. Filters
    updateFilters (voice, d, base);

    // 7. Wavetable position target (the level choices are part of the increments)
    if (const auto* table = params.wavetable)
    {
        // Where the ramp of the previous step ended, computed once for the whole step so that
        // the position does not depend on how the step was split into render calls.
        voice.wavetablePosition += (float)voice.wavetableStepSamples * voice.wavetablePositionStep;
        // renderOscillators counts the samples of the new step from here.
        voice.wavetableStepSamples = 0;

        const float lastFrame = (float)(table->getNumFrames() - 1);
        const float target =
            std::clamp (params.wtPosition + voice.filterEnvelope.level * params.wtPositionEnv + d[ModDest::wtPosition],
                        0.0f, 1.0f) *
            lastFrame;
        if (voice.wavetablePositionJump)
            voice.wavetablePosition = target;
        // Also covers a table that has fewer frames than the one the position was computed for.
        voice.wavetablePosition = std::clamp (voice.wavetablePosition, 0.0f, lastFrame);
        voice.wavetablePositionJump = false;
        // A sixteenth of the distance per sample, so the ramp arrives after one step: from frame
        // 10 to 18 it moves 0.5 a sample.
        voice.wavetablePositionStep = (target - voice.wavetablePosition) * 0.0625f;
    }

    // 8. Output gains
    const float amp = (params.velocitySens * voice.velocity + (1.0f - params.velocitySens)) * params.volumeGain *
                      std::clamp (1.0f + d[ModDest::amplitude], 0.0f, 2.0f);
    const float pan = std::clamp (d[ModDest::pan], -1.0f, 1.0f);
    // The centre leaves both sides at full gain and panning only lowers the far side: pan 0.5
    // gives 0.5 left and 1 right.
    const float targetLeft = std::min (1.0f - pan, 1.0f) * amp;
    const float targetRight = std::min (1.0f + pan, 1.0f) * amp;
    // With the jump flag set, the gains start on their targets, so both steps below come out as 0.
    if (voice.gainJump)
    {
        voice.gainLeft = targetLeft;
        voice.gainRight = targetRight;
        voice.gainJump = false;
    }
    voice.gainStepLeft = (targetLeft - voice.gainLeft) * 0.0625f;
    voice.gainStepRight = (targetRight - voice.gainRight) * 0.0625f;
}

} // namespace solvantrix
