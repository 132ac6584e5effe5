// The 20 Plucks presets: short polyphonic strikes with no sustain (attack 1 ms, Ambient Pluck 3 ms), each
// from one or two oscillators, FM from oscillator 3, a comb string, a band-pass drop or a formant vowel.
// Choice indexes: waves 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse (the digital oscillator's square is 3);
// filter modes 0 Ladder LP 24, 4 SVF BP, 6 Formant, 7 Comb (a comb's cutoff is its pitch: 262 Hz with full
// key tracking follows the played note); LFO shapes 0 Sine, 6 Smooth Random; delay divisions 1 "1/16",
// 4 "1/8", 6 "1/8 D", 9 "1/4 D"; wavetable 5 Drawbars; source 9 Velocity; destinations 1 Pitch,
// 3 Osc 2 Pitch, 8 WT Position, 10 Cutoff 1, 11 Resonance 1, 15 Amplitude, 18 Osc 2 Level, 23 Noise Level,
// 24 Ring Level, 25 FM 3>1, 28 LFO 2 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Each block chains calls on a temporary PresetBuilder and ends in finish(), which appends the
// result to list, so the presets keep their source order. The number passed to finish() becomes
// the tail of the id, PL-01 to PL-20, so it must stay unique here, and changing it gives the
// preset a new id. A later call overwrites an earlier value of the same parameter. That is why
// filterEnvelope() comes after filter(): filter() writes the envelope amount too, here as 0, and
// would cancel it.
void addPlucksPresets (std::vector<PresetEntry>& list)
{
    // finish() can double the cutoff of a preset whose category contains "Bass". This name does
    // not, so the cutoffs below reach the list as written.
    const juce::String category ("Plucks");
    const juce::String code ("PL");

    // Oscillator 3 has a mix of 0, so it is heard only through FM, and at 4' it runs at twice the
    // carrier's pitch. Envelope 3 adds to an FM depth of 10 and decays to zero sustain, so a held
    // note settles near that 10 and not on a pure sine. Velocity adds FM as well, which makes
    // harder notes glassier.
    PresetBuilder ("Glass Pluck", "FM Pluck",
                   "A sine frequency-modulated an octave up, the modulation dying in a moment: a clear, glassy pluck.")
        .genres ({ "Future Garage", "Pop", "Chill" })
        .character ({ "Glassy", "Clear", "Bright" })
        .range ("C3-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 10.0f)
        .modEnvelope3 (1.0f, 180.0f, 0.0f, 120.0f, 25, 45.0f)
        .filter (0, 8000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 700.0f, 0.0f, 400.0f)
        .poly (12)
        .modulation (9, 25, 20.0f, 0)
        .syncedDelay (6, 30.0f, 15.0f, 55.0f, true)
        .reverb (60.0f, 40.0f, 15.0f, 100.0f)
        .macro (1, "Glass: more FM", 25, 25.0f, 0.0f)
        .macro (2, "Softness: darker", 10, -30.0f, 0.0f)
        .finish (list, category, code, 1);

    // Two short decays run under the 900 ms amp decay: envelope 3 drops the noise in 40 ms and
    // envelope 4 drops oscillator 2 in 250 ms. Both have zero sustain, but the base levels of 6
    // remain, so a trace of each lasts as long as the note.
    PresetBuilder ("Kalimba Drop", "Thumb Piano",
                   "A sine with a faint partial two octaves up and a tick of noise at the strike, both fading first: a warm thumb-piano tine.")
        .genres ({ "World", "Lo-Fi", "Chillhop" })
        .character ({ "Plucked", "Warm", "Playful" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 2, 0, 6.0f, 35.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 6.0f)
        .modEnvelope3 (1.0f, 40.0f, 0.0f, 40.0f, 23, 40.0f)
        .modEnvelope4 (1.0f, 250.0f, 0.0f, 200.0f, 18, 40.0f)
        .filter (0, 4500.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 900.0f, 0.0f, 500.0f)
        .poly (12)
        .reverb (45.0f, 50.0f, 18.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Click: more of the high ring", 18, 30.0f, 0.0f)
        .finish (list, category, code, 2);

    // With modulator and carrier both at 8', FM adds only whole multiples of the played pitch,
    // which keeps the tone woody and not clangorous. macroAlso() attaches to the macro named last,
    // so it has to stay between macro 1 and macro 2: one line lower, the -20 on amplitude would
    // follow Brightness.
    PresetBuilder ("Marimba Wood", "Mallet",
                   "A sine struck by a modulator at its own pitch, the modulation gone almost at once: a round wooden bar with a mallet knock.")
        .genres ({ "World", "Tropical House", "Pop" })
        .character ({ "Woody", "Round", "Percussive" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 4.0f)
        .modEnvelope3 (1.0f, 60.0f, 0.0f, 60.0f, 25, 50.0f)
        .filter (0, 3500.0f, 0.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 600.0f, 0.0f, 350.0f)
        .poly (12)
        .modulation (9, 25, 15.0f, 0)
        .reverb (40.0f, 55.0f, 14.0f, 100.0f)
        .macro (1, "Mallet: harder", 25, 12.0f, 0.0f)
        .macroAlso (15, -20.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 3);

    // The filter envelope's amount is 0 on purpose for a comb: its cutoff is its pitch, so any
    // other amount would bend the string out of tune. Resonance sets how long the comb rings,
    // which is why the Ring macro adds to 11. Velocity feeds the noise level, so a harder strike
    // excites the comb more.
    PresetBuilder ("Harp Strike", "Harp",
                   "A triangle and a soft saw struck with a burst of noise into a ringing comb tuned to the key: a long harp string.")
        .genres ({ "Fantasy", "Soundtrack", "New Age" })
        .character ({ "Ringing", "Bright", "Airy" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -4.0f, 10.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 10.0f)
        .filter (7, 262.0f, 60.0f, 0.0f, 100.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 0.0f, 200.0f, 0.0f)
        .ampEnvelope (1.0f, 1800.0f, 0.0f, 1000.0f)
        .poly (16)
        .modulation (9, 23, 20.0f, 0)
        .reverb (60.0f, 45.0f, 22.0f, 100.0f)
        .macro (1, "Ring: longer", 11, 15.0f, 0.0f)
        .macro (2, "Bite", 23, 20.0f, 0.0f)
        .finish (list, category, code, 4);

    // Envelope 3 starts the pitch slightly above the note and lets it fall in 40 ms. Its zero
    // sustain matters, since anything higher would leave held notes sharp. The nasal tone comes
    // from the 25 % pulse width on oscillator 1; at 50 % the pulse would be a plain square.
    PresetBuilder ("Koto Snap", "Asian Pluck",
                   "A narrow pulse over a soft saw, a snapping filter and a pitch that flicks down into the note: the nasal twang of a koto.")
        .genres ({ "World", "Cinematic", "Ambient" })
        .character ({ "Nasal", "Snappy", "Woody" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 25.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 5.0f, 25.0f, 50.0f, 0.0f)
        .filter (0, 900.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 0.0f, 150.0f, 45.0f)
        .ampEnvelope (1.0f, 800.0f, 0.0f, 400.0f)
        .modEnvelope3 (1.0f, 40.0f, 0.0f, 40.0f, 1, 4.0f)
        .poly (12)
        .reverb (35.0f, 50.0f, 12.0f, 100.0f)
        .macro (1, "Wood: darker", 10, -25.0f, 0.0f)
        .macro (2, "Snap: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 5);

    // Oscillator 2 sits at 4', an octave above oscillator 1, so the Octave macro works by raising
    // its level from 30. Each note is spread over 5 unison voices, so the 8 notes allowed here can
    // already mean 40 voices. The volume is written although it is 0, because an id that is never
    // set is simply absent from the entry.
    PresetBuilder ("Future Pluck", "Supersaw Pluck",
                   "Wide unison saws with a short filter pluck, chorus and echo: the bright pluck of future bass drops.")
        .genres ({ "Future Bass", "EDM", "Pop" })
        .character ({ "Wide", "Bright", "Bouncy" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .unison (5, 30.0f, 90.0f)
        .filter (0, 800.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 220.0f, 0.0f, 150.0f, 50.0f)
        .ampEnvelope (1.0f, 500.0f, 0.0f, 300.0f)
        .poly (8)
        .set ("syn.volume", 0.0f)
        .chorus (0.5f, 30.0f, 20.0f)
        .syncedDelay (4, 30.0f, 15.0f, 55.0f, true)
        .reverb (55.0f, 40.0f, 15.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Octave", 18, 40.0f, 0.0f)
        .finish (list, category, code, 6);

    // Oscillator 1 must be silenced explicitly: describeSynthesis() takes a missing level for it
    // as 100, and the text would then begin with "Analog subtractive" and not read "Wavetable"
    // alone. The key click is noise on envelope 3, gone in 30 ms, well inside the 300 ms amp
    // decay.
    PresetBuilder ("House Organ Stab", "Organ Stab",
                   "The drawbar wavetable cut short, with a click of noise on every key: the organ stab of classic piano house.")
        .genres ({ "House", "Piano House", "Garage" })
        .character ({ "Classic", "Punchy", "Bright" })
        .range ("C3-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (5, 75.0f, 100.0f, 8, 0.0f, 0.0f)
        .set ("syn.mix.noise", 5.0f)
        .filter (0, 7000.0f, 0.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 300.0f, 0.0f, 120.0f)
        .modEnvelope3 (1.0f, 30.0f, 0.0f, 30.0f, 23, 35.0f)
        .poly (12)
        .reverb (30.0f, 50.0f, 12.0f, 100.0f)
        .macro (1, "Drawbars", 8, 30.0f, 0.0f)
        .macro (2, "Click", 23, 20.0f, 0.0f)
        .finish (list, category, code, 7);

    // The damping comes from two places: a comb resonance of 25, against 60 in Harp Strike, and an
    // amp decay of 180 ms. No filterEnvelope() is called, so the amount of 0 from filter() stands
    // and the comb holds its pitch. Velocity goes to resonance, so harder notes ring longer.
    PresetBuilder ("Muted Strings", "Palm Mute",
                   "A saw and a little noise through a short, dark comb and a touch of drive, damped at once: a palm-muted string.")
        .genres ({ "Funk", "Pop Rock", "Disco" })
        .character ({ "Muted", "Tight", "Short" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 70.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 8.0f)
        .filter (7, 300.0f, 25.0f, 0.0f, 100.0f, 0.0f)
        .ampEnvelope (1.0f, 180.0f, 0.0f, 90.0f)
        .poly (12)
        .modulation (9, 11, 15.0f, 0)
        .drive (30.0f, 50.0f, 100.0f)
        .macro (1, "Mute: more ring", 11, 20.0f, 0.0f)
        .macro (2, "Sharpness", 23, 15.0f, 0.0f)
        .finish (list, category, code, 8);

    // A coarse tuning of 15 semitones is an octave plus a minor third, a frequency ratio of about
    // 2.378. Ring modulation yields the sum and the difference of the two sines, about 3.378 and
    // 1.378 times the played pitch. Neither is a whole multiple, which gives the clang; a coarse
    // value of 12 would give 3 and 1 and lose it.
    PresetBuilder ("Bell Pluck", "Bell",
                   "Two sines a tenth apart ring-modulated into clanging partials, ringing out over a long tail.")
        .genres ({ "Christmas", "Fantasy", "Pop" })
        .character ({ "Bell-Like", "Ringing", "Bright" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 15, 0.0f, 25.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 55.0f)
        .filter (0, 9000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (1.0f, 1600.0f, 0.0f, 1100.0f)
        .poly (12)
        .reverb (65.0f, 35.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, -25.0f, 0.0f)
        .macro (2, "Metal: more ring", 24, 25.0f, 0.0f)
        .finish (list, category, code, 9);

    // The modulator's 4' adds 12 semitones and its coarse tuning 7 more. The 19 semitones make a
    // ratio of about 2.997, near enough to three that the partials sound almost harmonic. Changing
    // only the footage or only the coarse value breaks that ratio.
    PresetBuilder ("Steel Drum", "Steel Pan",
                   "A sine modulated by a partial three times its pitch, the metal fading over a moment: a bright steel pan.")
        .genres ({ "Calypso", "World", "Game Music" })
        .character ({ "Tropical", "Metallic", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 7, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 12.0f)
        .modEnvelope3 (1.0f, 120.0f, 0.0f, 100.0f, 25, 35.0f)
        .filter (0, 6000.0f, 0.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 750.0f, 0.0f, 450.0f)
        .poly (12)
        .reverb (45.0f, 40.0f, 16.0f, 100.0f)
        .macro (1, "Brightness", 10, -20.0f, 0.0f)
        .macro (2, "Steel: more FM", 25, 20.0f, 0.0f)
        .finish (list, category, code, 10);

    // Velocity is routed to the cutoff itself and not to the envelope amount, so a hard note is
    // brighter through its whole length as well as at the peak. The second saw is 8 cents sharp,
    // which gives a slow beating in place of a second pitch.
    PresetBuilder ("Pizzicato Synth", "Pizzicato",
                   "Two saws plucked by a quick filter envelope that velocity opens further: bright, playful string pizzicato.")
        .genres ({ "Soundtrack", "Comedy", "Pop" })
        .character ({ "Playful", "Snappy", "Clear" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 8.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 500.0f, 15.0f, 0.0f, 75.0f, 0.0f)
        .filterEnvelope (1.0f, 160.0f, 0.0f, 120.0f, 55.0f)
        .ampEnvelope (1.0f, 250.0f, 0.0f, 150.0f)
        .poly (16)
        .modulation (9, 10, 25.0f, 0)
        .reverb (55.0f, 45.0f, 20.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Body", 18, 25.0f, 0.0f)
        .finish (list, category, code, 11);

    // The negative amount turns the envelope round: the pitch begins below the note and climbs to
    // it over 90 ms as the envelope decays. The band-pass tracks the keyboard fully, so its peak
    // keeps the same distance from each note and the plink stays even across the range.
    PresetBuilder ("Water Drop", "Drop",
                   "A triangle through a resonant band-pass, its pitch bending up into the note: a drop of water plinking into a pool.")
        .genres ({ "Ambient", "Downtempo", "Experimental" })
        .character ({ "Liquid", "Quirky", "Round" })
        .range ("C3-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (4, 1200.0f, 40.0f, 0.0f, 100.0f, 0.0f)
        .ampEnvelope (1.0f, 350.0f, 0.0f, 250.0f)
        .modEnvelope3 (1.0f, 90.0f, 0.0f, 90.0f, 1, -25.0f)
        .poly (12)
        .set ("syn.volume", 6.0f)
        .syncedDelay (1, 35.0f, 18.0f, 60.0f, true)
        .reverb (55.0f, 30.0f, 20.0f, 100.0f)
        .macro (1, "Splash: deeper drop", 1, -8.0f, 0.0f)
        .macro (2, "Space: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 12);

    // The carrier at 4' sounds an octave above the played key. The modulator at 2' plus 5
    // semitones lies 17 semitones above the carrier, a ratio of about 2.67, so its partials are
    // inharmonic. No envelope shapes the FM here: the depth stays at 8 and the chime fades through
    // the amp envelope alone.
    PresetBuilder ("Chime Pluck", "Chimes",
                   "A high sine frequency-modulated by an inharmonic partial, ringing long into echoes: a sparkling wind chime.")
        .genres ({ "Ambient", "New Age", "Chill" })
        .character ({ "High", "Sparkling", "Soft" })
        .range ("C4-C7")
        .oscillator (0, 0, 4, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 2, 5, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 8.0f)
        .filter (0, 12000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 2000.0f, 0.0f, 1200.0f)
        .poly (16)
        .syncedDelay (6, 35.0f, 16.0f, 60.0f, true)
        .reverb (70.0f, 30.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Shimmer: more FM", 25, 20.0f, 0.0f)
        .finish (list, category, code, 13);

    // One key already gives root and fifth, as oscillator 2 is 7 semitones up at half the level.
    // LFO indexes count from zero, so index 1 writes the parameters of LFO 2. At 0.08 Hz one sweep
    // of the cutoff takes 12.5 seconds, so successive hits land at different brightness.
    PresetBuilder ("Dub Chord", "Dub Stab",
                   "A saw and a square a fifth above, a dark resonant filter drifting slowly, thrown into a long dotted echo: the dub techno chord.")
        .genres ({ "Dub", "Dub Techno", "Deep Techno" })
        .character ({ "Deep", "Echoing", "Mellow" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 7, 0.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 700.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 0.0f, 200.0f, 40.0f)
        .ampEnvelope (1.0f, 450.0f, 0.0f, 350.0f)
        .lfo (1, 0, 0.08f, 10, 15.0f, true, 0.0f)
        .poly (12)
        .syncedDelay (9, 55.0f, 30.0f, 40.0f, true)
        .reverb (60.0f, 60.0f, 18.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 14);

    // Envelope 3 is used as a rise and not as a decay: it climbs for 60 ms and stays at the top,
    // because the sustain is 100. The decay of 1 ms therefore has nothing to do. With a sustain of
    // 0 the pitch would fall straight back and the second tone of the coin would be lost.
    PresetBuilder ("Arcade Coin", "Chip Pluck",
                   "A square that jumps up a fourth in a flash: the coin of every arcade game you ever played.")
        .genres ({ "Chiptune", "Game Music", "Bitpop" })
        .character ({ "Digital", "Playful", "Bright" })
        .range ("C4-C7")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 8, 0.0f, 100.0f, 0.0f)
        .filter (0, 12000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 400.0f, 0.0f, 150.0f)
        .modEnvelope3 (60.0f, 1.0f, 100.0f, 1.0f, 1, 20.8f)
        .poly (8)
        .macro (1, "Tone: rounder", 10, -40.0f, 0.0f)
        .macro (2, "Jump: higher", 1, 4.2f, 0.0f)
        .finish (list, category, code, 15);

    // The tape warble is LFO 2 with a smooth random shape on pitch, kept very shallow at 0.4. The
    // Wobble macro goes to destination 28, that LFO's rate, so it makes the warble faster and not
    // deeper. Moving the warble to another LFO index would leave the macro without effect on it.
    PresetBuilder ("Lo-Fi Pluck", "Tape Pluck",
                   "A saw and a triangle through a soft filter, warbling like worn tape and rolled off at the top: a dusty beat-tape pluck.")
        .genres ({ "Lo-Fi", "Lo-Fi Hip-Hop", "Jazz Hop" })
        .character ({ "Dusty", "Warm", "Soft" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, -7.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 1500.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 350.0f, 0.0f, 250.0f, 30.0f)
        .ampEnvelope (1.0f, 550.0f, 0.0f, 300.0f)
        .lfo (1, 6, 1.5f, 1, 0.4f, true, 0.0f)
        .poly (12)
        .analogDna (40.0f, 20.0f, 50.0f)
        .eq (3.0f, 2500.0f, -2.0f, -6.0f)
        .reverb (40.0f, 70.0f, 15.0f, 100.0f)
        .macro (1, "Tone: softer", 10, -30.0f, 0.0f)
        .macro (2, "Wobble", 28, 30.0f, 0.0f)
        .finish (list, category, code, 16);

    // Key tracking is 0 so that the formants stay where they are while the notes move, as they do
    // in a voice. With tracking, high notes would shift the vowel upwards. The slide comes from
    // the filter envelope, which starts the filter 35 up and lets it return in 300 ms.
    PresetBuilder ("Vowel Pluck", "Formant Pluck",
                   "A square and a saw through the formant filter, an envelope sliding the vowel on every note: a talking, bouncing pluck.")
        .genres ({ "Electro", "Future Funk", "Funk" })
        .character ({ "Vocal", "Bouncy", "Rhythmic" })
        .range ("C3-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 70.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 6.0f, 30.0f, 50.0f, 0.0f)
        .filter (6, 800.0f, 50.0f, 0.0f, 0.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 0.0f, 200.0f, 35.0f)
        .ampEnvelope (1.0f, 400.0f, 0.0f, 200.0f)
        .poly (12)
        .syncedDelay (6, 30.0f, 15.0f, 55.0f, true)
        .macro (1, "Vowel", 11, 25.0f, 0.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 17);

    // Oscillator 2 reaches its lower octave through a coarse value of -12 at 8', the same pitch as
    // 16' with coarse 0. The low base cutoff of 400 Hz leaves room for the envelope amount of 60,
    // and the 200 ms sweep through a resonance of 50 makes the snap.
    PresetBuilder ("Rubber Pluck", "Resonant Pluck",
                   "A saw over a square an octave down, a resonant filter snapping shut like a stretched band: an elastic, bouncing pluck.")
        .genres ({ "Electro House", "Electro", "Nu-Disco" })
        .character ({ "Elastic", "Resonant", "Punchy" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, -12, 0.0f, 45.0f, 50.0f, 0.0f)
        .filter (0, 400.0f, 50.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 200.0f, 0.0f, 150.0f, 60.0f)
        .ampEnvelope (1.0f, 450.0f, 0.0f, 220.0f)
        .poly (12)
        .modulation (9, 10, 20.0f, 0)
        .syncedDelay (6, 25.0f, 14.0f, 55.0f, true)
        .macro (1, "Boing: more resonance", 11, 20.0f, 0.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 18);

    // Both envelopes take 3 ms to rise, which softens the strike. The filter closes in 600 ms,
    // well before the amp decay of 1400 ms ends, so the tail is darker than the start. Sparkle
    // raises oscillator 2, the sine an octave up, and not the cutoff.
    PresetBuilder ("Ambient Pluck", "Soft Pluck",
                   "A triangle with a sine an octave up, softly struck and drifting, dissolving into echoes and a wide hall.")
        .genres ({ "Ambient", "Post-Rock", "Minimal" })
        .character ({ "Soft", "Dreamy", "Spacious" })
        .range ("C3-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 4.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 1800.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (3.0f, 600.0f, 0.0f, 500.0f, 30.0f)
        .ampEnvelope (3.0f, 1400.0f, 0.0f, 900.0f)
        .poly (16)
        .analogDna (25.0f, 30.0f, 30.0f)
        .syncedDelay (6, 45.0f, 22.0f, 45.0f, true)
        .reverb (80.0f, 50.0f, 35.0f, 100.0f)
        .macro (1, "Sparkle", 18, 25.0f, 0.0f)
        .macro (2, "Body: darker", 10, -25.0f, 0.0f)
        .finish (list, category, code, 19);

    // A synced oscillator restarts with its master, so sweeping the pitch of oscillator 2 changes
    // the tone and leaves the note's pitch in place. Envelope 3 starts that sweep 40 up and
    // returns to the tuned fifth in 250 ms. With sync at 0 the same envelope would be heard as a
    // falling second note.
    PresetBuilder ("Sync Pluck", "Sync Pluck",
                   "Oscillator 2 hard-synced a fifth up and swept down by an envelope: a short, tearing sync pluck.")
        .genres ({ "Synthwave", "Pop", "Glitch Hop" })
        .character ({ "Tearing", "Bright", "Hypnotic" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mod.sync", 1.0f)
        .filter (0, 5000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 380.0f, 0.0f, 200.0f)
        .modEnvelope3 (1.0f, 250.0f, 0.0f, 150.0f, 3, 40.0f)
        .poly (12)
        .syncedDelay (4, 30.0f, 16.0f, 55.0f, true)
        .reverb (45.0f, 45.0f, 14.0f, 100.0f)
        .macro (1, "Sweep: further", 3, 15.0f, 0.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 20);
}

} // namespace solvantrix
