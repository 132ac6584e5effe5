/*
 * Turns one row of a constant colour table into the palette that painters read. applySkin limits
 * the index, records it, overwrites the shared currentPalette in place and then works out the two
 * derived colours. The table, the list of member pointers and the palette's fields are tied
 * together by position, so a colour added to one has to be added to the others at the same place.
 * Nothing here locks, so calls and reads belong on the same thread.
 */
#include "ui/look/Skins.h"

namespace solvantrix
{
// clang-format off
const std::array<SkinPalette, numSkins> kSkinPalettes { {
    // Alto - Graphite
    { { 0xff111012u, 0xff1c1a1cu, 0x70161417u, 0xff222024u, 0x6e0c0b0cu, 0xff3a3634u, 0xff57504au, 0x30ffffffu,
        0x18ffffffu, 0x66000000u, 0xfff0ece6u, 0xffb4aca2u, 0xff7c756cu, 0xffffc078u, 0xffe08a5au, 0xffd9a46au,
        0xff7fd0b0u, 0xff34302cu, 0xff0e0d0cu, 0xfff6f1eau, 0xffd8cfc2u, 0xff26221eu, 0xff0c0b0au, 0xffb07a3cu,
        0xff8a4f3au, 0xff4f5a52u } },
    // Tenor - Amber
    { { 0xff0b0805u, 0xff17100au, 0x78120c08u, 0xff221a12u, 0x6b0b0805u, 0xff4a3a28u, 0xff75593au, 0x38ffffffu,
        0x1fffffffu, 0x66000000u, 0xfffbf3e8u, 0xffc9b8a0u, 0xff8a7b67u, 0xffffb46au, 0xff3fd9c8u, 0xffff7a5cu,
        0xff3fd9c8u, 0xff3a3026u, 0xff100c08u, 0xfffff4e4u, 0xffdcc9acu, 0xff2c241au, 0xff0c0906u, 0xffffb46au,
        0xff2fae9fu, 0xffb8743au } },
    // Bass - Liquid
    { { 0xff16083fu, 0xff062056u, 0x5c0a0e2eu, 0xff141a4cu, 0x5a05061cu, 0xff3a4bc0u, 0xff5a6eeau, 0x38ffffffu,
        0x1fffffffu, 0x66000000u, 0xfff2f4ffu, 0xffb6c0f0u, 0xff7a86c4u, 0xff37a6ffu, 0xffd05cffu, 0xffff5ab8u,
        0xff35e8ffu, 0xff2c3070u, 0xff0a0c28u, 0xfff4efffu, 0xffcfc4f4u, 0xff242052u, 0xff090820u, 0xff37a6ffu,
        0xffd05cffu, 0xff35e8ffu } },
    // Soprano - Pearl
    { { 0xffdfe6f8u, 0xfff0eafau, 0x70ffffffu, 0xfff3f4fbu, 0x66ffffffu, 0xffcdd3eau, 0xffa9b2d6u, 0xccffffffu,
        0x66ffffffu, 0x335a64a0u, 0xff20264au, 0xff5e6690u, 0xff8c93b6u, 0xff3a8df0u, 0xff9a6bf0u, 0xffee5f9cu,
        0xff22b6b0u, 0xffffffffu, 0xffd7dcefu, 0xffffffffu, 0xffd9def0u, 0xff3c4266u, 0xff171a30u, 0xffb8d4ffu,
        0xffdcc4ffu, 0xffffc8e0u } },
} };
// clang-format on

const std::array<const char*, numSkins> kSkinNames{ "Alto - Graphite", "Tenor - Amber", "Bass - Liquid",
                                                    "Soprano - Pearl" };

// Until the first applySkin the copied and derived colours are default, fully transparent ones;
// just the two fixed colours have values.
Palette currentPalette;

namespace
{
    // The copied words in table order; the two tables must stay in step with SkinPalette::Word.
    constexpr juce::Colour Palette::*copiedWords[SkinPalette::numCopiedWords] = {
        &Palette::background, &Palette::backgroundEnd, &Palette::glassTint,    &Palette::panel,
        &Palette::well,       &Palette::track,         &Palette::popupOutline, &Palette::boxOutline,
        &Palette::boxFill,    &Palette::shadow,        &Palette::text,         &Palette::textDim,
        &Palette::textFaint,  &Palette::accent,        &Palette::accent2,      &Palette::accent3,
        &Palette::accent4,    &Palette::knobCapLight,  &Palette::knobCapDark,  &Palette::keyWhite,
        &Palette::keyLine,    &Palette::keyBlack,      &Palette::spare,
    };

    // appliedSkin reads 0 both before any call and after row 0 is applied, so anyApplied is kept
    // to tell the two cases apart.
    int appliedSkin = 0;
    int changeCount = 0;
    bool anyApplied = false;
} // namespace

juce::Colour Palette::word (int index) const
{
    // The ribbon words, 23 to 25, are rejected too: they have no palette field, so they give
    // transparent black like a negative index.
    if (index < 0 || index >= SkinPalette::numCopiedWords)
        return {};

    return this->*copiedWords[index];
}

void applySkin (int index)
{
    jassert (index >= 0 && index < numSkins);
    // The assertion stops debug builds only; in a release build an index of 7 applies row 3 and is
    // recorded as 3.
    index = juce::jlimit (0, numSkins - 1, index);

    ++changeCount;
    appliedSkin = index;
    anyApplied = true;

    const auto& row = kSkinPalettes[(size_t)index];

    for (int w = 0; w < SkinPalette::numCopiedWords; ++w)
        currentPalette.*copiedWords[w] = juce::Colour (row.argb[(size_t)w]);

    // Both derived colours read accents that the loop has just written, so they must come after
    // it, or they would mix in the previous skin's colours.
    currentPalette.accent2Bright = currentPalette.accent2.brighter (0.1f);
    currentPalette.selection = currentPalette.accent2.interpolatedWith (currentPalette.accent, 0.35f);
}

int currentSkin()
{
    return appliedSkin;
}

int skinChangeCount()
{
    return changeCount;
}

bool skinApplied()
{
    return anyApplied;
}
} // namespace solvantrix
