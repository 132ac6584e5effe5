// The tables of the categories built so far, with each preset's use of an operation read from the IDs the
// operation writes (no hook in the builder): a drive switch means `drive`, a filter-envelope attack means
// `filterEnvelope`, an LFO's sync value tells `lfo` from `syncedLfo`, a macro source seen a second time is
// `macroAlso`, and so on. The expected numbers are the hand facts of the test data, each resting on a
// phrase of the text.

#include "FactoryData.h"

#include <gtest/gtest.h>

#include <set>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // One modulation matrix slot as read back from a preset's values. Source and destination are
    // stored as floats and cut to int here, so the checks can compare them as plain indexes.
    struct Route
    {
        int slot, source, dest;
        float amount;
        // Depends on slot order: with source 17 in slots 3 and 4, slot 3 gets false and slot 4
        // gets true. It stays false for sources that are not macros, however often they repeat.
        bool macroAlso;
    };

    // Reads slots 3 to 16 in ascending order, so the result is in slot order, and the checks that
    // compare routes by position rely on that. Slot 2 is left out because operationsOf counts it
    // as its own operation, and slot 1 is tested through its IDs where it matters.
    std::vector<Route> routesOf (const PresetEntry& e)
    {
        std::vector<Route> routes;
        std::set<int> macroSources;
        for (int slot = 3; slot <= 16; ++slot)
        {
            const auto prefix = "syn.mtx" + juce::String (slot) + ".";
            // An empty slot is skipped, not stored as a blank, so a route's index equals its slot
            // minus 3 only while there is no gap. The "slots" fact tests for exactly that.
            if (!has (e, prefix + "source"))
                continue;
            const int source = (int)get (e, prefix + "source");
            // Sources 17 to 24 stand for macros 1 to 8, so macro m has source 16 + m and its name
            // sits at index source - 17. Source 18, for example, is macro 2 with name index 1.
            const bool isMacro = source >= 17 && source <= 24;
            // The insert reports false when the source was already in the set, which marks the
            // second and later routes of a macro. The test for a macro comes first, so other
            // sources never enter the set.
            routes.push_back ({ slot, source, (int)get (e, prefix + "dest"), get (e, prefix + "amount"),
                                isMacro && !macroSources.insert (source).second });
        }
        return routes;
    }

    // How many times each operation ran, read from the IDs.
    std::map<juce::String, int> operationsOf (const PresetEntry& e)
    {
        // Only operations that ran get a key. Callers can therefore use count (op) to ask whether
        // one was used, while at (op) throws if it was not.
        std::map<juce::String, int> ops;
        // Oscillator 4 with a phase value belongs to the digital oscillator and must not be
        // counted twice. A preset with waves on oscillators 1, 2 and 4 plus a phase on 4 gives two
        // "oscillator" calls and one "digitalOscillator".
        for (int osc = 1; osc <= 4; ++osc)
            if (has (e, "syn.osc" + juce::String (osc) + ".wave") && !(osc == 4 && has (e, "syn.osc4.phase")))
                ++ops["oscillator"];
        // One telltale ID per operation. Presence is a yes or no, so each of these can reach a
        // count of 1 at most, unlike the oscillators, LFOs and routes, which are counted one by
        // one.
        const std::pair<const char*, const char*> marks[] = {
            { "syn.osc4.phase", "digitalOscillator" },
            { "syn.uni.voices", "unison" },
            { "syn.wt.table", "wavetable" },
            { "syn.flt.mode", "filter" },
            { "syn.amp.attack", "ampEnvelope" },
            { "syn.fenv.attack", "filterEnvelope" },
            { "syn.env3.attack", "modEnvelope3" },
            { "syn.env4.attack", "modEnvelope4" },
            { "syn.dna.drift", "analogDna" },
            { "syn.fx.drive.on", "drive" },
            { "syn.fx.dist.on", "distortion" },
            { "syn.fx.eq.on", "eq" },
            { "syn.fx.chorus.on", "chorus" },
            { "syn.fx.phaser.on", "phaser" },
            { "syn.fx.flanger.on", "flanger" },
            { "syn.fx.reverb.on", "reverb" },
            { "syn.fx.width.on", "width" },
            { "syn.mtx2.dest", "matrixSlot2" },
            { "syn.seq.length", "sequence" },
            { "syn.arp.pattern", "arpeggiator" },
        };
        for (const auto& [id, op] : marks)
            if (has (e, id))
                ++ops[op];
        // A delay switched on by direct sets runs free; syncedDelay always syncs it.
        if (has (e, "syn.fx.delay.on") && get (e, "syn.fx.delay.sync") == 1.0f)
            ++ops["syncedDelay"];
        // The presence of the sync value is what counts an LFO, and its size picks the name, so
        // one preset can add to both "lfo" and "syncedLfo".
        for (int lfo = 1; lfo <= 4; ++lfo)
            if (const auto* sync = findValue (e, "syn.lfo" + juce::String (lfo) + ".sync"))
                ++ops[sync->value > 0.5f ? "syncedLfo" : "lfo"];
        // Value 0 is poly and 1 is mono; whatever else is stored counts as legato. A preset
        // without a voice mode gets none of the three keys.
        if (const auto* mode = findValue (e, "syn.voice.mode"))
            ++ops[mode->value == 0.0f ? "poly" : (mode->value == 1.0f ? "mono" : "legato")];
        // A worked case: routes with sources 9, 17, 18 and 17 again give one "modulation", two
        // "macro" and one "macroAlso". The count under "macro" is thus the number of different
        // macros routed, not the number of macro routes.
        for (const auto& r : routesOf (e))
            ++ops[r.source >= 17 && r.source <= 24 ? (r.macroAlso ? "macroAlso" : "macro") : "modulation"];
        return ops;
    }

    // A direct set: an ID that no operation writes, or "syn.mix.osc1" written ahead of oscillator 1's wave.
    bool directlySet (const PresetEntry& e, const juce::String& id)
    {
        // This ID needs more than presence, because its place relative to the wave decides who
        // wrote it. The other IDs are only tested for presence.
        if (id == "syn.mix.osc1")
        {
            int mix = -1, wave = -1;
            // There is no early exit, so if an ID occurs more than once the last position counts.
            for (int i = 0; i < (int)e.values.size(); ++i)
            {
                if (e.values[(size_t)i].id == "syn.mix.osc1")
                    mix = i;
                if (e.values[(size_t)i].id == "syn.osc1.wave")
                    wave = i;
            }
            // With the mix at index 0 and the wave at index 5 the mix was set directly; with the
            // wave at 5 and the mix at 6 it was not. A mix with no wave at all is also a direct
            // set, which is the case of a preset whose oscillator 1 is unused.
            return mix >= 0 && (wave < 0 || mix < wave);
        }
        return has (e, id);
    }

    // Collects the IDs of the category's presets that pass the test, in the order entriesOf gives
    // them. Most facts are built on it: the size of the result gives a count, and expectIds
    // compares it with a list.
    juce::StringArray idsWhere (const juce::String& code, const std::function<bool (const PresetEntry&)>& test)
    {
        juce::StringArray ids;
        for (const auto* e : entriesOf (code))
            if (test (*e))
                ids.add (e->meta.id);
        return ids;
    }

    // Compares two ID lists without regard to order by sorting copies, so the caller's arrays stay
    // as they were. Duplicates are kept, so "A,A" does not equal "A". Comparing the joined text
    // makes a failure print both full lists.
    void expectIds (const juce::StringArray& got, const juce::StringArray& want, const juce::String& what)
    {
        auto a = got, b = want;
        a.sort (false);
        b.sort (false);
        EXPECT_EQ (a.joinIntoString (","), b.joinIntoString (",")) << what;
    }

    // Same comparison for a list taken straight from the test data, turned into strings first.
    void expectIds (const juce::StringArray& got, const juce::var& want, const juce::String& what)
    {
        expectIds (got, strings (want), what);
    }

    // Tells whether a preset's stored cutoff is twice the one passed to the filter call. Two
    // conditions must hold: the subcategory is not one of the exempt low ones, and the filter mode
    // is 0, 1 or 2. A missing mode is read as 0 and so passes the second condition.
    bool brightened (const PresetEntry& e)
    {
        static const juce::StringArray exempt{
            "Sub Bass", "Clean Sub", "Distorted Sub", "808", "Kick Bass", "Dub Bass"
        };
        return !exempt.contains (e.meta.subcategory) && std::lround (get (e, "syn.flt.mode", 0.0f)) <= 2;
    }

    // A route to an LFO's rate (destinations 27 to 30) is heard only when that LFO runs.
    void expectLiveLfoTargets (const std::vector<const PresetEntry*>& entries)
    {
        // Destination minus 26 is the LFO number, so 27 is LFO 1 and 30 is LFO 4. An LFO counts as
        // running when its shape was written.
        for (const auto* e : entries)
            for (const auto& r : routesOf (*e))
                if (r.dest >= 27 && r.dest <= 30)
                    EXPECT_TRUE (has (*e, "syn.lfo" + juce::String (r.dest - 26) + ".shape"))
                        << e->meta.id << " routes to the rate of an LFO it never sets";
    }

    // A macro turned up must change something the preset plays: oscillator 2 for its level and pitch, a pulse
    // wave for the pulse width, the wavetable for its position, the noise and LFO 2 for theirs.
    bool aimsAtWhatPlays (const PresetEntry& e, int dest)
    {
        switch (dest)
        {
        // Destinations 3 and 18 are the level and pitch of oscillator 2, which are heard only if
        // that oscillator has a wave.
        case 3:
        case 18:
            return has (e, "syn.osc2.wave");
        // Pulse width needs at least one of oscillators 1 to 3 on wave 4. Oscillator 4 is not
        // looked at, so a preset whose only such wave is there does not qualify.
        case 7:
            for (int osc = 1; osc <= 3; ++osc)
                if (get (e, "syn.osc" + juce::String (osc) + ".wave") == 4.0f)
                    return true;
            return false;
        case 8:
            return has (e, "syn.wt.table");
        case 23:
            return has (e, "syn.mix.noise");
        case 28:
            return has (e, "syn.lfo2.shape");
        // Destinations without a case are taken as always heard, so a new destination that depends
        // on an optional part needs its own case here.
        default:
            return true;
        }
    }

    // Checks one fact of the test data against one category. The fact's name picks a block, the
    // shape of its value is particular to that block, and each block ends with a return so that
    // only unknown names reach the failure at the end. ASSERT macros leave this function only, so
    // a failed one drops the rest of its fact while the test goes on to the next.
    void checkFact (const juce::String& code, const juce::String& fact, const juce::var& v)
    {
        // Puts the category and fact into every failure raised below, including those inside
        // helpers such as expectIds, whose own messages do not say which fact they serve.
        SCOPED_TRACE ((code + " " + fact).toStdString());
        const auto entries = entriesOf (code);

        // The count is required here, while the lists under "with" and "without" are optional. A
        // table can so name whichever side is shorter.
        if (fact.startsWith ("op:"))
        {
            // The text after the first colon must be a key that operationsOf produces: "op:filter"
            // asks for "filter". A misspelled name matches no preset and shows up as a count of 0.
            const auto op = fact.fromFirstOccurrenceOf (":", false, false);
            // Counts presets, not calls: a preset with two LFOs of the same kind adds one to the
            // number of users.
            const auto users = idsWhere (code, [&] (const PresetEntry& e) { return operationsOf (e).count (op) > 0; });
            EXPECT_EQ (users.size(), (int)v["count"]);
            if (v.hasProperty ("with"))
                expectIds (users, v["with"], "presets using it");
            if (v.hasProperty ("without"))
            {
                const auto lacking =
                    idsWhere (code, [&] (const PresetEntry& e) { return operationsOf (e).count (op) == 0; });
                expectIds (lacking, v["without"], "presets without it");
            }
            return;
        }
        // The ID after the colon goes through directlySet, so "set:syn.mix.osc1" counts only
        // presets that wrote the mix ahead of the wave. Values, count and list are each optional.
        if (fact.startsWith ("set:"))
        {
            const auto id = fact.fromFirstOccurrenceOf (":", false, false);
            const auto users = idsWhere (code, [&] (const PresetEntry& e) { return directlySet (e, id); });
            if (v.hasProperty ("values"))
            {
                // These lists are joined unsorted on purpose: the table gives the values in the
                // order of the presets, so a swap of two presets' values fails even though the set
                // of values is the same.
                juce::StringArray got, want;
                for (const auto* e : entries)
                    if (directlySet (*e, id))
                        got.add (juce::String (get (*e, id)));
                // The expected number is narrowed to float before it becomes text. The preset's
                // value is a float too, and a double such as 0.1 could otherwise print differently
                // from its float counterpart.
                for (const auto& x : *v["values"].getArray())
                    want.add (juce::String ((float)(double)x));
                EXPECT_EQ (got.joinIntoString (","), want.joinIntoString (",")) << "values in build order";
            }
            if (v.hasProperty ("count"))
                EXPECT_EQ (users.size(), (int)v["count"]);
            if (v.hasProperty ("with"))
                expectIds (users, v["with"], "presets setting it");
            return;
        }
        if (fact == "oscillatorCalls")
        {
            // Maps a number of oscillator calls to the number of presets that made that many.
            // Three presets with 1, 1 and 2 calls give calls[1] = 2 and calls[2] = 1, while
            // calls[3] reads as 0. Presets with no plain oscillator are left out.
            std::map<int, int> calls;
            for (const auto* e : entries)
                if (const auto n = operationsOf (*e)["oscillator"]; n > 0)
                    ++calls[n];
            EXPECT_EQ (calls[1], (int)v["1"]);
            EXPECT_EQ (calls[2], (int)v["2"]);
            EXPECT_EQ (calls[3], (int)v["3"]);
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return operationsOf (e)["oscillator"] == 3; }),
                       v["three"], "three calls");
            // Tine Bass plays oscillators 1 and 3.
            EXPECT_TRUE (has (managerList()[11], "syn.osc3.wave") && !has (managerList()[11], "syn.osc2.wave"));
            return;
        }
        if (fact == "subTrio")
        {
            const auto users = idsWhere (code, [] (const PresetEntry& e) { return has (e, "syn.mix.sub"); });
            EXPECT_EQ (users.size(), (int)v["count"]);
            for (const auto* e : entries)
            {
                if (!has (*e, "syn.mix.sub"))
                    continue;
                // Always the three, in this order, octave -1.
                int at = -1;
                // Finds where the sub level was written; the two IDs after it are then checked by
                // position, which proves the three were written together.
                for (int i = 0; i < (int)e->values.size(); ++i)
                    if (e->values[(size_t)i].id == "syn.mix.sub")
                        at = i;
                // Guards the reads of the next two values. With 10 values the sub level may stand
                // at index 7 at the latest, so that index 9 still exists.
                ASSERT_LE (at + 2, (int)e->values.size() - 1) << e->meta.id;
                EXPECT_EQ (e->values[(size_t)at + 1].id, "syn.sub.octave") << e->meta.id;
                EXPECT_EQ (e->values[(size_t)at + 2].id, "syn.sub.wave") << e->meta.id;
                // The stored value is an index, and 0 is the entry for octave -1.
                EXPECT_EQ (get (*e, "syn.sub.octave"), 0.0f);
                // Both ends of the range are allowed values. Tables without a range leave the
                // level unchecked.
                if (v.hasProperty ("mixRange"))
                {
                    EXPECT_GE (get (*e, "syn.mix.sub"), (float)(double)v["mixRange"][0]) << e->meta.id;
                    EXPECT_LE (get (*e, "syn.mix.sub"), (float)(double)v["mixRange"][1]) << e->meta.id;
                }
            }
            // The level is tested as well as the wave, so a preset without a sub oscillator cannot
            // count as square through the value read for a wave it never wrote.
            const auto square = idsWhere (code, [] (const PresetEntry& e)
                                          { return has (e, "syn.mix.sub") && get (e, "syn.sub.wave") == 0.0f; });
            if (v.hasProperty ("squareSub"))
                expectIds (square, v["squareSub"], "square subs");
            // The second form of the table gives numbers instead of names. Subs that are not
            // square are counted as sine, so with 12 subs of which 5 are square the table must say
            // 7 sines.
            if (v.hasProperty ("squareSubs"))
            {
                EXPECT_EQ (square.size(), (int)v["squareSubs"]);
                EXPECT_EQ (users.size() - square.size(), (int)v["sineSubs"]);
            }
            return;
        }
        if (fact == "filterModes")
        {
            // Modes 0 and 1 are common and checked by number; modes 4 and 7 are checked by name in
            // each table. An absent mode in the map reads as 0 presets.
            std::map<int, int> modes;
            for (const auto* e : entries)
                ++modes[(int)get (*e, "syn.flt.mode")];
            EXPECT_EQ (modes[0], (int)v["0"]);
            EXPECT_EQ (modes[1], (int)v["1"]);
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.flt.mode") == 4.0f; }), v["4"],
                       "mode 4");
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.flt.mode") == 7.0f; }), v["7"],
                       "mode 7");
            // Optional keys: a category that has no mode 6 presets, or does not name its mode 1
            // presets, simply leaves them out.
            if (v.hasProperty ("6"))
                expectIds (idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.flt.mode") == 6.0f; }),
                           v["6"], "mode 6");
            if (v.hasProperty ("1ids"))
                expectIds (idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.flt.mode") == 1.0f; }),
                           v["1ids"], "mode 1");
            return;
        }
        if (fact == "keytrack50")
        {
            EXPECT_EQ (
                idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.flt.keytrack") == 50.0f; }).size(),
                (int)v["count"]);
            return;
        }
        if (fact == "glides")
        {
            // Counts only the mono presets that the table does not list. A listed mono preset is
            // checked against its own numbers and not counted, even if its glide is 0.
            int zeroGlideMono = 0;
            for (const auto* e : entries)
            {
                const auto mode = get (*e, "syn.voice.mode");
                const auto id = juce::Identifier (e->meta.id);
                if (mode == 1.0f)
                {
                    // A listed mono preset has a pair: the glide first, the glide mode second. One
                    // that is not listed must have 0 for both.
                    if (v["mono"].hasProperty (id))
                    {
                        EXPECT_EQ (get (*e, "syn.voice.glide"), (float)(double)v["mono"][id][0]) << e->meta.id;
                        EXPECT_EQ (get (*e, "syn.voice.glideMode"), (float)(double)v["mono"][id][1]) << e->meta.id;
                    }
                    else
                    {
                        EXPECT_EQ (get (*e, "syn.voice.glide"), 0.0f) << e->meta.id;
                        EXPECT_EQ (get (*e, "syn.voice.glideMode"), 0.0f) << e->meta.id;
                        ++zeroGlideMono;
                    }
                }
                else if (mode == 2.0f)
                {
                    // Every legato preset must be in the table, unlike the mono ones. A missing
                    // entry ends this fact here, before the count of zero glides is compared.
                    ASSERT_TRUE (v["legato"].hasProperty (id)) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.voice.glide"), (float)(double)v["legato"][id]) << e->meta.id;
                }
                else
                {
                    // Poly presets have no glide to check; the table gives their voice count
                    // instead.
                    ASSERT_TRUE (v["poly"].hasProperty (id)) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.voice.count"), (float)(double)v["poly"][id]) << e->meta.id;
                }
            }
            EXPECT_EQ (zeroGlideMono, (int)v["monoGlideZero"]);
            return;
        }
        if (fact == "cutoffs")
        {
            // The helper recomputes which presets should be doubled from their subcategory and
            // filter mode. The table's number confirms that rule, and the lists below confirm the
            // stored cutoffs.
            const auto doubled = idsWhere (code, brightened);
            EXPECT_EQ (doubled.size(), (int)v["doubled"]);
            for (const auto* e : entries)
            {
                // A cutoff held at the limit would no longer be exactly twice the passed one, and
                // the halving below would give a wrong number.
                EXPECT_LT (get (*e, "syn.flt.cutoff"), 20000.0f) << e->meta.id << " reaches the brightening limit";
                if (v.hasProperty ("maxFilter"))
                {
                    // Undoes the doubling to get the cutoff the filter call was given. A stored
                    // 1800 becomes 900 for a brightened preset, and a stored 900 stays 900 for an
                    // exempt one.
                    const auto passed = get (*e, "syn.flt.cutoff") / (brightened (*e) ? 2.0f : 1.0f);
                    EXPECT_LE (passed, (float)(double)v["maxFilter"]) << e->meta.id;
                }
            }
            // The "kept" entry has two forms. An object maps each preset to its cutoff, and then
            // both the values and the set of names are checked; a plain list gives only the names
            // and takes the else branch.
            if (auto* kept = v["kept"].getDynamicObject())
            {
                juce::StringArray ids;
                for (const auto& p : kept->getProperties())
                {
                    ids.add (p.name.toString());
                    for (const auto* e : entries)
                        if (e->meta.id == p.name.toString())
                            EXPECT_EQ (get (*e, "syn.flt.cutoff"), (float)(double)p.value) << e->meta.id;
                }
                // The names are compared as a full set, so a preset that is not brightened but
                // missing from the table fails as well.
                expectIds (idsWhere (code, [] (const PresetEntry& e) { return !brightened (e); }), ids, "kept");
            }
            else
                expectIds (idsWhere (code, [] (const PresetEntry& e) { return !brightened (e); }), v["kept"], "kept");
            // Optional exact cutoffs for single presets, taken as stored, that is after any
            // doubling. Without the entry there is no object and the block does nothing.
            if (auto* stored = v["stored"].getDynamicObject())
                for (const auto& p : stored->getProperties())
                    for (const auto* e : entries)
                        if (e->meta.id == p.name.toString())
                            EXPECT_EQ (get (*e, "syn.flt.cutoff"), (float)(double)p.value) << e->meta.id;
            // The highest stored cutoff is twice the highest passed one: a maxFilter of 1200 would
            // look for exactly 2400.
            if (v.hasProperty ("atMax"))
                expectIds (idsWhere (code, [&] (const PresetEntry& e)
                                     { return get (e, "syn.flt.cutoff") == 2.0f * (float)(double)v["maxFilter"]; }),
                           v["atMax"], "at the highest cutoff");
            return;
        }
        if (fact == "synthesis")
        {
            // The presence of this key selects the table's shape. Here each property name is a
            // full synthesis text that must match exactly.
            if (v.hasProperty ("Analog subtractive"))
            {
                // A count for the plain text, the presets of every other text named.
                EXPECT_EQ (
                    idsWhere (code, [] (const PresetEntry& e) { return e.meta.synthesis == "Analog subtractive"; })
                        .size(),
                    (int)v["Analog subtractive"]);
                for (const auto& p : v.getDynamicObject()->getProperties())
                {
                    const auto text = p.name.toString();
                    if (text != "Analog subtractive")
                        expectIds (idsWhere (code, [&] (const PresetEntry& e) { return e.meta.synthesis == text; }),
                                   p.value, text);
                }
                return;
            }
            // The other shape mixes exact texts with single words. The words are searched inside
            // the text, so a preset that combines two methods belongs in both lists.
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return !e.meta.synthesis.contains ("Analog"); }),
                       v["noAnalog"], "no analog word");
            expectIds (idsWhere (code, [] (const PresetEntry& e)
                                 { return e.meta.synthesis == "Analog subtractive, Digital oscillator"; }),
                       v["Analog subtractive, Digital oscillator"], "analog and digital");
            for (const auto& word : { "FM", "Hard sync", "Ring modulation", "Comb filter" })
                expectIds (idsWhere (code, [&] (const PresetEntry& e) { return e.meta.synthesis.contains (word); }),
                           v[word], word);
            return;
        }
        if (fact == "voicing")
        {
            // Equality keeps the plain "Mono" presets apart from the "Mono, legato" ones, which a
            // search for the word would have merged.
            EXPECT_EQ (idsWhere (code, [] (const PresetEntry& e) { return e.meta.voicing == "Mono"; }).size(),
                       (int)v["Mono"]);
            for (const auto& text : { "Mono, legato", "Poly" })
                expectIds (idsWhere (code, [&] (const PresetEntry& e) { return e.meta.voicing == text; }), v[text],
                           text);
            return;
        }
        if (fact == "tempo")
        {
            const auto withTempo = idsWhere (code, [] (const PresetEntry& e) { return e.meta.tempo.isNotEmpty(); });
            // A category either uses this one tempo text or has no tempo text at all. In the first
            // case the loop makes sure that no listed preset carries a different wording.
            if (v.hasProperty ("Delay synced to the host tempo"))
            {
                expectIds (withTempo, v["Delay synced to the host tempo"], "tempo");
                for (const auto* e : entries)
                    if (e->meta.tempo.isNotEmpty())
                        EXPECT_EQ (e->meta.tempo, "Delay synced to the host tempo");
            }
            else
                EXPECT_TRUE (withTempo.isEmpty()) << withTempo.joinIntoString (",");
            return;
        }
        if (fact == "slots")
        {
            for (const auto* e : entries)
            {
                // routesOf starts at slot 3 and would not notice a use of slot 1, so its IDs are
                // tested directly.
                EXPECT_FALSE (has (*e, "syn.mtx1.source") || has (*e, "syn.mtx1.dest")) << e->meta.id;
                for (const auto& r : routesOf (*e))
                    EXPECT_LE (r.slot, (int)v["last"]) << e->meta.id;
                const auto routes = routesOf (*e);
                // Routes come back in slot order, so route i must sit in slot 3 + i. With slots 3,
                // 4 and 6 in use, the third route is expected in slot 5 and fails on 6.
                for (size_t i = 0; i < routes.size(); ++i)
                    EXPECT_EQ (routes[i].slot, 3 + (int)i) << e->meta.id << " leaves a gap";
            }
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return has (e, "syn.mtx2.dest"); }), v["slot2"],
                       "slot 2");
            return;
        }
        if (fact == "macroCounts")
        {
            // Counts macros that have a value of their own, whether or not they are routed. The
            // number of different macros routed is a separate count in operationsOf.
            auto macroCount = [] (const PresetEntry& e)
            {
                int n = 0;
                for (int m = 1; m <= 8; ++m)
                    n += has (e, "syn.macro" + juce::String (m)) ? 1 : 0;
                return n;
            };
            expectIds (idsWhere (code, [&] (const PresetEntry& e) { return macroCount (e) == 1; }), v["1"],
                       "one macro");
            if (v.hasProperty ("3"))
                expectIds (idsWhere (code, [&] (const PresetEntry& e) { return macroCount (e) == 3; }), v["3"],
                           "three macros");
            EXPECT_EQ (idsWhere (code, [&] (const PresetEntry& e) { return macroCount (e) == 2; }).size(), (int)v["2"]);
            for (const auto* e : entries)
                for (int m = 1; m <= 8; ++m)
                {
                    const bool defined = has (*e, "syn.macro" + juce::String (m));
                    // A macro has a value exactly when it has a name, so neither an unnamed knob
                    // nor a name without a knob gets through. Names are indexed from 0, hence the
                    // m - 1.
                    EXPECT_EQ (defined, e->meta.macroNames[(size_t)m - 1].isNotEmpty()) << e->meta.id << " macro " << m;
                    // Macros rest at 0, so the preset as loaded sounds as written until one is
                    // turned up.
                    if (defined)
                        EXPECT_EQ (get (*e, "syn.macro" + juce::String (m)), 0.0f) << e->meta.id;
                }
            return;
        }
        if (fact == "macro1Dest")
        {
            int toCutoff = 0;
            // Leaving out repeated routes gives each preset at most one entry here, the first
            // destination of its macro 1. Presets under "other" have their own destination; the
            // rest must aim at 10, the cutoff.
            for (const auto* e : entries)
                for (const auto& r : routesOf (*e))
                    if (r.source == 17 && !r.macroAlso)
                    {
                        const auto id = juce::Identifier (e->meta.id);
                        if (v["other"].hasProperty (id))
                            EXPECT_EQ (r.dest, (int)v["other"][id]) << e->meta.id;
                        else
                            EXPECT_EQ (r.dest, 10) << e->meta.id;
                        // Counts by the actual destination, so the total is independent of which
                        // expectation was applied above.
                        toCutoff += r.dest == 10 ? 1 : 0;
                    }
            EXPECT_EQ (toCutoff, (int)v["10"]);
            return;
        }
        if (fact == "negativeMacroAmounts")
        {
            // A preset gets an entry only when it has a negative amount. Comparing the whole maps
            // then catches an unexpected preset as well as a missing one, and the amounts must
            // agree in slot order.
            std::map<juce::String, juce::StringArray> got;
            for (const auto* e : entries)
                for (const auto& r : routesOf (*e))
                    if (r.source >= 17 && r.amount < 0.0f)
                        got[e->meta.id].add (juce::String (r.amount));
            // Expected amounts take the same path through float to text as the real ones, so equal
            // numbers give equal strings.
            std::map<juce::String, juce::StringArray> want;
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto& x : *p.value.getArray())
                    want[p.name.toString()].add (juce::String ((float)(double)x));
            EXPECT_EQ (got, want);
            return;
        }
        if (fact == "velocityRoutes")
        {
            int toCutoff = 0;
            for (const auto* e : entries)
            {
                juce::StringArray dests;
                for (const auto& r : routesOf (*e))
                    if (r.source < 17)
                    {
                        // In these categories velocity, source 9, is the only source below the
                        // macros that may be routed.
                        EXPECT_EQ (r.source, 9) << e->meta.id;
                        dests.add (juce::String (r.dest));
                        toCutoff += r.dest == 10 ? 1 : 0;
                    }
                const auto id = juce::Identifier (e->meta.id);
                // Only presets named in the table have their destinations compared, in slot order.
                // The total at the end covers velocity to cutoff over the whole category.
                if (v.hasProperty (id))
                    EXPECT_EQ (dests, strings (v[id])) << e->meta.id;
            }
            EXPECT_EQ (toCutoff, (int)v["toCutoff1"]);
            return;
        }
        if (fact == "brightness")
        {
            int named = 0;
            // Looks only at presets whose first macro has this name. Its first route must go to
            // the cutoff with an amount of 35 for the listed presets and 30 for the others.
            for (const auto* e : entries)
                if (e->meta.macroNames[0] == "Brightness")
                {
                    ++named;
                    const auto want = strings (v["amount35"]).contains (e->meta.id) ? 35.0f : 30.0f;
                    for (const auto& r : routesOf (*e))
                        if (r.source == 17 && !r.macroAlso)
                        {
                            EXPECT_EQ (r.amount, want) << e->meta.id;
                            EXPECT_EQ (r.dest, 10) << e->meta.id;
                        }
                }
            EXPECT_EQ (named, (int)v["count"]);
            return;
        }
        if (fact == "macro2Dest")
        {
            // Counts the first destination of macro 2 per preset; further routes of the same macro
            // are left out so that the numbers add up in presets.
            std::map<int, int> dests;
            for (const auto* e : entries)
                for (const auto& r : routesOf (*e))
                    if (r.source == 18 && !r.macroAlso)
                    {
                        ++dests[r.dest];
                        const auto id = juce::Identifier (e->meta.id);
                        // A negative amount is allowed only for a preset listed with its exact
                        // value. For the others the sign alone is checked, and 0 fails too.
                        if (v["negative"].hasProperty (id))
                            EXPECT_EQ (r.amount, (float)(double)v["negative"][id]) << e->meta.id;
                        else
                            EXPECT_GT (r.amount, 0.0f) << e->meta.id;
                    }
            // The remaining property names are destination numbers written as text, each with its
            // number of presets. The "negative" entry lives in the same object and has to be
            // stepped over.
            for (const auto& p : v.getDynamicObject()->getProperties())
                if (p.name.toString() != "negative")
                    EXPECT_EQ (dests[p.name.toString().getIntValue()], (int)p.value)
                        << "macro 2 to " << p.name.toString();
            return;
        }
        if (fact == "storedCutoffs")
        {
            // Leads are never brightened: the stored cutoff is the one the filter call passed.
            for (const auto* e : entries)
                if (v.hasProperty (juce::Identifier (e->meta.id)))
                    EXPECT_EQ (get (*e, "syn.flt.cutoff"), (float)(double)v[juce::Identifier (e->meta.id)])
                        << e->meta.id;
            // This list shares the object with the preset IDs that carry cutoffs; it names the
            // presets whose filter does not follow the keyboard.
            for (const auto& id : strings (v["keytrack0"]))
                for (const auto* e : entries)
                    if (e->meta.id == id)
                        EXPECT_EQ (get (*e, "syn.flt.keytrack"), 0.0f) << id;
            return;
        }
        if (fact == "leadLfos")
        {
            int vibratos = 0;
            for (const auto* e : entries)
            {
                EXPECT_FALSE (has (*e, "syn.lfo1.shape") || has (*e, "syn.lfo3.shape") || has (*e, "syn.lfo4.shape"))
                    << e->meta.id << ": only LFO 2";
                // Presets without LFO 2 and those that sync it are passed over, since the vibrato
                // rules concern only a free-running one. The "leadSyncedLfo" fact holds the
                // numbers for synced ones.
                if (!has (*e, "syn.lfo2.shape") || get (*e, "syn.lfo2.sync") != 0.0f)
                    continue;
                EXPECT_EQ (get (*e, "syn.lfo2.mode"), 0.0f) << e->meta.id << " is global";
                const auto id = juce::Identifier (e->meta.id);
                // LFOs with another role than vibrato are listed as shape, rate, destination,
                // amount and fade, in that order. They are checked exactly, do not count as
                // vibratos and skip the ranges below.
                if (v["others"].hasProperty (id))
                {
                    const auto& w = v["others"][id];
                    EXPECT_EQ (get (*e, "syn.lfo2.shape"), (float)(double)w[0]) << e->meta.id;
                    // Rate and amount can be fractions, so they are compared with a few units of
                    // float rounding allowed.
                    EXPECT_FLOAT_EQ (get (*e, "syn.lfo2.rate"), (float)(double)w[1]) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.lfo2.dest"), (float)(double)w[2]) << e->meta.id;
                    EXPECT_FLOAT_EQ (get (*e, "syn.lfo2.amount"), (float)(double)w[3]) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.lfo2.fade"), (float)(double)w[4]) << e->meta.id;
                    continue;
                }
                ++vibratos;
                EXPECT_EQ (get (*e, "syn.lfo2.shape"), 0.0f) << e->meta.id;
                EXPECT_EQ (get (*e, "syn.lfo2.dest"), 1.0f) << e->meta.id;
                // Pairs each range in the table with the ID it limits, so one loop can check the
                // three.
                const std::pair<const char*, const char*> ranges[] = { { "rate", "syn.lfo2.rate" },
                                                                       { "amount", "syn.lfo2.amount" },
                                                                       { "fade", "syn.lfo2.fade" } };
                for (const auto& [key, pid] : ranges)
                {
                    // Both ends are allowed, widened by a small margin so that a value sitting on
                    // the edge does not fail through rounding.
                    EXPECT_GE (get (*e, pid), (float)(double)v[key][0] - 1.0e-4f) << e->meta.id << " " << pid;
                    EXPECT_LE (get (*e, pid), (float)(double)v[key][1] + 1.0e-4f) << e->meta.id << " " << pid;
                }
            }
            EXPECT_EQ (vibratos, (int)v["vibratos"]);
            return;
        }
        if (fact == "leadDelays")
        {
            std::map<int, juce::StringArray> divisions;
            for (const auto* e : entries)
                if (has (*e, "syn.fx.delay.on"))
                {
                    divisions[(int)get (*e, "syn.fx.delay.division")].add (e->meta.id);
                    const auto id = juce::Identifier (e->meta.id);
                    // The category has one usual delay tone, and the presets that differ are
                    // listed with their own.
                    const auto tone = v["toneOther"].hasProperty (id) ? v["toneOther"][id] : v["tone"];
                    EXPECT_EQ (get (*e, "syn.fx.delay.tone"), (float)(double)tone) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.fx.delay.sync"), 1.0f) << e->meta.id;
                }
            // Reading a division through the brackets adds it to the map if it was missing. After
            // these four lookups the keys 4, 6, 7 and 9 exist in any case, so the size check must
            // come last, and 4 then means that no other division was used.
            EXPECT_EQ (divisions[6].size(), (int)v["6"]);
            EXPECT_EQ (divisions[4].size(), (int)v["4"]);
            expectIds (divisions[7], v["7"], "division 7");
            expectIds (divisions[9], v["9"], "division 9");
            EXPECT_EQ (divisions.size(), 4u);
            return;
        }
        if (fact == "leadSyncedLfo")
        {
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                if (!v.hasProperty (id))
                    continue;
                const auto& w = v[id];
                // The first number is an LFO index from 0, while the IDs count from 1: an entry of
                // 1 leads to "syn.lfo2.". Shape, division, destination and amount follow.
                const auto lfo = "syn.lfo" + juce::String ((int)w[0] + 1) + ".";
                EXPECT_EQ (get (*e, lfo + "sync"), 1.0f);
                EXPECT_EQ (get (*e, lfo + "shape"), (float)(double)w[1]);
                EXPECT_EQ (get (*e, lfo + "division"), (float)(double)w[2]);
                EXPECT_EQ (get (*e, lfo + "dest"), (float)(double)w[3]);
                EXPECT_EQ (get (*e, lfo + "amount"), (float)(double)w[4]);
            }
            return;
        }
        if (fact == "footage")
        {
            // Octave indexes: 8' is 2, 4' is 3.
            EXPECT_EQ (idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.osc1.octave") == 2.0f; }).size(),
                       (int)v["8"]);
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return get (e, "syn.osc1.octave") == 3.0f; }),
                       v["4"], "oscillator 1 at 4'");
            const auto digital = idsWhere (code, [] (const PresetEntry& e) { return has (e, "syn.osc4.phase"); });
            expectIds (digital, v["digital4"], "digital oscillator");
            for (const auto* e : entries)
                if (has (*e, "syn.osc4.phase"))
                {
                    // In these presets the digital oscillator stands in for oscillator 1, which
                    // must be both unset and mixed at 0. Otherwise it could still sound
                    // underneath.
                    EXPECT_FALSE (has (*e, "syn.osc1.wave")) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.mix.osc1"), 0.0f) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.osc4.wave"), 3.0f) << e->meta.id << " plays a square";
                    EXPECT_EQ (get (*e, "syn.osc4.octave"), 3.0f) << e->meta.id;
                }
            return;
        }
        if (fact == "leadRoutes")
        {
            int velocityToCutoff = 0;
            for (const auto* e : entries)
            {
                // Routes from sources below 17, that is those not driven by a macro.
                std::vector<Route> direct;
                for (const auto& r : routesOf (*e))
                    if (r.source < 17)
                        direct.push_back (r);
                const auto id = juce::Identifier (e->meta.id);
                for (const auto& r : direct)
                {
                    // Read by the route's own slot number and not by its position in the list,
                    // because the via value is not part of Route.
                    const auto via = (int)get (*e, "syn.mtx" + juce::String (r.slot) + ".via");
                    // A listed preset has source, destination, amount and via in that order. Every
                    // other direct route must be velocity to cutoff with no via and an amount
                    // inside the shared range, and only those are counted.
                    if (v.hasProperty (id))
                    {
                        EXPECT_EQ (r.source, (int)v[id][0]) << e->meta.id;
                        EXPECT_EQ (r.dest, (int)v[id][1]) << e->meta.id;
                        EXPECT_EQ (r.amount, (float)(double)v[id][2]) << e->meta.id;
                        EXPECT_EQ (via, (int)v[id][3]) << e->meta.id;
                        continue;
                    }
                    EXPECT_EQ (r.source, 9) << e->meta.id;
                    EXPECT_EQ (r.dest, 10) << e->meta.id;
                    EXPECT_EQ (via, 0) << e->meta.id;
                    EXPECT_GE (r.amount, (float)(double)v["velocityAmount"][0]) << e->meta.id;
                    EXPECT_LE (r.amount, (float)(double)v["velocityAmount"][1]) << e->meta.id;
                    ++velocityToCutoff;
                }
                // No preset may have more than one direct route, which is also why one entry per
                // preset is enough in the table.
                EXPECT_LE (direct.size(), 1u) << e->meta.id;
            }
            EXPECT_EQ (velocityToCutoff, (int)v["velocityToCutoff"]);
            // Counts all routes from slot 3 on, macro routes included.
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return routesOf (e).size() == 3; }), v["three"],
                       "three routes");
            return;
        }
        if (fact == "effectRules")
        {
            for (const auto* e : entries)
            {
                if (has (*e, "syn.fx.reverb.on"))
                    EXPECT_EQ (get (*e, "syn.fx.reverb.width"), (float)(double)v["reverbWidth"]) << e->meta.id;
                if (has (*e, "syn.fx.drive.on"))
                    EXPECT_EQ (get (*e, "syn.fx.drive.mix"), (float)(double)v["driveMix"]) << e->meta.id;
                if (has (*e, "syn.fx.delay.on"))
                    EXPECT_EQ (get (*e, "syn.fx.delay.pingpong"), (float)(double)v["pingpong"]) << e->meta.id;
                const auto ops = operationsOf (*e);
                // at throws if the operation is missing, which ends the whole test and not just
                // this fact. The filter and amp envelope are each marked by one ID, so a count of
                // 1 means present.
                EXPECT_EQ (ops.at ("filter"), 1) << e->meta.id;
                EXPECT_EQ (ops.at ("ampEnvelope"), 1) << e->meta.id;
                EXPECT_EQ (ops.at ("macro"), 2) << e->meta.id;
                // Macros 1 and 2, named; 3 to 8 left alone.
                for (int m = 1; m <= 8; ++m)
                {
                    // Comparing with m <= 2 checks both directions at once: macros 1 and 2 must
                    // exist, and 3 to 8 must not.
                    EXPECT_EQ (has (*e, "syn.macro" + juce::String (m)), m <= 2) << e->meta.id << " macro " << m;
                    EXPECT_EQ (e->meta.macroNames[(size_t)m - 1].isNotEmpty(), m <= 2) << e->meta.id << " macro " << m;
                }
                EXPECT_FALSE (has (*e, "syn.flt2.mode") || has (*e, "syn.mix.sub") || has (*e, "syn.mtx1.dest"))
                    << e->meta.id;
            }
            return;
        }
        if (fact == "tempoTexts")
        {
            // Each text with its presets (or their number); every other preset has none.
            int withText = 0;
            for (const auto& p : v.getDynamicObject()->getProperties())
            {
                const auto text = p.name.toString();
                const auto ids = idsWhere (code, [&] (const PresetEntry& e) { return e.meta.tempo == text; });
                if (p.value.isArray())
                    expectIds (ids, p.value, text);
                else
                    EXPECT_EQ (ids.size(), (int)p.value) << text;
                // A preset has one tempo text, so it can match only one property and the sum
                // counts nobody twice. If the texts account for 3 and 2 presets, exactly 5 presets
                // may have a text, and a sixth with an unlisted wording fails below.
                withText += ids.size();
            }
            EXPECT_EQ (idsWhere (code, [] (const PresetEntry& e) { return e.meta.tempo.isNotEmpty(); }).size(),
                       withText);
            return;
        }
        if (fact == "slotCounts")
        {
            for (const auto* e : entries)
            {
                const auto n = (int)routesOf (*e).size();
                const auto id = juce::Identifier (e->meta.id);
                bool named = false;
                // A property name such as "5" is a route count and its array lists the presets
                // that have exactly that many. The limits "least" and "most" share the object, and
                // the test for an array keeps them out.
                for (const auto& p : v.getDynamicObject()->getProperties())
                    if (p.value.isArray() && strings (p.value).contains (e->meta.id))
                    {
                        EXPECT_EQ (n, p.name.toString().getIntValue()) << e->meta.id;
                        named = true;
                    }
                // Presets without an exact number only need to stay between the two limits, both
                // included.
                if (!named)
                {
                    EXPECT_GE (n, (int)v["least"]) << e->meta.id;
                    EXPECT_LE (n, (int)v["most"]) << e->meta.id;
                }
            }
            return;
        }
        if (fact == "routes")
        {
            // Source, destination and amount of every route, in slot order.
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                    {
                        const auto routes = routesOf (*e);
                        // The sizes must agree before the loop, which reads the routes by the
                        // table's index and would run past the end if the preset had fewer.
                        ASSERT_EQ ((int)routes.size(), p.value.size()) << e->meta.id;
                        for (int i = 0; i < p.value.size(); ++i)
                        {
                            EXPECT_EQ (routes[(size_t)i].source, (int)p.value[i][0]) << e->meta.id << " route " << i;
                            EXPECT_EQ (routes[(size_t)i].dest, (int)p.value[i][1]) << e->meta.id << " route " << i;
                            EXPECT_EQ (routes[(size_t)i].amount, (float)(double)p.value[i][2]) << e->meta.id;
                        }
                    }
            return;
        }
        if (fact == "macroNameDests")
        {
            // A macro's name decides its first destination: equal to a name, or containing a word.
            std::map<juce::String, int> found;
            for (const auto* e : entries)
                for (const auto& r : routesOf (*e))
                {
                    // Direct routes and the repeated routes of a macro are left out, since a name
                    // only promises where the macro goes first.
                    if (r.source < 17 || r.source > 24 || r.macroAlso)
                        continue;
                    const auto name = e->meta.macroNames[(size_t)r.source - 17];
                    // Both kinds of rule are applied to every name, so a name that equals one
                    // entry and also contains a word must satisfy both. The search for a word
                    // respects upper and lower case.
                    if (auto* equal = v["equals"].getDynamicObject())
                        for (const auto& p : equal->getProperties())
                            if (name == p.name.toString())
                            {
                                EXPECT_EQ (r.dest, (int)p.value) << e->meta.id << " " << name;
                                ++found[p.name.toString()];
                            }
                    if (auto* part = v["contains"].getDynamicObject())
                        for (const auto& p : part->getProperties())
                            if (name.contains (p.name.toString()))
                            {
                                EXPECT_EQ (r.dest, (int)p.value) << e->meta.id << " " << name;
                                ++found[p.name.toString()];
                            }
                }
            expectLiveLfoTargets (entries);
            // Each rule has to match at least one macro. Without this a rule whose name no longer
            // occurs would pass without testing anything.
            for (const auto* rule : { &v["equals"], &v["contains"] })
                if (auto* o = rule->getDynamicObject())
                    for (const auto& p : o->getProperties())
                        EXPECT_GT (found[p.name.toString()], 0) << p.name.toString() << " never used";
            return;
        }
        if (fact == "voices")
        {
            for (const auto* e : entries)
            {
                // The order of the tests matters: mono presets first, then those with a listed
                // voice count of their own, and what is left must use one of the common poly
                // counts.
                if (strings (v["mono"]).contains (e->meta.id))
                {
                    EXPECT_EQ (get (*e, "syn.voice.mode"), 1.0f) << e->meta.id;
                    continue;
                }
                EXPECT_EQ (get (*e, "syn.voice.mode"), 0.0f) << e->meta.id;
                if (v["fewer"].hasProperty (juce::Identifier (e->meta.id)))
                {
                    EXPECT_EQ (get (*e, "syn.voice.count"), (float)(double)v["fewer"][juce::Identifier (e->meta.id)])
                        << e->meta.id;
                    continue;
                }
                juce::StringArray allowed;
                for (const auto& n : *v["poly"].getArray())
                    allowed.add (juce::String ((int)n));
                EXPECT_TRUE (allowed.contains (juce::String ((int)get (*e, "syn.voice.count")))) << e->meta.id;
            }
            return;
        }
        if (fact == "rangeOf")
        {
            for (const auto& p : v.getDynamicObject()->getProperties())
            {
                const auto ids = idsWhere (code, [&] (const PresetEntry& e) { return e.meta.id == p.name.toString(); });
                // Makes sure the table's ID exists once in this category. The loop below would
                // otherwise find nothing to compare, and a mistyped ID would pass.
                ASSERT_EQ (ids.size(), 1) << p.name.toString();
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                        EXPECT_EQ (e->meta.range, p.value.toString()) << e->meta.id;
            }
            return;
        }
        if (fact == "values")
        {
            for (const auto& p : v.getDynamicObject()->getProperties())
            {
                // Same guard as for the ranges: without it, a table row for an ID that is not in
                // the category would check nothing.
                ASSERT_EQ (
                    idsWhere (code, [&] (const PresetEntry& e) { return e.meta.id == p.name.toString(); }).size(), 1);
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                        for (const auto& w : p.value.getDynamicObject()->getProperties())
                            EXPECT_EQ (get (*e, w.name.toString()), (float)(double)w.value)
                                << e->meta.id << " " << w.name.toString();
            }
            return;
        }
        if (fact == "followsFilter")
        {
            // These IDs come in this order right after the filter call's last value.
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                    {
                        // The drive is the last value the filter call writes, so its position
                        // marks the end of that call.
                        int at = -1;
                        for (int i = 0; i < (int)e->values.size(); ++i)
                            if (e->values[(size_t)i].id == "syn.flt.drive")
                                at = i;
                        ASSERT_GE (at, 0) << e->meta.id;
                        const auto ids = strings (p.value);
                        // Keeps the reads inside the list. With the drive at index 10 and three
                        // IDs to follow, index 13 is read, so at least 14 values are needed.
                        ASSERT_LT (at + ids.size(), (int)e->values.size());
                        for (int k = 0; k < ids.size(); ++k)
                            EXPECT_EQ (e->values[(size_t)(at + 1 + k)].id, ids[k]) << e->meta.id;
                    }
            return;
        }
        if (fact == "lfoUse")
        {
            // The map counts presets for each LFO, while "settings" adds up LFOs over the
            // category, so a preset with two LFOs adds 2 to it.
            std::map<int, int> presetsPerLfo;
            int settings = 0, global = 0;
            float slowest = 1.0e9f, fastest = 0.0f;
            juce::StringArray synced, slowestIds, fastestIds;
            for (const auto* e : entries)
                for (int lfo = 1; lfo <= 4; ++lfo)
                {
                    const auto prefix = "syn.lfo" + juce::String (lfo) + ".";
                    if (!has (*e, prefix + "shape"))
                        continue;
                    ++presetsPerLfo[lfo];
                    ++settings;
                    // Counted before the synced ones are passed over, so a synced LFO in global
                    // mode is included.
                    global += get (*e, prefix + "mode") == 1.0f ? 1 : 0;
                    // A synced LFO takes its speed from a division, so its rate must not enter the
                    // search for the slowest and fastest.
                    if (get (*e, prefix + "sync") == 1.0f)
                    {
                        synced.add (e->meta.id);
                        continue;
                    }
                    const auto rate = get (*e, prefix + "rate");
                    // Keeps every preset that ties for the slowest rate. With rates 2, 0.5, 0.5
                    // and 1 from presets A to D, A is added, then cleared for B, C joins B, and D
                    // is ignored.
                    if (rate < slowest)
                        slowestIds.clear();
                    if (rate <= slowest)
                        slowestIds.add (e->meta.id);
                    if (rate > fastest)
                        fastestIds.clear();
                    if (rate >= fastest)
                        fastestIds.add (e->meta.id);
                    // The limits move only after the comparisons above. Updated earlier, a new
                    // slowest rate would look like a tie and the old names would stay.
                    slowest = std::min (slowest, rate);
                    fastest = std::max (fastest, rate);
                }
            // The LFOs listed here must be unused in the whole category. The next loop checks the
            // numbers for the ones that are used.
            for (const auto& n : *v["never"].getArray())
                EXPECT_EQ (presetsPerLfo[(int)n], 0) << "LFO " << (int)n;
            for (const auto& p : v["presets"].getDynamicObject()->getProperties())
                EXPECT_EQ (presetsPerLfo[p.name.toString().getIntValue()], (int)p.value) << "LFO " << p.name.toString();
            EXPECT_EQ (settings, (int)v["settings"]);
            EXPECT_EQ (global, (int)v["global"]);
            expectIds (synced, v["synced"], "synced LFOs");
            EXPECT_FLOAT_EQ (slowest, (float)(double)v["rates"][0]);
            EXPECT_FLOAT_EQ (fastest, (float)(double)v["rates"][1]);
            expectIds (slowestIds, v["slowest"], "slowest LFO");
            expectIds (fastestIds, v["fastest"], "fastest LFO");
            return;
        }
        if (fact == "lfoSettings")
        {
            // Rate and destination of each free-running LFO of the preset, in any order.
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                    {
                        // Each LFO becomes one text such as a rate "Hz to" a destination, and
                        // expectIds sorts both lists. That way the table need not say which LFO
                        // holds which setting.
                        juce::StringArray got, want;
                        for (int lfo = 1; lfo <= 4; ++lfo)
                        {
                            const auto prefix = "syn.lfo" + juce::String (lfo) + ".";
                            if (has (*e, prefix + "shape") && get (*e, prefix + "sync") == 0.0f)
                                got.add (juce::String (get (*e, prefix + "rate")) + " Hz to " +
                                         juce::String ((int)get (*e, prefix + "dest")));
                        }
                        for (const auto& w : *p.value.getArray())
                            want.add (juce::String ((float)(double)w[0]) + " Hz to " + juce::String ((int)w[1]));
                        expectIds (got, want, e->meta.id);
                    }
            return;
        }
        if (fact == "ownRoutes")
        {
            // Routes from sources other than the macros, in slot order; the presets not named have none.
            for (const auto* e : entries)
            {
                // Both lists start empty for each preset, so one that the table does not name
                // passes only if it has no route of this kind.
                juce::StringArray got, want;
                for (const auto& r : routesOf (*e))
                    if (r.source < 17 || r.source > 24)
                        got.add (juce::String (r.source) + ">" + juce::String (r.dest) + " " + juce::String (r.amount));
                if (v.hasProperty (juce::Identifier (e->meta.id)))
                    for (const auto& w : *v[juce::Identifier (e->meta.id)].getArray())
                        want.add (juce::String ((int)w[0]) + ">" + juce::String ((int)w[1]) + " " +
                                  juce::String ((float)(double)w[2]));
                // Joined without sorting, so the slot order counts as well as the routes
                // themselves.
                EXPECT_EQ (got.joinIntoString (", "), want.joinIntoString (", ")) << e->meta.id;
                // They come before the macros.
                const auto routes = routesOf (*e);
                // With two expected routes, positions 0 and 1 must hold sources outside 17 to 24.
                // The second limit keeps the reads in range when the comparison above has already
                // failed and the preset has fewer routes.
                for (size_t i = 0; i < (size_t)want.size() && i < routes.size(); ++i)
                    EXPECT_TRUE (routes[i].source < 17 || routes[i].source > 24) << e->meta.id;
            }
            return;
        }
        if (fact == "macroTargets")
        {
            // Per macro name, the targets (destination, amount) of each preset that uses it, as a multiset.
            std::map<juce::String, juce::StringArray> got;
            for (const auto* e : entries)
            {
                // Gathers a preset's routes by macro, so several targets of one macro end up in
                // one list in slot order.
                std::map<int, juce::StringArray> targets;
                for (const auto& r : routesOf (*e))
                    if (r.source >= 17 && r.source <= 24)
                        targets[r.source].add (juce::String (r.dest) + " " + juce::String (r.amount));
                // One text per preset and macro: a macro with two targets adds a single entry
                // holding both. Presets that share a macro name add their entries under the same
                // key.
                for (const auto& [source, list] : targets)
                    got[e->meta.macroNames[(size_t)source - 17]].add (list.joinIntoString ("; "));
            }
            std::map<juce::String, juce::StringArray> want;
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto& use : *p.value.getArray())
                {
                    juce::StringArray list;
                    for (const auto& t : *use.getArray())
                        list.add (juce::String ((int)t[0]) + " " + juce::String ((float)(double)t[1]));
                    want[p.name.toString()].add (list.joinIntoString ("; "));
                }
            // Sorting both sides makes the order of the presets irrelevant. The order of targets
            // within one preset is already fixed in its text and still counts.
            for (auto* side : { &got, &want })
                for (auto& [name, uses] : *side)
                    uses.sort (false);
            EXPECT_EQ (got, want);
            expectLiveLfoTargets (entries);
            return;
        }
        if (fact == "brightnessMacros")
        {
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return e.meta.macroNames[0] == "Brightness"; }),
                       v["macro1"], "Brightness as macro 1");
            EXPECT_EQ (
                idsWhere (code, [] (const PresetEntry& e) { return e.meta.macroNames[1] == "Brightness"; }).size(),
                (int)v["macro2"]);
            // Covers the name on any macro and every route of that macro, repeated ones included,
            // so such a macro may have no second target elsewhere.
            for (const auto* e : entries)
                for (const auto& r : routesOf (*e))
                    if (r.source >= 17 && r.source <= 24 && e->meta.macroNames[(size_t)r.source - 17] == "Brightness")
                    {
                        EXPECT_EQ (r.dest, 10) << e->meta.id;
                        EXPECT_EQ (r.amount, strings (v["amount35"]).contains (e->meta.id) ? 35.0f : 30.0f)
                            << e->meta.id;
                    }
            return;
        }
        if (fact == "firstGenre")
        {
            for (const auto* e : entries)
                EXPECT_EQ (e->meta.genres[0], v["genre"].toString()) << e->meta.id;
            return;
        }
        if (fact == "macroNumbers")
        {
            // Exactly these macros are defined and named, each routed from its own source.
            for (const auto* e : entries)
                for (int m = 1; m <= 8; ++m)
                {
                    // The three checks share one expected answer: a listed macro must have a
                    // value, a name and a route, and an unlisted one must have none of them.
                    const bool wanted = strings (v["numbers"]).contains (juce::String (m));
                    EXPECT_EQ (has (*e, "syn.macro" + juce::String (m)), wanted) << e->meta.id << " macro " << m;
                    EXPECT_EQ (e->meta.macroNames[(size_t)m - 1].isNotEmpty(), wanted) << e->meta.id << " macro " << m;
                    bool routed = false;
                    for (const auto& r : routesOf (*e))
                        routed = routed || r.source == 16 + m;
                    EXPECT_EQ (routed, wanted) << e->meta.id << " macro " << m;
                }
            return;
        }
        if (fact == "sequences")
        {
            // The same list is used twice, so a preset carries sequence data exactly when it also
            // sets its play mode.
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return e.extra->getNumChildElements() > 0; }),
                       v["with"], "sequences");
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return has (e, "syn.perf.mode"); }), v["with"],
                       "play mode set");
            return;
        }
        if (fact == "macroRoutes")
        {
            // Per macro: a number is how many presets route it there, a list names exactly those presets.
            for (int m = 1; m <= 2; ++m)
            {
                // Maps each destination to the presets whose current macro goes there. It is
                // rebuilt for macro 1 and macro 2.
                std::map<int, juce::StringArray> byDest;
                for (const auto* e : entries)
                {
                    const auto routes = routesOf (*e);
                    const auto slots45 = strings (v["slots45"]).contains (e->meta.id);
                    for (const auto& r : routes)
                        if (r.source == 16 + m)
                        {
                            byDest[r.dest].add (e->meta.id);
                            // Macros 1 and 2 normally sit in slots 3 and 4. A preset listed under
                            // "slots45" has them one slot later, so macro 2 is expected in slot 3
                            // + 2 = 5.
                            EXPECT_EQ (r.slot, (slots45 ? 3 : 2) + m) << e->meta.id << " macro " << m;
                            EXPECT_TRUE (aimsAtWhatPlays (*e, r.dest)) << e->meta.id << " macro " << m;
                        }
                }
                const auto& want = v[juce::Identifier ("macro" + juce::String (m))];
                int listed = 0;
                for (const auto& p : want.getDynamicObject()->getProperties())
                {
                    const auto& got = byDest[p.name.toString().getIntValue()];
                    if (p.value.isArray())
                        expectIds (got, p.value, "macro " + juce::String (m) + " to " + p.name.toString());
                    else
                        EXPECT_EQ (got.size(), (int)p.value) << "macro " << m << " to " << p.name.toString();
                    // A list adds its length and a number adds itself, so the sum is the number of
                    // presets the table accounts for.
                    listed += p.value.isArray() ? p.value.size() : (int)p.value;
                }
                // If the sum falls short of the category's size, some preset sends this macro to a
                // destination that the table does not mention.
                EXPECT_EQ (listed, (int)entries.size()) << "macro " << m << " goes somewhere unlisted";
            }
            std::map<juce::String, int> cutoffNames;
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                for (const auto& r : routesOf (*e))
                {
                    // Counts the names given to macro 1 when it aims at the cutoff. The comparison
                    // of whole maps further down also fails on a name that the table does not
                    // list.
                    if (r.source == 17 && r.dest == 10)
                        ++cutoffNames[e->meta.macroNames[0]];
                    // Either of two amounts is accepted, without saying which preset has which.
                    if (r.source == 17 && e->meta.macroNames[0] == "Brightness")
                        EXPECT_TRUE (r.amount == (float)(double)v["brightnessAmounts"][0] ||
                                     r.amount == (float)(double)v["brightnessAmounts"][1])
                            << e->meta.id << " Brightness amount " << r.amount;
                }
                if (v["named"].hasProperty (id))
                    EXPECT_EQ (e->meta.macroNames[0], v["named"][id].toString()) << e->meta.id;
            }
            std::map<juce::String, int> wantNames;
            for (const auto& p : v["cutoffNames"].getDynamicObject()->getProperties())
                wantNames[p.name.toString()] = (int)p.value;
            EXPECT_EQ (cutoffNames, wantNames) << "names of macro 1 on Cutoff 1";
            expectIds (idsWhere (code, [] (const PresetEntry& e) { return e.meta.macroNames[1] == "Brightness"; }),
                       v["macro2Brightness"], "Brightness as macro 2");
            return;
        }
        if (fact == "leadVoices")
        {
            // The start values lie outside any real glide, so the first legato preset replaces
            // both. If there were no legato preset they would remain and fail the comparison.
            float shortest = 1.0e9f, longest = -1.0f;
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                const auto mode = get (*e, "syn.voice.mode");
                if (mode == 2.0f)
                {
                    const auto glide = get (*e, "syn.voice.glide");
                    EXPECT_EQ (get (*e, "syn.voice.glideMode"), 1.0f) << e->meta.id;
                    shortest = std::min (shortest, glide);
                    longest = std::max (longest, glide);
                }
                else if (mode == 1.0f)
                {
                    // Here every mono preset must be listed with its glide and glide mode, and
                    // every poly one with its voice count; there is no default as in the "glides"
                    // fact.
                    ASSERT_TRUE (v["mono"].hasProperty (id)) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.voice.glide"), (float)(double)v["mono"][id][0]) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.voice.glideMode"), (float)(double)v["mono"][id][1]) << e->meta.id;
                }
                else
                {
                    ASSERT_TRUE (v["poly"].hasProperty (id)) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.voice.count"), (float)(double)v["poly"][id]) << e->meta.id;
                }
            }
            // Our reading of "glide 10 to 400": the category's shortest and longest legato glides.
            EXPECT_EQ (shortest, (float)(double)v["legatoGlide"][0]);
            EXPECT_EQ (longest, (float)(double)v["legatoGlide"][1]);
            return;
        }
        if (fact == "leadLfoRoles")
        {
            int vibratos = 0;
            std::map<juce::String, std::pair<float, float>> ranges;
            // Each range starts inside out, low end high and high end low, so the first vibrato
            // sets both ends.
            for (const auto* key : { "rate", "amount", "fade" })
                ranges[key] = { 1.0e9f, -1.0e9f };
            for (const auto* e : entries)
            {
                EXPECT_FALSE (has (*e, "syn.lfo1.shape") || has (*e, "syn.lfo3.shape") || has (*e, "syn.lfo4.shape"))
                    << e->meta.id << ": only LFO 2";
                if (!has (*e, "syn.lfo2.shape"))
                    continue;
                // Every LFO 2 has to run free in this category, while the "leadLfos" fact passes
                // over synced ones.
                EXPECT_EQ (get (*e, "syn.lfo2.sync"), 0.0f) << e->meta.id;
                EXPECT_EQ (get (*e, "syn.lfo2.mode"), 0.0f) << e->meta.id << " is global";
                const auto id = juce::Identifier (e->meta.id);
                // Presets listed here use the LFO for something other than vibrato. They are kept
                // out of the ranges, since a slow sweep would pull the lowest vibrato rate down.
                if (v["dests"].hasProperty (id))
                {
                    EXPECT_EQ (get (*e, "syn.lfo2.dest"), (float)(double)v["dests"][id]) << e->meta.id;
                    // Slow means below the lowest vibrato rate of the table.
                    if (strings (v["slow"]).contains (e->meta.id))
                        EXPECT_LT (get (*e, "syn.lfo2.rate"), (float)(double)v["rate"][0]) << e->meta.id << " is slow";
                    continue;
                }
                ++vibratos;
                EXPECT_EQ (get (*e, "syn.lfo2.shape"), 0.0f) << e->meta.id;
                EXPECT_EQ (get (*e, "syn.lfo2.dest"), 1.0f) << e->meta.id;
                for (auto& [key, range] : ranges)
                {
                    const auto x = get (*e, "syn.lfo2." + key);
                    range = { std::min (range.first, x), std::max (range.second, x) };
                }
            }
            EXPECT_EQ (vibratos, (int)v["vibratos"]);
            // Each range is the category's lowest and highest vibrato value, both reached.
            for (const auto& [key, range] : ranges)
            {
                // Stricter than staying within a range: the lowest and highest values found must
                // equal the table's ends, so a range that is too wide fails too.
                EXPECT_NEAR (range.first, (float)(double)v[juce::Identifier (key)][0], 1.0e-4f) << key;
                EXPECT_NEAR (range.second, (float)(double)v[juce::Identifier (key)][1], 1.0e-4f) << key;
            }
            return;
        }
        if (fact == "leadEffects")
        {
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                if (has (*e, "syn.fx.reverb.on"))
                    EXPECT_EQ (get (*e, "syn.fx.reverb.width"), (float)(double)v["reverbWidth"]) << e->meta.id;
                if (has (*e, "syn.fx.dist.on"))
                    EXPECT_EQ (get (*e, "syn.fx.dist.type"), (float)(double)v["distortionType"]) << e->meta.id;
                // A delay that runs free has no "syncedDelay" entry and is not held to these
                // values.
                if (operationsOf (*e).count ("syncedDelay") > 0)
                {
                    EXPECT_EQ (get (*e, "syn.fx.delay.pingpong"), (float)(double)v["pingpong"]) << e->meta.id;
                    const auto tone = v["toneOther"].hasProperty (id) ? v["toneOther"][id] : v["delayTone"];
                    EXPECT_EQ (get (*e, "syn.fx.delay.tone"), (float)(double)tone) << e->meta.id;
                }
            }
            return;
        }
        if (fact == "leadSources")
        {
            for (const auto* e : entries)
            {
                const bool carried = strings (v["osc1First"]).contains (e->meta.id);
                // Works in both directions: a listed preset must begin with the level of
                // oscillator 1, and no other preset may. The value is then 0, which silences that
                // oscillator before anything else is set.
                EXPECT_EQ (e->values.front().id == "syn.mix.osc1", carried) << e->meta.id;
                if (carried)
                    EXPECT_EQ (e->values.front().value, 0.0f) << e->meta.id;
                const auto id = juce::Identifier (e->meta.id);
                if (v["wavetable"].hasProperty (id))
                    EXPECT_EQ (get (*e, "syn.wt.table"), (float)(double)v["wavetable"][id]) << e->meta.id;
                if (v["env3"].hasProperty (id))
                    EXPECT_EQ (get (*e, "syn.env3.dest"), (float)(double)v["env3"][id]) << e->meta.id;
            }
            return;
        }
        // A fact with a new or mistyped name fails here, so no line of the test data can go
        // unchecked in silence.
        ADD_FAILURE() << "no check for this fact";
    }

    // Runs every fact that belongs to this file through checkFact. Facts read by other test files
    // have to be filtered out, because checkFact would report them as unknown.
    TEST (FactoryTables, EveryBassTableHolds)
    {
        const auto* facts = factoryFacts()["facts"].getArray();
        ASSERT_NE (facts, nullptr);
        // Guards against test data that loads only in part: a short list would otherwise pass
        // simply by checking less.
        ASSERT_GT (facts->size(), 70);
        for (const auto& f : *facts)
            if (!f["fact"].toString().startsWith ("own:") && !f["fact"].toString().startsWith ("sq.")
                && !f["fact"].toString().containsChar ('/')) // a category's own test file reads these
                checkFact (f["category"].toString(), f["fact"].toString(), f["value"]);
    }

    // Rules that hold for each preset of the two categories, written out here because they need no
    // numbers from the test data. The shared rules come first, then those of each category.
    TEST (FactoryTables, SharedRulesOfBothCategories)
    {
        for (const auto& code : { juce::String ("CB"), juce::String ("MB") })
            for (const auto* e : entriesOf (code))
            {
                const auto ops = operationsOf (*e);
                EXPECT_EQ (ops.at ("filter"), 1) << e->meta.id;
                EXPECT_EQ (ops.at ("ampEnvelope"), 1) << e->meta.id;
                EXPECT_GE (ops.at ("macro"), 1) << e->meta.id;
                // The three counts are added so that one comparison shows that none of these
                // operations ran.
                EXPECT_EQ (ops.count ("sequence") + ops.count ("arpeggiator") + ops.count ("modEnvelope4"), 0u)
                    << e->meta.id;
                EXPECT_FALSE (has (*e, "syn.flt2.mode") || has (*e, "syn.flt.routing")) << e->meta.id;
                // The main oscillator sounds at 16'.
                if (has (*e, "syn.osc1.wave"))
                    EXPECT_EQ (get (*e, "syn.osc1.octave"), 1.0f) << e->meta.id;
                if (code == "CB")
                {
                    // The default of 100 matters: a preset that never writes this level is not
                    // taken as silent. Where oscillator 1 is at 0, oscillator 4 is the main one
                    // and has to sound at the same octave.
                    if (get (*e, "syn.mix.osc1", 100.0f) == 0.0f)
                        EXPECT_EQ (get (*e, "syn.osc4.octave"), 1.0f) << e->meta.id;
                    if (has (*e, "syn.fx.drive.on"))
                        EXPECT_EQ (get (*e, "syn.fx.drive.mix"), 100.0f) << e->meta.id;
                    for (int lfo = 1; lfo <= 4; ++lfo)
                        if (has (*e, "syn.lfo" + juce::String (lfo) + ".shape"))
                        {
                            // Only LFO 2 may be set in this category. If it runs free, it must be
                            // neither global nor faded in.
                            EXPECT_EQ (lfo, 2) << e->meta.id;
                            if (get (*e, "syn.lfo2.sync") == 0.0f)
                                EXPECT_TRUE (get (*e, "syn.lfo2.mode") == 0.0f && get (*e, "syn.lfo2.fade") == 0.0f)
                                    << e->meta.id;
                        }
                }
                else
                {
                    EXPECT_FALSE (has (*e, "syn.lfo1.shape") || has (*e, "syn.lfo4.shape")) << e->meta.id;
                    // LFO 3 is used only as a second LFO, next to LFO 2.
                    if (has (*e, "syn.lfo3.shape"))
                        EXPECT_TRUE (has (*e, "syn.lfo2.shape")) << e->meta.id;
                    if (has (*e, "syn.lfo2.sync") && get (*e, "syn.lfo2.sync") == 0.0f)
                        EXPECT_EQ (get (*e, "syn.lfo2.mode"), 0.0f) << e->meta.id;
                    if (has (*e, "syn.env3.dest"))
                        EXPECT_EQ (get (*e, "syn.env3.dest"), 1.0f) << e->meta.id;
                    // A preset has its sound carried by a wavetable or the digital oscillator
                    // exactly when it sets the level of oscillator 1 directly. Both a missing set
                    // and a needless one fail.
                    const bool carried = has (*e, "syn.wt.table") || has (*e, "syn.osc4.phase");
                    EXPECT_EQ (carried, directlySet (*e, "syn.mix.osc1")) << e->meta.id;
                    EXPECT_FALSE (has (*e, "syn.uni.mode") || has (*e, "syn.env.curve")) << e->meta.id;
                }
            }
    }

} // namespace
} // namespace solvantrix
