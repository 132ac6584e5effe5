// The computer keyboard and file drops on the real editor: notes from scripted held keys into the
// processor's keyboard state, the octave keys and their latch, the gates that silence the keys, Space
// and R through the real source bar, the window's key listener, and audio files dropped on the editor.

#include "ui/editor/BuiltEditor.h"

#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OutputRecorder.h"
#include "ui/content/SourceBar.h"
#include "ui/editor/KeyState.h"
#include "ui/look/FocusFrames.h"

#include <set>
#include <vector>

namespace
{
using built_editor::Instance;
using solvantrix::currentPalette;
using solvantrix::focusFramesVisible;

/** The key state the editor reads, set by the test. */
struct ScriptedKeys : solvantrix::KeyState
{
    // The match is exact, so 'r' in the set does not make 'R' count as held.
    bool isCharacterDown (juce::juce_wchar c) const override { return held.count (c) != 0; }
    bool isForeground() const override { return foreground; }
    juce::ModifierKeys modifiers() const override { return mods; }

    std::set<juce::juce_wchar> held;
    // True from the start, since the keys are silent while another application is in front; a
    // script clears it to shut that gate.
    bool foreground = true;
    juce::ModifierKeys mods;
};

/** Every note-on and note-off of the keyboard state, as "on48" / "off48", with channel and velocity. */
struct NoteLog : juce::MidiKeyboardState::Listener
{
    struct Event
    {
        bool on;
        int channel, note;
        float velocity;
    };

    // The listener runs inside the call that starts the note, so a test can read the log straight
    // after a tick or a key change.
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ true, channel, note, velocity });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ false, channel, note, velocity });
    }

    // Events are joined in the order they arrived, for example "on48 off48", and an empty log
    // gives "". Channel and velocity are left out, so tests that care about them read the events
    // directly.
    juce::String text() const
    {
        juce::StringArray parts;
        for (const auto& e : events)
            parts.add ((e.on ? "on" : "off") + juce::String (e.note));
        return parts.joinIntoString (" ");
    }

    std::vector<Event> events;
};

/** Captures the information boxes of the source bar while it lives. */
struct Boxes
{
    // The hook captures this object's address, so it must not outlive the object. There is one
    // shared capture: a second Boxes alive at the same time would replace this hook, and its
    // destructor would clear it.
    Boxes()
    {
        solvantrix::dialogCapture().infoBox = [this] (const juce::String& title, const juce::String& message) {
            shown.push_back ({ title, message });
        };
    }
    // Assigning an empty value drops the whole capture, the info box hook included, before the
    // list it writes to is gone.
    ~Boxes() { solvantrix::dialogCapture() = {}; }

    std::vector<std::pair<juce::String, juce::String>> shown;
};

// Only builds the path; nothing is created or checked on disk, so it also serves for names that
// need no file behind them.
juce::File homeFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
}

// Writes one second of mono 16-bit sound at 44100 Hz into the home directory and returns its path.
// The sine steps 0.05 radians a sample, so its pitch is 0.05 * 44100 / (2 * pi), about 351 Hz, at
// a quarter of full scale.
juce::File writeTone (const juce::String& name)
{
    const auto file = homeFile (name);
    // A JUCE file output stream opens an existing file at its end, so a file left by an earlier
    // run would get the new data appended after the old.
    file.deleteFile();
    juce::AudioBuffer<float> audio (1, 44100);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, 0.25f * (float)std::sin (0.05 * i));

    juce::WavAudioFormat wav;
    // The writer owns the stream and completes the WAV header when it is destroyed on return, so
    // the caller gets the path of a finished file.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    return file;
}

// Joins the built editor to scripted keys and a note log. Tests change the held keys, let the
// editor look at them through a tick, a key change or a key press, and then compare the log.
class KeyboardFixture
{
public:
    explicit KeyboardFixture (Instance instance)
    {
        // The override goes in before the editor is built, so from its first poll the editor reads
        // the script and not the real keyboard.
        solvantrix::setKeyStateOverride (&keys);
        // This flag is a global, so it is cleared here and again in the destructor; otherwise a
        // Tab in one test would show in the next.
        focusFramesVisible = false;
        fixture.open (instance);
        fixture.processor->setRateAndBufferSizeDetails (44100.0, 512); // a recording needs a rate
        // The processor is created by open(), so the listener can be added only after it.
        fixture.processor->getKeyboardState().addListener (&notes);
    }

    // The order matters. The listener leaves and the recorder stops while the processor still
    // exists, then the editor is closed, and only then is the key override withdrawn, since the
    // editor reads its keys through it.
    ~KeyboardFixture()
    {
        fixture.processor->getKeyboardState().removeListener (&notes);
        if (auto* recorder = fixture.processor->getRecorder())
            recorder->stop();
        fixture.close();
        solvantrix::setKeyStateOverride (nullptr);
        focusFramesVisible = false;
    }

    solvantrix::SolvantrixAudioProcessorEditor& editor() { return *fixture.editor; }
    solvantrix::SolvantrixAudioProcessor& processor() { return *fixture.processor; }
    // Calls the editor's timer callback directly, so a test counts polls and does not wait for
    // real time.
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            fixture.tick();
    }

    // Changes only what the script reports. The editor notices at the next tick, key change or key
    // press.
    void down (juce::juce_wchar c) { keys.held.insert (c); }
    void up (juce::juce_wchar c) { keys.held.erase (c); }

    /** One press and release of a key, each seen by a tick. */
    void tap (juce::juce_wchar c, int times = 1)
    {
        // The tick after the release matters as much as the one after the press: it ends the note
        // and opens the octave latch, so tapping X four times is four separate presses.
        for (int i = 0; i < times; ++i)
        {
            down (c);
            tick();
            up (c);
            tick();
        }
    }

    // Dereferences the recorder without a check, so it is for tests on the standalone main
    // instance.
    bool isRecording() { return processor().getRecorder()->isRecording(); }

    built_editor::EditorFixture fixture;
    ScriptedKeys keys;
    NoteLog notes;
};

// One row of the script table: a name for failure messages, the keys to play and the log they must
// leave.
struct KeyScript
{
    const char* name;
    std::function<void (KeyboardFixture&)> play;
    const char* expected; // the note events, in order
};

// A shut gate, and what opens it again.
std::function<void (KeyboardFixture&)> gated (std::function<void (KeyboardFixture&)> shut)
{
    // The returned function keeps its own copy of `shut`, because it runs long after the argument
    // is gone.
    return [shut] (KeyboardFixture& k)
    {
        k.down ('a');
        k.tick (3);
        shut (k);
        k.tick();
        // Three ticks with A held gave one note-on, and the first tick behind the gate must end
        // it. The five ticks below add nothing, so the table expects the same text again at the
        // end.
        EXPECT_EQ (k.notes.text(), "on48 off48") << "on the next tick";
        k.tick (5); // A is still held: no new note
    };
}
} // namespace

// Note numbers follow from the octave: A plays 12 times the octave, so 48 at the starting octave
// 4. X adds 12 and Z takes 12 away, within octaves 2 to 7, which gives A the range 24 to 84.
TEST (ComputerKeyboard, PlaysTheNoteRowAndMovesTheOctaveFromTheHeldKeys)
{
    const std::vector<KeyScript> scripts{
        { "A held 30 ticks sounds once",
          [] (KeyboardFixture& k)
          {
              k.down ('a');
              k.tick (30);
              k.up ('a');
              k.tick (2);
          },
          "on48 off48" },
        { "every key of the row from octave 4",
          [] (KeyboardFixture& k)
          {
              // The 17 keys are listed in pitch order, white and black keys mixed, so each is one
              // semitone above the last: 48 for A up to 64 for the semicolon.
              for (auto* c = "awsedftgyhujkolp;"; *c != 0; ++c)
                  k.tap ((juce::juce_wchar)*c);
          },
          "on48 off48 on49 off49 on50 off50 on51 off51 on52 off52 on53 off53 on54 off54 on55 off55 on56 off56 "
          "on57 off57 on58 off58 on59 off59 on60 off60 on61 off61 on62 off62 on63 off63 on64 off64" },
        { "a key change polls at once",
          [] (KeyboardFixture& k)
          {
              // There is no tick here, so both events must come from the key change calls
              // themselves.
              k.down ('s');
              k.editor().keyStateChanged (true);
              k.up ('s');
              k.editor().keyStateChanged (false);
          },
          "on50 off50" },
        { "a held note ends with the note it started, after an octave change",
          [] (KeyboardFixture& k)
          {
              // X moves the octave to 5 while A is held. The note-off must still name 48; working
              // the note out again at release would give 60 and leave 48 sounding.
              k.down ('a');
              k.tick();
              k.tap ('x');
              k.up ('a');
              k.tick();
              k.tap ('a');
          },
          "on48 off48 on60 off60" },
        { "X four times from 4 stops at 7",
          [] (KeyboardFixture& k)
          {
              // The octave goes 5, 6, 7 and stays at 7 on the fourth tap, so A plays 7 * 12 = 84.
              k.tap ('x', 4);
              k.tap ('a');
          },
          "on84 off84" },
        { "Z five times from 7 reaches 2",
          [] (KeyboardFixture& k)
          {
              // Three taps go from 4 to 7, then five go down through 6, 5, 4 and 3 to 2, so A
              // plays 2 * 12 = 24. A count kept beyond the limit would show here as another note.
              k.tap ('x', 3);
              k.tap ('z', 5);
              k.tap ('a');
          },
          "on24 off24" },
        { "Z three times from 4 stops at 2",
          [] (KeyboardFixture& k)
          {
              // The octave goes 3, 2 and stays at 2, which is again note 24.
              k.tap ('z', 3);
              k.tap ('a');
          },
          "on24 off24" },
        { "an octave key held for many ticks moves once",
          [] (KeyboardFixture& k)
          {
              // Neither 20 ticks nor a key change call counts as a new press, so the octave moves
              // once to 3 and A plays 36.
              k.down ('z');
              k.tick (20);
              k.editor().keyStateChanged (true);
              k.up ('z');
              k.tick();
              k.tap ('a');
          },
          "on36 off36" },
        { "Z and X together move up once",
          [] (KeyboardFixture& k)
          {
              // Both keys go down before the same tick, and the result is one step up: octave 5,
              // note 60.
              k.down ('z');
              k.down ('x');
              k.tick (3);
              k.up ('z');
              k.tick(); // X alone is still held: the latch holds
              k.up ('x');
              k.tick();
              k.tap ('a');
          },
          "on60 off60" },
        { "another application in front", gated ([] (KeyboardFixture& k) { k.keys.foreground = false; }),
          "on48 off48" },
        { "About shown", gated ([] (KeyboardFixture& k) { k.editor().getAboutOverlay()->setVisible (true); }),
          "on48 off48" },
        { "the user guide shown", gated ([] (KeyboardFixture& k) { k.editor().getHelpOverlay()->setVisible (true); }),
          "on48 off48" },
        { "Ctrl held", gated ([] (KeyboardFixture& k) { k.keys.mods = juce::ModifierKeys::ctrlModifier; }),
          "on48 off48" },
        { "Alt held", gated ([] (KeyboardFixture& k) { k.keys.mods = juce::ModifierKeys::altModifier; }),
          "on48 off48" },
        { "an octave key pressed behind a gate moves nothing, and its latch holds after",
          [] (KeyboardFixture& k)
          {
              // The press is seen while Ctrl shuts the gate, and it still closes the latch. Once
              // Ctrl is up, the held X must not count as a fresh press, so A stays at 48.
              k.keys.mods = juce::ModifierKeys::ctrlModifier;
              k.down ('x');
              k.tick (2);
              k.keys.mods = {};
              k.tick (2); // X still held from before: no move
              k.up ('x');
              k.tick();
              k.tap ('a');
          },
          "on48 off48" },
    };

    for (const auto& script : scripts)
    {
        SCOPED_TRACE (script.name);
        // A new fixture for each script, so the octave, the latch and the log start afresh and no
        // script depends on the one before.
        KeyboardFixture k (Instance::standaloneMain);
        script.play (k);
        EXPECT_EQ (k.notes.text(), juce::String (script.expected));

        for (const auto& e : k.notes.events)
        {
            // Checked for events of all scripts: channel 1, velocity 0.8 for a note-on and 0 for a
            // note-off.
            EXPECT_EQ (e.channel, 1);
            EXPECT_FLOAT_EQ (e.velocity, e.on ? 0.8f : 0.0f);
        }
    }
}

TEST (ComputerKeyboard, AFocusedTextFieldSilencesTheKeys)
{
    KeyboardFixture k (Instance::standaloneMain);
    juce::TextEditor field;
    field.setBounds (0, 0, 200, 24);
    // The field becomes a child of the editor, so the focus stays within the editor's own window
    // and only the text field can be the reason for the silence.
    k.editor().addAndMakeVisible (field);

    k.down ('a');
    k.tick();
    // A note has to be sounding first, or there would be nothing for the focus change to end.
    ASSERT_TRUE (k.notes.text() == "on48");

    field.grabKeyboardFocus();
    // The window system grants the focus through messages, so the loop runs until it arrives;
    // without the focus the checks below would prove nothing.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return field.hasKeyboardFocus (false); }))
        << "the window did not take the focus";

    k.tick (3);
    EXPECT_EQ (k.notes.text(), "on48 off48");
    // A is still held in the script, yet the press is passed on, so the letter can reach the text
    // field.
    EXPECT_FALSE (k.editor().keyPressed (juce::KeyPress ('a', {}, 'a')));

    k.editor().removeChildComponent (&field);
}

TEST (ComputerKeyboard, KeyPressesAreSwallowedOnlyForThePlayingKeys)
{
    KeyboardFixture k (Instance::standaloneMain);
    auto& editor = k.editor();

    // The press is Q throughout, which plays nothing. What decides is whether a playing key is
    // held at that moment: with none held the press is passed on, and in the loop below the same Q
    // is swallowed.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('q', {}, 'q')));

    for (auto c : { 'a', ';', 'z', 'x' })
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar)c));
        k.down ((juce::juce_wchar)c);
        EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('q', {}, 'q')));
        k.up ((juce::juce_wchar)c);
    }

    // Ctrl or Alt passes every key on, held note keys or not.
    k.down ('a');
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::altModifier, 'a')));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('r', juce::ModifierKeys::ctrlModifier, 0)));
    // Ctrl+R was passed on as well, so it must not have started a recording.
    EXPECT_FALSE (k.isRecording());
}

TEST (ComputerKeyboard, TabShowsTheFocusFramesAndTravelsOn)
{
    for (auto instance : { Instance::standaloneMain, Instance::plugin })
    {
        SCOPED_TRACE (built_editor::instanceName (instance));
        // The new fixture clears the global flag on each pass, so the second instance cannot pass
        // on the first one's result.
        KeyboardFixture k (instance);
        // False lets the key carry on to JUCE's own focus traversal; showing the frames is a side
        // effect of the press.
        EXPECT_FALSE (k.editor().keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
        EXPECT_TRUE (focusFramesVisible);
    }
}

TEST (ComputerKeyboard, RRecordsOnceUntilItIsReleased)
{
    KeyboardFixture k (Instance::standaloneMain);
    Boxes boxes;
    auto& editor = k.editor();

    // Auto-repeat: three presses without a key-up, then the Cyrillic letter of the same key.
    k.down ('r');
    // R toggles recording, and four presses come before any release. If each one toggled, the
    // recording would be off again after the fourth, so finding it on shows that only the first
    // counted.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('r', {}, 'r')));
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('r', {}, (juce::juce_wchar)0x043a)));
    EXPECT_TRUE (k.isRecording());

    // A key change while R is held keeps the latch; R up opens it.
    editor.keyStateChanged (true);
    // R is still in the held set during the key change, so this press is swallowed without
    // stopping the recording.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('r', {}, 'r')));
    EXPECT_TRUE (k.isRecording());

    k.up ('r');
    editor.keyStateChanged (false);
    // After the release the latch is open, and a capital R with Shift counts as the same key, so
    // this press stops the recording.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('R', juce::ModifierKeys::shiftModifier, 'R')));
    EXPECT_FALSE (k.isRecording());

    // On a Russian layout only the text says which key it was.
    k.up ('r');
    editor.keyStateChanged (false);
    // Neither the key code nor the text is a Latin R here. The letter alone must be enough to
    // start a recording again.
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (0x043a, {}, (juce::juce_wchar)0x043a)));
    EXPECT_TRUE (k.isRecording());
}

TEST (ComputerKeyboard, SpaceAndShiftSpaceTogglePlayAndPause)
{
    KeyboardFixture k (Instance::standaloneMain);
    auto& player = *k.processor().getFilePlayer();
    ASSERT_NE (k.editor().getSourceBar(), nullptr);
    // Loading a file also starts it, so the three presses below go from playing to paused, to
    // playing, to paused.
    ASSERT_TRUE (k.editor().getSourceBar()->loadFile (writeTone ("tone.wav")));
    ASSERT_TRUE (player.isPlaying());

    EXPECT_TRUE (k.editor().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ')));
    EXPECT_FALSE (player.isPlaying());
    EXPECT_TRUE (
        k.editor().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, ' ')));
    EXPECT_TRUE (player.isPlaying());
    // Ctrl does not block Space, unlike the note keys and R.
    EXPECT_TRUE (
        k.editor().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, ' ')));
    EXPECT_FALSE (player.isPlaying());
}

TEST (ComputerKeyboard, APluginLeavesEveryKeyAndDropToTheHost)
{
    KeyboardFixture k (Instance::plugin);
    auto& editor = k.editor();

    // Both a note key and the record key are held, so ticks, key changes and presses all have
    // something they could react to, and must not.
    k.down ('a');
    k.down ('r');
    k.tick (3);
    editor.keyStateChanged (true);
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, {}, ' ')));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('r', {}, 'r')));
    EXPECT_EQ (k.notes.text(), "");

    // A bare name and a full path are both refused, although the extension is one the standalone
    // editor accepts.
    EXPECT_FALSE (editor.isInterestedInFileDrag ({ "x.wav" }));
    EXPECT_FALSE (editor.isInterestedInFileDrag ({ homeFile ("x.wav").getFullPathName() }));
}

TEST (ComputerKeyboard, ClosingTheEditorEndsTheHeldNotes)
{
    KeyboardFixture k (Instance::standaloneMain);
    k.down ('a');
    k.down ('k');
    k.tick();
    // The window shows the editor, so it goes first. The processor and the log stay alive to
    // receive the note-offs that the editor's destruction sends.
    k.fixture.window.reset();
    k.fixture.editor.reset();
    EXPECT_EQ (k.notes.text(), "on48 on60 off48 off60");
    for (const auto& e : k.notes.events)
        EXPECT_FLOAT_EQ (e.velocity, e.on ? 0.8f : 0.0f);
    // The mask 0xffff covers all 16 MIDI channels.
    EXPECT_FALSE (k.processor().getKeyboardState().isNoteOnForChannels (0xffff, 48));
}

TEST (ComputerKeyboard, HeldNotesSurviveARebuild)
{
    KeyboardFixture k (Instance::standaloneMain);
    k.down ('a');
    // A still sounds 48 while the octave moves to 5, so the rebuild has both a held note and a
    // changed octave to carry over.
    k.tap ('x');
    k.editor().rebuildInterface();
    k.tick (3);
    k.up ('a');
    k.tick();
    k.tap ('a');
    // A rebuild that dropped the held note would add an early off48 or a second note-on for A, and
    // one that lost the octave would end with 48 in place of 60.
    EXPECT_EQ (k.notes.text(), "on48 off48 on60 off60");
}

//==============================================================================
namespace
{
/** The editor inside a window of its own with another focusable component beside it, as the
    standalone window holds it. */
struct WindowWithEditor
{
    explicit WindowWithEditor (KeyboardFixture& k)
    {
        // The fixture's own window has to let go of the editor before the editor can move under
        // another parent.
        k.fixture.window.reset();
        // The sibling's 120 pixels are added to the right of the editor's 1296, so the two do not
        // overlap.
        top.setBounds (20, 20, 1296 + 120, 810);
        sibling.setWantsKeyboardFocus (true);
        sibling.setBounds (1296, 0, 120, 100);
        top.addAndMakeVisible (sibling);
        top.addAndMakeVisible (k.editor());
        window = std::make_unique<ui_test::TestWindow> (top);
    }

    juce::Component top, sibling;
    // Declared after the components it shows, so it is destroyed before them.
    std::unique_ptr<ui_test::TestWindow> window;
};
} // namespace

TEST (ComputerKeyboard, TheStandaloneWindowHandsItsKeysToTheEditor)
{
    KeyboardFixture k (Instance::standaloneMain);
    Boxes boxes;
    WindowWithEditor w (k);

    w.sibling.grabKeyboardFocus();
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return w.sibling.hasKeyboardFocus (false); }));

    // Focus outside the editor: the window's listener still brings R and the note keys to it.
    k.down ('r');
    // The key enters at the window while the sibling has the focus, so the editor gets it only if
    // it listens to the window.
    EXPECT_TRUE (w.window->key (juce::KeyPress ('r', {}, 'r')));
    EXPECT_TRUE (k.isRecording());
    k.up ('r');

    k.down ('a');
    // Sends a key change through the window's peer without a tick, so the note must come from that
    // path alone.
    w.window->peer().handleKeyUpOrDown (true);
    EXPECT_EQ (k.notes.text(), "on48");

    // Gone with the editor: a key to the window afterwards reaches nothing.
    w.top.removeChildComponent (&k.editor());
    // The window outlives the editor here. A listener still registered would be called on a
    // destroyed object by the key press below.
    k.fixture.editor.reset();
    k.up ('a');
    EXPECT_FALSE (w.window->key (juce::KeyPress ('r', {}, 'r')));
    w.window.reset();
}

TEST (ComputerKeyboard, APluginWindowKeepsItsKeys)
{
    KeyboardFixture k (Instance::plugin);
    WindowWithEditor w (k);
    w.sibling.grabKeyboardFocus();
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return w.sibling.hasKeyboardFocus (false); }));

    // A plug-in editor does show the frames when it gets Tab directly, so the flag staying false
    // means that the window did not pass the key to it.
    w.window->key (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_FALSE (focusFramesVisible);
    w.top.removeChildComponent (&k.editor());
}

//==============================================================================
TEST (ComputerKeyboard, OnlyAudioFilesAreWantedFromADrag)
{
    KeyboardFixture k (Instance::standaloneMain);
    auto& editor = k.editor();

    EXPECT_FALSE (editor.isInterestedInFileDrag ({}));
    // A bare "wav" has no extension, and in the last path the extension belongs to a folder, not
    // to the file.
    EXPECT_FALSE (editor.isInterestedInFileDrag ({ "/tmp/a.txt", "/tmp/wav", "/tmp/x.wav/readme" }));
    // One audio file among others is enough, and the case of the extension does not matter. The
    // test creates none of these files, so the answer rests on the names.
    EXPECT_TRUE (editor.isInterestedInFileDrag ({ "/tmp/a.txt", "/tmp/B.WAV" }));
    EXPECT_TRUE (editor.isInterestedInFileDrag ({ "/tmp/x.flac" }));
}

TEST (ComputerKeyboard, TheFirstAudioFileOfADropPlays)
{
    KeyboardFixture k (Instance::standaloneMain);
    Boxes boxes;
    // A text file comes first and two audio files follow, so taking the first file or the last one
    // would both give the wrong result.
    const juce::StringArray files{ homeFile ("a.txt").getFullPathName(), writeTone ("b.wav").getFullPathName(),
                                   writeTone ("c.wav").getFullPathName() };
    homeFile ("a.txt").replaceWithText ("not audio");
    auto& editor = k.editor();
    // Samples a pixel 4 in from the left edge at mid-height, where the drag frame is drawn. A new
    // snapshot is taken on every call.
    const auto frameAt = [&]
    {
        const auto shot = ui_test::snapshot (editor);
        return ui_test::pixel (shot, 4, shot.getHeight() / 2);
    };

    ASSERT_TRUE (editor.isInterestedInFileDrag (files));
    const auto before = frameAt();
    editor.fileDragEnter (files, 100, 100);
    EXPECT_TRUE (ui_test::near (frameAt(), currentPalette.accent)) << frameAt().toDisplayString (false);
    ui_test::saveToGallery (ui_test::snapshot (editor), "editor/file_drag_frame.png");

    editor.filesDropped (files, 100, 100);
    EXPECT_EQ (frameAt(), before);
    EXPECT_FALSE (ui_test::near (frameAt(), currentPalette.accent));

    const auto& player = *k.processor().getFilePlayer();
    EXPECT_EQ (player.getCurrentFile(), homeFile ("b.wav"));
    EXPECT_TRUE (player.isPlaying());
    // The text file was passed over silently; it is no error as long as the drop holds an audio
    // file.
    EXPECT_TRUE (boxes.shown.empty());

    // A drag that leaves without a drop takes its frame along.
    editor.fileDragEnter (files, 10, 10);
    editor.fileDragExit (files);
    EXPECT_EQ (frameAt(), before);
}

TEST (ComputerKeyboard, ADroppedTextNamedWavIsReportedByTheSourceBar)
{
    KeyboardFixture k (Instance::standaloneMain);
    Boxes boxes;
    const auto fake = homeFile ("fake.wav");
    // The name passes the extension check, so the failure comes only when the source bar tries to
    // open the content.
    fake.replaceWithText ("this is text, not audio");

    k.editor().filesDropped ({ fake.getFullPathName() }, 10, 10);

    // Asserted before the element below is read. The title is compared in English, the language
    // that open() sets.
    ASSERT_EQ (boxes.shown.size(), 1u);
    EXPECT_EQ (boxes.shown[0].first, "Cannot open file");
    EXPECT_FALSE (k.processor().getFilePlayer()->hasFile());
    EXPECT_EQ (k.notes.text(), "");
}
