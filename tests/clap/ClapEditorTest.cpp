// The editor embedded in a host's X11 window through the CLAP GUI extension: attach, size within the
// editor's limits, the processor's timer still running on the host's loop with the editor open, and
// hide, destroy and reopen leaving no window behind. Needs an X display (ctest runs it under xvfb-run).

#include "ClapTestHost.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace clap_test;

namespace
{
// Like the toolkits hosts are built on, the test host survives X errors instead of exiting on
// them: without a window manager some of the window-manager atoms JUCE names do not exist.
int tolerateXErrors (Display*, XErrorEvent*)
{
    return 0;
}

class HostWindow
{
public:
    HostWindow()
    {
        XSetErrorHandler (tolerateXErrors);
        // An X server resets when its last client leaves and refuses connections meanwhile.
        for (int attempt = 0; attempt < 100 && display == nullptr; ++attempt)
            if ((display = XOpenDisplay (nullptr)) == nullptr)
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1600, 1000, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~HostWindow()
    {
        if (display == nullptr)
            return;
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }
    Window id() const { return window; }

    std::vector<Window> children() const
    {
        XSync (display, False);
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree (display, window, &root, &parent, &list, &count) != 0)
            result.assign (list, list + count);
        if (list != nullptr)
            XFree (list);
        return result;
    }

    bool size (Window child, int& width, int& height) const
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes (display, child, &attributes) == 0)
            return false;
        width = attributes.width;
        height = attributes.height;
        return true;
    }

private:
    Display* display = nullptr;
    Window window = 0;
};

bool waitFor (TestHost& host, const std::function<bool()>& condition, double timeoutMs = 5000.0)
{
    const auto deadline = nowMs() + timeoutMs;
    while (!condition())
    {
        if (nowMs() > deadline)
            return false;
        host.pump (20);
    }
    return true;
}

/** A host window and a plug-in with its GUI extension, as each test of the embedded editor starts. */
struct HostedPlugin
{
    ::testing::AssertionResult start()
    {
        if (!window.isOpen())
            return ::testing::AssertionFailure() << "no connection to the X display";
        if (host.create() == nullptr)
            return ::testing::AssertionFailure() << "the plug-in was not created";
        p = host.plugin();
        gui = host.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        if (gui == nullptr)
            return ::testing::AssertionFailure() << "no GUI extension";
        return ::testing::AssertionSuccess();
    }

    /** Gives the created editor the host window as its parent. */
    bool embed()
    {
        clap_window_t parent{};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window.id();
        return gui->set_parent (p, &parent);
    }

    HostWindow window;
    TestHost host;
    const clap_plugin_t* p = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
};

/** Every test of the embedded editor starts from a started host and plug-in, on an X display. */
class ClapEmbeddedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE (hosted.start());
    }

    /** Creates the editor, embeds it in the host window and waits for its window to appear. */
    ::testing::AssertionResult openEmbedded (bool show)
    {
        auto& [window, host, p, gui] = hosted;
        if (!gui->create (p, CLAP_WINDOW_API_X11, false))
            return ::testing::AssertionFailure() << "the editor was not created";
        if (!hosted.embed())
            return ::testing::AssertionFailure() << "the editor was not embedded";
        if (show && !gui->show (p))
            return ::testing::AssertionFailure() << "the editor was not shown";
        if (!waitFor (host, [&] { return window.children().size() == 1; }))
            return ::testing::AssertionFailure() << "no editor window appeared in the host window";
        return ::testing::AssertionSuccess();
    }

    HostedPlugin hosted;
};
} // namespace

TEST_F (ClapEmbeddedEditor, EmbedsInTheHostWindowResizesWithinLimitsAndLeavesNothingBehind)
{
    auto& [window, host, p, gui] = hosted;

    EXPECT_TRUE (gui->is_api_supported (p, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (p, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->is_api_supported (p, "win32", false));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE (gui->get_preferred_api (p, &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);
    EXPECT_FALSE (gui->create (p, "cocoa", false));

    const auto descriptorsWithoutEditor = host.fds.size();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (gui->create (p, CLAP_WINDOW_API_X11, false));
        uint32_t width = 0, height = 0;
        ASSERT_TRUE (gui->get_size (p, &width, &height));
        EXPECT_GT (width, 100u);
        EXPECT_GT (height, 100u);

        ASSERT_TRUE (hosted.embed());
        ASSERT_TRUE (gui->show (p));
        ASSERT_TRUE (waitFor (host, [&] { return window.children().size() == 1; }));

        // JUCE's X11 connection is now one more descriptor on the host's loop.
        EXPECT_GT (host.fds.size(), descriptorsWithoutEditor);

        int shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE (window.size (window.children()[0], shownWidth, shownHeight));
        EXPECT_EQ ((uint32_t)shownWidth, width);
        EXPECT_EQ ((uint32_t)shownHeight, height);

        clap_gui_resize_hints_t hints{};
        ASSERT_TRUE (gui->get_resize_hints (p, &hints));
        EXPECT_EQ (hints.can_resize_horizontally, gui->can_resize (p));

        if (gui->can_resize (p))
        {
            // Sizes far outside the editor's limits come back inside them, in the editor's ratio.
            uint32_t big = 30000, bigHeight = 30000;
            ASSERT_TRUE (gui->adjust_size (p, &big, &bigHeight));
            EXPECT_LT (big, 30000u);
            EXPECT_LT (bigHeight, 30000u);
            uint32_t tiny = 10, tinyHeight = 10;
            ASSERT_TRUE (gui->adjust_size (p, &tiny, &tinyHeight));
            EXPECT_GT (tiny, 10u);
            EXPECT_GT (tinyHeight, 10u);
            if (hints.preserve_aspect_ratio)
            {
                EXPECT_NEAR ((double)big / bigHeight, (double)hints.aspect_ratio_width / hints.aspect_ratio_height,
                             0.02);
            }

            uint32_t newWidth = width + 100, newHeight = height + 100;
            ASSERT_TRUE (gui->adjust_size (p, &newWidth, &newHeight));
            ASSERT_TRUE (gui->set_size (p, newWidth, newHeight));
            EXPECT_TRUE (waitFor (host,
                                  [&]
                                  {
                                      int w = 0, h = 0;
                                      const auto children = window.children();
                                      return children.size() == 1 && window.size (children[0], w, h) &&
                                             (uint32_t)w == newWidth && (uint32_t)h == newHeight;
                                  }));
            ASSERT_TRUE (gui->get_size (p, &width, &height));
            EXPECT_EQ (width, newWidth);
            EXPECT_EQ (height, newHeight);
        }

        if (round == 0)
        {
            // With the editor open, the processor's 250 ms timer still runs through the host's timer.
            const auto lofiFile = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                      .getChildFile ("ORMIVALENTRAXUS/SOLVANTRIX/GlobalLoFi.xml");
            lofiFile.deleteFile();
            host.setFromMainThread (expectedParameterId ("lofi.tube.drive"), 55.0);
            EXPECT_TRUE (waitFor (host, [&] { return lofiFile.existsAsFile(); }));
        }

        EXPECT_TRUE (gui->hide (p));
        gui->destroy (p);
        EXPECT_TRUE (waitFor (host, [&] { return window.children().empty(); }));
        EXPECT_FALSE (gui->get_size (p, &width, &height));
    }

    host.destroy();
    EXPECT_TRUE (host.fds.empty());
    EXPECT_TRUE (host.timers.empty());
}

TEST_F (ClapEmbeddedEditor, DestroyingThePluginWithTheEditorOpenClosesIt)
{
    auto& [window, host, p, gui] = hosted;
    ASSERT_TRUE (openEmbedded (false));

    host.destroy();
    EXPECT_TRUE (window.children().empty());
}

namespace
{
/** One pixel of a window as the X server holds it (24-bit TrueColor under Xvfb). */
unsigned long windowPixel (Window window, int x, int y)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return 0;

    unsigned long value = 0;
    if (auto* image = XGetImage (display, window, x, y, 1, 1, AllPlanes, ZPixmap))
    {
        value = XGetPixel (image, 0, 0) & 0xffffff;
        XDestroyImage (image);
    }

    XCloseDisplay (display);
    return value;
}

/** Each of red, green and blue within 3 of the colour. */
bool nearRgb (unsigned long actual, unsigned long expected)
{
    for (const auto shift : { 16, 8, 0 })
        if (std::abs ((int)((actual >> shift) & 0xff) - (int)((expected >> shift) & 0xff)) > 3)
            return false;
    return true;
}

std::string hex (unsigned long rgb)
{
    return juce::String::toHexString ((juce::int64)rgb).paddedLeft ('0', 6).toStdString();
}
} // namespace

TEST_F (ClapEmbeddedEditor, HostBypassDrawsTheAlertFrameWithinAFewTicks)
{
    auto& [window, host, p, gui] = hosted;
    ASSERT_TRUE (openEmbedded (true));
    host.pump (500); // the first frame
    const auto editorWindow = window.children()[0];

    // The left edge of the frame, half-way down the 810-pixel editor.
    constexpr unsigned long alert = 0xff3b4e;
    const auto framePixel = [&] { return windowPixel (editorWindow, 4, 405); };
    EXPECT_FALSE (nearRgb (framePixel(), alert)) << hex (framePixel());

    // Six ticks of 33 ms, with a margin; a sanitizer build paints several times slower, and more so
    // beside the other tests of a parallel run.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr double withinMs = 3000.0;
#else
    constexpr double withinMs = 200.0;
#endif
    const auto bypass = expectedParameterId ("main.bypass");
    host.setFromMainThread (bypass, 1.0);
    EXPECT_TRUE (waitFor (
        host, [&] { return nearRgb (framePixel(), alert); }, withinMs))
        << hex (framePixel());

    host.setFromMainThread (bypass, 0.0);
    EXPECT_TRUE (waitFor (
        host, [&] { return !nearRgb (framePixel(), alert); }, withinMs))
        << hex (framePixel());

    EXPECT_TRUE (gui->hide (p));
    gui->destroy (p);
    host.destroy();
}
