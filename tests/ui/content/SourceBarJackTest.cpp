// The source bar over a real audio device: a JACK server with its dummy driver (48 kHz, 512 samples),
// a metronome's continuous 1 kHz tone patched into the standalone's inputs.

#include "core/SolvantrixAudioProcessor.h"
#include "support/SignalMeasures.h"
#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OfflineRenderer.h"
#include "ui/content/OutputRecorder.h"
#include "ui/content/SourceBar.h"
#include "ui/content/StandaloneHost.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/ScopeHistory.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#ifndef JucePlugin_Build_Standalone
// Defined before the include below so that the wrapper's header sees the flag when it is read; the
// guard leaves a value set by the build alone.
#define JucePlugin_Build_Standalone 1
#endif
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <thread>

using namespace solvantrix;

namespace
{
/** A process of the test's own, stopped by its process id when the test ends. */
struct Helper
{
    // Flag 0 asks for neither stdout nor stderr, so a long-running child has no pipe to fill that
    // nobody reads.
    bool start (const juce::StringArray& arguments) { return process.start (arguments, 0); }
    ~Helper() { process.kill(); }
    juce::ChildProcess process;
};

// Runs a command to its end and reports success for exit code 0. One that cannot start or still
// runs after 10 s counts as failed, which lets the polling loops below simply try again.
bool run (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    return process.start (arguments) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

// On an unreadable file the buffer comes back empty and `rate` keeps the caller's value, so a
// caller that starts it at 0 can see the failure.
juce::AudioBuffer<float> readWhole (const juce::File& file, double& rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> audio;
    if (reader == nullptr)
        return audio;
    rate = reader->sampleRate;
    audio.setSize ((int)reader->numChannels, (int)reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
} // namespace

TEST (SourceBarJack, DeviceTextLevelsMicrophoneAndTakesAtTheDeviceRate)
{
    Helper server;
    ASSERT_TRUE (server.start ({ "jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" }));
    // Starting the process returns before the server accepts clients, so jack_lsp is repeated
    // until it exits with 0, for up to 10 s.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([] { return run ({ "jack_lsp" }); }, 10000))
        << "the JACK server answers";

    auto window = std::make_unique<juce::StandaloneFilterWindow> ("SOLVANTRIX", juce::Colours::black, nullptr, false);
    window->setVisible (true);
    auto& holder = *window->getPluginHolder();
    auto& processor = *dynamic_cast<SolvantrixAudioProcessor*> (holder.processor.get());

    holder.deviceManager.setCurrentAudioDeviceType ("JACK", true);
    auto setup = holder.deviceManager.getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    setup.bufferSize = 512;
    // With the defaults off, the bit set counts: bits 0 and 1 open two inputs, which appear as the
    // ports in_1 and in_2 that the tone is patched to.
    setup.useDefaultInputChannels = false;
    setup.inputChannels.setRange (0, 2, true);
    auto* type = holder.deviceManager.getCurrentDeviceTypeObject();
    ASSERT_NE (type, nullptr);
    ASSERT_EQ (type->getTypeName(), "JACK");
    type->scanForDevices();
    if (setup.outputDeviceName.isEmpty())
        setup.outputDeviceName = type->getDeviceNames (false)[0];
    if (setup.inputDeviceName.isEmpty())
        setup.inputDeviceName = type->getDeviceNames (true)[0];
    const auto error = holder.deviceManager.setAudioDeviceSetup (setup, true);
    ASSERT_TRUE (error.isEmpty()) << error << " / " << type->getDeviceNames (true).joinIntoString (",");
    ASSERT_NE (holder.deviceManager.getCurrentAudioDevice(), nullptr);

    // jack_metro refuses a tone as long as its beat (1000 ms at 60 bpm): 990 ms is the nearest to a
    // continuous tone it plays.
    Helper metronome;
    ASSERT_TRUE (metronome.start ({ "jack_metro", "-b", "60", "-D", "990", "-f", "1000", "-A", "0.5" }));
    const auto ports = []
    {
        juce::ChildProcess p;
        p.start ("jack_lsp");
        return p.readAllProcessOutput();
    };
    // The metronome's port appears some time after its process starts, and jack_connect fails
    // until both ports exist, so connecting is retried. The port list is fetched for a failure's
    // message.
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [] {
            return run ({ "jack_connect", "metro:60_bpm", "SOLVANTRIX:in_1" });
        },
        10000))
        << ports();
    run ({ "jack_connect", "metro:60_bpm", "SOLVANTRIX:in_2" });

    CustomLookAndFeel lookAndFeel;
    ScopeHistory history;
    OfflineRenderer renderer;
    auto bar = std::make_unique<SourceBar> (processor, history, renderer);
    bar->setLookAndFeel (&lookAndFeel);
    bar->setBounds (0, 0, 1392, 44);

    // One step lets about 33 ms of real audio pass, moves the samples into the history and then
    // ticks the bar, so the tick sees what just arrived; 30 steps are about one second.
    const auto tickFor = [&] (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            ui_test::runMessageLoop (33);
            history.pullFrom (processor.getScopeFifo());
            bar->tick();
        }
    };

    tickFor (30);
    const auto* device = holder.deviceManager.getCurrentAudioDevice();
    EXPECT_EQ (bar->getDeviceText(), device->getName() + "  -  48.0 kHz  -  512 samples");
    std::cout << "device text: " << bar->getDeviceText() << std::endl;
    EXPECT_TRUE (hasActiveAudioInput());
    EXPECT_EQ (standaloneDeviceSampleRate(), 48000.0);

    // After 30 ticks the newest ten entries are 29 down to 20.
    float loudest = 0.0f;
    for (int i = 0; i < 10; ++i)
        loudest =
            juce::jmax (loudest, bar->historyEntry ((SourceBar::historySize - 1 - i + 30) % SourceBar::historySize));
    EXPECT_GT (loudest, 0.1f) << "the tone reaches the level history";

    // The microphone off: the wrapper feeds silence, the history falls to 0, the hint shows.
    bar->control (SourceBar::Control::microphone).triggerClick();
    // triggerClick is delivered through the message loop, so the click takes effect during these
    // ticks. They fill entries 30 to 59 and the check reads 59 down to 50, which leaves 20 ticks
    // for the silence to arrive.
    tickFor (30);
    float after = 0.0f;
    for (int i = 0; i < 10; ++i)
        after = juce::jmax (after, bar->historyEntry ((60 - 1 - i) % SourceBar::historySize));
    EXPECT_EQ (after, 0.0f);
    EXPECT_FALSE (bar->isMicrophoneShownOn());
    const auto image = ui_test::snapshot (*bar);
    ui_test::saveToGallery (image, "content/jack live microphone off.png");
    bar->control (SourceBar::Control::microphone).triggerClick();
    tickFor (2);

    // A 2 s take at the device's rate, exactly as long as the recorder counted.
    bar->toggleRecording();
    ASSERT_TRUE (processor.getRecorder()->isRecording());
    tickFor (60);
    const auto take = processor.getRecorder()->getRecordingFile();
    const auto counted = processor.getRecorder()->getSamplesWritten();
    bar->toggleRecording();
    double rate = 0.0;
    const auto audio = readWhole (take, rate);
    EXPECT_EQ (rate, 48000.0);
    EXPECT_EQ ((juce::int64)audio.getNumSamples(), counted);
    EXPECT_GT (counted, 48000);

    // A 44.1 kHz file played through the device records at its own pitch.
    const auto tone = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("tone441.wav");
    {
        juce::AudioBuffer<float> t (1, 44100 * 3);
        for (int i = 0; i < t.getNumSamples(); ++i)
            t.setSample (0, i, 0.5f * (float)std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 44100.0));
        juce::WavAudioFormat wav;
        // The writer owns the stream and completes the WAV header when it is destroyed at the end
        // of this block, before the bar loads the file.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (tone), 44100.0, 1, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (t, 0, t.getNumSamples());
    }
    processor.getParameterTree().getParameter ("syn.extLevel")->setValueNotifyingHost (1.0f);
    ASSERT_TRUE (bar->loadFile (tone));
    tickFor (10);
    bar->toggleRecording();
    // With the 10 ticks before it, this ends about 1.65 s into the 3 s file, so the tone does not
    // run out within the take.
    tickFor (40);
    const auto fileTake = processor.getRecorder()->getRecordingFile();
    bar->toggleRecording();
    const auto recorded = readWhole (fileTake, rate);
    ASSERT_GT (recorded.getNumSamples(), 24000);
    // Leaves out 4800 samples, 100 ms, at either end, where the tone may start or stop; the length
    // check above keeps at least 14400 to measure.
    const auto hz = solvantrix::testing::zeroCrossingFrequencyHz (recorded.getReadPointer (0, 4800),
                                                                  recorded.getNumSamples() - 9600, 48000.0);
    // Played without conversion from 44.1 to 48 kHz, the tone would come out at 1000 * 48000 /
    // 44100 = 1088 Hz, far outside the 5 Hz allowed.
    EXPECT_NEAR (hz, 1000.0, 5.0);

    // The bar goes before the window, whose holder owns the processor it refers to.
    bar.reset();
    window.reset();
}
