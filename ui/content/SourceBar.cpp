/*
 * Runs the strip that chooses between live input and an audio file and offers playback, recording
 * and export. Button handlers act on the player, the recorder, the renderer and the standalone
 * host; tick() polls the player, the recorder and the host to bring icons, status text and the
 * saved microphone setting into step, and paint() draws the result. File dialogs, the replace
 * question and the render answer later, through callbacks holding a SafePointer, so a bar deleted
 * in the meantime is left alone. Without a player the bar stays empty and inert.
 */
#include "ui/content/SourceBar.h"

#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OfflineRenderer.h"
#include "ui/content/OutputRecorder.h"
#include "ui/content/StandaloneHost.h"
#include "ui/look/Fonts.h"
#include "ui/look/ScopeHistory.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

#include <cmath>

namespace solvantrix
{
using nimbra::text::tr;
using nimbra::text::trFormat;

namespace
{
    constexpr int modeRadioGroup = 2;
    // The thumbnail keeps one point for this many source samples: at 44100 Hz that is about 86
    // points a second, or roughly 15500 for a three-minute song.
    constexpr int thumbnailSamplesPerPoint = 512;

    // Falls back to the home folder when the system reports no music folder, so the path handed on
    // is not an empty one.
    juce::File musicFolder()
    {
        const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
        return music.getFullPathName().isNotEmpty() ? music
                                                    : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }
} // namespace

// Builds the path only; nothing is created on disk here. The messages in announceStoppedTake()
// spell out the same folder name, so the two have to change together.
juce::File recordingsFolder()
{
    return musicFolder().getChildFile ("SOLVANTRIX");
}

// Drops the fraction and does not split off hours: 125.9 gives "2:05" and 3600 gives "60:00".
// Zero, negative and NaN input all fail the comparison and give "0:00".
juce::String formatMinutesSeconds (double seconds)
{
    const int whole = seconds > 0.0 ? (int)seconds : 0;
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

// One instance serves the whole process and is built on first use. A hook set in it stands in for
// a window: showInfoBox() and askToReplace() call the hook and return without opening anything.
DialogCapture& dialogCapture()
{
    static DialogCapture capture;
    return capture;
}

void showInfoBox (juce::Component* owner, const juce::String& title, const juce::String& message)
{
    if (dialogCapture().infoBox)
    {
        dialogCapture().infoBox (title, message);
        return;
    }

    // Returns at once while the box is still open. The null callback means that nothing here waits
    // for it to be closed.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::InfoIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("OK")
                                      .withAssociatedComponent (owner),
                                  nullptr);
}

namespace
{
    /** Asks whether to go ahead; `answer` gets true for "Replace". */
    void askToReplace (juce::Component* owner, const juce::String& question, std::function<void (bool)> answer)
    {
        // The hook takes over the callback and decides when, and whether, to answer; the return
        // keeps the moved-from callback from being used again below.
        if (dialogCapture().question)
        {
            dialogCapture().question (question, std::move (answer));
            return;
        }

        // Only result 1, the first button, counts as consent. Any other result answers false, so
        // the callback also runs when the user declines.
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                          .withTitle (tr ("Export"))
                                          .withMessage (question)
                                          .withButton (tr ("Replace"))
                                          .withButton (tr ("Cancel"))
                                          .withAssociatedComponent (owner),
                                      [answer = std::move (answer)] (int result) { answer (result == 1); });
    }
} // namespace

//==============================================================================
SourceBar::SourceBar (SolvantrixAudioProcessor& p, const ScopeHistory& history, OfflineRenderer& r)
    : processor (p), scopeHistory (history), renderer (r), player (p.getFilePlayer()), recorder (p.getRecorder()),
      settings (UiSettings::shared()),
      openButton (IconButton::openFile, "Open an audio file (or drag one onto the window)"),
      playButton (IconButton::play, "Play / pause (Space)"),
      stopButton (IconButton::stop, "Stop and return to the start"), loopButton (IconButton::loop, "Loop the file"),
      micButton (IconButton::microphone,
                 "Microphone on or off. Use headphones: speakers feed back into the microphone"),
      recordButton (IconButton::record, "Record (R): what you hear goes straight into a new file in Music/SOLVANTRIX"),
      exportButton (IconButton::exportFile, "Export: render the file through the current settings into a new WAV file")
{
    // Without a player no child is made visible, no handler is set and the thumbnail stays null,
    // which is why the other methods test the player before touching either. Mouse clicks pass
    // through to whatever lies behind.
    if (player == nullptr)
    {
        setInterceptsMouseClicks (false, false);
        return;
    }

    // Room for one thumbnail is enough, as the bar shows a single file at a time. The thumbnail
    // keeps a reference to the cache, so the cache has to be built first.
    thumbnailCache = std::make_unique<juce::AudioThumbnailCache> (1);
    thumbnail =
        std::make_unique<juce::AudioThumbnail> (thumbnailSamplesPerPoint, player->getFormatManager(), *thumbnailCache);

    // The bar can be rebuilt while a file plays.
    if (player->hasFile())
        thumbnail->setSource (new juce::FileInputSource (player->getCurrentFile()));

    // A shared non-zero group id makes JUCE switch one button off when the other goes on. The
    // handler goes through setInputMode(), which sets the processor and both toggle states.
    const auto setUpMode = [this] (juce::TextButton& button, SolvantrixAudioProcessor::InputSource source)
    {
        button.setRadioGroupId (modeRadioGroup);
        button.getProperties().set (style::flat, true);
        button.onClick = [this, source] { setInputMode (source); };
        addAndMakeVisible (button);
    };
    setUpMode (liveButton, SolvantrixAudioProcessor::InputSource::live);
    setUpMode (fileButton, SolvantrixAudioProcessor::InputSource::file);
    liveButton.setButtonText (tr ("Live input"));
    liveButton.setTooltip (tr ("Process the microphone or line input"));
    fileButton.setButtonText (tr ("Audio file"));
    fileButton.setTooltip (tr ("Process an audio file: a voice track or a song"));

    for (auto* button :
         { &micButton, &openButton, &playButton, &stopButton, &loopButton, &recordButton, &exportButton })
        addAndMakeVisible (*button);

    // Has to come after the loop above, which makes every button visible. resized() reads this
    // visibility to decide whether to reserve space for the microphone.
    micButton.setVisible (isStandaloneHost());

    // The saved choice is applied to the host before the first tick. tick() saves whatever the
    // host reports once it differs from micEnabled, so a host left in another state would
    // overwrite the setting.
    micEnabled = settings->microphoneOn();
    setStandaloneInputEnabled (micEnabled);
    micButton.setActive (micEnabled);

    // takeMicrophoneHint() is tested last, so the hint is asked for only when the microphone is on
    // and it can really be shown.
    if (micEnabled && isStandaloneHost() && settings->takeMicrophoneHint())
    {
        statusText = tr ("The microphone is on. Use headphones: speakers feed back into it");
        statusTicks = microphoneHintTicks;
    }

    // Changes only the host. The button's look, micEnabled and the saved setting follow at the
    // next tick, as they do when the input is switched elsewhere.
    micButton.onClick = [] { setStandaloneInputEnabled (!isStandaloneInputEnabled()); };
    openButton.onClick = [this] { openFileChooser(); };
    playButton.onClick = [this] { togglePlayPause(); };
    stopButton.onClick = [this] { player->stopAndRewind(); };
    loopButton.onClick = [this]
    {
        player->setLooping (!player->isLooping());
        loopButton.setActive (player->isLooping());
    };
    recordButton.onClick = [this] { toggleRecording(); };
    exportButton.onClick = [this] { exportFile(); };
    loopButton.setActive (player->isLooping());

    audioSettingsButton.setButtonText (tr ("Audio Settings"));
    audioSettingsButton.setTooltip (tr ("Choose the audio output and input device, sample rate and buffer size"));
    audioSettingsButton.onClick = [] { showStandaloneAudioSettings(); };
    addAndMakeVisible (audioSettingsButton);

    // Brings the buttons into line with the source the processor already uses. In file mode this
    // leaves a playing file running; in live mode it pauses the player.
    setInputMode (processor.getInputSource());
}

SourceBar::~SourceBar()
{
    // The thumbnail goes before its cache because it refers to the cache until it is destroyed.
    fileChooser.reset();
    thumbnail.reset();
    thumbnailCache.reset();
}

// Every enum value but audioSettings returns inside the switch. That one breaks out to the last
// return, which also gives a value outside the enum a valid reference.
juce::Button& SourceBar::control (Control which) noexcept
{
    switch (which)
    {
    case Control::live:
        return liveButton;
    case Control::file:
        return fileButton;
    case Control::open:
        return openButton;
    case Control::play:
        return playButton;
    case Control::stop:
        return stopButton;
    case Control::loop:
        return loopButton;
    case Control::microphone:
        return micButton;
    case Control::record:
        return recordButton;
    case Control::exportFile:
        return exportButton;
    case Control::audioSettings:
        break;
    }

    return audioSettingsButton;
}

//==============================================================================
void SourceBar::resized()
{
    if (player == nullptr)
        return;

    // Fixed parts are cut off from both ends and the waveform gets what remains. With the
    // microphone button shown, margins and fixed parts take 845 points, so a bar 1200 wide leaves
    // 355 for waveArea; without it they take 807.
    auto row = getLocalBounds().reduced (12, 7);

    auto mode = row.removeFromLeft (172);
    liveButton.setBounds (mode.removeFromLeft (86));
    fileButton.setBounds (mode);
    row.removeFromLeft (6);

    // A hidden microphone button takes no space, so the buttons after it move left by 38 points.
    if (micButton.isVisible())
    {
        micButton.setBounds (row.removeFromLeft (30));
        row.removeFromLeft (8);
    }

    for (auto* button : { &openButton, &playButton, &stopButton, &loopButton, &recordButton })
    {
        button->setBounds (row.removeFromLeft (30));
        row.removeFromLeft (5);
    }

    row.removeFromLeft (6);

    audioSettingsButton.setBounds (row.removeFromRight (128));
    row.removeFromRight (8);
    deviceTextArea = row.removeFromRight (240);
    row.removeFromRight (8);
    exportButton.setBounds (row.removeFromRight (30));
    row.removeFromRight (10);
    waveArea = row;
}

void SourceBar::paint (juce::Graphics& g)
{
    if (player == nullptr)
        return;

    const auto& palette = currentPalette;

    // The mode segment, with a pill behind the selected mode.
    const auto segment = liveButton.getBounds().getUnion (fileButton.getBounds()).toFloat();
    // The half-point inset puts the one-point outline on whole points: a segment from 12 to 184 is
    // traced from 12.5 to 183.5, so its left edge covers 12 to 13. The maximum keeps a very small
    // bar from producing a negative size.
    const auto outer = juce::Rectangle<float> (segment.getX() + 0.5f, segment.getY() + 0.5f,
                                               juce::jmax (0.0f, segment.getWidth() - 1.0f),
                                               juce::jmax (0.0f, segment.getHeight() - 1.0f));
    g.setColour (palette.boxFill);
    g.fillRoundedRectangle (outer, outer.getHeight() * 0.5f);
    g.setColour (palette.boxOutline);
    g.drawRoundedRectangle (outer, outer.getHeight() * 0.5f, 1.0f);

    const auto selected = (liveButton.getToggleState() ? liveButton : fileButton).getBounds().toFloat();
    const auto pill = juce::Rectangle<float> (selected.getX() + 2.5f, selected.getY() + 2.5f,
                                              juce::jmax (0.0f, selected.getWidth() - 5.0f),
                                              juce::jmax (0.0f, selected.getHeight() - 5.0f));
    g.setColour (palette.accent4.withAlpha ((juce::uint8)64));
    g.fillRoundedRectangle (pill, pill.getHeight() * 0.5f);
    g.setColour (palette.accent4);
    g.drawRoundedRectangle (pill, pill.getHeight() * 0.5f, 1.0f);

    // Device status.
    g.setColour (palette.textDim);
    g.setFont (uiFont (11.0f));
    g.drawText (deviceText, deviceTextArea, juce::Justification::centredRight, true);

    if (processor.getInputSource() == SolvantrixAudioProcessor::InputSource::file)
        paintFileView (g, waveArea);
    else
        paintLiveView (g, waveArea);

    // Asked of the thread at each paint, so a running export hides any other status text and the
    // text returns when the thread ends.
    const bool exporting = renderer.isThreadRunning();

    if (exporting || statusText.isNotEmpty())
    {
        // progress is a fraction, so 0.424 shows as 42 %.
        const auto text =
            exporting ? trFormat ("Exporting... {p} %   (click Export again to cancel)",
                                  { { "p", juce::String (juce::roundToInt (renderer.progress.load() * 100.0f)) } })
                      : statusText;
        // Stops short of the right-hand text column, so the file name and the time stay readable
        // beside the message.
        const auto box = waveArea.withWidth (juce::jmax (0, waveArea.getWidth() - textColumn)).toFloat();
        g.setColour (palette.panel.withAlpha ((juce::uint8)209));
        g.fillRoundedRectangle (box, 8.0f);
        g.setColour (palette.warning);
        g.setFont (uiFont (12.0f, true));
        g.drawText (text, box.withTrimmedLeft (10.0f).withWidth (juce::jmax (0.0f, box.getWidth() - 20.0f)),
                    juce::Justification::centredLeft, true);
    }

    if (recorder != nullptr && recorder->isRecording())
    {
        // Placed from the right edge of the waveform: 84 wide, starting 86 in, which leaves a gap
        // of 2. It is drawn last and so lies over either view.
        const auto badge = juce::Rectangle<float> ((float)(waveArea.getRight() - 86),
                                                   (float)waveArea.getCentreY() - 11.0f, 84.0f, 22.0f);
        g.setColour (palette.panel.withAlpha ((juce::uint8)230));
        g.fillRoundedRectangle (badge, 11.0f);
        g.setColour (palette.alert);
        g.fillEllipse (badge.getX() + 13.0f - 4.0f, badge.getY() + 11.0f - 4.0f, 8.0f, 8.0f);
        g.setColour (palette.text);
        g.setFont (uiFont (12.0f, true));
        g.drawText ("REC " + formatMinutesSeconds (recorder->elapsedSeconds()), badge.withTrimmedLeft (22.0f),
                    juce::Justification::centredLeft, false);
    }
}

void SourceBar::paintFileView (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto& palette = currentPalette;
    const auto area = bounds.toFloat();

    g.setColour (palette.well);
    g.fillRoundedRectangle (area, 8.0f);

    if (!player->hasFile())
    {
        g.setColour (palette.text);
        g.setFont (uiFont (12.5f));
        g.drawText (tr ("Drop a song or a voice track here, or click to open one (WAV, AIFF, FLAC, OGG, OPUS, MP3)"),
                    area.reduced (12.0f, 0.0f), juce::Justification::centredLeft, true);
        return;
    }

    const auto total = player->lengthSeconds();
    const auto position = player->positionSeconds();
    const auto waveWidth = juce::jmax (0.0f, area.getWidth() - (float)textColumn);
    // A file of unknown or zero length puts the head at the left edge instead of dividing by zero.
    // With the area at x = 200, a waveWidth of 400 and 30 of 120 seconds played, the head is at
    // 300.
    const auto headX =
        total > 0.0 ? area.getX() + waveWidth * (float)juce::jlimit (0.0, 1.0, position / total) : area.getX();

    // The thumbnail is scanned separately from playback and may have no length yet; the head, name
    // and time are drawn all the same.
    if (thumbnail->getTotalLength() > 0.0)
    {
        const auto rect = juce::Rectangle<float> (area.getX(), area.getY() + 2.0f, waveWidth,
                                                  juce::jmax (0.0f, area.getHeight() - 4.0f))
                              .getSmallestIntegerContainer();
        const auto length = thumbnail->getTotalLength();

        {
            // The whole waveform is drawn twice into the same rectangle, with the clip showing
            // only one side of the head each time, so the two colours line up.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (rect.withRight (juce::jmin (rect.getRight(), (int)std::ceil (headX))));
            g.setColour (palette.accent);
            thumbnail->drawChannels (g, rect, 0.0, length, 1.0f);
        }
        {
            juce::Graphics::ScopedSaveState state (g);
            // Rounding down here and up above makes the clips overlap rather than leave a gap:
            // with the head at 300.4 the played part ends at 301 and the rest begins at 300.
            g.reduceClipRegion (rect.withLeft (juce::jmax (rect.getX(), (int)std::floor (headX))));
            g.setColour (palette.textDim.withAlpha ((juce::uint8)153));
            thumbnail->drawChannels (g, rect, 0.0, length, 1.0f);
        }
    }

    g.setColour (palette.text);
    g.fillRect (juce::Rectangle<float> (headX, area.getY(), 1.5f, area.getHeight()));

    const auto columnLeft = area.getX() + waveWidth + 6.0f;
    const auto column = juce::Rectangle<float> (
        columnLeft, area.getY(), juce::jmax (0.0f, area.getRight() - 8.0f - columnLeft), area.getHeight());
    g.setFont (uiFont (11.0f));
    g.setColour (palette.text);
    g.drawText (player->getCurrentFile().getFileNameWithoutExtension(), column.withHeight (column.getHeight() * 0.5f),
                juce::Justification::centredRight, true);
    g.setColour (palette.textDim);
    g.drawText (formatMinutesSeconds (position) + " / " + formatMinutesSeconds (total),
                column.withTrimmedTop (column.getHeight() * 0.5f), juce::Justification::centredRight, false);
}

void SourceBar::paintLiveView (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto& palette = currentPalette;
    const auto area = bounds.toFloat();
    // Each entry of the history gets an equal slot. The bar fills 60 % of it but is never thinner
    // than one point, so a narrow bar still shows something.
    const auto slot = area.getWidth() / (float)historySize;
    const auto barWidth = juce::jmax (slot * 0.6f, 1.0f);
    constexpr int firstNewBar = 193;

    for (int i = 0; i < historySize; ++i)
    {
        // historyIndex is the slot tick() overwrites next, so it holds the oldest peak. With
        // historyIndex at 5, the first bar reads slot 5 and the last bar slot 4: time runs from
        // left to right.
        const auto entry = levelHistory[(size_t)((i + historyIndex) % historySize)];
        // The floor keeps log10 away from zero. It meets the formula without a step, since 1.0e-6
        // is exactly -120 dB.
        const auto db = entry > 1.0e-6f ? 20.0f * std::log10 (entry) : -120.0f;
        // Maps -60 to 0 dB onto 0 to 86 % of the height. A peak of 0.1 is -20 dB, giving 40/60 of
        // the range and about 57 % of the height; silence still draws one point.
        const auto height =
            juce::jmax (1.0f, area.getHeight() * juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f) * 0.86f);

        // The colour goes by position, and therefore by age, not by level.
        g.setColour (i < firstNewBar ? palette.textDim.withAlpha ((juce::uint8)140) : palette.accent);
        g.fillRect (juce::Rectangle<float> (area.getX() + (float)i * slot, area.getCentreY() - height * 0.5f, barWidth,
                                            height));
    }

    // When no input is active that message wins even if the microphone is off as well, because
    // switching the microphone on would not bring a signal by itself.
    if (!micEnabled || !inputActive)
    {
        g.setColour (palette.warning);
        g.setFont (uiFont (12.5f, true));
        g.drawText (inputActive ? tr ("The microphone is off: click the microphone button")
                                : tr ("No input is active: open Audio Settings and turn one on"),
                    area.reduced (12.0f, 0.0f), juce::Justification::centredLeft, true);
    }
}

//==============================================================================
void SourceBar::tick()
{
    // Runs before the player check, so the level history advances even in a bar without a player.
    // Each tick reduces its window of samples to one absolute peak.
    scopeHistory.copyLatest (levelScratch.data(), levelWindow);
    float peak = 0.0f;

    for (const auto sample : levelScratch)
        peak = juce::jmax (peak, std::abs (sample));

    // An infinite sample would make the peak infinite and keep a full-height bar on screen until
    // its slot was overwritten; it is stored as silence instead.
    levelHistory[(size_t)historyIndex] = std::isfinite (peak) ? peak : 0.0f;
    historyIndex = (historyIndex + 1) % historySize;

    if (player == nullptr)
        return;

    // Polled because playback can change without a click on this button, for example when
    // loadFile() starts it. The icon is touched only on a change.
    if (player->isPlaying() != wasPlaying)
    {
        wasPlaying = player->isPlaying();
        playButton.setIcon (wasPlaying ? IconButton::pause : IconButton::play);
    }

    if (recorder != nullptr && recorder->isRecording())
    {
        // The button is lit for 20 ticks out of every 30. toggleRecording() resets the count, so a
        // new take starts lit.
        ++blinkTicks;
        const bool lit = blinkTicks % 30 < 20;

        if (recordButton.isActive() != lit)
            recordButton.setActive (lit);
    }
    else if (recorder != nullptr && takeRunning)
    {
        // The take ended without this bar (a device rate change): say so as a stop would.
        announceStoppedTake (*recorder);
    }

    // A positive count runs down and clears the text on the tick that reaches zero. A count
    // already at zero is left alone, so text set with statusTicks = 0 stays until something
    // replaces it.
    if (statusTicks > 0 && --statusTicks == 0)
    {
        statusText.clear();
        repaint();
    }

    // The device is queried only once every deviceRefreshTicks ticks, and the whole bar is
    // repainted only if the answer changed, because the device text lies outside waveArea.
    if (--deviceTicks < 1)
    {
        deviceTicks = deviceRefreshTicks;
        const auto text = audioDeviceStatusText();
        const auto active = hasActiveAudioInput();

        if (text != deviceText || active != inputActive)
        {
            deviceText = text;
            inputActive = active;
            repaint();
        }
    }

    // The host is the authority here: a change from the button or from anywhere else is noticed at
    // this point, shown on the button and saved.
    const auto micNow = isStandaloneInputEnabled();

    if (micNow != micEnabled)
    {
        micEnabled = micNow;
        micButton.setActive (micEnabled);
        settings->setMicrophoneOn (micEnabled);
        repaint();
    }

    // The play head, level bars, export progress and REC time all lie inside waveArea, so the
    // regular refresh can leave the rest of the bar alone.
    repaint (waveArea);
}

//==============================================================================
void SourceBar::setInputMode (SolvantrixAudioProcessor::InputSource source)
{
    // Both toggles are set without notification, as this method is itself the click handler. It
    // needs a player, because switching to live input pauses the file.
    processor.setInputSource (source);
    const bool file = source == SolvantrixAudioProcessor::InputSource::file;
    fileButton.setToggleState (file, juce::dontSendNotification);
    liveButton.setToggleState (!file, juce::dontSendNotification);

    if (!file)
        player->pause();

    repaint();
}

// Switches to the file source without touching the player, so a caller can do this first and then
// start or pause playback.
void SourceBar::showFileMode()
{
    processor.setInputSource (SolvantrixAudioProcessor::InputSource::file);
    fileButton.setToggleState (true, juce::dontSendNotification);
    liveButton.setToggleState (false, juce::dontSendNotification);
    repaint();
}

void SourceBar::togglePlayPause()
{
    if (player == nullptr)
        return;

    // With nothing to play, the play button acts as the open button; loadFile() then starts
    // playback once a file has been chosen.
    if (!player->hasFile())
    {
        openFileChooser();
        return;
    }

    showFileMode();

    if (player->isPlaying())
        player->pause();
    else
        player->play();
}

bool SourceBar::loadFile (const juce::File& file)
{
    juce::String error;

    if (player != nullptr && player->open (file, &error))
    {
        // Reached only after the player has accepted the file, so a failed open leaves the
        // waveform, the mode and the status text as they were. The thumbnail takes ownership of
        // the new source.
        thumbnail->setSource (new juce::FileInputSource (file));
        statusText.clear();
        statusTicks = 0;
        showFileMode();
        player->play();
        return true;
    }

    showInfoBox (this, tr ("Cannot open file"), error);
    return false;
}

bool SourceBar::isInterestedInFile (const juce::String& path) const
{
    if (player == nullptr)
        return false;

    // A dot before the last separator belongs to a folder: in "/a.b/song" the dot is at 2 and the
    // separator at 4, so the file counts as having no extension.
    const auto dot = path.lastIndexOfChar ('.');
    const auto separator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));

    if (dot < 0 || dot < separator)
        return false;

    // Shaped like the entries of the format list, so whole patterns can be compared without regard
    // to case: "Take.WAV" becomes "*.wav".
    const auto wanted = "*" + path.substring (dot).toLowerCase();
    const auto patterns =
        juce::StringArray::fromTokens (player->getFormatManager().getWildcardForAllFormats(), ";", "");

    for (const auto& pattern : patterns)
        if (pattern.trim().toLowerCase() == wanted)
            return true;

    return false;
}

void SourceBar::openFileChooser()
{
    if (player == nullptr)
        return;

    const auto start = player->hasFile() ? player->getCurrentFile().getParentDirectory() : musicFolder();
    // launchAsync() returns while the dialog is open, so the chooser has to live in a member. The
    // export dialog uses the same member, and opening one replaces the other.
    fileChooser = std::make_unique<juce::FileChooser> (tr ("Open an audio file"), start,
                                                       player->getFormatManager().getWildcardForAllFormats());

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe = juce::Component::SafePointer<SourceBar> (this)] (const juce::FileChooser& chooser)
                              {
                                  const auto result = chooser.getResult();

                                  // An empty File means that the dialog was cancelled. Whatever is
                                  // loaded then simply stays.
                                  if (safe != nullptr && result != juce::File())
                                      safe->loadFile (result);
                              });
}

void SourceBar::seekToX (int x)
{
    if (player == nullptr || !player->hasFile())
        return;

    // Uses the same width as the drawn waveform, without the text column, so a click lands where
    // the head will appear. A bar too narrow for any waveform is turned away before the division.
    const auto seekWidth = waveArea.getWidth() - textColumn;

    if (seekWidth <= 0)
        return;

    // With the waveform at x = 100 and 400 wide, a click at 200 gives 0.25, which is 50 seconds
    // into a file of 200. Positions beyond either end are held to the start or the end.
    const auto fraction = juce::jlimit (0.0, 1.0, (double)(x - waveArea.getX()) / (double)seekWidth);
    player->setPositionSeconds (fraction * player->lengthSeconds());
}

void SourceBar::mouseDown (const juce::MouseEvent& event)
{
    if (player == nullptr || !waveArea.contains (event.getPosition()) ||
        processor.getInputSource() != SolvantrixAudioProcessor::InputSource::file)
        return;

    // In file mode an empty waveform area works as an open button, as its hint text promises.
    if (player->hasFile())
        seekToX (event.getPosition().x);
    else
        openFileChooser();
}

void SourceBar::mouseDrag (const juce::MouseEvent& event)
{
    if (player == nullptr || !waveArea.contains (event.getPosition()) ||
        processor.getInputSource() != SolvantrixAudioProcessor::InputSource::file)
        return;

    // Seeks on every drag event inside the area. With no file loaded seekToX() does nothing, so a
    // drag does not open a second dialog after mouseDown().
    seekToX (event.getPosition().x);
}

//==============================================================================
double SourceBar::recordingSampleRate() const
{
    // Under the standalone wrapper the processor keeps the rate it had before any device ran; the
    // device's own rate (0 without one) is what the take is heard at.
    return isStandaloneHost() ? standaloneDeviceSampleRate() : processor.getSampleRate();
}

void SourceBar::announceStoppedTake (const OutputRecorder& takeRecorder)
{
    // Shared by the three ways a take can end: the record button, an end noticed in tick(), and a
    // failed start. The recorder must already have stopped, since its last take supplies the name
    // and the completeness.
    const auto take = takeRecorder.lastTake();
    // Cleared so that tick() does not announce the same take again.
    takeRunning = false;
    recordButton.setActive (false);

    const nimbra::text::Placeholders name{ { "file", take.file.getFileName() } };
    statusText = take.isComplete()
                     ? trFormat ("Saved to Music/SOLVANTRIX: {file}", name)
                     : trFormat ("Saved to Music/SOLVANTRIX, but incomplete (audio was lost): {file}", name);
    statusTicks = savedMessageTicks;
    repaint();
}

void SourceBar::toggleRecording()
{
    if (recorder == nullptr)
        return;

    if (recorder->isRecording())
    {
        // Stopped before announcing, so that lastTake() describes this take.
        recorder->stop();
        announceStoppedTake (*recorder);
        return;
    }

    // A stored value outside the range is pulled to the nearest format, 7 to 2 for instance,
    // before it picks both the extension and the writer.
    const auto format = juce::jlimit (0, 2, settings->recordFormat());
    // The time is written with dashes because Windows does not allow colons in file names. Names
    // sort in the order the takes were made.
    const auto name =
        "SOLVANTRIX " + juce::Time::getCurrentTime().formatted ("%Y-%m-%d %H-%M-%S") + recordingExtension (format);
    juce::String error;

    if (recorder->start (recordingsFolder().getChildFile (name), recordingSampleRate(), format, &error))
    {
        // A loaded but paused file starts only after the recorder is running, so the take does not
        // miss its beginning. In live mode the player is left alone.
        if (player != nullptr && processor.getInputSource() == SolvantrixAudioProcessor::InputSource::file &&
            player->hasFile() && !player->isPlaying())
            player->play();

        statusText.clear();
        statusTicks = 0;
        blinkTicks = 0;
        takeRunning = true;
        recordButton.setActive (true);
        repaint();
        return;
    }

    // A take that was running is closed by the failed start: it is announced before the box.
    if (takeRunning)
        announceStoppedTake (*recorder);

    showInfoBox (this, tr ("Record"), error);
}

//==============================================================================
void SourceBar::exportFile()
{
    if (player == nullptr || !player->hasFile())
    {
        showInfoBox (this, tr ("Export"),
                     tr ("Open an audio file first. The export renders that file through the current settings."));
        return;
    }

    // During an export the same button cancels. This only asks the thread to stop and does not
    // wait for it, so the interface stays responsive.
    if (renderer.isThreadRunning())
    {
        renderer.signalThreadShouldExit();
        return;
    }

    // The source is copied into the callback, so loading another file while the dialog is open
    // does not change what gets exported.
    const auto source = player->getCurrentFile();
    // Proposes a name beside the source: "song.mp3" becomes "song (SOLVANTRIX).wav", which keeps
    // the original file out of the way.
    const auto proposed = source.getSiblingFile (source.getFileNameWithoutExtension() + " (SOLVANTRIX).wav");
    fileChooser = std::make_unique<juce::FileChooser> (tr ("Export processed audio"), proposed, "*.wav");

    fileChooser->launchAsync (
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
            juce::FileBrowserComponent::warnAboutOverwriting,
        [safe = juce::Component::SafePointer<SourceBar> (this), source] (const juce::FileChooser& chooser)
        {
            if (safe != nullptr)
                safe->onExportTargetChosen (chooser.getResult(), source);
        });
}

void SourceBar::onExportTargetChosen (const juce::File& chosen, const juce::File& source)
{
    if (chosen == juce::File())
        return;

    // The written name ends in .wav whatever was typed: both "mix" and "mix.mp3" become "mix.wav".
    // An unchanged name needs no second question.
    const auto target = chosen.withFileExtension ("wav");

    // The dialog warned about the name as typed; the name written is confirmed here when it differs.
    if (target != chosen && target.exists())
    {
        // Source and target travel by value, because the answer arrives after this method has
        // returned. Declining drops the export without a message.
        askToReplace (
            this, trFormat ("{file} already exists. Do you want to replace it?", { { "file", target.getFileName() } }),
            [safe = juce::Component::SafePointer<SourceBar> (this), source, target] (bool replace)
            {
                if (safe != nullptr && replace)
                    safe->beginExport (source, target);
            });
        return;
    }

    beginExport (source, target);
}

void SourceBar::beginExport (const juce::File& source, const juce::File& target)
{
    RenderJob job;
    job.source = source;
    job.target = target;

    // Takes a snapshot of the settings as they are now; the job carries its own copy. If no XML
    // comes back, the state stays empty.
    if (auto xml = processor.createStateXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, job.state);

    // Set before the start, so a finish message can only replace this text and not be overwritten
    // by it. The zero count keeps it from timing out.
    statusText = tr ("Exporting...");
    statusTicks = 0;

    renderer.start (std::move (job),
                    [safe = juce::Component::SafePointer<SourceBar> (this)] (bool ok, juce::String message)
                    {
                        if (safe != nullptr)
                            safe->onExportFinished (ok, message);
                    });
    repaint();
}

void SourceBar::onExportFinished (bool ok, const juce::String& message)
{
    // The message is shown in the status line for success and failure alike and stays there until
    // replaced; a failure also opens a box.
    statusText = message;
    statusTicks = 0;
    repaint();

    if (!ok)
        showInfoBox (this, tr ("Export"), message);
}
} // namespace solvantrix
