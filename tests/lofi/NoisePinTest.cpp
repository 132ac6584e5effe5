// Every noise type against a model of its rule, written out here from the rule alone, sample for sample at
// 48 kHz: the slow and hum phases, each type's draws in their order (the hiss gate and drift, the surface's
// drift before its pink draw, the event timing and amplitudes, the 90 Hz pops resonator, the mechanical
// ticks over the whine at 13 times the hum, the hum's harmonics, buzz and 0.3 q drift, rumble, background),
// the tone low-pass (none for the hum), the filter high-pass, the 20 ms fade and channel B's stereo blend.

#include "LoFiRuleModel.h"
#include "effects/lofi/LoFiNoiseGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using solvantrix::LoFiSettings;
using namespace lofimodel;
// Computes ten kinds of noise one sample at a time and holds the generator's output to that
// reference. process() turns tone and filter into coefficients, then per frame advances the two
// phases both channels share, has shaped() fetch a value from raw() and filter it, and adds the
// faded result to the buffers. Random state, filters and event counters live per channel, so a
// draw taken early, late or not at all shifts the sequence after it. The test gives both sides the
// same seeds, blocks and settings.
constexpr double twoPi = 2.0 * 3.14159265358979323846;

// The state comes first and alone has no default, so A{ seed } sets it and leaves the rest at
// zero. With countdown at 0, the event types fire on their first sample.
struct ModelChannel
{
    std::uint32_t state;
    float lowPass = 0, hpOut = 0, hpIn = 0, pink[7] {};
    int countdown = 0, burst = 0;
    float envelope = 0, amplitude = 0, m1 = 0, m2 = 0, drift = 0;
};

class ModelNoise
{
public:
    // Zero is a fixed point of the xorshift steps in eventSize(), so a zero seed is replaced by 1.
    ModelNoise (double rate, int noiseType, std::uint32_t a, std::uint32_t b)
        : sr (rate), type (noiseType), A{ a != 0 ? a : 1u }, B{ b != 0 ? b : 1u }
    {
    }

    void process (float* left, float* right, int count, const LoFiSettings::Noise& s)
    {
        // The stored values start at -1, outside the settings used here, so the first call
        // computes the coefficients. Later calls redo them when either setting changes, once per
        // block at most.
        if (s.tone != tone || s.filter != filter)
        {
            // Tone sweeps the corner exponentially: 15 to 90 Hz for type 8, 400 to 18000 Hz
            // otherwise. Tone 0.3 gives 400 * 45^0.3, about 1253 Hz.
            const double fc = type == 8 ? 15.0 * std::pow (6.0, double (s.tone)) : 400.0 * std::pow (45.0, double (s.tone));
            lpK = float (1.0 - std::exp (-twoPi * std::min (fc, 0.45 * sr) / sr));
            // The corner runs from 20 to 2000 Hz; filter 0.4 gives about 126 Hz.
            hpC = float (std::exp (-twoPi * 20.0 * std::pow (100.0, double (s.filter)) / sr));
            tone = s.tone;
            filter = s.filter;
        }
        const float gain = s.levelDb <= -100.0f ? 0.0f : std::pow (10.0f, s.levelDb / 20.0f);
        const float st = std::clamp (s.stereo, 0.0f, 1.0f);
        for (int n = 0; n < count; ++n)
        {
            // Phases count cycles and step once per frame, before either channel reads them. This
            // one takes about 1.8 s per cycle, so the 3 s test passes one wrap.
            slow += 0.5555 / sr;
            if (slow >= 1.0)
                slow -= 1.0;
            hum += (s.density < 0.5f ? 50.0 : 60.0) / sr;
            if (hum >= 1.0)
                hum -= 1.0;
            const float a = shaped (A, s);
            // With stereo at 0 channel B is not run, so its draws, filters and counters resume
            // where they stopped once stereo rises.
            const float b = st > 0.0f ? shaped (B, s) : a;
            // A linear fade of 960 steps at 48 kHz. The clamp makes it end on exactly 0, and the
            // sources keep drawing while switched off.
            level = s.on ? std::min (level + fadeStep, 1.0f) : std::max (level - fadeStep, 0.0f);
            left[n] += level * gain * a;
            right[n] += level * gain * (a + (b - a) * st);
        }
    }

private:
    float shaped (ModelChannel& ch, const LoFiSettings::Noise& s)
    {
        float a = raw (ch, s);
        // The hum skips the low-pass because its tone setting scales the harmonics in raw()
        // instead.
        if (type != 7)
        {
            ch.lowPass += (a - ch.lowPass) * lpK;
            a = ch.lowPass;
        }
        const float y = hpC * (ch.hpOut + a - ch.hpIn);
        ch.hpOut = y;
        ch.hpIn = a;
        return y;
    }

    float pinkOf (ModelChannel& ch)
    {
        const float w = bipolar (ch.state);
        auto& b = ch.pink;
        b[0] = 0.99886f * b[0] + 0.0555179f * w;
        b[1] = 0.99332f * b[1] + 0.0750759f * w;
        b[2] = 0.969f * b[2] + 0.153852f * w;
        b[3] = 0.8665f * b[3] + 0.3104856f * w;
        b[4] = 0.55f * b[4] + 0.5329522f * w;
        b[5] = -0.7616f * b[5] - 0.016898f * w;
        // The sum reads b[6] before it is renewed, so that term is the previous sample's draw;
        // swapping the two lines would remove the delay.
        const float sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w;
        b[6] = 0.115926f * w;
        return 0.11f * sum;
    }

    // Samples until the next event. Randomness mixes a fixed part with an exponential one: 0.8 and
    // 0.2 of the mean gap at q = 0, purely exponential at q = 1. The floor on u keeps the
    // logarithm finite. At 3.8 events a second, q = 0.8 and u = 0.5, the gap is 12632 * (0.16 +
    // 0.84 * 0.693), about 9375 samples.
    int interval (ModelChannel& ch, float rate, float q)
    {
        const float u = std::max (unipolar (ch.state), 0.0001f);
        const float g = 0.8f * q + 0.2f;
        return std::max (int ((sr / std::max (rate, 0.05f)) * ((1.0f - g) - g * std::log (u))), 1);
    }

    static float eventSize (ModelChannel& ch, float size, float q)
    {
        // The sign is the top bit after one step and the size comes from the draw after that. Both
        // work on a copy, so the channel state must be written back.
        std::uint32_t x = ch.state;
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        const bool negative = std::int32_t (x) < 0;
        const float u2 = unipolar (x);
        ch.state = x;
        const float magnitude = size * (1.0f - q * u2);
        return negative ? -magnitude : magnitude;
    }

    float raw (ModelChannel& ch, const LoFiSettings::Noise& s)
    {
        const float i = s.intensity, d = s.density, q = s.randomness, t = s.tone;
        auto white = [&ch] { return bipolar (ch.state); };
        switch (type)
        {
            case 0:
            {
                float w = white();
                // At a density of 0.999 or more the gate takes no draw. At density 0.3 a draw
                // above 0.44 cuts the sample to 15 percent.
                if (d < 0.999f && unipolar (ch.state) > 0.8f * d + 0.2f)
                    w = 0.15f * w;
                ch.drift += (white() - 0.5f * ch.drift) * (50.0f * q + 1.0f) * 0.00002f;
                return (4.0f * i * ch.drift + 1.0f) * 0.5f * w;
            }
            case 1:
            {
                // Uses the drift from the previous sample, whereas types 0 and 7 renew it before
                // use.
                const float m = 0.6f * i * parabolicSine (slow) + 1.0f + 0.3f * q * ch.drift;
                ch.drift += (white() - ch.drift) * 0.0005f;
                return pinkOf (ch) * (0.6f * d + 0.4f) * m * 1.6f;
            }
            case 2:
            case 3:
            case 5:
            {
                // Mean events per second: 2 to 402 for type 2, 0.2 to 12.2 for type 3, 1 to 81 for
                // type 5.
                const float rate = type == 2 ? 400.0f * d + 2.0f : type == 3 ? 12.0f * d + 0.2f : 80.0f * d + 1.0f;
                if (--ch.countdown < 1)
                {
                    ch.countdown = interval (ch, rate, q);
                    ch.amplitude = eventSize (ch, 0.8f * i + 0.2f, q);
                    // Burst length in samples, after the gap, sign and size draws. Type 3 takes no
                    // further draw and lasts int(28.8) = 28 samples at 48 kHz; type 5 starts from
                    // 1 ms and adds up to 3 ms.
                    if (type == 2)
                        ch.burst = 1 + int (3.0f * unipolar (ch.state));
                    else if (type == 3)
                        ch.burst = int (0.0006 * sr);
                    else
                        ch.burst = int ((0.001 + 0.003 * double (unipolar (ch.state))) * sr);
                    ch.envelope = 1.0f;
                }
                float out = 0.0f;
                if (ch.burst > 0)
                {
                    --ch.burst;
                    // Type 3 is a decaying pulse without noise. The other two draw once per burst
                    // sample, so burst length also decides where the random sequence stands at the
                    // next event.
                    out = type == 3 ? ch.envelope * ch.amplitude : white() * ch.envelope * ch.amplitude;
                    ch.envelope *= type == 3 ? 0.93f : 0.97f;
                }
                // Above intensity 0.3, type 5 adds a noise swell over the first 14.4 ms of each
                // slow cycle, falling linearly to nothing.
                if (type == 5 && i > 0.3f && slow < 0.008)
                    out += white() * (i - 0.3f) * 0.8f * (1.0f - float (slow / 0.008));
                return (type == 2 ? 0.9f : 1.2f) * out;
            }
            case 4:
            {
                if (--ch.countdown < 1)
                {
                    ch.countdown = interval (ch, 3.0f * d + 0.1f, q);
                    // The kick goes into m1 before the recursion, so it sounds on this sample and
                    // adds to a pop still ringing. The pole radius is 0.9985 per sample whatever
                    // the rate, a decay time of about 14 ms at 48 kHz.
                    ch.m1 += eventSize (ch, 0.7f * i + 0.3f, q);
                }
                const float y = 1.997f * std::cos (float (565.4867 / sr)) * ch.m1 - 0.99700224f * ch.m2;
                ch.m2 = ch.m1;
                ch.m1 = y;
                return 0.08f * y;
            }
            case 6:
            {
                if (--ch.countdown < 1)
                {
                    // The gap varies by up to 30 percent times q around the mean. Density 0.3
                    // means 11 ticks a second, or 4364 samples.
                    ch.countdown = std::max (int ((double (white()) * 0.3 * q + 1.0) * sr / (30.0 * d + 2.0)), 1);
                    ch.envelope = 0.5f * i + 0.5f;
                }
                ch.envelope *= 0.985f;
                // Thirteen is a whole number, so the whine meets itself where the hum phase wraps.
                // The noise is drawn on every sample, even when the tick has died away.
                return parabolicSine (13.0 * hum) * 0.05f * i + white() * ch.envelope * 0.6f;
            }
            case 7:
            {
                const float sine = parabolicSine (hum);
                const float buzz = rationalTanh (4.0f * sine) * i * 0.3f;
                ch.drift += (white() - ch.drift) * 0.0002f;
                const float harmonics = 0.35f * parabolicSine (2.0 * hum) + 0.25f * parabolicSine (3.0 * hum);
                return (harmonics * t + 0.6f * sine + buzz) * (0.3f * q * ch.drift + 1.0f) * 0.5f;
            }
            case 8:
                return white() * (parabolicSine (slow) * i + 1.0f) * (d + 0.5f) * 2.5f;
            default:
            {
                // The pink draw comes first, then the click test, then a third draw if a click
                // occurs. At density 0.3 the threshold is 0.00014 per sample, about 6.7 clicks a
                // second at 48 kHz.
                float r = 1.2f * pinkOf (ch) + parabolicSine (hum) * 0.04f * i;
                if ((20.0f * d + 1.0f) * 0.00002f > unipolar (ch.state))
                    r += white() * 0.4f * q;
                return r;
            }
        }
    }

    double sr;
    int type;
    ModelChannel A, B;
    // Initialised from sr, which must stay declared above it.
    float fadeStep = float (1.0 / (0.02 * sr)), level = 0.0f;
    float tone = -1.0f, filter = -1.0f, lpK = 0.0f, hpC = 0.0f;
    double slow = 0.0, hum = 0.0;
};

LoFiSettings::Noise noise (float tone, float density, float intensity, float randomness, float stereo, float filter)
{
    LoFiSettings::Noise n;
    n.on = true;
    n.levelDb = -6.0f;
    n.tone = tone;
    n.density = density;
    n.intensity = intensity;
    n.randomness = randomness;
    n.stereo = stereo;
    n.filter = filter;
    return n;
}
} // namespace

// Each type runs 3 s through a fresh generator and its model in blocks of 256, with one setting record for
// the first half and another for the second (stereo on and off, tone, filter and densities changed), then
// a switch-off that fades over 20 ms. Drift and resonator states build up over seconds, so any change of a
// constant, a sign or the order of the draws shows long before the end.
TEST (NoisePins, EveryTypeFollowsItsRuleSampleForSample)
{
    const LoFiSettings::Noise first = noise (0.3f, 0.3f, 0.9f, 0.8f, 0.0f, 0.1f); // channel B stands still, then sounds
    const LoFiSettings::Noise second = noise (0.8f, 0.7f, 0.4f, 0.3f, 0.6f, 0.4f);
    const double rate = 48000.0;
    const int length = 3 * 48000, block = 256;
    for (int type = 0; type < 10; ++type)
    {
        SCOPED_TRACE (testing::Message() << "type " << type);
        // Unsigned arithmetic lets the seeds wrap by definition, and the fixed offset gives the
        // two channels different sequences.
        const std::uint32_t seedA = 0x62D82D6Au + std::uint32_t (type) * 0x2545F491u + 0x61C88647u;
        const std::uint32_t seedB = 0x62D82D6Au + std::uint32_t (type) * 0x2545F491u;
        solvantrix::LoFiNoiseGenerator generator;
        generator.configure (rate, type, seedA, seedB);
        ModelNoise model (rate, type, seedA, seedB);

        // Buffers start at zero because process() adds to them.
        std::vector<float> left (static_cast<std::size_t> (length), 0.0f), right = left, modelLeft = left,
                                                                             modelRight = left;
        for (int start = 0; start < length; start += block)
        {
            auto s = start < length / 2 ? first : second;
            // Settings change at block starts: the second record from sample 72192, the switch-off
            // from 139264. That leaves 4736 samples for a fade of 960.
            s.on = start < length - 4800;
            // The length is 562.5 blocks, so the final call covers 128 samples.
            const int n = std::min (block, length - start);
            generator.process (left.data() + start, right.data() + start, n, s);
            model.process (modelLeft.data() + start, modelRight.data() + start, n, s);
        }
        double worst = 0.0, peak = 0.0, peakSecondHalf = 0.0;
        int worstAt = -1;
        for (int i = 0; i < length; ++i)
        {
            const auto k = std::size_t (i);
            peak = std::max (peak, double (std::abs (modelRight[k])));
            if (i > length / 2)
                peakSecondHalf = std::max (peakSecondHalf, double (std::abs (modelLeft[k])));
            const double d = std::max (std::abs (left[k] - modelLeft[k]), std::abs (right[k] - modelRight[k]));
            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }
        // Two silent outputs would match, so the model must be audible overall and again after the
        // settings change.
        EXPECT_GT (peak, 1e-3);
        EXPECT_GT (peakSecondHalf, 1e-3);
        // The tolerance is absolute up to a peak of 1 and grows with the peak beyond that.
        EXPECT_LT (worst, 1e-5 * std::max (1.0, peak)) << "first worst difference at sample " << worstAt;
        EXPECT_EQ (left.back(), 0.0f) << "the switch-off has faded out";
    }
}
