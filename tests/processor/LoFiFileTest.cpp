// The global lo-fi file: who reads it, who writes it, and when.

#include "support/ProcessorHarness.h"

#include "effects/lofi/LoFiSnapshots.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    juce::File globalFile() { return SolvantrixAudioProcessor::globalLoFiFile(); }

    // Writes a global file in which "lofi.mix" is 37.
    void writeGlobalFileWithMix37()
    {
        // The writer is built with false, so its destructor leaves the global file alone and the
        // explicit save below is the only write.
        SolvantrixAudioProcessor writer (false);
        setParameter (writer, "lofi.mix", 37.0f);
        ASSERT_TRUE (saveLoFiSnapshotFile (writer, globalFile()));
    }
}

// Tests may share one HOME when the binary runs outside ctest: each starts without the file.
class GlobalLoFiFile : public ::testing::Test
{
protected:
    // Removes the whole parent folder, not just the file, so a save has to succeed when the
    // directory does not exist beforehand.
    void SetUp() override { globalFile().getParentDirectory().deleteRecursively(); }
};

TEST_F (GlobalLoFiFile, LivesInTheUsersDataFolder)
{
    EXPECT_EQ (globalFile().getFullPathName(),
               juce::File ("~/.config/ORMIVALENTRAXUS/SOLVANTRIX/GlobalLoFi.xml").getFullPathName());
    EXPECT_EQ (SolvantrixAudioProcessor::lofiSnapshotFolder().getFileName(), "LO-FI Snapshots");
    // The "lofi." at the start of the id decides. "syn.lofi" contains the word too, yet belongs to
    // the synth.
    EXPECT_TRUE (SolvantrixAudioProcessor::isLoFiParameterId ("lofi.mix"));
    EXPECT_FALSE (SolvantrixAudioProcessor::isLoFiParameterId ("syn.lofi"));
}

TEST_F (GlobalLoFiFile, OnlyAPluginMainInstanceReadsIt)
{
    // Written once for all three rows: a row that expects no read proves something only while a
    // file holding 37 exists.
    writeGlobalFileWithMix37();

    struct Case { juce::AudioProcessor::WrapperType wrapper; bool main; bool reads; };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, true, true },
        { juce::AudioProcessor::wrapperType_Standalone, true, false },
        { juce::AudioProcessor::wrapperType_VST3, false, false },
    };

    for (const auto& c : cases)
    {
        // The scope comes before the processor because the value is checked straight after
        // construction, without a tick: the wrapper type must already be in force when the
        // constructor decides whether to read.
        WrapperScope scope (c.wrapper);
        SolvantrixAudioProcessor processor (c.main);
        EXPECT_EQ (parameterValue (processor, "lofi.mix") == 37.0f, c.reads) << (int) c.wrapper << c.main;
    }
}

TEST_F (GlobalLoFiFile, SavedOnTheFourthTickAfterTheLastChange)
{
    WrapperScope scope (juce::AudioProcessor::wrapperType_VST3);
    SolvantrixAudioProcessor processor (true);

    setParameter (processor, "lofi.mix", 20.0f);
    processor.timerTick();                       // sees the change: countdown 4
    setParameter (processor, "lofi.mix", 25.0f);
    processor.timerTick();                       // a further change restarts it
    // The restarted countdown goes 4, 3, 2, 1 over these three ticks, so no file may exist yet.
    for (int tick = 0; tick < 3; ++tick)
    {
        processor.timerTick();
        ASSERT_FALSE (globalFile().existsAsFile()) << tick;
    }
    // Fourth tick since the restart. The processor is still alive, so the file can only come from
    // the timer, not from the destructor.
    processor.timerTick();
    ASSERT_TRUE (globalFile().existsAsFile());

    // A private instance does not read the file by itself, so 25 can only arrive through the
    // explicit load.
    SolvantrixAudioProcessor reader (false);
    ASSERT_TRUE (loadLoFiSnapshotFile (reader, globalFile()));
    EXPECT_FLOAT_EQ (parameterValue (reader, "lofi.mix"), 25.0f);
}

TEST_F (GlobalLoFiFile, AnUnsavedChangeIsWrittenAtDestruction)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        // Without this delete, the second wrapper would pass on the file left by the first.
        globalFile().deleteFile();
        {
            WrapperScope scope (wrapper);
            // No tick runs here, which leaves the destructor as the only possible writer. It runs
            // before the scope ends, since locals are destroyed in reverse order.
            SolvantrixAudioProcessor processor (true);
            setParameter (processor, "lofi.mix", 64.0f);
        }
        EXPECT_TRUE (globalFile().existsAsFile()) << (int) wrapper;
    }
}

TEST_F (GlobalLoFiFile, PrivateInstancesNeverWriteIt)
{
    {
        SolvantrixAudioProcessor processor (false);
        setParameter (processor, "lofi.mix", 64.0f);
        // A main instance would save on the fifth tick: one to see the change, then four. Six
        // ticks go past that, and closing the block covers the destructor as well.
        for (int tick = 0; tick < 6; ++tick)
            processor.timerTick();
    }
    EXPECT_FALSE (globalFile().exists());
}

TEST_F (GlobalLoFiFile, AStateRestoreDoesNotCountAsAChange)
{
    WrapperScope scope (juce::AudioProcessor::wrapperType_VST3);
    SolvantrixAudioProcessor source (false);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    {
        SolvantrixAudioProcessor processor (true);
        // This change is still unseen by the timer when the state is loaded. After the restore,
        // neither the ticks nor the destructor may write it.
        setParameter (processor, "lofi.mix", 64.0f);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        for (int tick = 0; tick < 6; ++tick)
            processor.timerTick();
    }
    EXPECT_FALSE (globalFile().exists());
}

TEST_F (GlobalLoFiFile, ResetIsOneUndoStepBackToTheDefaults)
{
    SolvantrixAudioProcessor processor (false);
    setParameter (processor, "lofi.mix", 42.0f);
    setParameter (processor, "lofi.tube.on", 1.0f);
    setParameter (processor, "syn.fx.trim", -5.0f);
    // Called for its side effect: copyState flushes the current parameter values into the tree, so
    // the undo step has 42 and 1 to return to.
    processor.getParameterTree().copyState();

    processor.resetLoFi();

    auto* mix = processor.getParameterTree().getParameter ("lofi.mix");
    EXPECT_FLOAT_EQ (mix->getValue(), mix->getDefaultValue());
    EXPECT_FLOAT_EQ (parameterValue (processor, "lofi.tube.on"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "syn.fx.trim"), -5.0f);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Reset LO-FI");

    // A single undo must bring back both parameters, so the reset has to be one transaction.
    processor.getUndoManager().undo();
    EXPECT_FLOAT_EQ (parameterValue (processor, "lofi.mix"), 42.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "lofi.tube.on"), 1.0f);
}

} // namespace solvantrix
