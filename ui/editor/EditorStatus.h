/*
 * The tick pairs each question about the current settings with the controls its answer dims, and
 * this data holds both halves. It calls tables() for the grouped lists, reads the deciding
 * parameters by ID, and hands the matching control list on with the result. The single IDs in id
 * decide the cases that belong to no group. The index constants at the end are what the tick
 * compares choice parameters with, so they must agree with the order of those choices.
 */
#pragma once

// The parameter IDs the editor's tick reads and the controls it dims, grouped as the tick uses them.
// Built once; every ID is a juce::String so that looking up its control allocates nothing.

#include <juce_core/juce_core.h>

#include <array>

namespace solvantrix::status
{
// Position in the array matters: the tick has a separate in-use rule for each of the four
// oscillators and matches rule and entry by index.
struct Oscillator
{
    juce::String level;              // "syn.mix.oscK"
    juce::String wave;               // its wave choice
    juce::StringArray pitchControls; // wave, octave, coarse, fine
    juce::StringArray pan;
    juce::StringArray pulseWidth; // empty for oscillator 4
};

struct NoiseGenerator
{
    juce::String onSwitch;
    juce::StringArray controls; // level, tone, filter, density, intensity, random, stereo
};

struct MatrixSlot
{
    juce::String source, destination, via, amount;
    // Kept apart from amount because the tick reads amount as a value but dims this control by
    // source and destination alone. A slot with amount 0 can therefore still be turned up.
    juce::StringArray amountControl;
};

struct Lfo
{
    juce::String destination, amount, sync, mode;
    // rate and division are alternatives: sync decides which of the two is active, and the other
    // is dimmed.
    juce::StringArray amountControl, rate, division, fade;
};

struct Effect
{
    juce::String onSwitch;
    juce::StringArray controls;
};

struct Tables
{
    std::array<Oscillator, 4> oscillators;
    juce::StringArray osc4Phase, sub, unison, unisonChord, voiceCount, glideMode;

    juce::StringArray labControls, noiseSwitches;
    std::array<NoiseGenerator, 10> noiseGenerators;
    juce::StringArray labStages, tube, tape, motion, echo, echoTime, echoDivision;

    // Slot order is page order. The tick marks page s / 4 as used, so slots 0 to 3 belong to page
    // 0 and slots 12 to 15 to page 3.
    std::array<MatrixSlot, 16> slots;
    std::array<Lfo, 4> lfos;

    juce::StringArray arpeggiator, sequencer, latch;
    std::array<Effect, 9> effects; // in rack order
    juce::StringArray delayTime, delayDivision;
    juce::StringArray filter2, filterBalance;
    juce::StringArray wavetable;
};

const Tables& tables();

// The single parameters the tick reads.
namespace id
{
    constexpr const char* crossMod = "syn.mod.cross";
    constexpr const char* hardSync = "syn.mod.sync";
    constexpr const char* fm = "syn.mod.fm";
    constexpr const char* ringLevel = "syn.mix.ring";
    constexpr const char* subLevel = "syn.mix.sub";
    constexpr const char* wavetableLevel = "syn.mix.wt";
    constexpr const char* unisonVoices = "syn.uni.voices";
    constexpr const char* unisonMode = "syn.uni.mode";
    constexpr const char* voiceMode = "syn.voice.mode";
    constexpr const char* voiceCount = "syn.voice.count";
    constexpr const char* glide = "syn.voice.glide";
    constexpr const char* labOn = "lofi.enable";
    constexpr const char* noiseSolo = "lofi.noiseSolo";
    constexpr const char* tubeOn = "lofi.tube.on";
    constexpr const char* tapeOn = "lofi.tape.on";
    constexpr const char* motionOn = "lofi.motion.on";
    constexpr const char* echoOn = "lofi.echo.on";
    constexpr const char* echoSync = "lofi.echo.sync";
    constexpr const char* env3Destination = "syn.env3.dest";
    constexpr const char* env3Amount = "syn.env3.amount";
    constexpr const char* env4Destination = "syn.env4.dest";
    constexpr const char* env4Amount = "syn.env4.amount";
    constexpr const char* performanceMode = "syn.perf.mode";
    constexpr const char* sequenceLength = "syn.seq.length";
    constexpr const char* morphOn = "syn.morph.on";
    constexpr const char* delaySync = "syn.fx.delay.sync";
    constexpr const char* bypass = "main.bypass";
    constexpr const char* filterRouting = "syn.flt.routing";
    constexpr const char* drift = "syn.dna.drift";
    constexpr const char* spread = "syn.dna.spread";
    constexpr const char* warmth = "syn.dna.warmth";

    // Filled by hand from the names above, so a new ID has to be entered here as well.
    constexpr const char* all[] = { crossMod,        hardSync,        fm,
                                    ringLevel,       subLevel,        wavetableLevel,
                                    unisonVoices,    unisonMode,      voiceMode,
                                    voiceCount,      glide,           labOn,
                                    noiseSolo,       tubeOn,          tapeOn,
                                    motionOn,        echoOn,          echoSync,
                                    env3Destination, env3Amount,      env4Destination,
                                    env4Amount,      performanceMode, sequenceLength,
                                    morphOn,         delaySync,       bypass,
                                    filterRouting,   drift,           spread,
                                    warmth };
} // namespace id

// Indices of the modulation sources and choices the tick compares against.
constexpr int firstLfoSource = 1, lastLfoSource = 4;
constexpr int env3Source = 7, env4Source = 8;
// The macros take source indices 17 to 24, and the tick subtracts 17 to get a macro's own index
// from 0 to 7.
constexpr int firstMacroSource = 17, numMacros = 8;
constexpr int pulseWave = 4;
constexpr int chordUnisonMode = 2;
constexpr int polyVoiceMode = 0;
constexpr int arpeggiatorMode = 1, sequencerMode = 2;
// Routing 0 has no name here: the tick treats it as filter 2 being out of use.
constexpr int serialRouting = 1, parallelRouting = 2;
constexpr size_t delayEffect = 6; // in rack order
} // namespace solvantrix::status
