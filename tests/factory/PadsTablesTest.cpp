// The Pads rules the shared table checks do not cover: voices, filter and envelope ranges, the reverb,
// the macro naming rules, the slots the macros take, the silent modulators and the order of calls. The
// expected values are the Pads facts of the test data, each resting on a phrase of the text.

#include "FactoryData.h"
#include "presets/factory/PresetBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // One modulation matrix slot as an entry lists it. The entry stores floats, so source and dest
    // are cast back to whole numbers.
    struct Route
    {
        int slot, source, dest;
        float amount;
    };

    // Collects slots 3 to 16 in rising slot order, whatever order the values are listed in, and
    // firstRouteOfMacro relies on that. A slot counts as used when its source is listed. Slots 1
    // and 2 are left out, so the route counts below do not include them.
    std::vector<Route> routesOf (const PresetEntry& e)
    {
        std::vector<Route> routes;
        for (int slot = 3; slot <= 16; ++slot)
        {
            const auto prefix = "syn.mtx" + juce::String (slot) + ".";
            if (has (e, prefix + "source"))
                routes.push_back ({ slot, (int)get (e, prefix + "source"), (int)get (e, prefix + "dest"),
                                    get (e, prefix + "amount") });
        }
        return routes;
    }

    // The first slot a macro routes: the one its own `macro` call filled.
    const Route* firstRouteOfMacro (const std::vector<Route>& routes, int number)
    {
        // Macro N is source 16 + N, so macro 1 is 17 and macro 8 is 24. With sources 17, 18 and 18
        // in slots 3, 4 and 5, macro 2 yields slot 4. The pointer refers into the caller's vector,
        // which has to outlive it.
        for (const auto& r : routes)
            if (r.source == 16 + number)
                return &r;
        return nullptr;
    }

    std::vector<const PresetEntry*> pads()
    {
        return entriesOf ("PD");
    }

    // Returns the IDs sorted, because expectIds sorts only the wanted list and then compares the
    // two as joined text.
    juce::StringArray idsWhere (const std::function<bool (const PresetEntry&)>& test)
    {
        juce::StringArray ids;
        for (const auto* e : pads())
            if (test (*e))
                ids.add (e->meta.id);
        ids.sort (false);
        return ids;
    }

    // The order of IDs in the test data does not matter, but got is compared in the order it
    // arrives. Joining makes a missing, extra or repeated ID fail, with both full lists in the
    // message.
    void expectIds (const juce::StringArray& got, const juce::var& want, const juce::String& what)
    {
        auto b = strings (want);
        b.sort (false);
        EXPECT_EQ (got.joinIntoString (","), b.joinIntoString (",")) << what;
    }

    // Facts are narrowed to float before an exact comparison with a stored value. A double 0.1 and
    // a float 0.1f are not equal, but after the cast they are.
    float num (const juce::var& v)
    {
        return (float)(double)v;
    }

    // A value of every Pads preset lies within [low, high] and both ends are reached.
    void expectRangeReached (const juce::String& id, const juce::var& range)
    {
        // The start values are meant to lie beyond what a parameter holds, so the first pad
        // replaces both. Without a pad they would stay and fail the two checks at the end.
        float lowest = 1.0e9f, highest = -1.0e9f;
        for (const auto* e : pads())
        {
            const auto x = get (*e, id);
            EXPECT_GE (x, num (range[0])) << e->meta.id << " " << id;
            EXPECT_LE (x, num (range[1])) << e->meta.id << " " << id;
            lowest = std::min (lowest, x);
            highest = std::max (highest, x);
        }
        // Exact equality makes the range tight: widening it in the test data fails just as a pad
        // outside it does.
        EXPECT_EQ (lowest, num (range[0])) << id << ": the lowest value is not reached";
        EXPECT_EQ (highest, num (range[1])) << id << ": the highest value is not reached";
    }

    // Rank of a value's ID in the order the presets' calls come in: sources, direct level sets, unison,
    // filter, filter envelope, amplitude envelope, modulators, voices, analog DNA, effects, macros, trim.
    double callRank (const PresetEntry& e, const juce::String& id, bool carriedByTable)
    {
        // Ranks a matrix slot by what drives it, not by its number, so the source, dest and amount
        // of one slot share a rank.
        auto slotRank = [&] (const juce::String& slotId)
        {
            // Cuts the slot number out of the ID: "syn.mtx12.amount" becomes "12.amount", then
            // "12".
            const auto slot =
                slotId.fromFirstOccurrenceOf ("syn.mtx", false, false).upToFirstOccurrenceOf (".", false, false);
            // The source is looked up in the whole entry, so the rank is the same even when the
            // value being ranked is listed before the source.
            const auto source = (int)get (e, "syn.mtx" + slot + ".source");
            if (source >= 17 && source <= 24)
                return 10.0 + (source - 16) * 0.01; // macro N and its targets, in macro order
            // Plain routings count as modulators: slot 2 comes first at 6.0, the others at 6.1,
            // both ahead of envelope 4 at 6.2 and the LFOs at 6.3.
            return slot == "2" ? 6.0 : 6.1;
        };
        // In a pad carried by a table, oscillator 1's level comes before everything else. This
        // test has to precede the oscillator loop, which would rank the same ID 0.1.
        if (id == "syn.mix.osc1" && carriedByTable)
            return 0.0;
        // Oscillator 4 moves up to 0.05 only in a carried pad. Elsewhere its values fall through
        // to the loop below and rank 0.4, after oscillators 1 to 3.
        if (id.startsWith ("syn.wt.") || id == "syn.mix.wt" || (carriedByTable && id.startsWith ("syn.osc4.")) ||
            (carriedByTable && id == "syn.mix.osc4"))
            return 0.05;
        // The dot after the number belongs to the match, while the level has to match as a whole
        // ID.
        for (int osc = 1; osc <= 4; ++osc)
            if (id.startsWith ("syn.osc" + juce::String (osc) + ".") || id == "syn.mix.osc" + juce::String (osc))
                return osc * 0.1;
        // Only the ranks matter here, not the order of the rows, as no prefix in the table is the
        // start of another. Values that share a rank, such as those of two LFOs, may be listed in
        // any order among themselves.
        const std::pair<const char*, double> prefixes[] = {
            { "syn.mix.sub", 1.0 },     { "syn.sub.", 1.0 },      { "syn.mix.noise", 1.1 },  { "syn.mix.ring", 1.2 },
            { "syn.mod.fm", 1.3 },      { "syn.uni.", 2.0 },      { "syn.flt.", 3.0 },       { "syn.fenv.", 4.0 },
            { "syn.amp.", 5.0 },        { "syn.env4.", 6.2 },     { "syn.lfo", 6.3 },        { "syn.voice.", 7.0 },
            { "syn.dna.", 8.0 },        { "syn.fx.width.", 9.0 }, { "syn.fx.chorus.", 9.1 }, { "syn.fx.phaser.", 9.2 },
            { "syn.fx.flanger.", 9.3 }, { "syn.fx.delay.", 9.4 }, { "syn.fx.reverb.", 9.5 }, { "syn.fx.eq.", 9.6 },
            { "syn.fx.trim", 20.0 },
        };
        for (const auto& [prefix, rank] : prefixes)
            if (id.startsWith (prefix))
                return rank;
        // The macro's own value gets the rank of its slots: "syn.macro2" gives 10.02, as does a
        // slot with source 18. The two may mix freely, but all of them have to come before macro 3
        // at 10.03.
        if (id.startsWith ("syn.macro"))
            return 10.0 + id.getTrailingIntValue() * 0.01;
        if (id.startsWith ("syn.mtx"))
            return slotRank (id);
        return -1.0; // no call of a pad writes it
    }

    // The first value whose call comes too early, or nothing. Amber Hall's LFO follows its macros and
    // Glass Lantern's FM amount sits between oscillator 3 and the digital oscillator.
    juce::String orderViolation (const PresetEntry& e, const juce::StringArray& lfoLate,
                                 const juce::StringArray& fmEarly)
    {
        // Oscillator 1's level is listed but its wave is not, which marks a pad whose first source
        // is the wavetable or oscillator 4. The firstSource check tests the same pattern.
        const bool carried = has (e, "syn.mix.osc1") && !has (e, "syn.osc1.wave");
        // The start lies below every accepted rank, so the first value cannot count as out of
        // order.
        double previous = -1.0;
        juce::String previousId = "the start";
        for (const auto& value : e.values)
        {
            auto rank = callRank (e, value.id, carried);
            // 11.0 places the LFO after the last macro, at 10.08, and still before the trim at
            // 20.0.
            if (lfoLate.contains (e.meta.id) && value.id.startsWith ("syn.lfo"))
                rank = 11.0;
            // 0.35 falls between oscillator 3 at 0.3 and oscillator 4 at 0.4. Without the
            // exception FM ranks 1.3, and the oscillator 4 values after it would be reported.
            if (fmEarly.contains (e.meta.id) && value.id == "syn.mod.fm")
                rank = 0.35;
            if (rank < 0.0)
                return value.id + " is written by no call of a pad";
            // Only a falling rank is a violation; equal ranks pass. The message names the value at
            // which the rank drops, which need not be the one that was misplaced.
            if (rank < previous)
                return value.id + " comes after " + previousId;
            previous = rank;
            previousId = value.id;
        }
        return {};
    }

    // Runs the check that belongs to one fact. The shape of v differs from fact to fact: a number
    // pair, a list of IDs or an object keyed by preset ID. Every branch returns, so a fact name
    // without a branch reaches the failure at the end instead of passing unnoticed.
    void checkPadsFact (const juce::String& fact, const juce::var& v)
    {
        SCOPED_TRACE (fact.toStdString());
        const auto entries = pads();
        // Many checks below loop over the pads and would pass on an empty list, so the size is
        // settled first.
        ASSERT_EQ (entries.size(), 35u);

        if (fact == "poly")
        {
            // The test data gives the 12-voice pads as a number only, while the 16 and 8-voice
            // pads are listed by ID.
            EXPECT_EQ (idsWhere ([] (const PresetEntry& e) { return get (e, "syn.voice.count") == 12.0f; }).size(),
                       (int)v["12"]);
            expectIds (idsWhere ([] (const PresetEntry& e) { return get (e, "syn.voice.count") == 16.0f; }), v["16"],
                       "16 voices");
            expectIds (idsWhere ([] (const PresetEntry& e) { return get (e, "syn.voice.count") == 8.0f; }), v["8"],
                       "8 voices");
            for (const auto* e : entries)
                EXPECT_EQ (get (*e, "syn.voice.mode"), 0.0f) << e->meta.id;
            return;
        }
        if (fact == "filter")
        {
            int withEnvelope = 0;
            for (const auto* e : entries)
            {
                EXPECT_EQ (get (*e, "syn.flt.drive"), num (v["drive"])) << e->meta.id;
                // A listed attack is the sign that the pad uses the filter envelope. Such a pad
                // needs an amount other than zero; the rest have to hold the fixed amount from the
                // test data.
                if (has (*e, "syn.fenv.attack"))
                {
                    ++withEnvelope;
                    EXPECT_NE (get (*e, "syn.flt.envAmount"), 0.0f) << e->meta.id << ": the envelope sets the amount";
                }
                else
                    EXPECT_EQ (get (*e, "syn.flt.envAmount"), num (v["envAmount"])) << e->meta.id;
            }
            EXPECT_EQ (withEnvelope, (int)v["filterEnvelope"]);
            return;
        }
        if (fact == "notch")
        {
            juce::StringArray want;
            // Only the property names, which are preset IDs, are used here. The values stored
            // under them are not read.
            for (const auto& p : v.getDynamicObject()->getProperties())
                want.add (p.name.toString());
            expectIds (idsWhere ([] (const PresetEntry& e) { return get (e, "syn.flt.mode") == 5.0f; }),
                       juce::var (want), "notch");
            return;
        }
        if (fact == "ampEnvelope")
        {
            std::set<float> sustains;
            for (const auto* e : entries)
                sustains.insert (get (*e, "syn.amp.sustain"));
            std::set<float> allowed;
            for (const auto& s : *v["sustain"].getArray())
                allowed.insert (num (s));
            // Comparing sets works both ways: a sustain outside the list fails, and so does a
            // listed sustain that no pad uses.
            EXPECT_EQ (sustains, allowed) << "sustain 85, 90 or 95, each in use";
            expectRangeReached ("syn.amp.attack", v["attack"]);
            expectRangeReached ("syn.amp.release", v["release"]);
            return;
        }
        if (fact == "reverb")
        {
            for (const auto* e : entries)
            {
                EXPECT_EQ (get (*e, "syn.fx.reverb.on"), 1.0f) << e->meta.id;
                EXPECT_EQ (get (*e, "syn.fx.reverb.width"), num (v["width"])) << e->meta.id;
            }
            expectRangeReached ("syn.fx.reverb.size", v["size"]);
            expectRangeReached ("syn.fx.reverb.mix", v["mix"]);
            return;
        }
        if (fact == "lfoCalls")
        {
            int most = 0;
            for (const auto* e : entries)
            {
                int calls = 0;
                // An LFO counts when its sync is listed as 0. The fallback of 1 keeps an LFO
                // without a listed sync out of the count.
                for (int lfo = 1; lfo <= 4; ++lfo)
                    calls += get (*e, "syn.lfo" + juce::String (lfo) + ".sync", 1.0f) == 0.0f ? 1 : 0;
                EXPECT_LE (calls, (int)v["most"]) << e->meta.id;
                most = std::max (most, calls);
            }
            // The limit has to be reached as well: if it is 2, a pad with 3 fails above, and
            // having no pad with 2 fails here.
            EXPECT_EQ (most, (int)v["most"]);
            return;
        }
        if (fact == "brightness")
        {
            int named = 0, asMacro1 = 0;
            juce::StringArray asMacro2;
            for (const auto* e : entries)
            {
                const auto routes = routesOf (*e);
                for (int m = 1; m <= 8; ++m)
                {
                    // Macros count from 1, their names from index 0.
                    if (e->meta.macroNames[(size_t)m - 1] != "Brightness")
                        continue;
                    ++named;
                    asMacro1 += m == 1 ? 1 : 0;
                    if (m == 2)
                        asMacro2.add (e->meta.id);
                    // Only the macro's first slot is held to the rule, so further targets of a
                    // Brightness macro are free.
                    const auto* r = firstRouteOfMacro (routes, m);
                    ASSERT_NE (r, nullptr) << e->meta.id;
                    EXPECT_EQ (r->dest, (int)v["dest"]) << e->meta.id;
                    EXPECT_GE (r->amount, num (v["amount"][0])) << e->meta.id;
                    EXPECT_LE (r->amount, num (v["amount"][1])) << e->meta.id;
                }
            }
            EXPECT_EQ (named, (int)v["count"]);
            EXPECT_EQ (asMacro1, (int)v["macro1"]);
            expectIds (asMacro2, v["macro2"], "Brightness as macro 2");
            return;
        }
        if (fact == "macroDest")
        {
            const auto contains = strings (v["contains"]);
            const auto names = strings (v["names"]);
            std::set<juce::String> seen;
            for (const auto* e : entries)
            {
                const auto routes = routesOf (*e);
                for (int m = 1; m <= 8; ++m)
                {
                    const auto& name = e->meta.macroNames[(size_t)m - 1];
                    // A macro falls under the rule if its name is in the list exactly or contains
                    // one of the words, so one word can cover several names.
                    bool ruled = names.contains (name);
                    for (const auto& word : contains)
                        ruled = ruled || name.contains (word);
                    // Unnamed macros are skipped here, before the check that a ruled macro has a
                    // route.
                    if (name.isEmpty() || !ruled)
                        continue;
                    seen.insert (name);
                    const auto* r = firstRouteOfMacro (routes, m);
                    ASSERT_NE (r, nullptr) << e->meta.id << " " << name;
                    EXPECT_EQ (r->dest, (int)v["dest"]) << e->meta.id << " " << name;
                    // A macro that speeds up LFO 2 needs LFO 2 running freely, or it does nothing.
                    if (r->dest == 28)
                    {
                        EXPECT_TRUE (has (*e, "syn.lfo2.shape")) << e->meta.id << " " << name;
                        EXPECT_EQ (get (*e, "syn.lfo2.sync"), 0.0f) << e->meta.id << " " << name;
                        EXPECT_NE (get (*e, "syn.lfo2.amount"), 0.0f) << e->meta.id << " " << name;
                    }
                    // The amount is optional in the test data; without it only the destination is
                    // checked.
                    if (v.hasProperty ("amount"))
                    {
                        EXPECT_EQ (r->amount, num (v["amount"])) << e->meta.id << " " << name;
                    }
                }
            }
            // Each exact name has to occur in at least one pad, so a renamed macro cannot slip out
            // of the rule. The words in contains carry no such demand.
            for (const auto& name : names)
                EXPECT_EQ (seen.count (name), 1u) << name << " is not a macro of the category";
            return;
        }
        if (fact == "macroSlots")
        {
            // Pairs "slot:macro number" in slot order; plain routings left out.
            auto macroPairs = [] (const PresetEntry& e)
            {
                juce::StringArray pairs;
                for (const auto& r : routesOf (e))
                    if (r.source >= 17 && r.source <= 24)
                        pairs.add (juce::String (r.slot) + ":" + juce::String (r.source - 16));
                return pairs;
            };
            auto wanted = [] (const juce::var& flat)
            {
                juce::StringArray pairs;
                // The test data stores the pairs flat: 3, 1, 4, 2 becomes "3:1 4:2".
                for (int i = 0; i + 1 < flat.size(); i += 2)
                    pairs.add (flat[i].toString() + ":" + flat[i + 1].toString());
                return pairs;
            };
            for (const auto* e : entries)
            {
                // Presets with their own layout are keyed by ID in the test data; the others share
                // one entry.
                const auto id = juce::Identifier (e->meta.id);
                // Every other preset: macro 1 in slot 3, macro 2 in slot 4, no further macro.
                EXPECT_EQ (macroPairs (*e).joinIntoString (" "),
                           wanted (v.hasProperty (id) ? v[id] : v["others"]).joinIntoString (" "))
                    << e->meta.id;
                if (!v.hasProperty (id))
                {
                    // The pair comparison ignores plain routings, so this count adds that a preset
                    // without its own layout has none in slots 3 to 16.
                    EXPECT_EQ (routesOf (*e).size(), 2u) << e->meta.id;
                }
            }
            return;
        }
        if (fact == "secondTarget")
        {
            for (const auto& p : v.getDynamicObject()->getProperties())
                for (const auto* e : entries)
                    if (e->meta.id == p.name.toString())
                    {
                        std::vector<std::pair<int, float>> got, want;
                        // Source 18 is macro 2. Its targets are gathered in slot order, so the
                        // test data has to list them in that order too.
                        for (const auto& r : routesOf (*e))
                            if (r.source == 18)
                                got.push_back ({ r.dest, r.amount });
                        for (const auto& t : *p.value.getArray())
                            want.push_back ({ (int)t[0], num (t[1]) });
                        EXPECT_EQ (got, want) << e->meta.id;
                        // The last used slot is 5, so nothing is routed in slots 6 to 16.
                        EXPECT_EQ (routesOf (*e).back().slot, 5) << e->meta.id;
                    }
            return;
        }
        if (fact == "firstSource")
        {
            const auto table = strings (v["table"]);
            for (const auto* e : entries)
            {
                if (table.contains (e->meta.id))
                {
                    // In these pads oscillator 1 has no wave and its level is set to zero, so the
                    // sound has to come from the wavetable or oscillator 4, one of which must be
                    // listed.
                    EXPECT_FALSE (has (*e, "syn.osc1.wave")) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.mix.osc1"), 0.0f) << e->meta.id;
                    EXPECT_TRUE (has (*e, "syn.wt.table") || has (*e, "syn.osc4.phase")) << e->meta.id;
                }
                else
                {
                    EXPECT_TRUE (has (*e, "syn.osc1.wave")) << e->meta.id << " sounds oscillator 1 first";
                    // The fallback of 0 makes a pad fail when the level is not listed at all.
                    EXPECT_GT (get (*e, "syn.mix.osc1", 0.0f), 0.0f) << e->meta.id;
                }
            }
            return;
        }
        if (fact == "keepsOscillator2")
        {
            for (const auto* e : entries)
                if (strings (v["with"]).contains (e->meta.id))
                {
                    // Here oscillator 1 is silenced while oscillator 2 stays audible, and the
                    // synthesis text has to open with the analog part.
                    EXPECT_EQ (get (*e, "syn.mix.osc1"), 0.0f) << e->meta.id;
                    EXPECT_GT (get (*e, "syn.mix.osc2", 0.0f), 0.0f) << e->meta.id;
                    EXPECT_TRUE (e->meta.synthesis.startsWith ("Analog subtractive, ")) << e->meta.id;
                }
            return;
        }
        if (fact == "silentModulator")
        {
            for (const auto* e : entries)
                if (e->meta.id == v["id"].toString())
                {
                    // The oscillator is set up with a wave but has a level of zero, so it is not
                    // heard directly. It acts through the parameter named in "through", which has
                    // to be above zero.
                    const auto osc = juce::String ((int)v["osc"]);
                    ASSERT_TRUE (has (*e, "syn.osc" + osc + ".wave")) << e->meta.id;
                    EXPECT_EQ (get (*e, "syn.mix.osc" + osc), 0.0f) << e->meta.id;
                    if (v.hasProperty ("wave"))
                    {
                        EXPECT_EQ (get (*e, "syn.osc" + osc + ".wave"), num (v["wave"])) << e->meta.id;
                    }
                    if (v.hasProperty ("octave"))
                    {
                        EXPECT_EQ (get (*e, "syn.osc" + osc + ".octave"), num (v["octave"])) << e->meta.id;
                    }
                    EXPECT_GT (get (*e, v["through"].toString(), 0.0f), 0.0f) << e->meta.id;
                }
            return;
        }
        if (fact == "callOrder")
        {
            // The two lists name the pads whose LFO or FM call is allowed out of the usual place.
            // An empty result means the order holds.
            for (const auto* e : entries)
                EXPECT_EQ (orderViolation (*e, strings (v["lfoAfterMacros"]), strings (v["fmBeforeDigital"])), "")
                    << e->meta.id;
            return;
        }
        ADD_FAILURE() << "no check for this fact";
    }

    TEST (PadsTables, EveryPadsRuleHolds)
    {
        const auto* facts = factoryFacts()["padsFacts"].getArray();
        // Facts that are missing or empty fail here; otherwise the loop would have nothing to run
        // and the test would pass.
        ASSERT_NE (facts, nullptr);
        ASSERT_FALSE (facts->isEmpty());
        // A fatal assertion inside checkPadsFact leaves only that call, so the remaining facts are
        // still checked.
        for (const auto& f : *facts)
            checkPadsFact (f["fact"].toString(), f["value"]);
    }

    // Finishing a pad never brightens it: the stored values stay as the filter call left them.
    TEST (PadsTables, NoPadIsBrightened)
    {
        for (const auto* e : pads())
        {
            // The call works on a copy, which leaves the stored entry as the reference. The size
            // shows a value added or removed, the cutoff a changed one; other values are not
            // compared.
            auto copy = *e;
            PresetBuilder::brightenBass (copy);
            ASSERT_EQ (copy.values.size(), e->values.size()) << e->meta.id;
            EXPECT_EQ (get (copy, "syn.flt.cutoff"), get (*e, "syn.flt.cutoff")) << e->meta.id;
            EXPECT_LT (get (*e, "syn.flt.cutoff"), 20000.0f) << e->meta.id;
        }
    }

    // The order check on a real pad with one call moved: the reverb ahead of the chorus, the poly voices
    // behind the effects, a value no pad call writes.
    TEST (PadsTables, OrderCheckFindsAMovedCall)
    {
        const auto& amber = managerList()[(size_t)categoryIndexes ("PD").front()];
        ASSERT_EQ (amber.meta.id, "PD-01");
        // The same entry passes with the LFO exception and fails without it, which shows that the
        // exception is needed and takes effect.
        EXPECT_EQ (orderViolation (amber, { "PD-01" }, {}), "");
        EXPECT_NE (orderViolation (amber, {}, {}), "") << "its LFO follows the macros";

        // Takes one value out of a copy, puts it in front of another and returns the verdict. Both
        // IDs have to be listed in the entry, since the search results are used directly.
        auto moved = [&] (const juce::String& id, const juce::String& before)
        {
            PresetEntry e = amber;
            const auto from = std::find_if (e.values.begin(), e.values.end(), [&] (auto& v) { return v.id == id; });
            const auto value = *from;
            e.values.erase (from);
            // The target is searched only after the erase, because erasing from the vector
            // invalidates iterators behind the removed element.
            const auto to = std::find_if (e.values.begin(), e.values.end(), [&] (auto& v) { return v.id == before; });
            e.values.insert (to, value);
            return orderViolation (e, { "PD-01" }, {});
        };
        // Reverb ranks 9.5 and chorus 9.1, so the drop shows at the chorus value, and the message
        // names that one although the reverb value was moved.
        EXPECT_EQ (moved ("syn.fx.reverb.size", "syn.fx.chorus.on"), "syn.fx.chorus.on comes after syn.fx.reverb.size");
        // The voice count ranks 7.0 and now follows the effects, which rank 9.0 to 9.6.
        EXPECT_NE (moved ("syn.voice.count", "syn.macro1"), "");
        EXPECT_NE (moved ("syn.osc3.wave", "syn.osc2.wave"), "");
        // A slot driven by a macro ranks at least 10.01, so the reverb value at 9.5 behind it is
        // reported.
        EXPECT_NE (moved ("syn.mtx3.source", "syn.fx.reverb.on"), "") << "a macro slot among the effects";

        PresetEntry foreign = amber;
        // The arpeggiator ID matches no prefix, so callRank returns -1 and the value is reported
        // as foreign before its position is compared.
        foreign.values.insert (foreign.values.begin() + 3, { "syn.arp.pattern", 1.0f });
        EXPECT_EQ (orderViolation (foreign, { "PD-01" }, {}), "syn.arp.pattern is written by no call of a pad");
    }

} // namespace
} // namespace solvantrix
