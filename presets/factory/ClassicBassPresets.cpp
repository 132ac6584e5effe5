// The 30 Classic Bass presets: analogue-style basses played from oscillator 1 at 16' (two sines from the
// digital oscillator for the sub and kick basses), mostly mono through the ladder filter. Choice indexes:
// waves 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse; destinations 1 Pitch, 3 Osc 2 Pitch, 7 Pulse Width,
// 10 Cutoff 1, 11 Resonance 1, 15 Amplitude, 18/19 Osc 2/3 Level, 22 Sub, 23 Noise, 24 Ring, 25 FM 3>1,
// 28 LFO 2 Rate; source 9 Velocity.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Builds thirty bass sounds, each as one chained expression on a temporary PresetBuilder, and
// hands the caller's list to the finish call that closes each chain. The constructor takes the
// name, the style and the description; the calls between set tags, sources, filter, envelopes and
// macros. No chain reads another, so a block can be edited or moved alone. What a chain leaves
// unset is left to the builder: a sound without filterEnvelope, for instance, says nothing about
// that envelope. The numbers passed to finish run from 1 to 30 and are written by hand, so moving
// a block does not renumber it.
void addClassicBassPresets (std::vector<PresetEntry>& list)
{
    // Both strings go into every finish call below, so a change here reaches all thirty presets at
    // once.
    const juce::String category ("Classic Bass");
    const juce::String code ("CB");

    // This first chain shows the argument order used throughout. Oscillators count from 0 and take
    // wave, footage, semitones, fine tuning, level and pulse width. The filter takes type, cutoff
    // and resonance, with key follow and drive as its last two values. Both envelopes list attack,
    // decay, sustain and release, and the filter envelope adds its amount. Macros count from 1 and
    // name a destination and an amount. So oscillator (2, ...) is oscillator 3, and macro 3 must
    // use destination 19, Osc 3 Level, to raise it.
    PresetBuilder ("Iron Floor", "Mono Bass",
                   "Three saws stacked at 16' and 32' into a warm ladder filter: the big, round mono bass that holds a whole track.")
        .genres ({ "Synthwave", "Funk", "Electro" })
        .character ({ "Fat", "Warm", "Punchy" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, 7.0f, 90.0f, 50.0f, 0.0f)
        .oscillator (2, 3, 32, 0, -4.0f, 55.0f, 50.0f, 0.0f)
        .filter (0, 260.0f, 22.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 280.0f, 18.0f, 150.0f, 46.0f)
        .ampEnvelope (1.0f, 600.0f, 88.0f, 120.0f)
        .mono (0.0f, false)
        .analogDna (15.0f, 0.0f, 20.0f)
        .drive (18.0f, 55.0f, 100.0f)
        .macro (1, "Brightness: opens the filter", 10, 35.0f, 0.0f)
        .macro (2, "Bite: more resonance", 11, 45.0f, 0.0f)
        .macro (3, "Weight: more of the 32' square", 19, 45.0f, 0.0f)
        .finish (list, category, code, 1);

    // The sub has no call of its own here, so it is set through parameter names: level, octave and
    // wave, where wave 1 is the sine. The same three lines return in later presets with a sub. The
    // filter envelope sustains at 70 with an amount of only 25, so the tone changes little while a
    // note is held.
    PresetBuilder ("Velvet Thump", "Sub Bass",
                   "A sine with a soft triangle on top and a sine sub below, barely filtered: a round, soft low end for slow grooves.")
        .genres ({ "R&B", "Soul", "Neo-Soul" })
        .character ({ "Deep", "Round", "Soft" })
        .range ("C0-C2")
        .oscillator (0, 0, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 16, 0, 3.0f, 70.0f, 50.0f, 0.0f)
        .set ("syn.mix.sub", 45.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .filter (0, 220.0f, 5.0f, 0.0f, 25.0f, 0.0f)
        .filterEnvelope (2.0f, 180.0f, 70.0f, 120.0f, 25.0f)
        .ampEnvelope (2.0f, 800.0f, 100.0f, 150.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Sub", 22, 35.0f, 0.0f)
        .finish (list, category, code, 2);

    // Both envelopes have a sustain of 0, so a held key still dies away. The filter decay of 160
    // is shorter than the amplifier decay of 350: the note turns dark first and goes silent later,
    // which is what makes it a pluck. A higher amplifier sustain would leave a dull tone ringing
    // under held keys.
    PresetBuilder ("Copper Wire", "Pluck Bass",
                   "A saw and a square snapped shut by a fast filter envelope: a bright pluck that leaves room for the kick.")
        .genres ({ "Funk", "Disco", "Boogie" })
        .character ({ "Plucky", "Bright", "Snappy" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 72.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 16, 0, -5.0f, 36.0f, 50.0f, 0.0f)
        .filter (0, 180.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 160.0f, 0.0f, 100.0f, 70.0f)
        .ampEnvelope (1.0f, 350.0f, 0.0f, 120.0f)
        .mono (0.0f, false)
        .set ("syn.voice.velocity", 40.0f)
        .modulation (9, 10, 30.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Pluck: more envelope", 10, 20.0f, 0.0f)
        .finish (list, category, code, 3);

    // legato (35.0f) takes the place of the mono call and gives the glide between overlapping
    // notes; detached notes start without the slide. Resonance already stands at 45 before macro 2
    // adds to it, so a higher starting value leaves that macro less room.
    PresetBuilder ("Rubber Band", "Funk Bass",
                   "A square and a saw sliding between overlapping notes through a springy resonant filter.")
        .genres ({ "Funk", "P-Funk", "Synth-Funk" })
        .character ({ "Bouncy", "Funky", "Round" })
        .range ("C1-C3")
        .oscillator (0, 3, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, 6.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 300.0f, 45.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 220.0f, 10.0f, 120.0f, 55.0f)
        .ampEnvelope (1.0f, 400.0f, 70.0f, 100.0f)
        .legato (35.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Snap: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 4);

    // Filter type 0 is the 24 dB ladder, and 72 is the highest resonance in this bank, with macro
    // 2 adding still more. The true passed to mono goes with the slide on overlapping notes.
    // macroAlso names no macro of its own: it gives the macro declared just before it a second
    // destination, here cutoff next to amplitude, so it has to stay directly behind macro 3.
    PresetBuilder ("Vinegar Drop", "Acid",
                   "One sharp saw into a screaming 24 dB filter with a snappy envelope; slide by overlapping notes.")
        .genres ({ "Acid", "Techno", "House" })
        .character ({ "Squelchy", "Resonant", "Aggressive" })
        .range ("C1-C4")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (0, 240.0f, 72.0f, 0.0f, 40.0f, 0.0f)
        .filterEnvelope (1.0f, 210.0f, 5.0f, 90.0f, 64.0f)
        .ampEnvelope (1.0f, 300.0f, 75.0f, 60.0f)
        .mono (70.0f, true)
        .drive (35.0f, 70.0f, 100.0f)
        .modulation (9, 10, 35.0f, 0)
        .macro (1, "Cutoff", 10, 45.0f, 0.0f)
        .macro (2, "Resonance", 11, 25.0f, 0.0f)
        .macro (3, "Accent: louder and brighter", 15, 15.0f, 0.0f)
        .macroAlso (10, 15.0f)
        .finish (list, category, code, 5);

    // The tone comes from the digital oscillator, so the level of oscillator 1 is set to 0 to keep
    // it out of the mix. With a cutoff of 150, no resonance and no key follow, the filter stays
    // put while the notes climb, so higher notes lose more level than low ones. The attack of 6
    // softens the click a sine makes when it starts abruptly.
    PresetBuilder ("Deep Water", "Sub Bass",
                   "A pure sine from the digital oscillator with a sine sub underneath and a slow glide: felt more than heard.")
        .genres ({ "Dub", "Dub Techno", "Ambient" })
        .character ({ "Deep", "Pure", "Smooth" })
        .range ("C0-C2")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (0, 16, 0.0f, 100.0f, 0.0f)
        .set ("syn.mix.sub", 20.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .filter (0, 150.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (6.0f, 1000.0f, 100.0f, 300.0f)
        .mono (25.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 6);

    // The short feel comes from the times: the filter falls within 120 to a sustain of 5, and the
    // amplifier releases in 60. The last filter value of 10 drives the filter itself, while the
    // drive call is a separate stage with its own settings, so the two can be changed
    // independently.
    PresetBuilder ("Electric Stomp", "Electro Bass",
                   "A hard square and a detuned saw, driven and clipped short by the envelopes: the robotic electro stomp.")
        .genres ({ "Electro", "EBM", "Industrial" })
        .character ({ "Hard", "Punchy", "Robotic" })
        .range ("C1-C3")
        .oscillator (0, 3, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -8.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 400.0f, 35.0f, 0.0f, 50.0f, 10.0f)
        .filterEnvelope (1.0f, 120.0f, 5.0f, 80.0f, 60.0f)
        .ampEnvelope (1.0f, 250.0f, 60.0f, 60.0f)
        .mono (0.0f, false)
        .modulation (9, 10, 25.0f, 0)
        .drive (30.0f, 60.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Slap: shorter, sharper", 11, 20.0f, 0.0f)
        .finish (list, category, code, 7);

    // Filter type 1 is the 12 dB filter. Its envelope attack of 40 is longer than the amplifier
    // attack of 15, so the note is already audible while the filter is still opening; with equal
    // or reversed times the swell would be lost. Macro 2 uses negative amounts on amplitude and,
    // through macroAlso, on cutoff, so it pulls against macro 1, which moves the same cutoff by
    // +30.
    PresetBuilder ("Bronze Lung", "Brass Bass",
                   "Two saws swelling open through a 12 dB filter with a slow envelope: a brassy bass that breathes in.")
        .genres ({ "Synth-Pop", "80s Pop", "Soul" })
        .character ({ "Brassy", "Warm", "Swelling" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, 10.0f, 85.0f, 50.0f, 0.0f)
        .filter (1, 350.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (40.0f, 350.0f, 45.0f, 200.0f, 50.0f)
        .ampEnvelope (15.0f, 500.0f, 85.0f, 180.0f)
        .mono (0.0f, false)
        .analogDna (20.0f, 10.0f, 25.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Softness: quieter and darker", 15, -15.0f, 0.0f)
        .macroAlso (10, -20.0f)
        .finish (list, category, code, 8);

    // The octave comes from footage, not from semitones: 8' sounds twice the frequency of 16' for
    // the same key. poly (4) lets the release of one note ring into the next, which a mono voice
    // would cut off. Macro 2 uses destination 18 because the upper square is oscillator 2.
    PresetBuilder ("Mirrorball Octaves", "Octave Bass",
                   "A square with a second square an octave up, four voices and a little chorus: the bouncing disco octave line.")
        .genres ({ "Disco", "Nu-Disco", "Italo" })
        .character ({ "Bouncy", "Bright", "Groovy" })
        .range ("C1-C3")
        .oscillator (0, 3, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, 4.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 600.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 200.0f, 20.0f, 100.0f, 40.0f)
        .ampEnvelope (1.0f, 300.0f, 50.0f, 120.0f)
        .poly (4)
        .set ("syn.voice.velocity", 25.0f)
        .chorus (0.5f, 30.0f, 25.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Octave: more of the upper square", 18, 40.0f, 0.0f)
        .finish (list, category, code, 9);

    // With hard sync, oscillator 2 restarts on each cycle of oscillator 1, so moving its pitch
    // changes the harmonics while the heard note stays with oscillator 1. Without syn.mod.sync the
    // same sweep would be heard as a second saw sliding out of tune. Envelope 3 drives destination
    // 3 by 30 and has a sustain of 0, so after its decay of 250 oscillator 2 rests at its own
    // setting, 7 semitones up.
    PresetBuilder ("Sync Lever", "Sync Bass",
                   "Oscillator 2 hard-synced to oscillator 1, its pitch swept down by an envelope at every note: a tearing electro bass.")
        .genres ({ "Electro", "Synthwave", "New Wave" })
        .character ({ "Aggressive", "Tearing", "Moving" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 7, 0.0f, 80.0f, 50.0f, 0.0f)
        .set ("syn.mod.sync", 1.0f)
        .filter (0, 700.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 20.0f, 150.0f, 40.0f)
        .ampEnvelope (1.0f, 500.0f, 80.0f, 120.0f)
        .modEnvelope3 (1.0f, 250.0f, 0.0f, 100.0f, 3, 30.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Sync depth: how far oscillator 2 sweeps", 3, 20.0f, 0.0f)
        .finish (list, category, code, 10);

    // Oscillator 3 has level 0 because it serves only as the modulator; raising the level would
    // add an audible octave. An 8' sine modulating a 16' sine is a 2:1 ratio, which places the
    // sidebands on odd harmonics: f, 3f, 5f. The FM starts from a fixed 8, envelope 3 adds 40 that
    // decays to nothing within 300, and velocity adds its share. The amplifier decay of 900
    // outlasts this, so each note ends almost as a plain sine.
    PresetBuilder ("Tine Bass", "FM Bass",
                   "A sine frequency-modulated by a silent sine an octave up, the FM fading with each note: an electric-piano bass.")
        .genres ({ "Jazz", "Jazz Funk", "City Pop" })
        .character ({ "Glassy", "Clean", "Expressive" })
        .range ("C1-C3")
        .oscillator (0, 0, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 8.0f)
        .modEnvelope3 (1.0f, 300.0f, 0.0f, 200.0f, 25, 40.0f)
        .filter (0, 3000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .ampEnvelope (1.0f, 900.0f, 30.0f, 250.0f)
        .mono (0.0f, false)
        .modulation (9, 25, 30.0f, 0)
        .macro (1, "Tine: more FM", 25, 30.0f, 0.0f)
        .macro (2, "Sharpness", 10, 20.0f, 0.0f)
        .finish (list, category, code, 11);

    // Wave 4 at a width of 50 has the shape of a square, but as a pulse it leaves a width for
    // macro 2 to move through destination 7. The negative amount makes the pulse narrower, which
    // turns the hollow tone thinner and more nasal.
    PresetBuilder ("Square Root", "Square Bass",
                   "One plain pulse at half width through a 12 dB filter: the hollow, simple square bass of early home computers.")
        .genres ({ "Chiptune", "Synth-Pop", "Indie" })
        .character ({ "Hollow", "Simple", "Tight" })
        .range ("C1-C3")
        .oscillator (0, 4, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (1, 900.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 30.0f, 100.0f, 30.0f)
        .ampEnvelope (1.0f, 300.0f, 85.0f, 80.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Width of the pulse", 7, -30.0f, 0.0f)
        .finish (list, category, code, 12);

    // Here the 32' saw is oscillator 2, so the weight macro points at destination 18; in Iron
    // Floor the 32' layer is oscillator 3 and needs 19. Reordering the oscillators means changing
    // the macro as well. The false passed to mono goes with a glide that does not depend on
    // overlapping notes. Releases of 300 and 400 let the notes trail off.
    PresetBuilder ("Low Cathedral", "Mono Bass",
                   "Saws at 16' and 32' with a square and a sine sub, gliding slowly: a huge, slow bass for film and ballads.")
        .genres ({ "Soundtrack", "Industrial", "Ballad" })
        .character ({ "Deep", "Huge", "Slow" })
        .range ("C0-C2")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 32, 0, -6.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (2, 3, 16, 0, 5.0f, 40.0f, 50.0f, 0.0f)
        .set ("syn.mix.sub", 25.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .filter (0, 200.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (10.0f, 600.0f, 30.0f, 300.0f, 35.0f)
        .ampEnvelope (8.0f, 1200.0f, 90.0f, 400.0f)
        .mono (60.0f, false)
        .analogDna (10.0f, 15.0f, 30.0f)
        .eq (3.0f, 250.0f, -2.0f, -4.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Weight: more 32' saw", 18, 40.0f, 0.0f)
        .finish (list, category, code, 13);

    // Velocity acts in two places: syn.voice.velocity is a voice setting, and modulation routes
    // source 9 to the cutoff by 25. Changing one leaves the other as it is. With a resonance of 65
    // the filter's peak is clearly heard, so the fall of the envelope from 60 reads as a zap, not
    // just as a loss of brightness.
    PresetBuilder ("Spring Coil", "Resonant Bass",
                   "One saw through a ringing ladder filter that snaps open with velocity: a bouncing, zapping resonant bass.")
        .genres ({ "Electro", "Techno", "Breakbeat" })
        .character ({ "Resonant", "Bouncy", "Zappy" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (0, 320.0f, 65.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 180.0f, 10.0f, 100.0f, 60.0f)
        .ampEnvelope (1.0f, 350.0f, 70.0f, 90.0f)
        .mono (0.0f, false)
        .set ("syn.voice.velocity", 60.0f)
        .modulation (9, 10, 25.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Zap: longer envelope", 10, 20.0f, 0.0f)
        .finish (list, category, code, 14);

    // Widths of 30 and 70 lie equally far from 50 and so have equally strong harmonics at rest.
    // One sweep moves both the same way: a shift of +10 gives 40 and 80, so one nears a square
    // while the other grows thinner, and the pair keeps changing. The LFO index counts from 0, so
    // lfo (1, ...) is LFO 2, the one whose rate macro 2 raises through destination 28.
    PresetBuilder ("Pulse Width Bass", "PWM Bass",
                   "Two pulses whose width a slow triangle sweeps: a warm, wide, moving bass straight from the analogue era.")
        .genres ({ "Synthwave", "Synth-Pop", "80s Pop" })
        .character ({ "Warm", "Wide", "Analog" })
        .range ("C1-C3")
        .oscillator (0, 4, 16, 0, 0.0f, 100.0f, 30.0f, 0.0f)
        .oscillator (1, 4, 16, 0, 5.0f, 70.0f, 70.0f, 0.0f)
        .filter (0, 500.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 400.0f, 30.0f, 200.0f, 35.0f)
        .ampEnvelope (2.0f, 600.0f, 85.0f, 150.0f)
        .lfo (1, 1, 0.8f, 7, 35.0f, false, 0.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Motion: faster pulse-width sweep", 28, 40.0f, 0.0f)
        .finish (list, category, code, 15);

    // A sustain of 0 in both envelopes lets a held note fade like a plucked string, with the
    // filter closing after 300 and the level after 900. The noise passes the same closing filter,
    // so its bright part is heard mainly at the start of the note. A sustain above 0 would turn it
    // into steady hiss.
    PresetBuilder ("Hollow Body", "Acoustic-Like Bass",
                   "A triangle with a quiet square and a breath of noise, decaying like a plucked string: a woody upright feel.")
        .genres ({ "R&B", "Pop", "Funk" })
        .character ({ "Woody", "Plucked", "Warm" })
        .range ("E1-G3")
        .oscillator (0, 1, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 16, 0, 2.0f, 30.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 6.0f)
        .filter (1, 450.0f, 5.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 0.0f, 150.0f, 45.0f)
        .ampEnvelope (1.0f, 900.0f, 0.0f, 200.0f)
        .mono (0.0f, false)
        .set ("syn.voice.velocity", 85.0f)
        .modulation (9, 10, 20.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Thump: more noise in the attack", 23, 30.0f, 0.0f)
        .finish (list, category, code, 16);

    // The first value of distortion picks the type, and 0 is hard clipping. Clipping flattens
    // whatever exceeds its limit, so the levels of 70, 55 and 3 for the saws and the noise affect
    // the amount of dirt as well as the balance. The filter adds its own drive of 20 before that.
    PresetBuilder ("Gravel Road", "Distorted Bass",
                   "Two saws and a little noise through a driven filter into hard clipping: a raw, dirty rock bass.")
        .genres ({ "Industrial", "Rock", "Punk" })
        .character ({ "Dirty", "Aggressive", "Raw" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 70.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -12.0f, 55.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 3.0f)
        .filter (0, 500.0f, 30.0f, 0.0f, 50.0f, 20.0f)
        .filterEnvelope (1.0f, 250.0f, 30.0f, 150.0f, 40.0f)
        .ampEnvelope (1.0f, 400.0f, 85.0f, 100.0f)
        .mono (0.0f, false)
        .distortion (0, 45.0f, 50.0f, 40.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Gravel: more noise", 23, 30.0f, 0.0f)
        .finish (list, category, code, 17);

    // The breathing is LFO 2 on the cutoff, at a rate of 0.25 and a depth of only 8, so the filter
    // envelope with its amount of 45 still shapes each note. Macro 2 moves the pitch of oscillator
    // 2 alone; oscillator 1 stays in tune, and the growing distance from the fixed offset of 8
    // makes the beating faster.
    PresetBuilder ("Night Drive", "Synthwave Bass",
                   "Two detuned saws with a slowly breathing filter, a touch of drive and chorus: the driving synthwave bass.")
        .genres ({ "Synthwave", "Outrun", "Retrowave" })
        .character ({ "Driving", "Warm", "Wide" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, 8.0f, 80.0f, 50.0f, 0.0f)
        .filter (0, 450.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 220.0f, 25.0f, 120.0f, 45.0f)
        .ampEnvelope (1.0f, 300.0f, 75.0f, 100.0f)
        .mono (0.0f, false)
        .lfo (1, 0, 0.25f, 10, 8.0f, false, 0.0f)
        .analogDna (20.0f, 10.0f, 15.0f)
        .drive (20.0f, 50.0f, 100.0f)
        .chorus (0.6f, 40.0f, 35.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Detune: oscillator 2 further apart", 3, 8.0f, 0.0f)
        .finish (list, category, code, 18);

    // unison (4, ...) stacks four voices on one note, so it goes together with mono: one key at a
    // time, but four detuned saws for it. Sub wave 0 is the square, unlike the sine subs of the
    // other presets, which use 1, and it adds harmonics that stay audible on small speakers.
    PresetBuilder ("Thick Cut", "Unison Bass",
                   "One saw spread over four unison voices on a square sub: a thick, wide bass for big drops.")
        .genres ({ "Big Room", "Electro House", "House" })
        .character ({ "Thick", "Big", "Wide" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .unison (4, 18.0f, 60.0f)
        .set ("syn.mix.sub", 35.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 0.0f)
        .filter (0, 550.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 260.0f, 25.0f, 150.0f, 40.0f)
        .ampEnvelope (1.0f, 500.0f, 85.0f, 150.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Sub", 22, 40.0f, 0.0f)
        .finish (list, category, code, 19);

    // The pulse starts at a width of 40, and the positive amount of macro 2 widens it, first
    // towards the fuller square shape at 50. The cutoff follows velocity by 40, so soft notes stay
    // dark while hard ones add to the envelope's 60. The short release of 70 keeps the gaps
    // between notes clear.
    PresetBuilder ("Pocket Funk", "Funk Bass",
                   "A narrow pulse and a saw with a tight, velocity-driven envelope: the short, groovy funk bass that sits in the pocket.")
        .genres ({ "Funk", "G-Funk", "Hip-Hop" })
        .character ({ "Groovy", "Tight", "Bouncy" })
        .range ("E1-G3")
        .oscillator (0, 4, 16, 0, 0.0f, 100.0f, 40.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -3.0f, 45.0f, 50.0f, 0.0f)
        .filter (0, 380.0f, 40.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 150.0f, 5.0f, 90.0f, 60.0f)
        .ampEnvelope (1.0f, 300.0f, 40.0f, 70.0f)
        .mono (0.0f, false)
        .set ("syn.voice.velocity", 90.0f)
        .modulation (9, 10, 40.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Pulse width", 7, 25.0f, 0.0f)
        .finish (list, category, code, 20);

    // Filter type 4 is the band-pass. It cuts below the band as well as above it, so the cutoff
    // decides which harmonics are left at all, and moving it changes the vowel and not only the
    // brightness. The envelope amount of 70 supplies the quack; velocity adds up to 30 to the same
    // destination.
    PresetBuilder ("Quack Box", "Envelope Filter Bass",
                   "A saw through a resonant band-pass that the envelope and velocity sweep: the quacking envelope-filter bass.")
        .genres ({ "Disco", "Nu-Disco", "R&B" })
        .character ({ "Vocal", "Nasal", "Dynamic" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (4, 300.0f, 55.0f, 0.0f, 30.0f, 0.0f)
        .filterEnvelope (1.0f, 260.0f, 10.0f, 120.0f, 70.0f)
        .ampEnvelope (1.0f, 350.0f, 75.0f, 90.0f)
        .mono (0.0f, false)
        .modulation (9, 10, 30.0f, 0)
        .macro (1, "Vowel: where the band sits", 10, 30.0f, 0.0f)
        .macro (2, "Resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 21);

    // Envelope 3 moves destination 1, the pitch, by 50 and falls to a sustain of 0 within 70. That
    // zero keeps the bass in tune: any other sustain would hold the note above the key that was
    // played. The amplifier sustain is 0 as well, so the boom fades over 1600 even while the key
    // is down. Oscillator 1 is silenced because the digital oscillator makes the tone.
    PresetBuilder ("Boom Room", "Kick Bass",
                   "A sine whose pitch drops fast at the start of every note: an 808-style boom you can play in tune.")
        .genres ({ "Trap", "Hip-Hop", "Miami Bass" })
        .character ({ "Booming", "Deep", "Punchy" })
        .range ("C0-C2")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (0, 16, 0.0f, 100.0f, 0.0f)
        .set ("syn.mix.sub", 25.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .modEnvelope3 (1.0f, 70.0f, 0.0f, 50.0f, 1, 50.0f)
        .filter (0, 900.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 1600.0f, 0.0f, 400.0f)
        .mono (60.0f, true)
        .drive (25.0f, 40.0f, 100.0f)
        .macro (1, "Punch: deeper pitch drop", 1, 4.0f, 0.0f)
        .macro (2, "Body: more sub", 22, 40.0f, 0.0f)
        .finish (list, category, code, 22);

    // The wow is LFO 2 on the pitch at a depth of 0.3, small because the ear notices pitch changes
    // far sooner than changes of cutoff. Macro 2 names its target by number, 28, so it can stand
    // before the lfo call that sets up the same LFO. The last eq value, -6, takes down the top,
    // and with it part of the hiss from the noise level of 14.
    PresetBuilder ("Cassette Low End", "Vintage Bass",
                   "A saw and a sine with tape hiss, drift and a slow pitch wow, rolled off at the top: a bass from a worn cassette.")
        .genres ({ "Lo-Fi", "Lo-Fi Hip-Hop", "Chillwave" })
        .character ({ "Vintage", "Warm", "Unsteady" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 16, 0, -4.0f, 50.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 14.0f)
        .filter (0, 400.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (3.0f, 500.0f, 40.0f, 200.0f, 25.0f)
        .ampEnvelope (3.0f, 700.0f, 80.0f, 200.0f)
        .mono (0.0f, false)
        .analogDna (35.0f, 15.0f, 35.0f)
        .eq (2.0f, 300.0f, -3.0f, -6.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Wow: wobble the pitch", 28, 40.0f, 0.0f)
        .lfo (1, 0, 0.6f, 1, 0.3f, false, 0.0f)
        .finish (list, category, code, 23);

    // legato (160.0f) uses the longest glide of the bank, and it is heard only when notes overlap,
    // so detached playing stays precise. A bend range of 12 semitones makes a full bend one
    // octave.
    PresetBuilder ("Glide Snake", "Portamento Bass",
                   "Two saws that glide a long way between overlapping notes, with a wide bend range: the sliding lead-like bass.")
        .genres ({ "Synthwave", "Electro", "Soundtrack" })
        .character ({ "Gliding", "Smooth", "Bright" })
        .range ("C1-C4")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, 12.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 420.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 30.0f, 150.0f, 45.0f)
        .ampEnvelope (1.0f, 500.0f, 85.0f, 150.0f)
        .legato (160.0f)
        .set ("syn.voice.bendRange", 12.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Bite", 11, 25.0f, 0.0f)
        .finish (list, category, code, 24);

    // Filter type 7 is the comb, which rings at a pitch of its own. The key follow of 100 makes
    // that pitch move with the notes: one octave up takes 220 to 440. With less, the ring would
    // drift against the saw from key to key. Cutoff therefore acts as tuning here, and both macro
    // 2 and the filter envelope shift it.
    PresetBuilder ("Wire Comb", "Metallic Bass",
                   "One saw through a comb filter that follows the keys: a strange, ringing metallic bass.")
        .genres ({ "IDM", "Industrial", "Techno" })
        .character ({ "Metallic", "Strange", "Vocal" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (7, 220.0f, 70.0f, 0.0f, 100.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 20.0f, 150.0f, 30.0f)
        .ampEnvelope (1.0f, 600.0f, 100.0f, 200.0f)
        .mono (0.0f, false)
        .macro (1, "Ring: longer comb resonance", 11, 30.0f, 0.0f)
        .macro (2, "Tuning of the comb", 10, 25.0f, 0.0f)
        .finish (list, category, code, 25);

    // The 3 in syncedLfo and the 6 in syncedDelay are choice indexes for the half note and the
    // dotted eighth, not counts of beats. No filter envelope is set, so the movement written here
    // comes from LFO 2 swaying the cutoff by 10. Tempo sync keeps the sway and the echo in step
    // with the song.
    PresetBuilder ("Dub Chamber", "Dub Bass",
                   "A dark triangle and sine with a slow half-note filter sway and a dotted-eighth echo: a deep bass for dub.")
        .genres ({ "Reggae", "Dubstep", "Breakbeat" })
        .character ({ "Spacious", "Dark", "Heavy" })
        .range ("C1-C3")
        .oscillator (0, 1, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 16, 0, 0.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 260.0f, 10.0f, 0.0f, 20.0f, 0.0f)
        .ampEnvelope (5.0f, 800.0f, 90.0f, 250.0f)
        .syncedLfo (1, 0, 3, 10, 10.0f)
        .mono (0.0f, false)
        .syncedDelay (6, 30.0f, 12.0f, 35.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Wobble speed", 28, 30.0f, 0.0f)
        .finish (list, category, code, 26);

    // Ring modulation yields sums and differences of its inputs. Seven semitones up is a ratio of
    // about 1.498, so a fundamental f gives roughly 0.5f and 2.5f, tones between the harmonics of
    // the square, hence the bell. An exact octave would fall back on the harmonics and lose the
    // clang. The direct levels of 48 and 14 are kept low to leave room for the ring level of 45.
    PresetBuilder ("Clang Low", "Ring Mod Bass",
                   "A square ring-modulated by a sine a fifth up: a clangy, hard bass with a bell inside it.")
        .genres ({ "Electro", "EBM", "Soundtrack" })
        .character ({ "Clangy", "Hard", "Punchy" })
        .range ("C1-C3")
        .oscillator (0, 3, 16, 0, 0.0f, 48.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 16, 7, 0.0f, 14.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 45.0f)
        .filter (0, 600.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 200.0f, 20.0f, 100.0f, 40.0f)
        .ampEnvelope (1.0f, 500.0f, 60.0f, 120.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Clang: more ring modulation", 24, 30.0f, 0.0f)
        .finish (list, category, code, 27);

    // Two routes start from source 9: 55 to the cutoff and 20 to the resonance. They stand on
    // either side of the drive call but work as a pair, so adjust them together. As both change
    // what reaches the drive, a harder note also changes how strongly it saturates.
    PresetBuilder ("Dynamic Fist", "Velocity Bass",
                   "A saw and a square whose cutoff and resonance follow how hard you play, then driven: soft notes round, hard ones bite.")
        .genres ({ "Electro", "Rock", "Drum & Bass" })
        .character ({ "Dynamic", "Punchy", "Heavy" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 16, 0, 4.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 350.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 200.0f, 15.0f, 100.0f, 50.0f)
        .ampEnvelope (1.0f, 400.0f, 75.0f, 100.0f)
        .mono (0.0f, false)
        .set ("syn.voice.velocity", 90.0f)
        .modulation (9, 10, 55.0f, 0)
        .drive (30.0f, 55.0f, 100.0f)
        .modulation (9, 11, 20.0f, 0)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Growl: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 28);

    // Oscillator 2 is set up as a saw at 8' but has level 0, so it is silent until macro 2 raises
    // destination 18, Osc 2 Level. The call looks idle, yet without it that macro would have no
    // octave saw to bring in. Attacks of 10 in both envelopes keep the start of a note soft.
    PresetBuilder ("Soft Pillow", "R&B Bass",
                   "A triangle on a sine sub with gentle legato slides and a slow, soft filter: the smooth R&B bass.")
        .genres ({ "Synthwave", "Funk", "Trap" })
        .character ({ "Soft", "Gentle", "Clean" })
        .range ("C1-C3")
        .oscillator (0, 1, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mix.sub", 20.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .filter (0, 300.0f, 0.0f, 0.0f, 35.0f, 0.0f)
        .filterEnvelope (10.0f, 400.0f, 40.0f, 250.0f, 20.0f)
        .ampEnvelope (10.0f, 900.0f, 85.0f, 300.0f)
        .legato (40.0f)
        .set ("syn.voice.velocity", 50.0f)
        .macro (1, "Warmth: lets more harmonics through", 10, 30.0f, 0.0f)
        .macro (2, "Harmonics: brings in a saw an octave up", 18, 40.0f, 0.0f)
        .finish (list, category, code, 29);

    // Drive stands at 85 here, against 35 at most in the other presets, and the filter drive of 30
    // is the highest too. At such settings the levels of 100, 100 and 80 and the noise of 22
    // determine the grit as well as the mix: turning a source down also makes the whole sound less
    // saturated. Macro 2 adds noise through destination 23, ahead of the saturation.
    PresetBuilder ("Overdriven Anchor", "Driven Bass",
                   "Two saws and a 32' square with noise grit through a driven filter and heavy drive: a powerful, saturated bass.")
        .genres ({ "Electro", "Synthwave", "Rock" })
        .character ({ "Saturated", "Powerful", "Dynamic" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -9.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (2, 3, 32, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 22.0f)
        .filter (0, 700.0f, 25.0f, 0.0f, 50.0f, 30.0f)
        .filterEnvelope (1.0f, 300.0f, 30.0f, 150.0f, 45.0f)
        .ampEnvelope (1.0f, 500.0f, 90.0f, 120.0f)
        .mono (0.0f, false)
        .drive (85.0f, 50.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Grit: more noise", 23, 30.0f, 0.0f)
        .finish (list, category, code, 30);
}

} // namespace solvantrix
