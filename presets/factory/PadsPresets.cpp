// The 35 Pads presets: slow twelve-voice poly pads under a large reverb, from warm and dark analog layers
// to wavetable, formant, ring and FM colours, string machines and drones, moved by slow LFOs, synced LFOs,
// aftertouch or the rack's effects. Choice indexes: waves 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse;
// filter modes 0 Ladder LP 24, 5 SVF Notch, 6 Formant, 7 Comb; LFO shapes 0 Sine, 1 Triangle, 4 Square,
// 5 Sample & Hold, 6 Smooth Random; LFO divisions 1 "2/1", 2 "1/1", 3 "1/2", 5 "1/8", 6 "1/16"; delay
// divisions 4 "1/8", 6 "1/8 D", 9 "1/4 D"; wavetables 0 Analog Shapes, 1 Harmonic Sweep, 4 Vowels,
// 5 Drawbars; destinations 1 Pitch, 7 Pulse Width, 8 WT Position, 10 Cutoff 1, 11 Resonance 1,
// 15 Amplitude, 16 Pan, 18 Osc 2 Level, 19 Osc 3 Level, 22 Sub Level, 23 Noise, 24 Ring, 25 FM 3>1,
// 28 LFO 2 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Writes each pad as one chain of calls on a temporary PresetBuilder, from tone sources through
// filter, envelopes, modulation and effects to macros. The finish call closes the chain and is the
// one call handed the list, so a chain without it has no way to reach the list. Plain integers
// pick waves, filter modes and destinations by position, so reordering those choices elsewhere
// would change sounds without a compile error. Oscillator and LFO indexes count from 0: oscillator
// (1, ...) is reached by macros as Osc 2 Level, and lfo (1, ...) as LFO 2 Rate.
void addPadsPresets (std::vector<PresetEntry>& list)
{
    // Shared by all the finish calls below, so that the presets cannot drift apart into
    // differently spelled categories. The short code travels with the number that ends each chain.
    // Those numbers run from 1 to 35 in source order, and a new preset needs one that is not taken
    // yet.
    const juce::String category ("Pads");
    const juce::String code ("PD");

    // The filter attack of 600 ms is slightly longer than the amplitude attack of 500 ms, so the
    // tone still opens after the chord has reached full level. The LFO at 0.15 Hz takes about 6.7
    // seconds per cycle on Cutoff 1. Macro 2 reaches that motion through LFO 2 Rate, which is the
    // LFO set up here with index 1, so moving the breathing to another LFO would leave the macro
    // without effect.
    PresetBuilder ("Amber Hall", "Warm Pad",
                   "Two detuned saws and a pulse under a slow warm filter, with chorus and a large hall: the classic "
                   "analog poly pad.")
        .genres ({ "Synthwave", "Ambient", "Pop" })
        .character ({ "Warm", "Lush", "Classic" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 9.0f, 90.0f, 50.0f, 0.0f)
        .oscillator (2, 4, 16, 0, -5.0f, 40.0f, 40.0f, 0.0f)
        .filter (0, 1100.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (600.0f, 1500.0f, 60.0f, 1500.0f, 15.0f)
        .ampEnvelope (500.0f, 1200.0f, 90.0f, 1800.0f)
        .poly (12)
        .analogDna (25.0f, 35.0f, 15.0f)
        .chorus (0.4f, 40.0f, 30.0f)
        .reverb (78.0f, 50.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Motion: filter breathing", 28, 30.0f, 0.0f)
        .lfo (1, 1, 0.15f, 10, 6.0f, true, 0.0f)
        .finish (list, category, code, 1);

    // Setting syn.mix.osc1 to 0 mutes the first analog oscillator, which this chain does not
    // configure, so that the wavetable takes its place as the main source. The true flag makes the
    // LFO global: held notes share one scan position instead of each starting its own. At 0.07 Hz
    // a full scan up and down takes about 14 seconds, and macro 2 shortens it.
    PresetBuilder ("Aurora Veil", "Evolving Pad",
                   "A harmonic wavetable scanned by a slow global triangle over a soft saw: colours that rise and fade "
                   "like northern lights.")
        .genres ({ "Ambient", "New Age", "Chillout" })
        .character ({ "Evolving", "Shimmering", "Airy" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (1, 25.0f, 100.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -6.0f, 45.0f, 50.0f, 0.0f)
        .filter (0, 2400.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1800.0f, 2000.0f, 90.0f, 3200.0f)
        .lfo (1, 1, 0.07f, 8, 30.0f, true, 0.0f)
        .poly (12)
        .analogDna (20.0f, 40.0f, 10.0f)
        .chorus (0.3f, 35.0f, 25.0f)
        .reverb (90.0f, 40.0f, 38.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Evolution: faster scanning", 28, 35.0f, 0.0f)
        .macro (3, "Glow", 11, 25.0f, 0.0f)
        .finish (list, category, code, 2);

    // For the sub, octave 0 means one octave down and wave 0 means square, so neither zero
    // switches it off; its level comes from syn.mix.sub. The filter needs 3.5 seconds to decay
    // after its 1.5 second attack, which gives the slow opening. The macroAlso call carries no
    // macro number and adds a second destination to the macro just before it, so it has to stay
    // directly after macro 2: one knob then lowers Cutoff 1 by 20 and raises Sub Level by 30.
    PresetBuilder ("Cathedral Dust", "Cinematic Pad",
                   "Two saws and a high triangle over a square sub an octave down, a filter that opens over seconds "
                   "and a vast stone hall.")
        .genres ({ "Cinematic", "Trailer", "Post-Rock" })
        .character ({ "Epic", "Huge", "Reverent" })
        .range ("C1-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 7.0f, 70.0f, 50.0f, 0.0f)
        .oscillator (2, 1, 4, 0, -4.0f, 25.0f, 50.0f, 0.0f)
        .set ("syn.mix.sub", 30.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 0.0f)
        .filter (0, 900.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1500.0f, 3500.0f, 50.0f, 3000.0f, 25.0f)
        .ampEnvelope (1200.0f, 2500.0f, 90.0f, 3800.0f)
        .poly (12)
        .analogDna (15.0f, 30.0f, 25.0f)
        .reverb (93.0f, 35.0f, 42.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Darkness: less high, more sub", 10, -20.0f, 0.0f)
        .macroAlso (22, 30.0f)
        .finish (list, category, code, 3);

    // The third oscillator has level 0 on purpose: it is not heard itself but modulates the first
    // one through syn.mod.fm. At 2' against 8' it runs at four times the frequency, and with both
    // detunes at 0 the sidebands fall on whole multiples of the note, such as 3 and 5 times.
    // Detuning either one would make the glassy tone beat. Macro 2 raises the same FM amount.
    PresetBuilder (
        "Glass Lantern", "Glass Pad",
        "A triangle lit from inside by a 2' sine through FM, with a digital sine an octave up: a clear, glassy glow.")
        .genres ({ "Ambient", "Electronica", "Chill" })
        .character ({ "Glassy", "Fragile", "Bright" })
        .range ("C3-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 2, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 14.0f)
        .digitalOscillator (0, 4, 3.0f, 45.0f, 0.0f)
        .filter (0, 6000.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (250.0f, 1800.0f, 85.0f, 2600.0f)
        .poly (12)
        .chorus (0.5f, 30.0f, 30.0f)
        .reverb (85.0f, 30.0f, 35.0f, 100.0f)
        .macro (1, "Brightness", 10, 20.0f, 0.0f)
        .macro (2, "Glass: more FM", 25, 25.0f, 0.0f)
        .finish (list, category, code, 4);

    // In filter mode 6 the cutoff value chooses the vowel, which is why both the LFO and the macro
    // called Vowel aim at Cutoff 1. The false flag gives each voice its own LFO, so the notes of a
    // chord that start at different times sing different vowels. At 0.18 Hz one drift takes about
    // 5.6 seconds.
    PresetBuilder ("Choir of Wires", "Choir Pad",
                   "Two saws sung through the formant filter, the vowel drifting slowly in every voice: a choir made "
                   "of strings and wire.")
        .genres ({ "Cinematic", "Dark Ambient", "Gothic" })
        .character ({ "Choral", "Vocal", "Haunting" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 11.0f, 90.0f, 50.0f, 0.0f)
        .filter (6, 900.0f, 45.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (700.0f, 1500.0f, 95.0f, 2400.0f)
        .lfo (1, 0, 0.18f, 10, 12.0f, false, 0.0f)
        .poly (12)
        .analogDna (25.0f, 40.0f, 10.0f)
        .chorus (0.35f, 45.0f, 35.0f)
        .reverb (88.0f, 45.0f, 36.0f, 100.0f)
        .macro (1, "Vowel", 10, 30.0f, 0.0f)
        .macro (2, "Vowel drift: faster", 28, 30.0f, 0.0f)
        .finish (list, category, code, 5);

    // There is no LFO and no filter envelope here, so the tone stays where the 550 Hz cutoff puts
    // it and the macros do the moving. The last equaliser value of -4 takes down the highs after
    // the filter, which keeps the pad dark even when macro 1 opens the cutoff. The triangle at 16'
    // sounds an octave below the saw.
    PresetBuilder ("Velvet Night", "Dark Pad",
                   "A saw over a 16' triangle behind a low, slightly resonant filter, warmed and rounded off: soft "
                   "darkness that fills the room.")
        .genres ({ "Darkwave", "Downtempo", "Trip-Hop" })
        .character ({ "Dark", "Moody", "Warm" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 16, 0, -3.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 550.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (900.0f, 2200.0f, 90.0f, 3000.0f)
        .poly (12)
        .analogDna (30.0f, 25.0f, 35.0f)
        .reverb (80.0f, 65.0f, 28.0f, 100.0f)
        .eq (2.0f, 800.0f, -2.0f, -4.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Glow: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 6);

    // Macro 2 aims at Osc 3 Level because the 4' triangle sits on oscillator index 2. If the
    // triangle moved to another index, the macro and its label would no longer agree. The triangle
    // starts at 35, well under the saw at 100, which leaves the macro room to bring it forward.
    PresetBuilder (
        "Morning Prism", "Bright Pad",
        "A unison saw, a square and a 4' triangle through an open filter and a light chorus: bright and sunny chords.")
        .genres ({ "Pop", "Future Bass", "Trance" })
        .character ({ "Bright", "Uplifting", "Colourful" })
        .range ("C3-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, 6.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (2, 1, 4, 0, 0.0f, 35.0f, 50.0f, 0.0f)
        .unison (3, 14.0f, 70.0f)
        .filter (0, 5200.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (200.0f, 1200.0f, 90.0f, 1800.0f)
        .poly (12)
        .analogDna (15.0f, 30.0f, 5.0f)
        .chorus (0.6f, 35.0f, 30.0f)
        .reverb (75.0f, 25.0f, 28.0f, 100.0f)
        .macro (1, "Brightness", 10, 35.0f, 0.0f)
        .macro (2, "Sparkle: more of the 4' triangle", 19, 30.0f, 0.0f)
        .finish (list, category, code, 7);

    // Two movements add up on the cutoff. The envelope opens it for 2.5 seconds at every note,
    // well after the 1 second amplitude attack has ended, and the global LFO at 0.05 Hz goes round
    // once in 20 seconds under all held notes. The low base of 350 Hz leaves the sweep its travel,
    // and the resonance of 50 is what makes the moving cutoff audible as a sweep.
    PresetBuilder ("Slow Tide Sweep", "Sweep Pad",
                   "Two saws behind a resonant filter that an envelope opens over seconds while a very slow sine keeps "
                   "it rolling like a tide.")
        .genres ({ "Progressive", "Trance", "Ambient" })
        .character ({ "Sweeping", "Hypnotic", "Resonant" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -10.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 350.0f, 50.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (2500.0f, 4000.0f, 35.0f, 3000.0f, 40.0f)
        .ampEnvelope (1000.0f, 2000.0f, 90.0f, 3000.0f)
        .lfo (1, 0, 0.05f, 10, 12.0f, true, 0.0f)
        .poly (12)
        .analogDna (20.0f, 30.0f, 15.0f)
        .reverb (85.0f, 50.0f, 32.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Sweep: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 8);

    // Shape 6 is smooth random, so the pitch wanders without a repeating vibrato pattern, and the
    // false flag gives each voice its own path. The depth of 0.3 has to stay tiny, because
    // destination 1 is Pitch and a larger value would be heard as wrong notes instead of drift.
    // Macro 2 works on the sine because it sits on oscillator index 1, which is Osc 2.
    PresetBuilder ("Polar Drift", "Ambient Pad",
                   "A triangle and a 4' sine whose pitch wanders by a hair in every voice, widely drifting and lost in "
                   "a cold, bright space.")
        .genres ({ "Ambient", "Chillout", "New Age" })
        .character ({ "Cold", "Icy", "Floating" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 5.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 2800.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1500.0f, 2500.0f, 85.0f, 3500.0f)
        .lfo (1, 6, 0.3f, 1, 0.3f, false, 0.0f)
        .poly (12)
        .analogDna (45.0f, 50.0f, 0.0f)
        .chorus (0.2f, 50.0f, 35.0f)
        .reverb (92.0f, 25.0f, 40.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Height: more of the 4' sine", 18, 35.0f, 0.0f)
        .finish (list, category, code, 9);

    // Sixteen voices with two unison layers make up to 32 layers at once, so raising either number
    // multiplies the load. The extra voices let released notes ring out for their 1.2 seconds
    // while new chords are played. The 4' saw is an octave above the main one, hence the macro
    // name Octave strings on Osc 2 Level.
    PresetBuilder ("String Machine", "Ensemble Strings",
                   "Saws at 8' and 4' with a quick bow, sixteen voices and a deep ensemble chorus: the string machine "
                   "of the seventies.")
        .genres ({ "Disco", "70s Rock", "Synth-Pop" })
        .character ({ "Ensemble", "Retro", "Nostalgic" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 4.0f, 50.0f, 50.0f, 0.0f)
        .unison (2, 8.0f, 60.0f)
        .filter (0, 3800.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (120.0f, 1000.0f, 95.0f, 1200.0f)
        .poly (16)
        .analogDna (10.0f, 20.0f, 10.0f)
        .chorus (0.9f, 70.0f, 50.0f)
        .reverb (70.0f, 40.0f, 22.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Octave strings", 18, 30.0f, 0.0f)
        .finish (list, category, code, 10);

    // The tape wobble is a triangle LFO on Pitch at 0.5 Hz, one swing every 2 seconds, running
    // separately in each voice so that the notes of a chord do not bend together. Macro 2 changes
    // its rate and not its depth. The highs are dulled twice, by the filter at 1800 Hz and by the
    // last equaliser value of -9.
    PresetBuilder ("Dream Haze", "Lo-Fi Pad",
                   "A triangle and a faint saw on a warped tape: the pitch wobbles, the highs are rolled off and "
                   "everything drifts.")
        .genres ({ "Lo-Fi", "Chillwave", "Vaporwave" })
        .character ({ "Hazy", "Wobbly", "Nostalgic" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -7.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 1800.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (600.0f, 1500.0f, 85.0f, 2500.0f)
        .lfo (1, 1, 0.5f, 1, 0.5f, false, 0.0f)
        .poly (12)
        .analogDna (50.0f, 30.0f, 40.0f)
        .chorus (0.25f, 60.0f, 40.0f)
        .reverb (78.0f, 70.0f, 30.0f, 100.0f)
        .eq (3.0f, 1200.0f, 2.0f, -9.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Wobble: faster", 28, 30.0f, 0.0f)
        .finish (list, category, code, 11);

    // Table 0 starts at position 50, in the middle, so that the sine with depth 40 can carry it
    // both ways, roughly from 10 to 90, without running into an end. Raising the depth or moving
    // the start position uses up that margin. One roll at 0.1 Hz takes 10 seconds and is shared by
    // all voices. The first analog oscillator is muted because the table replaces it.
    PresetBuilder (
        "Tidal Wavetable", "Wavetable Pad",
        "The analog shapes table rolled back and forth by a slow sine over a 16' square: a pad that ebbs and flows.")
        .genres ({ "Electronica", "Future Garage", "Synth-Pop" })
        .character ({ "Moving", "Digital", "Soft" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (0, 50.0f, 100.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 3, 16, 0, 3.0f, 35.0f, 50.0f, 0.0f)
        .filter (0, 3000.0f, 12.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (400.0f, 1800.0f, 90.0f, 2500.0f)
        .lfo (1, 0, 0.1f, 8, 40.0f, true, 0.0f)
        .poly (12)
        .chorus (0.4f, 30.0f, 25.0f)
        .reverb (82.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Tide depth", 8, 25.0f, 0.0f)
        .finish (list, category, code, 12);

    // Shape 5 is sample and hold, and division 6 makes it pick a new random cutoff every
    // sixteenth. Delay division 4 is an eighth, so an echo lands exactly two steps later. At 120
    // BPM that is a step every 125 ms and an echo after 250 ms. The LFO and the delay count their
    // divisions in different lists, so the same number does not mean the same length in both.
    PresetBuilder ("Sample Hold Rain", "Rhythmic Pad",
                   "Square and saw with a resonant cutoff stepping at random in sixteenths, echoed in eighths: chords "
                   "like rain on a roof.")
        .genres ({ "IDM", "Electronica", "Downtempo" })
        .character ({ "Rhythmic", "Random", "Glittering" })
        .range ("C2-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 5.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 1200.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (150.0f, 1200.0f, 85.0f, 1500.0f)
        .syncedLfo (1, 5, 6, 10, 25.0f)
        .poly (12)
        .syncedDelay (4, 35.0f, 20.0f, 50.0f, true)
        .reverb (76.0f, 35.0f, 26.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Rain: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 13);

    // The second saw is 7 semitones up, a fifth, and the sine at 32' is an octave below the first
    // saw, so the three stand close to 1:2:3 in frequency and fuse into one deep tone. The sine
    // LFO at 0.03 Hz takes about 33 seconds per cycle on the cutoff. The second LFO moves Pan per
    // voice with smooth random values, which is why the voices do not travel together.
    PresetBuilder (
        "Deep Space Drone", "Drone Pad",
        "Saws at 16' a fifth apart over a 32' sine and a breath of noise, the filter moving over half a minute "
        "and the voices circling in space.")
        .genres ({ "Drone", "Dark Ambient", "Sci-Fi" })
        .character ({ "Deep", "Ominous", "Endless" })
        .range ("C1-C4")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 7, 3.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 32, 0, 0.0f, 50.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 6.0f)
        .filter (0, 700.0f, 30.0f, 0.0f, 25.0f, 0.0f)
        .ampEnvelope (2000.0f, 3000.0f, 95.0f, 4000.0f)
        .lfo (1, 0, 0.03f, 10, 15.0f, true, 0.0f)
        .lfo (2, 6, 0.1f, 16, 30.0f, false, 0.0f)
        .poly (8)
        .analogDna (35.0f, 45.0f, 20.0f)
        .reverb (95.0f, 55.0f, 44.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Hiss: more noise", 23, 25.0f, 0.0f)
        .finish (list, category, code, 14);

    // The three pulses start from different widths, 30, 40 and 25, so that the shared Pulse Width
    // modulation never finds them in the same shape and the sum stays in motion. The LFO needs 2.5
    // seconds per turn at 0.4 Hz and runs per voice. Macro 1 shifts the widths and macro 2 changes
    // the LFO rate; the phaser keeps its own rate of 0.2.
    PresetBuilder ("Hollow Orbit", "PWM Pad",
                   "Three pulses whose widths a triangle keeps turning, through an open filter and a slow phaser: a "
                   "hollow, circling PWM pad.")
        .genres ({ "Synthwave", "Italo", "Sci-Fi" })
        .character ({ "Hollow", "Analog", "Moving" })
        .range ("C2-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 30.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 8.0f, 100.0f, 40.0f, 0.0f)
        .oscillator (2, 4, 16, 0, -4.0f, 80.0f, 25.0f, 0.0f)
        .filter (0, 6000.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (300.0f, 1500.0f, 95.0f, 2000.0f)
        .lfo (1, 1, 0.4f, 7, 35.0f, false, 0.0f)
        .poly (12)
        .analogDna (25.0f, 40.0f, 20.0f)
        .phaser (0.2f, 50.0f, 40.0f, 35.0f)
        .reverb (72.0f, 40.0f, 24.0f, 100.0f)
        .macro (1, "Width of the pulse", 7, 25.0f, 0.0f)
        .macro (2, "Orbit speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 15);

    // The last LFO argument of 1200 ms holds back the vibrato, so it arrives after the 900 ms
    // attack and the note begins with a steady pitch. The false flag matters here: with a shared
    // LFO the delay could not follow each new note. The rate of 5 Hz is a usual vibrato speed and
    // the depth of 0.3 keeps it gentle.
    PresetBuilder ("Silk Strings", "Soft Strings",
                   "Two saws and a 16' triangle in soft unison, sixteen voices with a slow bow and a vibrato that "
                   "comes in late: gentle strings.")
        .genres ({ "Cinematic", "Ballad", "Soundtrack" })
        .character ({ "Soft", "Smooth", "Gentle" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -6.0f, 85.0f, 50.0f, 0.0f)
        .oscillator (2, 1, 16, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .unison (2, 12.0f, 80.0f)
        .filter (0, 2200.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (900.0f, 1500.0f, 90.0f, 2800.0f)
        .lfo (1, 0, 5.0f, 1, 0.3f, false, 1200.0f)
        .poly (16)
        .analogDna (20.0f, 35.0f, 15.0f)
        .chorus (0.5f, 45.0f, 35.0f)
        .reverb (86.0f, 55.0f, 34.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Vibrato speed", 28, 25.0f, 0.0f)
        .finish (list, category, code, 16);

    // Division 2 is a whole bar and destination 15 is Amplitude, so the level swells once per bar
    // with the host; at 120 BPM in 4/4 that is 2 seconds. The depth of 20 only dips the level and
    // does not silence the pad. The amplitude attack of 1.5 seconds hides the start of a chord, so
    // the swell seems to come from the breathing.
    PresetBuilder ("Breathing Fields", "Swelling Pad",
                   "A triangle and a soft saw that swell and ebb once a bar with the host's tempo: a pad that breathes "
                   "slowly in and out.")
        .genres ({ "Ambient", "Downtempo", "Chill" })
        .character ({ "Breathing", "Organic", "Soft" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 4.0f, 55.0f, 50.0f, 0.0f)
        .filter (0, 1500.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1500.0f, 2000.0f, 95.0f, 3000.0f)
        .syncedLfo (1, 0, 2, 15, 20.0f)
        .poly (12)
        .analogDna (20.0f, 30.0f, 20.0f)
        .chorus (0.3f, 40.0f, 30.0f)
        .reverb (88.0f, 45.0f, 35.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Breath: deeper swell", 15, -20.0f, 0.0f)
        .finish (list, category, code, 17);

    // The cutoff starts at 300 Hz and the envelope amount of 50 does the opening, so the preset
    // would stay dull without it. Its 2 second attack runs on after the 1.2 second amplitude
    // attack, which lets the rise be heard at full level. The high sustain of 75 keeps the filter
    // open for as long as the chord is held.
    PresetBuilder ("Analog Sunrise", "Opening Pad",
                   "A saw over a 16' saw behind a closed filter that an envelope opens over two seconds and holds wide "
                   "open: the sun coming up.")
        .genres ({ "Synthwave", "Progressive", "Cinematic" })
        .character ({ "Rising", "Hopeful", "Warm" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -4.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 300.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (2000.0f, 3000.0f, 75.0f, 2500.0f, 50.0f)
        .ampEnvelope (1200.0f, 2000.0f, 90.0f, 2800.0f)
        .poly (12)
        .analogDna (25.0f, 35.0f, 20.0f)
        .chorus (0.4f, 35.0f, 25.0f)
        .reverb (80.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Undertone: more of the 16' saw", 18, 30.0f, 0.0f)
        .finish (list, category, code, 18);

    // Oscillator index 1 has level 0 because it serves only as the ring modulator's second input.
    // Its 19 semitones are 12 plus 7, an octave and a fifth, or almost exactly three times the
    // note's frequency. Ring modulation gives sum and difference tones, here near 4 and 2 times
    // the note, so the shimmer stays in tune. Another interval, such as 18 semitones, would give
    // clangorous tones instead.
    PresetBuilder ("Crystal Canopy", "Shimmer Pad",
                   "A triangle ring-modulated by a silent sine an octave and a fifth up, high and open in a bright "
                   "hall: shimmering crystal.")
        .genres ({ "Fantasy", "Ambient", "Chillout" })
        .character ({ "Shimmering", "High", "Delicate" })
        .range ("C3-C7")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 19, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 35.0f)
        .filter (0, 7000.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (800.0f, 2000.0f, 85.0f, 3500.0f)
        .poly (12)
        .reverb (91.0f, 20.0f, 40.0f, 100.0f)
        .macro (1, "Shimmer: more ring", 24, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .finish (list, category, code, 19);

    // As in Choir of Wires, the cutoff selects the vowel in filter mode 6. Here the true flag
    // makes the LFO global, so the whole chord changes vowel together, once round in about 3.3
    // seconds at 0.3 Hz. Macro 1 shifts the centre of that movement and macro 2 its speed.
    PresetBuilder ("Vowel Cloud", "Formant Pad",
                   "A saw and a square through the formant filter, a slow triangle moving the vowel: a cloud of voices "
                   "speaking softly.")
        .genres ({ "Experimental", "IDM", "Ambient" })
        .character ({ "Vocal", "Foggy", "Mysterious" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, -8.0f, 70.0f, 50.0f, 0.0f)
        .filter (6, 1500.0f, 50.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1000.0f, 2000.0f, 90.0f, 3000.0f)
        .lfo (1, 1, 0.3f, 10, 20.0f, true, 0.0f)
        .poly (12)
        .chorus (0.5f, 50.0f, 30.0f)
        .reverb (84.0f, 50.0f, 34.0f, 100.0f)
        .macro (1, "Vowel", 10, 25.0f, 0.0f)
        .macro (2, "Speech: faster vowels", 28, 35.0f, 0.0f)
        .finish (list, category, code, 20);

    // Shape 4 is a square on Amplitude, so each eighth has a loud and a soft half. The echo comes
    // a dotted eighth later, one and a half pulses, and so it falls into the soft halves: at 120
    // BPM the pulses are 250 ms apart and the echo follows after 375 ms. The attack of 50 ms has
    // to stay short, or the first pulses of a chord would be lost.
    PresetBuilder ("Nebula Pulse", "Pulsing Pad",
                   "Saw and pulse chopped in eighths by a synced square and echoed in dotted eighths: a pad that "
                   "drives the track.")
        .genres ({ "Trance", "EDM", "Progressive House" })
        .character ({ "Pulsing", "Driving", "Bright" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 7.0f, 70.0f, 35.0f, 0.0f)
        .filter (0, 2500.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (50.0f, 800.0f, 85.0f, 800.0f)
        .syncedLfo (1, 4, 5, 15, 40.0f)
        .poly (12)
        .analogDna (10.0f, 30.0f, 10.0f)
        .syncedDelay (6, 30.0f, 22.0f, 55.0f, true)
        .reverb (74.0f, 35.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Pulse depth", 15, -20.0f, 0.0f)
        .finish (list, category, code, 21);

    // Table 5 holds the drawbar sounds, so the macro called Drawbars simply moves WT Position from
    // its start at 30. The tremolo is the sine LFO on Amplitude at 5.5 Hz, and it runs per voice,
    // so notes played at different times do not throb in step. The sine at 16' adds the octave
    // below the table.
    PresetBuilder ("Ghost Organ", "Organ Pad",
                   "The drawbar table over a 16' sine with a slow tremolo, far away in a dark church: an organ heard "
                   "from another room.")
        .genres ({ "Dark Ambient", "Horror", "Cinematic" })
        .character ({ "Haunting", "Hollow", "Dark" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (5, 30.0f, 100.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 0, 16, 0, 0.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 4000.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (400.0f, 1000.0f, 95.0f, 2000.0f)
        .lfo (1, 0, 5.5f, 15, 15.0f, false, 0.0f)
        .poly (12)
        .chorus (0.8f, 40.0f, 30.0f)
        .reverb (89.0f, 50.0f, 38.0f, 100.0f)
        .macro (1, "Drawbars", 8, 30.0f, 0.0f)
        .macro (2, "Tremolo speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 22);

    // Mode 5 is a notch, so the cutoff marks the band that is taken out and the LFO on Cutoff 1
    // moves a gap through the sound. At 0.12 Hz one sweep lasts a little over 8 seconds. The
    // digital triangle replaces the first analog oscillator, which is muted. The second reverb
    // value of 20 goes with the bright tail, while darker pads such as Dream Haze use 70.
    PresetBuilder ("Frozen Lake", "Cold Pad",
                   "A digital triangle and a 4' sine through a slowly sweeping notch, with a long, bright tail: ice "
                   "creaking over still water.")
        .genres ({ "Ambient", "Cinematic", "Post-Rock" })
        .character ({ "Cold", "Distant", "Airy" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (1, 8, 0.0f, 65.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 5.0f, 30.0f, 50.0f, 0.0f)
        .filter (5, 1500.0f, 40.0f, 0.0f, 40.0f, 0.0f)
        .ampEnvelope (1500.0f, 2500.0f, 85.0f, 3800.0f)
        .lfo (1, 0, 0.12f, 10, 20.0f, true, 0.0f)
        .poly (12)
        .reverb (94.0f, 20.0f, 42.0f, 100.0f)
        .macro (1, "Notch position", 10, 30.0f, 0.0f)
        .macro (2, "Sweep speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 23);

    // Both pressure routes aim at Cutoff 1: matrixSlot2 opens the filter with an amount of 40, and
    // the modulation call adds movement with an amount of 8. The LFO with index 2 has destination
    // 0 and depth 0 because it has no route of its own; it runs at 3 Hz and its depth is left to
    // the modulation call. Giving it a direct destination would make the pad move even without
    // pressure. The base cutoff of 500 Hz keeps the unpressed sound soft.
    PresetBuilder (
        "Pressure Bloom", "Expressive Pad",
        "A pad that stays soft until you press into the keys: aftertouch opens the filter and brings in movement.")
        .genres ({ "Cinematic", "Ambient", "Neo-Classical" })
        .character ({ "Expressive", "Blooming", "Warm" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 7.0f, 90.0f, 50.0f, 0.0f)
        .filter (0, 500.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (500.0f, 1000.0f, 90.0f, 2000.0f)
        .matrixSlot2 (10, 40.0f)
        .modulation (3, 10, 8.0f, 13)
        .lfo (2, 0, 3.0f, 0, 0.0f, false, 0.0f)
        .poly (12)
        .analogDna (20.0f, 35.0f, 0.0f)
        .reverb (80.0f, 50.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Bloom: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 24);

    // The bloom is the filter envelope: it rises for 800 ms, 200 ms longer than the amplitude
    // attack, and then sinks to a sustain of 40 over 2.5 seconds. The amount of 20 keeps it small
    // against the 50 of Analog Sunrise. The resonance of 30 already colours the 800 Hz cutoff
    // before macro 2 raises it further.
    PresetBuilder ("Ember Glow", "Warm Pad",
                   "A saw and a triangle behind a resonant low filter that blooms a little at every chord, heavily "
                   "warmed: glowing embers.")
        .genres ({ "Synthwave", "Soul", "Pop" })
        .character ({ "Warm", "Round", "Smoky" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, -5.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 800.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (800.0f, 2500.0f, 40.0f, 2000.0f, 20.0f)
        .ampEnvelope (600.0f, 1800.0f, 90.0f, 2400.0f)
        .poly (12)
        .analogDna (30.0f, 30.0f, 45.0f)
        .chorus (0.3f, 30.0f, 25.0f)
        .reverb (78.0f, 55.0f, 28.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Embers: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 25);

    // The saws are panned to -40 and 40, and the synced triangle moves Pan with the same depth of
    // 40 over two bars, 4 seconds at 120 BPM in 4/4. Eight voices with four unison layers make up
    // to 32 layers at once, where twelve voices would make 48. Raise the voice or unison count
    // with that product in mind.
    PresetBuilder ("Wide Horizon", "Wide Pad",
                   "Two unison saws panned apart, circling slowly across the stereo field every two bars and widened "
                   "further: a horizon-wide pad.")
        .genres ({ "Cinematic", "Ambient", "Space Rock" })
        .character ({ "Wide", "Huge", "Spacious" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, -40.0f)
        .oscillator (1, 2, 8, 0, 9.0f, 100.0f, 50.0f, 40.0f)
        .unison (4, 20.0f, 100.0f)
        .filter (0, 3200.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (800.0f, 2000.0f, 90.0f, 3500.0f)
        .syncedLfo (2, 1, 1, 16, 40.0f)
        .poly (8)
        .analogDna (20.0f, 60.0f, 10.0f)
        .width (80.0f)
        .reverb (90.0f, 40.0f, 38.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Glow: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 26);

    // The movement comes from the phaser alone, since no LFO is set: at 0.15 Hz one sweep takes
    // about 6.7 seconds, and it passes over the whole chord instead of single voices. Macro 2
    // raises Resonance 1, the filter before the phaser, and leaves the phaser's own feedback as it
    // is. The two sources are rich in harmonics, which gives the phaser something to cut into.
    PresetBuilder ("Phase Garden", "Phaser Pad",
                   "A saw and a pulse through a deep, slow phaser with strong feedback: chords that swirl like wind "
                   "through leaves.")
        .genres ({ "Psychedelic", "Shoegaze", "Ambient" })
        .character ({ "Swirling", "Psychedelic", "Sweeping" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 5.0f, 60.0f, 45.0f, 0.0f)
        .filter (0, 2600.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (500.0f, 1500.0f, 90.0f, 2500.0f)
        .poly (12)
        .analogDna (20.0f, 30.0f, 10.0f)
        .phaser (0.15f, 70.0f, 60.0f, 50.0f)
        .reverb (80.0f, 45.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Resonant swirl", 11, 30.0f, 0.0f)
        .finish (list, category, code, 27);

    // The flanger takes its values in the same pattern as the phaser above, starting with a rate
    // of 0.1, so one jet sweep lasts 10 seconds. The cutoff is as high as 5000 Hz because the
    // sweep is heard mainly in the upper harmonics of the saws; a darker filter would hide it. The
    // 4' saw adds more of them an octave up.
    PresetBuilder (
        "Flanger Sky", "Jet Pad",
        "A bright saw and a 4' saw through a slow flanger with heavy feedback: the jet sweep across an open sky.")
        .genres ({ "Psychedelic", "Synth-Pop", "Darkwave" })
        .character ({ "Jet", "Wide", "Unstable" })
        .range ("C2-C6")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, -3.0f, 45.0f, 50.0f, 0.0f)
        .filter (0, 5000.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (700.0f, 1500.0f, 90.0f, 2500.0f)
        .poly (12)
        .flanger (0.1f, 70.0f, 60.0f, 45.0f)
        .reverb (83.0f, 35.0f, 32.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Glow: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 28);

    // The filter and the echoes run on different lengths: the LFO takes half a bar, 1 second at
    // 120 BPM in 4/4, and the echo a dotted quarter, 750 ms. An echo therefore repeats the chord
    // with a filter colour from another point of the sweep. The macro Octave raises Osc 2 Level,
    // where the 4' square sits an octave above the triangle.
    PresetBuilder ("Echo Valley", "Echo Pad",
                   "A triangle with a 4' square, its filter rocking every half bar and every chord answered by "
                   "ping-pong echoes in dotted quarters.")
        .genres ({ "Dub Techno", "Ambient", "Lo-Fi" })
        .character ({ "Echoing", "Distant", "Gentle" })
        .range ("C2-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 4, 0, 3.0f, 45.0f, 50.0f, 0.0f)
        .filter (0, 2000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (300.0f, 1500.0f, 85.0f, 2000.0f)
        .syncedLfo (1, 1, 3, 10, 10.0f)
        .poly (12)
        .analogDna (15.0f, 30.0f, 10.0f)
        .syncedDelay (9, 50.0f, 30.0f, 45.0f, true)
        .reverb (84.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Octave", 18, 30.0f, 0.0f)
        .finish (list, category, code, 29);

    // The comb, mode 7, makes the tone, and the pulse and noise just excite it, so their levels
    // stay low at 35 and 12. The fifth filter value of 100, against 50 in the ladder pads around
    // it, is what ties the comb to the played key; with less, the ringing would drift out of tune
    // across the keyboard. Macro 1 lengthens the ringing through Resonance 1.
    PresetBuilder (
        "Comb Halo", "Metallic Pad",
        "A thin pulse and hiss struck through a tuned comb that rings at the played pitch: a faint metallic halo.")
        .genres ({ "Industrial Ambient", "Experimental", "Drone" })
        .character ({ "Metallic", "Resonant", "Strange" })
        .range ("C2-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 35.0f, 20.0f, 0.0f)
        .set ("syn.mix.noise", 12.0f)
        .filter (7, 1000.0f, 60.0f, 0.0f, 100.0f, 0.0f)
        .ampEnvelope (900.0f, 2000.0f, 85.0f, 3000.0f)
        .poly (12)
        .reverb (90.0f, 30.0f, 40.0f, 100.0f)
        .macro (1, "Ring: longer resonance", 11, 25.0f, 0.0f)
        .macro (2, "Air: more noise", 23, 25.0f, 0.0f)
        .finish (list, category, code, 30);

    // The brass swell depends on the filter opening just behind the level: its attack is 400 ms
    // and the amplitude's 350 ms. From a cutoff of 600 Hz the amount of 35 gives the brightening,
    // and the fall to a sustain of 50 takes 1.5 seconds. A filter attack much shorter than the
    // level's would turn the swell into a pluck.
    PresetBuilder ("Distant Brass Pad", "Brass Pad",
                   "Two saws with a brassy filter swell at every chord, softened by chorus and a deep hall: a brass "
                   "section far away.")
        .genres ({ "Cinematic", "Fantasy", "Synthwave" })
        .character ({ "Brassy", "Noble", "Soft" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -8.0f, 90.0f, 50.0f, 0.0f)
        .filter (0, 600.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (400.0f, 1500.0f, 50.0f, 1500.0f, 35.0f)
        .ampEnvelope (350.0f, 1500.0f, 90.0f, 2000.0f)
        .poly (12)
        .analogDna (25.0f, 30.0f, 30.0f)
        .chorus (0.5f, 30.0f, 25.0f)
        .reverb (87.0f, 45.0f, 38.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Blare: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 31);

    // The fifth filter value of 75 makes the cutoff follow the keyboard more closely than the 50
    // of the other ladder pads with a C2 start, which suits a range up to C7: high notes would
    // otherwise pass the 2000 Hz cutoff and grow dull. The 4' sine is on oscillator index 1, which
    // is why Twinkle aims at Osc 2 Level.
    PresetBuilder (
        "Lullaby Pad", "Soft Pad",
        "A triangle and a 4' sine, soft and high, with a touch of chorus: a music box of a pad for quiet evenings.")
        .genres ({ "Lullaby", "Children", "Ambient" })
        .character ({ "Innocent", "Soft", "Warm" })
        .range ("C3-C7")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 3.0f, 35.0f, 50.0f, 0.0f)
        .filter (0, 2000.0f, 5.0f, 0.0f, 75.0f, 0.0f)
        .ampEnvelope (400.0f, 1500.0f, 95.0f, 2500.0f)
        .poly (12)
        .analogDna (15.0f, 20.0f, 15.0f)
        .chorus (0.3f, 25.0f, 25.0f)
        .reverb (86.0f, 50.0f, 36.0f, 100.0f)
        .macro (1, "Brightness", 10, 20.0f, 0.0f)
        .macro (2, "Twinkle: more of the 4' sine", 18, 30.0f, 0.0f)
        .finish (list, category, code, 32);

    // Here the filter attack of 300 ms is twice the amplitude attack of 150 ms, so the swell is
    // heard after the note has already spoken. The pulse width of 45 stays fixed because nothing
    // modulates it, and the motion comes from detuning, two unison layers and chorus. Macro 2
    // sharpens the tone by raising Osc 2 Level, the saw at 60.
    PresetBuilder ("Sunset Poly", "80s Poly Pad",
                   "A pulse and a saw in light unison with a quick filter swell and a wide chorus: the polysynth pad "
                   "of an eighties ballad.")
        .genres ({ "80s Pop", "Synthwave", "Retrowave" })
        .character ({ "Lush", "Warm", "Soft" })
        .range ("C2-C6")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 45.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 6.0f, 60.0f, 50.0f, 0.0f)
        .unison (2, 10.0f, 60.0f)
        .filter (0, 1600.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (300.0f, 1200.0f, 60.0f, 1500.0f, 30.0f)
        .ampEnvelope (150.0f, 1200.0f, 90.0f, 1500.0f)
        .poly (12)
        .analogDna (30.0f, 35.0f, 25.0f)
        .chorus (0.7f, 50.0f, 40.0f)
        .reverb (75.0f, 45.0f, 26.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Edge: more saw", 18, 30.0f, 0.0f)
        .finish (list, category, code, 33);

    // The sub choices of 1 mean two octaves down and a sine, while the zeros in Cathedral Dust
    // mean one octave down and a square. The LFO moves Cutoff 1 once a bar, 2 seconds at 120 BPM
    // in 4/4. The sub does not pass out of reach of macro 2, which raises Sub Level from 60. The
    // equaliser lifts the lows by 4 and cuts around 200 Hz by 3, so the bottom stays heavy without
    // getting muddy.
    PresetBuilder ("Dark Matter", "Sub Pad",
                   "Two 16' waves over a deep sine sub two octaves down and a little noise, the filter breathing once "
                   "a bar: heavy, dark weight.")
        .genres ({ "Darkwave", "Cinematic", "House" })
        .character ({ "Dark", "Heavy", "Ominous" })
        .range ("C1-C4")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 16, 0, -6.0f, 40.0f, 50.0f, 0.0f)
        .set ("syn.mix.sub", 60.0f)
        .set ("syn.sub.octave", 1.0f)
        .set ("syn.sub.wave", 1.0f)
        .set ("syn.mix.noise", 8.0f)
        .filter (0, 400.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (700.0f, 2500.0f, 90.0f, 3000.0f)
        .syncedLfo (1, 0, 2, 10, 15.0f)
        .poly (8)
        .analogDna (30.0f, 30.0f, 35.0f)
        .reverb (85.0f, 70.0f, 30.0f, 100.0f)
        .eq (4.0f, 200.0f, -3.0f, -6.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Weight: more sub", 22, 30.0f, 0.0f)
        .finish (list, category, code, 34);

    // Several slow cycles of unequal length overlap so that the sound hardly repeats: the cutoff
    // LFO at 0.09 Hz takes about 11 seconds, and the one on Osc 3 Level at 0.04 Hz takes 25
    // seconds. Pan wanders at random in each voice. The wavetable is moved by modEnvelope4
    // instead, rising for 3 seconds from position 40 with an amount of 35, so every new note
    // starts its own scan. Macro 2 speeds up only the cutoff LFO, the one with index 1.
    PresetBuilder ("Infinite Bloom", "Evolving Pad",
                   "Everything moves slowly and differently in every voice - wavetable, filter, pan, pitch: hold a "
                   "chord and listen to it grow.")
        .genres ({ "Ambient", "Drone", "Cinematic" })
        .character ({ "Evolving", "Endless", "Rich" })
        .range ("C2-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (4, 40.0f, 100.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 7.0f, 50.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 0, -5.0f, 30.0f, 50.0f, 0.0f)
        .filter (0, 2000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (2500.0f, 2000.0f, 90.0f, 4000.0f)
        .modEnvelope4 (3000.0f, 4000.0f, 60.0f, 4000.0f, 8, 35.0f)
        .lfo (1, 0, 0.09f, 10, 15.0f, true, 0.0f)
        .lfo (2, 6, 0.15f, 16, 35.0f, false, 0.0f)
        .lfo (3, 1, 0.04f, 19, 30.0f, true, 0.0f)
        .poly (12)
        .analogDna (30.0f, 50.0f, 15.0f)
        .chorus (0.2f, 40.0f, 25.0f)
        .reverb (95.0f, 45.0f, 45.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Growth: faster evolution", 28, 40.0f, 0.0f)
        .finish (list, category, code, 35);
}

} // namespace solvantrix
