#include "engine/filter/VoiceFilterSection.h"

#include "engine/filter/FastTanh.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
// Parallel routing needs filter 2's output beside filter 1's; the section works
// through its input in pieces of this size (16 base samples at 8x fit in one).
constexpr int pieceSize = 128;

int normalisedFactor (int factor) noexcept
{
    return factor >= 8 ? 8 : factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
}

int stagesFor (int factor) noexcept
{
    return factor == 8 ? 3 : factor == 4 ? 2 : factor == 2 ? 1 : 0;
}
} // namespace

float modulatedCutoffHz (float baseCutoffHz,
                         float keyPitch,
                         float keytrack,
                         float filterEnvelopeLevel,
                         float envAmountOctaves,
                         float dnaSpread,
                         float spreadCutoff,
                         float cutoffModulation) noexcept
{
    const auto octaves = (keyPitch - 60.0f) * keytrack / 12.0f
                         + filterEnvelopeLevel * envAmountOctaves
                         + dnaSpread * 0.125f * spreadCutoff
                         + 5.0f * cutoffModulation;

    return std::exp2 (octaves) * baseCutoffHz;
}

//==============================================================================
void VoiceFilterSection::prepare (double sampleRate, int newFilterOversampling)
{
    filterOversampling = normalisedFactor (newFilterOversampling);
    const auto rate = (sampleRate > 0.0 ? sampleRate : 44100.0) * filterOversampling;

    for (auto& channel : filters)
        channel.prepare (rate);

    oversampler.reset();

    if (filterOversampling > 1)
    {
        using Oversampling = juce::dsp::Oversampling<float>;
        oversampler = std::make_unique<Oversampling> (2,
                                                      static_cast<size_t> (stagesFor (filterOversampling)),
                                                      Oversampling::filterHalfBandPolyphaseIIR,
                                                      true,
                                                      false);
        oversampler->initProcessing (maxBaseSamplesPerCall);
    }

    reset();
}

void VoiceFilterSection::reset() noexcept
{
    for (auto& channel : filters)
        channel.reset();

    for (int c = 0; c < 2; ++c)
        dcPreviousInput[c] = dcPreviousOutput[c] = 0.0f;

    if (oversampler != nullptr)
        oversampler->reset();
}

void VoiceFilterSection::setFilter (int filterIndex, int mode, float cutoffHz, float resonance) noexcept
{
    const auto first = filterIndex == 0 ? 0 : 2;
    filters[(size_t) first].setParameters (mode, cutoffHz, resonance);
    filters[(size_t) first + 1].setParameters (mode, cutoffHz, resonance);
}

void VoiceFilterSection::copyLeftToRight() noexcept
{
    filters[1].copyStateFrom (filters[0]);
    filters[3].copyStateFrom (filters[2]);
}

//==============================================================================
void VoiceFilterSection::filterVoice (const FilterSectionSettings& settings,
                                      float balance,
                                      int channel,
                                      float* samples,
                                      int count) noexcept
{
    const auto c = channel == 0 ? 0 : 1;
    auto& filter1 = filters[(size_t) c];
    auto& filter2 = filters[(size_t) c + 2];
    const auto mix = balance > 0.0f ? (balance < 1.0f ? balance : 1.0f) : 0.0f;

    // Each step is a pure per-sample map or a filter, so running the steps
    // piece by piece gives the same samples as running them sample by sample.
    for (int start = 0; start < count; start += pieceSize)
    {
        auto* x = samples + start;
        const auto n = std::min (pieceSize, count - start);

        if (settings.filterDrive > 0.0f)
            for (int i = 0; i < n; ++i)
                x[i] = fastTanh (settings.driveGain * x[i]) * settings.driveNormaliser;

        switch (settings.routing)
        {
            case FilterSectionSettings::serial:
                filter1.processBlock (x, n);
                filter2.processBlock (x, n);
                break;

            case FilterSectionSettings::parallel:
            {
                float second[pieceSize];
                std::copy (x, x + n, second);
                filter1.processBlock (x, n);
                filter2.processBlock (second, n);

                for (int i = 0; i < n; ++i)
                    x[i] = x[i] + (second[i] - x[i]) * mix;
                break;
            }

            case FilterSectionSettings::filter1Only:
            default:
                filter1.processBlock (x, n);
                break;
        }

        if (settings.dnaWarmth > 0.0f)
            for (int i = 0; i < n; ++i)
                x[i] = (fastTanh ((x[i] + settings.warmthBias) * settings.warmthGain) - settings.warmthOffset)
                       * settings.warmthNormaliser;

        auto previousInput = dcPreviousInput[c];
        auto previousOutput = dcPreviousOutput[c];
        const auto coefficient = settings.dcCoefficient;

        for (int i = 0; i < n; ++i)
        {
            const auto y = x[i];
            const auto out = y - previousInput + coefficient * previousOutput;
            previousInput = y;
            previousOutput = out;
            x[i] = out;
        }

        dcPreviousInput[c] = previousInput;
        dcPreviousOutput[c] = previousOutput;
    }
}

void VoiceFilterSection::voiceOutputStage (const FilterSectionSettings& settings,
                                           float balance,
                                           float* const* channels,
                                           int numChannels,
                                           int count) noexcept
{
    const auto numUsed = numChannels >= 2 ? 2 : 1;
    lastOversampledCount = 0;

    if (oversampler == nullptr)
    {
        for (int c = 0; c < numUsed; ++c)
            filterVoice (settings, balance, c, channels[c], count);

        lastOversampledCount = count;
        return;
    }

    for (int start = 0; start < count; start += maxBaseSamplesPerCall)
    {
        const auto n = std::min (maxBaseSamplesPerCall, count - start);
        const float* input[2] {};
        float* output[2] {};

        for (int c = 0; c < numUsed; ++c)
        {
            input[c] = channels[c] + start;
            output[c] = channels[c] + start;
        }

        auto up = oversampler->processSamplesUp (
            juce::dsp::AudioBlock<const float> (input, (size_t) numUsed, (size_t) n));
        const auto upCount = static_cast<int> (up.getNumSamples());

        for (int c = 0; c < numUsed; ++c)
            filterVoice (settings, balance, c, up.getChannelPointer ((size_t) c), upCount);

        juce::dsp::AudioBlock<float> down (output, (size_t) numUsed, (size_t) n);
        oversampler->processSamplesDown (down);
        lastOversampledCount += upCount;
    }
}

} // namespace solvantrix
