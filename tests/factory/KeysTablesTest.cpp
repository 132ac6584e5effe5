// The Keys tables that the shared table checks do not cover: oscillators and footage, envelopes, LFOs,
// routes and macros, the fractional values and the order in which each preset makes its calls. Every
// expected number is a "KY/..." fact of the test data (resting on a phrase of the text) or was extracted
// from the text by the script.

#include "FactoryData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace solvantrix
{
namespace
{
    using namespace testing;

    std::vector<const PresetEntry*> keys()
    {
        return entriesOf ("KY");
    }

    // Returns the IDs of the Keys presets that satisfy the predicate, in list order; the tests
    // compare the result with an ID list of the facts or just count it.
    juce::StringArray idsWhere (const std::function<bool (const PresetEntry&)>& test)
    {
        juce::StringArray ids;
        for (const auto* e : keys())
            if (test (*e))
                ids.add (e->meta.id);
        return ids;
    }

    // Both lists are taken by value and sorted, so order does not matter, but a duplicate or a
    // missing ID does. Comparing the joined text makes a failure print both lists whole.
    void expectIds (juce::StringArray got, juce::StringArray want, const char* what)
    {
        got.sort (false);
        want.sort (false);
        EXPECT_EQ (got.joinIntoString (","), want.joinIntoString (",")) << what;
    }

    // Looks a Keys fact up by name. An unknown name records a failure and returns a void var,
    // which reads as 0 or an empty list, so the test goes on. The static none gives that reference
    // something lasting to point to.
    const juce::var& fact (const juce::String& name)
    {
        static const juce::var none;
        if (auto* facts = factoryFacts()["facts"].getArray())
            for (const auto& f : *facts)
                if (f["category"].toString() == "KY" && f["fact"].toString() == name)
                    return f["value"];
        ADD_FAILURE() << "no fact " << name;
        return none;
    }

    const juce::var& extracted()
    {
        return factoryFacts()["rangesAndMacroNames"]["KY"];
    }

    // One modulation matrix slot as a preset lists it, with source, dest and via as choice
    // indexes. In the checks below source 9 is the velocity route, and 17 and up are the macros,
    // 17 being the first.
    struct Route
    {
        int slot, source, dest;
        float amount;
        int via;
    };

    std::vector<Route> routesOf (const PresetEntry& e)
    {
        std::vector<Route> routes;
        // A slot counts as used when it lists a source. Routes come out in ascending slot order,
        // which the macro checks rely on to tell a macro's first destination from a further one.
        for (int slot = 3; slot <= 16; ++slot)
        {
            const auto prefix = "syn.mtx" + juce::String (slot) + ".";
            if (has (e, prefix + "source"))
                routes.push_back ({ slot, (int)get (e, prefix + "source"), (int)get (e, prefix + "dest"),
                                    get (e, prefix + "amount"), (int)get (e, prefix + "via") });
        }
        return routes;
    }

    bool fractional (float x)
    {
        // The tolerance absorbs float rounding: 2.00001 still counts as whole, 0.35 does not. NAN
        // compares false and so counts as whole too.
        return std::abs (x - std::round (x)) > 1.0e-4f;
    }

    // Compares oscillator use, waves, octaves, coarse tuning and wavetables with the facts. A
    // source counts as used when the preset lists its wave parameter, whatever the mixer says.
    TEST (KeysTables, OscillatorsWavesFootageAndTables)
    {
        expectIds (idsWhere ([] (const PresetEntry& e) { return !has (e, "syn.osc1.wave"); }),
                   strings (fact ("KY/oscillators")["1without"]), "without oscillator 1");
        // For oscillator 2 the fact holds a number of presets, while for 1 and 3 it holds the IDs.
        EXPECT_EQ (idsWhere ([] (const PresetEntry& e) { return has (e, "syn.osc2.wave"); }).size(),
                   (int)fact ("KY/oscillators")["2"]);
        expectIds (idsWhere ([] (const PresetEntry& e) { return has (e, "syn.osc3.wave"); }),
                   strings (fact ("KY/oscillators")["3"]), "with oscillator 3");

        std::map<int, int> waves;
        for (const auto* e : keys())
            if (has (*e, "syn.osc1.wave"))
                ++waves[(int)get (*e, "syn.osc1.wave")];
        const auto& w = fact ("KY/waves");
        // The map gives 0 for a wave that no preset uses, and a key absent from the fact also
        // reads as 0, so the two agree.
        for (int wave = 0; wave <= 4; ++wave)
            EXPECT_EQ (waves[wave], (int)w[juce::Identifier (juce::String (wave))]) << "oscillator 1 wave " << wave;

        // Octave choices: 1 is 16', 2 is 8', 3 is 4', 4 is 2'.
        const auto& f = fact ("KY/footage");
        const auto osc1At4 = strings (f["osc1At4"]), higher = strings (f["higher"]), at16 = strings (f["at16"]);
        juce::StringArray withHigher, with16;
        for (const auto* e : keys())
        {
            const auto& id = e->meta.id;
            // Oscillator 1 has just two allowed octaves: 3 (4') for the presets listed in osc1At4
            // and 2 (8') for the others that use it.
            if (has (*e, "syn.osc1.wave"))
                EXPECT_EQ (get (*e, "syn.osc1.octave"), osc1At4.contains (id) ? 3.0f : 2.0f) << id;
            for (int osc = 2; osc <= 3; ++osc)
            {
                const auto o = "syn.osc" + juce::String (osc) + ".";
                if (!has (*e, o + "wave"))
                    continue;
                const auto octave = get (*e, o + "octave");
                EXPECT_TRUE (octave >= 1.0f && octave <= 4.0f) << id << " oscillator " << osc;
                // A preset enters this list once, even if oscillators 2 and 3 are both at 4' or
                // above, because the fact names presets and not oscillators.
                if (octave >= 3.0f && !withHigher.contains (id))
                    withHigher.add (id);
                if (octave == 1.0f)
                    with16.add (id + " " + juce::String (osc));
            }
            for (int osc = 1; osc <= 3; ++osc)
            {
                // An unlisted coarse value counts as 0, so a stray tuning on any of the three
                // oscillators is found.
                const auto coarse = get (*e, "syn.osc" + juce::String (osc) + ".coarse", 0.0f);
                const auto& want = f["coarse"][juce::Identifier (id)];
                // The fact is a pair of oscillator and coarse value: [2, 7] would demand 7 on
                // oscillator 2 and 0 on oscillators 1 and 3. Presets without a pair need 0 on all
                // three.
                const bool listed = want.isArray() && (int)want[0] == osc;
                EXPECT_EQ (coarse, listed ? (float)(int)want[1] : 0.0f) << id << " oscillator " << osc;
            }
        }
        expectIds (withHigher, higher, "other oscillators at 4' or 2'");
        // The expected list has a single text made of the first ID and oscillator number 2, so a
        // second oscillator at 16' anywhere in the category fails.
        expectIds (with16, { at16[0] + " 2" }, "oscillator at 16'");

        const auto& t = fact ("KY/tables");
        for (const auto* e : keys())
        {
            const auto& id = juce::Identifier (e->meta.id);
            // The check runs both ways: a preset named in the fact must set its table, and one
            // that is not named must not set the parameter at all.
            if (t.hasProperty (id))
                EXPECT_EQ (get (*e, "syn.wt.table"), (float)(int)t[id]) << e->meta.id;
            else
                EXPECT_FALSE (has (*e, "syn.wt.table")) << e->meta.id;
            // "digitalWave" sits in the same object as the preset IDs and is one value shared by
            // the presets that use oscillator 4.
            if (has (*e, "syn.osc4.wave"))
                EXPECT_EQ (get (*e, "syn.osc4.wave"), (float)(int)t["digitalWave"]) << e->meta.id;
        }
    }

    // Checks the amplitude stages against ranges and exceptions from the facts, then the filter.
    // The spans gathered in the first loop are needed by the checks after it, so that loop has to
    // finish first.
    TEST (KeysTables, AmplitudeEnvelopesAndFilters)
    {
        const auto& v = fact ("KY/ampEnvelopes");
        // Each span starts inside out so that the first value sets both ends: a decay of 400 turns
        // 1e9 and -1e9 into 400 and 400.
        std::map<juce::String, std::pair<float, float>> spans{ { "decay", { 1.0e9f, -1.0e9f } },
                                                               { "sustain", { 1.0e9f, -1.0e9f } },
                                                               { "release", { 1.0e9f, -1.0e9f } } };
        for (const auto* e : keys())
        {
            const auto& id = e->meta.id;
            // Void means the preset has no exception of its own, and the common attack applies.
            const auto other = v["attackOther"][juce::Identifier (id)];
            EXPECT_EQ (get (*e, "syn.amp.attack"), other.isVoid() ? (float)(int)v["attack"] : (float)(int)other) << id;
            for (auto& [stage, span] : spans)
            {
                const auto x = get (*e, "syn.amp." + stage);
                EXPECT_GE (x, (float)(int)v[juce::Identifier (stage)][0]) << id << " " << stage;
                EXPECT_LE (x, (float)(int)v[juce::Identifier (stage)][1]) << id << " " << stage;
                span = { std::min (span.first, x), std::max (span.second, x) };
            }
            if (v["sustainOf"].hasProperty (juce::Identifier (id)))
                EXPECT_EQ (get (*e, "syn.amp.sustain"), (float)(int)v["sustainOf"][juce::Identifier (id)]) << id;
        }
        // Both ends of each range are reached.
        for (const auto& [stage, span] : spans)
        {
            EXPECT_EQ (span.first, (float)(int)v[juce::Identifier (stage)][0]) << stage;
            EXPECT_EQ (span.second, (float)(int)v[juce::Identifier (stage)][1]) << stage;
        }
        expectIds (idsWhere ([] (const PresetEntry& e) { return get (e, "syn.amp.sustain") == 100.0f; }),
                   strings (v["sustain100"]), "sustain 100");
        // The longest decay and the longest release belong to one preset alone.
        const auto longest = v["longest"].toString();
        // spans holds the final extremes by now. Exact comparison works because the maximum was
        // copied from one of these same values.
        expectIds (idsWhere ([&] (const PresetEntry& e) { return get (e, "syn.amp.decay") == spans["decay"].second; }),
                   { longest }, "longest decay");
        expectIds (
            idsWhere ([&] (const PresetEntry& e) { return get (e, "syn.amp.release") == spans["release"].second; }),
            { longest }, "longest release");

        const auto& f = fact ("KY/filters");
        for (const auto* e : keys())
        {
            EXPECT_EQ (get (*e, "syn.flt.drive"), (float)(int)f["drive"]) << e->meta.id;
            // Without a filter envelope of its own a preset must carry the common amount from the
            // fact. With one, the amount is free except for 0, which would leave the envelope
            // without effect.
            if (!has (*e, "syn.fenv.attack"))
                EXPECT_EQ (get (*e, "syn.flt.envAmount"), (float)(int)f["envAmount"]) << e->meta.id;
            else
                EXPECT_NE (get (*e, "syn.flt.envAmount"), 0.0f) << e->meta.id << " keeps the filter's 0";
            if (f["cutoff"].hasProperty (juce::Identifier (e->meta.id)))
                EXPECT_EQ (get (*e, "syn.flt.cutoff"), (float)(int)f["cutoff"][juce::Identifier (e->meta.id)]);
        }
    }

    // Groups the presets by the shape of LFO 2 and compares the groups with the facts, then checks
    // two destinations of envelope 3.
    TEST (KeysTables, LfosAndModulationEnvelopes)
    {
        const auto poly = strings (fact ("KY/lfoModes")["poly"]);
        std::map<int, juce::StringArray> shapes;
        for (const auto* e : keys())
        {
            const auto& id = e->meta.id;
            EXPECT_FALSE (has (*e, "syn.lfo1.shape") || has (*e, "syn.lfo3.shape") || has (*e, "syn.lfo4.shape"))
                << id << ": only LFO 2";
            if (!has (*e, "syn.lfo2.shape"))
                continue;
            shapes[(int)get (*e, "syn.lfo2.shape")].add (id);
            EXPECT_EQ (get (*e, "syn.lfo2.sync"), 0.0f) << id;
            // Presets on the poly list need mode 0; the others that use LFO 2 need mode 1.
            EXPECT_EQ (get (*e, "syn.lfo2.mode"), poly.contains (id) ? 0.0f : 1.0f) << id;
        }
        const auto& s = fact ("KY/lfoShapes");
        EXPECT_EQ (shapes[0].size(), (int)s["0"]);
        expectIds (shapes[6], strings (s["6"]), "smooth random");
        // Reading shapes[0] and shapes[6] above creates both keys, so a larger size means that
        // some preset uses another shape.
        EXPECT_EQ (shapes.size(), 2u);

        const auto& v = fact ("KY/envelope3");
        // The destination index doubles as the key in the fact, 23 being looked up as "23". Asking
        // has first keeps the cast away from the NAN of an unset destination.
        for (const auto& dest : { 23, 25 })
            expectIds (idsWhere ([&] (const PresetEntry& e)
                                 { return has (e, "syn.env3.dest") && (int)get (e, "syn.env3.dest") == dest; }),
                       strings (v[juce::Identifier (juce::String (dest))]), "envelope 3 destination");
    }

    // Checks the source and destination of each route against the known indexes, then counts where
    // the macros lead and compares the counts with those extracted from the text.
    TEST (KeysTables, RoutesMacrosAndTheirDestinations)
    {
        std::set<int> sources;
        for (const auto& s : *fact ("KY/sources")["sources"].getArray())
            sources.insert ((int)s);
        // Maps destination names to choice indexes, since the text names its targets while the
        // presets store numbers.
        std::map<juce::String, int> known;
        if (auto* o = extracted()["destinationIndexes"].getDynamicObject())
            for (const auto& p : o->getProperties())
                known[p.name.toString()] = (int)p.value;
        std::set<int> knownDests;
        for (const auto& [name, index] : known)
            knownDests.insert (index);

        std::map<int, int> macroDests;
        const auto& rules = extracted()["macroRules"];
        for (const auto* e : keys())
        {
            const auto& id = e->meta.id;
            std::set<int> seenMacros;
            for (const auto& r : routesOf (*e))
            {
                EXPECT_TRUE (sources.count (r.source) > 0) << id << " source " << r.source;
                EXPECT_TRUE (knownDests.count (r.dest) > 0) << id << " destination " << r.dest;
                EXPECT_EQ (r.via, 0) << id;
                // Sources below 17 are not macros, and insert reports false for a macro already
                // met in this preset. With sources 17, 18 and 18 the first two routes are counted
                // and the third is passed over.
                if (r.source < 17 || !seenMacros.insert (r.source).second)
                    continue; // velocity routes and a macro's further destination
                ++macroDests[r.dest];
                // Source 17 reads macroNames[0] and 18 reads macroNames[1].
                const auto name = e->meta.macroNames[(size_t)r.source - 17];
                // A macro name without a rule in the extracted data skips this block; its
                // destination still counts in macroDests.
                if (const auto& rule = rules[juce::Identifier (name)]; rule.isObject())
                {
                    EXPECT_EQ (r.dest, known[rule["dest"].toString()]) << id << " " << name;
                    bool listed = false;
                    // The JSON numbers are doubles, so each is narrowed to float before the exact
                    // comparison; 0.35 as a double would not equal the stored float.
                    for (const auto& a : *rule["amounts"].getArray())
                        listed = listed || r.amount == (float)(double)a;
                    EXPECT_TRUE (listed) << id << " " << name << " amount " << r.amount;
                }
            }
            // LFO 2 and envelope 3 carry a destination of their own outside the matrix, so
            // routesOf does not see it.
            for (const auto& pid : { "syn.lfo2.dest", "syn.env3.dest" })
                if (has (*e, pid))
                    EXPECT_TRUE (knownDests.count ((int)get (*e, pid)) > 0) << id << " " << pid;
        }
        std::map<int, int> wanted;
        // at() throws for a name without an index, where operator[] would quietly file its count
        // under index 0.
        if (auto* o = extracted()["macroDestinations"].getDynamicObject())
            for (const auto& p : o->getProperties())
                wanted[known.at (p.name.toString())] = (int)p.value;
        // Comparing the whole maps also catches a macro destination that the text does not
        // mention, besides wrong counts.
        EXPECT_EQ (macroDests, wanted);

        // Wood Mallets: two macros and the second one's further target, slots 3 to 5.
        for (const auto* e : keys())
            if (const auto& want = fact ("KY/secondDestination")[juce::Identifier (e->meta.id)]; want.isArray())
            {
                const auto routes = routesOf (*e);
                // Stops the test on a different number of routes, because the loop below indexes
                // both lists with the same k.
                ASSERT_EQ ((int)routes.size(), want.size()) << e->meta.id;
                for (int k = 0; k < want.size(); ++k)
                {
                    // The first route must come from macro 1 (source 17), the second and any
                    // further one from macro 2 (source 18).
                    EXPECT_EQ (routes[(size_t)k].source, 17 + (k == 0 ? 0 : 1)) << e->meta.id;
                    EXPECT_EQ (routes[(size_t)k].dest, (int)want[k][1]) << e->meta.id;
                    EXPECT_EQ (routes[(size_t)k].amount, (float)(int)want[k][2]) << e->meta.id;
                }
            }
    }

    // Checks that values with a fractional part are those the facts list, then the reverb width
    // and the preset IDs of each named range.
    TEST (KeysTables, FractionalValuesEffectsAndRanges)
    {
        const auto& v = fact ("KY/fractions");
        // Narrows the JSON doubles to float so that the sets can be compared exactly with the
        // values the presets hold.
        auto listed = [] (const juce::var& list)
        {
            std::set<float> out;
            for (const auto& x : *list.getArray())
                out.insert ((float)(double)x);
            return out;
        };
        // Every fractional rate is one of the listed ones, and each listed one is used.
        const std::pair<const char*, const char*> rates[] = { { "syn.fx.chorus.rate", "chorusRates" },
                                                              { "syn.lfo2.rate", "lfoRates" } };
        for (const auto& [pid, key] : rates)
        {
            std::set<float> used;
            // Whole rates are left out: a rate of 1 needs no place in the fact, while 0.6 does.
            for (const auto* e : keys())
                if (has (*e, pid) && fractional (get (*e, pid)))
                    used.insert (get (*e, pid));
            EXPECT_EQ (used, listed (v[key])) << pid;
        }
        int fractionalMacros = 0;
        for (const auto* e : keys())
        {
            for (const auto& r : routesOf (*e))
                if (fractional (r.amount))
                {
                    ++fractionalMacros;
                    // The fact is found by preset ID and holds destination and amount. The
                    // assertion ends the test before a void fact could be indexed.
                    const auto& want = v[juce::Identifier (e->meta.id)];
                    ASSERT_TRUE (want.isArray()) << e->meta.id << " amount " << r.amount;
                    EXPECT_EQ (r.dest, (int)want[0]);
                    EXPECT_FLOAT_EQ (r.amount, (float)(double)want[1]);
                }
            // For this preset the pair holds the rate and amount of LFO 2 rather than the
            // destination and amount of a route.
            if (e->meta.id == "KY-12")
            {
                EXPECT_FLOAT_EQ (get (*e, "syn.lfo2.rate"), (float)(double)v["KY-12"][0]);
                EXPECT_FLOAT_EQ (get (*e, "syn.lfo2.amount"), (float)(double)v["KY-12"][1]);
            }
            if (has (*e, "syn.fx.reverb.on"))
                EXPECT_EQ (get (*e, "syn.fx.reverb.width"), (float)(int)fact ("KY/effects")["reverbWidth"]);
        }
        EXPECT_EQ (fractionalMacros, 1);

        // Each property is a range name with its preset IDs, and the match must be complete, so a
        // preset with the right range but absent from the list fails too.
        if (auto* named = extracted()["rangeIds"].getDynamicObject())
            for (const auto& p : named->getProperties())
                expectIds (idsWhere ([&] (const PresetEntry& e) { return e.meta.range == p.name.toString(); }),
                           strings (p.value), p.name.toString().toRawUTF8());
    }

    // The order of the calls, read from the order in which IDs enter the value list: sources, mixer and FM
    // sets, envelope 3, filter and its envelope, amplitude envelope, LFO, voice settings, the velocity route,
    // the effects in rack order, the macros, the trim.
    double stepOf (const PresetEntry& e, const juce::String& id, bool ringBetween, bool envelope3AfterAmp)
    {
        // The results are ranks with no meaning beyond their order. Parameters of equal rank may
        // come in any order among themselves, so a source and its mixer level can be swapped
        // freely. Oscillator 4 and the wavetable, at 0.12 and 0.15, must come between oscillators
        // 1 and 2.
        for (int n = 1; n <= 4; ++n)
            if (id.startsWith ("syn.osc" + juce::String (n) + ".") || id == "syn.mix.osc" + juce::String (n))
                return n == 1   ? 0.1
                       : n == 4 ? 0.12
                       : n == 2 ? 0.2
                                : 0.3; // the digital and wavetable sources sit after
                                       // a muted oscillator 1
        if (id.startsWith ("syn.wt.") || id == "syn.mix.wt")
            return 0.15;
        if (id == "syn.mix.noise")
            return 1.0;
        // 0.25 puts the ring level between oscillators 2 and 3 for the presets that the fact
        // lists; otherwise it follows the noise level.
        if (id == "syn.mix.ring")
            return ringBetween ? 0.25 : 1.1;
        if (id == "syn.mod.fm")
            return 1.2;
        // Normally envelope 3 comes before the filter at 3.0; for the listed presets it moves
        // between the amplitude envelope at 4.0 and LFO 2 at 5.0.
        if (id.startsWith ("syn.env3."))
            return envelope3AfterAmp ? 4.5 : 2.0;
        if (id.startsWith ("syn.flt."))
            return 3.0;
        if (id.startsWith ("syn.fenv."))
            return 3.1;
        if (id.startsWith ("syn.amp."))
            return 4.0;
        if (id.startsWith ("syn.lfo2."))
            return 5.0;
        if (id == "syn.voice.mode" || id == "syn.voice.count")
            return 6.0;
        if (id == "syn.voice.velocity")
            return 6.1;
        if (id.startsWith ("syn.dna."))
            return 6.2;
        if (id == "syn.volume")
            return 6.3;
        const char* effects[] = { "syn.fx.drive.", "syn.fx.eq.", "syn.fx.chorus.", "syn.fx.reverb." };
        // The array order gives the rank: drive 8.0, EQ 8.1, chorus 8.2, reverb 8.3. Moving an
        // entry changes the order the test demands.
        for (int k = 0; k < 4; ++k)
            if (id.startsWith (effects[k]))
                return 8.0 + 0.1 * k;
        for (int m = 1; m <= 2; ++m)
            if (id == "syn.macro" + juce::String (m))
                return 9.0 + 0.1 * m;
        if (id.startsWith ("syn.mtx"))
        {
            // "syn.mtx4.amount" is cut to "syn.mtx4." and then read as "syn.mtx4.source", so all
            // fields of a slot share the rank of its source.
            const auto source = (int)get (e, id.upToLastOccurrenceOf (".", true, false) + "source");
            // A velocity route ranks before the effects. Source 17 gives 9.1, the rank of
            // "syn.macro1", so a macro's value and its routes form one group that must end before
            // macro 2 begins.
            return source == 9 ? 7.0 : 9.0 + 0.1 * (source - 16);
        }
        if (id == "syn.fx.trim")
            return 10.0;
        // Marks an ID that has no place in the order; the test reports it as a value the preset
        // should not set.
        return -1.0;
    }

    // Walks each preset's value list and requires that the ranks from stepOf do not fall. It
    // relies on the list keeping the order in which the IDs were entered.
    TEST (KeysTables, EveryPresetMakesItsCallsInOrder)
    {
        const auto ringBetween = strings (fact ("KY/callOrder")["ringBetween"]);
        const auto afterAmp = strings (fact ("KY/envelope3")["afterAmp"]);
        for (const auto* e : keys())
        {
            double last = 0.0;
            for (const auto& v : e->values)
            {
                const auto step = stepOf (*e, v.id, ringBetween.contains (e->meta.id), afterAmp.contains (e->meta.id));
                EXPECT_GE (step, 0.0) << e->meta.id << " sets " << v.id;
                EXPECT_GE (step, last) << e->meta.id << ": " << v.id << " out of order";
                // Keeps the highest rank reached, so one misplaced value does not lower the bar:
                // ranks 1.0, 0.2, 0.3 report both 0.2 and 0.3. An unknown ID at -1 leaves it
                // unchanged as well.
                last = std::max (last, step);
            }
        }
        // Oscillator 1 muted first where the digital or wavetable source leads.
        for (const auto* e : keys())
            if (!has (*e, "syn.osc1.wave"))
                EXPECT_EQ (e->values.front().id, "syn.mix.osc1") << e->meta.id;
    }

} // namespace
} // namespace solvantrix
