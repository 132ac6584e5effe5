// The Plucks rules that the shared table checks have no reading for: voices, envelope ranges, waves and
// footage, where the modulation envelopes stand in the value list, the allowed sources and destinations,
// the LFO, delay and reverb rules, "Brightness", PL-03's slots and the fractional values. Each expected
// number is an "own:" hand fact of the test data, resting on a phrase of the text.

#include "FactoryData.h"

#include <gtest/gtest.h>

#include <set>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // Index of the first value with this id in the entry's ordered list, or -1 when the entry does
    // not carry it. Since an absent id reads as standing ahead of everything, the envelope
    // placement check calls has() on an envelope before it compares positions.
    int positionOf (const PresetEntry& e, const juce::String& id)
    {
        for (size_t i = 0; i < e.values.size(); ++i)
            if (e.values[i].id == id)
                return (int)i;
        return -1;
    }

    // Turns a data array into a set, so order and duplicates in the data do not matter. Anything
    // that is not an array gives an empty set, and a lookup in an empty "allowed" set fails the
    // check instead of passing it.
    std::set<int> ints (const juce::var& array)
    {
        std::set<int> out;
        if (auto* a = array.getArray())
            for (const auto& v : *a)
                out.insert ((int)v);
        return out;
    }

    // Narrows to float so that the exact EXPECT_EQ comparisons work on equal types: a data value
    // of 0.1 read as a double differs from a stored 0.1f until it is narrowed too.
    float number (const juce::var& v)
    {
        return (float)(double)v;
    }

    // The pointers must stay valid after this vector is gone: entryOf returns a reference through
    // a temporary one, which relies on the entries being owned elsewhere.
    std::vector<const PresetEntry*> plucks()
    {
        return entriesOf ("PL");
    }

    // An unknown id records a failure and then hands back the first entry, so the caller keeps a
    // valid reference and runs on. Later mismatches reported under that id are only a consequence
    // of the first failure.
    const PresetEntry& entryOf (const juce::String& id)
    {
        for (const auto* e : plucks())
            if (e->meta.id == id)
                return *e;
        ADD_FAILURE() << id << " is not built";
        return *plucks().front();
    }

    // Collects ids in category order. Checks either count the result or pass it to expectIds, so a
    // predicate is all that a new group check needs.
    juce::StringArray idsWhere (const std::function<bool (const PresetEntry&)>& test)
    {
        juce::StringArray ids;
        for (const auto* e : plucks())
            if (test (*e))
                ids.add (e->meta.id);
        return ids;
    }

    // Takes both lists by value because it sorts them: the order of presets and of the data is
    // irrelevant, but a duplicated id still counts. Comparing the joined text makes a failure
    // print both complete lists.
    void expectIds (juce::StringArray got, juce::StringArray want, const juce::String& what)
    {
        got.sort (false);
        want.sort (false);
        EXPECT_EQ (got.joinIntoString (","), want.joinIntoString (",")) << what;
    }

    // One occupied matrix slot read back as plain numbers. The slot's "via" is not kept here; the
    // check that needs it reads it from the entry by slot number.
    struct Route
    {
        int slot, source, dest;
        float amount;
    };

    // A slot counts as occupied when it carries a source. Routes come out in slot order, whatever
    // their order in the value list, and the index is not the slot: with slots 3 and 6 filled,
    // routes[1].slot is 6.
    std::vector<Route> routesOf (const PresetEntry& e)
    {
        std::vector<Route> routes;
        for (int slot = 1; slot <= 16; ++slot)
        {
            const auto prefix = "syn.mtx" + juce::String (slot) + ".";
            if (has (e, prefix + "source"))
                routes.push_back ({ slot, (int)get (e, prefix + "source"), (int)get (e, prefix + "dest"),
                                    get (e, prefix + "amount") });
        }
        return routes;
    }

    // Both ends of a range are the category's lowest and highest values, and both are reached.
    void expectSpan (const juce::String& id, const juce::var& ends)
    {
        // The start values lie outside any expected range, so the first entry replaces both.
        // Decays of 200, 90 and 400 would end as low 90 and high 400.
        float low = 1.0e9f, high = -1.0e9f;
        for (const auto* e : plucks())
        {
            low = std::min (low, get (*e, id));
            high = std::max (high, get (*e, id));
        }
        EXPECT_EQ (low, number (ends[0])) << id;
        EXPECT_EQ (high, number (ends[1])) << id;
    }

    // Dispatches on the fact's name; the shape of v differs from branch to branch. Each branch
    // returns after its checks, so a name without a branch reaches the failure at the end, and a
    // fact added to the data cannot pass unchecked.
    void checkOwnFact (const juce::String& fact, const juce::var& v)
    {
        // Adds the fact's name to every failure reported below, including those raised inside
        // expectSpan and expectIds, whose own messages do not mention it.
        SCOPED_TRACE (fact.toStdString());
        const auto entries = plucks();
        // Guards the loops below, many of which would pass without checking anything if the
        // category were empty. A failed ASSERT leaves this function only.
        ASSERT_EQ (entries.size(), 20u);

        if (fact == "own:oscillatorIndexes")
        {
            for (int osc = 1; osc <= 4; ++osc)
            {
                // The rows are keyed by the oscillator number as text, "1" to "4", so the number
                // is turned into an Identifier; an integer index would address an array element
                // instead.
                const auto& row = v[juce::Identifier (juce::String (osc))];
                const auto wave = "syn.osc" + juce::String (osc) + ".wave";
                // The digital oscillator's own operation also writes its wave; its phase tells them apart.
                const auto users = idsWhere ([&] (const PresetEntry& e)
                                             { return has (e, wave) && !(osc == 4 && has (e, "syn.osc4.phase")); });
                EXPECT_EQ (users.size(), (int)row["count"]) << "oscillator " << osc;
                if (row.hasProperty ("with"))
                    expectIds (users, strings (row["with"]), "oscillator " + juce::String (osc));
                // This list uses the bare absence of the wave, not the complement of users. For
                // oscillator 4, a preset that has both wave and phase is therefore in neither
                // group.
                if (row.hasProperty ("without"))
                    expectIds (idsWhere ([&] (const PresetEntry& e) { return !has (e, wave); }),
                               strings (row["without"]), "without oscillator " + juce::String (osc));
            }
            // One second oscillator at most: oscillator 2 or the FM modulator, never both.
            EXPECT_TRUE (
                idsWhere ([] (const PresetEntry& e) { return has (e, "syn.osc2.wave") && has (e, "syn.osc3.wave"); })
                    .isEmpty());
            for (const auto* e : entries)
                if (has (*e, "syn.osc3.wave"))
                    EXPECT_EQ (get (*e, "syn.mix.osc3"), 0.0f) << e->meta.id << ": the modulator is not heard";
            return;
        }
        if (fact == "own:voices")
        {
            // The 12-voice group is only counted, while the other two are compared id by id. When
            // the three groups in the data add up to the 20 presets, no preset can have a
            // different voice count unnoticed.
            EXPECT_EQ (idsWhere ([] (const PresetEntry& e) { return get (e, "syn.voice.count") == 12.0f; }).size(),
                       (int)v["12"]);
            // Each string serves twice: as the key into the data and, converted, as the number to
            // compare, so "16" also becomes 16.0f.
            for (const auto* count : { "16", "8" })
                expectIds (idsWhere ([&] (const PresetEntry& e)
                                     { return get (e, "syn.voice.count") == juce::String (count).getFloatValue(); }),
                           strings (v[count]), juce::String (count) + " voices");
            // Mode 0 is what the builder's poly() writes; mono() and legato() write 1 and 2, so
            // this rules out both for the whole category.
            for (const auto* e : entries)
                EXPECT_EQ (get (*e, "syn.voice.mode"), 0.0f) << e->meta.id;
            return;
        }
        if (fact == "own:ampEnvelope")
        {
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                // A preset listed under attackOther uses its own attack, all others the common
                // one. Sustain has no such exceptions, and decay and release vary freely within
                // the spans checked after the loop.
                const auto attack = v["attackOther"].hasProperty (id) ? v["attackOther"][id] : v["attack"];
                EXPECT_EQ (get (*e, "syn.amp.attack"), number (attack)) << e->meta.id;
                EXPECT_EQ (get (*e, "syn.amp.sustain"), number (v["sustain"])) << e->meta.id;
            }
            expectSpan ("syn.amp.decay", v["decay"]);
            expectSpan ("syn.amp.release", v["release"]);
            return;
        }
        if (fact == "own:filterCall")
        {
            for (const auto* e : entries)
            {
                EXPECT_EQ (get (*e, "syn.flt.drive"), number (v["drive"])) << e->meta.id;
                const auto id = juce::Identifier (e->meta.id);
                // The order of the cases matters. An id with a listed amount must match it
                // exactly, whether or not it has a filter envelope; an unlisted preset without
                // that envelope keeps the common amount; an unlisted one with it only needs an
                // amount above zero.
                if (v["envelopeAmount"].hasProperty (id))
                    EXPECT_EQ (get (*e, "syn.flt.envAmount"), number (v["envelopeAmount"][id])) << e->meta.id;
                else if (!has (*e, "syn.fenv.attack"))
                    EXPECT_EQ (get (*e, "syn.flt.envAmount"), number (v["envAmount"])) << e->meta.id;
                else
                    EXPECT_GT (get (*e, "syn.flt.envAmount"), 0.0f) << e->meta.id << ": the envelope's own amount";
                // The envelope's amount replaced the filter's in place: it sits with the filter's values.
                EXPECT_EQ (positionOf (*e, "syn.flt.envAmount"), positionOf (*e, "syn.flt.reso") + 1) << e->meta.id;
            }
            return;
        }
        if (fact == "own:oscillator1Waves")
        {
            // Counts presets per wave of oscillator 1 and skips those that do not set it, so the
            // counts may add up to less than 20. Comparing whole maps also catches a wave that
            // only one side knows.
            std::map<int, int> waves;
            for (const auto* e : entries)
                if (has (*e, "syn.osc1.wave"))
                    ++waves[(int)get (*e, "syn.osc1.wave")];
            std::map<int, int> want;
            for (const auto& p : v.getDynamicObject()->getProperties())
                want[p.name.toString().getIntValue()] = (int)p.value;
            EXPECT_EQ (waves, want);
            return;
        }
        if (fact == "own:footage")
        {
            // Octave choices: 8' is 2, 4' is 3, 2' is 4.
            auto octaveOf = [] (int footage) { return footage == 4 ? 3.0f : footage == 2 ? 4.0f : 2.0f; };
            // Presets named here may have their second oscillator at 4' or 2', and either is
            // accepted; the rest must match the one footage given under "second".
            const auto higher = strings (v["secondHigher"]);
            for (const auto* e : entries)
            {
                const auto id = juce::Identifier (e->meta.id);
                if (has (*e, "syn.osc1.octave"))
                {
                    const auto want =
                        v["oscillator1Other"].hasProperty (id) ? v["oscillator1Other"][id] : v["oscillator1"];
                    EXPECT_EQ (get (*e, "syn.osc1.octave"), octaveOf ((int)want)) << e->meta.id;
                }
                // Oscillators 2 and 3 both play the part of the second oscillator here;
                // own:oscillatorIndexes makes sure that no preset uses both.
                for (const auto* second : { "syn.osc2.octave", "syn.osc3.octave" })
                    if (has (*e, second))
                    {
                        const auto octave = get (*e, second);
                        if (higher.contains (e->meta.id))
                            EXPECT_TRUE (octave == 3.0f || octave == 4.0f) << e->meta.id << " " << second;
                        else
                            EXPECT_EQ (octave, octaveOf ((int)v["second"])) << e->meta.id << " " << second;
                    }
            }
            // The loop above passes over a preset that has no second oscillator at all. This
            // reverse check catches an id that the data lists as higher but that has nothing to
            // raise.
            for (const auto& id : higher)
                EXPECT_TRUE (has (entryOf (id), "syn.osc2.octave") || has (entryOf (id), "syn.osc3.octave")) << id;
            return;
        }
        if (fact == "own:modEnvelopePlace")
        {
            const auto before = strings (v["beforeFilter"]);
            const auto after = strings (v["afterAmp"]);
            std::set<int> beforeDests, afterDests;
            for (const auto* e : entries)
            {
                if (!has (*e, "syn.env3.attack"))
                    continue;
                const auto env = positionOf (*e, "syn.env3.attack");
                // Ahead means before the filter's first value, behind means after the amp release.
                // Comparing each flag with list membership checks both directions: a listed preset
                // must stand there, and an unlisted one must not.
                const bool ahead = env < positionOf (*e, "syn.flt.mode");
                const bool behind = env > positionOf (*e, "syn.amp.release");
                EXPECT_EQ (ahead, before.contains (e->meta.id)) << e->meta.id;
                EXPECT_EQ (behind, after.contains (e->meta.id)) << e->meta.id;
                (ahead ? beforeDests : afterDests).insert ((int)get (*e, "syn.env3.dest"));
                // Envelope 4 must precede the filter even where envelope 3 comes after the amp, so
                // its destination joins the "before" set in either case.
                if (has (*e, "syn.env4.attack"))
                {
                    EXPECT_LT (positionOf (*e, "syn.env4.attack"), positionOf (*e, "syn.flt.mode")) << e->meta.id;
                    beforeDests.insert ((int)get (*e, "syn.env4.dest"));
                }
            }
            // Set equality asks for more than permission: each listed destination must be used at
            // least once and no other may occur. Repeated use of one destination counts once.
            EXPECT_EQ (beforeDests, ints (v["beforeDests"]));
            EXPECT_EQ (afterDests, ints (v["afterDests"]));
            return;
        }
        if (fact == "own:destinations")
        {
            // One allowed list covers the matrix slots and the modulators that store a destination
            // of their own. Here a listed destination may remain unused.
            const auto allowed = ints (v["allowed"]);
            for (const auto* e : entries)
            {
                for (const auto& r : routesOf (*e))
                    EXPECT_EQ (allowed.count (r.dest), 1u) << e->meta.id << " slot " << r.slot;
                for (const auto* id : { "syn.env3.dest", "syn.env4.dest", "syn.lfo2.dest" })
                    if (has (*e, id))
                        EXPECT_EQ (allowed.count ((int)get (*e, id)), 1u) << e->meta.id << " " << id;
            }
            return;
        }
        if (fact == "own:matrixSources")
        {
            const auto allowed = ints (v["allowed"]);
            int velocity = 0;
            for (const auto* e : entries)
                for (const auto& r : routesOf (*e))
                {
                    EXPECT_EQ (allowed.count (r.source), 1u) << e->meta.id << " slot " << r.slot;
                    EXPECT_EQ (get (*e, "syn.mtx" + juce::String (r.slot) + ".via"), 0.0f) << e->meta.id;
                    // Source 9 is velocity. Every such route must use the single slot given in the
                    // data, and since a preset yields one route per slot, the total below is also
                    // the number of presets with a velocity route.
                    if (r.source == 9)
                    {
                        ++velocity;
                        EXPECT_EQ (r.slot, (int)v["velocitySlot"]) << e->meta.id;
                    }
                }
            EXPECT_EQ (velocity, (int)v["velocity"]);
            return;
        }
        if (fact == "own:lfos")
        {
            const auto shapes = ints (v["shapes"]);
            for (const auto* e : entries)
                for (int lfo = 1; lfo <= 4; ++lfo)
                {
                    // All four LFOs are probed although one index is expected, so an LFO set up
                    // under another number fails the index check instead of being overlooked. Sync
                    // 0 is what the builder's lfo() writes, as opposed to syncedLfo().
                    const auto prefix = "syn.lfo" + juce::String (lfo) + ".";
                    if (!has (*e, prefix + "shape"))
                        continue;
                    EXPECT_EQ (lfo, (int)v["index"]) << e->meta.id;
                    EXPECT_EQ (get (*e, prefix + "mode"), number (v["mode"])) << e->meta.id;
                    EXPECT_EQ (get (*e, prefix + "sync"), 0.0f) << e->meta.id;
                    EXPECT_EQ (shapes.count ((int)get (*e, prefix + "shape")), 1u) << e->meta.id;
                }
            return;
        }
        if (fact == "own:effects")
        {
            std::map<int, int> divisions;
            for (const auto* e : entries)
            {
                if (has (*e, "syn.fx.delay.on"))
                {
                    EXPECT_EQ (get (*e, "syn.fx.delay.pingpong"), number (v["pingpong"])) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.fx.delay.sync"), 1.0f) << e->meta.id;
                    ++divisions[(int)get (*e, "syn.fx.delay.division")];
                }
                if (has (*e, "syn.fx.reverb.on"))
                    EXPECT_EQ (get (*e, "syn.fx.reverb.width"), number (v["reverbWidth"])) << e->meta.id;
            }
            auto* want = v["divisions"].getDynamicObject();
            // The sizes must be compared before the loop, because divisions[division] inserts a
            // zero entry for a missing key and would make the map grow. Equal sizes plus a
            // positive count for each wanted division mean that both sides have the same keys.
            EXPECT_EQ (divisions.size(), (size_t)want->getProperties().size());
            for (const auto& p : want->getProperties())
            {
                const auto division = p.name.toString().getIntValue();
                EXPECT_GT (divisions[division], 0) << "division " << division;
                // A null in the data means that the division must occur but its number of presets
                // is not fixed.
                if (!p.value.isVoid())
                    EXPECT_EQ (divisions[division], (int)p.value) << "division " << division;
            }
            return;
        }
        if (fact == "own:brightness")
        {
            const auto amounts = ints (v["amounts"]);
            int named = 0;
            for (const auto* e : entries)
                for (int m = 1; m <= 2; ++m)
                    if (e->meta.macroNames[(size_t)m - 1] == "Brightness")
                    {
                        ++named;
                        int routes = 0;
                        const auto id = juce::Identifier (e->meta.id);
                        // Macro m drives the matrix as source 16 + m, so Macro 1 is 17 and Macro 2
                        // is 18. A macro with this name must have exactly one route, which the
                        // count after the loop enforces.
                        for (const auto& r : routesOf (*e))
                            if (r.source == 16 + m)
                            {
                                ++routes;
                                EXPECT_EQ (r.dest, (int)v["dest"]) << e->meta.id;
                                // A listed preset has its own exact amount. For the others the
                                // rounding test is needed because the set holds integers: 30.5
                                // cast to int would otherwise pass as 30.
                                if (v["other"].hasProperty (id))
                                    EXPECT_EQ (r.amount, number (v["other"][id])) << e->meta.id;
                                else
                                    EXPECT_TRUE (r.amount == std::round (r.amount) &&
                                                 amounts.count ((int)r.amount) == 1)
                                        << e->meta.id << " amount " << r.amount;
                            }
                        EXPECT_EQ (routes, 1) << e->meta.id;
                    }
            EXPECT_EQ (named, (int)v["count"]);
            return;
        }
        if (fact == "own:secondMacroTarget")
        {
            // Each property maps a preset id to its full list of routes in slot order, each
            // written as slot, source and, optionally, destination and amount.
            for (const auto& p : v.getDynamicObject()->getProperties())
            {
                const auto id = p.name.toString();
                const auto& e = entryOf (id);
                const auto routes = routesOf (e);
                // The sizes must agree before the loop pairs routes by index; a mismatch ends the
                // whole fact, including the slot 6 check below.
                ASSERT_EQ (routes.size(), (size_t)p.value.getArray()->size()) << id;
                for (size_t k = 0; k < routes.size(); ++k)
                {
                    const auto& w = p.value[(int)k];
                    EXPECT_EQ (routes[k].slot, (int)w[0]) << id;
                    EXPECT_EQ (routes[k].source, (int)w[1]) << id;
                    // A null holds the destination's place so that an amount can still follow it:
                    // a row of 5, 17, null, 20 checks slot, source and amount but not the
                    // destination.
                    if (w.size() > 2 && !w[2].isVoid())
                        EXPECT_EQ (routes[k].dest, (int)w[2]) << id << " slot " << routes[k].slot;
                    if (w.size() > 3)
                        EXPECT_EQ (routes[k].amount, number (w[3])) << id << " slot " << routes[k].slot;
                }
            }
            // Nobody else reaches slot 6.
            expectIds (idsWhere ([] (const PresetEntry& e) { return has (e, "syn.mtx6.source"); }),
                       juce::StringArray ("PL-03"), "slot 6");
            return;
        }
        if (fact == "own:fractions")
        {
            // The data is nested two deep, preset id and then value id, and each number is
            // compared exactly after narrowing to float.
            for (const auto& p : v.getDynamicObject()->getProperties())
            {
                const auto id = p.name.toString();
                const auto& e = entryOf (id);
                for (const auto& value : p.value.getDynamicObject()->getProperties())
                    EXPECT_EQ (get (e, value.name.toString()), number (value.value))
                        << id << " " << value.name.toString();
            }
            return;
        }
        ADD_FAILURE() << "no check for this fact";
    }

    TEST (PlucksTables, EveryOwnFactHolds)
    {
        int checked = 0;
        for (const auto& f : *factoryFacts()["facts"].getArray())
            if (f["category"].toString() == "PL" && f["fact"].toString().startsWith ("own:"))
            {
                // An ASSERT that fails inside the call leaves only that call, so the remaining
                // facts are still checked.
                checkOwnFact (f["fact"].toString(), f["value"]);
                ++checked;
            }
        // Without this, data with no matching fact would let the test pass with nothing checked.
        EXPECT_GT (checked, 0);
    }

    // Every macro target counted by destination (PL-03's second target aside), and the ranges of the
    // presets the text names.
    TEST (PlucksTables, MacroDestinationsAndNamedRanges)
    {
        const auto& rm = factoryFacts()["rangesAndMacroNames"]["PL"];
        std::map<int, int> dests, want;
        for (const auto* e : plucks())
        {
            // The set is fresh for each preset and lets only a macro's first route, in slot order,
            // be counted. Routes 17 to 25, 17 to 10 and 18 to 11 would count destinations 25 and
            // 11 only.
            std::set<int> seen;
            for (const auto& r : routesOf (*e))
                if (r.source >= 17 && seen.insert (r.source).second)
                    ++dests[r.dest];
        }
        for (const auto& p : rm["macroDestinations"].getDynamicObject()->getProperties())
            want[p.name.toString().getIntValue()] = (int)p.value;
        EXPECT_EQ (dests, want);

        auto* named = rm["rangeOf"].getDynamicObject();
        ASSERT_NE (named, nullptr);
        // Presets listed under rangeOf must show their own range, and every other one the common
        // C3-C6.
        for (const auto* e : plucks())
            EXPECT_EQ (e->meta.range, named->hasProperty (juce::Identifier (e->meta.id))
                                          ? named->getProperty (juce::Identifier (e->meta.id)).toString()
                                          : juce::String ("C3-C6"))
                << e->meta.id;
    }

    // The texts of every entry: unique subcategories, no sequence, and the one preset without effects.
    TEST (PlucksTables, EntriesCarryNoSequenceAndArcadeCoinNoEffect)
    {
        std::set<juce::String> subcategories;
        for (const auto* e : plucks())
        {
            EXPECT_TRUE (subcategories.insert (e->meta.subcategory).second) << e->meta.id;
            // The builder's sequence() adds a child to extra, and both sequence() and
            // arpeggiator() write syn.perf.mode, so these two lines together exclude either kind
            // of pattern.
            EXPECT_EQ (e->extra->getNumChildElements(), 0) << e->meta.id;
            EXPECT_FALSE (has (*e, "syn.perf.mode")) << e->meta.id;
            EXPECT_TRUE (e->meta.range.isNotEmpty()) << e->meta.id;
        }
        const auto& coin = entryOf ("PL-15");
        // The mere presence of a switch fails, whatever its value: an effect written as off would
        // count as well.
        for (const auto& v : coin.values)
            EXPECT_FALSE (v.id.startsWith ("syn.fx.") && v.id.endsWith (".on")) << v.id;
        // PL-01's routes: velocity, then its two macros.
        const auto routes = routesOf (entryOf ("PL-01"));
        // The size is asserted first because the lines below index the routes, which routesOf
        // returns in slot order.
        ASSERT_EQ (routes.size(), 3u);
        EXPECT_EQ (routes[0].source, 9);
        EXPECT_EQ (routes[1].source, 17);
        EXPECT_EQ (routes[1].dest, 25);
        EXPECT_EQ (routes[2].dest, 10);
        EXPECT_EQ (routes[2].amount, -30.0f);
    }

} // namespace
} // namespace solvantrix
