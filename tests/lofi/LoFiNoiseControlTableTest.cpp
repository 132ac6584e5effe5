// What each noise type's controls do, one number per type, at 48 kHz: the colouring (a one-pole low-pass
// at 400 x 45^tone Hz, 15 x 6^tone Hz for rumble, and a one-pole high-pass at 20 x 100^filter Hz), the
// event rates and bursts, the pops' 90 Hz resonator, the hum's harmonics, the mechanical whine at 13
// times the hum, the surface's pink slope. Every expected number is worked out here from the
// generator's formulas.

#include "LoFiTestSupport.h"

#include "effects/lofi/LoFiNoiseGenerator.h"
#include "effects/lofi/LoFiNoiseTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using namespace solvantrix;
using namespace solvantrix::lofitest;

namespace
{
constexpr double sr = 48000.0;
constexpr double pi = 3.14159265358979323846;
constexpr std::uint32_t seedA = 0x1234567u, seedB = 0x89ABCDEu;

enum Type
{
    hiss = 0,
    surface,
    crackle,
    clicks,
    pops,
    dust,
    mech,
    hum,
    rumble,
    background
};

LoFiSettings::Noise noiseSettings (float tone, float density, float intensity, float randomness, float stereo = 0.0f,
                                   float filter = 0.0f, float levelDb = 0.0f)
{
    LoFiSettings::Noise s;
    s.on = true;
    s.levelDb = levelDb;
    s.tone = tone;
    s.density = density;
    s.intensity = intensity;
    s.randomness = randomness;
    s.stereo = stereo;
    s.filter = filter;
    return s;
}

/** The generator's raw samples from a fresh channel state (types whose raw sample needs no phase). */
std::vector<float> raw (int type, const LoFiSettings::Noise& s, int n, std::uint32_t seed = seedA)
{
    LoFiNoiseGenerator generator;
    generator.configure (sr, type, seed, seed);
    LoFiNoiseGenerator::ChannelState channel;
    channel.randomState = seed;
    std::vector<float> out ((std::size_t)n);
    for (auto& x : out)
        x = generator.nextSample (channel, s);
    return out;
}

struct Output
{
    std::vector<float> left, right;
};

/** Renders n samples; from sample switchAt on (a multiple of 512) with the second settings. */
Output render (int type, const LoFiSettings::Noise& s, int n, const LoFiSettings::Noise* later = nullptr,
               int switchAt = 0)
{
    LoFiNoiseGenerator generator;
    generator.configure (sr, type, seedA, seedB);
    Output o{ std::vector<float> ((std::size_t)n, 0.0f), std::vector<float> ((std::size_t)n, 0.0f) };
    for (int start = 0; start < n; start += 512)
        generator.process (o.left.data() + start, o.right.data() + start, std::min (512, n - start),
                           later != nullptr && start >= switchAt ? *later : s);
    return o;
}

/** Starts and lengths of the runs of non-zero samples. */
std::vector<std::pair<std::size_t, std::size_t>> runs (const std::vector<float>& x)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < x.size();)
    {
        if (x[i] == 0.0f)
        {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < x.size() && x[j] != 0.0f)
            ++j;
        out.emplace_back (i, j - i);
        i = j;
    }
    return out;
}

double amplitudeAt (const std::vector<float>& x, double hz, std::size_t start, std::size_t n)
{
    std::complex<double> sum = 0.0;
    double weights = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * double (i) / double (n));
        sum += w * double (x[start + i]) * std::polar (1.0, -2.0 * pi * hz * double (i) / sr);
        weights += w;
    }
    return 2.0 * std::abs (sum) / weights;
}

/** |H| of the one-pole high-pass y = c (y1 + x - x1) at hz. */
double highPassGain (double cornerHz, double hz)
{
    const double c = std::exp (-2.0 * pi * cornerHz / sr);
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / sr);
    return std::abs (c * (1.0 - z1) / (1.0 - c * z1));
}

/** |H| of the one-pole low-pass y += (x - y) k at hz. */
double lowPassGain (double cornerHz, double hz)
{
    const double k = 1.0 - std::exp (-2.0 * pi * std::min (cornerHz, 0.45 * sr) / sr);
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / sr);
    return std::abs (k / (1.0 - (1.0 - k) * z1));
}
} // namespace

// The colouring of every type whose raw sample needs no phase: the raw samples of a channel state
// seeded like the generator, through the low-pass (tone) and the high-pass (filter), faded in over
// 20 ms, times 10^(level / 20), and the right channel blended toward channel B by the stereo amount.
// Rumble at tone 0 is low-passed at 15 Hz; the Filter control moves the high-pass from 20 Hz to 2 kHz.
TEST (LoFiNoiseControlTable, ColouringToneFilterLevelFadeAndStereo)
{
    struct Row
    {
        int type;
        LoFiSettings::Noise s;
        float laterTone = -1.0f, laterFilter = -1.0f; // a change at sample 12288, when set
    };
    const Row rows[] = {
        { hiss, noiseSettings (0.2f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f), 0.9f, -1.0f },
        { hiss, noiseSettings (0.7f, 1.0f, 0.0f, 0.5f, 0.3f, 0.1f), -1.0f, 0.8f },
        { hiss, noiseSettings (1.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f) },
        { hiss, noiseSettings (1.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f) },
        { hiss, noiseSettings (0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.5f, -12.0f) },
        { rumble, noiseSettings (0.0f, 0.5f, 0.0f, 0.5f, 0.4f, 0.0f) },
        { rumble, noiseSettings (1.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.3f, -6.0f) },
        { crackle, noiseSettings (0.6f, 0.8f, 0.5f, 0.5f, 0.7f, 0.0f) },
        { clicks, noiseSettings (0.3f, 1.0f, 1.0f, 0.2f, 0.0f, 0.2f) },
        { pops, noiseSettings (0.8f, 1.0f, 0.5f, 0.5f, 0.5f, 0.1f) },
    };
    constexpr int n = 24000;
    for (const auto& row : rows)
    {
        const auto& s = row.s;
        auto later = s;
        later.tone = row.laterTone >= 0.0f ? row.laterTone : s.tone;
        later.filter = row.laterFilter >= 0.0f ? row.laterFilter : s.filter;
        constexpr int switchAt = 12288;
        const Output out = render (row.type, s, n, &later, switchAt);
        const auto a = raw (row.type, s, n, seedA);
        const auto b = raw (row.type, s, n, seedB);

        auto lowPass = [&] (const LoFiSettings::Noise& x)
        {
            const double corner = row.type == rumble ? 15.0 * std::pow (6.0, x.tone) : 400.0 * std::pow (45.0, x.tone);
            return 1.0 - std::exp (-2.0 * pi * std::min (corner, 0.45 * sr) / sr);
        };
        auto highPass = [] (const LoFiSettings::Noise& x)
        { return std::exp (-2.0 * pi * 20.0 * std::pow (100.0, x.filter) / sr); };
        double k = lowPass (s), c = highPass (s);
        const double gain = std::pow (10.0, s.levelDb / 20.0);
        const float step = (float)(1.0 / (0.02 * sr));
        double lp[2] = {}, hpOut[2] = {}, hpIn[2] = {};
        float fade = 0.0f;
        double scale = 0.0;
        for (int i = 0; i < n; ++i)
        {
            if (i == switchAt)
                k = lowPass (later), c = highPass (later);
            double y[2];
            const float rawSample[2] = { a[(std::size_t)i], b[(std::size_t)i] };
            for (int ch = 0; ch < 2; ++ch)
            {
                lp[ch] += (rawSample[ch] - lp[ch]) * k;
                y[ch] = c * (hpOut[ch] + lp[ch] - hpIn[ch]);
                hpOut[ch] = y[ch];
                hpIn[ch] = lp[ch];
            }
            fade = std::min (fade + step, 1.0f);
            const double left = fade * gain * y[0];
            const double right = fade * gain * (y[0] + (y[1] - y[0]) * s.stereo);
            scale = std::max (scale, std::abs (left));
            ASSERT_NEAR (out.left[(std::size_t)i], left, 1e-5 * scale + 1e-9) << row.type << " " << i;
            ASSERT_NEAR (out.right[(std::size_t)i], right, 1e-5 * scale + 1e-9) << row.type << " " << i;
        }
        EXPECT_GT (scale, 1e-4) << row.type;
    }
}

// Vinyl Pops: each event kicks a resonator y = 1.997 cos(565.4867 / rate) y1 - 0.99700224 y2, a pole at
// 90 Hz with radius sqrt(0.99700224): over nine cycles (4800 samples) the ringing falls to
// 0.99700224^2400 of its level, and the spectrum peaks at 90 Hz.
TEST (LoFiNoiseControlTable, PopsRingAtNinetyHertz)
{
    const auto s = noiseSettings (1.0f, 0.0f, 1.0f, 0.0f);
    const auto x = raw (pops, s, 1 << 16);
    EXPECT_NEAR (peakFrequencyHz (x.data(), 1 << 16, sr), 90.0, 1.0);
    for (std::size_t i : { std::size_t (0), std::size_t (4800) })
        EXPECT_NEAR (rms (x.data() + i + 4800, 4800) / rms (x.data() + i, 4800), std::pow (0.99700224, 2400.0),
                     0.01 * std::pow (0.99700224, 2400.0))
            << i;
    EXPECT_NEAR (std::abs (x[0]), 0.08 * 1.997 * std::cos (565.4867 / sr) * 1.0, 1e-6)
        << "an event of size 0.7 x 1 + 0.3 at randomness 0";
}

// Vinyl Clicks: a click of 0.6 ms (28 samples) of 1.2 x amplitude x 0.93^k, the amplitude 0.8 i + 0.2
// at randomness 0.
TEST (LoFiNoiseControlTable, ClicksAreShortDecayingSteps)
{
    const auto s = noiseSettings (0.5f, 0.5f, 0.5f, 0.0f);
    const auto x = raw (clicks, s, 48000);
    const auto r = runs (x);
    ASSERT_FALSE (r.empty());
    EXPECT_EQ (r.front().first, 0u);
    for (const auto& run : r)
        EXPECT_EQ (run.second, 28u);
    EXPECT_NEAR (std::abs (x[0]), 1.2 * 0.6, 1e-6);
    for (std::size_t k = 0; k < 27; ++k)
        EXPECT_NEAR (x[k + 1] / x[k], 0.93, 1e-6) << k;
}

// Event rates (mean events per second at randomness 0): crackle 400 d + 2, dust 80 d + 1, each crackle a
// burst of 1 to 3 samples, each dust burst 1 to 4 ms (48 to 191 samples, 120 on average).
TEST (LoFiNoiseControlTable, CrackleAndDustEventRatesAndBursts)
{
    struct Row
    {
        int type;
        float density;
        double perSecond;
        int seconds;
    };
    const Row rows[] = { { crackle, 0.0f, 2.0, 120 }, { crackle, 0.5f, 202.0, 10 }, { crackle, 1.0f, 402.0, 10 },
                         { dust, 0.0f, 1.0, 200 },    { dust, 0.5f, 41.0, 20 },     { dust, 1.0f, 81.0, 20 } };
    for (const auto& row : rows)
    {
        const auto s = noiseSettings (0.5f, row.density, 0.2f, 0.0f);
        const auto x = raw (row.type, s, row.seconds * 48000);
        const auto r = runs (x);
        const double rate = double (r.size()) / row.seconds;
        EXPECT_NEAR (rate, row.perSecond, 0.03 * row.perSecond + 0.05) << row.type << " " << row.density;
        std::size_t shortest = 1000, longest = 0;
        double total = 0.0;
        for (const auto& run : r)
        {
            shortest = std::min (shortest, run.second);
            longest = std::max (longest, run.second);
            total += double (run.second);
        }
        if (row.type == crackle)
        {
            EXPECT_EQ (shortest, 1u);
            EXPECT_EQ (longest, 3u);
        }
        else
        {
            EXPECT_GE (shortest, 48u);
            EXPECT_LE (longest, 191u);
            if (r.size() > 100)
                EXPECT_NEAR (total / double (r.size()), 120.0, 8.0);
        }
    }
}

// Motor Hum: 0.5 x (0.6 sin(h) + (0.35 sin(2h) + 0.25 sin(3h)) x tone) at intensity and randomness 0,
// 50 Hz below density 50 %, 60 Hz from it; only the 20 Hz high-pass colours it.
TEST (LoFiNoiseControlTable, HumHarmonicsFollowTheTone)
{
    for (float tone : { 1.0f, 0.4f, 0.0f })
    {
        for (float density : { 0.3f, 0.7f })
        {
            const double f = density < 0.5f ? 50.0 : 60.0;
            const auto out = render (hum, noiseSettings (tone, density, 0.0f, 0.0f), 96000).left;
            const double expected[3] = { 0.5 * 0.6, 0.5 * 0.35 * tone, 0.5 * 0.25 * tone };
            for (int h = 1; h <= 3; ++h)
                EXPECT_NEAR (amplitudeAt (out, f * h, 48000, 48000), expected[h - 1] * highPassGain (20.0, f * h), 3e-3)
                    << "tone " << tone << " harmonic " << h << " at " << f;
        }
    }
}

// Mechanical Noise: ticks over a whine at 13 times the hum frequency (650 Hz or 780 Hz).
TEST (LoFiNoiseControlTable, MechanicalWhineIsThirteenTimesTheHum)
{
    for (float density : { 0.2f, 0.6f })
    {
        const auto out = render (mech, noiseSettings (1.0f, density, 1.0f, 0.0f), 1 << 16).left;
        EXPECT_NEAR (peakFrequencyHz (out.data(), 1 << 16, sr), density < 0.5f ? 650.0 : 780.0, 1.0) << density;
    }
}

// Analog Background: pink noise plus the hum at 0.04 x intensity; two generators that differ only in
// intensity differ by that sine alone (through the colouring).
TEST (LoFiNoiseControlTable, BackgroundCarriesTheHumAtFourHundredths)
{
    for (float density : { 0.2f, 0.8f })
    {
        const auto loud = render (background, noiseSettings (1.0f, density, 1.0f, 0.5f), 96000).left;
        const auto plain = render (background, noiseSettings (1.0f, density, 0.0f, 0.5f), 96000).left;
        std::vector<float> difference (loud.size());
        for (std::size_t i = 0; i < loud.size(); ++i)
            difference[i] = loud[i] - plain[i];
        const double f = density < 0.5f ? 50.0 : 60.0;
        EXPECT_NEAR (amplitudeAt (difference, f, 48000, 48000),
                     0.04 * lowPassGain (400.0 * 45.0, f) * highPassGain (20.0, f), 1e-3)
            << density;
    }
}

// Vinyl Surface at tone 100 %: pink noise, so its spectrum falls by 3 dB per octave from 100 Hz to 2 kHz
// (after taking off the 18 kHz low-pass and the 20 Hz high-pass).
TEST (LoFiNoiseControlTable, SurfaceFallsThreeDecibelsPerOctave)
{
    constexpr int segment = 8192, segments = 240;
    const auto s = noiseSettings (1.0f, 0.5f, 0.0f, 0.0f);
    const auto out = render (surface, s, segment * (segments + 1)).left;
    juce::dsp::FFT fft (13);
    std::vector<double> power (segment / 2, 0.0);
    std::vector<float> buffer (2 * segment);
    for (int k = 1; k <= segments; ++k) // skip the fade-in
    {
        for (int i = 0; i < segment; ++i)
            buffer[(std::size_t)i] =
                out[(std::size_t) (k * segment + i)] * (float)(0.5 - 0.5 * std::cos (2.0 * pi * i / segment));
        std::fill (buffer.begin() + segment, buffer.end(), 0.0f);
        fft.performFrequencyOnlyForwardTransform (buffer.data(), true);
        for (int b = 0; b < segment / 2; ++b)
            power[(std::size_t)b] += (double)buffer[(std::size_t)b] * buffer[(std::size_t)b];
    }
    auto bandDb = [&] (double hz)
    {
        double sum = 0.0;
        int count = 0;
        for (int b = (int)std::ceil (0.85 * hz * segment / sr); b <= (int)std::floor (1.15 * hz * segment / sr);
             ++b, ++count)
            sum += power[(std::size_t)b];
        const double colour = lowPassGain (18000.0, hz) * highPassGain (20.0, hz);
        return 10.0 * std::log10 (sum / count) - 20.0 * std::log10 (colour);
    };
    const double octaves[] = { 100.0, 200.0, 400.0, 800.0, 1600.0 };
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 5; ++i)
    {
        const double y = bandDb (octaves[i]);
        sx += i;
        sy += y;
        sxx += i * i;
        sxy += i * y;
    }
    const double slope = (5 * sxy - sx * sy) / (5 * sxx - sx * sx);
    EXPECT_NEAR (slope, -3.01, 0.3);
    EXPECT_NEAR (bandDb (2000.0) - bandDb (100.0), -3.01 * std::log2 (20.0), 1.5);
}

namespace
{
/** One xorshift32 step (13, 17, 5), as bipolar (signed state x 2^-31) and unipolar (bipolar / 2 + 1/2). */
struct Draws
{
    std::uint32_t state;
    std::uint32_t step()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float bipolar() { return (float)(std::int32_t)step() * (1.0f / 2147483648.0f); }
    float unipolar() { return bipolar() * 0.5f + 0.5f; }
};
} // namespace

// Tape Hiss, drawn from the same random sequence: w = white; below density 0.999 a uniform draw above
// 0.8 d + 0.2 drops w to 0.15 w; drift += (white - drift / 2) (50 q + 1) 0.00002; out = (4 i drift + 1) w / 2.
TEST (LoFiNoiseControlTable, HissGatingAndDriftFromItsDraws)
{
    struct Row
    {
        float density, intensity, randomness;
    };
    const Row rows[] = { { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 1.0f }, { 1.0f, 1.0f, 0.3f }, { 0.9985f, 0.5f, 0.0f } };
    for (const auto& row : rows)
    {
        const auto s = noiseSettings (0.5f, row.density, row.intensity, row.randomness);
        const auto x = raw (hiss, s, 200000);
        Draws d{ seedA };
        double drift = 0.0;
        int gated = 0;
        for (std::size_t n = 0; n < x.size(); ++n)
        {
            double w = d.bipolar();
            if (row.density < 0.999f && d.unipolar() > 0.8f * row.density + 0.2f)
                w *= 0.15, ++gated;
            drift += (d.bipolar() - 0.5 * drift) * (50.0 * row.randomness + 1.0) * 0.00002;
            ASSERT_NEAR (x[n], (4.0 * row.intensity * drift + 1.0) * 0.5 * w, 1e-6) << n;
        }
        if (row.density == 0.0f)
            EXPECT_NEAR (gated / 200000.0, 0.8, 0.01);
        if (row.density > 0.999f)
            EXPECT_EQ (gated, 0);
    }
}

// The event spacing: interval = (rate / events) x ((1 - g) - g ln u), g = 0.8 q + 0.2, so the mean stays
// 1 / rate while the spread of the gaps (their deviation over their mean) is g: 0.2 at randomness 0 (and
// no gap below 0.8 of the mean), 1 at randomness 1. The amplitude is size x (1 - q u2), either sign.
TEST (LoFiNoiseControlTable, EventSpacingAndAmplitudeFollowTheRandomness)
{
    for (float q : { 0.0f, 0.5f, 1.0f })
    {
        const auto s = noiseSettings (0.5f, 1.0f, 0.5f, q);
        const auto x = raw (clicks, s, 200 * 48000);
        const auto r = runs (x);
        ASSERT_GT (r.size(), 1000u);
        std::vector<double> gaps;
        for (std::size_t k = 1; k < r.size(); ++k)
            gaps.push_back (double (r[k].first - r[k - 1].first));
        double mean = 0.0, square = 0.0, smallest = 1e9;
        for (double g : gaps)
            mean += g, square += g * g, smallest = std::min (smallest, g);
        mean /= double (gaps.size());
        const double spread = std::sqrt (square / double (gaps.size()) - mean * mean) / mean;
        EXPECT_NEAR (mean, sr / 12.2, 0.04 * sr / 12.2) << q;
        EXPECT_NEAR (spread, 0.8 * q + 0.2, 0.06) << q;
        if (q == 0.0f)
            EXPECT_GE (smallest, 0.8 * sr / 12.2 - 1.0);

        const double size = 1.2 * (0.8 * 0.5 + 0.2);
        int negative = 0;
        double quietest = 1.0, loudest = 0.0;
        for (const auto& run : r)
        {
            const double a = x[run.first];
            negative += a < 0.0 ? 1 : 0;
            quietest = std::min (quietest, std::abs (a));
            loudest = std::max (loudest, std::abs (a));
        }
        EXPECT_NEAR (double (negative) / double (r.size()), 0.5, 0.05) << q;
        EXPECT_LE (loudest, size + 1e-6) << q;
        EXPECT_GE (quietest, size * (1.0 - q) - 1e-6) << q;
        EXPECT_LT (quietest, size * (1.0 - 0.9 * q) + 1e-6) << q;
    }
}

// Vinyl Surface at intensity 1 swings its level by 0.6 x sin of the 0.5555 Hz slow phase: against the
// same generator at intensity 0, the level is 1.6 at a quarter cycle, 1 at half, 0.4 at three quarters.
TEST (LoFiNoiseControlTable, SurfaceLevelFollowsTheSlowPhase)
{
    const int n = 70000;
    const auto swung = render (surface, noiseSettings (1.0f, 0.5f, 1.0f, 0.0f), n).left;
    const auto plain = render (surface, noiseSettings (1.0f, 0.5f, 0.0f, 0.0f), n).left;
    for (double cycle : { 0.25, 0.5, 0.75 })
    {
        const auto centre = (std::size_t)std::lround (cycle * sr / 0.5555);
        double cross = 0.0, power = 0.0;
        for (std::size_t i = centre - 240; i < centre + 240; ++i)
            cross += double (swung[i]) * plain[i], power += double (plain[i]) * plain[i];
        EXPECT_NEAR (cross / power, 1.0 + 0.6 * std::sin (2.0 * pi * cycle), 0.01) << cycle;
    }
}

namespace
{
/** The raw generators written out from their formulas, for a fresh channel state and the phases at 0
    (as a generator's raw samples see them outside its process loop). */
struct RawReference
{
    Draws d;
    float pink[7]{};
    int countdown = 0, burst = 0;
    float envelope = 0.0f, amplitude = 0.0f, m1 = 0.0f, m2 = 0.0f, drift = 0.0f;

    float white() { return d.bipolar(); }
    float uniform() { return d.unipolar(); }

    float pinkNoise()
    {
        const float w = white();
        auto& b = pink;
        b[0] = 0.99886f * b[0] + 0.0555179f * w;
        b[1] = 0.99332f * b[1] + 0.0750759f * w;
        b[2] = 0.969f * b[2] + 0.153852f * w;
        b[3] = 0.8665f * b[3] + 0.3104856f * w;
        b[4] = 0.55f * b[4] + 0.5329522f * w;
        b[5] = -0.7616f * b[5] - 0.016898f * w;
        const float sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w;
        b[6] = 0.115926f * w;
        return 0.11f * sum;
    }

    int interval (float events, float q)
    {
        const float u = std::max (uniform(), 0.0001f);
        const float g = 0.8f * q + 0.2f;
        return std::max ((int)((sr / std::max (events, 0.05f)) * ((1.0f - g) - g * std::log (u))), 1);
    }

    float eventAmplitude (float size, float q)
    {
        const auto x1 = d.step();
        const float u2 = uniform();
        const float magnitude = size * (1.0f - q * u2);
        return (std::int32_t)x1 < 0 ? -magnitude : magnitude;
    }

    float next (int type, const LoFiSettings::Noise& s)
    {
        const float i = s.intensity, dd = s.density, q = s.randomness;
        switch (type)
        {
        case surface:
        {
            const float m = 1.0f + 0.3f * q * drift; // the slow sine is 0 at phase 0
            drift += (white() - drift) * 0.0005f;
            return pinkNoise() * (0.6f * dd + 0.4f) * m * 1.6f;
        }
        case crackle:
        case clicks:
        case dust:
        {
            const float rate = type == clicks ? 12.0f * dd + 0.2f
                               : type == dust ? 80.0f * dd + 1.0f
                                              : 400.0f * dd + 2.0f;
            if (--countdown < 1)
            {
                countdown = interval (rate, q);
                amplitude = eventAmplitude (0.8f * i + 0.2f, q);
                burst = type == clicks ? (int)(0.0006 * sr)
                        : type == dust ? (int)((0.001 + 0.003 * (double)uniform()) * sr)
                                       : 1 + (int)(3.0f * uniform());
                envelope = 1.0f;
            }
            float out = 0.0f;
            if (burst > 0)
            {
                --burst;
                out = type == clicks ? envelope * amplitude : white() * envelope * amplitude;
                envelope *= type == clicks ? 0.93f : 0.97f;
            }
            if (type == dust && i > 0.3f)
                out += white() * (i - 0.3f) * 0.8f; // the scratch at the start of the slow cycle
            return (type == crackle ? 0.9f : 1.2f) * out;
        }
        case pops:
        {
            if (--countdown < 1)
            {
                countdown = interval (3.0f * dd + 0.1f, q);
                m1 += eventAmplitude (0.7f * i + 0.3f, q);
            }
            const float y = 1.997f * std::cos ((float)(565.4867 / sr)) * m1 - 0.99700224f * m2;
            m2 = m1;
            m1 = y;
            return 0.08f * y;
        }
        case mech:
        {
            if (--countdown < 1)
            {
                countdown = std::max ((int)(((double)white() * 0.3 * q + 1.0) * sr / (30.0 * dd + 2.0)), 1);
                envelope = 0.5f * i + 0.5f;
            }
            envelope *= 0.985f;
            return white() * envelope * 0.6f; // the whine is 0 at hum phase 0
        }
        case rumble:
            return white() * (dd + 0.5f) * 2.5f;
        case background:
        {
            float r = 1.2f * pinkNoise();
            if ((20.0f * dd + 1.0f) * 0.00002f > uniform())
                r += white() * 0.4f * q;
            return r;
        }
        default:
            return 0.0f;
        }
    }
};
} // namespace

// Every raw generator against its formula, draw by draw: Kellet's pink filter (surface, background), the
// event types' rates, amplitudes, burst lengths and envelopes, the pops' resonator, the mechanical ticks
// (30 d + 2 per second, envelope 0.5 i + 0.5 falling by 0.985), the background's rare bursts.
TEST (LoFiNoiseControlTable, RawSamplesFollowTheirFormulas)
{
    struct Row
    {
        int type;
        float density, intensity, randomness;
    };
    const Row rows[] = {
        { surface, 0.7f, 0.5f, 1.0f }, { crackle, 0.3f, 0.6f, 0.7f }, { clicks, 1.0f, 0.2f, 0.9f },
        { pops, 1.0f, 0.8f, 0.4f },    { dust, 0.6f, 0.9f, 0.5f },    { dust, 0.2f, 0.1f, 0.0f },
        { mech, 0.4f, 0.7f, 0.8f },    { rumble, 0.3f, 0.0f, 0.5f },  { background, 1.0f, 0.0f, 1.0f }
    };
    constexpr int n = 10 * 48000;
    for (const auto& row : rows)
    {
        const auto s = noiseSettings (0.5f, row.density, row.intensity, row.randomness);
        const auto x = raw (row.type, s, n);
        RawReference reference{ Draws{ seedA } };
        double largest = 0.0;
        for (int k = 0; k < n; ++k)
        {
            const float expected = reference.next (row.type, s);
            largest = std::max (largest, (double)std::abs (expected));
            ASSERT_NEAR (x[(std::size_t)k], expected, 1e-5 * std::max (largest, 1e-3)) << row.type << " " << k;
        }
        EXPECT_GT (largest, 1e-3) << row.type;
    }
}

// Motor Hum's buzz: 0.3 x intensity x tanh(4 sin(h)) on top of 0.6 sin(h), halved: odd harmonics only.
TEST (LoFiNoiseControlTable, HumBuzzAddsOddHarmonics)
{
    auto tanhApprox = [] (double x)
    {
        x = std::clamp (x, -4.0, 4.0);
        return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
    };
    double buzz[4] = {};
    for (int h = 1; h <= 3; ++h)
    {
        std::complex<double> sum = 0.0;
        for (int k = 0; k < 4096; ++k)
            sum += tanhApprox (4.0 * std::sin (2.0 * pi * k / 4096.0)) * std::polar (1.0, -2.0 * pi * h * k / 4096.0);
        buzz[h] = 2.0 * std::abs (sum) / 4096.0;
    }
    const auto out = render (hum, noiseSettings (0.0f, 0.2f, 1.0f, 0.0f), 96000).left;
    EXPECT_NEAR (amplitudeAt (out, 50.0, 48000, 48000), 0.5 * (0.6 + 0.3 * buzz[1]) * highPassGain (20.0, 50.0), 3e-3);
    EXPECT_NEAR (amplitudeAt (out, 100.0, 48000, 48000), 0.0, 2e-3);
    EXPECT_NEAR (amplitudeAt (out, 150.0, 48000, 48000), 0.5 * 0.3 * buzz[3] * highPassGain (20.0, 150.0), 3e-3);
}

// The hum's harmonics are added, not subtracted: all three sines start in phase with the hum phase, so
// each projects positively onto its own sine.
TEST (LoFiNoiseControlTable, HumHarmonicsAreInPhase)
{
    const auto out = render (hum, noiseSettings (1.0f, 0.2f, 0.0f, 0.0f), 48000).left;
    for (int h = 1; h <= 3; ++h)
    {
        double projection = 0.0;
        for (std::size_t i = 4800; i < out.size(); ++i)
            projection += out[i] * std::sin (2.0 * pi * h * 50.0 * double (i + 1) / sr);
        EXPECT_GT (projection / double (out.size() - 4800) * 2.0, 0.7 * 0.5 *
                                                                      (h == 1   ? 0.6
                                                                       : h == 2 ? 0.35
                                                                                : 0.25))
            << h;
    }
}

// Dust & Scratches at intensity 1 scratches at the start of every slow cycle (0.5555 Hz): the first 0.8 %
// of each cycle, 691 samples every 86409, and nothing of it half a cycle later.
TEST (LoFiNoiseControlTable, DustScratchesOncePerSlowCycle)
{
    const double cycle = sr / 0.5555;
    const auto out = render (dust, noiseSettings (1.0f, 0.0f, 1.0f, 0.0f), (int)(4.6 * cycle)).left;
    for (int k = 1; k <= 4; ++k)
    {
        const auto start = (std::size_t) (k * cycle) + 60;
        EXPECT_GT (rms (out.data() + start, 240), 0.15) << "scratch " << k;
        const auto half = (std::size_t) ((k - 0.5) * cycle);
        EXPECT_LT (rms (out.data() + half, 240), 0.05) << "half a cycle before scratch " << k;
    }
}
