// Loading presets into a real processor: only the sound changes, as one undo step; values are clamped,
// snapped and sent only when they move; generated sounds; the modified flag; previous, next and picks.

#include "PresetTestSupport.h"

#include "engine/wavetable/UserWavetableFiles.h"

#include <thread>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Loads presets and generated sounds through the manager of a real processor and reads the
    // result back from parameters, sequencer, morph corners, undo history and host notifications.
    // Most tests first move the state away from its defaults, then load, so a value that was reset
    // can be told from one that was kept. User preset files have to be written before the first
    // use of processor() or manager(), whose constructor scans the folder. Edits are flushed with
    // copyState before a load whose undo is tested.
    std::unique_ptr<Wavetable> rampTable()
    {
        std::vector<float> frame (Wavetable::frameSize);
        for (int i = 0; i < Wavetable::frameSize; ++i)
            frame[(size_t)i] = -1.0f + 2.0f * (float)i / (float)Wavetable::frameSize;
        return std::make_unique<Wavetable> ("Ramp", std::vector<std::vector<float>>{ frame });
    }

    // The children of "EXTRA" that are neither the sequence nor the corners: the user wavetable.
    int userTablesIn (const juce::XmlElement& extra)
    {
        return extra.getNumChildElements() - countChildren (extra, "SEQUENCE") - countChildren (extra, "MORPH");
    }
} // namespace

class PresetLoading : public PresetTest
{
protected:
    // The sound, the output stage, the lo-fi lab and the extra state all moved away from the defaults.
    void changeEverything()
    {
        set ("syn.flt.cutoff", 500.0f);
        set ("syn.volume", -20.0f);
        set ("syn.fx.trim", 3.0f);
        set ("main.output", -3.0f);
        set ("lofi.mix", 40.0f);
        set ("main.bypass", 1.0f);
        processor().setUserWavetable (rampTable());
        processor().getSequencerSteps()[0].pitch.store (7);
        processor().getMorphCorners().setCorner (1, { { "syn.flt.cutoff", 300.0f } });
    }

    // Sequence and corners are left out here because the two callers differ on them: Init clears
    // them, a preset without extra state keeps them.
    void expectOthersKept()
    {
        EXPECT_FLOAT_EQ (get ("main.output"), -3.0f);
        EXPECT_FLOAT_EQ (get ("lofi.mix"), 40.0f);
        EXPECT_FLOAT_EQ (get ("main.bypass"), 1.0f);
        EXPECT_EQ (userTablesIn (*processor().createExtraState()), 1);
    }
};

TEST_F (PresetLoading, InitResetsTheWholeSoundAndNothingElseAsOneUndoStep)
{
    changeEverything();
    // Puts the edits above into the undo history before the load, so that one undo takes back the
    // load alone.
    processor().getParameterTree().copyState();

    ASSERT_TRUE (manager().loadInitPreset());

    // Values are compared in normalised form, where one tolerance suits parameters of any range.
    // The cast is needed because the id is read through the ranged type.
    for (auto* p : processor().getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged->getParameterID().startsWith ("syn."))
            EXPECT_NEAR (ranged->getValue(), ranged->getDefaultValue(), 1.0e-6f) << ranged->getParameterID();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 12000.0f);
    EXPECT_FLOAT_EQ (get ("syn.volume"), -6.0f);
    // Although it is a trim, its id starts with syn., so it is reset, unlike main.output.
    EXPECT_FLOAT_EQ (get ("syn.fx.trim"), 0.0f);

    expectOthersKept();
    // The empty EXTRA of Init clears the sequence and the corners, yet the user wavetable checked
    // above stays.
    EXPECT_EQ (processor().getSequencerSteps()[0].pitch.load(), 0);
    EXPECT_FALSE (processor().getMorphCorners().hasCorner (1));

    EXPECT_EQ (manager().getCurrentIndex(), 0);
    EXPECT_EQ (manager().getCurrentPresetName(), "Init");
    EXPECT_FALSE (manager().isDirty());

    EXPECT_EQ (undoDescription(), "Load Preset");
    processor().getUndoManager().undo();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 500.0f);
    EXPECT_FLOAT_EQ (get ("syn.volume"), -20.0f);
}

TEST_F (PresetLoading, APresetWithoutExtraStateKeepsTableStepsAndCorners)
{
    // Written before changeEverything, which builds the processor and so triggers the scan.
    writeText (userPresetFolder().getChildFile ("Bare.svpreset"),
               presetText ("Bare", { { "syn.flt.cutoff", 800.0f } }));
    changeEverything();

    const auto index = entryIndexNamed (manager(), "Bare");
    // Also catches the -1 that entryIndexNamed returns when the scan missed the file.
    ASSERT_GE (index, manager().getNumFactoryPresets());
    ASSERT_TRUE (manager().loadPreset (index));

    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 800.0f);
    // The file does not mention the volume, so it goes back to its default instead of keeping -20.
    EXPECT_FLOAT_EQ (get ("syn.volume"), -6.0f);
    expectOthersKept();
    EXPECT_EQ (processor().getSequencerSteps()[0].pitch.load(), 7);
    EXPECT_TRUE (processor().getMorphCorners().hasCorner (1));
    EXPECT_EQ (manager().getCurrentIndex(), index);
    EXPECT_EQ (manager().getCurrentPresetName(), "Bare");
}

TEST_F (PresetLoading, AnIndexOutsideTheListChangesNothingNotEvenTheHistory)
{
    set ("syn.flt.cutoff", 700.0f);
    // The transaction is named before copyState moves the 700 into the history, so that edit is
    // recorded under this name.
    processor().getUndoManager().beginNewTransaction ("Edit");
    processor().getParameterTree().copyState();
    ASSERT_EQ (undoDescription(), "Edit");

    for (const auto index : { -1, manager().getNumEntries() })
    {
        EXPECT_FALSE (manager().loadPreset (index));
        EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 700.0f);
        EXPECT_EQ (manager().getCurrentIndex(), 0);
        // Still set by the edit to 700: a refused load must not clear the flag either.
        EXPECT_TRUE (manager().isDirty());
        EXPECT_EQ (undoDescription(), "Edit");
    }
}

TEST_F (PresetLoading, ValuesAreClampedSnappedTheFirstCountsAndOnlyMovesAreSent)
{
    writeText (userPresetFolder().getChildFile ("Edges.svpreset"),
               presetText ("Edges", { { "syn.flt.cutoff", 30000.0f },
                                      { "syn.volume", -100.0f },
                                      { "syn.voice.bendRange", 7.4f },
                                      { "syn.flt.reso", 10.0f },
                                      { "syn.flt.reso", 90.0f },
                                      { "main.output", 5.0f },
                                      { "lofi.mix", 10.0f },
                                      { "syn.noSuchParameter", 1.0f } }));
    const auto index = entryIndexNamed (manager(), "Edges");
    ASSERT_TRUE (manager().loadPreset (index));

    // 30000 and -100 are clamped to the ends of their ranges, and 7.4 snaps to the whole number 7.
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 20000.0f);
    EXPECT_FLOAT_EQ (get ("syn.volume"), -48.0f);
    EXPECT_FLOAT_EQ (get ("syn.voice.bendRange"), 7.0f);
    // The first of the two entries counts, 10 and not 90. generateSound does the opposite and
    // takes the later one.
    EXPECT_FLOAT_EQ (get ("syn.flt.reso"), 10.0f);
    // Output and lo-fi values in a preset file are ignored, so both parameters still hold their
    // defaults.
    EXPECT_FLOAT_EQ (get ("main.output"), 0.0f);
    EXPECT_FLOAT_EQ (get ("lofi.mix"), 100.0f);

    // Registered after the first load, so only the repeat is counted. The clamped values must be
    // compared with the current ones: 30000 held directly against 20000 would look like a move.
    HostNotifications notifications (processor());
    ASSERT_TRUE (manager().loadPreset (index));
    EXPECT_EQ (notifications.count.load(), 0);

    // One moved parameter, one notification.
    set ("syn.flt.cutoff", 1000.0f);
    // Cleared after the edit, which may notify the host itself. The load then moves the cutoff
    // alone, from 1000 to 20000.
    notifications.count = 0;
    ASSERT_TRUE (manager().loadPreset (index));
    EXPECT_EQ (notifications.count.load(), 1);
}

TEST_F (PresetLoading, AGeneratedSoundSetsOnlyItsSynthValuesAsOneUndoStep)
{
    set ("syn.flt.cutoff", 2000.0f);
    set ("syn.volume", -10.0f);
    processor().getParameterTree().copyState();

    manager().generateSound ({ { "syn.flt.cutoff", 300.0f },
                               { "syn.flt.cutoff", 40000.0f },
                               { "lofi.mix", 10.0f },
                               { "main.output", 4.0f },
                               { "syn.noSuchParameter", 1.0f } },
                             "Drawn");

    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 20000.0f); // the later entry, clamped
    // A parameter that is not listed keeps its value here, whereas loading a preset would reset it
    // to its default.
    EXPECT_FLOAT_EQ (get ("syn.volume"), -10.0f);
    EXPECT_FLOAT_EQ (get ("lofi.mix"), 100.0f);
    EXPECT_FLOAT_EQ (get ("main.output"), 0.0f);
    // A generated sound is no entry of the list, so no index is current, and it counts as modified
    // from the start.
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Drawn");
    EXPECT_TRUE (manager().isDirty());

    EXPECT_EQ (undoDescription(), "Generate Sound");
    processor().getUndoManager().undo();
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 2000.0f);
}

TEST_F (PresetLoading, OnlySynthChangesFromAnyThreadMarkTheSoundModified)
{
    ASSERT_TRUE (manager().loadInitPreset());

    set ("main.output", -2.0f);
    set ("lofi.mix", 30.0f);
    // Only ids that start with syn. belong to the sound, so output and lo-fi edits leave the flag
    // clear.
    EXPECT_FALSE (manager().isDirty());

    // A compare switch applies stored values without marking anything.
    manager().toggleCompare();
    set ("main.output", -1.0f);
    manager().toggleCompare();
    EXPECT_FALSE (manager().isDirty());

    std::thread automation ([this] { set ("syn.flt.cutoff", 900.0f); });
    // Waits until the change is complete before the flag is read on this thread.
    automation.join();
    EXPECT_TRUE (manager().isDirty());
}

TEST_F (PresetLoading, PreviousAndNextWrapAroundTheList)
{
    for (const auto* name : { "One", "Two", "Three", "Four", "Five" })
        writeText (userPresetFolder().getChildFile (juce::String (name) + ".svpreset"), presetText (name, {}));
    const auto count = manager().getNumEntries();
    ASSERT_EQ (count, manager().getNumFactoryPresets() + 5);

    // Starts from Init at 0, so one step back lands on the last entry.
    ASSERT_TRUE (manager().previousPreset());
    EXPECT_EQ (manager().getCurrentIndex(), count - 1);
    ASSERT_TRUE (manager().nextPreset());
    EXPECT_EQ (manager().getCurrentIndex(), 0);
    ASSERT_TRUE (manager().nextPreset());
    EXPECT_EQ (manager().getCurrentIndex(), 1);
    ASSERT_TRUE (manager().nextPreset());
    EXPECT_EQ (manager().getCurrentIndex(), 2);
    ASSERT_TRUE (manager().previousPreset());
    EXPECT_EQ (manager().getCurrentIndex(), 1);

    // With no entry current the steps count from Init: next gives 1 and not 0, and previous wraps
    // to the last entry.
    manager().generateSound ({}, "Drawn");
    ASSERT_TRUE (manager().nextPreset());
    EXPECT_EQ (manager().getCurrentIndex(), 1);
    manager().generateSound ({}, "Drawn");
    ASSERT_TRUE (manager().previousPreset());
    EXPECT_EQ (manager().getCurrentIndex(), count - 1);
    EXPECT_EQ (manager().getCurrentPresetName(), manager().getEntry (count - 1).name);
}

TEST_F (PresetLoading, ARandomPickDrawsOnceAmongTheOtherEntriesOnly)
{
    // With Init these make at least four entries, so count - 3 is above 0 and none of the last
    // three is the current one.
    for (const auto* name : { "One", "Two", "Three" })
        writeText (userPresetFolder().getChildFile (juce::String (name) + ".svpreset"), presetText (name, {}));
    const auto count = manager().getNumEntries();
    const auto current = manager().getCurrentIndex();
    const auto x = count - 1;

    juce::Random random (1234);
    // With no eligible candidate the first one given comes back unchanged, or -1 for an empty
    // list. It may lie outside the list, as count + 5 does, so the result is not always a valid
    // index.
    EXPECT_EQ (manager().pickRandomPresetIndex ({ current }, random), current);
    EXPECT_EQ (manager().pickRandomPresetIndex ({}, random), -1);
    EXPECT_EQ (manager().pickRandomPresetIndex ({ count + 5, -3 }, random), count + 5);
    EXPECT_EQ (random.getSeed(), juce::Random (1234).getSeed()); // no draw in those

    EXPECT_EQ (manager().pickRandomPresetIndex ({ current, x }, random), x);
    // Even a single eligible entry costs one draw: the seed has to match a generator that made
    // exactly one.
    juce::Random once (1234);
    once.nextInt (1);
    EXPECT_EQ (random.getSeed(), once.getSeed());

    // Init is a candidate like any other once another entry is current.
    ASSERT_TRUE (manager().loadPreset (x));
    EXPECT_EQ (manager().pickRandomPresetIndex ({ x, 0 }, random), 0);
    // The current entry and an index past the end are both ineligible, so the first candidate is
    // returned again.
    EXPECT_EQ (manager().pickRandomPresetIndex ({ x, count }, random), x);
    ASSERT_TRUE (manager().loadInitPreset());

    // Among several, the position the generator gives, counted over the eligible ones only.
    const std::vector<int> eligible{ count - 3, count - 2, count - 1 };
    for (int seed = 0; seed < 20; ++seed)
    {
        // Two generators with the same seed: one feeds the pick, the other predicts it. A draw of
        // 1 must give count - 2, the second eligible entry, although it is fourth among the five
        // candidates.
        juce::Random a (seed), b (seed);
        EXPECT_EQ (manager().pickRandomPresetIndex ({ current, count - 3, count, count - 2, count - 1 }, a),
                   eligible[(size_t)b.nextInt (3)]);
    }
}

} // namespace solvantrix
