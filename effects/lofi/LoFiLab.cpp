/*
 * Keeps an unscaled dry copy of the input, runs the stages on a gained work copy, gathers the
 * noise in a buffer of its own and joins the three sample by sample with five smoothed controls.
 * process drives a block: it sets the smoother targets, may leave early, fills the buffers, then
 * calls runStages and the generators. prepare must come first, since the block length is limited
 * by the buffers it allocates. The stage fades and reset flags carry over from block to block, so
 * a stage that is switched off goes on running until its fade reaches zero.
 */
#include "effects/lofi/LoFiLab.h"

namespace solvantrix
{

namespace
{
    float decibelsToGain (float db) noexcept
    {
        // The factor 0.05 is 1/20, so -6 dB gives about 0.501; at -100 dB and below the gain is
        // exactly zero.
        return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
    }
} // namespace

LoFiLab::LoFiLab()
{
    for (auto* smoother : { &enableSmoother, &inputGainSmoother, &mixSmoother, &outputGainSmoother, &soloSmoother })
        smoother->setCurrentAndTargetValue (0.0f);
}

void LoFiLab::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    const int length = std::max (maximumBlockSize, 1);
    // Two channels are allocated even for mono hosts, because the stages and generators work on a
    // left and right pair.
    for (auto* buffer : { &dryBuffer, &workBuffer, &parallelSourceBuffer, &stageBuffer, &noiseBuffer })
        buffer->setSize (2, length, false, true, false);

    for (int i = 0; i < LoFiSettings::numNoiseTypes; ++i)
    {
        // Each generator gets its own pair of fixed seeds, wrapping as unsigned values: index 1
        // starts from 0x881E21FB. Preparing again therefore restarts the same noise sequences.
        const std::uint32_t base = 0x62D82D6Au + (std::uint32_t)i * 0x2545F491u;
        generators[(size_t)i].configure (sampleRate, i, base + 0x61C88647u, base);
    }

    tube.prepare (sampleRate);
    tape.prepare (sampleRate);
    motion.prepare (sampleRate);
    echo.prepare (sampleRate);

    // At 48000 Hz the step is 1/960 per sample; the inner max keeps it from exceeding 1 at very
    // low rates.
    for (auto& fade : stageFades)
        fade.step = (float)(1.0 / std::max (0.02 * sampleRate, 1.0));

    const int rampSteps = (int)std::floor (0.03 * sampleRate);
    for (auto* smoother : { &enableSmoother, &inputGainSmoother, &mixSmoother, &outputGainSmoother, &soloSmoother })
        smoother->reset (rampSteps); // also jumps to the target

    // A gain or mix whose target was never set starts at unity rather than silence.
    for (auto* smoother : { &inputGainSmoother, &mixSmoother, &outputGainSmoother })
        if (smoother->getTargetValue() == 0.0f)
            smoother->setCurrentAndTargetValue (1.0f);

    reset();
}

void LoFiLab::reset() noexcept
{
    for (auto& generator : generators)
        generator.reset();

    tube.reset();
    tape.reset();
    motion.reset();
    echo.reset();

    for (auto& fade : stageFades)
        fade.level = 0.0f;
    // Every stage is reset once more when it is next used, whatever happens to it in between.
    stageNeedsReset.fill (true);

    // Cuts short any running ramp, so the next block starts directly at the last requested values.
    for (auto* smoother : { &enableSmoother, &inputGainSmoother, &mixSmoother, &outputGainSmoother, &soloSmoother })
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());
}

bool LoFiLab::passesThrough (const LoFiSettings& settings) const noexcept
{
    // The current value is tested as well as the ramp, because a caller may ask after the switch
    // goes off but before process has set the new target; then no ramp is running although the lab
    // is still audible.
    return !settings.enabled && !enableSmoother.isSmoothing() && enableSmoother.getCurrentValue() <= 0.0f;
}

void LoFiLab::process (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, const LoFiSettings& settings,
                       double tempoBpm) noexcept
{
    // Targets are set before the early return, so switching off starts the fade-out ramp first and
    // passesThrough stays false until that ramp has run.
    enableSmoother.setTargetValue (settings.enabled ? 1.0f : 0.0f);
    inputGainSmoother.setTargetValue (decibelsToGain (settings.inputGainDb));
    mixSmoother.setTargetValue (settings.mix);
    outputGainSmoother.setTargetValue (decibelsToGain (settings.outputGainDb));
    soloSmoother.setTargetValue (settings.noiseSolo ? 1.0f : 0.0f);

    if (passesThrough (settings))
        return;

    const int channels = std::min (buffer.getNumChannels(), 2);
    if (startSample < 0 || channels <= 0)
        return;
    // With 512 samples prepared, a buffer of 480 and a start at 100, a request for 512 is cut to
    // 380.
    const int count = std::min ({ numSamples, dryBuffer.getNumSamples(), buffer.getNumSamples() - startSample });
    if (count <= 0)
        return;

    dryBuffer.copyFrom (0, 0, buffer, 0, startSample, count);
    // For a mono buffer the source index becomes 0, so both internal channels hold the same
    // signal.
    dryBuffer.copyFrom (1, 0, buffer, std::min (1, channels - 1), startSample, count);

    {
        const float* dryL = dryBuffer.getReadPointer (0);
        const float* dryR = dryBuffer.getReadPointer (1);
        float* workL = workBuffer.getWritePointer (0);
        float* workR = workBuffer.getWritePointer (1);
        for (int j = 0; j < count; ++j)
        {
            const float g = inputGainSmoother.getNextValue();
            workL[j] = dryL[j] * g;
            workR[j] = dryR[j] * g;
        }
    }

    runStages (count, settings, tempoBpm);

    // The generators add into this buffer, so the previous block has to be cleared even when none
    // of them runs.
    noiseBuffer.clear (0, count);
    for (size_t i = 0; i < generators.size(); ++i)
        if (settings.noise[i].on || generators[i].getFadeLevel() > 0.0f)
            generators[i].process (noiseBuffer.getWritePointer (0), noiseBuffer.getWritePointer (1), count,
                                   settings.noise[i]);

    for (int j = 0; j < count; ++j)
    {
        // Each smoother advances once per sample, outside the channel loop; inside it, stereo
        // would ramp twice as fast and the two sides would get different gains.
        const float e = enableSmoother.getNextValue();
        const float m = mixSmoother.getNextValue();
        const float o = outputGainSmoother.getNextValue();
        const float s = soloSmoother.getNextValue();

        for (int k = 0; k < channels; ++k)
        {
            const float dry = dryBuffer.getSample (k, j);
            const float wet = workBuffer.getSample (k, j);
            const float noise = noiseBuffer.getSample (k, j);
            // With dry 0.4, wet 0.8, m 0.5, s 0, noise 0.1 and o 0.5 the inner part is 0.35; e at
            // 0.5 then gives 0.375, halfway back to dry. The noise is scaled by o but not by m or
            // s.
            const float out = ((((wet - dry) * m + dry) * (1.0f - s) + noise) * o - dry) * e + dry;
            buffer.setSample (k, startSample + j, out);
        }
    }
}

void LoFiLab::runStages (int count, const LoFiSettings& settings, double tempoBpm) noexcept
{
    // The parallel input has to be saved before the loop, because each stage changes workBuffer.
    const bool parallel = settings.parallel;
    if (parallel)
        for (int c = 0; c < 2; ++c)
            parallelSourceBuffer.copyFrom (c, 0, workBuffer, c, 0, count);

    // The index order of both arrays must match the two switches below and stageFades.
    const bool on[numStages] = { settings.tube.on, settings.tape.on, settings.motion.on, settings.echo.on };
    const float stageMix[numStages] = { settings.tube.mix, settings.tape.mix, settings.motion.mix, settings.echo.mix };

    for (int i = 0; i < numStages; ++i)
    {
        auto& fade = stageFades[(size_t)i];
        if (!on[i] && fade.level <= 0.0f)
        {
            stageNeedsReset[(size_t)i] = true;
            continue;
        }

        // The reset is put off until the stage is needed again, so leftovers from its last use are
        // not heard and idle stages cost nothing.
        if (stageNeedsReset[(size_t)i])
        {
            switch (i)
            {
            case 0:
                tube.reset();
                break;
            case 1:
                tape.reset();
                break;
            case 2:
                motion.reset();
                break;
            default:
                echo.reset();
                break;
            }
            stageNeedsReset[(size_t)i] = false;
        }

        auto& source = parallel ? parallelSourceBuffer : workBuffer;
        // The stages process in place, so they get a copy and the source stays intact for the
        // difference taken below.
        for (int c = 0; c < 2; ++c)
            stageBuffer.copyFrom (c, 0, source, c, 0, count);

        float* left = stageBuffer.getWritePointer (0);
        float* right = stageBuffer.getWritePointer (1);
        switch (i)
        {
        case 0:
            tube.process (left, right, count, settings.tube);
            break;
        case 1:
            tape.process (left, right, count, settings.tape);
            break;
        case 2:
            motion.process (left, right, count, settings.motion);
            break;
        default:
            echo.process (left, right, count, settings.echo, tempoBpm);
            break;
        }

        const float* sourceL = source.getReadPointer (0);
        const float* sourceR = source.getReadPointer (1);
        float* workL = workBuffer.getWritePointer (0);
        float* workR = workBuffer.getWritePointer (1);
        for (int j = 0; j < count; ++j)
        {
            fade.level = on[i] ? std::min (fade.level + fade.step, 1.0f) : std::max (fade.level - fade.step, 0.0f);
            const float weight = fade.level * stageMix[i];
            // In serial mode the source is workBuffer itself, so this is a crossfade from source
            // to stage output. In parallel mode the differences add up: a source of 0.5 with stage
            // outputs 0.7 and 0.4 at full weight gives 0.5 + 0.2 - 0.1 = 0.6.
            workL[j] += (left[j] - sourceL[j]) * weight;
            workR[j] += (right[j] - sourceR[j]) * weight;
        }
    }
}

} // namespace solvantrix
