// The plate reverb: its table and aliases, the line lengths and coefficients it derives, its output
// form, a long high-feedback soak, and the decay time it actually produces.

#include "effects/fx/PlateReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using kvl::fx::PlateReverb;

// The default block limit of 512 equals the default block of render, so a test that renders in
// larger blocks has to pass its own limit here as well.
kvl::fx::EffectSpec plateSpec (double rate, int channels = 2, int block = 512)
{
    kvl::fx::EffectSpec spec;
    spec.sampleRate = rate;
    spec.maxBlockSize = block;
    spec.numChannels = channels;
    return spec;
}

/** Renders a whole signal through the plate in blocks. */
void render (PlateReverb& plate, std::vector<float>& left, std::vector<float>& right, int block = 512)
{
    // The length comes from the left vector alone, so both vectors must be equally long.
    // Processing is in place, and the last block may be short: 24000 samples make 46 blocks of 512
    // and one of 448.
    const int n = static_cast<int> (left.size());
    for (int start = 0; start < n; start += block)
    {
        float* channels[2] = { left.data() + start, right.data() + start };
        plate.process (channels, 2, std::min (block, n - start), kvl::fx::EffectTransport {});
    }
}

// A repeatable noise source, so a failing soak fails the same way on each run. The state must not
// be zero: shifts and XORs of zero stay zero, and the output would stick at -1.
struct XorShift32
{
    std::uint32_t state = 0x12345678u;
    float uniform() noexcept // -1..1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (state) * (2.0f / 4294967296.0f) - 1.0f;
    }
};
} // namespace

TEST (PlateReverb, TableAliasesAndTail)
{
    PlateReverb plate;
    EXPECT_STREQ (plate.getId(), "plateReverb");
    ASSERT_EQ (plate.getNumParameters(), 11);
    EXPECT_EQ (plate.findParameter ("plateReverb.mix"), 9);
    EXPECT_EQ (plate.findParameter ("reverb.mix"), 9);
    EXPECT_EQ (plate.findParameter ("mix"), 9);
    EXPECT_EQ (plate.findParameter ("reverb.decayTimeSec"), 0);
    EXPECT_EQ (plate.findParameter ("plateReverb.nothing"), -1);

    // The choice order is part of the contract, as a choice is stored by its index.
    const auto& law = plate.getParameterInfo (10);
    EXPECT_EQ (law.kind, kvl::fx::paramChoice);
    ASSERT_EQ (law.numChoices, 2);
    EXPECT_STREQ (law.choices[0], "equalPower");
    EXPECT_STREQ (law.choices[1], "linear");
    for (int i = 0; i < plate.getNumParameters(); ++i)
        EXPECT_TRUE (plate.getParameterInfo (i).liveChange) << i;

    EXPECT_NEAR (plate.getTailSeconds(), 4.02, 1e-6);
    // 99 s is above the range, so the stored value must be the 30 s limit rather than the number
    // passed in.
    plate.setParameter (0, 99.0f);
    EXPECT_EQ (plate.getParameter (0), 30.0f);
}

TEST (PlateReverb, LineLengthsAndDecayCoefficients)
{
    struct Case
    {
        double rate;
        int lengths[12];
    };
    const Case cases[] = {
        { 48000.0, { 229, 173, 611, 447, 1084, 7182, 2903, 6000, 1464, 6801, 4284, 5101 } },
        { 44100.0, { 210, 159, 562, 410, 996, 6598, 2667, 5512, 1345, 6249, 3936, 4687 } },
    };
    for (const auto& c : cases)
    {
        PlateReverb plate;
        ASSERT_TRUE (plate.prepare (plateSpec (c.rate)));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (plate.getLineLength (i), c.lengths[i]) << c.rate << " line " << i;
    }

    PlateReverb plate;
    ASSERT_TRUE (plate.prepare (plateSpec (48000.0)));
    std::vector<float> l (64), r (64);
    render (plate, l, r);
    // The two decay gains fit 10^(-3 t / decay) with t near 0.2 s: 10^-0.24 = 0.575 at 2.5 s, and
    // 10^-3 = 0.001 at 0.2 s.
    EXPECT_NEAR (plate.getDecayGain(), 0.576, 0.001);
    EXPECT_EQ (plate.getDecayDiffusion2(), 0.5f);

    plate.setParameter (0, 0.2f);
    plate.reset(); // snap to the new decay
    render (plate, l, r);
    EXPECT_NEAR (plate.getDecayGain(), 0.001, 0.0005);
    EXPECT_EQ (plate.getDecayDiffusion2(), 0.25f);
    const float expected[12] = { 0.719f, 0.75f, 0.415f, 0.526f, 0.354f, 0.0f, 0.062f, 0.0f, 0.246f, 0.0f, 0.016f, 0.0f };
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR (plate.getAllpassCoefficient (i), expected[i], 0.001) << "line " << i;
}

TEST (PlateReverb, WidthZeroIsMonoAndAMonoSpecWritesOnlyChannelZero)
{
    PlateReverb plate;
    plate.setParameter (PlateReverb::width, 0.0f);
    // Fully wet, because the inputs differ per channel and any dry signal left in the output would
    // break the exact equality below.
    plate.setParameter (PlateReverb::mix, 1.0f);
    ASSERT_TRUE (plate.prepare (plateSpec (48000.0)));
    std::vector<float> l (24000, 0.0f), r (24000, 0.0f);
    l[0] = 1.0f;
    r[100] = -0.5f;
    render (plate, l, r);
    float energy = 0.0f;
    for (std::size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_EQ (l[i], r[i]) << i;
        energy += l[i] * l[i];
    }
    // Two silent channels would also be equal, so the output must carry some energy for the
    // comparison to mean anything.
    EXPECT_GT (energy, 1e-3f);

    PlateReverb mono;
    mono.setParameter (PlateReverb::mix, 1.0f);
    ASSERT_TRUE (mono.prepare (plateSpec (48000.0, 1)));
    // The 0.25 fill is a marker: render still hands over two channel pointers, and a single write
    // to the second one would change it.
    std::vector<float> ml (24000, 0.0f), mr (24000, 0.25f);
    ml[0] = 1.0f;
    render (mono, ml, mr);
    EXPECT_TRUE (std::all_of (mr.begin(), mr.end(), [] (float v) { return v == 0.25f; }));
    float monoEnergy = 0.0f;
    for (float v : ml)
        monoEnergy += v * v;
    EXPECT_GT (monoEnergy, 1e-3f);
}

TEST (PlateReverb, RefusedRatesLeaveTheSignalUntouched)
{
    for (double rate : { 22050.0, 32000.0, 384000.0 })
    {
        PlateReverb plate;
        EXPECT_FALSE (plate.prepare (plateSpec (rate)));
        std::vector<float> l (256, 0.3f), r (256, -0.3f);
        // Processing after a failed prepare must be harmless and act as a bypass.
        render (plate, l, r);
        EXPECT_EQ (l[200], 0.3f);
        EXPECT_EQ (r[200], -0.3f);
    }
}

// 60 s of independent full-scale noise per channel into a 30 s plate at its largest size, deepest
// modulation and an open high cut, then silence: the tank must stay bounded and must only decay.
TEST (PlateReverb, LongFeedbackSoakStaysBoundedAndOnlyDecays)
{
    constexpr double rate = 44100.0;
    PlateReverb plate;
    plate.setParameter (PlateReverb::decayTimeSec, 30.0f);
    plate.setParameter (PlateReverb::sizeScale, 2.0f);
    plate.setParameter (PlateReverb::modDepthMs, 1.0f);
    plate.setParameter (PlateReverb::highCutHz, 20000.0f);
    plate.setParameter (PlateReverb::mix, 1.0f);
    ASSERT_TRUE (plate.prepare (plateSpec (rate)));

    XorShift32 rngL, rngR;
    // With the default seed both generators would produce the same sequence and the input would be
    // mono.
    rngR.state = 0x9E3779B9u;
    constexpr int block = 512;
    std::vector<float> l (block), r (block);
    float* channels[2] = { l.data(), r.data() };

    float peak = 0.0f;
    // Truncates to whole blocks: 2646000 / 512 gives 5167 blocks, or 2645504 samples.
    const int noiseBlocks = static_cast<int> (60.0 * rate) / block;
    for (int b = 0; b < noiseBlocks; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            l[static_cast<std::size_t> (i)] = rngL.uniform();
            r[static_cast<std::size_t> (i)] = rngR.uniform();
        }
        plate.process (channels, 2, block, kvl::fx::EffectTransport {});
        for (int i = 0; i < block; ++i)
        {
            // Checked before the peak is updated, since std::max would pass over a NaN and leave
            // the peak looking normal.
            ASSERT_TRUE (std::isfinite (l[static_cast<std::size_t> (i)]) && std::isfinite (r[static_cast<std::size_t> (i)]));
            peak = std::max ({ peak, std::abs (l[static_cast<std::size_t> (i)]), std::abs (r[static_cast<std::size_t> (i)]) });
        }
    }
    EXPECT_LT (peak, 4.0f);

    // The silence: 0.5 s windows (the block size divides neither, so count samples).
    const int window = static_cast<int> (0.5 * rate);
    double windowEnergy = 0.0;
    // A negative value marks that no window has finished yet, so the first one is stored without
    // being compared.
    double previous = -1.0;
    int inWindow = 0;
    int windows = 0;
    double worstRiseDb = -1000.0;
    const int silenceBlocks = static_cast<int> (60.0 * rate) / block;
    for (int b = 0; b < silenceBlocks; ++b)
    {
        std::fill (l.begin(), l.end(), 0.0f);
        std::fill (r.begin(), r.end(), 0.0f);
        plate.process (channels, 2, block, kvl::fx::EffectTransport {});
        for (int i = 0; i < block; ++i)
        {
            const double a = l[static_cast<std::size_t> (i)];
            const double c = r[static_cast<std::size_t> (i)];
            ASSERT_TRUE (std::isfinite (a) && std::isfinite (c));
            windowEnergy += a * a + c * c;
            if (++inWindow == window)
            {
                // The floor also skips windows that have died away completely, which would
                // otherwise divide by zero or take the logarithm of zero.
                if (previous > 1e-30 && windowEnergy > 1e-30)
                    worstRiseDb = std::max (worstRiseDb, 10.0 * std::log10 (windowEnergy / previous));
                previous = windowEnergy;
                windowEnergy = 0.0;
                inWindow = 0;
                ++windows;
            }
        }
    }
    // The 2645504 samples hold 119 full windows of 22050; the unfinished 120th is dropped.
    EXPECT_GE (windows, 119);
    // Allows an energy ratio of about 1.12 between neighbouring windows, as the level ripples a
    // little while it decays.
    EXPECT_LE (worstRiseDb, 0.5);
    EXPECT_GT (worstRiseDb, -1000.0); // the windows were compared at all
}

namespace
{
/** Schroeder backward integration of a stereo impulse response; the T30 fit (-5 to -35 dB) times 2. */
double schroederRt60 (const std::vector<float>& l, const std::vector<float>& r, double rate)
{
    std::vector<double> edc (l.size());
    double sum = 0.0;
    // Testing before decrementing lets the unsigned index visit 0 and then stop without wrapping.
    for (std::size_t i = l.size(); i-- > 0;)
    {
        sum += double (l[i]) * l[i] + double (r[i]) * r[i];
        edc[i] = sum;
    }
    // The whole energy, the 0 dB reference. The input must not be empty. A silent response makes
    // the ratio below NaN, no threshold is met, and the result is -1.
    const double total = edc[0];
    std::size_t start = 0, end = 0;
    for (std::size_t i = 0; i < edc.size(); ++i)
    {
        const double db = 10.0 * std::log10 (edc[i] / total + 1e-300);
        // Index 0 doubles as "not found yet", which works because the curve starts at 0 dB there.
        if (start == 0 && db <= -5.0)
            start = i;
        if (db <= -35.0)
        {
            end = i;
            break;
        }
    }
    if (start == 0 || end <= start)
        return -1.0;
    // The slope comes from the two crossing points: 30 dB over 60000 samples at 48 kHz is 1.25 s,
    // hence 24 dB per second and an RT60 of 2.5 s.
    return 60.0 / (30.0 / (double (end - start) / rate));
}
} // namespace

TEST (PlateReverb, DecayTimesMatchTheirSetting)
{
    constexpr double rate = 48000.0;
    {
        PlateReverb plate; // defaults: 2.5 s
        plate.setParameter (PlateReverb::mix, 1.0f);
        ASSERT_TRUE (plate.prepare (plateSpec (rate)));
        std::vector<float> l (static_cast<std::size_t> (6 * rate), 0.0f), r (l);
        l[0] = r[0] = 1.0f;
        render (plate, l, r);
        const double rt60 = schroederRt60 (l, r, rate);
        EXPECT_GE (rt60, 1.6);
        EXPECT_LE (rt60, 2.8);
    }
    {
        PlateReverb plate;
        plate.setParameter (PlateReverb::mix, 1.0f);
        plate.setParameter (PlateReverb::decayTimeSec, 0.2f);
        // Without pre-delay the half-second split below counts from the impulse itself.
        plate.setParameter (PlateReverb::preDelayMs, 0.0f);
        ASSERT_TRUE (plate.prepare (plateSpec (rate)));
        std::vector<float> l (static_cast<std::size_t> (rate), 0.0f), r (l);
        l[0] = r[0] = 1.0f;
        render (plate, l, r);
        const auto half = static_cast<std::size_t> (0.5 * rate);
        float earlyPeak = 0.0f, latePeak = 0.0f;
        for (std::size_t i = 0; i < l.size(); ++i)
        {
            float& peak = i < half ? earlyPeak : latePeak;
            peak = std::max ({ peak, std::abs (l[i]), std::abs (r[i]) });
        }
        ASSERT_GT (earlyPeak, 0.0f);
        // The small constant turns a fully silent second half into -600 dB instead of the
        // logarithm of zero.
        EXPECT_LT (20.0 * std::log10 (latePeak / earlyPeak + 1e-30), -60.0);
    }
}

// The earliest output of an impulse is the pre-delay plus the shortest tap on each side: line 9 at
// 266 x 48000 / 29761 = 429 samples on the left, line 5 at 569 on the right (width 1 keeps the sides).
TEST (PlateReverb, ImpulseOnsetIsThePreDelayPlusTheShortestTap)
{
    for (float preDelayMs : { 0.0f, 20.0f, 250.0f })
    {
        PlateReverb plate;
        plate.setParameter (PlateReverb::mix, 1.0f);
        plate.setParameter (PlateReverb::preDelayMs, preDelayMs);
        ASSERT_TRUE (plate.prepare (plateSpec (48000.0)));
        // Long enough for the latest onset, 12000 + 569 samples at 250 ms.
        std::vector<float> l (16000, 0.0f), r (l);
        l[0] = r[0] = 1.0f;
        render (plate, l, r, 100);
        // Gives the vector's size when nothing is found, which matches no expected onset.
        auto firstNonZero = [] (const std::vector<float>& x)
        { return static_cast<int> (std::find_if (x.begin(), x.end(), [] (float v) { return v != 0.0f; }) - x.begin()); };
        const int preDelay = static_cast<int> (std::lround (preDelayMs * 48.0f));
        EXPECT_EQ (firstNonZero (l), preDelay + 429) << preDelayMs;
        EXPECT_EQ (firstNonZero (r), preDelay + 569) << preDelayMs;
    }
}

// Pre-delay changes during a running crossfade wait for it, and only the latest one counts: after
// 0 -> 100 ms, then 50 ms and 20 ms while the first fade runs, the plate settles on 20 ms.
TEST (PlateReverb, PreDelayChangesDuringACrossfadeKeepOnlyTheLatest)
{
    PlateReverb plate;
    plate.setParameter (PlateReverb::mix, 1.0f);
    plate.setParameter (PlateReverb::preDelayMs, 0.0f);
    ASSERT_TRUE (plate.prepare (plateSpec (48000.0)));

    // Advances the plate's time and discards the output, leaving the tank empty so that only the
    // later impulse can be heard.
    auto silence = [&plate] (std::size_t n)
    {
        std::vector<float> l (n, 0.0f), r (l);
        render (plate, l, r, 64);
    };
    silence (320);
    plate.setParameter (PlateReverb::preDelayMs, 100.0f);
    // 64 samples are 1.3 ms, so both later changes arrive well inside the 960-sample fade.
    silence (64);
    plate.setParameter (PlateReverb::preDelayMs, 50.0f);
    silence (64);
    plate.setParameter (PlateReverb::preDelayMs, 20.0f);
    silence (4000); // both 20 ms fades are over

    std::vector<float> l (8000, 0.0f), r (l);
    l[0] = r[0] = 1.0f;
    render (plate, l, r, 64);
    const auto onset = std::find_if (l.begin(), l.end(), [] (float v) { return v != 0.0f; }) - l.begin();
    // A wrong winner would show as its own onset within the 8000 samples: 2829 for 50 ms or 5229
    // for 100 ms.
    EXPECT_EQ (onset, 960 + 429);
}
