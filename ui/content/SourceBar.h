#pragma once

#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/IconButton.h"
#include "ui/look/Animated.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace solvantrix
{
class AudioFilePlayer;
class OfflineRenderer;
class OutputRecorder;
class ScopeHistory;
class UiSettings;

/** The folder recordings go into: "SOLVANTRIX" in the user's Music folder (the home folder when the
    system names none). Not created here; a recording creates it. */
juce::File recordingsFolder();

/** Whole minutes, a colon and two-digit seconds: 59.9 gives "0:59", 3600 "60:00", anything not above
    0 "0:00". */
juce::String formatMinutesSeconds (double seconds);

/** An information box with one "OK" button, associated with `owner`, shown asynchronously; nothing
    happens when it is dismissed. */
void showInfoBox (juce::Component* owner, const juce::String& title, const juce::String& message);

/** Lets a test receive every information box and every overwrite question instead of showing them.
    The question's answer function must be called once, with true to go ahead. Empty functions restore
    the real boxes. */
struct DialogCapture
{
    std::function<void (const juce::String& title, const juce::String& message)> infoBox;
    std::function<void (const juce::String& question, std::function<void (bool)> answer)> question;
};
DialogCapture& dialogCapture();

/** The strip of the standalone program that chooses the instrument's external source: live input or an
    audio file that plays, loops and seeks on its waveform. It also switches the microphone, records what
    is heard into Music/SOLVANTRIX, exports the loaded file through the current sound, and shows the
    audio device and a history of the input level.

    Where the processor has no file player (the plug-ins) the bar has no children, paints nothing and
    takes no clicks; its tick still keeps the level history. Message thread only. */
class SourceBar : public juce::Component, public Animated
{
public:
    static constexpr int historySize = 240;
    static constexpr int levelWindow = 1470; // scope samples scanned per tick
    static constexpr int textColumn = 92;    // right of the waveform, inside the middle area
    static constexpr int savedMessageTicks = 150;
    static constexpr int microphoneHintTicks = 300;
    static constexpr int deviceRefreshTicks = 15;

    SourceBar (SolvantrixAudioProcessor& processor, const ScopeHistory& scopeHistory, OfflineRenderer& renderer);
    ~SourceBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    void tick() override;

    void togglePlayPause();
    void toggleRecording();
    bool loadFile (const juce::File& file);
    bool isInterestedInFile (const juce::String& path) const;
    void setInputMode (SolvantrixAudioProcessor::InputSource source);
    void openFileChooser();
    void exportFile();
    void seekToX (int x);

    /** The export dialog's result: `chosen` (empty when cancelled), and the file that was open when the
        dialog opened, which is what gets rendered. A chosen name whose extension becomes ".wav" and
        that then names an existing file is confirmed first. */
    void onExportTargetChosen (const juce::File& chosen, const juce::File& source);
    void onExportFinished (bool ok, const juce::String& message);

    /** Whether this bar drives a file player (the standalone program's main instance). */
    bool hasFilePlayer() const noexcept { return player != nullptr; }

    // What the bar shows, for the editor and the tests.
    const juce::String& getStatusText() const noexcept { return statusText; }
    const juce::String& getDeviceText() const noexcept { return deviceText; }
    juce::Rectangle<int> getWaveArea() const noexcept { return waveArea; }
    float historyEntry (int index) const noexcept { return levelHistory[(size_t)index]; }
    bool isMicrophoneShownOn() const noexcept { return micEnabled; }
    const juce::AudioThumbnail* getThumbnail() const noexcept { return thumbnail.get(); }

    enum class Control
    {
        live,
        file,
        open,
        play,
        stop,
        loop,
        microphone,
        record,
        exportFile,
        audioSettings
    };
    juce::Button& control (Control which) noexcept;

private:
    void paintFileView (juce::Graphics&, juce::Rectangle<int> area);
    void paintLiveView (juce::Graphics&, juce::Rectangle<int> area);
    void showFileMode();
    void beginExport (const juce::File& source, const juce::File& target);
    void announceStoppedTake (const OutputRecorder& takeRecorder);
    double recordingSampleRate() const;

    SolvantrixAudioProcessor& processor;
    const ScopeHistory& scopeHistory;
    OfflineRenderer& renderer;
    AudioFilePlayer* player = nullptr;
    OutputRecorder* recorder = nullptr;
    std::shared_ptr<UiSettings> settings;

    juce::TextButton liveButton, fileButton;
    IconButton openButton, playButton, stopButton, loopButton, micButton, recordButton, exportButton;
    juce::TextButton audioSettingsButton;

    std::unique_ptr<juce::AudioThumbnailCache> thumbnailCache;
    std::unique_ptr<juce::AudioThumbnail> thumbnail;
    std::unique_ptr<juce::FileChooser> fileChooser;

    juce::Rectangle<int> waveArea, deviceTextArea;
    juce::String statusText, deviceText;
    std::array<float, historySize> levelHistory{};
    std::array<float, levelWindow> levelScratch{};
    int historyIndex = 0;
    int statusTicks = 0;
    int blinkTicks = 0;
    int deviceTicks = 0;
    bool wasPlaying = false;
    bool micEnabled = true;
    bool inputActive = true;
    bool takeRunning = false; // a take this bar started and has not yet announced as ended

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceBar)
};
} // namespace solvantrix
