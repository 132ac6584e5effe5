// The wavetable editor's files: Save into the user wavetable folder (legal names, failures that leave the
// old file as it was), Export with its extension and the question before replacing, Import of real WAV
// files and every refusal, and dialogs that are cancelled or outlived.

#include "WavetableEditorRig.h"

#include <csignal>
#include <sys/resource.h>

using namespace solvantrix;
using namespace wavetable_rig;

namespace
{
using WavetableFiles = WavetableEditorRig;

juce::File scratch (const juce::String& name)
{
    return scratchFolder().getChildFile (name);
}

/** Lowers the file-size limit of the process for as long as it lives; a write past it fails with EFBIG. */
class FileSizeLimit
{
public:
    // Only the soft limit is lowered, because a process without privileges can raise that again up
    // to the hard limit but could not win back a lowered hard limit. SIGXFSZ has to be ignored as
    // well: its default action ends the process, whereas an ignored one lets the write return an
    // error that the code under test can handle.
    explicit FileSizeLimit (juce::int64 bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previous = std::signal (SIGXFSZ, SIG_IGN);
        auto lowered = saved;
        lowered.rlim_cur = (rlim_t)bytes;
        setrlimit (RLIMIT_FSIZE, &lowered);
    }

    // The limit goes back up before the old handler returns, so at no moment is the low limit in
    // force together with the deadly default action.
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previous);
    }

private:
    rlimit saved{};
    void (*previous) (int) = nullptr;
};

// The zeros are what readInfo returns for a file it cannot read, so expectations about rate or
// length fail there without a null reader being touched.
struct WavInfo
{
    double rate = 0;
    int channels = 0, bits = 0;
    bool floatingPoint = false;
    juce::int64 length = 0;
};

// The reader takes over the stream, and the true argument has the stream deleted also when no
// reader can be made, so neither path leaks it or keeps the file open.
WavInfo readInfo (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
        return {};
    return { reader->sampleRate, (int)reader->numChannels, (int)reader->bitsPerSample, reader->usesFloatingPointData,
             reader->lengthInSamples };
}
} // namespace

TEST_F (WavetableFiles, SaveWritesTheLegalNameIntoTheWavetableFolder)
{
    openWith ({ sineFrame(), sineFrame (0.5f) });
    const auto folder = getUserWavetableFolder();
    // SetUp deleted the folder, so the first save in the loop must also create it.
    ASSERT_FALSE (folder.exists());

    struct Case
    {
        const char* name;
        const char* file;
    };
    // The first name loses ':' and '?' and keeps abc. The other two consist wholly of illegal
    // characters, so nothing is left of them and the name falls back to User.
    for (const auto c : { Case{ "a:b?c", "abc.wav" }, Case{ "???", "User.wav" }, Case{ "/\\*", "User.wav" } })
    {
        SCOPED_TRACE (c.name);
        editor->setTableName (c.name);
        editor->saveTable();
        EXPECT_EQ (editor->getStatusText(),
                   juce::String ("Saved as ") + c.file + " in the SOLVANTRIX wavetable folder.");
        EXPECT_FALSE (editor->isStatusWarning());

        const auto info = readInfo (folder.getChildFile (c.file));
        EXPECT_EQ (info.rate, 48000.0);
        EXPECT_EQ (info.channels, 1);
        EXPECT_EQ (info.bits, 32);
        EXPECT_TRUE (info.floatingPoint);
        EXPECT_EQ (info.length, 2 * 2048);
    }
    EXPECT_FALSE (folder.getChildFile (".wav").exists());
    // Three saves leave two files, since the second User.wav replaces the first.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 2);
}

TEST_F (WavetableFiles, AFailedSaveWarnsAndLeavesTheOldFileByteIdentical)
{
    openWith ({ sineFrame() });
    editor->setTableName ("kept");
    editor->saveTable();
    const auto file = getUserWavetableFolder().getChildFile ("kept.wav");
    juce::MemoryBlock old;
    ASSERT_TRUE (file.loadFileAsData (old));

    // The bigger table's whole size, measured by a save of it elsewhere.
    openWith (numberedFrames (8));
    // Eight frames hold 8 * 2048 * 4 = 65536 bytes of samples against 8192 for the one frame
    // already saved, so a partial overwrite of the old file could not go unnoticed.
    editor->setFramesForTesting (Frames (8, sineFrame (0.25f)));
    // Opening the overlay again gives it the name of the current table, so the name is set once
    // more to aim the save at the same file.
    editor->setTableName ("kept");
    const auto probe = scratch ("probe.wav");
    probe.getParentDirectory().createDirectory();
    editor->exportToFile (probe);
    const auto fullSize = probe.getSize();
    ASSERT_GT (fullSize, (juce::int64)old.getSize());

    // A limit of 1000 bytes stops the write early in the samples. One byte less than the whole
    // file lets nearly everything through, so a save that checked just its first writes would miss
    // that failure.
    for (const auto limit : { (juce::int64)1000, fullSize - 1 })
    {
        SCOPED_TRACE (limit);
        // Cleared so that the warning of the first round cannot pass for one from the second.
        editor->setStatus ({}, false);
        {
            // The limit holds for whatever file the process writes, so the scope covers the save
            // alone and ends before the results are read and reported.
            const FileSizeLimit full (limit);
            editor->saveTable();
        }
        EXPECT_EQ (editor->getStatusText(), "The file could not be written.");
        EXPECT_TRUE (editor->isStatusWarning());
        juce::MemoryBlock now;
        ASSERT_TRUE (file.loadFileAsData (now));
        EXPECT_TRUE (now == old);
        const auto left = file.getParentDirectory().findChildFiles (juce::File::findFiles, false);
        EXPECT_EQ (left.size(), 1) << "no temporary file is left: " << left.getLast().getFileName();
    }

    editor->saveTable();
    EXPECT_EQ (file.getSize(), fullSize) << "without the limit the same save succeeds";
}

TEST_F (WavetableFiles, ExportNamesTheWrittenFileAndAsksBeforeReplacingOne)
{
    openWith ({ sineFrame() });
    editor->setTableName ("mytable");
    // The chosen name has no extension. The export adds .wav, so the question and the written data
    // must concern mytable.wav, and no file may appear under the bare name.
    const auto chosen = scratch ("mytable");
    const auto written = scratch ("mytable.wav");
    written.getParentDirectory().createDirectory();
    written.deleteFile();

    int asked = 0;
    bool answer = false;
    editor->askToReplace = [&] (const juce::File& f, std::function<void (bool)> reply)
    {
        ++asked;
        EXPECT_EQ (f, written);
        reply (answer);
    };

    editor->exportToFile (chosen);
    EXPECT_EQ (asked, 0);
    EXPECT_EQ (editor->getStatusText(), "Exported to mytable.wav.");
    EXPECT_EQ (readInfo (written).length, 2048);
    EXPECT_FALSE (chosen.exists());

    // Now the file the extension points at exists: the answer decides.
    juce::MemoryBlock first;
    written.loadFileAsData (first);
    // Two frames instead of one make the new export differ in length from the file on disk, so a
    // replacement despite the answer "no" would show.
    editor->setFramesForTesting ({ sineFrame(), sineFrame() });
    editor->setStatus ({}, false);
    // Refusing leaves both the bytes and the emptied status as they were: it counts as neither a
    // success nor a warning.
    editor->exportToFile (chosen);
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (editor->getStatusText(), "");
    juce::MemoryBlock after;
    written.loadFileAsData (after);
    EXPECT_TRUE (after == first);

    answer = true;
    editor->exportToFile (chosen);
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (readInfo (written).length, 2 * 2048);
    EXPECT_EQ (editor->getStatusText(), "Exported to mytable.wav.");

    // A name the dialog already confirmed is not asked about again; a folder cannot be written.
    editor->exportToFile (written);
    EXPECT_EQ (asked, 2);
    // The directory's name already ends in .wav, so no question comes up and the export goes
    // straight to the write, which fails.
    ASSERT_TRUE (written.getParentDirectory().getChildFile ("folder.wav").createDirectory());
    editor->exportToFile (written.getParentDirectory().getChildFile ("folder.wav"));
    EXPECT_EQ (editor->getStatusText(), "The file could not be written.");
    EXPECT_TRUE (editor->isStatusWarning());

    // Cancelled: nothing at all.
    editor->setStatus ("as before", false);
    // An empty File is what a cancelled dialog hands over.
    editor->exportToFile (juce::File());
    EXPECT_EQ (editor->getStatusText(), "as before");
}

TEST_F (WavetableFiles, ImportTakesWholeFramesAndRefusesEverythingElseUntouched)
{
    // Frame 2 is selected so that a refused import that reset the selection to 0 would be caught.
    openWith (numberedFrames (5), 2);
    const auto folder = scratch ("import");
    folder.createDirectory();

    std::vector<float> three (3 * 2048);
    for (size_t i = 0; i < three.size(); ++i)
        three[i] = std::sin ((float)i * 0.003f);
    writeWav (folder.getChildFile ("x.wav"), three);
    // 5000 samples are two frames of 2048 and 904 left over.
    writeWav (folder.getChildFile ("odd.wav"), std::vector<float> (5000, 0.5f));
    folder.getChildFile ("text.wav").replaceWithText ("just some words, not a wave");

    struct Refusal
    {
        juce::File file;
        const char* warning;
    };
    // The folder itself is in the list because it exists but not as a file, and it must get the
    // same answer as a missing one.
    std::vector<Refusal> refusals{
        { folder.getChildFile ("odd.wav"),
          "The length is not a whole number of 2048-sample frames, so the frames cannot be found." },
        { folder.getChildFile ("text.wav"), "This is not a WAV file SOLVANTRIX can read." },
        { folder.getChildFile ("missing.wav"), "The file does not exist." },
        { folder, "The file does not exist." },
    };
    // Write-only for everyone, root too: it exists but cannot be opened for reading.
    const juce::File unopenable ("/proc/sys/vm/drop_caches");
    // The check proves on the running system that the file exists and cannot be opened. Where that
    // does not hold, the test fails visibly but still goes through the other refusals.
    if (unopenable.existsAsFile() && !juce::FileInputStream (unopenable).openedOk())
        refusals.push_back ({ unopenable, "This is not a WAV file SOLVANTRIX can read." });
    else
        ADD_FAILURE() << "no unopenable file on this system to import";

    // A copy, so it keeps the old frames whatever the imports do to the editor's own.
    const auto before = editor->getFrames();
    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.file.getFullPathName());
        editor->importFromFile (r.file);
        EXPECT_EQ (editor->getStatusText(), r.warning);
        EXPECT_TRUE (editor->isStatusWarning());
        EXPECT_EQ (editor->getFrames(), before);
        EXPECT_EQ (editor->undoCount(), 0u);
        EXPECT_EQ (editor->getCurrentFrame(), 2);
    }

    editor->setStatus ("as before", false);
    editor->importFromFile (juce::File());
    EXPECT_EQ (editor->getStatusText(), "as before");

    editor->importFromFile (folder.getChildFile ("x.wav"));
    EXPECT_EQ (editor->getStatusText(), "Imported x: 3 frames.");
    EXPECT_FALSE (editor->isStatusWarning());
    EXPECT_EQ (editor->getTableName(), "x");
    EXPECT_EQ (editor->undoCount(), 1u);
    // The imported sine does not complete a period per frame: 2048 * 0.003 is 6.144, short of 2
    // pi, which leaves the first frame a mean of about 0.0016. The mean-free check therefore shows
    // that the import was cleaned on its way to the processor.
    expectPlayedAsUser (3);
}

TEST_F (WavetableFiles, ATwoFrameStereoFileMadeBySoxImportsAsTwoFrames)
{
    const auto sox = juce::File ("/usr/bin/sox");
    if (!sox.existsAsFile())
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";

    const auto file = scratch ("sox stereo.wav");
    file.getParentDirectory().createDirectory();
    juce::ChildProcess child;
    // sox counts 4096 samples per channel, which is two frames. An import that took the
    // interleaved samples as one row would find four.
    ASSERT_TRUE (child.start (juce::StringArray{ sox.getFullPathName(), "-n", "-r", "48000", "-b", "16", "-c", "2",
                                                 file.getFullPathName(), "synth", "4096s", "sine", "440" }));
    ASSERT_TRUE (child.waitForProcessToFinish (20000));
    ASSERT_EQ (child.getExitCode(), 0u);
    // These assertions examine the input file, so an unexpected sox result is reported here and
    // not as a fault of the import.
    const auto info = readInfo (file);
    ASSERT_EQ (info.channels, 2);
    ASSERT_EQ (info.bits, 16);
    ASSERT_EQ (info.length, 4096);

    openWith ({ sineFrame() });
    editor->importFromFile (file);
    EXPECT_EQ (editor->getStatusText(), "Imported sox stereo: 2 frames.");
    EXPECT_EQ (editor->getFrames().size(), 2u);
}

TEST_F (WavetableFiles, ADialogOutlivedByItsOverlayDoesNothing)
{
    openWith ({ sineFrame() });
    editor->importFile();
    // The dialog opens asynchronously. The editor's window is already one top-level window, so a
    // count above one means that the dialog is up.
    ui_test::runMessageLoopUntil ([] { return juce::TopLevelWindow::getNumTopLevelWindows() > 1; }, 2000);

    // A skin change rebuilds the interface: the overlay and its dialog go; nothing may call into them.
    fixture.editor->rebuildInterface();
    // Gives a late callback of the dialog time to arrive while its overlay is gone. The rig's
    // editor pointer still refers to the old overlay, so the new one is fetched below.
    ui_test::runMessageLoop (100);
    auto* rebuilt = fixture.editor->getWavetableEditor();
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_FALSE (rebuilt->isVisible());
    EXPECT_TRUE (rebuilt->getFrames().empty());
    EXPECT_EQ (rebuilt->getStatusText(), "");
}
