// What the export writes is what the standalone plays: a file rendered through a sound (the external
// input fully in, delay, plate reverb and the lo-fi lab's tube, tape, echo and hiss) equals a fresh main
// processor with that sound playing the file in file mode from its first block, and the standalone's
// recording of it.

#include "IoTestFiles.h"
#include "support/ProcessorHarness.h"

#include "ui/content/AudioFilePlayer.h"
#include "ui/content/AudioFormats.h"
#include "ui/content/OfflineRenderer.h"
#include "ui/content/OutputRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using namespace solvantrix;

juce::MemoryBlock richSound()
{
    SolvantrixAudioProcessor sound (false);
    for (const auto& [id, value] : std::vector<std::pair<const char*, float>>{ { "syn.extLevel", 100.0f },
                                                                               { "syn.fx.delay.on", 1.0f },
                                                                               { "syn.fx.reverb.on", 1.0f },
                                                                               { "syn.fx.reverb.type", 1.0f },
                                                                               { "lofi.enable", 1.0f },
                                                                               { "lofi.tube.on", 1.0f },
                                                                               { "lofi.tape.on", 1.0f },
                                                                               { "lofi.echo.on", 1.0f },
                                                                               { "lofi.hiss.on", 1.0f } })
        solvantrix::testing::setParameter (sound, id, value);

    juce::MemoryBlock state;
    sound.getStateInformation (state);
    return state;
}
} // namespace

TEST (ExportMatchesPlayback, TheRenderIsWhatTheFileModePlays)
{
    solvantrix::testing::WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    constexpr double rate = 44100.0;
    constexpr int block = 512;
    const auto folder = iotest::testFolder();

    juce::WavAudioFormat wav;
    const auto source = folder.getChildFile ("three seconds.wav");
    const auto audio = iotest::makeSines (2, (int)rate * 3, rate, 330.0, 0.45f);
    ASSERT_TRUE (iotest::writeAudioFile (wav, source, audio, rate, 24));
    const auto state = richSound();

    // The export.
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    const RenderJob job{ source, folder.getChildFile ("export.wav"), state };
    SolvantrixAudioProcessor exporter (false);
    juce::String message;
    ASSERT_TRUE (renderFileThroughProcessor (job, exporter, formats, nullptr, {}, message)) << message;
    const auto exported = iotest::readWholeFile (job.target);
    ASSERT_EQ (exported.getNumSamples(), audio.getNumSamples());

    // The standalone playing it, recorded as a WAV of its own.
    auto live = std::make_unique<SolvantrixAudioProcessor> (true);
    // The standalone starts fresh on its first state (the wrapper's start-up restore); the next is the sound.
    live->setStateInformation (state.getData(), (int)state.getSize());
    live->setStateInformation (state.getData(), (int)state.getSize());
    live->setRateAndBufferSizeDetails (rate, block);
    live->prepareToPlay (rate, block);
    auto& player = *live->getFilePlayer();
    player.setLooping (false);
    ASSERT_TRUE (player.open (source, nullptr));
    live->setInputSource (SolvantrixAudioProcessor::InputSource::file);
    player.play();
    std::this_thread::sleep_for (std::chrono::milliseconds (300)); // the read-ahead fills

    const auto take = folder.getChildFile ("take.wav");
    ASSERT_TRUE (live->getRecorder()->start (take, rate, 0, nullptr));

    juce::AudioBuffer<float> played (2, audio.getNumSamples());
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        const int n = juce::jmin (block, audio.getNumSamples() - start);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
        view.clear();
        live->processBlock (view, midi);
        for (int c = 0; c < 2; ++c)
            played.copyFrom (c, start, view, c, 0, n);
        std::this_thread::sleep_for (std::chrono::milliseconds (2)); // never outrun the read-ahead
    }
    live->getRecorder()->stop();
    const auto recorded = iotest::readWholeFile (take);
    ASSERT_EQ (recorded.getNumSamples(), audio.getNumSamples());

    const double tolerance = std::ldexp (1.0, -22);
    int compared = 0;
    ASSERT_GT (played.getMagnitude (0, 0, played.getNumSamples()), 0.1f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto heard = played.getSample (c, i);
            if (std::abs (heard) > 1.0f)
                continue;
            ++compared;
            ASSERT_NEAR (exported.getSample (c, i), heard, tolerance) << "ch " << c << " @ " << i;
            ASSERT_NEAR (recorded.getSample (c, i), exported.getSample (c, i), tolerance) << "ch " << c << " @ " << i;
        }
    EXPECT_GT (compared, audio.getNumSamples());

    live.reset();
}
