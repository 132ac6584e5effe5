// The slowest block of the worst-block render (see WorstBlockRender.h), every block timed by the
// thread's CPU time, so a pause of the scheduler on a loaded machine does not count:
//  - BM_WorstBlock: one 60 s render: mean, 99.9th percentile and slowest block, the slowest block
//    among those during which the thread was never switched out (a switch refills its caches), and
//    the allocations counted after the first second (malloc, calloc, realloc, new). With
//    SOLVANTRIX_BENCH_WORST set it lists the 30 slowest blocks and where they fall in the chord cycle.
//  - BM_WorstBlockRepeated: the same render five times, each in a fresh processor. A block's least
//    time over the runs is what the engine's work in it costs; what one run adds on top is the
//    machine's (another process on the core's sibling, a cold cache after an interrupt). It reports
//    the figures of each run (their range) and of the least times, how far the runs agree on which
//    blocks are slowest, and the least cost of blocks with a note start, a note end or an envelope
//    stage change against the mean. Argument ftz=1 also sets flush-to-zero and denormals-are-zero on
//    the calling thread, to show the processor sets them itself. SOLVANTRIX_BENCH_WORST lists the
//    slowest blocks by least time with the work each did; SOLVANTRIX_BENCH_WORST_CSV=<file> writes
//    every block's record. PerfWindow below lets perf sample chosen blocks only.

#include "AllocationProbe.h"
#include "WorstBlockRender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <xmmintrin.h>

namespace
{
using namespace solvantrix;
using solvantrix::bench::threadContextSwitches;
using solvantrix::bench::threadPageFaults;
using solvantrix::bench::threadSeconds;
using R = solvantrix::bench::WorstBlockRender;

void BM_WorstBlock (benchmark::State& state)
{
    {
        // The probe must see an allocation, or its zero below means nothing.
        const auto before = solvantrix::bench::countedAllocations();
        {
            solvantrix::bench::AllocationScope probe;
            std::vector<int> grown;
            grown.push_back (1);
            benchmark::DoNotOptimize (grown.data());
            void* p = std::realloc (std::malloc (8), 64);
            benchmark::DoNotOptimize (p);
            std::free (p);
        }
        if (solvantrix::bench::countedAllocations() - before < 3)
        {
            state.SkipWithError ("the allocation probe counts nothing");
            return;
        }
    }

    for (auto _ : state)
    {
        auto processor = R::makeProcessor();
        auto& p = *processor;

        juce::AudioBuffer<float> buffer (2, R::blockSize);
        std::vector<double> times;
        std::vector<bool> disturbed; // the thread was switched out during the block: its caches were refilled
        times.reserve ((size_t)R::totalBlocks);
        disturbed.reserve ((size_t)R::totalBlocks);
        const auto allocationsBefore = solvantrix::bench::countedAllocations();
        size_t allocationsAfterWarmUp = 0;

        for (int b = 0; b < R::totalBlocks; ++b)
        {
            juce::MidiBuffer midi; // filled before the clock starts
            R::fillMidi (b, midi);

            if (b == R::warmUpBlocks)
                allocationsAfterWarmUp = solvantrix::bench::countedAllocations();

            const auto switchesBefore = threadContextSwitches();
            const auto start = threadSeconds();
            {
                solvantrix::bench::AllocationScope probe;
                p.processBlock (buffer, midi);
            }
            times.push_back (threadSeconds() - start);
            disturbed.push_back (threadContextSwitches() != switchesBefore);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        if (std::getenv ("SOLVANTRIX_BENCH_WORST") != nullptr)
        {
            std::vector<std::pair<double, int>> order;
            for (int b = R::warmUpBlocks; b < R::totalBlocks; ++b)
                order.push_back ({ times[(size_t)b], b });
            std::sort (order.rbegin(), order.rend());
            for (int k = 0; k < 30; ++k)
                std::fprintf (stderr, "%8.1f us  block %6d  phase %3d\n", order[(size_t)k].first * 1e6,
                              order[(size_t)k].second, order[(size_t)k].second % R::chordBlocks);
        }

        const auto warmUpAllocations = allocationsAfterWarmUp - allocationsBefore;
        const auto laterAllocations = solvantrix::bench::countedAllocations() - allocationsAfterWarmUp;
        double worstUndisturbed = 0.0;
        int disturbedBlocks = 0;
        for (int b = R::warmUpBlocks; b < R::totalBlocks; ++b)
        {
            if (disturbed[(size_t)b])
                ++disturbedBlocks;
            else
                worstUndisturbed = std::max (worstUndisturbed, times[(size_t)b]);
        }
        std::vector<double> measured (times.begin() + R::warmUpBlocks, times.end());
        double sum = 0.0;
        for (auto t : measured)
            sum += t;
        const auto mean = sum / (double)measured.size();
        std::sort (measured.begin(), measured.end());
        const auto p999 = measured[(size_t)((double)(measured.size() - 1) * 0.999)];
        const auto worst = measured.back();

        state.counters["mean_us"] = mean * 1.0e6;
        state.counters["p999_us"] = p999 * 1.0e6;
        state.counters["max_us"] = worst * 1.0e6;
        state.counters["p999_over_mean"] = p999 / mean;
        state.counters["max_over_mean"] = worst / mean;
        state.counters["max_over_mean_undisturbed"] = worstUndisturbed / mean;
        state.counters["disturbed_blocks"] = (double)disturbedBlocks;
        state.counters["allocations_warmup"] = (double)warmUpAllocations;
        state.counters["allocations"] = (double)laterAllocations;
    }
}

//==============================================================================
// What the engine did in one block, read from its state before and after the block (outside the clock).
struct BlockWork
{
    int noteOns = 0, noteOffs = 0;
    int voicesBefore = 0, voicesAfter = 0;
    int ampStageChanges = 0, filterStageChanges = 0;
    int voiceLfoDraws = 0, globalLfoDraws = 0; // sample-and-hold and random draws (a wrap of the phase)
    int modulationSteps = 0;
    int quality = 0;
};

struct EngineSnapshot
{
    std::array<int32_t, SynthEngine::maxVoices> amp{}, filter{};
    std::array<std::array<uint32_t, 4>, SynthEngine::maxVoices> voiceLfo{};
    std::array<uint32_t, 4> globalLfo{};
    uint64_t steps = 0;
    int voices = 0;

    explicit EngineSnapshot (const SynthEngine& e) noexcept
    {
        for (int v = 0; v < SynthEngine::maxVoices; ++v)
        {
            const auto& voice = e.getVoice (v);
            amp[(size_t)v] = voice.ampEnvelope.stage;
            filter[(size_t)v] = voice.filterEnvelope.stage;
            for (int k = 0; k < 4; ++k)
                voiceLfo[(size_t)v][(size_t)k] = voice.lfos[k].state;
        }
        for (int k = 0; k < 4; ++k)
            globalLfo[(size_t)k] = e.getGlobalLfo (k).state;
        steps = e.getModulationStepCount();
        voices = e.countSoundingVoices();
    }
};

BlockWork compare (const EngineSnapshot& a, const EngineSnapshot& b) noexcept
{
    BlockWork w;
    w.voicesBefore = a.voices;
    w.voicesAfter = b.voices;
    w.modulationSteps = (int)(b.steps - a.steps);
    for (size_t v = 0; v < a.amp.size(); ++v)
    {
        w.ampStageChanges += a.amp[v] != b.amp[v] ? 1 : 0;
        w.filterStageChanges += a.filter[v] != b.filter[v] ? 1 : 0;
        for (size_t k = 0; k < 4; ++k)
            w.voiceLfoDraws += a.voiceLfo[v][k] != b.voiceLfo[v][k] ? 1 : 0;
    }
    for (size_t k = 0; k < 4; ++k)
        w.globalLfoDraws += a.globalLfo[k] != b.globalLfo[k] ? 1 : 0;
    return w;
}

double percentile (std::vector<double> values, double fraction)
{
    std::sort (values.begin(), values.end());
    return values[(size_t)((double)(values.size() - 1) * fraction)];
}

double mean (const std::vector<double>& values)
{
    double sum = 0.0;
    for (auto v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / (double)values.size();
}

// Blocks of the measured part ordered slowest first.
std::vector<int> slowest (const std::vector<double>& times, int count)
{
    std::vector<int> order;
    for (int b = R::warmUpBlocks; b < R::totalBlocks; ++b)
        order.push_back (b);
    std::partial_sort (order.begin(), order.begin() + count, order.end(),
                       [&] (int x, int y) { return times[(size_t)x] > times[(size_t)y]; });
    order.resize ((size_t)count);
    return order;
}

// With SOLVANTRIX_BENCH_PERF_CTL and _ACK naming the control and acknowledgement FIFOs of
// `perf record -D -1 --control=fifo:CTL,ACK`, perf samples only the blocks at one place of the chord
// cycle (SOLVANTRIX_BENCH_PERF_PHASE, 0 = the block that changes the chord), so what those blocks do
// more than the others shows as the difference of two recordings.
class PerfWindow
{
public:
    PerfWindow()
    {
        const char* control = std::getenv ("SOLVANTRIX_BENCH_PERF_CTL");
        const char* ack = std::getenv ("SOLVANTRIX_BENCH_PERF_ACK");
        if (control != nullptr && ack != nullptr)
        {
            controlFile = std::fopen (control, "w");
            ackFile = controlFile != nullptr ? std::fopen (ack, "r") : nullptr;
        }
        if (const char* p = std::getenv ("SOLVANTRIX_BENCH_PERF_PHASE"))
            phase = std::atoi (p);
    }

    ~PerfWindow()
    {
        if (ackFile != nullptr)
            std::fclose (ackFile);
        if (controlFile != nullptr)
            std::fclose (controlFile);
    }

    PerfWindow (const PerfWindow&) = delete;
    PerfWindow& operator= (const PerfWindow&) = delete;

    bool wants (int block) const noexcept
    {
        return ackFile != nullptr && block >= R::warmUpBlocks && block % R::chordBlocks == phase;
    }

    void send (const char* command) noexcept
    {
        char reply[16];
        std::fputs (command, controlFile);
        std::fflush (controlFile);
        if (std::fgets (reply, sizeof (reply), ackFile) == nullptr)
            return;
    }

private:
    FILE* controlFile = nullptr;
    FILE* ackFile = nullptr;
    int phase = 0;
};

void BM_WorstBlockRepeated (benchmark::State& state)
{
    const bool ftz = state.range (0) != 0;
    constexpr int runs = 5;
    constexpr int topCount = 30;
    const auto blocks = (size_t)R::totalBlocks;

    for (auto _ : state)
    {
        const auto savedMxcsr = _mm_getcsr();
        if (ftz)
            _mm_setcsr (savedMxcsr | 0x8040); // FTZ | DAZ

        std::vector<std::vector<double>> times (runs, std::vector<double> (blocks));
        std::vector<std::vector<bool>> disturbed (runs, std::vector<bool> (blocks));
        std::vector<std::vector<bool>> faulted (runs, std::vector<bool> (blocks));
        std::vector<BlockWork> work (blocks);
        PerfWindow perf;

        for (int r = 0; r < runs; ++r)
        {
            auto processor = R::makeProcessor();
            auto& p = *processor;
            juce::AudioBuffer<float> buffer (2, R::blockSize);

            for (size_t b = 0; b < blocks; ++b)
            {
                juce::MidiBuffer midi;
                R::fillMidi ((int)b, midi);
                const EngineSnapshot before (p.getEngine());

                const bool sampled = perf.wants ((int)b);
                if (sampled)
                    perf.send ("enable\n");

                const auto faultsBefore = threadPageFaults();
                const auto switchesBefore = threadContextSwitches();
                const auto start = threadSeconds();
                p.processBlock (buffer, midi);
                times[(size_t)r][b] = threadSeconds() - start;
                faulted[(size_t)r][b] = threadPageFaults() != faultsBefore;

                if (sampled)
                    perf.send ("disable\n");
                disturbed[(size_t)r][b] = threadContextSwitches() != switchesBefore;
                benchmark::DoNotOptimize (buffer.getReadPointer (0));

                if (r == 0)
                {
                    work[b] = compare (before, EngineSnapshot (p.getEngine()));
                    for (const auto metadata : midi)
                    {
                        const auto m = metadata.getMessage();
                        work[b].noteOns += m.isNoteOn() ? 1 : 0;
                        work[b].noteOffs += m.isNoteOff() ? 1 : 0;
                    }
                    work[b].quality = p.getAppliedQuality();
                }
            }
        }
        _mm_setcsr (savedMxcsr);

        // Each block's least time over the runs, and each run's own figures, over the measured blocks.
        std::vector<double> least (blocks, 1.0e9);
        for (size_t b = 0; b < blocks; ++b)
            for (int r = 0; r < runs; ++r)
                least[b] = std::min (least[b], times[(size_t)r][b]);
        const std::vector<double> leastMeasured (least.begin() + R::warmUpBlocks, least.end());
        const auto leastMean = mean (leastMeasured);

        double runMaxLo = 1e9, runMaxHi = 0, runP999Lo = 1e9, runP999Hi = 0, runCleanLo = 1e9, runCleanHi = 0;
        double meanLo = 1e9, meanHi = 0, noFaultLo = 1e9, noFaultHi = 0;
        int faultedBlocks = 0;
        for (int r = 0; r < runs; ++r)
        {
            const std::vector<double> measured (times[(size_t)r].begin() + R::warmUpBlocks, times[(size_t)r].end());
            const auto m = mean (measured);
            double clean = 0.0, noFault = 0.0;
            for (size_t b = (size_t)R::warmUpBlocks; b < blocks; ++b)
            {
                if (!disturbed[(size_t)r][b])
                    clean = std::max (clean, times[(size_t)r][b]);
                if (!disturbed[(size_t)r][b] && !faulted[(size_t)r][b])
                    noFault = std::max (noFault, times[(size_t)r][b]);
                faultedBlocks += faulted[(size_t)r][b] ? 1 : 0;
            }
            noFaultLo = std::min (noFaultLo, noFault / m);
            noFaultHi = std::max (noFaultHi, noFault / m);
            const auto maxRatio = *std::max_element (measured.begin(), measured.end()) / m;
            const auto p999Ratio = percentile (measured, 0.999) / m;
            runMaxLo = std::min (runMaxLo, maxRatio);
            runMaxHi = std::max (runMaxHi, maxRatio);
            runP999Lo = std::min (runP999Lo, p999Ratio);
            runP999Hi = std::max (runP999Hi, p999Ratio);
            runCleanLo = std::min (runCleanLo, clean / m);
            runCleanHi = std::max (runCleanHi, clean / m);
            meanLo = std::min (meanLo, m);
            meanHi = std::max (meanHi, m);
        }

        // How many of each run's slowest blocks are among the slowest of the first run: all of them when
        // the cost is the engine's, next to none when it is the machine's.
        const auto firstTop = slowest (times[0], topCount);
        double overlap = 0.0;
        for (int r = 1; r < runs; ++r)
        {
            const auto top = slowest (times[(size_t)r], topCount);
            for (int b : top)
                overlap += std::find (firstTop.begin(), firstTop.end(), b) != firstTop.end() ? 1.0 : 0.0;
        }
        overlap /= (double)((runs - 1) * topCount);

        // The least cost of blocks by the work they did, against the mean block.
        const auto classMean = [&] (auto&& member)
        {
            std::vector<double> selected;
            for (size_t b = (size_t)R::warmUpBlocks; b < blocks; ++b)
                if (member (work[b]))
                    selected.push_back (least[b]);
            return mean (selected) / leastMean;
        };

        state.counters["mean_us_lo"] = meanLo * 1.0e6;
        state.counters["mean_us_hi"] = meanHi * 1.0e6;
        state.counters["run_max_over_mean_lo"] = runMaxLo;
        state.counters["run_max_over_mean_hi"] = runMaxHi;
        state.counters["run_max_undisturbed_over_mean_lo"] = runCleanLo;
        state.counters["run_max_undisturbed_over_mean_hi"] = runCleanHi;
        state.counters["run_max_no_switch_or_fault_over_mean_lo"] = noFaultLo;
        state.counters["run_max_no_switch_or_fault_over_mean_hi"] = noFaultHi;
        state.counters["faulted_blocks_per_run"] = (double)faultedBlocks / runs;
        state.counters["run_p999_over_mean_lo"] = runP999Lo;
        state.counters["run_p999_over_mean_hi"] = runP999Hi;
        state.counters["least_mean_us"] = leastMean * 1.0e6;
        state.counters["least_max_over_mean"] =
            *std::max_element (leastMeasured.begin(), leastMeasured.end()) / leastMean;
        state.counters["least_p999_over_mean"] = percentile (leastMeasured, 0.999) / leastMean;
        state.counters["slowest_30_agreement"] = overlap;
        state.counters["note_on_over_mean"] = classMean ([] (const BlockWork& w) { return w.noteOns > 0; });
        state.counters["stage_change_over_mean"] = classMean (
            [] (const BlockWork& w) { return w.noteOns == 0 && w.ampStageChanges + w.filterStageChanges > 0; });
        state.counters["quiet_over_mean"] = classMean (
            [] (const BlockWork& w) { return w.noteOns + w.noteOffs + w.ampStageChanges + w.filterStageChanges == 0; });

        if (std::getenv ("SOLVANTRIX_BENCH_WORST") != nullptr)
        {
            std::fprintf (stderr, "slowest blocks by least time of %d runs (us), then each run's time\n", runs);
            for (int b : slowest (least, topCount))
            {
                const auto& w = work[(size_t)b];
                std::fprintf (
                    stderr,
                    "%7.1f  block %5d phase %3d  on %d off %d voices %2d->%2d amp %d flt %d lfo %d/%d steps %d q %d |",
                    least[(size_t)b] * 1e6, b, b % R::chordBlocks, w.noteOns, w.noteOffs, w.voicesBefore, w.voicesAfter,
                    w.ampStageChanges, w.filterStageChanges, w.voiceLfoDraws, w.globalLfoDraws, w.modulationSteps,
                    w.quality);
                for (int r = 0; r < runs; ++r)
                    std::fprintf (stderr, " %6.1f", times[(size_t)r][(size_t)b] * 1e6);
                std::fprintf (stderr, "\n");
            }
        }

        if (const char* path = std::getenv ("SOLVANTRIX_BENCH_WORST_CSV"))
            if (auto* file = std::fopen (path, "w"))
            {
                std::fprintf (
                    file, "block,phase,note_ons,note_offs,voices_before,voices_after,amp_stage_changes,"
                          "filter_stage_changes,voice_lfo_draws,global_lfo_draws,modulation_steps,quality,least_us");
                for (int r = 0; r < runs; ++r)
                    std::fprintf (file, ",run%d_us,run%d_switched,run%d_faulted", r, r, r);
                std::fprintf (file, "\n");
                for (size_t b = 0; b < blocks; ++b)
                {
                    const auto& w = work[b];
                    std::fprintf (file, "%zu,%zu,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2f", b, b % (size_t)R::chordBlocks,
                                  w.noteOns, w.noteOffs, w.voicesBefore, w.voicesAfter, w.ampStageChanges,
                                  w.filterStageChanges, w.voiceLfoDraws, w.globalLfoDraws, w.modulationSteps, w.quality,
                                  least[b] * 1e6);
                    for (int r = 0; r < runs; ++r)
                        std::fprintf (file, ",%.2f,%d,%d", times[(size_t)r][b] * 1e6, disturbed[(size_t)r][b] ? 1 : 0,
                                      faulted[(size_t)r][b] ? 1 : 0);
                    std::fprintf (file, "\n");
                }
                std::fclose (file);
            }
    }
}
} // namespace

BENCHMARK (BM_WorstBlock)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (BM_WorstBlockRepeated)->ArgName ("ftz")->DenseRange (0, 1)->Iterations (1)->Unit (benchmark::kSecond);
