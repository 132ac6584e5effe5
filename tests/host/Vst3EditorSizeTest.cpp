// The instrument's window as a VST3 host sees it: the opening size, and a host's request for a size
// off the window's ratio answered by the plug-in's own size constraint.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
int tolerateXErrors (Display*, XErrorEvent*)
{
    return 0;
}

std::unique_ptr<juce::AudioPluginInstance> loadInstrument()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SOLVANTRIX_VST3_BUNDLE);
    if (found.size() != 1)
        return {};

    juce::String error;
    return format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
}
} // namespace

TEST (Vst3EditorSize, OpensAt1296By810AndKeepsItsRatioOnTheDesktop)
{
    XSetErrorHandler (tolerateXErrors);
    auto instance = loadInstrument();
    ASSERT_NE (instance, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1296);
    EXPECT_EQ (editor->getHeight(), 810);

    editor->setVisible (true);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    editor->setSize (2000, 1000);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (editor->getWidth(), 1600);
    EXPECT_EQ (editor->getHeight(), 1000);

    editor->removeFromDesktop();
    editor.reset();
}
