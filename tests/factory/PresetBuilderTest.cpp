// The builder's operations on hand-made presets: value order, transforms, slots and derived texts.

#include "presets/factory/PresetBuilder.h"

#include "FactoryData.h"

#include <gtest/gtest.h>

namespace solvantrix
{
namespace
{
    using testing::findValue;

    // Finishes the builder into a fresh list and returns a copy of the one entry added. What
    // depends on category, code or number, such as the id, exists only after this step; the rest
    // can be read from getEntry() before it. The default category leaves the filter cutoff alone,
    // as the bass test shows.
    PresetEntry finished (PresetBuilder& builder, const juce::String& category = "Pads",
                          const juce::String& code = "PD", int number = 1)
    {
        std::vector<PresetEntry> list;
        builder.finish (list, category, code, number);
        EXPECT_EQ (list.size(), 1u);
        return list.back();
    }

    // Tests compare these ids as one joined string, which checks order, missing ids and surplus
    // ids in a single step.
    juce::StringArray idsOf (const PresetEntry& entry)
    {
        juce::StringArray ids;
        for (const auto& v : entry.values)
            ids.add (v.id);
        return ids;
    }

    // A missing value gives NAN, which equals nothing, not even itself, so an EXPECT_EQ on an
    // absent id always fails. Absence must therefore be tested with findValue against nullptr.
    float valueOf (const PresetEntry& entry, const juce::String& id)
    {
        const auto* v = findValue (entry, id);
        return v != nullptr ? v->value : NAN;
    }

    TEST (PresetBuilder, RepeatedSetKeepsItsPlaceAndFilterEnvelopeReplacesTheAmount)
    {
        PresetBuilder b ("x", "y", "z");
        // The second write to syn.a changes its value to 3 but leaves it in first place.
        b.set ("syn.a", 1.0f).set ("syn.b", 2.0f).set ("syn.a", 3.0f);
        // filterEnvelope() overwrites the amount that filter() has already written, so 66 stands
        // between resonance and key tracking, and only the four envelope times and levels are
        // appended at the end.
        b.filter (0, 500.0f, 10.0f, 20.0f, 50.0f, 0.0f).filterEnvelope (1.0f, 2.0f, 3.0f, 4.0f, 66.0f);
        const auto& e = b.getEntry();
        EXPECT_EQ (idsOf (e).joinIntoString (","),
                   "syn.a,syn.b,syn.flt.mode,syn.flt.cutoff,syn.flt.reso,syn.flt.envAmount,"
                   "syn.flt.keytrack,syn.flt.drive,syn.fenv.attack,syn.fenv.decay,"
                   "syn.fenv.sustain,syn.fenv.release");
        EXPECT_EQ (valueOf (e, "syn.a"), 3.0f);
        EXPECT_EQ (valueOf (e, "syn.flt.envAmount"), 66.0f);
    }

    TEST (PresetBuilder, OscillatorFootageWaveAndPulseWidth)
    {
        // Each halving of the footage raises the octave choice by one, from 0 at 32' to 4 at 2'.
        // The unsupported 12 falls back to the choice for 8', which is 2.
        const std::pair<int, float> footages[] = { { 32, 0.0f }, { 16, 1.0f }, { 8, 2.0f },
                                                   { 4, 3.0f },  { 2, 4.0f },  { 12, 2.0f } };
        for (const auto& [footage, octave] : footages)
        {
            PresetBuilder b ("x", "y", "z");
            // The oscillator index counts from zero, so 1 writes the values of syn.osc2. The level
            // goes to syn.mix.osc2 and stands between the tuning and the pulse width.
            b.oscillator (1, 4, footage, -3, 7.5f, 60.0f, 30.0f, -20.0f);
            EXPECT_EQ (valueOf (b.getEntry(), "syn.osc2.octave"), octave) << footage;
            EXPECT_EQ (
                idsOf (b.getEntry()).joinIntoString (","),
                "syn.osc2.wave,syn.osc2.octave,syn.osc2.coarse,syn.osc2.fine,syn.mix.osc2,syn.osc2.pw,syn.osc2.pan");
            EXPECT_EQ (valueOf (b.getEntry(), "syn.osc2.wave"), 4.0f);
        }

        PresetBuilder digital ("x", "y", "z");
        // Index 3 addresses oscillator 4, which is treated differently from the others: the
        // requested wave 4 is stored as 3, and the pulse width of 50 is dropped instead of
        // written.
        digital.oscillator (3, 4, 16, 2, 0.0f, 50.0f, 30.0f, 0.0f);
        EXPECT_EQ (valueOf (digital.getEntry(), "syn.osc4.wave"), 3.0f);
        EXPECT_EQ (findValue (digital.getEntry(), "syn.osc4.pw"), nullptr);

        PresetBuilder phase ("x", "y", "z");
        // This operation takes no oscillator index and always targets oscillator 4. It appends the
        // phase, the value by which the Plucks checks tell it from a plain oscillator() call.
        phase.digitalOscillator (1, 32, -4.0f, 80.0f, 90.0f);
        EXPECT_EQ (
            idsOf (phase.getEntry()).joinIntoString (","),
            "syn.osc4.wave,syn.osc4.octave,syn.osc4.coarse,syn.osc4.fine,syn.mix.osc4,syn.osc4.pan,syn.osc4.phase");
        EXPECT_EQ (valueOf (phase.getEntry(), "syn.osc4.octave"), 0.0f);
        EXPECT_EQ (valueOf (phase.getEntry(), "syn.osc4.phase"), 90.0f);
    }

    TEST (PresetBuilder, OperationsSetTheirValuesInOrder)
    {
        // One operation with its complete result: the ids joined in the order written, and the
        // values in that same order. Anything the operation writes beyond these fails the case.
        struct Case
        {
            std::function<void (PresetBuilder&)> call;
            const char* ids;
            std::vector<float> values;
        };
        // The order of arguments is not the order of values: reverb() takes mix before width but
        // writes width 80 before mix 20. Some values are not passed at all: syncedLfo() writes
        // rate 2 and fade 0, wavetable() writes coarse 0, legato() writes glide mode 1 and
        // arpeggiator() writes latch 0. Indexes count from zero, so lfo (2, ...) writes syn.lfo3.
        const Case cases[] = {
            { [] (PresetBuilder& b) { b.lfo (2, 3, 0.5f, 9, -40.0f, true, 250.0f); },
              "syn.lfo3.shape,syn.lfo3.rate,syn.lfo3.sync,syn.lfo3.mode,syn.lfo3.fade,syn.lfo3.dest,syn.lfo3.amount",
              { 3, 0.5f, 0, 1, 250, 9, -40 } },
            { [] (PresetBuilder& b) { b.syncedLfo (1, 4, 6, 10, 30.0f); },
              "syn.lfo2.shape,syn.lfo2.rate,syn.lfo2.sync,syn.lfo2.mode,syn.lfo2.fade,syn.lfo2.dest,syn.lfo2.amount,"
              "syn.lfo2.division",
              { 4, 2, 1, 1, 0, 10, 30, 6 } },
            { [] (PresetBuilder& b) { b.syncedDelay (6, 30.0f, 12.0f, 35.0f, true); },
              "syn.fx.delay.on,syn.fx.delay.sync,syn.fx.delay.division,syn.fx.delay.feedback,syn.fx.delay.tone,"
              "syn.fx.delay.pingpong,syn.fx.delay.mix",
              { 1, 1, 6, 30, 35, 1, 12 } },
            { [] (PresetBuilder& b) { b.reverb (60.0f, 40.0f, 20.0f, 80.0f); },
              "syn.fx.reverb.on,syn.fx.reverb.size,syn.fx.reverb.damping,syn.fx.reverb.width,syn.fx.reverb.mix",
              { 1, 60, 40, 80, 20 } },
            { [] (PresetBuilder& b) { b.wavetable (6, 35.0f, 90.0f, 4, -20.0f, 3.0f); },
              "syn.wt.table,syn.wt.position,syn.mix.wt,syn.wt.octave,syn.wt.posEnv,syn.wt.coarse,syn.wt.fine",
              { 6, 35, 90, 3, -20, 0, 3 } },
            { [] (PresetBuilder& b) { b.mono (70.0f, true); },
              "syn.voice.mode,syn.voice.glide,syn.voice.glideMode",
              { 1, 70, 1 } },
            { [] (PresetBuilder& b) { b.legato (35.0f); },
              "syn.voice.mode,syn.voice.glide,syn.voice.glideMode",
              { 2, 35, 1 } },
            { [] (PresetBuilder& b) { b.poly (4); }, "syn.voice.mode,syn.voice.count", { 0, 4 } },
            { [] (PresetBuilder& b) { b.distortion (2, 50.0f, 60.0f, 80.0f); },
              "syn.fx.dist.on,syn.fx.dist.type,syn.fx.dist.amount,syn.fx.dist.tone,syn.fx.dist.mix",
              { 1, 2, 50, 60, 80 } },
            { [] (PresetBuilder& b) { b.modEnvelope4 (1.0f, 2.0f, 3.0f, 4.0f, 8, -50.0f); },
              "syn.env4.attack,syn.env4.decay,syn.env4.sustain,syn.env4.release,syn.env4.dest,syn.env4.amount",
              { 1, 2, 3, 4, 8, -50 } },
            { [] (PresetBuilder& b) { b.arpeggiator (2, 3, 2, 60.0f, 10.0f); },
              "syn.perf.mode,syn.arp.pattern,syn.arp.rate,syn.arp.octaves,syn.arp.gate,syn.arp.swing,syn.perf.latch",
              { 1, 2, 3, 2, 60, 10, 0 } },
            { [] (PresetBuilder& b) { b.eq (3.0f, 250.0f, -2.0f, -4.0f).width (120.0f); },
              "syn.fx.eq.on,syn.fx.eq.low,syn.fx.eq.midFreq,syn.fx.eq.mid,syn.fx.eq.high,syn.fx.width.on,syn.fx.width."
              "amount",
              { 1, 3, 250, -2, -4, 1, 120 } },
        };
        for (const auto& c : cases)
        {
            // A new builder for each case keeps the values of one operation out of the next
            // comparison.
            PresetBuilder b ("x", "y", "z");
            c.call (b);
            const auto& e = b.getEntry();
            EXPECT_EQ (idsOf (e).joinIntoString (","), c.ids);
            // Asserted because the loop below reads both lists by the same index.
            ASSERT_EQ (e.values.size(), c.values.size()) << c.ids;
            for (size_t i = 0; i < c.values.size(); ++i)
                EXPECT_EQ (e.values[i].value, c.values[i]) << e.values[i].id;
        }
    }

    // Each routing takes the next free slot, starting at 3. macro() also sets the macro's name and
    // knob value, and macroAlso() adds another route for the macro set last. Macro n appears as
    // source 16 + n, so 17 and 18 here.
    TEST (PresetBuilder, RoutingsFillTheMatrixFromSlotThree)
    {
        PresetBuilder b ("x", "y", "z");
        b.macroAlso (11, 5.0f)                   // before any macro: Macro 1
            .macro (2, "Bite", 10, 40.0f, 25.0f) // slot 4
            .macroAlso (15, -20.0f)              // slot 5, Macro 2 again
            .matrixSlot2 (10, 35.0f)             // slot 2, counter unchanged
            .modulation (9, 11, 20.0f, 12);      // slot 6
        const auto& e = b.getEntry();
        EXPECT_EQ (valueOf (e, "syn.mtx3.source"), 17.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx4.source"), 18.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx4.dest"), 10.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx4.via"), 0.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx5.source"), 18.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx5.amount"), -20.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx6.source"), 9.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx6.via"), 12.0f);
        EXPECT_EQ (valueOf (e, "syn.mtx2.dest"), 10.0f);
        // matrixSlot2() sets a destination but no source, so a reader that recognises occupied
        // slots by their source, as routesOf in the Plucks test does, will not list slot 2.
        EXPECT_EQ (findValue (e, "syn.mtx2.source"), nullptr);
        EXPECT_EQ (valueOf (e, "syn.macro2"), 25.0f);
        EXPECT_EQ (e.meta.macroNames[1], "Bite");
        // The macro's knob value is written immediately before the values of its slot. The earlier
        // check of syn.macro2 shows that the id exists, so the index is a real position and not
        // -1.
        EXPECT_EQ (idsOf (e).indexOf ("syn.macro2"), idsOf (e).indexOf ("syn.mtx4.source") - 1);
        EXPECT_EQ (findValue (e, "syn.mtx1.source"), nullptr);
    }

    TEST (PresetBuilder, BeyondTheLastSlotNothingIsWritten)
    {
#if JUCE_DEBUG
        GTEST_SKIP() << "the allocation past slot 16 asserts in debug builds";
#else
        PresetBuilder b ("x", "y", "z");
        // Slots 3 to 16 give room for 14 routings, so the fifteenth, with amount 14, finds no slot
        // and must leave no trace. The last one that fits has i = 13, which is the amount expected
        // in slot 16.
        for (int i = 0; i < 15; ++i)
            b.modulation (9, 10, (float)i, 0);
        EXPECT_EQ (valueOf (b.getEntry(), "syn.mtx16.amount"), 13.0f);
        EXPECT_EQ (findValue (b.getEntry(), "syn.mtx17.source"), nullptr);
        // Each routing writes four values: source, destination, amount and via. An exact total
        // proves that the surplus call did not add a value under some other id.
        EXPECT_EQ (b.getEntry().values.size(), 14u * 4u);
#endif
    }

    // finish() doubles the cutoff for certain basses and caps it at 20000: 800 becomes 1600, while
    // 15000 would be 30000 and stops at 20000. The cases show what blocks this: another category,
    // including "bass" in lower case, the sub, 808, dub and kick subcategories, and filter modes 3
    // and 6.
    TEST (PresetBuilder, BassBrighteningByCategorySubcategoryAndMode)
    {
        struct Case
        {
            const char* category;
            const char* subcategory;
            int mode; // -1: no filter call
            // Passed to filter(), and therefore unused when mode is -1.
            float cutoff;
            float expected;
        };
        const Case cases[] = {
            { "Classic Bass", "Mono Bass", 0, 800.0f, 1600.0f },
            { "Classic Bass", "Sub Bass", 0, 800.0f, 800.0f },
            { "Classic Bass", "Mono Bass", 3, 800.0f, 800.0f },
            { "Classic Bass", "Mono Bass", 2, 800.0f, 1600.0f },
            { "Classic Bass", "Mono Bass", 0, 15000.0f, 20000.0f },
            { "Pads", "Mono Bass", 0, 800.0f, 800.0f },
            { "Modern Bass", "Reese", -1, 0.0f, 20000.0f },
            { "Modern Bass", "808", 0, 800.0f, 800.0f },
            { "Modern Bass", "Dub Bass", 0, 800.0f, 800.0f },
            { "Modern Bass", "Kick Bass", 1, 800.0f, 800.0f },
            { "Modern Bass", "Clean Sub", 1, 800.0f, 800.0f },
            { "Modern Bass", "Distorted Sub", 1, 800.0f, 800.0f },
            { "Modern Bass", "Growl", 6, 500.0f, 500.0f },
            { "bass", "Mono Bass", 0, 800.0f, 800.0f },
        };
        for (const auto& c : cases)
        {
            PresetBuilder b ("x", c.subcategory, "z");
            // Without a filter call the entry has no cutoff of its own. The 20000 expected for the
            // Reese case must then come from finish().
            if (c.mode >= 0)
                b.filter (c.mode, c.cutoff, 0.0f, 0.0f, 50.0f, 0.0f);
            // The value has to be read from the finished entry, because the category, on which the
            // rule depends, is only known to finish().
            const auto e = finished (b, c.category, "CB", 1);
            EXPECT_EQ (valueOf (e, "syn.flt.cutoff"), c.expected)
                << c.category << " / " << c.subcategory << " / " << c.mode;
        }
        // The counterpart to the Reese case: outside the bass categories, a preset without a
        // filter call gets no cutoff added, and its value list stays empty.
        PresetBuilder pads ("x", "y", "z");
        EXPECT_TRUE (finished (pads).values.empty());
    }

    TEST (PresetBuilder, DerivedTextsIdAndExtra)
    {
        struct Case
        {
            std::vector<ParamValue> values;
            const char* synthesis;
        };
        // An absent syn.mix.osc1 counts as sounding, which is why the empty list already reads as
        // analog; the other cases set it to 0 to silence it, except the last two, where another
        // analog level or the default has the same effect. Hard sync needs more than 0.5, since
        // 0.5 gives nothing and 0.51 names it. Parts are listed in a fixed order, joined by
        // commas.
        const Case cases[] = {
            { {}, "Analog subtractive" },
            { { { "syn.mix.osc1", 0.0f }, { "syn.mix.wt", 50.0f } }, "Wavetable" },
            { { { "syn.mix.osc1", 0.0f }, { "syn.mod.sync", 0.5f } }, "" },
            { { { "syn.mix.osc1", 0.0f }, { "syn.mod.sync", 0.51f } }, "Hard sync" },
            { { { "syn.mix.osc1", 0.0f }, { "syn.flt.mode", 0.0f } }, "" },
            { { { "syn.mix.osc1", 0.0f }, { "syn.mix.osc3", 1.0f } }, "Analog subtractive" },
            { { { "syn.mix.osc2", 10.0f }, { "syn.mix.wt", 1.0f }, { "syn.flt.mode", 7.0f } },
              "Analog subtractive, Wavetable, Comb filter" },
            { { { "syn.mix.osc4", 5.0f }, { "syn.mod.fm", 1.0f }, { "syn.mix.ring", 1.0f }, { "syn.flt.mode", 5.6f } },
              "Analog subtractive, Digital oscillator, FM, Ring modulation, Formant filter" },
        };
        for (const auto& c : cases)
            EXPECT_EQ (PresetBuilder::describeSynthesis (c.values), c.synthesis);

        PresetBuilder legato ("x", "y", "z");
        // Words given through synthesis() survive finish(), which otherwise would supply a derived
        // text. The voicing is still derived from the voice mode.
        legato.legato (10.0f).synthesis ("Own words");
        const auto e = finished (legato, "Keys", "KY", 7);
        // The id is the code, a dash and the number padded to two digits, so 7 becomes 07, while
        // 12 further down stays as it is.
        EXPECT_EQ (e.meta.id, "KY-07");
        EXPECT_EQ (e.meta.voicing, "Mono, legato");
        EXPECT_EQ (e.meta.synthesis, "Own words");
        EXPECT_EQ (e.meta.author, "ORMIVALENTRAXUS factory");
        EXPECT_EQ (e.category, "Keys");
        EXPECT_TRUE (e.isFactory);
        // extra exists even without a sequence and is then an empty element, so readers such as
        // the Plucks test can count its children without a null check. It is asserted here because
        // the next lines dereference it.
        ASSERT_NE (e.extra, nullptr);
        EXPECT_EQ (e.extra->getTagName(), "EXTRA");
        EXPECT_EQ (e.extra->getNumChildElements(), 0);

        // A preset that never chooses a voice mode must read the same as one that calls poly().
        PresetBuilder mono ("x", "y", "z"), poly ("x", "y", "z"), none ("x", "y", "z");
        mono.mono (0.0f, false);
        poly.poly (8);
        EXPECT_EQ (finished (mono).meta.voicing, "Mono");
        EXPECT_EQ (finished (poly).meta.voicing, "Poly");
        EXPECT_EQ (finished (none, "FX", "FX", 12).meta.voicing, "Poly");
        EXPECT_EQ (finished (none, "FX", "FX", 12).meta.id, "FX-12");

        PresetBuilder tempo ("x", "y", "z");
        // The tempo text names one operation only: the latest call replaces the earlier text. The
        // arpeggiator therefore wins first, and the repeated delay call takes the text back.
        tempo.syncedDelay (1, 1.0f, 1.0f, 1.0f, false).arpeggiator (0, 0, 1, 50.0f, 0.0f);
        EXPECT_EQ (tempo.getEntry().meta.tempo, "Arpeggiator synced to the host tempo");
        tempo.syncedDelay (1, 1.0f, 1.0f, 1.0f, false);
        EXPECT_EQ (tempo.getEntry().meta.tempo, "Delay synced to the host tempo");

        PresetBuilder tags ("n", "s", "d");
        // Unlike the tempo text, genres accumulate over calls in the order given. The
        // constructor's three arguments end up as name, subcategory and description.
        tags.genres ({ "A", "B" }).genres ({ "C" }).character ({ "D" }).range ("C1-C3");
        const auto t = finished (tags);
        EXPECT_EQ (t.meta.genres.joinIntoString (";"), "A;B;C");
        EXPECT_EQ (t.meta.character.joinIntoString (";"), "D");
        EXPECT_EQ (t.meta.range, "C1-C3");
        EXPECT_EQ (t.name, "n");
        EXPECT_EQ (t.meta.subcategory, "s");
        EXPECT_EQ (t.meta.description, "d");
    }

    TEST (PresetBuilder, SequenceLengthsRepeatsAndOffSteps)
    {
        // Builds records whose fields change with the index, so that a shifted or swapped step
        // shows up. Record 1 has velocity 0 and record 2 velocity 1, the two sides of the on/off
        // limit; other velocities start at 64. Ratchets cycle through 1 to 3, and probability
        // alternates between 0.5 and 0.75.
        auto records = [] (int n)
        {
            std::vector<SequenceStepRecord> steps;
            for (int i = 0; i < n; ++i)
                steps.push_back ({ i % 12, i == 1 ? 0 : (i == 2 ? 1 : 64 + i % 60), 10 + i, 1 + i % 3,
                                   (float)i / 100.0f, 0.5f + (float)(i % 2) / 4.0f });
            return steps;
        };
        // The length value is a choice, not a step count: up to 16 records, including none, give
        // 0, 17 to 32 give 1, and 33 gives 2.
        const std::pair<int, float> lengths[] = { { 0, 0.0f },  { 1, 0.0f },  { 3, 0.0f },  { 16, 0.0f },
                                                  { 17, 1.0f }, { 20, 1.0f }, { 32, 1.0f }, { 33, 2.0f } };
        for (const auto& [n, length] : lengths)
        {
            const auto given = records (n);
            PresetBuilder b ("x", "y", "z");
            b.sequence (given, 3, 12.0f);
            EXPECT_EQ (valueOf (b.getEntry(), "syn.seq.length"), length) << n;
            const auto e = finished (b);
            ASSERT_EQ (e.extra->getNumChildElements(), 1);
            const auto* seq = e.extra->getChildElement (0);
            ASSERT_EQ (seq->getTagName(), "SEQUENCE");
            // All 64 steps are written whatever the number of records, so the loop below can read
            // each of them.
            ASSERT_EQ (seq->getNumChildElements(), 64);
            EXPECT_EQ (e.meta.tempo, "Sequencer synced to the host tempo");
            for (int j = 0; j < 64; ++j)
            {
                const auto* step = seq->getChildElement (j);
                // With no records there is nothing to repeat, and j % n would divide by zero. The
                // steps then hold defaults: switched on, velocity 0.8 and gate 0.5.
                if (n == 0)
                {
                    EXPECT_EQ (step->getIntAttribute ("on"), 1);
                    EXPECT_NEAR (step->getDoubleAttribute ("velocity"), 0.8, 1e-6);
                    EXPECT_NEAR (step->getDoubleAttribute ("gate"), 0.5, 1e-6);
                    continue;
                }
                // The records repeat until all steps are filled: with 20 records, step index 20
                // takes record 0 again and index 63 takes record 3.
                const auto& r = given[(size_t)(j % n)];
                // There is no separate on flag in a record: velocity 0 switches the step off.
                // Velocity is stored as a fraction of 127 and gate, given in percent, as a
                // fraction of 1, so a gate of 10 becomes 0.1.
                EXPECT_EQ (step->getIntAttribute ("on"), r.velocity > 0 ? 1 : 0) << j;
                EXPECT_EQ (step->getIntAttribute ("pitch"), r.pitch);
                EXPECT_NEAR (step->getDoubleAttribute ("velocity"), r.velocity / 127.0, 1e-6);
                EXPECT_NEAR (step->getDoubleAttribute ("gate"), r.gate / 100.0, 1e-6);
                EXPECT_EQ (step->getIntAttribute ("ratchet"), r.ratchet);
                EXPECT_NEAR (step->getDoubleAttribute ("mod"), r.mod, 1e-6);
                EXPECT_NEAR (step->getDoubleAttribute ("probability"), r.probability, 1e-6);
            }
        }

        PresetBuilder b ("x", "y", "z");
        b.sequence (records (20), 3, 12.0f);
        EXPECT_EQ (idsOf (b.getEntry()).joinIntoString (","),
                   "syn.perf.mode,syn.seq.rate,syn.seq.swing,syn.perf.latch,syn.seq.length");
        const auto e = finished (b);
        const auto* seq = e.extra->getChildElement (0);
        // Comparing whole elements also shows that a step stores nothing tied to its own position.
        // The false argument requires the attributes to be in the same order too.
        EXPECT_TRUE (seq->getChildElement (20)->isEquivalentTo (seq->getChildElement (0), false));
        EXPECT_EQ (seq->getChildElement (1)->getIntAttribute ("on"), 0);
        EXPECT_EQ (seq->getChildElement (2)->getIntAttribute ("on"), 1) << "velocity 1 still plays";

        // Beyond 64 records the last one writes step 64.
        PresetBuilder many ("x", "y", "z");
        auto long_ = records (70);
        many.sequence (long_, 0, 0.0f);
        const auto m = finished (many);
        // The two candidates differ, so the check is meaningful: record 69 has pitch 69 % 12 = 9,
        // whereas record 63, which would stand here if the surplus were ignored, has pitch 3.
        EXPECT_EQ (m.extra->getChildElement (0)->getChildElement (63)->getIntAttribute ("pitch"), long_.back().pitch);
    }

} // namespace
} // namespace solvantrix
