// The 15 FX & Sound Design presets: risers and downlifters, impacts, a zap, wind and surf, a siren,
// science-fiction textures, a drone, transitions and a heartbeat. Every one plays poly (4 or 8 voices)
// except the sequenced heartbeat, which is mono; two macros each, and a macro named for speed always
// drives LFO 2's rate. Choice indexes: waves 0 Sine, 1 Triangle, 2 Saw, 3 Square, 4 Pulse (the digital
// oscillator's 3 is its square); filter modes 0 Ladder LP 24, 1 Ladder LP 12, 2 SVF LP, 4 SVF BP; LFO
// shapes 0 Sine, 1 Triangle, 5 Sample & Hold, 6 Smooth Random; distortion 0 Hard Clip, 1 Wavefold,
// 2 Crush; delay divisions 1 "1/16", 4 "1/8", 6 "1/8 D"; wavetable 1 Harmonic Sweep; destinations 1 Pitch,
// 5 Digital Pitch, 8 WT Position, 10 Cutoff 1, 11 Resonance 1, 15 Amplitude, 18 Osc 2 Level, 22 Sub Level,
// 23 Noise Level, 24 Ring Level, 25 FM 3>1, 28 LFO 2 Rate, 29 LFO 3 Rate.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{
namespace
{
    // Two beats a cycle: a strong thump on steps 1 and 9, a softer one two steps later.
    std::vector<SequenceStepRecord> heartbeatSteps()
    {
        // Starting from 16 complete records keeps every index written below in range and leaves
        // twelve steps silent, because the second field, the strength of the hit, is 0. Only the
        // four steps overwritten next sound.
        std::vector<SequenceStepRecord> steps (16, SequenceStepRecord { 0, 0, 50, 1, 0.0f, 1.0f });
        steps[0] = { 0, 127, 20, 1, 0.0f, 1.0f };
        // Indexes count from 0, so this is step 3. Strength 90 against 127 makes it the weaker
        // second thump of the pair.
        steps[2] = { 0, 90, 20, 1, 0.0f, 1.0f };
        // The second pair copies the first, eight steps on. Each pair takes two steps and is
        // followed by a wait of six, so the gap stays the same when the pattern wraps from step 16
        // to step 1.
        steps[8] = { 0, 127, 20, 1, 0.0f, 1.0f };
        steps[10] = { 0, 90, 20, 1, 0.0f, 1.0f };
        return steps;
    }
} // namespace

// Each statement configures one temporary builder and ends in finish, which appends the preset, so
// the order of the statements is the order in the list. A second call on the same list would
// append all 15 again. Oscillator and LFO indexes count from 0 while macros count from 1: lfo (1,
// ...) is LFO 2, whose rate is destination 28, and oscillator (1, ...) is Osc 2, whose level is
// destination 18.
void addFxAndSoundDesignPresets (std::vector<PresetEntry>& list)
{
    // One string serves all the finish calls, so the presets cannot drift apart in spelling. It
    // has to stay equal to the name the category list uses, since menus and the browser follow
    // that list.
    const juce::String category ("FX & Sound Design");
    // The code goes to finish together with a number written by hand, running 1 to 15 down this
    // function. Keep each number unique when inserting or moving a preset.
    const juce::String code ("FX");

    // The filter envelope and envelope 3 share the same times, so cutoff and pitch rise together,
    // reach the top after 4000 ms and hold there at sustain 100. Change one attack and the other
    // has to follow. LFO 2 is not heard directly: it targets destination 29, the rate of LFO 3, so
    // the tremolo on the amplitude speeds up and slows down around its base rate of 4.
    PresetBuilder ("Ascension Riser", "Riser",
                   "Detuned saws and noise climbing an octave over four seconds while the filter opens: the build before the drop.")
        .genres ({ "EDM", "Trance", "Trailer" })
        .character ({ "Rising", "Tense", "Wide" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 12.0f, 90.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 45.0f)
        .unison (4, 30.0f, 100.0f)
        .filter (0, 400.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (4000.0f, 1000.0f, 100.0f, 1500.0f, 60.0f)
        .modEnvelope3 (4000.0f, 1000.0f, 100.0f, 1500.0f, 1, 50.0f)
        .lfo (1, 0, 0.5f, 29, 50.0f, false, 0.0f)
        .lfo (2, 1, 4.0f, 15, 15.0f, false, 0.0f)
        .ampEnvelope (500.0f, 1000.0f, 100.0f, 1500.0f)
        .poly (8)
        .syncedDelay (6, 40.0f, 20.0f, 55.0f, true)
        .reverb (85.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Higher climb", 1, 12.0f, 0.0f)
        .macro (2, "Air: more noise", 23, 30.0f, 0.0f)
        .finish (list, category, code, 1);

    // Envelope 3 starts at its peak after 1 ms and decays to 0, so the note begins two octaves
    // high and lands on the played key after 3500 ms. The filter arrives sooner, at 3000 ms. The
    // amplitude decays to 40 rather than 0, so a held key keeps sounding at its own pitch after
    // the fall.
    PresetBuilder ("Gravity Fall", "Downlifter",
                   "A saw and a square diving two octaves as the filter closes, with a jet flanger sweeping the fall: the drop after the peak.")
        .genres ({ "EDM", "Pop", "Future Bass" })
        .character ({ "Falling", "Sweeping", "Dramatic" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, -10.0f, 70.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 25.0f)
        .filter (0, 1200.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 3000.0f, 0.0f, 1500.0f, 55.0f)
        .modEnvelope3 (1.0f, 3500.0f, 0.0f, 1500.0f, 1, 100.0f)
        .ampEnvelope (5.0f, 3500.0f, 40.0f, 1500.0f)
        .poly (8)
        .flanger (0.3f, 70.0f, 60.0f, 40.0f)
        .reverb (80.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Higher", 1, 12.0f, 0.0f)
        .macro (2, "Air: more noise", 23, 30.0f, 0.0f)
        .finish (list, category, code, 2);

    // Pitch amount 100 spans two octaves in Gravity Fall, so 60 here starts the kick about 14.4
    // semitones up. Pitch settles in 250 ms and the filter in 400 ms, while the amplitude takes
    // 2500 ms, which leaves a low, dark tail. The macroAlso call carries no macro number and
    // belongs to the macro before it: more boom also lowers the cutoff.
    PresetBuilder ("Deep Impact", "Impact",
                   "A sine and a sub kicked down from high above, a crack of noise and a clipped tail in a big hall: the hit of a trailer cut.")
        .genres ({ "Cinematic", "Trailer", "Hybrid" })
        .character ({ "Massive", "Booming", "Dark" })
        .range ("C1-C3")
        .oscillator (0, 0, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 0.0f, 60.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 50.0f)
        .set ("syn.mix.sub", 100.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .filter (0, 900.0f, 15.0f, 0.0f, 0.0f, 20.0f)
        .filterEnvelope (1.0f, 400.0f, 0.0f, 800.0f, 50.0f)
        .modEnvelope3 (1.0f, 250.0f, 0.0f, 300.0f, 1, 60.0f)
        .ampEnvelope (1.0f, 2500.0f, 0.0f, 2500.0f)
        .poly (4)
        .distortion (0, 45.0f, 40.0f, 60.0f)
        .reverb (90.0f, 50.0f, 30.0f, 100.0f)
        .macro (1, "Boom: more sub", 22, 30.0f, 0.0f)
        .macroAlso (10, -15.0f)
        .macro (2, "Crack: more noise", 23, 30.0f, 0.0f)
        .finish (list, category, code, 3);

    // The dive lasts 120 ms and the amplitude 250 ms, so the shot is over its fall before it
    // fades. Sustain is 0 on all three envelopes, so holding the key does not prolong it. The saw
    // is at 4', an octave above the square, and macro 1 raises it through Osc 2's level.
    PresetBuilder ("Laser Zap", "Zap",
                   "A square and a saw diving from two octaves up in a tenth of a second, echoed in eighths: a ray-gun shot.")
        .genres ({ "Game Music", "Sci-Fi", "Chiptune" })
        .character ({ "Zappy", "Fast", "Retro" })
        .range ("C4-C6")
        .oscillator (0, 3, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 4, 0, 5.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 5000.0f, 40.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 150.0f, 0.0f, 150.0f, 40.0f)
        .modEnvelope3 (1.0f, 120.0f, 0.0f, 120.0f, 1, 100.0f)
        .ampEnvelope (1.0f, 250.0f, 0.0f, 200.0f)
        .poly (8)
        .syncedDelay (4, 35.0f, 25.0f, 55.0f, true)
        .macro (1, "Buzz: more saw", 18, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .set ("syn.volume", 4.0f)
        .finish (list, category, code, 4);

    // Osc 1 is turned down to 0, which leaves noise as the source being filtered. The resonance is
    // what gives it a pitch to whistle at, and LFO 2 moves that pitch by moving the cutoff. Macro
    // 2 starts from a resonance of 60, so its 25 aims at 85.
    PresetBuilder ("Storm Wind", "Wind",
                   "Noise through a resonant band-pass that gusts and whistles under a slow random LFO, a phaser in the air: a storm outside.")
        .genres ({ "Cinematic", "Ambient", "Game Music" })
        .character ({ "Windy", "Dark", "Eerie" })
        .range ("Any")
        .synthesis ("Filtered noise")
        .set ("syn.mix.osc1", 0.0f)
        .set ("syn.mix.noise", 100.0f)
        .filter (4, 900.0f, 60.0f, 0.0f, 0.0f, 0.0f)
        .lfo (1, 6, 0.25f, 10, 45.0f, true, 0.0f)
        .ampEnvelope (800.0f, 1000.0f, 100.0f, 2000.0f)
        .poly (4)
        .phaser (0.15f, 60.0f, 40.0f, 40.0f)
        .reverb (85.0f, 50.0f, 35.0f, 100.0f)
        .macro (1, "Gusts: faster", 28, 40.0f, 0.0f)
        .macro (2, "Whistle: more resonance", 11, 25.0f, 0.0f)
        .set ("syn.volume", 4.0f)
        .finish (list, category, code, 5);

    // The two LFO rates, 0.12 and 0.09, are in the ratio 4 to 3, so filter and level meet in the
    // same phase again only after four sweeps of one and three of the other, and the waves do not
    // repeat exactly. Macro 1 therefore has to raise both rates, destinations 28 and 29. Macro 2
    // lowers the amplitude as it opens the filter, offsetting the added loudness.
    PresetBuilder ("Ocean Swell", "Waves",
                   "Noise washed up and down by two slow LFOs on the filter and the level, wide and deep: surf rolling onto a beach.")
        .genres ({ "Ambient", "Chillout", "Meditation" })
        .character ({ "Calm", "Washing", "Natural" })
        .range ("Any")
        .synthesis ("Filtered noise")
        .set ("syn.mix.osc1", 0.0f)
        .set ("syn.mix.noise", 40.0f)
        .filter (2, 1500.0f, 10.0f, 0.0f, 0.0f, 0.0f)
        .lfo (1, 0, 0.12f, 10, 50.0f, true, 0.0f)
        .lfo (2, 1, 0.09f, 15, 35.0f, true, 0.0f)
        .ampEnvelope (1500.0f, 1000.0f, 100.0f, 3000.0f)
        .poly (4)
        .width (80.0f)
        .reverb (90.0f, 60.0f, 40.0f, 100.0f)
        .macro (1, "Faster waves", 28, 30.0f, 0.0f)
        .macroAlso (29, 30.0f)
        .macro (2, "Brightness", 10, 25.0f, 0.0f)
        .macroAlso (15, -15.0f)
        .finish (list, category, code, 6);

    // The 7 semitones on Osc 2 make the fifth. The LFO works on the common pitch, destination 1,
    // so both oscillators move together and the interval holds through the wail. Aiming it at
    // destination 3 would bend only Osc 2.
    PresetBuilder ("Air Raid", "Siren",
                   "A square and a triangle a fifth apart wailing up and down under a slow triangle LFO, pushed through drive: a siren over the city.")
        .genres ({ "Cinematic", "Industrial", "Game Music" })
        .character ({ "Alarming", "Wailing", "Distant" })
        .range ("C3-C5")
        .oscillator (0, 3, 8, 0, 0.0f, 60.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 7, 0.0f, 40.0f, 50.0f, 0.0f)
        .filter (0, 3500.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 1, 0.2f, 1, 15.0f, true, 0.0f)
        .ampEnvelope (300.0f, 1000.0f, 100.0f, 1500.0f)
        .poly (4)
        .drive (30.0f, 50.0f, 100.0f)
        .reverb (80.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Faster", 28, 40.0f, 0.0f)
        .macro (2, "Harsher", 10, 40.0f, 0.0f)
        .finish (list, category, code, 7);

    // Osc 2 sits 5 semitones and 20 cents above Osc 1, a frequency ratio of about 1.35. Ring
    // modulation yields the sum and the difference, near 2.35 and 0.35 times the played note, and
    // neither is a harmonic of it. That is the source of the alien whine, so rounding the interval
    // changes the character.
    PresetBuilder ("Saucer Hover", "Sci-Fi",
                   "A sine and a detuned triangle ring-modulated into a hovering whine, wobbled by a quick LFO on pitch: a saucer overhead.")
        .genres ({ "Sci-Fi", "Cinematic", "Retro" })
        .character ({ "Alien", "Wobbling", "Retro" })
        .range ("C4-C6")
        .oscillator (0, 0, 8, 0, 0.0f, 80.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 5, 20.0f, 60.0f, 50.0f, 0.0f)
        .set ("syn.mix.ring", 60.0f)
        .filter (2, 4000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 0, 6.0f, 1, 4.0f, false, 0.0f)
        .ampEnvelope (400.0f, 1000.0f, 100.0f, 1500.0f)
        .poly (4)
        .reverb (70.0f, 40.0f, 30.0f, 100.0f)
        .macro (1, "Wobble: faster", 28, 40.0f, 0.0f)
        .macro (2, "Metal: more ring", 24, 30.0f, 0.0f)
        .finish (list, category, code, 8);

    // The LFO targets destination 5, the digital oscillator's own pitch, because that oscillator
    // is the one sounding while Osc 1 is at 0. Sample and hold jumps to a new value each cycle and
    // stays there, giving separate bleeps instead of a glide. Sustain 70 keeps them coming for as
    // long as the key is held.
    PresetBuilder ("Data Stream", "Computer",
                   "The digital square chirping random pitches from a fast sample-and-hold, echoed in sixteenths: a computer thinking aloud.")
        .genres ({ "Sci-Fi", "IDM", "Electro" })
        .character ({ "Random", "Bleepy", "Digital" })
        .range ("C4-C7")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 4, 0.0f, 100.0f, 0.0f)
        .filter (0, 6000.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .lfo (1, 5, 12.0f, 5, 30.0f, false, 0.0f)
        .ampEnvelope (1.0f, 300.0f, 70.0f, 200.0f)
        .poly (8)
        .syncedDelay (1, 30.0f, 20.0f, 60.0f, true)
        .macro (1, "Faster", 28, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 9);

    // Both oscillators are at 16', 8 cents apart, so they beat slowly against each other beneath
    // the throb of LFO 2 on the amplitude. There is no macro for the speed of that throb: the two
    // macros reach only noise and cutoff.
    PresetBuilder ("Engine Room", "Drone",
                   "Low saw and pulse with a rattle of noise, throbbing under a slow LFO and folded by distortion: the hum of a ship's engine room.")
        .genres ({ "Cinematic", "Dark Ambient", "Sound Design" })
        .character ({ "Rumbling", "Mechanical", "Organic" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 16, 0, -8.0f, 70.0f, 30.0f, 0.0f)
        .set ("syn.mix.noise", 20.0f)
        .filter (1, 700.0f, 30.0f, 0.0f, 30.0f, 0.0f)
        .lfo (1, 0, 3.0f, 15, 25.0f, true, 0.0f)
        .ampEnvelope (600.0f, 1000.0f, 100.0f, 2000.0f)
        .poly (4)
        .distortion (1, 30.0f, 40.0f, 40.0f)
        .reverb (60.0f, 60.0f, 20.0f, 100.0f)
        .macro (1, "Rattle: more noise", 23, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 10);

    // The table starts at position 10 and the envelope amount of 70 carries it on from there, so
    // macro 1 shifts where the whole sweep begins. The filter envelope rises for 1500 ms and falls
    // back in another 1500 ms to sustain 0, while the amplitude holds at 100: a held note goes on
    // sounding after the brightness has passed.
    PresetBuilder ("Shimmer Sweep", "Transition",
                   "The harmonic wavetable swept across its frames by the envelope, chorused, widened and echoed: a glossy bridge between sections.")
        .genres ({ "EDM", "Pop", "Cinematic" })
        .character ({ "Glossy", "Bright", "Sweeping" })
        .range ("C4-C6")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (1, 10.0f, 100.0f, 8, 70.0f, 0.0f)
        .filter (0, 9000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1500.0f, 1500.0f, 0.0f, 1000.0f, 20.0f)
        .ampEnvelope (20.0f, 1000.0f, 100.0f, 1500.0f)
        .poly (8)
        .chorus (0.4f, 40.0f, 30.0f)
        .width (70.0f)
        .syncedDelay (6, 40.0f, 25.0f, 60.0f, true)
        .reverb (80.0f, 30.0f, 30.0f, 100.0f)
        .macro (1, "Start frame", 8, 40.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 11);

    // The envelope does not cut the note by itself. After the 2500 ms attack it holds at 100, and
    // the stop comes from releasing the key, which takes 80 ms. At 120 beats a minute the swell
    // fills five beats, so the key goes down five beats before the downbeat and up on it. A longer
    // release would blur the effect.
    PresetBuilder ("Reverse Swell", "Reverse",
                   "Unison saws fading in over two and a half seconds and cut short at the top, like a cymbal played backwards into the downbeat.")
        .genres ({ "Cinematic", "Dubstep", "Hip-Hop" })
        .character ({ "Swelling", "Backwards", "Smooth" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 9.0f, 80.0f, 50.0f, 0.0f)
        .unison (3, 25.0f, 80.0f)
        .filter (0, 2500.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (2500.0f, 500.0f, 100.0f, 80.0f)
        .poly (8)
        .reverb (85.0f, 30.0f, 35.0f, 100.0f)
        .macro (1, "Body: more resonance", 11, 30.0f, 0.0f)
        .macro (2, "Brightness", 10, 30.0f, 0.0f)
        .finish (list, category, code, 12);

    // LFO 2 moves the cutoff, which on the band-pass is the centre of the band, so pulse and
    // static are tuned through together. Macro 2 also raises the resonance, from 50 towards 70,
    // which narrows the band as the static grows.
    PresetBuilder ("Radio Tuning", "Radio",
                   "A pulse and static through a narrow band-pass whose centre hunts on a random LFO, crushed to a few bits: a dial searching for a station.")
        .genres ({ "Lo-Fi", "Game Music", "Cinematic" })
        .character ({ "Noisy", "Searching", "Vintage" })
        .range ("C4-C5")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 25.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 0.0f, 40.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 45.0f)
        .filter (4, 1800.0f, 50.0f, 0.0f, 30.0f, 0.0f)
        .lfo (1, 6, 1.5f, 10, 40.0f, false, 0.0f)
        .ampEnvelope (50.0f, 1000.0f, 100.0f, 600.0f)
        .poly (4)
        .distortion (2, 50.0f, 45.0f, 60.0f)
        .macro (1, "Searching: faster", 28, 40.0f, 0.0f)
        .macro (2, "Static: more noise", 23, 40.0f, 0.0f)
        .macroAlso (11, 20.0f)
        .finish (list, category, code, 13);

    // The intervals are odd on purpose of the timbre: Osc 2 at 6 semitones and 33 cents is about
    // 1.44 times the note, Osc 3 at 4' with 5 semitones and 17 cents about 2.70 times. Both have
    // level 0 and are heard only through what they modulate, Osc 2 in the ring and Osc 3 in the
    // FM. Round ratios would turn the clang into a tone.
    PresetBuilder ("Metal Hit", "Impact",
                   "An inharmonic FM and ring-mod strike with a long ringing tail: a hammer on a steel girder.")
        .genres ({ "Industrial", "Cinematic", "Trailer" })
        .character ({ "Metallic", "Ringing", "Hard" })
        .range ("C2-C5")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 8, 6, 33.0f, 0.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 4, 5, 17.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 40.0f)
        .set ("syn.mix.ring", 70.0f)
        .set ("syn.mix.noise", 25.0f)
        .filter (0, 8000.0f, 0.0f, 0.0f, 30.0f, 0.0f)
        .modEnvelope3 (1.0f, 120.0f, 0.0f, 120.0f, 23, -100.0f)
        .modEnvelope4 (1.0f, 1500.0f, 0.0f, 1500.0f, 25, 30.0f)
        .ampEnvelope (1.0f, 4000.0f, 0.0f, 3000.0f)
        .poly (8)
        .reverb (80.0f, 40.0f, 25.0f, 100.0f)
        .macro (1, "Harder: more FM", 25, 25.0f, 0.0f)
        .macro (2, "Softer", 10, -40.0f, 0.0f)
        .finish (list, category, code, 14);

    // The step pattern triggers the thumps, and every envelope has sustain 0, so each one dies
    // before the next pair. Pitch amount 10 gives a drop of about 2.4 semitones by the scale where
    // 100 is two octaves, enough for a knock without an audible dive. Macro 2 deepens it.
    PresetBuilder ("Heartbeat Pulse", "Pulse",
                   "A low sine thumping twice in every beat cycle, with a filtered body: a tense heartbeat under a quiet scene.")
        .genres ({ "Cinematic", "Horror", "Trailer" })
        .character ({ "Tense", "Pulsing", "Low" })
        .range ("C1-C2")
        .oscillator (0, 0, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mix.sub", 50.0f)
        .set ("syn.sub.octave", 0.0f)
        .set ("syn.sub.wave", 1.0f)
        .filter (0, 300.0f, 10.0f, 30.0f, 0.0f, 0.0f)
        .filterEnvelope (1.0f, 120.0f, 0.0f, 120.0f, 30.0f)
        .modEnvelope3 (1.0f, 80.0f, 0.0f, 80.0f, 1, 10.0f)
        .ampEnvelope (1.0f, 180.0f, 0.0f, 150.0f)
        .sequence (heartbeatSteps(), 3, 0.0f)
        .mono (0.0f, false)
        .reverb (60.0f, 60.0f, 15.0f, 100.0f)
        .macro (1, "Body: brighter", 10, 40.0f, 0.0f)
        .macro (2, "Thump: more pitch", 1, 4.0f, 0.0f)
        .set ("syn.volume", 2.0f)
        .finish (list, category, code, 15);
}

} // namespace solvantrix
