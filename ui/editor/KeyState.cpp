#include "ui/editor/KeyState.h"

namespace solvantrix
{
namespace
{
    // JUCE keeps the state of every key from the key events its windows receive (auto-repeat filtered)
    // and from the server's keymap notices, and looks the character up in the current keymap.
    class SystemKeyState final : public KeyState
    {
    public:
        bool isCharacterDown (juce::juce_wchar character) const override
        {
            return juce::KeyPress::isKeyCurrentlyDown ((int)character);
        }

        bool isForeground() const override { return juce::Process::isForegroundProcess(); }

        juce::ModifierKeys modifiers() const override { return juce::ModifierKeys::getCurrentModifiersRealtime(); }
    };

    const KeyState* replacementState = nullptr;
} // namespace

const KeyState& currentKeyState()
{
    static const SystemKeyState system;
    return replacementState != nullptr ? *replacementState : system;
}

void setKeyStateOverride (const KeyState* replacement)
{
    replacementState = replacement;
}
} // namespace solvantrix
