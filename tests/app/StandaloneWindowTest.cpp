// The built standalone application under the test's X server: its window holds the 1296 x 810 editor
// in the stored skin, read back from the X server's own pixels.

#include "RunningApp.h"
#include "XWindowCapture.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

using app_test::near;
using app_test::RunningApp;

namespace
{
/** The running application's window once its first backdrop has reached the screen. */
std::optional<app_test::CapturedWindow> settledWindow()
{
    std::optional<app_test::CapturedWindow> shot;
    for (int attempt = 0; attempt < 120 && !shot; ++attempt)
    {
        juce::Thread::sleep (250);
        shot = app_test::captureWindow ("SOLVANTRIX");
    }

    if (shot)
    {
        juce::Thread::sleep (1500);
        shot = app_test::captureWindow ("SOLVANTRIX");
    }
    return shot;
}

/** A pixel of the 1296 x 810 editor, which fills the bottom of the window inside an even border. */
juce::Colour editorPixel (const app_test::CapturedWindow& shot, int x, int y)
{
    const auto border = (shot.width - 1296) / 2;
    const auto top = shot.height - border - 810;
    return shot.pixels.getPixelAt (border + x, top + y);
}
} // namespace

TEST (StandaloneWindow, HoldsThe1296By810EditorInTheStoredSkin)
{
    // The window is read back from the X server, so no other test's window may cover it: the test
    // runs only on a display of its own (see the CMake registration).
    if (std::getenv ("DISPLAY") == nullptr || std::getenv ("SOLVANTRIX_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display of its own";

    RunningApp app;
    ASSERT_TRUE (app.started);

    std::optional<app_test::CapturedWindow> shot;
    for (int attempt = 0; attempt < 120 && !shot; ++attempt)
    {
        juce::Thread::sleep (250);
        shot = app_test::captureWindow ("SOLVANTRIX");
    }
    ASSERT_TRUE (shot.has_value());

    // Let the first backdrop reach the screen, then read again.
    juce::Thread::sleep (1500);
    shot = app_test::captureWindow ("SOLVANTRIX");
    ASSERT_TRUE (shot.has_value());
    EXPECT_TRUE (app_test::writePng (shot->pixels,
                                     juce::File (SOLVANTRIX_GALLERY_DIR).getChildFile ("app/standalone_window.png")));

    // JUCE's window draws an even border around its content; the editor fills the content's bottom
    // 810 rows (a notice bar may sit above it).
    const auto border = (shot->width - 1296) / 2;
    EXPECT_GE (border, 0);
    EXPECT_LE (border, 8);
    EXPECT_EQ (shot->width - 2 * border, 1296) << shot->width << " x " << shot->height;
    ASSERT_GE (shot->height, 810 + 2 * border);

    // The editor's top-left is the backdrop's start, the skin's background (Alto - Graphite for a
    // fresh user); the window frame around it is not.
    const auto top = shot->height - border - 810;
    const auto corner = shot->pixels.getPixelAt (border + 2, top + 2);
    EXPECT_TRUE (near (corner, juce::Colour (0xff111012), 3))
        << corner.toDisplayString (false) << " at row " << top + 2;
}

TEST (StandaloneWindow, OscillatorsDotIsInTheStoredSkinsAccent)
{
    if (std::getenv ("DISPLAY") == nullptr || std::getenv ("SOLVANTRIX_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display of its own";

    // The dot of the Oscillators section (centre 285.5, 112.5 on the canvas) with the preset panel open,
    // at the window's scale of 0.9.
    const std::vector<std::pair<juce::String, juce::Colour>> cases{ { "", juce::Colour (0xffffc078) },
                                                                    { "2", juce::Colour (0xff37a6ff) } };

    for (const auto& [skin, accent] : cases)
    {
        SCOPED_TRACE ("skin " + skin.toStdString());
        RunningApp app (skin);
        ASSERT_TRUE (app.started);
        const auto shot = settledWindow();
        ASSERT_TRUE (shot.has_value());
        EXPECT_TRUE (app_test::writePng (
            shot->pixels, juce::File (SOLVANTRIX_GALLERY_DIR)
                              .getChildFile ("app/standalone_skin" + (skin.isEmpty() ? "0" : skin) + ".png")));
        const auto dot = editorPixel (*shot, 256, 100);
        EXPECT_TRUE (near (dot, accent, 3)) << dot.toDisplayString (false);
    }
}
