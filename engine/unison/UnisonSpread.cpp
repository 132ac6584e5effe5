/*
 * Works out pitch ratio, pan and gain for each unison copy, either from a chord row stacked in
 * octaves or as pairs above and below the root. engineUnisonSettings turns the knobs into
 * settings, configure brings the numbers into range, and prepare fixes the capacity first because
 * copies is clamped against it. layout computes while the stale flag, raised by reset, is up and
 * otherwise returns the stored result. Both compute methods write the ratios themselves and hand
 * levels and positions to finish, which scales the gains, sets the pans and silences unused
 * copies.
 */
#include "engine/unison/UnisonSpread.h"

#include "engine/unison/ChordShapes.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
constexpr double ln2 = 0.69314718055994530942;
constexpr double log2e = 1.44269504088896340736;

// log2 of a positive number: exponent plus the atanh series of the mantissa
// folded into [sqrt(1/2), sqrt(2)], odd powers up to t^17.
double fastLog2 (double x) noexcept
{
    int exponent = 0;
    // frexp returns 0.5..1, so doubling gives 1..2 with the exponent one lower. For x = 3 that is
    // 1.5 and 1, folded to 0.75 and 2, so t = -1/7 and the result is 2 - 0.415 = 1.585.
    auto mantissa = std::frexp (x, &exponent) * 2.0;
    exponent -= 1;

    if (mantissa > 1.41421356237309504880)
    {
        mantissa *= 0.5;
        exponent += 1;
    }

    const auto t = (mantissa - 1.0) / (mantissa + 1.0);
    const auto t2 = t * t;
    auto power = t;
    auto series = 0.0;

    for (int k = 1; k <= 17; k += 2)
    {
        series += power / k;
        power *= t2;
    }

    return exponent + 2.0 * series * log2e;
}

// 2^x: nearest integer n (halves away from zero) through the exponent, the rest
// by the Taylor series of e^(f ln 2) to the 13th power.
double fastExp2 (double x) noexcept
{
    // The two bounds keep n within int for the cast and the result finite: anything above 1000
    // counts as 1000, anything below -1000 becomes 0.
    if (x < -1000.0)
        return 0.0;

    x = std::min (x, 1000.0);
    const auto n = std::round (x);
    // x - n lies within -0.5..0.5, so |y| stays below 0.35 and the series converges fast. For x =
    // 2.3, n is 2 and y is 0.3 ln 2.
    const auto y = (x - n) * ln2;
    auto term = 1.0;
    auto sum = 1.0;

    for (int k = 1; k <= 13; ++k)
    {
        term *= y / k;
        sum += term;
    }

    return std::ldexp (sum, static_cast<int> (n));
}

double fastPow (double base, double exponent) noexcept
{
    return base > 0.0 ? fastExp2 (exponent * fastLog2 (base)) : 0.0;
}

// 2^(cents / 1200) for the small detunes of chord copies: e^y to the 7th power.
double centsFactor (double cents) noexcept
{
    // cents stays within -35..35: at most 50 x 0.5 from the chord detune plus 20 x 0.5 from
    // duplicates. |y| is then about 0.02 at most, so seven terms are plenty.
    const auto y = cents / 1200.0 * ln2;
    auto term = 1.0;
    auto sum = 1.0;

    for (int k = 1; k <= 7; ++k)
    {
        term *= y / k;
        sum += term;
    }

    return sum;
}

float clampOr (float value, float low, float high, float fallback) noexcept
{
    // Infinity takes the fallback as well, not the nearer bound.
    return std::isfinite (value) ? std::clamp (value, low, high) : fallback;
}

int ceilDiv12 (int positive) noexcept
{
    // Rounds up for positive counts: 1 and 12 give 1, 13 gives 2.
    return (positive + 11) / 12;
}
} // namespace

//==============================================================================
UnisonSettings engineUnisonSettings (int unisonMode, int voices, int chord, float detuneCents, float spread) noexcept
{
    UnisonSettings s;
    const auto detune = std::isfinite (detuneCents) ? detuneCents : 0.0f;
    s.copies = static_cast<float> (voices);
    s.width = clampOr (spread, 0.0f, 1.0f, 0.0f);
    s.normalisation = 0.5f;
    s.duplicateDetuneCents = 8.0f;
    s.rangeBelow = 24;
    s.rangeAbove = 36;

    if (unisonMode == 1)
    {
        s.mode = UnisonSettings::superMode;
        s.chord = 3;
        s.chordDetuneCents = 0.0f;
        // Voices beyond the centre one go in pairs: 7 give 3, 5 give 2, and 1 or 2 still give 1.
        s.superPairs = std::clamp ((voices - 1) / 2, 1, 3);
        s.superAmount = std::clamp (detune * 0.01f, 0.0f, 1.0f);
    }
    else
    {
        s.mode = UnisonSettings::chordMode;
        s.chord = chord;
        // Half the knob in cents, so 100 gives 50; computeChord halves it again, which puts the
        // outermost copies 25 cents off.
        s.chordDetuneCents = std::clamp (detune * 0.5f, 0.0f, 50.0f);
        s.superPairs = 3;
        s.superAmount = 0.5f;
    }

    return s;
}

//==============================================================================
UnisonSpread::UnisonSpread()
{
    reset();
}

bool UnisonSpread::prepare (double newSampleRate, int newCapacity, int newBlockLength) noexcept
{
    prepared = false;

    // Written as a negated range test so that NaN fails too. On failure the old rate, capacity and
    // block length stay, but prepared is false.
    if (! (newSampleRate >= 44100.0 && newSampleRate <= 192000.0))
        return false;

    sampleRate = newSampleRate;
    capacity = std::clamp (newCapacity, 1, UnisonLayout::maxCopies);
    blockLength = std::clamp (newBlockLength, 1, 4096);
    // Clamps copies against the new capacity. Passing the member itself works because each field
    // is written from its own value.
    configure (settings);
    prepared = true;
    reset();
    return true;
}

void UnisonSpread::configure (const UnisonSettings& s) noexcept
{
    settings.mode = s.mode;
    settings.copies = clampOr (s.copies, 1.0f, static_cast<float> (capacity), 1.0f);
    settings.chord = std::clamp (s.chord, 0, numChordShapes - 1);
    settings.chordDetuneCents = clampOr (s.chordDetuneCents, 0.0f, 50.0f, 0.0f);
    settings.duplicateDetuneCents = clampOr (s.duplicateDetuneCents, 0.0f, 20.0f, 8.0f);
    settings.rangeBelow = std::clamp (s.rangeBelow, 0, 48);
    settings.rangeAbove = std::clamp (s.rangeAbove, 0, 48);
    settings.superPairs = std::clamp (s.superPairs, 1, 7);
    settings.superAmount = clampOr (s.superAmount, 0.0f, 1.0f, 0.5f);
    settings.superCurve = clampOr (s.superCurve, 1.0f, 4.0f, 3.0f);
    settings.superMaxDeviation = clampOr (s.superMaxDeviation, 0.01f, 0.25f, 0.11f);
    settings.superAsymmetry = clampOr (s.superAsymmetry, -0.1f, 0.1f, 0.0f);
    settings.sideLevel = clampOr (s.sideLevel, 0.0f, 1.0f, 0.5f);
    settings.width = clampOr (s.width, 0.0f, 1.0f, 0.5f);
    settings.normalisation = clampOr (s.normalisation, 0.0f, 1.0f, 1.0f);
}

void UnisonSpread::reset() noexcept
{
    current.ratio.fill (1.0);
    current.pan.fill (0.0f);
    current.gain.fill (0.0f);
    current.audibleMask = 0;
    current.audibleCount = 0;
    stale = true;
}

const UnisonLayout& UnisonSpread::layout() noexcept
{
    if (stale)
    {
        if (settings.mode == UnisonSettings::chordMode)
            computeChord();
        else if (settings.mode == UnisonSettings::superMode)
            computeSuper();

        stale = false;
    }

    return current;
}

//==============================================================================
void UnisonSpread::computeChord() noexcept
{
    constexpr int entries = UnisonLayout::maxCopies;
    const auto row = settings.chord;
    const auto tones = chordSize (row);
    // Whole octaves to the next repeat of the chord, which starts above its top tone: top 7 gives
    // 1, top 14 gives 2, so the second round starts at 24.
    const auto span = (chordIntervals (row, tones - 1) + 12) / 12;

    for (int i = 0; i < entries; ++i)
    {
        auto s = chordIntervals (row, i % tones) + 12 * span * (i / tones);

        // Drops by whole octaves, which keeps the pitch class: 40 with a limit of 36 becomes 28.
        if (s > settings.rangeAbove)
            s -= 12 * ceilDiv12 (s - settings.rangeAbove);

        if (s < -settings.rangeBelow)
            s += 12 * ceilDiv12 (-settings.rangeBelow - s);

        chordSemitones[(size_t) i] = s;
        chordRatios[(size_t) i] = std::exp2 (s / 12.0);
    }

    // One table row per copy count k, since ranks and duplicates depend on which entries take
    // part.
    for (int k = 1; k <= entries; ++k)
    {
        // Stable insertion sort of entries 0..k-1 by pitch.
        std::array<int, entries> order {};

        for (int m = 0; m < k; ++m)
        {
            int position = m;

            // Strictly greater, so equal pitches keep their index order and each copy gets a rank
            // of its own.
            while (position > 0 && chordSemitones[(size_t) order[(size_t) position - 1]] > chordSemitones[(size_t) m])
            {
                order[(size_t) position] = order[(size_t) position - 1];
                --position;
            }

            order[(size_t) position] = m;
        }

        auto& ranks = rankTable[(size_t) k - 1];

        for (int position = 0; position < k; ++position)
            ranks[(size_t) order[(size_t) position]] = static_cast<uint8_t> (position);

        auto& duplicates = duplicateTable[(size_t) k - 1];

        for (int m = 0; m < k; ++m)
        {
            int same = 0;
            int before = 0;

            for (int j = 0; j < k; ++j)
            {
                if (chordSemitones[(size_t) j] == chordSemitones[(size_t) m])
                {
                    ++same;
                    before += j < m ? 1 : 0;
                }
            }

            // Spreads entries of equal pitch evenly over -0.5..0.5: two give -0.5 and 0.5, three
            // give -0.5, 0 and 0.5. With 8 cents of duplicate detune a pair lies 4 cents either
            // side.
            duplicates[(size_t) m] = same > 1 ? static_cast<float> (before) / static_cast<float> (same - 1) - 0.5f : 0.0f;
        }
    }

    // A fractional count rounds up: 2.3 lays out 3 copies, the third at full level like the rest.
    const auto audible = std::clamp (static_cast<int> (std::ceil (std::min (static_cast<float> (capacity), settings.copies))),
                                     1,
                                     entries);
    std::array<float, entries> level {};
    std::array<float, entries> position {};

    for (int i = 0; i < audible; ++i)
    {
        const auto rank = rankTable[(size_t) audible - 1][(size_t) i];
        // Rank mapped to -1..1 with the lowest pitch at -1: 3 copies give -1, 0 and 1. A single
        // copy would divide by zero and sits at 0.
        const auto p = audible == 1 ? 0.0f : 2.0f * rank / static_cast<float> (audible - 1) - 1.0f;
        const auto cents = settings.chordDetuneCents * 0.5f * p
                           + settings.duplicateDetuneCents * duplicateTable[(size_t) audible - 1][(size_t) i];

        current.ratio[(size_t) i] = chordRatios[(size_t) i] * centsFactor (cents);
        position[(size_t) i] = p;
        level[(size_t) i] = 1.0f;
    }

    finish (level, position, audible);
}

void UnisonSpread::computeSuper() noexcept
{
    const auto pairs = settings.superPairs;
    // Capacity may cut a pair in half: 4 places with 2 pairs hold the centre, the first pair and
    // the upper copy of the second.
    const auto laidOut = std::min (2 * pairs + 1, static_cast<int> (capacity));
    const auto amount = settings.superAmount > 0.0f ? fastPow (settings.superAmount, settings.superCurve) : 0.0;
    // The divisor makes the outermost pair land on amount x superMaxDeviation. With 3 pairs, an
    // amount of 0.5^3 = 0.125 and a maximum of 0.11, g is 0.00275 and the pairs lie 0.00275,
    // 0.00825 and 0.01375 off.
    const auto g = amount * settings.superMaxDeviation / (2 * pairs - 1);

    std::array<float, UnisonLayout::maxCopies> level {};
    std::array<float, UnisonLayout::maxCopies> position {};

    current.ratio[0] = 1.0;
    level[0] = 1.0f;

    for (int t = 1; t <= pairs; ++t)
    {
        const auto d = (2 * t - 1) * g;
        const auto offset = static_cast<float> (t) / static_cast<float> (pairs);
        const auto upper = 2 * t - 1;
        const auto lower = 2 * t;

        if (upper < laidOut)
        {
            current.ratio[(size_t) upper] = 1.0 + d;
            position[(size_t) upper] = offset;
            level[(size_t) upper] = settings.sideLevel;
        }

        if (lower < laidOut)
        {
            current.ratio[(size_t) lower] = 1.0 - (1.0 + settings.superAsymmetry) * d;
            position[(size_t) lower] = -offset;
            level[(size_t) lower] = settings.sideLevel;
        }
    }

    finish (level, position, laidOut);
}

void UnisonSpread::finish (const std::array<float, UnisonLayout::maxCopies>& level,
                           const std::array<float, UnisonLayout::maxCopies>& position,
                           int laidOut) noexcept
{
    double sumOfSquares = 0.0;

    for (int i = 0; i < laidOut; ++i)
        sumOfSquares += static_cast<double> (level[(size_t) i]) * level[(size_t) i];

    auto scale = 1.0;

    // The scale is sum^(-normalisation / 2): four copies at full level get 0.707 each at 0.5, 0.5
    // at 1, and stay at 1 at 0. The bound keeps an all-silent layout from dividing by zero.
    if (sumOfSquares > 1.0e-30)
        scale = settings.normalisation == 1.0f ? 1.0 / std::sqrt (sumOfSquares)
                                               : fastPow (sumOfSquares, -0.5 * settings.normalisation);

    current.audibleMask = 0;
    current.audibleCount = 0;

    for (int i = 0; i < UnisonLayout::maxCopies; ++i)
    {
        if (i >= laidOut)
        {
            // Clears what a larger earlier layout may have left in this place.
            current.ratio[(size_t) i] = 1.0;
            current.pan[(size_t) i] = 0.0f;
            current.gain[(size_t) i] = 0.0f;
            continue;
        }

        current.gain[(size_t) i] = static_cast<float> (scale * level[(size_t) i]);
        current.pan[(size_t) i] = position[(size_t) i] * settings.width;

        // A copy at level 0, such as the sides when sideLevel is 0, gets no bit. Copy i owns bit
        // i, so maxCopies must not go beyond 32.
        if (current.gain[(size_t) i] != 0.0f)
        {
            current.audibleMask |= 1u << i;
            ++current.audibleCount;
        }
    }
}

} // namespace solvantrix
