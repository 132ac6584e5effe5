#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace solvantrix
{
/** One skin: 26 ARGB colours in a fixed order. Words 0 to 22 are copied into the live palette when the
    skin is applied; the three ribbon colours stay in the table for the backdrop painter. */
struct SkinPalette
{
    enum Word
    {
        background,
        backgroundEnd,
        glassTint,
        panel,
        well,
        track,
        popupOutline,
        boxOutline,
        boxFill,
        shadow,
        text,
        textDim,
        textFaint,
        accent,
        accent2,
        accent3,
        accent4,
        knobCapLight,
        knobCapDark,
        keyWhite,
        keyLine,
        keyBlack,
        spare,
        ribbon1,
        ribbon2,
        ribbon3,
        numWords
    };

    static constexpr int numCopiedWords = spare + 1;

    std::array<juce::uint32, numWords> argb;

    juce::Colour operator[] (Word word) const { return juce::Colour (argb[(size_t)word]); }
};

inline constexpr int numSkins = 4;

/** The four skins; the row is the stored "skin" setting and the order of the skin menu. */
extern const std::array<SkinPalette, numSkins> kSkinPalettes;

/** The skins' names, as shown in every language. */
extern const std::array<const char*, numSkins> kSkinNames;

/** The colours every painter reads, without a lock or a copy: words 0 to 22 of the applied skin, two
    colours derived from its accents and two fixed ones. Message thread only. */
struct Palette
{
    juce::Colour background, backgroundEnd, glassTint, panel, well, track, popupOutline, boxOutline, boxFill, shadow,
        text, textDim, textFaint, accent, accent2, accent3, accent4, knobCapLight, knobCapDark, keyWhite, keyLine,
        keyBlack, spare;

    juce::Colour accent2Bright; // accent2 brightened by 0.1
    juce::Colour selection;     // accent2 taken 35 % of the way towards accent

    juce::Colour warning{ 0xffffb347 };
    juce::Colour alert{ 0xffff3b4e };

    /** One of the copied words 0 to 22, by its table position. */
    juce::Colour word (int index) const;
};

extern Palette currentPalette;

/** Applies row `index` (0 to 3) of the table. Every call counts as a change, a repeat of the applied
    skin too, so the skin menu always rebuilds the interface. Nothing is repainted here. */
void applySkin (int index);

/** The index last applied (0 before any). */
int currentSkin();

/** Starts at 0 and rises by one with each applySkin; the editor rebuilds when it moves. */
int skinChangeCount();

/** True once any skin has been applied in this process. */
bool skinApplied();
} // namespace solvantrix
