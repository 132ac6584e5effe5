#pragma once

// A real processor with its parameter tree and undo manager, the controls in a real window under our
// look-and-feel, and the means to read undo steps only after the tree has recorded them.

#include "core/SolvantrixAudioProcessor.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/support/UiTestSupport.h"

#include <memory>

namespace ui_test
{
class ControlTestRig
{
public:
    ControlTestRig() : processor (std::make_unique<solvantrix::SolvantrixAudioProcessor> (false))
    {
        content.setLookAndFeel (&laf);
        content.setSize (400, 300);
        flushUndo();
        undoManager().clearUndoHistory();
    }

    ~ControlTestRig()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        clear();
        content.setLookAndFeel (nullptr);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }
    juce::UndoManager& undoManager() { return processor->getUndoManager(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *tree().getParameter (id); }

    float value (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    void setValue (const juce::String& id, float plain)
    {
        parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (plain));
        flushUndo();
        undoManager().clearUndoHistory();
    }

    /** The tree writes parameter changes into the undo history only on its timer or here. */
    void flushUndo() { tree().copyState(); }

    /** Names of the recorded undo steps, oldest first. */
    juce::StringArray undoSteps()
    {
        flushUndo();
        return undoManager().getUndoDescriptions();
    }

    /** Adds the component to the content or to an earlier one, at the given bounds. The rig owns it
        (a test may still delete it first, as a rebuild would). */
    template <typename C>
    C& add (C* component, juce::Rectangle<int> bounds, juce::Component* parent = nullptr)
    {
        (parent != nullptr ? *parent : content).addAndMakeVisible (component);
        component->setBounds (bounds);
        owned.add (component);
        return *component;
    }

    /** Deletes what the rig owns, the latest first, so children go before their parents. */
    void clear()
    {
        for (int i = owned.size(); --i >= 0;)
            delete owned.getReference (i).getComponent();
        owned.clear();
    }

    TestWindow& show()
    {
        if (window == nullptr)
            window = std::make_unique<TestWindow> (content);
        return *window;
    }

    /** A point of a component in window coordinates. */
    juce::Point<float> at (juce::Component& c, juce::Point<int> local)
    {
        return content.getLocalPoint (&c, local).toFloat();
    }

    /** The open popup menu window, once it is showing. */
    juce::Component* waitForMenu()
    {
        juce::Component* menu = nullptr;
        runMessageLoopUntil (
            [&]
            {
                for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                    if (auto* c = juce::Desktop::getInstance().getComponent (i);
                        c->getName() == "menu" && c->isShowing())
                        menu = c;
                return menu != nullptr;
            });
        // Away from the menu, so its hover tracking leaves the keys alone.
        juce::Desktop::setMousePosition ({ 1900, 1060 });
        runMessageLoop (20);
        return menu;
    }

    juce::AlertWindow* waitForDialog()
    {
        juce::AlertWindow* dialog = nullptr;
        runMessageLoopUntil (
            [&]
            {
                for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                    if (auto* a = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                        if (a->isCurrentlyModal())
                            dialog = a;
                return dialog != nullptr;
            });
        return dialog;
    }

    solvantrix::CustomLookAndFeel laf;
    std::unique_ptr<solvantrix::SolvantrixAudioProcessor> processor;
    juce::Component content;
    std::unique_ptr<TestWindow> window;
    juce::Array<juce::Component::SafePointer<juce::Component>> owned;
};
} // namespace ui_test
