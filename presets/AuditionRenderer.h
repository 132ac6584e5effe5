#pragma once

// The offline audition: plays a drawn sound through a private instance of the instrument with its
// category's test phrase, measures it and levels it with the preset trim "syn.fx.trim" before the browser
// installs it. The private processor is built on the first render and reused; it renders at 48 kHz in
// blocks of 512 samples, as fast as the engine allows. Message thread only: a generate blocks it for up to
// four renders.

#include "presets/AuditionLevels.h"
#include "presets/AuditionPhrase.h"
#include "presets/Randomizer.h"

#include <functional>
#include <memory>
#include <optional>

namespace solvantrix
{

class PresetManager;
class SolvantrixAudioProcessor;

class AuditionRenderer
{
public:
    AuditionRenderer();
    ~AuditionRenderer();

    // Renders a "SYNTH" element (as createStateXml writes it) with the category's phrase. The compare sides
    // and every "main." value stay out of the private instance, and its clip guard is off, so the peak is
    // the raw output. onBlock, when given, sees each rendered block and the sample where it starts.
    LevelMeasurement
    renderAndMeasure (const juce::XmlElement& synthState, const juce::String& category,
                      const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& onBlock = {});

    // Draws up to four candidates over the main processor's tree, renders each from the main state with the
    // candidate's values, and returns the first that levels well with its new trim (or, failing that, the
    // closest). Empty when every attempt was silent or not finite: nothing should be installed then.
    // The main processor is only read.
    std::optional<std::vector<ParamValue>> generateLevelledSound (PresetManager& mainManager,
                                                                  const RandomizeOptions& options, juce::Random& random,
                                                                  const juce::String& category);

    // The latest render, shifted by any trim change generateLevelledSound applied; after that call it
    // describes the sound returned.
    const LevelMeasurement& getLast() const noexcept { return last; }

    static constexpr int maxAttempts = 4;

private:
    void createProcessor();

    std::unique_ptr<SolvantrixAudioProcessor> processor;
    LevelMeasurement last;

    JUCE_DECLARE_NON_COPYABLE (AuditionRenderer)
};

} // namespace solvantrix
