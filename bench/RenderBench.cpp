// Renders a fresh processor offline at 48 kHz in 512-sample blocks and reports the real-time factor:
// seconds of audio rendered per second of CPU time (above 1 is faster than real time).

#include "core/SolvantrixAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void setParameter (solvantrix::SolvantrixAudioProcessor& p, const char* id, float value)
    {
        if (auto* parameter = p.getParameterTree().getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void renderWorkload (benchmark::State& state, int heldNotes, int quality)
    {
        // The processor is large (its voices are members); keep it off the stack.
        auto owned = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
        auto& processor = *owned;
        setParameter (processor, "main.quality", (float) quality);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int n = 0; n < heldNotes; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n * 3, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        midi.clear();

        int64_t blocks = 0;
        const auto start = juce::Time::getHighResolutionTicks();
        for (auto _ : state)
        {
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            ++blocks;
        }
        const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        // Seconds of audio per second of rendering.
        state.counters["realtime_factor"] = seconds > 0.0 ? (double) blocks * blockSize / sampleRate / seconds : 0.0;
    }
}

static void BM_RenderIdle (benchmark::State& state) { renderWorkload (state, 0, 1); }
static void BM_RenderChord (benchmark::State& state) { renderWorkload (state, (int) state.range (0), (int) state.range (1)); }

BENCHMARK (BM_RenderIdle)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RenderChord)->Args ({ 8, 1 })->Args ({ 8, 3 })->Args ({ 16, 1 })->Unit (benchmark::kMicrosecond);
