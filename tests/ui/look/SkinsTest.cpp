// The four skins against the palette table kept as test data, the derived colours and the change count.

#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;

namespace
{
// Compares the built-in skin palettes and the live palette with a text table from the test data.
// The table is parsed into a row per palette word, holding one colour for each skin, and the first
// two tests hold those rows against kSkinPalettes and against what applySkin leaves in
// currentPalette. The other tests pin some words by name and follow the counter that applySkin
// advances. The applied skin and its count are shared by the whole process, so tests of the live
// palette apply a skin first.
struct TableWord
{
    int word;
    juce::String name;
    juce::uint32 argb[numSkins];
};

// "word name Alto Tenor Bass Soprano", one palette word a line.
std::vector<TableWord> readPaletteTable()
{
    std::vector<TableWord> rows;
    juce::StringArray lines;
    lines.addLines (ui_test::testData ("skin_palettes.txt").loadFileAsString());

    for (const auto& line : lines)
    {
        if (line.startsWith ("#") || line.trim().isEmpty())
            continue;

        juce::StringArray cells;
        cells.addTokens (line, " ", "");
        cells.removeEmptyStrings();

        // A line with the wrong number of cells is dropped silently; the size check in the callers
        // is what reveals the loss.
        if (cells.size() != 2 + numSkins)
            continue;

        TableWord row{ cells[0].getIntValue(), cells[1], {} };

        // Colours with a high alpha do not fit a signed 32-bit int, so the text is read as 64 bits
        // and then narrowed, which keeps all 32 bits.
        for (int s = 0; s < numSkins; ++s)
            row.argb[s] = (juce::uint32)cells[2 + s].getHexValue64();

        rows.push_back (row);
    }

    return rows;
}
} // namespace

TEST (Skins, TableRowsMatchThePaletteTable)
{
    const auto table = readPaletteTable();
    // Stops the test if the file is missing or short, since the loops below would pass on an empty
    // table.
    ASSERT_EQ (table.size(), (size_t)SkinPalette::numWords);

    for (int s = 0; s < numSkins; ++s)
        for (const auto& row : table)
            EXPECT_EQ (kSkinPalettes[(size_t)s].argb[(size_t)row.word], row.argb[s])
                << "skin " << s << ", " << row.name;
}

TEST (Skins, ApplyingFillsTheLivePaletteWithTheCopiedWordsAndDerivedColours)
{
    const auto table = readPaletteTable();
    ASSERT_EQ (table.size(), (size_t)SkinPalette::numWords);

    for (int s = 0; s < numSkins; ++s)
    {
        applySkin (s);
        EXPECT_EQ (currentSkin(), s);

        // Words from numCopiedWords up are not compared here; the test above covers them in the
        // table.
        for (const auto& row : table)
            if (row.word < SkinPalette::numCopiedWords)
                EXPECT_EQ (currentPalette.word (row.word).getARGB(), row.argb[s]) << "skin " << s << ", " << row.name;

        // Indexing by word number works only while the file lists its words in order from 0.
        const auto accent = juce::Colour (table[(size_t)SkinPalette::accent].argb[s]);
        const auto accent2 = juce::Colour (table[(size_t)SkinPalette::accent2].argb[s]);
        EXPECT_EQ (currentPalette.accent2Bright, accent2.brighter (0.1f));
        EXPECT_EQ (currentPalette.selection, accent2.interpolatedWith (accent, 0.35f));
        EXPECT_EQ (currentPalette.warning.getARGB(), 0xffffb347u);
        EXPECT_EQ (currentPalette.alert.getARGB(), 0xffff3b4eu);
    }

    // Each channel c becomes int (255 - (255 - c) / 1.1).
    applySkin (0);
    // A channel of 224 gives 255 - 31 / 1.1 = 226.8, cut to 226, which is e2.
    EXPECT_EQ (currentPalette.accent2Bright.getARGB(), 0xffe29469u);
}

TEST (Skins, NamedWordsReadTheRightColours)
{
    applySkin (1);
    EXPECT_EQ (currentPalette.accent2.getARGB(), 0xff3fd9c8u);
    EXPECT_EQ (currentPalette.accent4.getARGB(), 0xff3fd9c8u);
    EXPECT_EQ (currentPalette.background.getARGB(), 0xff0b0805u);
    // Only one step per channel away from the background, so this tells the two words apart.
    EXPECT_EQ (currentPalette.spare.getARGB(), 0xff0c0906u);

    applySkin (2);
    EXPECT_EQ (currentPalette.boxFill.getARGB(), 0x1fffffffu);
    EXPECT_EQ (currentPalette.keyBlack.getARGB(), 0xff242052u);
    EXPECT_EQ (kSkinPalettes[2][SkinPalette::ribbon2].getARGB(), 0xffd05cffu);
}

TEST (Skins, EveryApplyCountsOnceEvenARepeat)
{
    // Makes skin 2 current beforehand, so that the next call really is a repeat.
    applySkin (2);
    const auto before = skinChangeCount();

    applySkin (2);
    EXPECT_EQ (skinChangeCount(), before + 1);
    applySkin (0);
    EXPECT_EQ (skinChangeCount(), before + 2);
    applySkin (0);
    EXPECT_EQ (skinChangeCount(), before + 3);
    EXPECT_EQ (currentSkin(), 0);
    EXPECT_TRUE (skinApplied());
}

TEST (Skins, TheCountStartsAtZeroAndTheFirstApplyMakesItOne)
{
    // ctest runs every test in a process of its own; run together, an earlier test has applied a skin.
    if (skinApplied())
        GTEST_SKIP() << "needs a process of its own";

    EXPECT_EQ (skinChangeCount(), 0);
    applySkin (3);
    EXPECT_EQ (skinChangeCount(), 1);
    EXPECT_EQ (currentSkin(), 3);
}
