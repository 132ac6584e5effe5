// The Sequences category: its tables and rules read from the built entries (steps from each entry's
// "SEQUENCE" element), and a held key playing each pattern at the host's tempo through a real processor.

#include "FactoryData.h"
#include "core/SolvantrixAudioProcessor.h"
#include "engine/SynthEngine.h"
#include "engine/arp/SequenceState.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // A plain, copyable picture of one sequencer step, used in place of the live steps, whose
    // fields have to be read with load().
    struct Record
    {
        // Velocity is in MIDI units with 127 as full scale, and gate is in percent of a step.
        int pitch, velocity, gate, ratchet;
        float mod, probability;
        bool on;
    };

    // Place of an ID in the entry's value list, or -1 when the entry does not set it. The order
    // checks compare these places, and -1 sorts before any real one.
    int positionOf (const PresetEntry& e, const juce::String& id)
    {
        for (size_t i = 0; i < e.values.size(); ++i)
            if (e.values[i].id == id)
                return (int)i;
        return -1;
    }

    // The entry's sequence element, matched without regard to case, or null when it has none.
    const juce::XmlElement* sequenceOf (const PresetEntry& e)
    {
        for (auto* child : e.extra->getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("SEQUENCE"))
                return child;
        return nullptr;
    }

    // The 64 stored steps, read back into step records (velocity and gate in the builder's whole units).
    std::vector<Record> storedSteps (const PresetEntry& e)
    {
        std::vector<Record> out;
        const auto* sequence = sequenceOf (e);
        // An empty result means the entry has no sequence; callers use this to tell the two kinds
        // apart.
        if (sequence == nullptr)
            return out;
        SequencerSteps steps;
        // The steps go through the reader from the engine's own header, so the tests see what that
        // reader makes of the element and not the raw attributes.
        readSequenceState (steps, *sequence);
        for (int i = 0; i < SequencerSteps::numSteps; ++i)
        {
            const auto& s = steps[i];
            // Rounding undoes the scaling to fractions. Velocity 100 is stored as 100 / 127 =
            // 0.7874, and a plain cast could turn the product 99.9999 into 99.
            out.push_back ({ s.pitch.load(), (int)std::lround (s.velocity.load() * 127.0f),
                             (int)std::lround (s.gate.load() * 100.0f), s.ratchet.load(), s.mod.load(),
                             s.probability.load(), s.on.load() });
        }
        return out;
    }

    std::vector<const PresetEntry*> sequencesEntries()
    {
        return entriesOf ("SQ");
    }

    // Takes the list by value, so sorting leaves the caller's list alone. Joined into one string,
    // two lists compare regardless of order, and a failure prints both in full.
    juce::String sortedIds (juce::StringArray ids)
    {
        ids.sort (false);
        return ids.joinIntoString (",");
    }

    // Narrows a JSON number to float, so that a decimal such as 0.1 is rounded just as the
    // preset's float value is and the two can be compared exactly.
    float number (const juce::var& v)
    {
        return (float)(double)v;
    }

    // Checks one fact of the category against the built entries. The name picks the branch, the
    // value holds the expected data, and each branch returns, so only an unknown name reaches the
    // failure at the end.
    void checkFact (const juce::String& fact, const juce::var& v)
    {
        // Puts the fact's name into any failure message below, since many branches only print a
        // preset ID.
        SCOPED_TRACE (fact.toStdString());
        const auto entries = sequencesEntries();
        // A fatal assertion leaves only this function; the calling test goes on with the next
        // fact.
        ASSERT_EQ (entries.size(), 20u);

        if (fact == "sq.sequences")
        {
            for (const auto* e : entries)
            {
                const auto steps = storedSteps (*e);
                // Mode 2 is the sequencer, and mode 1, used further down, is the arpeggiator.
                const bool sequenced = get (*e, "syn.perf.mode") == 2.0f;
                EXPECT_EQ (!steps.empty(), sequenced)
                    << e->meta.id << ": a sequence exactly where the mode is Sequencer";
                EXPECT_EQ (get (*e, "syn.perf.latch"), 0.0f) << e->meta.id;
                if (!sequenced)
                {
                    // Entries outside sequencer mode must carry no extra elements at all, not just
                    // no sequence.
                    EXPECT_EQ (e->extra->getNumChildElements(), 0) << e->meta.id;
                    continue;
                }
                const auto id = juce::Identifier (e->meta.id);
                EXPECT_EQ (get (*e, "syn.seq.length"), number (v["length"])) << e->meta.id;
                // Rate and swing have one value for the category, with a table of exceptions by
                // preset ID that takes precedence.
                EXPECT_EQ (get (*e, "syn.seq.rate"),
                           number (v["rateOther"].hasProperty (id) ? v["rateOther"][id] : v["rate"]))
                    << e->meta.id;
                EXPECT_EQ (get (*e, "syn.seq.swing"),
                           number (v["swingOther"].hasProperty (id) ? v["swingOther"][id] : v["swing"]))
                    << e->meta.id;
                // 16 records four times over: step 17 is step 1, step 64 is step 16.
                const int records = (int)v["records"];
                // Fatal, because the loops below index all 64 steps.
                ASSERT_EQ (steps.size(), 64u);
                for (int i = records; i < 64; ++i)
                {
                    const auto& a = steps[(size_t)i];
                    const auto& b = steps[(size_t)(i % records)];
                    EXPECT_TRUE (a.pitch == b.pitch && a.velocity == b.velocity && a.gate == b.gate &&
                                 a.ratchet == b.ratchet && a.mod == b.mod && a.probability == b.probability &&
                                 a.on == b.on)
                        << e->meta.id << " step " << i + 1;
                }
                // A sequence of nothing but rests would pass the repeat check, so at least one
                // step must be on.
                int on = 0;
                for (int i = 0; i < records; ++i)
                    on += steps[(size_t)i].on ? 1 : 0;
                EXPECT_GT (on, 0) << e->meta.id;
            }
            return;
        }
        if (fact == "sq.rest")
        {
            // The fields of the rest record are, in order, pitch, velocity, gate, ratchet, mod and
            // probability.
            const auto& r = v["record"];
            for (const auto* e : entries)
            {
                const auto steps = storedSteps (*e);
                int on = 0;
                // The smaller of 16 and the size keeps the loop away from entries without a
                // sequence, whose step list is empty.
                for (size_t i = 0; i < juce::jmin ((size_t)16, steps.size()); ++i)
                {
                    const auto& s = steps[i];
                    // The two ways of marking a rest must agree: a step is off exactly when its
                    // velocity is 0.
                    EXPECT_EQ (s.on, s.velocity > 0) << e->meta.id << " step " << i + 1;
                    on += s.on ? 1 : 0;
                    if (!s.on)
                        EXPECT_TRUE (s.pitch == (int)r[0] && s.velocity == (int)r[1] && s.gate == (int)r[2] &&
                                     s.ratchet == (int)r[3] && s.mod == number (r[4]) && s.probability == number (r[5]))
                            << e->meta.id << " rest at step " << i + 1;
                }
                const auto id = juce::Identifier (e->meta.id);
                if (v["stepsOn"].hasProperty (id))
                    EXPECT_EQ (on, (int)v["stepsOn"][id]) << e->meta.id;
                // The table counts steps from 1, so step 5 is read at index 4.
                if (v["offSteps"].hasProperty (id))
                    for (const auto& step : *v["offSteps"][id].getArray())
                        EXPECT_FALSE (steps[(size_t)(int)step - 1].on) << e->meta.id << " step " << (int)step;
            }
            return;
        }
        if (fact == "sq.lanes")
        {
            // One lane of the step records: its key in the table, how to read it from a step, and
            // the value that means it is not used.
            struct Lane
            {
                const char* name;
                std::function<float (const Record&)> read;
                float plain;
            };
            const Lane lanes[] = { { "ratchet", [] (const Record& s) { return (float)s.ratchet; }, 1.0f },
                                   { "probability", [] (const Record& s) { return s.probability; }, 1.0f },
                                   { "mod", [] (const Record& s) { return s.mod; }, 0.0f } };
            for (const auto& lane : lanes)
            {
                const auto& want = v[lane.name];
                // The presets the table says use this lane; the using_ list collects those that
                // really do.
                const auto users = strings (want["with"]);
                juce::StringArray using_;
                float lowest = 1.0e9f, highest = -1.0e9f;
                for (const auto* e : entries)
                {
                    bool uses = false;
                    for (const auto& s : storedSteps (*e))
                    {
                        const auto x = lane.read (s);
                        // One sounding step off the plain value makes the preset a user of the
                        // lane. Rests do not count, and must hold the plain value.
                        if (x != lane.plain && s.on)
                            uses = true;
                        if (!s.on)
                            EXPECT_EQ (x, lane.plain) << e->meta.id << " rest with a " << lane.name;
                        // The range is taken over the sounding steps of the listed presets only,
                        // including those left at the plain value.
                        if (users.contains (e->meta.id) && s.on)
                        {
                            lowest = std::min (lowest, x);
                            highest = std::max (highest, x);
                        }
                    }
                    if (uses)
                        using_.add (e->meta.id);
                }
                EXPECT_EQ (sortedIds (using_), sortedIds (users)) << lane.name;
                // Ratchets read the range over the steps that fire more than once.
                if (juce::String (lane.name) == "ratchet")
                {
                    // Listed presets also have steps with a single hit, which would pull the
                    // lowest value down to 1. The minimum is therefore taken again over ratchets
                    // above 1, while the highest value stands.
                    lowest = 1.0e9f;
                    for (const auto* e : entries)
                        if (users.contains (e->meta.id))
                            for (const auto& s : storedSteps (*e))
                                if (s.ratchet > 1)
                                    lowest = std::min (lowest, (float)s.ratchet);
                }
                EXPECT_FLOAT_EQ (lowest, number (want["range"][0])) << lane.name;
                EXPECT_FLOAT_EQ (highest, number (want["range"][1])) << lane.name;
            }
            // Each mod-lane preset routes the Sequencer source in a slot of its own; no other preset does.
            juce::StringArray routed;
            // The ID is added once per matching slot, so a preset that routes the source twice
            // appears twice and fails the comparison. Slots that are not set read as 0.
            for (const auto* e : entries)
                for (int slot = 3; slot <= 16; ++slot)
                    if (get (*e, "syn.mtx" + juce::String (slot) + ".source", 0.0f) == 25.0f)
                        routed.add (e->meta.id);
            EXPECT_EQ (sortedIds (routed), sortedIds (strings (v["mod"]["with"])));
            return;
        }
        if (fact == "sq.arpeggios")
        {
            juce::StringArray arps;
            for (const auto* e : entries)
            {
                if (get (*e, "syn.perf.mode") != 1.0f)
                {
                    // Presets in other modes must not set an arpeggio pattern, and arpeggio
                    // presets must not set a sequence length, so no entry carries settings for a
                    // mode it does not use.
                    EXPECT_FALSE (has (*e, "syn.arp.pattern")) << e->meta.id;
                    continue;
                }
                arps.add (e->meta.id);
                const auto id = juce::Identifier (e->meta.id);
                ASSERT_TRUE (v.hasProperty (id)) << e->meta.id;
                // The order of these IDs is the order of the five numbers stored per preset in the
                // table.
                const char* ids[] = { "syn.arp.pattern", "syn.arp.rate", "syn.arp.octaves", "syn.arp.gate",
                                      "syn.arp.swing" };
                for (int k = 0; k < 5; ++k)
                    EXPECT_EQ (get (*e, ids[k]), number (v[id][k])) << e->meta.id << " " << ids[k];
                EXPECT_FALSE (has (*e, "syn.seq.length")) << e->meta.id;
            }
            // Guards the loop above: were the mode value to change, no preset would be checked and
            // nothing else would fail.
            EXPECT_EQ (arps.size(), 8);
            return;
        }
        if (fact == "sq.macros")
        {
            // Every row of the text is used by exactly its number of presets, with its target and amount.
            auto* rows = v.getArray();
            ASSERT_NE (rows, nullptr);
            // One counter per table row, raised for each preset macro that matches the row.
            std::vector<int> uses ((size_t)rows->size(), 0);
            for (const auto* e : entries)
                for (int m = 1; m <= 2; ++m)
                {
                    int found = -1;
                    // Macro 1 is matrix source 17 and macro 2 is source 18, hence 16 + m. The slot
                    // is searched for because it is not the same in all presets.
                    for (int s = 3; s <= 16; ++s)
                        if (get (*e, "syn.mtx" + juce::String (s) + ".source", 0.0f) == (float)(16 + m))
                            found = s;
                    ASSERT_GE (found, 3) << e->meta.id << " macro " << m;
                    const auto prefix = "syn.mtx" + juce::String (found) + ".";
                    const auto name = e->meta.macroNames[(size_t)m - 1];
                    const auto dest = (int)get (*e, prefix + "dest");
                    const auto amount = get (*e, prefix + "amount");
                    int match = -1;
                    // A row fits when macro number, name and destination are equal and the amount
                    // agrees. An amount given as an array is an inclusive range; a single number
                    // must be met exactly.
                    for (int r = 0; r < rows->size(); ++r)
                    {
                        const auto& row = (*rows)[r];
                        if ((int)row["macro"] != m || row["name"].toString() != name || (int)row["dest"] != dest)
                            continue;
                        const auto& a = row["amount"];
                        const bool fits =
                            a.isArray() ? amount >= number (a[0]) && amount <= number (a[1]) : amount == number (a);
                        if (fits)
                            match = r;
                    }
                    ASSERT_GE (match, 0) << e->meta.id << " macro " << m << " \"" << name << "\" " << dest << " "
                                         << amount << " is not in the text";
                    ++uses[(size_t)match];
                }
            // Together with the match required above this works both ways: no macro is missing
            // from the table, and no row is unused or used too often. With 20 presets of two
            // macros each, the counts have to add up to 40.
            for (int r = 0; r < rows->size(); ++r)
                EXPECT_EQ (uses[(size_t)r], (int)(*rows)[r]["presets"])
                    << (int)(*rows)[r]["macro"] << " " << (*rows)[r]["name"].toString();
            return;
        }
        // Slots are filled without gaps. A preset with a routing of its own has it in slot 3, its
        // macros in 4 and 5, and slot 6 free; the others have their macros in 3 and 4, and slot 5
        // free.
        if (fact == "sq.routes")
        {
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                const bool own = v.hasProperty (id);
                const int firstMacroSlot = own ? 4 : 3;
                if (own)
                {
                    EXPECT_EQ (get (*e, "syn.mtx3.source"), number (v[id][0])) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.mtx3.dest"), number (v[id][1])) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.mtx3.via"), 0.0f) << e->meta.id;
                }
                EXPECT_EQ (get (*e, "syn.mtx" + juce::String (firstMacroSlot) + ".source"), 17.0f) << e->meta.id;
                EXPECT_EQ (get (*e, "syn.mtx" + juce::String (firstMacroSlot + 1) + ".source"), 18.0f) << e->meta.id;
                EXPECT_FALSE (has (*e, "syn.mtx" + juce::String (firstMacroSlot + 2) + ".source")) << e->meta.id;
            }
            return;
        }
        if (fact == "sq.tempo")
        {
            int delays = 0;
            for (const auto* e : entries)
            {
                // The last tempo-synced operation writes the text.
                const int delay = positionOf (*e, "syn.fx.delay.on");
                const int pattern = positionOf (*e, "syn.perf.mode");
                ASSERT_GE (pattern, 0) << e->meta.id;
                juce::String want = get (*e, "syn.perf.mode") == 2.0f ? "Sequencer synced to the host tempo"
                                                                      : "Arpeggiator synced to the host tempo";
                if (delay > pattern)
                {
                    want = "Delay synced to the host tempo";
                    ++delays;
                }
                EXPECT_EQ (e->meta.tempo, want) << e->meta.id;
            }
            // The delay presets are only counted, while the two pattern texts below are checked
            // against full lists of IDs.
            EXPECT_EQ (delays, (int)v["Delay synced to the host tempo"]);
            for (const auto& text : { "Sequencer synced to the host tempo", "Arpeggiator synced to the host tempo" })
            {
                juce::StringArray ids;
                for (const auto* e : entries)
                    if (e->meta.tempo == text)
                        ids.add (e->meta.id);
                EXPECT_EQ (sortedIds (ids), sortedIds (strings (v[text]))) << text;
            }
            return;
        }
        if (fact == "sq.cutoffs")
        {
            // The table maps preset IDs to cutoffs and need not cover the whole category; a preset
            // it does not name is not compared.
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                        EXPECT_EQ (get (*e, "syn.flt.cutoff"), number (p.value)) << e->meta.id;
            return;
        }
        if (fact == "sq.unison")
        {
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                // Presence is checked both ways: a listed preset must set unison, and one that is
                // not listed must leave it alone.
                EXPECT_EQ (has (*e, "syn.uni.voices"), v.hasProperty (id)) << e->meta.id;
                if (v.hasProperty (id))
                {
                    // The three numbers per preset are voices, detune and spread, in that order.
                    EXPECT_EQ (get (*e, "syn.uni.voices"), number (v[id][0]));
                    EXPECT_EQ (get (*e, "syn.uni.detune"), number (v[id][1]));
                    EXPECT_EQ (get (*e, "syn.uni.spread"), number (v[id][2]));
                }
            }
            return;
        }
        if (fact == "sq.sources")
        {
            const auto fm = strings (v["fmModulator"]);
            const auto layered = strings (v["layerAfterMain"]);
            for (const auto* e : entries)
            {
                // Oscillator 1 leads at mix 100 wherever it plays; oscillator 3 is only the silent FM modulator.
                if (has (*e, "syn.osc1.wave"))
                    EXPECT_EQ (get (*e, "syn.mix.osc1"), 100.0f) << e->meta.id;
                EXPECT_EQ (has (*e, "syn.osc3.wave"), fm.contains (e->meta.id)) << e->meta.id;
                if (has (*e, "syn.osc3.wave"))
                {
                    // The modulator must not be heard directly, so its mix is 0, but it has to do
                    // something, so the FM amount must be above 0.
                    EXPECT_EQ (get (*e, "syn.mix.osc3"), 0.0f) << e->meta.id;
                    EXPECT_GT (get (*e, "syn.mod.fm", 0.0f), 0.0f) << e->meta.id;
                }
                // The main source is then a wavetable or oscillator 4, and oscillator 2 counts as
                // a layer on top of it.
                const bool carried = has (*e, "syn.wt.table") || has (*e, "syn.osc4.phase");
                EXPECT_EQ (carried && has (*e, "syn.osc2.wave"), layered.contains (e->meta.id)) << e->meta.id;
                // Takes the later of the two places; a source that is not set gives -1 and drops
                // out.
                const auto mainSource = std::max (positionOf (*e, "syn.wt.table"), positionOf (*e, "syn.osc4.phase"));
                if (carried && has (*e, "syn.osc2.wave"))
                    EXPECT_GT (positionOf (*e, "syn.osc2.wave"), mainSource)
                        << e->meta.id << ": the layer comes after the main source";
            }
            return;
        }
        if (fact == "sq.texts")
        {
            for (const auto* e : entries)
            {
                const auto& d = e->meta.description;
                // The description has to be a single sentence: it ends in a full stop, and no full
                // stop followed by a space comes before that.
                EXPECT_TRUE (d.endsWithChar ('.') && !d.dropLastCharacters (1).contains (". "))
                    << e->meta.id << ": " << d;
                EXPECT_EQ (e->meta.genres.size(), (int)v["genres"]) << e->meta.id;
                EXPECT_EQ (e->meta.character.size(), (int)v["character"]) << e->meta.id;
                // A set drops duplicates, so it keeps the full size only when no character word is
                // repeated.
                EXPECT_EQ (std::set<juce::String> (e->meta.character.begin(), e->meta.character.end()).size(),
                           (size_t)(int)v["character"])
                    << e->meta.id;
                int named = 0;
                for (const auto& m : e->meta.macroNames)
                    named += m.isNotEmpty() ? 1 : 0;
                EXPECT_EQ (named, (int)v["macroNames"]) << e->meta.id;
            }
            return;
        }
        if (fact == "sq.order")
        {
            // The build pattern's order, seen in the order the IDs were first set.
            const char* order[] = { "syn.flt.mode",     "syn.fenv.attack", "syn.amp.attack",   "syn.perf.mode",
                                    "syn.voice.mode",   "syn.dna.drift",   "syn.fx.drive.on",  "syn.fx.dist.on",
                                    "syn.fx.chorus.on", "syn.fx.delay.on", "syn.fx.reverb.on", "syn.macro1",
                                    "syn.macro2",       "syn.volume",      "syn.fx.trim" };
            for (const auto* e : entries)
            {
                int last = -1;
                for (const auto* id : order)
                {
                    // Not every preset uses every block, so absent IDs are skipped and the ones
                    // present must still rise. With places 3, 12 and 20 the check passes; with 3,
                    // 20 and 12 it fails at the third.
                    const auto at = positionOf (*e, id);
                    if (at < 0)
                        continue;
                    EXPECT_GT (at, last) << e->meta.id << " " << id;
                    last = at;
                }
                // An own routing sits between the envelopes and the pattern.
                if (get (*e, "syn.mtx3.source") < 17.0f)
                {
                    EXPECT_GT (positionOf (*e, "syn.mtx3.source"), positionOf (*e, "syn.amp.attack")) << e->meta.id;
                    EXPECT_LT (positionOf (*e, "syn.mtx3.source"), positionOf (*e, "syn.perf.mode")) << e->meta.id;
                }
                if (has (*e, "syn.lfo2.sync"))
                {
                    const bool synced = get (*e, "syn.lfo2.sync") == 1.0f;
                    // Compares two yes-or-no answers, so it covers both cases at once: synced and
                    // before the pattern, or free and after it.
                    EXPECT_EQ (positionOf (*e, "syn.lfo2.shape") < positionOf (*e, "syn.perf.mode"), synced)
                        << e->meta.id << ": the synced LFO comes before the pattern, the free one after it";
                }
            }
            return;
        }
        // A fact added to the data without a branch here fails instead of passing unseen.
        ADD_FAILURE() << "no check for this fact";
    }

    // Runs each fact of the category found in the data through checkFact, so the expected values
    // live in the data and the rules in the code.
    TEST (FactorySequences, EveryTableAndRuleOfTheCategoryHolds)
    {
        int checked = 0;
        for (const auto& f : *factoryFacts()["facts"].getArray())
            if (f["category"].toString() == "SQ" && f["fact"].toString().startsWith ("sq."))
            {
                checkFact (f["fact"].toString(), f["value"]);
                ++checked;
            }
        // Exactly the twelve branches of checkFact. Without this count, a fact lost or renamed out
        // of the "sq." group would simply stop being checked.
        EXPECT_EQ (checked, 12);
    }

    //==============================================================================
    // A held key through a real processor whose host reports a tempo (and is stopped, so the grid counts
    // from the key).

    struct HostTempo final : juce::AudioPlayHead
    {
        double bpm = 120.0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            // The same answer is given for each block: the tempo is set, but the position stays at
            // 0 because the transport does not run.
            info.setBpm (bpm);
            info.setPpqPosition (0.0);
            info.setIsPlaying (false);
            return info;
        }
    };

    // A note start seen from outside the engine. Its time is known only to the block, so the true
    // start lies somewhere within the probeBlock samples from blockStart.
    struct Onset
    {
        int64_t blockStart;
        int note;
    };

    // 50 ms at 48 kHz, and 75 blocks of 32 samples, so the key goes down on the first sample of a
    // block.
    constexpr int keyDownAt = 2400;
    constexpr int heldKey = 48;
    // The block size sets how finely onsets are resolved: 32 samples are about 0.67 ms. Larger
    // blocks would be faster but would loosen the timing checks.
    constexpr int probeBlock = 32;

    // The notes the engine starts while the key is held, each with the start of the block it began in.
    std::vector<Onset> playHeldKey (int listIndex, double bpm, int samples)
    {
        // Must outlive its use by the processor, which only holds a pointer to it.
        HostTempo head;
        head.bpm = bpm;
        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        // Preset and play head are in place before prepareToPlay and the first block, so the
        // pattern runs with the right settings from the start.
        processor->getPresetManager().loadPreset (listIndex);
        processor->setPlayHead (&head);
        processor->setRateAndBufferSizeDetails (48000.0, probeBlock);
        processor->prepareToPlay (48000.0, probeBlock);

        std::vector<Onset> onsets;
        juce::AudioBuffer<float> block (2, probeBlock);
        juce::MidiBuffer midi;
        // Highest voice age seen so far. The method relies on the engine giving each started voice
        // a larger age than the ones before, so a voice above this mark is new since the last
        // block.
        uint32_t newest = 0;
        for (int start = 0; start < samples; start += probeBlock)
        {
            midi.clear();
            // True for exactly one block, and the event's position is relative to that block. No
            // note-off follows, so the key stays held to the end.
            if (start <= keyDownAt && keyDownAt < start + probeBlock)
                midi.addEvent (juce::MidiMessage::noteOn (1, heldKey, (juce::uint8)102), keyDownAt - start);
            block.clear();
            processor->processBlock (block, midi);

            std::vector<std::pair<uint32_t, int>> started;
            const auto& engine = processor->getEngine();
            for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
                if (engine.getVoice (slot).age > newest)
                    started.push_back ({ engine.getVoice (slot).age, engine.getVoice (slot).note });
            // Voice slots are not in order of starting; sorting by age puts notes that began in
            // the same block back in the order they were started.
            std::sort (started.begin(), started.end());
            for (const auto& [age, note] : started)
            {
                onsets.push_back ({ start, note });
                newest = std::max (newest, age);
            }
        }
        // The play head is a local of this function, so the processor lets go of it before
        // returning.
        processor->setPlayHead (nullptr);
        return onsets;
    }

    // Finds the place of a Sequences preset in the manager's list by its ID, or -1 if there is
    // none.
    int listIndexOf (const juce::String& id)
    {
        for (auto i : categoryIndexes ("SQ"))
            if (managerList()[(size_t)i].meta.id == id)
                return i;
        return -1;
    }

    // A note the pattern should play. The sample is fractional, because step lengths need not be
    // whole numbers of samples.
    struct Expected
    {
        double sample;
        int note;
    };

    // Where the pattern's notes fall: step k starts at (k + s) x the step length, s = half the swing on odd
    // steps; a sequence step fires its ratchets evenly within the step, an arpeggio climbs the octaves.
    std::vector<Expected> expectedNotes (const PresetEntry& e, double bpm, int steps)
    {
        const bool sequenced = get (e, "syn.perf.mode") == 2.0f;
        const auto rate = (int)get (e, sequenced ? "syn.seq.rate" : "syn.arp.rate");
        // Step length in quarter notes, indexed by the rate setting: 1/4, 1/8, 1/8 triplet, 1/16,
        // 1/16 triplet, 1/32.
        const double quarters[] = { 1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };
        // A 1/16 at 120 BPM is 0.25 x 60 / 120 x 48000 = 6000 samples; at 100 BPM it is 7200.
        const double stepSamples = quarters[rate] * 60.0 / bpm * 48000.0;
        const auto swing = get (e, sequenced ? "syn.seq.swing" : "syn.arp.swing") / 100.0f;
        const auto records = storedSteps (e);
        std::vector<Expected> out;
        for (int k = 0; k < steps; ++k)
        {
            // Computed from the key-down each time, not by adding step lengths, so no rounding
            // error builds up. With 6000-sample steps and 50 % swing, step 1 starts at 2400 + 1.25
            // x 6000 = 9900, and step 2 is back on the grid at 14400.
            const double start = keyDownAt + (k + ((k % 2) == 1 ? 0.5 * swing : 0.0)) * stepSamples;
            if (!sequenced)
            {
                // The octave moves on with each step and wraps round: with two octaves the held
                // key 48 gives 48, 60, 48, 60. These entries have no step records, so this must
                // come before records is read.
                out.push_back ({ start, heldKey + 12 * (k % (int)get (e, "syn.arp.octaves")) });
                continue;
            }
            // The pattern starts again after its 64 stored steps.
            const auto& r = records[(size_t)(k % 64)];
            if (!r.on)
                continue;
            // A ratchet of 3 in a 6000-sample step starts notes 0, 2000 and 4000 samples after the
            // step. Chance is not considered here: a step with a probability below 1 is listed as
            // if it always played.
            for (int j = 0; j < r.ratchet; ++j)
                out.push_back ({ start + std::round (j * stepSamples / r.ratchet), heldKey + r.pitch });
        }
        return out;
    }

    TEST (FactorySequences, HeldKeyRunsThePatternAtTheHostTempo)
    {
        struct Row
        {
            const char* id;
            double bpm;
            int steps;
        };
        // Sequences and arpeggios, straight and swung, ratchets, 1/16, 1/8, 1/8 T and 1/32, at several tempos.
        const Row rows[] = { { "SQ-01", 100.0, 16 }, { "SQ-01", 150.0, 16 }, { "SQ-07", 120.0, 16 },
                             { "SQ-11", 120.0, 16 }, { "SQ-02", 90.0, 12 },  { "SQ-13", 120.0, 8 },
                             { "SQ-10", 110.0, 8 },  { "SQ-16", 130.0, 16 } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.id) + " at " + juce::String (row.bpm) + " BPM");
            const auto index = listIndexOf (row.id);
            // listIndexOf gives -1 for an ID it does not find, which must not be used as an index
            // below.
            ASSERT_GT (index, 0);
            const auto& entry = managerList()[(size_t)index];
            const auto want = expectedNotes (entry, row.bpm, row.steps);
            // Play until just before the step after the last one checked.
            const auto nextStep = expectedNotes (entry, row.bpm, row.steps + 1);
            // Stops halfway from the last checked note to the last one of the list with one more
            // step, so that the extra step does not add an onset. With single notes 6000 samples
            // apart, the run ends 3000 samples after the last one.
            const double end = want.back().sample + 0.5 * (nextStep.back().sample - want.back().sample);
            const auto got = playHeldKey (index, row.bpm, (int)end);
            // Fatal, because the loop reads both lists in step. It also catches missing and
            // surplus notes.
            ASSERT_EQ (got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i)
            {
                EXPECT_EQ (got[i].note, want[i].note) << "note " << i;
                // The expected sample must fall in the block where the note was seen, with one
                // sample of slack on either side for rounding: a note seen in the block at 9888
                // may be expected from 9887 up to just below 9921.
                EXPECT_GE (want[i].sample, (double)got[i].blockStart - 1.0) << "note " << i;
                EXPECT_LT (want[i].sample, (double)(got[i].blockStart + probeBlock) + 1.0) << "note " << i;
            }
        }
    }

    // Chance steps only ever play on their own grid and pitch; the sure ones always play.
    TEST (FactorySequences, ProbabilityStepsPlayOnlyWhereTheSequenceHasThem)
    {
        const auto index = listIndexOf ("SQ-08");
        const auto& entry = managerList()[(size_t)index];
        // Lists the notes of 32 steps as if all chance steps played, so it is the most that can
        // sound in that time.
        const auto want = expectedNotes (entry, 120.0, 32);
        const auto records = storedSteps (entry);
        // Runs 6000 samples past the last expected note, half of one of this preset's steps, so
        // that note is included and the following step is not.
        const auto got = playHeldKey (index, 120.0, (int)want.back().sample + 6000);
        int sure = 0, matched = 0;
        for (const auto& w : want)
        {
            // Turns the sample back into a step number. At 120 BPM a 1/8 step is 12000 samples, so
            // an expected note at 26400 belongs to step (26400 - 2400) / 12000 = 2, counted from
            // 0.
            const auto k = (int)std::lround ((w.sample - keyDownAt) / 12000.0);
            const bool always = records[(size_t)(k % 64)].probability >= 1.0f;
            bool found = false;
            // The same pitch and block test as for the sure patterns, but against all played
            // notes, since silent steps shift the places in the list.
            for (const auto& g : got)
                found = found || (g.note == w.note && w.sample >= (double)g.blockStart - 1.0 &&
                                  w.sample < (double)(g.blockStart + probeBlock) + 1.0);
            sure += always ? 1 : 0;
            if (always)
                EXPECT_TRUE (found) << "step " << k + 1;
            matched += found ? 1 : 0;
        }
        // Each expected note that was found stands for one played note, so equal counts mean that
        // nothing else was played.
        EXPECT_EQ (matched, (int)got.size()) << "a note off the sequence's grid or pitch";
        // More notes than the sure steps alone means that at least one chance step played; fewer
        // than the full list means that at least one did not.
        EXPECT_GT ((int)got.size(), sure) << "some chance steps play";
        EXPECT_LT ((int)got.size(), (int)want.size()) << "some chance steps stay silent";
    }

} // namespace
} // namespace solvantrix
