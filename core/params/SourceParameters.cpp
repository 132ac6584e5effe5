// The sound sources: oscillators 1-3, the digital oscillator ("osc4"), sub, ring, noise, FM, cross
// modulation, sync, unison and the wavetable oscillator.

#include "core/params/ChoiceLists.h"
#include "core/params/ParameterAdders.h"
#include "core/params/ParameterRanges.h"
#include "engine/wavetable/FactoryWavetableNames.h"

namespace solvantrix
{

// Runs one block for all four oscillators and then adds the single parameters of the other
// sources. The ids are built from the loop number: n = 2 yields "syn.osc2.wave" and
// "syn.mix.osc2". Changing the loop or a prefix therefore renames a whole group of ids at once.
void addOscillatorParameters (ParameterAdders& add)
{
    for (int n = 1; n <= 4; ++n)
    {
        // The fourth oscillator differs in its display name, its wave list and its lack of a pulse
        // width, while its id keeps the numbered pattern "syn.osc4.".
        const bool digital = n == 4;
        const auto id = "syn.osc" + juce::String (n) + ".";
        const auto name = digital ? juce::String ("Digital Osc ") : "Osc " + juce::String (n) + " ";

        auto waves = juce::StringArray{ "Sine", "Triangle", "Saw", "Square", "Pulse" };
        if (digital)
            waves.remove (4); // the digital oscillator has no pulse wave and no pulse width

        // Only the last entry was removed for the digital oscillator, so an index means the same
        // wave in both lists and default 2 is Saw for all four.
        add.addChoiceParameter (id + "wave", name + "Wave", waves, 2);
        add.addChoiceParameter (id + "octave", name + "Octave", octaveNames(), 2);
        add.addIntParameter (id + "coarse", name + "Coarse", -24, 24, 0, "st");
        add.addFloatParameter (id + "fine", name + "Fine", steppedRange (-50.0f, 50.0f, 0.1f), 0.0f, "ct");
        if (!digital)
            add.addFloatParameter (id + "pw", name + "Pulse Width", steppedRange (5.0f, 95.0f, 0.1f), 50.0f, "%");
        add.addFloatParameter (id + "pan", name + "Pan", steppedRange (-100.0f, 100.0f, 0.1f), 0.0f, "pan");
        // Level ids sit under "syn.mix." and not under the oscillator's own prefix. Oscillator 1
        // starts at 100 % and the other three at 0 %.
        add.addFloatParameter ("syn.mix.osc" + juce::String (n), name + "Level", steppedRange (0.0f, 100.0f, 0.1f),
                               n == 1 ? 100.0f : 0.0f, "%");
    }

    const auto percent = steppedRange (0.0f, 100.0f, 0.1f);

    // Phase exists for the fourth oscillator alone, so it is added outside the loop.
    add.addFloatParameter ("syn.osc4.phase", "Digital Osc Phase", steppedRange (0.0f, 360.0f, 1.0f), 0.0f, "deg");
    add.addFloatParameter ("syn.mix.sub", "Sub Level", percent, 0.0f, "%");
    add.addChoiceParameter ("syn.sub.octave", "Sub Octave", { "-1 Oct", "-2 Oct" }, 0);
    add.addChoiceParameter ("syn.sub.wave", "Sub Wave", { "Square", "Sine" }, 0);
    add.addFloatParameter ("syn.mix.ring", "Ring Mod Level", percent, 0.0f, "%");
    add.addFloatParameter ("syn.mix.noise", "Noise Level", percent, 0.0f, "%");
    add.addFloatParameter ("syn.mod.fm", "FM 3 > 1", percent, 0.0f, "%");
    add.addFloatParameter ("syn.mod.cross", "Cross Mod 1 > 2", percent, 0.0f, "%");
    add.addBoolParameter ("syn.mod.sync", "Sync 2 > 1", false);

    add.addIntParameter ("syn.uni.voices", "Unison", 1, 8, 1, {});
    // The range named percent is reused for its numbers only: detune runs from 0 to 100 cents and
    // starts at 20.
    add.addFloatParameter ("syn.uni.detune", "Unison Detune", percent, 20.0f, "ct");
    add.addFloatParameter ("syn.uni.spread", "Unison Spread", percent, 50.0f, "%");
    add.addChoiceParameter ("syn.uni.mode", "Unison Mode", { "Even", "Super", "Chord" }, 0); // append-only
    // Default 3 is the fourth entry of chordNames(), which must keep at least that many.
    add.addChoiceParameter ("syn.uni.chord", "Unison Chord", chordNames(), 3);
}

void addWavetableParameters (ParameterAdders& add)
{
    auto tables = factoryWavetableNames();
    // The list is a local copy, so adding to it leaves the factory names alone. "User" comes last
    // and its index equals the number of factory tables; a longer factory list therefore moves it.
    tables.add ("User");

    add.addChoiceParameter ("syn.wt.table", "Wavetable", tables, 0);
    add.addFloatParameter ("syn.wt.position", "Wavetable Position", steppedRange (0.0f, 100.0f, 0.1f), 0.0f, "%");
    // The range runs both ways around 0, so the envelope amount can be negative as well as
    // positive.
    add.addFloatParameter ("syn.wt.posEnv", "Wavetable Position Env", steppedRange (-100.0f, 100.0f, 0.1f), 0.0f, "%");
    add.addChoiceParameter ("syn.wt.octave", "Wavetable Octave", octaveNames(), 2);
    add.addIntParameter ("syn.wt.coarse", "Wavetable Coarse", -24, 24, 0, "st");
    add.addFloatParameter ("syn.wt.fine", "Wavetable Fine", steppedRange (-50.0f, 50.0f, 0.1f), 0.0f, "ct");
    add.addFloatParameter ("syn.wt.pan", "Wavetable Pan", steppedRange (-100.0f, 100.0f, 0.1f), 0.0f, "pan");
    add.addFloatParameter ("syn.wt.phase", "Wavetable Phase", steppedRange (0.0f, 360.0f, 1.0f), 0.0f, "deg");
    add.addFloatParameter ("syn.mix.wt", "Wavetable Level", steppedRange (0.0f, 100.0f, 0.1f), 0.0f, "%");
}

} // namespace solvantrix
