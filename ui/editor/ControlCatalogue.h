#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace solvantrix
{
/** The kinds of parameter control the editor's factories make. */
enum class ControlKind
{
    rotary,
    choice,
    toggle,
    amountBar
};

/** The palette colours controls, cards and buttons take their accent from. */
enum class PaletteAccent
{
    accent,
    accent2,
    accent3,
    accent4,
    accent2Bright,
    warning,
    textDim
};

/** The colour of the applied skin; read when a control is made, so a new skin needs a rebuild. */
juce::Colour paletteColour (PaletteAccent accent);

/** One parameter control of the interface: what the factory is given for it. */
struct ControlRow
{
    juce::String id;
    ControlKind kind = ControlKind::rotary;
    juce::String caption; // shown as written in every language; empty for choices and amount bars
    PaletteAccent accent = PaletteAccent::accent;
    bool bipolar = false;    // rotaries only
    bool isSwitch = false;   // toggles drawn as a sliding switch
    juce::String tooltip;    // the English key
    juce::String namePrefix; // a noise generator's name, put before its switch's translated sentence

    /** The help text the factory translates: the key, or "<name>: " and the key's translation. */
    juce::String helpText() const;
};

/** The groups of controls in the order the interface is built: the sound page first, the cards in
    their construction order, the output controls last. */
enum class ControlGroup
{
    soundPage,
    wavetable,
    filter2,
    analogDna,
    lfo,
    modEnvelopes,
    macros,
    matrix,
    arpeggiator,
    sequencer,
    morph,
    effects,
    voice,
    lofi,
    noise,
    output,
    numGroups
};

/** The rows of one group in creation order. Built once; message thread. */
const std::vector<ControlRow>& controlCatalogue (ControlGroup group);

/** The step sequencer's lane names, shown as written in every language. */
inline constexpr const char* seqLaneNames[] = { "Pitch", "Velocity", "Gate", "Prob", "Ratchet", "Mod" };
} // namespace solvantrix
