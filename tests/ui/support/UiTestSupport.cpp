/*
 * Paints components into images and compares pixels, counts repaints, drives a component through
 * its window peer, and operates JUCE's file dialogs. Pictures of components pass from snapshot to
 * snapshotOver to render, so they share size and background handling. Mouse events share one
 * rising clock kept by TestWindow, and the order of its calls matters because JUCE compares each
 * button state with the last. The waiting helpers pump the message loop, so they belong on the
 * message thread.
 */
#include "ui/support/UiTestSupport.h"

#include "core/settings/UiSettings.h"
#include "ui/look/Skins.h"

#include <cstdlib>

namespace ui_test
{
juce::Image render (int width, int height, juce::Colour under, const std::function<void (juce::Graphics&)>& paint)
{
    // Clamped to 1 by 1 so that a component without a size still gives a valid image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (image);
    g.fillAll (under);
    paint (g);
    return image;
}

juce::Image snapshotOver (juce::Component& component, juce::Colour under, float scale)
{
    // Each side rounds on its own: 402 by 122 at scale 1.3 is 522.6 by 158.6, so the image is 523
    // by 159.
    const auto width = juce::roundToInt ((float)component.getWidth() * scale);
    const auto height = juce::roundToInt ((float)component.getHeight() * scale);

    return render (width, height, under,
                   [&] (juce::Graphics& g)
                   {
                       // Set before painting, so the component draws in its own coordinates and
                       // its lines and text are rendered at the target resolution, not stretched
                       // afterwards.
                       g.addTransform (juce::AffineTransform::scale (scale));
                       // With true the component's own alpha is ignored; that of its children
                       // still applies.
                       component.paintEntireComponent (g, true);
                   });
}

juce::Image snapshot (juce::Component& component, float scale)
{
    // The palette is read at the call, so a test applies its skin first.
    return snapshotOver (component, solvantrix::currentPalette.background, scale);
}

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    // A point outside the image reads as transparent black and raises no error.
    return image.getPixelAt (x, y);
}

bool near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // The limit is inclusive and holds per channel: with tolerance 3, red 100 matches 103 but not
    // 104, whatever green and blue do.
    return std::abs ((int)actual.getRed() - (int)expected.getRed()) <= tolerance &&
           std::abs ((int)actual.getGreen() - (int)expected.getGreen()) <= tolerance &&
           std::abs ((int)actual.getBlue() - (int)expected.getBlue()) <= tolerance;
}

juce::Colour composed (juce::Colour over, juce::Colour under)
{
    // The receiver is the lower layer, so the arguments swap places here.
    return under.overlaidWith (over);
}

bool sameBytes (const juce::Image& a, const juce::Image& b)
{
    // Unequal sizes must end here, because the loops below take their limits from `a` alone.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

int countNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

//==============================================================================
namespace
{
    // Takes the place of the component's cached image. A child's repaint travels up through its
    // parents, so it is counted here too.
    class CountingImage : public juce::CachedComponentImage
    {
    public:
        explicit CountingImage (std::shared_ptr<int> c) : counter (std::move (c)) {}

        void paint (juce::Graphics&) override {}

        bool invalidateAll() override
        {
            ++*counter;
            // True lets the repaint go on to the parent or window; false would stop it here.
            return true;
        }

        bool invalidate (const juce::Rectangle<int>&) override
        {
            // Counts calls, not area: two small repaints are two.
            ++*counter;
            return true;
        }

        void releaseResources() override {}

    private:
        // Shared with RepaintCounter, so the count stays readable after the component has deleted
        // this image.
        std::shared_ptr<int> counter;
    };
} // namespace

RepaintCounter::RepaintCounter (juce::Component& component) : target (&component), counter (std::make_shared<int> (0))
{
    // The component owns the image from here on; installing it repaints once, which is not counted.
    component.setCachedComponentImage (new CountingImage (counter));
    *counter = 0;
}

RepaintCounter::~RepaintCounter()
{
    // The pointer is null if the component went first, taking the image with it.
    if (target != nullptr)
        target->setCachedComponentImage (nullptr);
}

//==============================================================================
TestWindow::TestWindow (juce::Component& c, juce::Point<int> topLeft)
    : content (c), time (juce::Time::currentTimeMillis())
{
    content.setTopLeftPosition (topLeft);
    content.setVisible (true);
    content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    // Gives the window system time to show the window before the first event is sent.
    runMessageLoop (30);
}

TestWindow::~TestWindow()
{
    content.removeFromDesktop();
}

juce::ComponentPeer& TestWindow::peer() const
{
    auto* p = content.getPeer();
    jassert (p != nullptr);
    return *p;
}

void TestWindow::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    // Apart enough that no two presses count as a double-click unless the test sends them so.
    time += 10;
    // JUCE asks the system where the pointer is for hover states, so the real pointer goes along.
    juce::Desktop::setMousePosition ((peer().getBounds().getPosition().toFloat() + position).roundToInt());
    // The modifiers carry the button state. JUCE derives press, drag or release from how it
    // differs from the previous event.
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void TestWindow::mouseMove (juce::Point<float> position)
{
    send (position, {});
}

void TestWindow::mouseDown (juce::Point<float> position, juce::ModifierKeys buttons)
{
    send (position, buttons);
}

void TestWindow::mouseDrag (juce::Point<float> position, juce::ModifierKeys buttons)
{
    // The same call as mouseDown; it becomes a drag because the button is already held.
    send (position, buttons);
}

void TestWindow::mouseUp (juce::Point<float> position)
{
    // No buttons after a press means release; without a press this is just a move.
    send (position, {});
}

void TestWindow::click (juce::Point<float> position, juce::ModifierKeys modifiers)
{
    mouseMove (position);
    // Adds the left button to modifiers such as shift, keeping those passed in.
    mouseDown (position, modifiers.withFlags (juce::ModifierKeys::leftButtonModifier));
    mouseUp (position);
}

void TestWindow::wheel (juce::Point<float> position, float deltaY)
{
    // Wheel events bypass send, so the shared clock is advanced here.
    time += 200;
    juce::MouseWheelDetails details{};
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, time, details);
}

bool TestWindow::key (const juce::KeyPress& key)
{
    return peer().handleKeyPress (key);
}

//==============================================================================
void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMilliseconds;

    // The condition is tested before the clock, so one that already holds returns true without
    // running the loop, even with a timeout of 0.
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        runMessageLoop (10);
    }

    return true;
}

juce::FileChooserDialogBox* awaitFileChooserDialog (int timeoutMilliseconds)
{
    juce::FileChooserDialogBox* dialog = nullptr;
    runMessageLoopUntil (
        [&]
        {
            // Stored outside the lambda so the find survives the wait; it stays null on a timeout.
            dialog = findOnDesktop<juce::FileChooserDialogBox>();
            return dialog != nullptr;
        },
        timeoutMilliseconds);
    return dialog;
}

juce::FileBrowserComponent& browserOf (juce::FileChooserDialogBox& dialog)
{
    auto* browser = findOnDesktop<juce::FileBrowserComponent> ([&dialog] (juce::FileBrowserComponent& b)
                                                               { return dialog.isParentOf (&b); });
    jassert (browser != nullptr);
    return *browser;
}

juce::TextButton* buttonOf (juce::FileChooserDialogBox& dialog, const juce::String& text)
{
    return findOnDesktop<juce::TextButton> ([&] (juce::TextButton& b)
                                            { return dialog.isParentOf (&b) && b.getButtonText() == text; });
}

void typeFileName (juce::FileChooserDialogBox& dialog, const juce::String& name)
{
    auto& browser = browserOf (dialog);
    auto* box = findOnDesktop<juce::TextEditor> ([&browser] (juce::TextEditor& t)
                                                 { return browser.isParentOf (&t) && !t.isReadOnly(); });
    jassert (box != nullptr);
    // jassert does nothing in release builds, so null needs its own exit.
    if (box == nullptr)
        return;

    box->selectAll();
    // Deletes the selection, so an empty name leaves an empty box.
    box->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    for (auto character : name)
        box->keyPressed (juce::KeyPress (0, {}, character));
}

bool saveToGallery (const juce::Image& image, const juce::String& relativePath)
{
    const auto file = juce::File (SOLVANTRIX_GALLERY_DIR).getChildFile (relativePath);

    if (!file.getParentDirectory().createDirectory())
        return false;

    // FileOutputStream appends to an existing file, so an old picture would otherwise stay in
    // front of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (!out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

juce::String skinFolder (int skin)
{
    static const char* const names[] = { "Alto", "Tenor", "Bass", "Soprano" };
    // Out-of-range skins are clamped: -1 gives "Alto", 7 gives "Soprano".
    return names[juce::jlimit (0, 3, skin)];
}

void writeSettings (const std::map<juce::String, juce::String>& values)
{
    juce::XmlElement root ("PROPERTIES");

    for (const auto& [key, value] : values)
    {
        auto* e = root.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", value);
    }

    const auto file = solvantrix::UiSettings::settingsFile();
    // The folder may not exist before the first write.
    file.getParentDirectory().createDirectory();
    root.writeTo (file);
}

void removeSettings()
{
    solvantrix::UiSettings::settingsFile().deleteFile();
}

juce::File testData (const juce::String& name)
{
    // Only builds the path; whether the file exists is not checked.
    return juce::File (SOLVANTRIX_UI_TEST_DATA).getChildFile (name);
}
} // namespace ui_test
