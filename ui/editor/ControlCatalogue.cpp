/*
 * Builds the table that describes the editor's controls: for each parameter id a kind, a caption,
 * an accent, flags and a help text. Small helpers make one row of each kind, one function per
 * group lists the rows, and a switch picks the function for a group. The first request builds all
 * the groups into static storage, and later requests only hand out references to it. Rows hold
 * accent names and untranslated tooltips, so colour and language are resolved when a row is used,
 * not when the table is built.
 */
#include "ui/editor/ControlCatalogue.h"

#include "core/text/Translations.h"
#include "effects/lofi/LoFiNoiseTypes.h"
#include "ui/look/Skins.h"

#include <array>

namespace solvantrix
{
// Turns an accent name into a colour of the palette in force at the moment of the call. The colour
// is returned as a value, so a caller that keeps it must ask again after the palette changes.
juce::Colour paletteColour (PaletteAccent accent)
{
    // There is no default case, so a compiler that checks switches over enums can point out an
    // accent added without a colour.
    switch (accent)
    {
    case PaletteAccent::accent:
        return currentPalette.accent;
    case PaletteAccent::accent2:
        return currentPalette.accent2;
    case PaletteAccent::accent3:
        return currentPalette.accent3;
    case PaletteAccent::accent4:
        return currentPalette.accent4;
    case PaletteAccent::accent2Bright:
        return currentPalette.accent2Bright;
    case PaletteAccent::warning:
        return currentPalette.warning;
    case PaletteAccent::textDim:
        return currentPalette.textDim;
    }

    // Reached only by a value that is none of the named accents; it gets the main accent instead
    // of an undefined colour.
    return currentPalette.accent;
}

// The help text of a row. The two paths differ in who translates: a plain tooltip is returned as
// stored and still has to be translated by the caller, while a prefixed one comes back with its
// tooltip already translated.
juce::String ControlRow::helpText() const
{
    if (namePrefix.isEmpty())
        return tooltip;

    // The tooltip is translated by itself, before joining, so one entry serves every row that
    // shares the text whatever its prefix. The prefix is used as it stands. With prefix "X" and
    // tooltip "on or off." the result is "X: " followed by the translation of "on or off.".
    return namePrefix + ": " + nimbra::text::tr (tooltip);
}

namespace
{
    using A = PaletteAccent;
    using Rows = std::vector<ControlRow>;

    // The one helper that lets the caller choose the bipolar flag; the others fix it to false.
    // Tooltips arrive as plain char pointers here and in the other helpers, and juce::String
    // expects those to be 7-bit ASCII, so accents, long dashes and typographic quotes do not
    // belong in them.
    ControlRow rotary (const juce::String& id, const juce::String& caption, A accent, bool bipolar, const char* tooltip)
    {
        // The fields are filled by position, so a change in the order of ControlRow's members has
        // to be repeated in all five helpers. Neighbouring fields of the same type, such as the
        // two flags, would swap without a compile error.
        return { id, ControlKind::rotary, caption, accent, bipolar, false, tooltip, {} };
    }

    // A choice has no caption. Its tooltip is the only readable text in the row, so it has to say
    // what is being chosen.
    ControlRow choice (const juce::String& id, A accent, const char* tooltip)
    {
        return { id, ControlKind::choice, {}, accent, false, false, tooltip, {} };
    }

    // A plain toggle carries its own caption, such as "SYNC", and leaves the second flag false.
    // That flag is what separates it from an on-switch, which has the same kind.
    ControlRow toggle (const juce::String& id, const juce::String& caption, A accent, const char* tooltip)
    {
        return { id, ControlKind::toggle, caption, accent, false, false, tooltip, {} };
    }

    // An on-switch is a toggle with the fixed caption "ON" and the second flag set. Code that
    // tests only the kind treats both alike; code that needs the switch of a whole module has to
    // test the flag as well.
    ControlRow onSwitch (const juce::String& id, A accent, const char* tooltip)
    {
        return { id, ControlKind::toggle, "ON", accent, false, true, tooltip, {} };
    }

    // The matrix amount is the one user of this kind. Its bipolar flag is false although its
    // tooltip speaks of negative amounts, so the flag describes rotaries only and says nothing
    // about the range of a bar.
    ControlRow amountBar (const juce::String& id, A accent, const char* tooltip)
    {
        return { id, ControlKind::amountBar, {}, accent, false, false, tooltip, {} };
    }

    // Readable values for the bipolar argument of the rotary helper: yes for a control that works
    // in two directions, such as Pan or Fine, no for one that grows from nothing, such as a level.
    constexpr bool yes = true, no = false;

    // The oscillator controls take the accent of their oscillator (the digital one is the fourth).
    constexpr std::array oscillatorAccents{ A::accent, A::accent2, A::accent3, A::accent2Bright };

    // The largest group after the noise generators and the matrix: 4 oscillators of 6 rows each,
    // then 33 rows for the mixer, unison, modulation, filter and envelopes, 57 in all. Captions
    // repeat within it, "Attack" for instance, so a row is identified by its id and not by its
    // caption.
    Rows soundPage()
    {
        Rows rows;

        // The index counts from 0 for the accent array, while the ids count from 1: i = 0 gives
        // "syn.osc1." and i = 3 gives "syn.osc4.", the digital oscillator.
        for (int i = 0; i < 4; ++i)
        {
            const auto osc = "syn.osc" + juce::String (i + 1) + ".";
            // The array has exactly four entries, one per pass. A further oscillator needs an
            // accent there before this bound can be raised.
            const auto accent = oscillatorAccents[(size_t)i];
            const auto digital = i == 3;

            // Only the tooltip differs for the digital oscillator, which has no Width row for a
            // Pulse wave to use. The id follows the same pattern for all four.
            rows.push_back (choice (osc + "wave", accent,
                                    digital ? "Waveform of the digital oscillator."
                                            : "Waveform of this oscillator. Pulse uses Width."));
            rows.push_back (
                choice (osc + "octave", accent, "Octave, in organ footage: 16' is one octave below 8', 4' one above."));
            rows.push_back (rotary (osc + "coarse", "Coarse", accent, yes, "Tuning in semitones."));
            rows.push_back (rotary (osc + "fine", "Fine", accent, yes,
                                    "Fine tuning in cents. A few cents between oscillators make them beat and sound "
                                    "wide."));

            // Each oscillator gets one of the two rows, never both. The catalogue therefore has
            // "syn.osc4.phase" but no "syn.osc4.pw", and "syn.osc1.pw" but no "syn.osc1.phase";
            // code that builds ids in a loop has to make the same distinction.
            if (digital)
                rows.push_back (rotary (osc + "phase", "Phase", A::accent2Bright, no,
                                        "The digital oscillator starts every note at this phase, for the same tight "
                                        "attack every time. The analog oscillators run free."));
            else
                rows.push_back (rotary (osc + "pw", "Width", accent, no,
                                        "Pulse width of the Pulse wave: 50 % is square, narrow pulses sound thin and "
                                        "nasal."));

            rows.push_back (
                rotary (osc + "pan", "Pan", accent, yes, "Position of this oscillator in the stereo field."));
        }

        // The rows that do not repeat per oscillator. The four mixer levels take their colours
        // from the same array as the loop above, so a level and its oscillator stay in one colour
        // when the array is edited.
        const Rows rest{
            rotary ("syn.mix.osc1", "Osc 1", oscillatorAccents[0], no, "Level of oscillator 1 in the mixer."),
            rotary ("syn.mix.osc2", "Osc 2", oscillatorAccents[1], no, "Level of oscillator 2 in the mixer."),
            rotary ("syn.mix.osc3", "Osc 3", oscillatorAccents[2], no, "Level of oscillator 3 in the mixer."),
            rotary ("syn.mix.osc4", "Digital", oscillatorAccents[3], no,
                    "Level of the digital oscillator in the mixer."),
            rotary ("syn.mix.wt", "WT", A::accent2Bright, no, "Level of the wavetable oscillator in the mixer."),
            rotary ("syn.mix.sub", "Sub", A::accent, no,
                    "Level of the sub oscillator: oscillator 1's pitch, one or two octaves down."),
            choice ("syn.sub.octave", A::accent, "How far below oscillator 1 the sub oscillator plays."),
            choice ("syn.sub.wave", A::accent, "Waveform of the sub oscillator."),
            rotary ("syn.mix.ring", "Ring", A::accent2, no,
                    "Ring modulation: oscillator 1 times oscillator 2, for metallic and bell-like tones."),
            rotary ("syn.mix.noise", "Noise", A::textDim, no,
                    "Level of the white noise source in the mixer. It plays with each note, through the filter."),
            rotary ("syn.uni.voices", "Unison", A::accent3, no,
                    "How many copies of the oscillators every voice plays. More copies sound thicker and cost more "
                    "CPU."),
            rotary ("syn.uni.detune", "Detune", A::accent3, no,
                    "How far apart the unison copies are tuned, in cents between the outer two."),
            rotary ("syn.uni.spread", "Spread", A::accent3, no,
                    "How wide the unison copies spread across the stereo field."),
            choice ("syn.uni.mode", A::accent3,
                    "How the unison copies are laid out. Even: spread evenly around the note. Super: a dense supersaw, "
                    "the centre copy loudest. Chord: the copies play the notes of a chord, one key plays the chord."),
            choice ("syn.uni.chord", A::accent3,
                    "The chord the copies play in Chord mode. The copies stack up the chord notes, the lowest on the "
                    "key you play."),
            rotary ("syn.mod.fm", "FM 3>1", A::accent2, no,
                    "Frequency modulation: oscillator 3 moves the frequency of oscillator 1. Tune them apart for bells "
                    "and growls."),
            rotary ("syn.mod.cross", "X-Mod 1>2", A::accent2, no,
                    "Cross modulation: oscillator 1 moves the frequency of oscillator 2."),
            toggle ("syn.mod.sync", "SYNC", A::accent2,
                    "Hard sync: oscillator 2 restarts with every cycle of oscillator 1. Tune oscillator 2 up for the "
                    "classic sync sweep."),
            choice ("syn.flt.mode", A::accent4,
                    "Filter type. Ladder: the classic 24 or 12 dB low-pass that can self-oscillate. SVF: low-, high-, "
                    "band-pass or notch. Formant: Cutoff moves through the vowels A-E-I-O-U. Comb: Cutoff sets the "
                    "pitch of the comb, Resonance its ring."),
            rotary ("syn.flt.cutoff", "Cutoff", A::accent4, no, "Filter cutoff frequency."),
            rotary ("syn.flt.reso", "Resonance", A::accent4, no,
                    "Emphasis at the cutoff. Near the top the filter oscillates on its own and plays a sine."),
            rotary ("syn.flt.drive", "Drive", A::accent4, no,
                    "Level into the filter: more drive saturates it for a thicker, rounder tone."),
            rotary ("syn.flt.keytrack", "Key Track", A::accent4, no,
                    "How much the cutoff follows the keyboard. At 100 % it moves an octave per octave played."),
            rotary ("syn.flt.envAmount", "Env Amt", A::accent4, yes,
                    "How far the filter envelope moves the cutoff, up to 5 octaves up or down."),
            rotary ("syn.env.curve", "Curve", A::accent, yes,
                    "The bend of every envelope's attack. Left: soft, the note rises slowly at first. Right: snappy, "
                    "it jumps up and then rounds off. Centre: a straight line, as before."),
            rotary ("syn.amp.attack", "Attack", A::accent, no, "How long a note takes to reach full level."),
            rotary ("syn.amp.decay", "Decay", A::accent, no, "How long the level takes to fall to Sustain."),
            rotary ("syn.amp.sustain", "Sustain", A::accent, no, "The level while the key is held."),
            rotary ("syn.amp.release", "Release", A::accent, no,
                    "How long a note takes to fade after the key is released."),
            rotary ("syn.fenv.attack", "Attack", A::accent4, no, "Filter envelope: how long it takes to rise."),
            rotary ("syn.fenv.decay", "Decay", A::accent4, no,
                    "Filter envelope: how long it takes to fall to Sustain."),
            rotary ("syn.fenv.sustain", "Sustain", A::accent4, no, "Filter envelope: the level while the key is held."),
            rotary ("syn.fenv.release", "Release", A::accent4, no,
                    "Filter envelope: how long it takes to fall after the key is released."),
        };

        // The oscillator rows stay in front and the rest follows in the order written. The rows
        // are copied, which costs little because each group is built once.
        rows.insert (rows.end(), rest.begin(), rest.end());
        return rows;
    }

    // Eight rows under "syn.wt.". The level of this oscillator is not among them: it is
    // "syn.mix.wt" and belongs to the sound page with the other mixer levels.
    Rows wavetable()
    {
        // Pos Env, Coarse, Fine and Pan move both ways from a centre and are marked bipolar;
        // Position and Phase are not.
        return {
            choice ("syn.wt.table", A::accent2Bright,
                    "The table the wavetable oscillator plays. User is the table from the Wavetable Editor, an import "
                    "or a preset."),
            choice ("syn.wt.octave", A::accent2Bright, "Octave of the wavetable oscillator, in organ footage."),
            rotary ("syn.wt.position", "Position", A::accent2Bright, no,
                    "Which frame of the table plays. Move it to scan through the table; between frames the sound "
                    "blends."),
            rotary ("syn.wt.posEnv", "Pos Env", A::accent2Bright, yes,
                    "How far the filter envelope moves the Position, up or down."),
            rotary ("syn.wt.coarse", "Coarse", A::accent2Bright, yes, "Tuning in semitones."),
            rotary ("syn.wt.fine", "Fine", A::accent2Bright, yes, "Fine tuning in cents."),
            rotary ("syn.wt.pan", "Pan", A::accent2Bright, yes,
                    "Position of the wavetable oscillator in the stereo field."),
            rotary ("syn.wt.phase", "Phase", A::accent2Bright, no, "The wavetable starts every note at this phase."),
        };
    }

    // Seven rows under two prefixes. Routing and Balance concern both filters and are named
    // "syn.flt.", the others "syn.flt2.", so a search for the second prefix alone would miss two
    // controls of this group.
    Rows filter2()
    {
        // Of the rotaries here only Env Amt is bipolar, as it is for the first filter. There is no
        // Drive row for the second filter.
        return {
            choice ("syn.flt.routing", A::accent4,
                    "Filter 1: one filter. Serial: the sound goes through Filter 1, then Filter 2. Parallel: both "
                    "filters side by side, mixed by Balance."),
            choice ("syn.flt2.mode", A::accent4, "Filter 2 type: the same types as Filter 1."),
            rotary ("syn.flt.balance", "Balance", A::accent4, no,
                    "Parallel routing: the mix of Filter 1 and Filter 2."),
            rotary ("syn.flt2.cutoff", "Cutoff", A::accent4, no, "Filter 2 cutoff frequency."),
            rotary ("syn.flt2.reso", "Resonance", A::accent4, no, "Filter 2 resonance."),
            rotary ("syn.flt2.keytrack", "Key Track", A::accent4, no,
                    "How much the Filter 2 cutoff follows the keyboard."),
            rotary ("syn.flt2.envAmount", "Env Amt", A::accent4, yes,
                    "How far the filter envelope moves the Filter 2 cutoff."),
        };
    }

    // Three one-directional amounts in the warning accent, which the lo-fi and noise groups use
    // too. "syn.dna.spread" and "syn.uni.spread" share the caption "Spread" but are different
    // parameters.
    Rows analogDna()
    {
        return {
            rotary ("syn.dna.drift", "Drift", A::warning, no,
                    "Slow pitch wander of the analog oscillators, as in old hardware. A little makes them alive, a lot "
                    "makes them seasick."),
            rotary ("syn.dna.spread", "Spread", A::warning, no,
                    "Every voice differs a little: tuning, cutoff and envelope times, like the voice cards of a "
                    "polyphonic analog synth."),
            rotary ("syn.dna.warmth", "Warmth", A::warning, no,
                    "Soft, slightly asymmetric saturation after the filters: adds low harmonics and rounds the peaks."),
        };
    }

    // Four LFOs with the same nine rows, 36 in all, in the order LFO 1 complete, then LFO 2 and so
    // on. With n counted from 1, row k of LFO n stands at (n - 1) * 9 + k, so the first row of LFO
    // 3 has index 18.
    Rows lfos()
    {
        Rows rows;

        // The counter goes straight into the id, hence the start at 1: "syn.lfo1." to "syn.lfo4.".
        for (int n = 1; n <= 4; ++n)
        {
            const auto lfo = "syn.lfo" + juce::String (n) + ".";
            const auto a = A::accent2Bright;

            rows.push_back (choice (lfo + "shape", a,
                                    "LFO shape. Sample & Hold jumps to a new random value every cycle; Smooth Random "
                                    "glides between them."));
            rows.push_back (choice (lfo + "mode", a,
                                    "Poly: every note has its own LFO, restarted at Phase. Global: one LFO for all "
                                    "notes, free running or locked to the song."));
            rows.push_back (rotary (lfo + "rate", "Rate", a, no, "How fast the LFO runs, in cycles per second."));
            // Rate and Division are both listed whatever the state of Sync. The catalogue
            // describes the controls and knows no parameter values, so showing only the one in use
            // is up to the code that places them.
            rows.push_back (
                toggle (lfo + "sync", "SYNC", a, "Sync to the tempo of the host: one cycle is then a note value."));
            rows.push_back (choice (lfo + "division", a,
                                    "The length of one cycle when synced: 1/4 is one beat, T a triplet, D a dotted "
                                    "note."));
            rows.push_back (rotary (lfo + "phase", "Phase", a, no,
                                    "Where the LFO starts. A Poly LFO starts here with every note; a Global synced "
                                    "LFO is shifted by it."));
            rows.push_back (rotary (lfo + "fade", "Fade In", a, no,
                                    "Poly: the LFO grows from nothing to full depth over this time after the note "
                                    "starts, for a delayed vibrato."));
            // This destination and the Amount below form a direct route that needs no matrix slot.
            // The modulation envelopes offer the same pair under the same names.
            rows.push_back (
                choice (lfo + "dest", a, "Where this LFO goes, without the Mod Matrix. Amount sets how far."));
            // The only bipolar row of an LFO: its sign gives the direction, the other rotaries
            // start from an end.
            rows.push_back (
                rotary (lfo + "amount", "Amount", a, yes, "How far the LFO moves its destination, and which way."));
        }

        return rows;
    }

    // Two envelopes with six rows each, 12 in all.
    Rows modEnvelopes()
    {
        Rows rows;

        // The numbering starts at 3, so there are no "syn.env1." or "syn.env2." rows. The
        // amplitude and filter envelopes are listed on the sound page under "syn.amp." and
        // "syn.fenv.", and their shared bend is "syn.env.curve", without a number.
        for (int n = 3; n <= 4; ++n)
        {
            const auto env = "syn.env" + juce::String (n) + ".";
            const auto a = A::accent2Bright;

            rows.push_back (
                choice (env + "dest", a, "Where this envelope goes, without the Mod Matrix. Amount sets how far."));
            // Comes before the four stages, unlike in the LFO rows, where the amount is last. Code
            // that goes by position cannot treat the two groups alike.
            rows.push_back (rotary (env + "amount", "Amount", a, yes,
                                    "How far the envelope moves its destination, and which way."));
            rows.push_back (rotary (env + "attack", "Attack", a, no,
                                    "Modulation envelope: how long it takes to rise. Route it in the Mod Matrix."));
            rows.push_back (
                rotary (env + "decay", "Decay", a, no, "Modulation envelope: how long it takes to fall to Sustain."));
            rows.push_back (
                rotary (env + "sustain", "Sustain", a, no, "Modulation envelope: the level while the key is held."));
            rows.push_back (rotary (env + "release", "Release", a, no,
                                    "Modulation envelope: how long it takes to fall after the key is released."));
        }

        return rows;
    }

    // Eight rows that differ only in their number. The id has no dot after it, "syn.macro1",
    // because a macro is a single parameter and not a family of them.
    Rows macros()
    {
        Rows rows;

        // The number is in the caption as well, so each macro has a caption of its own, such as
        // "Macro 3", which a translation would have to cover one by one.
        for (int n = 1; n <= 8; ++n)
            rows.push_back (rotary ("syn.macro" + juce::String (n), "Macro " + juce::String (n), A::accent2, no,
                                    "A macro: one knob for several destinations. Route it in the Mod Matrix, or "
                                    "right-click any knob and choose Modulate with."));

        return rows;
    }

    // Sixteen slots of four rows, 64 in all, always in the order source, destination, amount, via.
    // Slot n starts at index (n - 1) * 4: slot 5 covers 16 to 19.
    Rows matrix()
    {
        Rows rows;

        for (int n = 1; n <= 16; ++n)
        {
            const auto slot = "syn.mtx" + juce::String (n) + ".";
            const auto a = A::accent2Bright;

            // None of the four rows has a caption, so nothing in a row but its id tells which slot
            // it belongs to. The tooltips are the same in every slot.
            rows.push_back (choice (slot + "source", a,
                                    "What modulates: an LFO, an envelope, the keyboard, a controller or a macro."));
            rows.push_back (choice (slot + "dest", a, "What it modulates."));
            // A bar instead of a knob. Its tooltip has to explain both the sign and how to type a
            // value, as there is no caption to help.
            rows.push_back (amountBar (slot + "amount", a,
                                       "How much, and which way: a negative amount turns the modulation around. "
                                       "Right-click to type a value."));
            rows.push_back (choice (slot + "via", a,
                                    "Via: another source scales this slot, such as the mod wheel bringing in a "
                                    "vibrato. Off: the full amount."));
        }

        return rows;
    }

    // Six rows. Latch is named "syn.perf.latch", outside the "syn.arp." prefix of the other five,
    // so this group cannot be gathered by prefix.
    Rows arpeggiator()
    {
        return {
            toggle ("syn.perf.latch", "LATCH", A::accent2,
                    "Latch: the pattern keeps playing after you let go; the next chord replaces it."),
            choice ("syn.arp.pattern", A::accent2,
                    "The order of the arpeggio: up, down, up and down, random, or the order you played the keys."),
            choice ("syn.arp.rate", A::accent2, "The length of each step, a note value of the tempo."),
            rotary ("syn.arp.octaves", "Octaves", A::accent2, no, "How many octaves the arpeggio climbs."),
            rotary ("syn.arp.gate", "Gate", A::accent2, no, "How long each note sounds, in percent of its step."),
            rotary ("syn.arp.swing", "Swing", A::accent2, no, "Every second step comes later, for a shuffle."),
        };
    }

    // The settings of the pattern as a whole. The single steps have no rows in this group, so a
    // control for a step is not found through this catalogue.
    Rows sequencer()
    {
        return {
            choice ("syn.seq.length", A::accent2, "How many steps the pattern has."),
            choice ("syn.seq.rate", A::accent2, "The length of each step, a note value of the tempo."),
            rotary ("syn.seq.swing", "Swing", A::accent2, no, "Every second step comes later, for a shuffle."),
        };
    }

    // The switch is the only row. The point and the stored sounds that its tooltip mentions have
    // no entries here.
    Rows morph()
    {
        return { onSwitch ("syn.morph.on", A::accent2Bright,
                           "Nimbra Morph on or off. A is the sound of the knobs; store B, C and D, then move the point "
                           "to blend the four.") };
    }

    // Nine on-switches first, then 35 controls effect by effect, 44 rows in all. The switches of
    // all the effects thus stand together at the front, not beside the controls they belong to.
    Rows effects()
    {
        Rows rows;

        // The names are the middle part of the ids and must match those in the list below: "dist"
        // gives "syn.fx.dist.on" next to "syn.fx.dist.amount". Each is wrapped in a juce::String
        // because two plain char pointers cannot be added.
        for (const auto* effect : { "drive", "dist", "eq", "chorus", "phaser", "flanger", "delay", "reverb", "width" })
            rows.push_back (onSwitch ("syn.fx." + juce::String (effect) + ".on", A::accent4,
                                      "This effect on or off. Off, it costs nothing and leaves the sound as it is."));

        // Texts that several effects share. A new wording here changes every row that uses it, and
        // since the text itself is handed to the translation, it needs a new entry there too. The
        // delay has its own text for Mix and does not use this one.
        constexpr auto mix = "Dry/Wet of this effect.";
        constexpr auto rate = "How fast the effect moves.";
        constexpr auto depth = "How far the effect moves.";
        // Shared by the phaser and the flanger, though only the flanger's Feedback is bipolar. The
        // text therefore does not mention a direction.
        constexpr auto feedback = "More feedback: sharper, more resonant sweeps.";
        constexpr auto tone = "Darker or brighter after the saturation.";
        const auto a = A::accent4;

        // EQ has no Mix row and Width has a single control, so not every effect offers the same
        // set. Code that asks for "syn.fx.eq.mix" finds nothing in the catalogue.
        const Rows controls{
            rotary ("syn.fx.drive.amount", "Drive", a, no,
                    "Analog Drive: a warm, asymmetric saturation. A little thickens, a lot growls."),
            rotary ("syn.fx.drive.tone", "Tone", a, no, tone),
            rotary ("syn.fx.drive.mix", "Mix", a, no, mix),
            choice ("syn.fx.dist.type", a,
                    "Hard Clip: a fierce clip. Wavefold: the wave folds back on itself, bright and metallic. Crush: "
                    "fewer bits and a lower sample rate."),
            rotary ("syn.fx.dist.amount", "Amount", a, no, "How hard the distortion works."),
            rotary ("syn.fx.dist.tone", "Tone", a, no, tone),
            rotary ("syn.fx.dist.mix", "Mix", a, no, mix),
            rotary ("syn.fx.eq.low", "Low", a, yes, "Low shelf at 120 Hz."),
            rotary ("syn.fx.eq.midFreq", "Mid Freq", a, no, "The frequency of the mid band."),
            rotary ("syn.fx.eq.mid", "Mid", a, yes, "Boost or cut at the mid frequency."),
            rotary ("syn.fx.eq.high", "High", a, yes, "High shelf at 7 kHz."),
            rotary ("syn.fx.chorus.rate", "Rate", a, no, rate),
            rotary ("syn.fx.chorus.depth", "Depth", a, no, depth),
            rotary ("syn.fx.chorus.mix", "Mix", a, no, mix),
            rotary ("syn.fx.phaser.rate", "Rate", a, no, rate),
            rotary ("syn.fx.phaser.depth", "Depth", a, no, depth),
            rotary ("syn.fx.phaser.feedback", "Feedback", a, no, feedback),
            rotary ("syn.fx.phaser.mix", "Mix", a, no, mix),
            rotary ("syn.fx.flanger.rate", "Rate", a, no, rate),
            rotary ("syn.fx.flanger.depth", "Depth", a, no, depth),
            rotary ("syn.fx.flanger.feedback", "Feedback", a, yes, feedback),
            rotary ("syn.fx.flanger.mix", "Mix", a, no, mix),
            toggle ("syn.fx.delay.sync", "SYNC", a, "Sync the delay to the tempo: the time is then a note value."),
            choice ("syn.fx.delay.division", a, "The delay time as a note value of the tempo."),
            toggle ("syn.fx.delay.pingpong", "PING-PONG", a, "The repeats bounce between left and right."),
            rotary ("syn.fx.delay.time", "Time", a, no, "The delay time, when not synced."),
            rotary ("syn.fx.delay.feedback", "Feedback", a, no,
                    "How many repeats. They darken and saturate softly, so they never run away."),
            rotary ("syn.fx.delay.tone", "Tone", a, no, "Darker or brighter repeats."),
            rotary ("syn.fx.delay.mix", "Mix", a, no, "Level of the repeats."),
            choice ("syn.fx.reverb.type", a,
                    "Room: the classic room and hall. Plate: a smooth metal plate with a long, dense tail (new in "
                    "1.1)."),
            rotary ("syn.fx.reverb.size", "Size", a, no, "From a small room to a large hall."),
            rotary ("syn.fx.reverb.damping", "Damping", a, no, "How fast the highs die away in the tail."),
            rotary ("syn.fx.reverb.width", "Width", a, no, "Stereo width of the tail."),
            rotary ("syn.fx.reverb.mix", "Mix", a, no, mix),
            rotary ("syn.fx.width.amount", "Width", a, no, "0 %: mono. 100 %: as it is. 200 %: twice as wide."),
        };

        // Keeps the nine switches at index 0 to 8 and puts the first control, the Drive amount, at
        // 9.
        rows.insert (rows.end(), controls.begin(), controls.end());
        return rows;
    }

    // Eight rows, six of them under "syn.voice.". Volume and Trim are the levels before and after
    // the effects, by their tooltips; Trim is named "syn.fx.trim" yet is listed here and not with
    // the effects.
    Rows voice()
    {
        const auto a = A::accent2;

        // Trim is the only bipolar row, since it can raise or lower the level. Glide and its mode
        // are two parameters: the time of the slide, and the choice of which notes slide.
        return {
            choice ("syn.voice.mode", a,
                    "Poly plays chords. Mono plays one note and retriggers the envelopes; Legato does not retrigger "
                    "while keys overlap."),
            rotary ("syn.voice.count", "Voices", a, no, "How many notes can sound at once in Poly."),
            rotary ("syn.voice.glide", "Glide", a, no, "Portamento: how long the pitch takes to slide to a new note."),
            choice ("syn.voice.glideMode", a,
                    "Always glides on every note; Legato only when the previous key is still held."),
            rotary ("syn.voice.bendRange", "Bend", a, no, "Pitch bend range in semitones."),
            rotary ("syn.voice.velocity", "Velocity", a, no, "How much the key velocity changes the level."),
            rotary ("syn.volume", "Volume", a, no, "Level of the synthesizer voices."),
            rotary ("syn.fx.trim", "Trim", a, yes,
                    "The preset's level after the effects. Factory presets set it so that they all sound equally "
                    "loud."),
        };
    }

    // Three blocks, 42 rows in all: five for the whole section, four stage switches, then 33
    // controls for tube, tape, motion and echo. The noise generators share the "lofi." prefix but
    // have a group of their own.
    Rows lofi()
    {
        const auto w = A::warning;
        constexpr auto mix = "Dry/Wet of this module.";

        // The main switch is "lofi.enable", while the stages and generators end in ".on". All are
        // made by the same helper, so the flag finds every one of them where a search for the
        // ending would miss the first.
        Rows rows{
            onSwitch ("lofi.enable", w,
                      "NIMBRA LO-FI LAB on or off. Its settings stay when you change the synth preset."),
            rotary ("lofi.inputGain", "Input", w, yes, "Level into NIMBRA LO-FI LAB."),
            rotary ("lofi.mix", "Mix", w, no,
                    "Dry/Wet of the processed sound. The noise generators are mixed separately."),
            rotary ("lofi.outputGain", "Output", w, yes, "Level out of NIMBRA LO-FI LAB."),
            choice ("lofi.routing", w,
                    "Serial: Tube, Tape, Motion and Echo one after another. Parallel: each works on the input and "
                    "their sounds add up."),
        };

        // The stage names are the middle part of the ids, as with the effects: "tape" gives
        // "lofi.tape.on". They land at index 5 to 8, after the rows of the whole section.
        for (const auto* stage : { "tube", "tape", "motion", "echo" })
            rows.push_back (onSwitch ("lofi." + juce::String (stage) + ".on", w,
                                      "This module on or off. Its settings stay when you change the synth preset."));

        // Captions repeat from stage to stage, such as Mix in all four, and Wow and Flutter in
        // both tape and echo. Echo has its own text for Mix; the other three share the one above.
        const Rows stages{
            rotary ("lofi.tube.drive", "Drive", w, no, "How hard the signal drives the tube curve. Gentle by default."),
            rotary ("lofi.tube.warmth", "Warmth", w, no, "More low-mids, softer highs."),
            rotary ("lofi.tube.character", "Character", w, no,
                    "From a round, triode-like curve to a firmer, brighter one."),
            rotary ("lofi.tube.bias", "Bias", w, yes,
                    "Shifts the curve off centre: more even harmonics, the warm part of a tube sound."),
            rotary ("lofi.tube.harmonics", "Harmonics", w, no, "Adds more of the second harmonic."),
            rotary ("lofi.tube.softclip", "Soft Clip", w, no, "Where the peaks start to round off."),
            rotary ("lofi.tube.output", "Output", w, yes, "Level out of Tube Color."),
            rotary ("lofi.tube.mix", "Mix", w, no, mix),
            rotary ("lofi.tape.saturation", "Saturation", w, no, "Tape saturation with a head bump in the bass."),
            rotary ("lofi.tape.wow", "Wow", w, no,
                    "Slow pitch wander of an uneven tape transport. Real pitch change, not level."),
            rotary ("lofi.tape.flutter", "Flutter", w, no, "Fast pitch flutter of the capstan."),
            rotary ("lofi.tape.hfloss", "HF Loss", w, no, "The highs a tape loses."),
            rotary ("lofi.tape.bandwidth", "Bandwidth", w, no, "Narrows the band from both ends, like a cassette."),
            rotary ("lofi.tape.wear", "Wear", w, no,
                    "A worn tape: duller, and above a third the level drops out now and then."),
            rotary ("lofi.tape.instability", "Instability", w, no, "The level drifts slowly, up to 3 dB."),
            rotary ("lofi.tape.mix", "Mix", w, no, mix),
            toggle ("lofi.motion.stop", "STOP", w,
                    "Tape Stop: the tape slows to a standstill over Stop Time - pitch and time fall together. Off "
                    "again: it spins up over Start Time."),
            toggle ("lofi.motion.reverse", "REVERSE", w, "The tape plays backwards, in short windows."),
            rotary ("lofi.motion.speed", "Speed", w, no, "Tape speed: 200 % plays an octave up, 50 % an octave down."),
            rotary ("lofi.motion.stoptime", "Stop Time", w, no, "How long the tape takes to stop."),
            rotary ("lofi.motion.starttime", "Start Time", w, no, "How long the tape takes to reach speed again."),
            rotary ("lofi.motion.mix", "Mix", w, no, mix),
            toggle ("lofi.echo.sync", "SYNC", w, "Sync the echo to the tempo: the time is then a note value."),
            choice ("lofi.echo.division", w, "The echo time as a note value of the tempo."),
            rotary ("lofi.echo.time", "Time", w, no,
                    "The echo time. Turning it moves the head: the pitch slides, like a real tape echo."),
            rotary ("lofi.echo.feedback", "Feedback", w, no,
                    "How many repeats. Above 100 % they sustain, but the tape saturation keeps them from running "
                    "away."),
            rotary ("lofi.echo.tone", "Tone", w, no, "The band of the repeats, from dark and thin to full."),
            rotary ("lofi.echo.damping", "Damping", w, no, "Each repeat loses more highs."),
            rotary ("lofi.echo.saturation", "Saturation", w, no, "Each repeat saturates a little more."),
            rotary ("lofi.echo.wow", "Wow", w, no, "Slow pitch wander of the echo tape."),
            rotary ("lofi.echo.flutter", "Flutter", w, no, "Fast pitch flutter of the echo tape."),
            rotary ("lofi.echo.width", "Width", w, no, "The right channel's repeats a little later: a wider echo."),
            rotary ("lofi.echo.mix", "Mix", w, no, "Dry/Wet of the echo."),
        };

        // Appended last, so the first control, the tube Drive, stands at index 9.
        rows.insert (rows.end(), stages.begin(), stages.end());
        return rows;
    }

    // One Solo row, then ten generators of eight rows, 81 in all. The rows of generator k start at
    // index 1 + 8 * k: generator 2 covers 17 to 24, with its switch first.
    Rows noise()
    {
        const auto w = A::warning;
        Rows rows{ toggle ("lofi.noiseSolo", "SOLO", w, "Noise Solo: hear only the noise generators.") };
        // The names and the id segments are read with the same index, so the two lists must keep
        // the same order. Otherwise the help of a switch would name a different generator from the
        // one it turns on.
        const auto names = lofiNoiseTypeNames();

        // The bound is written out and not taken from either list. A generator added to them
        // appears here only when the number is raised, and both lists must reach at least index 9.
        for (int k = 0; k < 10; ++k)
        {
            const auto g = "lofi." + juce::String (lofiNoiseIdSegment (k)) + ".";

            // The text starts in lower case because it is never shown by itself: helpText() puts
            // the name of the generator and a colon in front. One translated sentence thus serves
            // all ten switches.
            auto on = onSwitch (g + "on", w,
                                "on or off. It plays on its own, with no notes and no input, while NIMBRA LO-FI LAB "
                                "is on.");
            // Has to be set before the row is added, since push_back stores a copy. No other row
            // in the catalogue gets a prefix; the seven rotaries below go without, so their help
            // does not say which generator they belong to.
            on.namePrefix = names[k];
            rows.push_back (on);
            rows.push_back (rotary (g + "level", "Level", w, no, "Level of this generator."));
            rows.push_back (rotary (g + "tone", "Tone", w, no, "Darker or brighter. For the hum: how many harmonics."));
            rows.push_back (rotary (g + "filter", "Filter", w, no, "Thins out the low end, from 20 Hz up to 2 kHz."));
            // One parameter with two meanings: for the hum it selects the mains frequency, for the
            // others it is a density. The tooltip is shared by all ten generators, so it has to
            // cover both cases.
            rows.push_back (rotary (g + "density", "Density", w, no,
                                    "How often the events come (crackle, clicks, pops, dust, gear ticks), or how "
                                    "full the noise is. For the hum: below half 50 Hz, above 60 Hz."));
            rows.push_back (rotary (g + "intensity", "Intensity", w, no,
                                    "How strong the events are, or how much the noise moves."));
            rows.push_back (rotary (g + "random", "Random", w, no, "How much the events vary in strength and timing."));
            rows.push_back (
                rotary (g + "stereo", "Stereo", w, no, "0 %: the same in both channels. 100 %: each channel its own."));
        }

        return rows;
    }

    // Four rows at the end of the signal path, under two prefixes: the external input is
    // "syn.extLevel", the other three are "main.".
    Rows output()
    {
        const auto a = A::accent4;

        // Output is bipolar because it can raise or lower the level, while Ext Input only adds
        // from nothing. Quality stops the playing notes, as its tooltip warns, so it is not a
        // control to move in the middle of a phrase.
        return {
            rotary ("syn.extLevel", "Ext Input", a, no,
                    "How much of the external audio input joins the synthesizer, before NIMBRA LO-FI LAB."),
            rotary ("main.output", "Output", a, yes, "Output level."),
            toggle ("main.guard", "GUARD", a, "Clip guard: soft-limits the output to stay below 0 dBFS."),
            choice ("main.quality", a,
                    "Quality. Eco: lighter on the CPU (half the unison copies). Normal: as designed. High: the "
                    "filters and saturation run at 2x the rate, cleaner high notes. Ultra: up to 8x, for final "
                    "renders. Changing it stops the notes that are playing."),
        };
    }

    // Picks the builder of a group and runs it, so each call makes a new list. Only
    // controlCatalogue() calls it, once per group; other code should go there and not build the
    // rows again.
    Rows makeGroup (ControlGroup group)
    {
        // Without a default case a compiler can report a group that has no builder. Until one is
        // added here, such a group comes out as an empty list and not as an error.
        switch (group)
        {
        case ControlGroup::soundPage:
            return soundPage();
        case ControlGroup::wavetable:
            return wavetable();
        case ControlGroup::filter2:
            return filter2();
        case ControlGroup::analogDna:
            return analogDna();
        case ControlGroup::lfo:
            return lfos();
        case ControlGroup::modEnvelopes:
            return modEnvelopes();
        case ControlGroup::macros:
            return macros();
        case ControlGroup::matrix:
            return matrix();
        case ControlGroup::arpeggiator:
            return arpeggiator();
        case ControlGroup::sequencer:
            return sequencer();
        case ControlGroup::morph:
            return morph();
        case ControlGroup::effects:
            return effects();
        case ControlGroup::voice:
            return voice();
        case ControlGroup::lofi:
            return lofi();
        case ControlGroup::noise:
            return noise();
        case ControlGroup::output:
            return output();
        // Not a group but the count that sizes the array in controlCatalogue(). It is named only
        // to complete the switch, and leads to the empty list below.
        case ControlGroup::numGroups:
            break;
        }

        return {};
    }
} // namespace

// Returns the rows of a group by reference. They are const and stay in place until the program
// ends, so callers may keep pointers to them. An unknown group gives an empty list, which a loop
// over the rows simply passes by.
const std::vector<ControlRow>& controlCatalogue (ControlGroup group)
{
    // The initialiser of a local static runs once, on the first call, and C++ makes other threads
    // wait until it is done. That first call pays for all the groups, whichever one was asked for.
    // The generator names used as prefixes are also fixed at that moment.
    static const auto groups = []
    {
        std::array<Rows, (size_t)ControlGroup::numGroups> all;

        // Turns each index back into a group, which relies on the enum counting up from 0 without
        // gaps and on numGroups being its last value.
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = makeGroup ((ControlGroup)i);

        return all;
    }();

    // Static because a reference to it is returned; a local list would be gone by the time the
    // caller reads it.
    static const Rows none;
    const auto index = (size_t)group;
    // The check covers numGroups, whose index equals the size, and also negative values, which
    // become very large as size_t. Both get the empty list instead of reading past the array.
    return index < groups.size() ? groups[index] : none;
}
} // namespace solvantrix
