/*
 * Maps a knob's parameter ID to the matrix destination it modulates, through one static table that
 * later calls share. modulationDestinationFor() looks the ID up there and answers 0 on a miss, so
 * no entry may use 0 as its destination.
 */
#include "ui/editor/ModulationDestinations.h"

namespace solvantrix
{
// Several IDs may share a destination: "syn.osc1.coarse" and "syn.osc1.fine" both give 2, so a
// number alone does not lead back to one knob.
const std::map<juce::String, int>& modulationDestinations()
{
    // Pitch (1), Cutoff (9) and Pan (16) move several knobs at once and have no knob of their own here.
    static const std::map<juce::String, int> destinations{
        { "syn.osc1.coarse", 2 },  { "syn.osc1.fine", 2 },   { "syn.osc2.coarse", 3 },  { "syn.osc2.fine", 3 },
        { "syn.osc3.coarse", 4 },  { "syn.osc3.fine", 4 },   { "syn.osc4.coarse", 5 },  { "syn.osc4.fine", 5 },
        { "syn.wt.coarse", 6 },    { "syn.wt.fine", 6 },     { "syn.osc1.pw", 7 },      { "syn.osc2.pw", 7 },
        { "syn.osc3.pw", 7 },      { "syn.wt.position", 8 }, { "syn.flt.cutoff", 10 },  { "syn.flt.reso", 11 },
        { "syn.flt2.cutoff", 12 }, { "syn.flt2.reso", 13 },  { "syn.flt.balance", 14 }, { "syn.volume", 15 },
        { "syn.mix.osc1", 17 },    { "syn.mix.osc2", 18 },   { "syn.mix.osc3", 19 },    { "syn.mix.osc4", 20 },
        { "syn.mix.wt", 21 },      { "syn.mix.sub", 22 },    { "syn.mix.noise", 23 },   { "syn.mix.ring", 24 },
        { "syn.mod.fm", 25 },      { "syn.mod.cross", 26 },  { "syn.lfo1.rate", 27 },   { "syn.lfo2.rate", 28 },
        { "syn.lfo3.rate", 29 },   { "syn.lfo4.rate", 30 },
    };
    return destinations;
}

int modulationDestinationFor (const juce::String& parameterId)
{
    const auto& destinations = modulationDestinations();
    const auto found = destinations.find (parameterId);
    // find() is used because operator[] would add an entry on a miss and does not compile on a
    // const map.
    return found != destinations.end() ? found->second : 0;
}
} // namespace solvantrix
