// The 25 Classic Leads presets: the leads of rock, pop and dance music and the synthesizer imitations of
// solo instruments. Most glide legato on LFO 2's delayed vibrato; the stabs and plucks play six or eight
// voices. Choice indexes: waves 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse; filter modes 0 Ladder LP 24,
// 1 Ladder LP 12, 2 SVF LP, 6 Formant, 7 Comb; LFO shapes 0 Sine, 1 Triangle, 3 Saw Down, 4 Square; delay
// divisions 4 "1/8", 5 "1/8 T", 6 "1/8 D", 7 "1/4", 9 "1/4 D"; wavetable 5 Drawbars; sources 9 Velocity,
// 12 Mod Wheel; destinations 1 Pitch, 3 Osc 2 Pitch, 7 Pulse Width, 8 WT Position, 10 Cutoff 1,
// 11 Resonance 1, 15 Amplitude, 18 Osc 2 Level, 23 Noise Level, 28 LFO 2 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Fills the caller's list with 25 presets, one statement each. A chain starts from a temporary
// PresetBuilder holding the name, type and description, adds sound settings call by call, and ends
// in finish, which takes the list, the shared category and code, and the preset's number. Those
// numbers run from 1 to 25 without gap or repeat, in the order of the statements. Each chain picks
// one voice mode, legato, mono or poly, and assigns two macros. Chains share no other state, so a
// sound can be edited without touching its neighbours.
void addClassicLeadsPresets (std::vector<PresetEntry>& list)
{
    // The category and the code below are passed to all 25 finish calls, so changing the text here
    // changes it for the whole group at once.
    const juce::String category ("Classic Leads");
    const juce::String code ("CL");

    // Oscillator and LFO indexes count from zero: oscillator (1, ...) is Osc 2, which destination
    // 18 addresses, and lfo (1, ...) is LFO 2. The third oscillator argument sets the octave, 4
    // sounding one above 8. The vibrato runs at 5.4 Hz on destination 1, Pitch, and waits 800 ms,
    // so quick notes stay straight and long ones bloom. The 130 ms in legato is the glide time,
    // and a bend range of 7 semitones lets the wheel reach a fifth.
    PresetBuilder ("Prism Solo", "Prog Lead",
                   "A saw and a square an octave apart with a slow glide and a vibrato that blooms: the soaring portamento solo of prog rock.")
        .genres ({ "Prog Rock", "Symphonic Rock", "Fusion" })
        .character ({ "Soaring", "Singing", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 4, 0, 3.0f, 55.0f, 50.0f, 0.0f)
        .oscillator (2, 2, 8, 0, -6.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 1900.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (10.0f, 600.0f, 60.0f, 300.0f, 25.0f)
        .ampEnvelope (6.0f, 400.0f, 92.0f, 300.0f)
        .lfo (1, 0, 5.4f, 1, 1.2f, false, 800.0f)
        .legato (130.0f)
        .set ("syn.voice.bendRange", 7.0f)
        .syncedDelay (7, 25.0f, 15.0f, 55.0f, true)
        .reverb (55.0f, 45.0f, 12.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Octave: more of the square", 18, 35.0f, 0.0f)
        .finish (list, category, code, 1);

    // Oscillators 2 and 3 are detuned to opposite sides of oscillator 1, +6 and -7, so the stack
    // beats without pulling the chord sharp or flat as a whole. The filter envelope peaks after 15
    // ms, later than the 8 ms of the amplitude, which is what makes the swell audible on each
    // chord. Eight voices leave room for two-handed chords.
    PresetBuilder ("Victory Stab", "Brass Stab",
                   "Two saws and a pulse under a bright filter swell on every chord, warmly detuned: the stadium brass stab of the big chorus.")
        .genres ({ "AOR", "80s Rock", "Arena Pop" })
        .character ({ "Triumphant", "Blaring", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 6.0f, 45.0f, 50.0f, 0.0f)
        .oscillator (2, 4, 8, 0, -7.0f, 60.0f, 40.0f, 0.0f)
        .filter (0, 1400.0f, 15.0f, 0.0f, 50.0f, 10.0f)
        .filterEnvelope (15.0f, 450.0f, 45.0f, 250.0f, 45.0f)
        .ampEnvelope (8.0f, 500.0f, 80.0f, 300.0f)
        .poly (8)
        .analogDna (25.0f, 20.0f, 30.0f)
        .chorus (0.7f, 35.0f, 30.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Octave", 18, 35.0f, 0.0f)
        .finish (list, category, code, 2);

    // With sync on, oscillator 2 restarts with each cycle of oscillator 1, so raising its pitch
    // changes the timbre while the note heard stays that of oscillator 1. That is why the mod
    // wheel (source 12) and macro 2 both aim at destination 3, Osc 2 Pitch, and not at destination
    // 1, which would bend the note. The synced oscillator stands at 100 against 40 for its master,
    // so the tearing tone dominates the mix.
    PresetBuilder ("Chrome Sync", "Sync Lead",
                   "Oscillator 2 hard-synced a fifth up, the mod wheel tearing its pitch further, over a chorus and an eighth-note echo.")
        .genres ({ "Synthwave", "Electro", "Euro Disco" })
        .character ({ "Screaming", "Tearing", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 40.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mod.sync", 1.0f)
        .filter (0, 5000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (2.0f, 700.0f, 40.0f, 300.0f, 30.0f)
        .ampEnvelope (2.0f, 500.0f, 90.0f, 250.0f)
        .modulation (12, 3, 25.0f, 0)
        .legato (60.0f)
        .chorus (0.5f, 25.0f, 20.0f)
        .syncedDelay (4, 30.0f, 16.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Sync: further", 3, 20.0f, 0.0f)
        .finish (list, category, code, 3);

    // No filter envelope is set, so the tone stays even and the expression comes from pitch: a 250
    // ms glide, a 900 ms wait before the vibrato and a bend range of 12 semitones. Macro 1 works
    // on destination 28, the rate of LFO 2, and so speeds up the vibrato without deepening it.
    // Macro 2 raises the pitch itself.
    PresetBuilder ("Sunset Whistle", "G-Funk Lead",
                   "A high sine with a touch of triangle sliding lazily between notes, a slow vibrato and an octave of bend: the West Coast whistle.")
        .genres ({ "G-Funk", "West Coast Hip-Hop", "Funk" })
        .character ({ "High", "Lazy", "Smooth" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 4.0f, 25.0f, 50.0f, 0.0f)
        .filter (1, 2500.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (25.0f, 300.0f, 95.0f, 350.0f)
        .lfo (1, 0, 5.2f, 1, 1.4f, false, 900.0f)
        .legato (250.0f)
        .set ("syn.voice.bendRange", 12.0f)
        .reverb (55.0f, 50.0f, 18.0f, 100.0f)
        .macro (1, "Vibrato speed", 28, 25.0f, 0.0f)
        .macro (2, "Bend: up a whole tone", 1, 8.0f, 0.0f)
        .finish (list, category, code, 4);

    // Unison multiplies with polyphony: seven saws per voice and eight voices make 56 saws from
    // oscillator 1 alone on a full chord, so raising either number costs processing quickly. The
    // cutoff starts high, at 7000 Hz, because the width comes from detune and spread and needs no
    // filter movement. Delay division 6 is a dotted eighth, 375 ms at 120 BPM.
    PresetBuilder ("Arena Supersaw", "Supersaw",
                   "Seven detuned saws per voice with an octave above, spread wide, echoing in dotted eighths into a big hall.")
        .genres ({ "Trance", "EDM", "Melodic House" })
        .character ({ "Huge", "Wide", "Euphoric" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 5.0f, 50.0f, 50.0f, 0.0f)
        .unison (7, 25.0f, 90.0f)
        .filter (0, 7000.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (10.0f, 800.0f, 90.0f, 500.0f)
        .poly (8)
        .syncedDelay (6, 35.0f, 22.0f, 55.0f, true)
        .reverb (75.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Octave", 18, 30.0f, 0.0f)
        .finish (list, category, code, 5);

    // Both envelopes have a sustain of 0, so a held key dies away like a plucked string. The
    // filter closes in 220 ms while the amplitude takes 350 ms, so each note turns dull before it
    // goes silent; lengthening the filter decay past the amplitude decay would lose that snap.
    // Three unison voices on eight notes come to 24 layers. The echo and reverb fill the gaps that
    // the short notes leave.
    PresetBuilder ("Pluck Anthem", "Trance Pluck",
                   "Saw and square through a resonant filter that snaps shut, three unison voices and a dotted echo: the anthem pluck.")
        .genres ({ "Trance", "Progressive", "Psytrance" })
        .character ({ "Plucked", "Euphoric", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, -8.0f, 60.0f, 50.0f, 0.0f)
        .unison (3, 15.0f, 70.0f)
        .filter (0, 600.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 220.0f, 0.0f, 180.0f, 60.0f)
        .ampEnvelope (1.0f, 350.0f, 0.0f, 250.0f)
        .poly (8)
        .set ("syn.volume", 0.0f)
        .syncedDelay (6, 45.0f, 28.0f, 55.0f, true)
        .reverb (70.0f, 45.0f, 22.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Pluck length", 11, 25.0f, 0.0f)
        .finish (list, category, code, 6);

    // The mix level of analog oscillator 1 is set to 0 because the digital square takes its place.
    // Oscillator 2, a 25 percent pulse 12 semitones up, also rests at level 0 and is heard when
    // something raises it: LFO 2, a square at 12 Hz aimed at destination 18, flicks the octave in
    // and out, which gives the arpeggio effect without moving the pitch. Macro 1 raises the same
    // level. The cutoff of 15000 Hz leaves the tone nearly untouched, yet the filter has to stay
    // because macro 2 pulls it down by a negative amount.
    PresetBuilder ("8-Bit Knight", "Chip Lead",
                   "A digital square with a quick arpeggio-like vibrato and no filter: the console hero theme.")
        .genres ({ "Chiptune", "Game Music", "8-Bit" })
        .character ({ "Digital", "Bright", "Nostalgic" })
        .range ("C4-C7")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 8, 0.0f, 100.0f, 0.0f)
        .oscillator (1, 4, 8, 12, 0.0f, 0.0f, 25.0f, 0.0f)
        .filter (0, 15000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 150.0f, 90.0f, 60.0f)
        .lfo (1, 4, 12.0f, 18, 30.0f, false, 0.0f)
        .mono (0.0f, false)
        .macro (1, "Duty: thinner pulse octave", 18, 40.0f, 0.0f)
        .macro (2, "Tone: rounder", 10, -40.0f, 0.0f)
        .finish (list, category, code, 7);

    // The slow swell comes from two attacks: 90 ms for the amplitude and 120 ms for the filter, so
    // the brightness arrives slightly after the loudness. Filter mode 1 has a gentler slope than
    // the four-pole mode 0, which keeps some edge on the saw even from a cutoff of 700 Hz. The
    // long release of 700 ms lets chords overlap, and the eight voices give those tails room.
    PresetBuilder ("Rain City Brass", "Noir Brass",
                   "Low saw and pulse chords that swell slowly through a soft two-pole filter, drifting under chorus in a wet night hall.")
        .genres ({ "Soundtrack", "Jazz", "Darkwave" })
        .character ({ "Melancholy", "Cinematic", "Swelling" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 8.0f, 70.0f, 35.0f, 0.0f)
        .filter (1, 700.0f, 10.0f, 0.0f, 40.0f, 0.0f)
        .filterEnvelope (120.0f, 900.0f, 55.0f, 500.0f, 35.0f)
        .ampEnvelope (90.0f, 900.0f, 85.0f, 700.0f)
        .poly (8)
        .analogDna (40.0f, 25.0f, 45.0f)
        .chorus (0.4f, 40.0f, 35.0f)
        .reverb (80.0f, 60.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Swell: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 8);

    // In formant mode the cutoff chooses the vowel instead of plain brightness. The envelope, the
    // mod wheel and macro 1 all act on that one value, destination 10, so a note speaks by itself
    // and the player can open it further. Macro 2 raises the resonance and sharpens the vowel. The
    // low starting point of 300 Hz leaves them room to move upwards.
    PresetBuilder ("Talkbox Glide", "Talk Box",
                   "Saw and pulse through a low formant filter that an envelope and the mod wheel open into vowels, gliding and bending an octave.")
        .genres ({ "Funk", "Electro-Funk", "G-Funk" })
        .character ({ "Talking", "Funky", "Vocal" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 5.0f, 70.0f, 30.0f, 0.0f)
        .filter (6, 300.0f, 55.0f, 0.0f, 30.0f, 0.0f)
        .filterEnvelope (30.0f, 400.0f, 40.0f, 250.0f, 40.0f)
        .ampEnvelope (5.0f, 300.0f, 90.0f, 150.0f)
        .legato (70.0f)
        .set ("syn.voice.bendRange", 12.0f)
        .modulation (12, 10, 30.0f, 0)
        .macro (1, "Vowel", 10, 35.0f, 0.0f)
        .macro (2, "Mouth: sharper", 11, 25.0f, 0.0f)
        .finish (list, category, code, 9);

    // The pulse is oscillator 1 here, at a width of 35, so macro 2 can reshape it through
    // destination 7, Pulse Width, while the saw below it stays steady. Delay division 9 is a
    // dotted quarter, 750 ms at 120 BPM, long enough for the echoes to answer a phrase instead of
    // thickening each note.
    PresetBuilder ("Midnight Solo", "Synthwave Lead",
                   "A hollow pulse and a saw under a soft envelope and vibrato, chorused and echoing in dotted quarters down a neon street.")
        .genres ({ "Synthwave", "Retrowave", "Outrun" })
        .character ({ "Nostalgic", "Expressive", "Warm" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 35.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 7.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 2600.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (10.0f, 600.0f, 55.0f, 350.0f, 20.0f)
        .ampEnvelope (8.0f, 500.0f, 90.0f, 400.0f)
        .lfo (1, 0, 5.6f, 1, 0.9f, false, 700.0f)
        .legato (80.0f)
        .chorus (0.6f, 45.0f, 35.0f)
        .syncedDelay (9, 35.0f, 20.0f, 55.0f, true)
        .reverb (70.0f, 50.0f, 24.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Width of the pulse", 7, 25.0f, 0.0f)
        .finish (list, category, code, 10);

    // The bounce comes from a 1 ms attack and a 300 ms filter decay that falls to a sustain of 30
    // while the amplitude holds at 70, so a held note stays loud but loses its bright front. Macro
    // 2 adds to a resonance already at 35, making that fall more vocal.
    PresetBuilder ("Italo Hero", "Italo Lead",
                   "Saw and an octave square with a bouncy resonant envelope, six voices and a bright eighth-note echo: a catchy disco hook.")
        .genres ({ "Italo Disco", "Hi-NRG", "Synthwave" })
        .character ({ "Catchy", "Bouncy", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 4, 0, 4.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 1800.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 30.0f, 200.0f, 40.0f)
        .ampEnvelope (1.0f, 400.0f, 70.0f, 200.0f)
        .poly (6)
        .syncedDelay (4, 40.0f, 25.0f, 60.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Pop: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 11);

    // The clipper flattens level differences, so the amplitude sustain is 100 and the movement is
    // left to the filter and the vibrato. The glide is just 10 ms, enough to join legato notes
    // without an audible slide. Macro 2 raises the square, and as both oscillators reach the
    // distortion together, it changes the grit as well as the balance.
    PresetBuilder ("Fuzz Pedal", "Fuzz Lead",
                   "Saw and square clipped hard like a fuzz box, a quick legato and a guitarist's vibrato: a raw garage solo.")
        .genres ({ "Rock", "Stoner", "Garage Rock" })
        .character ({ "Fuzzy", "Distorted", "Raw" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, 6.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 3000.0f, 20.0f, 0.0f, 50.0f, 20.0f)
        .filterEnvelope (1.0f, 300.0f, 70.0f, 200.0f, 20.0f)
        .ampEnvelope (1.0f, 300.0f, 100.0f, 200.0f)
        .lfo (1, 0, 5.8f, 1, 1.0f, false, 500.0f)
        .legato (10.0f)
        .distortion (0, 85.0f, 50.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Edge", 18, 25.0f, 0.0f)
        .finish (list, category, code, 12);

    // Breath has two parts: a steady noise level of 14, and a burst from envelope 3 to destination
    // 23 that fades within about 80 ms because its sustain is 0. The delay is set field by field
    // since syncedDelay picks note divisions, while this echo must stay at 220 ms whatever the
    // tempo. For that, sync has to be 0, with the time given directly.
    PresetBuilder ("Pan Breath", "Pan Flute",
                   "A sine with lots of breath noise, a gentle attack and short echoes: a pan flute over the mountains.")
        .genres ({ "World", "New Age", "Andean" })
        .character ({ "Breathy", "Airy", "Soft" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 4, 0, 0.0f, 15.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 14.0f)
        .filter (0, 3500.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (45.0f, 300.0f, 85.0f, 300.0f)
        .modEnvelope3 (5.0f, 80.0f, 0.0f, 50.0f, 23, 20.0f)
        .lfo (1, 0, 5.0f, 1, 0.6f, false, 600.0f)
        .legato (20.0f)
        .set ("syn.fx.delay.on", 1.0f)
        .set ("syn.fx.delay.sync", 0.0f)
        .set ("syn.fx.delay.time", 220.0f)
        .set ("syn.fx.delay.feedback", 30.0f)
        .set ("syn.fx.delay.tone", 50.0f)
        .set ("syn.fx.delay.pingpong", 1.0f)
        .set ("syn.fx.delay.mix", 18.0f)
        .reverb (65.0f, 50.0f, 20.0f, 100.0f)
        .macro (1, "Breath", 23, 20.0f, 0.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 13);

    // The wavetable replaces analog oscillator 1, whose mix level is therefore 0. Position 40
    // picks the drawbar blend, and macro 1 shifts it through destination 8. An organ key is on or
    // off, hence the sustain of 100 and the very short attack and release. The chorus at 3.5 Hz is
    // far faster than in the other presets here, which range from 0.4 to 0.8 Hz, because it stands
    // in for a turning speaker.
    PresetBuilder ("Rock Organ", "Organ Lead",
                   "Drawbar waves played through a driven amp and a fast chorus like a spinning speaker, with a breath of key noise.")
        .genres ({ "Rock", "Psychedelic", "Blues Rock" })
        .character ({ "Gritty", "Thick", "Warm" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (5, 40.0f, 100.0f, 8, 0.0f, 0.0f)
        .set ("syn.mix.noise", 3.0f)
        .filter (0, 9000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (2.0f, 100.0f, 100.0f, 80.0f)
        .poly (8)
        .drive (40.0f, 55.0f, 100.0f)
        .chorus (3.5f, 50.0f, 40.0f)
        .macro (1, "Drawbars: brighter", 8, 30.0f, 0.0f)
        .macro (2, "Click", 23, 20.0f, 0.0f)
        .finish (list, category, code, 14);

    // A comb filter rings at a pitch set by its cutoff, so the resonance of 65 acts as the length
    // of the string's ring, and macro 2 lengthens it through destination 11. Noise at 10 gives the
    // comb a broad signal to excite it. The amplitude decays over 900 ms to a sustain of 70, and
    // the vibrato waits a full second, so the pluck is heard first and the singing tone after it.
    PresetBuilder ("Synth Guitar", "Guitar-Like Lead",
                   "A saw and a square struck through a ringing comb filter fed with a little noise, lightly clipped, with a late vibrato and a quarter echo.")
        .genres ({ "Fusion", "80s Pop", "Synth-Pop" })
        .character ({ "Plucked", "Sustaining", "Expressive" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, -5.0f, 40.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 10.0f)
        .filter (7, 1500.0f, 65.0f, 0.0f, 100.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 30.0f, 200.0f, 30.0f)
        .ampEnvelope (1.0f, 900.0f, 70.0f, 300.0f)
        .lfo (1, 0, 5.0f, 1, 0.8f, false, 1000.0f)
        .legato (30.0f)
        .distortion (0, 45.0f, 55.0f, 70.0f)
        .syncedDelay (7, 30.0f, 18.0f, 55.0f, true)
        .macro (1, "Tone", 10, 25.0f, 0.0f)
        .macro (2, "Sustain: longer comb ring", 11, 20.0f, 0.0f)
        .finish (list, category, code, 15);

    // Envelope 3 points at destination 1, Pitch, with a negative amount: at its peak, 1 ms after
    // the key, the note lies below its true pitch, and it climbs back in about 150 ms as the
    // envelope falls to 0. The sustain must stay 0, or held notes would remain flat. LFO 2 goes to
    // destination 15, Amplitude, so the trembling is in loudness and not in pitch.
    PresetBuilder ("Blues Harp", "Harmonica-Like Lead",
                   "A reedy pulse through a formant filter with breath, each note scooped up from below and trembling in a gentle tremolo.")
        .genres ({ "Blues", "Country", "Folk" })
        .character ({ "Reedy", "Wailing", "Expressive" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 30.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 4.0f, 40.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 8.0f)
        .filter (6, 1100.0f, 40.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (30.0f, 300.0f, 90.0f, 200.0f)
        .modEnvelope3 (1.0f, 150.0f, 0.0f, 100.0f, 1, -6.0f)
        .lfo (1, 0, 5.5f, 15, 20.0f, false, 400.0f)
        .legato (40.0f)
        .drive (30.0f, 50.0f, 100.0f)
        .macro (1, "Vowel", 10, 30.0f, 0.0f)
        .macro (2, "Wail: deeper bend", 1, 6.0f, 0.0f)
        .finish (list, category, code, 16);

    // The bowed onset rests on the 180 ms attack, and no filter envelope is set, so the tone stays
    // constant as it grows. The vibrato waits 1200 ms, the longest delay in the set, and comes in
    // well after the attack has finished. The equaliser shapes the body with a lift around 1800
    // Hz. Macro 2 adds bow noise on top of the constant level of 4.
    PresetBuilder ("Synth Violin", "String Lead",
                   "Two detuned saws bowed in slowly with a hint of rosin noise, a body curve and a vibrato that comes late: a solo violin.")
        .genres ({ "Classical Crossover", "Folk", "Ballad" })
        .character ({ "Bowed", "Emotional", "Soft" })
        .range ("G3-C7")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 6.0f, 60.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 4.0f)
        .filter (1, 3200.0f, 15.0f, 0.0f, 60.0f, 0.0f)
        .ampEnvelope (180.0f, 400.0f, 90.0f, 450.0f)
        .lfo (1, 0, 6.0f, 1, 1.0f, false, 1200.0f)
        .legato (60.0f)
        .analogDna (30.0f, 15.0f, 35.0f)
        .eq (2.0f, 1800.0f, 3.0f, -3.0f)
        .reverb (75.0f, 55.0f, 28.0f, 100.0f)
        .macro (1, "Tone", 10, 25.0f, 0.0f)
        .macro (2, "Bow: more noise", 23, 15.0f, 0.0f)
        .finish (list, category, code, 17);

    // The scoop works through a negative envelope 3 on pitch with a sustain of 0, and is over in
    // about 90 ms, so it reads as an attack and not as a wrong note. Velocity, source 9, is routed
    // to destination 10, so harder playing opens the filter on top of its envelope; both start
    // from a modest 1100 Hz, which keeps soft notes dark.
    PresetBuilder ("Solo Trumpet", "Brass Lead",
                   "Saw and pulse with a quick pitch scoop, a brassy envelope that velocity pushes open and a singer's vibrato.")
        .genres ({ "Soundtrack", "Latin", "Spaghetti Western" })
        .character ({ "Bold", "Bright", "Punchy" })
        .range ("E3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 3.0f, 45.0f, 40.0f, 0.0f)
        .filter (0, 1100.0f, 10.0f, 0.0f, 60.0f, 0.0f)
        .filterEnvelope (40.0f, 500.0f, 55.0f, 250.0f, 40.0f)
        .ampEnvelope (25.0f, 400.0f, 88.0f, 220.0f)
        .modEnvelope3 (1.0f, 90.0f, 0.0f, 60.0f, 1, -5.0f)
        .lfo (1, 0, 5.4f, 1, 0.8f, false, 700.0f)
        .legato (20.0f)
        .modulation (9, 10, 30.0f, 0)
        .reverb (60.0f, 50.0f, 20.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Scoop: deeper", 1, 5.0f, 0.0f)
        .finish (list, category, code, 18);

    // Envelope 3 adds its puff to the noise level and falls to 0 in 120 ms, leaving the steady
    // noise of 6 beneath. With legato playing, how often the puff is heard depends on how the
    // notes are joined. The cutoff of 2400 Hz has no resonance, which keeps the sine round, so
    // macro 2 adds colour by raising the triangle instead.
    PresetBuilder ("Clay Ocarina", "Ocarina",
                   "A round sine with a little triangle, a puff of breath at each note and a shy vibrato: a clay ocarina in a small room.")
        .genres ({ "Game Music", "World", "Folk" })
        .character ({ "Innocent", "Round", "Playful" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 2.0f, 25.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 6.0f)
        .filter (0, 2400.0f, 0.0f, 0.0f, 75.0f, 0.0f)
        .ampEnvelope (35.0f, 200.0f, 92.0f, 250.0f)
        .modEnvelope3 (1.0f, 120.0f, 0.0f, 60.0f, 23, 25.0f)
        .lfo (1, 0, 4.8f, 1, 0.5f, false, 400.0f)
        .legato (30.0f)
        .reverb (45.0f, 60.0f, 22.0f, 100.0f)
        .macro (1, "Breath", 23, 20.0f, 0.0f)
        .macro (2, "Body: more triangle", 18, 30.0f, 0.0f)
        .finish (list, category, code, 19);

    // The 400 ms glide is the longest in the set, and the vibrato depth of 2.5 is the widest, so
    // the pitch is seldom still. A 900 ms release lets the tail fade into the echoes. Macro 1
    // alters the LFO 2 rate from its starting 7 Hz, leaving the depth alone.
    PresetBuilder ("Space Siren", "Sci-Fi Lead",
                   "A sine and a high triangle sliding far between notes with a wide, fast warble, echoing through a huge space.")
        .genres ({ "Sci-Fi", "Soundtrack", "Psychedelic" })
        .character ({ "Eerie", "Sliding", "Wide" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 4, 0, 7.0f, 35.0f, 50.0f, 0.0f)
        .filter (0, 6000.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (150.0f, 500.0f, 100.0f, 900.0f)
        .lfo (1, 0, 7.0f, 1, 2.5f, false, 300.0f)
        .legato (400.0f)
        .syncedDelay (7, 50.0f, 25.0f, 55.0f, true)
        .reverb (85.0f, 40.0f, 35.0f, 100.0f)
        .macro (1, "Wobble speed", 28, 35.0f, 0.0f)
        .macro (2, "Edge: more triangle", 18, 30.0f, 0.0f)
        .finish (list, category, code, 20);

    // Resonance at 80 and a strong envelope of 70 on a cutoff of 500 Hz make the squelch: the peak
    // sweeps down through the harmonics in 220 ms. The square sits 12 semitones lower to keep
    // weight under the thin, resonant top. Mono mode with a 50 ms glide gives the slide between
    // held notes. The distortion blends 80 percent of the clipped signal.
    PresetBuilder ("Hard Acid Lead", "Acid Lead",
                   "A saw over a sub square through a screaming resonant filter, sliding between held notes and clipped hard.")
        .genres ({ "Acid Trance", "Hardstyle", "Hard Trance" })
        .character ({ "Acidic", "Hard", "Punchy" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, -12, 0.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 500.0f, 80.0f, 0.0f, 50.0f, 15.0f)
        .filterEnvelope (1.0f, 220.0f, 15.0f, 150.0f, 70.0f)
        .ampEnvelope (1.0f, 300.0f, 85.0f, 100.0f)
        .mono (50.0f, true)
        .distortion (0, 60.0f, 45.0f, 80.0f)
        .syncedDelay (4, 40.0f, 18.0f, 55.0f, true)
        .macro (1, "Cutoff", 10, 40.0f, 0.0f)
        .macro (2, "Resonance", 11, 20.0f, 0.0f)
        .finish (list, category, code, 21);

    // The vowel moves by itself because LFO 2 is a triangle at 0.3 Hz on destination 10, one full
    // sweep in about 3.3 seconds, and its delay of 0 starts the motion at once. As LFO 2 is used
    // for this, the preset has no vibrato. Macro 1 shifts the same cutoff, so it moves the range
    // that the sweep covers.
    PresetBuilder ("Robot Choir Lead", "Vocal Lead",
                   "Three unison voices of saw and pulse through a formant filter whose vowel a slow triangle moves: a choir of robots.")
        .genres ({ "Vocoder Pop", "Electro Pop", "Synthwave" })
        .character ({ "Robotic", "Choral", "Vocal" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, -6.0f, 60.0f, 40.0f, 0.0f)
        .unison (3, 12.0f, 60.0f)
        .filter (6, 800.0f, 50.0f, 0.0f, 40.0f, 0.0f)
        .ampEnvelope (40.0f, 500.0f, 90.0f, 500.0f)
        .lfo (1, 1, 0.3f, 10, 20.0f, false, 0.0f)
        .legato (45.0f)
        .chorus (0.8f, 50.0f, 40.0f)
        .reverb (70.0f, 50.0f, 26.0f, 100.0f)
        .macro (1, "Vowel", 10, 35.0f, 0.0f)
        .macro (2, "Robot: sharper", 11, 25.0f, 0.0f)
        .finish (list, category, code, 22);

    // Sustain is 0 in both envelopes and the filter closes in 150 ms, ahead of the 250 ms
    // amplitude decay, so each note ends as a soft blip however long the key is held. Division 5
    // is an eighth triplet, about 167 ms at 120 BPM, close enough together for the echoes to sound
    // like a string of bubbles.
    PresetBuilder ("Bubble Square", "Pluck Lead",
                   "A square and a high triangle plucked through a resonant state-variable filter, echoing in eighth triplets like bubbles.")
        .genres ({ "Game Music", "Novelty", "Retro" })
        .character ({ "Bubbly", "Plucky", "Bright" })
        .range ("C4-C7")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 4, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .filter (2, 900.0f, 60.0f, 0.0f, 60.0f, 0.0f)
        .filterEnvelope (1.0f, 150.0f, 0.0f, 120.0f, 55.0f)
        .ampEnvelope (1.0f, 250.0f, 0.0f, 200.0f)
        .poly (6)
        .syncedDelay (5, 35.0f, 22.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Blip: more resonance", 11, 20.0f, 0.0f)
        .finish (list, category, code, 23);

    // Oscillator 2 is tuned 7 semitones up, so one key already plays a fifth and macro 2 sets how
    // strong it is. Four unison layers on eight voices make 32 layers per oscillator in a full
    // chord. The filter falls to a sustain of 10 in 250 ms, while the amplitude still holds 55: a
    // held chord goes dark but does not stop.
    PresetBuilder ("Rave Stab", "Rave Stab",
                   "Detuned saws stacked with a fifth under a filter that snaps shut: the chord stab of an old warehouse rave.")
        .genres ({ "Rave", "Breakbeat Hardcore", "Big Beat" })
        .character ({ "Short", "Retro", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, 0.0f, 50.0f, 50.0f, 0.0f)
        .unison (4, 30.0f, 80.0f)
        .filter (0, 2000.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 10.0f, 120.0f, 30.0f)
        .ampEnvelope (1.0f, 300.0f, 55.0f, 150.0f)
        .poly (8)
        .reverb (60.0f, 40.0f, 20.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Fifth: louder", 18, 35.0f, 0.0f)
        .finish (list, category, code, 24);

    // A falling saw on destination 15 jumps to full level and then fades, so each cycle sounds
    // like a new pick stroke; a sine would only pulse smoothly. At 12 Hz the strokes come about
    // every 83 ms. The delay of 0 starts them with the note. Macro 2 changes the LFO 2 rate, and
    // with it the picking speed, while the depth stays at 45.
    PresetBuilder ("Electric Mandolin", "Tremolo Lead",
                   "A thin pulse and a saw re-struck a dozen times a second by a falling-saw tremolo: a buzzing electric mandolin.")
        .genres ({ "Game Music", "Exotica", "Pop" })
        .character ({ "Trembling", "Spinning", "Buzzing" })
        .range ("C3-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 25.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 5.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 2200.0f, 20.0f, 0.0f, 60.0f, 0.0f)
        .filterEnvelope (1.0f, 350.0f, 40.0f, 200.0f, 35.0f)
        .ampEnvelope (1.0f, 600.0f, 60.0f, 300.0f)
        .lfo (1, 3, 12.0f, 15, 45.0f, false, 0.0f)
        .legato (15.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Tremolo speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 25);
}

} // namespace solvantrix
