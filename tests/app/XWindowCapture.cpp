/*
 * Reads a window's pixels back over a connection to the X server that is opened and closed within
 * one call. The search goes depth first from the root window, and the window it returns is fetched
 * as one XImage and copied pixel by pixel into a JUCE image. An error handler that ignores errors
 * goes in first, so a failed request shows as a missing result. Saving the picture as PNG is a
 * separate step that needs no display.
 */
#include "XWindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace app_test
{
namespace
{
    // Xlib's default handler ends the process on an error, such as a window that closes during the
    // search. Xlib ignores the value returned here.
    int ignoreXErrors (Display*, XErrorEvent*)
    {
        return 0;
    }

    Window findNamed (Display* display, Window window, const juce::String& name)
    {
        // JUCE writes the name as UTF-8 text, which XFetchName does not return.
        XTextProperty property{};
        if (XGetWMName (display, window, &property) != 0 && property.value != nullptr)
        {
            const auto matches = name == juce::String::fromUTF8 ((const char*)property.value, (int)property.nitems);
            XFree (property.value);

            XWindowAttributes attributes{};
            // A match that is not viewable does not end the search, which goes on among its
            // children.
            if (matches && XGetWindowAttributes (display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                return window;
        }

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && found == 0; ++i)
                found = findNamed (display, children[i], name);

            if (children != nullptr)
                XFree (children);
        }

        return found;
    }

    // Counts the zero bits below a channel's mask: 0xFF0000 gives 16. A mask of 0 gives 0 instead
    // of looping for ever.
    int shiftOf (unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }
} // namespace

std::optional<CapturedWindow> captureWindow (const juce::String& name)
{
    XSetErrorHandler (ignoreXErrors);
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return std::nullopt;

    std::optional<CapturedWindow> result;
    const auto window = findNamed (display, DefaultRootWindow (display), name);
    XWindowAttributes attributes{};

    if (window != 0 && XGetWindowAttributes (display, window, &attributes) != 0)
    {
        // The server refuses this when part of the window lies off the screen; the result then
        // stays empty.
        if (auto* image = XGetImage (display, window, 0, 0, (unsigned int)attributes.width,
                                     (unsigned int)attributes.height, AllPlanes, ZPixmap))
        {
            CapturedWindow captured;
            captured.width = attributes.width;
            captured.height = attributes.height;
            captured.pixels = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);

            const auto rs = shiftOf (image->red_mask), gs = shiftOf (image->green_mask),
                       bs = shiftOf (image->blue_mask);

            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    const auto p = XGetPixel (image, x, y);
                    captured.pixels.setPixelAt (x, y,
                                                juce::Colour ((juce::uint8) ((p & image->red_mask) >> rs),
                                                              (juce::uint8) ((p & image->green_mask) >> gs),
                                                              (juce::uint8) ((p & image->blue_mask) >> bs)));
                }

            XDestroyImage (image);
            result = std::move (captured);
        }
    }

    XCloseDisplay (display);
    return result;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (!file.getParentDirectory().createDirectory())
        return false;

    // FileOutputStream appends to an existing file, so an old picture would stay in front of the
    // new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace app_test
