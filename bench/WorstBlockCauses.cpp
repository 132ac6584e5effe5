// What makes the slowest blocks of the worst-block render (WorstBlockRender.h) slow. The thread is
// pinned to the CPU it runs on, and around every block, outside the timed region, the bench reads that
// CPU's interrupt counts (/proc/interrupts, the local timer "LOC" apart), its softirq counts
// (/proc/softirqs), its steal time (/proc/stat, in clock ticks), the thread's context switches and page
// faults, and the instructions the thread retired in the block (perf_event_open, when the machine
// exposes the counter; -1 otherwise). A block during which any of those happened (an interrupt, a
// softirq, a steal tick, a switch or a fault) is "disturbed": its time includes the machine's work,
// or caches the machine's work refilled.
//
// BM_WorstBlockCauses reports, over the same 60 s render: the raw mean, 99.9th percentile and maximum,
// the same figures over the undisturbed blocks only, how many of the 30 slowest blocks were disturbed
// and by what, and the mean time of blocks with and without an interrupt. The readings between blocks
// cost the render its warm caches, so its mean is higher than BM_WorstBlock's: use it to attribute the
// slow blocks, BM_WorstBlock for the raw figure. SOLVANTRIX_BENCH_WORST lists the 30 slowest blocks with
// their readings; SOLVANTRIX_BENCH_CAUSES_CSV=<file> writes every block's.

#include "WorstBlockRender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/perf_event.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
using R = solvantrix::bench::WorstBlockRender;
using solvantrix::bench::threadContextSwitches;
using solvantrix::bench::threadPageFaults;
using solvantrix::bench::threadSeconds;

// A /proc file read whole through one descriptor kept open (reading from 0 regenerates it).
class ProcFile
{
public:
    explicit ProcFile (const char* path) : fd (::open (path, O_RDONLY)) {}
    ~ProcFile()
    {
        if (fd >= 0)
            ::close (fd);
    }
    ProcFile (const ProcFile&) = delete;
    ProcFile& operator= (const ProcFile&) = delete;

    const char* read() noexcept
    {
        if (fd < 0)
            return nullptr;
        // A /proc table comes a page or so per read: read on until its end.
        size_t used = 0;
        while (used < text.size() - 1)
        {
            const auto n = ::pread (fd, text.data() + used, text.size() - 1 - used, (off_t)used);
            if (n < 0)
                return nullptr;
            if (n == 0)
                break;
            used += (size_t)n;
        }
        text[used] = 0;
        return text.data();
    }

private:
    int fd;
    std::vector<char> text = std::vector<char> (1 << 18);
};

// The column of one CPU in a table like /proc/interrupts: "CPU0 CPU1 ..." then "NAME: n0 n1 ... text".
// Sums the column over every row, and gives the row named `row` apart.
struct CpuColumn
{
    long long total = 0, named = 0;
};

CpuColumn readCpuColumn (const char* text, int column, const char* row) noexcept
{
    CpuColumn result;
    if (text == nullptr)
        return result;
    const char* line = std::strchr (text, '\n'); // skip the header
    const auto rowLength = std::strlen (row);
    while (line != nullptr && *line != 0)
    {
        ++line;
        const char* p = line;
        while (*p == ' ')
            ++p;
        const char* name = p;
        const char* colon = std::strchr (p, ':');
        const char* end = std::strchr (p, '\n');
        if (colon == nullptr || (end != nullptr && colon > end))
            break;
        p = colon + 1;
        long long value = -1;
        for (int c = 0; c <= column; ++c)
        {
            char* next = nullptr;
            const auto v = std::strtoll (p, &next, 10);
            if (next == p || (end != nullptr && next > end))
            {
                value = -1;
                break;
            }
            value = v;
            p = next;
        }
        if (value >= 0)
        {
            result.total += value;
            if ((size_t)(colon - name) == rowLength && std::strncmp (name, row, rowLength) == 0)
                result.named += value;
        }
        line = end;
    }
    return result;
}

// The steal ticks of one CPU from /proc/stat ("cpuN user nice system idle iowait irq softirq steal").
long long readSteal (const char* text, int cpu) noexcept
{
    if (text == nullptr)
        return -1;
    char label[16];
    std::snprintf (label, sizeof (label), "\ncpu%d ", cpu);
    const char* p = std::strstr (text, label);
    if (p == nullptr)
        return -1;
    p += std::strlen (label);
    long long value = -1;
    for (int field = 0; field < 8; ++field)
    {
        char* next = nullptr;
        value = std::strtoll (p, &next, 10);
        if (next == p)
            return -1;
        p = next;
    }
    return value;
}

// The instructions retired by this thread in user space, when the machine exposes the counter.
class InstructionCounter
{
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof (attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd = (int)syscall (SYS_perf_event_open, &attr, 0, -1, -1, 0);
        if (fd >= 0)
            ioctl (fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    ~InstructionCounter()
    {
        if (fd >= 0)
            ::close (fd);
    }
    InstructionCounter (const InstructionCounter&) = delete;
    InstructionCounter& operator= (const InstructionCounter&) = delete;

    bool available() const noexcept { return fd >= 0; }

    long long read() const noexcept
    {
        long long value = -1;
        if (fd < 0 || ::read (fd, &value, sizeof (value)) != (ssize_t)sizeof (value))
            return -1;
        return value;
    }

private:
    int fd = -1;
};

// A fixed piece of work in registers only (a chain of dependent multiply-adds, about 2 us), timed
// just before and just after each block: when the core itself runs slow (a busy sibling thread, the
// host's own work), the probe beside a slow block is slow too, whatever the processor did.
double probeSeconds() noexcept
{
    const auto start = threadSeconds();
    double x = 1.0;
    for (int i = 0; i < 2000; ++i)
        x = x * 0.999999 + 1.0e-7;
    benchmark::DoNotOptimize (x);
    return threadSeconds() - start;
}

double wallSeconds() noexcept
{
    timespec t{};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1.0e-9 * (double)t.tv_nsec;
}

struct Readings
{
    CpuColumn interrupts, softirqs;
    long long steal = 0, instructions = 0;
    long switches = 0, faults = 0;
};

struct BlockRecord
{
    double cpu = 0.0, wall = 0.0, probe = 0.0; // probe: the slower of the two beside the block
    long long interrupts = 0, timerInterrupts = 0, softirqs = 0, stealTicks = 0, instructions = -1;
    long switches = 0, faults = 0;

    bool disturbed() const noexcept
    {
        return interrupts > 0 || softirqs > 0 || stealTicks > 0 || switches > 0 || faults > 0;
    }
};

double percentileOf (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[(size_t)((double)(values.size() - 1) * fraction)];
}

double meanOf (const std::vector<double>& values)
{
    double sum = 0.0;
    for (auto v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / (double)values.size();
}

void BM_WorstBlockCauses (benchmark::State& state)
{
    const auto cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO (&one);
    if (cpu >= 0)
        CPU_SET ((size_t)cpu, &one);
    if (cpu < 0 || sched_setaffinity (0, sizeof (one), &one) != 0)
    {
        state.SkipWithError ("cannot pin the thread to its CPU");
        return;
    }

    ProcFile interruptsFile ("/proc/interrupts"), softirqsFile ("/proc/softirqs"), statFile ("/proc/stat");
    InstructionCounter instructions;

    const auto read = [&]
    {
        Readings r;
        r.interrupts = readCpuColumn (interruptsFile.read(), cpu, "LOC");
        r.softirqs = readCpuColumn (softirqsFile.read(), cpu, "TIMER");
        r.steal = readSteal (statFile.read(), cpu);
        r.instructions = instructions.read();
        r.switches = threadContextSwitches();
        r.faults = threadPageFaults();
        return r;
    };

    for (auto _ : state)
    {
        auto processor = R::makeProcessor();
        auto& p = *processor;
        juce::AudioBuffer<float> buffer (2, R::blockSize);
        std::vector<BlockRecord> records ((size_t)R::totalBlocks);

        for (int b = 0; b < R::totalBlocks; ++b)
        {
            juce::MidiBuffer midi;
            R::fillMidi (b, midi);

            const auto probeBefore = probeSeconds();
            const auto before = read();
            const auto wallStart = wallSeconds();
            const auto start = threadSeconds();
            p.processBlock (buffer, midi);
            const auto cpuTime = threadSeconds() - start;
            const auto wallTime = wallSeconds() - wallStart;
            const auto after = read();
            const auto probeAfter = probeSeconds();
            benchmark::DoNotOptimize (buffer.getReadPointer (0));

            auto& r = records[(size_t)b];
            r.cpu = cpuTime;
            r.wall = wallTime;
            r.probe = std::max (probeBefore, probeAfter);
            r.interrupts = after.interrupts.total - before.interrupts.total;
            r.timerInterrupts = after.interrupts.named - before.interrupts.named;
            r.softirqs = after.softirqs.total - before.softirqs.total;
            r.stealTicks = after.steal - before.steal;
            r.instructions =
                before.instructions >= 0 && after.instructions >= 0 ? after.instructions - before.instructions : -1;
            r.switches = after.switches - before.switches;
            r.faults = after.faults - before.faults;
        }

        std::vector<double> all, clean, withInterrupt, withoutInterrupt;
        int disturbedCount = 0;
        for (int b = R::warmUpBlocks; b < R::totalBlocks; ++b)
        {
            const auto& r = records[(size_t)b];
            all.push_back (r.cpu);
            (r.interrupts > 0 ? withInterrupt : withoutInterrupt).push_back (r.cpu);
            if (r.disturbed())
                ++disturbedCount;
            else
                clean.push_back (r.cpu);
        }
        const auto mean = meanOf (all);
        const auto cleanMean = meanOf (clean);

        std::vector<int> order;
        for (int b = R::warmUpBlocks; b < R::totalBlocks; ++b)
            order.push_back (b);
        constexpr int topCount = 30;
        std::partial_sort (order.begin(), order.begin() + topCount, order.end(),
                           [&] (int x, int y) { return records[(size_t)x].cpu > records[(size_t)y].cpu; });
        int topDisturbed = 0, topInterrupted = 0, topTimer = 0, topSteal = 0, topSwitched = 0;
        for (int k = 0; k < topCount; ++k)
        {
            const auto& r = records[(size_t)order[(size_t)k]];
            topDisturbed += r.disturbed() ? 1 : 0;
            topInterrupted += r.interrupts > 0 ? 1 : 0;
            topTimer += r.timerInterrupts > 0 ? 1 : 0;
            topSteal += r.stealTicks > 0 ? 1 : 0;
            topSwitched += r.switches > 0 ? 1 : 0;
        }

        // The same place of the chord cycle in the other cycles does the same work (the same MIDI, the
        // same notes): a slow block against the median of its peers, and the probes beside it against
        // the median probe.
        const auto peerMedian = [&] (int b, auto&& value)
        {
            std::vector<double> peers;
            for (int q = b % R::chordBlocks; q < R::totalBlocks; q += R::chordBlocks)
                if (q != b && q >= R::warmUpBlocks)
                    peers.push_back (value (records[(size_t)q]));
            return percentileOf (peers, 0.5);
        };
        std::vector<double> probes;
        for (int b = R::warmUpBlocks; b < R::totalBlocks; ++b)
            probes.push_back (records[(size_t)b].probe);
        const auto probeMedian = percentileOf (probes, 0.5);
        std::vector<double> topOverPeers, topProbe, topUndisturbedProbe;
        for (int k = 0; k < topCount; ++k)
        {
            const auto b = order[(size_t)k];
            const auto& r = records[(size_t)b];
            topOverPeers.push_back (r.cpu / peerMedian (b, [] (const BlockRecord& x) { return x.cpu; }));
            topProbe.push_back (r.probe / probeMedian);
            if (!r.disturbed())
                topUndisturbedProbe.push_back (r.probe / probeMedian);
        }

        // Instructions of the slowest blocks against the same place of the chord cycle in
        // the other cycles: the same work shows as the same count.
        double instructionRatio = -1.0;
        if (instructions.available())
        {
            std::vector<double> ratios;
            for (int k = 0; k < topCount; ++k)
            {
                const auto b = order[(size_t)k];
                const auto median = peerMedian (b, [] (const BlockRecord& x) { return (double)x.instructions; });
                if (median > 0.0 && records[(size_t)b].instructions >= 0)
                    ratios.push_back ((double)records[(size_t)b].instructions / median);
            }
            instructionRatio = meanOf (ratios);
        }

        state.counters["mean_us"] = mean * 1.0e6;
        state.counters["max_over_mean"] = percentileOf (all, 1.0) / mean;
        state.counters["p999_over_mean"] = percentileOf (all, 0.999) / mean;
        state.counters["undisturbed_blocks"] = (double)clean.size();
        state.counters["disturbed_blocks"] = (double)disturbedCount;
        state.counters["undisturbed_mean_us"] = cleanMean * 1.0e6;
        state.counters["undisturbed_max_over_mean"] = percentileOf (clean, 1.0) / mean;
        state.counters["undisturbed_p999_over_mean"] = percentileOf (clean, 0.999) / mean;
        state.counters["slowest_30_disturbed"] = topDisturbed;
        state.counters["slowest_30_interrupted"] = topInterrupted;
        state.counters["slowest_30_timer_tick"] = topTimer;
        state.counters["slowest_30_steal_tick"] = topSteal;
        state.counters["slowest_30_switched"] = topSwitched;
        state.counters["interrupted_over_not"] = meanOf (withInterrupt) / meanOf (withoutInterrupt);
        state.counters["interrupted_blocks"] = (double)withInterrupt.size();
        state.counters["slowest_30_instructions_over_peers"] = instructionRatio; // -1: no counter
        state.counters["slowest_30_time_over_peers"] = meanOf (topOverPeers);
        state.counters["slowest_30_probe_over_median"] = meanOf (topProbe);
        state.counters["slowest_30_undisturbed_probe_over_median"] = meanOf (topUndisturbedProbe);
        state.counters["probe_p999_over_median"] = percentileOf (probes, 0.999) / probeMedian;

        if (std::getenv ("SOLVANTRIX_BENCH_WORST") != nullptr)
        {
            std::fprintf (stderr, "cpu %d, instruction counter %s\n", cpu,
                          instructions.available() ? "on" : "not exposed");
            for (int k = 0; k < topCount; ++k)
            {
                const auto b = order[(size_t)k];
                const auto& r = records[(size_t)b];
                std::fprintf (
                    stderr,
                    "%7.1f us (wall %7.1f)  block %5d phase %3d  irq %lld (timer %lld) softirq %lld steal %lld "
                    "switch %ld fault %ld instr %lld probe %.2fx\n",
                    r.cpu * 1e6, r.wall * 1e6, b, b % R::chordBlocks, r.interrupts, r.timerInterrupts, r.softirqs,
                    r.stealTicks, r.switches, r.faults, r.instructions, r.probe / probeMedian);
            }
        }

        if (const char* path = std::getenv ("SOLVANTRIX_BENCH_CAUSES_CSV"))
            if (auto* file = std::fopen (path, "w"))
            {
                std::fprintf (file, "block,phase,cpu_us,wall_us,interrupts,timer_interrupts,softirqs,steal_ticks,"
                                    "switches,faults,instructions,probe_us\n");
                for (int b = 0; b < R::totalBlocks; ++b)
                {
                    const auto& r = records[(size_t)b];
                    std::fprintf (file, "%d,%d,%.2f,%.2f,%lld,%lld,%lld,%lld,%ld,%ld,%lld,%.3f\n", b,
                                  b % R::chordBlocks, r.cpu * 1e6, r.wall * 1e6, r.interrupts, r.timerInterrupts,
                                  r.softirqs, r.stealTicks, r.switches, r.faults, r.instructions, r.probe * 1e6);
                }
                std::fclose (file);
            }
    }
}
} // namespace

BENCHMARK (BM_WorstBlockCauses)->Iterations (1)->Unit (benchmark::kSecond);
