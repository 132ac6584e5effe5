// Preset files: the exported text form, the META block, and the reader's rules for names, tags, values
// and extra elements; hostile files (deep nesting, a FIFO, too large) are refused without a hang.

#include "PresetTestSupport.h"

#include <sys/stat.h>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Drives the preset writer and reader through real files in a scratch folder under the home
    // directory. The export tests check the written bytes and the parsed tree, then read an entry
    // back and compare it. The reader tests pass in an entry that already holds data, which shows
    // what a read replaces, what it keeps, and that a refused file changes nothing. The fixture
    // removes the scratch folder after each test.
    juce::File scratch (const juce::String& name)
    {
        // An empty name gives the scratch folder itself; the destructor deletes it that way, and
        // the refusal test passes it as a directory.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile ("scratch")
            .getChildFile (name);
    }

    PresetEntry untouched()
    {
        PresetEntry entry;
        entry.name = "untouched";
        entry.category = "Kept";
        entry.values.push_back ({ "syn.flt.cutoff", 1.0f });
        return entry;
    }

    void expectUntouched (const PresetEntry& entry)
    {
        EXPECT_EQ (entry.name, "untouched");
        // untouched() never sets this flag, so the check relies on true being the default. A
        // successful read turns it to false.
        EXPECT_TRUE (entry.isFactory);
        ASSERT_EQ (entry.values.size(), 1u);
    }
} // namespace

class PresetFile : public PresetTest
{
protected:
    // PresetTest clears only the user preset folder, so the scratch files need their own removal.
    ~PresetFile() override { scratch ({}).deleteRecursively(); }

    PresetEntry read (const juce::String& text, const juce::String& fileName = "p.svpreset")
    {
        PresetEntry entry = untouched();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE (readPresetFile (writeText (scratch (fileName), text), entry)) << text;
        return entry;
    }
};

TEST_F (PresetFile, InitExportsAsTheTextFormWithItsMetaBlock)
{
    // Neither parent folder exists yet, so the export has to create both.
    const auto file = scratch ("deep/er/Init.svpreset");
    ASSERT_TRUE (manager().exportPreset (0, file));

    // The line ends are checked on the raw bytes, since an XML parser would hide them.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (
        text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SYNTH version=\"1\" preset=\"Init\">\r\n"))
        << text;
    // With the CRLF pairs taken out, a leftover LF or CR would be a lone one, so this proves that
    // line ends are not mixed.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);

    const auto xml = parseFile (file);
    EXPECT_EQ (countChildren (*xml, "PARAM"), 0);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "EXTRA");
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 0);

    const auto* meta = xml->getChildElement (1);
    ASSERT_EQ (meta->getTagName(), "META");
    // Compared by position, so the order of the attributes counts too. Empty genres and character
    // are still written, while Init's empty range, tempo and macro names leave no attribute.
    const std::pair<const char*, const char*> expected[] = {
        { "formatVersion", "1" },
        { "category", "Init" },
        { "id", "INIT" },
        { "subcategory", "Init" },
        { "description", "One saw through an open filter: the starting point." },
        { "synthesis", "Analog subtractive" },
        { "voicing", "Poly" },
        { "author", "ORMIVALENTRAXUS factory" },
        { "genres", "" },
        { "character", "" },
    };
    // Guards the loop, which would otherwise read past the end of the expected table.
    ASSERT_EQ (meta->getNumAttributes(), (int)std::size (expected));
    for (int i = 0; i < meta->getNumAttributes(); ++i)
    {
        EXPECT_EQ (meta->getAttributeName (i), expected[i].first);
        EXPECT_EQ (meta->getAttributeValue (i), expected[i].second);
    }

    // One below the first index and one past the last: both fail, and neither may leave a file
    // behind.
    EXPECT_FALSE (manager().exportPreset (-1, scratch ("no1.svpreset")));
    EXPECT_FALSE (manager().exportPreset (manager().getNumEntries(), scratch ("no2.svpreset")));
    EXPECT_FALSE (scratch ("no1.svpreset").exists() || scratch ("no2.svpreset").exists());
}

TEST_F (PresetFile, AnExportedEntryReadsBackToTheSameValuesAndMeta)
{
    PresetEntry entry;
    // The ampersand and the quotes only survive if the writer escapes them in the attribute.
    entry.name = "Round & \"Trip\"";
    entry.category = "Pads";
    // The repeated cutoff must come back twice and in this order: the file format keeps
    // duplicates, and it is loading that picks one.
    entry.values = { { "syn.flt.cutoff", 1234.567f }, { "syn.volume", -7.3f }, { "syn.flt.cutoff", 0.1f } };
    auto extra = std::make_shared<juce::XmlElement> ("EXTRA");
    extra->createNewChildElement ("SEQUENCE")->setAttribute ("x", 1);
    entry.extra = extra;
    entry.meta.subcategory = "Warm";
    entry.meta.tempo = "Synced";
    entry.meta.genres = { "Ambient", "Lo-Fi" };
    entry.meta.character = { "Soft" };
    entry.meta.macroNames[0] = "Bright";
    entry.meta.macroNames[7] = "Space";
    entry.meta.formatVersion = 3;

    const auto file = scratch ("round.svpreset");
    ASSERT_TRUE (exportPresetEntry (entry, file));

    const auto xml = parseFile (file);
    const auto* meta = xml->getChildElement (xml->getNumChildElements() - 1);
    // Empty text fields are left out. Macro attributes count from one, so macro2 belongs to index
    // 1, which was never set.
    EXPECT_FALSE (meta->hasAttribute ("description"));
    EXPECT_FALSE (meta->hasAttribute ("macro2"));
    EXPECT_EQ (meta->getStringAttribute ("genres"), "Ambient;Lo-Fi");

    PresetEntry back;
    ASSERT_TRUE (readPresetFile (file, back));
    EXPECT_EQ (back.name, entry.name);
    EXPECT_FALSE (back.isFactory);
    EXPECT_EQ (back.file, file);
    EXPECT_EQ (back.category, "User"); // the caller's to set
    ASSERT_EQ (back.values.size(), entry.values.size());
    for (size_t i = 0; i < entry.values.size(); ++i)
    {
        EXPECT_EQ (back.values[i].id, entry.values[i].id);
        // An exact comparison: the written text must carry enough digits to give back the same
        // float, for 1234.567 as well as 0.1.
        EXPECT_EQ (back.values[i].value, entry.values[i].value);
    }
    ASSERT_NE (back.extra, nullptr);
    // The false makes the order of attributes count as well.
    EXPECT_TRUE (back.extra->isEquivalentTo (entry.extra.get(), false));
    EXPECT_EQ (back.meta.subcategory, "Warm");
    EXPECT_EQ (back.meta.tempo, "Synced");
    EXPECT_EQ (back.meta.author, "User");
    EXPECT_EQ (back.meta.genres, entry.meta.genres);
    EXPECT_EQ (back.meta.character, entry.meta.character);
    EXPECT_EQ (back.meta.macroNames, entry.meta.macroNames);
    EXPECT_EQ (back.meta.formatVersion, 3);
}

TEST_F (PresetFile, TheReaderTakesNamesTagsValuesAndExtrasByItsRules)
{
    // The root tag is matched without regard to case. The file name stands in only when the preset
    // attribute is absent, and loses just its last extension, so a.b.svpreset gives a.b. An
    // attribute that is present but empty stays empty, and a name of 70 characters is cut to 64.
    EXPECT_EQ (read ("<synth preset=\"low\"/>").name, "low");
    EXPECT_EQ (read ("<SYNTH/>", "a.b.svpreset").name, "a.b");
    EXPECT_EQ (read ("<SYNTH preset=\"\"/>", "named.svpreset").name, "");
    EXPECT_EQ (read ("<SYNTH preset=\"" + juce::String::repeatedString ("x", 70) + "\"/>").name,
               juce::String::repeatedString ("x", 64));

    {
        const auto e =
            read ("<SYNTH><META genres=\" A ;; B ; \" character=\";\" category=\"Pads\" formatVersion=\"7\"/></SYNTH>");
        // The tags are trimmed and empty pieces dropped, so the five pieces between the semicolons
        // leave two.
        EXPECT_EQ (e.meta.genres, juce::StringArray ({ "A", "B" }));
        EXPECT_TRUE (e.meta.character.isEmpty());
        EXPECT_EQ (e.category, "Kept"); // META's category is never read
        EXPECT_EQ (e.meta.formatVersion, 7);
        EXPECT_EQ (e.meta.author, "User");
        EXPECT_TRUE (e.values.empty());
        EXPECT_EQ (e.extra, nullptr);
    }
    {
        // Cut to 400 characters before the split: the last tag loses its end.
        const auto longTags = juce::String::repeatedString ("g", 397) + ";tail";
        const auto e = read ("<SYNTH><META genres=\"" + longTags + "\" description=\"" +
                             juce::String::repeatedString ("d", 450) + "\"/></SYNTH>");
        // The 397 letters and the semicolon take up 398 characters, which leaves room for two of
        // the next tag.
        EXPECT_EQ (e.meta.genres, juce::StringArray (juce::String::repeatedString ("g", 397), juce::String ("ta")));
        EXPECT_EQ (e.meta.description.length(), 400);
    }
    {
        const auto e =
            read ("<SYNTH><META author=\"A\" subcategory=\"S\" macro3=\"M\"/><META subcategory=\"T\"/></SYNTH>");
        // A later META replaces the earlier one as a whole and is not merged with it: neither the
        // author A nor the name in macro3, which is index 2, carries over.
        EXPECT_EQ (e.meta.subcategory, "T");
        EXPECT_EQ (e.meta.author, "User");
        EXPECT_TRUE (e.meta.macroNames[2].isEmpty());
    }
    {
        // A byte-order mark before the declaration is no part of the text.
        const auto bommed = scratch ("bom.svpreset");
        const juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SYNTH preset=\"bom\"/>");
        juce::MemoryOutputStream bytes;
        bytes.write ("\xef\xbb\xbf", 3);
        bytes << text;
        ASSERT_TRUE (bommed.replaceWithData (bytes.getData(), bytes.getDataSize()));
        PresetEntry e;
        ASSERT_TRUE (readPresetFile (bommed, e));
        EXPECT_EQ (e.name, "bom");
    }
    {
        // A tag other than EXTRA can serve as the extra element, and the later one wins. COMPARE
        // comes last here but is passed over.
        const auto e = read ("<SYNTH><EXTRA/><NOTES/><COMPARE side=\"0\"/></SYNTH>");
        ASSERT_NE (e.extra, nullptr);
        EXPECT_EQ (e.extra->getTagName(), "NOTES");
    }
    {
        // Text that is no number reads as 0, but NaN, INF, a missing value and a missing or empty
        // id drop the element. The tag may be in small letters, leading blanks in a value are
        // fine, and ids outside the synth are kept. A PARAM nested in COMPARE is not taken. That
        // leaves three of the nine direct PARAM elements, counting the small-letter one.
        const auto e = read ("<SYNTH>"
                             "<PARAM id=\"syn.a\" value=\"abc\"/>"
                             "<PARAM id=\"syn.b\" value=\"NaN\"/>"
                             "<PARAM id=\"syn.c\" value=\"INF\"/>"
                             "<PARAM id=\"syn.d\"/>"
                             "<PARAM value=\"3\"/>"
                             "<PARAM id=\"\" value=\"3\"/>"
                             "<param id=\"lofi.mix\" value=\" 12.5\"/>"
                             "<PARAM id=\"main.output\" value=\"-2\"/>"
                             "<COMPARE><PARAM id=\"syn.inside\" value=\"1\"/></COMPARE>"
                             "</SYNTH>");
        ASSERT_EQ (e.values.size(), 3u);
        EXPECT_EQ (e.values[0].id, "syn.a");
        EXPECT_EQ (e.values[0].value, 0.0f);
        EXPECT_EQ (e.values[1].id, "lofi.mix");
        EXPECT_EQ (e.values[1].value, 12.5f);
        EXPECT_EQ (e.values[2].id, "main.output");
    }
}

TEST_F (PresetFile, FilesThatAreNoPresetsLeaveTheEntryAlone)
{
    const auto refused = [] (const juce::File& file)
    {
        auto entry = untouched();
        EXPECT_FALSE (readPresetFile (file, entry)) << file.getFileName();
        expectUntouched (entry);
    };

    // SYNTH has to be the root; one found further down does not count.
    refused (writeText (scratch ("state.svpreset"), "<SOLVANTRIX><SYNTH preset=\"x\"/></SOLVANTRIX>"));
    refused (writeText (scratch ("text.svpreset"), "no xml at all"));
    refused (writeText (scratch ("broken.svpreset"), "<SYNTH><PARAM id=\"a\""));
    refused (scratch ("missing.svpreset"));
    refused (scratch ({}));

    // Nesting a parser would descend into until its stack gave out.
    refused (writeText (scratch ("deep.svpreset"), "<SYNTH>" + juce::String::repeatedString ("<a>", 100000)));

    const auto big = scratch ("big.svpreset");
    {
        // One byte over the limit. The block starts with a valid preset and the zeros after it are
        // overwritten with blanks, so the content stays well-formed and the size is the only
        // ground for refusal.
        juce::MemoryBlock bytes (maxPresetFileBytes + 1, true);
        const juce::String head ("<SYNTH preset=\"big\"><PARAM id=\"syn.a\" value=\"1\"/></SYNTH>");
        bytes.copyFrom (head.toRawUTF8(), 0, head.getNumBytesAsUTF8());
        std::memset (static_cast<char*> (bytes.getData()) + head.getNumBytesAsUTF8(), ' ',
                     bytes.getSize() - head.getNumBytesAsUTF8());
        ASSERT_TRUE (big.replaceWithData (bytes.getData(), bytes.getSize()));
    }
    refused (big);

    // A FIFO would block the open until some writer came.
    const auto fifo = scratch ("fifo.svpreset");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // Returning at all is part of the check, because no writer ever opens this FIFO.
    refused (fifo);
}

} // namespace solvantrix
