// The tape stage against a model of its rule, written out here from the rule alone, sample for sample at
// 48 kHz: the five smoothstep random modulators with their seeds and rates (wow from the two slow ones,
// flutter from the 8.7 Hz sine and the 14 Hz one, instability from the last two), the saturator with its
// head bump, the 8 ms line read after the write, the two low-passes and the high-pass, the envelope that
// follows the louder channel, and the dropouts it allows. A fresh stage is a fresh model: the modulators are
// seeded at construction and never reset.

#include "LoFiRuleModel.h"
#include "effects/lofi/TapeStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
using solvantrix::LoFiSettings;
using namespace lofimodel;
// Rebuilds the tape stage in plain code and compares it with the real one over several pairs of
// settings. ModelTape::process() redesigns its filters when a setting they depend on changes, then
// per frame moves the modulators, passes each channel through saturator, delay line and filters,
// and applies one gain to both. Delay time, envelope, dropout and instability are shared between
// channels, while filter memories and delay lines are separate. Modulators and random state carry
// on from call to call, so both sides must start new and see the same blocks.
constexpr double pi = 3.14159265358979323846;

struct Section // cookbook coefficients, transposed direct form II
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    // Divides by a0 in double precision before rounding to float. z1 and z2 are left alone, so a
    // redesign in mid-signal carries on from the current filter memory.
    void set (double b0d, double b1d, double b2d, double a0, double a1d, double a2d)
    {
        b0 = float (b0d / a0);
        b1 = float (b1d / a0);
        b2 = float (b2d / a0);
        a1 = float (a1d / a0);
        a2 = float (a2d / a0);
    }
    void lowPass (double f, double sr, double q)
    {
        const double w = 2.0 * pi * f / sr, c = std::cos (w), alpha = std::sin (w) / (2.0 * q);
        set ((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    void highPass (double f, double sr, double q)
    {
        const double w = 2.0 * pi * f / sr, c = std::cos (w), alpha = std::sin (w) / (2.0 * q);
        set ((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    void peak (double f, double sr, double db, double q)
    {
        const double w = 2.0 * pi * f / sr, c = std::cos (w), alpha = std::sin (w) / (2.0 * q);
        // A is the square root of the centre gain, since it multiplies above and divides below. At
        // 0 dB it is 1, both halves are equal and the filter passes its input; at 3 dB it is 1.19,
        // for a gain of 1.41.
        const double A = std::pow (10.0, db / 40.0);
        set (1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
    }
    float run (float x)
    {
        const float y = b0 * x + z1;
        // z1 needs the old z2, so it is renewed first.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

class ModelTape
{
public:
    explicit ModelTape (double rate) : sr (rate)
    {
        const double rates[5] = { 0.85, 0.27, 14.0, 0.35, 1.7 };
        const std::uint32_t seeds[5] = { 0x13579BDFu, 0x2468ACE0u, 0x0BADF00Du, 0x51ED270Bu, 0x7ED55D16u };
        // Rates are given in Hz and handed over as cycles per sample.
        for (int m = 0; m < 5; ++m)
            glide[m] = Glide{ seeds[m], float (rates[m] / sr) };
        // The line length is a power of two so that a mask can wrap the index. At 48 kHz the loop
        // passes 2048, below the 2400 samples of 50 ms, and stops at 4096.
        std::size_t n = 16;
        while (n < std::size_t (0.05 * sr))
            n *= 2;
        for (auto& l : line)
            l.assign (n, 0.0f);
    }

    void process (float* left, float* right, int count, const LoFiSettings::Tape& s)
    {
        const double limit = 0.45 * sr;
        // The three settings multiply, so with all at 1 the corner falls to 20000 * 0.15 * 0.35 *
        // 0.6 = 630 Hz. With all at 0 the second low-pass would sit at 26000 Hz, which clampHz()
        // brings down to 21600 at 48 kHz.
        const double fc = 20000.0 * std::pow (0.15, double (s.hfLoss)) * std::pow (0.35, double (s.bandwidth)) *
                          std::pow (0.6, double (s.wear));
        const auto clampHz = [limit] (double f) { return std::clamp (f, 10.0, limit); };
        // The flag is needed because the stored values start at 0, which is also a valid setting.
        // Wow, flutter and instability are absent as they affect no coefficient.
        if (! designed || s.saturation != sat || s.hfLoss != hf || s.bandwidth != bw || s.wear != wr)
        {
            for (int c = 0; c < 2; ++c)
            {
                bump[c].peak (std::min (85.0, limit), sr, 3.0 * s.saturation, 1.0);
                lp1[c].lowPass (clampHz (fc), sr, 0.55);
                lp2[c].lowPass (clampHz (1.3 * fc), sr, 0.7);
                hp[c].highPass (clampHz (20.0 * std::pow (12.0, double (s.bandwidth))), sr, 0.6);
            }
            designed = true;
            sat = s.saturation, hf = s.hfLoss, bw = s.bandwidth, wr = s.wear;
        }
        const float bias = 0.07f * s.saturation, k = 1.0f + 5.0f * s.saturation;
        // rest is the saturator's output for silence; subtracting it keeps the bias from adding a
        // constant offset. At full saturation k is 6 and level about 0.41.
        const float rest = rationalTanh (bias), level = 1.0f / std::sqrt (k);
        float* io[2] = { left, right };
        const std::size_t mask = line[0].size() - 1;
        for (int i = 0; i < count; ++i)
        {
            flutter += 8.7 / sr;
            if (flutter >= 1.0)
                flutter -= 1.0;
            // These glides and the flutter phase move on even when wow and flutter are 0, so
            // turning a setting up later meets them in mid-course.
            const float m0 = glide[0].next(), m1 = glide[1].next();
            const float sine = parabolicSine (flutter);
            const float m2 = glide[2].next();
            const float offsetMs = (1.6f * m0 + 0.9f * m1) * s.wow + (0.09f * sine + 0.04f * m2) * s.flutter;
            // With no modulation this is 384 samples at 48 kHz. Full wow moves it by up to 2.5 ms
            // when both glides reach 1.
            const double D = (double (offsetMs) + 8.0) * 0.001 * sr;

            float out[2];
            for (int c = 0; c < 2; ++c)
            {
                float x = io[c][i];
                // At zero saturation the head bump is bypassed too, and its filter memory stands
                // still.
                if (s.saturation > 0.0f)
                    x = (rationalTanh (k * bump[c].run (x) + bias) - rest) * level;
                line[c][std::size_t (writeIndex) & mask] = x;
                // Counting from the slot after the write makes the real delay D - 1 samples: at
                // writeIndex 1000 and D = 384 the read falls on slot 617, written 383 samples ago.
                const double p = double (std::int64_t (writeIndex + 1) & std::int64_t (mask)) - D; // the wrapped index
                // p is negative just after a wrap. floor keeps the fraction between 0 and 1 there
                // (-383.25 gives -384 and 0.75), and the mask then folds the index back into the
                // line.
                const auto j = std::int64_t (std::floor (p));
                const auto frac = float (p - double (j));
                const float a = line[c][std::size_t (j) & mask], b = line[c][std::size_t (j + 1) & mask];
                out[c] = hp[c].run (lp2[c].run (lp1[c].run (a + (b - a) * frac)));
            }
            // Moves on after both channels have written, so they share a slot number.
            ++writeIndex;

            const float peak = std::max (std::abs (out[0]), std::abs (out[1]));
            // Rises in about 10 ms and falls over about a second at 48 kHz. It follows the level
            // before the dropout gain, so a dropout does not pull down its own trigger.
            envelope += (peak - envelope) * (peak > envelope ? 0.002f : 0.00002f);
            float target = 1.0f;
            if (countdown < 1)
            {
                // The dropout generator is drawn from only while these conditions hold and no
                // dropout is running. An envelope that crosses 0.01 at another sample would
                // therefore shift all later dropouts.
                if (s.wear > 0.3f && envelope > 0.01f)
                {
                    const float u = bipolar (dropoutState) * 0.5f + 0.5f;
                    // The chance per sample is scaled by the rate: at full wear 0.84 dropouts a
                    // second. A second draw sets the length, and a draw of 0 gives 75 ms, or 3600
                    // samples at 48 kHz.
                    if (float ((s.wear - 0.3f) * 1.2f / sr) > u)
                        countdown = int (((1.0f + bipolar (dropoutState)) * 0.045f + 0.03f) * float (sr));
                }
            }
            else
            {
                // The frame that starts a dropout still aims for 1; the dip begins on the next
                // one.
                target = 0.35f;
                --countdown;
            }
            // Smooths both edges of the dip with a time constant of 250 samples, about 5 ms at 48
            // kHz.
            dropout += (target - dropout) * 0.004f;

            float a = 1.0f;
            // Unlike the first three, these two glides stand still while instability is 0, so
            // their position depends on how long it has been on.
            if (s.instability > 0.0f)
            {
                const float m3 = glide[3].next(), m4 = glide[4].next();
                // An exponent makes swings even in decibels: at full instability, glides at 1 give
                // a gain of 1.41 and at -1 its inverse, about 3 dB either way.
                a = std::exp (s.instability * 0.345387f * (0.75f * m3 + 0.25f * m4));
            }
            io[0][i] = out[0] * a * dropout;
            io[1][i] = out[1] * a * dropout;
        }
    }

private:
    double sr;
    Glide glide[5];
    std::uint32_t dropoutState = 0x9E3779B1u;
    std::vector<float> line[2];
    // Counts up without wrapping; the mask is applied at each use.
    std::int64_t writeIndex = 0;
    Section bump[2], lp1[2], lp2[2], hp[2];
    bool designed = false;
    float sat = 0, hf = 0, bw = 0, wr = 0;
    double flutter = 0.0;
    // The gain starts at 1, so a new tape does not fade in.
    float envelope = 0.0f, dropout = 1.0f;
    int countdown = 0;
};

LoFiSettings::Tape tape (float saturation, float wow, float flutter, float hfLoss, float bandwidth, float wear,
                         float instability)
{
    LoFiSettings::Tape t;
    t.on = true;
    t.saturation = saturation;
    t.wow = wow;
    t.flutter = flutter;
    t.hfLoss = hfLoss;
    t.bandwidth = bandwidth;
    t.wear = wear;
    t.instability = instability;
    return t;
}
} // namespace

// Each case feeds a loud right channel and a quieter, different left channel (so the envelope's channel
// matters) through a fresh stage and a fresh model for 4 s, in blocks of 480; the settings change halfway.
TEST (TapePins, TheTapeFollowsItsRuleSampleForSample)
{
    struct Case
    {
        const char* what;
        LoFiSettings::Tape first, second;
        // Defaults to false so that the cases with a loud right channel can leave it out.
        bool leftLouder = false;
    };
    const Case cases[] = {
        { "wow alone, then flutter alone", tape (0, 1, 0, 0, 0, 0, 0), tape (0, 0, 1, 0, 0, 0, 0) },
        { "saturation with its head bump, then HF loss and bandwidth", tape (1, 0.5f, 0.5f, 0, 0, 0, 0),
          tape (0.4f, 0.5f, 0.5f, 0.7f, 0.6f, 0.2f, 0) },
        { "full wear drops out on the louder channel's envelope", tape (0, 0.3f, 0.3f, 0.2f, 0.1f, 1, 0),
          tape (0.2f, 0.3f, 0.3f, 0.2f, 0.1f, 0.8f, 0) },
        { "instability, then instability with everything", tape (0, 0, 0, 0, 0, 0, 1),
          tape (0.6f, 0.8f, 0.9f, 0.3f, 0.4f, 0.9f, 0.7f) },
        { "instability off, its modulators standing still, then on", tape (0, 0.3f, 0.3f, 0, 0, 0, 0),
          tape (0, 0.3f, 0.3f, 0, 0, 0, 0.8f) },
        { "full wear with the left channel the louder", tape (0, 0.3f, 0.3f, 0.2f, 0.1f, 1, 0),
          tape (0.2f, 0.3f, 0.3f, 0.2f, 0.1f, 0.8f, 0), true },
    };
    const double rate = 48000.0;
    const int length = 4 * 48000, block = 480;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        solvantrix::TapeStage stage;
        stage.prepare (rate);
        ModelTape model (rate);
        std::vector<float> left (static_cast<std::size_t> (length)), right (static_cast<std::size_t> (length));
        std::uint32_t state = 0x2545F491u;
        for (int i = 0; i < length; ++i)
        {
            const float n = bipolar (state);
            right[std::size_t (i)] = 0.9f * float (std::sin (2.0 * pi * 220.0 * i / rate)) + 0.05f * n;
            left[std::size_t (i)] = 0.02f * n; // alone it would keep the envelope near 0.01
        }
        if (c.leftLouder)
            std::swap (left, right);
        // Both process() calls work in place, so the model needs its own copy of the input before
        // the first block.
        auto modelLeft = left, modelRight = right;
        for (int start = 0; start < length; start += block)
        {
            // Half the length is exactly 200 blocks, so the change falls on sample 96000 and no
            // block is cut short.
            const auto& s = start < length / 2 ? c.first : c.second;
            stage.process (left.data() + start, right.data() + start, block, s);
            model.process (modelLeft.data() + start, modelRight.data() + start, block, s);
        }
        double worst = 0.0, peak = 0.0;
        int worstAt = -1;
        for (int i = 0; i < length; ++i)
        {
            const auto k = std::size_t (i);
            // Takes both channels, since the louder one differs between cases.
            peak = std::max ({ peak, double (std::abs (modelRight[k])), double (std::abs (modelLeft[k])) });
            const double d = std::max (std::abs (left[k] - modelLeft[k]), std::abs (right[k] - modelRight[k]));
           
            // A strict comparison keeps the earliest sample that has the largest difference.
            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }
        // Keeps two near-silent outputs from passing as a match.
        EXPECT_GT (peak, 0.1);
        EXPECT_LT (worst, 1e-5) << "first worst difference at sample " << worstAt;
    }
}
