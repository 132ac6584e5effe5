// The factory list as a real processor's manager holds it, against the facts taken from the text.

#include "presets/factory/FactoryCatalogue.h"

#include "FactoryData.h"
#include "core/SolvantrixAudioProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // How many presets the roster of the text holds in the categories built so far.
    int builtPresetCount()
    {
        // A roster that is missing or not an array gives a null pointer here, so the count stays 0
        // instead of failing on the spot; the size checks that use this number then fail for the
        // caller.
        int count = 0;
        if (auto* roster = factoryFacts()["roster"].getArray())
            for (const auto& row : *roster)
                count += isBuilt (row["id"].toString()) ? 1 : 0;
        return count;
    }

    // Fixes the order of the manager's list, because the other tests and the host's program
    // numbers address presets by position. Init holds index 0 and the factory categories follow as
    // unbroken blocks, so inserting or removing one preset moves everything behind it.
    TEST (FactoryCatalogue, CategoriesInitAndPositions)
    {
        const auto& categories = getPresetCategories();
        ASSERT_EQ (categories.size(), 12);
        EXPECT_EQ (categories[0], "Init");
        EXPECT_EQ (categories[9], "FX & Sound Design");
        EXPECT_EQ (categories[11], "User");
        // Comparing addresses shows that both calls return the same object. A list built anew for
        // each call would have equal contents and still fail here.
        EXPECT_EQ (&categories, &getPresetCategories());

        const auto& list = managerList();
        // An assertion rather than an expectation, since the fixed indexes further down read far
        // into the list and must not run on a short one.
        ASSERT_EQ ((int)list.size(), 1 + builtPresetCount());
        // The line above compares against a count that shrinks if isBuilt turns ids away; this
        // literal does not, so a list and a count that are both too short still fail.
        EXPECT_EQ (list.size(), 241u) << "Init and the 240 factory presets";
        const auto& init = list[0];
        EXPECT_EQ (init.name, "Init");
        EXPECT_EQ (init.category, "Init");
        EXPECT_TRUE (init.isFactory);
        // Init carries no values of its own, yet it must still own an "EXTRA" element without
        // children: the element is there for every entry, never null.
        EXPECT_TRUE (init.values.empty());
        ASSERT_NE (init.extra, nullptr);
        EXPECT_EQ (init.extra->getTagName(), "EXTRA");
        EXPECT_EQ (init.extra->getNumChildElements(), 0);
        EXPECT_EQ (init.meta.id, "INIT");
        EXPECT_EQ (init.meta.subcategory, "Init");
        EXPECT_EQ (init.meta.description, "One saw through an open filter: the starting point.");
        EXPECT_EQ (init.meta.synthesis, "Analog subtractive");
        EXPECT_EQ (init.meta.voicing, "Poly");
        EXPECT_EQ (init.meta.author, "ORMIVALENTRAXUS factory");
        EXPECT_TRUE (init.meta.range.isEmpty() && init.meta.tempo.isEmpty() && init.meta.genres.isEmpty() &&
                     init.meta.character.isEmpty());
        for (const auto& name : init.meta.macroNames)
            EXPECT_TRUE (name.isEmpty());
        EXPECT_EQ (init.meta.formatVersion, 1);

        // Starts at 1 because Init has no genres or character words, while each factory preset
        // must have exactly three of both.
        for (int i = 1; i < (int)list.size(); ++i)
        {
            const auto& e = list[(size_t)i];
            EXPECT_TRUE (e.isFactory);
            EXPECT_EQ (e.meta.author, "ORMIVALENTRAXUS factory");
            ASSERT_NE (e.extra, nullptr);
            EXPECT_EQ (e.extra->getTagName(), "EXTRA");
            // Only a sequence preset carries a child: its "SEQUENCE".
            const bool sequenced = findValue (e, "syn.seq.length") != nullptr;
            // Holds in both directions: a sequence length without a stored sequence fails, and so
            // does a stored sequence without a length.
            EXPECT_EQ (e.extra->getNumChildElements(), sequenced ? 1 : 0) << e.meta.id;
            EXPECT_EQ (e.meta.genres.size(), 3) << e.meta.id;
            EXPECT_EQ (e.meta.character.size(), 3) << e.meta.id;
        }
        // First and last of each block, so its size is fixed too: CB takes 1 to 30, MB 31 to 55,
        // AL 56 to 85 and CL 86 to 110. Number n of a block sits at first + n - 1, so CL-25 is at
        // 86 + 24 = 110.
        EXPECT_EQ (list[1].meta.id, "CB-01");
        EXPECT_EQ (list[30].meta.id, "CB-30");
        EXPECT_EQ (list[31].meta.id, "MB-01");
        EXPECT_EQ (list[55].meta.id, "MB-25");
        EXPECT_EQ (list[56].meta.id, "AL-01");
        EXPECT_EQ (list[56].name, "Solar Wind");
        EXPECT_EQ (list[85].meta.id, "AL-30");
        EXPECT_EQ (list[85].name, "Twin Lead");
        EXPECT_EQ (list[86].meta.id, "CL-01");
        EXPECT_EQ (list[86].name, "Prism Solo");
        EXPECT_EQ (list[110].meta.id, "CL-25");
        EXPECT_EQ (list[110].name, "Electric Mandolin");
    }

    // Calls the builder directly, without a manager, and compares the results by index, so the
    // order of the presets and of the values inside each one has to repeat as well as their
    // contents.
    TEST (FactoryCatalogue, TwoBuildsAreEqual)
    {
        const auto a = buildFactoryPresets();
        const auto b = buildFactoryPresets();
        ASSERT_EQ (a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ (a[i].name, b[i].name);
            EXPECT_EQ (a[i].meta.id, b[i].meta.id);
            EXPECT_EQ (a[i].meta.synthesis, b[i].meta.synthesis);
            ASSERT_EQ (a[i].values.size(), b[i].values.size());
            for (size_t k = 0; k < a[i].values.size(); ++k)
            {
                EXPECT_EQ (a[i].values[k].id, b[i].values[k].id);
                EXPECT_EQ (a[i].values[k].value, b[i].values[k].value);
            }
            // With false as the second argument the order of the attributes counts too, so both
            // builds must write them in the same sequence.
            EXPECT_TRUE (a[i].extra->isEquivalentTo (b[i].extra.get(), false));
            // Equal content but separate objects: if two builds shared an element, a change made
            // through one list would show up in the other.
            EXPECT_NE (a[i].extra.get(), b[i].extra.get()) << "every build makes its own elements";
        }
    }

    // Program numbers are list positions with Init as program 0, so program 56 has the name found
    // at list[56]. A change to the list order therefore changes what a host recalls by number.
    TEST (FactoryCatalogue, HostSeesThePrograms)
    {
        SolvantrixAudioProcessor processor (false);
        EXPECT_EQ (processor.getNumPrograms(), 1 + builtPresetCount());
        EXPECT_EQ (processor.getProgramName (5), "Vinegar Drop");
        EXPECT_EQ (processor.getProgramName (31), "Reese Signal");
        EXPECT_EQ (processor.getProgramName (56), "Solar Wind");
        EXPECT_EQ (processor.getProgramName (86), "Prism Solo");
        processor.setCurrentProgram (5);
        EXPECT_EQ (processor.getCurrentProgram(), 5);
        EXPECT_EQ (processor.getPresetManager().getCurrentPresetName(), "Vinegar Drop");
        // Reading the parameter itself shows that the preset's values reached the parameter tree
        // and not just that its name and number were taken over. The comparison leaves room for
        // float rounding on the way through the parameter.
        EXPECT_FLOAT_EQ (processor.getParameterTree().getRawParameterValue ("syn.flt.cutoff")->load(), 480.0f);
    }

    TEST (FactoryCatalogue, RosterAndVocabulariesMatchTheText)
    {
        const auto& facts = factoryFacts();
        const auto* roster = facts["roster"].getArray();
        ASSERT_NE (roster, nullptr);
        ASSERT_EQ (roster->size(), 240);
        const auto& list = managerList();
        // Doubles as the position in the list. It is raised before it is used, so the first built
        // row is compared with list[1], past Init. Rows that are not built do not advance it,
        // which means the built presets must stand in roster order without gaps.
        int built = 0;
        for (const auto& row : *roster)
        {
            const auto id = row["id"].toString();
            if (!isBuilt (id))
                continue;
            ++built;
            const auto& e = list[(size_t)built];
            EXPECT_EQ (e.meta.id, id);
            EXPECT_EQ (e.name, row["name"].toString()) << id;
            EXPECT_EQ (e.meta.subcategory, row["subcategory"].toString()) << id;
            EXPECT_EQ (e.category, row["category"].toString()) << id;
        }
        EXPECT_EQ (built, builtPresetCount());
        EXPECT_EQ (built + 1, (int)list.size()) << "no entry the roster does not have";

        for (const auto& code : builtCodes())
        {
            // Tallies over one category, each word mapped to the number of its presets that use
            // it. The range is counted even when it is empty, whereas empty macro names are left
            // out.
            std::map<juce::String, int> genres, character, ranges, macros;
            for (auto i : categoryIndexes (code))
            {
                const auto& e = list[(size_t)i];
                for (const auto& g : e.meta.genres)
                    ++genres[g];
                for (const auto& c : e.meta.character)
                    ++character[c];
                ++ranges[e.meta.range];
                for (const auto& m : e.meta.macroNames)
                    if (m.isNotEmpty())
                        ++macros[m];
                // A set drops repeats, so three distinct genres are required: A, A, B would have
                // three entries but leave a set of two.
                EXPECT_EQ (std::set<juce::String> (e.meta.genres.begin(), e.meta.genres.end()).size(), 3u) << e.meta.id;
            }
            // Compares whole maps, so a word the facts do not know, or one that no preset uses,
            // fails just like a wrong number. If the facts hold no object here, the expected map
            // stays empty and any tallied word makes the check fail.
            auto expectCounts = [&] (const std::map<juce::String, int>& got, const juce::var& want, const char* what)
            {
                std::map<juce::String, int> expected;
                if (auto* o = want.getDynamicObject())
                    for (const auto& p : o->getProperties())
                        expected[p.name.toString()] = (int)p.value;
                EXPECT_EQ (got, expected) << code << " " << what;
            };
            const auto& vocab = facts["vocabularies"][juce::Identifier (code)];
            expectCounts (genres, vocab["genres"], "genres");
            expectCounts (character, vocab["character"], "character");
            const auto& rm = facts["rangesAndMacroNames"][juce::Identifier (code)];
            expectCounts (ranges, rm["ranges"], "ranges");
            expectCounts (macros, rm["macroNames"], "macro names");
            // Counts alone would not notice two presets that had swapped their ranges, so the
            // facts can also tie a range to a particular id. A category without such entries skips
            // this part.
            if (auto* holders = rm["rangeHolders"].getDynamicObject())
                for (const auto& h : holders->getProperties())
                    for (auto i : categoryIndexes (code))
                        if (list[(size_t)i].meta.id == h.name.toString())
                            EXPECT_EQ (list[(size_t)i].meta.range, h.value.toString()) << h.name.toString();
        }
    }

    // The presets the text gives in full (of the categories built), expanded by the script: values in order and
    // float-equal, META, and an empty "EXTRA".
    TEST (FactoryCatalogue, PresetsGivenInFullEqualTheirExpectedEntries)
    {
        auto* full = factoryFacts()["fullPresets"].getDynamicObject();
        ASSERT_NE (full, nullptr);
        ASSERT_EQ (full->getProperties().size(), 30);
        const auto given = givenTrims();
        int checked = 0;
        for (const auto& p : full->getProperties())
        {
            const auto id = p.name.toString();
            const auto& want = p.value;
            if (!isBuilt (id))
                continue; // categories not built yet
            ++checked;
            // The pointer is used after the search loop ends, so managerList() has to return a
            // list that outlives the call; a temporary copy would leave it dangling. If an id
            // occurred twice, the later entry would be taken.
            const PresetEntry* entry = nullptr;
            for (const auto& e : managerList())
                if (e.meta.id == id)
                    entry = &e;
            ASSERT_NE (entry, nullptr) << id;
            EXPECT_EQ (entry->name, want["name"].toString());
            EXPECT_EQ (entry->category, want["category"].toString());
            const auto* values = want["values"].getArray();
            // Checked before the loop so that both sides can be read with the same index. Values
            // are paired by position, so a right value in the wrong place fails.
            ASSERT_EQ ((int)entry->values.size(), values->size()) << id;
            for (int k = 0; k < values->size(); ++k)
            {
                EXPECT_EQ (entry->values[(size_t)k].id, (*values)[k][0].toString()) << id << " at " << k;
                // The facts hold doubles while an entry stores floats. Narrowing first makes exact
                // equality possible: 0.1 as a double is not equal to 0.1f.
                EXPECT_EQ (entry->values[(size_t)k].value, (float)(double)(*values)[k][1])
                    << id << " " << entry->values[(size_t)k].id;
            }
            // Ties the last value of the entry to the number givenTrims() has for this id, so that
            // value must stay at the end; one appended behind it would fail here.
            EXPECT_EQ (entry->values.back().value, (float)given.at (id));

            const auto& meta = want["meta"];
            EXPECT_EQ (entry->meta.id, meta["id"].toString());
            EXPECT_EQ (entry->meta.subcategory, meta["subcategory"].toString());
            EXPECT_EQ (entry->meta.description, meta["description"].toString());
            EXPECT_EQ (entry->meta.synthesis, meta["synthesis"].toString()) << id;
            EXPECT_EQ (entry->meta.voicing, meta["voicing"].toString()) << id;
            EXPECT_EQ (entry->meta.range, meta["range"].toString());
            EXPECT_EQ (entry->meta.tempo, meta["tempo"].toString());
            EXPECT_EQ (entry->meta.author, meta["author"].toString());
            EXPECT_EQ (entry->meta.genres, strings (meta["genres"]));
            EXPECT_EQ (entry->meta.character, strings (meta["character"]));
            const auto names = strings (meta["macroNames"]);
            for (int m = 0; m < 8; ++m)
                EXPECT_EQ (entry->meta.macroNames[(size_t)m], names[m]) << id << " macro " << m + 1;
            // The sequence of a preset given in full, step by step and field by field.
            const auto* steps = want["steps"].getArray();
            // A preset whose facts list no steps must have no child at all, and one with steps
            // exactly one, which makes reading child 0 below valid.
            ASSERT_EQ (entry->extra->getNumChildElements(), steps != nullptr ? 1 : 0) << id;
            if (steps != nullptr)
            {
                const auto* sequence = entry->extra->getChildElement (0);
                EXPECT_EQ (sequence->getTagName(), "SEQUENCE");
                ASSERT_EQ (sequence->getNumChildElements(), 64);
                ASSERT_EQ (steps->size(), 64);
                for (int k = 0; k < 64; ++k)
                {
                    const auto* step = sequence->getChildElement (k);
                    const auto& w = (*steps)[k];
                    EXPECT_EQ (step->getIntAttribute ("on"), (int)w["on"]) << id << " step " << k + 1;
                    EXPECT_EQ (step->getIntAttribute ("pitch"), (int)w["pitch"]) << id << " step " << k + 1;
                    EXPECT_EQ (step->getIntAttribute ("ratchet"), (int)w["ratchet"]) << id << " step " << k + 1;
                    // Both sides are narrowed to float, so digits beyond float precision, from the
                    // attribute text or from the facts, do not matter.
                    for (const auto* field : { "velocity", "gate", "probability", "mod" })
                        EXPECT_EQ ((float)step->getDoubleAttribute (field), (float)(double)w[field])
                            << id << " step " << k + 1 << " " << field;
                }
            }
        }
        // Guards against ids that were silently passed over above. With every category built, all
        // 30 are checked, which takes ten category codes.
        EXPECT_EQ (checked, 3 * builtCodes().size()) << "three presets given in full per category";
        // Clockwork Pulse's step 12 is off with pitch 0 and gate 50; step 17 repeats step 1.
        const auto* clockwork = entryOf ("SQ-01")->extra->getChildElement (0);
        ASSERT_NE (clockwork, nullptr);
        // Children count from 0, so step 12 is child 11 and step 17 is child 16. The gate of 50 is
        // stored as the fraction 0.5.
        EXPECT_EQ (clockwork->getChildElement (11)->getIntAttribute ("on"), 0);
        EXPECT_EQ (clockwork->getChildElement (11)->getIntAttribute ("pitch"), 0);
        EXPECT_FLOAT_EQ ((float)clockwork->getChildElement (11)->getDoubleAttribute ("gate"), 0.5f);
        EXPECT_TRUE (clockwork->getChildElement (16)->isEquivalentTo (clockwork->getChildElement (0), false));
        // MB starts at 31, so 31 + 3 is MB-04. The whole string is compared, including the order
        // in which the three methods are named.
        EXPECT_EQ (managerList()[31 + 3].meta.synthesis, "Analog subtractive, Wavetable, Formant filter");

        // The Classic Leads given in full, read straight off the list.
        const auto& prism = managerList()[86];
        EXPECT_EQ (findValue (prism, "syn.flt.envAmount")->value, 25.0f);
        EXPECT_EQ (findValue (prism, "syn.voice.bendRange")->value, 7.0f);
        // The same arithmetic from the start of CL at 86: + 6 is CL-07 and + 12 is CL-13.
        // findValue returns a pointer that is null for an absent id, so these reads count on the
        // preset setting each value itself.
        const auto& knight = managerList()[86 + 6];
        EXPECT_EQ (findValue (knight, "syn.flt.cutoff")->value, 15000.0f);
        EXPECT_EQ (knight.meta.synthesis, "Digital oscillator");
        EXPECT_EQ (knight.meta.voicing, "Mono");
        const auto& pan = managerList()[86 + 12];
        // With the delay's sync at 0 the preset gives a time of its own, 220, and accordingly
        // states no tempo.
        EXPECT_EQ (findValue (pan, "syn.fx.delay.sync")->value, 0.0f);
        EXPECT_EQ (findValue (pan, "syn.fx.delay.time")->value, 220.0f);
        EXPECT_TRUE (pan.meta.tempo.isEmpty());
    }

} // namespace
} // namespace solvantrix
