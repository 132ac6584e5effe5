#pragma once

// Finds a top-level X window by its name on the current display and reads its pixels back with
// XGetImage, for checks of what an application really shows. Used by the window tests of the built
// standalone application.

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace app_test
{
struct CapturedWindow
{
    int width = 0;
    int height = 0;
    juce::Image pixels; // RGB, as the X server holds them
};

/** The first mapped window named `name` (searched through the whole tree), read whole; nothing when
    there is no display or no such window. */
std::optional<CapturedWindow> captureWindow (const juce::String& name);

/** Writes the image as PNG; returns whether it worked. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace app_test
