#pragma once

// What every interface test needs: snapshots over the skin's background, pixel reading, a repaint
// counter, real windows with a running message loop, the gallery of pictures, the settings file.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui_test
{
/** The component painted into an image that is first filled with `background` (the palette's `well` and
    `boxFill` are translucent and would otherwise read against nothing). */
juce::Image snapshot (juce::Component& component, float scale = 1.0f);

/** Same, over a colour of the test's choosing (opaque black for alpha measurements). */
juce::Image snapshotOver (juce::Component& component, juce::Colour under, float scale = 1.0f);

/** Paints with a function into an image of the given size, over `under`. */
juce::Image render (int width, int height, juce::Colour under, const std::function<void (juce::Graphics&)>& paint);

/** The colour of one pixel, opaque when the image is. */
juce::Colour pixel (const juce::Image& image, int x, int y);

/** Each of red, green and blue within `tolerance` of the expected colour (alpha ignored). */
bool near (juce::Colour actual, juce::Colour expected, int tolerance = 1);

/** The colour `over` composed once onto the opaque `under` (what a single fill leaves). */
juce::Colour composed (juce::Colour over, juce::Colour under);

/** True when both images have the same size and identical pixels. */
bool sameBytes (const juce::Image& a, const juce::Image& b);

/** Number of pixels whose colour is within `tolerance` of `colour`. */
int countNear (const juce::Image& image, juce::Colour colour, int tolerance = 1);

/** Counts every repaint a component asks for, through a cached image JUCE calls on each repaint()
    of a visible component. Removed again when the counter goes (remove it before snapshots: while it
    is installed the component paints nothing). */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& component);
    ~RepaintCounter();

    int count() const { return *counter; }
    void reset() { *counter = 0; }

private:
    juce::Component::SafePointer<juce::Component> target;
    std::shared_ptr<int> counter;
};

/** A real desktop window around a component (the test keeps owning the component). */
class TestWindow
{
public:
    explicit TestWindow (juce::Component& content, juce::Point<int> topLeft = { 100, 100 });
    ~TestWindow();

    juce::ComponentPeer& peer() const;

    /** Mouse events the way X events arrive: through the peer, at window coordinates. Times rise by
        themselves, so JUCE counts clicks as it would for a user. */
    void mouseMove (juce::Point<float> position);
    void mouseDown (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void mouseDrag (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void mouseUp (juce::Point<float> position);
    void click (juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void wheel (juce::Point<float> position, float deltaY);
    bool key (const juce::KeyPress& key);

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods);

    juce::Component& content;
    juce::int64 time;
};

/** Runs the message loop for a while, so asynchronous work (menus, dialogs, repaints) happens. */
void runMessageLoop (int milliseconds);

/** Runs the message loop until the condition holds or the time runs out; returns the condition. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 3000);

/** The first showing component of type T on the desktop (a window, or anything inside one) that
    `accept` takes; null when there is none. */
template <typename T>
T* findOnDesktop (const std::function<bool (T&)>& accept = {})
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* top = desktop.getComponent (i);
        if (top == nullptr || !top->isShowing())
            continue;

        std::vector<juce::Component*> stack{ top };
        while (!stack.empty())
        {
            auto* c = stack.back();
            stack.pop_back();
            if (auto* t = dynamic_cast<T*> (c); t != nullptr && (!accept || accept (*t)))
                return t;
            for (auto* child : c->getChildren())
                stack.push_back (child);
        }
    }
    return nullptr;
}

/** JUCE's own file chooser window (shown where no zenity or kdialog is installed), once it shows. */
juce::FileChooserDialogBox* awaitFileChooserDialog (int timeoutMilliseconds = 5000);

/** The dialog's file browser and its button with this text ("Open", "Save", "Cancel"). */
juce::FileBrowserComponent& browserOf (juce::FileChooserDialogBox& dialog);
juce::TextButton* buttonOf (juce::FileChooserDialogBox& dialog, const juce::String& text);

/** Types a name into a save dialog's file name box, key by key, as a user replaces the proposed one. */
void typeFileName (juce::FileChooserDialogBox& dialog, const juce::String& name);

/** Writes a PNG into the build folder's gallery ("look/Alto/knobs.png"); returns whether it worked. */
bool saveToGallery (const juce::Image& image, const juce::String& relativePath);

/** A folder name per skin for the gallery: "Alto", "Tenor", "Bass", "Soprano". */
juce::String skinFolder (int skin);

/** Replaces the settings file with exactly these values (as the properties file writes them). */
void writeSettings (const std::map<juce::String, juce::String>& values);

/** Removes the settings file. */
void removeSettings();

/** The folder of the tests' data files. */
juce::File testData (const juce::String& name);
} // namespace ui_test
