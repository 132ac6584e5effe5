// The user preset folder below the test's own HOME: saving the current sound, importing files, scanning
// the tree (links, FIFOs, letter case) into the ordered user part of the list, and finding the current
// preset again after a rescan.

#include "PresetTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Source files for imports live in a folder beside the preset tree, so a scan does not list
    // them by itself. An empty name gives that folder itself, which the fixture deletes at the
    // end.
    juce::File outside (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile ("elsewhere")
            .getChildFile (name);
    }

    // Takes every file below the folder whatever its ending, so stray files show up too. The sort
    // respects letter case, which puts capitals before small letters: "X.svpreset" comes before
    // "x.svpreset".
    juce::StringArray presetFilesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
            names.add (f.getRelativePathFrom (folder));
        names.sort (false);
        return names;
    }

    // User entries follow the factory ones, so the number of factory presets is the first user
    // index. Each row reads "category: name", in list order.
    juce::StringArray userPart (const PresetManager& manager)
    {
        juce::StringArray rows;
        for (int i = manager.getNumFactoryPresets(); i < manager.getNumEntries(); ++i)
            rows.add (manager.getEntry (i).category + ": " + manager.getEntry (i).name);
        return rows;
    }

    // The target is stored as written, so a relative one is resolved from the folder that holds
    // the link, not from the working folder.
    void link (const juce::String& target, const juce::File& at)
    {
        ASSERT_EQ (::symlink (target.toRawUTF8(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
    }
} // namespace

class UserFolder : public PresetTest
{
protected:
    // The import sources lie outside the preset folder, so they are removed here; left behind,
    // they would still be there for the next test using the same home.
    ~UserFolder() override { outside ({}).deleteRecursively(); }

    // By plain path: getChildFile reads a leading "~" as a home folder.
    juce::File presetFile (const juce::String& relative)
    {
        return juce::File (userPresetFolder().getFullPathName() + "/" + relative);
    }
};

TEST_F (UserFolder, SavingWritesTheStateAsAFileMadeFromTheCurrentPreset)
{
    // Makes Init the current preset, since the META block checked below is built from whichever
    // preset is current when saving.
    ASSERT_TRUE (manager().loadInitPreset());
    set ("syn.flt.cutoff", 900.0f);
    // Gives the state a filled compare side, so its absence from the file shows that saving drops
    // it. The new side starts as a copy, so the cutoff stays at 900.
    manager().toggleCompare();
    ASSERT_TRUE (manager().isDirty());

    ASSERT_TRUE (manager().saveUserPreset ("  My Pad  ", ""));
    const auto file = presetFile ("My Pad.svpreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (presetFilesIn (userPresetFolder()), juce::StringArray ("My Pad.svpreset"));

    const auto xml = parseFile (file);
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");
    EXPECT_EQ (xml->getStringAttribute ("preset"), "My Pad");
    // These describe a session and not a sound: the place in the list, the changed flag and the
    // active side.
    for (const auto* gone : { "index", "dirty", "compareSide" })
        EXPECT_FALSE (xml->hasAttribute (gone)) << gone;
    EXPECT_EQ (countChildren (*xml, "PARAM"), 265);
    EXPECT_EQ (countChildren (*xml, "EXTRA"), 1);
    EXPECT_EQ (countChildren (*xml, "COMPARE"), 0);

    // META is the last child, after the parameters and EXTRA.
    const auto* meta = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_EQ (meta->getTagName(), "META");
    EXPECT_EQ (meta->getStringAttribute ("category"), "User");
    // Subcategory, synthesis, voicing and the description text are taken from Init. Category and
    // author become "User", and the source's id is not passed on, so the copy cannot be mistaken
    // for the preset it came from.
    EXPECT_EQ (meta->getStringAttribute ("subcategory"), "Init");
    EXPECT_EQ (meta->getStringAttribute ("description"),
               "Made from Init. One saw through an open filter: the starting point.");
    EXPECT_EQ (meta->getStringAttribute ("synthesis"), "Analog subtractive");
    EXPECT_EQ (meta->getStringAttribute ("voicing"), "Poly");
    EXPECT_EQ (meta->getStringAttribute ("author"), "User");
    EXPECT_FALSE (meta->hasAttribute ("id"));

    const auto index = manager().getCurrentIndex();
    // An index past the factory presets shows that the saved file was scanned into the list and
    // chosen as the current entry.
    ASSERT_GE (index, manager().getNumFactoryPresets());
    EXPECT_EQ (manager().getEntry (index).file, file);
    EXPECT_EQ (manager().getEntry (index).category, "User");
    EXPECT_EQ (manager().getCurrentPresetName(), "My Pad");
    EXPECT_FALSE (manager().isDirty());
    EXPECT_FLOAT_EQ (get ("syn.flt.cutoff"), 900.0f); // saving loads nothing

    // The same name in other letters is the same preset.
    ASSERT_TRUE (manager().saveUserPreset ("my pad", ""));
    // Where the file system tells letter cases apart, both spellings could exist side by side. The
    // listing shows that the old file is gone and only the new spelling remains.
    EXPECT_EQ (presetFilesIn (userPresetFolder()), juce::StringArray ("my pad.svpreset"));
    EXPECT_EQ (manager().getNumEntries(), manager().getNumFactoryPresets() + 1);
    EXPECT_EQ (manager().getCurrentPresetName(), "my pad");
}

TEST_F (UserFolder, NamesAreTrimmedCutAndMadeLegalOnlyForTheFile)
{
    // The name typed, the file it must produce and the name kept inside the file.
    struct Case
    {
        juce::String name, fileName, preset;
    };
    const auto long80 = juce::String::repeatedString ("L", 80);
    const Case cases[] = {
        { long80, long80.substring (0, 64) + ".svpreset", long80.substring (0, 64) },
        { "a:b/c?", "abc.svpreset", "a:b/c?" },
        { "???", ".svpreset", "???" },
        { "~home", "~home.svpreset", "~home" },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (manager().saveUserPreset (c.name, "")) << c.name;
        const auto file = presetFile (c.fileName);
        ASSERT_TRUE (file.existsAsFile()) << c.fileName;
        EXPECT_EQ (parseFile (file)->getStringAttribute ("preset"), c.preset);
        const auto index = manager().getCurrentIndex();
        // Also proves that the rescan lists a file whose whole name is the ending, although a
        // leading dot makes it a hidden file.
        ASSERT_GE (index, manager().getNumFactoryPresets()) << c.name;
        EXPECT_EQ (manager().getEntry (index).name, c.preset);
    }
}

TEST_F (UserFolder, BlankNamesAndEscapingSubfoldersWriteNothing)
{
    EXPECT_FALSE (manager().saveUserPreset ("   ", ""));
    EXPECT_FALSE (manager().saveUserPreset ("", "Pads"));
    // A refused save must not leave an empty preset folder behind.
    EXPECT_FALSE (userPresetFolder().exists());

    // The parent of the preset folder: a subfolder of ".." that got through would write here.
    const auto settings = userPresetFolder().getParentDirectory();
    // Steps up or in place, with and without blanks around them, both kinds of separator and an
    // absolute path. ".:." turns into ".." once the colon is dropped, so testing only the text as
    // typed would let it pass.
    for (const auto* sub : { "..", ".", " .. ", "a/b", "a\\b", "../x", ".:.", "/tmp" })
    {
        EXPECT_FALSE (manager().saveUserPreset ("Escape", sub)) << sub;
        EXPECT_EQ (manager().importPresetFiles (
                       { writeText (outside ("e.svpreset"), presetText ("E", { { "syn.a", 1.0f } })) }, sub),
                   0)
            << sub;
    }
    // The listing goes through all subfolders, so it covers the preset folder as well as its
    // parent.
    EXPECT_TRUE (presetFilesIn (settings).isEmpty()) << presetFilesIn (settings).joinIntoString (", ");

    // A subfolder of blanks counts as none and the file lands in the root; blanks around a real
    // name are trimmed.
    ASSERT_TRUE (manager().saveUserPreset ("Here", "   "));
    ASSERT_TRUE (manager().saveUserPreset ("There", " Pads "));
    EXPECT_EQ (presetFilesIn (userPresetFolder()), juce::StringArray ("Here.svpreset", "Pads/There.svpreset"));
    EXPECT_EQ (manager().getEntry (manager().getCurrentIndex()).category, "User / Pads");
}

TEST_F (UserFolder, AfterAGeneratedSoundTheMetaBlockHoldsOnlyTheBasics)
{
    // A generated sound comes from no list entry, so there is no preset whose description or tags
    // could be passed on.
    manager().generateSound ({ { "syn.flt.cutoff", 400.0f } }, "Drawn");
    ASSERT_TRUE (manager().saveUserPreset ("Drawn", ""));

    const auto xml = parseFile (presetFile ("Drawn.svpreset"));
    const auto* meta = xml->getChildElement (xml->getNumChildElements() - 1);
    // Joining names and values into one text checks the order as well, and any extra attribute
    // fails the comparison.
    juce::StringArray names;
    for (int i = 0; i < meta->getNumAttributes(); ++i)
        names.add (meta->getAttributeName (i) + "=" + meta->getAttributeValue (i));
    EXPECT_EQ (names.joinIntoString (" "), "formatVersion=1 category=User author=User genres= character=");
}

TEST_F (UserFolder, ImportCopiesAcceptableFilesUnderFreeNames)
{
    // File name and preset name are given separately, because import names the copy after the
    // preset inside: "one.svpreset" holding "X" becomes "X.svpreset".
    const auto good = [] (const juce::String& file, const juce::String& preset) {
        return writeText (outside (file), presetText (preset, { { "syn.flt.cutoff", 500.0f } }));
    };

    // Exactly the size limit is accepted, one byte more is not.
    const auto padded = [] (const juce::String& file, const juce::String& preset, juce::int64 size)
    {
        // Padded inside the root, so the padding is part of the document.
        const auto head =
            presetText (preset, { { "syn.flt.cutoff", 500.0f } }).upToLastOccurrenceOf ("</SYNTH>", false, false);
        const juce::String tail ("</SYNTH>");
        // Counted in UTF-8 bytes, since the limit applies to the size on disk. The tail is plain
        // ASCII, so its length in characters is its length in bytes.
        const auto padding = size - (juce::int64)head.getNumBytesAsUTF8() - tail.length();
        auto text = head + juce::String::repeatedString (" ", (int)padding) + tail;
        const auto f = outside (file);
        f.getParentDirectory().createDirectory();
        EXPECT_TRUE (f.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));
        return f;
    };
    const auto atLimit = padded ("limit.svpreset", "Limit", maxPresetFileBytes);
    const auto overLimit = padded ("over.svpreset", "Over", maxPresetFileBytes + 1);
    // 4 x 1024 x 1024 bytes, and one more. Written as numbers so that a changed limit, or padding
    // that is off by one, shows here first.
    ASSERT_EQ (atLimit.getSize(), 4194304);
    ASSERT_EQ (overLimit.getSize(), 4194305);

    manager(); // built before the folder exists
    const auto noParam = writeText (outside ("empty.svpreset"), presetText ("Empty", {}));
    const auto notXml = writeText (outside ("junk.svpreset"), "junk");
    const auto first = good ("one.svpreset", "X");
    const auto second = good ("two.svpreset", "X");

    // Four reasons for refusal: no parameter inside, not XML, one byte too large, and no such
    // file. None of them may create the folder.
    EXPECT_EQ (manager().importPresetFiles ({ noParam, notXml, overLimit, outside ("missing.svpreset") }, "Imported"),
               0);
    EXPECT_FALSE (userPresetFolder().exists());

    // Three of the five are copied, and a refused file between them does not stop the rest. The
    // second "X" finds its name taken and becomes "X(2)".
    EXPECT_EQ (manager().importPresetFiles ({ first, atLimit, noParam, second, overLimit }, "Imported"), 3);
    EXPECT_EQ (presetFilesIn (userPresetFolder()),
               juce::StringArray ("Imported/Limit.svpreset", "Imported/X(2).svpreset", "Imported/X.svpreset"));
    // Both rows read "X" because the list shows the name inside the file, not the file name with
    // its number.
    EXPECT_EQ (userPart (manager()),
               juce::StringArray ("User / Imported: Limit", "User / Imported: X", "User / Imported: X"));

    // Byte for byte, not rewritten; the file at the limit is copied whole, its last byte too.
    juce::MemoryBlock a, b;
    first.loadFileAsData (a);
    presetFile ("Imported/X.svpreset").loadFileAsData (b);
    EXPECT_EQ (a, b);
    EXPECT_EQ (presetFile ("Imported/Limit.svpreset").getSize(), 4194304);

    // An existing file in other letters counts as taken; a bracketed number continues.
    presetFile ("Imported/X.svpreset").moveFileTo (presetFile ("Imported/x.svpreset"));
    // "X" meets "x" and "X(2)", so it becomes "X(3)". The first "Y(7)" is free and stays; the
    // second counts on to "Y(8)" instead of becoming "Y(7)(2)".
    EXPECT_EQ (manager().importPresetFiles (
                   { good ("three.svpreset", "X"), good ("four.svpreset", "Y(7)"), good ("five.svpreset", "Y(7)") },
                   "Imported"),
               3);
    EXPECT_EQ (presetFilesIn (userPresetFolder().getChildFile ("Imported")),
               juce::StringArray ({ "Limit.svpreset", "X(2).svpreset", "X(3).svpreset", "Y(7).svpreset",
                                    "Y(8).svpreset", "x.svpreset" }));
}

TEST_F (UserFolder, ImportCountsOnlyCopiesAndRescansOnlyAfterOne)
{
    // The order makes the test: the folder exists, the manager scans it empty, and only then is
    // "Late" written. From here on, "Late" can enter the list only through a rescan.
    ASSERT_TRUE (presetFile ("Late.svpreset").getParentDirectory().createDirectory());
    manager();
    writeText (presetFile ("Late.svpreset"), presetText ("Late", {}));

    EXPECT_EQ (manager().importPresetFiles ({ writeText (outside ("junk.svpreset"), "junk") }, ""), 0);
    // Nothing was copied, so no rescan ran and "Late" is still unknown.
    EXPECT_EQ (entryIndexNamed (manager(), "Late"), -1);

    EXPECT_EQ (manager().importPresetFiles (
                   { writeText (outside ("ok.svpreset"), presetText ("Ok", { { "syn.a", 1.0f } })) }, ""),
               1);
    EXPECT_GE (entryIndexNamed (manager(), "Late"), manager().getNumFactoryPresets());
    EXPECT_GE (entryIndexNamed (manager(), "Ok"), manager().getNumFactoryPresets());
}

TEST_F (UserFolder, TheScanListsEachFileOnceInTheUserOrder)
{
    // Path and inner name of each file. An empty name stands for broken XML, which must be left
    // out just like the wrong ending of "notes.txt"; an ending in capitals and a hidden file must
    // both be listed.
    for (const auto& [path, name] :
         std::initializer_list<std::pair<const char*, const char*>>{ { "b.svpreset", "b" },
                                                                     { "a.svpreset", "a" },
                                                                     { "ROOT.SVPRESET", "ROOT" },
                                                                     { "Pads/Pad 10.svpreset", "Pad 10" },
                                                                     { "Pads/Pad 2.svpreset", "Pad 2" },
                                                                     { "Old/Pads/y.svpreset", "y" },
                                                                     { "Imported/x.svpreset", "x" },
                                                                     { "pads/z.svpreset", "z" },
                                                                     { "pads/.hidden.svpreset", "hidden" },
                                                                     { "notes.txt", "not a preset" },
                                                                     { "Pads/broken.svpreset", "" } })
        writeText (presetFile (path), juce::String (name).isEmpty() ? "<broken" : presetText (name, {}));

    // Neither a FIFO nor links that lead back up may stop the scan or list a file twice.
    ASSERT_EQ (::mkfifo (presetFile ("fifo.svpreset").getFullPathName().toRawUTF8(), 0600), 0);
    // From the preset folder, ".." is its parent, which contains the preset folder again:
    // following it blindly would never end.
    link ("..", presetFile ("up"));
    link ("..", presetFile ("Old/y"));
    // "x" and "z" point at "y", which itself points back to the preset folder. Names before and
    // after "y" make sure the result does not depend on the order in which the links are met.
    link ("y", presetFile ("Old/x"));
    link ("y", presetFile ("Old/z"));
    link ("../Pads", presetFile ("Old/again"));

    // Root files come first, then the categories. Letter case is ignored within a category, and
    // numbers sort by value, so "Pad 2" precedes "Pad 10". The category is the nearest folder:
    // "Old/Pads/y" joins "User / Pads", while "pads" stays apart from "Pads".
    EXPECT_EQ (userPart (manager()), juce::StringArray ({ "User: a", "User: b", "User: ROOT", "User / Imported: x",
                                                          "User / Pads: Pad 2", "User / Pads: Pad 10", "User / Pads: y",
                                                          "User / pads: hidden", "User / pads: z" }));
    // "Old" holds no preset directly, so it gives no category.
    EXPECT_EQ (manager().getUserCategories(),
               juce::StringArray ({ "User", "User / Imported", "User / Pads", "User / pads" }));
    for (int i = manager().getNumFactoryPresets(); i < manager().getNumEntries(); ++i)
        EXPECT_FALSE (manager().getEntry (i).isFactory);
}

TEST_F (UserFolder, ARescanFindsTheCurrentPresetAgainOrForgetsIt)
{
    writeText (presetFile ("m.svpreset"), presetText ("m", { { "syn.flt.cutoff", 700.0f } }));
    const auto index = entryIndexNamed (manager(), "m");
    ASSERT_TRUE (manager().loadPreset (index));

    // "a" sorts before "m", so the rescan moves the current preset down by one and the index has
    // to follow it.
    writeText (presetFile ("a.svpreset"), presetText ("a", {}));
    manager().rescanUserPresets();
    EXPECT_EQ (manager().getCurrentIndex(), index + 1);
    EXPECT_EQ (manager().getEntry (index + 1).name, "m");
    // The published name list must be renewed along with the entries, or an index would name the
    // wrong preset.
    EXPECT_EQ ((*manager().getPresetNames())[index + 1], "m");

    presetFile ("m.svpreset").deleteFile();
    manager().rescanUserPresets();
    // With its file gone the preset has no index, but the sound is still loaded and so keeps its
    // name.
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "m");
    EXPECT_EQ (manager().getPresetNames()->size(), manager().getNumEntries());

    // Factory entries keep their index whatever the folder holds.
    ASSERT_TRUE (manager().loadInitPreset());
    presetFile ("a.svpreset").deleteFile();
    manager().rescanUserPresets();
    EXPECT_EQ (manager().getCurrentIndex(), 0);
}

TEST_F (UserFolder, SavingThroughALinkedSubfolderLeavesNoEntryCurrent)
{
    // The scan lists the file under its real folder, so the path just written names no entry.
    ASSERT_TRUE (presetFile ("Pads").createDirectory());
    // A relative target: "Linked" and "Pads" are the same folder under two names.
    link ("Pads", presetFile ("Linked"));
    ASSERT_TRUE (manager().loadInitPreset());
    set ("syn.flt.cutoff", 900.0f);

    // Written through "Linked", found by the scan under "Pads". The save still succeeds and leaves
    // the sound named and unchanged; only the index is lost.
    ASSERT_TRUE (manager().saveUserPreset ("Q", "Linked"));
    EXPECT_TRUE (presetFile ("Pads/Q.svpreset").existsAsFile());
    EXPECT_EQ (userPart (manager()), juce::StringArray ("User / Pads: Q"));
    EXPECT_EQ (manager().getCurrentIndex(), -1);
    EXPECT_EQ (manager().getCurrentPresetName(), "Q");
    EXPECT_FALSE (manager().isDirty());
    EXPECT_EQ (manager().getPresetNames()->size(), manager().getNumEntries());
}

TEST_F (UserFolder, NoScanOrStartMakesTheFolder)
{
    // Both the start and a rescan must cope with a missing folder: the list then holds the factory
    // presets alone.
    manager().rescanUserPresets();
    EXPECT_EQ (manager().getNumEntries(), manager().getNumFactoryPresets());
    EXPECT_FALSE (userPresetFolder().exists());
    // Only the end of the path is compared, because the home folder in front of it differs from
    // run to run.
    EXPECT_TRUE (PresetManager::getUserPresetFolder().getFullPathName().endsWith (
        "/.config/ORMIVALENTRAXUS/SOLVANTRIX/Presets"));
}

} // namespace solvantrix
