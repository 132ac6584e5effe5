// The voice after its oscillators: filter settings of each step, the filter
// section (drive, filter 1 and filter 2 by routing, warmth, DC blocker) at the
// output-stage rate, and the amplitude envelope with the ramped output gains.

#include "engine/SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
    // Rational tanh approximation, exact at 0 and saturating at +-3.
    inline float saturate (float x) noexcept
    {
        if (x > 3.0f)
            return 1.0f;
        if (x < -3.0f)
            return -1.0f;
        const float x2 = x * x;
        return x * (27.0f + x2) / (27.0f + 9.0f * x2);
    }
} // namespace

void SynthEngine::updateSaturationConstants() noexcept
{
    driveGain = 1.0f + 3.0f * params.filterDrive;
    driveNormaliser = (1.0f + params.filterDrive) / driveGain;
    warmthGain = 1.0f + 3.0f * params.dnaWarmth;
    warmthBias = 0.3f * params.dnaWarmth;
    warmthOffset = saturate (warmthBias * warmthGain);
    warmthNormaliser = 1.0f / (std::max (1.0f - warmthOffset * warmthOffset, 0.05f) * warmthGain);
}

void SynthEngine::updateFilters (SynthVoice& voice, const float* d, double key) noexcept
{
    const float common = params.dnaSpread * 0.125f * voice.spreadCutoff;
    const float envelope = voice.filterEnvelope.level;

    const auto apply = [&] (const FilterParams& f, int cutoffDest, int resonanceDest, int firstChannel)
    {
        const double octaves = (key - 60.0) * f.keytrack / 12.0 + envelope * f.envAmount + common
                               + 5.0 * (d[ModDest::cutoff] + d[cutoffDest]);
        const float cutoff = (float) (std::exp2 (octaves) * f.cutoff);
        const float resonance = std::clamp (f.resonance + d[resonanceDest], 0.0f, 1.0f);
        voice.filters[(size_t) firstChannel].setParameters (f.mode, cutoff, resonance);
        voice.filters[(size_t) firstChannel + 1].setParameters (f.mode, cutoff, resonance);
    };

    apply (params.filter1, ModDest::cutoff1, ModDest::resonance1, 0);
    if (params.filterRouting != 0)
        apply (params.filter2, ModDest::cutoff2, ModDest::resonance2, 2);
}

void SynthEngine::resetVoiceFilters (SynthVoice& voice) noexcept
{
    for (auto& filter : voice.filters)
        filter.reset();
    voice.decimators[0].reset();
    voice.decimators[1].reset();
    if (voice.oversampler != nullptr)
        voice.oversampler->reset();
}

void SynthEngine::filterVoice (SynthVoice& voice, int channel, float* samples, int count) noexcept
{
    auto& filter1 = voice.filters[(size_t) channel];
    auto& filter2 = voice.filters[(size_t) channel + 2];
    const int routing = params.filterRouting;
    const float balance = voice.filterBalance;
    const bool drive = params.filterDrive > 0.0f;
    const bool warmth = params.dnaWarmth > 0.0f;
    float previousInput = voice.dcPreviousInput[channel];
    float previousOutput = voice.dcPreviousOutput[channel];

    for (int i = 0; i < count; ++i)
    {
        float x = samples[i];
        if (drive)
            x = saturate (driveGain * x) * driveNormaliser;

        if (routing == 1)
        {
            x = filter2.processSample (filter1.processSample (x));
        }
        else if (routing == 2)
        {
            const float a = filter1.processSample (x);
            const float b = filter2.processSample (x);
            x = a + (b - a) * balance;
        }
        else
        {
            x = filter1.processSample (x);
        }

        if (warmth)
            x = (saturate ((x + warmthBias) * warmthGain) - warmthOffset) * warmthNormaliser;

        const float out = x - previousInput + dcCoefficient * previousOutput;
        previousInput = x;
        previousOutput = out;
        samples[i] = out;
    }

    voice.dcPreviousInput[channel] = previousInput;
    voice.dcPreviousOutput[channel] = previousOutput;
}

void SynthEngine::voiceOutputStage (SynthVoice& voice, float* const* channels, int numChannels, int count) noexcept
{
    if (filterOversampling == 1 || voice.oversampler == nullptr)
    {
        for (int c = 0; c < numChannels; ++c)
            filterVoice (voice, c, channels[c], count);
        return;
    }

    juce::dsp::AudioBlock<float> block (channels, (size_t) numChannels, (size_t) count);
    auto upsampled = voice.oversampler->processSamplesUp (block);
    for (int c = 0; c < numChannels; ++c)
        filterVoice (voice, c, upsampled.getChannelPointer ((size_t) c), (int) upsampled.getNumSamples());
    voice.oversampler->processSamplesDown (block);
}

void SynthEngine::renderVoice (SynthVoice& voice, float* left, float* right, int numSamples) noexcept
{
    renderOscillators (voice, numSamples);

    float* channels[2] = { voice.signal[0], voice.signal[1] };
    voiceOutputStage (voice, channels, stereo ? 2 : 1, numSamples);

    const float* voiceLeft = voice.signal[0];
    const float* voiceRight = stereo ? voice.signal[1] : voice.signal[0];
    for (int i = 0; i < numSamples; ++i)
    {
        voice.filterEnvelope.next();
        const float a = voice.ampEnvelope.next();
        voice.gainLeft += voice.gainStepLeft;
        voice.gainRight += voice.gainStepRight;
        left[i] += a * voiceLeft[i] * voice.gainLeft;
        right[i] += a * voiceRight[i] * voice.gainRight;
    }

    if (env3InUse)
        voice.envelope3.advance (numSamples);
    if (env4InUse)
        voice.envelope4.advance (numSamples);

    if (! stereo)
    {
        voice.filters[1].copyStateFrom (voice.filters[0]);
        voice.filters[3].copyStateFrom (voice.filters[2]);
    }

    if (voice.ampEnvelope.isIdle())
        voice.note = -1;
}

} // namespace solvantrix
