#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvantrix
{
/** Whether a key of the computer keyboard is held at this moment, whether this program is the one in
    front, and which modifier keys are held. The editor plays notes from this, not from key events, so
    that a held key sounds once and a key released while another window had the keys still ends its note.
    Message thread only. */
class KeyState
{
public:
    virtual ~KeyState() = default;

    /** The physical key that types `character` (a lower-case Latin letter or ';') in the current layout
        is down. */
    virtual bool isCharacterDown (juce::juce_wchar character) const = 0;

    /** A window of this program has the keyboard focus, or no window has it. */
    virtual bool isForeground() const = 0;

    virtual juce::ModifierKeys modifiers() const = 0;
};

/** The source every editor reads: the windowing system's, or the one a test installed. */
const KeyState& currentKeyState();

/** Replaces the source (not owned; it must outlive its use); null restores the windowing system's. */
void setKeyStateOverride (const KeyState* replacement);
} // namespace solvantrix
