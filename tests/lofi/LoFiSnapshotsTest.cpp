// Lo-fi snapshots: capture and recall, files, factory snapshots and bad input.

#include "LoFiTestSupport.h"

#include "core/BoundedXml.h"
#include "effects/lofi/LoFiSnapshots.h"

#include <cstdlib>

using namespace solvantrix;
using namespace solvantrix::lofitest;

namespace
{
// Exercises captured XML elements, the files written from them and the factory set against a
// LoFiOnlyProcessor, whose notification counter and list of non-default ids show what a recall
// touched. Most tests follow one path: set parameters, save or build some XML, recall it into
// another processor and compare. Refused input must leave both the values and the counter as they
// were. The file tests work in a folder under the home directory that is wiped at the start and
// not at the end, so its contents can be looked at after a run, and each test needs a folder name
// of its own.
juce::File scratchFolder (const char* name)
{
    auto folder =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("lofi-tests").getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

/** Moves every "lofi." parameter to a legal value away from its default. */
void setEverythingAwayFromDefault (LoFiOnlyProcessor& processor)
{
    // Shifts each default by 0.50 to 0.56 of the normalised range and wraps at 1. For the third
    // parameter the shift is 0.52, so a default of 0.3 becomes 0.82 and one of 0.7 becomes 0.22.
    // The changing hundredths help to show up values swapped between neighbours.
    int i = 0;
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        const float normalised = std::fmod (ranged->getDefaultValue() + 0.5f + 0.01f * (float)(i++ % 7), 1.0f);
        // Going to the real unit and back snaps the value to the parameter's step, so it is one
        // that a recall can restore exactly.
        ranged->setValueNotifyingHost (ranged->convertTo0to1 (ranged->convertFrom0to1 (normalised)));
    }
}

// The values come in the processor's parameter order, so two lists match index by index only for
// processors with the same layout.
std::vector<float> normalisedValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, and the calling test goes on. The small tolerance applies to normalised values.
void expectSameValues (juce::AudioProcessor& a, juce::AudioProcessor& b, const char* what)
{
    const auto va = normalisedValues (a), vb = normalisedValues (b);
    ASSERT_EQ (va.size(), vb.size());
    for (size_t i = 0; i < va.size(); ++i)
        EXPECT_NEAR (va[i], vb[i], 1.0e-6f) << what << ": " << a.getParameters()[(int)i]->getName (100);
}
} // namespace

TEST (LoFiSnapshots, CaptureAndRecallRoundTripEveryValue)
{
    LoFiOnlyProcessor source;
    setEverythingAwayFromDefault (source);
    // Guards the test itself: a parameter still at its default would pass the round trip even if
    // it were never stored. The count has to follow when a parameter is added or removed.
    EXPECT_EQ (source.nonDefaultIds().size(), 123);

    const auto element = captureLoFiSnapshot (source);
    EXPECT_EQ (element->getTagName(), "LOFI");
    EXPECT_EQ (element->getIntAttribute ("version"), 1);
    // Only a user file carries a name; the plain capture and the global file go without, as
    // checked again below.
    EXPECT_FALSE (element->hasAttribute ("name"));
    EXPECT_EQ (element->getNumChildElements(), 123);
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("id"), "lofi.enable");

    // In memory, through a global-style file and through a user file.
    LoFiOnlyProcessor fromElement, fromFile, fromUserFile;
    EXPECT_TRUE (applyLoFiSnapshot (fromElement, *element));
    expectSameValues (source, fromElement, "element");

    const auto folder = scratchFolder ("roundtrip");
    // The folder "deeper" does not exist yet, so the save has to create it.
    const auto globalFile = folder.getChildFile ("deeper").getChildFile ("GlobalLoFi.xml");
    ASSERT_TRUE (saveLoFiSnapshotFile (source, globalFile)) << "creates the parent folder";
    EXPECT_TRUE (loadLoFiSnapshotFile (fromFile, globalFile));
    expectSameValues (source, fromFile, "global file");
    EXPECT_FALSE (juce::parseXML (globalFile)->hasAttribute ("name"));

    ASSERT_TRUE (saveUserLoFiSnapshot (source, folder.getChildFile ("Snapshots"), "Round Trip"));
    const auto userFile = folder.getChildFile ("Snapshots").getChildFile ("Round Trip.lofisnap");
    EXPECT_TRUE (loadUserLoFiSnapshot (fromUserFile, userFile));
    expectSameValues (source, fromUserFile, "user file");
    EXPECT_EQ (juce::parseXML (userFile)->getStringAttribute ("name"), "Round Trip");

    // Recalling what was just captured changes nothing and tells nobody.
    source.notifications = 0;
    EXPECT_TRUE (applyLoFiSnapshot (source, *captureLoFiSnapshot (source)));
    // The values have gone through text here, yet they must still count as unchanged.
    EXPECT_TRUE (loadLoFiSnapshotFile (source, globalFile));
    EXPECT_EQ (source.notifications.load(), 0);
}

TEST (LoFiSnapshots, RecallReadsValuesCarefully)
{
    struct Case
    {
        const char* what;
        const char* xml;
        // The expected return value. Odd or missing values still count as accepted; in this table
        // only the wrong root tag is refused.
        bool accepted;
        const char* id;      // the parameter to look at afterwards
        float expectedValue; // in its unit
    };

    // The processor starts with "lofi.tube.drive" at 77 and "lofi.enable" on before each case.
    const Case cases[] = {
        { "wrong root tag: ignored whole", R"(<SYNTH><PARAM id="lofi.tube.drive" value="10"/></SYNTH>)", false,
          "lofi.tube.drive", 77.0f },
        { "tag in lower case is accepted", R"(<lofi><PARAM id="lofi.tube.drive" value="10"/></lofi>)", true,
          "lofi.tube.drive", 10.0f },
        { "PARAM tag in lower case is read", R"(<LOFI><param id="lofi.tube.drive" value="12"/></LOFI>)", true,
          "lofi.tube.drive", 12.0f },
        { "empty element: every default, the lab off", "<LOFI/>", true, "lofi.enable", 0.0f },
        { "empty element: drive back to its default", "<LOFI/>", true, "lofi.tube.drive", 30.0f },
        { "no value: the default", R"(<LOFI><PARAM id="lofi.tube.drive"/></LOFI>)", true, "lofi.tube.drive", 30.0f },
        { "text that is no number reads 0", R"(<LOFI><PARAM id="lofi.tube.drive" value="abc"/></LOFI>)", true,
          "lofi.tube.drive", 0.0f },
        { "0 is clamped into the range", R"(<LOFI><PARAM id="lofi.hiss.level" value="abc"/></LOFI>)", true,
          "lofi.hiss.level", -12.0f },
        { "above the range: clamped", R"(<LOFI><PARAM id="lofi.tube.drive" value="500"/></LOFI>)", true,
          "lofi.tube.drive", 100.0f },
        { "below the range: clamped", R"(<LOFI><PARAM id="lofi.echo.time" value="-5"/></LOFI>)", true, "lofi.echo.time",
          30.0f },
        { "not finite: the default", R"(<LOFI><PARAM id="lofi.tube.drive" value="nan"/></LOFI>)", true,
          "lofi.tube.drive", 30.0f },
        { "snapped to the step", R"(<LOFI><PARAM id="lofi.tube.drive" value="33.333"/></LOFI>)", true,
          "lofi.tube.drive", 33.3f },
        { "a choice index", R"(<LOFI><PARAM id="lofi.echo.division" value="7"/></LOFI>)", true, "lofi.echo.division",
          7.0f },
        { "the first PARAM of an id wins",
          R"(<LOFI><PARAM id="lofi.tube.drive" value="44"/><PARAM id="lofi.tube.drive" value="55"/></LOFI>)", true,
          "lofi.tube.drive", 44.0f },
        { "ids compare with case", R"(<LOFI><PARAM id="LOFI.TUBE.DRIVE" value="44"/></LOFI>)", true, "lofi.tube.drive",
          30.0f },
        { "unknown ids are skipped",
          R"(<LOFI><PARAM id="lofi.nothing" value="1"/><PARAM id="syn.volume" value="3"/><PARAM id="lofi.tube.drive" value="61"/></LOFI>)",
          true, "lofi.tube.drive", 61.0f },
    };

    for (const auto& c : cases)
    {
        LoFiOnlyProcessor processor;
        // 77 is neither the default of 30 nor a value used in the table, so "left alone", "reset"
        // and "read" give different results. The lab is switched on so that the empty element has
        // something to switch off.
        processor.set ("lofi.tube.drive", 77.0f);
        processor.set ("lofi.enable", 1.0f);
        // Cleared after the setup, so that only notifications from the recall are counted.
        processor.notifications = 0;

        const auto xml = juce::parseXML (juce::String (c.xml));
        // Each text has to be well-formed, because the cases are about reading the element and not
        // about parsing.
        ASSERT_NE (xml, nullptr) << c.what;
        EXPECT_EQ (applyLoFiSnapshot (processor, *xml), c.accepted) << c.what;
        // The tolerance is tight enough to tell the snapped 33.3 from the 33.333 in the text.
        EXPECT_NEAR (processor.get (c.id), c.expectedValue, 1.0e-4f) << c.what;
        if (!c.accepted)
            EXPECT_EQ (processor.notifications.load(), 0) << c.what;
    }
}

// Each file is bad for a different reason, and a processor with a marked drive value shows whether
// anything got through.
TEST (LoFiSnapshots, UnreadableFilesChangeNothing)
{
    const auto folder = scratchFolder ("unreadable");
    const auto garbage = folder.getChildFile ("garbage.lofisnap");
    garbage.replaceWithText ("this is <not xml");
    const auto wrongRoot = folder.getChildFile ("synth.lofisnap");
    // The file is well-formed and holds a valid lo-fi parameter, so the root tag is the only
    // ground for refusing it.
    wrongRoot.replaceWithText (R"(<?xml version="1.0"?><SYNTH><PARAM id="lofi.tube.drive" value="1"/></SYNTH>)");
    const auto empty = folder.getChildFile ("empty.lofisnap");
    empty.create();
    const auto huge = folder.getChildFile ("huge.lofisnap");
    {
        // The inner scope closes the stream, which flushes it to disk before the size is checked.
        juce::FileOutputStream out (huge);
        out.writeText ("<LOFI>", false, false, nullptr);
        // Each filler line is 1010 bytes, so 4300 of them make 4,343,000, just over the 4,194,304
        // bytes of 4 MiB.
        const juce::String filler = "<!-- " + juce::String::repeatedString ("x", 1000) + " -->\n";
        for (int i = 0; i < 4300; ++i)
            out.writeText (filler, false, false, nullptr);
        // The XML ends properly and would set the drive to 1, so the size is what has to stop it.
        out.writeText (R"(<PARAM id="lofi.tube.drive" value="1"/></LOFI>)", false, false, nullptr);
    }
    ASSERT_GT (huge.getSize(), 4 * 1024 * 1024);
    // Small, but nested deep enough to overflow the stack of a recursive parser.
    const auto nested = folder.getChildFile ("nested.lofisnap");
    // About 3,000,000 bytes, under the 4 MiB limit, so the size check cannot be what refuses this
    // file.
    nested.replaceWithText ("<LOFI>" + juce::String::repeatedString ("<a>", 1000000));

    const std::pair<const char*, juce::File> files[] = {
        { "missing", folder.getChildFile ("missing.lofisnap") },
        { "a folder", folder },
        { "not XML", garbage },
        { "wrong root", wrongRoot },
        { "empty", empty },
        { "over 4 MiB", huge },
        { "nested a million deep", nested },
    };

    for (const auto& [what, file] : files)
    {
        LoFiOnlyProcessor processor;
        processor.set ("lofi.tube.drive", 77.0f);
        processor.notifications = 0;
        EXPECT_FALSE (loadUserLoFiSnapshot (processor, file)) << what;
        EXPECT_FLOAT_EQ (processor.get ("lofi.tube.drive"), 77.0f) << what;
        EXPECT_EQ (processor.notifications.load(), 0) << what;
    }
}

TEST (LoFiSnapshots, FactorySnapshotsStartFromTheDefaults)
{
    // The order matters: snapshots are addressed by index, and the tests below rely on 0, 3 and 8.
    const juce::StringArray names{ "Subtle Tube Warmth", "Modern Tube Lo-Fi", "Dusty Vinyl",   "Old Vinyl",
                                   "Cassette Lo-Fi",     "Worn Tape",         "Dreamy Analog", "Dark Analog",
                                   "Broken Recorder",    "Vintage Tape Echo" };
    EXPECT_EQ (factoryLoFiSnapshotNames(), names);
    // Ten snapshots make 0 to 9 the valid indices; one step outside on either side gives null.
    EXPECT_EQ (factoryLoFiSnapshotXml (10), nullptr);
    EXPECT_EQ (factoryLoFiSnapshotXml (-1), nullptr);

    LoFiOnlyProcessor processor;
    EXPECT_FALSE (applyFactoryLoFiSnapshot (processor, 10));

    // Every factory value names a lo-fi parameter and lies in its range; the lab comes first and on.
    for (int index = 0; index < 10; ++index)
    {
        const auto element = factoryLoFiSnapshotXml (index);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("name"), names[index]);
        EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("id"), "lofi.enable");
        for (auto* param : element->getChildIterator())
        {
            auto* p = processor.tree.getParameter (param->getStringAttribute ("id"));
            // An id that is not in the tree gives null here, which catches a misspelt factory
            // entry that a recall would silently skip.
            ASSERT_NE (p, nullptr) << names[index] << " " << param->getStringAttribute ("id");
            const auto value = (float)param->getDoubleAttribute ("value");
            // A recall clamps to the range, so a factory value outside it would be changed without
            // any sign. It is therefore checked in the raw XML.
            EXPECT_GE (value, p->getNormalisableRange().start) << param->getStringAttribute ("id");
            EXPECT_LE (value, p->getNormalisableRange().end) << param->getStringAttribute ("id");
        }
        EXPECT_TRUE (applyFactoryLoFiSnapshot (processor, index));
        EXPECT_EQ (processor.get ("lofi.enable"), 1.0f);
    }

    ASSERT_TRUE (applyFactoryLoFiSnapshot (processor, 3)); // "Old Vinyl"
    EXPECT_FLOAT_EQ (processor.get ("lofi.crackle.intensity"), 70.0f);
    EXPECT_FLOAT_EQ (processor.get ("lofi.rumble.level"), -36.0f);
    ASSERT_TRUE (applyFactoryLoFiSnapshot (processor, 0)); // "Subtle Tube Warmth": warmth 50 and bias 20 are defaults
    // "Old Vinyl" was applied just before, so a list of only these four ids also shows that a
    // recall puts back what the previous snapshot had changed. Sorting makes the comparison
    // independent of parameter order.
    auto differing = processor.nonDefaultIds();
    differing.sort (false);
    EXPECT_EQ (differing,
               juce::StringArray ({ "lofi.enable", "lofi.tube.drive", "lofi.tube.harmonics", "lofi.tube.on" }));
    EXPECT_FLOAT_EQ (processor.get ("lofi.tube.drive"), 25.0f);
    EXPECT_FLOAT_EQ (processor.get ("lofi.tube.harmonics"), 15.0f);

    ASSERT_TRUE (applyFactoryLoFiSnapshot (processor, 8)); // "Broken Recorder": speed 92 %
    // The parameter is in percent, while the settings read from it hold a factor.
    EXPECT_NEAR (processor.read().motion.speed, 0.92f, 1.0e-4f);
}

TEST (LoFiSnapshots, UserSnapshotNamesAndListing)
{
    // Only the parent exists at this point; the first successful save has to create this folder.
    const auto folder = scratchFolder ("names").getChildFile ("LO-FI Snapshots");
    LoFiOnlyProcessor processor;

    // The outer spaces are trimmed and ":" and "/" dropped, which leaves "MyTape1" both as the
    // file name and as the stored name.
    EXPECT_TRUE (saveUserLoFiSnapshot (processor, folder, "  My:Tape/1  "));
    const auto written = folder.getChildFile ("MyTape1.lofisnap");
    ASSERT_TRUE (written.existsAsFile()) << "the folder is created when missing";
    EXPECT_EQ (juce::parseXML (written)->getStringAttribute ("name"), "MyTape1");

    // Nothing is left of these names after cleaning, so the save is refused instead of writing a
    // file without a name.
    for (const char* unusable : { "   ", "", ":/?*", " \"#@,;:<>*^|?\\/ " })
        EXPECT_FALSE (saveUserLoFiSnapshot (processor, folder, unusable)) << "[" << unusable << "]";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "nothing else was written";

    const auto longName = juce::String::repeatedString ("abcdefghij", 8); // 80 characters
    // Names are cut to 64 characters, and the file below is named after the shortened form.
    EXPECT_EQ (cleanLoFiSnapshotName (longName), longName.substring (0, 64));
    EXPECT_TRUE (saveUserLoFiSnapshot (processor, folder, longName));
    EXPECT_TRUE (folder.getChildFile (longName.substring (0, 64) + ".lofisnap").existsAsFile());

    // Saving under an existing name replaces that file.
    processor.set ("lofi.tube.drive", 64.0f);
    EXPECT_TRUE (saveUserLoFiSnapshot (processor, folder, "MyTape1"));
    LoFiOnlyProcessor other;
    // Reading 64 back from the first path shows that the second save went into the same file and
    // not beside it.
    EXPECT_TRUE (loadUserLoFiSnapshot (other, written));
    EXPECT_FLOAT_EQ (other.get ("lofi.tube.drive"), 64.0f);

    // Listing: only ".lofisnap" files directly in the folder, by full path ignoring case.
    const auto listFolder = scratchFolder ("listing");
    EXPECT_TRUE (listUserLoFiSnapshots (listFolder.getChildFile ("missing")).isEmpty());
    // Written out of order, with one foreign extension. "A" comes before "a2" because, with case
    // ignored, the comparison falls to "." against "2".
    for (const char* name : { "b.lofisnap", "A.lofisnap", "c.txt", "a2.lofisnap" })
        listFolder.getChildFile (name).replaceWithText ("<LOFI/>");
    // A folder with the right extension must not be listed, nor must a matching file one level
    // down.
    listFolder.getChildFile ("sub.lofisnap").createDirectory();
    listFolder.getChildFile ("sub").getChildFile ("d.lofisnap").create();

    juce::StringArray listed;
    for (const auto& file : listUserLoFiSnapshots (listFolder))
        listed.add (file.getFileName());
    EXPECT_EQ (listed, juce::StringArray ({ "A.lofisnap", "a2.lofisnap", "b.lofisnap" }));
}

TEST (LoFiSnapshots, AFailedSaveLeavesThePreviousFileIntact)
{
    const auto folder = scratchFolder ("failing");
    LoFiOnlyProcessor processor;
    processor.set ("lofi.tube.drive", 11.0f);
    const auto file = folder.getChildFile ("GlobalLoFi.xml");
    ASSERT_TRUE (saveLoFiSnapshotFile (processor, file));
    const auto before = file.loadFileAsString();

    // A parent path that is a file cannot become a folder.
    const auto blocker = folder.getChildFile ("blocker");
    blocker.replaceWithText ("x");
    EXPECT_FALSE (saveLoFiSnapshotFile (processor, blocker.getChildFile ("GlobalLoFi.xml")));
    // Here the snapshot folder itself is a file, so the user save has to fail as well.
    EXPECT_FALSE (saveUserLoFiSnapshot (processor, blocker, "Name"));

    // A folder nobody may write into (the immutable flag holds even for the superuser).
    const auto locked = folder.getChildFile ("locked");
    locked.createDirectory();
    const auto lockedFile = locked.getChildFile ("GlobalLoFi.xml");
    // Saved while the folder is still writable, so that there is an earlier version to protect.
    ASSERT_TRUE (saveLoFiSnapshotFile (processor, lockedFile));
    const auto lockedBefore = lockedFile.loadFileAsString();
    // Runs the Linux chattr tool and returns its status, 0 on success. The flag on a folder stops
    // entries from being created, renamed or removed, but not writes into a file already there. A
    // save that overwrote the file in place would therefore succeed and fail this test.
    const auto command = [&] (const char* flag)
    {
        return std::system (
            ("chattr " + juce::String (flag) + " \"" + locked.getFullPathName() + "\" 2>/dev/null").toRawUTF8());
    };
    // The skip ends the test here; the blocked-path checks above have already run by then.
    if (command ("+i") != 0)
        GTEST_SKIP() << "the file system does not take the immutable flag";

    processor.set ("lofi.tube.drive", 99.0f);
    // The results are collected while the folder is locked and judged only afterwards.
    const bool saved = saveLoFiSnapshotFile (processor, lockedFile);
    const auto after = lockedFile.loadFileAsString();
    const auto leftovers = locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
    // The flag has to come off before the test ends, or the next run could not delete the scratch
    // folder.
    command ("-i");

    EXPECT_FALSE (saved);
    EXPECT_EQ (after, lockedBefore);
    // Just the saved file itself: a failed save must not leave a temporary file behind.
    EXPECT_EQ (leftovers, 1);
    EXPECT_EQ (file.loadFileAsString(), before);
}

// The depth is found by scanning the text, so that input too deep for a recursive parser can be
// turned away before it reaches one.
TEST (LoFiSnapshots, NestingIsMeasuredBeforeParsing)
{
    struct Case
    {
        const char* xml;
        int limit;
        bool within;
    };

    // An opening tag counts as a level even if it is unfinished or not closed, but a self-closing
    // one does not: with limit 2, "<c/>" inside two elements passes and "<c></c>" fails. Markup
    // inside comments, CDATA, quoted attributes and the DOCTYPE does not count, and a quoted "/>"
    // does not end its tag.
    const Case cases[] = {
        { R"(<?xml version="1.0"?><LOFI version="1"><PARAM id="a" value="1"/><PARAM id="b"/></LOFI>)", 2, true },
        { "<a><b><c/></b></a>", 2, true },
        { "<a><b><c></c></b></a>", 2, false },
        { "<a><!-- <x><y><z> --></a>", 1, true },
        { "<a><![CDATA[<x><y><z>]]></a>", 1, true },
        { R"(<a t="<x><y>" u='/>'><b/></a>)", 2, true },
        { "<!DOCTYPE a [<!ENTITY e \"<x><y>\">]><a/>", 1, true },
        { "<a><b>", 1, false },
        { "<a><b", 1, false },
        { "just text", 1, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (xmlNestingWithin (c.xml, c.limit), c.within) << c.xml;

    // The limit is inclusive: 32 open elements pass at 32, and one more fails.
    EXPECT_TRUE (xmlNestingWithin (juce::String::repeatedString ("<a>", 32), 32));
    EXPECT_FALSE (xmlNestingWithin (juce::String::repeatedString ("<a>", 33), 32));
    EXPECT_EQ (parseBoundedXml (juce::String::repeatedString ("<a>", 200000)), nullptr);
    // The counterpart to the line above: ordinary input does parse, so the null there comes from
    // the depth.
    EXPECT_NE (parseBoundedXml ("<LOFI/>"), nullptr);
}
