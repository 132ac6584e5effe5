// What the voices cost through the whole processor at 48 kHz, every block timed by the thread's
// CPU time (so a pause of the scheduler on a loaded machine does not count):
//  - BM_Voices: 0 (idle), 1, 4, 8, 16 and 64 held notes ("syn.voice.count" 64) of the default sound
//    and of the heavy patch (three saws, eight spread unison copies, driven ladder) at each quality
//    level, 512-sample blocks: the real-time factor, the voices that sound (the voice limit stops
//    the heavy patch at 38, and both at 16 at Ultra), ns per sounding voice-sample, and the cost
//    against 8 held notes of the default sound at Normal rendered in turn with it (cost_over_8):
//    each line is measured in its own stretch of time, so on a shared machine the figures of two
//    lines can differ by what the machine did meanwhile; the reference rendered beside each case
//    takes the same load, so cost_over_8 compares lines as BM_Scaling does;
//  - BM_Scaling: at Normal with the default sound, idle, 1, 4 and 8 notes rendered in turn block by
//    block, so that the machine's load weighs on all four alike: the cost ratios 1/8, 4/8, idle/1;
// The slowest block has benchmarks of its own (WorstBlockBench.cpp).

#include "core/SolvantrixAudioProcessor.h"

#include "ThreadClock.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace
{
using solvantrix::bench::threadSeconds;
using solvantrix::SolvantrixAudioProcessor;

constexpr double sampleRate = 48000.0;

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
    auto reference = makeProcessor (false, 1, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize), referenceBuffer (2, blockSize);
    juce::MidiBuffer midi;
    holdNotes (*processor, buffer, notes);
    holdNotes (*reference, referenceBuffer, 8);

    // A batch of blocks between two readings of the clock (a system call of about a microsecond),
    // the case and the reference in turn.
    constexpr int blocksPerReading = 16;
    double seconds = 0.0, referenceSeconds = 0.0;
    int64_t samples = 0, voiceSamples = 0;

    for (auto _ : state)
    {
        auto start = threadSeconds();
        for (int b = 0; b < blocksPerReading; ++b)
        {
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        seconds += threadSeconds() - start;
        samples += blocksPerReading * blockSize;
        voiceSamples += (int64_t)processor->getEngine().countSoundingVoices() * blocksPerReading * blockSize;

        start = threadSeconds();
        for (int b = 0; b < blocksPerReading; ++b)
        {
            reference->processBlock (referenceBuffer, midi);
            benchmark::DoNotOptimize (referenceBuffer.getReadPointer (0));
        }
        referenceSeconds += threadSeconds() - start;
    }

    state.counters["voices"] = processor->getEngine().countSoundingVoices();
    state.counters["ns_per_voice_sample"] = voiceSamples > 0 ? seconds * 1.0e9 / (double)voiceSamples : 0.0;
    state.counters["realtime_factor"] = seconds > 0.0 ? (double)samples / sampleRate / seconds : 0.0;
    state.counters["cost_over_8"] = referenceSeconds > 0.0 ? seconds / referenceSeconds : 0.0;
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
} // namespace

BENCHMARK (BM_Voices)
    ->ArgNames ({ "heavy", "quality", "notes" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2, 3 }, { 0, 1, 4, 8, 16, 64 } })
    ->MinTime (0.2)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Scaling)->MinTime (1.0)->Unit (benchmark::kMicrosecond);
