// The offline export's real-time factor: 60 s of a 44.1 kHz stereo file through a sound with the
// external input fully in, delay, plate reverb and the lo-fi lab's tube, tape, echo and hiss, rendered
// on one thread into a 24-bit WAV (seconds of audio per second of wall time).

#include "core/SolvantrixAudioProcessor.h"
#include "ui/content/AudioFormats.h"
#include "ui/content/OfflineRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sourceRate = 44100.0;
constexpr int sourceSeconds = 60;

// Takes the value in the parameter's own units and converts it to the 0 to 1 range the host call
// expects. An id the tree does not know is skipped silently, so a misspelt one would leave the
// sound lighter without any error.
void setPlain (solvantrix::SolvantrixAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Sets the sound up on a short-lived processor and hands back only its serialised state, which
// each timed run then loads into a processor of its own.
juce::MemoryBlock exportSound()
{
    solvantrix::SolvantrixAudioProcessor sound (false);
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>>{ { "syn.extLevel", 100.0f },
                                                                                         { "syn.fx.delay.on", 1.0f },
                                                                                         { "syn.fx.reverb.on", 1.0f },
                                                                                         { "syn.fx.reverb.type", 1.0f },
                                                                                         { "lofi.enable", 1.0f },
                                                                                         { "lofi.tube.on", 1.0f },
                                                                                         { "lofi.tape.on", 1.0f },
                                                                                         { "lofi.echo.on", 1.0f },
                                                                                         { "lofi.hiss.on", 1.0f } })
        setPlain (sound, id, value);

    juce::MemoryBlock state;
    sound.getStateInformation (state);
    return state;
}

juce::File writeSource (const juce::File& folder)
{
    const auto file = folder.getChildFile ("source.wav");
    // 44100 x 60 gives 2,646,000 samples per channel, all held in memory before they are written.
    const int length = (int)sourceRate * sourceSeconds;
    juce::AudioBuffer<float> audio (2, length);
    // The channels differ: channel 0 carries 220 Hz and channel 1 carries 440 Hz, both peaking at
    // 0.4.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            audio.setSample (
                c, i, 0.4f * (float)std::sin (juce::MathConstants<double>::twoPi * (220.0 * (c + 1)) * i / sourceRate));

    juce::WavAudioFormat wav;
    // The writer takes ownership of the stream. Its destructor, on leaving this function,
    // completes the file and closes it, so the render finds a whole WAV.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), sourceRate, 2, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, length);
    return file;
}
} // namespace

static void BM_ExportSixtySeconds (benchmark::State& state)
{
    // The private processor's external input follows the process's wrapper: the standalone's.
    const auto savedWrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    // Must be set before the first processor is constructed, which happens in exportSound below,
    // and stay set through the loop. It is global to the process, hence the restore at the end for
    // benchmarks that run later.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    // Used only for its unique path: a directory is created there to hold both the source and the
    // output.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    folder.createDirectory();
    const solvantrix::RenderJob job{ writeSource (folder), folder.getChildFile ("out.wav"), exportSound() };
    juce::AudioFormatManager formats;
    solvantrix::registerAudioFormats (formats);

    double seconds = 0.0;
    int runs = 0;
    bool ok = true;

    // Each run gets a fresh processor, so no delay or reverb tail carries over from the run
    // before. Building it and loading the state happen with the timer paused.
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
        solvantrix::applyExportState (job, *processor);
        state.ResumeTiming();

        const auto start = juce::Time::getHighResolutionTicks();
        juce::String message;
        // The render stands left of the && so that it still runs after an earlier failure, while
        // ok, once false, stays false.
        ok = solvantrix::renderPreparedProcessor (job, *processor, formats, nullptr, {}, message) && ok;
        seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        ++runs;
    }

    // Three runs of 60 s that take 9 s of wall time together give 3 x 60 / 9 = 20. The time comes
    // from the ticks taken around the render call alone, not from the benchmark's own clock.
    state.counters["realtime_factor"] = seconds > 0.0 ? runs * (double)sourceSeconds / seconds : 0.0;
    state.counters["succeeded"] = ok ? 1.0 : 0.0;
    folder.deleteRecursively();
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = savedWrapper;
}
BENCHMARK (BM_ExportSixtySeconds)->Unit (benchmark::kMillisecond)->Iterations (3);
