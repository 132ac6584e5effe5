#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace solvantrix
{
/** Names of the component properties through which a component asks the look-and-feel for a variant
    of its look. An absent or void property counts as false. */
namespace style
{
    inline const juce::Identifier accent{ "accent" };      // ARGB integer: the accent of it and its children
    inline const juce::Identifier bipolar{ "bipolar" };    // a knob's value arc starts at mid travel
    inline const juce::Identifier metal{ "metal" };        // the knob is drawn as the metal knob
    inline const juce::Identifier switchStyle{ "switch" }; // a toggle is drawn as a sliding switch
    inline const juce::Identifier flat{ "flat" };          // a button without background

    /** True when the component's property is present, not void and true. */
    bool isSet (const juce::Component& component, const juce::Identifier& name);
} // namespace style

/** Sets the component's "accent" property to the colour's ARGB value. */
void setAccent (juce::Component& component, juce::Colour colour);

/** The "accent" of the component or of its nearest parent that has one (void counts as absent);
    `fallback` when none has, or when the component is null. */
juce::Colour accentFor (const juce::Component* component, juce::Colour fallback);
} // namespace solvantrix
