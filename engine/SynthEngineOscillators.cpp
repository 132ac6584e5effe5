// The voice's oscillators: the unison layout of a block, the per-step phase
// increments with Analog DNA spread and drift, the start phases of a note and
// the oscillator loop (FM 3>1, cross modulation 1>2, hard sync 2 to 1, the
// digital and wavetable oscillators, ring, sub and noise).

#include "engine/SynthEngine.h"
#include "engine/UnisonSaws.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    #include <immintrin.h>
    // Says only that the AVX code can be compiled; whether the processor runs it is decided by
    // widestLanes at run time.
    #define SOLVANTRIX_OSC_AVX 1
#else
    #define SOLVANTRIX_OSC_AVX 0
    #if defined(__SSE2__)
        #include <emmintrin.h>
    #endif
#endif

namespace solvantrix
{

namespace
{
    // These indices are shared by params.osc, voice.oscLevel, the increments and the gains, and
    // the osc1Level and osc1Pitch destinations are offset by them too, so the order must match
    // everywhere.
    constexpr int osc1 = 0, osc2 = 1, osc3 = 2, digital = 3, wavetable = 4;

    // Strong FM can push an increment below zero; the oscillator then stands still for that sample
    // and does not run backwards. The upper limit keeps a step below half a cycle, so at most one
    // wrap can occur per sample.
    double clampIncrement (double inc) noexcept
    {
        // Written so that NaN fails the first test and becomes 0: an oscillator never runs on NaN.
        return !(inc >= 0.0) ? 0.0 : (inc > 0.49 ? 0.49 : inc);
    }

    double fractionalPart (double x) noexcept
    {
        return x - std::floor (x);
    }

    // Note 69 gives 440 Hz and note 57 gives 220 Hz, which at 48000 Hz is about 0.00458 cycles per
    // sample.
    double noteToCyclesPerSample (double semitones, double sampleRate) noexcept
    {
        return 440.0 * std::exp2 ((semitones - 69.0) / 12.0) / sampleRate;
    }

    // The scalar step of renderWave<Wave::saw> for each lane set in steps: p holds the lanes' phases
    // before the sample and receives them after, n the phases without a wrap, r[j][lane] the
    // correction ring; the lanes that do not wrap take n.
    inline void stepWrappingLanes (int lanes, int steps, double* p, const double* n, float (*r)[4], double* wrap,
                                   const double* laneInc) noexcept
    {
        for (int lane = 0; lane < lanes; ++lane)
        {
            // Bit 0 of steps belongs to lane 0. A lane without its bit keeps its correction ring
            // and its wrap entry as they are.
            if ((steps & (1 << lane)) == 0)
            {
                p[lane] = n[lane];
                continue;
            }
            // The lane is gathered into an ordinary state so that advancePhase does the same work
            // as in the scalar loop, then its ring is scattered back.
            OscillatorState moved;
            moved.phase = p[lane];
            moved.wrapPosition = -1.0;
            for (int j = 0; j < 4; ++j)
                moved.correction[j] = r[j][lane];
            p[lane] = oscillator::advancePhase (moved, p[lane], laneInc[lane], 1.0, 0.0, Wave::saw, 0.5f);
            wrap[lane] = moved.wrapPosition;
            for (int j = 0; j < 4; ++j)
                r[j][lane] = moved.correction[j];
        }
    }

    void renderSaw (OscillatorState& s, int m, double inc, float* out) noexcept
    {
        // Works on a copy, since out and the correction ring are both floats and the compiler
        // would otherwise have to assume that each write to out may change the state.
        OscillatorState o = s;
        oscillator::renderWave<Wave::saw> (
            o, m, 0.5f, [&] (int) { return inc; }, [&] (int i, float v, double) { out[i] = v; });
        s = o;
    }

#if defined(__SSE2__)
    // m samples of two saws side by side, each lane with exactly the operations of
    // renderWave<Wave::saw> (phase and naive value in double, the correction ring in float): a
    // sample where either lane wraps goes through the scalar step of each lane that wraps.
    void renderSawPair (OscillatorState& a, OscillatorState& b, int m, double incA, double incB, float* outA,
                        float* outB) noexcept
    {
        // _mm_set_pd takes the high lane first, so a ends up in lane 0 and b in lane 1, the same
        // order that _mm_setr_ps gives the rings below.
        __m128d phase = _mm_set_pd (b.phase, a.phase);
        const __m128d inc = _mm_set_pd (incB, incA);
        const __m128d one = _mm_set1_pd (1.0), two = _mm_set1_pd (2.0);
        __m128 c0 = _mm_setr_ps (a.correction[0], b.correction[0], 0.0f, 0.0f);
        __m128 c1 = _mm_setr_ps (a.correction[1], b.correction[1], 0.0f, 0.0f);
        __m128 c2 = _mm_setr_ps (a.correction[2], b.correction[2], 0.0f, 0.0f);
        __m128 c3 = _mm_setr_ps (a.correction[3], b.correction[3], 0.0f, 0.0f);
        // Starts from the stored values, so a call with m = 0 writes the states back unchanged.
        double wrap[2] = { a.wrapPosition, b.wrapPosition };
        const double laneInc[2] = { incA, incB };
        float pairs[2 * SynthVoice::maxOversampledSamples + 2];

        for (int i = 0; i < m; ++i)
        {
            const __m128d next = _mm_add_pd (phase, inc);
            // One bit per lane that reaches the end of its cycle: next phases of 0.40 and 1.02
            // give 2, so only b takes the scalar step.
            const int steps = _mm_movemask_pd (_mm_cmpge_pd (next, one));
            // -1 means no wrap. Resetting it for each sample leaves the state with the wrap of the
            // last sample only.
            wrap[0] = wrap[1] = -1.0;

            // Wraps are rare at usual pitches, so the cost of going through memory is paid on few
            // samples.
            if (steps != 0)
            {
                double p[2], n[2];
                float r[4][4];
                _mm_storeu_pd (p, phase);
                _mm_storeu_pd (n, next);
                _mm_storeu_ps (r[0], c0);
                _mm_storeu_ps (r[1], c1);
                _mm_storeu_ps (r[2], c2);
                _mm_storeu_ps (r[3], c3);
                stepWrappingLanes (2, steps, p, n, r, wrap, laneInc);
                phase = _mm_loadu_pd (p);
                c0 = _mm_loadu_ps (r[0]);
                c1 = _mm_loadu_ps (r[1]);
                c2 = _mm_loadu_ps (r[2]);
                c3 = _mm_loadu_ps (r[3]);
            }
            else
            {
                phase = next;
            }

            // The naive saw value goes into slot 2 while slot 0 is output, so a sample leaves two
            // steps after it was computed. Slots 0 and 1 are therefore still open when a wrap is
            // corrected. This add has to come after the wrap step, which settles the phase it
            // uses.
            c2 = _mm_add_ps (c2, _mm_cvtpd_ps (_mm_sub_pd (_mm_mul_pd (two, phase), one)));
            _mm_storel_pi ((__m64*) (pairs + 2 * i), c0);
            // Shifts the ring by one sample. The last slot must be cleared, or an old correction
            // would be added again to later samples.
            c0 = c1;
            c1 = c2;
            c2 = c3;
            c3 = _mm_setzero_ps();
        }

        // The loop above writes interleaved pairs, one store per sample; they are split into the
        // two outputs only here.
        for (int i = 0; i < m; ++i)
        {
            outA[i] = pairs[2 * i];
            outB[i] = pairs[2 * i + 1];
        }

        double p[2];
        float r[4][4];
        _mm_storeu_pd (p, phase);
        _mm_storeu_ps (r[0], c0);
        _mm_storeu_ps (r[1], c1);
        _mm_storeu_ps (r[2], c2);
        _mm_storeu_ps (r[3], c3);
        // The phases and the pending ring go back into the states, so the next block continues
        // without a seam, whether it is rendered by this loop or by another width.
        a.phase = p[0];
        b.phase = p[1];
        a.wrapPosition = wrap[0];
        b.wrapPosition = wrap[1];
        for (int j = 0; j < 4; ++j)
        {
            a.correction[j] = r[j][0];
            b.correction[j] = r[j][1];
        }
    }
#endif

#if SOLVANTRIX_OSC_AVX
    // The pair's loop four lanes wide. Plain AVX without FMA: a fused multiply-add would round
    // 2 * phase - 1 once where the scalar code rounds twice.
    __attribute__ ((target ("avx"))) void renderSawQuad (OscillatorState* const* s, int m, const double* laneInc,
                                                        float* const* out) noexcept
    {
        // The setr forms take lane 0 first, so lane numbers equal the indices into s, laneInc and
        // out.
        __m256d phase = _mm256_setr_pd (s[0]->phase, s[1]->phase, s[2]->phase, s[3]->phase);
        const __m256d inc = _mm256_loadu_pd (laneInc);
        const __m256d one = _mm256_set1_pd (1.0), two = _mm256_set1_pd (2.0);
        __m128 c0 = _mm_setr_ps (s[0]->correction[0], s[1]->correction[0], s[2]->correction[0], s[3]->correction[0]);
        __m128 c1 = _mm_setr_ps (s[0]->correction[1], s[1]->correction[1], s[2]->correction[1], s[3]->correction[1]);
        __m128 c2 = _mm_setr_ps (s[0]->correction[2], s[1]->correction[2], s[2]->correction[2], s[3]->correction[2]);
        __m128 c3 = _mm_setr_ps (s[0]->correction[3], s[1]->correction[3], s[2]->correction[3], s[3]->correction[3]);
        double wrap[4] = { s[0]->wrapPosition, s[1]->wrapPosition, s[2]->wrapPosition, s[3]->wrapPosition };
        // Sized for one block of four lanes, so m must not exceed maxOversampledSamples.
        float quads[4 * SynthVoice::maxOversampledSamples];

        for (int i = 0; i < m; ++i)
        {
            const __m256d next = _mm256_add_pd (phase, inc);
            // The ordered comparison is false for NaN, just as the scalar >= is.
            const int steps = _mm256_movemask_pd (_mm256_cmp_pd (next, one, _CMP_GE_OQ));
            wrap[0] = wrap[1] = wrap[2] = wrap[3] = -1.0;

            if (steps != 0)
            {
                double p[4], n[4];
                float r[4][4];
                _mm256_storeu_pd (p, phase);
                _mm256_storeu_pd (n, next);
                _mm_storeu_ps (r[0], c0);
                _mm_storeu_ps (r[1], c1);
                _mm_storeu_ps (r[2], c2);
                _mm_storeu_ps (r[3], c3);
                stepWrappingLanes (4, steps, p, n, r, wrap, laneInc);
                phase = _mm256_loadu_pd (p);
                c0 = _mm_loadu_ps (r[0]);
                c1 = _mm_loadu_ps (r[1]);
                c2 = _mm_loadu_ps (r[2]);
                c3 = _mm_loadu_ps (r[3]);
            }
            else
            {
                phase = next;
            }

            // Computed in double and rounded to float once, like the scalar loop; a phase of 0.75
            // gives 0.5.
            c2 = _mm_add_ps (c2, _mm256_cvtpd_ps (_mm256_sub_pd (_mm256_mul_pd (two, phase), one)));
            _mm_storeu_ps (quads + 4 * i, c0);
            c0 = c1;
            c1 = c2;
            c2 = c3;
            c3 = _mm_setzero_ps();
        }

        for (int i = 0; i < m; ++i)
            for (int lane = 0; lane < 4; ++lane)
                out[lane][i] = quads[4 * i + lane];

        double p[4];
        float r[4][4];
        _mm256_storeu_pd (p, phase);
        _mm_storeu_ps (r[0], c0);
        _mm_storeu_ps (r[1], c1);
        _mm_storeu_ps (r[2], c2);
        _mm_storeu_ps (r[3], c3);
        for (int lane = 0; lane < 4; ++lane)
        {
            s[lane]->phase = p[lane];
            s[lane]->wrapPosition = wrap[lane];
            for (int j = 0; j < 4; ++j)
                s[lane]->correction[j] = r[j][lane];
        }
    }
#endif
} // namespace

// Returns the number of saws that one call can render together, which is the upper limit for the
// lanes argument of render.
int unisonSaws::widestLanes() noexcept
{
#if SOLVANTRIX_OSC_AVX
    // The processor is asked once, on the first call, and the answer is kept. Without AVX the
    // result is 2, because SSE2 belongs to every x86-64 processor.
    static const int lanes = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx") != 0 ? 4 : 2;
    }();
    return lanes;
#elif defined(__SSE2__)
    return 2;
#else
    return 1;
#endif
}

// Takes the copies in the widest groups first and leaves the remainder to narrower ones: 7 copies
// at 4 lanes become one quad, one pair and one single saw. The states must be distinct, since a
// group loads all of its states at the start and stores them at the end.
void unisonSaws::render (OscillatorState* const* states, const double* increments, int copies, int m,
                         float* const* outputs, int lanes) noexcept
{
    // A request for more lanes than the processor has is lowered here, so callers may ask for any
    // number. Values below 2 select the scalar loop for all copies.
    lanes = std::min (lanes, widestLanes());
    int k = 0;
#if SOLVANTRIX_OSC_AVX
    if (lanes >= 4)
        for (; k + 3 < copies; k += 4)
            renderSawQuad (states + k, m, increments + k, outputs + k);
#endif
#if defined(__SSE2__)
    if (lanes >= 2)
        for (; k + 1 < copies; k += 2)
            renderSawPair (*states[k], *states[k + 1], m, increments[k], increments[k + 1], outputs[k],
                           outputs[k + 1]);
#endif
    for (; k < copies; ++k)
        renderSaw (*states[k], m, increments[k], outputs[k]);
}

// Octave 1, coarse -5 and fine 50 give 12 - 5 + 0.5 = 7.5 semitones, a ratio of about 1.542.
// computeIncrements reads both forms, so this has to run before it whenever a tuning parameter
// changes.
void SynthEngine::updateOscillatorOffsets() noexcept
{
    for (int j = 0; j < SynthVoice::numOscillators; ++j)
    {
        const auto& o = params.osc[(size_t)j];
        oscOffsetSemitones[j] = 12.0 * o.octave + o.coarse + 0.01 * o.fine;
        oscOffsetRatio[j] = std::exp2 (oscOffsetSemitones[j] / 12.0);
    }
}

// Works out pitch ratio, pan and gain per unison copy, then combines them with the oscillators'
// own pans into the gain tables that renderOscillators reads. It needs at least one unison voice,
// since the copy level divides by the root of the count.
void SynthEngine::updateUnison() noexcept
{
    const int n = params.unisonVoices;
    // Keeps the summed power of unrelated copies about constant: 4 copies play at 0.5 each.
    copyLevel = 1.0f / std::sqrt ((float)n);
    stereo = false;

    const int mode = params.unisonMode;
    double ratio[SynthVoice::maxCopies]{};
    float pan[SynthVoice::maxCopies]{};
    float gain[SynthVoice::maxCopies]{};

    // Modes 1 and 2 take their layout from unisonSpread. A single voice, another mode or an
    // unprepared unisonSpread falls back to the even spread below.
    if ((mode == 1 || mode == 2) && n >= 2 && unisonSpread.isPrepared())
    {
        // The layout is computed again only when one of its five inputs differs from the last
        // call; otherwise the delivered arrays are still valid.
        if (mode != cachedUnisonMode || params.unisonChord != cachedUnisonChord || n != cachedUnisonCount ||
            params.unisonDetune != cachedUnisonDetune || params.unisonSpread != cachedUnisonWidth)
        {
            deliveredCopies = unisonSpread.layout (mode, params.unisonChord, n, params.unisonDetune,
                                                   params.unisonSpread, deliveredRatio, deliveredPan, deliveredGain);
            cachedUnisonMode = mode;
            cachedUnisonChord = params.unisonChord;
            cachedUnisonCount = n;
            cachedUnisonDetune = params.unisonDetune;
            cachedUnisonWidth = params.unisonSpread;
        }
        // The count comes from the layout and not from n, so code after this point has to use
        // unisonCopies.
        unisonCopies = deliveredCopies;
        std::copy (deliveredRatio, deliveredRatio + unisonCopies, ratio);
        std::copy (deliveredPan, deliveredPan + unisonCopies, pan);
        std::copy (deliveredGain, deliveredGain + unisonCopies, gain);
    }
    else
    {
        unisonCopies = n;
        for (int k = 0; k < n; ++k)
        {
            // Runs from 0 for the first copy to 1 for the last; a single copy sits at 0.5, which
            // means no detune and centre pan, and avoids dividing by 0.
            const double l = n == 1 ? 0.5 : (double)k / (double)(n - 1);
            // Detune is the full width in cents: 3 copies at 20 get -10, 0 and +10 cents.
            ratio[k] = std::exp2 (((l - 0.5) * params.unisonDetune * 0.01) / 12.0);
            pan[k] = (float)(2.0 * l - 1.0) * params.unisonSpread;
            gain[k] = copyLevel;
        }
    }

    // Covers the unused slots as well, so that entries of a former, larger unison are zeroed.
    for (int k = 0; k < SynthVoice::maxCopies; ++k)
    {
        copyRatio[k] = k < unisonCopies ? ratio[k] : 0.0;
        for (int j = 0; j < SynthVoice::numOscillators; ++j)
        {
            if (k >= unisonCopies)
            {
                copyGainLeft[k][j] = copyGainRight[k][j] = 0.0f;
                continue;
            }
            // Copy pan and oscillator pan add up before the limit. A sum of -0.4 gives full gain
            // on the left and 0.6 on the right.
            const float x = std::clamp (pan[k] + params.osc[(size_t)j].pan, -1.0f, 1.0f);
            copyGainLeft[k][j] = std::min (1.0f - x, 1.0f) * gain[k];
            copyGainRight[k][j] = std::min (1.0f + x, 1.0f) * gain[k];
            // One unequal pair is enough to make the whole block render two channels.
            stereo = stereo || copyGainLeft[k][j] != copyGainRight[k][j];
        }
        // The ring signal is a product of two oscillators, so it uses the copy's pan alone.
        const float x = k < unisonCopies ? std::clamp (pan[k], -1.0f, 1.0f) : 0.0f;
        ringGainLeft[k] = k < unisonCopies ? std::min (1.0f - x, 1.0f) * gain[k] : 0.0f;
        ringGainRight[k] = k < unisonCopies ? std::min (1.0f + x, 1.0f) * gain[k] : 0.0f;
    }
}

void SynthEngine::updateIncrements (SynthVoice& voice, const float* d, double base) noexcept
{
    // Without drift the increments depend only on the step's pitch inputs and the block's settings:
    // a held note whose pitch stays keeps them.
    bool unchanged = params.dnaDrift <= 0.0f && voice.incrementsEpoch == incrementsEpoch && voice.incrementsBase == base;
    // Only osc1Pitch and the destinations after it count here, as the common pitch is already part
    // of base. Block settings such as the offsets, the copy ratios or dnaSpread are not compared;
    // they are covered only by a new incrementsEpoch.
    for (int j = 0; j < SynthVoice::numOscillators && unchanged; ++j)
        unchanged = voice.incrementsPitch[j] == d[ModDest::osc1Pitch + j];

    if (!unchanged)
    {
        // The inputs are stored after the computation, so they describe the increments that the
        // voice now holds.
        computeIncrements (voice, d, base);
        voice.incrementsEpoch = incrementsEpoch;
        voice.incrementsBase = base;
        for (int j = 0; j < SynthVoice::numOscillators; ++j)
            voice.incrementsPitch[j] = d[ModDest::osc1Pitch + j];
    }

    // The level choice matters only while the wavetable oscillator is heard; it is made afresh
    // at every step.
    if (params.wavetable != nullptr && voice.oscLevel[wavetable] > 0.0f)
        for (int k = 0; k < unisonCopies; ++k)
            voice.wavetableLevel[k] = Wavetable::chooseLevel (voice.increment[k][wavetable] / oscOversampling);
}

// Fills the increment of each active copy and oscillator, in cycles per output sample before
// oversampling, and advances the drift of the first three oscillators by one step. Calling it
// twice within a step would therefore drift twice as fast.
void SynthEngine::computeIncrements (SynthVoice& voice, const float* d, double base) noexcept
{
    // 440 x 2^((semitones - 69) / 12) per oscillator, as the step's common pitch times the
    // block's fixed offset of each oscillator (and its own pitch modulation when present).
    const double common = 440.0 * std::exp2 ((base - 69.0) / 12.0) / sampleRate;
    double frequency[SynthVoice::numOscillators];
    for (int j = 0; j < SynthVoice::numOscillators; ++j)
    {
        const float own = d[ModDest::osc1Pitch + j];
        // A modulation of 0.5 gives 2^1, one octave up. Skipping the exponential at 0 saves work
        // for the usual case.
        frequency[j] = common * oscOffsetRatio[j] * (own != 0.0f ? std::exp2 (2.0 * own) : 1.0);
    }
    // Same pitch as frequency[osc1], in semitones, because the sub oscillator below starts from
    // there.
    const double osc1Semitones = oscOffsetSemitones[osc1] + base + 24.0 * d[ModDest::osc1Pitch];

    // Both are in semitones: the fixed spread reaches 0.03 at full settings with a spreadPitch of
    // 1, and the drift depth reaches 0.12.
    const float spread = params.dnaSpread * 0.03f * voice.spreadPitch;
    const float depth = params.dnaDrift * 0.12f;
    // The constant is 2 pi times 16, so a drift phase moves by the angle its rate covers in one
    // 16-sample step.
    const float step = 100.53097f / (float)sampleRate;
    constexpr float twoPi = 6.2831853f;
    constexpr float pi = 3.14159265f;

    for (int k = 0; k < unisonCopies; ++k)
    {
        for (int j = 0; j < SynthVoice::numOscillators; ++j)
        {
            double inc = frequency[j] * copyRatio[k];
            // Only the first three oscillators receive spread and drift; the digital and wavetable
            // ones keep their exact pitch.
            if (j < 3)
            {
                float s = spread;
                if (depth > 0.0f)
                {
                    auto& drift = voice.drift[k][j];
                    drift.phaseA += step * drift.rateA;
                    drift.phaseB += step * drift.rateB;
                    // One subtraction is enough as long as a step moves the phase by less than a
                    // full turn.
                    if (drift.phaseA > twoPi)
                        drift.phaseA -= twoPi;
                    if (drift.phaseB > twoPi)
                        drift.phaseB -= twoPi;
                    // Folds the phase from 0 to 2 pi into -pi to pi before it goes to fastSine.
                    const float a = drift.phaseA > pi ? drift.phaseA - twoPi : drift.phaseA;
                    const float b = drift.phaseB > pi ? drift.phaseB - twoPi : drift.phaseB;
                    // The weights add up to 1, so two full-scale sines together stay within depth.
                    s += depth * (0.6f * oscillator::fastSine (a) + 0.4f * oscillator::fastSine (b));
                }
                if (s != 0.0f)
                {
                    // The constant is ln 2 / 12, and the next line is the series of 2^(s / 12) up
                    // to its square term. For s = 0.1, x is 0.005776 and the factor 1.005793,
                    // which agrees with the exact value to that precision, without an exponential
                    // per copy.
                    const double x = (double)s * 0.057762265;
                    inc *= 1.0 + x * (1.0 + 0.5 * x);
                }
            }
            voice.increment[k][j] = clampIncrement (inc);
        }
    }

    // The sub follows oscillator 1 with its modulation and the voice's spread, but neither unison
    // detune nor drift. A subOctave of 1 halves the frequency.
    voice.subIncrement =
        clampIncrement (noteToCyclesPerSample ((double)spread + osc1Semitones - 12.0 * params.subOctave, sampleRate));
}

void SynthEngine::resetVoiceOscillators (SynthVoice& voice) noexcept
{
    const double digitalStart = fractionalPart ((double)params.osc[digital].phase);
    // Goes through all copy slots, not just the active ones, so the number of random draws does
    // not depend on the unison setting and copies added during the note have a defined phase.
    for (auto& copy : voice.osc)
    {
        for (int j = 0; j < 3; ++j)
        {
            voice.rng = xorshift32 (voice.rng);
            // Maps -1 to 1 onto 0 to 1; the fractional part turns a result of exactly 1 into 0.
            copy[j].reset (fractionalPart (0.5 + 0.5 * (double)xorshiftToBipolar (voice.rng)));
        }
        // The digital oscillator starts at its set phase in all copies, so its attack is the same
        // for each note, unlike the random starts above.
        copy[digital].reset (digitalStart);
    }

    const double wavetableStart = fractionalPart ((double)params.osc[wavetable].phase);
    std::fill (std::begin (voice.wavetablePhase), std::end (voice.wavetablePhase), wavetableStart);
    // Makes the next modulation step place the position directly on its target and not glide there
    // from the last note. The sample count is cleared with it, since it belongs to the old ramp.
    voice.wavetablePositionJump = true;
    voice.wavetableStepSamples = 0;

    voice.sub.reset();
    resetVoiceFilters (voice); // filters, DC blockers, oversampler and decimators
}

#if defined(__GNUC__) && !defined(__clang__)
// The oscillators' correction rings shift by renaming scalars; packing them into one vector and
// shuffling it every sample would put the shuffles on each sample's critical path.
__attribute__ ((optimize ("no-tree-slp-vectorize")))
#endif
void SynthEngine::renderOscillators (SynthVoice& voice, int numSamples) noexcept
{
    const int factor = oscOversampling;
    const int m = numSamples * factor;
    // The increments are per output sample, so each oversampled frame advances by this share of
    // them.
    const double g = 1.0 / factor;

    // An oscillator also runs when another part needs its signal: 1 feeds cross modulation, ring
    // and sync, 2 feeds the ring and 3 feeds the FM, even at level 0.
    const bool runOsc1 =
        voice.oscLevel[osc1] > 0.0f || voice.crossAmount > 0.0f || voice.ringLevel > 0.0f || params.hardSync;
    const bool runOsc2 = voice.oscLevel[osc2] > 0.0f || voice.ringLevel > 0.0f;
    const bool runOsc3 = voice.oscLevel[osc3] > 0.0f || voice.fmAmount > 0.0f;
    const bool runDigital = voice.oscLevel[digital] > 0.0f;
    const Wavetable* table = params.wavetable;
    const bool runWavetable = voice.oscLevel[wavetable] > 0.0f && table != nullptr;
    const bool runRing = voice.ringLevel > 0.0f;

    const int wave1 = params.osc[osc1].wave, wave2 = params.osc[osc2].wave, wave3 = params.osc[osc3].wave;
    // The digital oscillator has no shapes beyond square, so higher numbers play as square.
    const int waveDigital = std::min (params.osc[digital].wave, (int32_t)Wave::square);
    const float fm = voice.fmAmount, cross = voice.crossAmount;
    const bool sync = params.hardSync;
    const bool twoChannels = stereo;
    // The ring needs no test of its own, because a ring level above 0 already sets runOsc2.
    const bool onlyOsc1 =
        runOsc1 && !runOsc2 && !runOsc3 && !runDigital && !runWavetable && !sync && fm <= 0.0f && cross <= 0.0f;

    float* left = voice.work[0];
    float* right = voice.work[1];
    // Copies and the sub add into these buffers, so they must start at zero. The right one is left
    // alone in mono and must not be read then.
    std::fill (left, left + m, 0.0f);
    if (twoChannels)
        std::fill (right, right + m, 0.0f);

    const float edge1 = oscillator::edgeFor (wave1, voice.pulseWidth[osc1]);
    const float edge2 = oscillator::edgeFor (wave2, voice.pulseWidth[osc2]);
    const float edge3 = oscillator::edgeFor (wave3, voice.pulseWidth[osc3]);

    // Unison copies of a free-running saw (no FM, cross modulation or sync) are independent of each
    // other and of the other oscillators: they are rendered side by side before the copy loop.
    float early[3][SynthVoice::maxCopies][SynthVoice::maxOversampledSamples];
    bool rendered[3]{};
    // The onlyOsc1 case is left out because its path below renders oscillator 1 itself; doing both
    // would advance the phase twice.
    if (sawLanes >= 2 && unisonCopies >= 2 && !onlyOsc1 && fm <= 0.0f && cross <= 0.0f && !sync)
    {
        const bool run[3] = { runOsc1, runOsc2, runOsc3 };
        const int waves[3] = { wave1, wave2, wave3 };
        for (int j = 0; j < 3; ++j)
        {
            if (!run[j] || waves[j] != Wave::saw)
                continue;
            rendered[j] = true;
            OscillatorState* states[SynthVoice::maxCopies];
            double increments[SynthVoice::maxCopies];
            float* outputs[SynthVoice::maxCopies];
            for (int k = 0; k < unisonCopies; ++k)
            {
                // These point into the voice itself, so the states have already moved on when the
                // copy loop takes its local copies. The branches for rendered oscillators must
                // then only copy samples.
                states[k] = &voice.osc[k][j];
                increments[k] = voice.increment[k][j] * g;
                outputs[k] = early[j][k];
            }
            unisonSaws::render (states, increments, unisonCopies, m, outputs, sawLanes);
        }
    }

    for (int k = 0; k < unisonCopies; ++k)
    {
        // Local copies: the work buffers cannot alias them, so they stay in registers.
        OscillatorState o1 = voice.osc[k][osc1];
        OscillatorState o2 = voice.osc[k][osc2];
        OscillatorState o3 = voice.osc[k][osc3];
        OscillatorState od = voice.osc[k][digital];
        const double inc1 = voice.increment[k][osc1] * g;
        const double inc2 = voice.increment[k][osc2] * g;
        const double inc3 = voice.increment[k][osc3] * g;
        const double incD = voice.increment[k][digital] * g;
        const double incW = voice.increment[k][wavetable] * g;

        float lw[5], rw[5];
        for (int j = 0; j < 5; ++j)
        {
            // Level and pan are applied in the mix alone. The buffers keep full-scale signals, so
            // FM, cross modulation and ring do not depend on the source's own level.
            lw[j] = voice.oscLevel[j] * copyGainLeft[k][j];
            rw[j] = voice.oscLevel[j] * copyGainRight[k][j];
        }
        const float lr = voice.ringLevel * ringGainLeft[k];
        const float rr = voice.ringLevel * ringGainRight[k];

        // A silent oscillator still moves its phase by the block's total, so it returns where it
        // would have been had it played on. Modulation by FM or cross modulation is not part of
        // that total.
        if (!runOsc1)
            o1.skip (m * clampIncrement (inc1));
        if (!runOsc2)
            o2.skip (m * clampIncrement (inc2));
        if (!runOsc3)
            o3.skip (m * clampIncrement (inc3));
        if (!runDigital)
            od.skip (m * clampIncrement (incD));
        // The same for the wavetable phase, which is a plain number and is wrapped here.
        if (!runWavetable)
            voice.wavetablePhase[k] = fractionalPart (voice.wavetablePhase[k] + m * incW);

        const auto level = voice.wavetableLevel[k];
        double wtPhase = voice.wavetablePhase[k];

        if (onlyOsc1)
        {
            // The common single-oscillator sound: the same samples as the general loop, without its
            // silent terms.
            const float l1 = lw[0], r1 = rw[0];
            oscillator::withWave (wave1,
                                  [&] (auto w)
                                  {
                                      // The waveform is a template argument, so it is chosen once
                                      // per block and not for each sample.
                                      oscillator::renderWave<decltype (w)::value> (
                                          o1, m, edge1, [&] (int) { return inc1; },
                                          [&] (int i, float d, double)
                                          {
                                              left[i] += d * l1;
                                              if (twoChannels)
                                                  right[i] += d * r1;
                                          });
                                  });
        }
        else
        {
            // One pass per oscillator in the order a sample needs them (3, then 1 with FM by 3,
            // then 2 with cross modulation by 1 and sync to 1's wraps), then the mix: the same
            // samples as one interleaved loop, each pass with its waveform fixed.
            float c[SynthVoice::maxOversampledSamples], d[SynthVoice::maxOversampledSamples];
            float e[SynthVoice::maxOversampledSamples], x[SynthVoice::maxOversampledSamples];
            float y[SynthVoice::maxOversampledSamples];
            double wrap1[SynthVoice::maxOversampledSamples];

            // An idle oscillator's buffer is filled with zeros in its last branch, because the mix
            // below reads all five buffers without a test.
            if (rendered[osc3])
                std::copy (early[osc3][k], early[osc3][k] + m, c);
            else if (runOsc3)
                oscillator::withWave (wave3,
                                      [&] (auto w)
                                      {
                                          oscillator::renderWave<decltype (w)::value> (
                                              o3, m, edge3, [&] (int) { return inc3; },
                                              [&] (int i, float v, double) { c[i] = v; });
                                      });
            else
                std::fill (c, c + m, 0.0f);

            if (rendered[osc1])
                std::copy (early[osc1][k], early[osc1][k] + m, d); // wrap1 is read only under sync
            else if (runOsc1)
                oscillator::withWave (wave1,
                                      [&] (auto w)
                                      {
                                          oscillator::renderWave<decltype (w)::value> (
                                              o1, m, edge1,
                                              [&] (int i)
                                              { return fm > 0.0f ? clampIncrement (inc1 * (1.0 + 4.0 * fm * c[i])) : inc1; },
                                              [&] (int i, float v, double wrap)
                                              {
                                                  d[i] = v;
                                                  // Kept for the sync pass of oscillator 2, which
                                                  // restarts at these positions.
                                                  wrap1[i] = wrap;
                                              });
                                      });
            else
            {
                std::fill (d, d + m, 0.0f);
                std::fill (wrap1, wrap1 + m, -1.0);
            }

            // Oscillator 2 comes after 1 in any case, as its pitch may depend on d and its
            // restarts on wrap1.
            if (rendered[osc2])
                std::copy (early[osc2][k], early[osc2][k] + m, e);
            else if (runOsc2 && !sync)
                oscillator::withWave (wave2,
                                      [&] (auto w)
                                      {
                                          oscillator::renderWave<decltype (w)::value> (
                                              o2, m, edge2,
                                              [&] (int i)
                                              { return cross > 0.0f ? clampIncrement (inc2 * (1.0 + 4.0 * cross * d[i])) : inc2; },
                                              [&] (int i, float v, double) { e[i] = v; });
                                      });
            else if (runOsc2)
                oscillator::withWave (
                    wave2,
                    [&] (auto w)
                    {
                        // Written as a plain sample loop, because under sync each sample chooses
                        // between an ordinary tick and a restart, which renderWave with its fixed
                        // waveform does not offer.
                        for (int i = 0; i < m; ++i)
                        {
                            const double inc = cross > 0.0f ? clampIncrement (inc2 * (1.0 + 4.0 * cross * d[i])) : inc2;
                            // Hard sync forces oscillator 1 to run, so wrap1 has been filled by
                            // its pass here. Frames without a wrap hold a value that fails this
                            // test.
                            if (sync && wrap1[i] > 0.0)
                            {
                                OscillatorState synced = o2; // keeps o2 itself in registers
                                e[i] = oscillator::tickSyncedWithEdge (synced, inc, wave2, edge2, wrap1[i]);
                                o2 = synced;
                            }
                            else
                                e[i] = oscillator::tickFor<decltype (w)::value> (o2, inc, edge2);
                        }
                    });
            else
                std::fill (e, e + m, 0.0f);

            if (runDigital)
                oscillator::withWave (waveDigital,
                                      [&] (auto w)
                                      {
                                          oscillator::renderWave<decltype (w)::value> (
                                              od, m, 0.5f, [&] (int) { return incD; },
                                              [&] (int i, float v, double) { x[i] = v; });
                                      });
            else
                std::fill (x, x + m, 0.0f);

            if (runWavetable)
            {
                // These are read for each copy and changed only after the copy loop, so all copies
                // follow the same position ramp.
                const float positionStart = voice.wavetablePosition;
                const float positionStep = voice.wavetablePositionStep;
                const int stepSamples = voice.wavetableStepSamples;
                for (int i = 0; i < m; ++i)
                {
                    // The integer division gives all frames of one output sample the same
                    // position: with a factor of 4, frame 7 belongs to sample 1. Adding
                    // stepSamples continues the ramp where the previous call of the same step
                    // stopped.
                    const float position = positionStart + (float)(stepSamples + i / factor) * positionStep;
                    // Read before the phase advances, so the first frame of a note uses the exact
                    // start phase.
                    y[i] = table->readAtPosition (position, level, wtPhase);
                    wtPhase += incW;
                    if (wtPhase >= 1.0)
                        wtPhase -= std::floor (wtPhase);
                }
            }
            else
                std::fill (y, y + m, 0.0f);

            for (int i = 0; i < m; ++i)
            {
                // The ring is the product of oscillators 2 and 1 within the same copy, so detuned
                // copies are never multiplied with each other.
                const float r = runRing ? e[i] * d[i] : 0.0f;
                left[i] += d[i] * lw[0] + e[i] * lw[1] + c[i] * lw[2] + x[i] * lw[3] + y[i] * lw[4] + r * lr;
                if (twoChannels)
                    right[i] += d[i] * rw[0] + e[i] * rw[1] + c[i] * rw[2] + x[i] * rw[3] + y[i] * rw[4] + r * rr;
            }
        }

        // Stored also for skipped oscillators, whose phase has moved.
        voice.osc[k][osc1] = o1;
        voice.osc[k][osc2] = o2;
        voice.osc[k][osc3] = o3;
        voice.osc[k][digital] = od;
        if (runWavetable)
            voice.wavetablePhase[k] = wtPhase;
    }

    // Counts whenever a table is set, even while its oscillator is silent, because
    // updateVoiceModulation moves the position by this count. It has to follow the copy loop,
    // which still needs the old value.
    if (table != nullptr)
        voice.wavetableStepSamples += numSamples;

    // There is one sub per voice, outside the unison copies, and it goes equally to both channels.
    const double subInc = clampIncrement (voice.subIncrement * g);
    if (voice.subLevel > 0.0f)
    {
        const float subLevel = voice.subLevel;
        const int subWave = params.subWave;
        OscillatorState sub = voice.sub;
        for (int i = 0; i < m; ++i)
        {
            const float s = oscillator::tickWithEdge (sub, subInc, subWave, 0.5f) * subLevel;
            left[i] += s;
            if (twoChannels)
                right[i] += s;
        }
        voice.sub = sub;
    }
    else
    {
        // Keeps the silent sub's phase running, like the other oscillators.
        voice.sub.skip (m * subInc);
    }

    float* outLeft = voice.signal[0];
    float* outRight = voice.signal[1];
    // Without oversampling the work buffer already is the output. Otherwise each channel has its
    // own decimator, and in mono the second one neither runs nor writes voice.signal[1].
    if (factor == 1)
    {
        std::copy (left, left + numSamples, outLeft);
        if (stereo)
            std::copy (right, right + numSamples, outRight);
    }
    else
    {
        voice.decimators[0].process (factor, left, outLeft, numSamples);
        if (stereo)
            voice.decimators[1].process (factor, right, outRight, numSamples);
    }

    // Added after decimation, so it costs one draw per output sample whatever the factor. Both
    // channels get the same value, which keeps the noise in the centre. While it is silent the
    // voice's random sequence does not advance here.
    if (voice.noiseLevel > 0.0f)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            voice.rng = xorshift32 (voice.rng);
            const float noise = xorshiftToBipolar (voice.rng) * voice.noiseLevel;
            outLeft[i] += noise;
            if (stereo)
                outRight[i] += noise;
        }
    }

    // Comes last so that oscillators, sub and noise are all halved and keep their balance. In mono
    // only the left channel holds a signal.
    for (int i = 0; i < numSamples; ++i)
        outLeft[i] *= 0.5f;
    if (stereo)
        for (int i = 0; i < numSamples; ++i)
            outRight[i] *= 0.5f;
}

} // namespace solvantrix
