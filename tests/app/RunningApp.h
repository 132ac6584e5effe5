#pragma once

// The built standalone application started with a fresh home of its own, and the colour tolerance its
// window checks read pixels with.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace app_test
{
struct RunningApp
{
    /** With `skin` stored in the user's settings when it is not empty. */
    explicit RunningApp (const juce::String& skin = {})
    {
        home = juce::File::createTempFile ("app-home");
        home.createDirectory();

        if (skin.isNotEmpty())
        {
            juce::XmlElement root ("PROPERTIES");
            auto* value = root.createNewChildElement ("VALUE");
            value->setAttribute ("name", "skin");
            value->setAttribute ("val", skin);
            const auto settings = home.getChildFile (".config/ORMIVALENTRAXUS/SOLVANTRIX/SOLVANTRIX.settings");
            settings.getParentDirectory().createDirectory();
            root.writeTo (settings);
        }

        juce::StringArray command{ "env", "HOME=" + home.getFullPathName(), SOLVANTRIX_STANDALONE };
        started = process.start (command, 0);
    }

    ~RunningApp()
    {
        process.kill();
        home.deleteRecursively();
    }

    juce::File home;
    juce::ChildProcess process;
    bool started = false;
};

/** Each of red, green and blue within `tolerance`. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace app_test
