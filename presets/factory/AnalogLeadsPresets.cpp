// The 30 Analog Leads presets: monophonic solo voices, mostly legato with glide and a delayed vibrato on
// LFO 2, a few stabbing mono leads and two six-voice poly leads. Choice indexes: waves 0 Sine, 1 Triangle,
// 2 Saw, 3 Square, 4 Pulse (the digital oscillator has no pulse: 3 is its square); LFO shapes 0 Sine,
// 1 Triangle, 6 Smooth Random; delay divisions 4 "1/8", 6 "1/8 D", 7 "1/4", 9 "1/4 D"; sources 1 LFO 1,
// 9 Velocity, 12 Mod Wheel, 13 Aftertouch; destinations 1 Pitch, 3 Osc 2 Pitch, 7 Pulse Width, 10 Cutoff 1,
// 11 Resonance 1, 18 Osc 2 Level, 23 Noise, 24 Ring, 25 FM 3>1, 26 X-Mod 1>2, 28 LFO 2 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Each chain describes one preset and ends in finish, which receives the list, the category, the
// code and a number running from 1 to 30 in list order. Every chain picks exactly one of legato,
// mono and poly, and sets macros 1 and 2. Oscillators and LFOs count from 0, so lfo (1, ...) is
// LFO 2, the target of destination 28. Oscillators that are not a pulse pass a width of 50.
void addAnalogLeadsPresets (std::vector<PresetEntry>& list)
{
    const juce::String category ("Analog Leads");
    const juce::String code ("AL");

    // Detunes of 0, +7 and -9 cents make the three pairs beat at different rates: at A 440 about
    // 1.8, 2.3 and 4.1 Hz. Macro 2 aims at 28, the rate of the LFO that carries the vibrato, so it
    // speeds the vibrato up without deepening it.
    PresetBuilder ("Solar Wind", "Mono Lead",
                   "Three saws spread a few cents apart, legato with a quick glide and a vibrato that blooms after the attack.")
        .genres ({ "Synthwave", "Prog Rock", "Soundtrack" })
        .character ({ "Singing", "Fat", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 7.0f, 90.0f, 50.0f, 0.0f)
        .oscillator (2, 2, 8, 0, -9.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 2200.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (5.0f, 500.0f, 50.0f, 300.0f, 25.0f)
        .ampEnvelope (4.0f, 400.0f, 90.0f, 250.0f)
        .lfo (1, 0, 5.6f, 1, 1.2f, false, 700.0f)
        .legato (70.0f)
        .analogDna (20.0f, 0.0f, 15.0f)
        .syncedDelay (6, 30.0f, 18.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Vibrato speed", 28, 25.0f, 0.0f)
        .finish (list, category, code, 1);

    // The triangle is oscillator 2 at 4', an octave above the 8' sine. Macro 2 raises destination
    // 18, Osc 2 Level, from its 45, which brings in the triangle's overtones. Swapping the two
    // oscillators would make the same macro raise the sine instead.
    PresetBuilder ("Copper Whistle", "Whistle Lead",
                   "A triangle an octave up over a soft sine, a breath of noise and a slow glide: a whistled tune with a late vibrato.")
        .genres ({ "Folk Electronica", "Chill", "Soundtrack" })
        .character ({ "Whistling", "Pure", "Airy" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 4, 0, 3.0f, 45.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 5.0f)
        .filter (0, 3500.0f, 5.0f, 0.0f, 75.0f, 0.0f)
        .ampEnvelope (30.0f, 300.0f, 85.0f, 350.0f)
        .lfo (1, 0, 5.2f, 1, 0.8f, false, 800.0f)
        .legato (120.0f)
        .reverb (55.0f, 40.0f, 22.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Edge: more triangle", 18, 30.0f, 0.0f)
        .finish (list, category, code, 2);

    // A square holds only odd harmonics, which gives the hollow, reed-like tone before any
    // filtering. The filter envelope rises over 40 and settles at 40 percent, and velocity (9)
    // adds to the cutoff (10), so harder notes open brighter.
    PresetBuilder ("Woodwind Square", "Square Lead",
                   "One hollow square through a gentle two-pole filter that opens with the breath of each note: a reedy, woody solo.")
        .genres ({ "Chamber Pop", "Game Music", "Indie" })
        .character ({ "Woody", "Hollow", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (1, 900.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (40.0f, 350.0f, 40.0f, 200.0f, 30.0f)
        .ampEnvelope (25.0f, 250.0f, 80.0f, 180.0f)
        .legato (40.0f)
        .modulation (9, 10, 25.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Width: fuller pulse", 7, 20.0f, 0.0f)
        .finish (list, category, code, 3);

    // Oscillator 2 restarts with oscillator 1, so the heard pitch stays with oscillator 1 while
    // the pitch of oscillator 2 shapes the tone. That is why the envelope, matrix slot 2 and macro
    // 2 all aim at 3, Osc 2 Pitch; aimed at 1 they would bend the note itself. Oscillator 1 is
    // mixed low, at 30 against 100.
    PresetBuilder ("Molten Sync", "Sync Lead",
                   "Oscillator 2 synced and swept by an envelope, aftertouch pushing the sweep further: a screaming, molten sync lead.")
        .genres ({ "Synth Rock", "Synthwave", "Electro" })
        .character ({ "Screaming", "Bright", "Expressive" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 5, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mod.sync", 1.0f)
        .filter (0, 4000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (2.0f, 400.0f, 90.0f, 200.0f)
        .modEnvelope3 (5.0f, 500.0f, 30.0f, 300.0f, 3, 35.0f)
        .matrixSlot2 (3, 20.0f)
        .legato (50.0f)
        .drive (20.0f, 60.0f, 100.0f)
        .syncedDelay (4, 25.0f, 15.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Sync: further sweep", 3, 15.0f, 0.0f)
        .finish (list, category, code, 4);

    // One of the two presets here that use poly, so chords can be held. The upper saw reaches its
    // octave through 4' instead of 8', not through semitones, and sits 5 cents flat at a level of
    // 55. Macro 2 lifts that level.
    PresetBuilder ("Stadium Saw", "Unison Lead",
                   "Six voices of detuned unison saws with an octave above, wide and bright enough to fill an arena.")
        .genres ({ "Trance", "EDM", "Synthwave" })
        .character ({ "Huge", "Wide", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, -5.0f, 55.0f, 50.0f, 0.0f)
        .unison (4, 18.0f, 80.0f)
        .filter (0, 6500.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (8.0f, 600.0f, 85.0f, 400.0f)
        .poly (6)
        .syncedDelay (6, 35.0f, 22.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Octave: more of the upper saw", 18, 30.0f, 0.0f)
        .finish (list, category, code, 5);

    // Oscillator 2 gets its lower octave from -12 semitones at 8'. The cutoff starts low at 1100,
    // and an envelope amount of 55 with an attack of 1 makes the snap. Resonance already stands at
    // 65, so macro 2 has less room than in the milder presets.
    PresetBuilder ("Red Wire", "Resonant Lead",
                   "A saw and a square through a ringing ladder filter whose envelope snaps open: a hot, resonant, biting lead.")
        .genres ({ "Synthwave", "Electro", "Cyberpunk" })
        .character ({ "Resonant", "Aggressive", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, -12, 4.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 1100.0f, 65.0f, 0.0f, 50.0f, 10.0f)
        .filterEnvelope (1.0f, 280.0f, 35.0f, 200.0f, 55.0f)
        .ampEnvelope (1.0f, 300.0f, 95.0f, 150.0f)
        .legato (30.0f)
        .modulation (9, 10, 30.0f, 0)
        .drive (35.0f, 55.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 6);

    // A long glide value of 220 goes with a vibrato delay of 900, so a slide is mostly over before
    // the pitch starts to waver. Macro 2 moves destination 1, Pitch, and therefore shifts both
    // oscillators together.
    PresetBuilder ("Silk Glide", "Portamento Lead",
                   "Triangle and soft saw sliding slowly from note to note, drifting gently under chorus and a roomy reverb.")
        .genres ({ "G-Funk", "West Coast", "Funk" })
        .character ({ "Smooth", "Gliding", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -6.0f, 35.0f, 50.0f, 0.0f)
        .filter (0, 1800.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (15.0f, 800.0f, 90.0f, 500.0f)
        .lfo (1, 0, 4.8f, 1, 1.0f, false, 900.0f)
        .legato (220.0f)
        .analogDna (35.0f, 10.0f, 30.0f)
        .chorus (0.6f, 40.0f, 30.0f)
        .reverb (65.0f, 55.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Bend: up a whole tone", 1, 8.0f, 0.0f)
        .finish (list, category, code, 7);

    // LFO 2 is a triangle on destination 7, Pulse Width, not on pitch. At 0.5 Hz one breath takes
    // two seconds, and its delay is 0 so the movement starts with the note. Macro 2 moves the same
    // destination, so both act on the base width of 15. Division 7 repeats every 500 ms at 120
    // BPM.
    PresetBuilder ("Thin Pulse", "Pulse Lead",
                   "A narrow pulse whose width a slow triangle breathes, with a snappy filter and a quarter-note echo.")
        .genres ({ "Synth-Pop", "New Wave", "80s Pop" })
        .character ({ "Thin", "Hypnotic", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 15.0f, 0.0f)
        .filter (0, 3000.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 200.0f, 60.0f, 150.0f, 20.0f)
        .ampEnvelope (1.0f, 250.0f, 75.0f, 120.0f)
        .lfo (1, 1, 0.5f, 7, 10.0f, false, 0.0f)
        .mono (20.0f, false)
        .syncedDelay (7, 40.0f, 20.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Width of the pulse", 7, 25.0f, 0.0f)
        .finish (list, category, code, 8);

    // Seven semitones are a frequency ratio of about 1.498, close to a pure 3:2, and the extra 2
    // cents bring it to almost exactly 1.5. Macro 2 raises the level of oscillator 2, so the
    // interval grows louder without changing its pitch.
    PresetBuilder ("Fifth Engine", "Interval Lead",
                   "A saw with a square a fifth above, both through a punchy envelope: every note rings out as a power interval.")
        .genres ({ "Prog Rock", "Synth Rock", "Synthwave" })
        .character ({ "Bold", "Bright", "Powerful" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 7, 2.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 2600.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (2.0f, 450.0f, 45.0f, 300.0f, 35.0f)
        .ampEnvelope (3.0f, 500.0f, 90.0f, 300.0f)
        .legato (40.0f)
        .syncedDelay (6, 25.0f, 16.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Fifth: louder upper voice", 18, 25.0f, 0.0f)
        .finish (list, category, code, 9);

    // The pluck comes from the filter, not from the loudness: the cutoff starts at 700, is thrown
    // open by an amount of 60 and falls within 180 to a sustain of 20, while the amplitude holds
    // at 70. The triangle at 4' supplies the upper octave.
    PresetBuilder ("Octave Hunter", "Octave Lead",
                   "Saw and triangle an octave apart, a plucky filter and a quick slide between notes: a funky hunting line.")
        .genres ({ "Funk", "Disco", "Electro" })
        .character ({ "Funky", "Punchy", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 4, 0, 0.0f, 65.0f, 50.0f, 0.0f)
        .filter (0, 700.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 180.0f, 20.0f, 120.0f, 60.0f)
        .ampEnvelope (1.0f, 350.0f, 70.0f, 100.0f)
        .mono (30.0f, false)
        .syncedDelay (4, 20.0f, 14.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 35.0f, 0.0f)
        .macro (2, "Octave", 18, 30.0f, 0.0f)
        .finish (list, category, code, 10);

    // Eighteen semitones are an octave plus a tritone, a ratio of about 2.83. Ring modulation
    // gives the sum and difference, near 3.83 and 1.83 times the played note, which fit no
    // harmonic series and so sound like a bell. The ring level of 60 stands above the plain sines
    // at 30 and 20, which keep a hint of the played pitch.
    PresetBuilder ("Ring Bell Lead", "Ring Mod Lead",
                   "Two sines a tritone and an octave apart ring-modulated into a bell that shimmers over a long tail.")
        .genres ({ "IDM", "Experimental", "Soundtrack" })
        .character ({ "Bell-Like", "Metallic", "Shimmering" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 18, 0.0f, 20.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 60.0f)
        .filter (0, 5000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (1.0f, 1400.0f, 40.0f, 900.0f)
        .mono (0.0f, false)
        .reverb (75.0f, 30.0f, 30.0f, 100.0f)
        .macro (1, "Shine: more ring", 24, 25.0f, 0.0f)
        .macro (2, "Tone", 10, 20.0f, 0.0f)
        .finish (list, category, code, 11);

    // Oscillator 3 is at level 0 because it is heard only through its modulation of oscillator 1.
    // Twelve semitones up it runs at twice the frequency, so the added partials fall on odd
    // harmonics and stay in tune. Modulation envelope 3 aims at 25 and decays to a sustain of 0,
    // which leaves the steady amount of 10 after the chiff.
    PresetBuilder ("Breath Flute", "FM Flute",
                   "A sine lightly frequency-modulated by oscillator 3, an envelope adding chiff at the start and breath noise around it.")
        .genres ({ "New Age", "World", "Chill" })
        .character ({ "Breathy", "Soft", "Pure" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 90.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 12, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 8.0f)
        .set ("syn.mod.fm", 10.0f)
        .filter (0, 2800.0f, 10.0f, 0.0f, 75.0f, 0.0f)
        .ampEnvelope (60.0f, 300.0f, 85.0f, 300.0f)
        .modEnvelope3 (1.0f, 150.0f, 0.0f, 100.0f, 25, 30.0f)
        .lfo (1, 0, 5.0f, 1, 0.6f, false, 600.0f)
        .legato (30.0f)
        .macro (1, "Breath: more noise", 23, 25.0f, 0.0f)
        .macro (2, "Edge: more FM", 25, 25.0f, 0.0f)
        .finish (list, category, code, 12);

    // The saws lie 12 cents apart, which beats at about 3 Hz at A 440. The filter attack of 60 is
    // slower than the amplitude attack of 20, so a note sounds first and brightens afterwards, as
    // brass does. Velocity raises the cutoff on top of that.
    PresetBuilder ("Brass Solo", "Brass Lead",
                   "Two saws with a swelling filter envelope and velocity on the cutoff: a heroic solo horn that blares when pushed.")
        .genres ({ "Funk", "Jazz", "Synth-Pop" })
        .character ({ "Brassy", "Heroic", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -12.0f, 85.0f, 50.0f, 0.0f)
        .filter (0, 800.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (60.0f, 600.0f, 55.0f, 250.0f, 45.0f)
        .ampEnvelope (20.0f, 500.0f, 90.0f, 220.0f)
        .lfo (1, 0, 5.4f, 1, 0.9f, false, 650.0f)
        .legato (25.0f)
        .modulation (9, 10, 20.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Blare: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 13);

    // A single triangle needs little filtering, since its overtones are already weak; the low
    // cutoff of 1600 takes most of the rest. Macro 1 adds to the noise, which starts at 3, and
    // macro 2 changes the rate of LFO 2, not its depth.
    PresetBuilder ("Analog Whistle", "Sine Lead",
                   "A pure triangle at 4' with a touch of air, gliding softly and trembling with a slow vibrato: a clear high whistle.")
        .genres ({ "Exotica", "Lo-Fi", "Soundtrack" })
        .character ({ "High", "Clear", "Gentle" })
        .range ("C4-C7")
        .oscillator (0, 1, 4, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 3.0f)
        .filter (0, 1600.0f, 0.0f, 0.0f, 100.0f, 0.0f)
        .ampEnvelope (45.0f, 200.0f, 95.0f, 400.0f)
        .lfo (1, 0, 6.0f, 1, 1.5f, false, 500.0f)
        .legato (80.0f)
        .reverb (50.0f, 60.0f, 20.0f, 100.0f)
        .macro (1, "Air: more noise", 23, 20.0f, 0.0f)
        .macro (2, "Vibrato speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 14);

    // The glide of 300, the vibrato depth of 2 and the amplitude attack of 120 are the largest in
    // this list, which hides the start of each note. Both oscillators are sines, so macro 2 adds a
    // clean octave at 4' and no further overtones.
    PresetBuilder ("Distant Theremin", "Theremin",
                   "A sine sliding a long way between notes, a faint octave above and a wide wavering vibrato in a far hall.")
        .genres ({ "Sci-Fi", "Soundtrack", "Psychedelic" })
        .character ({ "Eerie", "Vocal", "Sliding" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 5.0f, 15.0f, 50.0f, 0.0f)
        .filter (0, 4500.0f, 0.0f, 0.0f, 100.0f, 0.0f)
        .ampEnvelope (120.0f, 500.0f, 100.0f, 700.0f)
        .lfo (1, 0, 4.5f, 1, 2.0f, false, 900.0f)
        .legato (300.0f)
        .reverb (85.0f, 50.0f, 40.0f, 100.0f)
        .macro (1, "Vibrato speed", 28, 30.0f, 0.0f)
        .macro (2, "Octave: more of the upper sine", 18, 35.0f, 0.0f)
        .finish (list, category, code, 15);

    // The sustain of 100 keeps the level going into the distortion steady, so the drive does not
    // fade while a note is held. The resonance of 35 comes on top of a filter drive of 25, and
    // macro 2 raises that resonance, destination 11.
    PresetBuilder ("Overdrive Solo", "Distorted Lead",
                   "Two fat saws driven hard into distortion with a resonant edge: the screaming guitar-like solo.")
        .genres ({ "Metal", "Synth Rock", "Industrial" })
        .character ({ "Distorted", "Screaming", "Aggressive" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, 6.0f, 100.0f, 50.0f, 0.0f)
        .filter (0, 3200.0f, 35.0f, 0.0f, 50.0f, 25.0f)
        .ampEnvelope (2.0f, 300.0f, 100.0f, 200.0f)
        .lfo (1, 0, 5.8f, 1, 1.0f, false, 550.0f)
        .legato (30.0f)
        .distortion (1, 70.0f, 60.0f, 100.0f)
        .syncedDelay (6, 30.0f, 15.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Scream: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 16);

    // Resonance 75 and envelope amount 65 are the highest filter settings in this list, and the
    // envelope falls to a sustain of 10, so each sweep ends almost closed. This is the one call of
    // mono here that passes true. The range stops at C5, an octave below the other presets that
    // start at C3.
    PresetBuilder ("Acid Solo", "Acid Lead",
                   "One saw through a squelching resonant filter with a snappy envelope and sliding legato notes, lightly driven.")
        .genres ({ "Acid", "Acid House", "Acid Techno" })
        .character ({ "Squelchy", "Resonant", "Raw" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (0, 700.0f, 75.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 10.0f, 150.0f, 65.0f)
        .ampEnvelope (1.0f, 300.0f, 85.0f, 90.0f)
        .mono (60.0f, true)
        .drive (45.0f, 50.0f, 100.0f)
        .syncedDelay (4, 45.0f, 20.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 40.0f, 0.0f)
        .macro (2, "Sharpness", 11, 20.0f, 0.0f)
        .finish (list, category, code, 17);

    // The pulse is 9 cents sharp, which beats at about 2.3 Hz at A 440 and widens the chord before
    // the chorus. The filter attack of 90 is longer than the amplitude attack of 40, which makes
    // the swell. Six voices replace the glide of the solo presets.
    PresetBuilder ("Poly Brass Lead", "Poly Lead",
                   "Six voices of saw and pulse with a slow filter swell and chorus: brass chords that can still carry the tune.")
        .genres ({ "80s Pop", "Synth-Pop", "Synthwave" })
        .character ({ "Brassy", "Full", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 9.0f, 70.0f, 35.0f, 0.0f)
        .filter (0, 1300.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (90.0f, 800.0f, 60.0f, 400.0f, 40.0f)
        .ampEnvelope (40.0f, 700.0f, 85.0f, 450.0f)
        .poly (6)
        .chorus (0.8f, 35.0f, 35.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Swell: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 18);

    // The oscillator is wave 4, the pulse, at a width of 38. That stays near a square but lets
    // some even harmonics through, which an exact square would cancel. Macro 2 raises the noise
    // from its 6.
    PresetBuilder ("Hollow Clarinet", "Woodwind Lead",
                   "A lone square through a soft two-pole filter, breath noise and a gentle late vibrato: a hollow reed.")
        .genres ({ "Indie", "Lo-Fi", "Electronica" })
        .character ({ "Reedy", "Hollow", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 38.0f, 0.0f)
        .set ("syn.mix.noise", 6.0f)
        .filter (1, 1400.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (30.0f, 400.0f, 70.0f, 250.0f, 15.0f)
        .ampEnvelope (35.0f, 300.0f, 90.0f, 200.0f)
        .lfo (1, 0, 4.7f, 1, 0.7f, false, 850.0f)
        .legato (25.0f)
        .modulation (9, 10, 22.0f, 0)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Breath", 23, 20.0f, 0.0f)
        .finish (list, category, code, 19);

    // Modulation envelope 3 aims at Pitch with a sustain of 0, so after its decay of 120 every
    // note lands on the played key. Any other sustain would leave held notes out of tune.
    // Oscillator 2 runs an octave up and 4 cents flat, and moves with the same sweep.
    PresetBuilder ("Laser Lead", "Zap Lead",
                   "An envelope throws the pitch down from above at every note: square and saw zapping like a laser cannon.")
        .genres ({ "Game Music", "Electro", "Synthwave" })
        .character ({ "Zappy", "Cutting", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 12, -4.0f, 50.0f, 50.0f, 0.0f)
        .modEnvelope3 (1.0f, 120.0f, 0.0f, 80.0f, 1, 60.0f)
        .filter (0, 5500.0f, 30.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 250.0f, 60.0f, 120.0f)
        .mono (0.0f, false)
        .syncedDelay (6, 35.0f, 18.0f, 55.0f, true)
        .macro (1, "Laser: longer swoop", 1, 20.0f, 0.0f)
        .macro (2, "Cutoff", 10, 25.0f, 0.0f)
        .finish (list, category, code, 20);

    // Filter type 4 is the band-pass: it lets through a band around the cutoff, so moving the
    // cutoff moves the body of the sound instead of just brightening it. The envelope, velocity
    // and macro 1 all add to that one position, which starts at 600.
    PresetBuilder ("Wah Solo", "Wah Lead",
                   "Saw and square through a band-pass that an envelope sweeps up like a wah pedal, velocity pushing it further.")
        .genres ({ "Funk", "Blaxploitation", "G-Funk" })
        .character ({ "Talking", "Vocal", "Moving" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, -3.0f, 60.0f, 50.0f, 0.0f)
        .filter (4, 600.0f, 55.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (20.0f, 450.0f, 30.0f, 250.0f, 50.0f)
        .ampEnvelope (3.0f, 350.0f, 90.0f, 180.0f)
        .legato (20.0f)
        .modulation (9, 10, 28.0f, 0)
        .macro (1, "Pedal: where the wah sits", 10, 35.0f, 0.0f)
        .macro (2, "Sharpness", 11, 25.0f, 0.0f)
        .finish (list, category, code, 21);

    // In the comb filter, type 7, the cutoff sets the tuning and the resonance the length of the
    // ring, so macros 10 and 11 do something different here than in a low-pass preset. The pulse
    // at a width of 25 lacks every fourth harmonic.
    PresetBuilder ("Comb Lead", "Metallic Lead",
                   "A pulse struck through a tuned comb filter that rings like a plucked metal string, echoing in dotted eighths.")
        .genres ({ "IDM", "Techno", "Experimental Pop" })
        .character ({ "Metallic", "Unusual", "Plucked" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 25.0f, 0.0f)
        .filter (7, 1200.0f, 70.0f, 0.0f, 100.0f, 0.0f)
        .ampEnvelope (1.0f, 700.0f, 50.0f, 400.0f)
        .mono (0.0f, false)
        .syncedDelay (4, 40.0f, 22.0f, 55.0f, true)
        .macro (1, "Ring: longer resonance", 11, 20.0f, 0.0f)
        .macro (2, "Tuning of the comb", 10, 30.0f, 0.0f)
        .finish (list, category, code, 22);

    // The modulation call ends in 13, Aftertouch, where the others in this list pass 0: LFO 1
    // reaches Pitch only as far as the key is pressed. Matrix slot 2 takes just a destination and
    // an amount, here cutoff by 30. No LFO is set up in this chain, unlike in the presets with a
    // delayed vibrato.
    PresetBuilder ("Pressure Solo", "Expressive Lead",
                   "Aftertouch brings in the vibrato and opens the filter: start a note plain, then press into it to make it sing.")
        .genres ({ "Fusion", "Prog", "Soundtrack" })
        .character ({ "Expressive", "Singing", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 8.0f, 70.0f, 40.0f, 0.0f)
        .filter (0, 1500.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (5.0f, 400.0f, 90.0f, 250.0f)
        .modulation (1, 1, 3.0f, 13)
        .matrixSlot2 (10, 30.0f)
        .legato (40.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Bite", 11, 30.0f, 0.0f)
        .finish (list, category, code, 23);

    // With the formant filter, type 6, the cutoff chooses the vowel, so the filter envelope glides
    // between vowels and macro 1 shifts them. Noise at 15 feeds the same filter and takes on the
    // vowel, which makes it sound like breath.
    PresetBuilder ("Vowel Voice", "Formant Lead",
                   "A bright saw pair through the formant filter, an envelope moving the vowel and breath noise: a singing synthetic voice.")
        .genres ({ "Electronica", "Electro Pop", "Pop" })
        .character ({ "Vocal", "Breathy", "Nasal" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 5.0f, 60.0f, 30.0f, 0.0f)
        .set ("syn.mix.noise", 15.0f)
        .filter (6, 900.0f, 45.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (80.0f, 700.0f, 40.0f, 350.0f, 30.0f)
        .ampEnvelope (30.0f, 400.0f, 90.0f, 300.0f)
        .lfo (1, 0, 5.5f, 1, 1.1f, false, 750.0f)
        .legato (60.0f)
        .macro (1, "Vowel", 10, 35.0f, 0.0f)
        .macro (2, "Breath", 23, 25.0f, 0.0f)
        .finish (list, category, code, 24);

    // LFO 2 uses shape 6, Smooth Random, at 0.8 with no delay, so the pitch wanders from the first
    // moment instead of showing a regular vibrato. Macro 2 changes its rate: the drift gets
    // faster, not wider. The second saw is 12 cents sharp, so the two never settle.
    PresetBuilder ("Drift Lead", "Vintage Lead",
                   "Two saws wandering out of tune on a smooth random drift, warmly filtered and tilted by a vintage tone curve.")
        .genres ({ "Synthwave", "Soundtrack", "Ambient" })
        .character ({ "Vintage", "Wobbly", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 12.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 1200.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (10.0f, 600.0f, 85.0f, 350.0f)
        .lfo (1, 6, 0.8f, 1, 0.5f, false, 0.0f)
        .legato (60.0f)
        .analogDna (60.0f, 25.0f, 45.0f)
        .eq (3.0f, 2500.0f, -2.0f, -4.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Wobble: faster wander", 28, 35.0f, 0.0f)
        .finish (list, category, code, 25);

    // The square stays at 100 while the saw enters at 40 and 10 cents sharp, giving the phaser
    // both odd and even harmonics to sweep. Macro 2 raises that saw. The phaser rate of 0.3 is far
    // slower than the vibrato at 5, so the two movements stay distinct.
    PresetBuilder ("Phase Glider", "Phaser Lead",
                   "A square and a saw gliding smoothly through a slow, deep phaser: a liquid lead that swirls as it holds.")
        .genres ({ "Space Disco", "Italo Disco", "Progressive" })
        .character ({ "Liquid", "Watery", "Smooth" })
        .range ("C3-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 10.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 2400.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (12.0f, 500.0f, 90.0f, 400.0f)
        .lfo (1, 0, 5.0f, 1, 0.8f, false, 700.0f)
        .legato (90.0f)
        .phaser (0.3f, 70.0f, 55.0f, 60.0f)
        .reverb (60.0f, 45.0f, 22.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Edge: more saw", 18, 35.0f, 0.0f)
        .finish (list, category, code, 26);

    // Oscillator 1 modulates oscillator 2, so the grit is heard in the square an octave down,
    // while the triangle stays plain. The fixed amount of 25, the mod wheel (12) and macro 2 all
    // add up on destination 26. Lowering the level of oscillator 2 would hide the effect of all
    // three.
    PresetBuilder ("Cross Talk", "Cross Mod Lead",
                   "Oscillator 1 cross-modulating a square an octave down, the mod wheel grinding it further: a gritty digital growl.")
        .genres ({ "EBM", "Synthwave", "Soundtrack" })
        .character ({ "Gritty", "Edgy", "Digital" })
        .range ("C3-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, -12, 0.0f, 70.0f, 50.0f, 0.0f)
        .set ("syn.mod.cross", 25.0f)
        .filter (0, 2000.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (2.0f, 350.0f, 85.0f, 150.0f)
        .modulation (12, 26, 40.0f, 0)
        .mono (20.0f, false)
        .drive (30.0f, 45.0f, 100.0f)
        .syncedDelay (6, 20.0f, 12.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Grit: more cross modulation", 26, 25.0f, 0.0f)
        .finish (list, category, code, 27);

    // Oscillator 1 is set to 0 first, so the digital square plays alone. Wave 3 is that
    // oscillator's square, as it has no pulse. The cutoff stands high at 12000, so macro 1 has a
    // negative amount and darkens the tone as it is turned up. A bend range of 12 gives the wheel
    // a full octave.
    PresetBuilder ("Pixel Hero", "Chip Lead",
                   "A bare digital square at 4' with a fast game-console vibrato and an octave of bend: the hero theme of an old cartridge.")
        .genres ({ "Chiptune", "Bitpop", "Game Music" })
        .character ({ "Playful", "Catchy", "Retro" })
        .range ("C4-C7")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 4, 0.0f, 100.0f, 0.0f)
        .filter (0, 12000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 150.0f, 80.0f, 60.0f)
        .lfo (1, 1, 7.5f, 1, 1.0f, false, 250.0f)
        .mono (0.0f, false)
        .set ("syn.voice.bendRange", 12.0f)
        .macro (1, "Tone: rounder", 10, -40.0f, 0.0f)
        .macro (2, "Vibrato speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 28);

    // The movement comes from syncedLfo with shape 1, triangle, on destination 10, so it follows
    // the tempo and not the notes. Oscillator 2 adds a fifth, 7 semitones up, at a level of 45.
    // The dotted quarter of division 9 lasts 750 ms at 120 BPM, which leaves room between the
    // repeats.
    PresetBuilder ("Mono Sweep", "Sweeping Lead",
                   "Saw and pulse under a slow two-bar triangle on the cutoff, echoing in dotted quarters: a lead that sweeps as it holds.")
        .genres ({ "Progressive House", "Trance", "Game Music" })
        .character ({ "Swelling", "Spacious", "Open" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 7, 0.0f, 45.0f, 45.0f, 0.0f)
        .filter (0, 1000.0f, 40.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (20.0f, 900.0f, 95.0f, 600.0f)
        .syncedLfo (1, 1, 1, 10, 25.0f)
        .legato (40.0f)
        .syncedDelay (9, 45.0f, 25.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Sweep depth: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 29);

    // Detunes of -4 and +4 cents keep the pair centred on the true pitch while lying 8 cents off
    // an exact octave. The pans of -20 and 20 mirror each other in the same way. The upper saw is
    // quieter at 60, and macro 2 raises it, which also pulls the image towards its side.
    PresetBuilder ("Twin Lead", "Layered Lead",
                   "Two saws doubled an octave apart and panned a little, tight glide and vibrato: a layered unison solo.")
        .genres ({ "Pop", "Synth-Pop", "Game Music" })
        .character ({ "Doubled", "Present", "Smooth" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, -4.0f, 100.0f, 50.0f, -20.0f)
        .oscillator (1, 2, 4, 0, 4.0f, 60.0f, 50.0f, 20.0f)
        .filter (0, 3000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (10.0f, 400.0f, 70.0f, 300.0f, 20.0f)
        .ampEnvelope (5.0f, 450.0f, 90.0f, 280.0f)
        .lfo (1, 0, 5.9f, 1, 0.7f, false, 600.0f)
        .mono (15.0f, false)
        .syncedDelay (6, 30.0f, 20.0f, 60.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Upper voice", 18, 30.0f, 0.0f)
        .finish (list, category, code, 30);
}

} // namespace solvantrix
