// Modulation: four LFOs, envelopes 3 and 4 with destination and amount, sixteen matrix slots and eight
// macros.

#include "core/params/ChoiceLists.h"
#include "core/params/ParameterAdders.h"
#include "core/params/ParameterRanges.h"

namespace solvantrix
{

namespace
{
    // Start values of one matrix slot. The source, dest and via numbers are positions in the
    // modulation name lists, where 0 is "Off", so a default-built value describes an empty slot.
    struct SlotDefaults
    {
        int source = 0;
        int dest = 0;
        float amount = 0.0f;
        int via = 0;
    };
} // namespace

// Appends 120 parameters, indices 75 to 194: 36 for the LFOs, 12 for the envelopes, 64 for the
// matrix and 8 for the macros. Loop bounds and row order fix the indices, so a row added inside a
// loop moves everything behind it.
void addModulationParameters (ParameterAdders& add)
{
    const auto percent = steppedRange (0.0f, 100.0f, 0.1f);
    const auto bipolar = steppedRange (-100.0f, 100.0f, 0.1f);

    for (int n = 1; n <= 4; ++n)
    {
        // Gives IDs such as "syn.lfo1.rate". Each LFO takes nine indices, so LFO 2 starts at 84.
        const auto id = "syn.lfo" + juce::String (n) + ".";
        const auto name = "LFO " + juce::String (n) + " ";

        add.addChoiceParameter (id + "shape", name + "Shape", lfoShapeNames(), 0);
        // LFO 1 starts faster, at 5 Hz, because the first matrix slot uses it as the vibrato
        // source.
        add.addFloatParameter (id + "rate", name + "Rate", rangeWithCentre (0.01f, 50.0f, 2.0f), n == 1 ? 5.0f : 2.0f,
                               "Hz");
        add.addBoolParameter (id + "sync", name + "Sync", false);
        // Index 4 is "1/4", one beat.
        add.addChoiceParameter (id + "division", name + "Division", noteDivisionNames(), 4);
        add.addChoiceParameter (id + "mode", name + "Mode", { "Poly", "Global" }, 0);
        add.addFloatParameter (id + "phase", name + "Phase", steppedRange (0.0f, 360.0f, 1.0f), 0.0f, "deg");
        add.addFloatParameter (id + "fade", name + "Fade In", rangeWithCentre (0.0f, 10000.0f, 1000.0f), 0.0f, "ms");
        add.addChoiceParameter (id + "dest", name + "Destination", modulationDestinationNames(), 0);
        // The amount is already 25 % while the destination is "Off", so it has a value as soon as
        // a destination is chosen.
        add.addFloatParameter (id + "amount", name + "Amount", bipolar, 25.0f, "%");
    }

    // Both envelopes' times first, then their routing.
    for (int n = 3; n <= 4; ++n)
    {
        const auto id = "syn.env" + juce::String (n) + ".";
        const auto name = "Env " + juce::String (n) + " ";

        add.addFloatParameter (id + "attack", name + "Attack", rangeFromHalfWithCentre (10000.0f, 200.0f), 3.0f, "ms");
        add.addFloatParameter (id + "decay", name + "Decay", rangeFromHalfWithCentre (20000.0f, 500.0f), 400.0f, "ms");
        add.addFloatParameter (id + "sustain", name + "Sustain", percent, 0.0f, "%");
        add.addFloatParameter (id + "release", name + "Release", rangeFromHalfWithCentre (20000.0f, 500.0f), 300.0f,
                               "ms");
    }

    // Kept apart from the loop above to hold the indices: the times take 111 to 118 and the
    // routing 119 to 122. In a single loop, Env 4 Attack would move from 115 to 117.
    for (int n = 3; n <= 4; ++n)
    {
        const auto id = "syn.env" + juce::String (n) + ".";
        const auto name = "Env " + juce::String (n) + " ";

        add.addChoiceParameter (id + "dest", name + "Destination", modulationDestinationNames(), 0);
        add.addFloatParameter (id + "amount", name + "Amount", bipolar, 25.0f, "%");
    }

    // A fresh sound has vibrato on the mod wheel and aftertouch on the cutoff.
    const SlotDefaults slot1{ 1, 1, 2.0f, 12 };  // LFO 1 -> Pitch, 2 %, via Mod Wheel
    const SlotDefaults slot2{ 13, 9, 25.0f, 0 }; // Aftertouch -> Cutoff, 25 %

    for (int k = 1; k <= 16; ++k)
    {
        // Slots 3 to 16 get the empty defaults. Slot k starts at index 123 + 4 * (k - 1), so slot
        // 2 starts at 127.
        const auto defaults = k == 1 ? slot1 : (k == 2 ? slot2 : SlotDefaults{});
        const auto id = "syn.mtx" + juce::String (k) + ".";
        const auto name = "Matrix " + juce::String (k) + " ";

        add.addChoiceParameter (id + "source", name + "Source", modulationSourceNames(), defaults.source);
        add.addChoiceParameter (id + "dest", name + "Destination", modulationDestinationNames(), defaults.dest);
        add.addFloatParameter (id + "amount", name + "Amount", bipolar, defaults.amount, "%");
        // Via draws on the source list, not the destination list: slot 1's 12 is Mod Wheel here,
        // but would be "Cutoff 2" among the destinations.
        add.addChoiceParameter (id + "via", name + "Via", modulationSourceNames(), defaults.via);
    }

    // The macro IDs end in the number, as in "syn.macro1", with no dot or further part.
    for (int m = 1; m <= 8; ++m)
        add.addFloatParameter ("syn.macro" + juce::String (m), "Macro " + juce::String (m), percent, 0.0f, "%");
}

} // namespace solvantrix
