// The offline audition: one render and measurement of each category phrase with Init and with a heavy pad,
// a whole four-attempt generate, and the draws of one random sound. Renders report the real-time factor
// (seconds of audio per second of wall time); the message thread is blocked for the whole of each.

#include "core/SolvantrixAudioProcessor.h"
#include "presets/AuditionRenderer.h"

#include <benchmark/benchmark.h>

namespace
{
const char* const phraseCategories[] = {
    "Classic Bass", "Analog Leads", "Pads", "Plucks", "Sequences", "Experimental"
};

void setPlain (solvantrix::SolvantrixAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Five unison voices on two oscillators through chorus, delay and reverb, with a pad's slow envelope.
void makeHeavyPad (solvantrix::SolvantrixAudioProcessor& p)
{
    setPlain (p, "syn.uni.voices", 5.0f);
    setPlain (p, "syn.uni.detune", 25.0f);
    setPlain (p, "syn.mix.osc2", 80.0f);
    setPlain (p, "syn.osc2.fine", 7.0f);
    setPlain (p, "syn.amp.attack", 600.0f);
    setPlain (p, "syn.amp.release", 2000.0f);
    setPlain (p, "syn.fx.chorus.on", 1.0f);
    setPlain (p, "syn.fx.delay.on", 1.0f);
    setPlain (p, "syn.fx.reverb.on", 1.0f);
}

void renderPhrase (benchmark::State& state, bool heavy)
{
    auto source = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
    if (heavy)
        makeHeavyPad (*source);
    const auto xml = source->getPresetManager().createStateXml();
    const juce::String category = phraseCategories[state.range (0)];
    const auto seconds = (double)solvantrix::makeAuditionEvents (solvantrix::getAuditionPhrase (category)).length /
                         solvantrix::auditionSampleRate;

    solvantrix::AuditionRenderer renderer;
    renderer.renderAndMeasure (*xml, category); // builds the private processor

    double audio = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        benchmark::DoNotOptimize (renderer.renderAndMeasure (*xml, category));
        wall += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        audio += seconds;
    }
    state.SetLabel (category.toStdString());
    state.counters["realtime_factor"] = wall > 0.0 ? audio / wall : 0.0;
    state.counters["audio_s"] = seconds;
}
} // namespace

static void BM_AuditionRenderInit (benchmark::State& state)
{
    renderPhrase (state, false);
}
static void BM_AuditionRenderHeavyPad (benchmark::State& state)
{
    renderPhrase (state, true);
}

BENCHMARK (BM_AuditionRenderInit)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AuditionRenderHeavyPad)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);

// Four attempts of the heavy pad for "Pads": with the volume at its bottom every candidate is too quiet,
// so all four are drawn and rendered.
static void BM_AuditionGenerateFourAttempts (benchmark::State& state)
{
    auto main = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
    makeHeavyPad (*main);
    setPlain (*main, "syn.volume", -48.0f);

    solvantrix::RandomizeOptions options;
    options.character = solvantrix::randomCharacter::pad;
    options.groupMask = solvantrix::randomGroup::envelopes;

    solvantrix::AuditionRenderer renderer;
    juce::Random random (1234);
    for (auto _ : state)
        benchmark::DoNotOptimize (renderer.generateLevelledSound (main->getPresetManager(), options, random, "Pads"));
}
BENCHMARK (BM_AuditionGenerateFourAttempts)->Unit (benchmark::kMillisecond);

// The draws alone: one new sound over every group.
static void BM_GenerateRandomSound (benchmark::State& state)
{
    auto main = std::make_unique<solvantrix::SolvantrixAudioProcessor> (false);
    solvantrix::RandomizeOptions options;
    juce::Random random (99);
    for (auto _ : state)
        benchmark::DoNotOptimize (solvantrix::generateRandomSound (main->getParameterTree(), options, random));
}
BENCHMARK (BM_GenerateRandomSound)->Unit (benchmark::kMicrosecond);
