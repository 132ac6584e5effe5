// Cost of the voices through the whole processor at 48 kHz in 512-sample blocks, per quality level:
// up to 64 held notes ("syn.voice.count" 64; the engine's voice limit may allow fewer), for the
// default sound and for a heavy patch (three saws, eight unison copies, driven ladder). Reports the nanoseconds per
// voice-sample (whole processor time divided by sounding voices x samples), the real-time factor
// and the number of sounding voices.

#include "core/SolvantrixAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void set (solvantrix::SolvantrixAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void voicesWorkload (benchmark::State& state, bool heavy, int quality)
{
    auto owned = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);  // too large for the stack
    auto& processor = *owned;
    set (processor, "main.quality", (float)quality);
    set (processor, "syn.voice.count", 64.0f);
    if (heavy)
    {
        for (const char* id : { "syn.osc1.wave", "syn.osc2.wave", "syn.osc3.wave" })
            set (processor, id, 2.0f);
        for (const char* id : { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3" })
            set (processor, id, 100.0f);
        set (processor, "syn.uni.voices", 8.0f);
        set (processor, "syn.uni.spread", 100.0f);
        set (processor, "syn.flt.mode", 0.0f);    // ladder LP24
        set (processor, "syn.flt.drive", 60.0f);
    }
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int n = 0; n < 64; ++n)
        midi.addEvent (juce::MidiMessage::noteOn (1, 30 + n, (juce::uint8)100), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    juce::ScopedNoDenormals noDenormals;
    int64_t voiceSamples = 0, samples = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        voiceSamples += (int64_t)processor.getEngine().countSoundingVoices() * blockSize;
        samples += blockSize;
    }

    state.counters["voices"] = processor.getEngine().countSoundingVoices();
    state.counters["ns_per_voice_sample"] = voiceSamples > 0 ? seconds * 1.0e9 / (double)voiceSamples : 0.0;
    state.counters["realtime_factor"] = seconds > 0.0 ? ((double)samples / sampleRate) / seconds : 0.0;
}
} // namespace

static void BM_VoicesDefault (benchmark::State& state)
{
    voicesWorkload (state, false, (int)state.range (0));
}
static void BM_VoicesHeavy (benchmark::State& state)
{
    voicesWorkload (state, true, (int)state.range (0));
}

// Quality 0 Eco, 1 Normal, 2 High, 3 Ultra.
BENCHMARK (BM_VoicesDefault)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_VoicesHeavy)->DenseRange (0, 3)->Unit (benchmark::kMillisecond);
