#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace solvantrix
{
class SolvantrixAudioProcessor;

/** One export: the audio file to play through the sound, the WAV file to produce and the processor
    state to render with (JUCE's binary XML form, as getStateInformation writes it; may be empty). */
struct RenderJob
{
    juce::File source;
    juce::File target;
    juce::MemoryBlock state;
};

/** Gives the job's state (when not empty) to the processor and switches "main.bypass" off, as an export
    renders. Message thread: the restore reaches parts of the processor that live there. */
void applyExportState (const RenderJob& job, juce::AudioProcessor& processor);

/** Renders the job's source through the processor into a 24-bit stereo WAV at the source's rate, as
    long as the source: the processor's latency is fed as silence at the end and dropped at the start.
    Blocks of 512 samples under the processor's callback lock, the MIDI buffer cleared before each.

    The WAV is written beside the target as "<target name>.part.wav" and replaces the target only when
    every byte of it reached the disk; any failure or a cancel (`shouldExit`, asked before every block)
    leaves no temporary file and the old target as it was. The message says what happened ("Exported
    <name>" on success). `progress` may be null and `shouldExit` empty. Any thread; the processor must
    not be used elsewhere meanwhile. The state is applied first (see applyExportState). */
bool renderFileThroughProcessor (const RenderJob& job, juce::AudioProcessor& processor,
                                 juce::AudioFormatManager& formats, std::atomic<float>* progress,
                                 const std::function<bool()>& shouldExit, juce::String& message);

/** The same without applying the job's state: the processor already carries it. */
bool renderPreparedProcessor (const RenderJob& job, juce::AudioProcessor& processor, juce::AudioFormatManager& formats,
                              std::atomic<float>* progress, const std::function<bool()>& shouldExit,
                              juce::String& message);

/** Exports an audio file through the current sound on a thread of its own ("SOLVANTRIX export", low
    priority), with a private processor that carries the job's state. One export at a time; the result
    reaches the completion on the message thread. */
class OfflineRenderer : public juce::Thread
{
public:
    static constexpr int stopTimeoutMs = 10000;

    OfflineRenderer();
    ~OfflineRenderer() override;

    /** Message thread. Starts an export; false, without calling the completion, while one runs. */
    bool start (RenderJob newJob, std::function<void (bool, juce::String)> onFinished);

    /** Fraction of the running (or last) export done, 0..1; any thread. */
    std::atomic<float> progress{ 0.0f };

    void run() override;

    const RenderJob& getJob() const noexcept { return job; }

private:
    RenderJob job;
    std::function<void (bool, juce::String)> completion;
    juce::AudioFormatManager formatManager;
    std::unique_ptr<SolvantrixAudioProcessor> exportProcessor;

    JUCE_DECLARE_NON_COPYABLE (OfflineRenderer)
};
} // namespace solvantrix
