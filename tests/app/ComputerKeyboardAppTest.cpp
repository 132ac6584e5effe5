// The built standalone application played from the X server's keyboard: xdotool holds and releases
// keys on its window, and the on-screen keyboard read back from the server's pixels shows the notes.

#include "RunningApp.h"
#include "XWindowCapture.h"

#include "core/SolvantrixAudioProcessor.h"
#include "support/ProcessorHarness.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/Skins.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using app_test::near;
using app_test::RunningApp;

namespace
{
/** Runs xdotool with these arguments; its output, or nothing when it failed. */
juce::String xdotool (const juce::StringArray& arguments)
{
    juce::ChildProcess tool;
    juce::StringArray command{ "xdotool" };
    command.addArray (arguments);

    if (!tool.start (command))
        return {};

    const auto output = tool.readAllProcessOutput();
    return tool.waitForProcessToFinish (5000) && tool.getExitCode() == 0 ? output.trim() + " " : juce::String();
}

/** Where, in a 1296 x 810 editor, the white key of a note shows its colour: below the black keys and
    above its label. Read from a real editor of a standalone main instance, as the application builds it. */
juce::Point<int> keyProbe (int note)
{
    const solvantrix::testing::WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    solvantrix::SolvantrixAudioProcessor processor (true);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    juce::MidiKeyboardComponent* keyboard = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        if (auto* k = dynamic_cast<juce::MidiKeyboardComponent*> (&c))
            keyboard = k;
        for (auto* child : c.getChildren())
            find (*child);
    };
    find (*editor);

    if (keyboard == nullptr || editor->getWidth() != 1296)
        return {};

    const auto key = keyboard->getRectangleForKey (note);
    const auto below = keyboard->getBlackNoteLength();
    const auto point = juce::Point<float> (key.getCentreX(), below + (key.getBottom() - below) * 0.25f);
    return editor->getLocalPoint (keyboard, point).roundToInt();
}

struct Shot
{
    juce::Colour at (juce::Point<int> editorPoint) const
    {
        return window.pixels.getPixelAt (left + editorPoint.x, top + editorPoint.y);
    }

    app_test::CapturedWindow window;
    int left = 0, top = 0;
};

/** The window read back, with the editor's place in it (an even border, the editor at the bottom). */
std::optional<Shot> shoot()
{
    auto captured = app_test::captureWindow ("SOLVANTRIX");
    if (!captured || captured->width < 1296 || captured->height < 810)
        return std::nullopt;

    Shot shot{ *captured };
    shot.left = (captured->width - 1296) / 2;
    shot.top = captured->height - shot.left - 810;
    return shot;
}

/** Reads the window until the pixel shows the colour (the keyboard repaints on its own timer). */
bool showsWithin (juce::Point<int> point, juce::Colour expected, juce::Colour& last)
{
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        juce::Thread::sleep (100);
        if (auto shot = shoot())
        {
            last = shot->at (point);
            if (near (last, expected, 2))
                return true;
        }
    }
    return false;
}
} // namespace

TEST (StandaloneKeyboard, KeysHeldOnTheWindowLightTheOnScreenKeys)
{
    if (std::getenv ("DISPLAY") == nullptr || std::getenv ("SOLVANTRIX_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display of its own";

    solvantrix::applySkin (0); // what a fresh user's application shows
    const auto lit =
        solvantrix::currentPalette.keyWhite.overlaidWith (solvantrix::currentPalette.accent2.withAlpha (0.75f));
    const auto plain = solvantrix::currentPalette.keyWhite;
    const auto key48 = keyProbe (48), key60 = keyProbe (60);
    ASSERT_NE (key48, juce::Point<int>());

    RunningApp app;
    ASSERT_TRUE (app.started);

    juce::String window;
    for (int attempt = 0; attempt < 120 && window.isEmpty(); ++attempt)
    {
        juce::Thread::sleep (250);
        if (shoot())
            window = xdotool ({ "search", "--onlyvisible", "--name", "^SOLVANTRIX$" })
                         .upToFirstOccurrenceOf ("\n", false, false)
                         .trim();
    }
    ASSERT_TRUE (window.isNotEmpty()) << "no window, or xdotool is missing";

    // The pointer away from the keys, so no key shows its hover colour.
    xdotool ({ "mousemove", "0", "0" });
    ASSERT_TRUE (xdotool ({ "windowfocus", "--sync", window }).isNotEmpty());
    juce::Colour seen;
    ASSERT_TRUE (showsWithin (key48, plain, seen)) << seen.toDisplayString (false);

    xdotool ({ "keydown", "a" });
    EXPECT_TRUE (showsWithin (key48, lit, seen)) << "A held: " << seen.toDisplayString (false);
    if (auto shot = shoot())
        app_test::writePng (shot->window.pixels,
                            juce::File (SOLVANTRIX_GALLERY_DIR).getChildFile ("app/computer_keyboard_a.png"));

    xdotool ({ "keyup", "a" });
    EXPECT_TRUE (showsWithin (key48, plain, seen)) << "A released: " << seen.toDisplayString (false);

    // One octave up: A now plays 60, and 48 stays plain.
    xdotool ({ "key", "x" });
    juce::Thread::sleep (200);
    xdotool ({ "keydown", "a" });
    EXPECT_TRUE (showsWithin (key60, lit, seen)) << "A after X: " << seen.toDisplayString (false);
    if (auto shot = shoot())
        EXPECT_TRUE (near (shot->at (key48), plain, 2)) << shot->at (key48).toDisplayString (false);
    xdotool ({ "keyup", "a" });
}
