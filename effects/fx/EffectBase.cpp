/*
 * Runs what effects share around a derived class's processChunk: parameter storage, smoothing,
 * latency alignment and the dry/wet mix. setParameter only stores a target; controlUpdate picks it
 * up every controlPeriod samples, counted from the last reset rather than from the block start.
 * process cuts blocks at those points, saves the dry signal, lets processChunk work in place and
 * blends the two. Changes to parameters without liveChange wait until applyParameterChanges or
 * prepare takes them over. Until prepare succeeds, process leaves the audio untouched.
 */
#include "effects/fx/EffectBase.h"

#include "effects/fx/DenormalScope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvl::fx::detail
{
namespace
{
constexpr double pi = 3.14159265358979323846;

float clampToRange (float value, float lo, float hi) noexcept
{
    return std::min (std::max (value, lo), hi);
}

// Logarithmic parameters glide in octaves, so halfway from 200 to 800 is 400. The floor keeps log2
// away from zero and negative input.
float toDomain (int kind, float raw) noexcept
{
    return kind == paramLogarithmic ? std::log2 (std::max (raw, 1e-9f)) : raw;
}
} // namespace

// Rows beyond maxParameters are ignored, and a null table gives an effect without parameters.
// Starting all three value arrays at the defaults means no change is pending at first.
EffectBase::EffectBase (const char* effectId, const EffectParamInfo* table, int numRows)
    : id (effectId != nullptr ? effectId : ""),
      params (table),
      numParams (table != nullptr ? std::clamp (numRows, 0, maxParameters) : 0)
{
    for (int i = 0; i < numParams; ++i)
    {
        targetValues[i] = params[i].defaultValue;
        appliedValues[i] = params[i].defaultValue;
        currentValues[i] = params[i].defaultValue;
    }
}

EffectBase::~EffectBase() = default;

// The limits are inclusive, and a NaN sample rate fails the comparisons.
bool EffectBase::isSpecSupported (const EffectSpec& spec) const
{
    return spec.sampleRate >= 44100.0 && spec.sampleRate <= 192000.0 && spec.numChannels >= 1
           && spec.numChannels <= 2 && spec.maxBlockSize >= 1;
}

bool EffectBase::prepare (const EffectSpec& spec)
{
    // Cleared first, so a failed prepare leaves the effect unprepared even if an earlier one
    // succeeded.
    prepared = false;
    if (! isSpecSupported (spec))
        return false;

    sampleRate = spec.sampleRate;
    preparedChannels = std::clamp (spec.numChannels, 1, maxChannels);
    maxBlockSize = spec.maxBlockSize;
    seed = spec.seed;

    for (int i = 0; i < numParams; ++i)
    {
        const auto& row = params[i];
        auto& s = smoothers[i];
        // Waiting changes are taken over here, before onPrepare runs, so none is pending
        // afterwards.
        appliedValues[i] = targetValues[i];
        s.kind = row.kind;
        s.minValue = row.minValue;
        s.maxValue = row.maxValue;
        if (row.smoothingSeconds > 0.0f && row.kind != paramChoice && row.kind != paramSwitch)
        {
            s.noSmoothing = false;
            // The share of the remaining distance covered per control point. With 0.02 s at 48000
            // Hz, about 37% (1/e) of the distance is left after 960 samples, whatever the control
            // period.
            s.coefficient = static_cast<float> (
                1.0 - std::exp (-double (controlPeriod) / (sampleRate * double (row.smoothingSeconds))));
        }
        else
        {
            s.noSmoothing = true;
        }
    }

    if (! onPrepare())
        return false;

    dryDelay.clear();
    // Asked after onPrepare, so the answer can depend on what that set up. Without lookahead,
    // dryDelay stays empty and process copies the dry signal directly.
    const int lookahead = getLookaheadSamples();
    if (lookahead > 0)
    {
        dryDelay.resize (maxChannels);
        for (auto& line : dryDelay)
            line.prepare (lookahead + 2, false);
    }

    // A full change of mix law takes 10 ms: 480 samples at 48000 Hz, moved in steps of
    // controlPeriod / 480.
    const auto lawSamples = std::lround (0.01 * sampleRate);
    lawStep = float (controlPeriod) / float (std::max (1L, lawSamples));

    updateLatency();

    // Must be set before reset, which returns at once on an unprepared effect.
    prepared = true;
    reset();
    return true;
}

void EffectBase::updateLatency()
{
    const int latency = computeLatencySamples();
    if (latency != latencySamples)
        latencyChanged.store (1);
    latencySamples = latency;
}

void EffectBase::reset()
{
    if (! prepared)
        return;
    // Zero puts a control point on the very next sample, where snapPending makes smoothers and
    // gains jump instead of glide. Parameter targets are kept.
    samplesProcessed = 0;
    snapPending = true;
    for (auto& line : dryDelay)
        line.clear();
    onReset();
}

const EffectParamInfo& EffectBase::getParameterInfo (int index) const
{
    static const EffectParamInfo emptyRow { "", "", 0.0f, 1.0f, 0.0f, "", paramLinear, nullptr, 0, 0.0f, true };
    if (numParams == 0)
        return emptyRow;
    // An index out of range yields row 0, so the reference is valid for any input.
    return params[index >= 0 && index < numParams ? index : 0];
}

// Tries the full id, then the alias, then the bare name after the first dot; the first matching
// row wins. For "plateReverb.decayTimeSec", the texts "reverb.decayTimeSec" and "decayTimeSec"
// match in the second and third pass.
int EffectBase::findParameter (const char* paramId) const
{
    if (paramId == nullptr)
        return -1;

    for (int i = 0; i < numParams; ++i)
        if (params[i].id != nullptr && std::strcmp (params[i].id, paramId) == 0)
            return i;

    // The one alias the library knows: "reverb.x" finds "plateReverb.x".
    static constexpr const char* aliasFrom = "reverb.";
    static constexpr const char* aliasTo = "plateReverb.";
    const auto fromLength = std::strlen (aliasFrom);
    const auto toLength = std::strlen (aliasTo);
    if (std::strncmp (paramId, aliasFrom, fromLength) == 0)
    {
        for (int i = 0; i < numParams; ++i)
            if (params[i].id != nullptr && std::strncmp (params[i].id, aliasTo, toLength) == 0
                && std::strcmp (params[i].id + toLength, paramId + fromLength) == 0)
                return i;
    }

    for (int i = 0; i < numParams; ++i)
    {
        if (params[i].id == nullptr)
            continue;
        if (const char* dot = std::strchr (params[i].id, '.'); dot != nullptr && std::strcmp (dot + 1, paramId) == 0)
            return i;
    }
    return -1;
}

void EffectBase::setParameter (int index, float value)
{
    // NaN has to be refused here because it would pass through the clamp unchanged; infinities are
    // simply clamped.
    if (index < 0 || index >= numParams || std::isnan (value))
        return;
    const auto& row = params[index];
    value = clampToRange (value, row.minValue, row.maxValue);
    if (row.kind == paramChoice || row.kind == paramSwitch)
        value = std::floor (value + 0.5f);
    targetValues[index] = value;
}

float EffectBase::getParameter (int index) const
{
    return index >= 0 && index < numParams ? targetValues[index] : 0.0f;
}

bool EffectBase::parameterNeedsReset (int index) const
{
    return index >= 0 && index < numParams && ! params[index].liveChange;
}

bool EffectBase::hasPendingResetChange() const
{
    for (int i = 0; i < numParams; ++i)
        if (parameterNeedsReset (i) && targetValues[i] != appliedValues[i])
            return true;
    return false;
}

void EffectBase::applyParameterChanges()
{
    // Has to be asked before the copy below, which makes target and applied values equal.
    const bool resetChange = hasPendingResetChange();
    for (int i = 0; i < numParams; ++i)
        appliedValues[i] = targetValues[i];
    if (resetChange)
    {
        onParametersChanged();
        updateLatency();
        if (prepared)
            reset();
    }
}

std::uint64_t EffectBase::getMemoryBytes() const
{
    std::uint64_t bytes = getExtraMemoryBytes();
    for (const auto& line : dryDelay)
        bytes += line.getMemoryBytes();
    return bytes;
}

void EffectBase::updateSmoother (int index, bool snapNow)
{
    auto& s = smoothers[index];
    // A parameter that needs a reset follows its applied value, so a new target has no effect on
    // the sound until it is applied.
    const float raw = parameterNeedsReset (index) ? appliedValues[index] : targetValues[index];
    const float domain = toDomain (s.kind, raw);

    if (snapNow)
    {
        s.current = s.target = domain;
        s.output = clampToRange (raw, s.minValue, s.maxValue);
        s.lastRaw = raw;
        s.settled = true;
    }
    else if (! s.settled || raw != s.lastRaw)
    {
        // Reached only while gliding or after a change; otherwise the settled output is reused
        // without any computation.
        s.lastRaw = raw;
        if (s.noSmoothing)
        {
            s.current = s.target = domain;
            s.output = clampToRange (raw, s.minValue, s.maxValue);
            s.settled = true;
        }
        else
        {
            s.target = domain;
            const float before = s.current;
            // With a coefficient of 0.25, a glide from 0 to 1 passes 0.25, 0.4375 and 0.578.
            s.current += (s.target - s.current) * s.coefficient;
            // In float the step can round to nothing just outside the settle band; a smoother that no
            // longer moves has arrived.
            if (std::abs (s.target - s.current) <= std::max (std::abs (s.target), 1.0f) * 1e-6f || s.current == before)
                s.current = s.target;
            if (s.current == s.target)
            {
                s.settled = true;
                // Uses the raw value rather than exp2 of its logarithm, so a finished glide lands
                // on the exact setting.
                s.output = clampToRange (raw, s.minValue, s.maxValue);
            }
            else
            {
                s.settled = false;
                const float value = s.kind == paramLogarithmic ? std::exp2 (s.current) : s.current;
                s.output = clampToRange (value, s.minValue, s.maxValue);
            }
        }
    }
    currentValues[index] = s.output;
}

void EffectBase::controlUpdate()
{
    const bool snapNow = snapPending;
    for (int i = 0; i < numParams; ++i)
        updateSmoother (i, snapNow);

    // Mix law: 0 equal power, 1 linear, crossfaded by at most lawStep per control point.
    const float lawValue = numParams >= 1 ? currentValues[numParams - 1] : 0.0f;
    const float lawTarget = static_cast<int> (lawValue + 0.5f) == 1 ? 1.0f : 0.0f;
    if (snapNow)
        lawBlend = lawTarget;
    else if (lawBlend < lawTarget)
        lawBlend = std::min (lawTarget, lawBlend + lawStep);
    else if (lawBlend > lawTarget)
        lawBlend = std::max (lawTarget, lawBlend - lawStep);
    if (std::abs (lawBlend - lawTarget) < 1e-6f) // the float steps may fall a hair short of the end
        lawBlend = lawTarget;

    // These gains stand when wetOnly is set, whatever the mix parameter says.
    float newDry = 0.0f;
    float newWet = 1.0f;
    if (! wetOnly)
    {
        const float mix = numParams >= 2 ? currentValues[numParams - 2] : 1.0f;
        float powerDry, powerWet;
        // The ends are set by hand because the computed cosine of a quarter turn is not exactly 0,
        // and process compares the gains with exact 0 and 1 for its shortcuts.
        if (mix <= 0.0f)
        {
            powerDry = 1.0f;
            powerWet = 0.0f;
        }
        else if (mix >= 1.0f)
        {
            powerDry = 0.0f;
            powerWet = 1.0f;
        }
        else
        {
            // At mix 0.5 both gains are about 0.707 and their squares add up to 1; the linear law
            // gives 0.5 each.
            powerDry = static_cast<float> (std::cos (double (mix) * pi * 0.5));
            powerWet = static_cast<float> (std::sin (double (mix) * pi * 0.5));
        }
        const float m = clampToRange (mix, 0.0f, 1.0f);
        const float linearDry = 1.0f - m;
        const float linearWet = m;
        if (lawBlend <= 0.0f)
        {
            newDry = powerDry;
            newWet = powerWet;
        }
        else if (lawBlend >= 1.0f)
        {
            newDry = linearDry;
            newWet = linearWet;
        }
        else
        {
            newDry = powerDry + (linearDry - powerDry) * lawBlend;
            newWet = powerWet + (linearWet - powerWet) * lawBlend;
        }
    }

    auto moveRamp = [snapNow] (GainRamp& ramp, float value)
    {
        if (snapNow)
        {
            ramp.current = ramp.target = value;
            ramp.step = 0.0f;
        }
        else
        {
            // Starts from the old target instead of the summed-up current value, so rounding from
            // the steps does not build up. The new value is reached one control period later.
            ramp.current = ramp.target;
            ramp.step = (value - ramp.target) / float (controlPeriod);
            ramp.target = value;
        }
    };
    moveRamp (dryGain, newDry);
    moveRamp (wetGain, newWet);

    snapPending = false;
    // Runs last, so the effect derives its values from parameters already updated for this control
    // point.
    updateDerived (snapNow);
}

void EffectBase::process (float* const* channels, int channelCount, int numSamples, const EffectTransport& transport)
{
    const DenormalScope noDenormals;

    if (! prepared || channels == nullptr || numSamples <= 0)
        return;
    const int nch = std::min ({ channelCount, preparedChannels, maxChannels });
    if (nch <= 0)
        return;
    // Checked before any state moves: one null channel leaves the whole block unprocessed.
    for (int ch = 0; ch < nch; ++ch)
        if (channels[ch] == nullptr)
            return;

    // A zero, negative, NaN or infinite tempo counts as 120, which keeps the beat arithmetic
    // finite.
    tempoBpm = transport.bpm > 0.0 && std::isfinite (transport.bpm) ? transport.bpm : 120.0;
    playing = transport.isPlaying;
    // At 120 bpm and 48000 Hz, 24000 samples make one quarter note.
    const double beatsPerSample = tempoBpm / 60.0 / sampleRate;

    float dry[maxChannels][controlPeriod];
    int offset = 0;
    while (offset < numSamples)
    {
        // The count carries over between blocks, so control points fall on the same samples
        // however the host divides the audio.
        const int phase = static_cast<int> (samplesProcessed % controlPeriod);
        if (phase == 0)
        {
            controlPositionPpq = offset * beatsPerSample + transport.ppqPosition;
            controlUpdate();
        }
        // Stopping at the next control point keeps the gain steps constant within a chunk and the
        // chunk within the dry buffer.
        const int chunk = std::min (controlPeriod - phase, numSamples - offset);

        const bool pureWet = dryGain.current == 0.0f && dryGain.target == 0.0f && wetGain.current == 1.0f
                             && wetGain.target == 1.0f;
        const bool pureDry = wetGain.current == 0.0f && wetGain.target == 0.0f && dryGain.current == 1.0f
                             && dryGain.target == 1.0f;

        if (! pureWet)
        {
            for (int ch = 0; ch < nch; ++ch)
            {
                // Read before processChunk, which works on these same channels.
                const float* in = channels[ch] + offset;
                const bool delayed = latencySamples > 0 && ch < static_cast<int> (dryDelay.size());
                if (! delayed)
                {
                    std::copy (in, in + chunk, dry[ch]);
                    continue;
                }
                auto& line = dryDelay[static_cast<std::size_t> (ch)];
                const int latency = std::min (latencySamples, line.getMaxDelay());
                // With a latency of 3 and a chunk of 5, samples 0 to 2 read the line at delays 3,
                // 2 and 1, and samples 3 and 4 take in[0] and in[1].
                for (int i = 0; i < chunk; ++i)
                    dry[ch][i] = i < latency ? line.read (float (latency - i)) : in[i - latency];
                // Written only after the reads, whose delays count back from the start of the
                // chunk.
                for (int i = 0; i < chunk; ++i)
                    line.write (in[i]);
            }
        }

        chunkPhase = phase;
        processChunk (channels, nch, offset, chunk);

        if (pureDry)
        {
            // processChunk has still run, so the effect's state keeps moving while only the dry
            // signal is heard.
            for (int ch = 0; ch < nch; ++ch)
                std::copy (dry[ch], dry[ch] + chunk, channels[ch] + offset);
            dryGain.current += dryGain.step * float (chunk);
            wetGain.current += wetGain.step * float (chunk);
        }
        else if (pureWet)
        {
            dryGain.current += dryGain.step * float (chunk);
            wetGain.current += wetGain.step * float (chunk);
        }
        else
        {
            // Each channel starts from the same gains, so they fade together; the end values carry
            // on into the next chunk.
            const float dryStart = dryGain.current;
            const float wetStart = wetGain.current;
            for (int ch = 0; ch < nch; ++ch)
            {
                float d = dryStart;
                float w = wetStart;
                float* out = channels[ch] + offset;
                for (int i = 0; i < chunk; ++i)
                {
                    // Stepping before use makes the last sample of a control period land on the
                    // target.
                    d += dryGain.step;
                    w += wetGain.step;
                    out[i] = d * dry[ch][i] + w * out[i];
                }
                dryGain.current = d;
                wetGain.current = w;
            }
        }

        samplesProcessed += static_cast<std::uint64_t> (chunk);
        offset += chunk;
    }
}

} // namespace kvl::fx::detail
