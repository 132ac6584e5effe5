// The vintage echo against a model of its rule, written out here from the rule alone, sample for sample at
// 48 kHz and 44.1 kHz: the 3 Hz glide of the time (a jump on the first sample after a reset), free and
// synchronised times with the tempo limited to 30..300 BPM, wow from the 0.6 Hz modulator and flutter from
// the 6.5 Hz sine and the 11 Hz modulator, the taps read before the write with the right one up to 12 ms
// later, and the feedback path low-pass, high-pass, low-pass and the double rational tanh around the drive.

#include "LoFiRuleModel.h"
#include "effects/lofi/VintageEchoStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using solvantrix::LoFiSettings;
using namespace lofimodel;
constexpr double pi = 3.14159265358979323846;

// With these defaults a section passes its input through unchanged until pass() tunes it.
struct Section // cookbook coefficients, transposed direct form II
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    // Tunes a high-pass or a low-pass with a Q of 0.6. The numerator is symmetric, so b2 equals
    // b0. The low-pass has a gain of 1 at DC, while the high-pass numerator sums to zero there. z1
    // and z2 are left alone, so retuning does not cut off a ringing filter.
    void pass (double f, double sr, bool high)
    {
        const double w = 2.0 * pi * f / sr, c = std::cos (w), alpha = std::sin (w) / (2.0 * 0.6), a0 = 1 + alpha;
        const double nb0 = high ? (1 + c) / 2 : (1 - c) / 2, nb1 = high ? -(1 + c) : 1 - c;
        b0 = float (nb0 / a0), b1 = float (nb1 / a0), b2 = float (nb0 / a0);
        a1 = float (-2 * c / a0), a2 = float ((1 - alpha) / a0);
    }
    float run (float x)
    {
        const float y = b0 * x + z1;
        // z1 takes the old z2, so it must be updated before z2 is.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

class ModelEcho
{
public:
    explicit ModelEcho (double rate) : sr (rate), A{ 0x31415927u, float (0.6 / rate) }, B{ 0x27182818u, float (11.0 / rate) }
    {
        // A power-of-two length lets an index wrap with a bit mask. At 48 kHz, 2.6 s is 124800
        // samples, so the line gets 131072.
        std::size_t n = 16;
        while (n < std::size_t (2.6 * sr))
            n *= 2;
        line[0].assign (n, 0.0f);
        line[1].assign (n, 0.0f);
    }

    // Works in place: the input goes into the lines and the buffers come back holding the delayed
    // taps alone, with no dry signal. State carries over between calls, so consecutive blocks
    // continue one stream.
    void process (float* left, float* right, int count, const LoFiSettings::Echo& s, double bpm)
    {
        if (s.tone != tone || s.damping != damping)
        {
            const auto limit = [this] (double f) { return std::clamp (f, 10.0, 0.45 * sr); };
            for (int c = 0; c < 2; ++c)
            {
                // From 0 to 1, tone moves the first low-pass from 1800 to 9000 Hz and the
                // high-pass from 250 down to 75 Hz; damping moves the last low-pass from 12000
                // down to 1440 Hz.
                lp1[c].pass (limit (1800.0 * std::pow (5.0, double (s.tone))), sr, false);
                hp[c].pass (limit (250.0 * std::pow (0.3, double (s.tone))), sr, true);
                lp2[c].pass (limit (12000.0 * std::pow (0.12, double (s.damping))), sr, false);
            }
            tone = s.tone;
            damping = s.damping;
        }
        // 500 BPM is held at 300, so half a beat lasts 0.1 s, or 4800 samples at 48 kHz; a tempo
        // of zero counts as 120.
        const double T = bpm > 0.0 ? std::clamp (bpm, 30.0, 300.0) : 120.0;
        const double seconds = s.sync ? s.divisionBeats * 60.0 / T : double (s.timeMs) * 0.001;
        // The 0.1 s kept free at the top of the line leaves room for the modulation and for the
        // right tap's extra delay.
        const double target = std::clamp (sr * seconds, 16.0, double (line[0].size()) - 0.1 * sr);
        // Zero marks a new or reset echo, which starts at its target instead of gliding there.
        if (delay <= 0.0)
            delay = target;
        // At 48 kHz this is about 0.00039 per sample. Going from 120 to 410 ms, 5760 to 19680
        // samples, the first step is about 5.5 samples.
        const auto k = float (1.0 - std::exp (-2.0 * pi * std::min (0.45 * sr, 3.0) / sr));
        const float fb = std::min (s.feedback, 1.1f), E = 1.0f + 3.0f * s.saturation;
        // Full width puts the right tap 576 samples behind the left at 48 kHz.
        const double offset = 0.012 * double (s.width) * sr;
        const auto mask = std::int64_t (line[0].size()) - 1;
        float* io[2] = { left, right };
        for (int i = 0; i < count; ++i)
        {
            delay += double (k) * (target - delay);
            flutter += 6.5 / sr;
            if (flutter >= 1.0)
                flutter -= 1.0;
            const float a = A.next();
            const float sine = parabolicSine (flutter);
            const float b = B.next();
            // The modulation is in milliseconds and is worked out once per sample, so both
            // channels share the same wow and flutter.
            const double R = delay + double (2.0f * s.wow * a + s.flutter * (0.12f * sine + 0.05f * b)) * 0.001 * sr;
            float taps[2];
            for (int c = 0; c < 2; ++c)
            {
                const double p = double (writeIndex) - (c == 0 ? R : R + offset);
                // The position may be negative: with writeIndex 0 and a delay of 4800.25, floor
                // gives -4801 with a fraction of 0.75, and the mask wraps the index to 126271 in a
                // line of 131072. Truncating would give a negative fraction.
                const auto j = std::int64_t (std::floor (p));
                const auto frac = float (p - double (j));
                const float x0 = line[c][std::size_t (j & mask)], x1 = line[c][std::size_t ((j + 1) & mask)];
                taps[c] = x0 + (x1 - x0) * frac;
            }
            for (int c = 0; c < 2; ++c)
            {
                const float f = lp2[c].run (hp[c].run (lp1[c].run (taps[c])));
                // Dividing by E takes the drive's gain, 1 to 4 for saturation 0 to 1, back out
                // before the second tanh.
                const float v = rationalTanh (rationalTanh (E * f) / E);
                // The input joins after the filters and the drive, and the output is the raw tap,
                // so the first repeat is uncoloured and each later one has been through the path
                // once more.
                line[c][std::size_t (writeIndex)] = v * fb + io[c][i];
                io[c][i] = taps[c];
            }
            writeIndex = (writeIndex + 1) & mask;
        }
    }

    // A delay of zero makes the next block jump to its target, and a tone of -1 makes it retune
    // the filters. The two Glide modulators are not restarted; they run on across a reset.
    void reset()
    {
        std::fill (line[0].begin(), line[0].end(), 0.0f);
        std::fill (line[1].begin(), line[1].end(), 0.0f);
        writeIndex = 0;
        for (auto* f : { &lp1[0], &lp1[1], &hp[0], &hp[1], &lp2[0], &lp2[1] })
            f->z1 = f->z2 = 0.0f;
        delay = 0.0;
        flutter = 0.0;
        tone = damping = -1.0f;
    }

private:
    double sr;
    Glide A, B;
    std::vector<float> line[2];
    std::int64_t writeIndex = 0;
    Section lp1[2], hp[2], lp2[2];
    float tone = -1.0f, damping = -1.0f;
    double delay = 0.0, flutter = 0.0;
};

LoFiSettings::Echo echo (float timeMs, float feedback, float tone, float damping, float saturation, float wow,
                         float flutter, float width, bool sync = false, double beats = 0.75)
{
    LoFiSettings::Echo e;
    e.on = true;
    e.timeMs = timeMs;
    e.feedback = feedback;
    e.tone = tone;
    e.damping = damping;
    e.saturation = saturation;
    e.wow = wow;
    e.flutter = flutter;
    e.width = width;
    e.sync = sync;
    e.divisionBeats = beats;
    return e;
}
} // namespace

// Each case feeds bursts of noise, different on the two channels, for 4 s in blocks of 300; the settings
// change halfway (the time glides), and one case resets the stage and the model at a quarter.
TEST (EchoPins, TheEchoFollowsItsRuleSampleForSample)
{
    struct Case
    {
        const char* what;
        double rate, bpm;
        LoFiSettings::Echo first, second;
        bool resetAtAQuarter = false;
    };
    // The synchronised cases pass a time of 0 because timeMs is not read when sync is on. Their
    // delays are 100 then 50 ms at the limited 300 BPM, and 125 then 62.5 ms at the assumed 120.
    const Case cases[] = {
        { "free time with wow and flutter, then a longer time gliding", 48000.0, 120.0,
          echo (120.0f, 0.7f, 0.2f, 0.3f, 0.5f, 1.0f, 1.0f, 1.0f), echo (410.0f, 0.7f, 0.2f, 0.3f, 0.5f, 1.0f, 1.0f, 1.0f) },
        { "synchronised at a tempo above 300 BPM, then a darker tone", 48000.0, 500.0,
          echo (0, 0.9f, 0.8f, 0.1f, 1.0f, 0.2f, 0.6f, 0.4f, true, 0.5),
          echo (0, 1.1f, 0.05f, 0.9f, 0.0f, 0.2f, 0.6f, 0.4f, true, 0.25) },
        { "synchronised with no tempo, a reset jumps to the target", 44100.0, 0.0,
          echo (0, 0.5f, 0.5f, 0.5f, 0.3f, 0.6f, 0.0f, 0.0f, true, 0.25),
          echo (0, 0.5f, 0.5f, 0.5f, 0.3f, 0.0f, 0.8f, 0.7f, true, 0.125), true },
    };
    const int block = 300;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Rounded down to whole blocks, as the loop below always processes a full 300 samples.
        const int length = int (4 * c.rate) / block * block;
        solvantrix::VintageEchoStage stage;
        stage.prepare (c.rate);
        ModelEcho model (c.rate);
        std::vector<float> left (static_cast<std::size_t> (length), 0.0f), right = left;
        std::uint32_t state = 0x600DF00Du;
        for (int i = 0; i < length; ++i)
        {
            // A burst of 1500 samples in every 24000 leaves long gaps in which the repeats are
            // compared on their own.
            const bool burst = (i % 24000) < 1500;
            const float n = bipolar (state);
            left[std::size_t (i)] = burst ? 0.7f * n : 0.0f;
            right[std::size_t (i)] = burst ? 0.4f * bipolar (state) : 0.0f;
        }
        // Copied before the loop, because the stage and the model both overwrite their input.
        auto modelLeft = left, modelRight = right;
        for (int start = 0; start < length; start += block)
        {
            if (c.resetAtAQuarter && start == length / 4 / block * block)
            {
                stage.reset();
                model.reset();
            }
            const auto& s = start < length / 2 ? c.first : c.second;
            stage.process (left.data() + start, right.data() + start, block, s, c.bpm);
            model.process (modelLeft.data() + start, modelRight.data() + start, block, s, c.bpm);
        }
        double worst = 0.0, peak = 0.0;
        int worstAt = -1;
        for (int i = 0; i < length; ++i)
        {
            const auto k = std::size_t (i);
            // The peak shows that the echo sounded at all; two silent outputs would also agree.
            peak = std::max ({ peak, double (std::abs (modelLeft[k])), double (std::abs (modelRight[k])) });
            const double d = std::max (std::abs (left[k] - modelLeft[k]), std::abs (right[k] - modelRight[k]));
            // The strict comparison keeps the earliest sample with the largest error.
            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }
        EXPECT_GT (peak, 0.1);
        EXPECT_LT (worst, 1e-5) << "first worst difference at sample " << worstAt;
    }
}
