// The 20 Keys presets: struck and plucked keyboards played polyphonically, mostly 16 voices with an
// instant attack and a decaying sustain, velocity set on the voice and often routed to the brightness or
// the FM tine. Choice indexes: waves 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse; filter modes 0 Ladder
// LP 24, 1 Ladder LP 12, 4 SVF BP; LFO shapes 0 Sine, 6 Smooth Random; wavetables 1 Harmonic Sweep,
// 5 Drawbars; source 9 Velocity; destinations 1 Pitch, 3 Osc 2 Pitch, 4 Osc 3 Pitch, 7 Pulse Width,
// 8 WT Position, 10 Cutoff 1, 11 Resonance 1, 15 Amplitude, 16 Pan, 18 Osc 2 Level, 23 Noise Level,
// 24 Ring Level, 25 FM 3>1, 28 LFO 2 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Each statement builds one preset and ends in finish, which appends it, so statement order is
// list order. The FM presets share one pattern: oscillator (2, ...) is Osc 3 at level 0, silent in
// the mix and heard only as modulator of Osc 1. The parameter syn.mod.fm sets the resting depth,
// and envelope 3, velocity or a macro adds to it through destination 25. Giving Osc 3 a level
// would put the raw modulator into the sound.
void addKeysPresets (std::vector<PresetEntry>& list)
{
    // This name has to remain the same as the one in the category list, because menus and the
    // browser follow that list.
    const juce::String category ("Keys");
    // Passed to finish with a hand-written number, 1 to 20 in this function. A preset inserted in
    // the middle needs a number no other one holds.
    const juce::String code ("KY");

    // Modulator and carrier are both at 8', a 1 to 1 ratio, so the FM adds only whole harmonics
    // and stays in tune. The tine fades in 400 ms against 2500 ms for the tone, which leaves a
    // nearly plain sine ringing. LFO 2 goes to pan, destination 16, so the tremolo moves from side
    // to side instead of changing the level.
    PresetBuilder ("Electric Tines", "Electric Piano",
                   "A sine with an FM tine that strikes harder with velocity, a soft stereo tremolo: the electric piano of soul and jazz.")
        .genres ({ "Soul", "Jazz", "Neo-Soul" })
        .character ({ "Warm", "Bell-Like", "Dynamic" })
        .range ("C2-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 6.0f)
        .modEnvelope3 (1.0f, 400.0f, 5.0f, 300.0f, 25, 30.0f)
        .filter (0, 6000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 2500.0f, 25.0f, 400.0f)
        .lfo (1, 0, 4.5f, 16, 35.0f, true, 0.0f)
        .poly (16)
        .set ("syn.voice.velocity", 85.0f)
        .modulation (9, 25, 25.0f, 0)
        .chorus (0.3f, 20.0f, 15.0f)
        .macro (1, "Tine: more bark", 25, 20.0f, 0.0f)
        .macro (2, "Tremolo speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 1);

    // Here LFO 2 works on the amplitude, destination 15, so this tremolo pulses in level where
    // Electric Tines moves across the stereo field. No velocity route to the cutoff is made, so
    // the brightness of the snap is set by the filter envelope and macro 1.
    PresetBuilder ("Reed Piano", "Electric Piano",
                   "A triangle and a narrow pulse with a bite of drive and a quick filter snap under a warm tremolo: the reed piano of sixties soul.")
        .genres ({ "Soul", "Rock", "60s Pop" })
        .character ({ "Reedy", "Warm", "Trembling" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 65.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 0.0f, 30.0f, 30.0f, 0.0f)
        .filter (0, 1800.0f, 10.0f, 0.0f, 40.0f, 0.0f)
        .filterEnvelope (1.0f, 600.0f, 20.0f, 300.0f, 35.0f)
        .ampEnvelope (1.0f, 2200.0f, 35.0f, 350.0f)
        .lfo (1, 0, 5.5f, 15, 20.0f, true, 0.0f)
        .poly (16)
        .set ("syn.voice.velocity", 80.0f)
        .drive (25.0f, 50.0f, 100.0f)
        .macro (1, "Bark: brighter", 10, 30.0f, 0.0f)
        .macro (2, "Tremolo speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 2);

    // With a band-pass, raising the cutoff moves the whole band up and thins the lows as well as
    // adding highs, which makes the quack. The envelope and velocity both push that same cutoff,
    // so a hard hit travels further than a soft one. The 70 ms release stops the note almost as
    // the key rises and keeps fast rhythms clear.
    PresetBuilder ("Funk Clavi", "Clavinet",
                   "A narrow pulse and a saw through a band-pass that quacks open on every hit, harder with velocity: the funky clavinet.")
        .genres ({ "Funk", "Soul", "Rock" })
        .character ({ "Funky", "Percussive", "Bright" })
        .range ("C2-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 20.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 4.0f, 35.0f, 50.0f, 0.0f)
        .filter (4, 1400.0f, 35.0f, 0.0f, 60.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 10.0f, 120.0f, 45.0f)
        .ampEnvelope (1.0f, 900.0f, 20.0f, 70.0f)
        .poly (16)
        .set ("syn.voice.velocity", 85.0f)
        .modulation (9, 10, 30.0f, 0)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Quack: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 3);

    // Velocity is set to 0 and sustain to 100, because an organ key neither follows the touch nor
    // dies away. Envelope 3 adds the click: noise jumps from its resting 4 by up to 25 and is back
    // within about 30 ms. The table's envelope amount is 0, so its position stays at 40 until
    // macro 1 moves it. Macro 2 reaches the 16' sine through Osc 2's level.
    PresetBuilder ("Gospel Drawbars", "Organ",
                   "The drawbar table over a 16' sine, a click of noise on every key and a fast spinning chorus: a full gospel organ.")
        .genres ({ "Gospel", "Soul", "Blues" })
        .character ({ "Full", "Spinning", "Soulful" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (5, 40.0f, 80.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 0, 16, 0, 0.0f, 45.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 4.0f)
        .filter (0, 8000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 300.0f, 100.0f, 60.0f)
        .modEnvelope3 (1.0f, 30.0f, 0.0f, 30.0f, 23, 25.0f)
        .poly (16)
        .set ("syn.voice.velocity", 0.0f)
        .drive (15.0f, 50.0f, 100.0f)
        .chorus (4.8f, 30.0f, 35.0f)
        .macro (1, "Drawbars", 8, 30.0f, 0.0f)
        .macro (2, "Bass: more of the 16' sine", 18, 30.0f, 0.0f)
        .finish (list, category, code, 4);

    // The second saw is 7 cents flat, which at A 440 makes a beat of about 1.8 a second, slow
    // enough to sound warm and not out of tune. Envelope and velocity add up on a cutoff that
    // starts at only 800, so a soft note stays dull and a hard one opens well beyond the envelope
    // alone.
    PresetBuilder ("Analog Piano", "Synth Piano",
                   "Two saws a few cents apart through a low ladder filter that the envelope and velocity open: the synth piano of eighties ballads.")
        .genres ({ "80s Pop", "Synth-Pop", "80s Ballad" })
        .character ({ "Warm", "Retro", "Bright" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -7.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 800.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 900.0f, 15.0f, 400.0f, 45.0f)
        .ampEnvelope (1.0f, 2800.0f, 20.0f, 500.0f)
        .poly (16)
        .set ("syn.voice.velocity", 85.0f)
        .modulation (9, 10, 25.0f, 0)
        .chorus (0.5f, 30.0f, 25.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Body", 18, 30.0f, 0.0f)
        .finish (list, category, code, 5);

    // Osc 2 is at 2', four times the frequency of the 8' triangle, so the ring product of the two
    // fundamentals lies at 3 and 5 times the note: bright, yet still harmonic. The tinny edge
    // comes from Osc 3, whose octave is 12 cents sharp, about 886 Hz where 880 would be pure.
    // Sustain 0 lets a held note die in 700 ms.
    PresetBuilder ("Toy Piano", "Toy Piano",
                   "A triangle ring-modulated by a partial two octaves up, with a slightly sharp octave above: a tinny plink that dies away fast.")
        .genres ({ "Children", "Indie", "Comedy" })
        .character ({ "Cute", "Plinky", "Bright" })
        .range ("C4-C7")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 2, 0, 0.0f, 25.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 30.0f)
        .oscillator (2, 0, 4, 0, 12.0f, 20.0f, 50.0f, 0.0f)
        .filter (0, 7000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (1.0f, 700.0f, 0.0f, 250.0f)
        .poly (12)
        .reverb (30.0f, 40.0f, 15.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Plink: more ring", 24, 25.0f, 0.0f)
        .finish (list, category, code, 6);

    // The carrier is at 4' and the modulator at 2' plus 7 semitones, which puts it 19 semitones
    // above the carrier, very nearly 3 to 1. Moving one footage without the other breaks that
    // ratio and the bell with it. The FM fades in 600 ms and the tone in 1800 ms, so the chime
    // thins to a sine.
    PresetBuilder ("Music Box", "Celesta",
                   "A sine an octave up struck by a modulator a fifth above its octave: delicate bell tines that shimmer in a small hall.")
        .genres ({ "Lullaby", "Christmas", "Fantasy" })
        .character ({ "Delicate", "Bell-Like", "Magical" })
        .range ("C4-C7")
        .oscillator (0, 0, 4, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 2, 7, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 10.0f)
        .modEnvelope3 (1.0f, 600.0f, 0.0f, 400.0f, 25, 35.0f)
        .filter (0, 9000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 1800.0f, 0.0f, 600.0f)
        .poly (16)
        .reverb (55.0f, 35.0f, 25.0f, 100.0f)
        .macro (1, "Bell: more FM", 25, 20.0f, 0.0f)
        .macro (2, "Softness", 10, -30.0f, 0.0f)
        .finish (list, category, code, 7);

    // The 2' modulator runs at four times the 8' carrier, which places the added partials high and
    // clear of the fundamental. Envelope 3 falls to 0 in 300 ms, after which only the resting FM
    // depth of 5 colours the long ring. Macro 1 adds to that depth directly, so its extra
    // brightness lasts beyond the strike.
    PresetBuilder ("Soft Vibes", "Vibraphone",
                   "A sine with a soft FM partial two octaves up, a long ring and a motor tremolo in a warm room: mellow vibes for late-night jazz.")
        .genres ({ "Jazz", "Lounge", "Exotica" })
        .character ({ "Mellow", "Soft", "Shimmering" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 2, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 5.0f)
        .modEnvelope3 (1.0f, 300.0f, 0.0f, 200.0f, 25, 25.0f)
        .filter (0, 5000.0f, 0.0f, 0.0f, 20.0f, 0.0f)
        .ampEnvelope (1.0f, 3200.0f, 0.0f, 900.0f)
        .lfo (1, 0, 4.5f, 15, 25.0f, true, 0.0f)
        .poly (16)
        .set ("syn.voice.velocity", 80.0f)
        .reverb (45.0f, 50.0f, 20.0f, 100.0f)
        .macro (1, "Mallets: harder", 25, 20.0f, 0.0f)
        .macro (2, "Motor speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 8);

    // Velocity 40 is the lowest setting in this function apart from the two organs at 0, which
    // keeps loud and soft playing close together. Macro 2 has a negative amount: turning it up
    // takes the octave saw from 50 towards 10 and leaves mostly the pulse.
    PresetBuilder ("Quill Keys", "Harpsichord",
                   "A narrow pulse with a saw an octave up, plucked by a snappy filter envelope and barely touched by velocity: a quilled harpsichord.")
        .genres ({ "Baroque Pop", "Classical", "Indie" })
        .character ({ "Plucked", "Bright", "Old" })
        .range ("C2-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 25.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 0.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 2500.0f, 15.0f, 0.0f, 60.0f, 0.0f)
        .filterEnvelope (1.0f, 350.0f, 5.0f, 250.0f, 40.0f)
        .ampEnvelope (1.0f, 1500.0f, 0.0f, 300.0f)
        .poly (16)
        .set ("syn.voice.velocity", 40.0f)
        .reverb (35.0f, 40.0f, 15.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Lute: fewer octaves", 18, -40.0f, 0.0f)
        .finish (list, category, code, 9);

    // The level rises in 20 ms but the filter needs 30 ms, so the brightness blooms just after the
    // note has started, as in a brass attack. Setting both to 1 ms would make it a pluck. The
    // filter then falls to 40 while the level stays at 70, so a held chord mellows without fading
    // out.
    PresetBuilder ("Poly Brass Keys", "Synth Brass",
                   "Two detuned saws swelling through a ladder filter with a brassy envelope and a touch of analog drift: poly brass from the keyboard.")
        .genres ({ "80s Pop", "Synthwave", "Funk" })
        .character ({ "Brassy", "Bold", "Bright" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 9.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 900.0f, 20.0f, 0.0f, 40.0f, 0.0f)
        .filterEnvelope (30.0f, 500.0f, 40.0f, 300.0f, 50.0f)
        .ampEnvelope (20.0f, 1200.0f, 70.0f, 350.0f)
        .poly (12)
        .analogDna (30.0f, 20.0f, 25.0f)
        .chorus (0.4f, 35.0f, 30.0f)
        .reverb (40.0f, 45.0f, 15.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Blare", 11, 25.0f, 0.0f)
        .finish (list, category, code, 10);

    // Envelope 3 has sustain 10, so some of the strike stays: with a resting depth of 8 and an
    // amount of 40, a held note settles near 8 + 4 = 12 before velocity adds its share. Soft Vibes
    // uses the same 4 to 1 pair with sustain 0 and falls back to its resting depth.
    PresetBuilder ("Crystal Keys", "FM Keys",
                   "A sine struck by a modulator two octaves up whose strike grows with velocity, under a chorus shimmer: glassy FM keys.")
        .genres ({ "City Pop", "Smooth Jazz", "Indie" })
        .character ({ "Glassy", "Bell-Like", "Bright" })
        .range ("C2-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 2, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 8.0f)
        .modEnvelope3 (1.0f, 800.0f, 10.0f, 400.0f, 25, 40.0f)
        .filter (0, 9000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 2400.0f, 20.0f, 600.0f)
        .poly (16)
        .set ("syn.voice.velocity", 80.0f)
        .modulation (9, 25, 20.0f, 0)
        .chorus (0.5f, 25.0f, 20.0f)
        .reverb (50.0f, 40.0f, 18.0f, 100.0f)
        .macro (1, "Glass: more FM", 25, 25.0f, 0.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 11);

    // The pitch amount is only 0.4, against 15 for the siren in the effects category, so the
    // smooth random LFO reads as a worn tape and not as vibrato. Macro 2 changes how fast the
    // pitch wanders, not how far. The low cutoff of 2500 and the equaliser both take highs away,
    // so raising one alone restores only part of the brightness.
    PresetBuilder ("Dusty Tines", "Lo-Fi Keys",
                   "Electric piano tines with a wandering pitch, dull highs, warm drift and a slow chorus: the dusty keys of a lo-fi beat.")
        .genres ({ "Lo-Fi Hip-Hop", "Chillhop", "Neo-Soul" })
        .character ({ "Dusty", "Wobbly", "Warm" })
        .range ("C2-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 5.0f)
        .modEnvelope3 (1.0f, 500.0f, 5.0f, 300.0f, 25, 25.0f)
        .filter (0, 2500.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 2600.0f, 25.0f, 450.0f)
        .lfo (1, 6, 0.6f, 1, 0.4f, true, 0.0f)
        .poly (16)
        .analogDna (40.0f, 20.0f, 50.0f)
        .eq (3.0f, 1000.0f, -2.0f, -8.0f)
        .chorus (0.4f, 40.0f, 30.0f)
        .macro (1, "Tine", 25, 20.0f, 0.0f)
        .macro (2, "Wobble", 28, 30.0f, 0.0f)
        .finish (list, category, code, 12);

    // The partial 17 semitones up is about 2.67 times the note, and ring modulation turns the pair
    // into roughly 1.67 and 3.67 times. None of these is a whole multiple, which the ear takes for
    // a bell. Osc 2 itself is mixed at only 20 while the ring is at 55, so the partial is heard
    // mainly through its products.
    PresetBuilder ("Cathedral Bells", "Tubular Bells",
                   "A sine ring-modulated by a partial an octave and a fourth up, with a detuned octave and a very long ring in a large hall.")
        .genres ({ "Cinematic", "Soundtrack", "Christmas" })
        .character ({ "Majestic", "Ringing", "Cutting" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 17, 0.0f, 20.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 0, -8.0f, 25.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 55.0f)
        .filter (0, 6000.0f, 0.0f, 0.0f, 20.0f, 0.0f)
        .ampEnvelope (1.0f, 4000.0f, 0.0f, 1500.0f)
        .poly (12)
        .reverb (80.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Metal: more ring", 24, 25.0f, 0.0f)
        .macro (2, "Warmth: darker", 10, -30.0f, 0.0f)
        .finish (list, category, code, 13);

    // Square and triangle both contain only odd harmonics, so mixing them keeps the hollow colour
    // that a saw would fill in. The triangle's harmonics are much weaker, so macro 2 adds mostly
    // fundamental: body without brightness.
    PresetBuilder ("Hollow Keys", "Square Keys",
                   "A hollow square and a soft triangle through a gentle two-pole filter that velocity opens: clean, thin square keys.")
        .genres ({ "Synth-Pop", "Indie", "Minimal" })
        .character ({ "Hollow", "Thin", "Clean" })
        .range ("C2-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 5.0f, 40.0f, 50.0f, 0.0f)
        .filter (1, 1500.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 500.0f, 25.0f, 300.0f, 30.0f)
        .ampEnvelope (1.0f, 1600.0f, 40.0f, 250.0f)
        .poly (16)
        .set ("syn.voice.velocity", 75.0f)
        .modulation (9, 10, 25.0f, 0)
        .chorus (0.5f, 30.0f, 20.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Body", 18, 30.0f, 0.0f)
        .finish (list, category, code, 14);

    // Macro 2 starts from a width of 40 and aims at 65, so on the way it passes 50, the true
    // square. The tone first turns hollow there and then becomes reedy again, since widths of 65
    // and 35 have the same harmonics. The saw has no width and is not affected.
    PresetBuilder ("Stage Pulse", "Stage Keys",
                   "A pulse and a saw with a snappy filter, velocity on the brightness and a light chorus: punchy stage keys for house chords.")
        .genres ({ "House", "Funk", "Pop" })
        .character ({ "Lively", "Bright", "Dry" })
        .range ("C2-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 40.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -4.0f, 45.0f, 50.0f, 0.0f)
        .filter (0, 1200.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 400.0f, 20.0f, 250.0f, 40.0f)
        .ampEnvelope (1.0f, 1000.0f, 30.0f, 200.0f)
        .poly (16)
        .set ("syn.voice.velocity", 75.0f)
        .modulation (9, 10, 30.0f, 0)
        .chorus (1.0f, 25.0f, 20.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Width of the pulse", 7, 25.0f, 0.0f)
        .finish (list, category, code, 15);

    // Osc 2 is 14 cents sharp and Osc 3 is 10 cents flat, so against Osc 1 at A 440 they beat
    // about 3.6 and 2.5 times a second, and the uneven beating gives the worn-piano sound. Each
    // macro pushes its oscillator further the way it already leans: macro 1 is negative for the
    // flat one, macro 2 positive for the sharp one. If a detune changes sign, its macro must too,
    // or turning it would first pull the sound into tune.
    PresetBuilder ("Honky Keys", "Detuned Piano",
                   "A triangle, a saw and a second triangle tuned a little apart, a bright hammer snap and a small room: the honky-tonk upright of a saloon.")
        .genres ({ "Ragtime", "Saloon", "Country" })
        .character ({ "Detuned", "Percussive", "Warm" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 14.0f, 50.0f, 50.0f, 0.0f)
        .oscillator (2, 1, 8, 0, -10.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 2200.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 700.0f, 15.0f, 300.0f, 35.0f)
        .ampEnvelope (1.0f, 2000.0f, 15.0f, 350.0f)
        .poly (16)
        .set ("syn.voice.velocity", 80.0f)
        .reverb (25.0f, 50.0f, 12.0f, 100.0f)
        .macro (1, "Detune", 4, -1.0f, 0.0f)
        .macro (2, "Honk: further apart", 3, 0.6f, 0.0f)
        .finish (list, category, code, 16);

    // The wheeze is a steady noise level of 5 with no envelope of its own, so it follows the
    // amplitude and swells in with the reeds over 80 ms. LFO 2 then moves the whole level by a
    // small amount at a rate of 0.8 for the pumping. Velocity 0 gives every key the same strength,
    // as with the drawbar organ.
    PresetBuilder ("Pump Organ", "Harmonium",
                   "A reedy saw and pulse swelling in through a two-pole filter, with the wheeze of the bellows and their slow pump: a harmonium.")
        .genres ({ "Folk", "World", "Soundtrack" })
        .character ({ "Wheezy", "Reedy", "Soft" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 6.0f, 50.0f, 35.0f, 0.0f)
        .set ("syn.mix.noise", 5.0f)
        .filter (1, 1800.0f, 10.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (80.0f, 500.0f, 95.0f, 400.0f)
        .lfo (1, 0, 0.8f, 15, 10.0f, false, 0.0f)
        .poly (16)
        .set ("syn.voice.velocity", 0.0f)
        .macro (1, "Wheeze: more air", 23, 15.0f, 0.0f)
        .macro (2, "Softness", 10, -30.0f, 0.0f)
        .finish (list, category, code, 17);

    // Nineteen semitones is a frequency ratio of 2.997, practically the third harmonic, so the
    // overtone fuses with the sine. The knock adds up to 30 to the noise and is gone in 40 ms,
    // ahead of the 450 ms tone. Macro 2 also lowers the amplitude by up to 20, so that more
    // overtone does not simply mean louder.
    PresetBuilder ("Wood Mallets", "Xylophone",
                   "A sine with a twelfth above and a knock of noise at the strike, short and dry in a small room: wooden mallets.")
        .genres ({ "Children", "Classical", "Dream Pop" })
        .character ({ "Woody", "Percussive", "Innocent" })
        .range ("C4-C7")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 19, 0.0f, 25.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 6.0f)
        .modEnvelope3 (1.0f, 40.0f, 0.0f, 40.0f, 23, 30.0f)
        .filter (0, 8000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (1.0f, 450.0f, 0.0f, 200.0f)
        .poly (16)
        .reverb (30.0f, 45.0f, 15.0f, 100.0f)
        .macro (1, "Knock", 23, 15.0f, 0.0f)
        .macro (2, "Twelfth: more overtone", 18, 20.0f, 0.0f)
        .macroAlso (15, -20.0f)
        .finish (list, category, code, 18);

    // Osc 1 is at 0, so the digital and wavetable oscillators carry the sound. The velocity route
    // of 40 to the cutoff and the voice velocity of 90 are the largest in this function, and the
    // cutoff rests at 1600, so touch decides most of the brightness. Lowering the route without
    // raising the cutoff would leave hard notes dull too.
    PresetBuilder ("Digital Grand", "Synth Piano",
                   "Digital and wavetable waves with velocity on the brightness: a piano-shaped synth that responds to the touch.")
        .genres ({ "Pop", "Ballad", "House" })
        .character ({ "Dynamic", "Clean", "Bright" })
        .range ("C1-C7")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (2, 8, 0.0f, 60.0f, 0.0f)
        .wavetable (1, 25.0f, 70.0f, 8, 30.0f, 0.0f)
        .filter (0, 1600.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 1200.0f, 15.0f, 400.0f, 35.0f)
        .ampEnvelope (1.0f, 3000.0f, 15.0f, 500.0f)
        .poly (16)
        .set ("syn.voice.velocity", 90.0f)
        .set ("syn.volume", 6.0f)
        .modulation (9, 10, 40.0f, 0)
        .reverb (55.0f, 45.0f, 15.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Hammer: more table", 8, 30.0f, 0.0f)
        .finish (list, category, code, 19);

    // The modulator acts on Osc 1 alone, so the triangle of Osc 2, 3 cents sharp, stays plain
    // beneath the tine and rounds it off. Resting depth, envelope amount and velocity route (4, 25
    // and 15) are all below those of Electric Tines (6, 30 and 25), which keeps the bark mild even
    // on hard notes.
    PresetBuilder ("Neo Soul Keys", "Electric Piano",
                   "Electric piano tines with a little drive, a slow chorus and a soft room: warm, round chords for neo-soul.")
        .genres ({ "Neo-Soul", "R&B", "Jazz" })
        .character ({ "Warm", "Round", "Smooth" })
        .range ("C2-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 3.0f, 30.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 4.0f)
        .modEnvelope3 (1.0f, 450.0f, 10.0f, 300.0f, 25, 25.0f)
        .filter (0, 4000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 2500.0f, 30.0f, 450.0f)
        .poly (16)
        .set ("syn.voice.velocity", 80.0f)
        .modulation (9, 25, 15.0f, 0)
        .drive (15.0f, 45.0f, 100.0f)
        .chorus (0.35f, 35.0f, 25.0f)
        .reverb (50.0f, 55.0f, 12.0f, 100.0f)
        .macro (1, "Tine", 25, 20.0f, 0.0f)
        .macro (2, "Warmth: darker", 10, -30.0f, 0.0f)
        .finish (list, category, code, 20);
}

} // namespace solvantrix
