// The sound-source generators: oscillator layouts, the filter and the four envelopes. Each draw is one step
// of the patch's random source and every draw is made whether or not its write takes effect, in the order
// written, so a C++ expression here never holds two draws.

#include "presets/Randomizer.h"

namespace solvantrix
{

namespace
{
    using namespace randomCharacter;

    // Registers in feet; the octave choices run "32'", "16'", "8'", "4'", "2'".
    float octaveIndexForFeet (int feet)
    {
        // Halving the feet raises the index by one. Any footage not listed ends at 4, the highest
        // register, so callers must stay within 32 to 2: doubling 32 to 64 would jump to the top
        // instead of going lower.
        switch (feet)
        {
        case 32:
            return 0.0f;
        case 16:
            return 1.0f;
        case 8:
            return 2.0f;
        case 4:
            return 3.0f;
        default:
            return 4.0f;
        }
    }

    // Saw twice as likely as each of Square, Pulse, Triangle and Sine.
    float pickWave (RandomPatch& patch)
    {
        return (float)patch.pick ({ 2, 2, 3, 4, 1, 0 });
    }

    // Repeated entries are weights, so a bass gets 16 in two of three cases. Characters without a
    // case of their own take 8 and spend no draw.
    int pickFootage (RandomPatch& patch, int character)
    {
        switch (character)
        {
        case bass:
            return patch.pick ({ 16, 16, 32 });
        case pad:
        case lead:
            return patch.pick ({ 8, 8, 4 });
        case fx:
            return patch.pick ({ 32, 16, 8, 4, 2 });
        default:
            return 8;
        }
    }

    // Oscillator 1 is always heard here; 2 and 3 join by chance. Their levels were set to 0 by
    // randomizeOscillators, so a failed chance leaves them silent without a write.
    void analogLayout (RandomPatch& patch, int character, int feet)
    {
        patch.set ("syn.osc1.wave", pickWave (patch));
        patch.set ("syn.osc1.octave", octaveIndexForFeet (feet));
        patch.set ("syn.mix.osc1", 100.0f);
        patch.set ("syn.osc1.pw", patch.uniform (20.0f, 50.0f));

        if (patch.chance (0.75f))
        {
            patch.set ("syn.osc2.wave", pickWave (patch));
            // Unison holds three of the seven places, each other interval one.
            const auto interval = patch.pick ({ 0, 0, 0, 7, 12, -12, 5 });
            // An octave down goes to the octave switch, or stays at the same pitch at the lowest register.
            const auto octaveDown = interval == -12;
            // With 16 feet and -12 this passes 32 feet, and the coarse tuning becomes 0 so that
            // the octave is not applied twice. At 32 feet there is no lower index, and the
            // interval turns into a unison.
            patch.set ("syn.osc2.octave", octaveIndexForFeet (octaveDown && feet < 32 ? feet * 2 : feet));
            patch.set ("syn.osc2.coarse", octaveDown ? 0.0f : (float)interval);
            // The sign is drawn apart from the size so that the detune is at least 3 in either
            // direction. One range from -9 to 9 would also give values near 0, where two equal
            // waves hardly beat.
            const auto sign = patch.chance (0.5f) ? 1.0f : -1.0f;
            const auto detune = character == pad ? patch.uniform (3.0f, 14.0f) : patch.uniform (3.0f, 9.0f);
            patch.set ("syn.osc2.fine", sign * detune);
            patch.set ("syn.mix.osc2", patch.uniform (50.0f, 90.0f));
            patch.set ("syn.osc2.pw", patch.uniform (20.0f, 50.0f));
        }

        if (patch.chance (0.3f))
        {
            patch.set ("syn.osc3.wave", pickWave (patch));
            // For a bass this is one octave below oscillators at 16 feet, and the same register
            // when 32 was picked.
            patch.set ("syn.osc3.octave", octaveIndexForFeet (character == bass ? 32 : feet));
            patch.set ("syn.osc3.fine", patch.uniform (-6.0f, 6.0f));
            patch.set ("syn.mix.osc3", patch.uniform (30.0f, 70.0f));
        }

        // A hard-synced oscillator 2 alone; the chance is drawn before the level is looked at.
        if (character == lead && patch.chance (0.2f) && patch.get ("syn.mix.osc2") > 0.0f)
        {
            // These writes replace the interval and both levels chosen above, so this block has to
            // stay last. With oscillator 2 freely chosen, about 0.75 times 0.2, or 15 percent, of
            // the leads in this layout end up here.
            patch.set ("syn.mod.sync", 1.0f);
            patch.set ("syn.osc2.coarse", (float)patch.pick ({ 7, 12, 19 }));
            patch.set ("syn.mix.osc1", 0.0f);
            patch.set ("syn.mix.osc2", 100.0f);
        }
    }

    void wavetableLayout (RandomPatch& patch, int feet)
    {
        // This is one step of the random source, like draw, and gives 0 to 7.
        patch.set ("syn.wt.table", (float)patch.random.nextInt (8)); // a factory table, never the user's
        patch.set ("syn.wt.position", patch.uniform (0.0f, 100.0f));
        // Half of these sounds get 0; the rest take a value from -50 to 60.
        patch.set ("syn.wt.posEnv", patch.maybe (0.5f, -50.0f, 60.0f));
        patch.set ("syn.wt.octave", octaveIndexForFeet (feet));
        patch.set ("syn.mix.wt", 100.0f);

        if (patch.chance (0.35f))
        {
            patch.set ("syn.osc1.wave", pickWave (patch));
            // One octave below the wavetable, so 8 feet gives 16. At 32 feet it stays in the same
            // register, as there is no lower one.
            patch.set ("syn.osc1.octave", octaveIndexForFeet (feet == 32 ? 32 : feet * 2));
            patch.set ("syn.mix.osc1", patch.uniform (30.0f, 60.0f));
        }
    }

    void fmLayout (RandomPatch& patch, int character, int feet)
    {
        patch.set ("syn.osc1.wave", (float)patch.pick ({ 0, 1 }));
        patch.set ("syn.osc1.octave", octaveIndexForFeet (feet));
        patch.set ("syn.mix.osc1", 100.0f);

        // Oscillator 3 is heard only as the modulator, in the same register or one octave up.
        patch.set ("syn.osc3.wave", 0.0f);
        // The list holds plain arithmetic and only pick draws, so the order of evaluation cannot
        // matter. With 8 feet the choice is 8 or 4; with 2 feet both entries are 2, since halving
        // would leave the known registers.
        patch.set ("syn.osc3.octave", octaveIndexForFeet (patch.pick ({ feet, feet >= 4 ? feet / 2 : 2 })));
        patch.set ("syn.osc3.coarse", (float)patch.pick ({ 0, 0, 7, 12, 19 }));
        patch.set ("syn.mix.osc3", 0.0f);

        // Never below 10, so randomizeModulation, which tests this value for being above 0, can
        // offer FM as a destination.
        patch.set ("syn.mod.fm", character == fx ? patch.uniform (10.0f, 60.0f) : patch.uniform (10.0f, 40.0f));
    }

    // Oscillator 1 doubles oscillator 4 in the same register at a lower level. Its fine tuning of
    // at least 4 keeps the two from merging into one static tone.
    void digitalLayout (RandomPatch& patch, int feet)
    {
        patch.set ("syn.osc4.wave", (float)patch.pick ({ 2, 3, 1 }));
        patch.set ("syn.osc4.octave", octaveIndexForFeet (feet));
        patch.set ("syn.mix.osc4", 100.0f);

        patch.set ("syn.osc1.wave", pickWave (patch));
        patch.set ("syn.osc1.octave", octaveIndexForFeet (feet));
        patch.set ("syn.osc1.fine", patch.uniform (4.0f, 9.0f));
        patch.set ("syn.mix.osc1", patch.uniform (40.0f, 80.0f));
    }

    //==============================================================================
    struct FilterRanges
    {
        // Both cutoffs go through logUniform and must be above 0. The envelope limits go through
        // uniform and may be negative, which turns the sweep round.
        float lowestCutoff, highestCutoff, highestResonance, envelopeLow, envelopeHigh;
    };

    // Indexed by character, Any to FX.
    constexpr FilterRanges filterRanges[] = {
        { 300.0f, 7000.0f, 60.0f, -20.0f, 55.0f }, //
        { 180.0f, 1200.0f, 60.0f, 20.0f, 55.0f },  //
        { 900.0f, 6000.0f, 55.0f, 10.0f, 40.0f },  //
        { 600.0f, 4500.0f, 45.0f, -10.0f, 25.0f }, //
        { 350.0f, 2500.0f, 45.0f, 35.0f, 70.0f },  //
        { 1200.0f, 7000.0f, 45.0f, 10.0f, 35.0f }, //
        { 250.0f, 8000.0f, 70.0f, -50.0f, 60.0f }, //
    };

    // Filter modes by index.
    constexpr int ladder24 = 0, ladder12 = 1, svfLowPass = 2, svfHighPass = 3, svfBandPass = 4, comb = 7, formant = 6;

    //==============================================================================
    struct EnvelopeRanges
    {
        // Attack, decay and release are drawn on a log scale, so their lower limits must be above
        // 0; sustain is drawn evenly and may start at 0.
        float attackLow, attackHigh, decayLow, decayHigh, sustainLow, sustainHigh, releaseLow, releaseHigh;
    };

    // Amplitude and filter envelope by character, Any to FX.
    constexpr EnvelopeRanges amplitudeRanges[] = {
        { 1, 800, 150, 2000, 0, 100, 60, 2000 },      //
        { 1, 8, 150, 700, 30, 90, 40, 250 },          //
        { 1, 30, 200, 800, 60, 100, 80, 400 },        //
        { 300, 2500, 500, 2000, 60, 100, 800, 4000 }, //
        { 1, 5, 150, 900, 0, 8, 150, 800 },           //
        { 1, 10, 400, 2500, 10, 60, 200, 900 },       //
        { 1, 3000, 200, 3000, 0, 100, 200, 3000 },    //
    };

    // The rows must stay in the same order as amplitudeRanges, because randomizeEnvelopes uses one
    // row number for both tables.
    constexpr EnvelopeRanges filterEnvelopeRanges[] = {
        { 1, 800, 100, 2000, 0, 80, 60, 1500 },      //
        { 1, 10, 80, 500, 0, 40, 40, 250 },          //
        { 1, 40, 150, 900, 10, 60, 80, 400 },        //
        { 200, 3000, 800, 3000, 30, 80, 800, 3000 }, //
        { 1, 5, 80, 600, 0, 15, 100, 600 },          //
        { 1, 10, 200, 1500, 5, 40, 200, 900 },       //
        { 1, 3000, 200, 3000, 0, 100, 200, 3000 },   //
    };

    // These two do not depend on the character: envelope 3 stays short, with a decay of at most
    // 300, while envelope 4 may rise and fall slowly.
    constexpr EnvelopeRanges envelope3Ranges{ 1, 20, 30, 300, 0, 20, 30, 300 };
    constexpr EnvelopeRanges envelope4Ranges{ 1, 1500, 300, 3000, 0, 60, 300, 3000 };

    // The tables are plain arrays without a bounds check, so a character outside any to fx is
    // given the generic row instead of reading past the end.
    int characterRow (int character)
    {
        return character >= any && character <= fx ? character : any;
    }

    void randomizeEnvelope (RandomPatch& patch, const juce::String& prefix, const EnvelopeRanges& r)
    {
        // The floors keep the lower limit above 0 and the upper one above the lower, as logUniform
        // divides one by the other. The tables start at 1, so at present they change nothing. For
        // 1 to 800 a draw of 0.5 gives about 28.
        patch.set (prefix + "attack",
                   patch.logUniform (juce::jmax (r.attackLow, 0.5f), juce::jmax (r.attackHigh, 0.6f)));
        patch.set (prefix + "decay", patch.logUniform (r.decayLow, r.decayHigh));
        patch.set (prefix + "sustain", patch.uniform (r.sustainLow, r.sustainHigh));
        patch.set (prefix + "release", patch.logUniform (r.releaseLow, r.releaseHigh));
    }
} // namespace

//==============================================================================
void RandomPatch::randomizeOscillators (int character)
{
    for (const auto* id : { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3", "syn.mix.osc4" })
        set (id, 0.0f);

    // Both draws come before the choice, and a bass spends the layout draw too although it always
    // becomes analog. The others split into 60 percent analog, 22 wavetable, 10 FM and 8 digital.
    const auto layout = draw();
    const auto feet = pickFootage (*this, character);

    if (layout < 0.6f || character == bass)
        analogLayout (*this, character, feet);
    else if (layout < 0.82f)
        wavetableLayout (*this, feet);
    else if (layout < 0.92f)
        fmLayout (*this, character, feet);
    else
        digitalLayout (*this, feet);

    if (chance (character == bass ? 0.6f : 0.15f))
    {
        set ("syn.mix.sub", uniform (25.0f, 60.0f));
        set ("syn.sub.wave", chance (0.5f) ? 1.0f : 0.0f); // Sine or Square
    }

    const auto noiseChance = character == fx ? 0.5f : (character == pluck ? 0.3f : 0.15f);
    if (chance (noiseChance))
        set ("syn.mix.noise", character == fx ? uniform (20.0f, 70.0f) : uniform (3.0f, 15.0f));

    if (character == any || character == fx)
    {
        // The chance stands before the level test, so a silent oscillator 2 still spends that
        // draw; only the draw for the ring level depends on it.
        if (chance (0.25f) && get ("syn.mix.osc2") > 0.0f)
            set ("syn.mix.ring", uniform (20.0f, 60.0f));
        if (chance (0.2f))
            set ("syn.mod.cross", uniform (10.0f, 40.0f));
    }

    const auto unisonChance = character == pad ? 0.7f : (character == lead ? 0.4f : (character == bass ? 0.15f : 0.2f));
    if (chance (unisonChance))
    {
        // A bass takes two voices without a draw. For the others 3 fills two of the five places.
        set ("syn.uni.voices", character == bass ? 2.0f : (float)pick ({ 2, 3, 3, 4, 5 }));
        set ("syn.uni.detune", character == pad ? uniform (8.0f, 30.0f) : uniform (8.0f, 20.0f));
        set ("syn.uni.spread", uniform (40.0f, 100.0f));
    }
    else
    {
        // Only the voice count is written; detune and spread keep their working values.
        set ("syn.uni.voices", 1.0f);
    }
}

void RandomPatch::randomizeFilter (int character)
{
    const auto x = draw();
    // The same draw serves the next test: from 0.9 up is band-pass, and for any and fx the upper
    // half of that, from 0.95, is replaced by formant or comb.
    int mode = x < 0.6f ? ladder24 : (x < 0.8f ? ladder12 : (x < 0.9f ? svfLowPass : svfBandPass));
    if (x >= 0.95f && (character == any || character == fx))
        mode = pick ({ formant, comb });

    // Band-pass would take the low end from a bass. Its tenth of the cases goes to ladder24, which
    // then holds 70 percent.
    if (character == bass && mode == svfBandPass)
        mode = ladder24;
    set ("syn.flt.mode", (float)mode);

    // A copy, because the lower cutoff may be raised for this one sound.
    auto ranges = filterRanges[characterRow (character)];
    // These modes also cut what lies below the cutoff, so they start no lower than 500: a pluck
    // moves from 350 to 500, a pad stays at 600. Each row's highest cutoff is above 500, so the
    // range stays in order.
    if (mode == svfBandPass || mode == formant)
        ranges.lowestCutoff = juce::jmax (ranges.lowestCutoff, 500.0f);

    set ("syn.flt.cutoff", logUniform (ranges.lowestCutoff, ranges.highestCutoff));
    set ("syn.flt.reso", mode == comb ? uniform (40.0f, 75.0f) : uniform (0.0f, ranges.highestResonance));
    set ("syn.flt.envAmount", uniform (ranges.envelopeLow, ranges.envelopeHigh));
    set ("syn.flt.keytrack", uniform (30.0f, 80.0f));
    // Reads the resonance back from the patch, so it must follow that write. If the resonance is
    // kept, set changed nothing and get returns the kept value, so the drive fits what will be
    // heard: a resonance of 50 limits it to 10.
    set ("syn.flt.drive", get ("syn.flt.reso") > 40.0f ? uniform (0.0f, 10.0f) : uniform (0.0f, 30.0f));
    set ("syn.flt.routing", 0.0f);

    // Now and then a serial high-pass behind the main filter clears the lowest end.
    if (draw() < 0.12f && mode != comb)
    {
        // The draw in the condition stands before the comb test, so a comb filter spends it as
        // well and skips only the two draws below.
        set ("syn.flt.routing", 1.0f);
        set ("syn.flt2.mode", (float)svfHighPass);
        set ("syn.flt2.cutoff", character == bass ? logUniform (60.0f, 90.0f) : logUniform (60.0f, 350.0f));
        set ("syn.flt2.reso", uniform (0.0f, 20.0f));
    }
}

// Each envelope takes four draws, sixteen in all for any character, so this step moves the random
// source by a fixed distance. The destinations and amounts of envelopes 3 and 4 are left to
// randomizeModulation.
void randomizeEnvelopes (RandomPatch& patch, int character)
{
    const auto row = characterRow (character);
    randomizeEnvelope (patch, "syn.amp.", amplitudeRanges[row]);
    randomizeEnvelope (patch, "syn.fenv.", filterEnvelopeRanges[row]);
    randomizeEnvelope (patch, "syn.env3.", envelope3Ranges);
    randomizeEnvelope (patch, "syn.env4.", envelope4Ranges);
}

} // namespace solvantrix
