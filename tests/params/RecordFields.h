/*
 * Flattens each engine record into a map from a readable field name to a double, and compares two
 * such maps by name. The fieldsOf overloads do the flattening, one per record type, and
 * differingFields takes two of their results and returns the names whose values moved. Both maps
 * should come from the same overload, as a name missing from the second one throws. The names are
 * spelled out again as strings in the wiring test, so a renamed key has to change there too. A
 * field added to a record stays invisible to the tests until it gets an entry here.
 */
#pragma once

// Every field of the three per-block records under a readable name, so tests can tell exactly which
// fields two records differ in.

#include "effects/rack/FxRackSettings.h"
#include "engine/PerformanceSettings.h"
#include "engine/SynthParams.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace solvantrix::testing
{

using Fields = std::map<std::string, double>;

// Names follow the member path with indices from 0, such as "osc[1].pulseWidth". Bools and ints
// are widened to double, so true reads as 1 and one comparison serves all types.
inline Fields fieldsOf (const SynthParams& s)
{
    Fields f;
    auto put = [&f] (const std::string& name, double value) { f[name] = value; };

    // Records only whether a table is set. Two records pointing at different tables look equal
    // here, so tests that care which table it is compare the pointers themselves.
    put ("wavetable", s.wavetable == nullptr ? 0.0 : 1.0);
    put ("wtPosition", s.wtPosition);
    put ("wtPositionEnv", s.wtPositionEnv);

    for (size_t i = 0; i < s.osc.size(); ++i)
    {
        const auto o = "osc[" + std::to_string (i) + "].";
        put (o + "wave", s.osc[i].wave);
        put (o + "octave", s.osc[i].octave);
        put (o + "coarse", s.osc[i].coarse);
        put (o + "fine", s.osc[i].fine);
        put (o + "pulseWidth", s.osc[i].pulseWidth);
        put (o + "level", s.osc[i].level);
        put (o + "pan", s.osc[i].pan);
        put (o + "phase", s.osc[i].phase);
    }

    put ("noiseLevel", s.noiseLevel);
    put ("subOctave", s.subOctave);
    put ("subWave", s.subWave);
    put ("subLevel", s.subLevel);
    put ("ringLevel", s.ringLevel);
    put ("fmAmount", s.fmAmount);
    put ("crossAmount", s.crossAmount);
    put ("hardSync", s.hardSync);
    put ("unisonVoices", s.unisonVoices);
    put ("unisonDetune", s.unisonDetune);
    put ("unisonSpread", s.unisonSpread);
    put ("unisonMode", s.unisonMode);
    put ("unisonChord", s.unisonChord);
    put ("envCurve", s.envCurve);

    // The loop goes over addresses, so the filter structs are not copied into the list, and both
    // filters get the same five names behind their own prefix.
    for (auto [name, filter] : { std::pair{ "filter1.", &s.filter1 }, std::pair{ "filter2.", &s.filter2 } })
    {
        // The pair holds a plain char pointer, and adding a literal to that would not compile; a
        // std::string makes the concatenations below work.
        const std::string p (name);
        put (p + "mode", filter->mode);
        put (p + "cutoff", filter->cutoff);
        put (p + "resonance", filter->resonance);
        put (p + "keytrack", filter->keytrack);
        put (p + "envAmount", filter->envAmount);
    }

    put ("filterRouting", s.filterRouting);
    put ("filterBalance", s.filterBalance);
    put ("filterDrive", s.filterDrive);
    put ("dnaDrift", s.dnaDrift);
    put ("dnaSpread", s.dnaSpread);
    put ("dnaWarmth", s.dnaWarmth);

    // Same scheme for the four envelopes. The destinations and amounts of env3 and env4 are flat
    // members of the record and follow separately, without a dot in their names.
    for (auto [name, env] : { std::pair{ "ampEnv.", &s.ampEnv }, std::pair{ "filterEnv.", &s.filterEnv },
                              std::pair{ "env3.", &s.env3 }, std::pair{ "env4.", &s.env4 } })
    {
        const std::string p (name);
        put (p + "attack", env->attack);
        put (p + "decay", env->decay);
        put (p + "sustain", env->sustain);
        put (p + "release", env->release);
    }

    put ("env3Dest", s.env3Dest);
    put ("env4Dest", s.env4Dest);
    put ("env3Amount", s.env3Amount);
    put ("env4Amount", s.env4Amount);

    for (size_t i = 0; i < s.lfo.size(); ++i)
    {
        const auto l = "lfo[" + std::to_string (i) + "].";
        put (l + "shape", s.lfo[i].shape);
        put (l + "rate", s.lfo[i].rate);
        put (l + "sync", s.lfo[i].sync);
        put (l + "divisionBeats", s.lfo[i].divisionBeats);
        put (l + "global", s.lfo[i].global);
        put (l + "phase", s.lfo[i].phase);
        put (l + "fade", s.lfo[i].fade);
        put (l + "dest", s.lfo[i].dest);
        put (l + "amount", s.lfo[i].amount);
    }

    for (size_t k = 0; k < s.matrix.size(); ++k)
    {
        const auto m = "matrix[" + std::to_string (k) + "].";
        put (m + "source", s.matrix[k].source);
        put (m + "dest", s.matrix[k].dest);
        put (m + "amount", s.matrix[k].amount);
        put (m + "via", s.matrix[k].via);
    }

    for (size_t m = 0; m < s.macros.size(); ++m)
        put ("macros[" + std::to_string (m) + "]", s.macros[m]);

    put ("voiceMode", s.voiceMode);
    put ("voiceCount", s.voiceCount);
    put ("glide", s.glide);
    put ("glideMode", s.glideMode);
    put ("bendRange", s.bendRange);
    put ("velocitySens", s.velocitySens);
    put ("volumeGain", s.volumeGain);
    return f;
}

// The record has no arrays, so one initialiser list is enough. Keys must be unique: a std::map
// built from a list keeps one entry per key and drops the repeat without a word, and that field
// would go unchecked.
inline Fields fieldsOf (const FxRackSettings& s)
{
    return {
        { "drive.on", s.drive.on },
        { "drive.amount", s.drive.amount },
        { "drive.tone", s.drive.tone },
        { "drive.mix", s.drive.mix },
        { "dist.on", s.dist.on },
        { "dist.type", s.dist.type },
        { "dist.amount", s.dist.amount },
        { "dist.tone", s.dist.tone },
        { "dist.mix", s.dist.mix },
        { "eq.on", s.eq.on },
        { "eq.low", s.eq.low },
        { "eq.midFreq", s.eq.midFreq },
        { "eq.mid", s.eq.mid },
        { "eq.high", s.eq.high },
        { "chorus.on", s.chorus.on },
        { "chorus.rate", s.chorus.rate },
        { "chorus.depth", s.chorus.depth },
        { "chorus.mix", s.chorus.mix },
        { "phaser.on", s.phaser.on },
        { "phaser.rate", s.phaser.rate },
        { "phaser.depth", s.phaser.depth },
        { "phaser.feedback", s.phaser.feedback },
        { "phaser.mix", s.phaser.mix },
        { "flanger.on", s.flanger.on },
        { "flanger.rate", s.flanger.rate },
        { "flanger.depth", s.flanger.depth },
        { "flanger.feedback", s.flanger.feedback },
        { "flanger.mix", s.flanger.mix },
        { "delay.on", s.delay.on },
        { "delay.timeMs", s.delay.timeMs },
        { "delay.sync", s.delay.sync },
        { "delay.divisionBeats", s.delay.divisionBeats },
        { "delay.feedback", s.delay.feedback },
        { "delay.tone", s.delay.tone },
        { "delay.pingPong", s.delay.pingPong },
        { "delay.mix", s.delay.mix },
        { "reverb.on", s.reverb.on },
        { "reverb.size", s.reverb.size },
        { "reverb.damping", s.reverb.damping },
        { "reverb.width", s.reverb.width },
        { "reverb.mix", s.reverb.mix },
        { "reverb.plate", s.reverb.plate },
        { "width.on", s.width.on },
        { "width.amount", s.width.amount },
    };
}

// Play mode, steps and sequence length under their bare member names; the tests add the "perf:"
// prefix where they need one.
inline Fields fieldsOf (const PerformanceSettings& s)
{
    return { { "mode", s.mode },       { "pattern", s.pattern },
             { "octaves", s.octaves }, { "stepBeats", s.stepBeats },
             { "gate", s.gate },       { "swing", s.swing },
             { "latch", s.latch },     { "sequenceLength", s.sequenceLength } };
}

/** The names of the fields in which two records differ by more than a relative 1e-6. */
inline std::vector<std::string> differingFields (const Fields& a, const Fields& b)
{
    // Names come out in the map's alphabetical order, not in the order of the record's members.
    // That matters when a test compares the result with a list of more than one name.
    std::vector<std::string> names;
    // The tolerance scales with the first record's value but never drops below 1e-6: a cutoff of
    // 12000 may differ by 0.012, a level of 0.5 by 0.000001. It absorbs float noise while a real
    // step still counts. Only names in the first map are visited, and at() throws if the second
    // lacks one.
    for (const auto& [name, value] : a)
        if (std::abs (value - b.at (name)) > 1e-6 * std::max (1.0, std::abs (value)))
            names.push_back (name);
    return names;
}

} // namespace solvantrix::testing
