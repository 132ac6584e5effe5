// The plate against an independent model of its rule, sample for sample, at 48 kHz and 44.1 kHz: the
// figure-eight tank (each half fed by the other half's end), the opposite-sign forms of the modulated
// allpasses, the sine on the left and the cosine on the right, the seven signed taps per side, the input
// filters with their 10 ms enable fades, the 20 ms pre-delay crossfade with only the latest change queued,
// and the per-row smoothing of the base at its 32-sample control points. The model is written in double
// precision from the rule alone; the plate runs in single precision, so the two agree to rounding only.

#include "effects/fx/PlateReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using kvl::fx::PlateReverb;
constexpr double pi = 3.14159265358979323846;
constexpr int period = 32;

/** A circular line read with four-point Lagrange interpolation; delay 1 is the newest sample. */
struct ModelLine
{
    std::vector<double> buffer = std::vector<double> (1 << 16, 0.0);
    int writePos = 0;

    void write (double x)
    {
        buffer[std::size_t (writePos)] = x;
        writePos = (writePos + 1) & (int (buffer.size()) - 1);
    }
    double at (int index) const { return buffer[std::size_t (index & (int (buffer.size()) - 1))]; }
    double read (float d) const // a delay in single precision, as the library's lines take it
    {
        const int i = int (std::floor (d));
        const double f = double (d - float (i));
        const int index = writePos - i;
        if (f == 0.0)
            return at (index);
        const double wm1 = -f * (f - 1.0) * (f - 2.0) / 6.0;
        const double w0 = (f + 1.0) * (f - 1.0) * (f - 2.0) / 2.0;
        const double w1 = -(f + 1.0) * f * (f - 2.0) / 2.0;
        const double w2 = 1.0 - wm1 - w0 - w1;
        return wm1 * at (index + 1) + w0 * at (index) + w1 * at (index - 1) + w2 * at (index - 2);
    }
};

/** One row's smoothing: a one-pole per control point, in log2 of the value for the logarithmic rows. */
struct ModelSmoother
{
    bool logarithmic = false;
    double seconds = 0.0;
    float current = 0.0f, target = 0.0f;
    double raw = 0.0;

    double domain (double v) const { return logarithmic ? std::log2 (std::max (v, 1e-9)) : v; }
    void snap (double v)
    {
        raw = v;
        current = target = float (domain (v));
    }
    double step (double rate)
    {
        target = float (domain (raw));
        if (seconds <= 0.0)
            current = target;
        else
        {
            const auto c = float (1.0 - std::exp (-32.0 / (rate * seconds)));
            current += (target - current) * c;
            if (std::abs (target - current) <= std::max (std::abs (target), 1.0f) * 1e-6f)
                current = target;
        }
        if (current == target)
            return raw;
        return logarithmic ? std::exp2 (double (current)) : double (current);
    }
};

struct Settings
{
    double decay = 2.5, size = 1.0, preDelayMs = 20.0, lowCut = 100.0, highCut = 12000.0, damping = 7000.0;
    double modRate = 0.7, modDepth = 0.3, width = 1.0;
};

/** The plate's rule, written out: lengths at 29761 Hz, tank, taps, filters, pre-delay and modulation. */
class ModelPlate
{
public:
    ModelPlate (double sampleRate, int channelCount, const Settings& s) : sr (sampleRate), channels (channelCount)
    {
        const int lens[12] = { 142, 107, 379, 277, 672, 4453, 1800, 3720, 908, 4217, 2656, 3163 };
        for (int i = 0; i < 12; ++i)
            L[i] = double (std::lround (lens[i] * sr / 29761.0));
        const int tapLens[2][7] = { { 266, 2974, 1913, 1996, 1990, 187, 1066 },
                                    { 353, 3627, 1228, 2673, 2111, 335, 121 } };
        for (int side = 0; side < 2; ++side)
            for (int t = 0; t < 7; ++t)
                tapL[side][t] = double (std::lround (tapLens[side][t] * sr / 29761.0));
        fadeStep = 1.0f / float (std::lround (0.02 * sr));
        enableStep = 1.0f / float (std::lround (0.01 * sr));

        const bool logRow[9] = { true, false, false, true, true, true, true, false, false };
        const double seconds[9] = { 0.02, 0.3, 0.0, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02 };
        for (int r = 0; r < 9; ++r)
        {
            rows[r].logarithmic = logRow[r];
            rows[r].seconds = seconds[r];
        }
        set (s);
        for (auto& row : rows)
            row.snap (row.raw);
    }

    void set (const Settings& s)
    {
        const double values[9] = { s.decay,   s.size,    s.preDelayMs, s.lowCut, s.highCut,
                                   s.damping, s.modRate, s.modDepth,   s.width };
        for (int r = 0; r < 9; ++r)
            rows[r].raw = values[r];
    }

    void process (std::vector<float>& left, std::vector<float>& right, int start, int count)
    {
        for (int j = start; j < start + count; ++j)
        {
            const int q = int (samples % period);
            if (q == 0)
                control();
            ++samples;
            const double x = channels == 2 ? (double (left[std::size_t (j)]) + right[std::size_t (j)]) / 2.0
                                            : double (left[std::size_t (j)]);
            double outL = 0.0, outR = 0.0;
            tick (x, q, outL, outR);
            const double mid = (0.6 * outL + 0.6 * outR) / 2.0;
            const double side = (0.6 * outL - 0.6 * outR) / 2.0 * value[8];
            if (channels == 2)
            {
                left[std::size_t (j)] = float (mid + side);
                right[std::size_t (j)] = float (mid - side);
            }
            else
            {
                left[std::size_t (j)] = float (mid);
            }
        }
    }

private:
    void control()
    {
        for (int r = 0; r < 9; ++r)
            value[r] = first ? rows[r].raw : rows[r].step (sr);
        const bool snap = first;
        first = false;

        if (snap)
        {
            size = sizeTarget = float (value[1]);
            sizeStep = 0.0f;
        }
        else
        {
            size = sizeTarget;
            sizeStep = (float (value[1]) - sizeTarget) / float (period);
            sizeTarget = float (value[1]);
        }

        const double T = value[0];
        double S = 0.0;
        for (int i = 4; i < 12; ++i)
            S += L[i];
        S *= value[1];
        g = std::min (0.9995, std::pow (10.0, -3.0 * 1.1 * S / (4.0 * sr * T)));
        const double diffusion2 = std::clamp (g + 0.15, 0.25, 0.5);
        const double nominal[12] = { 0.75, 0.75, 0.625, 0.625, 0.7, 0, diffusion2, 0, 0.7, 0, diffusion2, 0 };
        for (int i = 0; i < 12; ++i)
        {
            const double k = i < 4 ? 0.5 : 0.75;
            c[i] = nominal[i] == 0.0 ? 0.0 : std::min (nominal[i], std::pow (10.0, -3.0 * L[i] * value[1] / (sr * T * k)));
        }

        const int P = int (std::lround (value[2] * 0.001 * sr));
        if (snap)
        {
            current = next = queued = P;
            position = 1.0f;
            hasQueued = false;
        }
        else if (position < 1.0f)
        {
            queued = P;
            if (P != next)
                hasQueued = true;
        }
        else if (P != current)
        {
            next = P;
            position = 0.0f;
        }

        const double t = std::tan (pi * value[3] / sr);
        a1 = 1.0 / (1.0 + t * (t + std::sqrt (2.0)));
        a2 = t * a1;
        a3 = t * a2;

        onePole (value[4], highCutG, highCutTarget, highCutEnable, snap);
        onePole (value[5], dampingG, dampingTarget, dampingEnable, snap);

        if (value[6] != modRate)
        {
            modOffset = modCount * modRate / sr + modOffset;
            modOffset -= std::floor (modOffset);
            modCount = 0.0;
            modRate = value[6];
        }
        const double E = value[7] * 0.001 * sr;
        double phase = modCount * modRate / sr + modOffset;
        phase -= std::floor (phase);
        const double advance = modRate / sr * period;
        sinStart = snap ? std::sin (2.0 * pi * phase) * E : sinEnd;
        cosStart = snap ? std::cos (2.0 * pi * phase) * E : cosEnd;
        sinEnd = std::sin (2.0 * pi * (phase + advance)) * E;
        cosEnd = std::cos (2.0 * pi * (phase + advance)) * E;
        modCount += period;
    }

    void onePole (double hz, double& G, float& target, float& enable, bool snap) const
    {
        const bool active = hz < 0.45 * sr && hz < 19998.0;
        if (active)
        {
            const double t = std::tan (pi * hz / sr);
            G = t / (1.0 + t);
        }
        target = active ? 1.0f : 0.0f;
        if (snap)
            enable = target;
    }

    float moveEnable (float enable, float target) const
    {
        return enable < target ? std::min (target, enable + enableStep) : std::max (target, enable - enableStep);
    }

    static double filter (double in, double& state, double G, float enable)
    {
        const double v = (in - state) * G;
        const double lp = v + state;
        state = lp + v;
        return enable == 1.0f ? lp : in + (lp - in) * double (enable);
    }

    void tick (double x, int q, double& outL, double& outR)
    {
        size += sizeStep;

        preDelayLine.write (x);
        double y = preDelayLine.read (float (current + 1));
        if (position < 1.0f)
        {
            const double y2 = preDelayLine.read (float (next + 1));
            y += (y2 - y) * double (position);
            position += fadeStep;
            if (position >= 1.0f)
            {
                current = next;
                position = 1.0f;
                if (hasQueued && queued != current)
                {
                    next = queued;
                    position = 0.0f;
                }
                hasQueued = false;
            }
        }

        const double diff = y - s2;
        const double band = a1 * s1 + a2 * diff;
        const double low = s2 + a2 * s1 + a3 * diff;
        s1 = 2.0 * band - s1;
        s2 = 2.0 * low - s2;
        y = y - std::sqrt (2.0) * band - low;

        highCutEnable = moveEnable (highCutEnable, highCutTarget);
        if (highCutEnable > 0.0f)
            y = filter (y, highCutState, highCutG, highCutEnable);

        const double mSin = sinStart + (sinEnd - sinStart) * q / period;
        const double mCos = cosStart + (cosEnd - cosStart) * q / period;

        for (int i = 0; i < 4; ++i)
        {
            const double d = line[std::size_t (i)].read (size * float (L[i]));
            const double w = y - c[i] * d;
            line[std::size_t (i)].write (w);
            y = c[i] * w + d;
        }

        double e5 = line[5].read (size * float (L[5]));
        const double e7 = line[7].read (size * float (L[7]));
        double e9 = line[9].read (size * float (L[9]));
        const double e11 = line[11].read (size * float (L[11]));
        dampingEnable = moveEnable (dampingEnable, dampingTarget);
        if (dampingEnable > 0.0f)
        {
            e5 = filter (e5, dampLeft, dampingG, dampingEnable);
            e9 = filter (e9, dampRight, dampingG, dampingEnable);
        }

        // Left half, fed by the right half's end; then the right half, fed by the left half's end.
        {
            const double in = y + g * e11;
            const double d = line[4].read (size * float (L[4]) + float (mSin));
            const double w = in + c[4] * d;
            line[4].write (w);
            line[5].write (d - c[4] * w);
            const double d6 = line[6].read (size * float (L[6]));
            const double w6 = g * e5 - c[6] * d6;
            line[6].write (w6);
            line[7].write (c[6] * w6 + d6);
        }
        {
            const double in = y + g * e7;
            const double d = line[8].read (size * float (L[8]) + float (mCos));
            const double w = in + c[8] * d;
            line[8].write (w);
            line[9].write (d - c[8] * w);
            const double d10 = line[10].read (size * float (L[10]));
            const double w10 = g * e9 - c[10] * d10;
            line[10].write (w10);
            line[11].write (c[10] * w10 + d10);
        }

        const int tapLine[2][7] = { { 9, 9, 10, 11, 5, 6, 7 }, { 5, 5, 6, 7, 9, 10, 11 } };
        const double tapSign[2][7] = { { 1, 1, -1, 1, -1, -1, -1 }, { 1, 1, -1, 1, -1, -1, -1 } };
        double sums[2] = { 0.0, 0.0 };
        for (int side = 0; side < 2; ++side)
            for (int t = 0; t < 7; ++t)
                sums[side] += tapSign[side][t] * line[std::size_t (tapLine[side][t])].read (size * float (tapL[side][t]) + 1.0f);
        outL = sums[0];
        outR = sums[1];
    }

    double sr;
    int channels;
    double L[12] {}, tapL[2][7] {}, c[12] {};
    float fadeStep, enableStep;
    ModelSmoother rows[9];
    double value[9] {};
    bool first = true;
    std::int64_t samples = 0;
    float size = 1, sizeTarget = 1, sizeStep = 0; // the size ramps in single precision
    double g = 0;
    int current = 0, next = 0, queued = 0;
    float position = 1.0f; // the crossfade and the enables move in single precision, as the library's state
    bool hasQueued = false;
    double a1 = 0, a2 = 0, a3 = 0, s1 = 0, s2 = 0;
    double highCutG = 0, highCutState = 0, dampingG = 0, dampLeft = 0, dampRight = 0;
    float highCutTarget = 0, highCutEnable = 0, dampingTarget = 0, dampingEnable = 0;
    double modRate = -1.0, modOffset = 0.0, modCount = 0.0;
    double sinStart = 0, sinEnd = 0, cosStart = 0, cosEnd = 0;
    ModelLine preDelayLine;
    std::array<ModelLine, 12> line;
};

void apply (PlateReverb& plate, const Settings& s)
{
    plate.setParameter (PlateReverb::decayTimeSec, float (s.decay));
    plate.setParameter (PlateReverb::sizeScale, float (s.size));
    plate.setParameter (PlateReverb::preDelayMs, float (s.preDelayMs));
    plate.setParameter (PlateReverb::lowCutHz, float (s.lowCut));
    plate.setParameter (PlateReverb::highCutHz, float (s.highCut));
    plate.setParameter (PlateReverb::dampingHz, float (s.damping));
    plate.setParameter (PlateReverb::modRateHz, float (s.modRate));
    plate.setParameter (PlateReverb::modDepthMs, float (s.modDepth));
    plate.setParameter (PlateReverb::width, float (s.width));
}

struct Change
{
    int atSample; // a multiple of 32, where both sides take the new settings
    Settings settings;
};

struct PinCase
{
    const char* what;
    double rate;
    int channels;
    Settings start;
    std::vector<Change> changes;
};

Settings with (Settings s, double Settings::*field, double v)
{
    s.*field = v;
    return s;
}
} // namespace

// Every case renders a stereo noise burst (left and right differ) and its tail through the plate (wet
// only) and through the model; they must agree to within single-precision rounding at every sample.
TEST (PlatePins, ThePlateFollowsItsRuleSampleForSample)
{
    const Settings base;
    Settings deep = base;
    deep.modDepth = 1.0;
    deep.modRate = 3.0;
    deep.preDelayMs = 3.0;
    Settings fractional = deep;
    fractional.size = 1.37;
    fractional.width = 0.4;
    fractional.decay = 0.7;
    Settings open = deep;
    open.highCut = 20000.0;
    open.damping = 20000.0;
    open.lowCut = 20.0;
    Settings closed = open;
    closed.highCut = 1500.0;
    closed.damping = 900.0;

    const std::vector<PinCase> cases = {
        { "defaults", 48000.0, 2, base, {} },
        { "deep fast modulation, whole delays", 48000.0, 2, deep, {} },
        { "fractional size, narrow width, short decay", 48000.0, 2, fractional, {} },
        { "mono spec", 48000.0, 1, deep, {} },
        { "44.1 kHz, fractional size", 44100.0, 2, fractional, {} },
        { "high cut and damping fade in over 10 ms", 48000.0, 2, open, { { 4800, closed } } },
        { "high cut and damping fade out near the rate's limit, their states still while out, and back in", 44100.0, 2,
          with (with (deep, &Settings::highCut, 2000.0), &Settings::damping, 2500.0),
          { { 3200, with (with (deep, &Settings::highCut, 20000.0), &Settings::damping, 20000.0) },
            { 8000, with (with (deep, &Settings::highCut, 2000.0), &Settings::damping, 2500.0) } } },
        { "pre-delay changes queue behind a running crossfade", 48000.0, 2, deep,
          { { 3200, with (deep, &Settings::preDelayMs, 40.0) },
            { 3520, with (deep, &Settings::preDelayMs, 70.0) },
            { 3840, with (deep, &Settings::preDelayMs, 9.0) },
            { 9600, with (deep, &Settings::preDelayMs, 25.0) } } },
        { "at 44.1 kHz a crossfade ends between control points and the queued one starts at once", 44100.0, 2, deep,
          { { 3200, with (deep, &Settings::preDelayMs, 40.0) },
            { 3232, with (deep, &Settings::preDelayMs, 70.0) },
            { 4800, with (deep, &Settings::preDelayMs, 15.0) },
            { 5120, with (deep, &Settings::preDelayMs, 15.0) } } },
        { "rate glides", 48000.0, 2, deep, { { 2400, with (deep, &Settings::modRate, 0.2) } } },
        { "depth glides", 48000.0, 2, deep, { { 2400, with (deep, &Settings::modDepth, 0.1) } } },
        { "size glides", 48000.0, 2, deep, { { 2400, with (deep, &Settings::size, 1.8) } } },
        { "decay glides", 48000.0, 2, deep, { { 2400, with (deep, &Settings::decay, 6.0) } } },
        { "a short decay glides, its coefficients follow", 48000.0, 2, with (deep, &Settings::decay, 0.25),
          { { 2400, with (deep, &Settings::decay, 0.9) } } },
        { "rate, depth, size and decay glide while running", 48000.0, 2, deep,
          { { 2400, with (with (with (with (deep, &Settings::modRate, 0.2), &Settings::modDepth, 0.1), &Settings::size,
                                      1.8),
                          &Settings::decay, 6.0) } } },
    };

    const int length = 24000, burst = 9000; // every change below meets the input, not only the tail
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlateReverb plate;
        apply (plate, c.start);
        plate.setWetOnly (true);
        kvl::fx::EffectSpec spec;
        spec.sampleRate = c.rate;
        spec.maxBlockSize = period;
        spec.numChannels = c.channels;
        ASSERT_TRUE (plate.prepare (spec));
        ModelPlate model (c.rate, c.channels, c.start);

        std::vector<float> inL (std::size_t (length), 0.0f), inR (std::size_t (length), 0.0f);
        std::uint32_t state = 0x1234567u;
        for (int i = 0; i < burst; ++i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            inL[std::size_t (i)] = float (state) * (1.0f / 4294967296.0f) - 0.5f;
            inR[std::size_t (i)] = (i % 7 == 0) ? 0.8f : -0.3f * inL[std::size_t (i)];
        }
        auto plateL = inL, plateR = inR, modelL = inL, modelR = inR;

        std::size_t nextChange = 0;
        double peak = 0.0, worst = 0.0;
        int worstAt = -1;
        for (int start = 0; start < length; start += period)
        {
            if (nextChange < c.changes.size() && c.changes[nextChange].atSample == start)
            {
                apply (plate, c.changes[nextChange].settings);
                model.set (c.changes[nextChange].settings);
                ++nextChange;
            }
            float* channels[2] = { plateL.data() + start, plateR.data() + start };
            plate.process (channels, c.channels, period, kvl::fx::EffectTransport{});
            model.process (modelL, modelR, start, period);
        }
        for (int i = 0; i < length; ++i)
        {
            const auto k = std::size_t (i);
            peak = std::max (peak, double (std::abs (modelL[k])));
            const double d = std::max (std::abs (double (plateL[k]) - modelL[k]),
                                       c.channels == 2 ? std::abs (double (plateR[k]) - modelR[k]) : 0.0);
            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }
        EXPECT_GT (peak, 0.05);
        EXPECT_LT (worst, 6e-5) << "first worst difference at sample " << worstAt;
        if (c.channels == 1)
        {
            EXPECT_EQ (plateR, inR) << "a mono spec leaves channel 1 alone";
        }
    }
}

// A reset clears every line and filter state and restarts the modulation at phase 0, so a plate that has
// rung (modulated, filtered, mid-crossfade) and is reset renders exactly what a fresh one renders.
TEST (PlatePins, AResetPlateRendersExactlyAsAFreshOne)
{
    Settings s;
    s.modDepth = 1.0;
    s.modRate = 2.3;
    s.size = 1.37;
    s.highCut = 3000.0;
    s.damping = 2000.0;
    s.lowCut = 300.0;
    kvl::fx::EffectSpec spec;
    spec.maxBlockSize = 512;

    auto render = [&spec] (PlateReverb& plate, std::uint32_t seed)
    {
        std::vector<float> left (9600), right (9600);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            left[i] = i < 2000 ? float (seed) * (1.0f / 4294967296.0f) - 0.5f : 0.0f;
            right[i] = -0.5f * left[i];
        }
        for (std::size_t start = 0; start < left.size(); start += 300)
        {
            float* channels[2] = { left.data() + start, right.data() + start };
            plate.process (channels, 2, int (std::min<std::size_t> (300, left.size() - start)), kvl::fx::EffectTransport{});
        }
        return left;
    };

    PlateReverb used, fresh;
    apply (used, s);
    apply (fresh, s);
    used.setWetOnly (true);
    fresh.setWetOnly (true);
    ASSERT_TRUE (used.prepare (spec));
    ASSERT_TRUE (fresh.prepare (spec));
    render (used, 0x777u);
    used.setParameter (PlateReverb::preDelayMs, 90.0f); // a crossfade is running when the reset comes
    render (used, 0x778u);
    used.setParameter (PlateReverb::preDelayMs, float (s.preDelayMs));
    used.reset();
    EXPECT_EQ (render (used, 0x999u), render (fresh, 0x999u));
}

// The decay gain over the whole tank, g = min(0.9995, 10^(-3.3 S / (4 rate T))) with S the size times the
// sum of the base lengths of lines 4 to 11, and the allpass coefficients min(nominal, 10^(-3 L size /
// (rate T k))), k 0.5 for the input diffusers and 0.75 in the tank, read back after a snap.
TEST (PlatePins, DecayGainAndCoefficientsFollowTheirFormulas)
{
    struct Case
    {
        double rate, size, decay;
    };
    const Case cases[] = { { 48000.0, 1.0, 2.5 }, { 48000.0, 1.0, 0.2 }, { 48000.0, 2.0, 30.0 },
                           { 44100.0, 0.5, 0.35 }, { 96000.0, 1.6, 1.1 } };
    const int lens[12] = { 142, 107, 379, 277, 672, 4453, 1800, 3720, 908, 4217, 2656, 3163 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, size " << c.size << ", decay " << c.decay);
        PlateReverb plate;
        plate.setParameter (PlateReverb::sizeScale, float (c.size));
        plate.setParameter (PlateReverb::decayTimeSec, float (c.decay));
        kvl::fx::EffectSpec spec;
        spec.sampleRate = c.rate;
        ASSERT_TRUE (plate.prepare (spec));
        std::vector<float> l (32), r (32);
        float* channels[2] = { l.data(), r.data() };
        plate.process (channels, 2, 32, kvl::fx::EffectTransport{});

        double L[12], S = 0.0;
        for (int i = 0; i < 12; ++i)
            L[i] = double (std::lround (lens[i] * c.rate / 29761.0));
        for (int i = 4; i < 12; ++i)
            S += L[i] * c.size;
        const double g = std::min (0.9995, std::pow (10.0, -3.3 * S / (4.0 * c.rate * c.decay)));
        EXPECT_NEAR (plate.getDecayGain(), g, g * 2e-6);
        const double diffusion2 = std::clamp (g + 0.15, 0.25, 0.5);
        EXPECT_NEAR (plate.getDecayDiffusion2(), diffusion2, 1e-6);
        const double nominal[12] = { 0.75, 0.75, 0.625, 0.625, 0.7, 0, diffusion2, 0, 0.7, 0, diffusion2, 0 };
        for (int i = 0; i < 12; ++i)
        {
            const double k = i < 4 ? 0.5 : 0.75;
            const double expected =
                nominal[i] == 0.0 ? 0.0 : std::min (nominal[i], std::pow (10.0, -3.0 * L[i] * c.size / (c.rate * c.decay * k)));
            EXPECT_NEAR (plate.getAllpassCoefficient (i), expected, std::max (expected, 1e-3) * 2e-6) << "line " << i;
        }
    }
}
