// The standalone application's entry: JUCE's own standalone application, started only when an X display
// answers. Without one JUCE would crash on its first window; the user is told why instead.

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

juce::JUCEApplicationBase* juce_CreateApplication(); // JUCE's standalone application class

namespace
{
bool displayAnswers()
{
    const auto* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    XCloseDisplay (display);
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    if (!displayAnswers())
    {
        std::fputs ("SOLVANTRIX needs a graphical display (X11); DISPLAY is not set or refuses the connection.\n",
                    stderr);
        return 1;
    }

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**)argv);
}
