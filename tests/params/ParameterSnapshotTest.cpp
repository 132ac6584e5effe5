// The per-block records read from the parameters: defaults, every wiring, the conversions, the map form.

#include "RecordFields.h"
#include "support/AllocationCounter.h"
#include "support/TreeHost.h"

#include "core/params/ParameterSnapshot.h"
#include "engine/bank/WavetableBank.h"
#include "engine/wavetable/FactoryWavetableNames.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{

// The constructor uses EXPECT_TRUE because gtest's ASSERT macros return from the function, which a
// constructor does not allow. A failed bind is therefore reported, but the test body still runs.
struct Bound
{
    Bound() { EXPECT_TRUE (snapshot.bind (host.tree)); }

    // Members are built in declaration order and destroyed in reverse. The tree thus exists before
    // bind() runs in the constructor body and outlives the snapshot that was bound to it, so keep
    // the host first.
    TreeHost host;
    ParameterSnapshot snapshot;
};

// Pins the values a new instance hands to the engine. The numbers are in the record's own units,
// after conversion, so a changed parameter default and a changed conversion both show up here.
TEST (ParameterSnapshot, FreshInstanceRecordsInEngineUnits)
{
    Bound b;
    const auto s = b.snapshot.readSynthParamsFromParameters();

    // This reader is given no bank, so it has nothing to look a table up in and leaves the pointer
    // null. The overload that takes a bank fills it.
    EXPECT_EQ (s.wavetable, nullptr);
    EXPECT_FLOAT_EQ (s.osc[0].level, 1.0f);
    EXPECT_FLOAT_EQ (s.osc[1].level, 0.0f);
    EXPECT_EQ (s.osc[0].wave, 2);
    EXPECT_EQ (s.osc[0].octave, 0);
    EXPECT_FLOAT_EQ (s.osc[0].pulseWidth, 0.5f);
    EXPECT_FLOAT_EQ (s.osc[3].pulseWidth, 0.5f);
    EXPECT_EQ (s.osc[4].wave, 0);
    // Sub wave 3 is what choice 0 converts to, and choice 1 gives 0; the rows in
    // ConversionsIntoEngineUnits pin both.
    EXPECT_EQ (s.subWave, 3);
    EXPECT_EQ (s.subOctave, 1);
    EXPECT_FLOAT_EQ (s.unisonDetune, 20.0f);
    EXPECT_EQ (s.unisonChord, 3);
    EXPECT_FLOAT_EQ (s.filter1.cutoff, 12000.0f);
    EXPECT_EQ (s.filter2.mode, 3);
    EXPECT_FLOAT_EQ (s.filter2.cutoff, 200.0f);
    EXPECT_FLOAT_EQ (s.filter1.keytrack, 0.5f);
    EXPECT_FLOAT_EQ (s.ampEnv.attack, 3.0f);
    EXPECT_FLOAT_EQ (s.ampEnv.decay, 300.0f);
    EXPECT_FLOAT_EQ (s.ampEnv.sustain, 0.8f);
    EXPECT_FLOAT_EQ (s.ampEnv.release, 250.0f);
    EXPECT_FLOAT_EQ (s.filterEnv.decay, 400.0f);
    EXPECT_FLOAT_EQ (s.lfo[0].rate, 5.0f);
    EXPECT_FLOAT_EQ (s.lfo[1].rate, 2.0f);
    EXPECT_DOUBLE_EQ (s.lfo[0].divisionBeats, 1.0);
    EXPECT_FLOAT_EQ (s.lfo[0].amount, 0.25f);
    EXPECT_FLOAT_EQ (s.env3Amount, 0.25f);

    EXPECT_EQ (s.matrix[0].source, 1);
    EXPECT_EQ (s.matrix[0].dest, 1);
    EXPECT_FLOAT_EQ (s.matrix[0].amount, 0.02f);
    EXPECT_EQ (s.matrix[0].via, 12);
    EXPECT_EQ (s.matrix[1].source, 13);
    EXPECT_EQ (s.matrix[1].dest, 9);
    EXPECT_FLOAT_EQ (s.matrix[1].amount, 0.25f);
    EXPECT_EQ (s.matrix[1].via, 0);
    EXPECT_EQ (s.matrix[2].source, 0);

    EXPECT_EQ (s.voiceCount, 16);
    EXPECT_FLOAT_EQ (s.bendRange, 2.0f);
    EXPECT_FLOAT_EQ (s.velocitySens, 0.7f);
    // The record holds a linear gain, not decibels: 10^(-6/20) = 0.501187, so this default stands
    // for -6 dB.
    EXPECT_NEAR (s.volumeGain, 0.501187f, 1e-6f);

    // The rack record starts at the parameters' defaults, except the flanger feedback: its 30 % default
    // arrives as 0.65 on the 0..1 scale where 0.5 is no feedback.
    const auto fx = fieldsOf (b.snapshot.readFxRackSettings());
    EXPECT_EQ (differingFields (fx, fieldsOf (FxRackSettings{})), std::vector<std::string>{ "flanger.feedback" });
    // The conversion is (percent / 100 + 1) / 2, here (0.30 + 1) / 2 = 0.65.
    EXPECT_FLOAT_EQ ((float)fx.at ("flanger.feedback"), 0.65f);

    const auto perf = b.snapshot.readPerformanceSettings();
    EXPECT_EQ (perf.mode, 0);
    EXPECT_EQ (perf.octaves, 2);
    // Beats are quarter notes, so a sixteenth-note step is 0.25.
    EXPECT_DOUBLE_EQ (perf.stepBeats, 0.25);
    EXPECT_FLOAT_EQ (perf.gate, 0.8f);
    EXPECT_EQ (perf.sequenceLength, 16);
}

// Reading before bind() is allowed and gives the same records as default construction, with table
// index 0. The comparison goes through fieldsOf, so it covers each field listed there.
TEST (ParameterSnapshot, UnboundSnapshotReadsDefaultRecords)
{
    ParameterSnapshot snapshot;
    EXPECT_EQ (fieldsOf (snapshot.readSynthParamsFromParameters()), fieldsOf (SynthParams{}));
    EXPECT_EQ (fieldsOf (snapshot.readFxRackSettings()), fieldsOf (FxRackSettings{}));
    EXPECT_EQ (fieldsOf (snapshot.readPerformanceSettings()), fieldsOf (PerformanceSettings{}));
    EXPECT_EQ (snapshot.wavetableIndex(), 0);
}

// The record field each "syn." ID feeds, drawn from the snapshot's wiring table: "synth:", "fx:" or
// "perf:" and the field; "road" for the IDs the block road reads itself; "table" for the table choice.
std::string expectedField (const std::string& id)
{
    // The lambdas below share this match. Each call of is() overwrites it, so n() and m[...] count
    // only directly after an is() that returned true. The match refers into the caller's string,
    // which outlives it here.
    std::smatch m;
    auto is = [&] (const char* pattern) { return std::regex_match (id, m, std::regex (pattern)); };
    // IDs count from 1 and the record arrays from 0, so "2" becomes "1".
    auto n = [&] (int group) { return std::to_string (std::stoi (m[(size_t)group]) - 1); };

    // These three maps translate the ID's last word where the record names the field differently,
    // such as "pw" for pulseWidth. They are read with at(), so a word without an entry throws and
    // fails the test instead of passing unnoticed.
    static const std::map<std::string, std::string> oscWords{ { "wave", "wave" },     { "octave", "octave" },
                                                              { "coarse", "coarse" }, { "fine", "fine" },
                                                              { "pw", "pulseWidth" }, { "pan", "pan" },
                                                              { "phase", "phase" } };
    static const std::map<std::string, std::string> filterWords{ { "mode", "mode" },
                                                                 { "cutoff", "cutoff" },
                                                                 { "reso", "resonance" },
                                                                 { "keytrack", "keytrack" },
                                                                 { "envAmount", "envAmount" } };
    static const std::map<std::string, std::string> lfoWords{ { "shape", "shape" },  { "rate", "rate" },
                                                              { "sync", "sync" },    { "division", "divisionBeats" },
                                                              { "mode", "global" },  { "phase", "phase" },
                                                              { "fade", "fade" },    { "dest", "dest" },
                                                              { "amount", "amount" } };
    // Whole IDs that the patterns further down would miss or translate wrongly. Two IDs may share
    // a field: the arpeggiator's and the sequencer's rate both feed stepBeats, and the play mode
    // decides which one counts.
    static const std::map<std::string, std::string> single{
        { "syn.wt.table", "table" },
        { "syn.wt.position", "synth:wtPosition" },
        { "syn.wt.posEnv", "synth:wtPositionEnv" },
        { "syn.mix.wt", "synth:osc[4].level" },
        { "syn.mix.noise", "synth:noiseLevel" },
        { "syn.sub.octave", "synth:subOctave" },
        { "syn.sub.wave", "synth:subWave" },
        { "syn.mix.sub", "synth:subLevel" },
        { "syn.mix.ring", "synth:ringLevel" },
        { "syn.mod.fm", "synth:fmAmount" },
        { "syn.mod.cross", "synth:crossAmount" },
        { "syn.mod.sync", "synth:hardSync" },
        { "syn.uni.voices", "synth:unisonVoices" },
        { "syn.uni.detune", "synth:unisonDetune" },
        { "syn.uni.spread", "synth:unisonSpread" },
        { "syn.uni.mode", "synth:unisonMode" },
        { "syn.uni.chord", "synth:unisonChord" },
        { "syn.env.curve", "synth:envCurve" },
        { "syn.flt.routing", "synth:filterRouting" },
        { "syn.flt.balance", "synth:filterBalance" },
        { "syn.flt.drive", "synth:filterDrive" },
        { "syn.dna.drift", "synth:dnaDrift" },
        { "syn.dna.spread", "synth:dnaSpread" },
        { "syn.dna.warmth", "synth:dnaWarmth" },
        { "syn.env3.dest", "synth:env3Dest" },
        { "syn.env4.dest", "synth:env4Dest" },
        { "syn.env3.amount", "synth:env3Amount" },
        { "syn.env4.amount", "synth:env4Amount" },
        { "syn.voice.mode", "synth:voiceMode" },
        { "syn.voice.count", "synth:voiceCount" },
        { "syn.voice.glide", "synth:glide" },
        { "syn.voice.glideMode", "synth:glideMode" },
        { "syn.voice.bendRange", "synth:bendRange" },
        { "syn.voice.velocity", "synth:velocitySens" },
        { "syn.volume", "synth:volumeGain" },
        { "syn.fx.delay.time", "fx:delay.timeMs" },
        { "syn.fx.delay.division", "fx:delay.divisionBeats" },
        { "syn.fx.delay.pingpong", "fx:delay.pingPong" },
        { "syn.fx.reverb.type", "fx:reverb.plate" },
        { "syn.perf.mode", "perf:mode" },
        { "syn.perf.latch", "perf:latch" },
        { "syn.arp.pattern", "perf:pattern" },
        { "syn.arp.octaves", "perf:octaves" },
        { "syn.arp.rate", "perf:stepBeats" },
        { "syn.arp.gate", "perf:gate" },
        { "syn.arp.swing", "perf:swing" },
        { "syn.seq.length", "perf:sequenceLength" },
        { "syn.seq.rate", "perf:stepBeats" },
        { "syn.seq.swing", "perf:swing" },
        { "syn.fx.trim", "road" },
        { "syn.extLevel", "road" },
        { "syn.morph.on", "road" },
        { "syn.morph.x", "road" },
        { "syn.morph.y", "road" },
    };

    // This lookup has to come before the patterns. "syn.wt.position" also matches the wavetable
    // pattern, where oscWords has no such word and would throw, and "syn.fx.delay.time" would come
    // out as "fx:delay.time", a field that does not exist.
    if (auto it = single.find (id); it != single.end())
        return it->second;
    // For example "syn.osc2.pw" gives group 1 = "2" and group 2 = "pw", hence
    // "synth:osc[1].pulseWidth".
    if (is (R"(syn\.osc(\d)\.(\w+))"))
        return "synth:osc[" + n (1) + "]." + oscWords.at (m[2]);
    if (is (R"(syn\.mix\.osc(\d))"))
        return "synth:osc[" + n (1) + "].level";
    // The wavetable oscillator sits in the same array as the four numbered ones, in slot 4, so its
    // words translate through the same map.
    if (is (R"(syn\.wt\.(\w+))"))
        return "synth:osc[4]." + oscWords.at (m[1]);
    if (is (R"(syn\.flt\.(\w+))"))
        return "synth:filter1." + filterWords.at (m[1]);
    if (is (R"(syn\.flt2\.(\w+))"))
        return "synth:filter2." + filterWords.at (m[1]);
    // Envelope stages have the same name in the ID and the record and pass through untranslated. A
    // misspelt stage does not throw here; it yields a name that no changed field can equal, and
    // the comparison in the caller fails.
    if (is (R"(syn\.amp\.(\w+))"))
        return "synth:ampEnv." + std::string (m[1]);
    if (is (R"(syn\.fenv\.(\w+))"))
        return "synth:filterEnv." + std::string (m[1]);
    // Only the four stages should get this far. The dest and amount IDs of these envelopes feed
    // flat fields such as env3Dest and are caught by the exact lookup above.
    if (is (R"(syn\.(env[34])\.(\w+))"))
        return "synth:" + std::string (m[1]) + "." + std::string (m[2]);
    if (is (R"(syn\.lfo(\d)\.(\w+))"))
        return "synth:lfo[" + n (1) + "]." + lfoWords.at (m[2]);
    if (is (R"(syn\.mtx(\d+)\.(\w+))"))
        return "synth:matrix[" + n (1) + "]." + std::string (m[2]);
    if (is (R"(syn\.macro(\d))"))
        return "synth:macros[" + n (1) + "]";
    // Effect IDs whose last word equals the field name, such as "syn.fx.eq.midFreq" to
    // "fx:eq.midFreq". The renamed ones, like the delay time, were answered earlier.
    if (is (R"(syn\.fx\.(\w+)\.(\w+))"))
        return "fx:" + std::string (m[1]) + "." + std::string (m[2]);
    // The caller asserts against this value, so a new "syn." parameter has to be given a field
    // here before the wiring test can pass.
    return "unknown";
}

// Reads all three records afresh and compares them with maps taken earlier. The prefixes are the
// ones expectedField uses, so the two results can be compared as strings. The table index is in
// none of the records and has to be checked separately.
std::vector<std::string> changedFields (const ParameterSnapshot& after, const Fields& synth, const Fields& fx,
                                        const Fields& perf)
{
    std::vector<std::string> changed;
    for (auto& name : differingFields (synth, fieldsOf (after.readSynthParamsFromParameters())))
        changed.push_back ("synth:" + name);
    for (auto& name : differingFields (fx, fieldsOf (after.readFxRackSettings())))
        changed.push_back ("fx:" + name);
    for (auto& name : differingFields (perf, fieldsOf (after.readPerformanceSettings())))
        changed.push_back ("perf:" + name);
    return changed;
}

// A legal value away from the default: one step along a list, or a fifth of the way across a float range.
float probeValue (const juce::RangedAudioParameter& p)
{
    const auto defaultValue = p.getDefaultValue();

    // The result is normalised, 0..1. Either target lies at least 0.3 from the default: a default
    // of 0.5 goes to 0.2, one of 0.49 to 0.8.
    if (dynamic_cast<const juce::AudioParameterFloat*> (&p) != nullptr)
        return defaultValue < 0.5f ? 0.8f : 0.2f;

    const auto& range = p.getNormalisableRange();
    const auto plain = p.convertFrom0to1 (defaultValue);
    // Steps up unless the default is already the last entry, then down. On a list 0..3 a default
    // of 3 probes 2, and a default of 1 probes 2 as well.
    return p.convertTo0to1 (plain + 1.0f <= range.end ? plain + 1.0f : plain - 1.0f);
}

// Moves one parameter at a time and demands that exactly one named field follows. An unwired
// parameter gives an empty list, and one wired to a wrong or second field gives another name, so
// both mistakes fail with the ID in the trace.
TEST (ParameterSnapshot, EverySynthParameterFeedsExactlyItsField)
{
    Bound b;
    int census = 0;

    for (auto* p : b.host.getParameters())
    {
        auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (p);
        const auto id = parameter.paramID.toStdString();
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test.
        if (id.rfind ("syn.", 0) != 0)
            continue;

        SCOPED_TRACE (id);
        const auto expected = expectedField (id);
        ASSERT_NE (expected, "unknown");

        // The arpeggiator's rate and swing count in Arpeggiator mode, the sequencer's in Sequencer mode.
        const bool sequencerProbe = id == "syn.seq.rate" || id == "syn.seq.swing";
        // The mode must be set before the baseline is read, or the switch itself would appear as a
        // change. The mode parameter is left alone because its own probe goes from 0 to 1; had it
        // been set to 1 here, the probe would not move it.
        if (id != "syn.perf.mode")
            b.host.set ("syn.perf.mode", sequencerProbe ? 2.0f : 1.0f);

        const auto synth = fieldsOf (b.snapshot.readSynthParamsFromParameters());
        const auto fx = fieldsOf (b.snapshot.readFxRackSettings());
        const auto perf = fieldsOf (b.snapshot.readPerformanceSettings());
        const auto tableBefore = b.snapshot.wavetableIndex();

        const auto before = parameter.getValue();
        parameter.setValueNotifyingHost (probeValue (parameter));
        // Without this check a probe that did not move the parameter would look like a missing
        // wire, and the "road" IDs, which expect no change, would pass without having been tested.
        ASSERT_NE (parameter.getValue(), before);

        const auto changed = changedFields (b.snapshot, synth, fx, perf);

        if (expected == "road" || expected == "table")
        {
            // The table choice must not show up either: the reader used here leaves the wavetable
            // pointer null, so its effect is visible only through wavetableIndex().
            EXPECT_EQ (changed, std::vector<std::string>{});
        }
        else
        {
            EXPECT_EQ (changed, std::vector<std::string>{ expected });
        }

        if (expected == "table")
        {
            EXPECT_NE (b.snapshot.wavetableIndex(), tableBefore);
        }

        parameter.setValueNotifyingHost (before);
        // Back to mode 0, so that the probe of the mode parameter starts from its default wherever
        // it comes in the host's order.
        b.host.set ("syn.perf.mode", 0.0f);
        ++census;
    }

    // Catches parameters added or removed, and also a loop that skipped everything. The number has
    // to change together with the set of "syn." parameters.
    EXPECT_EQ (census, 261);
}

TEST (ParameterSnapshot, TableChoiceReadsTheRealBank)
{
    Bound b;
    WavetableBank bank;
    const auto& factory = bank.factoryTables().tables;

    for (int index = 0; index < 8; ++index)
    {
        b.host.set ("syn.wt.table", (float)index);
        const auto* table = b.snapshot.readSynthParams (bank).wavetable;
        // Compares addresses: the record must point at the bank's own table, not at an equal one.
        EXPECT_EQ (table, factory[(size_t)index].get()) << index;
        EXPECT_EQ (table->name, factoryWavetableNames()[index]);
    }

    // "User" without a user table falls back to the first factory table; after a publish it is the user's.
    b.host.set ("syn.wt.table", 8.0f);
    EXPECT_EQ (b.snapshot.readSynthParams (bank).wavetable, factory[0].get());

    auto user =
        std::make_unique<Wavetable> ("Mine", std::vector<std::vector<float>> (1, std::vector<float> (2048, 0.5f)));
    // The address is noted before publishing, because publishUserTable gets the unique_ptr itself
    // and it need not hold the table afterwards.
    auto* published = user.get();
    ASSERT_TRUE (bank.publishUserTable (user));
    EXPECT_EQ (b.snapshot.readSynthParams (bank).wavetable, published);
}

TEST (ParameterSnapshot, ConversionsIntoEngineUnits)
{
    Bound b;

    struct Case
    {
        const char* id;
        // The plain value the parameter shows: decibels, degrees, percent, or the index of a list
        // entry.
        float value;
        // Selects the reader: "synth", "fx", or anything else for the performance record.
        const char* record;
        // A key as fieldsOf spells it, without the "synth:" style prefix used by the wiring test.
        std::string field;
        double expected;
    };

    // Volume is 10^(dB/20), but the bottom of the range is true silence: -48 dB gives 0, while
    // -47.9 dB gives 0.004027. Octave lists are centred, index minus 2. Phases are degrees / 360,
    // so 90 gives 0.25. Filter envelope amounts are percent / 20, so 40 gives 2. The LFO and delay
    // divisions are separate lists: index 0 of the LFO's is 16 beats, while index 11 of the
    // delay's is 4. Sequence lengths double per step, 32 at index 1 and 64 at index 2.
    const Case cases[] = {
        { "syn.volume", -48.0f, "synth", "volumeGain", 0.0 },
        { "syn.volume", -47.9f, "synth", "volumeGain", 0.004027 },
        { "syn.volume", 6.0f, "synth", "volumeGain", 1.995262 },
        { "syn.volume", 0.0f, "synth", "volumeGain", 1.0 },
        { "syn.sub.wave", 1.0f, "synth", "subWave", 0.0 },
        { "syn.sub.wave", 0.0f, "synth", "subWave", 3.0 },
        { "syn.sub.octave", 1.0f, "synth", "subOctave", 2.0 },
        { "syn.osc2.octave", 0.0f, "synth", "osc[1].octave", -2.0 },
        { "syn.wt.octave", 4.0f, "synth", "osc[4].octave", 2.0 },
        { "syn.osc4.phase", 90.0f, "synth", "osc[3].phase", 0.25 },
        { "syn.lfo2.phase", 180.0f, "synth", "lfo[1].phase", 0.5 },
        { "syn.osc3.pan", -100.0f, "synth", "osc[2].pan", -1.0 },
        { "syn.flt.envAmount", -100.0f, "synth", "filter1.envAmount", -5.0 },
        { "syn.flt2.envAmount", 40.0f, "synth", "filter2.envAmount", 2.0 },
        { "syn.lfo1.division", 8.0f, "synth", "lfo[0].divisionBeats", 4.0 / 3.0 },
        { "syn.lfo1.division", 0.0f, "synth", "lfo[0].divisionBeats", 16.0 },
        { "syn.lfo4.division", 15.0f, "synth", "lfo[3].divisionBeats", 0.375 },
        { "syn.lfo3.mode", 1.0f, "synth", "lfo[2].global", 1.0 },
        { "syn.uni.detune", 35.0f, "synth", "unisonDetune", 35.0 },
        { "syn.fx.flanger.feedback", -100.0f, "fx", "flanger.feedback", 0.0 },
        { "syn.fx.flanger.feedback", 0.0f, "fx", "flanger.feedback", 0.5 },
        { "syn.fx.flanger.feedback", 100.0f, "fx", "flanger.feedback", 1.0 },
        { "syn.fx.delay.division", 2.0f, "fx", "delay.divisionBeats", 1.0 / 6.0 },
        { "syn.fx.delay.division", 11.0f, "fx", "delay.divisionBeats", 4.0 },
        { "syn.fx.reverb.type", 1.0f, "fx", "reverb.plate", 1.0 },
        { "syn.fx.width.amount", 200.0f, "fx", "width.amount", 2.0 },
        { "syn.fx.eq.midFreq", 3000.0f, "fx", "eq.midFreq", 3000.0 },
        { "syn.seq.length", 2.0f, "perf", "sequenceLength", 64.0 },
        { "syn.seq.length", 1.0f, "perf", "sequenceLength", 32.0 },
        { "syn.arp.octaves", 4.0f, "perf", "octaves", 4.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " = " + std::to_string (c.value));
        // Each row starts from the default state, since the old value is put back at the end of
        // the loop body.
        const auto previous = b.host.get (c.id);
        b.host.set (c.id, c.value);

        // The record name is wrapped in a std::string because == on two const char pointers would
        // compare addresses, not text.
        const auto fields = std::string (c.record) == "synth" ? fieldsOf (b.snapshot.readSynthParamsFromParameters())
                            : std::string (c.record) == "fx"  ? fieldsOf (b.snapshot.readFxRackSettings())
                                                              : fieldsOf (b.snapshot.readPerformanceSettings());
        // The absolute part covers rows that expect 0, and the relative part allows for float
        // precision in large values: for 3000 the tolerance is about 0.03.
        EXPECT_NEAR (fields.at (c.field), c.expected, 1e-6 + 1e-5 * std::abs (c.expected));
        b.host.set (c.id, previous);
    }
}

// The arpeggiator and the sequencer get different rates and swings, so each assertion can tell
// whose setting was read.
TEST (ParameterSnapshot, StepLengthsFollowThePlayMode)
{
    Bound b;
    b.host.set ("syn.arp.rate", 0.0f); // 1/4
    b.host.set ("syn.arp.swing", 50.0f);
    b.host.set ("syn.arp.gate", 40.0f);
    b.host.set ("syn.seq.rate", 4.0f); // 1/16 T
    b.host.set ("syn.seq.swing", 25.0f);

    b.host.set ("syn.perf.mode", 1.0f);
    auto arp = b.snapshot.readPerformanceSettings();
    EXPECT_EQ (arp.mode, 1);
    EXPECT_DOUBLE_EQ (arp.stepBeats, 1.0);
    EXPECT_FLOAT_EQ (arp.swing, 0.5f);
    EXPECT_FLOAT_EQ (arp.gate, 0.4f);

    b.host.set ("syn.perf.mode", 2.0f);
    auto seq = b.snapshot.readPerformanceSettings();
    EXPECT_EQ (seq.mode, 2);
    // A triplet step is two thirds of the straight one: 0.25 * 2 / 3 = 1/6 of a beat.
    EXPECT_DOUBLE_EQ (seq.stepBeats, 1.0 / 6.0);
    EXPECT_FLOAT_EQ (seq.swing, 0.25f);
    EXPECT_FLOAT_EQ (seq.gate, 0.4f); // the arpeggiator's gate also serves the sequencer

    b.host.set ("syn.perf.mode", 0.0f);
    // With the play mode at 0 the step length still comes from the sequencer's rate; the
    // arpeggiator's would give 1.0.
    EXPECT_DOUBLE_EQ (b.snapshot.readPerformanceSettings().stepBeats, 1.0 / 6.0);

    // Beats by list index. Entries 2 and 4 are the triplets of entries 1 and 3: 0.5 * 2 / 3 = 1/3.
    const double rates[] = { 1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };
    b.host.set ("syn.perf.mode", 1.0f);
    for (int i = 0; i < 6; ++i)
    {
        b.host.set ("syn.arp.rate", (float)i);
        EXPECT_DOUBLE_EQ (b.snapshot.readPerformanceSettings().stepBeats, rates[i]) << i;
    }
}

TEST (ParameterSnapshot, MapValuesReplaceOnlyTheirOwnFields)
{
    Bound b;
    // Moved off its default, so that the check below can tell the live value from the default.
    b.host.set ("syn.osc2.fine", 12.3f);
    // The map is keyed by the address of the tree's raw value, not by the parameter ID.
    auto* cutoff = b.host.tree.getRawParameterValue ("syn.flt.cutoff");

    const auto live = fieldsOf (b.snapshot.readSynthParamsFromParameters());
    const auto mapped = fieldsOf (b.snapshot.readSynthParamsFromMap ({ { cutoff, 500.0f } }));

    EXPECT_EQ (differingFields (live, mapped), std::vector<std::string>{ "filter1.cutoff" });
    EXPECT_EQ (mapped.at ("filter1.cutoff"), 500.0);
    EXPECT_NEAR (mapped.at ("osc[1].fine"), 12.3, 1e-5); // absent parameters contribute their live values
    // The map form has no bank either, so the pointer stays null, which fieldsOf writes as 0.
    EXPECT_EQ (mapped.at ("wavetable"), 0.0);

    EXPECT_EQ (fieldsOf (b.snapshot.readSynthParamsFromMap ({})), live);
}

TEST (ParameterSnapshot, StoredValuesAreMadeLegalBeforeTheyCount)
{
    Bound b;
    auto raw = [&] (const char* id) { return b.host.tree.getRawParameterValue (id); };

    const auto s = b.snapshot.readSynthParamsFromMap ({
        { raw ("syn.lfo1.division"), 20.0f }, // past the list: the last division
        { raw ("syn.uni.chord"), -3.0f },     // below the list: the first chord
        { raw ("syn.volume"), 1000.0f },      // far above the range: +6 dB, not an infinite gain
        { raw ("syn.lfo2.rate"), -5.0f },     // never a negative rate
        { raw ("syn.flt2.cutoff"), std::numeric_limits<float>::quiet_NaN() }, // ignored: the live value counts
        { raw ("syn.flt.mode"), 2.5f },                                       // halves go to even
        { raw ("syn.flt2.mode"), 3.5f },
        { raw ("syn.voice.count"), 100.0f },
    });

    // Index 20 is clamped to 15, the same entry the conversion test reads as 0.375.
    EXPECT_DOUBLE_EQ (s.lfo[0].divisionBeats, 0.375);
    EXPECT_EQ (s.unisonChord, 0);
    EXPECT_NEAR (s.volumeGain, 1.995262f, 1e-5f);
    // 0.01 is the lower end of the rate's range, where -5 is stopped.
    EXPECT_FLOAT_EQ (s.lfo[1].rate, 0.01f);
    EXPECT_FLOAT_EQ (s.filter2.cutoff, 200.0f);
    // It takes both halves to pin the rule: rounding up would give 3 and 4, cutting off 2 and 3,
    // and only half-to-even gives 2 and 4.
    EXPECT_EQ (s.filter1.mode, 2);
    EXPECT_EQ (s.filter2.mode, 4);
    EXPECT_EQ (s.voiceCount, 64);
}

TEST (ParameterSnapshot, RecordsAreReadWithoutAllocating)
{
    Bound b;
    WavetableBank bank;
    b.host.set ("syn.flt.cutoff", 800.0f);
    // The first read happens outside the counted stretch, so that one-time work cannot be mistaken
    // for a cost of each read.
    b.snapshot.readSynthParams (bank); // warm-up

    // Counting starts here, so only the three reads may stand between this line and count(). The
    // checks on their results come afterwards and use plain fields, because fieldsOf builds
    // strings and maps and would allocate.
    const ScopedAllocationCount count;
    const auto synth = b.snapshot.readSynthParams (bank);
    const auto fx = b.snapshot.readFxRackSettings();
    const auto perf = b.snapshot.readPerformanceSettings();
    EXPECT_EQ (count.count(), 0u);

    EXPECT_FLOAT_EQ (synth.filter1.cutoff, 800.0f);
    EXPECT_TRUE (fx.delay.sync);
    EXPECT_EQ (perf.sequenceLength, 16);

    // The counter is live in this binary: a deliberate allocation is seen.
    const ScopedAllocationCount live;
    // The volatile pointer keeps the new from being optimised away together with its delete, which
    // the language otherwise permits.
    int* volatile probe = new int (1);
    EXPECT_EQ (live.count(), 1u);
    delete probe;
}

} // namespace
