#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 25 chord shapes of the "Chord" unison mode: up to seven intervals in
// semitones above the root. The row index is what "syn.uni.chord" stores:
// append only. Display names live with the parameter layout.

namespace solvantrix
{

struct ChordShape
{
    const char* name;
    int32_t count;
    std::array<int32_t, 7> intervals;
};

inline constexpr int numChordShapes = 25;

inline constexpr std::array<ChordShape, numChordShapes> chordShapes { {
    { "octaves", 1, { 0 } },
    { "fifth", 2, { 0, 7 } },
    { "fourth", 2, { 0, 5 } },
    { "major", 3, { 0, 4, 7 } },
    { "minor", 3, { 0, 3, 7 } },
    { "sus2", 3, { 0, 2, 7 } },
    { "sus4", 3, { 0, 5, 7 } },
    { "diminished", 3, { 0, 3, 6 } },
    { "augmented", 3, { 0, 4, 8 } },
    { "major6", 4, { 0, 4, 7, 9 } },
    { "minor6", 4, { 0, 3, 7, 9 } },
    { "dominant7", 4, { 0, 4, 7, 10 } },
    { "major7", 4, { 0, 4, 7, 11 } },
    { "minor7", 4, { 0, 3, 7, 10 } },
    { "halfDiminished7", 4, { 0, 3, 6, 10 } },
    { "sus4Seventh", 4, { 0, 5, 7, 10 } },
    { "add9", 4, { 0, 4, 7, 14 } },
    { "minorAdd9", 4, { 0, 3, 7, 14 } },
    { "major9", 5, { 0, 4, 7, 11, 14 } },
    { "minor9", 5, { 0, 3, 7, 10, 14 } },
    { "dominant9", 5, { 0, 4, 7, 10, 14 } },
    { "sixNine", 5, { 0, 4, 7, 9, 14 } },
    { "minor11", 6, { 0, 3, 7, 10, 14, 17 } },
    { "quartal", 4, { 0, 5, 10, 15 } },
    { "openMajor", 3, { 0, 7, 16 } },
} };

/** Tone count of a row; 0 for a row outside 0..24. */
constexpr int32_t chordSize (int32_t row) noexcept
{
    return row >= 0 && row < numChordShapes ? chordShapes[(std::size_t) row].count : 0;
}

/** Interval j of row i in semitones; 0 outside the row or its tones. */
constexpr int32_t chordIntervals (int32_t row, int32_t index) noexcept
{
    return index >= 0 && index < chordSize (row) ? chordShapes[(std::size_t) row].intervals[(std::size_t) index] : 0;
}

} // namespace solvantrix
