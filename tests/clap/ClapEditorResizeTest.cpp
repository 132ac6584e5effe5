// The editor choosing a new size of its own (a zoom step, a menu) asks the host to resize the embedding
// window, and the size the host then reads back is the new one. Needs an X display.

#include "ClapTestHost.h"

#include "app/clap/ClapPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

using namespace clap_test;

namespace
{
int toleratingXErrors (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

TEST (ClapEditor, AResizeOfItsOwnAsksTheHostForTheNewSize)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display";

    XSetErrorHandler (toleratingXErrors);
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    auto* p = host.plugin();
    const auto* gui = host.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    ASSERT_NE (gui, nullptr);
    ASSERT_TRUE (gui->create (p, CLAP_WINDOW_API_X11, false));
    EXPECT_EQ (host.resizeRequests.load(), 0) << "opening is not a request";

    {
        const juce::MessageManagerLock lock;
        auto* editor = layer->getProcessor()->getActiveEditor();
        ASSERT_NE (editor, nullptr);
        editor->setSize (1440, 900);
    }

    EXPECT_EQ (host.resizeRequests.load(), 1);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (p, &width, &height));
    EXPECT_EQ (width, 1440u);
    EXPECT_EQ (height, 900u);

    gui->destroy (p);
    host.destroy();
}
