// The 20 Sequences presets: each plays a pattern from the held key, twelve with a 16-step sequence and eight
// with the arpeggiator, all at the host tempo. Step records read (pitch, velocity, gate %, ratchet, mod,
// probability); a rest is always (0, 0, 50, 1, 0, 1). Choice indexes: waves 0 Sine, 1 Triangle, 2 Saw,
// 3 Square, 4 Pulse (the digital oscillator's square is 3); filter modes 0 Ladder LP 24, 2 SVF LP;
// sequence and arpeggio rates 1 "1/8", 2 "1/8 T", 3 "1/16", 5 "1/32"; arpeggio patterns 0 Up, 2 Up/Down,
// 3 Random, 4 Order Played; delay divisions 1 "1/16", 3 "1/16 D", 4 "1/8", 5 "1/8 T", 6 "1/8 D",
// 8 "1/4 T", 9 "1/4 D"; sources 9 Velocity, 25 Sequencer; destinations 5 Digital Pitch, 8 WT Position,
// 10 Cutoff 1, 11 Resonance 1, 18 Osc 2 Level, 23 Noise Level, 25 FM 3>1; wavetables 1 Harmonic Sweep,
// 5 Drawbars; distortion 2 Crush.

#include "presets/factory/FactoryCategories.h"
#include "presets/factory/PresetBuilder.h"

namespace solvantrix
{

// Appends twenty finished entries to the caller's list in ascending number order, leaving what the
// list already holds in place. Each statement creates a temporary builder, passes it along the
// chain by reference and ends in finish, which copies the entry into the list before the temporary
// dies at the semicolon; a chain without finish would add nothing. The builders share only the
// list and the two strings below. Order counts within a chain: modulation and macro calls claim
// matrix slots as they come, and a set call replaces an earlier value of the same ID, so an
// override belongs after the call it corrects.
void addSequencesPresets (std::vector<PresetEntry>& list)
{
    // All twenty finish calls take this one string, so a change here moves the whole bank to
    // another category at once and no entry can end up under a different spelling.
    const juce::String category ("Sequences");
    // Goes to finish together with the number at the end of each chain. The numbers run from 1 to
    // 20 without a gap or a repeat; a new preset needs a fresh number, since a reused one would
    // give two entries the same code and number pair.
    const juce::String code ("SQ");
    using Step = SequenceStepRecord;

    // Sixteen steps at a sixteenth each make one 4/4 bar. At 120 BPM a step lasts 125 ms, so a 50
    // percent gate holds for 62.5 ms and a 40 percent gate for 50 ms. The velocity route to cutoff
    // makes accents brighter: steps 1 and 9 at 127 open the filter further than the steps at 80.
    // That route is called first and takes matrix slot 3, which leaves slots 4 and 5 to the two
    // macros; moving it below them would shift all three. Mono without glide makes the octave
    // jumps immediate.
    PresetBuilder ("Clockwork Pulse", "Bass Sequence",
                   "A sixteen-step bass line of roots, octaves and fifths with accents: hold one key and the groove runs.")
        .genres ({ "Techno", "Electro", "Synthwave" })
        .character ({ "Driving", "Precise", "Punchy" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 16, 0, 6.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 500.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 150.0f, 0.0f, 80.0f, 45.0f)
        .ampEnvelope (1.0f, 200.0f, 40.0f, 60.0f)
        .modulation (9, 10, 35.0f, 0)
        .sequence ({ Step { 0, 127, 50, 1, 0.0f, 1.0f },
                     Step { 0, 80, 40, 1, 0.0f, 1.0f },
                     Step { 12, 100, 40, 1, 0.0f, 1.0f },
                     Step { 0, 80, 40, 1, 0.0f, 1.0f },
                     Step { 7, 110, 50, 1, 0.0f, 1.0f },
                     Step { 0, 80, 40, 1, 0.0f, 1.0f },
                     Step { 12, 100, 40, 1, 0.0f, 1.0f },
                     Step { 10, 90, 40, 1, 0.0f, 1.0f },
                     Step { 0, 127, 50, 1, 0.0f, 1.0f },
                     Step { 0, 80, 40, 1, 0.0f, 1.0f },
                     Step { 12, 100, 40, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 7, 110, 50, 1, 0.0f, 1.0f },
                     Step { 5, 90, 40, 1, 0.0f, 1.0f },
                     Step { 3, 100, 40, 1, 0.0f, 1.0f },
                     Step { 12, 110, 50, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Bite: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 1);

    // With one key held, three octaves give a cycle of three sixteenths, which meets the beat
    // again only after twelve sixteenths, or three beats. The dotted-eighth delay also spans three
    // sixteenths, so each echo falls on the same note of the cycle. At 120 BPM the 60 percent gate
    // ends after 75 ms and the 150 ms release runs on past the next note at 125 ms, which is why
    // the preset needs several voices. The set call stands last so that its volume replaces one
    // already listed.
    PresetBuilder ("Berlin Cascade", "Berlin School",
                   "An arpeggio climbing three octaves in sixteenths through a slowly sweeping filter: the cascading sequencers of 70s Berlin.")
        .genres ({ "Berlin School", "Kosmische", "Ambient" })
        .character ({ "Hypnotic", "Cascading", "Analog" })
        .range ("C2-C4")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 8, 0, 7.0f, 60.0f, 35.0f, 0.0f)
        .filter (0, 800.0f, 45.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 200.0f, 0.0f, 120.0f, 30.0f)
        .ampEnvelope (1.0f, 250.0f, 50.0f, 150.0f)
        .syncedLfo (1, 0, 0, 10, 30.0f)
        .arpeggiator (0, 3, 3, 60.0f, 0.0f)
        .poly (8)
        .analogDna (20.0f, 30.0f, 0.0f)
        .syncedDelay (6, 40.0f, 22.0f, 55.0f, true)
        .reverb (65.0f, 45.0f, 18.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Resonance", 11, 20.0f, 0.0f)
        .set ("syn.volume", 0.0f)
        .finish (list, category, code, 2);

    // The coarse value of 7 semitones puts the second saw a fifth above each note the arpeggio
    // plays, so a held chord moves in parallel fifths. Oscillator indexes count from 0 while the
    // destinations count from 1, so index 1 here is what macro 2 reaches as Osc 2 Level. That
    // destination number, 18, comes from another list than the sources, where 18 is macro 2
    // itself. At 120 BPM the dotted-eighth echo comes 375 ms after its note, three arpeggio steps
    // later.
    PresetBuilder ("Neon Grid", "Synthwave Arp",
                   "Two saws a fifth apart running up and down two octaves, chorused and echoing in dotted eighths under neon light.")
        .genres ({ "Synthwave", "Retrowave", "Darksynth" })
        .character ({ "Nostalgic", "Bright", "Glowing" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, -4.0f, 90.0f, 50.0f, 0.0f)
        .filter (0, 4500.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 220.0f, 20.0f, 150.0f, 50.0f)
        .ampEnvelope (1.0f, 300.0f, 100.0f, 200.0f)
        .arpeggiator (2, 3, 2, 55.0f, 0.0f)
        .poly (8)
        .chorus (0.5f, 40.0f, 30.0f)
        .syncedDelay (6, 35.0f, 22.0f, 55.0f, true)
        .reverb (55.0f, 40.0f, 16.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Fifth", 18, 20.0f, 0.0f)
        .finish (list, category, code, 3);

    // Velocity works as the accent control: through the route to cutoff, step 9 at 127 opens the
    // filter furthest, and the steps at 80 the least. Flattening the velocities would therefore
    // flatten the filter movement too. Steps 4 and 10 are rests, and steps 7 and 12 have the
    // longest gates, 90 percent. Drive is set in two separate places, 10 as the last filter
    // argument and 40 in the drive effect, whose mix of 100 leaves no dry part. Resonance already
    // starts at 70, so macro 2 adds a modest 25.
    PresetBuilder ("Acid Stepper", "Acid Sequence",
                   "One saw through a screaming resonant filter, accents opening it further and long steps sliding into the next: a driven acid line.")
        .genres ({ "Acid House", "Acid Techno", "Chicago" })
        .character ({ "Squelchy", "Resonant", "Driving" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .filter (0, 400.0f, 70.0f, 0.0f, 50.0f, 10.0f)
        .filterEnvelope (1.0f, 180.0f, 0.0f, 100.0f, 60.0f)
        .ampEnvelope (1.0f, 250.0f, 70.0f, 60.0f)
        .modulation (9, 10, 40.0f, 0)
        .sequence ({ Step { 0, 120, 60, 1, 0.0f, 1.0f },
                     Step { 0, 80, 40, 1, 0.0f, 1.0f },
                     Step { 12, 100, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 3, 110, 60, 1, 0.0f, 1.0f },
                     Step { 0, 80, 40, 1, 0.0f, 1.0f },
                     Step { 15, 100, 90, 1, 0.0f, 1.0f },
                     Step { 12, 90, 50, 1, 0.0f, 1.0f },
                     Step { 0, 127, 60, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 7, 100, 50, 1, 0.0f, 1.0f },
                     Step { 10, 90, 90, 1, 0.0f, 1.0f },
                     Step { 0, 110, 50, 1, 0.0f, 1.0f },
                     Step { 12, 80, 40, 1, 0.0f, 1.0f },
                     Step { 3, 100, 60, 1, 0.0f, 1.0f },
                     Step { 5, 90, 50, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .mono (40.0f, true)
        .drive (40.0f, 50.0f, 100.0f)
        .syncedDelay (6, 30.0f, 15.0f, 50.0f, true)
        .macro (1, "Cutoff", 10, 45.0f, 0.0f)
        .macro (2, "Quack: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 4);

    // Sustain at 100 holds a hit at full level until its gate closes, so the gate percentages
    // alone shape the rhythm: at 120 BPM, 70 percent lasts 87.5 ms and 35 percent about 44 ms. The
    // release stays at 40 ms because a longer one would fill the holes at steps 3, 7 and 12 and
    // blur the chopping. One key already sounds root and fifth, since the second saw sits 7
    // semitones up; steps 11 and 15 shift both saws together by 12 and 7.
    PresetBuilder ("Trance Gate", "Gated Chord",
                   "A wide unison stack of saws a fifth apart chopped into a sixteenth gate of long and short hits, washed in echo and hall.")
        .genres ({ "Trance", "EDM", "Progressive" })
        .character ({ "Euphoric", "Rhythmic", "Energetic" })
        .range ("C3-C5")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 8, 7, 4.0f, 100.0f, 50.0f, 0.0f)
        .unison (3, 25.0f, 85.0f)
        .filter (0, 5000.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 200.0f, 100.0f, 40.0f)
        .sequence ({ Step { 0, 120, 70, 1, 0.0f, 1.0f },
                     Step { 0, 90, 35, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 100, 70, 1, 0.0f, 1.0f },
                     Step { 0, 110, 35, 1, 0.0f, 1.0f },
                     Step { 0, 90, 35, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 100, 70, 1, 0.0f, 1.0f },
                     Step { 0, 120, 70, 1, 0.0f, 1.0f },
                     Step { 0, 90, 35, 1, 0.0f, 1.0f },
                     Step { 12, 100, 35, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 110, 70, 1, 0.0f, 1.0f },
                     Step { 0, 90, 35, 1, 0.0f, 1.0f },
                     Step { 7, 100, 35, 1, 0.0f, 1.0f },
                     Step { 0, 90, 70, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .syncedDelay (4, 30.0f, 18.0f, 60.0f, true)
        .reverb (70.0f, 35.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Gate: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 5);

    // The gate is 62.5 ms at 120 BPM, far shorter than the 350 ms decay, so a drop is released
    // early in its decay and the 300 ms release forms most of its tail. With sustain at 0, even a
    // longer gate would still let the note die away. The quarter-triplet delay is about 333 ms at
    // that tempo, or 2.67 sixteenths, so two echoes fall between the arpeggio steps and the third
    // meets them again after 1000 ms. The octave comes from footage 4 against 8, not from the
    // coarse pitch.
    PresetBuilder ("Random Rain", "Random Arp",
                   "Soft triangle drops with a sine an octave above, falling in random order over two octaves into a long echo.")
        .genres ({ "Ambient", "IDM", "Chillout" })
        .character ({ "Random", "Sparkling", "Gentle" })
        .range ("C3-C6")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 0, 4, 0, 3.0f, 35.0f, 50.0f, 0.0f)
        .filter (2, 5000.0f, 10.0f, 0.0f, 70.0f, 0.0f)
        .ampEnvelope (1.0f, 350.0f, 0.0f, 300.0f)
        .arpeggiator (3, 3, 2, 50.0f, 0.0f)
        .poly (8)
        .syncedDelay (8, 45.0f, 30.0f, 65.0f, true)
        .reverb (80.0f, 30.0f, 30.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Sparkle", 18, 40.0f, 0.0f)
        .finish (list, category, code, 6);

    // The fourth value of a step is its hit count. Steps 2, 9 and 14 fire twice, steps 4 and 12
    // three times, steps 7 and 15 four times; with seven single hits and two rests the bar holds
    // 27 hits. At 120 BPM four hits share 125 ms, about 31 ms apiece, so both envelopes start in 1
    // ms and fall to a sustain of 0: a slower attack would swallow the repeats. The sixteenth-note
    // delay drops its first echo on the following step.
    PresetBuilder ("Ratchet Run", "Ratchet Sequence",
                   "Short saw and pulse blips that fire two, three or four times within a step: a restless run of stuttering sixteenths.")
        .genres ({ "Techno", "IDM", "Electro" })
        .character ({ "Fast", "Relentless", "Broken" })
        .range ("C1-C4")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 4, 16, 0, -5.0f, 30.0f, 30.0f, 0.0f)
        .filter (0, 700.0f, 40.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 90.0f, 0.0f, 60.0f, 35.0f)
        .ampEnvelope (1.0f, 90.0f, 0.0f, 50.0f)
        .sequence ({ Step { 0, 120, 50, 1, 0.0f, 1.0f },
                     Step { 0, 90, 40, 2, 0.0f, 1.0f },
                     Step { 12, 100, 40, 1, 0.0f, 1.0f },
                     Step { 0, 90, 40, 3, 0.0f, 1.0f },
                     Step { 7, 110, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 100, 40, 4, 0.0f, 1.0f },
                     Step { 12, 90, 40, 1, 0.0f, 1.0f },
                     Step { 0, 120, 50, 2, 0.0f, 1.0f },
                     Step { 3, 90, 40, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 100, 40, 3, 0.0f, 1.0f },
                     Step { 10, 110, 50, 1, 0.0f, 1.0f },
                     Step { 0, 90, 40, 2, 0.0f, 1.0f },
                     Step { 12, 100, 40, 4, 0.0f, 1.0f },
                     Step { 7, 90, 40, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .syncedDelay (1, 25.0f, 12.0f, 50.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Snap: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 7);

    // At an eighth per step the pattern lasts two 4/4 bars. Only step 1 is certain to sound. The
    // probabilities of the fourteen audible steps add up to 8.5, so a pass plays eight or nine
    // notes on average. The pitches 0, 3, 5, 7, 10, 12, 15 and 19 all belong to one minor
    // pentatonic scale, so whichever steps drop out, the rest still fit together; a new pitch
    // should keep to it. The rests carry probability 1, but their velocity of 0 keeps them silent.
    // The two macros pull the same cutoff in opposite directions.
    PresetBuilder ("Probability Garden", "Generative",
                   "A pentatonic line in eighths whose steps each play only by chance, so the sine and triangle melody keeps growing new shoots.")
        .genres ({ "Generative", "Ambient", "IDM" })
        .character ({ "Generative", "Organic", "Flowing" })
        .range ("C3-C5")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 12, 4.0f, 45.0f, 50.0f, 0.0f)
        .filter (2, 4000.0f, 15.0f, 0.0f, 60.0f, 0.0f)
        .ampEnvelope (5.0f, 600.0f, 30.0f, 500.0f)
        .sequence ({ Step { 0, 100, 60, 1, 0.0f, 1.0f },
                     Step { 7, 80, 50, 1, 0.0f, 0.5f },
                     Step { 12, 90, 60, 1, 0.0f, 0.7f },
                     Step { 3, 70, 50, 1, 0.0f, 0.3f },
                     Step { 10, 90, 60, 1, 0.0f, 0.8f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 5, 80, 50, 1, 0.0f, 0.4f },
                     Step { 15, 70, 60, 1, 0.0f, 0.6f },
                     Step { 0, 100, 60, 1, 0.0f, 0.9f },
                     Step { 12, 80, 50, 1, 0.0f, 0.5f },
                     Step { 7, 90, 60, 1, 0.0f, 0.7f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 19, 70, 50, 1, 0.0f, 0.3f },
                     Step { 10, 80, 60, 1, 0.0f, 0.6f },
                     Step { 3, 90, 50, 1, 0.0f, 0.8f },
                     Step { 5, 70, 60, 1, 0.0f, 0.4f } },
                   1, 0.0f)
        .poly (8)
        .syncedDelay (9, 50.0f, 28.0f, 60.0f, true)
        .reverb (85.0f, 40.0f, 35.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Softness", 10, -30.0f, 0.0f)
        .finish (list, category, code, 8);

    // The stabs sit on steps 3, 7, 11 and 14. The dotted-quarter delay spans six sixteenths, so
    // their first echoes land on steps 9, 13, 1 and 4, which are all rests; moving a stab or
    // changing the division can make them collide. The minor colour comes from the second
    // oscillator, tuned 3 semitones up, so one key is enough. The filter LFO runs at 0.15 Hz, not
    // at a tempo division: one cycle takes about 6.7 seconds, more than three bars at 120 BPM.
    PresetBuilder ("Dub Echo Steps", "Dub Sequence",
                   "Four offbeat minor stabs in a bar of sixteen, a slow filter drift and a long dotted echo filling every gap.")
        .genres ({ "Dub", "Dub Techno", "Minimal" })
        .character ({ "Echoing", "Spacious", "Deep" })
        .range ("C2-C4")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 3, 5.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 1200.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 0.0f, 200.0f, 30.0f)
        .ampEnvelope (1.0f, 300.0f, 0.0f, 250.0f)
        .sequence ({ Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 110, 40, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 90, 40, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 110, 40, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 12, 80, 40, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .lfo (1, 0, 0.15f, 10, 20.0f, true, 0.0f)
        .poly (8)
        .syncedDelay (9, 65.0f, 35.0f, 40.0f, true)
        .reverb (75.0f, 60.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Space: more resonance", 11, 20.0f, 0.0f)
        .set ("syn.volume", 4.0f)
        .finish (list, category, code, 9);

    // The arpeggio covers a single octave, so one held key simply repeats, and the order in which
    // a chord is pressed decides the melody. The delay is an eighth, as long as a pair of
    // sixteenths, so the echo of a late, swung note falls on the next swung position instead of
    // working against the groove. A sixteenth division would lose that fit.
    PresetBuilder ("Funky Arp", "Swing Arp",
                   "Pulse and saw bouncing through the notes in the order they are played, with a heavy swing and a snapping filter.")
        .genres ({ "Funk", "Nu-Disco", "Disco" })
        .character ({ "Swinging", "Groovy", "Classic" })
        .range ("C3-C5")
        .oscillator (0, 4, 8, 0, 0.0f, 100.0f, 35.0f, 0.0f)
        .oscillator (1, 2, 8, 0, -6.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 1100.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 160.0f, 10.0f, 100.0f, 50.0f)
        .ampEnvelope (1.0f, 200.0f, 40.0f, 100.0f)
        .arpeggiator (4, 3, 1, 50.0f, 35.0f)
        .poly (8)
        .syncedDelay (4, 25.0f, 14.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Bite", 11, 25.0f, 0.0f)
        .finish (list, category, code, 10);

    // The steps come in pairs, a note and the same note 12 semitones higher: 0 and 12 four times,
    // 5 and 17 twice, then 3 with 15 and 7 with 19. To change the bass line, move both steps of a
    // pair or the octave bounce breaks. The lower note has the higher velocity, 100 to 120 against
    // 90, which keeps the weight on the root. Mono with zero glide makes the leaps land at once,
    // and the fine offset of -8 sets the two saws beating.
    PresetBuilder ("Octave Bounce", "Bass Sequence",
                   "Two fat saws jumping between root and octave with a lazy swing: the bouncing disco bass under one finger.")
        .genres ({ "Hi-NRG", "Italo", "Nu-Disco" })
        .character ({ "Swinging", "Bouncy", "Fat" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -8.0f, 70.0f, 50.0f, 0.0f)
        .filter (0, 700.0f, 30.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 120.0f, 10.0f, 80.0f, 40.0f)
        .ampEnvelope (1.0f, 150.0f, 60.0f, 50.0f)
        .sequence ({ Step { 0, 120, 45, 1, 0.0f, 1.0f },
                     Step { 12, 90, 45, 1, 0.0f, 1.0f },
                     Step { 0, 100, 45, 1, 0.0f, 1.0f },
                     Step { 12, 90, 45, 1, 0.0f, 1.0f },
                     Step { 0, 120, 45, 1, 0.0f, 1.0f },
                     Step { 12, 90, 45, 1, 0.0f, 1.0f },
                     Step { 0, 100, 45, 1, 0.0f, 1.0f },
                     Step { 12, 90, 45, 1, 0.0f, 1.0f },
                     Step { 5, 120, 45, 1, 0.0f, 1.0f },
                     Step { 17, 90, 45, 1, 0.0f, 1.0f },
                     Step { 5, 100, 45, 1, 0.0f, 1.0f },
                     Step { 17, 90, 45, 1, 0.0f, 1.0f },
                     Step { 3, 110, 45, 1, 0.0f, 1.0f },
                     Step { 15, 90, 45, 1, 0.0f, 1.0f },
                     Step { 7, 100, 45, 1, 0.0f, 1.0f },
                     Step { 19, 90, 45, 1, 0.0f, 1.0f } },
                   3, 20.0f)
        .mono (0.0f, false)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 11);

    // Footage 32 against 16 puts the square an octave below the saw with no coarse offset. With a
    // range of one octave the arpeggio does not climb: one key repeats its pitch, and a chord runs
    // upward through the held notes. At 120 BPM the 75 ms gate and the 40 ms release end 10 ms
    // before the next note, which keeps the line tight; at 160 BPM a step is only 93.75 ms and the
    // tails begin to touch.
    PresetBuilder ("Sixteenth Engine", "Bass Arp",
                   "A saw over a square an octave down, repeating the held notes in tight sixteenths: the engine room of a synth-pop track.")
        .genres ({ "Synthwave", "Funk", "Electronica" })
        .character ({ "Precise", "Driving", "Tight" })
        .range ("C1-C3")
        .oscillator (0, 2, 16, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 32, 0, 0.0f, 50.0f, 50.0f, 0.0f)
        .filter (0, 600.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 140.0f, 15.0f, 80.0f, 40.0f)
        .ampEnvelope (1.0f, 180.0f, 50.0f, 40.0f)
        .arpeggiator (0, 3, 1, 60.0f, 0.0f)
        .poly (8)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Bite", 11, 30.0f, 0.0f)
        .set ("syn.volume", 0.0f)
        .finish (list, category, code, 12);

    // The third oscillator has a mix of 0 because it serves only as the FM source for the first;
    // raising its mix would make the modulator itself audible. Its 19 semitones give a frequency
    // ratio of about 2.997, close to 3 to 1, so the overtones stay nearly harmonic. Envelope 3
    // adds FM at the strike and falls to 0 in 300 ms, leaving the base value of 8, which makes the
    // attack brighter than the tail. Arpeggio and delay both run in eighth triplets, about 167 ms
    // at 120 BPM, so an echo meets the next note.
    PresetBuilder ("Triplet Spiral", "Triplet Arp",
                   "Frequency-modulated bells spiralling up two octaves in eighth-note triplets, each strike fading into a soft echo.")
        .genres ({ "Chillout", "Downtempo", "Future Garage" })
        .character ({ "Bell-Like", "Melodic", "Graceful" })
        .range ("C3-C5")
        .oscillator (0, 0, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 1, 8, 0, 5.0f, 30.0f, 50.0f, 0.0f)
        .oscillator (2, 0, 8, 19, 0.0f, 0.0f, 50.0f, 0.0f)
        .set ("syn.mod.fm", 8.0f)
        .modEnvelope3 (1.0f, 300.0f, 0.0f, 200.0f, 25, 30.0f)
        .filter (2, 6000.0f, 5.0f, 0.0f, 60.0f, 0.0f)
        .filterEnvelope (1.0f, 300.0f, 30.0f, 200.0f, 20.0f)
        .ampEnvelope (1.0f, 700.0f, 20.0f, 400.0f)
        .arpeggiator (0, 2, 2, 60.0f, 0.0f)
        .poly (8)
        .syncedDelay (5, 40.0f, 22.0f, 60.0f, true)
        .reverb (70.0f, 45.0f, 22.0f, 100.0f)
        .macro (1, "Bell: more FM", 25, 20.0f, 0.0f)
        .macro (2, "Bell: more triangle", 18, 40.0f, 0.0f)
        .finish (list, category, code, 13);

    // Pitch and gate are the same on all sixteen steps, so the movement comes from the fifth
    // value, the modulation lane. It reaches the filter only through the route from source 25 to
    // destination 10; without that call the lane values would go unheard. Around the base cutoff
    // of 500 Hz, step 13 at 1.0 opens the filter most, step 11 at -0.9 closes it most, and step 8
    // at 0.0 leaves it where it is. The chain sets no filter envelope that would blur these
    // levels.
    PresetBuilder ("Lane Filter", "Mod Lane Sequence",
                   "One repeated note whose filter jumps to a new height every step, from the sequencer's modulation lane.")
        .genres ({ "Techno", "Minimal", "Electro" })
        .character ({ "Rhythmic", "Talking", "Hypnotic" })
        .range ("C2-C4")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 3, 8, 0, 5.0f, 60.0f, 50.0f, 0.0f)
        .filter (0, 500.0f, 50.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 200.0f, 60.0f, 60.0f)
        .modulation (25, 10, 50.0f, 0)
        .sequence ({ Step { 0, 110, 60, 1, -0.6f, 1.0f },
                     Step { 0, 90, 60, 1, 0.2f, 1.0f },
                     Step { 0, 100, 60, 1, 0.8f, 1.0f },
                     Step { 0, 90, 60, 1, -0.2f, 1.0f },
                     Step { 0, 110, 60, 1, 0.5f, 1.0f },
                     Step { 0, 90, 60, 1, -0.8f, 1.0f },
                     Step { 0, 100, 60, 1, 0.9f, 1.0f },
                     Step { 0, 90, 60, 1, 0.0f, 1.0f },
                     Step { 0, 110, 60, 1, -0.4f, 1.0f },
                     Step { 0, 90, 60, 1, 0.6f, 1.0f },
                     Step { 0, 100, 60, 1, -0.9f, 1.0f },
                     Step { 0, 90, 60, 1, 0.3f, 1.0f },
                     Step { 0, 110, 60, 1, 1.0f, 1.0f },
                     Step { 0, 90, 60, 1, -0.5f, 1.0f },
                     Step { 0, 100, 60, 1, 0.4f, 1.0f },
                     Step { 0, 90, 60, 1, -0.1f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .syncedDelay (6, 25.0f, 12.0f, 55.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Talk: more resonance", 11, 25.0f, 0.0f)
        .finish (list, category, code, 14);

    // Oscillator 1 is set to a mix of 0 so that the digital square leads, with the saw at 30
    // behind it. The steps reach from 12 semitones below the held key to 24 above, three octaves
    // in all, so even the lowest key of the stated range sounds an octave deeper at step 5.
    // Thirteen audible steps fire 30 hits in a bar, with up to four in one step, which calls for
    // the short decay and release. The crush is mixed at 50, keeping half of the plain tone.
    PresetBuilder ("Glitch Stutter", "Glitch Sequence",
                   "A digital square with a thin saw under it, leaping octaves and firing ratchets into a crushed echo: a broken machine.")
        .genres ({ "Glitch", "Glitch Hop", "IDM" })
        .character ({ "Glitchy", "Stuttering", "Digital" })
        .range ("C3-C5")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 8, 0.0f, 100.0f, 0.0f)
        .oscillator (1, 2, 8, 0, 0.0f, 30.0f, 50.0f, 0.0f)
        .filter (0, 3000.0f, 25.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 120.0f, 30.0f, 40.0f)
        .sequence ({ Step { 0, 120, 50, 1, 0.0f, 1.0f },
                     Step { 0, 90, 30, 4, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 12, 100, 40, 2, 0.0f, 1.0f },
                     Step { -12, 110, 50, 1, 0.0f, 1.0f },
                     Step { 0, 80, 30, 3, 0.0f, 1.0f },
                     Step { 24, 90, 20, 2, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 120, 50, 4, 0.0f, 1.0f },
                     Step { 7, 90, 30, 1, 0.0f, 1.0f },
                     Step { 0, 100, 30, 3, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 12, 110, 40, 2, 0.0f, 1.0f },
                     Step { -5, 80, 30, 1, 0.0f, 1.0f },
                     Step { 0, 100, 20, 4, 0.0f, 1.0f },
                     Step { 19, 90, 30, 2, 0.0f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .distortion (2, 40.0f, 60.0f, 50.0f)
        .syncedDelay (1, 35.0f, 18.0f, 45.0f, true)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Grit: more saw", 18, 40.0f, 0.0f)
        .finish (list, category, code, 15);

    // At 120 BPM a thirty-second lasts 62.5 ms, so one key runs through its four octaves in 250
    // ms, an eighth note, and the ear takes the run almost as a chord. The filter starts at 12000
    // Hz with no resonance or key tracking, close to open, so macro 1 has a negative amount: the
    // useful direction is down. Macro 2 bends only the digital oscillator's pitch, which is enough
    // because this chain brings up no other sound source.
    PresetBuilder ("Arcade Arp", "Chip Arp",
                   "A bare digital square racing up four octaves in thirty-seconds: the fanfare of an old arcade cabinet.")
        .genres ({ "Chiptune", "Bitpop", "Game Music" })
        .character ({ "Playful", "Digital", "Bright" })
        .range ("C3-C6")
        .set ("syn.mix.osc1", 0.0f)
        .digitalOscillator (3, 8, 0.0f, 100.0f, 0.0f)
        .filter (0, 12000.0f, 0.0f, 0.0f, 0.0f, 0.0f)
        .ampEnvelope (1.0f, 100.0f, 90.0f, 30.0f)
        .arpeggiator (0, 5, 4, 80.0f, 0.0f)
        .poly (8)
        .macro (1, "Tone: rounder", 10, -40.0f, 0.0f)
        .macro (2, "Octave up", 5, 50.0f, 0.0f)
        .finish (list, category, code, 16);

    // Gates of 20 and 25 percent last 25 and about 31 ms at 120 BPM, and the amplitude falls to a
    // sustain of 0, so a hit is heard as a click rather than a note. The filter envelope closes
    // faster than the amplitude, 40 ms against 60, which dulls the end of each tick. The
    // dotted-sixteenth delay spans one and a half steps, so a first echo falls between two steps
    // of the grid, where no hit can mask it.
    PresetBuilder ("Minimal Tick", "Minimal Sequence",
                   "A dry triangle click with a breath of noise, six sparse hits in a bar and a short echo between them.")
        .genres ({ "Minimal", "Microhouse", "Tech House" })
        .character ({ "Clicky", "Dry", "Sparse" })
        .range ("C3-C5")
        .oscillator (0, 1, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .set ("syn.mix.noise", 5.0f)
        .filter (2, 1400.0f, 10.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 40.0f, 0.0f, 30.0f, 25.0f)
        .ampEnvelope (1.0f, 60.0f, 0.0f, 40.0f)
        .sequence ({ Step { 0, 90, 25, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 12, 60, 20, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 70, 25, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 85, 25, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 7, 60, 20, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 70, 25, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 12, 55, 20, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .syncedDelay (3, 20.0f, 10.0f, 60.0f, true)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Click: more noise", 23, 20.0f, 0.0f)
        .set ("syn.volume", 4.0f)
        .finish (list, category, code, 17);

    // An eighth lasts 250 ms at 120 BPM; the 70 percent gate ends at 175 ms and the 250 ms release
    // carries the note to 425 ms, well into the next one. That overlap makes the line flow, and it
    // needs the eight voices: in mono the tails would be cut. The second saw is an octave lower
    // through footage 16 against 8, and its fine offset of -7 adds slow beating to the drift set
    // by analogDna.
    PresetBuilder ("Cinematic Ostinato", "Ostinato",
                   "Dark saws an octave apart pacing up and down in eighths, drifting slightly apart in a big hall: tension under a trailer.")
        .genres ({ "Cinematic", "Trailer", "Action" })
        .character ({ "Tense", "Dark", "Hypnotic" })
        .range ("C2-C4")
        .oscillator (0, 2, 8, 0, 0.0f, 100.0f, 50.0f, 0.0f)
        .oscillator (1, 2, 16, 0, -7.0f, 100.0f, 50.0f, 0.0f)
        .filter (0, 1500.0f, 35.0f, 0.0f, 50.0f, 0.0f)
        .filterEnvelope (1.0f, 250.0f, 20.0f, 200.0f, 35.0f)
        .ampEnvelope (1.0f, 350.0f, 100.0f, 250.0f)
        .arpeggiator (2, 1, 2, 70.0f, 0.0f)
        .poly (8)
        .analogDna (25.0f, 20.0f, 30.0f)
        .reverb (75.0f, 50.0f, 25.0f, 100.0f)
        .macro (1, "Brightness", 10, 30.0f, 0.0f)
        .macro (2, "Tension: more resonance", 11, 30.0f, 0.0f)
        .finish (list, category, code, 18);

    // The main stabs fall on steps 3, 7, 11 and 15, the middle of each beat. Steps 6 and 12 are
    // the ghost hits, set apart by lower velocities of 70 and 80 and by gates of 25 percent
    // against 45. Oscillator 1 is silenced because the wavetable carries the organ tone. Its
    // position starts at 40 with no envelope movement, so the negative amount of macro 1 leads it
    // back towards the start of the table.
    PresetBuilder ("Offbeat Stab", "House Stab Sequence",
                   "An organ of drawbar waves with a triangle a fifth above, stabbing on the offbeats with a ghost hit or two: classic house.")
        .genres ({ "House", "Deep House", "Garage" })
        .character ({ "Classic", "Groovy", "Punchy" })
        .range ("C3-C5")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (5, 40.0f, 100.0f, 8, 0.0f, 0.0f)
        .oscillator (1, 1, 8, 7, 0.0f, 35.0f, 50.0f, 0.0f)
        .filter (0, 2500.0f, 20.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 180.0f, 30.0f, 80.0f)
        .sequence ({ Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 115, 45, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 70, 25, 1, 0.0f, 1.0f },
                     Step { 0, 110, 45, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 115, 45, 1, 0.0f, 1.0f },
                     Step { 5, 80, 25, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 0, 110, 45, 1, 0.0f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .macro (1, "Drawbars", 8, -40.0f, 0.0f)
        .macro (2, "Fifth", 18, 20.0f, 0.0f)
        .set ("syn.volume", 4.0f)
        .finish (list, category, code, 19);

    // The lane drives the wavetable position through the route from source 25 to destination 8, on
    // top of the base position of 30. Step 3 at 0.0 plays that base, step 13 at 1.0 goes furthest
    // up and step 9 at -0.9 furthest down. The lane roughly follows the tune: over the first five
    // steps the pitch climbs from 0 to 12 while the lane rises from -0.8 to 0.9, so keep the two
    // together when editing notes. Macro 2 feeds the same destination and so shifts the whole
    // movement.
    PresetBuilder ("Wavetable Walker", "Wavetable Sequence",
                   "A walking line through a harmonic wavetable whose position the modulation lane moves on every step.")
        .genres ({ "Minimal", "Cinematic", "House" })
        .character ({ "Digital", "Colourful", "Rolling" })
        .range ("C3-C5")
        .set ("syn.mix.osc1", 0.0f)
        .wavetable (1, 30.0f, 100.0f, 8, 0.0f, 0.0f)
        .filter (0, 5000.0f, 15.0f, 0.0f, 50.0f, 0.0f)
        .ampEnvelope (1.0f, 250.0f, 50.0f, 150.0f)
        .modulation (25, 8, 60.0f, 0)
        .sequence ({ Step { 0, 110, 60, 1, -0.8f, 1.0f },
                     Step { 3, 90, 50, 1, -0.4f, 1.0f },
                     Step { 7, 100, 60, 1, 0.0f, 1.0f },
                     Step { 10, 90, 50, 1, 0.4f, 1.0f },
                     Step { 12, 110, 60, 1, 0.9f, 1.0f },
                     Step { 10, 90, 50, 1, 0.5f, 1.0f },
                     Step { 7, 100, 60, 1, 0.1f, 1.0f },
                     Step { 5, 90, 50, 1, -0.3f, 1.0f },
                     Step { 0, 110, 60, 1, -0.9f, 1.0f },
                     Step { 5, 90, 50, 1, -0.2f, 1.0f },
                     Step { 7, 100, 60, 1, 0.3f, 1.0f },
                     Step { 0, 0, 50, 1, 0.0f, 1.0f },
                     Step { 12, 110, 60, 1, 1.0f, 1.0f },
                     Step { 15, 90, 50, 1, 0.6f, 1.0f },
                     Step { 12, 100, 60, 1, 0.2f, 1.0f },
                     Step { 7, 90, 50, 1, -0.5f, 1.0f } },
                   3, 0.0f)
        .poly (8)
        .syncedDelay (6, 35.0f, 20.0f, 60.0f, true)
        .reverb (60.0f, 40.0f, 18.0f, 100.0f)
        .macro (1, "Brightness", 10, 25.0f, 0.0f)
        .macro (2, "Colour range", 8, 30.0f, 0.0f)
        .set ("syn.volume", 0.0f)
        .finish (list, category, code, 20);
}

} // namespace solvantrix
