// The instrument's window through the CLAP GUI extension: the opening size, and a host's proposal off
// the window's ratio brought back to 1.6 within its limits. Needs an X display.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

using namespace clap_test;

namespace
{
int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

TEST (ClapEditor, OpensAt1296By810AndAdjustsToItsRatio)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    XSetErrorHandler (ignoreXErrors);
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    const auto* gui = host.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    ASSERT_TRUE (gui->create (p, CLAP_WINDOW_API_X11, false));

    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (p, &width, &height));
    EXPECT_EQ (width, 1296u);
    EXPECT_EQ (height, 810u);
    EXPECT_TRUE (gui->can_resize (p));

    uint32_t w = 2000, h = 1000;
    ASSERT_TRUE (gui->adjust_size (p, &w, &h));
    EXPECT_NEAR ((double)w / (double)h, 1.6, 0.001);
    EXPECT_GE (w, 1008u);
    EXPECT_LE (w, 2880u);
    EXPECT_GE (h, 630u);
    EXPECT_LE (h, 1800u);

    gui->destroy (p);
    host.destroy();
}
