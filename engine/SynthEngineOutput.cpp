// The voice after its oscillators: filter settings of each step, the filter
// section at the output-stage rate, and the amplitude envelope with the ramped
// output gains.

#include "engine/SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

void SynthEngine::updateFilters (SynthVoice& voice, const float* d, double key) noexcept
{
    const auto apply = [&] (int index, const FilterParams& f, int cutoffDest, int resonanceDest)
    {
        const float cutoff =
            modulatedCutoffHz (f.cutoff, (float)key, f.keytrack, voice.filterEnvelope.level, f.envAmount,
                               params.dnaSpread, voice.spreadCutoff, d[ModDest::cutoff] + d[cutoffDest]);
        const float resonance = std::clamp (f.resonance + d[resonanceDest], 0.0f, 1.0f);
        voice.filterSection.setFilter (index, f.mode, cutoff, resonance);
    };

    apply (0, params.filter1, ModDest::cutoff1, ModDest::resonance1);
    if (params.filterRouting != 0)
        apply (1, params.filter2, ModDest::cutoff2, ModDest::resonance2);
}

void SynthEngine::resetVoiceFilters (SynthVoice& voice) noexcept
{
    voice.filterSection.reset();
    voice.decimators[0].reset();
    voice.decimators[1].reset();
}

void SynthEngine::renderVoice (SynthVoice& voice, float* left, float* right, int numSamples) noexcept
{
    renderOscillators (voice, numSamples);

    float* channels[2] = { voice.signal[0], voice.signal[1] };
    voice.filterSection.voiceOutputStage (filterSettings, voice.filterBalance, channels, stereo ? 2 : 1, numSamples);

    // Local copies: the output buffers cannot alias them, so they stay in registers.
    Envelope amp = voice.ampEnvelope;
    Envelope filterEnvelope = voice.filterEnvelope;
    float gainLeft = voice.gainLeft, gainRight = voice.gainRight;
    const float stepLeft = voice.gainStepLeft, stepRight = voice.gainStepRight;
    const float* voiceLeft = voice.signal[0];
    const float* voiceRight = stereo ? voice.signal[1] : voice.signal[0];
    for (int i = 0; i < numSamples; ++i)
    {
        filterEnvelope.next();
        const float a = amp.next();
        gainLeft += stepLeft;
        gainRight += stepRight;
        left[i] += a * voiceLeft[i] * gainLeft;
        right[i] += a * voiceRight[i] * gainRight;
    }
    voice.ampEnvelope = amp;
    voice.filterEnvelope = filterEnvelope;
    voice.gainLeft = gainLeft;
    voice.gainRight = gainRight;

    if (env3InUse)
        voice.envelope3.advance (numSamples);
    if (env4InUse)
        voice.envelope4.advance (numSamples);

    if (!stereo)
        voice.filterSection.copyLeftToRight();

    if (voice.ampEnvelope.isIdle())
        voice.note = -1;
}

} // namespace solvantrix
