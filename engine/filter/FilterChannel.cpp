/*
 * Runs one channel of audio through one of eight filter responses, chosen by mode. After prepare
 * has set the rates and sized the comb line, setParameters turns cutoff and resonance into the
 * coefficients of the current mode alone, and the process methods read these while advancing that
 * mode's state. processBlocks takes several channels and packs ladders of equal mode into vector
 * lanes, with the same arithmetic as the scalar loop. The two copy methods let one channel take
 * over another's coefficients or state, and both must keep the remembered arguments consistent
 * with the coefficients held.
 */
#include "engine/filter/FilterChannel.h"

#include "engine/filter/FastTanh.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace solvantrix
{

namespace
{
constexpr double pi = 3.14159265358979323846;

// Vowel formants in Hz: rows A, E, I, O, U; columns F1, F2, F3.
constexpr float vowelFormants[5][3] = {
    { 730.0f, 1090.0f, 2440.0f },
    { 530.0f, 1840.0f, 2480.0f },
    { 270.0f, 2290.0f, 3010.0f },
    { 570.0f, 840.0f, 2410.0f },
    { 300.0f, 870.0f, 2240.0f },
};

// Upper limit first, then the lower one; NaN lands on the lower limit.
float limitFrequency (float hz, double lowHz, double highHz) noexcept
{
    if (std::isnan (hz))
        return static_cast<float> (lowHz);

    auto limited = std::min (static_cast<double> (hz), highHz);
    return static_cast<float> (std::max (limited, lowHz));
}

// Written so that NaN fails the first comparison and gives 0; a NaN resonance therefore means no
// resonance.
float unitClamp (float x) noexcept
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

// The tangent makes up for the way the trapezoidal rule bends frequencies near the top of the
// range. It runs to infinity at half the rate, so callers limit the cutoff first: at 0.45 x rate
// the result is about 6.3, at a quarter of the rate it is 1.
float prewarpedGain (float cutoffHz, double rate) noexcept
{
    return static_cast<float> (std::tan (pi * static_cast<double> (cutoffHz) / rate));
}

// With no resonance (k = 0) the feedback term k x estimate is a zero, and x minus a zero is x itself
// unless x is a negative zero (minus a negative zero it turns positive) or not finite (0 x inf is
// NaN): for any other input the ladder's stages see exactly what they would with the estimate
// computed, so a run of such inputs can skip it. The estimate is what ties each sample to the whole
// of the last one; without it every stage waits only on its own state.
bool feedsNoFeedback (float x) noexcept
{
    return std::isfinite (x) && ! (x == 0.0f && std::signbit (x));
}
} // namespace

//==============================================================================
void SvfState::setCoefficients (float cutoffHz, float newDamping) noexcept
{
    const auto fc = limitFrequency (cutoffHz, 10.0, 0.45 * rate);
    const auto g = prewarpedGain (fc, rate);
    damping = newDamping;
    // Solves the filter's implicit loop once, so that step needs no division. With g = 1 and
    // damping 2 all three coefficients come to 0.25. The divisor stays above 1 as long as damping
    // is not negative.
    a1 = 1.0f / (1.0f + g * (g + damping));
    a2 = g * a1;
    a3 = g * a2;
}

//==============================================================================
void FilterChannel::prepare (double channelRateHz)
{
    // A zero, negative or NaN rate falls back to 44100, since the rate is a divisor further on.
    const auto rate = channelRateHz > 0.0 ? channelRateHz : 44100.0;

    combRate = rate;
    ladder.rate = rate;
    svf.rate = rate;

    for (auto& band : formantBands)
        band.rate = rate;

    // The longest delay belongs to the lowest cutoff, 30 Hz. At 48000 Hz that is 1600 samples in a
    // line of 1604, which leaves spare entries for the interpolation. The whole line is zeroed
    // here, so combUsed can start at 0 and the reset below has nothing to clear in it.
    combLine.assign (static_cast<size_t> (std::ceil (rate / 30.0)) + 4, 0.0f);
    combUsed = 0;
    parametersKnown = false; // the coefficients depend on the rate
    reset();
}

void FilterChannel::setParameters (int newMode, float cutoffHz, float resonance) noexcept
{
    // Compares the raw arguments, not the clamped ones. NaN never equals itself, so a NaN cutoff
    // or resonance is computed again on every call.
    if (parametersKnown && newMode == lastMode && cutoffHz == lastCutoff && resonance == lastResonance)
        return;

    parametersKnown = true;
    lastMode = newMode;
    lastCutoff = cutoffHz;
    lastResonance = resonance;

    mode = std::clamp (newMode, 0, numModes - 1);
    const auto res = unitClamp (resonance);

    switch (mode)
    {
        case ladderLp24:
        case ladderLp12:
        {
            const auto fc = limitFrequency (cutoffHz, 10.0, 0.45 * ladder.rate);
            const auto g = prewarpedGain (fc, ladder.rate);
            // Maps the gain into 0..1, the share of the way a stage moves towards its input: g = 1
            // gives G = 0.5 and G4 = 0.0625. G4 is the gain of the input through all four stages
            // within one sample.
            ladder.G = g / (1.0f + g);
            const auto g2 = ladder.G * ladder.G;
            ladder.G4 = g2 * g2;
            ladder.k = res * 4.2f;
            break;
        }

        case svfLp:
        case svfHp:
        case svfBp:
        case svfNotch:
            // Damping runs from 2 without resonance down to 0.025 at full resonance; it stays
            // above zero, so the filter rings but still decays.
            svf.setCoefficients (cutoffHz, 2.0f - res * 1.975f);
            break;

        case formant:
        {
            // The comparison also sends NaN to 20 Hz, which keeps the logarithm defined and the
            // row index valid.
            const auto hz = cutoffHz > 20.0f ? cutoffHz : 20.0f;
            const auto position = std::clamp (std::log2 (hz / 20.0f) / std::log2 (1000.0f), 0.0f, 1.0f) * 4.0f;
            // At the top of the sweep position is 4, but row stops at 3 so that row + 1 is still
            // in the table; t is then 1 and the result is the last vowel. Position 2.5 gives row 2
            // and t 0.5, so F1 lies midway between 270 and 570, at 420 Hz.
            const auto row = std::min (static_cast<int> (position), 3);
            const auto t = position - static_cast<float> (row);
            // Keeps q within 0.55..0.95, so the bands stay narrow enough to sound as vowels even
            // at zero resonance; damping then goes from about 0.91 down to 0.12.
            const auto q = unitClamp (res * 0.4f + 0.55f);

            for (size_t b = 0; b < formantBands.size(); ++b)
            {
                const auto from = vowelFormants[row][b];
                const auto to = vowelFormants[row + 1][b];
                formantBands[b].setCoefficients (from + (to - from) * t, 2.0f - q * 1.975f);
            }

            formantGains = { 1.0f, 0.63f, 0.4f };
            break;
        }

        case comb:
        default:
        {
            // The upper limit of a quarter of the rate makes the delay at least four samples, so
            // the interpolated read stays clear of the entry about to be written.
            const auto fc = limitFrequency (cutoffHz, 30.0, 0.25 * combRate);
            const auto longest = static_cast<float> (combLine.size()) - 3.0f;
            combDelay = std::min (longest, static_cast<float> (combRate / static_cast<double> (fc)));
            // Feedback stays below one even at full resonance, so the loop loses level on each
            // pass.
            combFeedback = res * 0.97f;
            break;
        }
    }
}

//==============================================================================
#if defined(__GNUC__) && !defined(__clang__)
// The four stage states stay four scalars: packed into one vector, their shuffles would lengthen
// the feedback chain every sample waits on.
#define SOLVANTRIX_SCALAR_STATE __attribute__ ((optimize ("no-tree-slp-vectorize")))
#else
#define SOLVANTRIX_SCALAR_STATE
#endif

// Works on local copies of the state and stores them at the end, so consecutive calls continue one
// another and a signal may be cut into blocks anywhere. The tap is a template argument, which
// keeps the choice of output out of the loop.
template <int tap>
SOLVANTRIX_SCALAR_STATE void FilterChannel::processLadder (float* samples, int count) noexcept
{
    const auto G = ladder.G;
    const auto G4 = ladder.G4;
    const auto k = ladder.k;
    auto s1 = ladder.s1, s2 = ladder.s2, s3 = ladder.s3, s4 = ladder.s4;

    const auto h = 1.0f - G;
    // A stage gives G x input + h x state, so four in a row give G4 x input plus a sum of the
    // states. Putting input = x - k x output into that and solving for the output yields this
    // divisor. With G = 0.5 and k = 4 it is 1.25, the inverse 0.8.
    const auto inverseDenominator = 1.0f / (G4 * k + 1.0f);
    const auto inputGain = 1.0f + 0.25f * k;

    auto withoutFeedback = k == 0.0f;
    // One unsuitable sample sends the whole block down the full path; that costs time but does not
    // change the result.
    for (int i = 0; i < count && withoutFeedback; ++i)
        withoutFeedback = feedsNoFeedback (samples[i]);

    for (int i = 0; i < count; ++i)
    {
        const auto x = samples[i];
        float u;
        if (withoutFeedback)
        {
            u = fastTanh (x * inputGain);
        }
        else
        {
            // Predicts the fourth stage's output for this very sample, so the feedback has no
            // one-sample delay. The saturator and its input gain are left out, which makes this an
            // estimate. With zero states, x = 1, G = 0.5 and k = 4 it is 0.05, and the saturator
            // receives (1 - 0.2) x 2 = 1.6.
            const auto estimate =
                ((((h * s1 * G + h * s2) * G + h * s3) * G + h * s4) + G4 * x) * inverseDenominator;
            u = fastTanh ((x - k * estimate) * inputGain);
        }

        // Trapezoidal one-pole: the output moves by v from the state, and the state by v twice.
        // From state 0 with input 1 and G = 0.5 the output is 0.5 and the state 1; with the same
        // input again v is 0 and the output reaches 1.
        auto v = (u - s1) * G;
        const auto y1 = v + s1;
        s1 = y1 + v;

        v = (y1 - s2) * G;
        const auto y2 = v + s2;
        s2 = y2 + v;

        v = (y2 - s3) * G;
        const auto y3 = v + s3;
        s3 = y3 + v;

        v = (y3 - s4) * G;
        const auto y4 = v + s4;
        s4 = y4 + v;

        // The two-pole output still needs stages three and four, because the feedback is taken
        // from the fourth.
        samples[i] = tap == 4 ? y4 : y2;
    }

    ladder.s1 = s1;
    ladder.s2 = s2;
    ladder.s3 = s3;
    ladder.s4 = s4;
}

// The body of processLadder for up to sixteen ladders at once, one vector lane
// each (unused lanes run on silence), each lane computing exactly what
// processLadder computes for it. The vectors are independent chains that the
// processor overlaps.
template <int tap, int lanes>
void FilterChannel::processLadderLanes (FilterChannel* const* channels, float* const* samples, int count) noexcept
{
    static_assert (lanes >= 1 && lanes <= maxLanes);
    // Rounds up to whole vectors: five lanes take two vectors, a width of eight with three lanes
    // idle.
    constexpr auto vectors = static_cast<size_t> ((lanes + 3) / 4);
    constexpr auto width = 4 * vectors;
    float laneG[width], laneG4[width] {}, laneK[width] {};
    float state[4][width] {}; // [stage][lane]
    // Idle lanes need a defined G as well; with zero input, state and k they then compute plain
    // zeros.
    std::fill (laneG, laneG + width, 0.5f);

    for (int l = 0; l < lanes; ++l)
    {
        const auto& ladder = channels[l]->ladder;
        laneG[l] = ladder.G;
        laneG4[l] = ladder.G4;
        laneK[l] = ladder.k;
        state[0][l] = ladder.s1;
        state[1][l] = ladder.s2;
        state[2][l] = ladder.s3;
        state[3][l] = ladder.s4;
    }

    const auto one = Float4::broadcast (1.0f);
    Float4 G[vectors], G4[vectors], k[vectors], h[vectors], inverseDenominator[vectors], inputGain[vectors];
    Float4 s1[vectors], s2[vectors], s3[vectors], s4[vectors];

    for (size_t w = 0; w < vectors; ++w)
    {
        G[w] = Float4::load (laneG + 4 * w);
        G4[w] = Float4::load (laneG4 + 4 * w);
        k[w] = Float4::load (laneK + 4 * w);
        h[w] = one - G[w];
        inverseDenominator[w] = one / (G4[w] * k[w] + one);
        inputGain[w] = one + Float4::broadcast (0.25f) * k[w];
        s1[w] = Float4::load (state[0] + 4 * w);
        s2[w] = Float4::load (state[1] + 4 * w);
        s3[w] = Float4::load (state[2] + 4 * w);
        s4[w] = Float4::load (state[3] + 4 * w);
    }

    auto noResonance = true;
    // Only the used lanes count. A single resonant channel puts all of them on the full path,
    // which gives the others the same samples.
    for (int l = 0; l < lanes; ++l)
        noResonance = noResonance && laneK[l] == 0.0f;

    constexpr int chunk = 32;

    // Working in chunks keeps the interleaved copy on the stack at a fixed size whatever the block
    // length; a count of 70 runs as 32, 32 and 6.
    for (int start = 0; start < count; start += chunk)
    {
        const auto n = std::min (chunk, count - start);
        float interleaved[(size_t) chunk][width] {};

        // Transposes the buffers so that one row holds the same sample of each channel and loads
        // straight into the vectors. Idle lanes keep the zeros from the initialiser.
        for (int l = 0; l < lanes; ++l)
            for (int i = 0; i < n; ++i)
                interleaved[i][l] = samples[l][start + i];

        // Decided afresh for each chunk, so an unsuitable sample slows down its own chunk only.
        auto withoutFeedback = noResonance;
        for (int l = 0; l < lanes && withoutFeedback; ++l)
            for (int i = 0; i < n && withoutFeedback; ++i)
                withoutFeedback = feedsNoFeedback (interleaved[i][l]);

        for (int i = 0; i < n; ++i)
        {
            // The vectors are the inner loop, so each sample advances all chains once before any
            // of them needs its own last result.
            for (size_t w = 0; w < vectors; ++w)
            {
                const auto x = Float4::load (interleaved[i] + 4 * w);
                Float4 u;
                if (withoutFeedback)
                {
                    u = fastTanh (x * inputGain[w]);
                }
                else
                {
                    const auto estimate = ((((h[w] * s1[w] * G[w] + h[w] * s2[w]) * G[w] + h[w] * s3[w]) * G[w]
                                            + h[w] * s4[w])
                                           + G4[w] * x)
                                          * inverseDenominator[w];
                    u = fastTanh ((x - k[w] * estimate) * inputGain[w]);
                }

                auto v = (u - s1[w]) * G[w];
                const auto y1 = v + s1[w];
                s1[w] = y1 + v;

                v = (y1 - s2[w]) * G[w];
                const auto y2 = v + s2[w];
                s2[w] = y2 + v;

                v = (y2 - s3[w]) * G[w];
                const auto y3 = v + s3[w];
                s3[w] = y3 + v;

                v = (y3 - s4[w]) * G[w];
                const auto y4 = v + s4[w];
                s4[w] = y4 + v;

                (tap == 4 ? y4 : y2).store (interleaved[i] + 4 * w);
            }
        }

        for (int l = 0; l < lanes; ++l)
            for (int i = 0; i < n; ++i)
                samples[l][start + i] = interleaved[i][l];
    }

    for (size_t w = 0; w < vectors; ++w)
    {
        s1[w].store (state[0] + 4 * w);
        s2[w].store (state[1] + 4 * w);
        s3[w].store (state[2] + 4 * w);
        s4[w].store (state[3] + 4 * w);
    }

    // Hands back the states of the used lanes only; the coefficients were just read.
    for (int l = 0; l < lanes; ++l)
    {
        auto& ladder = channels[l]->ladder;
        ladder.s1 = state[0][l];
        ladder.s2 = state[1][l];
        ladder.s3 = state[2][l];
        ladder.s4 = state[3][l];
    }
}

template <int response>
void FilterChannel::processSvf (float* samples, int count) noexcept
{
    // Steps a local copy and returns only the two integrator states, since nothing else in it
    // changes.
    auto state = svf;
    const auto d = state.damping;

    for (int i = 0; i < count; ++i)
    {
        const auto x = samples[i];
        float bp, lp;
        state.step (x, bp, lp);

        // Low-pass, damping x band-pass and high-pass add up to the input, so the high-pass is
        // what remains after taking off the other two, and the notch is the input without the
        // scaled band-pass.
        if constexpr (response == svfLp)
            samples[i] = lp;
        else if constexpr (response == svfHp)
            samples[i] = x - d * bp - lp;
        else if constexpr (response == svfBp)
            samples[i] = d * bp;
        else
            samples[i] = x - d * bp;
    }

    svf.ic1 = state.ic1;
    svf.ic2 = state.ic2;
}

float FilterChannel::processFormant (float x) noexcept
{
    auto out = 0.0f;

    for (size_t b = 0; b < formantBands.size(); ++b)
    {
        float bp, lp;
        formantBands[b].step (x, bp, lp);
        // Multiplying by damping brings each band's peak to one, so the gains alone set the
        // balance of the formants whatever the resonance.
        out += formantGains[b] * formantBands[b].damping * bp;
    }

    return out;
}

float FilterChannel::processComb (float x) noexcept
{
    const auto length = static_cast<int> (combLine.size());

    if (length == 0) // never prepared: nothing to delay through
        return x;

    // Reads combDelay samples behind the write position, wrapping once below zero. With combWrite
    // 10, a delay of 100.5 and 1604 entries, -90.5 becomes 1513.5, which averages entries 1513 and
    // 1514.
    auto read = static_cast<float> (combWrite) - combDelay;

    if (read < 0.0f)
        read += static_cast<float> (length);

    auto index = static_cast<int> (read);
    const auto fraction = read - static_cast<float> (index);

    if (index >= length) // rounding of a tiny negative position
        index -= length;

    const auto next = index + 1 < length ? index + 1 : 0;
    const auto tapped = combLine[(size_t) index] + (combLine[(size_t) next] - combLine[(size_t) index]) * fraction;
    combDamping += (tapped - combDamping) * 0.6f;

    const auto y = combDamping * combFeedback + x;
    // The line stores the saturated value while the caller gets the unsaturated y, so what
    // circulates stays within +-1 however loud the input is. The read above must come before this
    // write.
    combLine[(size_t) combWrite] = fastTanh (y);
    // Records how far the line has been written, which tells reset how much to clear.
    combUsed = std::max (combUsed, combWrite + 1);
    combWrite = combWrite + 1 < length ? combWrite + 1 : 0;

    // Lowers the output as feedback builds up level: at 0.97 the factor is about 0.27, without
    // feedback it is 1.
    return (1.0f - 0.75f * combFeedback) * y;
}

float FilterChannel::processSample (float x) noexcept
{
    processBlock (&x, 1);
    return x;
}

// The mode is looked up once per block, so it must not change while a block runs.
void FilterChannel::processBlock (float* samples, int count) noexcept
{
    switch (mode)
    {
        case ladderLp24: processLadder<4> (samples, count); break;
        case ladderLp12: processLadder<2> (samples, count); break;
        case svfLp: processSvf<svfLp> (samples, count); break;
        case svfHp: processSvf<svfHp> (samples, count); break;
        case svfBp: processSvf<svfBp> (samples, count); break;
        case svfNotch: processSvf<svfNotch> (samples, count); break;

        case formant:
            for (int i = 0; i < count; ++i)
                samples[i] = processFormant (samples[i]);
            break;

        case comb:
        default:
            for (int i = 0; i < count; ++i)
                samples[i] = processComb (samples[i]);
            break;
    }
}

void FilterChannel::processBlocks (FilterChannel* const* channels, float* const* samples, int numChannels, int count) noexcept
{
    // The first channel's mode decides, and one channel that differs sends all of them through
    // processBlock in turn. So do a single channel and more than sixteen; with none at all nothing
    // happens.
    const auto mode = numChannels > 0 ? channels[0]->mode : 0;
    auto sideBySide = numChannels >= 2 && numChannels <= maxLanes && (mode == ladderLp24 || mode == ladderLp12);

    for (int c = 1; c < numChannels && sideBySide; ++c)
        sideBySide = channels[c]->mode == mode;

    if (! sideBySide)
    {
        for (int c = 0; c < numChannels; ++c)
            channels[c]->processBlock (samples[c], count);
        return;
    }

    // The lane count arrives as a type, because the template needs it at compile time while
    // numChannels is known only at run time; the switch below links the two.
    const auto run = [&] (auto lanes)
    {
        if (mode == ladderLp24)
            processLadderLanes<4, decltype (lanes)::value> (channels, samples, count);
        else
            processLadderLanes<2, decltype (lanes)::value> (channels, samples, count);
    };

    switch (numChannels)
    {
        case 2: run (std::integral_constant<int, 2>()); break;
        case 3: run (std::integral_constant<int, 3>()); break;
        case 4: run (std::integral_constant<int, 4>()); break;
        case 5: run (std::integral_constant<int, 5>()); break;
        case 6: run (std::integral_constant<int, 6>()); break;
        case 7: run (std::integral_constant<int, 7>()); break;
        case 8: run (std::integral_constant<int, 8>()); break;
        case 9: run (std::integral_constant<int, 9>()); break;
        case 10: run (std::integral_constant<int, 10>()); break;
        case 11: run (std::integral_constant<int, 11>()); break;
        case 12: run (std::integral_constant<int, 12>()); break;
        case 13: run (std::integral_constant<int, 13>()); break;
        case 14: run (std::integral_constant<int, 14>()); break;
        case 15: run (std::integral_constant<int, 15>()); break;
        // Only 16 can get here, as sideBySide admits 2 to 16 channels.
        default: run (std::integral_constant<int, 16>()); break;
    }
}

//==============================================================================
void FilterChannel::reset() noexcept
{
    ladder.s1 = ladder.s2 = ladder.s3 = ladder.s4 = 0.0f;
    svf.clear();

    for (auto& band : formantBands)
        band.clear();

    combDamping = 0.0f;
    combWrite = 0;
    // Writing restarts at entry 0 after each reset, so the entries written since form one run from
    // the start, and clearing combUsed of them leaves the whole line zero.
    std::fill (combLine.begin(), combLine.begin() + std::min (combUsed, static_cast<int32_t> (combLine.size())), 0.0f);
    combUsed = 0;
}

void FilterChannel::copyParametersFrom (const FilterChannel& other) noexcept
{
    // Taking the remembered arguments along with the mode lets a later setParameters with the same
    // values return early here too.
    mode = other.mode;
    parametersKnown = other.parametersKnown;
    lastMode = other.lastMode;
    lastCutoff = other.lastCutoff;
    lastResonance = other.lastResonance;

    // Coefficients of the other modes may stay old: a change of mode differs from lastMode, so
    // setParameters computes the new mode's set before it is used.
    switch (mode)
    {
        case ladderLp24:
        case ladderLp12:
            ladder.G = other.ladder.G;
            ladder.G4 = other.ladder.G4;
            ladder.k = other.ladder.k;
            break;

        case svfLp:
        case svfHp:
        case svfBp:
        case svfNotch:
            svf.damping = other.svf.damping;
            svf.a1 = other.svf.a1;
            svf.a2 = other.svf.a2;
            svf.a3 = other.svf.a3;
            break;

        case formant:
            for (size_t b = 0; b < formantBands.size(); ++b)
            {
                formantBands[b].damping = other.formantBands[b].damping;
                formantBands[b].a1 = other.formantBands[b].a1;
                formantBands[b].a2 = other.formantBands[b].a2;
                formantBands[b].a3 = other.formantBands[b].a3;
            }

            formantGains = other.formantGains;
            break;

        case comb:
        default:
            combDelay = other.combDelay;
            combFeedback = other.combFeedback;
            break;
    }
}

void FilterChannel::copyStateFrom (const FilterChannel& other) noexcept
{
    parametersKnown = false; // the coefficients taken may belong to other arguments
    // These copies include the rate inside each struct, so both channels should be prepared alike.
    // The mode, comb delay and comb feedback are not taken, and need copyParametersFrom or
    // setParameters.
    ladder = other.ladder;
    svf = other.svf;
    formantBands = other.formantBands;
    formantGains = other.formantGains;
    combDamping = other.combDamping;
}

} // namespace solvantrix
