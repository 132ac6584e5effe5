// The generators that shape how a sound plays and moves: voice, modulation and effects. As with the source
// generators, every draw is made in the order written, whether or not its write takes effect, and a test
// that stands before a chance in a condition decides whether the chance is drawn at all.

#include "presets/Randomizer.h"

namespace solvantrix
{

namespace
{
    using namespace randomCharacter;

    // Modulation destinations by index.
    constexpr float toPitch = 1.0f, toPulseWidth = 7.0f, toWavetablePosition = 8.0f, toCutoff = 10.0f,
                    toAmplitude = 15.0f, toPan = 16.0f, toFm = 25.0f;
    constexpr float polyMode = 0.0f, globalMode = 1.0f;

    // Slow characters draw their LFO rates from a lower range, and randomizeModulation gives them
    // a likelier and deeper cutoff LFO in globalMode.
    bool isSlow (int character)
    {
        return character == pad || character == fx;
    }

    // LFO 2, 3 or 4 with its destination, an amount drawn before and its mode.
    void lfoStep (RandomPatch& patch, int character, int lfo, float destination, float amount, float mode)
    {
        const auto id = "syn.lfo" + juce::String (lfo) + ".";

        // Repeated entries act as weights: 0 fills three of the five places, or two for fx, whose
        // last place is 5.
        patch.set (id + "shape", (float)patch.pick ({ 0, 0, 1, 6, character == fx ? 5 : 0 }));
        patch.set (id + "sync", patch.chance (0.3f) ? 1.0f : 0.0f);
        patch.set (id + "division", (float)patch.pick ({ 2, 3, 4, 1, 5 }));
        // Drawn on a log scale, so slow rates are not crowded out: a draw of 0.5 in the slow range
        // gives about 0.27, where an even spread would give about 0.78. Only one branch runs, so
        // the rate costs one draw either way.
        patch.set (id + "rate", isSlow (character) ? patch.logUniform (0.05f, 1.5f) : patch.logUniform (0.2f, 6.0f));
        patch.set (id + "mode", mode);
        patch.set (id + "fade", 0.0f);
        patch.set (id + "dest", destination);
        patch.set (id + "amount", amount);
    }
} // namespace

//==============================================================================
void RandomPatch::randomizeVoice (int character)
{
    // Only bass and lead spend a draw here. The other characters go straight to mode 0, and all
    // their later values come from an earlier place in the random sequence.
    const auto monophonic = (character == bass || character == lead) && chance (0.7f);

    if (monophonic)
    {
        // The result is kept because it decides two parameters. Legato fixes the glide mode at 1
        // without a draw, while the other case spends one more draw on it.
        const auto legato = draw() < 0.3f;
        set ("syn.voice.mode", legato ? 2.0f : 1.0f);
        // Half of these sounds get a glide of exactly 0; the others start at 10, so there is no
        // barely audible glide in between. A failed chance costs one draw and a successful one
        // two.
        set ("syn.voice.glide", maybe (0.5f, 10.0f, 80.0f));
        if (legato)
            set ("syn.voice.glideMode", 1.0f);
        else
            set ("syn.voice.glideMode", chance (0.5f) ? 1.0f : 0.0f);
    }
    else
    {
        set ("syn.voice.mode", 0.0f);
        set ("syn.voice.glide", 0.0f);
    }

    set ("syn.voice.count", character == fx ? 6.0f : 8.0f);
    set ("syn.voice.velocity", uniform (25.0f, 75.0f));
    set ("syn.voice.bendRange", 2.0f);

    // Each of these three is either 0 or at least 5. The 0 is written too, so a variation is also
    // drawn towards no drift, spread or warmth when the chance fails.
    set ("syn.dna.drift", maybe (0.6f, 5.0f, 40.0f));
    set ("syn.dna.spread", maybe (0.5f, 5.0f, 40.0f));
    set ("syn.dna.warmth", maybe (0.4f, 5.0f, 40.0f));
}

// Picks LFO and envelope targets from what the patch contains, so it has to run after
// randomizeOscillators. If the oscillator group is not being changed, the same reads return the
// levels and waves of the current sound, and the routing still fits it.
void randomizeModulation (RandomPatch& patch, int character)
{
    // What the oscillators offer to modulate, read before anything here is written.
    const auto wavetable = patch.get ("syn.mix.wt") > 0.0f;
    const auto fm = patch.get ("syn.mod.fm") > 0.0f;
    const auto pulse = patch.get ("syn.osc1.wave") == 4.0f || patch.get ("syn.osc2.wave") == 4.0f;

    // LFO 1 is the vibrato source of the matrix's first slot: only its rate (and a fade for leads).
    patch.set ("syn.lfo1.rate", patch.uniform (4.5f, 6.5f));
    patch.set ("syn.lfo1.fade", character == lead ? patch.uniform (0.0f, 600.0f) : 0.0f);

    // Each LFO below is written only when its chance succeeds. Without these zeros a variation,
    // which starts from the current sound, would keep the old LFO amounts as its target.
    patch.set ("syn.lfo2.amount", 0.0f);
    patch.set ("syn.lfo3.amount", 0.0f);
    patch.set ("syn.lfo4.amount", 0.0f);

    const auto slow = isSlow (character);

    if (patch.chance (slow ? 0.8f : 0.5f))
    {
        // Drawn here rather than in the call's argument list, so it comes ahead of the draws for
        // shape, sync, division and rate inside lfoStep.
        const auto amount = slow ? patch.uniform (5.0f, 30.0f) : patch.uniform (5.0f, 20.0f);
        lfoStep (patch, character, 2, toCutoff, amount, slow ? globalMode : polyMode);
    }

    if (patch.chance (0.45f))
    {
        // The first feature present wins: wavetable position, then pulse width, then FM, and pan
        // only when there is none of them. Pan takes a wider range, up to 50 instead of 35.
        const auto destination = wavetable ? toWavetablePosition : (pulse ? toPulseWidth : (fm ? toFm : toPan));
        const auto amount = destination == toPan ? patch.uniform (10.0f, 50.0f) : patch.uniform (10.0f, 35.0f);
        lfoStep (patch, character, 3, destination, amount, polyMode);
    }

    // FX may wobble the pitch; otherwise (and when that chance fails) a rare tremolo.
    bool lfo4Done = false;
    if (character == fx && patch.chance (0.6f))
    {
        const auto amount = patch.uniform (3.0f, 25.0f);
        lfoStep (patch, character, 4, toPitch, amount, globalMode);
        lfo4Done = true;
    }
    // An fx sound gets here only when the pitch chance fails, so its tremolo comes in 0.4 times
    // 0.15, or 6 percent of cases, against 15 percent for the other characters. The flag also
    // prevents the draw, not just the write.
    if (!lfo4Done && patch.chance (0.15f))
    {
        const auto amount = patch.uniform (5.0f, 15.0f);
        lfoStep (patch, character, 4, toAmplitude, amount, polyMode);
    }

    // Amounts and destinations are both cleared, as either envelope may go unused below and would
    // otherwise keep its earlier routing.
    patch.set ("syn.env3.amount", 0.0f);
    patch.set ("syn.env4.amount", 0.0f);
    patch.set ("syn.env3.dest", 0.0f);
    patch.set ("syn.env4.dest", 0.0f);

    bool env3Done = false;
    if ((character == bass || character == pluck) && patch.chance (0.35f))
    {
        patch.set ("syn.env3.dest", toPitch);
        patch.set ("syn.env3.amount", patch.uniform (3.0f, 12.0f));
        env3Done = true;
    }
    // An FM sound gets this second try when the pitch step did not apply or its chance failed. The
    // flag keeps it from overwriting a pitch routing that was just set.
    if (!env3Done && fm && patch.chance (0.6f))
    {
        patch.set ("syn.env3.dest", toFm);
        patch.set ("syn.env3.amount", patch.uniform (10.0f, 30.0f));
    }

    // When this chance fails for a wavetable sound that is also fx, control falls to the next
    // branch and draws again, so such a sound gets the pitch sweep in a quarter of cases.
    if (wavetable && patch.chance (0.5f))
    {
        patch.set ("syn.env4.dest", toWavetablePosition);
        patch.set ("syn.env4.amount", patch.uniform (-50.0f, 50.0f));
    }
    else if (character == fx && patch.chance (0.5f))
    {
        patch.set ("syn.env4.dest", toPitch);
        patch.set ("syn.env4.amount", patch.uniform (-60.0f, 60.0f));
    }
}

// Deciding on an effect takes one draw, and its settings are drawn only if it comes on. Each
// effect switched on therefore shifts the draws of all that follow, and moving a block changes the
// sounds a given seed produces.
void RandomPatch::randomizeEffects (int character)
{
    // Everything is switched off first, because the blocks below only ever switch effects on. The
    // settings of an effect that stays off keep their working values.
    for (const auto* id : { "syn.fx.drive.on", "syn.fx.dist.on", "syn.fx.eq.on", "syn.fx.chorus.on", "syn.fx.phaser.on",
                            "syn.fx.flanger.on", "syn.fx.delay.on", "syn.fx.reverb.on", "syn.fx.width.on" })
        set (id, 0.0f);

    if (chance (character == bass ? 0.4f : 0.25f))
    {
        set ("syn.fx.drive.on", 1.0f);
        set ("syn.fx.drive.amount", uniform (10.0f, 45.0f));
        set ("syn.fx.drive.tone", uniform (40.0f, 70.0f));
        set ("syn.fx.drive.mix", 100.0f);
    }

    if (chance (character == any || character == fx ? 0.2f : 0.06f))
    {
        set ("syn.fx.dist.on", 1.0f);
        set ("syn.fx.dist.type", (float)pick ({ 0, 1, 2 }));
        set ("syn.fx.dist.amount", uniform (10.0f, 45.0f));
        set ("syn.fx.dist.tone", uniform (40.0f, 70.0f));
        set ("syn.fx.dist.mix", uniform (30.0f, 70.0f));
    }

    if (chance (0.2f))
    {
        set ("syn.fx.eq.on", 1.0f);
        set ("syn.fx.eq.low", uniform (-3.0f, 3.0f));
        set ("syn.fx.eq.midFreq", logUniform (400.0f, 3000.0f));
        set ("syn.fx.eq.mid", uniform (-4.0f, 3.0f));
        set ("syn.fx.eq.high", uniform (-3.0f, 3.0f));
    }

    // At most one modulation effect; pads get one more often.
    const auto y = draw();
    const auto padLike = character == pad;
    if (y < (padLike ? 0.6f : 0.35f))
    {
        set ("syn.fx.chorus.on", 1.0f);
        set ("syn.fx.chorus.rate", uniform (0.2f, 1.2f));
        set ("syn.fx.chorus.depth", uniform (25.0f, 60.0f));
        set ("syn.fx.chorus.mix", uniform (20.0f, 40.0f));
    }
    else if (y < (padLike ? 0.72f : 0.47f))
    {
        set ("syn.fx.phaser.on", 1.0f);
        set ("syn.fx.phaser.rate", logUniform (0.05f, 0.8f));
        set ("syn.fx.phaser.depth", uniform (40.0f, 80.0f));
        set ("syn.fx.phaser.feedback", uniform (10.0f, 50.0f));
        set ("syn.fx.phaser.mix", uniform (25.0f, 50.0f));
    }
    else if (y < (padLike ? 0.78f : 0.53f))
    {
        set ("syn.fx.flanger.on", 1.0f);
        set ("syn.fx.flanger.rate", logUniform (0.03f, 0.5f));
        set ("syn.fx.flanger.depth", uniform (40.0f, 80.0f));
        set ("syn.fx.flanger.feedback", uniform (10.0f, 50.0f));
        set ("syn.fx.flanger.mix", uniform (25.0f, 50.0f));
    }

    if (chance (character == bass ? 0.15f : 0.4f))
    {
        set ("syn.fx.delay.on", 1.0f);
        set ("syn.fx.delay.sync", 1.0f);
        // The value 6 fills two of the six places and so comes up in a third of the cases.
        set ("syn.fx.delay.division", (float)pick ({ 6, 6, 7, 4, 9, 1 }));
        set ("syn.fx.delay.feedback", uniform (15.0f, 50.0f));
        set ("syn.fx.delay.tone", uniform (40.0f, 65.0f));
        set ("syn.fx.delay.pingpong", chance (0.6f) ? 1.0f : 0.0f);
        set ("syn.fx.delay.mix", uniform (8.0f, 25.0f));
    }

    if (chance (character == pad ? 0.85f : (character == bass ? 0.15f : 0.5f)))
    {
        set ("syn.fx.reverb.on", 1.0f);
        set ("syn.fx.reverb.size", uniform (40.0f, 85.0f));
        set ("syn.fx.reverb.damping", uniform (30.0f, 60.0f));
        set ("syn.fx.reverb.width", 100.0f);
        // Only the upper limit differs for a pad; both branches take one draw, so the character
        // does not shift what follows.
        set ("syn.fx.reverb.mix", character == pad ? uniform (8.0f, 32.0f) : uniform (8.0f, 22.0f));
    }

    // A bass stays centred: no width effect and no draw for it.
    if (character != bass && chance (0.15f))
    {
        set ("syn.fx.width.on", 1.0f);
        set ("syn.fx.width.amount", uniform (110.0f, 150.0f));
    }
}

} // namespace solvantrix
