// The user's lo-fi snapshot list shows saved snapshots only: the hidden temporary sibling an interrupted
// save leaves behind (".name_temp....lofisnap") and any other name starting with "." stay out of it.

#include "support/ProcessorHarness.h"

#include "effects/lofi/LoFiSnapshots.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (LoFiSnapshotList, HiddenFilesLeftByAnInterruptedSaveAreNotListed)
{
    SolvantrixAudioProcessor processor (false);
    const auto folder = SolvantrixAudioProcessor::lofiSnapshotFolder();
    ASSERT_TRUE (saveUserLoFiSnapshot (processor, folder, "Warm Tape"));
    ASSERT_TRUE (saveUserLoFiSnapshot (processor, folder, "Dusty"));

    // What a save interrupted between writing its temporary file and the replace leaves (the temporary
    // sibling of JUCE's hidden-file form), and another hidden file.
    juce::TemporaryFile temporary (folder.getChildFile ("Radio.lofisnap"), juce::TemporaryFile::useHiddenFile);
    const auto leftOver = temporary.getFile();
    ASSERT_TRUE (leftOver.getFileName().startsWithChar ('.'));
    ASSERT_TRUE (leftOver.getFileName().endsWith (".lofisnap"));
    ASSERT_TRUE (folder.getChildFile ("Warm Tape.lofisnap").copyFileTo (leftOver));
    ASSERT_TRUE (folder.getChildFile ("Dusty.lofisnap").copyFileTo (folder.getChildFile (".hidden.lofisnap")));

    juce::StringArray names;
    for (const auto& file : listUserLoFiSnapshots (folder))
        names.add (file.getFileName());
    EXPECT_EQ (names.joinIntoString ("|"), "Dusty.lofisnap|Warm Tape.lofisnap");
}

} // namespace solvantrix
