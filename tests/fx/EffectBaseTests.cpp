// The effects library's base: chunking on 32-sample control points, mix laws, smoothing, the
// parameter table, the dry delay, the denormal mode and the Lagrange delay line.

#include "effects/fx/DenormalScope.h"
#include "effects/fx/EffectBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#if defined(KVL_FX_HAS_MXCSR)
    #include <xmmintrin.h>
#endif

namespace
{
using kvl::fx::EffectParamInfo;
using kvl::fx::EffectSpec;
using kvl::fx::EffectTransport;

// The position in the list is the parameter value, so 0 selects equalPower and 1 linear, and a
// row's range ends at its number of choices minus one.
const char* const lawChoices[] = { "equalPower", "linear" };
const char* const modeChoices[] = { "a", "b", "c" };

// Rows: 0 linear 0.02 s, 1 logarithmic 0.02 s, 2 a choice that needs a reset, 3 gain 0..30,
// then the mix and the mix law.
const EffectParamInfo probeTable[] = {
    { "probe.level", "Level", 0.0f, 10.0f, 1.0f, "", 0, nullptr, 0, 0.02f, true },
    { "probe.freqHz", "Freq", 20.0f, 20000.0f, 100.0f, "Hz", 1, nullptr, 0, 0.02f, true },
    { "probe.mode", "Mode", 0.0f, 2.0f, 0.0f, "", 3, modeChoices, 3, 0.0f, false },
    { "probe.gain", "Gain", 0.0f, 30.0f, 0.0f, "", 0, nullptr, 0, 0.0f, true },
    { "probe.mix", "Mix", 0.0f, 1.0f, 1.0f, "", 0, nullptr, 0, 0.0f, true },
    { "probe.mixLaw", "Mix law", 0.0f, 1.0f, 0.0f, "", 3, lawChoices, 2, 0.0f, true },
};
constexpr int probeRows = 6;

/** Records every chunk and replaces the signal with a constant wet value, so the mix is visible. */
class ProbeEffect : public kvl::fx::detail::EffectBase
{
public:
    explicit ProbeEffect (int lookahead = 0) : EffectBase ("probe", probeTable, probeRows), lookaheadSamples (lookahead) {}

    double getTailSeconds() const override { return 0.0; }

    std::vector<std::pair<int, int>> chunks;
    // Samples between the last control point and the start of the chunk; 0 means the chunk begins
    // on a control point.
    std::vector<int> phases;
    int resets = 0;
    int derivedCalls = 0;
    float wetValue = 0.0f;
    bool passThrough = false;
    float seenInside = -1.0f;
    float probeInput = 0.0f;

protected:
    bool onPrepare() override { return true; }
    void onReset() override { ++resets; }
    void updateDerived (bool) override { ++derivedCalls; }
    // Works in place: the channels arrive holding the input and leave holding the wet signal,
    // which the base then mixes with the dry one. The range start to start + n - 1 is this chunk's
    // share of the block.
    void processChunk (float* const* channels, int numChannels, int start, int n) override
    {
        chunks.emplace_back (start, n);
        phases.push_back (getChunkPhase());
        // volatile makes the multiplication happen at run time, under the floating-point mode in
        // force inside process; a folded constant would say nothing about that mode.
        volatile float tiny = probeInput;
        seenInside = tiny * 0.5f; // a denormal product is flushed inside process
        if (passThrough)
            return;
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < n; ++i)
                channels[ch][start + i] = wetValue;
    }
    int computeLatencySamples() override { return lookaheadSamples; }
    int getLookaheadSamples() override { return lookaheadSamples; }
    std::uint64_t getExtraMemoryBytes() const override { return 0; }

private:
    int lookaheadSamples;
};

EffectSpec spec48k()
{
    EffectSpec spec;
    spec.sampleRate = 48000.0;
    spec.maxBlockSize = 512;
    spec.numChannels = 2;
    return spec;
}

struct StereoBlock
{
    // Copying right from left relies on left being declared first, since members are initialised
    // in declaration order.
    explicit StereoBlock (int n, float value = 0.0f) : left (static_cast<std::size_t> (n), value), right (left) {}
    // Refilled on each call, so the pointers are right even after the block was copied. The
    // returned array lives in the block and must not outlive it.
    float* const* channels() noexcept
    {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    int size() const { return static_cast<int> (left.size()); }
    std::vector<float> left, right;
    float* pointers[2] {};
};

void run (kvl::fx::Effect& effect, StereoBlock& block)
{
    effect.process (block.channels(), 2, block.size(), EffectTransport {});
}
} // namespace

// The control-point grid runs through the stream, not through each block. The first 100 samples
// end 4 past the point at 96, so the next block opens with a 28-sample chunk at phase 4 that
// reaches the point at 128.
TEST (EffectBase, BlocksAreCutIntoChunksEndingOnControlPoints)
{
    ProbeEffect probe;
    ASSERT_TRUE (probe.prepare (spec48k()));
    StereoBlock first (100), second (100);
    run (probe, first);
    run (probe, second);

    const std::vector<std::pair<int, int>> expected { { 0, 32 }, { 32, 32 }, { 64, 32 }, { 96, 4 }, { 0, 28 },
                                                      { 28, 32 }, { 60, 32 }, { 92, 8 } };
    EXPECT_EQ (probe.chunks, expected);
    EXPECT_EQ (probe.phases, (std::vector<int> { 0, 0, 0, 0, 4, 0, 0, 0 }));
    // Control points at samples 0, 32, 64, 96 | 128, 160, 192.
    EXPECT_EQ (probe.derivedCalls, 7);

    // reset has to restart the grid. After 200 samples the phase is 8, so without it the first
    // chunk would be 24 samples long rather than 32.
    probe.reset();
    probe.chunks.clear();
    StereoBlock third (40);
    run (probe, third);
    EXPECT_EQ (probe.chunks, (std::vector<std::pair<int, int>> { { 0, 32 }, { 32, 8 } }));
}

TEST (EffectBase, MixLawsAtHalfMixAndTheirCrossfade)
{
    ProbeEffect probe;
    probe.setParameter (4, 0.5f);
    ASSERT_TRUE (probe.prepare (spec48k()));
    StereoBlock block (32, 1.0f);
    probe.wetValue = 3.0f;
    run (probe, block);

    // With equal power at mix 0.5 both gains are the cosine of 45 degrees, about 0.7071, so a dry
    // 1 and a wet 3 give about 2.828.
    const float c = std::cos (3.14159265358979f / 4.0f);
    EXPECT_FLOAT_EQ (probe.getDryGain(), c);
    EXPECT_FLOAT_EQ (probe.getWetGain(), c);
    EXPECT_NEAR (block.left[10], c * 1.0f + c * 3.0f, 1e-6f);

    // Switch to linear: the blend moves 32/480 per control point, so it takes 15 control points.
    probe.setParameter (5, 1.0f);
    int points = 0;
    while (probe.getLawBlend() < 1.0f && points < 100)
    {
        StereoBlock step (32, 1.0f);
        run (probe, step);
        ++points;
    }
    EXPECT_EQ (points, 15);
    EXPECT_EQ (probe.getDryGainTarget(), 0.5f);
    EXPECT_EQ (probe.getWetGainTarget(), 0.5f);

    StereoBlock settled (64, 1.0f);
    run (probe, settled);
    EXPECT_NEAR (settled.left[63], 0.5f + 0.5f * 3.0f, 1e-6f);
}

// Both halves compare exactly from sample 0, so neither a start-up ramp nor rounding in the gains
// is allowed. The wet value 9 in the second half would show even through a tiny wet gain.
TEST (EffectBase, WetOnlyIgnoresTheMixAndPureMixesAreExact)
{
    ProbeEffect probe;
    probe.setParameter (4, 0.3f);
    probe.setWetOnly (true);
    ASSERT_TRUE (probe.prepare (spec48k()));
    probe.wetValue = 0.25f;
    StereoBlock block (64, 1.0f);
    run (probe, block);
    EXPECT_EQ (probe.getDryGain(), 0.0f);
    EXPECT_EQ (probe.getWetGain(), 1.0f);
    for (float v : block.left)
        ASSERT_EQ (v, 0.25f);

    ProbeEffect dry;
    dry.setParameter (4, 0.0f);
    ASSERT_TRUE (dry.prepare (spec48k()));
    dry.wetValue = 9.0f;
    StereoBlock input (50);
    for (int i = 0; i < 50; ++i)
        input.left[static_cast<std::size_t> (i)] = input.right[static_cast<std::size_t> (i)] = 0.01f * float (i) - 0.2f;
    const auto original = input.left;
    run (dry, input);
    EXPECT_EQ (input.left, original);
}

// The mix row has no smoothing time, so this sees the gain ramp alone. The first block settles the
// gains at mix 0; sample i of the second then has a wet gain of (i + 1) / 32.
TEST (EffectBase, GainsRampAcrossTheControlPeriod)
{
    ProbeEffect probe;
    probe.setParameter (5, 1.0f); // linear law
    probe.setParameter (4, 0.0f);
    ASSERT_TRUE (probe.prepare (spec48k()));
    probe.wetValue = 1.0f;
    StereoBlock first (32);
    run (probe, first);
    probe.setParameter (4, 1.0f);
    StereoBlock second (32);
    run (probe, second);
    // Dry is 0 and wet ramps 1/32 per sample, reaching the target on the 32nd sample.
    EXPECT_NEAR (second.left[0], 1.0f / 32.0f, 1e-6f);
    EXPECT_NEAR (second.left[15], 16.0f / 32.0f, 1e-6f);
    EXPECT_NEAR (second.left[31], 1.0f, 1e-6f);
}

// 20 ms is 960 samples, one time constant, which covers about 0.632 of the way. The level goes
// from 1 to about 4.16 and the frequency from 100 Hz to about 577 Hz; a linear path would put it
// near 1048 Hz.
TEST (EffectBase, SmoothingCoversOneMinusOneOverEIn20Ms)
{
    ProbeEffect probe;
    ASSERT_TRUE (probe.prepare (spec48k()));
    StereoBlock block (32);
    run (probe, block);
    // Snapped to the targets at the first control point.
    EXPECT_EQ (probe.getCurrentValue (0), 1.0f);
    EXPECT_EQ (probe.getCurrentValue (1), 100.0f);

    probe.setParameter (0, 6.0f);
    probe.setParameter (1, 1600.0f);
    StereoBlock span (960); // 30 control points
    run (probe, span);

    const double covered = 1.0 - std::exp (-1.0);
    EXPECT_NEAR ((probe.getCurrentValue (0) - 1.0) / 5.0, covered, 0.01);
    // The logarithmic row moves in log2: 100 Hz to 1600 Hz is four octaves.
    EXPECT_NEAR (std::log2 (probe.getCurrentValue (1) / 100.0) / 4.0, covered, 0.01);

    // One second is 50 time constants. The exact comparison afterwards requires the smoother to
    // land on its target, not just to come close.
    StereoBlock rest (48000);
    run (probe, rest);
    EXPECT_EQ (probe.getCurrentValue (0), 6.0f);
    EXPECT_EQ (probe.getCurrentValue (1), 1600.0f);
}

TEST (EffectBase, ParameterTableRules)
{
    ProbeEffect probe;
    EXPECT_STREQ (probe.getId(), "probe");
    EXPECT_EQ (probe.getNumParameters(), probeRows);

    probe.setParameter (3, 99.0f);
    EXPECT_EQ (probe.getParameter (3), 30.0f);
    // Choice rows round to the nearest index: 0.6 goes up to 1 and 1.49 comes down to 1.
    probe.setParameter (2, 0.6f);
    EXPECT_EQ (probe.getParameter (2), 1.0f);
    probe.setParameter (2, 1.49f);
    EXPECT_EQ (probe.getParameter (2), 1.0f);
    // NaN is ignored and the earlier 30 stays. Comparisons with NaN are false, so a plain clamp
    // could let it through.
    probe.setParameter (3, std::nanf (""));
    EXPECT_EQ (probe.getParameter (3), 30.0f);
    // With an index outside the table, writes do nothing, a read gives 0 and the row lookup falls
    // back to row 0.
    probe.setParameter (-1, 1.0f);
    probe.setParameter (probeRows, 1.0f);
    EXPECT_EQ (probe.getParameter (probeRows), 0.0f);
    EXPECT_STREQ (probe.getParameterInfo (99).id, "probe.level");

    EXPECT_EQ (probe.findParameter ("probe.gain"), 3);
    EXPECT_EQ (probe.findParameter ("gain"), 3);
    EXPECT_EQ (probe.findParameter ("reverb.gain"), -1);
    EXPECT_EQ (probe.findParameter ("nothing"), -1);
    EXPECT_EQ (probe.findParameter (nullptr), -1);
}

// The mode row is marked as not live, so its new value is held back: process keeps using the
// applied one until applyParameterChanges takes it over and resets once.
TEST (EffectBase, ResetRowsWaitForApplyThenReset)
{
    ProbeEffect probe;
    ASSERT_TRUE (probe.prepare (spec48k()));
    StereoBlock block (64);
    run (probe, block);
    const int resetsBefore = probe.resets;

    probe.setParameter (2, 2.0f);
    EXPECT_TRUE (probe.hasPendingResetChange());
    run (probe, block);
    EXPECT_EQ (probe.getCurrentValue (2), 0.0f); // still the applied value

    probe.applyParameterChanges();
    EXPECT_FALSE (probe.hasPendingResetChange());
    EXPECT_EQ (probe.resets, resetsBefore + 1);
    run (probe, block);
    EXPECT_EQ (probe.getCurrentValue (2), 2.0f);

    // A live row needs no reset.
    probe.setParameter (3, 5.0f);
    EXPECT_FALSE (probe.hasPendingResetChange());
    probe.applyParameterChanges();
    EXPECT_EQ (probe.resets, resetsBefore + 1);
}

// Each refused spec breaks one limit: rate too low, rate 1 Hz too high, no samples per block,
// three channels, no channels. Processing an unprepared effect must leave the block as it was and
// run no chunk.
TEST (EffectBase, UnsupportedSpecsLeaveTheEffectUnpreparedAndTheAudioUntouched)
{
    const std::vector<EffectSpec> refused = {
        { 22050.0, 512, 2, 1 }, { 192001.0, 512, 2, 1 }, { 48000.0, 0, 2, 1 }, { 48000.0, 512, 3, 1 },
        { 48000.0, 512, 0, 1 },
    };
    for (const auto& spec : refused)
    {
        ProbeEffect probe;
        EXPECT_FALSE (probe.prepare (spec)) << spec.sampleRate << " " << spec.maxBlockSize << " " << spec.numChannels;
        EXPECT_FALSE (probe.isPrepared());
        probe.wetValue = 5.0f;
        StereoBlock block (16, 0.5f);
        run (probe, block);
        EXPECT_EQ (block.left[3], 0.5f);
        EXPECT_TRUE (probe.chunks.empty());
    }
    ProbeEffect edge;
    EXPECT_TRUE (edge.prepare ({ 44100.0, 1, 1, 1 }));
    EXPECT_TRUE (edge.prepare ({ 192000.0, 1, 2, 1 }));
}

// The base delays the dry signal by the reported latency to keep it in line with the wet one. The
// second impulse goes in at 30, in the first chunk, and comes out at 35, in the second, so the
// delay has to carry over a chunk boundary.
TEST (EffectBase, LatencyDelaysTheDrySignal)
{
    ProbeEffect probe (5);
    probe.setParameter (4, 0.0f); // pure dry
    ASSERT_TRUE (probe.prepare (spec48k()));
    EXPECT_EQ (probe.getLatencySamples(), 5);
    EXPECT_TRUE (probe.takeLatencyChanged());
    EXPECT_FALSE (probe.takeLatencyChanged());
    EXPECT_GT (probe.getMemoryBytes(), 0u);

    StereoBlock block (40);
    block.left[0] = 1.0f;
    block.left[30] = 2.0f;
    run (probe, block);
    for (int i = 0; i < 40; ++i)
    {
        const float expected = i == 5 ? 1.0f : (i == 35 ? 2.0f : 0.0f);
        ASSERT_EQ (block.left[static_cast<std::size_t> (i)], expected) << i;
    }
}

TEST (EffectBase, DenormalModeIsSetInsideAndRestoredAfter)
{
#if defined(KVL_FX_HAS_MXCSR)
    ProbeEffect probe;
    ASSERT_TRUE (probe.prepare (spec48k()));
    probe.passThrough = true;
    probe.probeInput = 2e-38f; // half of it is a denormal

    // 0x8000 flushes denormal results to zero and 0x0040 treats denormal inputs as zero. Clearing
    // both makes the starting state known.
    const unsigned int before = _mm_getcsr() & ~0x8040u; // neither flag set on entry
    _mm_setcsr (before);
    StereoBlock block (64, 1e-39f);
    run (probe, block);
    // The whole register is compared, so the sticky exception flags must come back as well as the
    // two mode bits.
    EXPECT_EQ (_mm_getcsr(), before);
    EXPECT_EQ (probe.seenInside, 0.0f);

    const unsigned int withFlags = before | 0x8040u;
    _mm_setcsr (withFlags);
    run (probe, block);
    EXPECT_EQ (_mm_getcsr(), withFlags);
    // Both flags have to be off again here, or the last check, which expects a denormal to
    // survive, would fail.
    _mm_setcsr (before);

    {
        kvl::fx::DenormalScope scope;
        volatile float tiny = 1e-40f;
        EXPECT_EQ (tiny * 1.0f, 0.0f);
    }
    volatile float tiny = 1e-40f;
    EXPECT_NE (tiny * 1.0f, 0.0f);
#else
    GTEST_SKIP() << "no MXCSR on this processor";
#endif
}

// A Lagrange read through four points reproduces a cubic apart from rounding, so p serves as the
// reference between samples. 40 writes into 64 slots do not wrap.
TEST (DelayLine, LagrangeReadsAreExactOnACubic)
{
    auto p = [] (double n) { return 0.001 * n * n * n - 0.02 * n * n + n; };
    for (bool exact : { false, true })
    {
        kvl::fx::detail::DelayLine line;
        line.prepare (60, exact);
        EXPECT_EQ (line.isExactSize(), exact);
        EXPECT_EQ (line.getSize(), 64); // 60 + 4, a power of two either way
        const int written = 40;
        for (int n = 0; n < written; ++n)
            line.write (static_cast<float> (p (n)));
        // The sample about to be written is n = written; delay d reads p(written - d).
        for (double d : { 5.3, 17.75, 2.5, 30.01 })
        {
            const double expected = p (written - d);
            EXPECT_NEAR (line.read (static_cast<float> (d)), expected, std::abs (expected) * 1e-4) << d;
        }
        // Whole delays must return the stored sample with no interpolation error, hence the exact
        // comparison.
        for (int d = 1; d <= written; ++d)
        {
            ASSERT_EQ (line.read (float (d)), static_cast<float> (p (written - d))) << d;
            ASSERT_EQ (line.readWhole (d), line.read (float (d))) << d;
        }
        // The second argument moves the reference point forward: delay 3 seen from two samples
        // ahead is sample 40 + 2 - 3 = 39, the newest one written.
        EXPECT_EQ (line.readAhead (3.0f, 2), static_cast<float> (p (written + 2 - 3)));
    }
}

// 30 writes into 14 slots go round twice and overwrite two more, leaving samples 16 to 29. Delay d
// then gives 30 - d, so 1 reads 29 and 10 reads 20.
TEST (DelayLine, ExactLinesWrapAndClearOnlyWhatWasWritten)
{
    kvl::fx::detail::DelayLine line;
    line.prepare (10, true);
    EXPECT_EQ (line.getSize(), 14);
    for (int n = 0; n < 30; ++n)
        line.write (float (n));
    EXPECT_EQ (line.getFilled(), 14);
    EXPECT_EQ (line.read (1.0f), 29.0f);
    EXPECT_EQ (line.read (10.0f), 20.0f);
    EXPECT_NEAR (line.read (4.5f), 25.5f, 1e-5f);

    line.clear();
    EXPECT_EQ (line.getFilled(), 0);
    for (int d = 1; d <= 10; ++d)
        ASSERT_EQ (line.read (float (d)), 0.0f);
    line.write (7.0f);
    EXPECT_EQ (line.getFilled(), 1);
    EXPECT_EQ (line.read (1.0f), 7.0f);

    kvl::fx::detail::DelayLine pow2;
    pow2.prepare (100, false);
    EXPECT_EQ (pow2.getSize(), 128);
}
