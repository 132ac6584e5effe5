// The source bar: its layout with and without the standalone wrapper, the plug-in's empty bar, the
// transport and mode rules, recording with its messages and lamp, the export handshake, the live view's
// and file view's pixels in every skin, and the pure helpers.

#include "ui/content/SourceBar.h"
#include "core/SolvantrixAudioProcessor.h"
#include "core/settings/UiSettings.h"
#include "support/ProcessorHarness.h"
#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OfflineRenderer.h"
#include "ui/content/OutputRecorder.h"
#include "ui/content/StandaloneHost.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/ScopeHistory.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

// JUCE's standalone wrapper, as the standalone program builds it around the processor.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#ifndef JucePlugin_Build_Standalone
#define JucePlugin_Build_Standalone 1
#endif
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <csignal>
#include <sys/resource.h>
#include <vector>

using namespace solvantrix;
using Control = SourceBar::Control;
using Source = SolvantrixAudioProcessor::InputSource;

namespace
{
// Gives the running test an empty folder named after it. It has to be called from within a test,
// since current_test_info is null otherwise; the slash of a parameterised test's name is replaced
// to keep the name a single path component.
juce::File testFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("bar")
                      .getChildFile (juce::File::createLegalFileName (juce::String (info->name()).replace ("/", "_")));
    // Each call clears the folder, so a second call within one test also deletes what that test
    // wrote before.
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

/** A mono 1 kHz tone of `seconds` at `rate`, as a 24-bit WAV. */
juce::File writeTone (const juce::File& file, double seconds, double rate = 44100.0)
{
    juce::AudioBuffer<float> audio (1, (int)(seconds * rate));
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.5f * (float)std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate));

    // A FileOutputStream on an existing file appends to it, so an old tone has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 24, {}, 0));
    // ASSERT needs a function returning void, so a failure is recorded with EXPECT and the null
    // writer is stepped around. The writer's destruction on return completes the WAV header.
    EXPECT_NE (writer, nullptr);
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

/** Captures every information box and overwrite question while it lives. */
struct Dialogs
{
    // Both handlers capture this object, and dialogCapture() is shared by the whole program, so
    // one Dialogs should live at a time: the end of a second would also remove the handlers of the
    // first.
    Dialogs()
    {
        dialogCapture().infoBox = [this] (const juce::String& title, const juce::String& message) {
            boxes.push_back ({ title, message });
        };
        dialogCapture().question = [this] (const juce::String& question, std::function<void (bool)> answer)
        {
            questions.push_back (question);
            // The answer is kept rather than given at once, so that a test can look at the state
            // while the question is open; it then calls pending with true to confirm or false to
            // cancel. A further question replaces it.
            pending = std::move (answer);
        };
    }
    ~Dialogs() { dialogCapture() = {}; }

    std::vector<std::pair<juce::String, juce::String>> boxes;
    std::vector<juce::String> questions;
    std::function<void (bool)> pending;
};

/** A standalone main instance (player and recorder) with a bar over it, 1392 x 44. */
struct StandaloneBar
{
    // The members are built in declaration order, so the wrapper scope is in place before the
    // processor is constructed; the bar comes last since it is made from the processor, the
    // history and the renderer.
    StandaloneBar()
        : standalone (juce::AudioProcessor::wrapperType_Standalone),
          processor (std::make_unique<SolvantrixAudioProcessor> (true))
    {
        bar = std::make_unique<SourceBar> (*processor, history, renderer);
        bar->setBounds (0, 0, 1392, 44);
    }
    ~StandaloneBar()
    {
        bar.reset();
        processor->getRecorder()->stop();
    }

    AudioFilePlayer& player() { return *processor->getFilePlayer(); }

    solvantrix::testing::WrapperScope standalone;
    ScopeHistory history;
    OfflineRenderer renderer;
    std::unique_ptr<SolvantrixAudioProcessor> processor;
    std::unique_ptr<SourceBar> bar;
};

/** JUCE's real standalone window (its holder runs the processor, with whatever device the machine
    offers), and a bar over the holder's processor. */
struct HolderBar
{
    // The window builds the processor through its holder, together with an editor that has a
    // source bar of its own; the bar made here is a second one over the same processor.
    HolderBar()
    {
        window = std::make_unique<juce::StandaloneFilterWindow> ("SOLVANTRIX", juce::Colours::black, nullptr, false);
        window->setVisible (true);
        bar = std::make_unique<SourceBar> (processor(), history, renderer);
        bar->setLookAndFeel (&lookAndFeel);
        bar->setBounds (0, 0, 1392, 44);
    }
    // Order matters: the holder owns the processor, so the bar and a running take have to end
    // before the window is destroyed.
    ~HolderBar()
    {
        bar.reset();
        processor().getRecorder()->stop();
        window.reset();
    }

    SolvantrixAudioProcessor& processor()
    {
        return *dynamic_cast<SolvantrixAudioProcessor*> (window->getPluginHolder()->processor.get());
    }
    AudioFilePlayer& player() { return *processor().getFilePlayer(); }

    CustomLookAndFeel lookAndFeel;
    ScopeHistory history;
    OfflineRenderer renderer;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<SourceBar> bar;
};

// Ticks back to back without running the message loop, so tick counts advance but queued clicks
// are not delivered and hardly any time passes.
void ticks (SourceBar& bar, int n)
{
    for (int i = 0; i < n; ++i)
        bar.tick();
}
} // namespace

TEST (SourceBarHelpers, MinutesSecondsAndTheFilesTheBarTakes)
{
    // Seconds are cut, not rounded (59.9 is 0:59), negative times show as 0:00, and minutes run on
    // past an hour (3600 is 60:00).
    for (const auto& [seconds, text] : std::vector<std::pair<double, const char*>>{ { 59.9, "0:59" },
                                                                                    { 60.0, "1:00" },
                                                                                    { -3.0, "0:00" },
                                                                                    { 3600.0, "60:00" },
                                                                                    { 0.0, "0:00" },
                                                                                    { 605.0, "10:05" } })
        EXPECT_EQ (formatMinutesSeconds (seconds), text) << seconds;

    StandaloneBar s;
    // The extension decides, in either case and without the file existing: a bare ".WAV" passes,
    // ".mp" is no match for mp3, and the dot in "a.b/c" belongs to the folder, which leaves that
    // path without an extension.
    for (const auto& [path, wanted] : std::vector<std::pair<const char*, bool>>{ { ".WAV", true },
                                                                                 { ".mp", false },
                                                                                 { "a.b/c", false },
                                                                                 { ".opus", true },
                                                                                 { "/x/song.Mp3", true },
                                                                                 { "/x/song.flac", true },
                                                                                 { "/x/song", false },
                                                                                 { "/x/song.txt", false },
                                                                                 { "/x/a.aif", true } })
        EXPECT_EQ (s.bar->isInterestedInFile (path), wanted) << path;

    EXPECT_EQ (recordingsFolder(),
               juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("SOLVANTRIX"));
}

TEST (SourceBarLayout, RowWithoutTheStandaloneWindow)
{
    StandaloneBar s;
    ASSERT_TRUE (s.bar->hasFilePlayer());
    EXPECT_FALSE (s.bar->control (Control::microphone).isVisible());

    // Live and file touch, 12 + 86 = 98; from open to record the buttons step by 35, 30 wide and 5
    // apart. The last one ends at 1252 + 128 = 1380, which leaves the same 12 at the right as at
    // the left.
    const std::vector<std::pair<Control, juce::Rectangle<int>>> expected{
        { Control::live, { 12, 7, 86, 30 } },
        { Control::file, { 98, 7, 86, 30 } },
        { Control::open, { 190, 7, 30, 30 } },
        { Control::play, { 225, 7, 30, 30 } },
        { Control::stop, { 260, 7, 30, 30 } },
        { Control::loop, { 295, 7, 30, 30 } },
        { Control::record, { 330, 7, 30, 30 } },
        { Control::exportFile, { 966, 7, 30, 30 } },
        { Control::audioSettings, { 1252, 7, 128, 30 } },
    };
    for (const auto& [which, bounds] : expected)
        EXPECT_EQ (s.bar->control (which).getBounds(), bounds) << (int)which;

    EXPECT_EQ (s.bar->getWaveArea(), juce::Rectangle<int> (371, 7, 585, 30));
}

TEST (SourceBarPlugIn, EmptyInertAndStillKeepsTheLevelHistory)
{
    // Set before the processor is made, which is what makes this a plug-in instance: the same
    // constructor argument gives a file player under the standalone scope.
    solvantrix::testing::WrapperScope vst3 (juce::AudioProcessor::wrapperType_VST3);
    SolvantrixAudioProcessor processor (true);
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    // 1470 samples are 1/30 s at 44100, so one block stands for one tick of the bar.
    processor.setRateAndBufferSizeDetails (44100.0, 1470);
    processor.prepareToPlay (44100.0, 1470);

    ScopeHistory history;
    OfflineRenderer renderer;
    SourceBar bar (processor, history, renderer);
    bar.setBounds (0, 0, 1392, 44);

    EXPECT_FALSE (bar.hasFilePlayer());
    EXPECT_EQ (bar.getNumChildComponents(), 0);
    bool self = true, children = true;
    bar.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true);
    EXPECT_EQ (ui_test::countNear (image, juce::Colours::transparentBlack, 0), 1392 * 44);
    for (int y = 0; y < 44; y += 7)
        for (int x = 0; x < 1392; x += 13)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
    ui_test::saveToGallery (image, "content/" + ui_test::skinFolder (0) + "/plug-in.png");

    juce::AudioBuffer<float> block (2, 1470);
    juce::MidiBuffer midi;
    for (int i = 0; i < SourceBar::historySize; ++i)
    {
        // processBlock works in place, so the block has to be refilled before each pass or it
        // would feed on its own output. One pass goes from the processor's scope fifo through the
        // history to one new entry of the bar.
        solvantrix::testing::fill (block, 0.5f);
        processor.processBlock (block, midi);
        history.pullFrom (processor.getScopeFifo());
        bar.tick();
    }

    // Exactly historySize ticks have written each slot of the ring once, so the order of the
    // entries does not matter here.
    for (int i = 0; i < SourceBar::historySize; ++i)
        ASSERT_NEAR (bar.historyEntry (i), 0.5f, 1.0e-6f) << i;
}

TEST (SourceBarTransport, ModesAndTransportFollowTheirRules)
{
    Dialogs dialogs;
    StandaloneBar s;
    auto& bar = *s.bar;
    auto& processor = *s.processor;

    // Play without a file only opens the dialog: the mode and the player stay.
    bar.togglePlayPause();
    EXPECT_EQ (processor.getInputSource(), Source::live);
    EXPECT_FALSE (s.player().isPlaying());

    const auto file = writeTone (testFolder().getChildFile ("tone.wav"), 4.0);

    // Switching to live input stops the file; back to the file does not restart it.
    ASSERT_TRUE (bar.loadFile (file));
    EXPECT_EQ (processor.getInputSource(), Source::file);
    EXPECT_TRUE (s.player().isPlaying());
    bar.control (Control::live).triggerClick();
    // triggerClick posts the click, so nothing has changed until the message loop runs; direct
    // calls such as setInputMode act at once.
    ui_test::runMessageLoop (50);
    EXPECT_EQ (processor.getInputSource(), Source::live);
    EXPECT_TRUE (bar.control (Control::live).getToggleState());
    EXPECT_FALSE (s.player().isPlaying());
    bar.setInputMode (Source::file);
    EXPECT_FALSE (s.player().isPlaying());
    EXPECT_TRUE (bar.control (Control::file).getToggleState());

    // Play with a file in live input switches to the file and starts it.
    bar.setInputMode (Source::live);
    bar.togglePlayPause();
    EXPECT_EQ (processor.getInputSource(), Source::file);
    EXPECT_TRUE (s.player().isPlaying());
    bar.togglePlayPause();
    EXPECT_FALSE (s.player().isPlaying());

    // Stop and loop keep the mode, in either mode.
    for (const auto mode : { Source::live, Source::file })
    {
        bar.setInputMode (mode);
        s.player().setPositionSeconds (1.0);
        bar.control (Control::stop).triggerClick();
        bar.control (Control::loop).triggerClick();
        ui_test::runMessageLoop (30);
        EXPECT_EQ (processor.getInputSource(), mode);
        EXPECT_EQ (s.player().positionSeconds(), 0.0);
    }
    // The player starts out looping: one click per mode turns it off and on again, and the third
    // click below turns it off.
    EXPECT_TRUE (s.player().isLooping()) << "two flips";
    bar.control (Control::loop).triggerClick();
    ui_test::runMessageLoop (30);
    EXPECT_FALSE (s.player().isLooping());
    EXPECT_FALSE (static_cast<IconButton&> (bar.control (Control::loop)).isActive());

    // Seeks: the waveform's width is the middle area less its text column; the right end and the
    // column seek to the end; a narrow area ignores seeks.
    const auto area = bar.getWaveArea();
    const auto length = s.player().lengthSeconds();
    // At this width the area is 585 and the text column 92, so the waveform has 493 columns. Half
    // of it, cut to 246, gives 4 s * 246 / 493 = 1.996 s, which is why the expected value repeats
    // the integer division instead of using half the length.
    bar.seekToX (area.getX() + (area.getWidth() - 92) / 2);
    EXPECT_NEAR (s.player().positionSeconds(), length * ((area.getWidth() - 92) / 2) / (area.getWidth() - 92), 1.0e-3);
    bar.seekToX (area.getRight() - 3);
    EXPECT_NEAR (s.player().positionSeconds(), length, 1.0e-3);
    bar.seekToX (area.getX() - 40);
    EXPECT_NEAR (s.player().positionSeconds(), 0.0, 1.0e-3);

    for (const int width : { 879, 500 })
    {
        bar.setBounds (0, 0, width, 44);
        ASSERT_LE (bar.getWaveArea().getWidth(), 92) << width;
        // The last seek left the player at 0, and a seek to the left edge would also give 0, so it
        // is moved to 1.0 first: staying there proves that the seek was ignored. With 92 or less
        // in the area the waveform has no width to scale by.
        s.player().setPositionSeconds (1.0);
        bar.seekToX (bar.getWaveArea().getX());
        EXPECT_NEAR (s.player().positionSeconds(), 1.0, 1.0e-3) << width;
    }

    // A file that cannot be opened says why; the open file plays on.
    bar.setBounds (0, 0, 1392, 44);
    s.player().play();
    // This call empties the folder again, tone.wav included; the comparison with `file` further
    // down still holds because juce::File compares paths. The new name ends in .wav, so it is the
    // content that gets refused, not the extension.
    const auto notes = testFolder().getChildFile ("notes.wav");
    notes.replaceWithText ("not audio");
    EXPECT_FALSE (bar.loadFile (notes));
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0].first, "Cannot open file");
    EXPECT_EQ (dialogs.boxes[0].second,
               "\"notes.wav\" is not a supported audio file.\nSupported: *.wav  *.bwf  *.aiff  "
               "*.aif  *.flac  *.ogg  *.mp3  *.opus");
    EXPECT_TRUE (s.player().isPlaying());
    EXPECT_EQ (s.player().getCurrentFile(), file);

    // Export without a file (a fresh bar over a fresh player) explains itself.
    StandaloneBar empty;
    empty.bar->exportFile();
    ASSERT_EQ (dialogs.boxes.size(), 2u);
    EXPECT_EQ (dialogs.boxes[1].first, "Export");
    EXPECT_EQ (dialogs.boxes[1].second,
               "Open an audio file first. The export renders that file through the current settings.");
}

TEST (SourceBarRecording, TakesMessagesAndLamp)
{
    Dialogs dialogs;
    StandaloneBar s;
    auto& bar = *s.bar;
    auto& processor = *s.processor;
    auto& lamp = static_cast<IconButton&> (bar.control (Control::record));

    // Without a device there is no rate to record at.
    bar.toggleRecording();
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0],
               std::make_pair (juce::String ("Record"), juce::String ("The audio device is not running.")));

    // prepareToPlay alone does not change what getSampleRate returns; JUCE hosts set the rate and
    // block size first, and the test does the same.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    // In file mode a loaded, stopped file starts with the take.
    ASSERT_TRUE (bar.loadFile (writeTone (testFolder().getChildFile ("t.wav"), 3.0)));
    // Loading starts the file, so it is paused to show that the take itself starts it.
    s.player().pause();
    bar.toggleRecording();
    ASSERT_TRUE (processor.getRecorder()->isRecording());
    EXPECT_TRUE (s.player().isPlaying());
    EXPECT_TRUE (lamp.isActive());

    const auto file = processor.getRecorder()->getRecordingFile();
    EXPECT_EQ (file.getParentDirectory(), recordingsFolder());
    const auto name = file.getFileName();
    EXPECT_TRUE (name.startsWith ("SOLVANTRIX 20") && name.endsWith (".wav")) << name;
    // 11 characters of prefix with its space, 19 of date and time and 4 of extension make 34.
    // Characters 11 to 29 are the stamp: 14 digits, and what is left without them is two dashes, a
    // space and two dashes.
    EXPECT_EQ (name.length(), juce::String ("SOLVANTRIX YYYY-MM-DD HH-MM-SS.wav").length()) << name;
    EXPECT_EQ (name.substring (11, 30).retainCharacters ("0123456789").length(), 14) << name;
    EXPECT_EQ (name.substring (11, 30).removeCharacters ("0123456789"), "-- --") << name;

    // Lit 20 ticks, dark 10.
    std::vector<bool> lit;
    // The lamp is lit from the press on, so the count starts at 0 there. Entry i is taken after
    // tick i + 1: entries 0 to 18 are lit, 19 to 28 dark, and entry 29, tick 30, is lit again.
    for (int i = 0; i < 60; ++i)
    {
        bar.tick();
        lit.push_back (lamp.isActive());
    }
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (lit[(size_t)i], (i + 1) % 30 < 20) << i;

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 20; ++b)
        processor.processBlock (block, midi);

    bar.toggleRecording();
    EXPECT_FALSE (processor.getRecorder()->isRecording());
    EXPECT_FALSE (lamp.isActive());
    EXPECT_EQ (bar.getStatusText(), "Saved to Music/SOLVANTRIX: " + name);
    // The message lasts 150 ticks: it is still there after 149 and the next one clears it.
    ticks (bar, 149);
    EXPECT_EQ (bar.getStatusText(), "Saved to Music/SOLVANTRIX: " + name);
    bar.tick();
    EXPECT_TRUE (bar.getStatusText().isEmpty());

    // Live input records without touching the file; three presses within a second keep both takes.
    bar.setInputMode (Source::live);
    // Start, stop, start: file names carry whole seconds, so the two takes would get the same name
    // unless the second is made different. The count below is the take from file mode plus these
    // two; it is a lower bound because the folder may hold others.
    bar.toggleRecording();
    bar.toggleRecording();
    bar.toggleRecording();
    EXPECT_FALSE (s.player().isPlaying());
    const auto second = processor.getRecorder()->getRecordingFile();
    bar.toggleRecording();
    EXPECT_TRUE (second.existsAsFile());
    EXPECT_GE (recordingsFolder().getNumberOfChildFiles (juce::File::findFiles), 3);

    // The format setting is limited to the three formats.
    for (const auto& [format, extension] :
         std::vector<std::pair<int, const char*>>{ { 7, ".ogg" }, { -1, ".wav" }, { 1, ".flac" } })
    {
        UiSettings::shared()->setRecordFormat (format);
        bar.toggleRecording();
        EXPECT_EQ (processor.getRecorder()->getRecordingFile().getFileExtension(), extension) << format;
        bar.toggleRecording();
    }
    // The settings object is shared with the other tests, so the format goes back to WAV.
    UiSettings::shared()->setRecordFormat (0);

    // A device rate change ends the take: the next tick says so as a stop would.
    bar.toggleRecording();
    const auto cut = processor.getRecorder()->getRecordingFile().getFileName();
    processor.prepareToPlay (44100.0, 512);
    ASSERT_FALSE (processor.getRecorder()->isRecording());
    // The recorder has stopped without the bar being asked, so the bar finds out on its tick and
    // then puts up the message and darkens the lamp.
    bar.tick();
    EXPECT_EQ (bar.getStatusText(), "Saved to Music/SOLVANTRIX: " + cut);
    EXPECT_FALSE (lamp.isActive());

    // The recordings folder replaced by a file.
    recordingsFolder().deleteRecursively();
    // A plain file under the folder's name keeps the folder from being created, so the take cannot
    // open its file. It is deleted at the end, or later takes would fail as well.
    ASSERT_TRUE (recordingsFolder().replaceWithText ("in the way"));
    bar.toggleRecording();
    EXPECT_FALSE (processor.getRecorder()->isRecording());
    ASSERT_FALSE (dialogs.boxes.empty());
    EXPECT_EQ (dialogs.boxes.back().first, "Record");
    EXPECT_TRUE (dialogs.boxes.back().second.startsWith ("Could not write to ")) << dialogs.boxes.back().second;
    recordingsFolder().deleteFile();
}

TEST (SourceBarRecording, AFullDiskMidTakeSaysTheTakeIsIncomplete)
{
    Dialogs dialogs;
    StandaloneBar s;
    auto& processor = *s.processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    s.bar->toggleRecording();
    ASSERT_TRUE (processor.getRecorder()->isRecording());
    const auto name = processor.getRecorder()->getRecordingFile().getFileName();

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    {
        // Writes past 20000 bytes fail (the signal that would end the process is ignored).
        const auto previous = std::signal (SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit (RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        // Just the soft limit is lowered: an ordinary process may raise it again up to the hard
        // one, but could not win back a lowered hard limit. It holds for files written by the
        // whole process, hence the short scope.
        lowered.rlim_cur = 20000;
        ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &lowered), 0);

        // 200 blocks of 512 are 102400 frames; even one channel at 2 bytes a sample makes 204800
        // bytes, ten times the limit.
        for (int b = 0; b < 200; ++b)
        {
            solvantrix::testing::fill (block, 0.25f);
            processor.processBlock (block, midi);
        }
        // The take is stopped while the limit still holds, so samples still waiting to be written
        // fail too and the loss is known when the message is made.
        s.bar->toggleRecording();

        // The limit goes up before the signal's old handling returns; the other way round, a write
        // in between could end the process.
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previous);
    }

    EXPECT_EQ (s.bar->getStatusText(), "Saved to Music/SOLVANTRIX, but incomplete (audio was lost): " + name);
}

namespace
{
/** Every export starts from a standalone bar, its dialogs captured, and an empty folder of its own. */
class SourceBarExport : public ::testing::Test
{
protected:
    // Members are built in this order: the dialogs are captured before a bar exists, and `bar`
    // binds to what `s` has already made. Destruction runs the other way, so the capture goes
    // last.
    Dialogs dialogs;
    StandaloneBar s;
    SourceBar& bar = *s.bar;
    const juce::File folder = testFolder();
};
} // namespace

TEST_F (SourceBarExport, TheNameWrittenIsConfirmedAndTheSourceIsTheFileOpenAtTheDialog)
{
    // Different lengths, 44100 and 88200 frames, tell afterwards which of the two was rendered.
    const auto first = writeTone (folder.getChildFile ("first.wav"), 1.0);
    const auto other = writeTone (folder.getChildFile ("other.wav"), 2.0);
    const auto mix = folder.getChildFile ("mix.wav");
    ASSERT_TRUE (mix.replaceWithText ("the old mix"));

    // "mix" and "mix.mp3" become mix.wav, which exists: asked first; Cancel changes nothing.
    for (const auto* typed : { "mix", "mix.mp3" })
    {
        bar.onExportTargetChosen (folder.getChildFile (typed), first);
        ASSERT_EQ (dialogs.questions.size(), 1u) << typed;
        EXPECT_TRUE (dialogs.questions[0].contains ("mix.wav")) << dialogs.questions[0];
        dialogs.pending (false);
        dialogs.questions.clear();
        EXPECT_FALSE (s.renderer.isThreadRunning());
        EXPECT_EQ (mix.loadFileAsString(), "the old mix");
        EXPECT_TRUE (bar.getStatusText().isEmpty());
    }

    // Confirmed: the file captured at the dialog is rendered, even with another one open now.
    ASSERT_TRUE (bar.loadFile (other));
    bar.onExportTargetChosen (folder.getChildFile ("mix.mp3"), first);
    ASSERT_EQ (dialogs.questions.size(), 1u);
    dialogs.pending (true);
    dialogs.questions.clear();
    EXPECT_EQ (bar.getStatusText(), "Exporting...");
    // The render runs on its own thread and its result reaches the bar through the message loop,
    // so the test keeps the loop running instead of blocking on the thread.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return bar.getStatusText() != "Exporting..."; }, 20000));
    EXPECT_EQ (bar.getStatusText(), "Exported mix.wav");
    EXPECT_TRUE (dialogs.boxes.empty());

    std::unique_ptr<juce::AudioFormatReader> reader;
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        reader.reset (formats.createReaderFor (mix));
    }
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 44100) << "first.wav is one second long";

    // A name that needs no new extension is not asked about again (the dialog itself warned).
    bar.onExportTargetChosen (mix, first);
    EXPECT_TRUE (dialogs.questions.empty());
    // Waits for the thread as well as the text, so the fixture is not torn down under a running
    // render.
    ASSERT_TRUE (ui_test::runMessageLoopUntil (
        [&] { return !s.renderer.isThreadRunning() && bar.getStatusText() == "Exported mix.wav"; }, 20000));
}

TEST_F (SourceBarExport, ThroughJucesOwnChooser)
{
    const auto first = writeTone (folder.getChildFile ("first.wav"), 1.0);
    ASSERT_TRUE (bar.loadFile (first));

    ui_test::TestWindow window (bar);
    window.click (bar.control (Control::exportFile).getBounds().getCentre().toFloat());
    auto* dialog = ui_test::awaitFileChooserDialog();
    ASSERT_NE (dialog, nullptr);

    // The dialog proposes a name beside the source; the name typed over it gets its ".wav" on the way out.
    auto& browser = ui_test::browserOf (*dialog);
    EXPECT_EQ (browser.getSelectedFile (0), folder.getChildFile ("first (SOLVANTRIX).wav"));
    ui_test::typeFileName (*dialog, "dialog mix");
    // The browser still holds the bare name; the extension is added after Save, which is why the
    // text waited for below says "dialog mix.wav" and no file "dialog mix" appears.
    EXPECT_EQ (browser.getSelectedFile (0), folder.getChildFile ("dialog mix"));
    auto* save = ui_test::buttonOf (*dialog, "Save");
    ASSERT_NE (save, nullptr);
    save->triggerClick();

    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return bar.getStatusText() == "Exported dialog mix.wav"; }, 20000))
        << bar.getStatusText();
    EXPECT_EQ (ui_test::findOnDesktop<juce::FileChooserDialogBox>(), nullptr);
    EXPECT_TRUE (dialogs.boxes.empty());
    EXPECT_TRUE (dialogs.questions.empty());
    EXPECT_FALSE (folder.getChildFile ("dialog mix").exists());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (folder.getChildFile ("dialog mix.wav")));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 44100);
    EXPECT_EQ (reader->numChannels, 2u);
}

TEST_F (SourceBarExport, ExportPressedWhileRunningCancels)
{
    const auto source = writeTone (folder.getChildFile ("long.wav"), 60.0);
    const auto target = folder.getChildFile ("long out.wav");
    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_TRUE (bar.loadFile (source));

    bar.onExportTargetChosen (target, source);
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return s.renderer.progress.load() > 0.1f; }, 20000));
    ASSERT_TRUE (s.renderer.isThreadRunning());
    {
        CustomLookAndFeel lookAndFeel;
        bar.setLookAndFeel (&lookAndFeel);
        ui_test::saveToGallery (ui_test::snapshotOver (bar, currentPalette.background),
                                "content/" + ui_test::skinFolder (0) + "/exporting.png");
        // Taken off before the look and feel goes out of scope; the component must not be left
        // pointing to it.
        bar.setLookAndFeel (nullptr);
    }
    // The same call that starts an export asks a running one to stop. It does not wait: the text
    // stays at "Exporting..." until the message loop brings the result.
    bar.exportFile();
    EXPECT_EQ (bar.getStatusText(), "Exporting...");
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return bar.getStatusText() == "Export cancelled"; }, 20000));
    ASSERT_EQ (dialogs.boxes.size(), 1u);
    EXPECT_EQ (dialogs.boxes[0], std::make_pair (juce::String ("Export"), juce::String ("Export cancelled")));
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*.part*").size(), 0);

    // The result stays until a file is loaded.
    ticks (bar, 400);
    EXPECT_EQ (bar.getStatusText(), "Export cancelled");
    ASSERT_TRUE (bar.loadFile (source));
    EXPECT_TRUE (bar.getStatusText().isEmpty());
}

TEST (SourceBarHost, WithoutTheStandaloneWindowEverythingIsNeutral)
{
    EXPECT_FALSE (isStandaloneHost());
    EXPECT_FALSE (hasActiveAudioInput());
    EXPECT_TRUE (isStandaloneInputEnabled());
    EXPECT_TRUE (audioDeviceStatusText().isEmpty());
    EXPECT_EQ (standaloneDeviceSampleRate(), 0.0);
    // Without a holder there is no mute to set, so the call has no effect and the input still
    // reads as enabled.
    setStandaloneInputEnabled (false);
    EXPECT_TRUE (isStandaloneInputEnabled());
    showStandaloneAudioSettings();
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

TEST (SourceBarHost, LayoutDeviceTextAndMicrophoneUnderTheStandaloneWindow)
{
    HolderBar h;
    ASSERT_TRUE (isStandaloneHost());
    auto& bar = *h.bar;
    EXPECT_TRUE (bar.control (Control::microphone).isVisible());

    // The microphone takes the place at 190 and pushes open to record 38 to the right (190 to 228,
    // 330 to 368). The area starts 38 later, at 409, and loses the same 38 in width, 585 to 547,
    // so its right edge stays at 956.
    const std::vector<std::pair<Control, int>> lefts{ { Control::live, 12 },        { Control::file, 98 },
                                                      { Control::microphone, 190 }, { Control::open, 228 },
                                                      { Control::play, 263 },       { Control::stop, 298 },
                                                      { Control::loop, 333 },       { Control::record, 368 },
                                                      { Control::exportFile, 966 }, { Control::audioSettings, 1252 } };
    for (const auto& [which, x] : lefts)
    {
        EXPECT_EQ (bar.control (which).getX(), x) << (int)which;
        EXPECT_EQ (bar.control (which).getY(), 7) << (int)which;
        EXPECT_EQ (bar.control (which).getHeight(), 30) << (int)which;
    }
    EXPECT_EQ (bar.control (Control::live).getWidth(), 86);
    EXPECT_EQ (bar.control (Control::audioSettings).getWidth(), 128);
    EXPECT_EQ (bar.getWaveArea(), juce::Rectangle<int> (409, 7, 547, 30));

    // The start-up call clears the wrapper's default mute; the hint shows once per user, in the bar of the
    // window's own editor, which was made first.
    EXPECT_TRUE (isStandaloneInputEnabled());
    auto* editor = dynamic_cast<SolvantrixAudioProcessorEditor*> (h.processor().getActiveEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getSourceBar(), nullptr);
    auto& first = *editor->getSourceBar();
    EXPECT_EQ (first.getStatusText(), "The microphone is on. Use headphones: speakers feed back into it");
    // The hint outlasts 299 ticks and goes with the 300th, twice as long as a recording's message.
    ticks (first, 299);
    EXPECT_FALSE (first.getStatusText().isEmpty());
    first.tick();
    EXPECT_TRUE (first.getStatusText().isEmpty());
    ticks (bar, 300);
    EXPECT_TRUE (bar.getStatusText().isEmpty());
    {
        SourceBar again (h.processor(), h.history, h.renderer);
        EXPECT_TRUE (again.getStatusText().isEmpty());
    }

    // The device text: the device as the holder has it, or the way to Audio Settings without one.
    auto* device = h.window->getPluginHolder()->deviceManager.getCurrentAudioDevice();
    if (device == nullptr)
        EXPECT_EQ (bar.getDeviceText(), "No audio device: open Audio Settings");
    else
        EXPECT_TRUE (bar.getDeviceText().startsWith (device->getName() + "  -  ")) << bar.getDeviceText();

    // The microphone button sets the wrapper's mute; the button and the setting follow on the next tick.
    bar.control (Control::microphone).triggerClick();
    ui_test::runMessageLoop (30);
    EXPECT_TRUE ((bool)h.window->getPluginHolder()->getMuteInputValue().getValue());
    // The click has reached the wrapper's mute, yet the setting is still the old one: it is the
    // tick that carries the state over to the setting and the button.
    EXPECT_TRUE (UiSettings::shared()->microphoneOn());
    bar.tick();
    EXPECT_FALSE (UiSettings::shared()->microphoneOn());
    EXPECT_FALSE (static_cast<IconButton&> (bar.control (Control::microphone)).isActive());
    EXPECT_FALSE (bar.isMicrophoneShownOn());
    bar.control (Control::microphone).triggerClick();
    ui_test::runMessageLoop (30);
    bar.tick();
    EXPECT_TRUE (UiSettings::shared()->microphoneOn());

    // Without a running device a take has no rate, whatever rate the processor kept.
    if (standaloneDeviceSampleRate() <= 0.0)
    {
        Dialogs dialogs;
        // Under the standalone window the device's rate decides: the processor is given 44100, and
        // the take is refused all the same.
        h.processor().setRateAndBufferSizeDetails (44100.0, 512);
        bar.toggleRecording();
        EXPECT_FALSE (h.processor().getRecorder()->isRecording());
        ASSERT_EQ (dialogs.boxes.size(), 1u);
        EXPECT_EQ (dialogs.boxes[0].second, "The audio device is not running.");
    }
}

TEST (SourceBarPixels, LiveFileAndRecordingInEverySkin)
{
    HolderBar s;
    auto& bar = *s.bar;
    auto& processor = s.processor();
    ticks (bar, SourceBar::microphoneHintTicks);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    const auto file = writeTone (testFolder().getChildFile ("pixels.wav"), 4.0);

    for (int skin = 0; skin < 4; ++skin)
    {
        applySkin (skin);
        const auto& palette = currentPalette;
        const auto folder = "content/" + ui_test::skinFolder (skin) + "/";

        // Live: every history entry 0.5.
        bar.setInputMode (Source::live);
        ScopeHistory half;
        {
            ScopeFifo fifo;
            std::vector<float> samples (4096, 0.5f);
            fifo.push (samples.data(), 4096);
            half.pullFrom (fifo);
        }
        // The history holds one fixed run of 0.5 and is not pulled again, so each of the 240 ticks
        // finds the same level.
        SourceBar live (processor, half, s.renderer);
        live.setLookAndFeel (&s.lookAndFeel);
        live.setBounds (0, 0, 1392, 44);
        ticks (live, 240);
        const auto liveImage = ui_test::snapshotOver (live, palette.background);
        ui_test::saveToGallery (liveImage, folder + "live.png");
        // x = 954 lies just inside the right edge at 956 and 409 is the first column, so these two
        // pixels check both ends of the trace: full accent at the right, textDim at alpha 140,
        // blended over the background, at the left.
        EXPECT_TRUE (ui_test::near (ui_test::pixel (liveImage, 954, 22), palette.accent)) << skin;
        EXPECT_TRUE (
            ui_test::near (ui_test::pixel (liveImage, 409, 22),
                           ui_test::composed (palette.textDim.withAlpha ((juce::uint8)140), palette.background), 2))
            << skin;
        // The pixel at 16 is inside the live button, 12 to 98, where two layers are blended in
        // turn: the box fill over the background, then accent4 at alpha 64. The tolerance of 2
        // takes up rounding.
        const auto under = ui_test::composed (palette.boxFill, palette.background);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (liveImage, 16, 22),
                                    ui_test::composed (palette.accent4.withAlpha ((juce::uint8)64), under), 2))
            << skin;

        // A file paused at half its length: the play head on column 637.
        ASSERT_TRUE (bar.loadFile (file));
        s.player().pause();
        // The waveform is 547 - 92 = 455 wide; half of it is 227.5, and 409 + 227.5 = 636.5 rounds
        // up to column 637. Column 635 must not have the head's colour, which keeps the head
        // narrow.
        s.player().setPositionSeconds (s.player().lengthSeconds() * 0.5);
        const auto paused = ui_test::snapshotOver (bar, palette.background);
        EXPECT_TRUE (ui_test::near (ui_test::pixel (paused, 637, 9), palette.text)) << skin;
        EXPECT_FALSE (ui_test::near (ui_test::pixel (paused, 635, 9), palette.text)) << skin;
        s.player().play();
        ui_test::saveToGallery (ui_test::snapshotOver (bar, palette.background), folder + "playing.png");

        // Recording: the badge's dot.
        processor.getRecorder()->start (recordingsFolder().getChildFile ("pixels.wav"), 48000.0, 0, nullptr);
        ASSERT_TRUE (processor.getRecorder()->isRecording());
        const auto recording = ui_test::snapshotOver (bar, palette.background);
        ui_test::saveToGallery (recording, folder + "recording.png");
        EXPECT_TRUE (ui_test::near (ui_test::pixel (recording, 882, 21), palette.alert)) << skin;
        processor.getRecorder()->stop();

        StandaloneBar fresh;
        fresh.bar->setLookAndFeel (&s.lookAndFeel);
        ui_test::saveToGallery (ui_test::snapshotOver (*fresh.bar, palette.background), folder + "no file.png");
        fresh.bar->setLookAndFeel (nullptr);
    }
    // The skin is shared state; the first one goes back in place for the tests after this.
    applySkin (0);
}
