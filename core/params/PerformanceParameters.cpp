// Play mode, arpeggiator, sequencer, morph pad, voice settings, the synth volume and the external input
// level: the last "syn." parameters.

#include "core/params/ChoiceLists.h"
#include "core/params/ParameterAdders.h"
#include "core/params/ParameterRanges.h"

namespace solvantrix
{

// Adds the parameters in one fixed sequence. The last number of a choice parameter is a zero-based
// index into its list, so inserting or reordering names changes which entry is the default.
void addPerformanceParameters (ParameterAdders& add)
{
    const auto percent = steppedRange (0.0f, 100.0f, 0.1f);
    const auto swing = steppedRange (0.0f, 75.0f, 0.1f);
    // The morph axes use a step of 0.01, ten times finer than the 0.1 of the other percentages
    // here.
    const auto morphAxis = steppedRange (0.0f, 100.0f, 0.01f);

    add.addChoiceParameter ("syn.perf.mode", "Play Mode", { "Off", "Arpeggiator", "Sequencer" }, 0);
    add.addBoolParameter ("syn.perf.latch", "Latch", false);
    add.addChoiceParameter ("syn.arp.pattern", "Arp Pattern", { "Up", "Down", "Up/Down", "Random", "Order Played" }, 0);
    // Integer parameters give lowest, highest and default in that order: 1 to 4 octaves, starting
    // at 2.
    add.addIntParameter ("syn.arp.octaves", "Arp Octaves", 1, 4, 2, "oct");
    // Default 3 selects the fourth entry of stepRateNames(), so that list needs at least four
    // names. The sequencer rate below relies on the same entry.
    add.addChoiceParameter ("syn.arp.rate", "Arp Rate", stepRateNames(), 3);
    add.addFloatParameter ("syn.arp.gate", "Arp Gate", steppedRange (5.0f, 100.0f, 0.1f), 80.0f, "%");
    add.addFloatParameter ("syn.arp.swing", "Arp Swing", swing, 0.0f, "%");
    add.addChoiceParameter ("syn.seq.length", "Seq Length", { "16", "32", "64" }, 0);
    add.addChoiceParameter ("syn.seq.rate", "Seq Rate", stepRateNames(), 3);
    add.addFloatParameter ("syn.seq.swing", "Seq Swing", swing, 0.0f, "%");

    add.addBoolParameter ("syn.morph.on", "Morph", false);
    add.addFloatParameter ("syn.morph.x", "Morph X", morphAxis, 0.0f, "%");
    add.addFloatParameter ("syn.morph.y", "Morph Y", morphAxis, 0.0f, "%");

    add.addChoiceParameter ("syn.voice.mode", "Voice Mode", { "Poly", "Mono", "Legato" }, 0);
    add.addIntParameter ("syn.voice.count", "Voices", 1, 64, 16, {});
    // The centre passed is 300 ms and not the arithmetic middle of 2500, which favours short glide
    // times.
    add.addFloatParameter ("syn.voice.glide", "Glide", rangeWithCentre (0.0f, 5000.0f, 300.0f), 0.0f, "ms");
    add.addChoiceParameter ("syn.voice.glideMode", "Glide Mode", { "Always", "Legato" }, 0);
    add.addIntParameter ("syn.voice.bendRange", "Bend Range", 0, 24, 2, "st");
    add.addFloatParameter ("syn.voice.velocity", "Velocity", percent, 70.0f, "%");

    add.addFloatParameter ("syn.volume", "Volume", steppedRange (-48.0f, 6.0f, 0.01f), -6.0f, "dB");
    add.addFloatParameter ("syn.extLevel", "External Input", percent, 0.0f, "%");
}

} // namespace solvantrix
