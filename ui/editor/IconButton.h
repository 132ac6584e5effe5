#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvantrix
{
/** The small square button with a vector icon drawn in code from its number (0 to 21), in the skin's
    colours at any size. Active, the icon takes `activeColour` and the heart (8) is filled. A bare button
    has no box behind its icon. */
class IconButton : public juce::Button
{
public:
    enum Icon
    {
        previous,
        next,
        save,
        init,
        undo,
        redo,
        settings,
        presetPanel,
        favourite,
        minus,
        plus,
        openFile,
        play,
        pause,
        stop,
        loop,
        exportFile,
        record,
        microphone,
        userGuide,
        bypass,
        close,
        numIcons
    };

    /** The name is the English tooltip; the shown tooltip and the accessible title are its translation. */
    IconButton (int icon, const juce::String& tooltip, bool bare = false);

    void setIcon (int newIcon);
    int getIcon() const noexcept { return icon; }

    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    juce::Colour activeColour;

    /** The square the icon is drawn in, for a button of this size. */
    static juce::Rectangle<float> iconSquare (int width, int height);

    /** The icon's outline in the unit square (0..1 on both axes), and whether it is filled. */
    static juce::Path iconPath (int icon, bool active, bool& filled);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int icon;
    const bool bare;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
} // namespace solvantrix
