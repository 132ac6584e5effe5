// The envelope curve, both filters with routing and balance, Analog DNA, and the amplitude and filter
// envelopes.

#include "core/params/ChoiceLists.h"
#include "core/params/ParameterAdders.h"
#include "core/params/ParameterRanges.h"

namespace solvantrix
{

// A block of its own because its index, 41, lies before the wavetable block (42-50), while the
// filters follow after it. Moving this row into addFilterParameters would shift the wavetable
// indices down by one.
void addEnvelopeCurveParameter (ParameterAdders& add)
{
    add.addFloatParameter ("syn.env.curve", "Envelope Curve", steppedRange (-100.0f, 100.0f, 0.1f), 0.0f, "%");
}

// Appends 24 parameters, indices 51 to 74, in the order of the rows.
void addFilterParameters (ParameterAdders& add)
{
    const auto percent = steppedRange (0.0f, 100.0f, 0.1f);
    const auto bipolar = steppedRange (-100.0f, 100.0f, 0.1f);
    const auto cutoff = rangeWithCentre (20.0f, 20000.0f, 1000.0f);
    const auto attack = rangeFromHalfWithCentre (10000.0f, 200.0f);
    // Serves the release rows as well as the decay rows, so a change here alters four parameters.
    const auto decay = rangeFromHalfWithCentre (20000.0f, 500.0f);

    // Index 0 is "Ladder LP 24". Both filters take their names from the same list.
    add.addChoiceParameter ("syn.flt.mode", "Filter Mode", filterTypeNames(), 0);
    add.addFloatParameter ("syn.flt.cutoff", "Cutoff", cutoff, 12000.0f, "Hz");
    add.addFloatParameter ("syn.flt.reso", "Resonance", percent, 0.0f, "%");
    add.addFloatParameter ("syn.flt.drive", "Filter Drive", percent, 0.0f, "%");
    add.addFloatParameter ("syn.flt.keytrack", "Key Tracking", percent, 50.0f, "%");
    add.addFloatParameter ("syn.flt.envAmount", "Filter Env Amount", bipolar, 0.0f, "%");

    // Index 3 is "SVF HP", so filter 2 starts as a high-pass at 200 Hz. It has five rows to filter
    // 1's six, as there is no second drive.
    add.addChoiceParameter ("syn.flt2.mode", "Filter 2 Mode", filterTypeNames(), 3);
    add.addFloatParameter ("syn.flt2.cutoff", "Filter 2 Cutoff", cutoff, 200.0f, "Hz");
    add.addFloatParameter ("syn.flt2.reso", "Filter 2 Resonance", percent, 0.0f, "%");
    add.addFloatParameter ("syn.flt2.keytrack", "Filter 2 Key Tracking", percent, 50.0f, "%");
    add.addFloatParameter ("syn.flt2.envAmount", "Filter 2 Env Amount", bipolar, 0.0f, "%");

    // Routing and balance carry the "syn.flt." prefix but come after filter 2, at indices 62 and
    // 63.
    add.addChoiceParameter ("syn.flt.routing", "Filter Routing", { "Filter 1", "Serial", "Parallel" }, 0);
    add.addFloatParameter ("syn.flt.balance", "Filter Balance", percent, 50.0f, "%");

    add.addFloatParameter ("syn.dna.drift", "Analog Drift", percent, 0.0f, "%");
    add.addFloatParameter ("syn.dna.spread", "Analog Spread", percent, 0.0f, "%");
    add.addFloatParameter ("syn.dna.warmth", "Analog Warmth", percent, 0.0f, "%");

    add.addFloatParameter ("syn.amp.attack", "Amp Attack", attack, 3.0f, "ms");
    add.addFloatParameter ("syn.amp.decay", "Amp Decay", decay, 300.0f, "ms");
    add.addFloatParameter ("syn.amp.sustain", "Amp Sustain", percent, 80.0f, "%");
    add.addFloatParameter ("syn.amp.release", "Amp Release", decay, 250.0f, "ms");

    // Same ranges as the amplitude envelope, but the sustain default is 0 % instead of 80 %, so by
    // default this envelope decays to nothing while a key is held.
    add.addFloatParameter ("syn.fenv.attack", "Filter Attack", attack, 3.0f, "ms");
    add.addFloatParameter ("syn.fenv.decay", "Filter Decay", decay, 400.0f, "ms");
    add.addFloatParameter ("syn.fenv.sustain", "Filter Sustain", percent, 0.0f, "%");
    add.addFloatParameter ("syn.fenv.release", "Filter Release", decay, 300.0f, "ms");
}

} // namespace solvantrix
