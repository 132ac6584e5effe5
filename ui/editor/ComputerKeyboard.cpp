// The standalone program's computer keyboard (a small keyboard of 17 keys with an octave switch, Space
// for the file player, R for a recording) and audio files dropped on the editor. The notes come from
// the held keys, polled by the timer and on every key change, not from key events, so a held key
// sounds once and auto-repeat never reaches the instrument.

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/KeyState.h"
#include "ui/look/FocusFrames.h"

namespace solvantrix
{
namespace
{
    // Character i sounds note i + 12 x octave: A is C, W C sharp ... ';' E of the next octave.
    constexpr const char* noteRow = "awsedftgyhujkolp;";
    constexpr juce::juce_wchar octaveDownKey = 'z', octaveUpKey = 'x', recordKey = 'r';
    constexpr juce::juce_wchar cyrillicRecordKey = 0x041a; // what the R key types on a Russian layout
    constexpr int lowestOctave = 2, highestOctave = 7;
    constexpr int midiChannel = 1;
    constexpr float noteVelocity = 0.8f;

    bool textFieldHasFocus()
    {
        return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    }

    bool anyPlayingKeyDown (const KeyState& keys)
    {
        for (auto* c = noteRow; *c != 0; ++c)
            if (keys.isCharacterDown ((juce::juce_wchar)*c))
                return true;

        return keys.isCharacterDown (octaveDownKey) || keys.isCharacterDown (octaveUpKey);
    }

    juce::juce_wchar upperCased (juce::juce_wchar c)
    {
        if (c > 0xffff)
            return c;

        // The C library's upper-casing follows the process locale, which may know no Cyrillic.
        if (c >= 0x0430 && c <= 0x044f)
            return c - 0x20;

        return juce::CharacterFunctions::toUpperCase (c);
    }
} // namespace

//==============================================================================
bool SolvantrixAudioProcessorEditor::WindowKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return owner.keyPressed (key);
}

bool SolvantrixAudioProcessorEditor::WindowKeys::keyStateChanged (bool isKeyDown, juce::Component*)
{
    return owner.keyStateChanged (isKeyDown);
}

//==============================================================================
bool SolvantrixAudioProcessorEditor::playsComputerKeyboard() const
{
    return sourceBar != nullptr && sourceBar->hasFilePlayer();
}

bool SolvantrixAudioProcessorEditor::mayPlayComputerKeyboard() const
{
    const auto& keys = currentKeyState();
    const auto modifiers = keys.modifiers();

    const auto overlayShown =
        (helpOverlay != nullptr && helpOverlay->isVisible()) || (aboutOverlay != nullptr && aboutOverlay->isVisible());

    return keys.isForeground() && !textFieldHasFocus() && !overlayShown && !modifiers.isCtrlDown() &&
           !modifiers.isAltDown();
}

void SolvantrixAudioProcessorEditor::pollComputerKeyboard()
{
    // Without a file player no note was ever started, so there is nothing to release either.
    if (!playsComputerKeyboard())
        return;

    const auto& keys = currentKeyState();
    const auto allowed = mayPlayComputerKeyboard();
    auto& keyboardState = processor.getKeyboardState();

    for (int i = 0; i < noteRowKeys; ++i)
    {
        auto& held = heldNotes[(size_t)i];

        if (allowed && keys.isCharacterDown ((juce::juce_wchar)noteRow[i]))
        {
            if (held == 0)
            {
                held = juce::jlimit (1, 127, i + 12 * keyboardOctave);
                keyboardState.noteOn (midiChannel, held, noteVelocity);
            }
        }
        else if (held != 0)
        {
            // The note that sounds, not the key's note in the current octave.
            keyboardState.noteOff (midiChannel, held, 0.0f);
            held = 0;
        }
    }

    const auto down = keys.isCharacterDown (octaveDownKey);
    const auto up = keys.isCharacterDown (octaveUpKey);

    if (allowed && !down && !up)
    {
        octaveKeyLatch = false;
        return;
    }

    // A held octave key moves once; X wins when both are held.
    if (allowed && !octaveKeyLatch)
        keyboardOctave = juce::jlimit (lowestOctave, highestOctave, keyboardOctave + (up ? 1 : -1));

    octaveKeyLatch = down || up;
}

void SolvantrixAudioProcessorEditor::releaseComputerKeyboardNotes()
{
    for (auto& held : heldNotes)
    {
        if (held != 0)
            processor.getKeyboardState().noteOff (midiChannel, held, 0.0f);

        held = 0;
    }
}

//==============================================================================
bool SolvantrixAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::tabKey && !focusFramesVisible)
    {
        focusFramesVisible = true;
        repaint();
    }

    // Space plays and pauses whatever modifier keys are held.
    if (key.getKeyCode() == juce::KeyPress::spaceKey && playsComputerKeyboard())
    {
        sourceBar->togglePlayPause();
        return true;
    }

    const auto code = upperCased ((juce::juce_wchar)key.getKeyCode());
    const auto character = upperCased (key.getTextCharacter());

    if (!playsComputerKeyboard() || key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown())
        return false;

    if (code == 'R' || character == 'R' || character == cyrillicRecordKey)
    {
        // Auto-repeat of a held R toggles once; the latch opens again when R is up.
        if (!recordKeyLatch)
        {
            recordKeyLatch = true;
            sourceBar->toggleRecording();
        }
        return true;
    }

    if (textFieldHasFocus())
        return false;

    // The note and octave keys go no further, so nothing else in the window reacts to them.
    return anyPlayingKeyDown (currentKeyState());
}

bool SolvantrixAudioProcessorEditor::keyStateChanged (bool)
{
    pollComputerKeyboard();

    if (!currentKeyState().isCharacterDown (recordKey))
        recordKeyLatch = false;

    return false;
}

//==============================================================================
void SolvantrixAudioProcessorEditor::parentHierarchyChanged()
{
    // Only the standalone window passes its keys on; in a plug-in the host keeps them.
    if (!playsComputerKeyboard())
        return;

    auto* top = getParentComponent();
    if (top == nullptr)
        return;

    while (auto* parent = top->getParentComponent())
        top = parent;

    if (top == this || keyListenerHost.get() == top)
        return;

    if (auto* previous = keyListenerHost.get())
        previous->removeKeyListener (&windowKeys);

    keyListenerHost = top;
    top->addKeyListener (&windowKeys);
}

void SolvantrixAudioProcessorEditor::detachWindowKeys()
{
    if (auto* host = keyListenerHost.get())
        host->removeKeyListener (&windowKeys);

    keyListenerHost = nullptr;
}

//==============================================================================
bool SolvantrixAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (sourceBar == nullptr)
        return false;

    for (const auto& path : files)
        if (sourceBar->isInterestedInFile (path))
            return true;

    return false;
}

void SolvantrixAudioProcessorEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragHover = true;
    repaint();
}

void SolvantrixAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    fileDragHover = false;
    repaint();
}

void SolvantrixAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragHover = false;
    repaint();

    if (sourceBar == nullptr)
        return;

    // The first file the player can open wins; the others are ignored.
    for (const auto& path : files)
    {
        if (sourceBar->isInterestedInFile (path))
        {
            sourceBar->loadFile (juce::File::getCurrentWorkingDirectory().getChildFile (path));
            return;
        }
    }
}
} // namespace solvantrix
