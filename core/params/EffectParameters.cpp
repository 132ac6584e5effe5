// The effects rack in rack order (drive, distortion, EQ, chorus, phaser, flanger, delay, reverb, width),
// then the preset level trim. Every effect starts switched off.

#include "core/params/ChoiceLists.h"
#include "core/params/ParameterAdders.h"
#include "core/params/ParameterRanges.h"

namespace solvantrix
{

// Each call appends one parameter, so the order of the rows is the order of the indices: 45 rows
// fill 195 to 239. A row added or removed here moves each later index, including those of the
// performance block that starts at 240.
void addEffectParameters (ParameterAdders& add)
{
    // The adders take a range by value, so one local range can serve many rows without the
    // parameters sharing state.
    const auto percent = steppedRange (0.0f, 100.0f, 0.1f);
    const auto eqGain = steppedRange (-15.0f, 15.0f, 0.1f);
    // Used by both the phaser and the flanger rate; the chorus has its own range because its
    // lowest rate and its centre differ.
    const auto slowRate = rangeWithCentre (0.02f, 5.0f, 0.5f);

    // Indices 195 to 198. Mix defaults to 100 %, as for the distortion, while the chorus, phaser
    // and flanger start at 50 %.
    add.addBoolParameter ("syn.fx.drive.on", "Drive", false);
    add.addFloatParameter ("syn.fx.drive.amount", "Drive Amount", percent, 30.0f, "%");
    add.addFloatParameter ("syn.fx.drive.tone", "Drive Tone", percent, 60.0f, "%");
    add.addFloatParameter ("syn.fx.drive.mix", "Drive Mix", percent, 100.0f, "%");

    // Indices 199 to 203. The type sits directly after the switch, so the amount is at 201 and not
    // at 200.
    add.addBoolParameter ("syn.fx.dist.on", "Distortion", false);
    add.addChoiceParameter ("syn.fx.dist.type", "Distortion Type", { "Hard Clip", "Wavefold", "Crush" },
                            0); // append-only
    add.addFloatParameter ("syn.fx.dist.amount", "Distortion Amount", percent, 30.0f, "%");
    add.addFloatParameter ("syn.fx.dist.tone", "Distortion Tone", percent, 60.0f, "%");
    add.addFloatParameter ("syn.fx.dist.mix", "Distortion Mix", percent, 100.0f, "%");

    add.addBoolParameter ("syn.fx.eq.on", "EQ", false);
    add.addFloatParameter ("syn.fx.eq.low", "EQ Low", eqGain, 0.0f, "dB");
    // The centre of the range, 1200 Hz, and the default, 1000 Hz, are separate values; changing
    // one leaves the other as it is.
    add.addFloatParameter ("syn.fx.eq.midFreq", "EQ Mid Freq", rangeWithCentre (200.0f, 8000.0f, 1200.0f), 1000.0f,
                           "Hz");
    add.addFloatParameter ("syn.fx.eq.mid", "EQ Mid", eqGain, 0.0f, "dB");
    add.addFloatParameter ("syn.fx.eq.high", "EQ High", eqGain, 0.0f, "dB");

    // Indices 209 to 212. The chorus has four rows, one fewer than the phaser and the flanger,
    // because it has no feedback parameter.
    add.addBoolParameter ("syn.fx.chorus.on", "Chorus", false);
    add.addFloatParameter ("syn.fx.chorus.rate", "Chorus Rate", rangeWithCentre (0.05f, 5.0f, 0.8f), 0.6f, "Hz");
    add.addFloatParameter ("syn.fx.chorus.depth", "Chorus Depth", percent, 50.0f, "%");
    add.addFloatParameter ("syn.fx.chorus.mix", "Chorus Mix", percent, 50.0f, "%");

    add.addBoolParameter ("syn.fx.phaser.on", "Phaser", false);
    add.addFloatParameter ("syn.fx.phaser.rate", "Phaser Rate", slowRate, 0.3f, "Hz");
    add.addFloatParameter ("syn.fx.phaser.depth", "Phaser Depth", percent, 70.0f, "%");
    add.addFloatParameter ("syn.fx.phaser.feedback", "Phaser Feedback", percent, 40.0f, "%");
    add.addFloatParameter ("syn.fx.phaser.mix", "Phaser Mix", percent, 50.0f, "%");

    add.addBoolParameter ("syn.fx.flanger.on", "Flanger", false);
    add.addFloatParameter ("syn.fx.flanger.rate", "Flanger Rate", slowRate, 0.2f, "Hz");
    add.addFloatParameter ("syn.fx.flanger.depth", "Flanger Depth", percent, 70.0f, "%");
    // Signed, unlike the phaser's feedback, so it cannot use the shared percent range, which
    // starts at 0.
    add.addFloatParameter ("syn.fx.flanger.feedback", "Flanger Feedback", steppedRange (-100.0f, 100.0f, 0.1f), 30.0f,
                           "%");
    add.addFloatParameter ("syn.fx.flanger.mix", "Flanger Mix", percent, 50.0f, "%");

    add.addBoolParameter ("syn.fx.delay.on", "Delay", false);
    add.addFloatParameter ("syn.fx.delay.time", "Delay Time", rangeWithCentre (10.0f, 2000.0f, 350.0f), 375.0f, "ms");
    add.addBoolParameter ("syn.fx.delay.sync", "Delay Sync", true);
    // Index 6 is "1/8 D", 0.75 beats. At 120 BPM a beat lasts 500 ms, so this is 0.75 * 500 = 375
    // ms, the same as the default Delay Time.
    add.addChoiceParameter ("syn.fx.delay.division", "Delay Division", delayDivisionNames(), 6);
    // The range ends at 95, so this parameter alone cannot ask for full feedback, at which the
    // repeats of a plain delay line would not fade.
    add.addFloatParameter ("syn.fx.delay.feedback", "Delay Feedback", steppedRange (0.0f, 95.0f, 0.1f), 35.0f, "%");
    add.addFloatParameter ("syn.fx.delay.tone", "Delay Tone", percent, 60.0f, "%");
    add.addBoolParameter ("syn.fx.delay.pingpong", "Delay Ping-Pong", true);
    add.addFloatParameter ("syn.fx.delay.mix", "Delay Mix", percent, 30.0f, "%");

    // The five rows up to the mix take 231 to 235, which leaves 236 for the type.
    add.addBoolParameter ("syn.fx.reverb.on", "Reverb", false);
    add.addFloatParameter ("syn.fx.reverb.size", "Reverb Size", percent, 60.0f, "%");
    add.addFloatParameter ("syn.fx.reverb.damping", "Reverb Damping", percent, 50.0f, "%");
    add.addFloatParameter ("syn.fx.reverb.width", "Reverb Width", percent, 100.0f, "%");
    add.addFloatParameter ("syn.fx.reverb.mix", "Reverb Mix", percent, 25.0f, "%");
    // Added after the other reverb parameters, not beside the switch: the index is fixed.
    add.addChoiceParameter ("syn.fx.reverb.type", "Reverb Type", { "Room", "Plate" }, 0); // append-only

    add.addBoolParameter ("syn.fx.width.on", "Stereo Width", false);
    // Runs to 200 % with the default at its midpoint, so the shared percent range would cut off
    // the upper half.
    add.addFloatParameter ("syn.fx.width.amount", "Width", steppedRange (0.0f, 200.0f, 0.1f), 100.0f, "%");

    // Index 239, the last of the block. It has no switch, unlike the effects above, and its step
    // of 0.01 dB is finer than the 0.1 dB of the EQ gains.
    add.addFloatParameter ("syn.fx.trim", "Trim", steppedRange (-30.0f, 12.0f, 0.01f), 0.0f, "dB");
}

} // namespace solvantrix
