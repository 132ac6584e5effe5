// What the voices cost through the whole processor at 48 kHz, every block timed by the thread's
// CPU time (so a pause of the scheduler on a loaded machine does not count):
//  - BM_Voices: 0 (idle), 1, 4, 8, 16 and 64 held notes ("syn.voice.count" 64) of the default sound
//    and of the heavy patch (three saws, eight spread unison copies, driven ladder) at each quality
//    level, 512-sample blocks: the real-time factor, the voices that sound (the voice limit stops
//    the heavy patch at 38, and both at 16 at Ultra) and ns per sounding voice-sample;
//  - BM_Scaling: at Normal with the default sound, idle, 1, 4 and 8 notes rendered in turn block by
//    block, so that the machine's load weighs on all four alike: the cost ratios 1/8, 4/8, idle/1;
//  - BM_WorstBlock: 60 s of the default sound at Normal in 128-sample blocks, a 4-note chord changing
//    every 500 ms, all four LFOs and matrix slots routed: mean, 99.9th percentile and slowest block,
//    the slowest block among those during which the thread was never switched out (a switch refills
//    its caches), and the allocations counted after the first second (malloc, calloc, realloc, new). With
//    SOLVANTRIX_BENCH_WORST set it lists the 30 slowest blocks and where they fall in the chord
//    cycle (a cause in the engine shows as one recurring phase; a loaded machine as random ones).

#include "AllocationProbe.h"

#include "core/SolvantrixAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace
{
using solvantrix::SolvantrixAudioProcessor;

constexpr double sampleRate = 48000.0;

double threadSeconds() noexcept
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1.0e-9 * (double)t.tv_nsec;
}

// Voluntary and involuntary context switches of the calling thread so far.
long threadContextSwitches() noexcept
{
    rusage usage{};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

void set (SolvantrixAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::unique_ptr<SolvantrixAudioProcessor> makeProcessor (bool heavy, int quality, int blockSize)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false); // too large for the stack
    set (*processor, "main.quality", (float)quality);
    set (*processor, "syn.voice.count", 64.0f);

    if (heavy)
    {
        for (const char* id : { "syn.osc1.wave", "syn.osc2.wave", "syn.osc3.wave" })
            set (*processor, id, 2.0f);
        for (const char* id : { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3" })
            set (*processor, id, 100.0f);
        set (*processor, "syn.uni.voices", 8.0f);
        set (*processor, "syn.uni.spread", 100.0f);
        set (*processor, "syn.flt.mode", 0.0f); // ladder LP24
        set (*processor, "syn.flt.drive", 60.0f);
    }

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void holdNotes (SolvantrixAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int notes)
{
    juce::MidiBuffer midi;
    for (int n = 0; n < notes; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);

    // Past the attack and decay of the default sound, into the sustain the held notes stay in.
    midi.clear();
    for (int b = 0; b < 60; ++b)
        processor.processBlock (buffer, midi);
}

void BM_Voices (benchmark::State& state)
{
    const bool heavy = state.range (0) != 0;
    const int quality = (int)state.range (1);
    const int notes = (int)state.range (2);
    constexpr int blockSize = 512;

    auto processor = makeProcessor (heavy, quality, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    holdNotes (*processor, buffer, notes);

    double seconds = 0.0;
    int64_t samples = 0, voiceSamples = 0;

    for (auto _ : state)
    {
        const auto start = threadSeconds();
        processor->processBlock (buffer, midi);
        seconds += threadSeconds() - start;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        samples += blockSize;
        voiceSamples += (int64_t)processor->getEngine().countSoundingVoices() * blockSize;
    }

    state.counters["voices"] = processor->getEngine().countSoundingVoices();
    state.counters["ns_per_voice_sample"] = voiceSamples > 0 ? seconds * 1.0e9 / (double)voiceSamples : 0.0;
    state.counters["realtime_factor"] = seconds > 0.0 ? (double)samples / sampleRate / seconds : 0.0;
}

void BM_Scaling (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr int noteCounts[] = { 0, 1, 4, 8 };
    std::vector<std::unique_ptr<SolvantrixAudioProcessor>> processors;
    std::vector<juce::AudioBuffer<float>> buffers;
    double seconds[4]{};
    juce::MidiBuffer midi;

    for (int notes : noteCounts)
    {
        processors.push_back (makeProcessor (false, 1, blockSize));
        buffers.emplace_back (2, blockSize);
        holdNotes (*processors.back(), buffers.back(), notes);
    }

    // Each reading of the thread's CPU clock is a system call of about a microsecond, as long as an idle
    // block: a batch of blocks between two readings keeps it out of the figures.
    constexpr int blocksPerReading = 16;

    for (auto _ : state)
        for (size_t p = 0; p < processors.size(); ++p)
        {
            const auto start = threadSeconds();
            for (int b = 0; b < blocksPerReading; ++b)
            {
                processors[p]->processBlock (buffers[p], midi);
                benchmark::DoNotOptimize (buffers[p].getReadPointer (0));
            }
            seconds[p] += threadSeconds() - start;
        }

    const auto rtf = [&] (int p)
    {
        return seconds[p] > 0.0 ? (double)state.iterations() * blocksPerReading * blockSize / sampleRate / seconds[p]
                                : 0.0;
    };
    state.counters["rtf_idle"] = rtf (0);
    state.counters["rtf_1"] = rtf (1);
    state.counters["rtf_4"] = rtf (2);
    state.counters["rtf_8"] = rtf (3);
    state.counters["cost_1_over_8"] = seconds[1] / seconds[3];
    state.counters["cost_4_over_8"] = seconds[2] / seconds[3];
    state.counters["cost_idle_over_1"] = seconds[0] / seconds[1];
}

void BM_WorstBlock (benchmark::State& state)
{
    constexpr int blockSize = 128;
    constexpr int totalBlocks = (int)(60.0 * sampleRate) / blockSize;
    constexpr int warmUpBlocks = (int)sampleRate / blockSize;
    constexpr int chordBlocks = (int)(0.5 * sampleRate) / blockSize;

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
        auto processor = makeProcessor (false, 1, blockSize);
        auto& p = *processor;

        // Four LFOs on four destinations (two of them global), four more matrix slots.
        const char* lfoDest[] = { "syn.lfo1.dest", "syn.lfo2.dest", "syn.lfo3.dest", "syn.lfo4.dest" };
        const float dests[] = { 9, 16, 7, 1 }; // cutoff, pan, pulse width, pitch
        for (int n = 0; n < 4; ++n)
        {
            set (p, lfoDest[n], dests[n]);
            set (p, (juce::String ("syn.lfo") + juce::String (n + 1) + ".amount").toRawUTF8(), n == 3 ? 2.0f : 30.0f);
            set (p, (juce::String ("syn.lfo") + juce::String (n + 1) + ".shape").toRawUTF8(), (float)n);
        }
        set (p, "syn.lfo3.mode", 1.0f);
        set (p, "syn.lfo4.mode", 1.0f);
        const float matrix[][4] = { { 9, 15, 40, 0 }, { 10, 16, 20, 0 }, { 11, 9, -30, 12 }, { 6, 11, 25, 0 } };
        for (int k = 0; k < 4; ++k)
        {
            const auto id = juce::String ("syn.mtx") + juce::String (k + 3) + ".";
            set (p, (id + "source").toRawUTF8(), matrix[k][0]);
            set (p, (id + "dest").toRawUTF8(), matrix[k][1]);
            set (p, (id + "amount").toRawUTF8(), matrix[k][2]);
            set (p, (id + "via").toRawUTF8(), matrix[k][3]);
        }

        juce::AudioBuffer<float> buffer (2, blockSize);
        std::vector<double> times;
        std::vector<bool> disturbed; // the thread was switched out during the block: its caches were refilled
        times.reserve ((size_t)totalBlocks);
        disturbed.reserve ((size_t)totalBlocks);
        const int chords[][4] = { { 48, 52, 55, 59 }, { 45, 48, 52, 55 }, { 50, 53, 57, 60 }, { 43, 47, 50, 53 } };
        int chord = -1;
        const auto allocationsBefore = solvantrix::bench::countedAllocations();
        size_t allocationsAfterWarmUp = 0;

        for (int b = 0; b < totalBlocks; ++b)
        {
            juce::MidiBuffer midi; // filled before the clock starts

            if (b % chordBlocks == 0)
            {
                if (chord >= 0)
                    for (int note : chords[chord % 4])
                        midi.addEvent (juce::MidiMessage::noteOff (1, note), 5);
                ++chord;
                for (int note : chords[chord % 4])
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), 9);
            }
            if (b % 7 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (b / 7) % 128), 60);

            if (b == warmUpBlocks)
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
            for (int b = warmUpBlocks; b < totalBlocks; ++b)
                order.push_back ({ times[(size_t)b], b });
            std::sort (order.rbegin(), order.rend());
            for (int k = 0; k < 30; ++k)
                std::fprintf (stderr, "%8.1f us  block %6d  phase %3d\n", order[(size_t)k].first * 1e6,
                              order[(size_t)k].second, order[(size_t)k].second % chordBlocks);
        }

        const auto warmUpAllocations = allocationsAfterWarmUp - allocationsBefore;
        const auto laterAllocations = solvantrix::bench::countedAllocations() - allocationsAfterWarmUp;
        double worstUndisturbed = 0.0;
        int disturbedBlocks = 0;
        for (int b = warmUpBlocks; b < totalBlocks; ++b)
        {
            if (disturbed[(size_t)b])
                ++disturbedBlocks;
            else
                worstUndisturbed = std::max (worstUndisturbed, times[(size_t)b]);
        }
        std::vector<double> measured (times.begin() + warmUpBlocks, times.end());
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
} // namespace

BENCHMARK (BM_Voices)
    ->ArgNames ({ "heavy", "quality", "notes" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2, 3 }, { 0, 1, 4, 8, 16, 64 } })
    ->MinTime (0.2)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Scaling)->MinTime (1.0)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WorstBlock)->Iterations (1)->Unit (benchmark::kSecond);
