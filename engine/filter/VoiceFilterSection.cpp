/*
 * Runs a voice's samples through drive, one or two filters, warmth and a DC blocker, in place. The
 * per-sample work happens in filterVoices, which treats each lane as one channel of one section;
 * filterVoice, voiceOutputStage and voiceOutputStages gather lanes for it. The latter two wrap it
 * in up- and down-sampling when the section owns an oversampler. Filter, DC blocker and
 * oversampler memories carry over from call to call, so consecutive blocks of a voice must arrive
 * in order, and prepare has to come first to set the rates.
 */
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

// Rounds down to a supported factor: 3 becomes 2, 7 becomes 4, and zero or a negative value
// becomes 1. The result is what stagesFor expects.
int normalisedFactor (int factor) noexcept
{
    return factor >= 8 ? 8 : factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
}

// Each half-band stage doubles the rate, so this is log2 of the factor; it relies on
// normalisedFactor having run, as an input such as 6 would give 0 stages.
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
    // All terms are octaves, so they add. Note 72 with keytrack 1 gives 12 / 12 = 1 octave, and an
    // envelope level of 0.5 with an amount of 2 gives another; a 500 Hz base then lands at 500 x
    // 2^2 = 2000 Hz.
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
    // The filters run between up- and down-sampling, so they are tuned for the multiplied rate;
    // with the base rate their cutoffs would be off by the factor.
    const auto rate = (sampleRate > 0.0 ? sampleRate : 44100.0) * filterOversampling;

    for (auto& channel : filters)
        channel.prepare (rate);

    // Dropping the old oversampler first leaves the pointer null at factor 1, which the output
    // stages take as the sign to run at the base rate.
    oversampler.reset();

    if (filterOversampling > 1)
    {
        using Oversampling = juce::dsp::Oversampling<float>;
        oversampler = std::make_unique<Oversampling> (2,
                                                      static_cast<size_t> (stagesFor (filterOversampling)),
                                                      Oversampling::filterHalfBandPolyphaseIIR,
                                                      true,
                                                      false);
        // Sizes the internal buffers, so no later processSamplesUp call may pass more than this
        // many base samples; the output stages cut their blocks accordingly.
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
    // Filters are stored in left and right pairs, filter 1 at 0 and 1, filter 2 at 2 and 3. Any
    // index other than 0 selects filter 2.
    const auto first = filterIndex == 0 ? 0 : 2;
    // Both channels run at one rate, so the right one takes the left one's result.
    filters[(size_t) first].setParameters (mode, cutoffHz, resonance);
    filters[(size_t) first + 1].copyParametersFrom (filters[(size_t) first]);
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
    // A single lane goes through the same code as many, which keeps both paths to one
    // implementation. The local exists because the address of this cannot be taken.
    VoiceFilterSection* section = this;
    filterVoices (settings, &section, &channel, &balance, &samples, 1, count);
}

void VoiceFilterSection::filterVoices (const FilterSectionSettings& settings,
                                       VoiceFilterSection* const* sections,
                                       const int* channels,
                                       const float* balances,
                                       float* const* samples,
                                       int numLanes,
                                       int count) noexcept
{
    constexpr int maxLanes = FilterChannel::maxLanes;
    // Lanes beyond maxLanes are left unprocessed, so callers must split larger sets themselves, as
    // voiceOutputStages does with its groups. The clamp keeps the fixed arrays below within
    // bounds.
    const auto lanes = std::clamp (numLanes, 0, maxLanes);
    int c[maxLanes];
    float mix[maxLanes];
    FilterChannel* filter1[maxLanes];
    FilterChannel* filter2[maxLanes];

    for (int l = 0; l < lanes; ++l)
    {
        // Any non-zero channel counts as right. No two lanes may name the same section and
        // channel, because they would advance the same filter and DC blocker state.
        c[l] = channels[l] == 0 ? 0 : 1;
        filter1[l] = &sections[l]->filters[(size_t) c[l]];
        filter2[l] = &sections[l]->filters[(size_t) c[l] + 2];
        // The order of the comparisons sends NaN to 0, which in parallel routing means filter 1
        // alone.
        mix[l] = balances[l] > 0.0f ? (balances[l] < 1.0f ? balances[l] : 1.0f) : 0.0f;
    }

    // Each step is a pure per-sample map or a filter, so running the steps
    // piece by piece gives the same samples as running them sample by sample.
    for (int start = 0; start < count; start += pieceSize)
    {
        float* x[maxLanes];
        // The last piece may be shorter: 300 samples run as 128, 128 and 44.
        const auto n = std::min (pieceSize, count - start);

        for (int l = 0; l < lanes; ++l)
            x[l] = samples[l] + start;

        // At zero drive the stage is skipped rather than run with gain 1, since fastTanh would
        // still bend loud samples.
        if (settings.filterDrive > 0.0f)
            for (int l = 0; l < lanes; ++l)
                for (int i = 0; i < n; ++i)
                    x[l][i] = fastTanh (settings.driveGain * x[l][i]) * settings.driveNormaliser;

        switch (settings.routing)
        {
            case FilterSectionSettings::serial:
                // Filter 2 reads what filter 1 has just written into the same buffers, so the
                // order of these two calls is the routing.
                FilterChannel::processBlocks (filter1, x, lanes, n);
                FilterChannel::processBlocks (filter2, x, lanes, n);
                break;

            case FilterSectionSettings::parallel:
            {
                float second[maxLanes][pieceSize];
                float* secondLanes[maxLanes];

                for (int l = 0; l < lanes; ++l)
                {
                    // The copy must come before filter 1 runs, because that overwrites x and
                    // filter 2 needs the same driven input.
                    std::copy (x[l], x[l] + n, second[l]);
                    secondLanes[l] = second[l];
                }

                FilterChannel::processBlocks (filter1, x, lanes, n);
                FilterChannel::processBlocks (filter2, secondLanes, lanes, n);

                for (int l = 0; l < lanes; ++l)
                    for (int i = 0; i < n; ++i)
                        x[l][i] = x[l][i] + (second[l][i] - x[l][i]) * mix[l];
                break;
            }

            case FilterSectionSettings::filter1Only:
            default:
                // Filter 2 is not run here, so its state stays where it was until another routing
                // uses it or reset clears it.
                FilterChannel::processBlocks (filter1, x, lanes, n);
                break;
        }

        // Subtracting the offset maps silence to silence, but the uneven curve still shifts the
        // average of a loud signal; the DC blocker that follows takes that shift out.
        if (settings.dnaWarmth > 0.0f)
            for (int l = 0; l < lanes; ++l)
                for (int i = 0; i < n; ++i)
                    x[l][i] = (fastTanh ((x[l][i] + settings.warmthBias) * settings.warmthGain) - settings.warmthOffset)
                              * settings.warmthNormaliser;

        const auto coefficient = settings.dcCoefficient;

        for (int l = 0; l < lanes; ++l)
        {
            auto& section = *sections[l];
            // The state is picked by the lane's own section and channel, not by lane number, so a
            // voice may sit in a different lane on the next call.
            auto previousInput = section.dcPreviousInput[c[l]];
            auto previousOutput = section.dcPreviousOutput[c[l]];
            auto* y = x[l];

            for (int i = 0; i < n; ++i)
            {
                const auto in = y[i];
                // A constant input cancels in the difference and only the decaying feedback
                // remains. With a coefficient of 0.999, a step from 0 to 1 gives 1, 0.999, 0.998
                // and so on towards 0.
                const auto out = in - previousInput + coefficient * previousOutput;
                previousInput = in;
                previousOutput = out;
                y[i] = out;
            }

            // Written back after each piece; otherwise the next piece or call would start from
            // stale values and jump at the seam.
            section.dcPreviousInput[c[l]] = previousInput;
            section.dcPreviousOutput[c[l]] = previousOutput;
        }
    }
}

void VoiceFilterSection::voiceOutputStage (const FilterSectionSettings& settings,
                                           float balance,
                                           float* const* channels,
                                           int numChannels,
                                           int count) noexcept
{
    // Anything below 2 is treated as mono, so channels[0] must be valid even then.
    const auto numUsed = numChannels >= 2 ? 2 : 1;
    VoiceFilterSection* const sections[2] { this, this };
    const int channelIndex[2] { 0, 1 };
    const float balances[2] { balance, balance };
    lastOversampledCount = 0;

    if (oversampler == nullptr)
    {
        filterVoices (settings, sections, channelIndex, balances, channels, numUsed, count);
        lastOversampledCount = count;
        return;
    }

    // A call of 40 samples runs as 16, 16 and 8; at factor 4 that is 64, 64 and 32 oversampled
    // samples, and lastOversampledCount ends at 160.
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

        // The returned block points into the oversampler's own buffer. The filters work on it
        // there and processSamplesDown reads it back, so each piece must finish up, filter and
        // down before the next one starts.
        auto up = oversampler->processSamplesUp (
            juce::dsp::AudioBlock<const float> (input, (size_t) numUsed, (size_t) n));
        const auto upCount = static_cast<int> (up.getNumSamples());
        float* upChannels[2] {};

        for (int c = 0; c < numUsed; ++c)
            upChannels[c] = up.getChannelPointer ((size_t) c);

        filterVoices (settings, sections, channelIndex, balances, upChannels, numUsed, upCount);

        juce::dsp::AudioBlock<float> down (output, (size_t) numUsed, (size_t) n);
        oversampler->processSamplesDown (down);
        lastOversampledCount += upCount;
    }
}

void VoiceFilterSection::voiceOutputStages (const FilterSectionSettings& settings,
                                            VoiceFilterSection* const* sections,
                                            const float* balances,
                                            float* const* const* channels,
                                            int numSections,
                                            int numChannels,
                                            int count) noexcept
{
    constexpr int maxLanes = FilterChannel::maxLanes;
    const auto numUsed = numChannels >= 2 ? 2 : 1;
    // Stereo takes two lanes per section, so half as many sections fit in one group.
    const auto perGroup = maxLanes / numUsed;

    // Sections of one oversampling factor share lanes: those without an
    // oversampler over the whole call, the others piece by piece between their
    // own up- and down-sampling (every oversampler keeps its own buffers).
    for (int first = 0; first < numSections;)
    {
        const auto factor = sections[first]->filterOversampling;
        int last = first + 1;

        // Only neighbours are grouped: factors 4, 4, 1, 4 form the groups 4 4, 1 and 4 if two
        // sections fit. Order affects how well lanes are filled, not the samples.
        while (last < numSections && last - first < perGroup && sections[last]->filterOversampling == factor)
            ++last;

        VoiceFilterSection* laneSections[maxLanes];
        int laneChannels[maxLanes];
        float laneBalances[maxLanes];
        float* laneSamples[maxLanes];
        int lanes = 0;

        const auto addLanes = [&] (int s, float* const* samples)
        {
            for (int c = 0; c < numUsed; ++c)
            {
                laneSections[lanes] = sections[s];
                laneChannels[lanes] = c;
                laneBalances[lanes] = balances[s];
                laneSamples[lanes] = samples[c];
                ++lanes;
            }
        };

        // One check serves the whole group, because prepare creates an oversampler exactly when
        // the factor is above 1 and the group shares one factor.
        if (sections[first]->oversampler == nullptr)
        {
            for (int s = first; s < last; ++s)
            {
                addLanes (s, channels[s]);
                sections[s]->lastOversampledCount = count;
            }

            filterVoices (settings, laneSections, laneChannels, laneBalances, laneSamples, lanes, count);
        }
        else
        {
            for (int s = first; s < last; ++s)
                sections[s]->lastOversampledCount = 0;

            for (int start = 0; start < count; start += maxBaseSamplesPerCall)
            {
                const auto n = std::min (maxBaseSamplesPerCall, count - start);
                int upCount = 0;
                // Lanes are gathered again for every piece, since they point at the blocks
                // returned by this round of up-sampling.
                lanes = 0;

                for (int s = first; s < last; ++s)
                {
                    const float* input[2] {};

                    for (int c = 0; c < numUsed; ++c)
                        input[c] = channels[s][c] + start;

                    auto up = sections[s]->oversampler->processSamplesUp (
                        juce::dsp::AudioBlock<const float> (input, (size_t) numUsed, (size_t) n));
                    // Equal factor and equal n give every section in the group the same count, so
                    // the last one stands for all.
                    upCount = static_cast<int> (up.getNumSamples());
                    float* upChannels[2] {};

                    for (int c = 0; c < numUsed; ++c)
                        upChannels[c] = up.getChannelPointer ((size_t) c);

                    addLanes (s, upChannels);
                }

                filterVoices (settings, laneSections, laneChannels, laneBalances, laneSamples, lanes, upCount);

                // Down-sampling waits until the shared filter pass is done, as it reads the
                // buffers that pass has just changed.
                for (int s = first; s < last; ++s)
                {
                    float* output[2] {};

                    for (int c = 0; c < numUsed; ++c)
                        output[c] = channels[s][c] + start;

                    juce::dsp::AudioBlock<float> down (output, (size_t) numUsed, (size_t) n);
                    sections[s]->oversampler->processSamplesDown (down);
                    sections[s]->lastOversampledCount += upCount;
                }
            }
        }

        first = last;
    }
}

} // namespace solvantrix
