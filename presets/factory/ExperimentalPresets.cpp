// The 20 Experimental presets, each built around one engine feature: cross-modulation, the comb and
// formant filters, the wavefolder table, hard sync, audio-rate LFOs, the bit crusher, parallel filters,
// ring modulation, stepped wavetables, LFOs modulating each other, velocity-driven timbre, noise grains,
// wide unison, microtonal detuning, a random step sequence, phase, modulation envelopes, a sub drone and
// all engines at once. LFO 1 is never touched (it keeps its vibrato routing). Choice indexes: waves
// 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse; filter modes 0 Ladder LP 24, 4 SVF BP, 6 Formant,
// 7 Comb; LFO shapes 0 Sine, 1 Triangle, 5 Sample & Hold, 6 Smooth Random; wavetables 1 Harmonic Sweep,
// 6 Wavefolder, 7 Digital Steps; distortion 1 Wavefold, 2 Crush; delay divisions 3 "1/16 D", 4 "1/8",
// 6 "1/8 D", 9 "1/4 D"; sources 3 LFO 3, 4 LFO 4, 5 Amp Env, 9 Velocity, 10 Key, 11 Random; destinations
// 3 Osc 2 Pitch, 4 Osc 3 Pitch, 5 Digital Pitch, 7 Pulse Width, 8 WT Position, 10 Cutoff 1, 11 Resonance 1,
// 12 Cutoff 2, 14 Filter Balance, 15 Amplitude, 16 Pan, 17 Osc 1 Level, 18 Osc 2 Level, 20 Digital Level,
// 24 Ring Level, 25 FM 3>1, 26 X-Mod 1>2, 28 to 30 LFO 2 to 4 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{
namespace
{
    // Every step a coin toss of its own, with pitch jumps and ratchets.
    std::vector<SequenceStepRecord> probabilitySteps()
    {
        // Each row is one sequencer step: the first number is the pitch offset, the fourth the
        // ratchet count and the last the chance that the step plays. Every ratcheted step has a
        // chance of 0.3 or 0.4, while single hits get 0.5 to 0.9, so the bursts stay rare. Steps 1
        // and 9, which open the two halves of the 16, are the likeliest at 0.9 and 0.8 and hold
        // the pulse. The chances add up to 7.8, so about half of the steps sound in an average
        // pass.
        return {
            { 0, 120, 30, 1, 0.0f, 0.9f },  { 12, 100, 30, 2, 0.0f, 0.4f }, { 7, 110, 30, 1, 0.0f, 0.5f },
            { -12, 120, 30, 3, 0.0f, 0.3f }, { 19, 90, 30, 1, 0.0f, 0.5f },  { 0, 110, 30, 4, 0.0f, 0.3f },
            { 5, 100, 30, 1, 0.0f, 0.6f },  { 24, 80, 30, 2, 0.0f, 0.3f },  { 0, 120, 30, 1, 0.0f, 0.8f },
            { 3, 100, 30, 1, 0.0f, 0.5f },  { 10, 110, 30, 3, 0.0f, 0.4f }, { -5, 120, 30, 1, 0.0f, 0.5f },
            { 15, 90, 30, 2, 0.0f, 0.4f },  { 0, 110, 30, 1, 0.0f, 0.6f },  { 17, 100, 30, 4, 0.0f, 0.3f },
            { 12, 110, 30, 1, 0.0f, 0.5f },
        };
    }
} // namespace

// Appends the presets to the list in ID order, each through one builder chain that ends in finish.
// Oscillator and LFO indexes count from zero, so lfo (1, ...) sets LFO 2, while macro numbers and
// the LFO sources passed to modulation use the printed number. An oscillator call takes index,
// wave, footage, semitones, cents, level, pulse width and pan; an lfo call takes index, shape,
// rate in Hz, destination and depth. Keep these two ways of counting apart when a routing is
// edited.
void addExperimentalPresets (std::vector<PresetEntry>& list)
{
    // Has to match the spelling in getPresetCategories of FactoryCatalogue.cpp, since the two
    // strings are written separately and nothing here checks one against the other.
    const juce::String category ("Experimental");
    // Goes to finish with a number from 1 to 20. The trim table in FactoryCatalogue.cpp keys its
    // rows EX-01 to EX-20, so renumbering a preset means moving its trim row as well, or it takes
    // the loudness correction of another sound.
    const juce::String code ("EX");

    // Oscillator 3 has level 0 because it serves as the FM source for oscillator 1 and isn't meant
    // to be heard itself. LFO 2 moves the FM depth, LFO 3 the cross-mod depth and LFO 4 the pitch
    // of oscillator 3, which shifts the sidebands. All three use the smooth random shape, so the
    // movement has no repeating cycle. Macro 1 drives both depths at once through macroAlso, which
    // adds a second destination to the macro set just before it.
    PresetBuilder ("Chaos Garden", "Cross-Mod",
                   "Three oscillators modulating each other through FM and cross-mod, slowly retuned by random LFOs: a sound that never settles.")
        .genres ({ "Experimental", "IDM", "Noise" })
        .character ({ "Chaotic", "Evolving", "Metallic" })
        .range ("C2-C5")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, 0.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 35.0f)
        .set ("syn.mod.cross", 40.0f)
        .filter (0, 3000.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 6, 0.3f, 25, 30.0f, true, 0.0f)
        .lfo (2, 6, 0.2f, 26, 30.0f, true, 0.0f)
        .lfo (3, 6, 0.1f, 4, 15.0f, true, 0.0f)
        .ampEnvelope (800.0f, 1000.0f, 100.0f, 2000.0f)
        .poly (8)
        .reverb (75.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "More chaos", 25, 25.0f, 0.0f)
        .macroAlso (26, 25.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 1);

    // The comb's cutoff is its pitch, so the key tracking of 100 is what keeps the ringing in tune
    // across the keyboard; a lower value would squeeze the intervals. For the same reason the LFO
    // depth on the cutoff is just 5, since more would be heard as vibrato or detuning. Resonance
    // acts as the feedback that sets the ring time, and macro 1 raises it from an already high 80.
    // With a sustain of 0, a held key fades out after the 1500 ms decay.
    PresetBuilder ("Comb Resonator", "Comb Filter",
                   "A burst of noise and a little saw struck into a comb filter tuned to the key: a metal string that rings and fades.")
        .genres ({ "Experimental", "Ambient", "Sound Design" })
        .character ({ "Resonant", "Plucked", "Metallic" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 80.0f)
        .filter (7, 400.0f, 80.0f, 0.0f, 100.0f, 0.0f)
        .lfo (1, 1, 0.4f, 10, 5.0f, false, 0.0f)
        .ampEnvelope (1.0f, 1500.0f, 0.0f, 1200.0f)
        .poly (8)
        .reverb (60.0f, 50.0f, 25.0f, 100.0f)
        .macro (1, "Ring: more feedback", 11, 15.0f, 0.0f)
        .macro (2, "Excite: more saw", 17, 40.0f, 0.0f)
        .set ("syn.volume", 2.0f)
        .finish (list, category, code, 2);

    // In formant mode the cutoff picks the vowel, so LFO 2 on Cutoff 1 does the talking and macro
    // 2 shifts the vowel around which it swings. Key tracking is 0, which keeps a vowel the same
    // on low and high notes. At 1.2 Hz one sweep there and back takes about 0.83 seconds; macro 1
    // shortens that by raising the LFO 2 rate and leaves the sweep depth alone.
    PresetBuilder ("Vowel Morph", "Formant",
                   "A saw and a pulse through the formant filter, its vowel swept back and forth by a triangle LFO: a synth that talks.")
        .genres ({ "Experimental", "Electronica", "IDM" })
        .character ({ "Vocal", "Talking", "Shifting" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 6.0f, 60.0f, 35.0f, 0.0f)
        .filter (6, 800.0f, 60.0f, 0.0f, 0.0f, 0.0f)
        .lfo (1, 1, 1.2f, 10, 40.0f, false, 0.0f)
        .ampEnvelope (20.0f, 800.0f, 90.0f, 400.0f)
        .poly (8)
        .reverb (50.0f, 50.0f, 20.0f, 100.0f)
        .macro (1, "Talk: faster", 28, 40.0f, 0.0f)
        .macro (2, "Vowel", 10, 30.0f, 0.0f)
        .finish (list, category, code, 3);

    // Oscillator 1 is muted by its mixer level, leaving the wavetable as the source. Three things
    // add up on the table position: the start at 30, the envelope amount of 60 and LFO 2 with a
    // depth of 35; macro 1 adds to the same destination. Changing one of them moves the point
    // where the others reach the end of the table. The distortion in Wavefold mode then folds the
    // result a second time.
    PresetBuilder ("Wavefold Storm", "Wavefolder",
                   "The wavefolder table pushed through its frames by the envelope and a slow LFO, then folded again: a storm of harmonics.")
        .genres ({ "Experimental", "Industrial", "Noise" })
        .character ({ "Folding", "Harsh", "Aggressive" })
        .range ("C1-C4")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (6, 30.0f, 100.0f, 8, 60.0f, 0.0f)
        .filter (0, 8000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 0, 0.3f, 8, 35.0f, true, 0.0f)
        .ampEnvelope (10.0f, 1000.0f, 90.0f, 800.0f)
        .poly (8)
        .distortion (1, 70.0f, 50.0f, 100.0f)
        .reverb (70.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Fold", 8, 40.0f, 0.0f)
        .macro (2, "Darker", 10, -40.0f, 0.0f)
        .finish (list, category, code, 4);

    // Oscillator 1 is silent but must stay in the patch, because its cycle restarts oscillator 2
    // and so fixes the note that is heard. Sweeping the pitch of oscillator 2 therefore changes
    // the overtones instead of the note. It starts 7 semitones up, and LFO 2 takes 2 seconds for
    // one sweep at 0.5 Hz. Macro 1 pushes the same pitch destination, so it shifts the whole
    // sweep.
    PresetBuilder ("Sync Scream", "Hard Sync",
                   "Oscillator 2 hard-synced to a silent master, its pitch swept by a slow triangle and driven hard: a tearing, screaming lead.")
        .genres ({ "Experimental", "Electro", "Industrial" })
        .character ({ "Screaming", "Tearing", "Aggressive" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mod.sync", 1.0f)
        .filter (0, 5000.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 1, 0.5f, 3, 25.0f, false, 0.0f)
        .ampEnvelope (2.0f, 600.0f, 90.0f, 300.0f)
        .mono (30.0f, false)
        .drive (40.0f, 60.0f, 100.0f)
        .macro (1, "Tear: higher sync", 3, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 5);

    // At these rates the LFOs are heard as sidebands instead of as movement: the 45 Hz on the
    // cutoff adds tones 45 Hz above and below each partial. The rates are fixed in Hz and don't
    // follow the key, so the growl changes its colour from note to note. The 33 Hz LFO on the
    // pulse width reaches the pulse of oscillator 1, since a saw has no width to move. The saw
    // sits 12 semitones lower and holds the bottom.
    PresetBuilder ("Audio Rate Growl", "Audio-Rate LFO",
                   "A pulse and a saw whose cutoff and pulse width are shaken at 45 and 33 Hz, until the sidebands growl like a throat.")
        .genres ({ "Experimental", "Dubstep", "Neuro" })
        .character ({ "Growling", "Buzzing", "Rough" })
        .range ("C1-C3")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 40.0f, 0.0f)
        .oscillator (1, 2, 8, -12, 0.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 900.0f, 45.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 0, 45.0f, 10, 35.0f, false, 0.0f)
        .lfo (2, 1, 33.0f, 7, 40.0f, false, 0.0f)
        .ampEnvelope (5.0f, 600.0f, 85.0f, 250.0f)
        .mono (20.0f, false)
        .macro (1, "Growl: more resonance", 11, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 6);

    // Oscillator 1 is muted so that the digital square stands alone and the bit crusher has a
    // plain waveform to work on. Distortion type 2 is the crusher. The delay runs at division 4,
    // an eighth note, or 250 ms at 120 BPM. Macro 2 opens Cutoff 1 from its 7000 Hz start.
    PresetBuilder ("Bit Garden", "Lo-Bit",
                   "The digital square crushed to a handful of bits and echoed in eighths: chip bleeps growing in a garden of aliasing.")
        .genres ({ "Experimental", "Chiptune", "Glitch" })
        .character ({ "Crushed", "Digital", "Sparkling" })
        .range ("C3-C6")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 8, 0.0f, 100.0f, 0.0f)
        .filter (0, 7000.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 400.0f, 60.0f, 300.0f)
        .poly (8)
        .distortion (2, 60.0f, 60.0f, 70.0f)
        .syncedDelay (4, 35.0f, 20.0f, 55.0f, true)
        .macro (1, "Crush: less", 10, -40.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 7);

    // The filter call covers the first filter, so the second one is set through its parameter IDs.
    // Both start at 2500 Hz with a key tracking of 50, which keeps them level across the keyboard
    // until the LFOs pull them apart. LFO 2 moves the low-pass in 4 second cycles and LFO 3 the
    // band-pass in 2.5 second cycles, so the pair comes back to the same position after 20
    // seconds. The balance starts in the middle at 50, and macro 1 tilts it.
    PresetBuilder ("Parallel Worlds", "Dual Filter",
                   "Two saws split between a low-pass and a band-pass in parallel, each filter moved by its own slow LFO: one sound in two rooms.")
        .genres ({ "Experimental", "Ambient", "Electronica" })
        .character ({ "Dual", "Moving", "Wide" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, -6.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 6.0f, 90.0f, 50.0f, 0.0f)
        .filter (0, 2500.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.flt2.mode", 4.0f)
        .set ("syn.flt2.cutoff", 2500.0f)
        .set ("syn.flt2.reso", 60.0f)
        .set ("syn.flt.routing", 2.0f)
        .set ("syn.flt.balance", 50.0f)
        .set ("syn.flt2.envAmount", 0.0f)
        .set ("syn.flt2.keytrack", 50.0f)
        .lfo (1, 0, 0.25f, 10, 30.0f, true, 0.0f)
        .lfo (2, 1, 0.4f, 12, 30.0f, true, 0.0f)
        .ampEnvelope (200.0f, 1000.0f, 90.0f, 1200.0f)
        .poly (8)
        .chorus (0.5f, 30.0f, 25.0f)
        .reverb (70.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Balance", 14, 40.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 8);

    // Ring modulating two sines leaves their sum and difference. Oscillator 2 is 6 semitones and
    // 14 cents up, a ratio of about 1.426, so a 440 Hz note meets 627 Hz and gives about 1067 and
    // 187 Hz, neither of them a multiple of the note. Oscillator 2 has level 0 and is there to
    // feed the ring modulator, while oscillator 1 at 20 leaves a hint of the true pitch. Macro 1
    // moves the pitch of oscillator 2 and with it both of these tones.
    PresetBuilder ("Ring Bells", "Ring Mod",
                   "Two sines a tritone and some cents apart, heard mostly through the ring modulator: inharmonic bells ringing into echoes.")
        .genres ({ "Experimental", "Ambient", "Cinematic" })
        .character ({ "Bell-Like", "Inharmonic", "Glassy" })
        .range ("C3-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 20.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 6, 14.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 100.0f)
        .filter (0, 9000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (1.0f, 2500.0f, 0.0f, 2500.0f)
        .poly (8)
        .syncedDelay (6, 40.0f, 25.0f, 60.0f, true)
        .reverb (75.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Interval", 3, 15.0f, 0.0f)
        .macro (2, "Pure: more sine", 17, 50.0f, 0.0f)
        .finish (list, category, code, 9);

    // The table position starts at 0 with no envelope amount, so the frame jumps come from LFO 2,
    // and macro 1 adds to the same destination. Sample and hold keeps its value between clocks,
    // which gives steps instead of a glide. The dotted eighth of the delay is three sixteenths
    // long, 375 ms against 125 ms at 120 BPM, so an echo begins together with a later step and
    // sounds its old frame against the new one.
    PresetBuilder ("Stepped Table", "Wavetable Steps",
                   "The digital-steps wavetable jumped to a new frame every sixteenth by a tempo-synced sample-and-hold, echoed in dotted eighths.")
        .genres ({ "Experimental", "Electronica", "IDM" })
        .character ({ "Stepping", "Digital", "Rhythmic" })
        .range ("C3-C5")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (7, 0.0f, 100.0f, 8, 0.0f, 0.0f)
        .filter (0, 6000.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .syncedLfo (1, 5, 6, 8, 60.0f)
        .ampEnvelope (5.0f, 1000.0f, 90.0f, 500.0f)
        .poly (8)
        .syncedDelay (6, 40.0f, 25.0f, 55.0f, true)
        .macro (1, "Range", 8, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 10);

    // The LFOs form a ring: LFO 2 changes the rate of LFO 3, LFO 3 that of LFO 4, and the
    // modulation from source 4 to destination 28 leads LFO 4 back to the rate of LFO 2. Without
    // that last row it would be a plain chain. LFO 3 also moves the cutoff through a row of its
    // own, and LFO 4 bends oscillator 2 with a depth of just 3, so the pitch stays recognisable.
    // Macro 1 raises the rate of LFO 2, which works its way round to the others.
    PresetBuilder ("Feedback Loop", "Mod Feedback",
                   "Three LFOs speeding one another up and slowing one another down, one on the cutoff, one on the pitch: a sound chasing its own tail.")
        .genres ({ "Experimental", "Generative", "Ambient" })
        .character ({ "Self-Playing", "Twisting", "Unpredictable" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 12, -5.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 1800.0f, 40.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 0, 0.8f, 29, 40.0f, true, 0.0f)
        .lfo (2, 1, 0.5f, 30, 40.0f, true, 0.0f)
        .lfo (3, 6, 0.3f, 3, 3.0f, true, 0.0f)
        .modulation (3, 10, 30.0f, 0)
        .modulation (4, 28, 40.0f, 0)
        .ampEnvelope (300.0f, 1000.0f, 90.0f, 1500.0f)
        .poly (8)
        .syncedDelay (9, 45.0f, 25.0f, 55.0f, true)
        .reverb (70.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Tighter loop", 28, 40.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 11);

    // Three rows with source 9 send velocity to the FM depth, the cutoff and the ring level, so
    // one hard stroke changes all of them together. Oscillator 3 is silent and serves as the FM
    // source; it sits at 4' and 7 semitones up, which puts the FM overtones well above the note.
    // The filter envelope adds its own amount of 35 on top of the velocity row for the cutoff.
    // Macro 1 raises the same FM destination, so it also brightens soft notes.
    PresetBuilder ("Velocity Universe", "Expressive",
                   "Velocity steers everything: a soft note is a dark sine and saw, a hard one opens the filter and adds FM and ring bite.")
        .genres ({ "Experimental", "Sound Design", "Avant-Garde" })
        .character ({ "Expressive", "Dynamic", "Surprising" })
        .range ("C2-C5")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 5.0f, 50.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 7, 0.0f, 0.0f, 50.0f, 0.0f)
        .filter (0, 1000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 600.0f, 30.0f, 500.0f, 35.0f)
        .modulation (9, 25, 50.0f, 0)
        .modulation (9, 10, 40.0f, 0)
        .modulation (9, 24, 40.0f, 0)
        .ampEnvelope (2.0f, 1200.0f, 70.0f, 600.0f)
        .set ("syn.voice.velocity", 80.0f)
        .poly (8)
        .reverb (60.0f, 40.0f, 20.0f, 100.0f)
        .macro (1, "FM", 25, 25.0f, 0.0f)
        .macro (2, "Tone: more sine", 17, 40.0f, 0.0f)
        .finish (list, category, code, 12);

    // Sample and hold jumps straight from value to value, and on the amplitude these edges are
    // what cuts the sound into grains; a smooth shape would just make it waver. At 18 Hz LFO 2
    // picks a new level about every 56 ms, and at 11 Hz LFO 3 picks a new cutoff about every 91
    // ms, so level and colour seldom change together. Macro 1 speeds up both LFOs, macro 2 the
    // level grains alone.
    PresetBuilder ("Granule Cloud", "Texture",
                   "Noise and a sine chopped into grains by two fast random LFOs on the level and the band-pass, spread wide into a big reverb.")
        .genres ({ "Experimental", "Ambient", "Dark Ambient" })
        .character ({ "Granular", "Diffuse", "Ghostly" })
        .range ("C2-C5")
        .oscillator (0, 0, 8, 0, 0.0f, 50.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 60.0f)
        .filter (4, 2000.0f, 50.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 5, 18.0f, 15, 60.0f, true, 0.0f)
        .lfo (2, 5, 11.0f, 10, 40.0f, true, 0.0f)
        .ampEnvelope (300.0f, 1000.0f, 100.0f, 2500.0f)
        .poly (8)
        .width (90.0f)
        .reverb (90.0f, 50.0f, 40.0f, 100.0f)
        .macro (1, "Density", 28, 30.0f, 0.0f)
        .macroAlso (29, 30.0f)
        .macro (2, "Faster grains", 28, 40.0f, 0.0f)
        .set ("syn.volume", 0.0f)
        .finish (list, category, code, 13);

    // Eight unison copies of two oscillators make 16 saws for each note, so the four voices reach
    // 64; the eight voices that many other presets here use would double that. Weigh the load
    // before raising the voice count or the unison number. The second saw is 15 cents sharp, which
    // adds a slow beat of its own on top of the unison spread.
    PresetBuilder ("Detuned Swarm", "Unison",
                   "Eight unison copies of two saws spread across a wide detune, with drifting analog circuits: a swarm of insects made of synth.")
        .genres ({ "Experimental", "Dubstep", "Cinematic" })
        .character ({ "Swarming", "Detuned", "Massive" })
        .range ("C2-C4")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 15.0f, 80.0f, 50.0f, 0.0f)
        .unison (8, 80.0f, 100.0f)
        .filter (0, 4000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .analogDna (50.0f, 40.0f, 30.0f)
        .ampEnvelope (100.0f, 1000.0f, 90.0f, 900.0f)
        .poly (4)
        .reverb (60.0f, 40.0f, 20.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Buzz: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 14);

    // Key is the source and the pitch of oscillator 2 the destination, so the gap between the two
    // triangles changes along the keyboard instead of staying at its fixed 35 cents. Before that
    // row acts, 35 cents at 440 Hz means a second tone near 449 Hz and about 9 beats per second.
    // The sine of oscillator 3 lies an octave higher at 4' and 14 cents flat, and macro 1 bends
    // this one.
    PresetBuilder ("Tilted Keys", "Microtonal",
                   "Two triangles and a sine tuned off the grid, the second following the keyboard by a law of its own: every key lands between the notes.")
        .genres ({ "Experimental", "Microtonal", "Ambient" })
        .character ({ "Strange", "Beating", "Detailed" })
        .range ("C3-C5")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 35.0f, 70.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 0, -14.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 3500.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .modulation (10, 3, 8.0f, 0)
        .ampEnvelope (5.0f, 1500.0f, 60.0f, 800.0f)
        .poly (8)
        .chorus (0.3f, 30.0f, 20.0f)
        .reverb (65.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Tilt", 4, 8.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 15);

    // The step list comes from probabilitySteps above. The amp envelope has a decay of 100 ms and
    // a sustain of 0, so a step dies away by itself however long its gate is, which leaves room
    // between ratchets. The filter envelope falls faster, in 80 ms, so each blip darkens before it
    // fades. Source 11 sends a random value to the cutoff, which varies the brightness as well as
    // the rhythm.
    PresetBuilder ("Probability Glitch", "Random Steps",
                   "A sequence where every step is a coin toss, pitch jumps and ratchets included: a machine making up its own rhythm.")
        .genres ({ "Experimental", "Glitch", "IDM" })
        .character ({ "Random", "Glitchy", "Playful" })
        .range ("C3-C5")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 8, 0.0f, 100.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 0.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 4000.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 80.0f, 0.0f, 40.0f, 30.0f)
        .ampEnvelope (1.0f, 100.0f, 0.0f, 40.0f)
        .modulation (11, 10, 30.0f, 0)
        .sequence (probabilitySteps(), 3, 0.0f)
        .poly (8)
        .syncedDelay (3, 35.0f, 20.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Grit: more saw", 18, 40.0f, 0.0f)
        .set ("syn.volume", 0.0f)
        .finish (list, category, code, 16);

    // Shifting a saw by half a cycle flips its odd harmonics and leaves the even ones, so near
    // levels of 100 and 90 almost remove the odd ones while the even ones add up. The 3 cents of
    // detune slowly undo this: at 261.6 Hz they make a difference of about 0.45 Hz, so the
    // relation turns full circle in about 2.2 seconds. LFO 2 drifts the digital pitch on top of
    // that. Keep the detune small, as a larger one would turn the effect into plain beating.
    PresetBuilder ("Phase Spectre", "Phase",
                   "A saw and the digital saw started half a cycle apart so that they nearly cancel, a phaser and a slow drift pulling the ghost back out.")
        .genres ({ "Experimental", "Ambient", "Electronica" })
        .character ({ "Strange", "Liquid", "Animated" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .digitalOscillator (2, 8, 3.0f, 90.0f, 180.0f)
        .filter (0, 5000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 0, 0.2f, 5, 2.0f, false, 0.0f)
        .ampEnvelope (400.0f, 1000.0f, 90.0f, 1500.0f)
        .poly (8)
        .phaser (0.25f, 70.0f, 50.0f, 50.0f)
        .reverb (75.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Hollow: more digital", 20, -40.0f, 0.0f)
        .set ("syn.volume", 0.0f)
        .finish (list, category, code, 17);

    // Envelope 3 drives the table position and takes 200 ms to rise, while envelope 4 opens the
    // cutoff within 1 ms and falls to 0, so a note starts bright and folds afterwards. The last
    // two arguments of each call are destination and amount. The row from source 5 to destination
    // 16 makes the pan follow the loudness: it swings out on the attack, settles with the sustain
    // of 40 and moves back during the release.
    PresetBuilder ("Envelope Maze", "Envelope Mod",
                   "The wavefolder table and a saw layer each steered by a modulation envelope of its own while the amplitude envelope pans the note.")
        .genres ({ "Experimental", "Sound Design", "Cinematic" })
        .character ({ "Inharmonic", "Granular", "Organic" })
        .range ("C2-C5")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (6, 20.0f, 100.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 0.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 3000.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .modEnvelope3 (200.0f, 800.0f, 20.0f, 600.0f, 8, 60.0f)
        .modEnvelope4 (1.0f, 1500.0f, 0.0f, 800.0f, 10, 40.0f)
        .modulation (5, 16, 40.0f, 0)
        .ampEnvelope (1.0f, 1800.0f, 40.0f, 900.0f)
        .poly (8)
        .syncedDelay (4, 35.0f, 20.0f, 55.0f, true)
        .reverb (70.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Fold", 8, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 18);

    // Footage sets the layers: the square at 32' lies an octave below the saw at 16', and the sub
    // adds weight beneath. Cross-modulation runs from oscillator 1 to 2, so macro 2 roughens the
    // low square and leaves the saw as it is. The cutoff of 600 Hz holds back the harsh overtones,
    // and LFO 2 moves it at 0.15 Hz, one cycle in about 6.7 seconds.
    PresetBuilder ("Sub Harmonic Beast", "Low Drone",
                   "A saw over a 32' square and a square sub two octaves down, cross-modulated into a growl, driven and slowly flanged.")
        .genres ({ "Experimental", "Drone", "Dark Ambient" })
        .character ({ "Rumbling", "Dark", "Hollow" })
        .range ("C0-C2")
        .oscillator (0, 2, 16, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 32, 0, 5.0f, 60.0f, 50.0f, 0.0f)
        .set ("syn.mod.cross", 20.0f)
        .set ("syn.mix.sub", 60.0f)
        .set ("syn.sub.octave", 1.0f)
        .set ("syn.sub.wave", 0.0f)
        .filter (0, 600.0f, 35.0f, 0.0f, 30.0f, 0.0f)
        .lfo (1, 1, 0.15f, 10, 25.0f, false, 0.0f)
        .ampEnvelope (500.0f, 1000.0f, 100.0f, 2000.0f)
        .poly (4)
        .drive (45.0f, 40.0f, 100.0f)
        .flanger (0.1f, 50.0f, 40.0f, 30.0f)
        .macro (1, "Brightness", 10, 35.0f, 0.0f)
        .macro (2, "Beast: more cross-mod", 26, 30.0f, 0.0f)
        .finish (list, category, code, 19);

    // The two saws stand at pan -60 and 60 with the table between them, and the silent oscillator
    // 3 is there as the FM source. LFO 2 moves the table position, LFO 3 the FM depth and LFO 4
    // the overall pan. Their rates of 0.17, 0.11 and 0.07 Hz have 0.01 Hz as their largest common
    // step, so the three line up again only after 100 seconds. Rates with simpler ratios would
    // make the loop audible much sooner.
    PresetBuilder ("Nimbra Prism", "Hybrid",
                   "Every engine at once - analog saws, the harmonic wavetable, FM and ring - each panned apart and moved by its own LFO.")
        .genres ({ "Experimental", "Cinematic", "Ambient" })
        .character ({ "Prismatic", "Wide", "Rich" })
        .range ("C2-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 60.0f, 50.0f, -60.0f)
        .oscillator (1, 2, 8, 7, 4.0f, 50.0f, 50.0f, 60.0f)
        .oscillator (2, 0, 4, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .wavetable (1, 40.0f, 60.0f, 4, 0.0f, 0.0f)
        .set ("syn.mod.fm", 15.0f)
        .set ("syn.mix.ring", 20.0f)
        .filter (0, 3000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 0, 0.17f, 8, 40.0f, true, 0.0f)
        .lfo (2, 1, 0.11f, 25, 20.0f, true, 0.0f)
        .lfo (3, 0, 0.07f, 16, 30.0f, true, 0.0f)
        .ampEnvelope (1200.0f, 1000.0f, 100.0f, 3000.0f)
        .poly (8)
        .chorus (0.3f, 40.0f, 25.0f)
        .reverb (80.0f, 40.0f, 28.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Facets: more FM", 25, 25.0f, 0.0f)
        .finish (list, category, code, 20);
}

} // namespace solvantrix
