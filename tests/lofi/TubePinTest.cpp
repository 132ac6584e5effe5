// The tube stage against a model of its rule, written out here from the rule alone, sample for sample at
// 48 kHz: the warmth shelves (+4 w dB at 250 Hz, -6 w dB at 5 kHz), the drive of 0..24 dB, the biased
// rational tanh blended with the algebraic curve by the character, the even harmonics, the soft clip knee
// above 1 - 0.6 softClip, the 10 Hz DC blocker and the output level over the square root of the drive.

#include "LoFiRuleModel.h"
#include "effects/lofi/TubeStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using solvantrix::LoFiSettings;
using namespace lofimodel;
// The test feeds the tube stage and the model identical copies of a noisy 110 Hz signal, block by
// block and in place, and then compares the outputs. In the model a sample passes through the low
// shelf, the high shelf, the waveshaper, the DC blocker and the output level, in that order. The
// shelves and the blocker carry history from one call to the next, so both sides need the same
// blocks and settings in the same sequence. The settings change partway through a run without a
// reset, which also pins how old state meets new coefficients.
constexpr double pi = 3.14159265358979323846;

struct Shelf // cookbook shelves of slope 1, transposed direct form II
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    // Works in double and rounds to float after dividing by a0. It leaves z1 and z2 alone, so a
    // redesign in the middle of a signal carries on from the existing state.
    void design (double f, double sr, double db, bool high)
    {
        const double w = 2.0 * pi * f / sr, c = std::cos (w), alpha = std::sin (w) / 2.0 * std::sqrt (2.0);
        // A is the square root of the plateau gain: +4 dB gives A = 10^0.1, about 1.259, and a
        // plateau of about 1.585. At 0 dB A is 1, the b and a coefficients become equal and the
        // shelf passes its input through.
        const double A = std::pow (10.0, db / 40.0), k = 2.0 * std::sqrt (A) * alpha;
        double nb0, nb1, nb2, a0, na1, na2;
        if (high)
        {
            nb0 = A * ((A + 1) + (A - 1) * c + k), nb1 = -2 * A * ((A - 1) + (A + 1) * c);
            nb2 = A * ((A + 1) + (A - 1) * c - k), a0 = (A + 1) - (A - 1) * c + k;
            na1 = 2 * ((A - 1) - (A + 1) * c), na2 = (A + 1) - (A - 1) * c - k;
        }
        else
        {
            nb0 = A * ((A + 1) - (A - 1) * c + k), nb1 = 2 * A * ((A - 1) - (A + 1) * c);
            nb2 = A * ((A + 1) - (A - 1) * c - k), a0 = (A + 1) + (A - 1) * c + k;
            na1 = -2 * ((A - 1) + (A + 1) * c), na2 = (A + 1) + (A - 1) * c - k;
        }
        b0 = float (nb0 / a0), b1 = float (nb1 / a0), b2 = float (nb2 / a0), a1 = float (na1 / a0), a2 = float (na2 / a0);
    }
    float run (float x)
    {
        const float y = b0 * x + z1;
        // z1 needs the z2 of the previous sample, so it has to be updated before z2 is
        // overwritten.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

class ModelTube
{
public:
    // R is the pole of the DC blocker; at 48 kHz it is 1 - 62.83 / 48000, about 0.99869.
    explicit ModelTube (double rate) : sr (rate), R (float (1.0 - 2.0 * pi * 10.0 / rate)) {}

    void process (float* left, float* right, int count, const LoFiSettings::Tube& s)
    {
        if (s.warmth != warmth)
        {
            for (int c = 0; c < 2; ++c)
            {
                // The cap keeps the corner below half the sample rate. At 48 kHz it is 21600 Hz
                // and changes nothing; the 5 kHz shelf meets it at rates below about 11.1 kHz.
                low[c].design (std::min (250.0, 0.45 * sr), sr, 4.0 * s.warmth, false);
                high[c].design (std::min (5000.0, 0.45 * sr), sr, -6.0 * s.warmth, true);
            }
            warmth = s.warmth;
        }
        // A drive of 0.6 is 14.4 dB, a gain of about 5.25.
        const auto g = float (std::pow (10.0, 24.0 * double (s.drive) / 20.0));
        // t0 is what the curve gives for the bias alone. Subtracting it below makes a zero input
        // come out as zero.
        const float b = 0.35f * s.bias, t0 = rationalTanh (b);
        const float theta = 1.0f - 0.6f * s.softClip;
        // Full drive has g of about 15.85, so the level falls by its square root, about 3.98 or 12
        // dB, before outputDb is added.
        const float level = float (std::pow (10.0, double (s.outputDb) / 20.0) / std::sqrt (double (g)));
        float* io[2] = { left, right };
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < count; ++n)
            {
                const float y = g * high[c].run (low[c].run (io[c][n]));
                const float I = rationalTanh (y + b) - t0;
                // Levels off at 1 / sqrt (0.8), about 1.118, for large y.
                const float A = y / std::sqrt (1.0f + 0.8f * y * y);
                const float J = I + (A - I) * s.character;
                // J * J has the same sign on both half waves, which makes the wave lopsided and
                // adds an offset for the DC blocker to remove.
                float d = J + 0.35f * s.harmonics * J * J;
                // With softClip at 0 theta is 1 and the knee has no width, so anything beyond is
                // held at 1; the floor of 0.05 keeps the division finite there.
                if (std::abs (d) > theta)
                    d = std::copysign (theta + (1.0f - theta) * rationalTanh ((std::abs (d) - theta) / std::max (1.0f - theta, 0.05f)), d);
                const float o = R * o1[c] + d - d1[c];
                d1[c] = d;
                o1[c] = o;
                io[c][n] = o * level;
            }
    }

private:
    double sr;
    float R;
    // Lies outside the 0..1 of the setting, so the first call designs the shelves.
    float warmth = -1.0f;
    Shelf low[2], high[2];
    float d1[2] {}, o1[2] {};
};

LoFiSettings::Tube tube (float drive, float warmth, float character, float bias, float harmonics, float softClip,
                         float outputDb)
{
    LoFiSettings::Tube t;
    t.on = true;
    t.drive = drive;
    t.warmth = warmth;
    t.character = character;
    t.bias = bias;
    t.harmonics = harmonics;
    t.softClip = softClip;
    t.outputDb = outputDb;
    return t;
}
} // namespace

TEST (TubePins, TheTubeFollowsItsRuleSampleForSample)
{
    struct Case
    {
        const char* what;
        LoFiSettings::Tube first, second;
    };
    const Case cases[] = {
        { "all at rest, then warm", tube (0, 0, 0, 0, 0, 0, 0), tube (0, 1, 0, 0, 0, 0, 0) },
        { "driven and biased tanh, then the algebraic curve", tube (0.6f, 0.5f, 0, 0.8f, 0.3f, 0.5f, -3.0f),
          tube (0.6f, 0.5f, 1, -0.7f, 0.3f, 0.5f, 4.0f) },
        { "even harmonics into a wide soft knee, then a hard one", tube (1, 0.2f, 0.4f, 0.3f, 1, 1, 0),
          tube (0.4f, 0.8f, 0.6f, -0.2f, 0.7f, 0, 0) },
    };
    const double rate = 48000.0;
    // The length is exactly 375 blocks, but its half is 187.5, so the second settings start with
    // the block at sample 48128.
    const int length = 96000, block = 256;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        solvantrix::TubeStage stage;
        stage.prepare (rate);
        ModelTube model (rate);
        std::vector<float> left (static_cast<std::size_t> (length)), right = left;
        // The seed is set again for every case, so all cases hear the same noise.
        std::uint32_t state = 0xACE1u;
        for (int i = 0; i < length; ++i)
        {
            const auto x = float (std::sin (2.0 * pi * 110.0 * i / rate));
            left[std::size_t (i)] = 0.8f * x + 0.1f * bipolar (state);
            // The squared term gives the right channel an offset and a shape of its own, so
            // swapped or shared channel state would show.
            right[std::size_t (i)] = 0.3f * x * x - 0.5f * x + 0.05f * bipolar (state);
        }
        auto modelLeft = left, modelRight = right;
        for (int start = 0; start < length; start += block)
        {
            const int n = std::min (block, length - start);
            const auto& s = start < length / 2 ? c.first : c.second;
            stage.process (left.data() + start, right.data() + start, n, s);
            model.process (modelLeft.data() + start, modelRight.data() + start, n, s);
        }
        double worst = 0.0, peak = 0.0;
        for (std::size_t k = 0; k < left.size(); ++k)
        {
            peak = std::max ({ peak, double (std::abs (modelLeft[k])), double (std::abs (modelRight[k])) });
            worst = std::max ({ worst, double (std::abs (left[k] - modelLeft[k])), double (std::abs (right[k] - modelRight[k])) });
        }
        // Guards against a pass on two silent outputs.
        EXPECT_GT (peak, 0.1);
        EXPECT_LT (worst, 1e-5 * std::max (1.0, peak));
    }
}
