// The voice after its oscillators: filter settings of each step, the filter
// section at the output-stage rate, and the amplitude envelope with the ramped
// output gains.

#include "engine/SynthEngine.h"
#include "engine/filter/Float4.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>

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

namespace
{
    // The voice's filtered signal through its amplitude envelope and ramped gains
    // into the output, and the envelopes that are only read per step moved on.
    void mixVoice (SynthVoice& voice, float* left, float* right, int numSamples, bool stereo, bool env3InUse,
                   bool env4InUse) noexcept
    {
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

    // Voices rendered together: their filter chains overlap in the processor.
    constexpr int voicesPerGroup = FilterChannel::maxLanes;

    // The held chord: every envelope decays to or follows its sustain level, so the group runs in
    // vector lanes (one voice each, unused lanes of the last vector on silence) with each lane's
    // operations those of Envelope::next and the ramp, and the products still summed in slot order.
    // The lane arrays are as wide as the vectors used, so a small chord clears and copies no more
    // than its own lanes.
    template <int vectors>
    void mixHeldLanes (int count, Envelope* amp, Envelope* filterEnvelope, float* gainLeft, float* gainRight,
                       const float* stepLeft, const float* stepRight, const float* const* voiceLeft,
                       const float* const* voiceRight, float* left, float* right, int numSamples) noexcept
    {
        constexpr auto width = static_cast<size_t> (4 * vectors);
        float ampLevel[width]{}, ampTarget[width]{}, filterLevel[width]{}, filterTarget[width]{};
        float ampDecay[width]{}, filterDecay[width]{}, ampDecaying[width]{}, filterDecaying[width]{};
        float laneGainLeft[width]{}, laneGainRight[width]{}, laneStepLeft[width]{}, laneStepRight[width]{};
        float inLeft[SynthVoice::maxStepSamples][width]{}, inRight[SynthVoice::maxStepSamples][width]{};
        float outLeftLanes[SynthVoice::maxStepSamples][width], outRightLanes[SynthVoice::maxStepSamples][width];
        const int n = std::min (numSamples, (int)SynthVoice::maxStepSamples);

        for (int g = 0; g < count; ++g)
        {
            ampLevel[g] = amp[g].level;
            ampTarget[g] = amp[g].sustainLevel;
            filterLevel[g] = filterEnvelope[g].level;
            filterTarget[g] = filterEnvelope[g].sustainLevel;
            ampDecay[g] = amp[g].decayCoefficient;
            filterDecay[g] = filterEnvelope[g].decayCoefficient;
            ampDecaying[g] = amp[g].stage == Envelope::decay ? 1.0f : 0.0f;
            filterDecaying[g] = filterEnvelope[g].stage == Envelope::decay ? 1.0f : 0.0f;
            laneGainLeft[g] = gainLeft[g];
            laneGainRight[g] = gainRight[g];
            laneStepLeft[g] = stepLeft[g];
            laneStepRight[g] = stepRight[g];
            for (int i = 0; i < n; ++i)
            {
                inLeft[i][g] = voiceLeft[g][i];
                inRight[i][g] = voiceRight[g][i];
            }
        }

        const auto rate = Float4::broadcast (0.002f);
        const auto zero = Float4::broadcast (0.0f), half = Float4::broadcast (0.5f), one = Float4::broadcast (1.0f);
        const auto snapDistance = Float4::broadcast (1.0e-4f);

        // Envelope::next in decay or sustain, the lane's stage a flag (1 decay, 0 sustain).
        const auto step = [&] (Float4& level, Float4 target, Float4 coefficient, Float4& decaying)
        {
            const auto decayed = (level - target) * coefficient + target;
            const auto distance = decayed - target;
            const auto within = Float4::selectGreater (
                snapDistance, distance, Float4::selectGreater (snapDistance, zero - distance, one, zero), zero);
            const auto decayedOrSnapped = Float4::selectGreater (within, half, target, decayed);
            const auto sustained = level + (target - level) * rate;
            level = Float4::selectGreater (decaying, half, decayedOrSnapped, sustained);
            decaying = Float4::selectGreater (within, half, zero, decaying);
        };

        // The vectors side by side, sample by sample: each lane's envelope is a chain from one sample to
        // the next, and interleaving independent chains hides their latency.
        constexpr auto size = (size_t)vectors;
        Float4 a[size], f[size], aTarget[size], fTarget[size], aDecay[size], fDecay[size];
        Float4 aDecaying[size], fDecaying[size], gl[size], gr[size], sl[size], sr[size];
        for (size_t w = 0; w < size; ++w)
        {
            a[w] = Float4::load (ampLevel + 4 * w);
            f[w] = Float4::load (filterLevel + 4 * w);
            aTarget[w] = Float4::load (ampTarget + 4 * w);
            fTarget[w] = Float4::load (filterTarget + 4 * w);
            aDecay[w] = Float4::load (ampDecay + 4 * w);
            fDecay[w] = Float4::load (filterDecay + 4 * w);
            aDecaying[w] = Float4::load (ampDecaying + 4 * w);
            fDecaying[w] = Float4::load (filterDecaying + 4 * w);
            gl[w] = Float4::load (laneGainLeft + 4 * w);
            gr[w] = Float4::load (laneGainRight + 4 * w);
            sl[w] = Float4::load (laneStepLeft + 4 * w);
            sr[w] = Float4::load (laneStepRight + 4 * w);
        }
        for (int i = 0; i < n; ++i)
        {
#pragma GCC unroll 4
            for (size_t w = 0; w < size; ++w)
            {
                step (f[w], fTarget[w], fDecay[w], fDecaying[w]);
                step (a[w], aTarget[w], aDecay[w], aDecaying[w]);
                gl[w] = gl[w] + sl[w];
                gr[w] = gr[w] + sr[w];
                (a[w] * Float4::load (inLeft[i] + 4 * w) * gl[w]).store (outLeftLanes[i] + 4 * w);
                (a[w] * Float4::load (inRight[i] + 4 * w) * gr[w]).store (outRightLanes[i] + 4 * w);
            }
        }
        for (size_t w = 0; w < size; ++w)
        {
            a[w].store (ampLevel + 4 * w);
            f[w].store (filterLevel + 4 * w);
            aDecaying[w].store (ampDecaying + 4 * w);
            fDecaying[w].store (filterDecaying + 4 * w);
            gl[w].store (laneGainLeft + 4 * w);
            gr[w].store (laneGainRight + 4 * w);
        }

        for (int i = 0; i < n; ++i)
        {
            float outLeft = left[i], outRight = right[i];
            for (int g = 0; g < count; ++g)
            {
                outLeft += outLeftLanes[i][g];
                outRight += outRightLanes[i][g];
            }
            left[i] = outLeft;
            right[i] = outRight;
        }

        for (int g = 0; g < count; ++g)
        {
            amp[g].level = ampLevel[g];
            filterEnvelope[g].level = filterLevel[g];
            amp[g].stage = ampDecaying[g] > 0.5f ? Envelope::decay : Envelope::sustain;
            filterEnvelope[g].stage = filterDecaying[g] > 0.5f ? Envelope::decay : Envelope::sustain;
            gainLeft[g] = laneGainLeft[g];
            gainRight[g] = laneGainRight[g];
        }
    }

    // mixVoice for a group of voices at once, sample by sample across the group: each output
    // sample still receives the voices in slot order, so the sums are those of one voice after the
    // other, while the envelopes and gain ramps of different voices (each a chain from one sample
    // to the next) run side by side instead of one waiting on the other.
    void mixVoices (SynthVoice* const* group, int count, float* left, float* right, int numSamples, bool stereo,
                    bool env3InUse, bool env4InUse) noexcept
    {
        Envelope amp[voicesPerGroup], filterEnvelope[voicesPerGroup];
        float gainLeft[voicesPerGroup], gainRight[voicesPerGroup];
        float stepLeft[voicesPerGroup], stepRight[voicesPerGroup];
        const float* voiceLeft[voicesPerGroup];
        const float* voiceRight[voicesPerGroup];

        for (int g = 0; g < count; ++g)
        {
            const auto& voice = *group[g];
            amp[g] = voice.ampEnvelope;
            filterEnvelope[g] = voice.filterEnvelope;
            gainLeft[g] = voice.gainLeft;
            gainRight[g] = voice.gainRight;
            stepLeft[g] = voice.gainStepLeft;
            stepRight[g] = voice.gainStepRight;
            voiceLeft[g] = voice.signal[0];
            voiceRight[g] = stereo ? voice.signal[1] : voice.signal[0];
        }

        const auto held = [] (const Envelope& e) { return e.stage == Envelope::decay || e.stage == Envelope::sustain; };
        // A lone voice is cheaper on the plain path than in a vector of lanes it would fill one quarter of.
        bool allHeld = count > 1 && numSamples <= SynthVoice::maxStepSamples;
        for (int g = 0; g < count; ++g)
            allHeld = allHeld && held (amp[g]) && held (filterEnvelope[g]);

        if (allHeld)
        {
            const auto run = [&] (auto vectors)
            {
                mixHeldLanes<decltype (vectors)::value> (count, amp, filterEnvelope, gainLeft, gainRight, stepLeft,
                                                         stepRight, voiceLeft, voiceRight, left, right, numSamples);
            };

            switch ((count + 3) / 4)
            {
            case 1: run (std::integral_constant<int, 1>()); break;
            case 2: run (std::integral_constant<int, 2>()); break;
            case 3: run (std::integral_constant<int, 3>()); break;
            default: run (std::integral_constant<int, 4>()); break;
            }
        }

        for (int i = 0; i < numSamples && !allHeld; ++i)
        {
            float outLeft = left[i], outRight = right[i];
            for (int g = 0; g < count; ++g)
            {
                filterEnvelope[g].next();
                const float a = amp[g].next();
                gainLeft[g] += stepLeft[g];
                gainRight[g] += stepRight[g];
                outLeft += a * voiceLeft[g][i] * gainLeft[g];
                outRight += a * voiceRight[g][i] * gainRight[g];
            }
            left[i] = outLeft;
            right[i] = outRight;
        }

        for (int g = 0; g < count; ++g)
        {
            auto& voice = *group[g];
            voice.ampEnvelope = amp[g];
            voice.filterEnvelope = filterEnvelope[g];
            voice.gainLeft = gainLeft[g];
            voice.gainRight = gainRight[g];

            if (env3InUse)
                voice.envelope3.advance (numSamples);
            if (env4InUse)
                voice.envelope4.advance (numSamples);

            if (!stereo)
                voice.filterSection.copyLeftToRight();

            if (voice.ampEnvelope.isIdle())
                voice.note = -1;
        }
    }
} // namespace

void SynthEngine::renderVoice (SynthVoice& voice, float* left, float* right, int numSamples) noexcept
{
    renderOscillators (voice, numSamples);

    float* channels[2] = { voice.signal[0], voice.signal[1] };
    voice.filterSection.voiceOutputStage (filterSettings, voice.filterBalance, channels, stereo ? 2 : 1, numSamples);
    mixVoice (voice, left, right, numSamples, stereo, env3InUse, env4InUse);
}

//==============================================================================
void SynthEngine::render (float* left, float* right, int numSamples) noexcept
{
    // The sounding slots in slot order. A call starts no voice, it only lets voices end, so the
    // list is made once and thinned as voices fall silent: silent slots cost nothing per step.
    SynthVoice* sounding[maxVoices];
    int numSounding = 0;
    for (auto bits = soundingMask; bits != 0; bits &= bits - 1)
        sounding[numSounding++] = &voices[(size_t)std::countr_zero (bits)];

    if (numSounding == 0 && !globalLfoWork)
    {
        // Nothing sounds and nothing global moves: only the clocks advance, as the steps would move them.
        int remaining = numSamples;
        const int first = std::min (std::max (samplesToModulation, 0), remaining);
        samplesToModulation -= first;
        remaining -= first;
        if (remaining > 0)
        {
            const int steps = (remaining + modulationInterval - 1) / modulationInterval;
            std::fill (std::begin (globalLfoRateModulation), std::end (globalLfoRateModulation), 0.0f);
            modulationSteps += steps;
            samplesToModulation = steps * modulationInterval - remaining;
        }
        samplesRendered += numSamples;
        return;
    }

    int done = 0;
    while (done < numSamples)
    {
        if (samplesToModulation < 1)
        {
            updateGlobalLfos();
            for (int v = 0; v < numSounding; ++v)
                updateVoiceModulation (*sounding[v]);
            samplesToModulation = modulationInterval;
            ++modulationSteps;
        }

        const int n = std::min (samplesToModulation, numSamples - done);

        // Voices are independent until they are added to the output, which
        // happens one by one in slot order, so a group sums exactly as one
        // voice after the other would.
        SynthVoice* group[voicesPerGroup];
        VoiceFilterSection* sections[voicesPerGroup];
        float balances[voicesPerGroup];
        float* channelPointers[voicesPerGroup][2];
        float* const* channels[voicesPerGroup];
        int grouped = 0;

        const auto renderGroup = [&]
        {
            if (grouped == 1)
            {
                // A lone voice gives the same samples on its own and skips the group's lane set-up.
                renderVoice (*group[0], left + done, right + done, n);
                grouped = 0;
                return;
            }

            for (int g = 0; g < grouped; ++g)
            {
                auto& voice = *group[g];
                renderOscillators (voice, n);
                sections[g] = &voice.filterSection;
                balances[g] = voice.filterBalance;
                channelPointers[g][0] = voice.signal[0];
                channelPointers[g][1] = voice.signal[1];
                channels[g] = channelPointers[g];
            }

            VoiceFilterSection::voiceOutputStages (filterSettings, sections, balances, channels, grouped,
                                                   stereo ? 2 : 1, n);

            mixVoices (group, grouped, left + done, right + done, n, stereo, env3InUse, env4InUse);

            grouped = 0;
        };

        for (int v = 0; v < numSounding; ++v)
        {
            group[grouped++] = sounding[v];

            if (grouped == voicesPerGroup)
                renderGroup();
        }

        if (grouped > 0)
            renderGroup();

        int kept = 0;
        for (int v = 0; v < numSounding; ++v)
        {
            if (sounding[v]->isSounding())
                sounding[kept++] = sounding[v];
            else
                soundingMask &= ~(uint64_t{ 1 } << static_cast<unsigned> (sounding[v] - voices.data()));
        }
        numSounding = kept;

        samplesToModulation -= n;
        samplesRendered += n;
        done += n;
    }
}

} // namespace solvantrix
