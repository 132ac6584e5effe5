#pragma once

#include "engine/filter/FilterChannel.h"
#include "engine/filter/FilterSectionSettings.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

// The filter section of one voice and its output stage:
//   drive -> filter 1 | serial 1 then 2 | parallel f1 + (f2 - f1) x balance
//   -> warmth -> DC blocker (always on),
// run per sample at sampleRate x filterOversampling. With a factor above 1 the
// section sits between JUCE's polyphase IIR half-band up- and down-samplers
// (log2(factor) stages, maximum quality, no integer latency; the latency is
// left uncompensated, identical for every voice). The oversampler is built by
// prepare for blocks of 16 base-rate samples; longer calls are cut into 16s.
// The filters are public: the voice sets their coefficients at each modulation
// step (index 0 filter 1 left, 1 filter 1 right, 2 filter 2 left, 3 filter 2 right).

namespace solvantrix
{

/** Cutoff of one filter at a modulation step: key tracking around note 60, the
    filter envelope in octaves, the slot's fixed spread (+-0.125 octave at full
    Analog DNA spread) and the summed "Cutoff" modulation (5 octaves per unit).
    The result is limited later by FilterChannel::setParameters. */
float modulatedCutoffHz (float baseCutoffHz,
                         float keyPitch,
                         float keytrack,
                         float filterEnvelopeLevel,
                         float envAmountOctaves,
                         float dnaSpread,
                         float spreadCutoff,
                         float cutoffModulation) noexcept;

class VoiceFilterSection
{
public:
    static constexpr int maxBaseSamplesPerCall = 16;

    /** Message thread, processing suspended: rates of all four channels, comb lines,
        a fresh oversampler when filterOversampling > 1 (none at 1), then reset. */
    void prepare (double sampleRate, int filterOversampling);

    /** Filters, comb lines, DC blocker and oversampler states to zero. */
    void reset() noexcept;

    /** Sets the left and right channel of filter 1 (index 0) or filter 2 (index 1). */
    void setFilter (int filterIndex, int mode, float cutoffHz, float resonance) noexcept;

    /** The section for one channel at the oversampled rate, in place. */
    void filterVoice (const FilterSectionSettings& settings, float balance, int channel, float* samples, int count) noexcept;

    /** Up-samples numChannels (1 mono, 2 stereo) base-rate channels, runs
        filterVoice on each and down-samples back in place. */
    void voiceOutputStage (const FilterSectionSettings& settings,
                           float balance,
                           float* const* channels,
                           int numChannels,
                           int count) noexcept;

    /** The section for several channels at once (up to FilterChannel::maxLanes, of
        this or other voices, distinct buffers): the same samples as filterVoice on
        each, with their filters run side by side. */
    static void filterVoices (const FilterSectionSettings& settings,
                              VoiceFilterSection* const* sections,
                              const int* channels,
                              const float* balances,
                              float* const* samples,
                              int numLanes,
                              int count) noexcept;

    /** voiceOutputStage for several voices, numChannels each, the same samples as
        one call per voice; voices of one filter oversampling share lanes. */
    static void voiceOutputStages (const FilterSectionSettings& settings,
                                   VoiceFilterSection* const* sections,
                                   const float* balances,
                                   float* const* const* channels,
                                   int numSections,
                                   int numChannels,
                                   int count) noexcept;

    /** After a mono render: right channels take over the left channels' filter state. */
    void copyLeftToRight() noexcept;

    int getFilterOversampling() const noexcept { return filterOversampling; }
    bool hasOversampler() const noexcept { return oversampler != nullptr; }
    const juce::dsp::Oversampling<float>* getOversampler() const noexcept { return oversampler.get(); }

    /** Oversampled samples per channel handled by the last voiceOutputStage call. */
    int getLastOversampledCount() const noexcept { return lastOversampledCount; }

    std::array<FilterChannel, 4> filters;

private:
    int filterOversampling = 1;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    float dcPreviousInput[2] {};
    float dcPreviousOutput[2] {};
    int lastOversampledCount = 0; // audio thread
};

} // namespace solvantrix
