#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvantrix
{
class Knob;

/** Implemented by a component that adds items to the context menu of the knobs inside it. Only the
    nearest one above a knob is asked; its items carry their own actions. */
struct KnobMenuProvider
{
    virtual ~KnobMenuProvider() = default;
    virtual void extendKnobMenu (Knob& knob, juce::PopupMenu& menu) = 0;
};
} // namespace solvantrix
