// A test binary is not a JUCE application, so JUCE installs no X error handler of its own, and Xlib's
// default one exits the process: without a window manager some of the atoms JUCE asks for do not
// exist and addToDesktop dies with BadAtom. This one is installed before the first test opens a window.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
int tolerateXErrors (Display*, XErrorEvent*)
{
    return 0;
}

class XErrorTolerance : public ::testing::Environment
{
public:
    void SetUp() override { XSetErrorHandler (tolerateXErrors); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment (new XErrorTolerance());
} // namespace
